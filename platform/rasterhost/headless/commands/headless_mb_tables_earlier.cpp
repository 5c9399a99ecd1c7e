// The headless "MBMenuBar" table of the earlier release: a native entry per
// button instance the library prepared, under its cascade in the order the
// library placed it, on the screen while managed, greyed and toggled as the
// library set it. The main menubar is what a person sees and chooses from.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "headless/headless_mb_tables.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include "headless_internal.h"
#include "menu_text.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/menus/mb_tables.h"
#include "winlayer/menus/mb_tables_earlier.h"
#include <kvui/mb.h>

namespace {

// Deeper menus than this are a loop of cascades.
constexpr int MAX_DEPTH = 32;

// Mirrors the native menu entries the library of the earlier release prepares. Each library
// instance pointer maps to an item_s, and cascades and the main menubar keep ordered lists of
// those pointers. The library drives it through g_table: prepare_instance creates or replaces an
// entry and places it among its siblings, run calls show or hide entries and are logged in order,
// and set calls change greying, toggles and labels. A script reads the main menubar as lines or
// chooses an entry by path. Checks can read any entry's state or the logged calls.
struct item_s {
  // The cascade instance this entry sits under; null for a top-level entry.
  void *parent = nullptr;
  // Only a null-parent entry of MB_MAIN_MENUBAR is listed in top. Top-level entries of other
  // menubars are kept in the map but listed nowhere.
  int menubar_id = 0;
  int id = 0;
  char type = MB_TYPE_BUTTON;
  std::string label;
  bool sensitive = true;
  bool toggled = false;
  // False until a manage run names the entry; prepare_instance resets it to false.
  bool managed = false;
  // Cleared by unmanage_cascade_menu and set again whenever the cascade itself is managed.
  bool menu_managed = true; // a cascade's sub-menu
  // How many update_instance calls the entry has had, for checks to read.
  int updates = 0;
  // Instance pointers of the entries under a cascade, in display order.
  std::vector<void *> children;
};

struct state_s {
  std::unordered_map<void *, item_s> items;
  std::vector<void *> top; // the main menubar's top level
  // One record per run call that has a non-null list and a positive count, in call order.
  std::vector<HL_earlier_menubar_call_s> calls;
  // Set by disable_main_menu and cleared only by a reset. While it is set, no entry can be chosen.
  bool main_disabled = false;
  // Only counted; nothing here rebuilds in response.
  int regenerations = 0;
};
state_s g;
// Whether the earlier table is the one installed. A reset of either state keeps it.
bool g_earlier_order = false;

using hl::commands::trimmed;
using hl::commands::without_mnemonic;

item_s *find(void *instance) {
  const auto found = g.items.find(instance);
  return found != g.items.end() ? &found->second : nullptr;
}

// An entry is listed in its parent's children, or in top for a main-menubar entry. It is listed
// nowhere when its parent is unknown or it belongs to another menubar.
std::vector<void *> *siblings_of(const item_s &item) {
  if (item.parent != nullptr) {
    item_s *menu = find(item.parent);
    return menu != nullptr ? &menu->children : nullptr;
  }
  return item.menubar_id == MB_MAIN_MENUBAR ? &g.top : nullptr;
}

// Removes every occurrence of the instance from the list its current record names. An unknown
// instance is left alone.
void detach(void *instance) {
  const item_s *item = find(instance);
  if (item == nullptr)
    return;
  if (std::vector<void *> *list = siblings_of(*item))
    std::erase(*list, instance);
}

void prepare_instance(void *instance, const MB_native_entry_s *entry) {
  if (instance == nullptr || entry == nullptr)
    return;
  // The library's record may be new at the address of one that went.
  detach(instance);
  // detach used the old record's parent, so it must run before the record is reset. The reset also
  // drops the old children list and sets managed to false, so a re-prepared entry stays hidden
  // until it is managed again.
  item_s &item = g.items[instance];
  item = item_s{};
  item.parent = entry->parent;
  item.menubar_id = entry->menubar_id;
  item.id = entry->button_id;
  item.type = entry->type;
  item.label = entry->label != nullptr ? entry->label : "";
  item.sensitive = entry->sensitive;
  item.toggled = entry->toggled;
  std::vector<void *> *list = siblings_of(item);
  if (list == nullptr)
    return;
  // The entry goes right after its "after" sibling, or first otherwise. With [A, B], after A gives
  // [A, X, B], while a null or unlisted after gives [X, A, B].
  const auto after = std::find(list->begin(), list->end(), entry->after);
  list->insert(entry->after != nullptr && after != list->end() ? after + 1 : list->begin(), instance);
}

void run(void *const *instances, int count, bool manage) {
  // A null list or a non-positive count is ignored and not logged. Otherwise the call is logged
  // even if none of its instances is known.
  if (instances == nullptr || count <= 0)
    return;
  g.calls.push_back({manage, count});
  for (int i = 0; i < count; ++i)
    if (item_s *item = find(instances[i])) {
      item->managed = manage;
      // Managing a cascade also shows its sub-menu again.
      if (manage)
        item->menu_managed = true;
    }
}

void unmanage_run(void *const *instances, int count) { run(instances, count, false); }
void manage_run(void *const *instances, int count) { run(instances, count, true); }

bool is_managed(void *instance) {
  const item_s *item = find(instance);
  return item != nullptr && item->managed;
}

void unmanage_cascade_menu(void *cascade) {
  if (item_s *item = find(cascade))
    item->menu_managed = false;
}

bool set_sensitivity(void *instance, void *data) {
  // data points to a bool; a null pointer or an unknown instance changes nothing.
  if (item_s *item = find(instance); item != nullptr && data != nullptr)
    item->sensitive = *static_cast<bool *>(data);
  return false;
}

bool set_toggle(void *instance, void *data) {
  if (item_s *item = find(instance); item != nullptr && data != nullptr)
    item->toggled = *static_cast<bool *>(data);
  return false;
}

bool set_label(void *instance, void *data) {
  // data is a C string, copied into the label.
  if (item_s *item = find(instance); item != nullptr && data != nullptr)
    item->label = static_cast<const char *>(data);
  return false;
}

bool ask_sensitivity(void *instance, void *data) {
  // Writes the stored greying into the bool that data points to.
  if (const item_s *item = find(instance); item != nullptr && data != nullptr)
    *static_cast<bool *>(data) = item->sensitive;
  return false;
}

void regenerate_main_menus() { ++g.regenerations; }

void update_instance(void *instance, int) {
  if (item_s *item = find(instance))
    ++item->updates;
}

void disable_main_menu() { g.main_disabled = true; }

// The initializers follow the table's member order. The reserved slots and the pop-up are left
// null. The loader is the same one the newer table uses, so a resource file loads under either
// order.
MB_menubar_earlier_table_s g_table{
    .unmanage_run = unmanage_run,
    .manage_run = manage_run,
    .is_managed = is_managed,
    .unmanage_cascade_menu = unmanage_cascade_menu,
    .set_sensitivity = set_sensitivity,
    .reserved5 = nullptr,
    .set_toggle = set_toggle,
    .set_label = set_label,
    .ask_sensitivity = ask_sensitivity,
    .reserved9 = nullptr,
    .regenerate_main_menus = regenerate_main_menus,
    .load_resource_file = HL__load_menubar_resource_file,
    .prepare_instance = prepare_instance,
    .show_popup = nullptr,
    .update_instance = update_instance,
    .disable_main_menu = disable_main_menu,
};

// What a person sees of a menu: its managed entries, and the menus of
// managed cascades whose sub-menu is managed.
void lines(const std::vector<void *> &menu, int depth, bool mnemonics, std::vector<std::string> *out) {
  // Two blanks of indent per depth. Unknown or unmanaged entries, and everything under them, are
  // skipped.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (void *instance : menu) {
    const item_s *item = find(instance);
    if (item == nullptr || !item->managed)
      continue;
    const std::string title = mnemonics ? item->label : without_mnemonic(item->label);
    if (item->type == MB_TYPE_SEPARATOR)
      out->push_back(indent + "----");
    else if (item->type != MB_TYPE_CASCADE && !item->sensitive)
      out->push_back(indent + "(" + title + ")");
    else if (item->type == MB_TYPE_TOGGLE)
      out->push_back(indent + (item->toggled ? "[x] " : "[ ] ") + title);
    else
      out->push_back(indent + title);
    // MAX_DEPTH stops the recursion when cascades form a loop. A cascade whose sub-menu is
    // unmanaged is shown without its entries.
    if (item->type == MB_TYPE_CASCADE && item->menu_managed && depth < MAX_DEPTH)
      lines(item->children, depth + 1, mnemonics, out);
  }
}

const item_s *find_entry(const std::vector<void *> &menu, const std::string &title, void **instance) {
  // Only managed, non-separator entries can match, and the first of equal titles wins. Its
  // instance is written out for the caller.
  for (void *candidate : menu) {
    const item_s *item = find(candidate);
    if (item != nullptr && item->managed && item->type != MB_TYPE_SEPARATOR &&
        without_mnemonic(item->label) == title) {
      *instance = candidate;
      return item;
    }
  }
  return nullptr;
}

} // namespace

void HL_install_menubar_earlier() { UIP_register_interface(MB_MENUBAR_TABLE, &g_table); }

// Clears the entries, lists and logged calls, but not the earlier-order flag.
void HL_reset_menubar_earlier() { g = state_s{}; }

void HL_set_menubar_earlier_order(bool earlier) {
  // The table is installed again at once, so the switch takes effect without a reset.
  g_earlier_order = earlier;
  HL_install_menubar_tables();
}

bool HL_menubar_earlier_order() { return g_earlier_order; }

std::vector<std::string> HL_earlier_menubar_lines(bool mnemonics) {
  std::vector<std::string> out;
  lines(g.top, 0, mnemonics, &out);
  return out;
}

bool HL_choose_earlier_menubar_entry(const std::string &path, std::string *error) {
  auto fail = [error](const std::string &why) {
    if (error != nullptr)
      *error = why;
    return false;
  };
  // Fails before any lookup when the main menubar has no entries or is disabled.
  if (g.top.empty())
    return fail("there is no menubar");
  if (g.main_disabled)
    return fail("the main menu is disabled");
  const std::vector<void *> *menu = &g.top;
  const item_s *item = nullptr;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('>', start), path.size());
    // Each '>' part is trimmed and stripped of its mnemonic. A part that comes after a
    // non-cascade, or after a cascade whose sub-menu is unmanaged, fails as not in a menu.
    const std::string title = without_mnemonic(trimmed(path.substr(start, end - start)));
    start = end + 1;
    if (menu == nullptr)
      return fail("\"" + title + "\" is not in a menu");
    void *instance = nullptr;
    item = find_entry(*menu, title, &instance);
    if (item == nullptr)
      return fail("there is no entry \"" + title + "\"");
    menu = item->type == MB_TYPE_CASCADE && item->menu_managed ? &item->children : nullptr;
  }
  const std::string title = without_mnemonic(item->label);
  if (item->type == MB_TYPE_CASCADE)
    return fail("\"" + title + "\" opens a menu");
  // Greying is the stored value the library last set; it is not asked anew.
  if (!item->sensitive)
    return fail("the entry \"" + title + "\" is insensitive");
  auto launch = hl::entry<decltype(&MB_launch_callback_by_id)>("MB_launch_callback_by_id");
  if (launch == nullptr || !launch(item->id))
    return fail("the entry \"" + title + "\" ran nothing");
  return true;
}

bool HL_ask_earlier_menubar_entry(const void *instance, HL_earlier_menubar_entry_s *out) {
  // The const_cast is needed because the map is keyed by non-const pointers. Returns whether the
  // instance is known, and out may be null to test only that.
  const item_s *item = find(const_cast<void *>(instance));
  if (item == nullptr)
    return false;
  if (out != nullptr)
    *out = HL_earlier_menubar_entry_s{item->id,      item->label, item->managed, item->menu_managed,
                                      item->sensitive, item->toggled, item->updates};
  return true;
}

// Returns a copy of the run-call log, in call order.
std::vector<HL_earlier_menubar_call_s> HL_earlier_menubar_calls() { return g.calls; }

bool HL_earlier_main_menu_disabled() { return g.main_disabled; }
