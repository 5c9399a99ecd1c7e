// The selection toolbar's buttons of the main menubar: select and deselect
// all, restore, up one level, chaining, polygon, all but selected, the
// dialog toggles, the edge-highlight toggles and the flexible-priority
// category buttons, and the switches other code uses to grey the toolbar.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "kvui/base/session_state.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/toolbar/toolbar_internal.h"
#include <kvui/ds9.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_polygon.h>
#include <kvui/git_vocabulary.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>
#include <kvui/sm_ui.h>

namespace {

// The polygon button works only when the context's type has at least one of these gesture bits.
constexpr std::uint32_t SEVERAL_OBJECTS = GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION;
constexpr std::uint32_t UP_ONE_LEVEL_GESTURES = GIT_GCB_RESELECT_LAST | GIT_GCB_CLASS_LIKE_SELECTION;
// Deselect all acts only when the context's type shares a bit with this mask.
constexpr std::uint32_t DESELECT_ALL_GESTURES = 0x4000a0;
constexpr std::uint32_t DESELECT_IN_GS_GESTURES = 0x400000 | GIT_GCB_CLASS_LIKE_SELECTION;
// Any call that disables items also sets this bit in disabled_tb_items.
constexpr std::uint32_t DISABLED_SET = 0x40;
constexpr std::uint32_t DISABLE_FILTERING = 0x02;
constexpr std::uint32_t DISABLE_TYPE_FILTERING = 0x10;
// While all is selected but the remembered objects, nothing is highlighted.
constexpr std::uint32_t SELECT_ALL_NO_HILITE = 0x4000;
// Stored through the running loop's result pointer when the thread info provides one.
constexpr int LOOP_RESULT_DONE = -1;
constexpr int SUB_SELECT_DESELECT_ALL = 3;
constexpr int GESTURE_DESELECTION = 6;
constexpr const char *NO_RESTORE = "No selected objects to restore";

// The edge-highlight toggles: the window option each sets, and the
// rendering styles in use that make it available (empty: always).
struct highlight_toggle_s {
  int button;
  int option;
  std::initializer_list<int> styles;
};
// The order matches the four highlight callbacks below, which index this table 0 to 3.
const highlight_toggle_s HIGHLIGHT_TOGGLES[] = {
    {SEL_BUTTON_SHADED_EDGE_HIGHLIGHT, 64, {0, 2, 4}},
    {SEL_BUTTON_ANALYSIS_EDGE_HIGHLIGHT, 128, {3}},
    {SEL_BUTTON_HIDDEN_GEOMETRY_HIGHLIGHT, 256, {0, 1, 2, 3, 4}},
    {SEL_BUTTON_THICK_WIDTH_HIGHLIGHT, 512, {}},
};
// The window index passed to every ds9 window-option call here.
constexpr int GRAPHICS_WINDOW = 0;

// polygon is non-null only between a successful activation and polygon_done or cancel_polygon;
// must_reset_layers defers a layer reset until layer editing ends; force_class_dialog flips on
// each debug press.
struct state_s {
  GIT_polygon_info_s *polygon = nullptr;
  bool must_reset_layers = false;
  bool force_class_dialog = false;
};
state_s s;
// A session reset puts every field back to its default.
const kvui::session_registration reg{"selection toolbar buttons", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// A null info counts as released.
bool toggle_on(const MB_callback_info_t *info) { return info != nullptr && info->toggle_state != 0; }

// A button that selected or deselected something ends the running loop.
void end_event_loop() {
  // The loop's return value is set to 1 even when no result pointer is found.
  int *result = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &result);
  if (result != nullptr)
    *result = LOOP_RESULT_DONE;
  EVT_loop_set_return_value(1);
}

// GIT calls this when the polygon ends; SEL_toolbar_polygon also calls it directly when activation
// fails, so both paths unpress the button and leave the state.
void polygon_done(void *) {
  MB_main_set_toggle_state(SEL_BUTTON_POLYGON, false);
  seltb::leave(SEL_IN_POLYGON);
  s.polygon = nullptr;
}

// Enables and refreshes every layer and reloads the layer categories; a null context does nothing.
void reset_layers(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  SEL_DFIL_enable_all_layers(context);
  SEL_DFIL_refresh_layers(context);
  SEL_DFIL_load_layer_categories(nullptr);
}

// A dialog toggle that a running macro cannot record goes back as it was.
bool macro_refuses(int button, bool pressed) {
  // When the running macro is cancelled, the toggle is set back to its previous state, and the
  // caller skips the dialog.
  if (!MACRO_cancel_if_active())
    return false;
  MB_set_toggle_state(seltb::main_menubar(), button, !pressed);
  return true;
}

// The option follows the toggle; the workstation is then marked as needing an update.
int set_window_option(int option, const MB_callback_info_t *info) {
  ds9_set_boolean_window_option(GRAPHICS_WINDOW, option, toggle_on(info) ? 1 : 0);
  DSS_set_update_ws_needed();
  return MB_CB_CONTINUE;
}

// The rendering styles of the views the user looks at.
std::vector<int> styles_in_use() {
  // Empty when there is no display root, no work view, or a work view that is not of modelling
  // type. Otherwise it holds the style of each parametric view, duplicates included.
  std::vector<int> styles;
  if (DISPLAY_is_root_null())
    return styles;
  const MODEL_tag_t work = DISPLAY_ask_tag_of_vseq(DSS_VIEW_ask_work_view());
  if (work == 0 || !VIEW_is_modeling_type(work))
    return styles;
  for (int vseq : DSS_VIEW_ask_list_of_views(1)) {
    const MODEL_tag_t view = DISPLAY_ask_tag_of_vseq(vseq);
    if (view != 0 && VIEW_is_parametric(view))
      styles.push_back(VIEW_ask_rendering_style(view));
  }
  return styles;
}

} // namespace

namespace seltb {
// The pointer is cleared before GIT_cancel_polygon, so a nested cancel_polygon returns at once and
// polygon_done only clears it again.
void cancel_polygon() {
  if (s.polygon == nullptr)
    return;
  GIT_polygon_info_s *polygon = s.polygon;
  s.polygon = nullptr;
  GIT_cancel_polygon(polygon, false);
  MB_main_set_toggle_state(SEL_BUTTON_POLYGON, false);
  leave(SEL_IN_POLYGON);
}
} // namespace seltb

using namespace seltb;

int SEL_select_all_button(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // The loop ends only when GIT_select_all reports that it selected something.
  if (context != nullptr && GIT_select_all(context, DISPLAY_ask_tag_of_vseq(DSS_VIEW_ask_work_view())))
    end_event_loop();
  return MB_CB_CONTINUE;
}

int SEL_deselect_all_button(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // Without these gestures nothing happens; with them, PSCM is told to clear whenever it is
  // active, even when nothing was deselected.
  if (context == nullptr || (context->type & DESELECT_ALL_GESTURES) == 0)
    return MB_CB_CONTINUE;
  if (GIT_deselect_all(context))
    end_event_loop();
  if (SEL_PSCM_pers_is_active())
    PSCM_notify_user_event(PSCM_CLEAR, -1);
  return MB_CB_CONTINUE;
}

int SEL_restore_global_button(int, void *, MB_callback_info_t *) {
  // The message appears only when the restore fails.
  if (!SEL_PSCM_restore_psl())
    kvUIupdateMessage(UI_STATUS_AREA, NO_RESTORE);
  return MB_CB_CONTINUE;
}

int SEL_up_one_level_button(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context != nullptr && (context->type & UP_ONE_LEVEL_GESTURES) != 0 &&
      GIT_process_up_one_level(context))
    end_event_loop();
  return MB_CB_CONTINUE;
}

int SEL_toolbar_chaining(int, void *, MB_callback_info_t *info) {
  set(SEL_IN_CHAINING, toggle_on(info));
  return MB_CB_CONTINUE;
}

// Releasing the toggle leaves the state and cancels the polygon. Pressing it first ends any
// running polygon, so at most one is active, then needs a context with several-object gestures.
int SEL_toolbar_polygon(int, void *, MB_callback_info_t *info) {
  if (!toggle_on(info)) {
    leave(SEL_IN_POLYGON);
    cancel_polygon();
    return MB_CB_CONTINUE;
  }
  cancel_polygon();
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr || (context->type & SEVERAL_OBJECTS) == 0)
    return MB_CB_CONTINUE;
  enter(SEL_IN_POLYGON);
  leave(SEL_NO_SELECTION);
  // A null result undoes the state change through polygon_done.
  s.polygon = GIT_activate_polygon(context, polygon_done, nullptr);
  if (s.polygon == nullptr)
    polygon_done(nullptr);
  return MB_CB_CONTINUE;
}

int SEL_toolbar_all_but_selected(int, void *, MB_callback_info_t *) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr)
    return MB_CB_CONTINUE;
  // The remembered objects are kept in a set: taking them out afterwards
  // costs one look-up each, however many were selected.
  std::unordered_set<tag_t> remembered;
  // The first pass has a null cursor and asks for the head; later passes ask for the next object;
  // the loop stops when a find call returns false.
  for (SEL_selected_object_s *cursor = nullptr; cursor == nullptr
           ? SEL_find_head_of_list(&context->selected_list, &cursor)
           : SEL_find_next_in_list(&context->selected_list, &cursor);)
    remembered.insert(cursor->eid);
  const bool persistent = SEL_PSCM_pers_is_active();
  if (!remembered.empty()) {
    GIT_deselect_all(context);
    if (persistent)
      PSCM_notify_user_event(PSCM_CLEAR, -1);
  }
  // Counted after the deselect, so this is zero when anything was remembered.
  const int previous = SEL_ask_num_objects_in_list(&context->selected_list);
  const std::uint32_t options = context->options_mask;
  // The all-selection highlights nothing while this bit is set. The saved mask is restored right
  // after, and the highlight test below reads the saved mask.
  context->options_mask |= SELECT_ALL_NO_HILITE;
  const int selected = SEL_process_all_selection(context, DSS_VIEW_ask_work_view());
  context->options_mask = options;
  if (selected > 0 && !remembered.empty()) {
    // Matching objects are collected first and removed afterwards, so the list is not changed
    // while it is walked.
    std::vector<SEL_selected_object_s *> drop;
    for (SEL_selected_object_s *cursor = nullptr; cursor == nullptr
             ? SEL_find_head_of_list(&context->selected_list, &cursor)
             : SEL_find_next_in_list(&context->selected_list, &cursor);)
      if (remembered.contains(cursor->eid))
        drop.push_back(cursor);
    for (SEL_selected_object_s *object : drop)
      SEL_remove_object_from_list(&context->selected_list, object);
  }
  const int remaining = SEL_ask_num_objects_in_list(&context->selected_list);
  if (remaining > 0) {
    if ((options & SELECT_ALL_NO_HILITE) == 0) {
      // Brackets the highlight of each remaining object.
      DSS_ATTR_begin_series_of_changes(remaining);
      for (SEL_selected_object_s *cursor = nullptr; cursor == nullptr
               ? SEL_find_head_of_list(&context->selected_list, &cursor)
               : SEL_find_next_in_list(&context->selected_list, &cursor);)
        SEL_highlight_single(cursor);
      DSS_ATTR_end_series_of_changes();
    }
    SEL_output_status_info(context, previous);
    SEL__delete_sel_test_data(context);
    GIT_report_multi_select(context);
    GIT_report_gesture(context);
  } else if (!remembered.empty()) {
    context->g = GESTURE_DESELECTION;
    SEL_output_status_info(context, static_cast<int>(remembered.size()));
    GIT_report_gesture(context);
  }
  return MB_CB_CONTINUE;
}

int SEL_toolbar_detailed_filtering(int button, void *, MB_callback_info_t *info) {
  const bool pressed = toggle_on(info);
  // A refused press leaves the dialog as it was.
  if (macro_refuses(button, pressed))
    return MB_CB_CONTINUE;
  if (pressed)
    SEL_open_detailed_filtering_dialog();
  else
    SEL_close_detailed_filtering_dialog();
  return MB_CB_CONTINUE;
}

int SEL_user_attributes_cb(int button, void *, MB_callback_info_t *info) {
  const bool pressed = toggle_on(info);
  if (macro_refuses(button, pressed))
    return MB_CB_CONTINUE;
  if (pressed)
    SEL_open_attribute_filter_dialog();
  else
    SEL_close_attribute_filter_dialog();
  return MB_CB_CONTINUE;
}

// Only prints the toggle state; the next callback does the same.
int SEL_toolbar_selection_list(int, void *, MB_callback_info_t *info) {
  std::printf("Selection List Toggle is %d\n", toggle_on(info) ? 1 : 0);
  std::fflush(stdout);
  return MB_CB_CONTINUE;
}

int SEL_toolbar_add_dependent_features(int, void *, MB_callback_info_t *info) {
  std::printf("SEL_toolbar_add_dependent_features.  Toggle is %d\n", toggle_on(info) ? 1 : 0);
  std::fflush(stdout);
  return MB_CB_CONTINUE;
}

int SEL_shaded_edge_highlight_cb(int, void *, MB_callback_info_t *info) {
  // Each highlight callback sets its toggle's option through the table entry of the same position.
  return set_window_option(HIGHLIGHT_TOGGLES[0].option, info);
}
int SEL_analysis_edge_highlight_cb(int, void *, MB_callback_info_t *info) {
  return set_window_option(HIGHLIGHT_TOGGLES[1].option, info);
}
int SEL_hidden_geometry_highlight_cb(int, void *, MB_callback_info_t *info) {
  return set_window_option(HIGHLIGHT_TOGGLES[2].option, info);
}
int SEL_highlight_with_thick_width_cb(int, void *, MB_callback_info_t *info) {
  return set_window_option(HIGHLIGHT_TOGGLES[3].option, info);
}

// Toggle states are copied from the window options. In selection preferences all four toggles are
// unavailable. Otherwise a toggle is available when its style list is empty or lists a style in
// use; for example, analysis highlight needs a parametric view with style 3.
void SEL_process_edge_highlight_button() {
  MB_menubar_data_s *menubar = main_menubar();
  for (const highlight_toggle_s &toggle : HIGHLIGHT_TOGGLES) {
    int supported = 0, on = 0;
    ds9_ask_boolean_window_option(GRAPHICS_WINDOW, toggle.option, &supported, &on);
    MB_set_toggle_state(menubar, toggle.button, on == 1);
  }
  if (smUIinState(menubar, KVSTATE_IN_SELECTION_PREFERENCES)) {
    for (const highlight_toggle_s &toggle : HIGHLIGHT_TOGGLES)
      MB_set_availability(menubar, toggle.button, false);
    return;
  }
  const std::vector<int> styles = styles_in_use();
  for (const highlight_toggle_s &toggle : HIGHLIGHT_TOGGLES) {
    bool available = toggle.styles.size() == 0;
    for (int style : toggle.styles)
      available = available || std::find(styles.begin(), styles.end(), style) != styles.end();
    MB_set_availability(menubar, toggle.button, available);
  }
}

void SEL_update_flex_pri_buttons() {
  int ids[SEL_FP_MAX_PAIRS];
  int count = 0;
  SEL_fp_ask_cat_button_ids(&count, ids);
  // Clamping keeps the find within the ids array.
  count = std::clamp(count, 0, SEL_FP_MAX_PAIRS);
  MB_menubar_data_s *menubar = main_menubar();
  // Every id in the range is shown and available if it is in the set, and hidden and unavailable
  // otherwise.
  for (int id = SEL_FP_FIRST_BUTTON; id <= SEL_FP_LAST_BUTTON; ++id) {
    const bool in_set = std::find(ids, ids + count, id) != ids + count;
    if (in_set)
      MB_show_button(menubar, id);
    else
      MB_hide_button(menubar, id);
    MB_set_button_availability(menubar, id, in_set, false);
  }
}

// Returns the previous mask. Zero bits clear the mask and refresh the toolbar of the current
// context. Other bits are added together with DISABLED_SET, and for the current context the
// no-filtering states are entered for bits that are new or already set; this function does not
// leave those states. A context that is not current only has its mask changed.
std::uint32_t SEL_disable_toolbar_items(KVUI_selection_s *context, std::uint32_t bits) {
  if (context == nullptr)
    return 0;
  const std::uint32_t previous = context->disabled_tb_items;
  const bool current = context == SEL_ask_current_selection_context();
  if (bits == 0) {
    context->disabled_tb_items = 0;
    if (current)
      SEL_update_toolbar(context, 0, 0, 0, 0);
    return previous;
  }
  context->disabled_tb_items = previous | bits | DISABLED_SET;
  if (current) {
    if (((bits | previous) & DISABLE_TYPE_FILTERING) != 0)
      enter(SEL_IN_NO_TYPE_FILTERING);
    if (((bits | previous) & DISABLE_FILTERING) != 0)
      enter(SEL_IN_NO_FILTERING);
  }
  return previous;
}

void SEL_toolbar_layer(bool editing) {
  // The earlier toolbar has no state for it: its layer box reads the flag.
  if constexpr (kvui::earlier_release) {
    kvui::earlier_selection::hooks.set_layers_edited(editing);
    return;
  }
  // Entering edit mode discards a pending reset; leaving it applies a pending reset exactly once.
  if (editing) {
    enter(SEL_IN_LAYERS_EDIT_MODE_STATE);
    s.must_reset_layers = false;
    return;
  }
  leave(SEL_IN_LAYERS_EDIT_MODE_STATE);
  if (s.must_reset_layers) {
    s.must_reset_layers = false;
    reset_layers(SEL_ask_current_selection_context());
  }
}

void SEL_must_reset_layers() { s.must_reset_layers = true; }

bool SEL_deselect_objects_if_in_gs() {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  // Acts only when persistent selection is active and its context holds objects, no QP is active,
  // and the context type has a deselect gesture. The deselect is then recorded as a macro
  // sub-select.
  if (!SEL_PSCM_pers_is_active() || persistent == nullptr ||
      SEL_ask_num_objects_in_list(&persistent->selected_list) == 0 || GIT_is_qp_active() ||
      (persistent->type & DESELECT_IN_GS_GESTURES) == 0)
    return false;
  GIT_deselect_all(persistent);
  MACRO_record_sub_select(SUB_SELECT_DESELECT_ALL, nullptr);
  return true;
}

int SEL_debug_ss_cb(int, void *, MB_callback_info_t *) {
  if (KVUI_selection_s *context = SEL_ask_current_selection_context())
    context->disabled_tb_items = 0;
  return MB_CB_CONTINUE;
}

int SEL_debug_cs_cb(int, void *, MB_callback_info_t *) {
  s.force_class_dialog = !s.force_class_dialog;
  return MB_CB_CONTINUE;
}

bool SEL_ask_force_class_dialog() { return s.force_class_dialog; }
