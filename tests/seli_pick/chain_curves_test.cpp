// Chains of curves: the chain kinds, the member each chain method takes at
// a branch, and whole chains from a picked start to an end, round a loop
// or as far as the curves connect.
#include <cmath>

#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

// Start line 10 runs along +X to the branch point (100, 0). There: 11 turns
// left, 12 turns right by 45 degrees, 13 runs straight on, 14 leaves the
// work plane (it would turn most to the left), 15 is a solid edge running
// straight on like 13 (shorter), 16 runs straight on but backwards (it starts at
// 200, 0). Apart: a square 20..23 (closed loop), line 30 touching nothing,
// arc 40 (a quarter circle from (500, 0) to (400, 100)), line 41 from the
// arc's end.
constexpr const char *CHAIN_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 line=0,0,0,100,0,0
object 11 type=3 line=100,0,0,100,100,0
object 12 type=3 line=100,0,0,150,-50,0
object 13 type=3 line=100,0,0,200,0,0
object 14 type=3 line=100,0,0,100,50,50
object 15 type=70 subtype=3 form=3 line=100,0,0,180,0,0
object 20 type=3 line=600,0,0,700,0,0
object 21 type=3 line=700,0,0,700,100,0
object 22 type=3 line=700,100,0,600,100,0
object 23 type=3 line=600,100,0,600,0,0
object 30 type=3 line=300,300,0,350,300,0
object 40 type=5 arc=0,1.5707963267948966,400,0,0,100
object 41 type=3 line=400,100,0,400,200,0
)";

// Each test starts from CHAIN_MODEL loaded and started, with a selection context of its own. The
// fixture frees that context after its lists, so every row's picks and selections begin empty.
class ChainTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(CHAIN_MODEL);
    start();
    // The context is allocated with SM_calloc_persistent and must outlive the whole test. TearDown
    // releases it only after SEL__free_context_lists has freed the lists it owns.
    ctx_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(ctx_, 1u << SELECT_SINGLE, 0, nullptr, nullptr, nullptr);
    // Only entity types 3 and 5 pass the filter. Those are the types the model's lines and arc are
    // written with.
    const int curves[] = {3, 5};
    SEL_enable_rm_types(&ctx_->filter, 2, curves);
    // View 1 is the model's only view, so both view fields name it.
    ctx_->view = ctx_->objView = 1;
  }
  void TearDown() override {
    SEL__free_context_lists(ctx_);
    SM_free(ctx_);
    SelectionTest::TearDown();
  }
  // A full record of `tag`. Both the chain's start and its end object are passed in this form.
  SEL_selected_object_s record(tag_t tag) {
    SEL_selected_object_s r{};
    SEL_initialize_selected_object_full(&r, tag);
    return r;
  }
  // Chains from `start` picked near (x, y) to `end` (0: none).
  int chain(int method, tag_t start, double x, double y, tag_t end, int *count) {
    ctx_->point[0] = x;
    ctx_->point[1] = y;
    const SEL_selected_object_s s = record(start);
    const SEL_selected_object_s e = record(end);
    // The tolerance is fixed at 0.01. An end tag of 0 becomes a null end record, which means the
    // chain has no end object.
    return SEL__chain_curves(method, 0.01, &s, start, end != 0 ? &e : nullptr, ctx_, count);
  }
  std::vector<tag_t> selected() { return tags(&ctx_->selected_list); }
  KVUI_selection_s *ctx_ = nullptr;
};

TEST_F(ChainTest, EachMethodTakesItsMemberAtABranch) {
  struct row_s {
    int method;
    int preference;
    tag_t target;
    tag_t expected;
    const char *why;
  } rows[] = {
      {SEL_CHAIN_SIMPLE, 1, 0, 13, "the straightest; of 13 and the edge 15 the wire, as the start is one"},
      {SEL_CHAIN_SIMPLE, 2, 0, 15, "an edge start prefers the equally straight edge"},
      {SEL_CHAIN_SIMPLE, 1, 11, 11, "the target is taken as soon as it touches"},
      {SEL_CHAIN_WCS, 1, 0, 11, "the first connected curve on the work plane"},
      {SEL_CHAIN_WCS_LEFT, 1, 0, 11, "a right angle to the left; 14 leaves the plane"},
      {SEL_CHAIN_WCS_RIGHT, 1, 0, 12, "the one turning right"},
  };
  for (const row_s &row : rows) {
    SEL__chain_step_s step{};
    step.end_point[0] = 100;
    step.end_direction[0] = 7; // need not be unit length
    step.tolerance = 0.01;
    step.context = ctx_;
    step.previous = 10;
    step.view = 1;
    step.method = row.method;
    step.kind_preference = row.preference;
    ASSERT_TRUE(SEL__next_in_chain(ctx_, &step, row.target)) << row.why;
    EXPECT_EQ(step.found.eid, row.expected) << row.why;
    EXPECT_EQ(step.end_coincident, 1) << row.why;
    EXPECT_EQ(ctx_->options_mask & (1u << 3), 0u) << "the chaining mark is cleared";
  }
}

// The older entry takes every argument by pointer. The end is six values: the point (100, 0, 0),
// then the direction (1, 0, 0).
TEST_F(ChainTest, TheOlderEntryReturnsTheFarEndReversedForABackwardMember) {
  // With 13 and 15 gone, the only straight continuation is 16, which is stored from (200, 0) back
  // to (100, 0).
  MODEL_delete_object(13);
  MODEL_delete_object(15);
  ASSERT_TRUE(MODEL_add_object_line("16 type=3 line=200,0,0,100,0,0", nullptr));
  const int view = 1, mask = 0, method = SEL_CHAIN_SIMPLE;
  const double tolerance = 0.01;
  const tag_t previous = 10;
  const double end[6] = {100, 0, 0, 1, 0, 0};
  int coincident = -1;
  tag_t next = 99;
  double far_end[6] = {};
  double parameters[2] = {};
  EXPECT_EQ(sel_ftn_next_in_chain(&view, &mask, &method, &tolerance, &previous, end, &coincident, &next,
                                  far_end, parameters),
            16u);
  EXPECT_EQ(next, 16u);
  EXPECT_EQ(coincident, 1);
  EXPECT_DOUBLE_EQ(far_end[0], 200);
  EXPECT_DOUBLE_EQ(far_end[3], 100) << "the direction of travel, not the curve's own";
  EXPECT_EQ(parameters[0], 1) << "it meets the chain at its end";
  EXPECT_EQ(parameters[1], 0);

  // No curve has an end near (900, 900), so no member is found. The outputs are reset to NULL_TAG
  // and 0.
  const double nowhere[6] = {900, 900, 0, 1, 0, 0};
  EXPECT_EQ(sel_ftn_next_in_chain(&view, &mask, &method, &tolerance, &previous, nowhere, &coincident,
                                  &next, far_end, parameters),
            NULL_TAG);
  EXPECT_EQ(next, NULL_TAG);
  EXPECT_EQ(coincident, 0);
}

// Each chain after the first begins on an emptied selected list, cleared with SEL_free_list.
TEST_F(ChainTest, AChainGrowsFromTheEndNearestThePickToTheEndObject) {
  int count = -1;
  EXPECT_EQ(chain(SEL_CHAIN_WCS_LEFT, 40, 420, 95, 0, &count), SEL_CHAIN_CHAINED);
  EXPECT_EQ(selected(), (std::vector<tag_t>{41})) << "the arc's end at (400, 100) is nearer the pick";
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(ES_is_highlit(41));

  SEL_free_list(&ctx_->selected_list, true);
  EXPECT_EQ(chain(SEL_CHAIN_SIMPLE, 10, 90, 0, 23 /* not on this chain */, &count), SEL_CHAIN_CHAINED);
  EXPECT_EQ(selected(), (std::vector<tag_t>{13})) << "straight on, then nothing connects";

  SEL_free_list(&ctx_->selected_list, true);
  // End object 12 touches the branch point, so the chain takes it at once instead of going
  // straight on to 13.
  EXPECT_EQ(chain(SEL_CHAIN_SIMPLE, 10, 90, 0, 12, &count), SEL_CHAIN_CHAINED);
  EXPECT_EQ(selected(), (std::vector<tag_t>{12})) << "the end object is appended once, last";
  EXPECT_EQ(count, 1);

  SEL_free_list(&ctx_->selected_list, true);
  // The pick at (5, 0) picks the end at (0, 0). No other curve has an end there.
  EXPECT_EQ(chain(SEL_CHAIN_SIMPLE, 10, 5, 0, 0, &count), SEL_CHAIN_NONE_CHAINED)
      << "nothing meets the start's other end";
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(selected().empty());
}

// A chain reads its view through an index made for the walk; among equally
// straight continuations of every size (one far wider than the rest) it
// must take the one a step that walks the pick map itself takes.
TEST_F(ChainTest, AChainTakesTheContinuationAStepOfItsOwnTakes) {
  // These three extra lines all run straight on from the branch point, like 13. 19 reaches 100000,
  // so its extent dwarfs the others.
  for (const char *line : {"17 type=3 line=100,0,0,300,0,0", "18 type=3 line=100,0,0,150,0,0",
                           "19 type=3 line=100,0,0,100000,0,0"})
    ASSERT_TRUE(MODEL_add_object_line(line, nullptr)) << line;
  SEL__chain_step_s step{};
  step.end_point[0] = 100;
  step.end_direction[0] = 1;
  step.tolerance = 0.01;
  step.context = ctx_;
  step.previous = 10;
  step.view = 1;
  step.method = SEL_CHAIN_SIMPLE;
  step.kind_preference = 1;
  // A single step taken with method SEL_CHAIN_SIMPLE and preference 1. The whole chain below must
  // open with the same member.
  ASSERT_TRUE(SEL__next_in_chain(ctx_, &step, 0));
  int count = -1;
  EXPECT_EQ(chain(SEL_CHAIN_SIMPLE, 10, 90, 0, 0, &count), SEL_CHAIN_CHAINED);
  ASSERT_FALSE(selected().empty());
  EXPECT_EQ(selected().front(), step.found.eid);
}

TEST_F(ChainTest, AClosedLoopEndsWhereItCloses) {
  int count = -1;
  // The pick at (690, 0) leaves 20 by (700, 0). The walk then goes round 21, 22 and 23 and arrives
  // back at 20's start.
  EXPECT_EQ(chain(SEL_CHAIN_SIMPLE, 20, 690, 0, 0, &count), SEL_CHAIN_CHAINED);
  EXPECT_EQ(selected(), (std::vector<tag_t>{21, 22, 23})) << "the start is not added again";
  EXPECT_EQ(count, 3);

  SEL_free_list(&ctx_->selected_list, true);
  EXPECT_EQ(chain(SEL_CHAIN_WCS, 20, 690, 0, 30, &count), SEL_CHAIN_CHAINED)
      << "an end object off the loop: the walk stops when it comes round";
  EXPECT_EQ(selected(), (std::vector<tag_t>{21, 22, 23}));
  EXPECT_EQ(count, 3);
}

// The rows cover three things. First, the kind a record chains as under each chain type. Second,
// whether a start off the work plane is accepted. Third, whether the filter permits chaining at
// all.
TEST_F(ChainTest, KindsStartsAndFilters) {
  struct row_s {
    tag_t tag;
    int chain_type;
    bool allow_subtype_0;
    int expected;
  } rows[] = {
      {10, SEL_CHAIN_TYPE_ANY, false, SEL_CHAIN_KIND_CURVE},
      {15, SEL_CHAIN_TYPE_ANY, false, SEL_CHAIN_KIND_EDGE},
      {15, SEL_CHAIN_TYPE_CURVES, false, SEL_CHAIN_KIND_CURVE},
      {10, SEL_CHAIN_TYPE_EDGES, false, SEL_CHAIN_KIND_NONE},
      {15, SEL_CHAIN_TYPE_EDGES, false, SEL_CHAIN_KIND_EDGE},
      {10, 5, false, SEL_CHAIN_KIND_NONE},
  };
  for (const row_s &row : rows) {
    const SEL_selected_object_s r = record(row.tag);
    EXPECT_EQ(SEL_ask_chain_kind(&r, row.chain_type, row.allow_subtype_0), row.expected)
        << row.tag << " as type " << row.chain_type;
  }
  // This record is built by the fixture's object helper with 70 and 0, not read from the model.
  // That way allow_subtype_0 alone decides its kind.
  SEL_selected_object_s solid = object(15, 70, 0);
  EXPECT_EQ(SEL_ask_chain_kind(&solid, SEL_CHAIN_TYPE_ANY, false), SEL_CHAIN_KIND_NONE);
  EXPECT_EQ(SEL_ask_chain_kind(&solid, SEL_CHAIN_TYPE_ANY, true), SEL_CHAIN_KIND_EDGE);

  // 14 rises out of the work plane to z = 50. Only the plain method accepts it as a start.
  EXPECT_TRUE(SEL__chain_start_on_wcs(SEL_CHAIN_SIMPLE, 14));
  EXPECT_FALSE(SEL__chain_start_on_wcs(SEL_CHAIN_WCS, 14));
  EXPECT_TRUE(SEL__chain_start_on_wcs(SEL_CHAIN_WCS_RIGHT, 40));

  EXPECT_TRUE(SEL_filter_allows_chaining(ctx_));
  // With the filter cleared, neither curves nor edges can be picked. Enabling all edges below is
  // enough to allow chaining again.
  SEL_clear_filter(&ctx_->filter);
  EXPECT_FALSE(SEL_filter_allows_chaining(ctx_));
  SEL_enable_all_edges(&ctx_->filter, true);
  EXPECT_TRUE(SEL_filter_allows_chaining(ctx_)) << "solids with their edges";
}

} // namespace
