// Bar layouts, profiles and the repository of the command model. A layout
// says where each bar of an application stands and how its items look; a
// profile keeps, per application, the system's and the user's contents
// and layouts; the repository holds the bars and commands that exist only
// because a profile says so, and the user's edits of existing actions.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_content.h>
#include <kvui/kvui_export.h>

// A value of a stored layout that was not given.
inline constexpr int AMX_LAYOUT_UNSET = -10;

struct AMX__profile_s;

// ---- Profiles ----
KVUI_EXPORT void AMX_load_profile(const char *application);
KVUI_EXPORT void AMX_store_profile(const char *application);
KVUI_EXPORT void AMX_unload_profile(const char *application);

// ---- Quick customization ----
// The pop-up the windowing layer shows when the user asks for it over bars
// (their native widgets): a cascade per bar, then the Customize command;
// its native widget, or null.
KVUI_ENTRY void *AMX__open_quick_customization(void **bar_widgets, int count);
// The windowing layer took the pop-up off the screen; it stays until the
// next one is made.
KVUI_ENTRY void AMX__close_quick_customization(void *widget);

// ---- Repository ----
// A user's global key for the action, kept in the repository for saving.
KVUI_EXPORT bool AMX__add_custom_global_accelerator(AMX__action_s *action, const char *text);
