// Chain selection along connected curves, next-object selection and the
// best candidate at a point.
#include "basesvc/memory/sm.h"
#include "modeldoc/model/pick_records.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_pick.h>

namespace {

// Four lines end to end (100 to 103), an arc without end points (104),
// two solid edges end to end (110, 111) on a triangular sheet body (105,
// its face 106, closed by edge 112), and two lines lying over each other
// at (300, 300) (120 nearer than 121).
constexpr const char *CHAIN_SELECT_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 100 type=3 ends=0,0,100,0 box=1:0,0,100,1
object 101 type=3 ends=100,0,100,100 box=1:100,0,101,100
object 102 type=3 ends=100,100,0,100 box=1:0,100,100,101
object 103 type=3 ends=0,100,0,200 box=1:0,100,1,200
object 104 type=5 box=1:500,500,520,520
object 110 type=70 subtype=3 form=3 ends=600,0,700,0 box=1:600,0,700,1
object 111 type=70 subtype=3 form=3 ends=700,0,700,100 box=1:700,0,701,100
object 120 type=3 box=1:298,298,302,302
object 121 type=3 box=1:290,290,310,310
object 105 type=70 subtype=0 box=1:600,0,700,100
object 106 type=70 subtype=2 form=22
object 112 type=70 subtype=3 form=3 box=1:600,0,700,100
body 105 sheet
loop 106 105 600,0,0:110 700,0,0:111 700,100,0:112
)";

// Each test starts from the model above, loaded and started. It has a context of its own whose
// filter takes types 3 and 5 (the model's lines and its arc) and which looks at view 1, the
// model's only view.
class SelChainSelectTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(CHAIN_SELECT_MODEL);
    start();
    // The context comes zeroed from the persistent allocator, so the pointer stays at (0, 0) until
    // a test moves it. TearDown gives it back with SM_free after its lists.
    ctx_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    // The allowed gestures form a bit mask with one bit for SELECT_SINGLE and one for
    // SELECT_CHAIN.
    SEL_set_defaults(ctx_, (1u << SELECT_SINGLE) | (1u << SELECT_CHAIN), 0, nullptr, nullptr,
                     nullptr);
    const int curves[] = {3, 5};
    SEL_enable_rm_types(&ctx_->filter, 2, curves);
    SEL_enable_all_edges(&ctx_->filter, false);
    ctx_->view = 1;
  }
  void TearDown() override {
    // The lists are freed first, while the context that holds them still exists.
    SEL__free_context_lists(ctx_);
    SM_free(ctx_);
    SelectionTest::TearDown();
  }
  // The user picked `tag` with a single pick in view 1.
  void picked(tag_t tag) {
    // Besides adding the record, this sets the view and the previous gesture. Chaining refuses a
    // selection that came from a rectangle or from no view, as ChainingNeedsItsPreconditions
    // shows.
    SEL_selected_object_s record;
    SEL_initialize_selected_object_full(&record, tag);
    SEL_process_add_to_list(ctx_, &record, true);
    ctx_->last_sel_view = 1;
    ctx_->prev_g = SELECT_SINGLE;
  }
  // Only x and y move; z keeps the zero it was allocated with.
  void cursor_at(double x, double y) {
    ctx_->point[0] = x;
    ctx_->point[1] = y;
  }
  std::vector<tag_t> selected() { return tags(&ctx_->selected_list); }
  KVUI_selection_s *ctx_ = nullptr;
};

TEST_F(SelChainSelectTest, AChainRunsFromTheStartToTheEndPicked) {
  picked(100);
  cursor_at(60, 100.5); // on line 102, nearer the start's end at (100, 0)
  ctx_->last_g = PRE_SELECT; // the end was preselected on the pointer's way there
  ctx_->g = SELECT_CHAIN;
  ctx_->options_mask = SEL_OPT_HILITED_OK;
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 1);
  EXPECT_EQ(selected(), (std::vector<tag_t>{100, 101, 102}));
  EXPECT_TRUE(ES_is_highlit(102));
  EXPECT_EQ(ctx_->g, SELECT_CHAIN) << "the gesture is the caller's again";
  EXPECT_EQ(ctx_->options_mask, SEL_OPT_HILITED_OK) << "and so are the options";
  // After the chain, the context records view 1 as the view the objects came from.
  EXPECT_EQ(ctx_->objView, 1);
}

// The pointer is still at (0,0). Of 101's ends, (100,0) lies 100 away and (100,100) about 141
// away, so the chain runs from (100,0) onto 100 and ends at (0,0), where nothing else starts.
TEST_F(SelChainSelectTest, ACompleteChainGoesAsFarAsItConnects) {
  picked(101);
  ctx_->g = COMPLETE_CHAIN;
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 1);
  EXPECT_EQ(selected(), (std::vector<tag_t>{101, 100})) << "from the start's end nearest the pick";
  EXPECT_EQ(ctx_->g, SELECT_CHAIN);

  // The first chain is dropped so that the second starts from 110 alone.
  SEL_free_list(&ctx_->selected_list, true);
  picked(110);
  cursor_at(690, 5); // on the sheet, nearer the start's end at (700, 0)
  ctx_->g = COMPLETE_CHAIN;
  // (700,0) lies about 10 from the pointer and (600,0) about 90, so the chain starts at (700,0).
  // It takes 111 there and then 112, the edge that closes face 106's loop.
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 1);
  EXPECT_EQ(selected(), (std::vector<tag_t>{110, 111, 112})) << "edges chain round their face's loop";
  // 999 is no object of the model.
  EXPECT_TRUE(SEL__edge_visible_in_any_view(111));
  EXPECT_FALSE(SEL__edge_visible_in_any_view(999));
}

// A refused chain returns 7, or 4 for an arc the WCS method cannot chain. A search that finds no
// end returns 0, and success is 1, as the tests above show.
TEST_F(SelChainSelectTest, ChainingNeedsItsPreconditions) {
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 7) << "nothing selected";
  picked(104);
  // acom is shared, so the method is put back to simple before the next steps depend on it.
  acom.chain_method = SEL_CHAIN_WCS;
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 4) << "an arc not on the work plane";
  acom.chain_method = SEL_CHAIN_SIMPLE;
  SEL_free_list(&ctx_->selected_list, true);
  picked(100);
  ctx_->prev_g = SELECT_RECT;
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 7) << "a rectangle came before";
  ctx_->prev_g = SELECT_SINGLE;
  ctx_->last_sel_view = 0;
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 7) << "selected by name, not in a view";

  ctx_->last_sel_view = 1;
  ctx_->g = SELECT_CHAIN;
  cursor_at(900, 700); // nothing there
  // (900, 700) lies outside every box of the model.
  EXPECT_EQ(SEL_process_chain_selection(ctx_, true), 0);
  EXPECT_EQ(ctx_->g, SELECT_SINGLE) << "no end found: a single pick again";
  // The earlier selection is kept.
  EXPECT_EQ(selected(), (std::vector<tag_t>{100}));
}

// (300,300) lies inside both 120's box (298 to 302) and 121's box (290 to 310). The candidate
// search lists 120 first, and the next-object step adds 121, the one after the last selected.
TEST_F(SelChainSelectTest, NextObjectStepsPastTheLastSelected) {
  cursor_at(300, 300);
  SEL_list_s *candidates = nullptr;
  ASSERT_TRUE(SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, ctx_, &candidates));
  // GIT_process_selected_object fills ctx_->candidate from the first candidate, which is then
  // added as a user pick would be.
  GIT_process_selected_object(ctx_, &candidates->objs[0]);
  SEL_process_add_to_list(ctx_, &ctx_->candidate, true);
  EXPECT_EQ(selected(), (std::vector<tag_t>{120}));
  ctx_->options_mask = SEL_OPT_HILITED_OK; // the listed one would otherwise be refused anyway
  EXPECT_TRUE(SEL_process_next_object(ctx_));
  EXPECT_EQ(selected(), (std::vector<tag_t>{120, 121}));
  // The shared next-object counter is left at zero after the step, whether it found an object or
  // not.
  EXPECT_EQ(acom.next_object, 0u);
  cursor_at(900, 700);
  EXPECT_FALSE(SEL_process_next_object(ctx_));
  EXPECT_EQ(acom.next_object, 0u) << "found or not";
}

TEST_F(SelChainSelectTest, TheBestCandidateAtAPointForAFilter) {
  const double near_line[3] = {50, 2, 0};
  SEL_filter_s lines{};
  SEL_clear_filter(&lines);
  const int types[] = {3};
  SEL_enable_rm_types(&lines, 1, types);
  SEL_list_s *out = nullptr;
  EXPECT_EQ(SEL_find_cand_object(near_line, &lines, &out), 100u);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(tags(out), (std::vector<tag_t>{100}));
  // The caller owns the returned list: its items are freed and then the list itself.
  SEL_free_list(out, false);
  SM_free(out);

  SEL_filter_s faces{};
  SEL_clear_filter(&faces);
  SEL_enable_all_faces(&faces, true);
  // out still holds the freed pointer going in, so this check shows the call writes nullptr when
  // nothing matches.
  EXPECT_EQ(SEL_find_cand_object(near_line, &faces, &out), NULL_TAG);
  EXPECT_EQ(out, nullptr);
}

} // namespace
