// Context menus of the easy and tool tree lists: built from the caller's
// blocks of titles and callbacks, or the standard background menu, and
// their commands run.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/easytl/easytl_internal.h"

namespace easytl {

namespace {

// Builds the context menus the tree-list engine asks for on a node or on the list's background,
// and runs the command the user picks from them. A caller's menu block either lists titles with
// one callback per entry, which become a button menu whose command is the entry's index, or
// supplies a builder that is called with the tags of the selected nodes. A background block with
// no entries and no builder gets the standard menu of collapse and expand, plus export for the
// easy kind. The translated standard menus and the last background menu shown live in session
// state, while node menus are SM_alloc'ed and released through free_menu. The run functions map a
// chosen command back to the block's per-entry callbacks, its default callback or the base engine.
struct standard_entry_s {
  int command;
  const char *title; // null for the separator
  bool tree_only;    // hidden in listbox mode
};
// Rows become menu entries in this order, so a row's index is also its entry's index in the
// translated menu; background_menu depends on that to hide the tree_only rows.
constexpr standard_entry_s EASY_STANDARD[] = {
    {EASYTL_COLLAPSE_ALL, "Collapse All", true},
    {EASYTL_EXPAND_ALL, "Expand All", true},
    {EASYTL_SEPARATOR, nullptr, true},
    {EASYTL_EXPORT_TO_BROWSER, "Export to Browser", false},
    {EASYTL_EXPORT_TO_SPREADSHEET, "Export to Spreadsheet", false},
};
// The tool kind has no export rows; run_background_command likewise passes export commands from a
// tool list on to the base engine.
constexpr standard_entry_s TOOL_STANDARD[] = {
    {EASYTL_COLLAPSE_ALL, "Collapse All", true},
    {EASYTL_EXPAND_ALL, "Expand All", true},
};

// The standard menus with their titles translated once, and the last
// background menu shown (the engine asks for one at a time and frees none).
struct state_s {
  // Each stays empty until its menu is first asked for; after that, translated returns it
  // unchanged.
  std::vector<TL_menu_entry_s> easy_standard, tool_standard;
  // Its data() is what the engine gets, so a background menu stays valid until the next one
  // replaces it or the state is reset.
  std::vector<TL_menu_entry_s> shown;
};
state_s s;
// A session reset empties the state, so the next request builds and translates the standard menus
// again.
const kvui::session_registration reg{"easy tree-list menus", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Fills `menu` from `rows`, appends the END entry and translates it in place, only when `menu` is
// empty. Titles are const_cast because the entry type holds char pointers.
template <std::size_t N>
std::vector<TL_menu_entry_s> &translated(std::vector<TL_menu_entry_s> &menu, const standard_entry_s (&rows)[N]) {
  if (!menu.empty())
    return menu;
  for (const standard_entry_s &row : rows)
    menu.push_back(TL_menu_entry_s{row.title != nullptr ? TL_MENU_ENTRY_BUTTON : TL_MENU_ENTRY_SEPARATOR, 0,
                                   row.command, const_cast<char *>(row.title), nullptr});
  // The END entry is what free_menu and the engine walk up to.
  menu.push_back(TL_menu_entry_s{TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr});
  KVTL_load_and_translate_menu(menu.data());
  return menu;
}

// Reads the block stored on the application under its kind's context_fns attribute; an application
// of no known kind has none.
const EASYTL_menu_block_s *background_block(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? static_cast<const EASYTL_menu_block_s *>(OM_ask_pointer(app, *k->context_fns)) : nullptr;
}

// Same as background_block, but reads the kind's fns attribute, which holds the node menu's block.
const EASYTL_menu_block_s *node_block(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? static_cast<const EASYTL_menu_block_s *>(OM_ask_pointer(app, *k->fns)) : nullptr;
}

// A menu of the block's `count` entries, SM_alloc'ed.
TL_menu_entry_s *menu_of_block(const EASYTL_menu_block_s &block) {
  // The clamp keeps the titles array from being read past its size. A count of 3 allocates four
  // entries: buttons with commands 0, 1 and 2, then END.
  const int count = std::min(block.count, EASYTL_MENU_ENTRIES);
  auto *menu = static_cast<TL_menu_entry_s *>(SM_alloc((static_cast<std::size_t>(count) + 1) * sizeof(TL_menu_entry_s)));
  for (int i = 0; i < count; ++i)
    menu[i] = TL_menu_entry_s{TL_MENU_ENTRY_BUTTON, 0, i, const_cast<char *>(block.titles[i]), nullptr};
  menu[count] = TL_menu_entry_s{TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr};
  return menu;
}

// Passes the builder the tags of every selected item, in all_items order, or a null array when
// nothing is selected. The menu returned is whatever the builder makes.
TL_menu_entry_s *built(TL_object_t app, const EASYTL_menu_block_s &block) {
  TL_tree_list_s *tree = tree_of(app);
  std::vector<int> selected;
  for (TL_item_t item : all_items(tree))
    if (tree->ops->get_state(tree, item, TL_STATE_SELECTED) != 0)
      selected.push_back(tag_of_node(tree->ops->get_node(tree, item)));
  const app_record_s *record = record_of(app);
  return block.builder(app, static_cast<int>(selected.size()), selected.empty() ? nullptr : selected.data(),
                       record != nullptr ? record->callbacks.data : nullptr);
}

// Command `command` of a menu made from `block`. A command outside the
// block's entries never indexes it: it goes to the default callback.
void run_block_command(TL_object_t app, TL_tree_list_s *tree, const EASYTL_menu_block_s &block, int command,
                       int tag) {
  const app_record_s *record = record_of(app);
  void *data = record != nullptr ? record->callbacks.data : nullptr;
  // With a builder, only commands below block.count index the callbacks: count 0 and command 2 go
  // to default_command. Without a builder, any command in [0, EASYTL_MENU_ENTRIES) indexes them.
  const bool indexed = command >= 0 && command < EASYTL_MENU_ENTRIES &&
                       (command < block.count || block.builder == nullptr);
  // A null callback at that index falls through to the default callback. With no default callback
  // either, the command is dropped.
  if (indexed && block.commands[command] != nullptr) {
    block.commands[command](tree, tag, data);
    return;
  }
  if (block.default_command != nullptr)
    block.default_command(app, command, tag, data);
}

} // namespace

// Titles win over a builder. A block whose count is 0 or below and that has no builder gives no
// node menu.
TL_menu_entry_s *build_node_menu(TL_object_t app) {
  const EASYTL_menu_block_s *block = node_block(app);
  if (block == nullptr)
    return nullptr;
  if (block->count >= 1)
    return menu_of_block(*block);
  return block->builder != nullptr ? built(app, *block) : nullptr;
}

// Frees each cascade entry's sub_menu up to END, then the array itself. A null menu is ignored.
// Cascades inside sub-menus are not walked.
void free_menu(TL_menu_entry_s *menu) {
  if (menu == nullptr)
    return;
  for (TL_menu_entry_s *entry = menu; entry->type != TL_MENU_ENTRY_END; ++entry)
    if (entry->type == TL_MENU_ENTRY_CASCADE && entry->sub_menu != nullptr)
      SM_free(entry->sub_menu);
  SM_free(menu);
}

// A node menu's callbacks receive the tag of the node the menu was opened on.
void run_node_command(TL_object_t app, int command, TL_object_t node) {
  const EASYTL_menu_block_s *block = node_block(app);
  if (block != nullptr)
    run_block_command(app, tree_of(app), *block, command, tag_of_node(node));
}

// Picks, in order: no menu for a missing block or kind, EASYTL_NO_MENU or a negative count; then
// the block's titles; then its builder; then the standard menu of the application's kind.
TL_menu_entry_s *background_menu(TL_object_t app) {
  const EASYTL_menu_block_s *block = background_block(app);
  const kind_s *k = kind_of_app(app);
  if (block == nullptr || k == nullptr || block->count == EASYTL_NO_MENU || block->count < 0)
    return nullptr;
  if (block->count >= 1) {
    // The engine frees no background menu: keep the last one.
    TL_menu_entry_s *menu = menu_of_block(*block);
    // Copies the entries and END into state, using the same clamp as menu_of_block, so the
    // SM_alloc'ed array can be freed right away.
    s.shown.assign(menu, menu + std::min(block->count, EASYTL_MENU_ENTRIES) + 1);
    SM_free(menu);
    return s.shown.data();
  }
  // A builder's menu is returned as built and is not kept in s.shown.
  if (block->builder != nullptr)
    return built(app, *block);
  const std::vector<TL_menu_entry_s> &standard =
      k->easy ? translated(s.easy_standard, EASY_STANDARD) : translated(s.tool_standard, TOOL_STANDARD);
  // Working on a copy keeps the hidden flags off the cached translation, so flags from an earlier
  // listbox do not carry over.
  s.shown = standard;
  const bool listbox = is_listbox(app);
  const auto &rows = k->easy ? std::vector<standard_entry_s>(std::begin(EASY_STANDARD), std::end(EASY_STANDARD))
                             : std::vector<standard_entry_s>(std::begin(TOOL_STANDARD), std::end(TOOL_STANDARD));
  // Index i matches because translated pushes rows in order, and END at rows.size() is left alone.
  // In an easy listbox only the two export entries stay visible.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (listbox && rows[i].tree_only)
      s.shown[i].flags |= TL_MENU_ENTRY_HIDDEN;
  return s.shown.data();
}

void run_background_command(TL_object_t app, TL_tree_list_s *tree, int command) {
  const EASYTL_menu_block_s *block = background_block(app);
  const kind_s *k = kind_of_app(app);
  if (block == nullptr || k == nullptr)
    return;
  // The standard branch is taken under the same condition that made background_menu show the
  // standard menu.
  if (block->count == 0 && block->builder == nullptr) {
    const auto *base = static_cast<const KVTL_app_ops_s *>(OM_ask_descriptor_table(KVTL_tree_list_application_c));
    switch (command) {
    case EASYTL_EXPAND_ALL: expand_all(app, true); return;
    case EASYTL_COLLAPSE_ALL: expand_all(app, false); return;
    case EASYTL_EXPORT_TO_BROWSER:
    case EASYTL_EXPORT_TO_SPREADSHEET:
      // Export runs only for the easy kind; for a tool list the command falls through to the base
      // engine.
      if (k->easy) {
        const char *title = k->long_name != nullptr ? OM_ask_string(app, *k->long_name) : nullptr;
        // The engine may pass no tree, so the application's own tree is used. The last argument
        // picks spreadsheet over browser.
        export_tree(tree != nullptr ? tree : tree_of(app), title, command == EASYTL_EXPORT_TO_SPREADSHEET);
        return;
      }
      break;
    default: break;
    }
    // Commands the standard menu does not handle go to the base tree-list application, with no
    // item and no column.
    if (base != nullptr && base->engine.OnMenuCommand != nullptr)
      base->engine.OnMenuCommand(app, tree, TL_NULL_ITEM, TL_NO_COLUMN, command, 0);
    return;
  }
  if (block->count == EASYTL_NO_MENU)
    return;
  // A background command has no node, so callbacks get tag 0.
  run_block_command(app, tree, *block, command, 0);
}

// Empties the cached translations and the kept background menu; the next request rebuilds them.
void forget_menus() { s = state_s{}; }

} // namespace easytl
