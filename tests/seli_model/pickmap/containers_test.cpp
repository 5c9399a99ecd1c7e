// Selection containers in the walk: the last registered for a kind acts,
// what it collects still goes to the candidate test, its hits of a point
// pick join the candidates after its finish procedure heard them, and an
// area pick hands it what its test accepts.
#include <vector>

#include "../sel_fixture.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr const char *MODEL = R"(part 1
view 1 0 0 100 100 work
object 10 type=3 box=1:10,10,12,12
object 11 type=3 box=1:11,10,13,12
object 20 type=5 box=1:60,60,62,62
)";

std::vector<tag_t> g_first, g_second;   // what each container collected
std::vector<int> g_finished;            // counts the finish procedures heard
bool collect_first(tag_t object, KVUI_selection_s *) {
  g_first.push_back(object);
  return true;
}
bool collect_second(tag_t object, KVUI_selection_s *) {
  g_second.push_back(object);
  return true;
}
bool accept_all(tag_t, KVUI_selection_s *) { return true; }
bool accept_11(tag_t object, KVUI_selection_s *) { return object == 11; }
void finish(int count, SEL_selected_object_s *[]) { g_finished.push_back(count); }

class ContainersTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    g_first.clear();
    g_second.clear();
    g_finished.clear();
    load(MODEL);
    start();
    SEL_set_defaults(&context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    const int types[] = {3, 5};
    SEL_enable_rm_types(&context_.filter, 2, types);
    context_.view = 1;
    SEL_set_ball(SEL_BALL_INCHES, 10 * DSS_ask_screen_inches_per_pixel()); // 5 view units
  }
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SelectionTest::TearDown();
  }
  std::vector<tag_t> nearest(double x, double y) {
    const double p[3] = {x, y, 0};
    SEL__nearest(p, &context_);
    return tags(&context_.q_cand_list);
  }

  KVUI_selection_s context_{};
};

TEST_F(ContainersTest, TheLastContainerRegisteredForAKindCollectsAndUnregisteringGivesTheTurnBack) {
  const int first = SEL_CON_register_ctx(3, 0, collect_first, nullptr, nullptr, nullptr);
  const int second = SEL_CON_register_ctx(3, 0, collect_second, nullptr, nullptr, nullptr);
  EXPECT_NE(first, second);
  nearest(11, 11);
  EXPECT_TRUE(g_first.empty());
  EXPECT_EQ(g_second.size(), 2u);
  SEL_CON_unregister_container_ctx(4711); // never handed out: nothing changes
  SEL_CON_unregister_container_ctx(second);
  g_second.clear();
  nearest(11, 11);
  EXPECT_EQ(g_first.size(), 2u);
  EXPECT_TRUE(g_second.empty());
}

TEST_F(ContainersTest, APointPickHandsEveryObjectToTheCandidateTestAndAddsTheContainersHits) {
  SEL_CON_register_ctx(3, 0, nullptr, accept_11, finish, nullptr);
  // Lines belong to the container: both lines the walk hands on are
  // marked, and both, within the pick radius, come as its hits after the
  // finish procedure; neither is a candidate of its own.
  EXPECT_EQ(nearest(11, 11), (std::vector<tag_t>{10, 11}));
  EXPECT_EQ(g_finished, (std::vector<int>{2}));
  EXPECT_TRUE(SEL_CON_mark_collected(10)) << "a container handles lines";
  EXPECT_FALSE(SEL_CON_mark_collected(20)) << "none handles arcs";
  EXPECT_FALSE(SEL_CON_is_collected(10, 3, 0)) << "the lists are emptied after the pick";
}

TEST_F(ContainersTest, AnAreaPickListsWhatTheContainersTestAccepts) {
  SEL_CON_register_ctx(3, 0, nullptr, accept_all, finish, nullptr);
  struct seen_s {
    std::vector<tag_t> listed;
  } seen;
  const double corners[2][3] = {{0, 0, 0}, {50, 50, 0}};
  const SEL__polygon_s polygon{corners, 2, 8};
  SEL__create_sel_test_data(&context_);
  SEL__poly_list(
      &polygon, &seen, &context_,
      [](SEL__pick_s *pick, tag_t object, tag_t) {
        static_cast<seen_s *>(pick->list_data)->listed.push_back(object);
        return true;
      },
      SEL__box_bounds_test);
  SEL__delete_sel_test_data(&context_);
  // Each line as a candidate, then again from the container at the end of
  // the cell.
  EXPECT_EQ(seen.listed, (std::vector<tag_t>{10, 11, 10, 11}));
  EXPECT_TRUE(g_finished.empty()) << "hits are reported by the nearest search only";
}
} // namespace
