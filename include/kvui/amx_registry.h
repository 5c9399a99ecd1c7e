// The command model's part of the per-user registry: the bar preferences
// (icon sizes, colour, cue line, docking priority, view pop-up) below
// Layout\UI_Preferences\, and toolbar layouts per application below
// Layout\Applications\, which site workspace files (".rws") bring in and
// which the user's layout can be exported to.
#pragma once
#include <kvui/amx_profiles.h>
#include <kvui/kvui_export.h>

// Reads the preferences at start-up; a value that is missing or out of its
// range leaves the setting as it was.
KVUI_EXPORT void AMX__read_ui_preferences();
// Writes them at the end of the session (the key's old values go first).
KVUI_EXPORT void AMX__write_ui_preferences();
// Reads every application's toolbar layouts of the default registry
// workspace into the profiles' internal layouts.
KVUI_EXPORT void AMX__read_registry_workspace();
// Reads one toolbar key (a full key path) into the layout's bar of its
// File name; answers the bar layout, null when the key was skipped.
KVUI_EXPORT AMX__bar_layout_s *AMX__read_registry_bar(const char *key, AMX__layout_s *layout);
// Writes the custom toolbar layout of the application's profile (null: of
// every profile) into a registry workspace file; false, with a log line,
// when nothing was written.
KVUI_EXPORT bool AMX__export_registry_workspace(const char *application, const char *path);
