// Tree lists at the scale of a large model's navigator: nodes added with
// drawing held back, every item expanded and the tree drawn once, at 1,000
// and at 100,000 nodes; the cost per node should stay flat ("growth").
// And a macro at that scale: a select of the last of 100,000 siblings
// recorded and its line played back costs what it costs among 1,000
// ("ratio", the large tree's cost per act over the small one's).
#include <benchmark/benchmark.h>

#include <string>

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

void BM_FillExpandDraw(benchmark::State &state) {
  kvui_test_reset_session();
  HL_install();
  Arborschema_initialize();
  TL_initialize();
  KVTL_init_schema();
  bench::hold_heap(std::size_t{256} << 20);
  bench::growth(state, 1000, 100000, fill_expand_draw);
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
  const recorded_tree_s small = recorded_tree(app_class, 1000);
  const recorded_tree_s large = recorded_tree(app_class, 100000);
  // The lines of the name go to the handler that registered it last.
  const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(small.handler));
  bench::paired(
      state, MACRO_ACTS,
      [&] {
        ops->RegisterTree(large.handler, "NAVIGATOR", large.tree);
        select_and_replay(large);
      },
      [&] {
        ops->RegisterTree(small.handler, "NAVIGATOR", small.tree);
        select_and_replay(small);
      });
}
BENCHMARK(BM_RecordAndReplayLastSibling)->Unit(benchmark::kMillisecond);

} // namespace
