// The headless "KVArborList" table: navigator windows, each showing one
// tree-list application at a time, with a title, shown or hidden, and their
// settings kept in the registry under their title. A window shows a tree it
// made itself, or one its client made and handed it (SetCurrentTree): the
// window deletes only its own trees, the client's stay the client's.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "headless/headless_arbor_engine.h"
#include "winlayer/graphics/uip.h"
#include <kvui/kvtl.h>

namespace {

constexpr const char *NAVIGATORS_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\General\\Navigators\\";
constexpr const char *SHOWN_VALUE = "Shown";

struct window_s : KVTL_tree_list_manager_s {
  TL_object_t application = 0;
  TL_tree_list_s *tree = nullptr;
  std::string title;
  bool visible = true;
  // The trees of the other applications the window shows in turn.
  std::vector<std::pair<TL_object_t, TL_tree_list_s *>> other_trees;
  TL_tree_list_s *own_tree = nullptr; // made with the window
  // Every tree the window has shown, in the order first shown, with its
  // number: a tree its client deleted is known gone even when another
  // takes its place in memory.
  std::vector<std::pair<TL_tree_list_s *, int>> shown_trees;
};

bool still_there(const std::pair<TL_tree_list_s *, int> &shown) {
  return HL_arbor_tree_serial(shown.first) == shown.second;
}

std::vector<std::unique_ptr<window_s>> g_windows;

window_s *window_of(KVTL_tree_list_manager_s *manager) {
  for (const auto &w : g_windows)
    if (w.get() == manager)
      return w.get();
  return nullptr;
}

std::string key_of(const window_s &w) { return std::string(NAVIGATORS_KEY) + w.title + "\\"; }

// The window's own tree, the one made for the application it was made
// for, whichever tree it shows.
TL_tree_list_s *get_tree(KVTL_tree_list_manager_s *manager) {
  window_s *w = window_of(manager);
  return w != nullptr ? w->own_tree : nullptr;
}

void note_shown(window_s *w, TL_tree_list_s *tree) {
  std::erase_if(w->shown_trees, [](const auto &shown) { return !still_there(shown); });
  const int serial = HL_arbor_tree_serial(tree);
  if (serial != 0 && std::find(w->shown_trees.begin(), w->shown_trees.end(), std::pair{tree, serial}) ==
                         w->shown_trees.end())
    w->shown_trees.emplace_back(tree, serial);
}

// A tree handed back by its client is no longer the window's to show; its
// own tree is only lent.
void release_tree(KVTL_tree_list_manager_s *manager, TL_tree_list_s *tree) {
  window_s *w = window_of(manager);
  if (w == nullptr || tree == nullptr || tree == w->own_tree)
    return;
  std::erase_if(w->shown_trees, [tree](const auto &shown) { return shown.first == tree; });
  if (w->tree == tree) {
    w->tree = w->own_tree;
    note_shown(w, w->tree);
  }
}

void set_current_tree(KVTL_tree_list_manager_s *manager, TL_tree_list_s *tree) {
  if (window_s *w = window_of(manager)) {
    w->tree = tree;
    note_shown(w, tree);
  }
}

void set_visible(KVTL_tree_list_manager_s *manager, bool visible) {
  if (window_s *w = window_of(manager))
    w->visible = visible;
}

bool is_visible(KVTL_tree_list_manager_s *manager) {
  const window_s *w = window_of(manager);
  return w != nullptr && w->visible;
}

void close(KVTL_tree_list_manager_s *manager) {
  window_s *w = window_of(manager);
  if (w == nullptr)
    return;
  for (const auto &[application, tree] : w->other_trees)
    HL_arbor_delete_tree(tree);
  HL_arbor_delete_tree(w->own_tree);
  std::erase_if(g_windows, [w](const std::unique_ptr<window_s> &x) { return x.get() == w; });
}

void write_registry(KVTL_tree_list_manager_s *manager) {
  if (const window_s *w = window_of(manager); w != nullptr && !w->title.empty())
    REG_store_int(key_of(*w).c_str(), SHOWN_VALUE, w->visible ? 1 : 0);
}

void reset_registry(KVTL_tree_list_manager_s *manager) {
  if (const window_s *w = window_of(manager); w != nullptr && !w->title.empty())
    REG_delete_value(key_of(*w).c_str(), nullptr);
}

void set_window_title(KVTL_tree_list_manager_s *manager, const char *title) {
  window_s *w = window_of(manager);
  if (w == nullptr)
    return;
  w->title = title != nullptr ? title : "";
  int shown = 1;
  if (!w->title.empty() && REG_ask_int(key_of(*w).c_str(), SHOWN_VALUE, 1, &shown) == REG_OK)
    w->visible = shown != 0;
}

// The window made anew: a new tree for the same application.
void rebuild(KVTL_tree_list_manager_s *manager) {
  window_s *w = window_of(manager);
  if (w == nullptr)
    return;
  const bool own_shown = w->tree == w->own_tree;
  HL_arbor_delete_tree(w->own_tree);
  w->own_tree = HL_arbor_create_tree(w->application);
  if (own_shown) {
    w->tree = w->own_tree;
    note_shown(w, w->tree);
  }
}

TL_tree_list_s *get_tree_for(KVTL_tree_list_manager_s *manager, TL_object_t application) {
  window_s *w = window_of(manager);
  if (w == nullptr)
    return nullptr;
  if (application == w->application)
    return w->own_tree;
  for (const auto &[app, tree] : w->other_trees)
    if (app == application)
      return tree;
  w->other_trees.emplace_back(application, HL_arbor_create_tree(application));
  return w->other_trees.back().second;
}

const KVTL_manager_engine_ops_s g_ops{
    .GetTree = get_tree,
    .ReleaseTree = release_tree,
    .SetCurrentTree = set_current_tree,
    .SetVisible = set_visible,
    .IsVisible = is_visible,
    .Close = close,
    .WriteRegistry = write_registry,
    .ResetRegistry = reset_registry,
    .SetWindowTitle = set_window_title,
    .Rebuild = rebuild,
    .GetTreeFor = get_tree_for,
};

KVTL_tree_list_manager_s *create_manager(TL_object_t application) {
  auto w = std::make_unique<window_s>();
  w->ops = &g_ops;
  w->application = application;
  w->own_tree = w->tree = HL_arbor_create_tree(application);
  note_shown(w.get(), w->tree);
  g_windows.push_back(std::move(w));
  return g_windows.back().get();
}

void list_managers(int *count, KVTL_tree_list_manager_s ***managers) {
  *count = static_cast<int>(g_windows.size());
  *managers = nullptr;
  if (g_windows.empty())
    return;
  *managers = static_cast<KVTL_tree_list_manager_s **>(SM_alloc(g_windows.size() * sizeof(void *)));
  for (std::size_t i = 0; i < g_windows.size(); ++i)
    (*managers)[i] = g_windows[i].get();
}

KVTL_manager_table_s g_table{.create_manager = create_manager, .list_managers = list_managers};

} // namespace

void HL_install_navigator_windows() { UIP_register_interface(KVTL_MANAGER_TABLE, &g_table); }
void HL_reset_navigator_windows() { g_windows.clear(); }

std::vector<HL_navigator_window_s> HL_navigator_windows() {
  std::vector<HL_navigator_window_s> out;
  for (const auto &w : g_windows) {
    HL_navigator_window_s shown{w->title, w->visible, nullptr, w.get(), {}};
    for (const auto &held : w->shown_trees)
      if (still_there(held)) {
        shown.trees.push_back(held.first);
        if (held.first == w->tree)
          shown.tree = w->tree;
      }
    out.push_back(std::move(shown));
  }
  return out;
}
