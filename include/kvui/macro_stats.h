// Usage statistics of the earlier release: how often each dialog and each
// application is used and for how long, per user, across sessions. When
// KVII_UI_STATS_DIR names a directory, the user's statistics file there is
// read at the first started key and written back by MACRO_stats_dump.
// Only the earlier release's library defines these; the current release
// never counts.
#pragma once

#include <kvui/kvui_export.h>

#if KVUI_ONE_RELEASE()
// The environment variable naming the statistics directory.
inline constexpr const char *MACRO_STATS_DIR_VARIABLE = "KVII_UI_STATS_DIR";
// The extension of a user's statistics file "<directory>/<user>.stat".
inline constexpr const char *MACRO_STATS_FILE_EXTENSION = ".stat";
// The key of a dialog that has neither a name nor a title.
inline constexpr const char *MACRO_STATS_NO_NAME_KEY = "  ";
// The key format of an application.
inline constexpr const char *MACRO_STATS_APPLICATION_KEY = "Application: %s";

// Counts one more use of the key and starts timing it (the table, and the
// user's file, are read at the first call).
KVUI_EXPORT void MACRO_stats_start_timing(const char *key);
// Adds the time since the key was started to its total.
KVUI_EXPORT void MACRO_stats_stop_timing(const char *key);
// The application switch: with `end` the current application's key stops;
// with `unchanged` nothing more happens; otherwise the current
// application's key stops and, when a name is given, the new one starts.
KVUI_EXPORT void MACRO_stats_set_application(const char *name, bool unchanged, bool end);
// Writes the user's statistics file (at the end of a session): 0.
KVUI_EXPORT int MACRO_stats_dump();

// One entry of the table as it stands: uses, total seconds and whether it
// is being timed now.
struct MACRO_stats_entry_t {
  const char *key;
  int use_count;
  int total_seconds;
  bool timing;
};
// Calls `visit` for every entry in the table's order; false from `visit`
// stops the walk.
using MACRO_stats_visit_fn_t = bool (*)(const MACRO_stats_entry_t &entry, void *data);
KVUI_EXPORT void MACRO_stats_ask_entries(MACRO_stats_visit_fn_t visit, void *data);
#endif
