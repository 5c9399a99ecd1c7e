// The windowing layer's "MBMenuBar" table (the menubar's resource files).
// Member N is slot N.
#pragma once

inline constexpr const char *MB_MENUBAR_TABLE = "MBMenuBar";

struct MB_menubar_table_s {
  // Loads a resource file; 0, or a code of the menubar's range.
  int (*load_resource_file)(const char *file); // 0
};

// A menubar resource file: text, one statement a line, its fields split by
// one blank. A label is the rest of its line; "&" may mark its mnemonic
// letter. The file begins with MENUBAR; a CASCADE opens a menu that END
// closes.
//   MENUBAR <title>
//   CASCADE <button id> <label>
//   BUTTON <button id> <label>
//   TOGGLE <button id> <label>
//   SEPARATOR
//   END
// The menubar made from it runs a chosen button or toggle through the
// library's MB_launch_callback_by_id with the button id.
inline constexpr const char *MB_RESOURCE_MENUBAR = "MENUBAR";
inline constexpr const char *MB_RESOURCE_CASCADE = "CASCADE";
inline constexpr const char *MB_RESOURCE_BUTTON = "BUTTON";
inline constexpr const char *MB_RESOURCE_TOGGLE = "TOGGLE";
inline constexpr const char *MB_RESOURCE_SEPARATOR = "SEPARATOR";
inline constexpr const char *MB_RESOURCE_END = "END";
// Menus nest no deeper than this.
inline constexpr int MB_RESOURCE_MAX_DEPTH = 32;
