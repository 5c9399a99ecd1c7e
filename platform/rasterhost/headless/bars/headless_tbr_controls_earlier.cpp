// The headless "TBRCombobox", "TBROptionmenuList", "TBROptionmenuPalette"
// and "TBR_MANAGER" tables of the earlier release: the native item of each
// control on a toolbar, its entries and what it shows.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "headless/earlier/headless_tbr_controls_earlier.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/menus/tbr_control_tables_earlier.h"

namespace {

// Each control known by the address of its native item, and the number of manager refreshes.
struct state_s {
  std::unordered_map<const void *, HL_earlier_control_item_s> items;
  int refreshes = 0;
};
state_s g;

// Creates the record on first use and stamps the table that touched it last.
HL_earlier_control_item_s &item_of(void *item, const char *table) {
  HL_earlier_control_item_s &known = g.items[item];
  known.table = table;
  return known;
}

// A negative position replaces the entries and clears the selection; otherwise they are inserted
// at the position, or appended past the end: two entries at position 5 of a three-entry list are
// appended. Null entries become empty strings, and a null array adds none.
void set_items(HL_earlier_control_item_s &item, int position, int count, const char *const *entries) {
  std::vector<std::string> given;
  for (int i = 0; entries != nullptr && i < count; ++i)
    given.emplace_back(entries[i] != nullptr ? entries[i] : "");
  if (position < 0) {
    item.entries = std::move(given);
    item.selected = -1;
    return;
  }
  const auto at = static_cast<std::size_t>(position) > item.entries.size()
                      ? item.entries.end()
                      : item.entries.begin() + position;
  item.entries.insert(at, given.begin(), given.end());
}

// An index inside the entries selects that entry and shows its text; any other index clears the
// selection and shows the given text, empty when it is null, as it is for option menus.
void select(HL_earlier_control_item_s &item, int index, const char *text) {
  item.selected = index >= 0 && static_cast<std::size_t>(index) < item.entries.size() ? index : -1;
  item.text = item.selected >= 0 ? item.entries[static_cast<std::size_t>(item.selected)]
                                 : (text != nullptr ? text : "");
}

TBR_combobox_earlier_table_s g_combobox{
    .set_items = [](void *item, int position, int count,
                    const char *const *entries) { set_items(item_of(item, TBR_COMBOBOX_TABLE), position, count, entries); },
    .reserved1 = nullptr,
    .reserved2 = nullptr,
    .reserved3 = nullptr,
    .select_value = [](void *item, int index, const char *text) { select(item_of(item, TBR_COMBOBOX_TABLE), index, text); },
};

// The table name is a template argument because the lambdas must convert to plain function
// pointers and so cannot capture it.
template <const char *const &Name> TBR_optionmenu_earlier_table_s optionmenu_table() {
  return {
      .set_items = [](void *item, int position, int count,
                      const char *const *labels) { set_items(item_of(item, Name), position, count, labels); },
      .select_value = [](void *item, int index) { select(item_of(item, Name), index, nullptr); },
  };
}
TBR_optionmenu_earlier_table_s g_list = optionmenu_table<TBR_OPTIONMENU_LIST_TABLE>();
TBR_optionmenu_earlier_table_s g_palette = optionmenu_table<TBR_OPTIONMENU_PALETTE_TABLE>();

} // namespace

void HL_install_tbr_controls_earlier() {
  UIP_register_interface(TBR_COMBOBOX_TABLE, &g_combobox);
  UIP_register_interface(TBR_OPTIONMENU_LIST_TABLE, &g_list);
  UIP_register_interface(TBR_OPTIONMENU_PALETTE_TABLE, &g_palette);
}

// Forgets every control and the refresh count.
void HL_reset_tbr_controls_earlier() { g = state_s{}; }

// A null out only tests whether the item is known.
bool HL_ask_earlier_control_item(const void *item, HL_earlier_control_item_s *out) {
  const auto found = g.items.find(item);
  if (found == g.items.end())
    return false;
  if (out != nullptr)
    *out = found->second;
  return true;
}

int HL_earlier_tbr_manager_refreshes() { return g.refreshes; }

void HL__tbr_manager_refresh() { ++g.refreshes; }

// Creates the record when needed, without setting its table.
void HL__tbr_manager_create_item(const char *file, void *, void *item) {
  if (item != nullptr)
    g.items[item].file = file != nullptr ? file : "";
}
