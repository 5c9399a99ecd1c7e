// The default methods of component types, the way from a component object to
// its dialog, and the passing of callbacks from a component to the
// application's callback on the component item.
#include <cstring>

#include "basesvc/errors/error.h"
#include <kvui/component.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg_run.h>
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include <kvui/mt.h>

namespace kvui::mtc {

namespace {

// Filled in by report_failure: the first %s is the component's name (or "MT_COMPONENT" from
// trap_call), the second the method that raised.
constexpr const char *MSG_FAILED = "MT Component %s failed in '%s' function";
// Logged through ERROR_lprintf with the error's code, file and line, just before the failure
// report.
constexpr const char *MSG_TRAPPED = "Error %d raised at %s:%d\n";
constexpr const char *MSG_CANNOT_CALL = "Cannot call %s on component type %s";
constexpr const char *MSG_CANNOT_PROPAGATE = "Unable to propagate callback reason %d";
// Traced only while checking() is on, when an inner item's callback finds no component object to
// pass to.
constexpr const char *MSG_NOT_ATTACHED =
    "Not passing on descriptor callback as it's no longer attached to an MT Component\n";
constexpr const char *MSG_OTHER_BASE_TYPE =
    "Not passing on descriptor callback as it's a different base type to the callback "
    "originator";

// The item number, inside the component, of its base item; false when the
// type cannot say.
bool base_item(MT_component_s *component, const char *operation, int *item) {
  // The base item comes from the type's own MT_COMP_ASK_BASE_ITEM method; `operation` names the
  // public call that needed it, for the report when the type has none.
  auto fn = method<MT_comp_count_fn_t>(component, MT_COMP_ASK_BASE_ITEM);
  if (fn == nullptr) {
    kvui::report(std::source_location::current(), MSG_CANNOT_CALL, operation,
                 name_of(component));
    return false;
  }
  *item = -1;
  // If the method raises, trap_named reports it and *item keeps -1, but the result is still true,
  // so the caller goes on with item -1.
  trap_named(name_of(component), "ask_base_item", [&] { *item = fn(component); });
  return true;
}

// Defaults for types that leave a slot empty: every component counts as having a value, and the
// dialog-attribute, reset, update and visibility calls do nothing.
bool default_has_value(MT_component_s *) { return true; }
void default_nothing(MT_component_s *) {}
void default_dialog_attrs(MT_component_s *, MT_attributes_s *) {}
void default_visibility(MT_component_s *, bool) {}

// Value, label and focus defaults all resolve the base item and then run the plain item call on
// the component's own dialog data.
void default_ask_value(MT_component_s *component, KVUI_value_cb_s *record) {
  int item = -1;
  if (base_item(component, "mtAskItemValue", &item))
    mtAskItemValue(MT_ask_component_dialog_data(component), item, record);
}

void default_set_value(MT_component_s *component, const void *value) {
  int item = -1;
  if (base_item(component, "mtSetItemValue", &item))
    mtSetItemValue(MT_ask_component_dialog_data(component), item, value);
}

void default_change_label(MT_component_s *component, const char *text) {
  int item = -1;
  if (base_item(component, "mtChangeItemLabel", &item))
    mtChangeItemLabel(MT_ask_component_dialog_data(component), item, text);
}

void default_focus(MT_component_s *component, bool set_focus) {
  int item = -1;
  // The name reported when the type cannot give its base item follows `set_focus`, so it names the
  // call the caller meant.
  if (!base_item(component, set_focus ? "mtSetFocusToItem" : "mtTraverseToItem", &item))
    return;
  if (set_focus)
    mtSetFocusToItem(MT_ask_component_dialog_data(component), item);
  else
    mtTraverseToItem(MT_ask_component_dialog_data(component), item);
}

// Every item of the component itself (not of components nested in it)
// takes the sensitivity; a sensitivity callback on the component item may
// decide per item when it is switched on.
void default_sensitivity(MT_component_s *component, bool sens) {
  // component->internal is the component item's begin descriptor; a component not attached to a
  // dialog gets nothing.
  KVUI_descriptor_s *comp_desc = component ? component->internal : nullptr;
  if (comp_desc == nullptr)
    return;
  // The component's items lie in the descriptors between its begin and end descriptors, so the
  // loop walks pointers from comp_desc + 1 up to end.
  KVUI_descriptor_s *end = DESC_get_end_descriptor(comp_desc);
  if (end == nullptr)
    return;
  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
  // The callback is asked only when switching on; switching off applies to every own item
  // unconditionally.
  const bool ask = sens && DESC_get_component_dialog_cb_parms(comp_desc, KVUI_SENSITIVITY_REASON,
                                                              &callback, &client_data);
  // The callback receives the component's own dialog data, not the parent dialog's.
  DLG_cb_data_s *own = DESC_ask_component_cb_data(comp_desc);
  for (KVUI_descriptor_s *desc = comp_desc + 1; desc < end; ++desc) {
    // Items of a nested component name that component's begin descriptor, so they are skipped
    // here.
    if (DESC_ask_component_descriptor(desc) != comp_desc)
      continue;
    bool item_sens = sens;
    if (ask) {
      KVUI_value_cb_s record{};
      record.reason = KVUI_SENSITIVITY_REASON;
      // The item number where every sensitivity record of the library
      // carries it; the fourth word says the item is being switched on.
      record.item_index = DESC_ask_cb_item_index(desc);
      record.event_value1 = 1;
      // A nonzero answer makes the item sensitive; with sens true and an answer of 0 for some
      // item, that item alone stays insensitive.
      item_sens = callback(own, client_data, &record) != 0;
    }
    DESC_do_set_sens_method(desc, item_sens);
  }
}

// The record's word that carries the item number for `reason`, -1 for a
// reason that cannot be passed on.
int item_word(int reason, int base_type) {
  // Answers the index of a 32-bit word in the callback record; word 0 holds the reason. Reason 13
  // on a drawing-area base gives word 1, on any other base word 2.
  const bool drawing_area = base_type == MT_DRAWING_AREA;
  switch (reason) {
  case 1:
  case 10:
  case 11:
  case 21:
  case 42:
    return 2;
  case 13:
    return drawing_area ? 1 : 2;
  case 30:
    return 1;
  case 39:
  case 40:
    // -2 marks a reason that is only valid on a drawing-area base; the dispatcher treats it as a
    // failed check.
    return drawing_area ? 1 : -2;
  default:
    // -1 makes the dispatcher note that the reason cannot be propagated.
    return -1;
  }
}

} // namespace

void report_failure(const ERROR_exception_s &error, const char *name, const char *what) {
  ERROR_lprintf(MSG_TRAPPED, error.code(), error.file(), error.line());
  kvui::report(std::source_location::current(), MSG_FAILED, name, what);
}

void fill_default_methods(MT_component_methods_s &m) {
  // The table is value-initialized first, so every slot not set below is null.
  m = MT_component_methods_s{};
  // Slots are indexed by method id minus one, so ids start at 1.
  m.fn[MT_COMP_ASK_DIALOG_ATTRS - 1] = MT_comp_fn(&default_dialog_attrs);
  m.fn[MT_COMP_RESET_VALUE - 1] = MT_comp_fn(&default_nothing);
  m.fn[MT_COMP_UPDATE_APP_VAR - 1] = MT_comp_fn(&default_nothing);
  m.fn[MT_COMP_HAS_VALUE - 1] = MT_comp_fn(&default_has_value);
  m.fn[MT_COMP_ASK_VALUE - 1] = MT_comp_fn(&default_ask_value);
  m.fn[MT_COMP_SET_VALUE - 1] = MT_comp_fn(&default_set_value);
  m.fn[MT_COMP_CHANGE_LABEL - 1] = MT_comp_fn(&default_change_label);
  m.fn[MT_COMP_FOCUS - 1] = MT_comp_fn(&default_focus);
  m.fn[MT_COMP_SET_SENSITIVITY - 1] = MT_comp_fn(&default_sensitivity);
  m.fn[MT_COMP_SET_VISIBILITY - 1] = MT_comp_fn(&default_visibility);
}

} // namespace kvui::mtc

using namespace kvui::mtc;
using kvui::checking;

// Looks up the component object at `item`, converting the item number through the caller's own
// descriptor when it has one.
MT_component_s *MT_ask_component(DLG_cb_data_s *dialog_data, int item) {
  if (!ERROR_check(dialog_data != nullptr, "dialog_data != NULL"))
    return nullptr;
  KVUI_descriptor_s *own = DLG_ask_cb_data_descriptor(dialog_data);
  const int wanted = own ? DESC_convert_mt_item_index(own, item) : item;
  KVUI_descriptor_s *comp_desc = DESC_ask_descriptor_from_index(dialog_data->index, wanted);
  // Anything other than a begin-component descriptor fails the check and yields null.
  if (!ERROR_check(comp_desc != nullptr, "comp_desc != NULL") ||
      !ERROR_check(comp_desc->type == KVUI_BEGIN_COMPONENT,
                   "comp_desc->type == KVUI_BEGIN_COMPONENT"))
    return nullptr;
  // A begin-component descriptor's data is the component object.
  return static_cast<MT_component_s *>(comp_desc->data);
}

// Unlike MT_ask_component, answers the component the caller's own descriptor belongs to; null at
// any missing link.
MT_component_s *MT_ask_component_of_dialog_data(DLG_cb_data_s *dialog_data) {
  KVUI_descriptor_s *desc = dialog_data ? DLG_ask_cb_data_descriptor(dialog_data) : nullptr;
  KVUI_descriptor_s *comp_desc = desc ? DESC_ask_component_descriptor(desc) : nullptr;
  return comp_desc ? static_cast<MT_component_s *>(comp_desc->data) : nullptr;
}

DLG_cb_data_s *MT_ask_component_dialog_data(MT_component_s *component) {
  if (component == nullptr || component->internal == nullptr)
    return nullptr;
  return DESC_ask_component_cb_data(component->internal);
}

bool MT_ask_component_parent_data(MT_component_s *component, DLG_cb_data_s **dialog_data,
                                  int *item) {
  KVUI_descriptor_s *comp_desc = component ? component->internal : nullptr;
  // The parent is the dialog that holds the component item; with no parent *item is 0 and the
  // result false.
  DLG_cb_data_s *parent = comp_desc ? DESC_ask_cb_data(comp_desc) : nullptr;
  if (dialog_data)
    *dialog_data = parent;
  if (item)
    *item = parent ? DESC_ask_cb_item_index(comp_desc) : 0;
  return parent != nullptr;
}

void MT_dispatch_component_callback(MT_component_s *component, int reason, void *record) {
  KVUI_descriptor_s *comp_desc = component ? component->internal : nullptr;
  if (!ERROR_check(comp_desc != nullptr, "comp_desc != NULL") ||
      !ERROR_check(comp_desc->type == KVUI_BEGIN_COMPONENT,
                   "comp_desc->type == KVUI_BEGIN_COMPONENT") ||
      record == nullptr)
    return;
  // The record is read as 32-bit words; word 0 is given `reason` before the application's callback
  // sees it.
  auto *words = static_cast<std::int32_t *>(record);
  const kvui::restore_on_exit restore_reason(words[0], reason);

  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
  // No callback for this reason on the component item: nothing is passed on.
  if (!DESC_get_callback_parms(comp_desc->callbacks, reason, &callback, &client_data))
    return;
  const int word = item_word(reason, DESC_ask_component_base_mt_type(comp_desc));
  if (word == -2) {
    ERROR_check(false, "false");
    return;
  }
  if (word < 0) {
    kvui::note_checking(MSG_CANNOT_PROPAGATE, reason);
    return;
  }
  // The item word gets the component item's index in the parent dialog, so the application sees
  // its own component item; for reason 30 that is word 1.
  const kvui::restore_on_exit restore_item(words[word], DESC_ask_cb_item_index(comp_desc));
  // The callback runs with the parent dialog's data, as if the component item itself had raised
  // it.
  callback(DESC_ask_cb_data(comp_desc), client_data, record);
}

// Installed on a component's inner items to forward their callbacks to the component item; it
// answers 0 on every path.
int MT_pass_on_component_callback(DLG_cb_data_s *dialog_data, void *, void *call_data) {
  KVUI_descriptor_s *desc = dialog_data ? DLG_ask_cb_data_descriptor(dialog_data) : nullptr;
  KVUI_descriptor_s *comp_desc = desc ? DESC_ask_component_descriptor(desc) : nullptr;
  if (comp_desc == nullptr || comp_desc->data == nullptr) {
    if (checking())
      ERROR_trace("%s", MSG_NOT_ATTACHED);
    return 0;
  }
  // Only an item whose base type matches the component's base type is passed on, since the item
  // word depends on it.
  if (DESC_ask_component_base_mt_type(comp_desc) != DESC_ask_component_base_mt_type(desc)) {
    kvui::note_checking("%s", MSG_OTHER_BASE_TYPE);
    return 0;
  }
  if (call_data == nullptr)
    return 0;
  auto *component = static_cast<MT_component_s *>(comp_desc->data);
  // The reason is taken from word 0 of the record itself.
  MT_dispatch_component_callback(component, *static_cast<std::int32_t *>(call_data), call_data);
  return 0;
}
