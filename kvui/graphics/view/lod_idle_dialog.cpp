// The small dialog that shows the idle regeneration's progress as a bar of
// blocks and a percentage, with Finish, Cancel and Pause/Resume. Every
// change is written to the macro being recorded as a sub-selection line,
// and such lines are played back through the action words.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/view/lod_idle.h"
#include "rendersvc/dss_prim.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/window_sys.h"
#include <kvui/dss_lod.h>
#include <kvui/layui.h>
#include <kvui/macro.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>

namespace {

using dss_lod::idle_dialog_s;

// Number of the sub-selection that every line this dialog records is written under. WORDS below is
// indexed by idle_playback_e, so WORDS[PLAY_CANCEL] is " Cancel ".
constexpr int SUB_SELECT_IDLE = 4;
// The words recorded; their blanks are part of the macro text.
constexpr const char *WORDS[] = {" Update ", " Pause ", " Resume ", " Create ",
                                 " Destroy ", " Finish ", " Cancel "};
// Most characters of a word that playback compares; bare_word cuts longer text to this length.
constexpr std::size_t WORD_LIMIT = 15;

// Positions in items[]. Each is also the item number passed to mtChangeItemLabel and
// MT_ask_widget_id, so this order must match what build_items fills in. POST, the last, is
// IDLE_DIALOG_ITEMS - 1.
enum item_e : int { AREA = 0, PERCENT_LABEL = 1, FINISH = 2, CANCEL = 3, PAUSE = 4, POST = 5 };
constexpr const char *FINISH_TEXT = "Finish";
constexpr const char *CANCEL_TEXT = "Cancel";
constexpr const char *PAUSE_TEXT = "Pause";
constexpr const char *RESUME_TEXT = "Resume";
// Size of the drawing area in screen pixels. The bar's constants below end at 10 + 12.5 × 19 =
// 247.5 before x_units scales them, which is inside this width.
constexpr int AREA_WIDTH = 250;
constexpr int AREA_HEIGHT = 25;
constexpr std::int32_t REDRAW_REASON = 27;
// Offsets used by place(). The dialog's right edge sits RIGHT_MARGIN in from the main window's
// right side, and its y is BOTTOM_OFFSET less than the main window's y plus height.
constexpr int RIGHT_MARGIN = 5;
constexpr int BOTTOM_OFFSET = 25;
constexpr int MAIN_WINDOW = 0;

// The bar: a block for every 5 percent, 12.5 units apart.
constexpr int PERCENT_PER_BLOCK = 5;
// 100 / 5 is 20, so this cap only limits what the clamped percent already reaches.
constexpr int MAX_BLOCKS = 20;
constexpr double BLOCK_LEFT = 2.5;
constexpr double BLOCK_RIGHT = 10;
constexpr double BLOCK_STEP = 12.5;
constexpr double BLOCK_BOTTOM = 2;
constexpr double BLOCK_TOP = 23;
constexpr int SOLID = 1;

// Where the caller keeps its dialog pointer, so that close_dialog can free the dialog and null
// that pointer. The session registration below resets it.
struct state_s {
  idle_dialog_s **where = nullptr;
};
state_s s;
const kvui::session_registration reg{"idle regeneration dialog", [] { s = state_s{}; }};

// Every change writes one macro line. Playback later matches this text, blanks included.
void record(int word) { MACRO_record_sub_select(SUB_SELECT_IDLE, WORDS[word]); }

// The MT handle kept in dialog, as the callback-data type that mtChangeItemLabel takes.
DLG_cb_data_s *handle(idle_dialog_s *d) { return static_cast<DLG_cb_data_s *>(d->dialog); }

// Drawing units per screen pixel; 1 when the screen gives no pixels.
void set_units(idle_dialog_s *d) {
  // Each axis is set on its own, so a screen that reports only a width still scales x.
  d->x_units = d->y_units = 1;
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen))
    return;
  if (screen.width_pixels > 0 && screen.width_mm > 0)
    d->x_units = screen.width_mm / screen.width_pixels;
  if (screen.height_pixels > 0 && screen.height_mm > 0)
    d->y_units = screen.height_mm / screen.height_pixels;
}

// Draws one filled block for each full 5 percent. At 47 percent, 47 / 5 = 9 blocks, and the last
// runs from x 2.5 + 12.5 × 8 = 102.5 to 110, scaled by x_units. With no context yet, nothing is
// drawn.
void draw_bar(idle_dialog_s *d) {
  if (d->context == nullptr)
    return;
  AW2D_start(d->context);
  const int blocks = std::min(d->percent / PERCENT_PER_BLOCK, MAX_BLOCKS);
  for (int k = 0; k < blocks; ++k) {
    const double left = (BLOCK_LEFT + BLOCK_STEP * k) * d->x_units;
    const double right = (BLOCK_RIGHT + BLOCK_STEP * k) * d->x_units;
    const double bottom = BLOCK_BOTTOM * d->y_units, top = BLOCK_TOP * d->y_units;
    const double corners[4][3] = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    DSS_PRIM_draw_polygon_region(4, corners, SOLID, SOLID);
  }
  AW2D_stop(d->context);
}

// The context is made lazily from the drawing area's widget once the dialog exists. Both expose
// and update call this before they draw.
void ensure_context(idle_dialog_s *d) {
  if (d->context == nullptr && d->dialog != nullptr)
    d->context = AW2D_create_context(MT_ask_widget_id(d->dialog, AREA));
}

void write_label(idle_dialog_s *d) {
  // "%-2d%%" pads short numbers on the right: 7 gives "7 %", and 100 gives "100%", four characters
  // plus the terminator, exactly PERCENT_TEXT_SIZE.
  std::snprintf(d->percent_text, sizeof d->percent_text, "%-2d%%", d->percent);
  if (d->dialog != nullptr)
    mtChangeItemLabel(handle(d), PERCENT_LABEL, d->percent_text);
}

// An action with no function is skipped, so callers may leave any of the three empty.
void run_action(idle_dialog_s *d, int which) {
  const dss_lod::idle_action_s &a = d->actions[which];
  if (a.fn != nullptr)
    a.fn(d, a.data);
}

// Takes the dialog down without a Destroy line.
void close_dialog() {
  // Can also be reached after Finish or Cancel has already freed the dialog. The nulled pointer
  // makes that second call do nothing.
  if (s.where == nullptr || *s.where == nullptr)
    return;
  idle_dialog_s *d = *s.where;
  if (d->dialog != nullptr)
    MT_delete_persistent_dialog(d->dialog);
  if (d->context != nullptr)
    AW2D_delete_context(d->context);
  d->dialog = nullptr;
  d->context = nullptr;
  // d came from SM_calloc_persistent in idle_dialog_create. Clearing *s.where afterwards leaves
  // the caller's pointer showing that no dialog is up.
  SM_free(d);
  *s.where = nullptr;
}

// Finish and Cancel: the word, the dialog hidden, the action, the dialog gone.
void end_with(idle_dialog_s *d, int word, int action) {
  // The order matters. The dialog is hidden before the action runs, the action still gets a live
  // d, and d is freed only afterwards, so nothing may use d once this returns.
  record(word);
  if (d->dialog != nullptr)
    MT_unmanage_persistent_dialog(d->dialog);
  run_action(d, action);
  close_dialog();
}

// The MT callback data is ignored, which lets idle_dialog_press call these with null.
int finish_cb(DLG_cb_data_s *, void *data, void *) {
  end_with(static_cast<idle_dialog_s *>(data), dss_lod::PLAY_FINISH, dss_lod::ACTION_FINISH);
  return 1;
}

int cancel_cb(DLG_cb_data_s *, void *data, void *) {
  end_with(static_cast<idle_dialog_s *>(data), dss_lod::PLAY_CANCEL, dss_lod::ACTION_CANCEL);
  return 1;
}

int pause_cb(DLG_cb_data_s *, void *data, void *) {
  auto *d = static_cast<idle_dialog_s *>(data);
  // Toggles running and relabels the button from the new state, so after a pause it reads Resume.
  // The recorded word also follows the new state, and then the caller's pause/resume action runs.
  d->running = !d->running;
  if (d->dialog != nullptr)
    mtChangeItemLabel(handle(d), PAUSE, d->running ? d->pause_text : d->resume_text);
  record(d->running ? dss_lod::PLAY_PAUSE : dss_lod::PLAY_RESUME);
  run_action(d, dss_lod::ACTION_PAUSE_RESUME);
  return 1;
}

// Redraw callback of the drawing area. It makes the context on its first call and repaints the
// blocks for the current percent.
int expose_cb(DLG_cb_data_s *, void *data, void *) {
  auto *d = static_cast<idle_dialog_s *>(data);
  ensure_context(d);
  draw_bar(d);
  return 1;
}

int post_constructor_cb(DLG_cb_data_s *cb_data, void *data, void *) {
  auto *d = static_cast<idle_dialog_s *>(data);
  // Writes the label through cb_data rather than handle(d), so it does not depend on d->dialog,
  // which is assigned from MT_create_persistent_dialog's return.
  std::snprintf(d->percent_text, sizeof d->percent_text, "%-2d%%", d->percent);
  mtChangeItemLabel(cb_data, PERCENT_LABEL, d->percent_text);
  return 1;
}

// The label points at d->percent_text inside the persistent d, and every button and the drawing
// area get d as callback data, so d must outlive the dialog.
void build_items(idle_dialog_s *d) {
  for (MT_item_s &item : d->items)
    MT_initialize_item(&item);
  MT_item_s *items = d->items;
  items[AREA].type = MT_DRAWING_AREA;
  items[PERCENT_LABEL].type = MT_LABEL;
  items[PERCENT_LABEL].label = d->percent_text;
  const struct {
    int item;
    const char *label;
    KVUI_cb_fn_t fn;
  } buttons[] = {{FINISH, FINISH_TEXT, finish_cb}, {CANCEL, CANCEL_TEXT, cancel_cb}, {PAUSE, PAUSE_TEXT, pause_cb}};
  for (const auto &b : buttons) {
    items[b.item].type = MT_ACTION_BUTTON;
    items[b.item].label = b.label;
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &items[b.item], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON,
                              b.fn, d, 0, MT_KEY_END, 0);
  }
  items[POST].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[POST].proc1 = post_constructor_cb;
  items[POST].data1 = d;
  mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &items[AREA], MT_KEY_WIDTH, AREA_WIDTH, MT_KEY_HEIGHT,
                            AREA_HEIGHT, MT_KEY_CALLBACKS, REDRAW_REASON, expose_cb, d, 0, MT_KEY_END, 0);
}

void place(idle_dialog_s *d) {
  LAYUI_window_geometry_t main{};
  LAYUI_ask_window_geometry(MAIN_WINDOW, &main);
  const int width = MT_ask_dialog_width(d->dialog);
  // Example: a main window with x1 0 and width1 1280 and a dialog 300 wide give x = 1280 − 300 − 5
  // = 975.
  MT_position_persistent_dialog(d->dialog, main.x1 + main.width1 - width - RIGHT_MARGIN,
                                main.y1 + main.height1 - BOTTOM_OFFSET);
}

// The word without its blanks, cut at its first blank and to the limit.
std::string_view bare_word(const char *text) {
  std::string_view w(text);
  while (!w.empty() && w.front() == ' ')
    w.remove_prefix(1);
  // Example: " Pause " becomes "Pause" and "Resume now" becomes "Resume". When no blank follows,
  // find gives npos and WORD_LIMIT caps the length at 15.
  w = w.substr(0, std::min(w.find(' '), WORD_LIMIT));
  return w;
}

} // namespace

namespace dss_lod {

void idle_dialog_create(const char *title, int percent, idle_dialog_s **where,
                        const idle_action_s actions[IDLE_ACTION_COUNT]) {
  // The Create line is recorded before any check, so it is written even when where is null.
  record(PLAY_CREATE);
  if (kvui::checking()) {
    ERROR_check(where != nullptr, "data != NULL");
    ERROR_check(where == nullptr || *where == nullptr, "*data == NULL");
  }
  if (where == nullptr)
    return;
  // In checking runs a non-null *where is reported, but the code then reuses that block rather
  // than allocating a new one.
  if (*where == nullptr)
    *where = static_cast<idle_dialog_s *>(SM_calloc_persistent(1, sizeof(idle_dialog_s)));
  idle_dialog_s *d = *where;
  // Only the most recent location is remembered, and close_dialog acts on it.
  s.where = where;
  MT_init_attributes(&d->attributes, 0);
  d->attributes.has_nav_buttons = false; // its own three buttons only
  // The three actions are copied, so the caller's array need not outlive the call.
  std::copy(actions, actions + IDLE_ACTION_COUNT, d->actions);
  d->pause_text = PAUSE_TEXT;
  d->resume_text = RESUME_TEXT;
  d->running = true;
  set_units(d);
  // Out-of-range values are clamped: 130 shows 100 and all 20 blocks, and −5 shows 0.
  d->percent = std::clamp(percent, 0, 100);
  std::snprintf(d->percent_text, sizeof d->percent_text, "%-2d%%", d->percent);
  build_items(d);
  // If creation fails, dialog stays null. The other functions then skip their MT calls, while the
  // struct and the recording still work.
  d->dialog = MT_create_persistent_dialog("", title, IDLE_DIALOG_ITEMS, d->items, &d->attributes, true);
  if (d->dialog != nullptr)
    place(d);
}

void idle_dialog_update(idle_dialog_s *d, int percent) {
  // A null dialog records nothing.
  if (d == nullptr)
    return;
  ensure_context(d);
  d->percent = std::clamp(percent, 0, 100);
  write_label(d);
  draw_bar(d);
  record(PLAY_UPDATE);
}

// A null dialog counts as not paused.
bool idle_dialog_paused(const idle_dialog_s *d) { return d != nullptr && !d->running; }

void idle_dialog_press(idle_dialog_s *d, idle_action_index_e button) {
  if (d == nullptr)
    return;
  // Goes through the button callbacks, so a press is recorded and acts just like a click. Any
  // other value does nothing.
  switch (button) {
  case ACTION_FINISH:
    finish_cb(nullptr, d, nullptr);
    break;
  case ACTION_CANCEL:
    cancel_cb(nullptr, d, nullptr);
    break;
  case ACTION_PAUSE_RESUME:
    pause_cb(nullptr, d, nullptr);
    break;
  }
}

void idle_dialog_destroy(idle_dialog_s **where) {
  // Destroy is recorded before the null check. Unlike Finish and Cancel, no action runs.
  record(PLAY_DESTROY);
  if (where == nullptr || *where == nullptr)
    return;
  s.where = where;
  close_dialog();
}

} // namespace dss_lod

bool DSS_LOD_idle_play_back_action(const char *word) {
  if (word == nullptr)
    return false;
  // Compares the bare word of the given text with the bare word of each recorded word. A match at
  // index i, an idle_playback_e value, goes to idle_play_back; null or unknown text returns false.
  const std::string_view given = bare_word(word);
  for (int i = 0; i < static_cast<int>(std::size(WORDS)); ++i) {
    if (bare_word(WORDS[i]) == given)
      return dss_lod::idle_play_back(i);
  }
  return false;
}
