// The lists the listing reports of the menus walk, shared by the command
// and the accelerator reports so both show the same menus.
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

// Applications that have no view pop-up.
constexpr const char *NO_VIEW_POPUP[] = {"KV_APP_NOPART", "KV_APP_FORMWRIGHT"};

bool shows_view_popup(const char *application) {
  for (const char *name : NO_VIEW_POPUP)
    if (kvui::amx::same_text(application, name))
      return false;
  return true;
}

} // namespace

namespace kvui::amx {

bool is_reported_top_list(const AMX__action_list_s *list, const char *application) {
  const bool menubar = list->type == AMX_LIST_MENUBAR;
  const bool view_popup = names(list, VIEW_POPUP_MENU) && shows_view_popup(application);
  return (menubar || view_popup) && list->widget != nullptr && list->title != nullptr && list->available &&
         list->origin != AMX_ORIGIN_CUSTOM;
}

AMX__action_list_s *reported_menu(const AMX__action_s *action) {
  AMX__action_list_s *menu = action->cascade_list;
  if (menu == nullptr || menu->type != AMX_LIST_POPUPMENU || menu->widget == nullptr || menu->title == nullptr ||
      !menu->available)
    return nullptr;
  return menu;
}

} // namespace kvui::amx
