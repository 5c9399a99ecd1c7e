/*
 * Keeps the status-line and message-box functions handed over by the user interface, one slot per
 * kind, in one shared registry that the lower libraries read. Each register call stores into its
 * slot under a fixed name, and that name is passed to the test observer. Each ask returns its
 * slot. The hideable OK/Cancel warning is shown through the button-type slot.
 */
#include "commonkit/stub.h"

namespace {

struct registries_s {
  STUB_mtClearStatusArea_fn_t clear_status_area = nullptr;
  STUB_mtErrorDialog_fn_t error_dialog = nullptr;
  STUB_mtInformationDialog_fn_t information_dialog = nullptr;
  STUB_mtWarningDialog_fn_t warning_dialog = nullptr;
  STUB_mtUserControlledMessageDefault_fn_t user_controlled_default = nullptr;
  STUB_mtUserControlledMessageButtonType_fn_t user_controlled_button_type = nullptr;
  STUB_mtUserControlledMessageButtons_fn_t user_controlled_buttons = nullptr;
};

// As a function-local static, the registry is built on first use, so a registration made during
// another library's static initialization finds it ready.
STUB_registry_t<registries_s> &registry() {
  static STUB_registry_t<registries_s> the_registry;
  return the_registry;
}

// slot is a pointer to the field of registries_s to fill, and name is what the observer is told.
template <typename Fn> void store(Fn registries_s::*slot, Fn fn, const char *name) {
  registry().store(slot, fn, name);
}

} // namespace

void STUB_register_mtClearStatusArea_fp(STUB_mtClearStatusArea_fn_t fn) {
  store(&registries_s::clear_status_area, fn, "mtClearStatusArea");
}
void STUB_register_mtErrorDialog_fp(STUB_mtErrorDialog_fn_t fn) {
  store(&registries_s::error_dialog, fn, "mtErrorDialog");
}
void STUB_register_mtInformationDialog_fp(STUB_mtInformationDialog_fn_t fn) {
  store(&registries_s::information_dialog, fn, "mtInformationDialog");
}
void STUB_register_mtWarningDialog_fp(STUB_mtWarningDialog_fn_t fn) {
  store(&registries_s::warning_dialog, fn, "mtWarningDialog");
}
void STUB_register_mtUserControlledMessageDefault_fp(STUB_mtUserControlledMessageDefault_fn_t fn) {
  store(&registries_s::user_controlled_default, fn, "mtUserControlledMessageDefault");
}
void STUB_register_mtUserControlledMessageButtonType_fp(
    STUB_mtUserControlledMessageButtonType_fn_t fn) {
  store(&registries_s::user_controlled_button_type, fn, "mtUserControlledMessageButtonType");
}
void STUB_register_mtUserControlledMessageButtons_fp(STUB_mtUserControlledMessageButtons_fn_t fn) {
  store(&registries_s::user_controlled_buttons, fn, "mtUserControlledMessageButtons");
}

STUB_mtClearStatusArea_fn_t STUB_ask_mtClearStatusArea_fp() {
  return registry().ask(&registries_s::clear_status_area);
}
STUB_mtErrorDialog_fn_t STUB_ask_mtErrorDialog_fp() { return registry().ask(&registries_s::error_dialog); }
STUB_mtInformationDialog_fn_t STUB_ask_mtInformationDialog_fp() {
  return registry().ask(&registries_s::information_dialog);
}
STUB_mtWarningDialog_fn_t STUB_ask_mtWarningDialog_fp() { return registry().ask(&registries_s::warning_dialog); }
STUB_mtUserControlledMessageDefault_fn_t STUB_ask_mtUserControlledMessageDefault_fp() {
  return registry().ask(&registries_s::user_controlled_default);
}
STUB_mtUserControlledMessageButtonType_fn_t STUB_ask_mtUserControlledMessageButtonType_fp() {
  return registry().ask(&registries_s::user_controlled_button_type);
}
STUB_mtUserControlledMessageButtons_fn_t STUB_ask_mtUserControlledMessageButtons_fp() {
  return registry().ask(&registries_s::user_controlled_buttons);
}

void STUB__set_commonkit_observer_for_tests(STUB_registration_observer_fn_t observer) {
  registry().set_observer(observer);
}

void STUB__reset_commonkit_for_tests() {
  registry().reset();
}

// Passes kind 1 for a warning, the box flag set, and yes_no false for OK and Cancel to the
// registered function, and returns its answer unchanged. With nothing registered, no box is shown
// and the call counts as declined.
int MT_user_controlled_message(const char *key, const char *title, const char *text) {
  constexpr int WARNING_KIND = 1;
  STUB_mtUserControlledMessageButtonType_fn_t box = STUB_ask_mtUserControlledMessageButtonType_fp();
  if (box == nullptr)
    return MT_USER_MESSAGE_DECLINED;
  return box(key, WARNING_KIND, title, text, true, false);
}
