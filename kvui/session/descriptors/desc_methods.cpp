// The per-type item methods, implemented by the windowing layer for each
// item type ("DESCMethod").
#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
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
  if (auto fn = methods().ask_value)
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
      ask_value(desc, true, nullptr);
  }
}
