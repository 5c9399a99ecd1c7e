// The native menus start-up makes: the main menubar and the view pop-up
// get their items on the command model's lists, and the applications'
// pop-up its buttons' actions.
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/menus/menus_internal.h"
#include "winlayer/menus/mb_tables.h"
#include <kvui/amx.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

constexpr const char *TEMPORARY_POPUP = "popup";

MB_menubar_table_s *g_menubar_table = nullptr;
const kvui::session_registration reg{"menubar table", [] { g_menubar_table = nullptr; }};

// The application pop-up's buttons get their actions; its items live only
// in a pop-up list that goes at once.
void make_application_popup_actions(MB_menubar_data_s *popup) {
  AMX__action_list_s *list = AMX__create_popup_menu(TEMPORARY_POPUP);
  if (list == nullptr)
    return;
  popup->native_list = list;
  MB__create_items(popup, list, popup->first, false);
  release_native_menus(popup);
  AMX__destroy_action_list(list);
}

} // namespace

void kvui::menus::make_startup_native_menus(MB_menubar_data_s *main, MB_menubar_data_s *view,
                                            MB_menubar_data_s *applications) {
  build_native_menus(main);
  build_native_menus(view);
  if (applications != nullptr)
    make_application_popup_actions(applications);
}

MB_result_t MB_load_resource_file(const char *file) {
  return kvui::call_slot(kvui::window_table(g_menubar_table, MB_MENUBAR_TABLE),
                         &MB_menubar_table_s::load_resource_file, MB_RESULT_OK, file);
}
