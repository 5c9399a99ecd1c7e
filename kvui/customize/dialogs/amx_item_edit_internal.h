// What the item edit menus share with the "Button Image" dialog.
#pragma once
#include <optional>
#include <string>

#include <kvui/amx.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include <kvui/amx_item_edit.h>

struct AMX__edit_menu_entry_s {
  const char *name = nullptr;
  const char *label = nullptr;
  const char *image = nullptr;
  int kind = AMX_EDIT_ROW_SEPARATOR;
  AMX_action_cb_t callback = nullptr;
  AMX__action_s *action = nullptr;
};

AMX__action_list_s *AMX__build_edit_menu(const char *name, int count, AMX__edit_menu_entry_s *rows);
bool AMX__build_item_edit_menu();
bool AMX__build_action_edit_menu();
bool AMX__build_image_menu();
void AMX__prepare_item_edit_menu(AMX__action_item_s *item, AMX__action_list_s *list);
void AMX__prepare_action_edit_menu(AMX__action_item_s *item, AMX__action_list_s *list);
// The first item of its list that is visible and is a separator or shows
// an available action.
bool AMX__is_first_visible_item(const AMX__action_item_s *item);

namespace kvui::amx {

// Where an item stood when the user chose it: it is used only while its
// list still stands, still holds it and it still shows the same command,
// and never on a menubar the site keeps from being customized.
struct item_handle_s {
  const AMX__action_list_s *list = nullptr;
  std::string list_name;
  item_ref_t item;
  std::string action;
};
item_handle_s handle_of(AMX__action_item_s *item);
// The live item of the handle, or null.
AMX__action_item_s *resolve(const item_handle_s &handle);

// The user's own commands and menus take an image on their action, other
// items on themselves; a name past the longest image name is refused.
void give_image(AMX__action_item_s *item, const char *image);

// The columns a typed text asks for: blanks at its end dropped, 1 to 131
// characters, an expression whose value is a whole number of 32 bits.
std::optional<int> columns_of(const char *text);

} // namespace kvui::amx
