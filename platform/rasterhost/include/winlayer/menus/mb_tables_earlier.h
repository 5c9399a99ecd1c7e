// The earlier release's "MBMenuBar" table: the native menus of the main
// menubar, entry by entry. The layer holds the library's button instances
// as handles: slot 12 describes an instance before it is first shown (its
// native entry then exists), slots 0 and 1 take it off the screen and put
// it back in runs of one menu, and the visitor slots (4, 6, 7, 8) change or
// ask one entry, answering false so that a walk over all instances of a
// button goes on. Member N is slot N; slots the library does not use stay
// reserved.
#pragma once

// What slot 12 is told of an instance.
struct MB_native_entry_s {
  void *parent = nullptr; // the cascade it lies in; null at the top of the menubar
  void *after = nullptr;  // the sibling it follows (one with a native entry); null for the first
  int menubar_id = 0;
  int button_id = 0;
  char type = 'b';             // 'a' cascade, 'b' button, 'c' toggle, 'd' separator, 'e' application
  const char *label = nullptr; // with its "&"
  bool sensitive = true;
  bool toggled = false;
};

struct MB_menubar_earlier_table_s {
  void (*unmanage_run)(void *const *instances, int count);                 // 0
  void (*manage_run)(void *const *instances, int count);                   // 1
  bool (*is_managed)(void *instance);                                      // 2
  void (*unmanage_cascade_menu)(void *cascade);                            // 3
  // data: a bool, sensitive
  bool (*set_sensitivity)(void *instance, void *data);                     // 4
  void (*reserved5)();                                                     // 5
  // data: a bool, on
  bool (*set_toggle)(void *instance, void *data);                          // 6
  // data: the label text
  bool (*set_label)(void *instance, void *data);                           // 7
  // data: a bool the sensitivity is written to
  bool (*ask_sensitivity)(void *instance, void *data);                     // 8
  void (*reserved9)(int, int);                                             // 9
  void (*regenerate_main_menus)();                                         // 10
  // A menubar resource file (as the current release's slot 0 reads it).
  int (*load_resource_file)(const char *file);                             // 11
  void (*prepare_instance)(void *instance, const MB_native_entry_s *entry); // 12
  // The menu whose first entry is given, at a place of the screen.
  void (*show_popup)(void *first, int x, int y);                           // 13
  void (*update_instance)(void *instance, int flag);                       // 14
  void (*disable_main_menu)();                                             // 15
};
