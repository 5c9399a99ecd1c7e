// Stands in for the tree-list macros until they are built: a recorded tree
// gets a handler object, and the trees are known by name; nothing is
// written yet.
#include <map>
#include <string>

#include "basesvc/memory/om.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/kvtl_internal.h"

namespace {

struct state_s {
  std::map<std::string, TL_tree_list_s *> trees;
};
state_s s;
const kvui::session_registration reg{"tree-list macro handlers", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

TL_object_t KVTL__create_macro_handler() { return OM_create_object_of_class(KVTL_macro_handler_c); }

void KVTL__register_tree(TL_object_t, const char *name, TL_tree_list_s *tree) {
  if (name != nullptr)
    s.trees[name] = tree;
}

void KVTL__unregister_tree(TL_object_t, const char *name) {
  if (name != nullptr)
    s.trees.erase(name);
}
