// Stands in for the toolbar option menus until they are built: the table
// of option menus by identifier, their registration, items and selection;
// nothing reaches a native widget yet.
#include <kvui/tbr.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <source_location>
#include <vector>

#include "basesvc/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

// Stored when no bitmap is given, so bitmap is never null.
constexpr const char *NO_BITMAP = "blank";

// Frees the four copied strings, then the record.
struct optionmenu_deleter {
  void operator()(TBR_optionmenu_s *menu) const {
    SM_free(menu->id);
    SM_free(menu->label);
    SM_free(menu->tooltip);
    SM_free(menu->bitmap);
    delete menu;
  }
};

// Menus in creation order, owned here; a session reset replaces them with none, which frees each
// one.
struct state_s {
  std::vector<std::unique_ptr<TBR_optionmenu_s, optionmenu_deleter>> menus;
};
state_s s;
const kvui::session_registration reg{"toolbar option menus", [] { s = state_s{}; }};

// A linear search by identifier; a null id finds nothing.
TBR_optionmenu_s *find(const char *id) {
  for (auto &menu : s.menus)
    if (id != nullptr && std::strcmp(menu->id, id) == 0)
      return menu.get();
  return nullptr;
}

char *copy_or_null(const char *text) { return text != nullptr ? SM_string_copy(text) : nullptr; }

// A null menu is refused silently; an unregistered one is reported at the caller's location.
bool registered(TBR_optionmenu_s *menu, std::source_location where = std::source_location::current()) {
  if (menu == nullptr)
    return false;
  if (!menu->registered) {
    kvui::report(where, "Optionmenu <%s> is not registered", menu->id);
    return false;
  }
  return true;
}

bool palette(const TBR_optionmenu_s *menu) { return menu->style == TBR_OPTIONMENU_PALETTE_STYLE; }

} // namespace

// A duplicate identifier is reported and ignored; the record starts unregistered.
void TBR__init_optionmenu(const UICOM_toolbar_optionmenu_attributes_t *attributes) {
  if (attributes == nullptr || attributes->id == nullptr)
    return;
  if (find(attributes->id) != nullptr) {
    kvui::report(std::source_location::current(), "Optionmenu <%s> is already initialized", attributes->id);
    return;
  }
  std::unique_ptr<TBR_optionmenu_s, optionmenu_deleter> menu(new TBR_optionmenu_s);
  menu->id = SM_string_copy(attributes->id);
  menu->label = copy_or_null(attributes->label);
  menu->tooltip = copy_or_null(attributes->tooltip != nullptr ? attributes->tooltip : attributes->label);
  menu->bitmap = SM_string_copy(attributes->bitmap != nullptr ? attributes->bitmap : NO_BITMAP);
  menu->width = attributes->width;
  menu->dimension = attributes->dimension;
  menu->style = attributes->style;
  menu->style_flag = attributes->style_flag;
  s.menus.push_back(std::move(menu));
}

// The reports match the built version, but data is read without a check, so it must not be null.
TBR_optionmenu_s *TBR__register_optionmenu(const char *id, const UICOM_toolbar_optionmenu_data_t *data) {
  TBR_optionmenu_s *menu = find(id);
  if (menu == nullptr) {
    kvui::report(std::source_location::current(), "Optionmenu <%s> is not initialized ", id != nullptr ? id : "");
    return nullptr;
  }
  if (menu->registered) {
    kvui::report(std::source_location::current(), "Optionmenu <%s> is already registered", id);
    return nullptr;
  }
  menu->update_cb = data->update_cb;
  menu->value_cb = data->value_cb;
  menu->init_cb = data->init_cb;
  menu->word = data->word;
  menu->client_data = data->client_data;
  menu->registered = true;
  return menu;
}

// Keeps the record so the identifier can be registered again.
void TBR__unregister_optionmenu(TBR_optionmenu_s *menu) {
  if (!registered(menu))
    return;
  menu->update_cb = menu->value_cb = menu->init_cb = nullptr;
  menu->word = menu->client_data = nullptr;
  menu->registered = false;
}

void TBR__set_optionmenu_sens(TBR_optionmenu_s *menu, bool sensitive) {
  if (registered(menu))
    menu->sensitive = sensitive;
}

// Only the count is kept, clamped at zero, so -2 is stored as 0. items_set becomes true for any
// count, so a palette refuses a second set even after an empty first one.
void TBR__set_optionmenu_items(TBR_optionmenu_s *menu, int count, const char *const *, const char *const *) {
  if (!registered(menu))
    return;
  if (palette(menu) && menu->items_set) {
    kvui::report(std::source_location::current(),
                 "Items for Optionmenu <%s> with Palette style could be set only once", menu->id);
    return;
  }
  menu->item_count = std::max(count, 0);
  menu->items_set = true;
}

void TBR__insert_optionmenu_items(TBR_optionmenu_s *menu, int, int, const char *const *, const char *const *) {
  registered(menu);
}

// Only the index is stored; no widget or callback is involved.
void TBR_select_optionmenu_value(TBR_optionmenu_s *menu, int index) {
  if (registered(menu))
    menu->selected = index;
}

// Only palettes are reported; removing from a list does nothing.
void TBR__remove_optionmenu_items(TBR_optionmenu_s *menu, int, int) {
  if (registered(menu) && palette(menu))
    kvui::report(std::source_location::current(),
                 "Items for Optionmenu <%s> with Palette style could not be removed", menu->id);
}

// These two setters only run the registration check.
void TBR__set_optionmenu_item_sens(TBR_optionmenu_s *menu, int, bool) { registered(menu); }
void TBR__set_optionmenu_item_visibility(TBR_optionmenu_s *menu, int, bool) { registered(menu); }

void TBR__set_optionmenu_dimension(TBR_optionmenu_s *menu, int dimension) {
  if (registered(menu))
    menu->dimension = static_cast<std::int16_t>(dimension);
}

// The toolbar file reader's lookup, the module start's clearing and the
// macro playback of option menus (no line is played back yet).
TBR_optionmenu_s *TBR__find_optionmenu_by_name(const char *id) { return find(id); }
// Registrations are left as they are.
void TBR__clear_optionmenu_registrations() {}
// Every played-back option-menu line fails.
bool TBR__playback_optionmenu(void *, const char *) { return false; }
