// Tree managers (navigator windows of the windowing layer), restarting and
// their registry settings, drawing held back while a tree is filled, context
// menus translated, and trees connected to macro recording.
#include <kvui/kvtl.h>

#include <algorithm>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "basesvc/text/nat.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/navigators/kvtl_internal.h"
#include <kvui/desc_ops.h>
#include <kvui/evt.h>

namespace {

// Milliseconds before the redraw scheduled by KVTL_prevent_redraw runs.
constexpr unsigned REDRAW_DELAY_MS = 1;

struct state_s {
  KVTL_manager_table_s *table = nullptr;
  // The one scheduled redraw time-out, or null when none is waiting; redraw_all clears it when it
  // fires.
  EVT_registered_timeout_s *pending_redraw = nullptr;
};
state_s s;
// A session reset puts both fields back to null, so any time-out handle is forgotten rather than
// removed.
const kvui::session_registration reg{"tree-list managers", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

KVTL_manager_table_s *table() { return kvui::window_table(s.table, KVTL_MANAGER_TABLE); }

// Calls `fn` with every manager; the list is freed after.
template <typename Fn> void for_all_managers(Fn fn) {
  // Entries that are null or have no operations are skipped, so fn may use ops without checking.
  int count = 0;
  KVTL_tree_list_manager_s **managers = nullptr;
  KVTL_list_tree_managers(&count, &managers);
  for (int i = 0; i < count; ++i)
    if (managers[i] != nullptr && managers[i]->ops != nullptr)
      fn(managers[i]);
  SM_free(managers);
}

// The time-out of a pending redraw: every live tree draws again, once.
unsigned redraw_all(void *) {
  // Cleared first, so that KVTL_prevent_redraw never removes a time-out that has already run.
  s.pending_redraw = nullptr;
  int count = 0;
  TL_tree_list_s **trees = nullptr;
  TL_list_trees(&count, &trees);
  for (int i = 0; i < count; ++i)
    if (trees[i] != nullptr && trees[i]->ops != nullptr)
      trees[i]->ops->set_drawing(trees[i], true);
  SM_free(trees);
  return 0;
}

const KVTL_app_ops_s *app_ops(TL_object_t app) {
  return OM_check_ptr_class(app, KVTL_tree_list_application_c)
             ? static_cast<const KVTL_app_ops_s *>(OM_ask_object_table(app))
             : nullptr;
}

const char *identifier_of(TL_object_t app) {
  const KVTL_app_ops_s *ops = app_ops(app);
  return ops != nullptr && ops->Identifier != nullptr ? ops->Identifier(app) : nullptr;
}

} // namespace

KVTL_tree_list_manager_s *KVTL_create_tree_manager(TL_object_t application) {
  // The tree-list layer and the descriptor event handler are set up before the table's create slot
  // is called.
  TL_initialize();
  DESC_register_tree_event_handler();
  return kvui::call_slot(table(), &KVTL_manager_table_s::create_manager,
                         static_cast<KVTL_tree_list_manager_s *>(nullptr), application);
}

void KVTL_list_tree_managers(int *count, KVTL_tree_list_manager_s ***managers) {
  if (count == nullptr || managers == nullptr)
    return;
  *count = 0;
  *managers = nullptr;
  // The outputs are zeroed before the slot call, so if nothing is filled in, callers see no
  // managers and SM_free is given a null list.
  kvui::call_slot_void(table(), &KVTL_manager_table_s::list_managers, count, managers);
}

void KVTL_restart_all_navigators() {
  // Registry writes are held back between REG_suspend and REG_flush while every manager releases
  // its tree.
  REG_suspend();
  for_all_managers([](KVTL_tree_list_manager_s *manager) {
    TL_tree_list_s *tree = manager->ops->GetTree(manager);
    // The application is taken from the tree before ReleaseTree, so the released tree is not
    // touched again; the application is then told it was restarted.
    const TL_object_t app = tree != nullptr ? tree->ops->get_application(tree) : 0;
    manager->ops->ReleaseTree(manager, tree);
    if (const KVTL_app_ops_s *ops = app_ops(app); ops != nullptr && ops->engine.OnNotify != nullptr)
      ops->engine.OnNotify(app, TL_NOTIFY_RESTARTED, 0);
  });
  REG_flush();
}

void KVTL_write_registry() {
  for_all_managers([](KVTL_tree_list_manager_s *manager) { manager->ops->WriteRegistry(manager); });
}

void KVTL_reset_registry() {
  for_all_managers([](KVTL_tree_list_manager_s *manager) { manager->ops->ResetRegistry(manager); });
}

// Each call replaces the pending time-out. Calls closer together than REDRAW_DELAY_MS therefore
// end in one redraw_all, which turns drawing back on for every tree, not only this one.
void KVTL_prevent_redraw(TL_tree_list_s *tree) {
  if (s.pending_redraw != nullptr)
    EVT_remove_timeout(s.pending_redraw);
  s.pending_redraw = EVT_add_timeout(redraw_all, nullptr, REDRAW_DELAY_MS);
  if (tree != nullptr && tree->ops != nullptr)
    tree->ops->set_drawing(tree, false);
}

bool KVTL_ask_single_navigator() { return false; }
void KVTL_set_single_navigator(bool) {}

void KVTL_load_and_translate_menu(TL_menu_entry_s *menu) {
  if (menu == nullptr)
    return;
  TL_menu_load(menu, nullptr);
  // Into each sub-menu and on after it: the entries after a cascade are
  // reached through a stack, so that a sub-menu that leads nowhere (or back
  // into itself) ends the walk instead of looping.
  std::vector<TL_menu_entry_s *> after;
  std::vector<const TL_menu_entry_s *> open;
  constexpr std::size_t MAX_DEPTH = 64;
  // Example: for entries [A with sub-menu S, B, END] and S = [C, END], at A the entry B is pushed
  // on after and S on open. C is then translated, S's END pops back to B, and the top END, with
  // nothing left after it, ends the walk.
  for (TL_menu_entry_s *entry = menu; entry != nullptr;) {
    if (entry->type == TL_MENU_ENTRY_END) {
      if (after.empty())
        break;
      entry = after.back();
      after.pop_back();
      open.pop_back();
      continue;
    }
    if (entry->label != nullptr && (entry->flags & TL_MENU_ENTRY_TRANSLATED) == 0) {
      // The translation is the catalogue's own text, kept for the session.
      if (const char *translated = nat110(entry->label); translated != nullptr)
        entry->label = const_cast<char *>(translated);
      // The flag is set even when no translation is found, so each label is looked up only once,
      // even when the menu is loaded again.
      entry->flags |= TL_MENU_ENTRY_TRANSLATED;
    }
    TL_menu_entry_s *sub = entry->sub_menu;
    // A sub-menu already open on the current path, or the top menu itself, is treated as a plain
    // entry; MAX_DEPTH caps how many sub-menus are open at once.
    const bool looping = std::find(open.begin(), open.end(), sub) != open.end() || sub == menu;
    if (sub != nullptr && !looping && open.size() < MAX_DEPTH) {
      after.push_back(entry + 1);
      open.push_back(sub);
      entry = sub;
    } else {
      ++entry;
    }
  }
}

void KVTL_set_macro_handler(TL_tree_list_s *tree, TL_object_t application) {
  const char *name = identifier_of(application);
  // A tree is connected only when its application's Identifier gives a non-empty name. That name
  // keys the registration, so a later tree with the same name takes the earlier one's place.
  if (tree == nullptr || tree->ops == nullptr || name == nullptr || *name == '\0')
    return;
  const TL_object_t handler = KVTL__create_macro_handler();
  if (handler == 0)
    return;
  tree->ops->set_macro_handler(tree, handler);
  KVTL__register_tree(handler, name, tree);
}

void KVTL_clear_macro_handler(TL_tree_list_s *tree, TL_object_t application) {
  if (tree == nullptr || tree->ops == nullptr)
    return;
  const TL_object_t handler = tree->ops->get_macro_handler(tree);
  if (handler == 0)
    return;
  if (const char *name = identifier_of(application); name != nullptr && *name != '\0')
    KVTL__unregister_tree(handler, name);
  // The handler is unregistered and taken off the tree before it is deleted, so the tree never
  // holds a deleted handler.
  tree->ops->set_macro_handler(tree, 0);
  OM_delete_instance(handler);
}
