// Picks over solid bodies as the nearest search makes them: the face under
// the ray, the edge near it, what sections and clipping cut away, bodies
// placed by occurrences and display transforms, and the edge-pick cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "modeldoc/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/solids/solids.h"
#include "solids_fixture.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>

namespace {

using namespace solids_fixture;

const std::string HEAD = "part 1\nview 1 0 0 1000 800 work\n";
const std::string CUBE = box(10, 100, 100, 0, 100, 100, 100);

enum filter_e { FACES = 1, EDGES = 2, BODIES = 4 };

class SolidPickTest : public SelectionTest {
protected:
  void SetUp() override { SelectionTest::SetUp(); }
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  void open(const std::string &model, int filter) {
    load(model.c_str());
    start();
    SEL_set_defaults(&context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    const int solid[] = {70, 63};
    SEL_enable_rm_types(&context_.filter, 2, solid);
    if (filter & FACES)
      SEL_enable_all_faces(&context_.filter, false);
    if (filter & EDGES)
      SEL_enable_all_edges(&context_.filter, false);
    if (filter & BODIES) {
      const int body[] = {71};
      SEL_enable_rm_subtypes(&context_.filter, 1, body);
    }
    context_.view = 1;
    SEL_set_ball(SEL_BALL_INCHES, 4 * DSS_ask_screen_inches_per_pixel()); // 2 view units
  }
  std::vector<tag_t> pick(double x, double y) {
    const double p[3] = {x, y, 0};
    SEL__nearest(p, &context_);
    return tags(&context_.q_cand_list);
  }
  KVUI_selection_s context_{};
};

TEST_F(SolidPickTest, RayPicksTheFaceUnderItAndNearAnEdgeTheEdge) {
  const struct {
    const char *what;
    int filter;
    double x, y;
    std::vector<tag_t> first; // the leading candidates
  } cases[] = {
      // Looking down: the top face is pierced nearest the eye, the bottom behind it.
      {"faces, middle", FACES, 150, 150, {10 + TOP, 10 + BOTTOM}},
      // Near the left edges: the edges nearest the eye first, then the faces.
      {"edges and faces near an edge", FACES | EDGES, 101, 150, {10 + DA_TOP, 10 + DA, 10 + TOP}},
      {"edges, middle", EDGES, 150, 150, {}},
      // Outside the body but within the ball of its edge: the faces of the edge.
      {"faces just outside an edge", FACES, 99, 150, {10 + TOP, 10 + LEFT}},
      {"the body", BODIES, 150, 150, {10}},
  };
  for (const auto &c : cases) {
    open(HEAD + CUBE, c.filter);
    const std::vector<tag_t> got = pick(c.x, c.y);
    ASSERT_GE(got.size(), c.first.size()) << c.what;
    EXPECT_EQ(std::vector<tag_t>(got.begin(), got.begin() + static_cast<long>(c.first.size())), c.first)
        << c.what;
    if (c.first.empty())
      EXPECT_TRUE(got.empty()) << c.what;
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MODEL__reset_for_tests();
  }
}

TEST_F(SolidPickTest, SectionsAndClippingDropWhatTheyCutAway) {
  const struct {
    const char *what;
    std::string view;
    std::string body_words;
    tag_t first;
  } cases[] = {
      {"whole", "view 1 0 0 1000 800 work", "", 10 + TOP},
      // Only what lies below z = 50 is kept: the top is cut away.
      {"sectioned", "view 1 0 0 1000 800 work section=0,0,50,0,0,-1", "", 10 + BOTTOM},
      {"sectioned, exempt body", "view 1 0 0 1000 800 work section=0,0,50,0,0,-1", "unsectioned", 10 + TOP},
      {"front clipped", "view 1 0 0 1000 800 work front=50", "", 10 + BOTTOM},
      {"back clipped", "view 1 0 0 1000 800 work back=50", "", 10 + TOP},
  };
  for (const auto &c : cases) {
    open("part 1\n" + c.view + "\n" + box(10, 100, 100, 0, 100, 100, 100, c.body_words), FACES);
    const std::vector<tag_t> got = pick(150, 150);
    ASSERT_FALSE(got.empty()) << c.what;
    EXPECT_EQ(got.front(), c.first) << c.what;
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MODEL__reset_for_tests();
  }
}

// A body shown twice: in part 2, placed by an occurrence, and moved in the
// view by a display transform.
std::string placed_model(const std::string &display) {
  std::string s = "part 1 root\npart 2\nview 1 0 0 1000 800 work\nrootocc 90\n"
                  "object 90 type=63 shows=1\nobject 91 type=63 shows=2 parent=90\n";
  s += box(10, 0, 0, 0, 10, 10, 10, "part=2");
  // The occurrence of the body and of each face and edge, at (300, 0, 0);
  // shown at (300, 0) or, with the display transform, 500 further.
  const double shown = display.empty() ? 300 : 800;
  s += "object 50 type=70 subtype=0 proto=10 partocc=91 box=1:" + std::to_string(shown) + ",0," +
       std::to_string(shown + 10) + ",10 " + display + "\n";
  for (int i = 1; i <= 18; ++i)
    s += "object " + std::to_string(50 + i) + " type=70 subtype=" + (i <= 6 ? "2 form=22" : "3 form=2") +
         " proto=" + std::to_string(10 + i) + " partocc=91\n";
  s += "placement 50 1,0,0,300,0,1,0,0,0,0,1,0\n";
  return s;
}

TEST_F(SolidPickTest, OccurrencesAndDisplayTransformsPlaceTheBodyPicked) {
  for (const std::string display : {std::string{}, std::string("xform=1:1,0,0,500,0,1,0,0,0,0,1,0,0,0,0,1")}) {
    open(placed_model(display), FACES);
    const int transforms = MK_ask_transform_count();
    const double x = display.empty() ? 305 : 805;
    const std::vector<tag_t> got = pick(x, 5);
    ASSERT_FALSE(got.empty()) << display;
    // The top face as the occurrence holds it.
    EXPECT_EQ(got.front(), 50u + TOP) << display;
    // The pick deleted the transforms it made; the occurrence keeps its own.
    const MK_tag_t own = PX_transform_of_occurrence(50);
    double m[16];
    EXPECT_EQ(KI_outran(own, m), KI_OK);
    EXPECT_LE(MK_ask_transform_count(), transforms + 1) << display;
    SEL__free_context_lists(&context_);
    MODEL__reset_for_tests();
  }
}

TEST_F(SolidPickTest, EdgePickCacheAnswersTheSamePickUntilTheModelChanges) {
  open(HEAD + CUBE, EDGES);
  EXPECT_EQ(pick(101, 150).front(), 10u + DA_TOP);
  // The same pick again: the cached edges, even when the kernel would now
  // answer otherwise; a deleted edge is never answered.
  ASSERT_TRUE(MODEL_delete_object(10 + DA_TOP));
  const std::vector<tag_t> after = pick(101, 150);
  EXPECT_EQ(std::count(after.begin(), after.end(), 10u + DA_TOP), 0);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), 10u + DA);
}

TEST_F(SolidPickTest, BodiesMetInTwoCellsOfAViewAreRecordedOnce) {
  SEL__solid_list_s list;
  SEL__pick_s pick{};
  pick.vseq = 1;
  pick.aperture = 2;
  pick.unit_on_screen = 1;
  EXPECT_TRUE(SEL__add_solid_to_list(&list, &pick, 10, 10));
  EXPECT_FALSE(SEL__add_solid_to_list(&list, &pick, 10, 10));
  EXPECT_TRUE(SEL__add_solid_to_list(&list, &pick, 10, 90)); // another true object
  pick.vseq = 2;
  EXPECT_TRUE(SEL__add_solid_to_list(&list, &pick, 10, 10)); // another view
  EXPECT_EQ(list.candidates.size(), 3u);
}

} // namespace
