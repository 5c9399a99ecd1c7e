// Inheriting a selection: when the user selected objects first and then
// starts a command, the command's context begins with those of them it can
// use, at once or once its dialog's loop is entered (delayed).
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

// Options of SEL_inherit_selection_list.
inline constexpr int SEL_INHERIT_DELAYED = 1 << 0;
inline constexpr int SEL_INHERIT_PER_GESTURE = 1 << 1;
inline constexpr int SEL_INHERIT_TEST_ONLY = 1 << 3;
inline constexpr int SEL_INHERIT_QUIET = 1 << 4;

// The number of gesture groups inherited; 0 when the source held nothing
// usable and nothing was refused; -1 when objects were refused and none
// was taken, or the user declined.
KVUI_EXPORT int SEL_inherit_selection_list(KVUI_selection_s *source, int options, int maximum,
                                           KVUI_selection_s *target);
KVUI_EXPORT int SEL_inherit_persistent_list(int options, int maximum, KVUI_selection_s *target);
// Carries out a pending delayed inheritance into its target: 0 when none
// is pending, -2 when the target is not the one recorded (it stays
// pending).
KVUI_EXPORT int SEL_activate_inheritance(KVUI_selection_s *target);
KVUI_EXPORT bool SEL_ask_delayed_inheritance();
KVUI_EXPORT void SEL_reset_inheritance();
