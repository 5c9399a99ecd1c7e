// What the command model's files call of the keyboard accelerators: the
// session table of bindings, an action's records, filters and locks, and
// the resets.
#pragma once
#include <kvui/amx_accel.h>

// The text shown to the user, modifier words translated; empty for null.
std::string AMX__accelerator_display_text(const char *text);
AMX__action_s *AMX__find_action_by_accelerator_text(const char *text, int *scope);
bool AMX__add_accelerator(AMX__action_s *action, const char *text, int scope);
void AMX__remove_accelerator(AMX__action_s *action, const char *text, int scope);
bool AMX__bind_accelerator(const char *text, AMX__action_s *action, int scope);
void AMX__unbind_accelerator(const char *text, AMX__action_s *action, int scope);
// Every binding of the action goes (the action is being destroyed).
void AMX__unbind_all_accelerators(AMX__action_s *action);
// The action's widget shows the display text of its first record in force.
void AMX__update_accelerator_text(AMX__action_s *action);
void AMX__set_accelerator_filter(const char *text, AMX_accel_filter_t filter);
void AMX__lock_accelerator(const char *text, bool on);
void AMX__reset_application_accelerators();
void AMX__reset_all_accelerators();
// All accelerators of the bars, written to the listing window.
void AMX__report_accelerators();
// Records of an action.
AMX__accel_s *AMX__find_accel(AMX__action_s *action, const char *text, int scope);
