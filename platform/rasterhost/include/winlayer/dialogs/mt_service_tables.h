// The windowing layer's bitmap, browser and resource-bar services, which the
// toolkit forwards to unchanged. Member N is slot N.
#pragma once

// Only the icon lookup in slot 1 uses this type, and only as a pointer, so a declaration is
// enough.
struct DLG_cb_data_s;

// The three names follow different spellings (mixed case, upper case with underscores), so copy
// them as written rather than retyping them.
inline constexpr const char *MT_BITMAP_TABLE = "MTBitmap";
inline constexpr const char *MT_BROWSER_TABLE = "MT_BROWSER";
inline constexpr const char *MT_RESOURCE_BAR_TABLE = "MT_RESOURCE_BAR";

// Member N is slot N, so adding, removing or reordering a member shifts every later slot.
struct MT_bitmap_table_s {
  bool (*ask_if_bitmap_exist)(const char *name);                     // 0
  void *(*ask_tree_icon)(DLG_cb_data_s *handle, const char *name);   // 1: the native icon
  // Because it answers the previous setting, a caller can silence errors and restore them: old =
  // show_bitmap_errors(false), do the work, then show_bitmap_errors(old).
  bool (*show_bitmap_errors)(bool on);                               // 2: the previous setting
  void (*set_bitmap_size)(int size);                                 // 3: 0 small, 1 normal
  int (*ask_bitmap_size)();                                          // 4
  // For example, "icons:extra/icons" names two places; unset_bitmap_search_path at slot 6 drops
  // the path that was set.
  void (*set_bitmap_search_path)(const char *path);                  // 5: places joined by ':'
  void (*unset_bitmap_search_path)();                                // 6
};

// Web browsers by name; the default browser shows pages by URL.
struct MT_browser_table_s {
  // This table and the resource-bar table both start with write_registry and reset_registry at
  // slots 0 and 1.
  void (*write_registry)();                                          // 0
  void (*reset_registry)();                                          // 1
  const char *(*ask_home_page)();                                    // 2
  void (*set_home_page)(const char *url);                            // 3
  bool (*is_available)();                                            // 4
  bool (*display_url)(const char *url);                              // 5
  // The name given here is the key that slots 7 to 11 take to unregister, point, activate or query
  // that browser.
  bool (*register_web_browser)(const char *name);                    // 6
  void (*unregister_web_browser)(const char *name);                  // 7
  bool (*set_web_browser_url)(const char *name, const char *url);    // 8
  bool (*activate_web_browser)(const char *name);                    // 9
  const char *(*ask_web_browser_home_page)(const char *name);        // 10
  bool (*set_web_browser_home_page)(const char *name, const char *url); // 11
};

// The resource bar: docked tabs of navigators and palette windows.
struct MT_resource_bar_table_s {
  // The slot order is fixed for the same reason as the other tables; the side and size values are
  // plain ints whose codes are not defined here.
  void (*write_registry)();                                          // 0
  void (*reset_registry)();                                          // 1
  int (*ask_dock_side)();                                            // 2
  void (*set_dock_side)(int side);                                   // 3
  int (*ask_icon_size)();                                            // 4
  void (*set_icon_size)(int size);                                   // 5
  bool (*ask_auto_flyout)();                                         // 6
  void (*set_auto_flyout)(bool on);                                  // 7
  bool (*ask_visibility)();                                          // 8: current release
  void (*set_visibility)(bool shown);                                // 9: current release
  // Navigators have no matching unregister slot, while palette windows do, at slot 12.
  bool (*register_navigator)(const char *name, void *handle);        // 10
  bool (*register_palette_window)(const char *name, void *handle);   // 11
  void (*unregister_palette_window)(const char *name);               // 12
  void (*show_arrow_menu)(const char *name);                         // 13
  bool (*activate_tab)(const char *name);                            // 14
};
