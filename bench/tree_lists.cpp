// Tree lists at the scale of a large model's navigator: nodes added with
// drawing held back, every item expanded and the tree drawn once, at 1,000
// and at 100,000 nodes; the cost per node should stay flat ("growth").
#include <benchmark/benchmark.h>

#include <string>

#include "basesvc/memory/om.h"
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

} // namespace
