// Keyboard accelerators: a key combination written as text ("Ctrl+Shift+F5")
// bound to an action for every application or only for the current one.
// One session table keyed by the text answers a key press; every action
// keeps its own records, and its widget shows the key in force.
#pragma once
#include <string>

#include <kvui/amx.h>
#include <kvui/kvui_export.h>

// Modifier flags of a key press.
inline constexpr int AMX_ACCEL_CTRL = 0x1;
inline constexpr int AMX_ACCEL_ALT = 0x2;
inline constexpr int AMX_ACCEL_SHIFT = 0x4;

// The action that hides a binding of a scope.
inline constexpr const char *AMX_SUPPRESSED_KEYS_ACTION = "VELK_SUPPRESSED_KEYS_SECTION";

// A filter of a key: (0, key name, modifier flags); false makes the key do
// nothing.
using AMX_accel_filter_t = bool (*)(int, const char *key, int flags);

KVUI_EXPORT std::string AMX__compose_accelerator_text(const char *key, int flags);
// The action a key press launches, or null (the windowing layer asks it).
KVUI_ENTRY AMX__action_s *AMX__ask_action_by_accelerator(int flags, const char *key);
KVUI_EXPORT bool AMX__add_accelerator_with_origin(AMX__action_s *action, const char *text, int origin,
                                                  int scope);
KVUI_EXPORT bool AMX__ask_accelerator_binding(const AMX__accel_s *record, const AMX__action_s *action,
                                              bool *locked, AMX__action_s **override_action);
