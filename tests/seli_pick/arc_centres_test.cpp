// Arc-centre pick points: markers at the centres of round candidates and at
// sketch conics' anchors, a circular edge filed at its centre in the view's
// index and pick map while its centre shows, and its own entry put back
// when the centres are taken back.
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/hilite.h"
#include "rendersvc/dss.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/dss_xcb.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

// Edge 40: a circle of radius 10 about (510, 120); edge 41 a circle about
// (1e-11, 300) (its centre's x is stored as 0); arc 30; conic 50 of sketch
// 60 with its anchor at (700, 700).
constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 30 type=5 arc=0,3.14159,420,420,0,20 box=1:400,400,440,440
object 40 type=70 subtype=3 form=3002 arc=0,6.283185,510,120,0,10 box=1:500,110,520,130
object 41 type=70 subtype=3 form=3003 arc=0,6.283185,0.00000000001,300,0,10 box=1:-10,290,10,310
object 60 type=134 box=1:650,650,750,750
object 50 type=6 subtype=2 sketch=60 conic=0,3,0,690,690,0,20,10 anchor=700,700,0 box=1:680,680,720,720
)";

// Searches the pick-map cell tree depth first, checking a cell's own entries before each child's
// subtree, and returns true at the first entry equal to tag and false only once every cell has
// been checked.
bool filed_in_map(const SEL_idmap_cell_s *cell, tag_t tag) {
  for (int i = 0; i < cell->n_entries; ++i)
    if (cell->entries[i] == tag)
      return true;
  for (int i = 0; i < cell->n_children; ++i)
    if (filed_in_map(&cell->children[i], tag))
      return true;
  return false;
}

// Every test starts from MODEL in view 1, with the map rebuilt and a context that picks singly and
// has picking at arc centres switched on.
class ArcCentreTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(MODEL);
    start();
    // Interactive refresh is set up before the map is rebuilt and before anything is shown, so the
    // later refresh and marker checks have a display to work on.
    DSS_REFRSH_init_interactive();
    SEL_rebuild_map(1);
    // The context comes from persistent memory and is released in TearDown with SM_free, after its
    // lists are freed.
    ctx_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(ctx_, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
    SEL_set_select_arcs_at_center(ctx_, true);
    // Both views are set to 1, the view whose index index_box reads.
    ctx_->view = ctx_->objView = 1;
  }
  void TearDown() override {
    SEL__free_context_lists(ctx_);
    SM_free(ctx_);
    SelectionTest::TearDown();
  }
  // Fills the candidate with the object's full record and asks for its centre display, the same
  // call a pick would make.
  void show(tag_t object) {
    SEL_initialize_selected_object_full(&ctx_->candidate, object);
    SEL__display_arc_center(ctx_);
  }
  // Gives an empty vector when view 1's index has no record of the object, so a comparison against
  // four bounds then fails.
  std::vector<float> index_box(tag_t object) {
    DSS_IIF_record_s record{};
    if (!DSS_IIF_lookup_in_iif(1, object, &record))
      return {};
    return {record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]};
  }
  // Looks through the whole tree under the top cell that SEL_ask_top_cell_of_map returns for 0.
  bool in_map(tag_t object) { return filed_in_map(SEL_ask_top_cell_of_map(0), object); }
  KVUI_selection_s *ctx_ = nullptr;
};

// Arc 30 shown twice and conic 50 shown once give two markers, one per object. Arc 30 keeps its
// own box of 400 to 440 in the index.
TEST_F(ArcCentreTest, MarkersShowCentresAndAnchorsOncePerObjectAndView) {
  show(30);
  show(30);
  show(50);
  const std::vector<DSS_TEMP_marker_s> markers = DSS_TEMP_ask_markers();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].kind, 11);
  EXPECT_EQ(markers[0].point[0], 420);
  EXPECT_EQ(markers[0].point[1], 420);
  EXPECT_EQ(markers[1].kind, 52) << "a sketch conic shows its anchor";
  EXPECT_EQ(markers[1].point[0], 700);
  EXPECT_EQ(index_box(30), (std::vector<float>{400, 400, 440, 440})) << "only edges are filed at their centres";
}

// Edge 40 is filed as a zero-size box at its centre, (510, 120). Edge 41's centre x of 1e-11 is
// filed as 0. Erasing the centres removes only the markers; removing the edge centres puts each
// edge's own box back.
TEST_F(ArcCentreTest, AnEdgeIsFiledAtItsCentreUntilTheCentresAreTakenBack) {
  show(40);
  show(40); // replaced again at the centre, one marker
  EXPECT_EQ(DSS_TEMP_ask_markers().size(), 1u);
  EXPECT_EQ(index_box(40), (std::vector<float>{510, 120, 510, 120}));
  EXPECT_TRUE(in_map(40));
  show(41);
  EXPECT_EQ(index_box(41), (std::vector<float>{0, 300, 0, 300})) << "a tiny coordinate is kept as 0";

  SEL__erase_arc_centers();
  SEL__erase_arc_centers(); // harmless
  EXPECT_TRUE(DSS_TEMP_ask_markers().empty());
  EXPECT_EQ(index_box(40), (std::vector<float>{510, 120, 510, 120})) << "erasing leaves the entries";
  SEL__remove_edge_cntrs_from_map();
  EXPECT_EQ(index_box(40), (std::vector<float>{500, 110, 520, 130})) << "the edge's own box is back";
  EXPECT_EQ(index_box(41), (std::vector<float>{-10, 290, 10, 310}));
  EXPECT_TRUE(in_map(40)) << "and the rim is pickable again";
}

// A refresh clears the markers, restores edge 40's box and forgets that its centre was shown, so
// showing it again makes a new marker.
TEST_F(ArcCentreTest, TheRefreshTakesTheEdgeCentresBackAndForgetsThem) {
  show(40);
  DSS_REFRSH_refresh_display();
  EXPECT_TRUE(DSS_TEMP_ask_markers().empty());
  EXPECT_EQ(index_box(40), (std::vector<float>{500, 110, 520, 130}));
  show(40);
  EXPECT_EQ(DSS_TEMP_ask_markers().size(), 1u) << "a forgotten centre shows again";
  SEL_macro_remove_edge_cntrs();
  EXPECT_TRUE(DSS_TEMP_ask_markers().empty());
  EXPECT_EQ(index_box(40), (std::vector<float>{500, 110, 520, 130}));
}

// With centre picking off, show leaves no marker and the box unchanged.
TEST_F(ArcCentreTest, NothingShowsWhileTheContextDoesNotPickAtCentres) {
  SEL_set_select_arcs_at_center(ctx_, false);
  show(40);
  EXPECT_TRUE(DSS_TEMP_ask_markers().empty());
  EXPECT_EQ(index_box(40), (std::vector<float>{500, 110, 520, 130}));
}

} // namespace
