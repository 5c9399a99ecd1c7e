// The colour picker: its start, the picks of cells and squares with the
// Ctrl, Shift and plain clicks, its fields, and the report to the owner.
#include "kvui/toolkit/colour/colour_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/mt_persistent.h>
#include <kvui/sel.h>

namespace kvui::colour {
namespace {

// Both halves wrap the limit number in show_limit, which builds "first half, limit, second half".
constexpr const char *LIMIT_WORDS[2] = {"Colors with an index >", "are set as non selectable."};
constexpr const char *INVALID_ID = "Invalid color id.";
constexpr const char *OVERRIDE_TEXT = "You are currently using an override CDF.";
constexpr const char *ZERO_START =
    "MT color item data has a 0 but the selection of the background color is not turned on.";
constexpr const char *NEGATIVE_START = "MT color item data has a negative value! %d";
constexpr const char *TOO_HIGH_START = "MT color item data has a value above %d: %d";
// The picked list is capped at the smaller of this and the caller's maximum; accepted_start also
// reads at most this many start colours.
constexpr int MAX_PICKED = COLOR_PALETTE_SIZE;
constexpr const char *NO_FACES = "The color dialogs could not be built";

// One picker exists at a time: every field here is shared by the faces, the click handlers and the
// create call, and the session registration below resets it all.
struct state_s {
  view_s view;
  UICO_color_cb_t callback = nullptr;
  void *data = nullptr;
  // Set once the faces are built and cleared by close_faces; UICO_create_color_cube_dialog refuses
  // to start while it is set.
  bool up = false;
  bool running = false; // the picker's own loop is the innermost
  // Set by more_colours; when the quick face's loop ends with it set, the create call reopens the
  // picker on the full face.
  bool expand = false;
  // True only while ok() runs, so report can tell an OK press from a pick that reports at once.
  bool from_ok = false;
  // A Shift range in the quick face draws once, after its last colour.
  bool drawing_held = false;
  // The square of the previous quick-face click, empty squares included, so an empty square can
  // still start a Shift range; each create resets it to -1.
  int last_quick_square = -1;
  // The dialog of the face that is up (its OK reports).
  int face_dialog = -1;
};
state_s s;
const session_registration reg{"colour picker", [] { s = state_s{}; }, kvui::reset_phase::normal,
                               [] { return kvui::record_digest(s); }};

// Returns -1 for a colour outside 1..COLOR_MAX_COLOR or for a favourite square outside
// 0..COLOR_QUICK_COUNT-1, so callers can store the result as "no square".
int square_of(int colour) {
  if (colour < 1 || colour > COLOR_MAX_COLOR)
    return -1;
  const int square = s.view.palette.entries[colour].favourite;
  return square >= 0 && square < COLOR_QUICK_COUNT ? square : -1;
}

bool is_picked(int colour) {
  return std::any_of(s.view.picked.begin(), s.view.picked.end(), [colour](const picked_s &p) { return p.colour == colour; });
}

// Duplicates are ignored, and a full list has its last entry replaced rather than growing: with
// maximum 3 and picks {4,7,9}, adding 12 gives {4,7,12}, and with maximum 1 each add replaces the
// only pick.
void add(int colour) {
  if (is_picked(colour))
    return;
  const picked_s entry{colour, square_of(colour)};
  if (static_cast<int>(s.view.picked.size()) >= std::min(s.view.maximum, MAX_PICKED))
    s.view.picked.back() = entry;
  else
    s.view.picked.push_back(entry);
}

// add keeps colours unique, so this removes at most one entry.
void remove(int colour) {
  std::erase_if(s.view.picked, [colour](const picked_s &p) { return p.colour == colour; });
}

void blank_info() {
  s.view.rgb_text.clear();
  s.view.number_text.clear();
  s.view.name_text.clear();
}

// Scales a 0..1 channel to 0..255 and truncates: 0.5 gives 127, 1.0 gives 255.
int component(double value) { return static_cast<int>(value * 255); }

// Colour 0, the background, is shown like any other colour; anything outside 0..COLOR_MAX_COLOR
// blanks all three texts.
void show_info(int colour) {
  if (colour < 0 || colour > COLOR_MAX_COLOR) {
    blank_info();
    return;
  }
  const COLOR_entry_t &e = s.view.palette.entries[colour];
  s.view.rgb_text = format("%s %s %d %s %d %s %d", "RGB Value:", "Red", component(e.red), "Green",
                           component(e.green), "Blue", component(e.blue));
  s.view.number_text = std::to_string(colour);
  s.view.name_text = e.name;
}

// The quick face's labels tell what its swatch shows.
void show_quick_info(int colour) {
  // %.3d pads each channel to three digits, so red 7 shows as "007"; an out-of-range colour
  // empties all three labels.
  if (colour < 0 || colour > COLOR_MAX_COLOR) {
    s.view.quick_labels = {};
    return;
  }
  const COLOR_entry_t &e = s.view.palette.entries[colour];
  s.view.quick_labels = {format("%s  %d", "Color", colour),
                         format("RGB %.3d,%.3d,%.3d", component(e.red), component(e.green), component(e.blue)),
                         e.name};
}

// While a Shift range in the quick face is being toggled, each step skips drawing, and quick_click
// draws once at the end.
void redraw() {
  if (s.drawing_held)
    return;
  show_quick_info(quick_swatch_colour(s.view));
  draw_faces();
}

// The colour alone in the picked list, as the anchor.
void pick_alone(kind_t kind, int colour, int square) {
  // Clearing first means add cannot hit the cap and replace an entry, so the list ends holding
  // exactly this colour.
  s.view.picked.clear();
  add(colour);
  s.view.anchor = {kind, colour, square};
  show_info(colour);
  redraw();
}

void show_limit() { s.view.message = format("%s %d %s", LIMIT_WORDS[0], s.view.limit, LIMIT_WORDS[1]); }

// The variable is used only if its whole text is a decimal integer in 1..COLOR_MAX_COLOR: "12"
// gives 12, while "12a" or "0" fall back to the palette's colour count.
int selectable_limit() {
  if (const char *text = ENV_translate_variable(UICO_ALLOW_N_COLORS_VARIABLE)) {
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= COLOR_MAX_COLOR)
      return static_cast<int>(n);
  }
  return COLOR_ask_color_count();
}

// Start colours the picker keeps: refused ones are left out.
std::vector<int> accepted_start(const int *colours, int count, bool background) {
  // A null array yields an empty list, and at most min(count, MAX_PICKED) entries are read.
  std::vector<int> accepted;
  for (int i = 0; colours != nullptr && i < std::min(count, MAX_PICKED); ++i) {
    const int c = colours[i];
    if (c == 0 && !background) {
      note("%s", ZERO_START);
      continue;
    }
    // Values below -1 are dropped only when several colours are given; a lone value, and -1 in any
    // list, is kept. For example, {5, 0} with no background selection gives {5}.
    if (c < -1 && count > 1) {
      report_checking(std::source_location::current(), NEGATIVE_START, c);
      continue;
    }
    // A colour above the palette has no cell: it is refused, not looked up.
    if (c > COLOR_MAX_COLOR) {
      note(TOO_HIGH_START, COLOR_MAX_COLOR, c);
      continue;
    }
    accepted.push_back(c);
  }
  return accepted;
}

// The palette must be loaded before the start colours are picked, because square_of reads its
// favourite squares.
void load_palette() {
  COLOR_copy_palette(&s.view.palette);
  int quick[COLOR_QUICK_COUNT];
  COLOR_ask_quick_colors(quick);
  for (int i = 0; i < COLOR_QUICK_COUNT; ++i) {
    const bool valid = quick[i] > 0 && quick[i] <= COLOR_MAX_COLOR;
    ERROR_check(valid, "quick_colors[i] > 0 && quick_colors[i] < RM_max_color");
    // An out-of-range quick colour fails the check and is stored as 0, which every click handler
    // treats as an empty square.
    s.view.quick[i] = valid ? quick[i] : 0;
  }
}

void pick_start_colours() {
  const std::vector<int> &start = s.view.start;
  // A lone -1 means "no colour"; otherwise only positive colours are added, and they are not
  // checked against the selectable limit.
  if (start.size() == 1 && start[0] == -1)
    return;
  for (int c : start)
    if (c >= 1)
      add(c);
  // NO_KIND never matches a clicked kind, so the first Shift click after opening picks alone
  // instead of building a range from this anchor.
  if (!start.empty() && start.back() >= 1)
    s.view.anchor = {NO_KIND, start.back(), square_of(start.back())};
}

void end_loop() {
  // The context stands on the loop's level: it ends before the loop does.
  end_inherit_context();
  // The return value is set only when the picker's own loop is running and is the current
  // persistent modal context, so another loop is never ended by mistake.
  if (s.running && EVT_loop_ask_current_context() == EVT_EVENT_PERSISTENT_MODAL)
    EVT_loop_set_return_value(1);
}

// Nothing picked reports {0} with the background toggle on and {-1} with it off; otherwise 0 is
// appended when the toggle is on, so picks {3,8} report {3,8,0}.
void report() {
  std::vector<int> colours;
  for (const picked_s &p : s.view.picked)
    colours.push_back(p.colour);
  if (colours.empty())
    colours.push_back(s.view.background_toggle ? 0 : -1);
  else if (s.view.background_toggle)
    colours.push_back(0);
  // The colours are handed to the owner's callback in persistent memory; this function does not
  // free them.
  auto *array = static_cast<int *>(SM_alloc_persistent(colours.size() * sizeof(int)));
  std::copy(colours.begin(), colours.end(), array);
  // The owner's callback is the application's, not the OK button's: the
  // button's nesting mark is lowered around it.
  const bool lowered = s.from_ok && MACRO_ask_cb_flag_count() > 0;
  if (lowered)
    MACRO_decrement_cb_flag();
  // The mark is raised again with the face's dialog index even if the callback leaves by an error.
  on_exit raise([lowered] {
    if (lowered)
      MACRO_increment_cb_flag(s.face_dialog);
  });
  s.callback(array, static_cast<int>(colours.size()), UICO_CHOSEN_REASON, false, s.data, true);
  // The loop is ended only after the owner has the colours, so the callback runs while the face is
  // still up.
  end_loop();
}

// The face's widgets stand once its loop runs: the first event draws.
bool first_event(void *) {
  // The callback removes itself, so the drawing is done once per face and not on every event.
  EVT_remove_event_cb(first_event);
  start_inherit_context();
  redraw();
  return false;
}

// Both faces are unmanaged and every flag is cleared, so this can run after a normal close as well
// as after a failure.
void close_faces() {
  EVT_remove_event_cb(first_event);
  forget_inherit_context();
  free_contexts();
  for (const bool full : {true, false})
    if (void *face = face_dialog(full))
      MT_unmanage_persistent_dialog(face);
  s.view.full_up = s.view.quick_up = false;
  s.up = false;
  s.running = false;
}

// Shows the face and runs its loop (context 10) until the picker reports,
// cancels or expands.
void run_face(bool full) {
  s.expand = false;
  void *face = face_dialog(full);
  (full ? s.view.full_up : s.view.quick_up) = true;
  // OK's report raises the nesting mark again under this index.
  s.face_dialog = static_cast<DLG_cb_data_s *>(face)->index;
  MT_persistent_attributes_s attributes;
  MT_init_persistent_attr(&attributes);
  // position_kind is passed to the dialog as is; its other attributes keep
  // MT_init_persistent_attr's values.
  attributes.position_kind = 1;
  MT_show_persistent_dialog(face, &attributes);
  EVT_attribute_t event;
  // The callback is registered before the modal loop starts, so it fires on the loop's first
  // event, once the widgets exist.
  EVT_init_attributes(first_event, nullptr, EVT_WITHIN_WHILE_LOOP, &event);
  EVT_add_event_cb(&event);
  s.running = true;
  MT_doModal_persistent(face);
  s.running = false;
  // A loop left otherwise released the context with its level.
  forget_inherit_context();
  (full ? s.view.full_up : s.view.quick_up) = false;
}

} // namespace

const view_s &view() { return s.view; }

void clean_after_failed_step() {
  // The loop is ended before the faces close, and the picks are dropped last, so a later report
  // cannot send them.
  end_loop();
  close_faces();
  s.view.picked.clear();
}

// An invalid colour only fails a check and returns, and a colour above the selectable limit shows
// the limit message and leaves the picks as they are.
void UICO__pick_cell(kind_t kind, int colour, int square, pick_t type) {
  if (colour < 1 || colour > COLOR_MAX_COLOR) {
    ERROR_check(false, "FALSE");
    return;
  }
  if (colour > s.view.limit) {
    show_limit();
    return;
  }
  view_s &v = s.view;
  // Favourite positions are square indices and cube positions are colour numbers, so a range
  // covers the squares or the numbers between the anchor and the click.
  const int position = kind == FAVOURITE_KIND ? square : colour;
  const int anchor_position = v.anchor.kind == FAVOURITE_KIND ? v.anchor.square : v.anchor.colour;
  // A range needs more than one allowed pick, an anchor of the same kind and a different position;
  // for example, an anchor on cube colour 4 and a Shift pick on 7 give {4,5,6,7}, or {4,5,7} with
  // maximum 3 because add replaces the last entry. The anchor itself does not move.
  if (type == RANGE && v.maximum > 1 && v.anchor.kind == kind && anchor_position != position) {
    v.picked.clear();
    const int low = std::min(position, anchor_position), high = std::max(position, anchor_position);
    for (int p = low; p <= high; ++p) {
      const int c = kind == FAVOURITE_KIND ? v.quick[p] : p;
      if (c >= 1 && c <= v.limit)
        add(c);
    }
  } else if (type == ADD_OR_REMOVE && !(v.single && v.maximum == 1)) {
    if (is_picked(colour)) {
      remove(colour);
      show_info(v.anchor.colour);
      redraw();
      return;
    }
    add(colour);
    v.anchor = {kind, colour, square};
  } else {
    pick_alone(kind, colour, square);
    return;
  }
  show_info(colour);
  redraw();
}

void quick_click(int square, pick_t type) {
  // Squares outside the quick face are ignored, and the square is recorded before the empty-square
  // check.
  if (square < 0 || square >= COLOR_QUICK_COUNT)
    return;
  const int colour = s.view.quick[square];
  const int last = s.last_quick_square;
  s.last_quick_square = square;
  if (colour == 0)
    return;
  // With a single pick the colour is reported at once, provided the pick was accepted (for
  // example, not above the limit).
  if (s.view.single) {
    UICO__pick_cell(FAVOURITE_KIND, colour, square, SINGLE);
    if (is_picked(colour))
      report();
    return;
  }
  if (type != RANGE) {
    UICO__pick_cell(FAVOURITE_KIND, colour, square, type);
    return;
  }
  // The range is measured from the previous click, not from the anchor; its end square was already
  // toggled by that click, so it is left out.
  if (last < 0 || last == square)
    return;
  // For example, a previous click on 2 and a Shift click on 5 toggle squares 3..5, while 5 then 2
  // toggles 2..4. Squares already picked in the range are removed.
  const int first = square > last ? last + 1 : square;
  const int end = square > last ? square : last - 1;
  {
    restore_on_exit<bool> held(s.drawing_held, true);
    for (int p = first; p <= end; ++p)
      if (s.view.quick[p] != 0)
        UICO__pick_cell(FAVOURITE_KIND, s.view.quick[p], p, ADD_OR_REMOVE);
  }
  redraw();
}

void number_activated(int number) {
  view_s &v = s.view;
  const int lowest = v.background_selectable ? 0 : 1;
  // Colours run from 0 (only when the background may be picked) or 1 up to COLOR_MAX_COLOR; -1 is
  // accepted only when several colours may be picked.
  const bool valid = (number >= lowest && number <= COLOR_MAX_COLOR) || (number == -1 && !v.single);
  const bool started = std::find(v.start.begin(), v.start.end(), number) != v.start.end();
  // A number above the limit is refused unless it was a start colour, and both refusals fall back
  // to picking colour 1 alone.
  if (valid && number > v.limit && !started) {
    show_limit();
    UICO__pick_cell(CUBE_KIND, 1, square_of(1), SINGLE);
    return;
  }
  if (!valid) {
    v.message = INVALID_ID;
    UICO__pick_cell(CUBE_KIND, 1, square_of(1), SINGLE);
    return;
  }
  // 0 and -1 clear the picks; 0 then shows the background's info, while -1 blanks it.
  if (number <= 0) {
    v.picked.clear();
    show_info(number == 0 ? 0 : -1);
    redraw();
    return;
  }
  // A start colour above the limit stays pickable by its number.
  pick_alone(CUBE_KIND, number, square_of(number));
}

void name_activated(const char *name) {
  if (name == nullptr)
    return;
  // The first name matching without regard to case wins, searched from colour 1 up; no match
  // leaves the picks untouched.
  for (int c = 1; c <= COLOR_MAX_COLOR; ++c)
    if (strcasecmp(s.view.palette.entries[c].name, name) == 0) {
      UICO__pick_cell(CUBE_KIND, c, square_of(c), SINGLE);
      return;
    }
}

// Colours above the selectable limit stay unpicked.
void select_all() {
  // Because add replaces the last entry once the list is full, maximum 2 with five selectable
  // colours leaves {1,5}.
  const int last = std::min(COLOR_ask_color_count(), s.view.limit);
  for (int c = 1; c <= last; ++c)
    add(c);
  redraw();
}

void deselect_all() {
  s.view.picked.clear();
  blank_info();
  redraw();
}

void background_toggled(bool on) {
  s.view.background_toggle = on;
  if (on) {
    // With a single pick the background takes the pick's place: report then sends {0}.
    if (s.view.single)
      s.view.picked.clear();
    show_info(0);
  } else {
    blank_info();
  }
  redraw();
}

void inherit_toggled(bool on) {
  s.view.inherit = on;
  set_inherit_type(on);
}

void inherit_colour(int colour) {
  // The colour is taken only while inherit is on and lies in 1..limit; with a single pick it is
  // reported at once.
  if (!s.view.inherit || colour < 1 || colour > COLOR_MAX_COLOR || colour > s.view.limit)
    return;
  add(colour);
  show_info(colour);
  redraw();
  if (s.view.single)
    report();
}

void more_colours() {
  // The flag is set before the loop ends so that the create call, on regaining control, opens the
  // full face.
  s.expand = true;
  end_loop();
}

void ok() {
  restore_on_exit<bool> from_ok(s.from_ok, true);
  report();
}

void cancel() {
  // A cancel reports no colours and an empty count, then closes the loop like a report does.
  s.callback(nullptr, 0, UICO_CANCEL_REASON, false, s.data, true);
  end_loop();
}

} // namespace kvui::colour

using namespace kvui::colour;

bool UICO_is_color_picker_up() { return s.view.full_up || s.view.quick_up; }

// The result is 0 on every path; the call refuses to run without a callback or while a picker is
// already up.
int UICO_create_color_cube_dialog(int maximum, const int *start_colours, int start_count, bool background_selectable,
                                  bool full, UICO_color_cb_t callback, void *data) {
  ERROR_check(callback != nullptr, "func!= NULL");
  if (callback == nullptr || s.up)
    return 0;
  SEL_clear_mdyn_selection();
  view_s &v = s.view;
  v = view_s{};
  s.callback = callback;
  s.data = data;
  s.last_quick_square = -1;
  // A maximum below 1 becomes 1, which also makes the picker single: 0 behaves like 1.
  v.maximum = std::max(maximum, 1);
  v.single = v.maximum == 1;
  v.background_selectable = background_selectable;
  v.limit = selectable_limit();
  load_palette();
  v.start = accepted_start(start_colours, start_count, background_selectable);
  pick_start_colours();
  if (COLOR_ask_in_override())
    v.message = OVERRIDE_TEXT;
  if (!build_faces()) {
    kvui::report(std::source_location::current(), "%s", NO_FACES);
    return 0;
  }
  show_face_controls();
  s.up = true;
  // An error while the picker runs closes both faces and passes on.
  kvui::on_exit closed(close_faces);
  run_face(full);
  // The quick face is unmanaged and its contexts freed before the full face runs, which opens with
  // the anchor's info.
  if (s.expand) {
    MT_unmanage_persistent_dialog(face_dialog(false));
    free_contexts();
    show_info(v.anchor.colour);
    run_face(true);
  }
  return 0;
}

void UICO__area_click_cb(int area, int x, int y, unsigned modifiers) {
  // Clicks are ignored unless the picker is up and the face owning the area is shown.
  if (!s.up || area < 0 || area >= AREA_COUNT)
    return;
  const bool shown = area == QUICK_AREA ? s.view.quick_up : s.view.full_up;
  if (!shown)
    return;
  // A modifier value of 2 takes precedence over 1 when both are set.
  const pick_t type = (modifiers & 2u) != 0 ? ADD_OR_REMOVE : (modifiers & 1u) != 0 ? RANGE : SINGLE;
  // Device points are pixels from the top-left; the cells are y up.
  const double px = x, py = area_size(static_cast<area_t>(area)).height - 1 - y;
  if (area == CUBE_AREA) {
    const int cell = hit(cube_cells(), px, py);
    if (cell >= 0)
      UICO__pick_cell(CUBE_KIND, cube_cells()[cell].colour, square_of(cube_cells()[cell].colour), type);
  } else if (area == FAVOURITES_AREA) {
    const int square = hit(strip_squares(), px, py);
    // Empty favourite squares are skipped here, whereas the quick face passes every hit to
    // quick_click, which records the square before skipping it.
    if (square >= 0 && s.view.quick[square] != 0)
      UICO__pick_cell(FAVOURITE_KIND, s.view.quick[square], square, type);
  } else {
    const int square = hit(quick_face_squares(), px, py);
    if (square >= 0)
      quick_click(square, type);
  }
}
