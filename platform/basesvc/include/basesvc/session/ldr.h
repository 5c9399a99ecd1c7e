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
// A module's entry: called with the caller's code, it answers the module's
// table of operations (null when it cannot start).
using LDR_module_entry_t = void *(*)(int code);
// A module the windowing layer provides itself, under its name and entry.
void LDR_provide_module(const char *module, const char *entry, LDR_module_entry_t fn);
// Loads a module and answers its table: a module the windowing layer
// provides, else a companion library of that name whose entry is called
// with `code`. Null when neither gives one (logged).
void *LDR_load_module(const char *module, const char *entry, int code);
// The same load with the fuller call's arguments: the mode, search list
// and flags ask nothing more of the companion directory's rule; *status is
// 0 on success, LDR_ERR_NOT_LOADED when nothing was loaded.
inline constexpr int LDR_ERR_NOT_LOADED = 1;
void *LDR_load_imageEx(const char *name, int mode, const char *search, int flags, int options,
                       int *status);
// A symbol of a loaded library, or null.
void *LDR_find_symbol_tol(void *handle, const char *symbol);
// Unloads a library; 0 on success.
int ldr_unload_module(void *handle);

// Test support: loads and unloads since the reset.
int LDR__loads_for_tests();
int LDR__unloads_for_tests();
void LDR__reset_for_tests();
