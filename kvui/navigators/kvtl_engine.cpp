// The tree-list engine and its schema module, loaded on first use through
// the module loader and kept until the process ends, and the engine's
// services the system calls.
#include <kvui/kvtl.h>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/ldr.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include <kvui/mt_tree.h>

namespace {

constexpr const char *NO_ENGINE = "arborlist != NULL";

// Cached for the process: the modules stay loaded.
TL_engine_table_s *g_engine = nullptr;
TL_schema_table_s *g_schema = nullptr;

// The system's icon lookup: none for a null or empty name.
[[maybe_unused]] void *tree_icon(const char *name) {
  // Installed only when kvui::earlier_release is false, which is why it is marked maybe_unused.
  if (name == nullptr || *name == '\0')
    return nullptr;
  return MT_ask_tree_icon(nullptr, name);
}

// The engine, when it is loaded; a call before TL_initialize is reported
// when checking is on and does nothing.
TL_engine_table_s *engine() {
  // The report is made only when checking is on. Either way the caller gets null and must test for
  // it.
  if (g_engine == nullptr && kvui::checking())
    ERROR_check(false, NO_ENGINE);
  return g_engine;
}

// Operations are called only through trees that have an operations table, so each wrapper does
// nothing for a null tree or table.
TL_tree_list_s *live(TL_tree_list_s *tree) { return tree != nullptr && tree->ops != nullptr ? tree : nullptr; }

} // namespace

void TL_initialize() {
  // The module is loaded once; after a failed load, the next call tries again.
  if (g_engine == nullptr)
    g_engine = static_cast<TL_engine_table_s *>(
        LDR_load_module(TL_ENGINE_MODULE, TL_ENGINE_ENTRY, TL_ENGINE_CODE));
  if (g_engine == nullptr)
    return;
  // The engine's initialize runs on every call, not just the first.
  if (g_engine->initialize != nullptr)
    g_engine->initialize();
  // Compile-time choice: earlier releases never install the icon lookup.
  if constexpr (!kvui::earlier_release)
    if (g_engine->set_icon_lookup != nullptr)
      g_engine->set_icon_lookup(tree_icon);
}

void Arborschema_initialize() {
  if (g_schema == nullptr)
    g_schema = static_cast<TL_schema_table_s *>(
        LDR_load_module(TL_SCHEMA_MODULE, TL_SCHEMA_ENTRY, TL_SCHEMA_CODE));
  // Same pattern as TL_initialize: loaded once, retried after a failure, and initialized on every
  // call.
  if (g_schema != nullptr && g_schema->initialize != nullptr)
    g_schema->initialize();
}

TL_tree_list_s *TL_create_tree() {
  TL_engine_table_s *e = engine();
  return e != nullptr && e->create_tree != nullptr ? e->create_tree() : nullptr;
}

void TL_delete_tree(TL_tree_list_s *tree) {
  if (tree == nullptr)
    return;
  if (TL_engine_table_s *e = engine(); e != nullptr && e->delete_tree != nullptr)
    e->delete_tree(tree);
}

void TL_menu_load(TL_menu_entry_s *menu, void *unused) {
  if (TL_engine_table_s *e = engine(); e != nullptr && e->menu_load != nullptr && menu != nullptr)
    e->menu_load(menu, unused);
}

void TL_list_trees(int *count, TL_tree_list_s ***trees) {
  if (count != nullptr)
    *count = 0;
  if (trees != nullptr)
    *trees = nullptr;
  // Uses g_engine directly, so a call before loading gives count 0 and null without the check
  // report.
  if (g_engine != nullptr && g_engine->list_trees != nullptr && count != nullptr && trees != nullptr)
    g_engine->list_trees(count, trees);
}

void TL_set_event_handler(TL_event_handler_t handler) {
  if (TL_engine_table_s *e = engine(); e != nullptr && e->set_event_handler != nullptr)
    e->set_event_handler(handler);
}

void TL_raise_event(TL_tree_event_s *event, TL_event_fn_t engine_fn, TL_event_fn_t completion) {
  if (event == nullptr)
    return;
  // Without a loaded engine, the event is handled at once on the caller's side: engine_fn first,
  // then completion.
  if (g_engine != nullptr && g_engine->raise_event != nullptr) {
    g_engine->raise_event(event, engine_fn, completion);
    return;
  }
  if (engine_fn != nullptr)
    engine_fn(event);
  if (completion != nullptr)
    completion(event);
}

void TL_tree_set_parent(TL_tree_list_s *tree, void *parent) {
  if (TL_tree_list_s *t = live(tree))
    t->ops->set_parent(t, parent);
}

void TL_tree_set_geometry(TL_tree_list_s *tree, int x, int y, int width, int height) {
  if (TL_tree_list_s *t = live(tree))
    t->ops->place(t, x, y, width, height);
}

void TL_tree_show(TL_tree_list_s *tree) {
  if (TL_tree_list_s *t = live(tree))
    t->ops->show(t, true);
}

void *TL_tree_request(TL_tree_list_s *tree, int request, void *value) {
  TL_tree_list_s *t = live(tree);
  // Only TL_REQUEST_OWNER is handled: the value becomes the tree's user data and is returned.
  // Other requests and a null tree give null, as does a null value, so null alone does not signal
  // failure.
  if (t == nullptr || request != TL_REQUEST_OWNER)
    return nullptr;
  TL_tree_attributes_s attributes{TL_TREE_USER_DATA, false, value};
  t->ops->set_attributes(t, &attributes);
  return value;
}

void *TL_tree_ask_request(TL_tree_list_s *tree, int request) {
  TL_tree_list_s *t = live(tree);
  if (t == nullptr || request != TL_REQUEST_OWNER)
    return nullptr;
  // Reads back the user data that TL_tree_request stored.
  TL_tree_attributes_s attributes{TL_TREE_USER_DATA, false, nullptr};
  t->ops->get_attributes(t, &attributes);
  return attributes.user_data;
}

// ---- Test support ----

int TL__ask_num_trees() {
  int count = 0;
  TL_tree_list_s **trees = nullptr;
  TL_list_trees(&count, &trees);
  // The array from the engine is freed with SM_free.
  SM_free(trees);
  return count;
}

bool TL__ask_tree_state(const TL_tree_list_s *tree, TL__tree_state_s *state) {
  if (tree == nullptr || state == nullptr)
    return false;
  int count = 0;
  TL_tree_list_s **trees = nullptr;
  TL_list_trees(&count, &trees);
  bool found = false;
  // The tree's ops are used only after the tree is found among the engine's listed trees.
  for (int i = 0; i < count && !found; ++i)
    found = trees[i] == tree;
  SM_free(trees);
  if (!found)
    return false;
  // const is cast away because ask_window takes a non-const tree.
  auto *t = const_cast<TL_tree_list_s *>(tree);
  t->ops->ask_window(t, state);
  return true;
}

// True only when both the engine and the schema module are loaded.
bool TL__is_initialized() { return g_engine != nullptr && g_schema != nullptr; }
