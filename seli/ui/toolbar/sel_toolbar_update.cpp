// The selection toolbar's update pass: the states that follow the current
// selection context, the persistent selection's mode states, the reset
// rule and what a change of root part resets. Every state is entered or
// left only when it changes, and nothing here walks the selected list: the
// pass costs the same for one selected object as for a hundred thousand.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include "modeldoc/model/model.h"
#include "seli/ui/toolbar/toolbar_internal.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mb.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pscm.h>
#include <kvui/uico.h>

namespace seltb {
namespace {

// Gesture-mask bits the states follow.
constexpr std::uint32_t SEVERAL_OBJECTS = GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION;
constexpr std::uint32_t SINGLE_OBJECT = GIT_GCB_SINGLE_SELECTION | GIT_GCB_RESELECT_LAST;
constexpr std::uint32_t ANY_SELECTION =
    SEVERAL_OBJECTS | SINGLE_OBJECT | GIT_GCB_NAME_SELECTION;
constexpr std::uint32_t UP_ONE_LEVEL_GESTURES = GIT_GCB_RESELECT_LAST | GIT_GCB_CLASS_LIKE_SELECTION;
constexpr std::uint32_t NAME_SELECTION_GESTURES = 0x200034;
constexpr std::uint32_t DESELECT_ALL_GESTURES = 0x4000a0;
// The last gestures after which up one level is offered.
constexpr int UP_ONE_LEVEL_AFTER[] = {1, 2, 9};
// Bits of a context's disabled-toolbar-items set.
constexpr std::uint32_t DISABLE_FILTERING = 0x02;
constexpr std::uint32_t DISABLE_TYPE_FILTERING = 0x10;
constexpr std::uint8_t ALL_FILTER_CHANGES = 0x3f;

struct mode_states_s {
  int mode;
  std::initializer_list<int> left;
  std::initializer_list<int> entered;
};
const mode_states_s MODE_STATES[] = {
    {0, {6, 7, 20}, {9}},
    {1, {9, 7}, {6, 20}},
    {2, {6, 9}, {7, 20}},
    {3, {6, 7, 20}, {9, 8}},
    {SEL_MODE_NONE, {6, 7, 9, 20}, {1}},
};

// The toolbar's type data follows one context at a time: the one it was
// last set up for.
bool type_data_set_up(const KVUI_selection_s *context) {
  return context == module().type_data_context;
}
void set_up_type_data(KVUI_selection_s *context) {
  module().type_data_context = context;
  SEL_update_toolbar(context, 1, 0, 0, 0);
}

bool no_part() { return PART_ask_root_part() == 0 || PART_ask_num_parts() == 0; }

bool after_up_one_level_gesture(int gesture) {
  for (int g : UP_ONE_LEVEL_AFTER)
    if (g == gesture)
      return true;
  return false;
}

// Steps 8 to 13: the states of the kind of selection and of its list.
void follow_context(KVUI_selection_s *context) {
  const std::uint32_t mask = context != nullptr ? context->type : 0;
  if ((mask & SEVERAL_OBJECTS) != 0) {
    leave(SEL_NO_SELECTION);
    leave(SEL_IN_SINGLE_SELECTION_STATE);
    enter(SEL_IN_MULTI_SELECTION_STATE);
    if ((mask & GIT_GCB_CLASS_LIKE_SELECTION) != 0)
      enter(SEL_IN_MULTI_DESELECTION_STATE);
  } else if ((mask & SINGLE_OBJECT) != 0) {
    leave(SEL_NO_SELECTION);
    leave(SEL_IN_MULTI_SELECTION_STATE);
    leave(SEL_IN_MULTI_DESELECTION_STATE);
    enter(SEL_IN_SINGLE_SELECTION_STATE);
  } else {
    if (!is_on(SEL_NO_SELECTION) && !is_on(SEL_IN_POLYGON))
      enter(SEL_NO_SELECTION);
    leave(SEL_IN_MULTI_SELECTION_STATE);
    leave(SEL_IN_MULTI_DESELECTION_STATE);
    leave(SEL_IN_SINGLE_SELECTION_STATE);
  }
  const bool has_objects =
      context != nullptr && SEL_ask_num_objects_in_list(&context->selected_list) > 0;
  set(SEL_IN_UP_ONE_LEVEL_STATE, has_objects && (mask & UP_ONE_LEVEL_GESTURES) != 0 &&
                                     after_up_one_level_gesture(context->prev_g));
  set(SEL_IN_NAME_SELECTION_STATE, (mask & NAME_SELECTION_GESTURES) != 0);
  set(SEL_NO_OBJECTS_SELECTED_STATE, !has_objects);
  set(SEL_DESELECT_ALL_STATE, has_objects && (mask & DESELECT_ALL_GESTURES) != 0);
  const std::uint32_t disabled = context != nullptr ? context->disabled_tb_items : 0;
  set(SEL_IN_NO_TYPE_FILTERING, (disabled & DISABLE_TYPE_FILTERING) != 0);
  set(SEL_IN_NO_FILTERING, (disabled & DISABLE_FILTERING) != 0);
}

} // namespace

void clear_filter_changes(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  // Clearing the display-attribute bit also enables every line font and width.
  SEL_set_reset_button(context, ALL_FILTER_CHANGES, false);
  context->full_filter.fonts = context->full_filter.widths = ~0u;
  SEL_DFIL_load_font_width_lists(context);
  SEL_set_attribute_filter_reset(false);
  SEL_update_reset_state(context);
}

} // namespace seltb

using namespace seltb;

void SEL_type_filter_update_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {
  module_s &m = module();
  bool unused = false;
  if (EVT_loop_ask_modal_level(&unused) > 0 || is_on(SEL_NO_PART_OPEN))
    return;
  if (!m.no_part_seen && no_part()) {
    enter(SEL_NO_PART_OPEN);
    m.no_part_seen = true;
    return;
  }
  if (UICO_is_color_picker_up() || is_on(SEL_IN_CLASS_SEL_DLG_STATE))
    return;
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr || !GIT_is_chain_possible(context)) {
    leave(SEL_IN_GIT_ALLOW_CHAINING_STATE);
    if (is_on(SEL_IN_CHAINING)) {
      MB_main_set_toggle_state(SEL_BUTTON_CHAINING, false);
      leave(SEL_IN_CHAINING);
    }
  } else {
    enter(SEL_IN_GIT_ALLOW_CHAINING_STATE);
  }
  const bool persistent = SEL_PSCM_pers_is_active();
  const bool dragging = GIT_MDYN_ask_dragging();
  if (persistent)
    SEL_update_mode_states();
  else if (context != nullptr && !dragging)
    leave(SEL_IN_CUSTOM_TYPE_FILTER_STATE);
  set(SEL_FLEX_PRI_STATE, SEL_is_fp_active());
  if (persistent && context != nullptr) {
    if (m.refresh_pending || !type_data_set_up(context))
      set_up_type_data(context);
    m.refresh_pending = false;
    if (m.current_mode == SEL_MODE_NONE)
      return;
  } else if (!dragging) {
    enter(SEL_IN_DIALOG_SELECTION_STATE);
    for (int state : {SEL_IN_GENERAL_OBJECTS_STATE, SEL_IN_COMPONENTS_OBJECTS_STATE,
                      SEL_IN_FEATURE_OBJECTS_STATE, SEL_IN_COMBO_OBJECTS_STATE,
                      SEL_IN_CUSTOM_TYPE_FILTER_STATE})
      leave(state);
    if (context != nullptr && (context->type & ANY_SELECTION) != 0 && !type_data_set_up(context)) {
      set_up_type_data(context);
      return;
    }
  }
  if (dragging)
    return;
  follow_context(context);
}

void SEL_update_mode_states() {
  module_s &m = module();
  m.current_mode = SEL_ask_current_mode_ix();
  leave(SEL_IN_DIALOG_SELECTION_STATE);
  for (const mode_states_s &row : MODE_STATES) {
    if (row.mode != m.current_mode)
      continue;
    for (int state : row.left)
      leave(state);
    for (int state : row.entered)
      enter(state);
    return;
  }
  enter(SEL_IN_CUSTOM_TYPE_FILTER_STATE); // an application mode shows its own list
}

void SEL_update_reset_state(KVUI_selection_s *context) {
  // The earlier release has button 2091 carry the reset rule.
  if constexpr (kvui::earlier_release) {
    kvui::earlier_selection::hooks.apply_reset_rule(context);
    return;
  }
  if (context == nullptr || is_on(SEL_IN_CLASS_SEL_DLG_STATE))
    return;
  set(SEL_IN_RESET_STATE, SEL_ask_reset_bits(context) != 0);
}

void SEL_toolbar_root_part_cb() {
  // A session whose toolbar was never made has nothing to reset.
  if (module().state_object == nullptr)
    return;
  if (no_part()) {
    enter(SEL_NO_PART_OPEN);
    return;
  }
  leave(SEL_NO_PART_OPEN);
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr)
    return;
  SEL_DFIL_enable_all_layers(context);
  SEL_DFIL_refresh_layers(context);
  SEL_DFIL_load_layer_categories(nullptr);
  clear_filter_changes(context);
}
