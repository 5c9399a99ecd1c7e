// The per-type item methods, implemented by the windowing layer for each
// item type ("DESCMethod").
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/macro.h>
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/desc_ops_internal.h"

using namespace kvui::desc_ops;

namespace {

// The wrappers' check: a descriptor of a valid type (a report in checking
// runs; the call is made all the same, as the layer expects).
bool valid(const KVUI_descriptor_s *descriptor) {
  if (!ERROR_check(descriptor != nullptr, "descriptor"))
    return false;
  ERROR_check(DESC_valid_type_chk1(descriptor->type, !DESC_ALLOW_NULL) &&
                  descriptor->type != KVUI_NULL_DESCRIPTOR,
              "DESC_valid_type_chk1 (descriptor->type, !DESC_ALLOW_NULL)");
  return true;
}

// The layout control is told before and after a change of visibility.
auto visibility_scope(KVUI_descriptor_s *desc) {
  DESC_visibility_changing(desc);
  return kvui::on_exit([desc] { DESC_visibility_changed(desc); });
}

enum class value_hook_t { none, integer, real, text, option_toggle, steps };

// The macro's value hook of the item's kind: recording writes the value
// the application asked for, playback puts the recorded one into the item
// first.
value_hook_t value_hook_of(const KVUI_descriptor_s *desc) {
  switch (desc->type) {
  case KVUI_REAL:
    return value_hook_t::real;
  case KVUI_SCALE:
    return desc->options.scale.is_real != 0 ? value_hook_t::real : value_hook_t::integer;
  case KVUI_STRING:
  case KVUI_TEXT:
  case KVUI_WIDE_TEXT:
  case KVUI_COMBO_BOX:
    return value_hook_t::text;
  case KVUI_INTEGER:
  case KVUI_TOGGLE:
  case KVUI_MENU:
  case KVUI_OPTION_MENU:
  case KVUI_RADIO:
  case KVUI_TOOL_PALETTE:
  case KVUI_BUTTON_LAYOUT:
  case KVUI_BEGIN_TAB_CONTROL:
    return value_hook_t::integer;
  case KVUI_OPTION_TOGGLE:
    return kvui::earlier_release ? value_hook_t::none : value_hook_t::option_toggle;
  case KVUI_SELECTION_STEPS:
    return value_hook_t::steps;
  default:
    return value_hook_t::none;
  }
}

void call_value_hook(value_hook_t hook, KVUI_descriptor_s *desc, KVUI_value_cb_s *value) {
  switch (hook) {
  case value_hook_t::real:
    MACRO_record_ask_value_real(desc->dialog, value, desc);
    break;
  case value_hook_t::text:
    MACRO_record_ask_value_str(desc->dialog, value, desc);
    break;
  case value_hook_t::integer:
    MACRO_record_ask_value_int(desc->dialog, value, desc);
    break;
  case value_hook_t::option_toggle:
    if constexpr (!kvui::earlier_release)
      kvui::desc::record_option_toggle_value(desc, value);
    break;
  case value_hook_t::steps:
  case value_hook_t::none:
    break;
  }
}

using ask_value_fn_t = decltype(DESC_method_table_s::ask_value);

// A steps item's value is its step and its filter, asked one by one.
void ask_steps_for_application(ask_value_fn_t ask_value, KVUI_descriptor_s *desc,
                               KVUI_value_cb_s *value) {
  KVUI_value_cb_s step{};
  KVUI_value_cb_s filter{};
  step.reason = KVUI_STEP_UPDATE_REASON;
  filter.reason = KVUI_STEP_FILTER_REASON;
  ask_value(desc, false, &step);
  ask_value(desc, false, &filter);
  MACRO_record_ask_value_steps(desc->dialog, &step, &filter, desc);
  if (value != nullptr)
    ask_value(desc, true, value);
}

// Asks the layer for the value and hands it to the macro; a value that
// playback put into the item is asked again, so that the record and the
// application's variable hold it.

void ask_for_application(ask_value_fn_t ask_value, KVUI_descriptor_s *desc,
                         KVUI_value_cb_s *value) {
  const value_hook_t hook = value_hook_of(desc);
  if (hook == value_hook_t::steps) {
    ask_steps_for_application(ask_value, desc, value);
    return;
  }
  if (hook == value_hook_t::none) {
    ask_value(desc, true, value);
    return;
  }
  KVUI_value_cb_s own{};
  KVUI_value_cb_s *record = value != nullptr ? value : &own;
  ask_value(desc, true, record);
  const bool playing = MACRO__is_playback_running();
  call_value_hook(hook, desc, record);
  if (playing) {
    SM_free(record->text_value);
    record->text_value = nullptr;
    ask_value(desc, true, record);
  }
  if (record == &own)
    SM_free(own.text_value);
}

} // namespace

void DESC_do_set_sens_method(KVUI_descriptor_s *descriptor, bool sensitive) {
  if (!valid(descriptor))
    return;
  if (auto fn = methods().set_sens)
    fn(descriptor, sensitive);
}

void DESC_do_set_vis_method(KVUI_descriptor_s *descriptor, bool visible) {
  if (!valid(descriptor))
    return;
  const auto notify = visibility_scope(descriptor);
  if (auto fn = methods().set_vis)
    fn(descriptor, visible);
}

void DESC_do_set_value_method(KVUI_descriptor_s *descriptor, const void *value) {
  if (!valid(descriptor))
    return;
  if (auto fn = methods().set_value)
    fn(descriptor, value);
}

void DESC_do_ask_value_method(KVUI_descriptor_s *descriptor, bool update_variable,
                              KVUI_value_cb_s *value) {
  if (!valid(descriptor))
    return;
  auto fn = methods().ask_value;
  if (fn == nullptr)
    return;
  if (update_variable)
    ask_for_application(fn, descriptor, value);
  else
    fn(descriptor, update_variable, value);
}

void DESC_do_update_method(KVUI_descriptor_s *descriptor) {
  if (descriptor == nullptr || descriptor->type == KVUI_NULL_DESCRIPTOR)
    return;
  if (auto fn = methods().update)
    fn(descriptor);
}

bool DESC_do_accel_method(void **handle, void *data, KVUI_descriptor_s *descriptor, int *value,
                          bool *handled) {
  if (descriptor == nullptr || descriptor->type == KVUI_NULL_DESCRIPTOR)
    return false;
  auto fn = methods().accel;
  return fn != nullptr && fn(handle, data, descriptor, value, handled);
}

void DESC_do_set_label_method(KVUI_descriptor_s *descriptor, const char *label) {
  if (!valid(descriptor))
    return;
  if (auto fn = methods().set_label)
    fn(descriptor, label);
}

void DESC_do_set_tip_method(KVUI_descriptor_s *descriptor, const char *tip, bool flag) {
  if (!ERROR_check(descriptor != nullptr, "descriptor"))
    return;
  if (auto fn = methods().set_tip)
    fn(descriptor, tip, flag);
}

void DESC_do_ask_widgets_method(KVUI_descriptor_s *descriptor, void ***widgets, int *count) {
  if (!valid(descriptor))
    return;
  if (auto fn = methods().ask_widgets)
    fn(descriptor, widgets, count);
}

void DESC_do_set_mark_method(KVUI_descriptor_s *descriptor, bool marked) {
  if (!valid(descriptor))
    return;
  if (auto fn = methods().set_mark)
    fn(descriptor, marked);
}

bool DESC_do_ask_vis_method(KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return false;
  ERROR_check(DESC_valid_type_chk1(desc->type, !DESC_ALLOW_NULL) &&
                  desc->type != KVUI_NULL_DESCRIPTOR,
              "DESC_valid_type_chk1 (desc->type, !DESC_ALLOW_NULL)");
  auto fn = methods().ask_vis;
  return fn != nullptr && fn(desc);
}

void DESC_update_application_vars(KVUI_descriptor_s *descs, int num_descs) {
  if (!ERROR_check(descs != nullptr, "descs") || !ERROR_check(num_descs > 0, "num_descs > 0"))
    return;
  // Every item of every dialog that ends: the layer's method is found once,
  // and the type check (a report only) is made for the types outside the
  // table alone, as DESC_do_ask_value_method would make it.
  const auto ask_value = methods().ask_value;
  for (int i = 0; i < num_descs; ++i) {
    KVUI_descriptor_s *desc = &descs[i];
    if (desc->type == KVUI_NULL_DESCRIPTOR)
      continue;
    if (desc->type < KVUI_NULL_DESCRIPTOR || desc->type > KVUI_LAST_DESCRIPTOR_TYPE)
      valid(desc);
    if (ask_value != nullptr)
      ask_for_application(ask_value, desc, nullptr);
  }
}
