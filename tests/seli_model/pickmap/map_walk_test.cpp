// The traversal of the pick maps: which views a pick searches and in what
// order, the search box, what the walk offers the list function, owners
// and facet objects, the clipping boundary, abort and errors, and the
// candidate's distance.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "commonkit/rtenv.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/view_placement.h"
#include "../sel_fixture.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pickmap.h>

namespace {

// One call of the list function: the object offered, the tag it was found through, and the pick's
// view sequence and code at the moment of the call.
struct listed_s {
  tag_t object;
  tag_t found;
  int view;
  int code;
};

// Filled by record in call order, so the tests can compare whole sequences, order included.
std::vector<listed_s> g_listed;
int g_raise_for = 0; // the object whose listing raises
int g_raise_code = 0;

// List function handed to both walks. When the object matches g_raise_for, it raises g_raise_code
// before recording, so the raising object never reaches g_listed. Otherwise it records the call
// and returns true.
bool record(SEL__pick_s *pick, tag_t object, tag_t found) {
  if (object == static_cast<tag_t>(g_raise_for))
    ERROR_raise(g_raise_code);
  g_listed.push_back({object, found, pick->vseq, pick->code});
  return true;
}

std::vector<tag_t> listed_objects() {
  std::vector<tag_t> out;
  for (const listed_s &l : g_listed)
    out.push_back(l.object);
  return out;
}

std::vector<tag_t> g_typed; // objects the chain's type test saw
// Installed as the filter's pre_test_type_proc. It notes each object the walk asks about and
// returns 1 for every one.
int note_typed(tag_t object, KVUI_selection_s *, const int *) {
  g_typed.push_back(object);
  return 1;
}

class MapWalkTest : public SelectionTest {
protected:
  // Resets the globals each test. With g_raise_for at 0, no listing raises unless a test sets it.
  void SetUp() override {
    SelectionTest::SetUp();
    g_listed.clear();
    g_typed.clear();
    g_raise_for = 0;
  }
  // Only a context that begin created is torn down: its test data first, then its lists. The abort
  // flag is cleared so that a test requesting an abort leaves none pending for the next test.
  void TearDown() override {
    if (context_ != nullptr) {
      SEL__delete_sel_test_data(context_);
      SEL__free_context_lists(context_);
      delete context_;
    }
    ABORT_clear_abort();
    SelectionTest::TearDown();
  }
  // A context that takes lines, arcs, groups and sketches in view `view`,
  // with a pick radius of 5 view units.
  void begin(const char *model_text, int view = 1) {
    load(model_text);
    start();
    context_ = new KVUI_selection_s{};
    SEL_set_defaults(context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    const int types[] = {3, 5, 15, 70, 134};
    SEL_enable_rm_types(&context_->filter, 5, types);
    context_->view = view;
    set_radius(5);
  }
  static void set_radius(double view_units) {
    // The ball is given in inches per pixel times twice the view units, so set_radius(5) passes
    // ten pixels' worth. The containers fixture also treats ten pixels as five view units.
    SEL_set_ball(SEL_BALL_INCHES, 2 * view_units * DSS_ask_screen_inches_per_pixel());
  }
  // A list view of -1 lets the walk choose its views; a number limits it to the context's view, as
  // the first test shows. Test data exists only for the duration of the walk, and the record's
  // view is kept afterwards to check how the walk left it.
  bool point_pick(double x, double y, int list_view = -1) {
    const double p[3] = {x, y, 0};
    SEL__pick_list_s list{list_view, nullptr};
    SEL__create_sel_test_data(context_);
    const bool done = SEL__multi_list(p, context_, &list, record, SEL__box_bounds_test);
    SEL__delete_sel_test_data(context_);
    list_view_after_ = list.view;
    return done;
  }
  bool area_pick(double x0, double y0, double x1, double y1, int method = 8) {
    const double corners[2][3] = {{x0, y0, 0}, {x1, y1, 0}};
    const SEL__polygon_s polygon{corners, 2, method};
    // Unlike point_pick, no selection test data is created around this walk.
    return SEL__poly_list(&polygon, nullptr, context_, record, SEL__box_bounds_test);
  }

  KVUI_selection_s *context_ = nullptr;
  int list_view_after_ = 0;
};

// Three views over the same area, one object in each at the same place.
constexpr const char *THREE_VIEWS = R"(part 1
view 1 0 0 100 100 work
view 2 0 0 100 100
view 3 0 0 100 100
object 10 type=3 box=1:50,50,52,52
object 20 type=3 box=2:50,50,52,52
object 30 type=3 box=3:50,50,52,52
)";

// Context view 2 is searched first, then the layout's views from the last, 3 and then 1, giving
// 20, 30, 10; the second listing therefore comes from view 3. With list view 1 only the context's
// view is searched, and the walk resets the record's view to 0.
TEST_F(MapWalkTest, APointPickSearchesTheContextsViewFirstThenTheLayoutsViewsFromTheLast) {
  begin(THREE_VIEWS, 2);
  EXPECT_TRUE(point_pick(51, 51));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{20, 30, 10}));
  EXPECT_EQ(g_listed[1].view, 3);
  EXPECT_EQ(context_->view, 2) << "the context's view is given back";
  EXPECT_EQ(list_view_after_, -1);

  g_listed.clear();
  EXPECT_TRUE(point_pick(51, 51, 1));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{20})) << "the context's view only";
  EXPECT_EQ(list_view_after_, 0) << "the list record's view is reset";
}

TEST_F(MapWalkTest, AnExpandedWorkViewIsTheOnlyViewSearched) {
  begin(THREE_VIEWS, 2);
  DISPLAY__set_work_view_expanded(1, true);
  EXPECT_TRUE(point_pick(51, 51));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10}));
  EXPECT_EQ(context_->view, 1) << "the expanded work view becomes the context's view";
}

// View 1 ends at x 100; view 2 lies far to the right, but one of its
// objects is drawn near view 1's edge.
constexpr const char *TWO_VIEWS = R"(part 1
view 1 0 0 100 100 work
view 2 200 0 300 100
object 10 type=3 box=1:95,50,99,51
object 11 type=3 box=1:101.5,50,102,51
object 21 type=3 box=2:103,50,104,51
)";

// View 1 spans x 0 to 100 and the aperture is 5. A pick at x 101 is one unit outside, so view 1 is
// searched, but with the box clipped at 100 only object 10 at 95..99 is met, not 11 at 101.5. At x
// 106 the pick is six units out, beyond the aperture.
TEST_F(MapWalkTest, AViewIsSearchedWhenThePickIsWithinTheApertureOfItsBox) {
  begin(TWO_VIEWS);
  EXPECT_TRUE(point_pick(101, 50));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10}))
      << "just outside view 1, within the aperture; the search stops at the view's edge";
  g_listed.clear();
  EXPECT_TRUE(point_pick(106, 50));
  EXPECT_TRUE(g_listed.empty()) << "6 units from the view: not searched";
}

TEST_F(MapWalkTest, WithTheEveryViewFlagEveryViewIsSearchedWithAnUnclippedBox) {
  begin(TWO_VIEWS);
  // Bit 0x8 of sel_options lets the unclipped box reach 11 past view 1's edge and 21 in view 2.
  // The listing is sorted because only membership is checked.
  context_->sel_options |= 0x8;
  EXPECT_TRUE(point_pick(101, 50));
  std::vector<tag_t> found = listed_objects();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<tag_t>{10, 11, 21}));
}

TEST_F(MapWalkTest, AnObjectMarkedSkipIsNeverOffered) {
  begin(THREE_VIEWS);
  // The skipped object is left out of both the point pick and the area pick. Once it is reset to
  // 0, object 10 is the last listing of the next area pick.
  acom.skip_object = 10;
  EXPECT_TRUE(point_pick(51, 51, 1));
  EXPECT_TRUE(area_pick(0, 0, 100, 100));
  for (const listed_s &l : g_listed)
    EXPECT_NE(l.object, 10u);
  acom.skip_object = 0;
  EXPECT_TRUE(area_pick(0, 0, 100, 100));
  EXPECT_EQ(g_listed.back().object, 10u);
}

constexpr const char *OWNERS = R"(part 1
view 1 0 0 100 100 work
object 30 type=15
object 31 type=3 group=30 box=1:10,10,12,12
object 50 type=134
object 51 type=3 sketch=50 box=1:20,10,22,12
object 60 type=3 box=1:30,10,32,12
)";

// Only type 3 is enabled, so the group and sketch owners are no candidates. A pick at (31, 11)
// with radius 5 spans 26..36 by 6..16, which meets object 60 at 30..32 alone. Each of the three
// contexts must list it exactly once.
TEST_F(MapWalkTest, AcceptedCandidatesAreListedOnceInEveryKindOfContext) {
  begin(OWNERS);
  const int types[] = {3};
  SEL_disable_all_types(&context_->filter);
  SEL_enable_rm_types(&context_->filter, 1, types);
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  ASSERT_NE(persistent, nullptr);
  persistent->view = 1;
  SEL_enable_rm_types(&persistent->filter, 1, types);
  const struct {
    KVUI_selection_s *context;
    bool with_callback;
    const char *what;
  } cases[] = {{context_, false, "ordinary"},
               {context_, true, "with a candidate callback"},
               {persistent, false, "persistent"}};
  for (const auto &c : cases) {
    g_listed.clear();
    c.context->cand_list_cb = nullptr;
    if (c.with_callback)
      c.context->cand_list_cb = [](KVUI_selection_s *, SEL_list_s *, void *) {};
    const double p[3] = {31, 11, 0};
    SEL__pick_list_s list{-1, nullptr};
    SEL__create_sel_test_data(c.context);
    EXPECT_TRUE(SEL__multi_list(p, c.context, &list, record, SEL__box_bounds_test)) << c.what;
    SEL__delete_sel_test_data(c.context);
    EXPECT_EQ(listed_objects(), (std::vector<tag_t>{60})) << c.what;
    // The no-op callback is cleared again so the persistent context ends the loop as it began.
    c.context->cand_list_cb = nullptr;
  }
}

// Over the whole view, objects 31 and 51 are each listed twice, once paired with their group 30 or
// sketch 50. Object 60, which has no owner, is listed once.
TEST_F(MapWalkTest, AnAreaPickOffersTheSketchAndGroupOfAnObjectItAdded) {
  begin(OWNERS);
  context_->type = GIT_GCB_RECTANGLE_SELECTION;
  EXPECT_TRUE(area_pick(0, 0, 100, 100));
  std::multimap<tag_t, tag_t> pairs;
  for (const listed_s &l : g_listed)
    pairs.emplace(l.object, l.found);
  EXPECT_EQ(pairs.count(31), 2u);
  EXPECT_EQ(pairs.count(51), 2u);
  // True when any listing of object carried owner as its found tag.
  auto offered = [&](tag_t object, tag_t owner) {
    const auto [from, to] = pairs.equal_range(object);
    for (auto it = from; it != to; ++it)
      if (it->second == owner)
        return true;
    return false;
  };
  EXPECT_TRUE(offered(31, 30)) << "the group";
  EXPECT_TRUE(offered(51, 50)) << "the sketch";
  EXPECT_EQ(pairs.count(60), 1u);

  g_listed.clear();
  EXPECT_TRUE(point_pick(11, 11));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{31})) << "a point pick offers no owner";
}

// Part 2 is shown through a facet object of its occurrence 100; a facetted
// body stands for its solid.
constexpr const char *FACETS = R"(part 1 root
part 2
view 1 0 0 100 100 work
object 100 type=63 shows=2
object 201 type=3 part=2
object 202 type=3 part=2
object 101 type=3 proto=201 partocc=100
object 102 type=3 proto=202 partocc=100 blank
object 110 type=25 subtype=41 displays=100 box=1:10,10,20,20
object 121 type=70 subtype=0
object 120 type=139 subtype=0 solid=121
object 112 type=25 subtype=41 displays=120 box=1:40,10,50,20
object 130 type=63 shows=2 stub
object 113 type=25 subtype=41 displays=130 box=1:70,10,80,20
)";

// The rectangle 5..25 covers facet 110, which displays occurrence 100; its entity occurrence 101
// is type-tested, but the blanked 102 is not. The rectangle 35..55 covers facet 112, which
// displays body 120, and yields its solid 121. The rectangle 65..85 covers facet 113, whose
// occurrence 130 is a stub and yields nothing.
TEST_F(MapWalkTest, AFacetObjectStandsForWhatItDisplays) {
  begin(FACETS);
  context_->filter.pre_test_type_proc = note_typed;
  const struct {
    double x0, x1;
    std::vector<tag_t> tested;
    const char *what;
  } cases[] = {
      {5, 25, {101}, "the shown entity occurrences of the part occurrence, not the hidden one"},
      {35, 55, {121}, "the solid of the facetted body"},
      {65, 85, {}, "a stub shows nothing"},
  };
  for (const auto &c : cases) {
    g_typed.clear();
    EXPECT_TRUE(area_pick(c.x0, 0, c.x1, 100));
    EXPECT_EQ(g_typed, c.tested) << c.what;
  }
}

TEST_F(MapWalkTest, TheClippingBoundaryIsAskedOnceAndKeptInTheMap) {
  begin(THREE_VIEWS);
  const double triangle[3][2] = {{0, 0}, {100, 0}, {0, 100}};
  // The triangle with corners (0,0), (100,0), (0,100) clips view 1. The point (49, 49) lies
  // inside, since 49 + 49 < 100. The point (53, 51) lies outside, since 104 > 100, even though it
  // is within 5 of object 10's box.
  ASSERT_TRUE(DSS_VIEW__set_clip_boundary(1, triangle, 3));
  EXPECT_TRUE(point_pick(49, 49, 1));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10}));
  const int asked = DSS_PRIM__ask_boundary_count();
  EXPECT_GT(asked, 0);
  g_listed.clear();
  EXPECT_TRUE(point_pick(53, 51, 1));
  EXPECT_TRUE(g_listed.empty()) << "beyond the boundary, though near the object";
  // An unchanged count shows the second pick reused the boundary kept in the map. Invalidating the
  // bounds data makes the next pick ask for it again.
  EXPECT_EQ(DSS_PRIM__ask_boundary_count(), asked) << "the cached boundary";
  SEL_invalidate_bounds_data(1);
  EXPECT_TRUE(point_pick(49, 49, 1));
  EXPECT_GT(DSS_PRIM__ask_boundary_count(), asked);
}

TEST_F(MapWalkTest, AnAbortEndsAreaWalksButPointPicksDoNotLookAtIt) {
  begin(THREE_VIEWS);
  // With an abort pending, the area walk lists nothing yet still returns true. The point pick
  // ignores the flag and lists object 10.
  ABORT_request_abort();
  EXPECT_TRUE(area_pick(0, 0, 100, 100));
  EXPECT_TRUE(g_listed.empty());
  EXPECT_TRUE(point_pick(51, 51, 1));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10}));
}

constexpr const char *ROW = R"(part 1
view 1 0 0 100 100 work
object 10 type=3 box=1:10,10,12,12
object 11 type=3 box=1:20,10,22,12
object 12 type=3 box=1:30,10,32,12
)";

// Error 930004, raised while listing object 11, drops only that object, and the walk goes on to
// 12. Error 903 ends the walk at 11, and the area pick returns false.
TEST_F(MapWalkTest, AnErrorSkipsItsObjectAndError903EndsTheWalk) {
  begin(ROW);
  g_raise_for = 11;
  g_raise_code = 930004;
  EXPECT_TRUE(area_pick(0, 0, 100, 100));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10, 12}));
  g_listed.clear();
  g_raise_code = 903;
  EXPECT_FALSE(area_pick(0, 0, 100, 100));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10}));
}

TEST_F(MapWalkTest, TheDistanceOfACandidateIsMeasuredOnTheScreenAgainstTheAperture) {
  begin("part 1\nview 1 0 0 100 100 work\n"
        "object 10 type=3 box=1:53.5,49.5,54.5,50.5\n"
        "object 40 type=60 box=1:90,90,95,95\n");
  // A pick record filled by hand for the point (50, 50) in view 1, with an aperture of five units
  // on screen and aperture_sq set to 25, the square of 5.
  SEL__pick_s pick{};
  pick.context = context_;
  pick.vseq = 1;
  pick.view = 1;
  pick.point[0] = 50;
  pick.point[1] = 50;
  pick.offset_point[0] = 50;
  pick.offset_point[1] = 50;
  pick.unit_on_screen = DSS_ask_length_on_screen(1u, 1);
  pick.aperture = 5 * pick.unit_on_screen;
  pick.aperture_sq = 25;
  // Without geometry an object is measured from its stored box.
  const struct {
    double box[4];
    bool hit;
  } cases[] = {{{54, 50, 55, 51}, true},  // 4 units away
               {{55, 50, 56, 51}, true},  // 5: on the aperture
               {{56, 50, 57, 51}, false}}; // 6
  // Measured from x 50, the stored boxes start at 4, 5 and 6 units away. The one at exactly 5
  // still counts, so the test is inclusive. Each call writes a positive distance.
  for (const auto &c : cases) {
    std::copy(c.box, c.box + 4, pick.object_box);
    double distance = -1;
    EXPECT_EQ(SEL__check_distance(&pick, 10, 10, &distance, nullptr), c.hit) << c.box[0];
    EXPECT_GT(distance, 0);
  }
  // A view whose border the candidate flags is taken from afar by a gesture
  // that is no point pick.
  const double far_box[4] = {90, 90, 95, 95};
  std::copy(far_box, far_box + 4, pick.object_box);
  // With context type 0 and bit 9 set on the current candidate, the far box at 90..95 is accepted.
  // The bit is copied into flags, and the candidate keeps it. A rectangle selection refuses the
  // same box.
  context_->type = 0;
  context_->candidate.int_flag = 1u << 9;
  std::uint16_t flags = 0;
  double distance = 0;
  EXPECT_TRUE(SEL__check_distance(&pick, 40, 40, &distance, &flags));
  EXPECT_EQ(flags, 1u << 9);
  EXPECT_EQ(context_->candidate.int_flag, 1u << 9) << "the current candidate is given back";
  context_->type = GIT_GCB_RECTANGLE_SELECTION;
  EXPECT_FALSE(SEL__check_distance(&pick, 40, 40, &distance, &flags));
}

// Moving object 10 by 50 in y empties (11, 11) and fills (11, 61). Rotating about (50, 50) maps
// object 11 at 20..22 by 10..12 to 88..90 by 20..22, where (89, 21) finds it. After 11 is deleted,
// the same pick finds nothing.
TEST_F(MapWalkTest, APickAfterAMoveARotationAndADeletionFindsWhatTheScreenShows) {
  begin(ROW);
  ASSERT_TRUE(DSS_move_object(10, 0, 50)); // to 10..12 x 60..62
  EXPECT_TRUE(point_pick(11, 11, 1));
  EXPECT_TRUE(g_listed.empty()) << "nothing left under the old box";
  EXPECT_TRUE(point_pick(11, 61, 1));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{10}));
  g_listed.clear();
  ASSERT_TRUE(DSS_VIEW_rotate(1)); // about (50, 50): (x, y) -> (100 - y, x)
  EXPECT_TRUE(point_pick(89, 21, 1));
  EXPECT_EQ(listed_objects(), (std::vector<tag_t>{11})) << "rebuilt at the pick";
  g_listed.clear();
  ASSERT_TRUE(MODEL_delete_object(11));
  EXPECT_TRUE(point_pick(89, 21, 1));
  EXPECT_TRUE(g_listed.empty());
}

// One cell of boxes around a point pick's search box (45..55 both ways):
// those that meet it, touching included, are offered in the cell's order,
// however many the cell holds and wherever they lie in it.
TEST_F(MapWalkTest, APointPickOffersEveryBoxOfACellThatMeetsItsSearchBox) {
  // Against the search box 45..55: box 10 ending at x 45 and box 12 starting at 55 touch and
  // count, while 44.9 and 55.1 miss. Box 16 starts above at y 56, box 17 ends at 45 and touches,
  // box 19 overlaps only in 54.9..55, and box 15 spans the whole box. The expected list follows
  // the array, which is also the filing order.
  const struct {
    tag_t object;
    double box[4];
    bool offered;
  } boxes[] = {
      {10, {40, 48, 45, 52}, true},      {11, {40, 48, 44.9, 52}, false}, {12, {55, 48, 60, 52}, true},
      {13, {55.1, 48, 60, 52}, false},   {14, {48, 48, 52, 52}, true},    {15, {30, 48, 70, 52}, true},
      {16, {48, 56, 52, 60}, false},     {17, {48, 40, 52, 45}, true},    {18, {10, 10, 20, 20}, false},
      {19, {54.9, 54.9, 80, 80}, true},  {20, {80, 48, 90, 52}, false},
  };
  std::string model = "part 1\nview 1 0 0 100 100 work\n";
  std::vector<tag_t> expected;
  for (const auto &b : boxes) {
    model += "object " + std::to_string(b.object) + " type=3 box=1:" + std::to_string(b.box[0]) + "," +
             std::to_string(b.box[1]) + "," + std::to_string(b.box[2]) + "," + std::to_string(b.box[3]) + "\n";
    if (b.offered)
      expected.push_back(b.object);
  }
  begin(model.c_str());
  ASSERT_TRUE(point_pick(50, 50));
  EXPECT_EQ(listed_objects(), expected);
}

// No pick record is passed; the search box is 0..10 both ways. A box equal to it counts as inside,
// as does one wholly within it. One crossing its edge, or meeting it only at the corner (10, 10),
// counts as partly inside. One wholly beside it, as 11..12 in x or -3..-0.5 in y, is outside.
TEST(MapWalkBounds, TheBoxTestAnswersOutsidePartlyOrWhollyInside) {
  const double search[4] = {0, 0, 10, 10};
  const struct {
    double box[4];
    int code;
  } cases[] = {
      {{2, 2, 3, 3}, SEL_BOUNDS_INSIDE},   {{0, 0, 10, 10}, SEL_BOUNDS_INSIDE},
      {{-1, 2, 3, 3}, SEL_BOUNDS_PARTLY},  {{10, 10, 12, 12}, SEL_BOUNDS_PARTLY}, // touching
      {{-5, -5, 15, 15}, SEL_BOUNDS_PARTLY}, {{11, 2, 12, 3}, SEL_BOUNDS_OUTSIDE},
      {{2, -3, 3, -0.5}, SEL_BOUNDS_OUTSIDE},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SEL__box_bounds_test(nullptr, search, c.box), c.code)
        << c.box[0] << "," << c.box[1] << "," << c.box[2] << "," << c.box[3];
}

TEST_F(MapWalkTest, AFiledObjectWithoutADisplayRecordIsOfferedOnlyWhenUserDefined) {
  begin("part 1\nview 1 0 0 100 100 work\n"
        "object 130 type=191 subtype=7\n"
        "object 131 type=3\n");
  const int udo = 191;
  SEL_enable_rm_types(&context_->filter, 1, &udo);
  context_->sel_options |= 1u << SEL_FLAG_NO_VISIB_CHECK;
  const double box[4] = {90, 90, 95, 95};
  for (tag_t tag : {130u, 131u})
    ASSERT_EQ(SEL_add_to_map_of_view(1, tag, false, box, box), SEL_MAP_FILED);
  context_->filter.pre_test_type_proc = note_typed;
  EXPECT_TRUE(area_pick(0, 0, 10, 10)) << "far from where they were filed";
  EXPECT_EQ(g_typed, (std::vector<tag_t>{130}));
}

} // namespace

namespace {

// A drawing shown in view 1 with its member views 2 and 3 placed on its
// sheet, and view 4 filed in its map as an object.
constexpr const char *DRAWING = R"(part 1
view 1 0 0 100 100 work
view 2 10 10 30 30
view 3 60 60 90 90
view 4 0 0 100 100
object 2 type=60
object 3 type=60
object 4 type=60 box=1:20,20,25,25
object 10 type=3 box=1:12,12,14,14
)";

TEST_F(MapWalkTest, AnAreaPickOverADrawingAlsoTestsItsMemberViews) {
  begin(DRAWING);
  const int views[] = {60};
  SEL_enable_rm_types(&context_->filter, 1, views);
  ASSERT_TRUE(DSS_VIEW__set_kind(1, VIEW_TYPE_DRAWING, false, true));
  ASSERT_TRUE(DSS_VIEW__set_kind(2, 0, true, true));
  ASSERT_TRUE(DSS_VIEW__set_kind(3, 0, true, true));
  ASSERT_TRUE(DSS_VIEW__set_kind(4, 0, true, true));
  EXPECT_TRUE(area_pick(0, 0, 40, 40));
  std::vector<tag_t> found = listed_objects();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<tag_t>{2, 4, 10})) << "view 3 lies outside the rectangle; view 4 once";
  g_listed.clear();
  ASSERT_TRUE(DSS_VIEW__set_kind(1, 0, false, true));
  EXPECT_TRUE(area_pick(0, 0, 40, 40));
  found = listed_objects();
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<tag_t>{4, 10})) << "not a drawing: no member views";
}

// A crowd of 625 boxes, 4 wide, on a 25 x 25 grid 40 apart, tags 100 on:
// enough for the map to split its cells and grow and shrink their arrays.
constexpr int CROWD_SIDE = 25;
constexpr tag_t CROWD_FIRST = 100;
// Boxes start from -500 to 460 and end by 464, well inside view 1's -600..600. Being 4 wide and 40
// apart, no two touch before a change.
constexpr double CROWD_ORIGIN = -500, CROWD_STEP = 40, CROWD_BOX = 4;

std::string crowd() {
  std::string text = "part 1\nview 1 -600 -600 600 600 work\n";
  for (int i = 0; i < CROWD_SIDE * CROWD_SIDE; ++i) {
    const double x = CROWD_ORIGIN + CROWD_STEP * (i % CROWD_SIDE);
    const double y = CROWD_ORIGIN + CROWD_STEP * (i / CROWD_SIDE);
    text += "object " + std::to_string(CROWD_FIRST + i) + " type=3 box=1:" + std::to_string(x) + "," +
            std::to_string(y) + "," + std::to_string(x + CROWD_BOX) + "," + std::to_string(y + CROWD_BOX) +
            "\n";
  }
  return text;
}

// 100 + 625 - 1 = 724.
constexpr tag_t CROWD_LAST = CROWD_FIRST + CROWD_SIDE * CROWD_SIDE - 1;

struct crowd_change_s {
  const char *name;
  void (*apply)();
};

void PrintTo(const crowd_change_s &change, std::ostream *out) { *out << change.name; }

// Each entry is applied between the first round of picks and the second; its name becomes the
// test's parameter name.
const crowd_change_s CROWD_CHANGES[] = {
    {"one_object_moved_across_the_view", [] { ASSERT_TRUE(DSS_move_object(CROWD_FIRST, 960, 960)); }},
    {"a_quarter_of_the_crowd_moved_into_one_corner",
     [] {
       // Tags 100 to 259 are placed on a grid 13 wide and 3 apart from (380, 380). The shift is
       // taken from each box's current lower corner in the display index. Since the boxes are 4
       // wide, neighbours now overlap.
       for (tag_t tag = CROWD_FIRST; tag < CROWD_FIRST + 160; ++tag) {
         const int k = static_cast<int>(tag - CROWD_FIRST);
         DSS_IIF_record_s r{};
         ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, tag, &r));
         ASSERT_TRUE(DSS_move_object(tag, 380 + 3 * (k % 13) - r.bounds[0], 380 + 3 * (k / 13) - r.bounds[1]));
       }
     }},
    {"every_other_object_deleted",
     [] {
       // Tags 100, 102, and so on up to 724 are deleted, since 724 - 100 is even.
       for (tag_t tag = CROWD_FIRST; tag <= CROWD_LAST; tag += 2)
         ASSERT_TRUE(MODEL_delete_object(tag));
     }},
    {"objects_deleted_and_their_neighbours_moved_onto_them",
     [] {
       // Each odd-offset tag is deleted and the one before it moves 40 right. Within a row, that
       // puts it where the deleted box stood. The loop stops at 722, leaving 724 untouched.
       for (tag_t tag = CROWD_FIRST; tag + 1 <= CROWD_LAST; tag += 2) {
         ASSERT_TRUE(MODEL_delete_object(tag + 1));
         ASSERT_TRUE(DSS_move_object(tag, CROWD_STEP, 0));
       }
     }},
    {"the_view_turned", [] { ASSERT_TRUE(DSS_VIEW_rotate(1)); }},
};

// Runs the change test once for each entry of CROWD_CHANGES.
class StaleMapTest : public MapWalkTest, public ::testing::WithParamInterface<crowd_change_s> {
protected:
  // What a point pick lists at each point, each listing sorted.
  std::vector<std::vector<tag_t>> picks_at(const std::vector<std::array<double, 2>> &points) {
    // Each point is picked in view 1 alone, with g_listed cleared first.
    std::vector<std::vector<tag_t>> found;
    for (const auto &p : points) {
      g_listed.clear();
      EXPECT_TRUE(point_pick(p[0], p[1], 1));
      std::vector<tag_t> tags = listed_objects();
      std::sort(tags.begin(), tags.end());
      found.push_back(tags);
    }
    return found;
  }
  // The centre of every box the view shows.
  static void add_centres(std::vector<std::array<double, 2>> *points) {
    // Only tags still in the display index add a point, so deleted objects add none. A second call
    // appends the new centres after the old ones.
    for (tag_t tag = CROWD_FIRST; tag <= CROWD_LAST; ++tag) {
      DSS_IIF_record_s r{};
      if (DSS_IIF_lookup_in_iif(1, tag, &r))
        points->push_back({(r.bounds[0] + r.bounds[2]) / 2, (r.bounds[1] + r.bounds[3]) / 2});
    }
  }
};

// The map is kept up to date from pick to pick, boxes and all; whatever
// changed since the last pick, the next one answers as a map filed afresh.
TEST_P(StaleMapTest, APickAfterAChangeAnswersAsAFreshMapWould) {
  // Before the change, each of the 625 centres must list exactly one object. After it, both old
  // and new centres are picked with the map as kept, then again after SEL_rebuild_map. The two
  // answers must agree point by point.
  begin(crowd().c_str());
  std::vector<std::array<double, 2>> points;
  add_centres(&points);
  const auto before = picks_at(points);
  ASSERT_EQ(std::count_if(before.begin(), before.end(), [](const auto &f) { return f.size() == 1; }),
            CROWD_SIDE * CROWD_SIDE);
  GetParam().apply();
  add_centres(&points);
  const auto kept = picks_at(points);
  SEL_rebuild_map(1);
  const auto fresh = picks_at(points);
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i], fresh[i]) << "at " << points[i][0] << "," << points[i][1];
  EXPECT_NE(kept, before) << "the change shows in the picks";
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleMapTest, ::testing::ValuesIn(CROWD_CHANGES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
