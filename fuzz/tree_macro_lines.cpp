// CUSTOM 25 lines of a macro file read back on a live tree: the file is
// outside input, so no line may crash the reader or the players, and a
// line the reader refuses leaves the tree as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "kvui/base/test_hooks.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

// Name the application reports as its identifier and under which each input's tree is registered
// with the macro handler.
constexpr const char *TREE_NAME = "PARTS";
// Each pair is an item's text and its parent's text, with an empty parent meaning a root item; a
// parent must come earlier in the list, since fresh_tree searches only earlier entries.
constexpr const char *ITEMS[][2] = {{"Body", ""}, {"Block", "Body"}, {"Pin", "Body"}, {"Nut", "Pin"}, {"Datum", ""}};
constexpr std::size_t ITEM_COUNT = sizeof ITEMS / sizeof ITEMS[0];

// Made once per process by start; nodes and handler are reused by every input's tree.
struct session_s {
  TL_object_t application = 0;
  TL_object_t handler = 0;
  std::vector<TL_object_t> nodes; // made once, inserted into each input's tree
  TL_tree_list_s *tree = nullptr;
};

void require(bool ok) {
  if (!ok)
    __builtin_trap();
}

// The schemas are initialized before the two classes are derived from them; the fuzz node class
// refuses an empty edited text and accepts every drop.
session_s start() {
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {});
  Arborschema_initialize();
  TL_initialize();
  KVTL_init_schema();
  const OM_id_t schema = OM_ask_schema("KVTL");
  const OM_id_t app_class = OM_create_class(schema, "KVTL_fuzz_app", "KVTL_tree_list_application", 0);
  auto *app = static_cast<KVTL_app_ops_s *>(OM_init_class_descriptor(app_class, KVTL_tree_list_application_c, 0));
  app->Identifier = [](TL_object_t) { return TREE_NAME; };
  const OM_id_t node_class = OM_create_class(schema, "KVTL_fuzz_node", "KVTL_node", 0);
  auto *node = static_cast<KVTL_node_ops_s *>(OM_init_class_descriptor(node_class, KVTL_node_c, 0));
  node->OnEndEditText = [](TL_object_t, TL_tree_list_s *, TL_item_t, int, const char *text) {
    return TL_edit_answer_s{text[0] == '\0' ? TL_EDIT_REFUSED : TL_EDIT_YES, nullptr};
  };
  node->OnDrop = [](TL_object_t, TL_tree_list_s *, TL_item_t, int, const TL_drop_s *) { return true; };
  session_s s;
  s.application = OM_create_object_of_class(app_class);
  for (std::size_t i = 0; i < ITEM_COUNT; ++i)
    s.nodes.push_back(OM_create_object_of_class(node_class));
  // A throwaway tree yields the macro handler, which outlives it and is then shared by every fresh
  // tree.
  TL_tree_list_s *first = TL_create_tree();
  KVTL_set_macro_handler(first, s.application);
  s.handler = first->ops->get_macro_handler(first);
  TL_delete_tree(first);
  return s;
}

// The input's tree, as every input finds it.
TL_tree_list_s *fresh_tree(session_s &s) {
  TL_tree_list_s *tree = TL_create_tree();
  tree->ops->set_application(tree, s.application);
  tree->ops->set_macro_handler(tree, s.handler);
  tree->ops->add_column(tree, "Name", 100);
  tree->ops->add_column(tree, "Layer", 40);
  std::vector<TL_item_t> made;
  for (std::size_t i = 0; i < ITEM_COUNT; ++i) {
    TL_item_t parent = TL_ITEM_ROOT;
    // A duplicate name would pick its last earlier match, since the search does not stop at the
    // first.
    for (std::size_t p = 0; p < i; ++p)
      if (std::string(ITEMS[p][0]) == ITEMS[i][1])
        parent = made[p];
    made.push_back(tree->ops->insert_item(tree, parent, TL_ITEM_LAST, s.nodes[i]));
    tree->ops->set_text(tree, made.back(), 0, ITEMS[i][0]);
    tree->ops->set_text(tree, made.back(), 1, std::to_string(i).c_str());
    tree->ops->set_state(tree, made.back(), TL_check_state_bits(TL_CHECK_OFF), TL_STATE_CHECK_MASK);
  }
  // Registering under TREE_NAME lets lines naming that tree reach this one.
  const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(s.handler));
  ops->RegisterTree(s.handler, TREE_NAME, tree);
  return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  // Built on the first input only; later inputs reuse it.
  static session_s s = start();
  // Nothing held from the last input's pieces.
  if (const char *held = OM_ask_string(KVTL_get_macro(), ATT_current_macro_lin__KVTL7273); held != nullptr && *held)
    OM_set_string(KVTL_get_macro(), ATT_current_macro_lin__KVTL7273, "");
  // A new tree per input, deleted at the end, so no line's effect carries over.
  s.tree = fresh_tree(s);
  const std::string input(reinterpret_cast<const char *>(data), size);
  std::size_t at = 0;
  // Using <= yields a final line even when the input is empty or ends with a newline: "a\n" gives
  // "a " and then " ".
  while (at <= input.size()) {
    const std::size_t end = std::min(input.find('\n', at), input.size());
    // The macro engine hands a line over with one trailing blank.
    const std::string line = input.substr(at, end - at) + " ";
    at = end + 1;
    // Only refused lines are checked: their tree text must match this snapshot exactly.
    const std::vector<std::string> before = HL_arbor_lines(s.tree);
    if (!KVTL__read_custom_line(line.c_str(), nullptr))
      require(HL_arbor_lines(s.tree) == before);
  }
  TL_delete_tree(s.tree);
  fuzz::end_input();
  return 0;
}
