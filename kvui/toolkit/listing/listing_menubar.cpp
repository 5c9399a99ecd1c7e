// The listing window's own menubar: its File and Edit menus, built by code
// from a table and shown in the window by the windowing layer.
#include <kvui/listui.h>
#include <kvui/mb.h>
#include "kvui/base/window_tables.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/listing/listing_internal.h"

namespace {

MB_cb_status_t run_menu_action(int button, void *, MB_callback_info_t *) {
  return LISTUI_menu_action(button);
}

constexpr MB_button_definition_s button(int id, const char *name, const char *label) {
  return {id, MB_TYPE_BUTTON, name, label, run_menu_action, nullptr, nullptr, nullptr, 0};
}
constexpr MB_button_definition_s separator(int id) {
  return {id, MB_TYPE_SEPARATOR, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
}
constexpr MB_button_definition_s end_of_table() { return {}; }

constexpr MB_button_definition_s FILE_MENU[] = {
    button(LISTUI_FILE_PRINT, "KV_LWIN_FILE_PRINT", "Print"),
    button(LISTUI_FILE_CLEAR, "KV_LWIN_FILE_CLEAR", "Clear"),
    button(LISTUI_FILE_SAVEAS, "KV_LWIN_FILE_SAVEAS", "Save As..."),
    separator(59398),
    button(LISTUI_FILE_CLOSE, "KV_LWIN_FILE_CLOSE", "Close"),
    button(LISTUI_FILE_EXIT, "KV_LWIN_FILE_EXIT", "Exit"),
    end_of_table(),
};

constexpr MB_button_definition_s EDIT_MENU[] = {
    button(LISTUI_EDIT_CUT, "KV_LWIN_EDIT_CUT", "Cut"),
    button(LISTUI_EDIT_COPY, "KV_LWIN_EDIT_COPY", "Copy"),
    button(LISTUI_EDIT_PASTE, "KV_LWIN_EDIT_PASTE", "Paste"),
    separator(59403),
    button(LISTUI_EDIT_FIND, "KV_LWIN_EDIT_FIND", "Find..."),
    {LISTUI_EDIT_FIND_NEXT, MB_TYPE_BUTTON, "KV_LWIN_EDIT_FIND_NEXT", "Find Next", run_menu_action,
     nullptr, nullptr, "K", MB_MOD_CTRL},
    end_of_table(),
};

constexpr MB_button_definition_s MENUBAR[] = {
    {LISTUI_FILE_MENU, MB_TYPE_CASCADE, "KV_LWIN_FILE", "File", nullptr, nullptr, FILE_MENU, nullptr, 0},
    {LISTUI_EDIT_MENU, MB_TYPE_CASCADE, "KV_LWIN_EDIT", "Edit", nullptr, nullptr, EDIT_MENU, nullptr, 0},
    end_of_table(),
};

} // namespace

// The button count and definitions only size the menubar elsewhere; here
// the menubar grows as it needs.
MB_menubar_data_s *LISTUI_dialog_create_menubar(const char *name, void *parent, int, void *) {
  MB_menubar_data_s *menubar = MB__new_menubar(MB_OTHER_MENUBAR, name, nullptr, false);
  MB__build_menubar_instances(menubar, nullptr, MENUBAR);
  MB_register_menubar(menubar);
  LISTUI_table_s *table = kvui::listing::table();
  const int made = kvui::call_slot(table, &LISTUI_table_s::create_menubar, 0, menubar,
                                   static_cast<void **>(parent), name);
  if (made == 0 || !MB__register_button_instances(menubar, MB_ask_first_instance(menubar))) {
    // A menubar nobody can reach would stay in the list for the session.
    MB_unregister_menubar(menubar);
    return nullptr;
  }
  kvui::call_slot(table, &LISTUI_table_s::create_mb_buttons, 0, menubar);
  return menubar;
}
