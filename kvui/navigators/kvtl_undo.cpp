// Trees in dialogs under undo: the trees dialogs made and those undo took
// back, so that an undo neither leaves a dialog item holding a tree that
// went with it nor forgets one that was removed; and the trees' part of
// every undo: drawing held back while it runs, no item left selected or
// highlighted after one to a mark the user does not see.
#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include <kvui/kvtl.h>

namespace {

constexpr const char *NOT_IN_LIST = "Removing tree &%p not in list &%p";
constexpr const char *RAISED = "Error %d raised while the trees took part in an undo";
constexpr std::uint32_t CLEARED_AFTER_UNDO = TL_STATE_SELECTED | TL_STATE_HIGHLIGHTED;

struct state_s {
  std::vector<TL_tree_list_s *> created; // made in dialogs and not removed
  std::vector<TL_tree_list_s *> removed; // removed, as undo handlers reported
};
state_s s;
const kvui::session_registration reg{"tree lists in dialogs", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The undo's record of a tree made for a dialog item.
struct creation_s {
  TL_tree_list_s *tree;
  TL_tree_list_s **field;
};
struct removal_s {
  TL_tree_list_s *tree;
};

bool take_out(std::vector<TL_tree_list_s *> &list, const TL_tree_list_s *tree) {
  const auto found = std::find(list.begin(), list.end(), tree);
  if (found == list.end())
    return false;
  list.erase(found);
  return true;
}

bool listed(const std::vector<TL_tree_list_s *> &list, const TL_tree_list_s *tree) {
  return std::find(list.begin(), list.end(), tree) != list.end();
}

// Undo takes the making back: a tree still in its item leaves it (and the
// list of the dialogs' trees); one removed since is no longer removed.
void creation_undone(void *record) {
  const auto *made = static_cast<const creation_s *>(record);
  if (take_out(s.created, made->tree)) {
    if (made->field != nullptr)
      *made->field = nullptr;
  } else {
    take_out(s.removed, made->tree);
  }
}

void removal_undone(void *record) { s.removed.push_back(static_cast<const removal_s *>(record)->tree); }

// Runs `work` for the undo logging: an error raised inside is reported and,
// in checking runs, raised again.
template <typename Work> void logging(Work work) {
  try {
    work();
  } catch (const ERROR_exception_s &error) {
    kvui::report(std::source_location::current(), RAISED, error.code());
    if (kvui::checking())
      throw;
  }
}

template <typename Fn> void for_all_trees(Fn fn) {
  int count = 0;
  TL_tree_list_s **trees = nullptr;
  TL_list_trees(&count, &trees);
  for (int i = 0; i < count; ++i)
    if (trees[i] != nullptr && trees[i]->ops != nullptr)
      fn(trees[i]);
  SM_free(trees);
}

void before_undo() {
  logging([] { for_all_trees(KVTL_prevent_redraw); });
}

// Every item of the tree, parents before children, siblings in order.
void clear_selection(TL_tree_list_s *tree) {
  std::vector<TL_item_t> pending{tree->ops->first_root(tree)};
  while (!pending.empty()) {
    const TL_item_t item = pending.back();
    pending.pop_back();
    if (item == TL_NULL_ITEM)
      continue;
    tree->ops->set_state(tree, item, 0, CLEARED_AFTER_UNDO);
    pending.push_back(tree->ops->next_sibling(tree, item));
    pending.push_back(tree->ops->first_child(tree, item));
  }
}

void after_undo(UNDO_mark_t mark) {
  logging([mark] {
    if (UNDO_KV_ask_mark_visibility(mark) == UNDO_KV_VISIBLE)
      return;
    for_all_trees([](TL_tree_list_s *tree) {
      if (!listed(s.removed, tree))
        clear_selection(tree);
    });
  });
}

} // namespace

void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle) {
  if (tree == nullptr)
    return;
  auto *record = static_cast<creation_s *>(SM_alloc_persistent(sizeof(creation_s)));
  *record = creation_s{tree, handle};
  UNDO_set_handler(creation_undone, record);
  s.created.push_back(tree);
}

void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree) {
  if (!take_out(s.created, tree)) {
    kvui::report(std::source_location::current(), NOT_IN_LIST, static_cast<void *>(tree),
                 static_cast<void *>(s.created.data()));
    return;
  }
  auto *record = static_cast<removal_s *>(SM_alloc_persistent(sizeof(removal_s)));
  *record = removal_s{tree};
  UNDO_set_handler(removal_undone, record);
}

void KVTL_undo_log_module() {
  UNDO_KV_init_log_fns(before_undo, after_undo);
  UNDO_KV_log_on();
}

int KVTL__ask_num_dialog_trees() { return static_cast<int>(s.created.size()); }
