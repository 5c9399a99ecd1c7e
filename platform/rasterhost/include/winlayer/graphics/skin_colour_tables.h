// Three small tables of the windowing layer: the main window's skins
// ("KVSkin"), its own colour chooser ("Color") and the toolbar manager's
// control operations ("TBR_MANAGER"). Member N is slot N; unused slots stay
// as reserved members so that numbers never shift.
#pragma once

inline constexpr const char *KVSKIN_TABLE_NAME = "KVSkin";
inline constexpr const char *COLOR_TABLE_NAME = "Color";
inline constexpr const char *TBR_MANAGER_TABLE_NAME = "TBR_MANAGER";

struct KVSKIN_table_s {
  // The identifiers of the installed skins (an array of copies; the
  // caller frees each and the array with SM_free).
  bool (*ask_skin_list)(int *count, char ***ids);                                     // 0
  // Copies the caller frees with SM_free.
  bool (*ask_skin_info)(char *id, char **title, char **author, char **version);     // 1
  const char *(*ask_cur_skin)();                                                    // 2
  // Makes the skin current; answers the identifier now current.
  const char *(*set_cur_skin)(char *id);                                            // 3
};

// The windowing layer calls this when its colour chooser closes on OK when
// it runs without a nested loop; the headless chooser answers at once.
using COLOR_chooser_cb_t = void (*)(int response, const double rgb[3], void *data);

struct COLOR_table_s {
  // The windowing layer's own colour chooser: starts from `rgb_in`; on OK
  // (-2) leaves the chosen colour in `rgb_out`; -3 on cancel.
  int (*select_color)(const char *title, const char *text, double *rgb_in, double *rgb_out,
                      COLOR_chooser_cb_t callback, void *data);                     // 0
};

struct TBR_manager_table_s {
  void (*reserved0)();                                                              // 0
  void (*reserved1)();                                                              // 1
  // The earlier release: refresh, and make the native item of a control
  // (combo box or option menu) that a toolbar read from the file holds.
  void (*refresh)();                                                                // 2
  void (*create_item)(const char *file, void *toolbar, void *item);                 // 3
  // Availability of a toolbar control (combo box or option menu) by id.
  void (*set_control_availability)(const char *id, bool available, bool flag);     // 4
  void (*reserved5)();                                                              // 5
  // A button's tooltip; answers the tooltip now shown.
  const char *(*set_button_tooltip)(const char *button, const char *tooltip);       // 6
};
