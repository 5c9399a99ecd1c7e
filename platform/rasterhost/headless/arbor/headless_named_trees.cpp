// Trees of dialogs that a person reaches by name (the dialog's tree of a
// wizard, say), as navigator windows' trees are reached by their titles.
#include <map>
#include <string>

#include "headless/headless_arbor_engine.h"

namespace {

struct state_s {
  std::map<std::string, TL_tree_list_s *> trees;
};
state_s s;

} // namespace

void HL_arbor_name_tree(TL_tree_list_s *tree, const std::string &name) {
  if (tree == nullptr)
    s.trees.erase(name);
  else
    s.trees[name] = tree;
}

TL_tree_list_s *HL_arbor_named_tree(const std::string &name) {
  const auto found = s.trees.find(name);
  if (found == s.trees.end())
    return nullptr;
  if (!HL_arbor_tree_is_live(found->second)) {
    s.trees.erase(found);
    return nullptr;
  }
  return found->second;
}

void HL_arbor_forget_named_trees() { s.trees.clear(); }
