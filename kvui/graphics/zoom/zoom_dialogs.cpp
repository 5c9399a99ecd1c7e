// The view menu's Zoom View dialog (a typed scale, four scale buttons and a
// rectangle dragged in the graphics window) and its Zoom In/Out mode (drags
// zoom continuously). Every step they take is saved in the unzoom list.
#include <cmath>
#include <vector>

#include <kvui/desc.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mzoom.h>
#include <kvui/sel.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/zoom/zoom_internal.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/model/model.h"

namespace {

constexpr const char *HELP_TOPIC = "gwy_viewZoom";
constexpr const char *TITLE = "Zoom View";
constexpr const char *CUE = "Press and drag to define zoom area or change scale";
constexpr const char *RESTORE_RESET = "Restore data was reset by this operation";
constexpr const char *MADE_POSITIVE = "Made the negative scale positive";
constexpr const char *ZIO_CUE = "Press and drag to define zoom scale vector";
constexpr const char *ZIO_CANCELLED = "Zoom In/Out cancelled...";
// The same tolerance rejects a typed scale too close to zero and skips a typed scale too close to
// the last one applied. For example, with 2.0 applied, a field of 2.00005 changes nothing.
constexpr double SCALE_TOLERANCE = 0.0001;
// The Scale field is the first item pushed in bui_Display_ZoomView, so it is item 0 when
// mtSetItemValue writes back into the dialog.
constexpr int SCALE_ITEM = 0;
constexpr int RECTANGLE_CURSOR = 2;
constexpr int ZIO_CURSOR = 3;
constexpr int ZIO_SELECTION_KIND = 5;
constexpr int MESSAGE_ERROR = 0;

// Each button's scale step and the ratio that takes it back.
struct scale_button_s {
  const char *label;
  int factor;
  double ratio;
};
// Each ratio is the reciprocal of its button's step: Half Scale 0.5 gives 2.0, Double Scale 2
// gives 0.5, Reduce 10% 0.9 gives 1/0.9 ≈ 1.111, and Increase 10% 1.1 gives 1/1.1 ≈ 0.909.
// save_centre_step stores this ratio in the unzoom list.
constexpr scale_button_s SCALE_BUTTONS[] = {{"Half Scale", JA_VIEW_HALF_SCALE, 2.0},
                                            {"Double Scale", JA_VIEW_DOUBLE_SCALE, 0.5},
                                            {"Reduce 10%", JA_VIEW_REDUCE_10, 1 / 0.9},
                                            {"Increase 10%", JA_VIEW_INCREASE_10, 1 / 1.1}};

// State shared by the dialog's callbacks and the entry points below; the session registration
// resets it.
struct state_s {
  DLG_cb_data_s *dialog = nullptr; // while Zoom View is up
  double applied = 0;              // the last scale applied
  // The Scale item is bound to this field, so the user's edits land here. apply_typed_scale
  // compares it with `applied` to decide whether anything changes.
  double field = 0;                // the Scale field
  // Refreshed by each current_sequence call; bui_Display_ZoomReset reads through it when it is
  // set.
  int *sequence = nullptr;         // the display's current view sequence
  // Set when Zoom In/Out pushes its selection context, and cleared by the cancel callback.
  KVUI_selection_s *zio_context = nullptr;
};
state_s s;

const kvui::session_registration reg{"zoom dialogs", [] { s = state_s{}; }};

void status(const char *text) { KVUI_set_message(UI_STATUS_AREA, text, true, false); }
void clear_status() { KVUI_set_message(UI_STATUS_AREA, "", false, false); }

// Gives 0 when the display returns no sequence.
int current_sequence() {
  s.sequence = base_Display_GetSeqNum();
  return s.sequence != nullptr ? *s.sequence : 0;
}

// A nonzero code is noted and handed to ERROR_raise; the view stays 0 if that call returns.
std::uint32_t work_view() {
  std::uint32_t view = 0;
  const int code = JAX_VIEW_COLLECTION_get_work_view(PART_ask_root_part(), &view);
  if (code != 0) {
    ERROR_note("Failed to get work view");
    ERROR_raise(code);
  }
  return view;
}

// The viewport centre is passed as both points, so the unzoom list records a plain scale change
// about the centre. Nothing is saved when the centre cannot be had.
void save_centre_step(int sequence, double ratio) {
  double centre[3];
  if (DSS_BNDS_ask_vp_center(sequence, 0, centre))
    MZOOM_save_zoom_data(centre, centre, ratio, sequence);
}

// `data` is the SCALE_BUTTONS entry bound to the button below. The scale is read back after the
// step and stored in both `applied` and `field`. A later Apply with the field untouched then finds
// no difference above the tolerance and does nothing. bui_Display_ZoomReset then shows the new
// scale in the dialog.
int scale_button(DLG_cb_data_s *, void *data, void *) {
  const auto *button = static_cast<const scale_button_s *>(data);
  const int sequence = current_sequence();
  clear_status();
  const std::uint32_t view = work_view();
  if (zoom::scale_step(view, button->factor))
    status(RESTORE_RESET);
  s.applied = s.field = DSS_get_view_scale(sequence);
  save_centre_step(sequence, button->ratio);
  bui_Display_ZoomReset();
  return 0;
}

void apply_typed_scale() {
  const int sequence = current_sequence();
  clear_status();
  // A negative entry is flipped and written back, so the dialog shows what is applied; for
  // example, -2 becomes 2.
  if (s.field < 0) {
    s.field = -s.field;
    if (s.dialog != nullptr)
      mtSetItemValue(s.dialog, SCALE_ITEM, &s.field);
    status(MADE_POSITIVE);
  }
  // This test comes after the flip, so -0.00001 is rejected as zero too.
  if (std::fabs(s.field) <= SCALE_TOLERANCE) {
    const char *lines[] = {"zero scale not allowed", "Hit ok to continue."};
    mtMessage(MESSAGE_ERROR, lines, 2);
    return;
  }
  // The negated comparison also returns when the field is NaN.
  if (!(std::fabs(s.field - s.applied) > SCALE_TOLERANCE))
    return;
  // The shown scale includes the expansion factor. For example, shown 2 and field 4 give ratio 2,
  // and 1/ratio = 0.5 is saved, the step that takes the zoom back.
  const double shown = DSS_get_view_scale(sequence) * DSS_view_GetExpFactor(sequence);
  // This rejects zero, negative and NaN values, so the division below never divides by them.
  if (!(shown > 0))
    return;
  const double ratio = s.field / shown;
  // A failed set leaves `applied` unchanged and saves nothing to the unzoom list.
  if (JA_VIEW_set_scale(work_view(), s.field) != 0)
    return;
  status(RESTORE_RESET);
  s.applied = s.field;
  save_centre_step(sequence, 1 / ratio);
}

int apply_cb(DLG_cb_data_s *, void *, void *) {
  apply_typed_scale();
  return 0;
}

// OK applies the typed scale just as Apply does; the dialog's response is not used afterwards.
int ok_cb(DLG_cb_data_s *, void *, void *) {
  apply_typed_scale();
  return 0;
}

// Records the dialog handle so apply_typed_scale and bui_Display_ZoomReset can write the Scale
// item. It is cleared again once the dialog returns.
int constructed(DLG_cb_data_s *dialog, void *, void *) {
  s.dialog = dialog;
  return 0;
}


// The cancel callback handed to SEL_push_current_selection: it forgets the context, reports the
// cancellation and turns the menubar's Zoom In/Out toggle back off.
void zio_cancelled(int, int, void *) {
  s.zio_context = nullptr;
  clear_status();
  status(ZIO_CANCELLED);
  MB_main_set_toggle_state(BUI_ZOOM_IN_OUT_BUTTON, false);
}

} // namespace

// Does nothing while Zoom View is not up. It uses the cached sequence when there is one, else asks
// the display again.
void bui_Display_ZoomReset() {
  if (s.dialog == nullptr)
    return;
  double scale = DSS_get_view_scale(s.sequence != nullptr ? *s.sequence : current_sequence());
  mtSetItemValue(s.dialog, SCALE_ITEM, &scale);
}

void bui_Display_RestoreError() { status(RESTORE_RESET); }

void bui_Display_ZoomView() {
  KVUI_REG_set_help_context(HELP_TOPIC);
  const int sequence = current_sequence();
  // `field` and `applied` start equal, so OK without an edit applies nothing.
  s.applied = s.field = DSS_get_view_scale(sequence);
  // The dialog's own selection context takes a rectangle dragged in the
  // graphics window while it is up.
  KVUI_selection_s rectangle{};
  SEL_set_defaults(&rectangle, GIT_GCB_RECTANGLE_POSITION, 0, nullptr, MZOOM_rzoom_gesture_cb, nullptr);
  GIT_set_cursor(&rectangle, RECTANGLE_CURSOR);
  std::vector<MT_item_s> items;
  items.push_back(kvui::mt::build::item(MT_REAL, "Scale", &s.field));
  items.push_back(kvui::mt::build::item(MT_SEPARATOR));
  // The two groups of buttons follow the table's order, entries 0–1 and 2–3, with a separator
  // between them.
  for (int i = 0; i < 2; ++i)
    items.push_back(kvui::mt::build::item(MT_ACTION_BUTTON, SCALE_BUTTONS[i].label));
  items.push_back(kvui::mt::build::item(MT_SEPARATOR));
  for (int i = 2; i < 4; ++i)
    items.push_back(kvui::mt::build::item(MT_ACTION_BUTTON, SCALE_BUTTONS[i].label));
  // Each action button is matched to its table entry by label. The entry's address becomes the
  // activate callback's data, which scale_button reads. The list ends with the null-reason entry.
  for (MT_item_s &item : items)
    for (const scale_button_s &b : SCALE_BUTTONS)
      if (item.type == MT_ACTION_BUTTON && item.label == b.label) {
        const KVUI_cb_list_s list[] = {
            {KVUI_ACTIVATE_REASON, scale_button, const_cast<scale_button_s *>(&b), 0, 1},
            {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
        MT_set_item_callbacks(&item, list);
      }
  // The constructor item's callback stores the dialog handle once the dialog exists.
  MT_item_s constructor = kvui::mt::build::item(MT_DIALOG_CONSTRUCTOR);
  constructor.proc1 = constructed;
  items.push_back(constructor);
  MT_item_s apply = kvui::mt::build::item(MT_APPLY);
  apply.proc1 = apply_cb;
  items.push_back(apply);
  // Hands the local rectangle selection to the dialog, so rectangle drags reach
  // MZOOM_rzoom_gesture_cb while it is up.
  items.push_back(kvui::mt::build::item(MT_EXTENDED_CURSOR, nullptr, &rectangle));
  MT_item_s ok = kvui::mt::build::item(MT_OK);
  MT_add_ok_proc(&ok, ok_cb, nullptr);
  items.push_back(ok);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  const int response = mtDialogExtended(CUE, TITLE, static_cast<int>(items.size()), items.data(), &attributes);
  (void)response;
  // Cleared so later zoom resets leave the closed dialog alone. The rectangle is local, so its
  // selected list is freed here.
  s.dialog = nullptr;
  SEL_free_list(&rectangle.selected_list, true);
  KVUI_REG_reset_help_context();
}

// Off clears the dynamic selection. On pushes a selection context that takes only detached drags,
// without crosshairs, and feeds them to the MZOOM gesture and drag-filter callbacks.
void bui_Display_ZoomInOutView(bool on) {
  if (!on) {
    SEL_clear_mdyn_selection();
    return;
  }
  KVUI_selection_s *c = SEL_push_current_selection(ZIO_SELECTION_KIND, true, false, zio_cancelled, nullptr, ZIO_CUE);
  // If no context could be pushed, the mode is not entered and `zio_context` keeps its old value.
  if (c == nullptr)
    return;
  s.zio_context = c;
  GIT_init_context(c, nullptr);
  GIT_set_gesture_mask(c, GIT_GCB_DETACHED_DRAG);
  GIT_set_cursor(c, ZIO_CURSOR);
  GIT_kill_crosshairs(c, true);
  GIT_register_gesture_cb(c, MZOOM_zio_gesture_cb);
  GIT_register_drag_filter_cb(c, MZOOM_drag_filter_cb, nullptr);
}
