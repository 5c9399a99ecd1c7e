// What the wizard navigator's files share and no other family sees.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <kvui/wiznav.h>

struct OM_set_s;

namespace wiznav {

// The navigator's process-wide state.
struct state_s {
  bool initialized = false;
  TL_object_t current_app = 0;
  WIZ_close_cb_t close_cb = nullptr;
  int client = -1; // the registered selection client, -1 for none
  OM_set_s *live_apps = nullptr;
  // The last built context menu and the texts it shows.
  std::vector<TL_menu_entry_s> menu;
  std::vector<std::string> menu_texts;
  SFSW_ui_global_data_t global{};
};
state_s &state();

// Trace lines, while the debug token is set.
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The operation tables of the schema's classes, filled once per session.
void init_app_table();
void init_node_tables();

// Creating the objects: the application from the record, the root node
// from the record, a child node from a child record under the root node.
TL_object_t create_app(WIZ_wiznav_data_s *data);
TL_object_t create_root_node(WIZ_wiznav_data_s *data, TL_object_t app);
TL_object_t create_child_node(WIZ_wiznav_child_node_data_s *child, TL_object_t root, TL_object_t app);

// The object tag a node (root or child) is bound to.
std::uint32_t object_of_node(TL_object_t node);
// The application's table.
const WIZNAV_app_ops_s *app_ops(TL_object_t app);

// The built context menu: one entry per definition (titles of commands and
// cascades translated), then "Rename" when asked with its command number,
// then the end entry. The previous built menu is freed first.
TL_menu_entry_s *build_menu(int count, const WIZ_menu_entry_def_s *entries, bool rename,
                            int rename_command);

// The working indicator on for the guard's life.
class working {
public:
  working();
  ~working();
  working(const working &) = delete;
  working &operator=(const working &) = delete;
};

} // namespace wiznav
