// Picks over solid bodies as the nearest search makes them: the face under
// the ray, the edge near it, what sections and clipping cut away, bodies
// placed by occurrences and display transforms, and the edge-pick cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_placement.h"
#include "commonkit/rtenv.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids.h"
#include "solids_fixture.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

using namespace solids_fixture;

const std::string PICK_HEAD = "part 1\nview 1 0 0 1000 800 work\n";
const std::string PICK_CUBE = box(10, 100, 100, 0, 100, 100, 100);

enum pick_filter_e { PICK_FACES = 1, PICK_EDGES = 2, PICK_BODIES = 4, PICK_FEATURES = 8, PICK_FEATURE_44 = 16, PICK_MANUFACTURING = 32 };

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
    if (filter & PICK_FACES)
      SEL_enable_all_faces(&context_.filter, false);
    if (filter & PICK_EDGES)
      SEL_enable_all_edges(&context_.filter, false);
    if (filter & PICK_FEATURES)
      SEL_enable_all_solid_features(&context_.filter, false);
    if (filter & PICK_FEATURE_44) {
      const int type_44[] = {44};
      SEL_enable_solid_features(&context_.filter, 1, type_44);
    }
    if (filter & PICK_MANUFACTURING) {
      const int manufacturing[] = {111};
      SEL_enable_rm_types(&context_.filter, 1, manufacturing);
    }
    if (filter & PICK_BODIES) {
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
    std::vector<tag_t> first; // the candidates in order
    int flag = -1;            // a selection flag set for the pick
  } cases[] = {
      // Looking down: the top face is pierced nearest the eye, the bottom behind it.
      {"faces, middle", PICK_FACES, 150, 150, {10 + TOP, 10 + BOTTOM}},
      // Near the left edges: the edges nearest the eye first, then the faces.
      {"edges and faces near an edge", PICK_FACES | PICK_EDGES, 101, 150, {10 + DA_TOP, 10 + DA, 10 + TOP, 10 + BOTTOM}},
      {"edges, middle", PICK_EDGES, 150, 150, {}},
      // Outside the body but within the ball of its edge: the faces of the edge.
      {"faces just outside an edge", PICK_FACES, 99, 150, {10 + TOP, 10 + LEFT, 10 + BOTTOM}},
      {"the body", PICK_BODIES, 150, 150, {10}},
      // Exact faces: only a face the ray pierces.
      {"exact faces just outside an edge", PICK_FACES, 99, 150, {}, SEL_FLAG_EXACT_FACES},
      // All faces: the pierced face, then those next to the edges near the ray.
      {"all faces near an edge", PICK_FACES, 101, 150, {10 + TOP, 10 + BOTTOM, 10 + LEFT}, SEL_FLAG_ALL_FACES},
      {"faces near an edge", PICK_FACES, 101, 150, {10 + TOP, 10 + BOTTOM}},
  };
  for (const auto &c : cases) {
    open(PICK_HEAD + PICK_CUBE, c.filter);
    if (c.flag >= 0)
      context_.sel_options |= 1u << c.flag;
    EXPECT_EQ(pick(c.x, c.y), c.first) << c.what;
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
    open("part 1\n" + c.view + "\n" + box(10, 100, 100, 0, 100, 100, 100, c.body_words), PICK_FACES);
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
  for (const std::string &display : {std::string{}, std::string("xform=1:1,0,0,500,0,1,0,0,0,0,1,0,0,0,0,1")}) {
    open(placed_model(display), PICK_FACES);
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
  open(PICK_HEAD + PICK_CUBE, PICK_EDGES);
  EXPECT_EQ(pick(101, 150).front(), 10u + DA_TOP);
  // The same pick again: the cached edges, even when the kernel would now
  // answer otherwise; a deleted edge is never answered.
  ASSERT_TRUE(MODEL_delete_object(10 + DA_TOP));
  const std::vector<tag_t> after = pick(101, 150);
  EXPECT_EQ(std::count(after.begin(), after.end(), 10u + DA_TOP), 0);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), 10u + DA);
}

TEST_F(SolidPickTest, FeaturesOfTheFaceHitComeOutermostSetFirstAndType62Last) {
  // Feature 62 is a hidden member of set 61, itself a hidden member of set
  // 60; 63 has type 62; 64 another type. All own the top face.
  const std::string features = "object 60 type=205\nobject 61 type=205 fset=60\nobject 62 type=205 fset=61\n"
                               "object 63 type=205\nobject 64 type=205\n"
                               "frec 60 type=41\nfrec 61 type=42 hidden\nfrec 62 type=43 hidden\n"
                               "frec 63 type=62\nfrec 64 type=44\nfacefrecs 11 63 62 64\n";
  open(PICK_HEAD + PICK_CUBE + features, PICK_FEATURES);
  EXPECT_EQ(pick(150, 150), (std::vector<tag_t>{60, 64, 63}));
  SEL__free_context_lists(&context_);
  MODEL__reset_for_tests();
  open(PICK_HEAD + PICK_CUBE + features, PICK_FEATURE_44);
  EXPECT_EQ(pick(150, 150), (std::vector<tag_t>{64}));
}

// A record stands as what its class offers or, for a control set, as its
// control feature; threads and surface regions on the face count as its
// records; the body reference's meta features come beside each record,
// latest first, unless suppressed, a selectable component of a user-defined
// feature, or the face has an owner of type 72.
TEST_F(SolidPickTest, FeaturesStandAsWhatTheirClassOffersWithTheBodyReferencesMetaFeatures) {
  std::string objects;
  for (int tag = 80; tag <= 90; ++tag)
    objects += "object " + std::to_string(tag) + " type=205\n";
  const std::string records = "frec 80 type=44 class=81\nfrec 81 type=45\nfrec 82 type=46 control=83\n"
                              "frec 83 type=47\nfrec 84 type=48\nfrec 85 type=49\nfrec 86 type=50 meta\n"
                              "frec 87 type=51 meta suppressed\nfrec 88 type=52\nfrec 89 type=53 meta udf\n"
                              "frec 90 type=72\nfacethreads 11 84\nfaceregions 11 85\nbref 10 86 87 88 89\n";
  open(PICK_HEAD + PICK_CUBE + objects + records + "facefrecs 11 80 82\n", PICK_FEATURES);
  EXPECT_EQ(pick(150, 150), (std::vector<tag_t>{81, 86, 83, 84, 85}));
  SEL__free_context_lists(&context_);
  MODEL__reset_for_tests();
  open(PICK_HEAD + PICK_CUBE + objects + records + "facefrecs 11 80 90\n", PICK_FEATURES);
  EXPECT_EQ(pick(150, 150), (std::vector<tag_t>{81, 90, 84, 85}));
}

TEST_F(SolidPickTest, TheFirstManufacturingFeatureContainingTheFaceHitIsOffered) {
  // 70 holds the bottom face only; 71 and 72 both hold the top face.
  const std::string features = "object 70 type=111\nobject 71 type=111\nobject 72 type=111\n"
                               "ncfeat 70 " + std::to_string(10 + BOTTOM) + "\nncfeat 71 11\nncfeat 72 11\n";
  auto features_in = [](const std::vector<tag_t> &got) {
    std::vector<tag_t> out;
    std::copy_if(got.begin(), got.end(), std::back_inserter(out), [](tag_t t) { return t >= 70 && t <= 72; });
    return out;
  };
  // The ray pierces the top face and then the bottom one.
  open(PICK_HEAD + PICK_CUBE + features, PICK_MANUFACTURING);
  EXPECT_EQ(features_in(pick(150, 150)), (std::vector<tag_t>{71, 70}));
  SEL__free_context_lists(&context_);
  MODEL__reset_for_tests();
  // Wanted only when the filter asks for manufacturing features.
  open(PICK_HEAD + PICK_CUBE + features, PICK_FACES);
  EXPECT_EQ(features_in(pick(150, 150)), std::vector<tag_t>{});
}

TEST_F(SolidPickTest, ARayThatMissesForwardIsFiredBackward) {
  open(PICK_HEAD + PICK_CUBE, PICK_FACES);
  double to_model = 0, to_kernel = 0;
  MK_ask_scale_factors(&to_model, &to_kernel);
  // From below the body, looking down: nothing ahead, the body behind.
  const double origin[3] = {150 * to_kernel, 150 * to_kernel, -50 * to_kernel}, down[3] = {0, 0, -1};
  KI_ray_hits_s hits;
  EXPECT_EQ(SEL__rayfir({es7010_occ(10)}, {0}, 0, origin, down, &hits), 2);
  EXPECT_EQ(pxlook(hits.faces[0]), 10u + BOTTOM);
}

TEST_F(SolidPickTest, ABodyDrawnAtReducedDetailOffersItselfButNotItsFacesOrEdges) {
  // Near the left edges of the cube, with faces, edges and bodies wanted.
  constexpr int WIREFRAME = 0, SHADED = 2;
  const struct {
    const char *lod;
    int surface;
    bool detail; // faces and edges offered
  } cases[] = {
      {"", WIREFRAME, true},
      {"lod=1:boxselect", WIREFRAME, false},
      {"lod=1:boxselect", SHADED, false},
      // Drawn at reduced detail only in wireframe: a shaded view shows it whole.
      {"lod=1:boxselect+wire", SHADED, true},
      {"lod=1:boxselect+wire", WIREFRAME, false},
  };
  for (const auto &c : cases) {
    const std::string what = std::string(c.lod) + (c.surface == SHADED ? " shaded" : " wireframe");
    open(PICK_HEAD + box(10, 100, 100, 0, 100, 100, 100, c.lod), PICK_FACES | PICK_EDGES | PICK_BODIES);
    DSS_VIEW_display_style_s style;
    style.surface_kind = c.surface;
    style.rendering_style = c.surface == SHADED ? 2 : 0;
    DSS_VIEW__set_display_style(1, style);
    const std::vector<tag_t> got = pick(101, 150);
    auto has = [&got](tag_t t) { return std::find(got.begin(), got.end(), t) != got.end(); };
    EXPECT_TRUE(has(10)) << what << ": the body";
    EXPECT_EQ(has(10 + DA_TOP), c.detail) << what << ": the edge";
    EXPECT_EQ(has(10 + TOP), c.detail) << what << ": the face";
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    DSS_VIEW__set_display_style(1, DSS_VIEW_display_style_s{});
    MODEL__reset_for_tests();
  }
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

namespace {

struct seen_s {
  int calls = 0;
  int lowest_abort_level = 1 << 30;
};
seen_s g_seen;

// A filter procedure that leaves the session changed behind it.
int untidy_filter(tag_t *, int *, void *, KVUI_selection_s *context) {
  ++g_seen.calls;
  g_seen.lowest_abort_level = std::min(g_seen.lowest_abort_level, ABORT_ask_lock_level());
  context->action = 99;
  context->user_gesture = 98;
  SEL_lock_presel_feedback(true);
  RTENV_set_env(RTENV_BATCH_PROGRAM);
  ABORT_reset_lock_level();
  return 1;
}

TEST_F(SolidPickTest, FilterProceduresRunUnderTheAbortLockAndLeaveTheSessionAsItWas) {
  open(PICK_HEAD + PICK_CUBE, PICK_FACES);
  g_seen = seen_s{};
  SEL_set_filter_proc(&context_, untidy_filter);
  context_.action = 4;
  context_.user_gesture = 5;
  ABORT_increment_lock_level();
  const std::vector<tag_t> got = pick(150, 150);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), 10u + TOP);
  EXPECT_GT(g_seen.calls, 0);
  EXPECT_GE(g_seen.lowest_abort_level, 2) << "raised above the caller's level";
  EXPECT_EQ(ABORT_ask_lock_level(), 1);
  EXPECT_EQ(context_.action, 4);
  EXPECT_EQ(context_.user_gesture, 5);
  EXPECT_FALSE(SEL_ask_presel_feedback_locked());
  EXPECT_EQ(RTENV_ask_env(), RTENV_INTERACTIVE);
  ABORT_reset_lock_level();
}

} // namespace
