// The earlier release's selection toolbar: no state object, but a table of
// eleven states whose columns set the availability of its items directly,
// the type box's update pass that chooses the state, class selection, the
// cached name box and components button, and the change procedure of the
// "Disable toolbar items" dialog.
#include <array>
#include <cstdio>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "earlier/selection/sel_toolbar_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeltools/color.h"
#include <kvui/git.h>
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_pscm.h>
#include <kvui/sm_ui.h>

namespace kvui::earlier_selection {
namespace {

// Drives the earlier selection toolbar's availability from a fixed table of eleven states.
// type_update_cb picks a state from the persistent mode or from the context's gesture bits. It
// hands that state to set_toolbar_sensitivity, which applies the row's columns to the menubar
// buttons and the type and layer boxes. The context's disabled bits override those columns, and
// the applied state is recorded in last_state. The same pass keeps the no-objects state, the
// restore button, the name box and the cached components button in step. Class selection forces
// the no-selection row and blocks the pass until it ends.
constexpr const char *TOOLBAR_TOKEN = "Sel_Toolbar";
// A column value that leaves its item as it is; 0 makes the item unavailable and 1 makes it
// available.
constexpr int UNCHANGED = 2;
// Matches neither 0 nor 1, so the first name-box or components call always reaches the widget.
constexpr int NOT_YET_SET = -1;

// One row per state: the mode buttons, the type box, button 2092, the
// layer box, a column not used here, buttons 2090, 2085 and 2093, and the
// state that follows.
struct state_row_s {
  const char *name;
  // Each column holds 0, 1 or UNCHANGED.
  int modes, type_box, select_all, layer_box, unused, fit_view, features, reset, next;
};
constexpr std::array<state_row_s, SEL_EARLIER_TOOLBAR_STATES> STATES{{
    {"Global Selection General Mode", 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {"Dialog Single Selection Mode", 0, 1, 1, 1, 1, 0, 0, 0, 2},
    {"Dialog Multiple Selection Mode", 0, 1, 1, 1, 1, 1, 0, 0, 3},
    {"Global Selection Components", 1, 1, 1, 1, 1, 1, 1, 1, 4},
    {"Global Selection Features", 1, 1, 0, 1, 1, 0, 1, 0, 5},
    {"No selection", 0, 0, 0, 0, 0, 0, 0, 0, 6},
    {"No Filtering on selection toolbar", 2, 0, 0, 0, 0, 2, 0, 0, 7},
    {"No Toolbar settings on", 2, 2, 2, 2, 2, 0, 0, 2, 8},
    {"No Global Selection", 1, 0, 0, 0, 0, 0, 0, 0, 9},
    {"All filters are on", 1, 1, 1, 1, 1, 1, 1, 1, 10},
    {"Application mode", 1, 1, 1, 1, 1, 1, 1, 1, -1},
}};
// Names for the rows the code picks; rows 6 and 9 have no name here.
enum state_t {
  GENERAL = 0,
  DIALOG_SINGLE = 1,
  DIALOG_MULTIPLE = 2,
  COMPONENTS = 3,
  FEATURES = 4,
  NO_SELECTION = 5,
  NO_TOOLBAR_SETTINGS = 7,
  CONTEXT_NO_SELECTION_SET = 8,
  APPLICATION = 10,
};

// Gesture-mask bits the update pass reads.
constexpr std::uint32_t SINGLE_GESTURES = 0x0C;
constexpr std::uint32_t MULTIPLE_GESTURES = 0x30;
// The union of the single and multiple masks, 0x0C | 0x30.
constexpr std::uint32_t SELECTING_GESTURES = 0x3C;
constexpr std::uint32_t NAME_GESTURES = 0x200000;
constexpr std::uint32_t COMPONENT_GESTURES = 0x400000 | 0x20;
// The restore button needs one of these bits, plus a previous gesture listed in RESTORE_AFTER.
constexpr std::uint32_t RESTORE_GESTURES = 0x08 | 0x20;
constexpr int RESTORE_AFTER[] = {1, 2, 9};

struct state_s {
  // The state applied last. The pass falls back to it when it picks no new state, and
  // set_toolbar_sensitivity skips any call that repeats it.
  int last_state = SEL_EARLIER_STATE_NONE;
  int name_box = NOT_YET_SET;
  int components_button = NOT_YET_SET;
  bool class_selection = false;
};
state_s s;
const kvui::session_registration reg{"earlier selection toolbar", [] { s = state_s{}; }};

MB_menubar_data_s *main_bar() { return MB_ask_menubar_by_id(0); }

void set_button(int id, bool available) { MB_set_availability(main_bar(), id, available); }
void apply_column(int id, int value) {
  // UNCHANGED leaves the button as it is; any other value is read as a flag.
  if (value != UNCHANGED)
    set_button(id, value != 0);
}
void apply_box(TBR_combobox_s *box, int value) {
  if (box != nullptr && value != UNCHANGED)
    MT_set_toolbar_combobox_sens(box, value != 0);
}

bool selection_allowed_state(int state) {
  // The three states that turn off the name box and the components button in the update pass.
  return state != NO_SELECTION && state != NO_TOOLBAR_SETTINGS && state != CONTEXT_NO_SELECTION_SET;
}

bool restore_gesture(int gesture) {
  for (int g : RESTORE_AFTER)
    if (g == gesture)
      return true;
  return false;
}

int mode_button_count() {
  const int *ids = nullptr;
  // Only the count is used; the id array is ignored.
  return SEL_ask_mode_button_ids(&ids);
}

} // namespace

void apply_reset_rule(KVUI_selection_s *context) {
  // Available exactly when the context has some reset bit set; a null context changes nothing.
  if (context != nullptr)
    set_button(SEL_BUTTON_FIND_IN_NAV, SEL_ask_reset_bits(context) != 0);
}

bool in_class_selection() { return s.class_selection; }

} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

int SEL__ask_toolbar_state() { return s.last_state; }

const char *SEL__ask_toolbar_state_name(int state) {
  // An out-of-range state gives an empty name instead of reading outside STATES.
  return state >= 0 && state < SEL_EARLIER_TOOLBAR_STATES ? STATES[static_cast<std::size_t>(state)].name : "";
}

void set_toolbar_sensitivity(KVUI_selection_s *context, const char *text, int state, std::uint32_t disabled) {
  if (state < 0 || state >= SEL_EARLIER_TOOLBAR_STATES) {
    // The state in force stays.
    ERROR_note("set_toolbar_sensitivity: state %d is not one of 0 to %d", state, SEL_EARLIER_TOOLBAR_STATES - 1);
    return;
  }
  // A repeated state returns here, so a change to disabled alone takes effect only when the state
  // changes.
  if (state == s.last_state)
    return;
  if (RDEBUG_ask_flag(TOOLBAR_TOKEN, RDEBUG_FLAG_ON)) {
    if (text != nullptr && *text != '\0')
      ERROR_trace("%s", text);
    ERROR_trace("set_toolbar_sensitivity.  Changing state to %s", STATES[static_cast<std::size_t>(state)].name);
  }
  const state_row_s &row = STATES[static_cast<std::size_t>(state)];
  // The reset rule rides on button 2091.
  if (state == NO_SELECTION) {
    SEL__set_name_combobox_sens(false);
    SEL__set_components_button_avail(false);
    set_button(SEL_BUTTON_FIND_IN_NAV, false);
  } else if ((disabled & SEL_EARLIER_DISABLE_SELECTION) != 0) {
    set_button(SEL_BUTTON_FIND_IN_NAV, false);
  } else if (context != nullptr && context->dfil.count == SEL_TYPE_DATA_SET_UP) {
    apply_reset_rule(context);
  }
  if (row.modes != UNCHANGED) {
    const int *ids = nullptr;
    const int count = SEL_ask_mode_button_ids(&ids);
    // Ids of 0 are skipped.
    for (int i = 0; ids != nullptr && i < count; ++i)
      if (ids[i] != 0)
        set_button(ids[i], row.modes != 0);
  }
  // Disabled filtering overrides the row. In FEATURES, for example, the row makes select-all 0 and
  // the type box 1, but the type box is turned off too.
  if ((disabled & SEL_EARLIER_DISABLE_FILTERING) != 0) {
    set_button(SEL_BUTTON_SELECT_ALL, false);
    apply_box(type_box(), 0);
  } else {
    apply_column(SEL_BUTTON_SELECT_ALL, row.select_all);
    apply_box(type_box(), row.type_box);
  }
  // The layer box is also off while layers are being edited, whatever the row says.
  if (layers_edited() || (disabled & SEL_EARLIER_DISABLE_FILTERING) != 0)
    apply_box(layer_box(), 0);
  else
    apply_box(layer_box(), row.layer_box);
  // Disabled selection overrides the feature, fit-view and reset columns. For GENERAL, whose
  // columns are all 1, these three are turned off.
  if ((disabled & SEL_EARLIER_DISABLE_SELECTION) != 0) {
    set_button(SEL_BUTTON_FEATURE_OBJECTS, false);
    set_button(SEL_BUTTON_FIT_VIEW, false);
    set_button(SEL_BUTTON_RESET, false);
  } else {
    apply_column(SEL_BUTTON_FEATURE_OBJECTS, row.features);
    apply_column(SEL_BUTTON_FIT_VIEW, row.fit_view);
    apply_column(SEL_BUTTON_RESET, row.reset);
  }
  // Recorded only after a full apply, so a rejected state leaves last_state as it was.
  s.last_state = state;
}

void type_update_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) {
  // During class selection, the no-selection row set on entry stays in force until the flag
  // clears.
  if (s.class_selection)
    return;
  MB_menubar_data_s *bar = main_bar();
  const bool in_no_objects = smUIinState(bar, SEL_EARLIER_NO_OBJECTS_STATE);
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // A missing context reads as no disabled items and no gestures.
  const std::uint32_t disabled = context != nullptr ? context->disabled_tb_items : 0;
  const std::uint32_t gestures = context != nullptr ? context->type : 0;
  int count = 0;
  int state = s.last_state;
  bool no_objects_step = true;
  // The persistent branch maps the current mode to a state. Any other mode, including an
  // application mode at or past the mode button count, is noted when checking and leaves
  // everything unchanged.
  if (SEL_PSCM_pers_is_active() && context != nullptr) {
    const int mode = SEL_ask_current_mode_ix();
    const char *text = nullptr;
    if (mode == SEL_EARLIER_MODE_GENERAL) {
      state = GENERAL;
      text = "type_update_cb General\n";
    } else if (mode == SEL_EARLIER_MODE_FEATURES) {
      state = FEATURES;
      text = "type_update_cb Feature \n";
    } else if (mode == SEL_EARLIER_MODE_COMPONENTS) {
      state = COMPONENTS;
      text = "type_update_cb Component\n";
    } else if (mode == SEL_MODE_NONE) {
      state = CONTEXT_NO_SELECTION_SET;
      text = "type_update_cb, context but no selection set.";
      // Mode none skips the no-objects step and keeps count at 0.
      no_objects_step = false;
    } else if (mode >= SEL_EARLIER_FIRST_APP_MODE && mode < mode_button_count()) {
      state = APPLICATION;
      text = "type_update_cb Application";
    } else {
      if (kvui::checking())
        ERROR_note("Invalid selection mode \n");
      return;
    }
    if (mode != SEL_MODE_NONE)
      count = SEL_PSCM_ask_persistent_count();
    // take_refresh_pending is evaluated first, so the request is always cleared, even when the
    // filter data is not yet set up.
    if (take_refresh_pending() || context->dfil.count != SEL_TYPE_DATA_SET_UP)
      SEL_update_toolbar(context, 1, 0, 0, 0);
    set_toolbar_sensitivity(context, text, state, disabled);
  } else if (GIT_MDYN_ask_dragging()) {
    // While dragging, the state stays last_state and no row is applied. Only the steps below run,
    // with count 0.
    count = 0;
  } else if (context != nullptr) {
    // Gestures that select or name objects need set-up filter data. Until it exists, the toolbar
    // is refreshed and the rest of the pass is skipped.
    if ((gestures & (SELECTING_GESTURES | NAME_GESTURES)) != 0 && context->dfil.count != SEL_TYPE_DATA_SET_UP) {
      SEL_update_toolbar(context, 1, 0, 0, 0);
      return;
    }
    count = SEL_ask_num_objects_in_list(&context->selected_list);
    // Multiple is tested first: gestures 0x24 have the 0x20 bit and the 0x04 bit, and so get
    // DIALOG_MULTIPLE.
    if ((gestures & MULTIPLE_GESTURES) != 0) {
      state = DIALOG_MULTIPLE;
      set_toolbar_sensitivity(context, "type_update_cb, valid context (non-pscm)", state, disabled);
    } else if ((gestures & SINGLE_GESTURES) != 0) {
      state = DIALOG_SINGLE;
      set_toolbar_sensitivity(context, "type_update_cb, valid context (non-pscm)", state, disabled);
    } else {
      state = NO_SELECTION;
      no_objects_step = false;
      set_toolbar_sensitivity(context, "type_update_cb, context but no selection set.", state, disabled);
    }
  } else {
    state = NO_SELECTION;
    set_toolbar_sensitivity(nullptr, "type_update_cb, no context", state, 0);
  }
  // Keeps the menubar's no-objects state in step with count: a count of 3 leaves the state, a
  // count of 0 enters it, and no call is made when it already matches.
  if (no_objects_step) {
    if (count > 0 && in_no_objects)
      smUIexitState(bar, SEL_EARLIER_NO_OBJECTS_STATE);
    else if (count == 0 && !in_no_objects)
      smUIenterState(bar, SEL_EARLIER_NO_OBJECTS_STATE);
  }
  // For example, gestures 0x08, a count of 2 and a previous gesture of 9 make the restore button
  // available; a previous gesture of 3 does not.
  set_button(SEL_BUTTON_RESTORE_GLOBAL, context != nullptr && count > 0 && (gestures & RESTORE_GESTURES) != 0 &&
                                            restore_gesture(context->prev_g));
  // The name box also needs a state outside the three no-selection ones; after dragging, this
  // tests the previous state.
  SEL__set_name_combobox_sens(context != nullptr && (gestures & NAME_GESTURES) != 0 &&
                              (disabled & SEL_EARLIER_DISABLE_NAME_BOX) == 0 && selection_allowed_state(state));
  SEL__set_components_button_avail(context != nullptr && (gestures & COMPONENT_GESTURES) != 0 &&
                                   (disabled & SEL_EARLIER_DISABLE_SELECTION) == 0 &&
                                   selection_allowed_state(state));
}

void SEL__toolbar_in_class_selection(bool on) {
  s.class_selection = on;
  // Turning class selection off only clears the flag; the next update pass then picks the state
  // again.
  if (on)
    set_toolbar_sensitivity(nullptr, "SEL__toolbar_in_class_selection, in class selection.", NO_SELECTION, 0);
}

void SEL__set_name_combobox_sens(bool on) {
  // Cached: repeating the value last set makes no widget call.
  if (s.name_box == (on ? 1 : 0))
    return;
  s.name_box = on ? 1 : 0;
  if (TBR_combobox_s *box = name_box(); box != nullptr)
    MT_set_toolbar_combobox_sens(box, on);
}

void SEL__set_components_button_avail(bool on) {
  if (s.components_button == (on ? 1 : 0))
    return;
  s.components_button = on ? 1 : 0;
  set_button(SEL_BUTTON_COMPONENTS_OBJECTS, on);
}

bool SEL__colour_masks_differ(const std::uint32_t *a, const std::uint32_t *b) {
  // Two nulls compare equal; exactly one null counts as different.
  if (a == nullptr || b == nullptr)
    return a != b;
  const int colours = COLOR_ask_color_count();
  // Colours run from 1 to the colour count, capped below 7 words of 32 bits, and colour 0 is never
  // compared. Colour 33, for example, is bit 1 of word 1.
  for (int c = 1; c <= colours && c < 7 * 32; ++c) {
    const std::uint32_t bit = 1u << (c % 32);
    if (((a[c / 32] ^ b[c / 32]) & bit) != 0)
      return true;
  }
  return false;
}

void SEL__toolbar_debug_toggle_cb(int toggle, bool on) {
  set_debug_toggle(toggle, on);
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // The context's disabled items are cleared and the toolbar refreshed before the new bits are
  // worked out and applied.
  if (context != nullptr) {
    context->disabled_tb_items = 0;
    SEL_update_toolbar(context, 0, 0, 0, 0);
  }
  std::uint32_t bits = 0;
  // DEBUG_ALL sets all three bits, whatever the other toggles say.
  if (debug_toggle(DEBUG_ALL))
    bits = SEL_EARLIER_DISABLE_NAME_BOX | SEL_EARLIER_DISABLE_FILTERING | SEL_EARLIER_DISABLE_SELECTION;
  else {
    if (debug_toggle(DEBUG_NAME_BOX))
      bits |= SEL_EARLIER_DISABLE_NAME_BOX;
    if (debug_toggle(DEBUG_FILTERING))
      bits |= SEL_EARLIER_DISABLE_FILTERING;
    if (debug_toggle(DEBUG_SELECTION))
      bits |= SEL_EARLIER_DISABLE_SELECTION;
  }
  if (context != nullptr)
    SEL_disable_toolbar_items(context, bits);
}
