// What the command model's registry files share: the keys and the dock
// codes of toolbar keys.
#pragma once
#include <string>
#include <kvui/amx_registry.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

// Reads the preferences at start-up; a value that is missing or out of its
// range leaves the setting as it was.
void AMX__read_ui_preferences();
// Writes them at the end of the session (the key's old values go first).
void AMX__write_ui_preferences();
// Reads every application's toolbar layouts of the default registry
// workspace into the profiles' internal layouts.
void AMX__read_registry_workspace();
// Reads one toolbar key (a full key path) into the layout's bar of its
// File name; answers the bar layout, null when the key was skipped.
AMX__bar_layout_s *AMX__read_registry_bar(const char *key, AMX__layout_s *layout);
// Writes the custom toolbar layout of the application's profile (null: of
// every profile) into a registry workspace file; false, with a log line,
// when nothing was written.
bool AMX__export_registry_workspace(const char *application, const char *path);

namespace kvui::amx::registry {

inline constexpr const char *ROOT_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\";
inline constexpr const char *PREFERENCES_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\UI_Preferences\\";
inline constexpr const char *APPLICATIONS_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\Applications\\";

// Value names of a toolbar key.
inline constexpr const char *TITLE = "Title";
inline constexpr const char *FILE_NAME = "File";
inline constexpr const char *POSITION = "Position";
inline constexpr const char *DEFAULT_POSITION = "Default position";
inline constexpr const char *AMX_POSITION = "AMX position";
inline constexpr const char *FLOAT_POSITION = "Float position";
inline constexpr const char *SHOW = "Show";
inline constexpr const char *HIDE = "Hide";
// The written form of an empty Show or Hide list.
inline constexpr const char *NO_NAMES = " ";

// The key of an application (ending in a backslash).
inline std::string application_key(const std::string &application) {
  return std::string(APPLICATIONS_KEY) + application + "\\";
}

// A toolbar key's dock code as a bar position, -1 outside the codes; and
// back.
int position_of_dock_code(int code);
int dock_code_of_position(int position);

} // namespace kvui::amx::registry
