// The windowing layer's "MBMenuBar" table (the menubar's resource files).
// Member N is slot N.
#pragma once

inline constexpr const char *MB_MENUBAR_TABLE = "MBMenuBar";

struct MB_menubar_table_s {
  // Loads a resource file; 0, or a code of the menubar's range.
  int (*load_resource_file)(const char *file); // 0
};
