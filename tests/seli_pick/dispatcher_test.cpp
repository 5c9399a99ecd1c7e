// Measuring a candidate through the distance request: the seventeen
// services in their fixed order, and the dispatcher's measurement of each
// kind of object.
#include <cstddef>
#include <memory>

#include "pick_fixture.h"

#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include "modeldoc/display/view_placement.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// Text model that each test loads through the fixture. View 1 has scale 2 and is the pick view, so
// a box given in device units maps to half its size in view units. Later tests edit this text by
// searching for "scale=2", "names work" and "nameloc=250,250,0". The view line's "scale=2" must
// stay ahead of pattern 34's, because find returns the first match.
constexpr const char *DISPATCH_MODEL = R"(part 1
view 1 0 0 1000 800 work scale=2
view 3 0 0 100 100
view 4 0 0 1000 800
object 10 type=2 point=10,10,0
object 11 type=3 line=0,0,0,20,0,0
object 12 type=5 arc=0,6.283185307179586,50,50,0,10
object 13 type=196 line=100,0,0,101,0,0 fixed
object 14 type=197 plane=0,100,0,10,100,0,10,110,0,0,110,0
object 15 type=45 point=200,200,0
object 16 type=149 line=300,0,0,300,10,0
object 17 type=10 subtype=1 box=1:0,400,20,420
object 18 type=10 subtype=2 box=1:0,400,20,420
object 19 type=70 subtype=0
object 20 type=70 subtype=3 box=1:0,500,20,520
object 21 type=6 subtype=2 conic=0,6.283185307179586,0,400,400,0,10,5
object 22 type=9 spline=2:0,0,1,1:500,0,0,1,500,10,0,1
object 23 type=140 polyline=600,0,0:0,0,0,10,0,1,10,10,0,0,10,0
object 24 type=140 polyline=700,0,0:0,0,1,10,0,1,10,10,1
object 25 type=141 segments=800,0,0,800,10,0,0,0,0,810,0,0,810,10,0,0,0,0
object 26 type=14 arrows=1000,0,0,1001,1,0,1001,-1,0,3;1010,0,0,1011,1,0,1011,-1,0,2
object 27 type=46 marker=900,0,0,2,0,0
object 4 type=60 box=1:0,0,2000,1600
object 3 type=60 box=1:0,700,40,720
object 30 type=3 line=0,350,0,20,350,0
object 31 type=191 subtype=7 box=1:0,800,20,820
object 32 type=191 subtype=8 box=1:0,800,20,820
object 33 type=191 subtype=9 box=1:0,800,20,820
object 28 type=223 box=1:0,600,20,620
object 29 type=224 box=1:0,600,20,620
names work
patternpart bolts 0,0,0;10,0,0;0,10,0
patternpart blank
object 34 type=10 subtype=0 box=1:50,150,60,160
pattern 34 part=bolts origin=100,300,0 scale=2
object 35 type=10 subtype=0 box=1:195,145,205,155
pattern 35 part=blank text=400,300,0
object 36 type=10 subtype=0 box=1:195,145,205,155
pattern 36 part=blank
object 37 type=10 subtype=0 box=1:95,145,130,155
pattern 37 part=bolts origin=200,300,0 frame=0,1,0,-1,0,0,0,0,1 nameloc=250,250,0 text=260,260,0 textshown
object 38 type=10 subtype=0 box=1:0,0,10,10
object 39 type=10 subtype=0 box=1:145,245,155,255
pattern 39 part=blank nameloc=300,500,0
)";

// Fixture that loads the dispatch model and gives every test a fresh selection context, with the
// pick set to view 1, sequence 1.
class DispatcherTest : public PickTest {
protected:
  void SetUp() override {
    PickTest::SetUp();
    load(DISPATCH_MODEL);
    // The context is owned here, and pick_.context only borrows it, so the context must outlive
    // every use of pick_.
    context_ = std::make_unique<KVUI_selection_s>();
    pick_.context = context_.get();
    pick_.view = 1;
    pick_.vseq = 1;
  }

  // Measures `tag` from a pick at view coordinates (x, y) with a start
  // distance; the candidate is the context's current one, as in a pick.
  bool measure(tag_t tag, double x, double y, double *distance, double start = SEL_DIST_START) {
    // Type and subtype come from the model, so the candidate is initialised as a real pick would
    // initialise it.
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tag, &type, &subtype);
    SEL_selected_object_s &c = context_->candidate;
    SEL_initialize_selected_object(&c, tag, type, subtype);
    // Starts with no flags, so any flags checked afterwards (centre or border marks) were set by
    // this measurement alone.
    c.int_flag = 0;
    pick_.point[0] = x;
    pick_.point[1] = y;
    // The offset point is the pick shifted by entsel's translation. This is the pick-space form
    // the distance services compare against.
    pick_.offset_point[0] = x + entsel.T[0];
    pick_.offset_point[1] = y + entsel.T[1];
    double box[4];
    // Boxes are stored in device units; dividing by entsel.s (2 in view 1) gives view units. When
    // the object has no box in view 1, object_box keeps whatever the previous call left in it.
    if (DSS_IIF_lookup_box(1, tag, box))
      for (int i = 0; i < 4; ++i)
        pick_.object_box[i] = box[i] / entsel.s;
    *distance = start;
    double nearest[2];
    // Only the hit/no-hit answer and the distance are kept. The nearest point is dropped here.
    return SEL__compute_candidate_distance(&pick_, &c, distance, nearest);
  }

  // Must be declared before pick_ uses its address. SetUp recreates it for each test.
  std::unique_ptr<KVUI_selection_s> context_;
  // Value-initialised, so the depth-check flags, bounds test and boxes all start at zero for each
  // test.
  SEL__pick_s pick_{};
};

// The static_asserts fail the build if the services struct is reordered or grows. The loop that
// follows relies on that layout to read the struct as an array of 17 function pointers.
TEST_F(DispatcherTest, TheServicesTableKeepsItsSeventeenSlotsInOrder) {
  using slot_t = void (*)();
  static_assert(sizeof(SEL_dist_services_s) == 17 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, dist_sq_to_object) == 0 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, request_dist_sq_to_3d_box) == 5 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, initialize_selected_object) == 6 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, ask_pick_ray) == 9 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, ask_pick_tolerance) == 11 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, test_sub_object) == 14 * sizeof(slot_t));
  static_assert(offsetof(SEL_dist_services_s, ask_user_bits) == 16 * sizeof(slot_t));
  const SEL_dist_services_s *s = SEL_ask_dist_services();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->dist_sq_to_object, &SEL__dist_sq_to_object);
  EXPECT_EQ(s->dist_sq_to_point, &SEL_dist_sq_to_point);
  EXPECT_EQ(s->dist_sq_to_line, &SEL_dist_sq_to_line);
  // Valid only because every member is a function pointer of the same size, which the size
  // assertion above checks.
  const auto *slots = reinterpret_cast<const slot_t *>(s);
  for (int i = 0; i < 17; ++i)
    EXPECT_NE(slots[i], nullptr) << "slot " << i;
}

TEST_F(DispatcherTest, EachKindIsMeasuredByItsOwnGeometry) {
  // l is the point tolerance that ask_pick_tolerance reports (0.015 / 2). Point-like objects come
  // back as the squared distance less l squared. For example, point 10 at (10, 10) picked at (13,
  // 14) gives 9 + 16 = 25, less l*l.
  const double l = 0.015 / 2, tolerance = 1e-9;
  struct case_s {
    tag_t tag;
    double x, y;
    bool hit;
    double expected; // squared, pick space
    // Per-case allowance for EXPECT_NEAR. It is wider for the arc and the ellipse, whose expected
    // values are only approximate.
    double within;
  } cases[] = {
      {10, 13, 14, true, 25 - l * l, tolerance},       // point
      {11, 5, 3, true, 9, tolerance},                  // line
      {11, 25, 0, true, 25, tolerance},                // past the line's end
      {12, 50, 50, true, 100, 0.3},                    // arc seen from its centre: the rim
      {12, 63, 50, true, 9, 0.05},                     // outside the rim
      {13, 128, 4, true, 16, tolerance},               // drawn 1.4 x 50 / 2 = 35 long, not 1
      {14, 5, 95, true, 25, tolerance},                // datum plane edge
      {15, 203, 204, true, 25 - l * l, tolerance},     // coordinate system origin
      {16, 303, 5, true, 9, tolerance},                // display object
      {17, 8, 205, true, 9, tolerance},                // pattern of subtype 1: bounds centre (5, 205)
      {18, 5, 205, false, 0, 0},                      // pattern of subtype 2: never
      {21, 400, 400, true, 25, 0.05},                  // ellipse: its minor axis
      {22, 503, 5, true, 9, tolerance},                // spline
      {23, 605, -3, true, 9, tolerance},               // record polyline: first segment
      {23, 613, 5, true, 9 + 25, tolerance},           // no side from (10, 0) up: its pen ends the run
      {23, 603, 5, true, 9, tolerance},                // the outline closes on its first point
      {24, 705, 0, true, SEL_DIST_START, 0},           // a pen flag on every point: no segment
      {25, 812, 5, true, 4, tolerance},                // record segments: the second group's
      {26, 1001, -1.5, true, 0.25, tolerance},         // boundary: the first arrow's third point
      {26, 1011.5, -1.2, true, 3.69, tolerance},       // the second draws two points only
      {26, 1005, 0, true, 17, tolerance},              // arrows are points, not segments
      {27, 905, 0, true, 25, tolerance},               // marker: its tip
      {27, 899, 0, true, 0.85 * 0.85, tolerance},      // its base, 0.3 / 2 back from the tip
      {28, 5, 309, true, 16, tolerance},               // types 223 and 224: bounds centre (5, 305)
      {29, 8, 305, true, 9, tolerance},
  };
  for (const auto &c : cases) {
    // Overwritten by measure with the start distance, so -1 never reaches a check.
    double d = -1;
    EXPECT_EQ(measure(c.tag, c.x, c.y, &d), c.hit) << "object " << c.tag;
    if (c.hit) {
      EXPECT_NEAR(d, c.expected, c.within) << "object " << c.tag;
    }
  }
}

// Pattern 34's part points (0,0), (10,0), (0,10), scaled by 2 from origin (100, 300), land at
// (100,300), (120,300) and (100,320). From (121, 302) the nearest is (120, 300): 1 + 4 = 5. From
// (110, 310) each point is 100 + 100 = 200 away.
TEST_F(DispatcherTest, APatternIsPickedByItsPlacedPointsItsNameAndItsTextPoint) {
  const double tolerance = 1e-9;
  struct case_s {
    tag_t tag;
    double x, y;
    bool hit;
    double expected; // squared, pick space
    const char *why;
  } cases[] = {
      {34, 121, 302, true, 5, "its second point, placed at twice the part's size"},
      {34, 110, 310, true, 200, "the middle of its points is no nearer than they are"},
      {35, 403, 304, true, 25, "without points or name: its text point"},
      {36, 400, 300, false, 0, "nothing drawn"},
      {37, 200, 313, true, 9, "the part's x axis turned onto the model's y"},
      {37, 187, 300, true, 9, "and its y axis onto -x"},
      {37, 250, 253, true, 9, "its name, shown in the work view"},
      {37, 262, 260, true, 4, "its text point, shown as its flags ask"},
      {38, 5, 5, false, 0, "no pattern stands behind the object"},
      {39, 300, 500, true, 0, "a name exactly under the pick"},
  };
  for (const auto &c : cases) {
    double d = -1;
    EXPECT_EQ(measure(c.tag, c.x, c.y, &d), c.hit) << c.tag << ": " << c.why;
    if (c.hit) {
      EXPECT_NEAR(d, c.expected, tolerance) << c.tag << ": " << c.why;
    }
  }
  // The nearest point goes to the depth check.
  pick_.z_check.flags = SEL_ZCHECK_CLIP;
  pick_.z_check.front_status = 1;
  pick_.z_check.front_limit = -100;
  double d = 0;
  EXPECT_FALSE(measure(39, 300, 500, &d)) << "the name lies beyond the clip slab";
}

TEST_F(DispatcherTest, APatternsNameCountsOnlyWhereItIsShown) {
  const auto measured = [&](const std::string &names, const std::string &view = "") {
    std::string text = DISPATCH_MODEL;
    // "names work" is 10 characters long, so the whole setting is replaced.
    text.replace(text.find("names work"), 10, names);
    // Offset 17 is the length of "nameloc=250,250,0", so the view attribute lands at the end of
    // that token on pattern 37's line.
    text.insert(text.find("nameloc=250,250,0") + 17, view);
    load(text);
    double d = -1;
    // -1 marks a miss. Every expected value here is a hit.
    return measure(37, 250, 253, &d) ? d : -1;
  };
  const double to_text = 100 + 49; // (260, 260) from (250, 253)
  EXPECT_NEAR(measured("names work"), 9, 1e-9);
  EXPECT_NEAR(measured("names off"), to_text, 1e-9);
  EXPECT_NEAR(measured("names views"), to_text, 1e-9) << "no view is named for it";
  EXPECT_NEAR(measured("names views", " nameview=1"), 9, 1e-9) << "shown in the pick view";
  EXPECT_NEAR(measured("names views", " nameview=3"), to_text, 1e-9) << "shown in another view";
}

TEST_F(DispatcherTest, BoundaryArrowsAndMarkersAnswerTheDepthCheckOfWhatWasNearest) {
  // A front limit of -100 with clipping on rejects every point in this model. Only the depth check
  // decides these results.
  pick_.z_check.flags = SEL_ZCHECK_CLIP;
  pick_.z_check.front_status = 1;
  pick_.z_check.front_limit = -100; // everything lies beyond it
  double d = 0;
  EXPECT_FALSE(measure(26, 1001, -1.5, &d)) << "the nearest arrow point is clipped";
  EXPECT_FALSE(measure(27, 905, 0, &d)) << "so is the marker's tip";
  pick_.z_check.flags = 0;
  // Clipping off again: the same marker pick now hits.
  EXPECT_TRUE(measure(27, 905, 0, &d));
}

TEST_F(DispatcherTest, AMarkerKeepsItsSizeOnTheScreen) {
  // At scale 4 the marker is half as long in the model: its base 0.075
  // back from the tip.
  load(std::string(DISPATCH_MODEL).replace(std::string(DISPATCH_MODEL).find("scale=2"), 7, "scale=4"));
  double d = 0;
  ASSERT_TRUE(measure(27, 899, 0, &d));
  // At scale 4 the base lies 0.3 / 4 = 0.075 behind the tip at 900, so at 899.925. The pick at 899
  // is 0.925 away from it.
  EXPECT_NEAR(d, 0.925 * 0.925, 1e-9);
}

TEST_F(DispatcherTest, AViewIsMeasuredToItsOutlineOrFromInsideToItsCentreSidesOrBoundaryCurves) {
  // View 4 becomes a drawing, so it is measured against its sheet, 2000 by 1600 device units,
  // which is 1000 by 800 in view units.
  ASSERT_TRUE(DSS_VIEW__set_kind(4, VIEW_TYPE_DRAWING, false, true));
  // The clip outline is the same rectangle as view 3's own box, (0,700)-(40,720) in device units,
  // which is (0,350)-(20,360) in view units.
  const double clip[4][2] = {{0, 350}, {20, 350}, {20, 360}, {0, 360}};
  // The two candidate flags a view measurement can set. The cases compare the candidate's int_flag
  // against them.
  const std::uint16_t centre = SEL__VIEW_AT_CENTRE, side = SEL__VIEW_BORDER_NEARER;
  struct case_s {
    tag_t view;
    bool clipped;
    double x, y;
    double expected;
    std::uint16_t flags;
    const char *why;
  } cases[] = {
      {3, false, 25, 355, 25, 0, "outside the box (10, 355) +- (10, 5): to the outline"},
      {3, false, 10, 356, 1, centre, "inside, the centre nearer than any side"},
      {3, false, 19, 355, 1, side, "inside, a side nearer than the centre"},
      {3, true, 5, 351, 1, centre | side, "clipped: its boundary curve is nearer"},
      {3, true, 10, 355, 0, centre, "clipped: the centre is nearer"},
      {4, false, 1005, 400, 25, 0, "a drawing: outside its sheet of 1000 by 800"},
      {4, false, 990, 400, 100, side, "a drawing: near the sheet's side"},
  };
  for (const auto &c : cases) {
    if (c.clipped) {
      // The cases share view 3, so each case sets or clears its clip boundary before measuring.
      // Otherwise a clipped case would leak into the next one.
      ASSERT_TRUE(DSS_VIEW__set_clip_boundary(3, clip, 4));
      ASSERT_TRUE(DSS_VIEW__set_boundary_segments(3, {0, 30}));
    } else {
      ASSERT_TRUE(DSS_VIEW__set_clip_boundary(3, nullptr, 0));
    }
    double d = -1;
    ASSERT_TRUE(measure(c.view, c.x, c.y, &d)) << c.why;
    EXPECT_NEAR(d, c.expected, 1e-9) << c.why;
    EXPECT_EQ(context_->candidate.int_flag, c.flags) << c.why;
    // Measuring a view re-initialises the candidate, so eid and type (60) are checked on every
    // case.
    EXPECT_EQ(context_->candidate.eid, c.view) << c.why << ": the candidate names the view again";
    EXPECT_EQ(context_->candidate.type, 60) << c.why;
  }
}

// Declared ahead of its definition so the border test above its body can use it.
int refuse_all(SEL__pick_s *, const double[2], const double[2], void *data);

TEST_F(DispatcherTest, APickInsideAViewSkipsTheBoundsTestUnlessTheGestureTakesNoBorders) {
  int calls = 0;
  pick_.bounds_test = refuse_all;
  pick_.bounds_data = &calls;
  double d = 0;
  EXPECT_TRUE(measure(3, 10, 356, &d)) << "taken by its border";
  EXPECT_EQ(calls, 0);
  // The context type decides whether a pick inside the view is taken by its border without the
  // bounds test. With 0x1 the bounds test runs and refuses the pick.
  context_->type = 0x1;
  EXPECT_FALSE(measure(3, 10, 356, &d)) << "a gesture of mask 0x33 goes through the bounds test";
  EXPECT_EQ(calls, 1);
}

// A user-defined class's selection method: it tells the environment it ran
// in and answers distance 4 at (1, 2), or throws.
int g_method_environment = 0;
// Selection method for objects of subtype 7. It records the environment it ran in and checks the
// record's version. It calls the block's point service to show the services work from inside a
// method, then discards that result and reports distance 4 at (1, 2) as a hit.
void measuring_method(MODEL_tag_t, void *data) {
  g_method_environment = RTENV_ask_env();
  auto *record = static_cast<SEL_udo_pick_record_s *>(data);
  // An ASSERT inside a void function returns early. The block would then report no hit.
  ASSERT_EQ(record->version, SEL_UDO_PICK_VERSION);
  SEL_udo_pick_block_s *block = record->block;
  ASSERT_NE(block->request, nullptr);
  double d = 0, at[2];
  const double p[3] = {0, 0, 0};
  block->dist_sq_to_point(p, block->request->pick_point, block->request->z_check, &d, at);
  block->distance = 4;
  block->nearest[0] = 1;
  block->nearest[1] = 2;
  block->hit = 1;
}
// Writes a distance and then raises. The test expects no hit, so the written 9 does not become the
// result.
void throwing_method(MODEL_tag_t, void *data) {
  static_cast<SEL_udo_pick_record_s *>(data)->block->distance = 9;
  ERROR_raise(930001);
}

TEST_F(DispatcherTest, AUserDefinedObjectMeasuresItselfInAProgramsEnvironment) {
  // Objects 31, 32 and 33 have subtypes 7, 8 and 9. Only 7 and 8 get a method, so 33 has none.
  UDOBJ_register_method(7, UDOBJ_SELECTION_METHOD, measuring_method);
  UDOBJ_register_method(8, UDOBJ_SELECTION_METHOD, throwing_method);
  const struct {
    int environment;
    int runs_in;
  } environments[] = {{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 2}};
  for (const auto &e : environments) {
    ASSERT_TRUE(RTENV_set_env(e.environment));
    double d = -1;
    ASSERT_TRUE(measure(31, 10, 10, &d));
    EXPECT_EQ(d, 4);
    EXPECT_EQ(g_method_environment, e.runs_in) << e.environment;
    EXPECT_EQ(RTENV_ask_env(), e.environment) << "put back";
  }
  RTENV_set_env(RTENV_BATCH_PROGRAM);
  double d = -1;
  EXPECT_FALSE(measure(32, 10, 10, &d)) << "a method that throws: its block's hit, 0";
  EXPECT_EQ(RTENV_ask_env(), RTENV_BATCH_PROGRAM) << "put back after the throw";
  EXPECT_TRUE(logged("User induced error in selection"));
  EXPECT_FALSE(measure(33, 10, 10, &d)) << "no selection method";
  // Unregisters both methods and restores the interactive environment, so later tests see neither.
  UDOBJ_register_method(7, UDOBJ_SELECTION_METHOD, nullptr);
  UDOBJ_register_method(8, UDOBJ_SELECTION_METHOD, nullptr);
  RTENV_set_env(RTENV_INTERACTIVE);
}

TEST_F(DispatcherTest, ArcsPickedAtTheirCentreAreMarkedSo) {
  SEL_set_select_arcs_at_center(context_.get(), true);
  double d = -1;
  // Arc 12 has centre (50, 50). With centre picking on, the centre itself is at distance 0.
  ASSERT_TRUE(measure(12, 50, 50, &d));
  EXPECT_EQ(d, 0);
  EXPECT_TRUE(SEL_is_selected_at_center(&context_->candidate));
  // (60, 50) lies on the rim, radius 10, so the candidate is not marked as picked at its centre.
  ASSERT_TRUE(measure(12, 60, 50, &d));
  EXPECT_FALSE(SEL_is_selected_at_center(&context_->candidate)) << "picked on its rim";
}

TEST_F(DispatcherTest, SolidsKeepTheIncomingDistanceAndEdgesAreMeasuredAtTheirCentre) {
  double d = 0;
  // Object 19 (type 70, subtype 0) has no box. The dispatcher leaves the incoming 42 as it is.
  EXPECT_TRUE(measure(19, 0, 0, &d, 42.0));
  EXPECT_EQ(d, 42.0) << "measured by the solid picking instead";
  // An edge: its bounds centre (5, 255) in view coordinates, less the
  // point tolerance, and the centre mark.
  const double l = 0.015 / 2;
  // Edge 20's box (0,500)-(20,520) is (0,250)-(10,260) in view units, centre (5, 255). The pick at
  // (8, 259) gives 9 + 16 = 25, less l*l.
  EXPECT_TRUE(measure(20, 8, 259, &d));
  EXPECT_NEAR(d, 25 - l * l, 1e-9);
  EXPECT_TRUE(SEL_is_selected_at_center(&context_->candidate));
}

TEST_F(DispatcherTest, CoordinateSystemsIgnoreTheDepthChecksAndLeaveTheFlagsAsTheyWere) {
  pick_.z_check.flags = SEL_ZCHECK_CLIP;
  pick_.z_check.front_status = 1;
  pick_.z_check.front_limit = -100; // everything lies beyond it
  double d = 0;
  EXPECT_FALSE(measure(10, 10, 10, &d)) << "a point is clipped";
  EXPECT_TRUE(measure(15, 200, 200, &d)) << "a coordinate system is not";
  // Measuring a coordinate system must hand back the depth-check flags as it found them. The check
  // is repeated after the axes pick.
  EXPECT_EQ(pick_.z_check.flags, SEL_ZCHECK_CLIP);
  SEL_set_csys_axes_selection(context_.get(), true);
  // Axes of 0.5 / z = 0.25 long: a pick below the X axis's middle.
  EXPECT_TRUE(measure(15, 200.125, 199.5, &d));
  EXPECT_NEAR(d, 0.25, 1e-9);
  EXPECT_EQ(pick_.z_check.flags, SEL_ZCHECK_CLIP);
}

TEST_F(DispatcherTest, BadCandidatesAreNoHit) {
  SEL_selected_object_s &c = context_->candidate;
  double d = 0, nearest[2];
  // Tag 0 is refused before any geometry is consulted.
  SEL_initialize_selected_object(&c, 0, 3, 0);
  EXPECT_FALSE(SEL__compute_candidate_distance(&pick_, &c, &d, nearest)) << "no tag";
  SEL_initialize_selected_object(&c, 11, 3, 0);
  c.int_flag = 0x10; // drag-only: not a flag a measured candidate carries
  EXPECT_FALSE(SEL__compute_candidate_distance(&pick_, &c, &d, nearest));
  // Even on refusal the depth record must not keep a pointer to the candidate.
  EXPECT_EQ(pick_.z_check.candidate, nullptr) << "the depth record names no candidate after";
}

// Counts each call through the int behind data and returns 0, which refuses every point it is
// shown.
int refuse_all(SEL__pick_s *, const double[2], const double[2], void *data) {
  ++*static_cast<int *>(data);
  return 0;
}

TEST_F(DispatcherTest, TheNearestPointGoesThroughThePicksBoundsTest) {
  int calls = 0;
  pick_.bounds_test = refuse_all;
  pick_.bounds_data = &calls;
  double d = 0;
  EXPECT_FALSE(measure(11, 5, 3, &d));
  EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// This overload takes a view, a tag and a device point instead of a pick record. It falls back to
// the object's box when no geometry measure applies, and it must restore entsel afterwards.
TEST_F(DispatcherTest, AWalkWithoutAPickRecordMeasuresByGeometryOrElseByBox) {
  double d = -1;
  const double on_device[2] = {10, 6}; // (5, 3) in the view of scale 2
  ASSERT_TRUE(SEL__compute_candidate_distance(1, 11, on_device, &d));
  EXPECT_NEAR(d, 9, 1e-9) << "three above the line";
  const double beside_box[2] = {26, 410}; // 6 device units right of the box
  // Object 17's box ends at device x 20. The point at x 26 is 6 device units, so 3 view units, to
  // the right: 3 squared is 9.
  ASSERT_TRUE(SEL__compute_candidate_distance(1, 17, beside_box, &d));
  EXPECT_NEAR(d, 9, 1e-9) << "a box's distance in view units";
  EXPECT_FALSE(SEL__compute_candidate_distance(1, 19, on_device, &d)) << "not shown in the view";
  EXPECT_EQ(entsel.s, 2) << "entsel as it was";
}

} // namespace

namespace {

TEST_F(DispatcherTest, TheServicesAnswerWithTheRequestsPickAndContext) {
  const SEL_dist_services_s *s = SEL_ask_dist_services();
  // A request assembled by hand. It has to carry the pick, the candidate, the services and the
  // pick point in pick space, the same values the dispatcher fills in.
  SEL_initialize_selected_object(&context_->candidate, 11, 3, 0);
  SEL_dist_request_s r{};
  r.object = 11;
  r.pick = &pick_;
  r.candidate = &context_->candidate;
  // Pick space is the view's coordinates: model x and y plus the view's
  // translation.
  r.pick_point[0] = 5 + entsel.T[0];
  r.pick_point[1] = 3 + entsel.T[1];
  r.z_check = &pick_.z_check;
  r.services = s;
  const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0};
  double d = 0, nearest[2];
  EXPECT_TRUE(s->request_dist_sq_to_line(a, b, &r, &d, nearest));
  EXPECT_NEAR(d, 9, 1e-12);
  EXPECT_EQ(s->ask_view(&r), 1u);
  EXPECT_EQ(s->ask_view_sequence(&r), 1u);
  EXPECT_DOUBLE_EQ(s->ask_pick_tolerance(), 0.015 / 2);
  double mapped[2];
  const double p[3] = {7, 8, 9};
  s->map_to_pick_space(&r, p, mapped);
  EXPECT_EQ(mapped[0], 7 + entsel.T[0]);
  double origin[3], direction[3];
  // The origin comes back at x 5, which is the pick point without the view's translation.
  s->ask_pick_ray(&r, origin, direction);
  EXPECT_EQ(origin[0], 5);
  EXPECT_EQ(origin[2], 1e10) << "no front clipping: far in front";
  EXPECT_EQ(direction[2], -1);
  int cell = 0;
  s->set_candidate_data(&r, &cell);
  EXPECT_EQ(context_->candidate.appl_data, &cell);
  context_->user_bits = 0xF0;
  // With both arguments 4, bits 4 to 7 of 0xF0 come back shifted down as 0xF.
  EXPECT_EQ(s->ask_user_bits(&r, 4, 4), 0xFu);
  tag_t out = 0;
  r.pick = nullptr;
  // With no pick there is no context to test against. The call answers false and passes the object
  // itself out.
  EXPECT_FALSE(s->test_sub_object(&r, 0, 11, &out));
  EXPECT_EQ(out, 11u) << "without a context the object is handed back";
}

} // namespace
