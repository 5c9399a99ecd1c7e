// Objects drawn from generated geometry: facet bodies, annotation groups,
// cable joints, registered distances, tool paths and routing objects.
#include "pick_objects_fixture.h"
#include "seli/pick/sel_pick_internal.h"

#include <cmath>
#include <sstream>

namespace {

class GeneratedGeometryTest : public PickObjectsTest {};

// One triangle (0,0)-(10,0)-(0,10) at depth 0.
constexpr const char *TRIANGLE = "object 8 type=139 subtype=2\n"
                                 "facets 8 vertices=0,0,0,10,0,0,0,10,0 triangles=0,1,2\n";

TEST_F(GeneratedGeometryTest, AFacetFacePickFindsTheTriangleUnderThePick) {
  load(TRIANGLE);
  SEL_initialize_selected_object(&candidate, 8, 139, 2);
  struct case_s {
    double pick[2];
    bool found;
  } cases[] = {{{2, 2}, true}, {{9, 9}, false}, {{-1, 5}, false}};
  for (const case_s &c : cases) {
    dist = 5;
    EXPECT_EQ(SEL__facet_face_pick(&candidate, c.pick, &zc, 1, 0, 1, &dist, nearest), c.found)
        << c.pick[0] << "," << c.pick[1];
    // Found or not, the face search reports the pick itself.
    EXPECT_EQ(dist, 0);
    EXPECT_EQ(nearest[0], c.pick[0]);
  }
  const auto *hit = static_cast<const FACET_hit_record_s *>(candidate.appl_data);
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->point[0], 2, CLOSE);
  EXPECT_NEAR(hit->point[1], 2, CLOSE);
  // A face beyond the clip is not found.
  clip_front_at(-1);
  const double pick[2] = {2, 2};
  EXPECT_FALSE(SEL__facet_face_pick(&candidate, pick, &zc, 1, 0, 1, &dist, nearest));
}

// A facet topology of `count` vertices far away, but for one at `near_index`
// right under the pick at (0, 0).
std::string topology(int count, int near_index) {
  std::ostringstream out;
  out << "object 8 type=139 subtype=1\n";
  for (int i = 0; i < count;) {
    out << "facets 8";
    for (int k = 0; k < 100 && i < count; ++k, ++i)
      out << " vertices=" << (i == near_index ? 0 : 50) << ",0,0";
    out << "\n";
  }
  return out.str();
}

TEST_F(GeneratedGeometryTest, ALargeTopologyIsSampledOneVertexInAStride) {
  const double pick[2] = {0, 0};
  // 4912 vertices: every one is visited, so the one under the pick is found.
  load(topology(4912, 4911));
  ASSERT_TRUE(SEL__dist_sq_to_facet_topology(8, pick, &zc, 1, &dist, nearest));
  EXPECT_EQ(dist, 0);
  // 4913 vertices: every second one, so an odd one is passed over.
  load(topology(4913, 4911));
  ASSERT_TRUE(SEL__dist_sq_to_facet_topology(8, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 2500 - 0.015 * 0.015, 1e-6);
}

TEST_F(GeneratedGeometryTest, ATopologyIsPlacedByItsPositioningThenByItsOccurrence) {
  // The triangle's vertex (10, 0) is moved 50 up by the positioning object
  // 7; occurrence 9 turns its prototype a quarter and moves it 100 along x.
  const std::string model = std::string("object 8 type=139 subtype=1\n") +
                            "facets 8 vertices=0,0,0,10,0,0,0,10,0\n"
                            "object 7 type=63\n"
                            "object 9 type=139 subtype=1 proto=8\n"
                            "occtransform 9 0,-1,0,100,1,0,0,0,0,0,1,0\n"
                            "occtransform 7 1,0,0,0,0,1,0,50,0,0,1,0\n";
  struct case_s {
    const char *extra; // what the model adds
    tag_t picked;
    double at[2];      // where the vertex (10, 0) is drawn
  } cases[] = {
      {"", 8, {10, 0}},                      // placed nowhere
      {"", 9, {100, 10}},                    // the occurrence alone
      {"positioning 8 7\n", 8, {10, 50}},    // the positioning object alone
      {"positioning 8 7\n", 9, {50, 10}},    // positioned first, then the occurrence
  };
  const double l = 0.015;
  for (const case_s &c : cases) {
    load((model + c.extra).c_str());
    ASSERT_TRUE(SEL__dist_sq_to_facet_topology(c.picked, c.at, &zc, 1, &dist, nearest)) << c.extra << c.picked;
    EXPECT_EQ(dist, 0) << c.extra << c.picked;
    EXPECT_NEAR(nearest[0], c.at[0], CLOSE);
    EXPECT_NEAR(nearest[1], c.at[1], CLOSE);
    // One unit beside it: one unit away, less the point tolerance.
    const double beside[2] = {c.at[0] + 1, c.at[1]};
    ASSERT_TRUE(SEL__dist_sq_to_facet_topology(c.picked, beside, &zc, 1, &dist, nearest));
    EXPECT_NEAR(dist, 1 - l * l, 1e-9) << c.extra << c.picked;
  }
}

TEST_F(GeneratedGeometryTest, AGroupIsItsNearestMemberPlusThreeTolerances) {
  load("object 5 type=148\nobject 6 type=148\nobject 10 type=25\nobject 11 type=25\n"
       "annotation 10 line=0,0,10,0\nannotation 11 line=0,5,10,5\n"
       "annotation 5 member=10 member=11\n");
  const double pick[2] = {5, 4};
  const double tolerances = 3 * acom.distance_tolerance;
  ASSERT_TRUE(SEL__dist_sq_to_annot_group(nullptr, 5, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 1 + tolerances, CLOSE);
  EXPECT_NEAR(nearest[1], 5, CLOSE);
  EXPECT_FALSE(SEL__dist_sq_to_annot_group(nullptr, 6, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 1e19 + tolerances, 1e4);
}

TEST_F(GeneratedGeometryTest, ACableJointIsAtItsNearerPointThatPassesTheDepthCheck) {
  struct case_s {
    const char *points;
    bool clip;      // front clip at depth 1
    bool hit;
    double nearest_x;
  } cases[] = {
      {"0,0,0,20,0,0", false, true, 0},    // equal distances: the first
      {"0,0,0,19,0,0", false, true, 19},   // the second is nearer
      {"0,0,5,20,0,0", true, true, 20},    // the first is clipped: the passing second wins
      {"0,0,5,20,0,5", true, false, 0},    // both clipped
  };
  for (const case_s &c : cases) {
    load(std::string("object 13 type=86 subtype=25\ncable 13 points=") + c.points + "\n");
    if (c.clip)
      clip_front_at(1);
    const double pick[2] = {10, 0};
    nearest[0] = -1;
    EXPECT_EQ(SEL__dist_sq_to_cable_joint(13, pick, &zc, &dist, nearest), c.hit) << c.points;
    if (c.hit) {
      EXPECT_EQ(nearest[0], c.nearest_x) << c.points;
    }
  }
}

double g_registered_answer = 0;
double registered(MODEL_tag_t, const SEL_z_check_s *, const double[2], int, double nearest[2]) {
  nearest[0] = nearest[1] = 0;
  return g_registered_answer;
}

TEST_F(GeneratedGeometryTest, ARegisteredDistanceTakesItsLeadersWhereNearer) {
  load("object 5 type=158 subtype=1\nleader 100 of=5 points=0,10,0,10,10,0\n");
  const double pick[2] = {5, 9};
  EXPECT_FALSE(SEL__registered_dist_sq(5, &zc, pick, 1, nearest, &dist));
  SMSP_register_calc_distance_fn(registered);
  g_registered_answer = 0.5;
  ASSERT_TRUE(SEL__registered_dist_sq(5, &zc, pick, 1, nearest, &dist));
  EXPECT_EQ(dist, 0.5);
  g_registered_answer = 30;
  ASSERT_TRUE(SEL__registered_dist_sq(5, &zc, pick, 1, nearest, &dist));
  EXPECT_NEAR(dist, 1, CLOSE);
  EXPECT_NEAR(nearest[1], 10, CLOSE);
}

// A path from its start (0,0,0): a move to (10,0,0), a quarter circle about
// (10,10,0) to (20,10,0), a hidden move, and a helical turn about (30,10)
// climbing to (30,0,5)... every motion in the x-y plane seen from above.
constexpr const char *PATH = "object 7 type=126\n"
                             "toolpath 7 start=0,0,0\n"
                             "event 7 motion=0 tip=10,0,0\n"
                             "event 7 motion=1 tip=20,10,0 centre=10,10,0 axis=0,0,1\n"
                             "event 7 motion=0 tip=40,10,0 hidden\n"
                             "event 7 motion=5 tip=20,10,4 centre=30,10,0 axis=0,0,1\n";

TEST_F(GeneratedGeometryTest, AToolPathReportsItsNearestMotionEvent) {
  load(PATH);
  const int objects = MODEL_ask_object_count();
  struct case_s {
    double pick[2];
    int event;
    double dist;
  } cases[] = {
      {{5, 1}, 0, 1},                       // the first move
      {{10 + 10 / std::sqrt(2.0) + 1 / std::sqrt(2.0), 10 - 10 / std::sqrt(2.0) - 1 / std::sqrt(2.0)},
       1, 1},                               // outside the quarter circle's middle
      {{30, 21}, 3, 1},                     // above the helix's far side
  };
  for (const case_s &c : cases) {
    void *cell = nullptr;
    ASSERT_TRUE(SEL__dist_sq_to_tool_path(7, c.pick, &zc, &dist, nearest, &cell))
        << c.pick[0] << "," << c.pick[1];
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*static_cast<int *>(cell), c.event) << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(dist, c.dist, 0.05) << c.pick[0] << "," << c.pick[1];
  }
  // Measuring a helix makes nothing in the model.
  EXPECT_EQ(MODEL_ask_object_count(), objects);
}

TEST_F(GeneratedGeometryTest, AMoveWhoseGrownScreenBoxMissesThePickIsNotMeasured) {
  load("object 7 type=126\ntoolpath 7 start=0,0,0\nevent 7 tip=10,0,0\n");
  void *cell = nullptr;
  const double far_above[2] = {5, 50};
  EXPECT_FALSE(SEL__dist_sq_to_tool_path(7, far_above, &zc, &dist, nearest, &cell));
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(dist, 1e19);
}

TEST_F(GeneratedGeometryTest, TheFirstMotionFromAnInitialPositionIsAStraightMove) {
  load("object 7 type=126\ntoolpath 7 start=0,0,0\n"
       "event 7 motion=1 tip=10,0,0 centre=5,0,0 axis=0,0,1\n");
  void *cell = nullptr;
  const double pick[2] = {5, 1};
  ASSERT_TRUE(SEL__dist_sq_to_tool_path(7, pick, &zc, &dist, nearest, &cell));
  EXPECT_NEAR(dist, 1, CLOSE);
}

TEST_F(GeneratedGeometryTest, RoutingObjectsAreMeasuredByTheirPointsAndLines) {
  load("object 20 type=220\nobject 21 type=221\nobject 22 type=221\nobject 23 type=222\n"
       "object 24 type=222\nobject 30 type=3 line=0,20,0,10,20,0\nobject 31 type=25\n"
       "route 20 position=5,5,0\n"
       "route 21 position=0,0,0 align=1,0,0 rotate=0,1,0 lengths=10,4 rotateflag\n"
       "route 22 position=0,0,5 align=1,0,0 lengths=10,4\n"
       "route 23 guide=30\nroute 24 guide=31\n");
  struct case_s {
    tag_t object;
    int type;
    double pick[2];
    bool hit;
    double dist;
  } cases[] = {
      {20, 220, {5, 7}, true, 4},    // the control point
      {21, 221, {5, 1}, true, 1},    // the align line
      {21, 221, {-1, 3}, true, 1},   // the rotate line
      {23, 222, {5, 21}, true, 1},   // the segment's guide line
  };
  for (const case_s &c : cases) {
    EXPECT_EQ(SEL__dist_sq_to_routing(c.object, c.type, c.pick, &zc, &dist, nearest), c.hit)
        << c.object;
    EXPECT_NEAR(dist, c.dist, 1e-3) << c.object;
  }
  // A port without rotate line whose align line is clipped is no hit.
  clip_front_at(1);
  const double pick[2] = {5, 1};
  EXPECT_FALSE(SEL__dist_sq_to_routing(22, 221, pick, &zc, &dist, nearest));
  zc.flags = 0;
  // A guide curve of an unknown kind is no hit, and the pick goes on.
  EXPECT_FALSE(SEL__dist_sq_to_routing(24, 222, pick, &zc, &dist, nearest));
  // A type that is no routing object is an error.
  int code = 0;
  try {
    SEL__dist_sq_to_routing(30, 3, pick, &zc, &dist, nearest);
  } catch (const ERROR_exception_s &error) {
    code = error.code();
  }
  EXPECT_EQ(code, 1525003);
}

} // namespace
