// The headless "MACRO_MISC" table: an item's choice and sensitivity as its
// widget shows them to the user.
#include "headless/headless_desc.h"
#include "winlayer/macro/macro_misc_table.h"
#include "winlayer/graphics/uip.h"

namespace {

void ask_choice(void *widget, int *value) {
  const HL_desc_widget_s *shown = HL_desc_find_widget(widget);
  if (shown != nullptr && value != nullptr)
    *value = shown->choice;
}

bool is_sensitive(void *widget, int option) {
  const HL_desc_widget_s *shown = HL_desc_find_widget(widget);
  if (shown == nullptr || !shown->sensitive)
    return false;
  const auto index = static_cast<std::size_t>(option);
  return option < 0 || index >= shown->option_insensitive.size() ||
         !shown->option_insensitive[index];
}

MACRO_misc_table_s &table() {
  static MACRO_misc_table_s t{.ask_choice = ask_choice, .is_sensitive = is_sensitive};
  return t;
}

} // namespace

void HL_install_macro_misc() { UIP_register_interface(MACRO_MISC_TABLE, &table()); }
