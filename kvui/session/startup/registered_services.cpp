// The host's services: one record registered at start-up, reached through
// one forwarder per slot.
#include <source_location>

#include "basesvc/errors/error.h"
#include "basesvc/session/sys.h"
#include <kvui/kvui_reg.h>
#include "kvui/session/startup/registered_services_internal.h"
#include "kvui/base/session_state.h"

namespace kvui::reg {

// Built on first use, so forwarders called during other static initialisation still find a
// registry.
registry_s &registry() {
  static registry_s the_registry;
  return the_registry;
}

// Every check made before registration reports the error with the caller's location, not this
// function's.
bool is_initialized(std::source_location where) {
  if (!registry().registered)
    ERROR_internal(KVUI_REG_NEVER_REGISTERED, where);
  return registry().registered;
}

} // namespace kvui::reg

using namespace kvui::reg;

// The record is copied, so the caller's copy need not outlive this call. Only the first record
// counts, and later calls are ignored without any report.
void KVUI_REG_register(const KVUI_REG_data_s *data) {
  if (!data) {
    ERROR_internal("KVUI_REG_register() was given no record");
    return;
  }
  if (registry().registered)
    return;
  registry().data = *data;
  registry().registered = true;
}

// Registered as a session reset, so each new session needs KVUI_REG_register again before any
// service works.
void KVUI_REG__reset_for_tests() { registry() = registry_s{}; }

namespace {
const kvui::session_registration session_registration{"host services", KVUI_REG__reset_for_tests};
} // namespace

// Each forwarder calls the host only when service returns a function. Before registration, or with
// an empty slot, the call is skipped after the reports.
void KVUI_REG_rotate_view(const KVUI_REG_rotate_spec_s *spec, int begin) {
  if (auto fn = service(&KVUI_REG_data_s::rotate_view, ASSERT_IS_INITIALIZED))
    fn(spec, begin);
}

void KVUI_REG_pan_view(int zero, int begin) {
  if (auto fn = service(&KVUI_REG_data_s::pan_view, ASSERT_IS_INITIALIZED))
    fn(zero, begin);
}

void KVUI_REG_zoom_view(int zero, int begin) {
  if (auto fn = service(&KVUI_REG_data_s::zoom_view, ASSERT_IS_INITIALIZED))
    fn(zero, begin);
}

// Returns 0 without touching layers when the service cannot be called.
int KVUI_REG_select_layers(const char *title, const char *cue, int flags, std::uint8_t *layers) {
  auto fn = service(&KVUI_REG_data_s::select_layers, ASSERT_IS_INITIALIZED);
  return fn ? fn(title, cue, flags, layers) : 0;
}

int KVUI_REG_end_macro_run(int status) {
  auto fn = service(&KVUI_REG_data_s::end_macro_run, ASSERT_IS_INITIALIZED);
  return fn ? fn(status) : 0;
}

void KVUI_REG_task_environment_changed() {
  if (auto fn = service(&KVUI_REG_data_s::task_environment_changed, ASSERT_IS_INITIALIZED))
    fn();
}

void KVUI_REG_regenerate_objects(KVUI_REG_regen_context_s *context, int count,
                                 const unsigned *tags) {
  if (auto fn = service(&KVUI_REG_data_s::regenerate_objects, ASSERT_IS_INITIALIZED))
    fn(context, count, tags);
}

void KVUI_REG_set_help_context(const char *topic) {
  if (auto fn = service(&KVUI_REG_data_s::set_help_context, ASSERT_IS_INITIALIZED))
    fn(topic);
}

// The registration check happens here, before service, so that a checking run can quit instead of
// continuing. Outside checking runs, the call returns after the report.
void KVUI_REG_set_application_help(const char *topic) {
  if (!registry().registered) {
    // The application's help topic is set on every application entry; a
    // checking run that gets here has no host and ends the session.
    ERROR_internal(KVUI_REG_NEVER_REGISTERED);
    if (ERROR_ask_checking_level() > 0)
      SYS_quit(KVUI_REG_UNREGISTERED_QUIT_STATUS);
    return;
  }
  if (auto fn = service(&KVUI_REG_data_s::set_application_help, ASSERT_IS_INITIALIZED))
    fn(topic);
}

int KVUI_REG_reset_help_context() {
  auto fn = service(&KVUI_REG_data_s::reset_help_context, ASSERT_IS_INITIALIZED);
  return fn ? fn() : 0;
}

void KVUI_REG_change_window_focus(int device, int in) {
  if (auto fn = service(&KVUI_REG_data_s::change_window_focus, ASSERT_IS_INITIALIZED))
    fn(device, in);
}

// Gives null when no pick-settings service can be called.
KVUI_REG_pick_settings_s *KVUI_REG_ask_pick_settings(int part) {
  auto fn = service(&KVUI_REG_data_s::ask_pick_settings, ASSERT_IS_INITIALIZED);
  return fn ? fn(part) : nullptr;
}

int KVUI_REG_ask_object_pick_distance() {
  auto fn = service(&KVUI_REG_data_s::ask_object_pick_distance, ASSERT_IS_INITIALIZED);
  return fn ? fn() : 0;
}

int KVUI_REG_set_popup_in_progress(int flag) {
  auto fn = service(&KVUI_REG_data_s::set_popup_in_progress, ASSERT_IS_INITIALIZED);
  return fn ? fn(flag) : 0;
}

int KVUI_REG_ask_default_rotate_type(void *view) {
  auto fn = service(&KVUI_REG_data_s::ask_default_rotate_type, ASSERT_IS_INITIALIZED);
  return fn ? fn(view) : 0;
}

// Unlike the view, help and pick forwarders above, this one reports with the spreadsheet group's
// assertion text.
void KVUI_REG_write_number_cell(KVUI_REG_sheet_t sheet, int row, int column, double value) {
  if (auto fn = service(&KVUI_REG_data_s::write_number_cell, ASSERT_INITIALIZED))
    fn(sheet, row, column, value);
}

