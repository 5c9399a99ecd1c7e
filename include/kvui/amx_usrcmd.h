// User commands: actions of type usrcmd that run an outside command the
// user chose (a journal, a user-function library, a system command line, a
// user-tool file, a macro or a Quiln program). They are defined in profile
// and role files, made by the user while customizing, and set in the
// "Button Action" dialog.
#pragma once
#include <kvui/amx.h>
#include <kvui/amx_content.h>
#include <kvui/kvui_export.h>

// What a user command runs.
inline constexpr int AMX_USRCMD_KIND_NONE = -1;
inline constexpr int AMX_USRCMD_KIND_JOURNAL = 0;
inline constexpr int AMX_USRCMD_KIND_USER_FUNCTION = 1;
inline constexpr int AMX_USRCMD_KIND_SYSTEM_COMMAND = 2;
inline constexpr int AMX_USRCMD_KIND_USER_TOOL = 3;
inline constexpr int AMX_USRCMD_KIND_MACRO = 4;
inline constexpr int AMX_USRCMD_KIND_QUILN = 5;
inline constexpr int AMX_USRCMD_KIND_COUNT = 6;

// An expanded path this long or longer is not run.
inline constexpr int AMX_USRCMD_PATH_MAX = 256;
// The longest command text the "Button Action" dialog holds.
inline constexpr int AMX_USRCMD_TEXT_MAX = 1024;

// The definition of a user command read from a profile or role file, put
// into the action info of a usrcmd: a non-empty command replaces the
// info's command (parameter mark AMX_USRCMD_CHANGED_COMMAND); a kind from
// -1 to 5 becomes its kind (AMX_USRCMD_CHANGED_KIND). A null command or
// kind stands for an attribute the file does not give (a kind that is not
// one whole integer counts as not given). Each mark set also sets the
// info's AMX_ACTION_CHANGED_PARAMS. Answers whether anything was set; an
// info of another type is left alone.
KVUI_EXPORT bool AMX__define_user_command(AMX__action_info_s *info, const char *command,
                                          const int *kind);

// Runs a user command of the kind with its command text (the activation of
// every usrcmd action and of toolbar-file buttons that name a command).
KVUI_EXPORT void AMX__run_user_command(int kind, const char *command);

// Opens the "Button Action" dialog for the item's user command.
KVUI_EXPORT void AMX__edit_user_command(AMX__action_item_s *item);

// The label of a kind in the dialog ("Journal File", ...), null outside 0..5.
KVUI_EXPORT const char *AMX__user_command_kind_label(int kind);
