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

// Opens the "Button Action" dialog for the item's user command.
KVUI_EXPORT void AMX__edit_user_command(AMX__action_item_s *item);
