// Tree lists at the scale of a large model's navigator: nodes added with
// drawing held back, every item expanded and the tree drawn once, at 1,000
// and at 100,000 nodes, beside a plain vector of nodes filled, expanded
// and turned into the same lines ("ratio"); the cost per node should stay
// flat ("growth").
// And a macro at that scale: a select of the last of 100,000 siblings
// recorded and its line played back costs what it costs among 1,000
// ("growth", the large tree's cost per act over the small one's), beside a
// plain record and replay that writes the item's index and reads it back
// into a vector of the items ("ratio").
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "kvui/base/test_hooks.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "session_reset.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

constexpr int ROOTS = 10; // the nodes hang below ten root items
constexpr int SMALL = 1000, LARGE = 100000;

// Fills a tree of n nodes as an application does, expands all, lets the
// event loop draw it, and takes it away again.
void fill_expand_draw(int n) {
  TL_tree_list_s *tree = TL_create_tree();
  tree->ops->add_column(tree, "Name", 150);
  tree->ops->add_column(tree, "Type", 80);
  KVTL_prevent_redraw(tree);
  TL_item_t roots[ROOTS];
  for (int r = 0; r < ROOTS; ++r) {
    roots[r] = tree->ops->insert_item(tree, TL_ITEM_ROOT, TL_ITEM_LAST, OM_create_object_of_class(KVTL_node_c));
    tree->ops->set_text(tree, roots[r], 0, ("Group " + std::to_string(r)).c_str());
  }
  for (int i = ROOTS; i < n; ++i) {
    const TL_item_t item =
        tree->ops->insert_item(tree, roots[i % ROOTS], TL_ITEM_LAST, OM_create_object_of_class(KVTL_node_c));
    tree->ops->set_text(tree, item, 0, ("Feature " + std::to_string(i)).c_str());
    tree->ops->set_text(tree, item, 1, "Extrude");
  }
  for (TL_item_t item = tree->ops->first_root(tree); item != TL_NULL_ITEM; item = tree->ops->next_sibling(tree, item))
    tree->ops->expand(tree, item, TL_EXPAND);
  HL_queue_wait(1);
  HL_run_pending();
  benchmark::DoNotOptimize(HL_arbor_lines(tree).size());
  TL_delete_tree(tree);
}

// The plain fill: nodes in a vector, each root's children listed, every
// root expanded, and the shown lines made from them.
struct plain_node_s {
  std::string name, type;
  bool expanded = false;
};
void plain_fill_expand_draw(int n) {
  std::vector<plain_node_s> nodes;
  std::vector<std::vector<int>> children(ROOTS);
  for (int r = 0; r < ROOTS; ++r)
    nodes.push_back({"Group " + std::to_string(r), "", false});
  for (int i = ROOTS; i < n; ++i) {
    children[i % ROOTS].push_back(static_cast<int>(nodes.size()));
    nodes.push_back({"Feature " + std::to_string(i), "Extrude", false});
  }
  for (int r = 0; r < ROOTS; ++r)
    nodes[r].expanded = true;
  std::vector<std::string> lines;
  for (int r = 0; r < ROOTS; ++r) {
    lines.push_back(nodes[r].name);
    if (nodes[r].expanded)
      for (int child : children[r])
        lines.push_back("  " + nodes[child].name + "\t" + nodes[child].type);
  }
  benchmark::DoNotOptimize(lines.size());
}

void BM_FillExpandDraw(benchmark::State &state) {
  kvui_test_reset_session();
  HL_install();
  Arborschema_initialize();
  TL_initialize();
  KVTL_init_schema();
  bench::hold_heap(std::size_t{256} << 20);
  bench::paired_growth(state, SMALL, LARGE, fill_expand_draw, plain_fill_expand_draw);
}
BENCHMARK(BM_FillExpandDraw)->Unit(benchmark::kMillisecond);

constexpr int MACRO_ACTS = 200; // select-and-replay acts per batch

// A recorded tree of n root items, named for the macro lines.
struct recorded_tree_s {
  TL_tree_list_s *tree = nullptr;
  TL_object_t handler = 0;
  TL_item_t last = TL_NULL_ITEM;
  std::string line; // the last item's select, as the macro file holds it
};

recorded_tree_s recorded_tree(OM_id_t app_class, int n) {
  recorded_tree_s made;
  const TL_object_t app = OM_create_object_of_class(app_class);
  made.tree = TL_create_tree();
  made.tree->ops->set_application(made.tree, app);
  made.tree->ops->add_column(made.tree, "Name", 150);
  for (int i = 0; i < n; ++i) {
    made.last = made.tree->ops->insert_item(made.tree, TL_ITEM_ROOT, TL_ITEM_LAST, OM_create_object_of_class(KVTL_node_c));
    made.tree->ops->set_text(made.tree, made.last, 0, ("Feature " + std::to_string(i)).c_str());
  }
  KVTL_set_macro_handler(made.tree, app);
  made.handler = made.tree->ops->get_macro_handler(made.tree);
  made.line = "NAVIGATOR * TL_SELECT * (" + std::to_string(n) + ") * 0 * 0 ";
  return made;
}

// The user selects the last item (the engine reports it to the handler,
// which writes its line), then the line is read back and played.
void select_and_replay(const recorded_tree_s &t) {
  const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(t.handler));
  for (int i = 0; i < MACRO_ACTS; ++i) {
    ops->engine.RecordEvent(t.handler, TL_MACRO_SELECT, t.tree, t.last, 0, "0");
    benchmark::DoNotOptimize(KVTL__read_custom_line(t.line.c_str(), nullptr));
  }
}

// The plain macro: items in a vector; the select of the last writes its
// 1-based index in the same line, and the replay reads the index back and
// finds the item by it.
struct plain_item_s {
  std::string name;
  bool selected = false;
};
std::vector<plain_item_s> plain_items(int n) {
  std::vector<plain_item_s> items;
  for (int i = 0; i < n; ++i)
    items.push_back({"Feature " + std::to_string(i)});
  return items;
}
int plain_select_and_replay(std::vector<plain_item_s> &items) {
  int found = 0;
  for (int i = 0; i < MACRO_ACTS; ++i) {
    const std::size_t last = items.size() - 1;
    items[last].selected = true;
    const std::string line = "NAVIGATOR * TL_SELECT * (" + std::to_string(last + 1) + ") * 0 * 0 ";
    const std::size_t open = line.find('(');
    int index = 0;
    std::from_chars(line.data() + open + 1, line.data() + line.size(), index);
    items[static_cast<std::size_t>(index) - 1].selected = true;
    found = index;
  }
  return found;
}

void BM_RecordAndReplayLastSibling(benchmark::State &state) {
  kvui_test_reset_session();
  HL_install();
  Arborschema_initialize();
  TL_initialize();
  KVTL_init_schema();
  // The framework may run the case more than once in a process.
  OM_id_t app_class = OM_special_lookup_class("KVTL_bench_app");
  if (app_class == OM_NULL_ID)
    app_class = OM_create_class(OM_ask_schema("KVTL"), "KVTL_bench_app", "KVTL_tree_list_application", 0);
  auto *app = static_cast<KVTL_app_ops_s *>(OM_init_class_descriptor(app_class, KVTL_tree_list_application_c, 0));
  app->Identifier = [](TL_object_t) { return "NAVIGATOR"; };
  const recorded_tree_s small = recorded_tree(app_class, SMALL);
  const recorded_tree_s large = recorded_tree(app_class, LARGE);
  // The lines of the name go to the handler that registered it last.
  const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(small.handler));
  std::vector<plain_item_s> small_items = plain_items(SMALL), large_items = plain_items(LARGE);
  bench::paired_growth_of(
      state, SMALL, LARGE, [](int) { return MACRO_ACTS; },
      [&](int n) {
        const recorded_tree_s &t = n == SMALL ? small : large;
        ops->RegisterTree(t.handler, "NAVIGATOR", t.tree);
        select_and_replay(t);
      },
      [&](int n) {
        if (plain_select_and_replay(n == SMALL ? small_items : large_items) != n)
          state.SkipWithError("the plain replay found another item");
      });
}
BENCHMARK(BM_RecordAndReplayLastSibling)->Unit(benchmark::kMillisecond);

} // namespace
