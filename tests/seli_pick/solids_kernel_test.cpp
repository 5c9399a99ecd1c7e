// The model file's bodies as the modelling kernel holds them: the reader's
// refusals, ray fire through faces, edges and along faces, edges picked
// near a ray, and who may delete a kernel transform.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "solids_fixture.h"

namespace {

using namespace solids_fixture;

const std::string KERNEL_HEAD = "part 1\nview 1 0 0 1000 800 work\n";
const std::string KERNEL_CUBE = KERNEL_HEAD + box(10, 100, 100, 0, 100, 100, 100);

class SolidKernelTest : public ::testing::Test {
protected:
  void TearDown() override {
    MODEL__reset_for_tests();
    MK__reset_for_tests();
  }
  void load(const std::string &text) {
    std::string error;
    ASSERT_EQ(MODEL_load_text(text.c_str(), &error), 0) << error;
  }
  // Kernel units: model lengths times the model-to-kernel factor.
  static double k(double model) {
    double to_model = 0, to_kernel = 0;
    MK_ask_scale_factors(&to_model, &to_kernel);
    return model * to_kernel;
  }
  static std::vector<MK_model_tag_t> faces_of(const KI_ray_hits_s &hits) {
    std::vector<MK_model_tag_t> out;
    for (MK_tag_t f : hits.faces)
      out.push_back(pxlook(f));
    return out;
  }
};

// Replaces the first occurrence of `from` in `text`.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(SolidKernelTest, ReaderRefusesBadBodiesWithTheirLine) {
  const std::string top = "loop 11 10 100,100,100:21 200,100,100:22 200,200,100:23 100,200,100:24";
  const struct {
    const char *what;
    std::string text;
    const char *says;
  } cases[] = {
      {"collinear vertices", replaced(KERNEL_CUBE, top, "loop 11 10 100,100,100:21 150,100,100:22 200,100,100:23"),
       "degenerate"},
      {"a vertex off the plane", replaced(KERNEL_CUBE, top, "loop 11 10 100,100,100:21 200,100,100:22 200,200,130:23 100,200,100:24"),
       "not planar"},
      {"a repeated vertex", replaced(KERNEL_CUBE, top, "loop 11 10 100,100,100:21 100,100,100:22 200,200,100:23 100,200,100:24"),
       "no length"},
      {"two vertices", replaced(KERNEL_CUBE, top, "loop 11 10 100,100,100:21 200,100,100:22"), "at least 3"},
      {"not a number", replaced(KERNEL_CUBE, "200,100,100:22", "nan,100,100:22"), "finite"},
      {"infinite", replaced(KERNEL_CUBE, "200,100,100:22", "inf,100,100:22"), "finite"},
      {"an open shell", replaced(KERNEL_CUBE, top, "# no top"), "open"},
      {"an edge with other ends", replaced(KERNEL_CUBE, "200,200,100:23", "200,200,100:25"), "other ends"},
      {"a body that is no object", replaced(KERNEL_CUBE, "body 10 solid", "body 99 solid"), "no solid body"},
      {"a face that is no face", replaced(KERNEL_CUBE, "object 11 type=70 subtype=2", "object 11 type=3 subtype=0"),
       "no solid face"},
      {"a placement that is no rotation", KERNEL_CUBE + "placement 10 2,0,0,0,0,1,0,0,0,0,1,0\n", "orthonormal"},
      {"a feature record that is no feature", KERNEL_CUBE + "frec 10 type=4\n", "no feature"},
      {"a face's record never given", KERNEL_CUBE + "object 60 type=205\nfacefrecs 11 60\n", "no \"frec\" 60"},
      {"an unknown body kind", replaced(KERNEL_CUBE, "body 10 solid", "body 10 lump"), "\"sheet\""},
  };
  for (const auto &c : cases) {
    std::string error;
    EXPECT_EQ(MODEL_load_text(c.text.c_str(), &error), 1) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << c.what << ": " << error;
  }
  // An open sheet is sound, and a refused file left the model as it was.
  load(replaced(replaced(KERNEL_CUBE, top, "# no top"), "body 10 solid", "body 10 sheet"));
  EXPECT_TRUE(MK_BODY_is_sheet(es7010_occ(10)));
}

TEST_F(SolidKernelTest, RayFireMeetsFacesThroughEdgesAndNotAlongThem) {
  load(KERNEL_CUBE);
  const std::vector<MK_tag_t> targets{es7010_occ(10)}, none{0};
  const struct {
    const char *what;
    double origin[3], ray[3];
    std::vector<MK_model_tag_t> faces; // in order along the ray
  } cases[] = {
      {"down through the middle", {150, 150, 500}, {0, 0, -1}, {10 + TOP, 10 + BOTTOM}},
      {"up from below", {150, 150, -500}, {0, 0, 1}, {10 + BOTTOM, 10 + TOP}},
      // Along the left face's plane: it meets the top and bottom on their
      // boundary; the left face itself is not pierced.
      {"along a face", {100, 150, 500}, {0, 0, -1}, {10 + TOP, 10 + BOTTOM}},
      // In at the edge between top and front, out at the edge between bottom and back.
      {"through edges", {150, 0, 200}, {0, 1, -1}, {10 + TOP, 10 + FRONT, 10 + BOTTOM, 10 + BACK}},
      {"from inside", {150, 150, 50}, {0, 0, 1}, {10 + TOP}},
      {"missing", {500, 500, 500}, {0, 0, -1}, {}},
  };
  for (const auto &c : cases) {
    const double o[3] = {k(c.origin[0]), k(c.origin[1]), k(c.origin[2])};
    KI_ray_hits_s hits;
    ASSERT_EQ(KI_rayfir(targets, none, 0, o, c.ray, &hits), KI_OK) << c.what;
    std::vector<MK_model_tag_t> got = faces_of(hits);
    if (std::string(c.what) == "through edges") { // two faces at each point: either order
      ASSERT_EQ(got.size(), 4u);
      std::sort(got.begin(), got.begin() + 2);
      std::sort(got.begin() + 2, got.end());
      EXPECT_NEAR(hits.points[2], k(100), 1e-12);
    }
    EXPECT_EQ(got, c.faces) << c.what;
    for (int index : hits.indices)
      EXPECT_EQ(index, 1);
  }
  // The first n only; bad arguments are refused.
  KI_ray_hits_s hits;
  const double o[3] = {k(150), k(150), k(500)}, down[3] = {0, 0, -1}, zero[3] = {0, 0, 0};
  ASSERT_EQ(KI_rayfir(targets, none, 1, o, down, &hits), KI_OK);
  EXPECT_EQ(faces_of(hits), std::vector<MK_model_tag_t>{10 + TOP});
  EXPECT_EQ(KI_rayfir(targets, none, 0, o, zero, &hits), KI_ERR_BAD_VALUE);
  const double nan_origin[3] = {NAN, 0, 0};
  EXPECT_EQ(KI_rayfir(targets, none, 0, nan_origin, down, &hits), KI_ERR_BAD_VALUE);
  EXPECT_EQ(KI_rayfir({12345}, none, 0, o, down, &hits), KI_ERR_BAD_TAG);
}

TEST_F(SolidKernelTest, EntityPickFindsEdgesNearTheRayNearestFirst) {
  load(KERNEL_CUBE);
  const std::vector<MK_tag_t> targets{es7010_occ(10)}, none{0};
  // Half a unit right of the left face, looking down: the top and bottom
  // left edges are equally far from the ray; the verticals are far.
  const double o[3] = {k(100.5), k(150), k(500)}, down[3] = {0, 0, -1};
  std::vector<KI_pick_hit_s> hits;
  ASSERT_EQ(KI_picken(targets, none, o, down, k(1), KI_PICK_EDGES_NEAR_RAY, KI_PICK_ALL_WITHIN, &hits), KI_OK);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(pxlook(hits[0].entity), 10u + DA_TOP);
  EXPECT_EQ(pxlook(hits[1].entity), 10u + DA);
  EXPECT_NEAR(hits[0].distance, k(0.5), 1e-12);
  EXPECT_NEAR(hits[0].point[0], k(100), 1e-12);
  // The faces of an edge, and its closest point.
  std::vector<MK_model_tag_t> faces;
  for (MK_tag_t f : KI_idcoen_sm(hits[0].entity, KI_ADJ_FACES))
    faces.push_back(pxlook(f));
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<MK_model_tag_t>{10 + TOP, 10 + LEFT}));
  double nearest[3], gap = 0;
  const double p[3] = {k(90), k(150), k(110)};
  ASSERT_EQ(KI_clpten(hits[0].entity, 0, p, nearest, &gap), KI_OK);
  EXPECT_NEAR(gap, k(std::sqrt(200.0)), 1e-12);
  // Loops, vertices and edge curves for walks along a face.
  const MK_tag_t top = pxtag(10 + TOP);
  const std::vector<MK_tag_t> loops = KI_idcoen(top, KI_ADJ_LOOPS);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(KI_idcoen(loops[0], KI_ADJ_EDGES).size(), 4u);
  EXPECT_EQ(MK_LOOP_ask_face(loops[0]), top);
  MK_tag_t ends[2];
  ASSERT_TRUE(PX_edge_ask_vertices(pxtag(10 + AB), ends));
  double a[3], b[3], start[3], end[3];
  ASSERT_TRUE(KI_idpofv(ends[0], a));
  ASSERT_TRUE(KI_idpofv(ends[1], b));
  ASSERT_TRUE(MK_EDGE_ask_line(pxtag(10 + AB), start, end));
  EXPECT_EQ(std::vector<double>(a, a + 3), std::vector<double>(start, start + 3));
  EXPECT_EQ(PX_curve_ask_type(pxtag(10 + AB)), PX_CURVE_LINE);
}

TEST_F(SolidKernelTest, TransformsPlaceTargetsAndOnlyTheirMakerDeletesThem) {
  load(KERNEL_HEAD + "part 2\nrootocc 90\nobject 90 type=63 shows=1\nobject 91 type=63 shows=2 parent=90\n" +
       box(10, 0, 0, 0, 10, 10, 10, "part=2") + "object 50 type=70 subtype=0 proto=10 partocc=91\n" +
       "placement 50 1,0,0,300,0,1,0,0,0,0,1,0\n");
  const int before = MK_ask_transform_count();
  const MK_tag_t placement = PX_transform_of_occurrence(50);
  ASSERT_NE(placement, 0u);
  EXPECT_EQ(PX_transform_of_occurrence(50), placement);
  EXPECT_EQ(KI_delent(placement), KI_ERR_NOT_OWNER);
  double m[16];
  ASSERT_EQ(KI_outran(placement, m), KI_OK);
  EXPECT_NEAR(m[3], k(300), 1e-12);
  // Fired at the placed body: the ray meets it where the placement put it.
  KI_ray_hits_s hits;
  const double o[3] = {k(305), k(5), k(100)}, down[3] = {0, 0, -1};
  ASSERT_EQ(KI_rayfir({es7010_occ(50)}, {placement}, 0, o, down, &hits), KI_OK);
  EXPECT_EQ(hits.count(), 2);
  ASSERT_EQ(KI_rayfir({es7010_occ(50)}, {0}, 0, o, down, &hits), KI_OK);
  EXPECT_EQ(hits.count(), 0);
  // A transform a caller makes is the caller's to delete, once.
  MK_tag_t made = 0;
  const double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, shift[3] = {0, 0, 0};
  ASSERT_EQ(pxform(rotation, shift, 1.0, &made), KI_OK);
  EXPECT_EQ(KI_delent(made), KI_OK);
  EXPECT_EQ(KI_delent(made), KI_ERR_BAD_TAG);
  EXPECT_EQ(MK_ask_transform_count(), before + 1); // the occurrence's own stays
  // Another model: the old kernel tags answer as unknown.
  const MK_tag_t old_body = es7010_occ(10);
  load(KERNEL_CUBE);
  EXPECT_EQ(MK_BODY_is_sheet(old_body), false);
  EXPECT_TRUE(KI_idcoen(old_body, KI_ADJ_FACES).empty());
}

} // namespace
