// The selection model's developer tools: the cursor-tip dialog, test
// procedures for the feature mode's toolbar list, and the finite-element
// applications' question whether a mesh is selected through its solid.
#pragma once
#include <string>
#include <vector>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

struct MB_callback_info_t;

// Menubar button callbacks.
KVUI_EXPORT int SEL_cursor_tip_dialog(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_feature_toolbar_type(int button_id, void *client_data, MB_callback_info_t *info);

// Whether a displayed element collection is selected through its
// associated solid: false for anything but an element-collection display.
KVUI_EXPORT bool SEL_is_mesh_selection_based_on_associated_solid(tag_t object);

// The cursor-tip table the dialog shows: every tip with a bitmap, by
// category, with its texts.
struct SEL_cursor_tip_s {
  int index;
  std::string definition;  // "Definition:  <symbol>"
  std::string description; // "Description:  <description>"
  std::string bitmap;
  int category;
};
struct SEL_cursor_tip_category_s {
  std::string name; // "Unknown" when the table has none
  std::vector<SEL_cursor_tip_s> tips;
};
KVUI_EXPORT std::vector<SEL_cursor_tip_category_s> SEL_build_cursor_tip_table();
// A tip bitmap name's stem (a name ending "_sm.bmp" loses it) and its two
// bitmap names.
KVUI_EXPORT std::string SEL_cursor_tip_stem(const std::string &bitmap);
KVUI_EXPORT std::string SEL_cursor_tip_small_bitmap(const std::string &stem);
KVUI_EXPORT std::string SEL_cursor_tip_second_bitmap(const std::string &stem);
