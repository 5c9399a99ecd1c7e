// Stands in for the tree-list engine until it is built: the least of what
// dialog items call on it. Trees keep what they are told (parent, geometry,
// shown, the owner request), and the trees dialogs hold are recorded.
#include <kvui/kvtl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"

struct TL_tree_list_s {
  int serial;
  TL__tree_state_s state;
  std::map<int, void *> requests;
};

namespace {

struct DialogTree {
  const TL_tree_list_s *tree;
  TL_tree_list_s **handle;
};

struct state_s {
  std::map<const TL_tree_list_s *, std::unique_ptr<TL_tree_list_s>> trees;
  std::vector<DialogTree> dialog_trees;
  int next_serial = 1;
  bool engine_started = false;
  bool schema_started = false;
  TL_event_handler_t handler = nullptr;
};
state_s s;

TL_tree_list_s *live(const TL_tree_list_s *tree) {
  auto found = s.trees.find(tree);
  return found == s.trees.end() ? nullptr : found->second.get();
}

} // namespace

void TL_set_event_handler(TL_event_handler_t handler) {
  if (ERROR_check(s.engine_started, "arborlist != NULL"))
    s.handler = handler;
}

void TL_raise_event(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
  if (event == nullptr)
    return;
  if (s.handler != nullptr) {
    s.handler(event, engine, completion);
    return;
  }
  if (engine != nullptr)
    engine(event);
  if (completion != nullptr)
    completion(event);
}

void Arborschema_initialize() { s.schema_started = true; }
void TL_initialize() { s.engine_started = true; }

TL_tree_list_s *TL_create_tree() {
  auto tree = std::make_unique<TL_tree_list_s>(TL_tree_list_s{s.next_serial++, {}, {}});
  TL_tree_list_s *made = tree.get();
  s.trees.emplace(made, std::move(tree));
  return made;
}

void TL_delete_tree(TL_tree_list_s *tree) {
  s.trees.erase(tree);
}

void TL_tree_set_parent(TL_tree_list_s *tree, void *parent) {
  if (TL_tree_list_s *t = live(tree))
    t->state.parent = parent;
}

void TL_tree_set_geometry(TL_tree_list_s *tree, int x, int y, int width, int height) {
  if (TL_tree_list_s *t = live(tree)) {
    t->state.x = x;
    t->state.y = y;
    t->state.width = width;
    t->state.height = height;
  }
}

void TL_tree_show(TL_tree_list_s *tree) {
  if (TL_tree_list_s *t = live(tree))
    t->state.shown = true;
}

void *TL_tree_request(TL_tree_list_s *tree, int request, void *value) {
  TL_tree_list_s *t = live(tree);
  if (t == nullptr)
    return nullptr;
  t->requests[request] = value;
  return value;
}

void *TL_tree_ask_request(TL_tree_list_s *tree, int request) {
  TL_tree_list_s *t = live(tree);
  if (t == nullptr)
    return nullptr;
  auto found = t->requests.find(request);
  return found == t->requests.end() ? nullptr : found->second;
}

void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle) {
  if (tree)
    s.dialog_trees.push_back({tree, handle});
}

void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree) {
  std::erase_if(s.dialog_trees, [tree](const DialogTree &d) { return d.tree == tree; });
}

int TL__ask_num_trees() { return static_cast<int>(s.trees.size()); }

int KVTL__ask_num_dialog_trees() { return static_cast<int>(s.dialog_trees.size()); }

bool TL__ask_tree_state(const TL_tree_list_s *tree, TL__tree_state_s *state) {
  const TL_tree_list_s *t = live(tree);
  if (t == nullptr || state == nullptr)
    return false;
  *state = t->state;
  return true;
}

bool TL__is_initialized() { return s.engine_started && s.schema_started; }

namespace {
const kvui::session_registration reg{"tree lists", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};
} // namespace
