// The nearest-object search: what a pick leaves in the candidate list and
// in what order, driven as the selection model drives it for every pick.
#include <stdexcept>

#include "../seli_model/sel_fixture.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>
#include <kvui/sel_prefs.h>

namespace {

// Around (100, 100) of view 1: a line (10) one unit off, another (11) one
// unit off on the other side, a line (12) three units off, a feature (20)
// and a feature (21) that is a member of a feature set (22), both one unit
// off; display objects 30 and 33 with a line (35) around (500, 500); a
// handle (31), a high-priority point (32), a plain display object (34)
// and a line (37) around (600, 600).
constexpr const char *NEAREST_MODEL = R"(part 1 work root
view 1 0 0 1000 800 work
object 10 type=3 box=1:101,90,101,110
object 11 type=3 box=1:99,90,99,110
object 12 type=3 box=1:103,90,103,110
object 20 type=205 fset=22 box=1:301,290,301,310
object 21 type=205 box=1:299,290,299,310
object 22 type=205 box=1:900,700,901,701
object 23 type=3 box=1:290,301,310,301
object 30 type=149 box=1:501,500,501,500
object 33 type=149 box=1:500,503,500,503
object 35 type=3 box=1:500,498,500,498
object 31 type=149 handle box=1:602,600,602,600
object 32 type=149 highpriority box=1:598,600,598,600
object 34 type=149 box=1:600,601,600,601
object 37 type=3 box=1:600,598,600,598
)";

class NearestSearchTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(NEAREST_MODEL);
    start();
    GIT_init_context(&c_, nullptr);
    SEL_enable_all_std_types(&c_.filter);
    const int extra[] = {149, 205};
    SEL_enable_rm_types(&c_.filter, 2, extra);
    c_.view = 1;
    SEL_set_object_selection(&c_, 2); // registered and display objects
  }
  void TearDown() override {
    SEL__free_context_lists(&c_);
    SelectionTest::TearDown();
  }
  std::vector<tag_t> pick(double x, double y) {
    const double at[3] = {x, y, 0};
    SEL__nearest(at, &c_);
    return tags(&c_.q_cand_list);
  }
  // The order in which the walk meets objects near a point.
  std::vector<tag_t> walk_order(double x, double y) {
    std::vector<tag_t> met;
    const double at[3] = {x, y, 0};
    SEL__pick_list_s list{-1, &met};
    SEL__multi_list(at, &c_, &list,
                    [](SEL__pick_s *p, tag_t object, tag_t) {
                      static_cast<std::vector<tag_t> *>(p->list_data)->push_back(object);
                      return true;
                    },
                    SEL__box_bounds_test);
    return met;
  }
  KVUI_selection_s c_;
};

TEST_F(NearestSearchTest, NearestFirstAndTiesKeepTheOrderTheWalkMetThem) {
  const std::vector<tag_t> met = walk_order(100, 100);
  ASSERT_EQ(met.size(), 3u);
  std::vector<tag_t> equal;
  for (tag_t t : met)
    if (t != 12)
      equal.push_back(t);
  equal.push_back(12);
  EXPECT_EQ(pick(100, 100), equal) << "10 and 11 are equally near, 12 farther";

  // Keeping only the nearest, the first met of two equals stays.
  SEL_set_collect_all_candidates(0);
  EXPECT_EQ(pick(100, 100), std::vector<tag_t>{equal.front()});
}

TEST_F(NearestSearchTest, OnEqualDistancesAFeatureOutsideASetComesFirstThenPriorityRegroups) {
  // 20 (in a set), 21 and the line 23 lie one unit from (300, 300). The
  // distance sort puts the features first, 21 before 20; flexible priority
  // then puts the line (no category) ahead of the features' category.
  std::vector<tag_t> found;
  for (tag_t t : pick(300, 300))
    if (t == 20 || t == 21 || t == 23)
      found.push_back(t);
  ASSERT_TRUE(SEL_is_fp_active());
  EXPECT_EQ(found, (std::vector<tag_t>{23, 21, 20}));
}

// Taking display objects prefers handles and high-priority points (pick
// option bits 8 and 7): a handle among others leaves it alone.
TEST_F(NearestSearchTest, PreferredHandlesAndHighPriorityPointsPruneTheOthers) {
  constexpr std::uint32_t HIGH_PRIORITY = 0x80, HANDLES = 0x100;
  struct row_s {
    const char *what;
    std::uint32_t cleared;
    std::vector<tag_t> left;
  };
  const row_s rows[] = {
      {"handles first", 0, {31}},
      {"then high-priority points", HANDLES, {32}},
      {"neither: display objects are not taken", HANDLES | HIGH_PRIORITY, {37}},
  };
  const std::uint32_t base = c_.sel_options;
  ASSERT_EQ(base & (HANDLES | HIGH_PRIORITY), HANDLES | HIGH_PRIORITY);
  for (const row_s &row : rows) {
    c_.sel_options = base & ~row.cleared;
    EXPECT_EQ(pick(600, 600), row.left) << row.what;
  }
  // No handle or high-priority point among them: nothing is pruned.
  c_.sel_options = base;
  EXPECT_EQ(pick(500, 500).size(), 3u);
}

TEST_F(NearestSearchTest, DisplayObjectsLeadOnlyWhenMixedWithOthers) {
  const std::vector<tag_t> plain = pick(500, 500);
  const std::uint32_t base = c_.sel_options;
  c_.sel_options = base | 0x2000;
  const std::vector<tag_t> first = pick(500, 500);
  ASSERT_EQ(first.size(), plain.size());
  EXPECT_EQ(first.back(), 35u) << "the line follows every display object";
  for (std::size_t i = 0; i + 1 < first.size(); ++i)
    EXPECT_TRUE(DISP_OBJ_is_display_object(first[i])) << first[i];
  // None mixed: the order stays.
  const std::vector<tag_t> lines = pick(100, 100);
  c_.sel_options = base;
  EXPECT_EQ(lines, pick(100, 100));
}

// A client marks candidates through its candidate-list callback; the
// drag-only rules run after it.
std::uint16_t g_mark[2];
void mark_cb(KVUI_selection_s *, SEL_list_s *list, void *) {
  SEL_selected_object_s *r = nullptr;
  for (int i = 0; i < 2 && SEL_find_next_in_list(list, &r); ++i)
    r->int_flag |= g_mark[i];
}

TEST_F(NearestSearchTest, DragOnlyCandidatesOnlyEverStandFirstAndAlone) {
  c_.cand_list_cb = mark_cb;
  const std::vector<tag_t> plain = (g_mark[0] = g_mark[1] = 0, pick(100, 100));
  ASSERT_EQ(plain.size(), 3u);
  g_mark[0] = SEL_OBJ_DRAG_ONLY;
  EXPECT_EQ(pick(100, 100), std::vector<tag_t>{plain[0]}) << "a drag-only first cuts the list";
  g_mark[0] = 0;
  g_mark[1] = SEL_OBJ_DRAG_ONLY;
  EXPECT_EQ(pick(100, 100), (std::vector<tag_t>{plain[0], plain[2]})) << "a drag-only second goes";
  g_mark[1] = SEL_OBJ_DBCLICK_ONLY;
  EXPECT_EQ(pick(100, 100), (std::vector<tag_t>{plain[0], plain[2]})) << "so does a double-click one";
}

// Every object may be dragged from the nearest search's context.
bool drag_anything(SEL_selected_object_s *, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *) { return true; }

// A dragable candidate is marked drag-only when its highlighting does not
// suit the pick (an object already highlighted, for a selection); whether
// it is on the selected list does not decide.
TEST_F(NearestSearchTest, AHighlightedDragableCandidateIsDragOnly) {
  const std::vector<tag_t> plain = pick(100, 100);
  ASSERT_EQ(plain.size(), 3u);
  GIT_register_drag_filter_cb(&c_, drag_anything, nullptr);
  c_.type |= GIT_GCB_OBJECT_DRAG;
  c_.user_gesture = GIT_U_SEL_SNGL;
  SEL_selected_object_s listed{};
  SEL_initialize_selected_object(&listed, plain[0], 3, 0);
  SEL_add_to_list(&c_.selected_list, &listed);
  EXPECT_EQ(pick(100, 100), plain) << "listed but not highlighted: an ordinary candidate";
  SEL_free_list(&c_.selected_list, false);
  DSS_HILT_highlight(plain[0], true);
  EXPECT_EQ(pick(100, 100), std::vector<tag_t>{plain[0]}) << "highlighted: drag-only, alone";
  SEL_selected_object_s *first = nullptr;
  ASSERT_TRUE(SEL_find_head_of_list(&c_.q_cand_list, &first));
  EXPECT_NE(first->int_flag & SEL_OBJ_DRAG_ONLY, 0);
  DSS_HILT_highlight(plain[0], false);
}

tag_t g_accepted = 0;
// Accepts everything the walk offers; asked to confirm, only one object.
int accept_one(tag_t *object, int *, void *, KVUI_selection_s *context) {
  if (context->action != 4)
    return 1;
  EXPECT_EQ(context->user_gesture, 201) << "the filter runs as a preselection";
  return *object == g_accepted ? 1 : 0;
}

TEST_F(NearestSearchTest, PreselectionPutsTheFirstCandidateTheFilterAcceptsInFront) {
  const std::vector<tag_t> plain = pick(100, 100);
  ASSERT_EQ(plain.size(), 3u);
  c_.user_gesture = 201;
  c_.action = 0;
  c_.filter.filterProc = accept_one;
  g_accepted = plain[2];
  const std::vector<tag_t> swapped = pick(100, 100);
  ASSERT_EQ(swapped.size(), 3u);
  EXPECT_EQ(swapped[0], plain[2]);
  EXPECT_EQ(swapped[2], plain[0]);
  EXPECT_EQ(c_.action, 0) << "the action is put back";
  g_accepted = 999;
  EXPECT_EQ(pick(100, 100), plain) << "refusing all leaves the order";
}

void throwing_cb(KVUI_selection_s *, SEL_list_s *, void *) { throw std::runtime_error("client"); }

TEST_F(NearestSearchTest, AFailingSearchDropsItsCandidatesButNotTheUsersSelection) {
  SEL_selected_object_s chosen = object(22, 205);
  SEL_add_to_list(&c_.selected_list, &chosen);
  c_.cand_list_cb = throwing_cb;
  const double at[3] = {100, 100, 0};
  EXPECT_THROW(SEL__nearest(at, &c_), std::runtime_error);
  EXPECT_EQ(c_.q_cand_list.num_objs, 0);
  EXPECT_EQ(tags(&c_.selected_list), std::vector<tag_t>{22});
}

} // namespace
