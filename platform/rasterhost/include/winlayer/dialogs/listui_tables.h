// The windowing layer's "LISTUI" table: the listing window. Member N is
// slot N; slot 20 is not used and stays reserved.
#pragma once
#include <kvui/layui.h>

// Only pointers to the menubar record are passed, in slots 16 and 17, so a declaration is enough
// here.
struct MB_menubar_data_s;

// Member order is slot order, so adding, removing or reordering a member renumbers every later
// slot; new entries belong at the end.
struct LISTUI_table_s {
  void (*manage)(bool show);                                  // 0
  void (*set_obey_manage)(int flag);                          // 1
  bool (*is_managed)();                                       // 2
  bool (*is_minimized)();                                     // 3
  void (*ask_geometry)(LAYUI_window_geometry_t *out);         // 4
  void (*set_geometry)(const LAYUI_window_geometry_t *g);     // 5
  void (*add_text)(const char *text, bool as_line);           // 6
  // The three arguments are untyped pointers, so nothing here checks what a caller passes.
  void (*open)(void *a, void *b, void *c);                    // 7
  void (*close)();                                            // 8
  void (*exit)();                                             // 9
  // Saves the window's text to the named file; 0 or a failure status.
  int (*save)(const char *file);                              // 10
  void (*flush_text)();                                       // 11
  void (*buffer_text)();                                      // 12
  void (*scroll_up)();                                        // 13
  void (*clean_text)();                                       // 14
  void (*add_international_text)(const void *text);           // 15
  int (*create_mb_buttons)(MB_menubar_data_s *menubar);       // 16
  int (*create_menubar)(MB_menubar_data_s *menubar, void **parent, const char *name); // 17
  void (*print)();                                            // 18
  void (*clear)();                                            // 19
  // A placeholder that only keeps slot 20 occupied, so that cut stays at slot 21 and everything
  // after it keeps its number.
  void (*reserved20)();                                       // 20
  void (*cut)();                                              // 21
  void (*copy)();                                             // 22
  void (*paste)();                                            // 23
  void (*find)(const char *text);                             // 24
  void (*find_next)();                                        // 25
  void (*create)();                                           // 26
  bool (*is_created)();                                       // 27
  void (*update_text)();                                      // 28
};

// The name the table goes under; it must be spelt exactly like this, unlike the table's own
// comment, which writes it in quotes.
inline constexpr const char *LISTUI_TABLE = "LISTUI";
