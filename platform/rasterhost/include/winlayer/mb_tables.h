// The windowing layer's "MBMenuBar" table (the menubar's resource files)
// and "TBRDialog" table (which application's toolbars are shown, the
// placement state of navigators, suspending the showing of toolbars).
// Member N is slot N.
#pragma once

inline constexpr const char *MB_MENUBAR_TABLE = "MBMenuBar";
inline constexpr const char *TBR_DIALOG_TABLE = "TBRDialog";

struct MB_menubar_table_s {
  // Loads a resource file; 0, or a code of the menubar's range.
  int (*load_resource_file)(const char *file); // 0
};

// The ten placement values the windowing layer keeps for a navigator.
inline constexpr int TBR_NAVIGATOR_STATE_COUNT = 10;

struct TBR_dialog_table_s {
  void (*show_application_toolbars)(const char *application); // 0
  void (*ask_navigator_state)(void *navigator, short *s0, short *s1, short *s2, short *s3,
                              short *s4, short *s5, short *s6, short *s7, short *s8,
                              short *s9);                     // 1
  void (*suspend_toolbars)(int suspend);                      // 2
};
