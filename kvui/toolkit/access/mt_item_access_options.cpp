// Run-time item access: option menus, combo boxes, autocomplete lists,
// pull-down lists, scales and spin buttons.
#include <kvui/dyn_pop.h>
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

namespace {


// Answers false for a missing descriptor as well, so the result of a lookup can be passed in
// unchecked.
bool has_widget(const KVUI_descriptor_s *desc) {
  return desc != nullptr && desc->widget != nullptr;
}

// Only a KVUI_PULL_DOWN item has pull-down parameters. Any other type, or no item, gives null, so
// callers can pass a lookup result straight in.
DESC_pull_down_parms_s *pull_down_parms(KVUI_descriptor_s *desc) {
  if (desc == nullptr || desc->type != KVUI_PULL_DOWN)
    return nullptr;
  return static_cast<DESC_pull_down_parms_s *>(desc->parms);
}

// Frees the list's nodes first and then the block of the list itself. A null list is accepted and
// does nothing.
void free_pulldown_list(DYN_POP_manager_list_s *list) {
  if (list == nullptr)
    return;
  DYN_POP_free_nodes(list->first);
  SM_free(list);
}

// An item whose entries change: a dialog's handle, an item that exists and
// its widget (an internal error without). Null means go no further.
KVUI_descriptor_s *item_with_widget(DLG_cb_data_s *dialog_data, int item) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE))
    return nullptr;
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  // A missing item still gives null here, but without a report. Only an existing item whose widget
  // is gone counts as an internal error.
  if (desc != nullptr && desc->widget == nullptr) {
    ERROR_internal(text::NULL_WIDGET);
    return nullptr;
  }
  return desc;
}

// The same six types the assertion in MT_show_autocomplete_options spells out. Keep the two in
// step.
bool can_autocomplete(int type) {
  switch (type) {
  case KVUI_REAL:
  case KVUI_INTEGER:
  case KVUI_STRING:
  case KVUI_TEXT:
  case KVUI_WIDE_TEXT:
  case KVUI_COMBO_BOX:
    return true;
  default:
    return false;
  }
}

} // namespace

// ---- Option menus and combo boxes --------------------------------------------------------

void mtChangeOptionMenuLabels(DLG_cb_data_s *dialog_data, int item, char **labels) {
  // The assertion only reports in checking runs. A missing item, or one without a widget, then
  // returns silently.
  assert_dialog_handle(dialog_data);
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (!has_widget(desc))
    return;
  // The window keeps its size while the labels change. The earlier resize policy returns when the
  // guard leaves scope at the end of this function.
  resize_guard_s guard(dialog_data, false);
  DESC_change_option_menu_labels(desc, labels);
}

void MT_change_option_menu_options(DLG_cb_data_s *dialog_data, int item, int count,
                                   char **labels, char **bitmaps) {
  KVUI_descriptor_s *desc = item_with_widget(dialog_data, item);
  if (desc == nullptr)
    return;
  resize_guard_s guard(dialog_data, false);
  DESC_change_option_menu_options(desc, count, labels, bitmaps);
}

// A component item fills the out-parameters through its own method. Any other item hands back its
// own label array rather than a copy, so the caller must not free it. Either out-pointer may be
// null to skip it.
void MT_ask_option_menu_options(DLG_cb_data_s *dialog_data, int item, char ***labels,
                                int *count) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  if (is_component(desc)) {
    call_component(desc, COMPONENT_ASK_OPTION_MENU_OPTIONS, labels, count);
    return;
  }
  if (labels != nullptr)
    *labels = desc->options.other.labels;
  if (count != nullptr)
    *count = desc->options.other.numOptions;
}

// No lookup happens here: the handle and item number go on as they are.
bool mtChangeOptionMenuSens(DLG_cb_data_s *dialog_data, int item, int entry, bool sens) {
  assert_dialog_handle(dialog_data);
  return DESC_change_option_menu_sens(dialog_data, item, entry, sens);
}

// Answers false for a missing item, an item without a widget, or any type other than
// KVUI_OPTION_MENU.
bool MT_change_opt_menu_visibility(DLG_cb_data_s *dialog_data, int item, int entry, bool vis) {
  assert_dialog_handle(dialog_data);
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (!has_widget(desc) || desc->type != KVUI_OPTION_MENU)
    return false;
  return DESC_change_option_menu_vis(desc, entry, vis);
}

// A null handle is reported in every run and gives false. A missing item gives false silently.
bool MT_set_current_choice(DLG_cb_data_s *dialog_data, int item, int choice) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE))
    return false;
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return false;
  return DESC_set_current_choice(desc, choice);
}

// The strict lookup has already reported a null handle or missing item, so null just means stop.
void MT_set_opt_num_columns(DLG_cb_data_s *dialog_data, int item, int columns) {
  if (KVUI_descriptor_s *desc = strict_lookup(dialog_data, item))
    DESC_set_opt_num_columns(desc, columns);
}

void MT_change_combo_list(DLG_cb_data_s *dialog_data, int item, char **entries, int count) {
  KVUI_descriptor_s *desc = item_with_widget(dialog_data, item);
  if (desc == nullptr)
    return;
  resize_guard_s guard(dialog_data, false);
  DESC_change_combo_list(desc, entries, count);
}

// In checking runs each argument is validated first. A null entry among the texts is only noted,
// and the call still goes ahead with them.
void MT_show_autocomplete_options(DLG_cb_data_s *dialog_data, int item, int count,
                                  TEXT_s **texts) {
  if (checking()) {
    ERROR_check(item >= 0, "mt_item_index >= 0");
    ERROR_check(count >= 0, "num_options >= 0");
    if (count > 0)
      ERROR_check(texts != nullptr, "options != NULL");
    ERROR_check(dialog_data != nullptr, "dialog_data != NULL");
    for (int i = 0; texts != nullptr && i < count; ++i)
      if (texts[i] == nullptr)
        ERROR_note("Invalid parameter - options\n");
  }
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  // The type test runs only in checking runs and only reports. A non-matching item still gets the
  // options.
  if (checking())
    ERROR_check(can_autocomplete(desc->type),
                "descriptor->type == KVUI_REAL || descriptor->type == KVUI_INTEGER || "
                "descriptor->type == KVUI_STRING || descriptor->type == KVUI_TEXT || "
                "descriptor->type == KVUI_WIDE_TEXT || descriptor->type == KVUI_COMBO_BOX");
  DESC_show_autocomplete_options(desc, count, texts);
}

// ---- Pull-down lists ---------------------------------------------------------------------

DYN_POP_manager_list_s *MT_ask_pulldown_list(DLG_cb_data_s *dialog_data, int item) {
  // Null when the item is missing, is not a pull-down, or has no list yet.
  DESC_pull_down_parms_s *parms = pull_down_parms(plain_lookup(dialog_data, item));
  return parms == nullptr ? nullptr : parms->popup_list;
}

void MT_show_pulldown_list(DLG_cb_data_s *dialog_data, int item) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  DESC_pull_down_parms_s *parms = pull_down_parms(desc);
  if (parms == nullptr || parms->popup_list == nullptr)
    return;
  // The item keeps its list after the menu, shown with the plain option.
  parms->popup_list->free_after_show = 0;
  parms->popup_list->option = 0;
  int x = 0;
  int y = 0;
  // The menu appears at the item's primary position, found through the DESC call. Both coordinates
  // start at 0 in case that call leaves them unset.
  DESC_ask_primary_position(desc, &x, &y, false, false);
  DYN_POP_show_menu(DESC_ask_graphics_item_handle(desc), x, y, parms->popup_list, false);
}

// The item takes the caller's list as its own. Any different list it held before is freed first.
// Passing the same list again only re-runs the value method.
void MT_set_pulldown_list(DLG_cb_data_s *dialog_data, int item, DYN_POP_manager_list_s *list) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  DESC_pull_down_parms_s *parms = pull_down_parms(desc);
  if (parms == nullptr)
    return;
  // The list the item already owns is kept, not freed under the caller.
  if (parms->popup_list != list)
    free_pulldown_list(parms->popup_list);
  parms->popup_list = list;
  // The item's set-value method is told of the new list after the parameters already point at it.
  DESC_do_set_value_method(desc, list);
}

// Answers -1 both for a missing item and for an item without a peer. Otherwise it answers the
// peer's callback item index.
int MT_get_peer_item_index(DLG_cb_data_s *dialog_data, int item) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return -1;
  const KVUI_descriptor_s *peer = DESC_get_peer_descriptor(desc);
  return peer == nullptr ? -1 : DESC_ask_cb_item_index(peer);
}

// ---- Scales --------------------------------------------------------------------------

void mtChangeScaleLimits(DLG_cb_data_s *dialog_data, int item, double minimum, double maximum) {
  // Each scale setter asserts the handle, then changes only an item the plain lookup finds. A
  // missing item is ignored without a report.
  assert_dialog_handle(dialog_data);
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    DESC_set_scale_limits(desc, minimum, maximum);
}

void mtChangeScalePrecision(DLG_cb_data_s *dialog_data, int item, int decimals) {
  assert_dialog_handle(dialog_data);
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    DESC_set_scale_precision(desc, decimals);
}

void mtChangeScaleValueAndLimits(DLG_cb_data_s *dialog_data, int item, double value,
                                 double minimum, double maximum) {
  assert_dialog_handle(dialog_data);
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    DESC_set_scale_value_limits(desc, value, minimum, maximum);
}

void MT_change_scale_labels(DLG_cb_data_s *dialog_data, int item, const char *min_label,
                            const char *max_label) {
  assert_dialog_handle(dialog_data);
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    DESC_set_scale_labels(desc, min_label, max_label);
}

// Unlike the other scale setters, a null or dialog-bar handle here is reported in every run and
// stops the call.
void MT_set_scale_page_increment(DLG_cb_data_s *dialog_data, int item, double increment) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE))
    return;
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    DESC_set_scale_page_increment(desc, increment);
}

// The reported lookup has already flagged a null handle or missing item. The answer is true only
// for a KVUI_SCALE whose is_real option is non-zero.
bool MT_ask_is_real_scale(DLG_cb_data_s *dialog_data, int item) {
  const KVUI_descriptor_s *desc = reported_lookup(dialog_data, item);
  if (desc == nullptr)
    return false;
  return desc->type == KVUI_SCALE && desc->options.scale.is_real != 0;
}

// ---- Spin buttons ------------------------------------------------------------------------

bool MT_set_spin_vis(DLG_cb_data_s *dialog_data, int item, bool vis) {
  // Through item_answer, a missing item answers false, and a component item is asked through
  // method COMPONENT_SET_SPIN_VIS. Any other item goes to the DESC function with vis.
  assert_dialog_handle(dialog_data);
  return item_answer(plain_lookup(dialog_data, item), false, COMPONENT_SET_SPIN_VIS,
                     DESC_set_spin_vis, vis);
}

bool MT_ask_spin_vis(DLG_cb_data_s *dialog_data, int item) {
  assert_dialog_handle(dialog_data);
  return item_answer(plain_lookup(dialog_data, item), false, COMPONENT_ASK_SPIN_VIS,
                     DESC_ask_spin_vis);
}

void MT_set_spin_range(DLG_cb_data_s *dialog_data, int item, double minimum, double maximum) {
  assert_dialog_handle(dialog_data);
  // The spin setters with no result use on_item: a missing item does nothing, and a component gets
  // the same arguments through its own method id.
  on_item(plain_lookup(dialog_data, item), COMPONENT_SET_SPIN_RANGE, DESC_set_spin_range, minimum,
          maximum);
}

void MT_set_spin_increment(DLG_cb_data_s *dialog_data, int item, double increment) {
  assert_dialog_handle(dialog_data);
  on_item(plain_lookup(dialog_data, item), COMPONENT_SET_SPIN_INCREMENT, DESC_set_spin_increment,
          increment);
}

void MT_set_spin_precision(DLG_cb_data_s *dialog_data, int item, int decimals) {
  assert_dialog_handle(dialog_data);
  on_item(plain_lookup(dialog_data, item), COMPONENT_SET_SPIN_PRECISION, DESC_set_spin_precision,
          decimals);
}

// Same path as the visibility setter: false for a missing item, and a component answers through
// COMPONENT_SET_SPIN_WRAP.
bool MT_set_spin_wrap(DLG_cb_data_s *dialog_data, int item, bool wrap) {
  assert_dialog_handle(dialog_data);
  return item_answer(plain_lookup(dialog_data, item), false, COMPONENT_SET_SPIN_WRAP,
                     DESC_set_spin_wrap, wrap);
}

bool MT_ask_spin_wrap(DLG_cb_data_s *dialog_data, int item) {
  assert_dialog_handle(dialog_data);
  return item_answer(plain_lookup(dialog_data, item), false, COMPONENT_ASK_SPIN_WRAP,
                     DESC_ask_spin_wrap);
}
