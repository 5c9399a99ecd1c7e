// A body with a cylindrical face as the modelling kernel holds it: what the
// reader refuses, rays through the curved face, arcs picked near a ray,
// nearest points, the body's box and the face's surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curved_faces_fixture.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"

namespace {

using namespace curved_fixture;

const std::string CURVED_HEAD = "part 1\nview 1 0 0 1000 800 work\n";

class CurvedFaceTest : public ::testing::Test {
protected:
  void TearDown() override {
    MODEL__reset_for_tests();
    MK__reset_for_tests();
  }
  void load(const std::string &text) {
    std::string error;
    ASSERT_EQ(MODEL_load_text(text.c_str(), &error), 0) << error;
  }
  static double k(double model) {
    double to_model = 0, to_kernel = 0;
    MK_ask_scale_factors(&to_model, &to_kernel);
    return model * to_kernel;
  }
};

std::string with(std::string text, const std::string &from, const std::string &to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(CurvedFaceTest, ReaderRefusesBadCurvedFacesWithTheirLine) {
  const std::string pipe = CURVED_HEAD + pipe_lines();
  const std::string surface = "surface 31 cylinder 0,0,0 1,0,0 10";
  const std::string near_end = "0,-5,-8.660254037844386:45 0,0,10:46";
  const struct {
    const char *what;
    std::string text;
    const char *says;
  } cases[] = {
      {"no radius", with(pipe, surface, "surface 31 cylinder 0,0,0 1,0,0"), "needs a face"},
      {"another surface kind", with(pipe, surface, "surface 31 cone 0,0,0 1,0,0 10"), "needs a face"},
      {"a zero axis", with(pipe, surface, "surface 31 cylinder 0,0,0 0,0,0 10"), "needs a direction"},
      {"a non-finite axis", with(pipe, surface, "surface 31 cylinder 0,0,0 inf,0,0 10"), "needs a face"},
      {"a radius of 0", with(pipe, surface, "surface 31 cylinder 0,0,0 1,0,0 0"), "above 0"},
      {"a surface after its face's loops", pipe + "surface 32 cylinder 0,0,0 1,0,0 10\n", "must come before"},
      {"the surface twice", with(pipe, surface, surface + "\n" + surface), "given twice"},
      {"a surface of an edge", with(pipe, surface, surface + "\nsurface 41 cylinder 0,0,0 1,0,0 10"),
       "is no solid face"},
      {"a surface of a face without loops",
       with(pipe, surface, surface + "\nobject 50 type=70 subtype=2\nsurface 50 cylinder 0,0,0 1,0,0 10"),
       "no loop"},
      {"a vertex off the cylinder", with(pipe, "0,0,10:46", "0,0,11:46"), "not on the face's cylinder"},
      {"an edge neither along nor round the axis", with(pipe, near_end, "0,-5,-8.660254037844386:45 20,0,10:46"),
       "along its axis or round it"},
      {"an arc of half a turn",
       CURVED_HEAD + "object 30 type=70 subtype=0\nobject 31 type=70 subtype=2\n"
              "object 41 type=70 subtype=3\nobject 42 type=70 subtype=3\nobject 43 type=70 subtype=3\n"
              "object 44 type=70 subtype=3\nbody 30 sheet\nsurface 31 cylinder 0,0,0 1,0,0 10\n"
              "loop 31 30 0,0,10:41 20,0,10:42 20,0,-10:43 0,0,-10:44\n",
       "less than half a turn"},
      {"a loop going round the axis",
       CURVED_HEAD + "object 30 type=70 subtype=0\nobject 31 type=70 subtype=2\n"
              "object 41 type=70 subtype=3\nobject 42 type=70 subtype=3\nobject 43 type=70 subtype=3\n"
              "body 30 sheet\nsurface 31 cylinder 0,0,0 1,0,0 10\n"
              "loop 31 30 0,0,10:41 0,8.660254037844386,-5:42 0,-8.660254037844386,-5:43\n",
       "go round its axis"},
      {"an arc given straight elsewhere",
       pipe + "object 50 type=70 subtype=2\nobject 51 type=70 subtype=3\nobject 52 type=70 subtype=3\n"
              "loop 50 30 20,5,-8.660254037844386:43 20,0,10:51 20,10,10:52\n",
       "another curve"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(MODEL_load_text(c.text.c_str(), &error), 1);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    MODEL__reset_for_tests();
  }
}

// Rays straight down onto the pipe: the front of the pipe is always met;
// its back only where the face reaches (up to 150 degrees either way).
TEST_F(CurvedFaceTest, RaysMeetTheCurvedFaceWhereItReaches) {
  load(CURVED_HEAD + pipe_lines());
  const MK_tag_t body = es7010_occ(BODY);
  const struct {
    double y;
    int hits;
    double first_z, last_z;
  } cases[] = {
      {0, 1, 10, 10},             // the back at 180 degrees is open
      {3, 1, 9.539392014169456, 9.539392014169456},
      {6, 2, 8, -8},               // 36.9 and 143.1 degrees
      {-9.9, 2, 1.4106735979665885, -1.4106735979665885},
      {10.5, 0, 0, 0},             // beside the pipe
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.y);
    const double origin[3] = {k(10), k(c.y), k(100)}, down[3] = {0, 0, -1};
    KI_ray_hits_s hits;
    ASSERT_EQ(KI_rayfir({body}, {0}, 0, origin, down, &hits), KI_OK);
    std::vector<double> depths; // of the hits on the pipe, nearest first
    for (int i = 0; i < hits.count(); ++i)
      if (pxlook(hits.faces[static_cast<std::size_t>(i)]) == static_cast<MK_model_tag_t>(PIPE))
        depths.push_back(hits.points[3 * static_cast<std::size_t>(i) + 2]);
    ASSERT_EQ(static_cast<int>(depths.size()), c.hits);
    if (c.hits > 0) {
      EXPECT_NEAR(depths.front(), k(c.first_z), 1e-12);
      EXPECT_NEAR(depths.back(), k(c.last_z), 1e-12);
    }
  }
  // A ray along the axis never pierces the side.
  const double origin[3] = {k(-50), k(2), k(3)}, along[3] = {1, 0, 0};
  KI_ray_hits_s hits;
  ASSERT_EQ(KI_rayfir({body}, {0}, 0, origin, along, &hits), KI_OK);
  EXPECT_EQ(hits.count(), 0);
}

TEST_F(CurvedFaceTest, ArcsArePickedOnTheirBulgeAndNearestPointsLieOnTheFace) {
  load(CURVED_HEAD + pipe_lines());
  const MK_tag_t body = es7010_occ(BODY);
  // Straight down at the far end's bottom (-90 degrees): only the far lower
  // arc passes there; its chord would lie 5 or more away.
  const double origin[3] = {k(20), k(-10), k(100)}, down[3] = {0, 0, -1};
  std::vector<KI_pick_hit_s> near;
  ASSERT_EQ(KI_picken({body}, {0}, origin, down, k(1), KI_PICK_EDGES_NEAR_RAY, KI_PICK_ALL_WITHIN, &near), KI_OK);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(pxlook(near[0].entity), static_cast<MK_model_tag_t>(FAR_DOWN));
  EXPECT_NEAR(near[0].distance, 0, 1e-9);
  EXPECT_NEAR(near[0].point[1], k(-10), 1e-9);
  EXPECT_NEAR(near[0].point[2], 0, 1e-9);
  EXPECT_EQ(PX_curve_ask_type(near[0].entity), PX_CURVE_ARC);
  double a[3], b[3];
  EXPECT_FALSE(MK_EDGE_ask_line(near[0].entity, a, b));

  // Nearest points: in front of the face straight in; behind its open back,
  // on one of the straight back edges.
  const MK_tag_t side = pxtag(PIPE);
  double nearest[3], distance = 0;
  const double front[3] = {k(10), 0, k(50)};
  ASSERT_EQ(KI_clpten(side, 0, front, nearest, &distance), KI_OK);
  EXPECT_NEAR(distance, k(40), 1e-12);
  const double behind[3] = {k(10), 0, k(-50)};
  ASSERT_EQ(KI_clpten(side, 0, behind, nearest, &distance), KI_OK);
  EXPECT_NEAR(distance, k(std::hypot(5.0, 50 + BACK_Z)), 1e-12);
  EXPECT_NEAR(std::fabs(nearest[1]), k(5), 1e-12);

  // The body's box holds the arcs' bulge above and below the vertices.
  double box[6];
  ASSERT_TRUE(PX_ask_box_of_solid(body, box));
  EXPECT_NEAR(box[1], k(-10), 1e-12);
  EXPECT_NEAR(box[4], k(15), 1e-12);
  EXPECT_NEAR(box[5], k(10), 1e-12);

  // The face's surface, and the flange's plane.
  int kind = 0;
  double data[KI_SURFACE_DATA_MAX];
  ASSERT_EQ(KI_outsur(MK_FACE_ask_surf(side), &kind, data), KI_OK);
  EXPECT_EQ(kind, KI_SURFACE_CYLINDER);
  EXPECT_DOUBLE_EQ(data[3], 1);
  EXPECT_DOUBLE_EQ(data[6], k(10));
  ASSERT_EQ(KI_outsur(MK_FACE_ask_surf(pxtag(FLANGE)), &kind, data), KI_OK);
  EXPECT_EQ(kind, KI_SURFACE_PLANE);
  EXPECT_NEAR(std::fabs(data[5]), 1, 1e-12);
  EXPECT_FALSE(MK_FACE_ask_plane(side, a, b));
}

// Surface parameters the face holds: its span of angles and heights.
TEST_F(CurvedFaceTest, TheFaceHoldsTheParametersOfItsSpan) {
  load(CURVED_HEAD + pipe_lines());
  const double deg = 3.14159265358979323846 / 180;
  double uv[2];
  double nearest[3];
  const double at_front[3] = {10, 0, 30};
  ASSERT_TRUE(PX_get_near_pt_on_face_srf(PIPE, at_front, nearest, uv));
  EXPECT_NEAR(nearest[2], 10, 1e-9);
  const double pairs[][2] = {{uv[0], uv[1]},          // the front
                             {uv[0] + 179 * deg, uv[1]}, // the open back
                             {uv[0], uv[1] + k(15)},  // beyond the far end
                             {uv[0] + 150 * deg, uv[1]}}; // on a back edge
  bool holds[4];
  ASSERT_EQ(MK_FACE_contains_vectors(pxtag(PIPE), 4, pairs, holds), KI_OK);
  EXPECT_TRUE(holds[0]);
  EXPECT_FALSE(holds[1]);
  EXPECT_FALSE(holds[2]);
  EXPECT_TRUE(holds[3]);
  const double bad[][2] = {{NAN, 0}};
  EXPECT_EQ(MK_FACE_contains_vectors(pxtag(PIPE), 1, bad, holds), KI_ERR_BAD_VALUE);
}

} // namespace
