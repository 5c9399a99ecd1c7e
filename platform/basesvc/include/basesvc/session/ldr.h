// Loading companion libraries at run time. A library is named without
// directory or suffix and is loaded only from the configured companion
// directory (KVUI_COMPANION_DIR, an absolute path) as "<dir>/<name>.so",
// never through the library search path. Each load is logged.
#pragma once

inline constexpr const char *LDR_COMPANION_DIR_VARIABLE = "KVUI_COMPANION_DIR";

// The loaded library's handle, or null (the reason is in the system log).
void *LDR_load_image(const char *name);
// An entry of a loaded library, or null.
void *LDR_find_entry(void *handle, const char *entry);
// Unloads a library; 0 on success.
int ldr_unload_module(void *handle);

// Test support: loads and unloads since the reset.
int LDR__loads_for_tests();
int LDR__unloads_for_tests();
void LDR__reset_for_tests();
