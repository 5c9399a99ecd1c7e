// The earlier release's pick additions: the analysis lines of the model
// file, distances to finite-element polylines, datum planes, loads and
// boundary conditions, the mesh-type table, the solid pick's box and
// clipping test, traversal clipping, chaining candidates and inferred
// points.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/memory/sm.h"
#include "earlier/pick/pick_additions.h"
#include "meshgen/meshgen.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/solids/solids.h"
#include "session_fixture.h"
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

namespace {

// Each test loads its model text after a fixed view prefix. TearDown clears the model so the next
// test starts empty.
class PickAdditionsEarlierTest : public SessionTest {
protected:
  // Two lines, so each line of a test's own text is numbered from 3 in refusals.
  static constexpr const char *VIEW = "part 1\nview 1 0 0 100 100 trans=0,0,0\n";

  void TearDown() override {
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }

  // The request is reset after zc_ and then pointed at it again, because resetting the request
  // clears that pointer.
  void load(const std::string &lines) {
    std::string error;
    ASSERT_EQ(MODEL_load_text((std::string(VIEW) + lines).c_str(), &error), 0) << error;
    ASSERT_TRUE(DSS_VIEW_load_entsel(1));
    zc_ = SEL_z_check_s{};
    request_ = SEL_dist_request_s{};
    request_.z_check = &zc_;
  }

  // Expects the load to fail and returns its message, so callers can search it.
  std::string refusal(const std::string &lines) {
    std::string error;
    EXPECT_NE(MODEL_load_text((std::string(VIEW) + lines).c_str(), &error), 0) << lines;
    return error;
  }

  void pick_at(double x, double y) {
    request_.pick_point[0] = x;
    request_.pick_point[1] = y;
  }

  SEL_z_check_s zc_{};
  SEL_dist_request_s request_{};
  // The view data every distance call is given.
  SEL_view_data_s view_{1, 1};
};

// A polyline of three nodes, a datum plane 10 x 10 round (50, 50), a load
// of two arrow groups, a bearing load and a condition.
constexpr const char *ANALYSIS =
    "object 31 type=32\nobject 32 type=32\nobject 33 type=32\nobject 36 type=36\n"
    "fenode 31 at=0,0,0\nfenode 32 at=10,0,0\nfenode 33 at=10,10,0\n"
    "fepolyline 36 nodes=31,32,33\n"
    "object 40 type=197 plane=45,45,0,55,45,0,55,55,0,45,55,0\n"
    "object 50 type=237\nload 50 kind=1\n"
    "arrows 50 anchor=20,20,0 vectors=0,1,0 lengths=5\n"
    "arrows 50 anchor=30,20,0 vectors=1,0,0,0,-1,0 lengths=4,6 flag\n"
    "object 51 type=237\nload 51 kind=12\n"
    "arrows 51 anchor=70,20,0 vectors=0,1,0 lengths=5 bearing=80,0,0,80,10,0\n"
    "object 52 type=238\narrows 52 anchor=20,80,0 vectors=0,0,1 lengths=3\n";

TEST_F(PickAdditionsEarlierTest, AnalysisLinesAreReadAndBadOnesRefusedWithTheirLine) {
  load(ANALYSIS);
  int count = 0;
  // Polyline 36 lists three nodes (31, 32 and 33), and es3602_ counts 3 for it.
  es3602_(36, &count, nullptr);
  EXPECT_EQ(count, 3);
  SFOM_display_data_s *data = nullptr;
  int kind = 0;
  // Load 50's second group has two arrows of lengths 4 and 6, and its flag is set. The data is
  // freed with SM_free.
  ASSERT_TRUE(SFOM_ask_load(50, &kind, &data));
  EXPECT_EQ(data->group_count, 2);
  EXPECT_EQ(data->groups[1].arrow_count, 2);
  EXPECT_EQ(data->groups[1].lengths[1], 6);
  EXPECT_EQ(data->groups[1].flag, 1);
  SM_free(data);
  // Object 50 is a load, so it answers as no boundary condition.
  EXPECT_FALSE(SFOM_ask_bc(50, &data));

  struct bad_s {
    const char *lines;
    const char *says;
  } bad[] = {
      {"object 50 type=237\narrows 50 anchor=0,0,0 vectors=0,0,0 lengths=1", "line 4: an arrow needs a direction"},
      {"object 50 type=237\narrows 50 anchor=0,0,0 vectors=0,1,0 lengths=1,2", "one length"},
      {"object 50 type=237\narrows 50 anchor=0,0,0 vectors=0,1,0 lengths=1 bearing=1,2,3", "bad value"},
      {"object 50 type=237\narrows 50 anchor=0,0,nan vectors=0,1,0 lengths=1", "bad value"},
      {"object 50 type=237\narrows 50 anchor=0,0,0 vectors=0,1,0 lengths=1.5", "whole number"},
      {"object 50 type=237\narrows 50 vectors=0,1,0 lengths=1", "needs \"anchor=\""},
      {"object 50 type=2\narrows 50 anchor=0,0,0 vectors=0,1,0 lengths=1", "line 4: arrows 50: no load"},
      {"object 31 type=32\nobject 36 type=36\nfenode 31 at=0,0,0\nfepolyline 36 nodes=31,99",
       "line 6: fepolyline 36: no node 99"},
      {"object 31 type=32\nfenode 31 at=1,2", "bad value"},
      {"object 31 type=32\nfenode 31 at=1,2,3 colour=2", "unknown key \"colour\""},
      {"object 60 type=232\nmesh 60 recipe=61", "line 4: mesh 60: no mesh recipe 61"},
      {"object 60 type=232\nmeshrecipe 61 of=60 kind=5 element=1 dimension=1", "bad value in \"kind=5\""},
      {"object 60 type=232\nmeshrecipe 61 of=60 kind=4 element=1", "needs \"of=\""},
      {"object 60 type=232\nobject 61 type=1\nmeshrecipe 61 of=60 kind=4 element=1 dimension=9", "bad value"},
      {"object 70 type=70\nobject 71 type=146 subtype=3\ncompface 71 body=70", "no composite face"},
      {"object 70 type=70\nobject 71 type=146 subtype=2\ncompface 71 body=70 edges=70",
       "line 5: compface 71: no composite edge 70"},
      {"object 71 type=146 subtype=2\ncompface 71 body=72", "no body 72"},
      {"object 71 type=146 subtype=3\ncompedge 71 bases=1\ncompedge 71", "line 5: composite 71 is given twice"},
      {"attach 80 at=1,2,3", "attach 80: no object"},
  };
  for (const bad_s &b : bad)
    EXPECT_NE(refusal(std::string(b.lines) + "\n").find(b.says), std::string::npos) << b.lines;
}

// The distances are squared. From (12, 6) the second segment x = 10 is 2 away, which gives 4. From
// (12, -3) to the shared end (10, 0) it is 2² + 3² = 13. A pick 5 inside the plane's 10 x 10
// outline gives 25.
TEST_F(PickAdditionsEarlierTest, PolylinesAndDatumPlanesMeasureTheirNearestSegment) {
  load(ANALYSIS);
  struct case_s {
    tag_t object;
    double pick[2];
    double distance;
    double hit[2];
  } cases[] = {
      {36, {5, 1}, 1, {5, 0}},     // the first segment
      {36, {12, 6}, 4, {10, 6}},   // the second
      {36, {12, -3}, 13, {10, 0}}, // beyond both: their shared end
      {40, {50, 43}, 4, {50, 45}},
      // Inside the plane's outline: still the nearest edge, however far.
      {40, {50, 50}, 25, {50, 45}},
  };
  for (const case_s &c : cases) {
    pick_at(c.pick[0], c.pick[1]);
    double distance = 0, hit[2] = {0, 0};
    if (c.object == 36)
      SEL__distance_to_point_polyline(c.object, &request_, &view_, hit, &distance);
    else
      SEL__distance_to_datum_plane(c.object, &distance, &request_, &view_, hit);
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.object << " at " << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(hit[0], c.hit[0], 1e-9);
    EXPECT_NEAR(hit[1], c.hit[1], 1e-9);
  }
  // A polyline of one node, and an object that is no plane, measure nothing.
  load("object 31 type=32\nobject 36 type=36\nfenode 31 at=0,0,0\nfepolyline 36 nodes=31\n");
  // On failure the distance is written as SEL_DIST_START, not left at 0.
  double distance = 0, hit[2] = {0, 0};
  EXPECT_FALSE(SEL__distance_to_point_polyline(36, &request_, &view_, hit, &distance));
  EXPECT_EQ(distance, SEL_DIST_START);
  EXPECT_FALSE(SEL__distance_to_datum_plane(36, &distance, &request_, &view_, hit));
  EXPECT_EQ(distance, SEL_DIST_START);
}

// Squared distances again. For bearing load 51 the measured line runs between (80, 0) and (80,
// 10). From (70, 17) that is 10² + 7² = 149, and from (81, 5) it is 1.
TEST_F(PickAdditionsEarlierTest, LoadsAndConditionsMeasureTheirArrowLines) {
  load(ANALYSIS);
  struct case_s {
    tag_t object;
    int type;
    double pick[2];
    bool within;
    double distance;
  } cases[] = {
      {50, 237, {21, 17}, true, 1},   // the first group's arrow runs up to its anchor
      {50, 237, {33, 19}, true, 1},   // the second group's first arrow, away from its anchor
      {50, 237, {31, 16}, true, 1},   // its second arrow, pointing down
      {51, 237, {81, 5}, true, 1},    // a bearing load: its pick points, not its arrow
      {51, 237, {70, 17}, true, 149}, // far from the bearing's pick points, not its arrow
      {52, 238, {22, 80}, true, 4},   // the condition's arrow seen end on: a point
      {52, 237, {22, 80}, false, -1}, // asked as a load it is none
      {40, 197, {50, 45}, false, -1}, // any other type answers false
  };
  // A refused case leaves distance at -1, its starting value.
  for (const case_s &c : cases) {
    pick_at(c.pick[0], c.pick[1]);
    double distance = -1, hit[2] = {0, 0};
    EXPECT_EQ(SEL__distance_to_load_or_bc(c.object, c.type, &request_, &view_, &distance, hit), c.within)
        << c.object << " at " << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.object << " at " << c.pick[0] << "," << c.pick[1];
  }
}

// All four of the earlier release's types have a distance case. Polyline 36 picked at (5, 1) puts
// the distance, 1, into the request.
TEST_F(PickAdditionsEarlierTest, TheDispatcherMeasuresTheEarlierReleasesKinds) {
  load(ANALYSIS);
  for (int type : {36, 197, 237, 238})
    EXPECT_NE(SEL__ask_dist_case(type), nullptr) << type;
  SEL_selected_object_s candidate{};
  SEL_initialize_selected_object(&candidate, 36, 36, 0);
  request_.object = 36;
  request_.candidate = &candidate;
  pick_at(5, 1);
  ASSERT_TRUE(SEL__ask_dist_case(36)(&request_));
  EXPECT_NEAR(request_.distance, 1, 1e-9);
}

// The cases read a code placed in the context's user bits. For every mesh but 66, the code comes
// back through the out parameter unchanged.
TEST_F(PickAdditionsEarlierTest, TheMeshTypeTableJudgesARecipesElementKindAndDimension) {
  // Mesh 60 + n has recipe 80 + n of kind 4 made for it.
  load("object 60 type=232\nobject 61 type=232\nobject 62 type=232\nobject 63 type=232\n"
       "object 64 type=232\nobject 65 type=232\nobject 66 type=232\n"
       "object 80 type=1\nobject 81 type=1\nobject 82 type=1\nobject 83 type=1\n"
       "object 84 type=1\nobject 85 type=1\nobject 86 type=1\n"
       "meshrecipe 80 of=60 kind=4 element=10 dimension=2\n"
       "meshrecipe 81 of=61 kind=4 element=3 dimension=1 class=conn\n"
       "meshrecipe 82 of=62 kind=4 element=3 dimension=1 class=weld lock\n"
       "meshrecipe 83 of=63 kind=4 element=13 dimension=3 material\n"
       "meshrecipe 84 of=64 kind=4 element=12 dimension=2 section\n"
       "meshrecipe 85 of=65 kind=4 element=15 dimension=1\n"
       "meshrecipe 86 of=66 kind=2 element=10 dimension=2\n");
  struct case_s {
    int code;
    tag_t mesh;
    bool right;
  } cases[] = {
      {0, 60, true},  {41, 62, true},  {63, 61, true},  // outside 1-40: every mesh
      {12, 60, true}, {12, 64, false}, {13, 64, true},  {11, 64, true}, {11, 63, false},
      {3, 60, true},  {38, 64, true},  {4, 63, true},   {4, 60, false},
      {2, 61, false}, {2, 62, false},  {2, 65, false},  {7, 61, true},  {7, 62, true},
      {37, 62, true}, {37, 61, false}, {5, 65, true},   {5, 61, false},
      {18, 63, true}, {17, 63, true},  {19, 63, false},
      {27, 63, true}, {27, 60, false}, {28, 64, true},  {28, 63, false},
      {39, 62, true}, {39, 61, false}, {34, 65, true},  {36, 60, true},
      {12, 66, false}, // its recipe is of kind 2: none of kind 4
      {0, 66, false},
  };
  for (const case_s &c : cases) {
    KVUI_selection_s context{};
    SEL_set_user_bit_value(&context, 4, 6, static_cast<std::uint32_t>(c.code));
    int code = -1;
    EXPECT_EQ(SEL_is_mesh_of_right_type(c.mesh, &context, &code), c.right)
        << "code " << c.code << " mesh " << c.mesh;
    if (c.mesh != 66) {
      EXPECT_EQ(code, c.code);
    }
  }
}

TEST_F(PickAdditionsEarlierTest, ThePickBoxAndClippingFollowTheView) {
  load("");
  SEL__data_t data;
  const double position[3] = {10, 20, 0};
  // The box spans 2 either side of (10, 20), in view 1.
  SEL__init_solid_pick_box(position, 1, 2, &data);
  EXPECT_EQ(data.view, 1);
  const double box[4] = {8, 18, 12, 22};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(data.box[i], box[i], 1e-12);

  SEL__traversal_clip_s traversal{};
  traversal.view = 1;
  traversal.second = true;
  // Setup marks the traversal prepared and clears second. View 1 has no clipping limits, so
  // front_status is 0.
  SEL__setup_view_clipping(&traversal);
  EXPECT_TRUE(traversal.prepared);
  EXPECT_FALSE(traversal.second);
  EXPECT_EQ(traversal.front_status, 0);
  SEL__face_hit_s hit{};
  hit.point[2] = 1e6;
  EXPECT_EQ(SEL__face_clipped_in_view(&data, &hit), 1); // no clipping: everything passes

  // View 2 clips in front of depth 50 and behind depth -10.
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 100 100\nview 2 0 0 100 100 front=50 back=-10\n", &error), 0)
      << error;
  data.view = 2;
  const struct {
    double depth;
    int passes;
  } depths[] = {{60, 0}, {50, 1}, {0, 1}, {-10, 1}, {-20, 0}};
  for (const auto &d : depths) {
    hit.point[2] = d.depth;
    EXPECT_EQ(SEL__face_clipped_in_view(&data, &hit), d.passes) << d.depth;
  }
  // A fresh traversal on view 2 takes its limits, front 50 and back -10, with a view direction
  // along z.
  traversal = SEL__traversal_clip_s{};
  traversal.view = 2;
  SEL__setup_view_clipping(&traversal);
  EXPECT_EQ(traversal.front_status, 1);
  EXPECT_EQ(traversal.limits[0], 50);
  EXPECT_EQ(traversal.limits[1], -10);
  EXPECT_EQ(traversal.view_direction[2], 1);
}

TEST_F(PickAdditionsEarlierTest, ChainCandidatesAndInferredPointsCarryWhatTheyAreGiven) {
  load("object 2 type=2 point=1,2,3\nobject 31 type=32\nfenode 31 at=4,5,6\n"
       "object 86 type=86\nobject 87 type=86\nattach 86 at=7,8,9\nattach 87 at=1,1,1\n"
       "object 97 type=97\nattach 97 at=2,2,2\nobject 220 type=220 point=3,3,3\n"
       "object 3 type=3 line=0,0,0,10,0,0\n");
  SEL_selected_object_s object{};
  SEL_initialize_selected_object(&object, 31, 32, 0);
  const double ends[2][3] = {{1, 2, 3}, {4, 5, 6}};
  const int hit[4] = {1, 2, 3, 4};
  SEL__chain_candidate_s candidate{};
  // The candidate takes copies of the ends, the hit ints, the object and the end index.
  SEL__init_chain_candidate(&candidate, ends, hit, &object, 1);
  EXPECT_EQ(candidate.object.eid, 31u);
  EXPECT_EQ(candidate.ends[1][2], 6);
  EXPECT_EQ(candidate.hit[3], 4);
  EXPECT_EQ(candidate.end, 1);

  struct point_case_s {
    tag_t object;
    tag_t second;
    double expected[3];
  } points[] = {
      {2, 0, {1, 2, 3}},  {31, 0, {4, 5, 6}},  {86, 0, {7, 8, 9}}, {86, 87, {1, 1, 1}},
      {97, 0, {2, 2, 2}}, {220, 0, {3, 3, 3}}, {3, 0, {-1, -1, -1}}, // a line: untouched
  };
  // Each point starts at -1. Only objects with a point, node position or attachment overwrite it;
  // the line leaves it untouched. With a second object (87), 87's attachment is given.
  for (const point_case_s &p : points) {
    double at[3] = {-1, -1, -1};
    INFER_PT__ask_object_point(p.object, p.second, at);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(at[k], p.expected[k]) << p.object;
  }
  const double position[3] = {4, 7, 30};
  double closest[3] = {0, 0, 0}, parameter = -1;
  // The nearest point of the x-axis line from (0, 0, 0) to (10, 0, 0) to (4, 7, 30) is (4, 0).
  // Node 31 is no curve, so the same call fails.
  ASSERT_TRUE(INFER_PT__closest_point_on_curve(1, 3, position, closest, &parameter));
  EXPECT_NEAR(closest[0], 4, 1e-9);
  EXPECT_NEAR(closest[1], 0, 1e-9);
  EXPECT_FALSE(INFER_PT__closest_point_on_curve(1, 31, position, closest, &parameter));
  INFER_PT__delete_no_update(); // nothing logged: nothing happens, no error passes
}

} // namespace
