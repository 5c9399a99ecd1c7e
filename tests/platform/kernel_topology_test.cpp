// The kernel's topology queries: a vertex's edges from its index, an
// edge's faces, fins, kind and end tangents, the faces a ray meets on one
// body, and the topology nearest a point; and the model-file words behind
// features' curves, suppression, groups, partly loaded parts and the
// modelling tolerances, refused with their line when they are wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "featmodel/modl/features.h"
#include "featmodel_fixture.h"
#include "modeldoc/model/model.h"
#include "mxkernel/topology.h"
#include "session_fixture.h"

namespace {

using namespace featmodel_fixture;
namespace sf = solids_fixture;

// Each test starts with HEADER, the box and the filleted sheet loaded as model text; a failed load
// stops the test and shows the loader's message.
class KernelTopology : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text((HEADER + box() + filleted_sheet()).c_str(), &error), 0) << error;
  }
};

// Maps a model object number to its kernel tag with pxtag; pxlook, used in the checks, maps a tag
// back.
MK_tag_t k(int object) { return pxtag(static_cast<MK_model_tag_t>(object)); }

TEST_F(KernelTopology, EdgesAtVerticesFacesFinsAndKinds) {
  MK_tag_t ends[2];
  ASSERT_TRUE(PX_edge_ask_vertices(k(BOX + sf::AB), ends));
  std::vector<MK_model_tag_t> at_b;
  // The edges at B are collected as model numbers and sorted, so the kernel's order does not
  // matter; a box corner has exactly three edges.
  for (MK_tag_t e : MK_VERTEX_ask_edges(ends[0]))
    at_b.push_back(pxlook(e));
  std::sort(at_b.begin(), at_b.end());
  // AB runs from B (as the bottom face's loop first gives it).
  EXPECT_EQ(at_b, (std::vector<MK_model_tag_t>{BOX + sf::AB, BOX + sf::BC, BOX + sf::B_UP}));
  // Passing an edge tag where a vertex is expected gives an empty list, not an error.
  EXPECT_TRUE(MK_VERTEX_ask_edges(k(BOX + sf::AB)).empty()) << "an edge is no vertex";

  struct case_s {
    int edge;
    std::size_t faces;
    int type;
  };
  // A box edge and the fillet's edge to the floor each lie between two faces and are normal. The
  // sheet's open front edges have a single face and are laminar. In every case the fins number the
  // same as the faces.
  for (const case_s &c : {case_s{BOX + sf::AB, 2, MK_EDGE_TYPE_NORMAL}, case_s{FLOOR_FILLET, 2, MK_EDGE_TYPE_NORMAL},
                          case_s{FLOOR_FRONT, 1, MK_EDGE_TYPE_LAMINAR}, case_s{ARC_FRONT, 1, MK_EDGE_TYPE_LAMINAR}}) {
    std::vector<MK_tag_t> faces, fins;
    int type = 0;
    ASSERT_EQ(MK_EDGE_ask_faces(k(c.edge), &faces), KI_OK);
    ASSERT_EQ(MK_EDGE_ask_fins(k(c.edge), &fins), KI_OK);
    ASSERT_EQ(MK_EDGE_ask_type(k(c.edge), &type), KI_OK);
    EXPECT_EQ(faces.size(), c.faces) << c.edge;
    EXPECT_EQ(fins.size(), c.faces) << c.edge;
    EXPECT_EQ(type, c.type) << c.edge;
  }
  std::vector<MK_tag_t> none;
  int type = 0;
  // A face tag, and tag 0, are refused by the edge queries with KI_ERR_BAD_TAG.
  EXPECT_EQ(MK_EDGE_ask_faces(k(FLOOR), &none), KI_ERR_BAD_TAG);
  EXPECT_EQ(MK_EDGE_ask_type(0, &type), KI_ERR_BAD_TAG);
}

TEST_F(KernelTopology, EndTangentsFollowLinesAndArcs) {
  double start[3], end[3];
  // FLOOR_FRONT is straight, so its tangent is the same at both ends; only the x component is
  // checked here, and it must be 1.
  ASSERT_EQ(MK_EDGE_ask_end_tangents(k(FLOOR_FRONT), start, end), KI_OK);
  EXPECT_NEAR(start[0], 1, 1e-12);
  EXPECT_NEAR(end[0], 1, 1e-12);
  // The two arcs turn opposite ways about the fillet's axis: the front one
  // runs from the wall's foot (15, 0, 5) down to the floor (10, 0, 0),
  // leaving straight down and arriving along -x; the back one from the
  // floor (10, 10, 0) up to the wall's foot (15, 10, 5), leaving along +x
  // and arriving straight up.
  struct arc_s {
    int edge;
    double start[3], end[3];
  };
  // For each arc, all three components of the unit tangent are checked at both ends against the
  // directions described above.
  for (const arc_s &arc : {arc_s{ARC_FRONT, {0, 0, -1}, {-1, 0, 0}}, arc_s{ARC_BACK, {1, 0, 0}, {0, 0, 1}}}) {
    ASSERT_EQ(MK_EDGE_ask_end_tangents(k(arc.edge), start, end), KI_OK);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(start[i], arc.start[i], 1e-9) << arc.edge << " leaving, coordinate " << i;
      EXPECT_NEAR(end[i], arc.end[i], 1e-9) << arc.edge << " arriving, coordinate " << i;
    }
  }
  // Asking for end tangents of a face is refused as a bad tag.
  EXPECT_EQ(MK_EDGE_ask_end_tangents(k(FLOOR), start, end), KI_ERR_BAD_TAG);
}

TEST_F(KernelTopology, RaysAndRangesFindTheNearestTopology) {
  double to_model = 1, to_kernel = 1;
  // Model coordinates are turned into kernel units by multiplying by to_kernel before every query
  // below.
  MK_ask_scale_factors(&to_model, &to_kernel);
  const MK_tag_t body = es7010_occ(BOX);
  MK_BODY_pick_topols_r_s hits;
  // A ray straight down from (50, 50, 200) crosses the box twice. The top face comes first with
  // the smaller distance, so hits are ordered nearest first.
  const double origin[3] = {50 * to_kernel, 50 * to_kernel, 200 * to_kernel}, down[3] = {0, 0, -1};
  ASSERT_EQ(MK_BODY_pick_topols(body, origin, down, &hits), KI_OK);
  ASSERT_EQ(hits.topols.size(), 2u);
  EXPECT_EQ(pxlook(hits.topols[0]), static_cast<MK_model_tag_t>(BOX + sf::TOP));
  EXPECT_LT(hits.distances[0], hits.distances[1]);
  // Freeing the result leaves its topology list empty.
  MK_BODY_pick_topols_r_f(&hits);
  EXPECT_TRUE(hits.topols.empty());

  struct case_s {
    const char *what;
    double point[3];
    int status;
    int result_class;
    int object; // the edge found, 0 for a vertex or none
  };
  // The queries search within 0.01 model units for the nearest edge or vertex. The point 0.001
  // from the origin corner finds a vertex, and 0.001 off AB at x = 50 finds AB. (50, 50, 50) is
  // farther than the range from all of them, so the status is not found and the class is 0.
  const case_s cases[] = {
      {"near a corner", {0.001, 0, 0}, MK_RANGE_STATUS_FOUND, MK_RANGE_CLASS_VERTEX, 0},
      {"near an edge's middle", {50, 0.001, 0}, MK_RANGE_STATUS_FOUND, MK_RANGE_CLASS_EDGE, BOX + sf::AB},
      {"far from everything", {50, 50, 50}, MK_RANGE_STATUS_NOT_FOUND, 0, 0},
  };
  for (const case_s &c : cases) {
    const double p[3] = {c.point[0] * to_kernel, c.point[1] * to_kernel, c.point[2] * to_kernel};
    MK_TOPOL_range_result_s r{};
    ASSERT_EQ(MK_TOPOL_range_vector(p, body, 0.01 * to_kernel, MK_RANGE_TOKEN_NEAREST, MK_RANGE_TOKEN_EDGES_VERTICES,
                                    &r),
              KI_OK)
        << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.result_class, c.result_class) << c.what;
    // Only edge results name an object to compare; vertex and miss cases leave object 0.
    if (c.object != 0) {
      EXPECT_EQ(pxlook(r.entities[0]), static_cast<MK_model_tag_t>(c.object)) << c.what;
    }
  }
  MK_TOPOL_range_result_s r{};
  const double nan_point[3] = {std::nan(""), 0, 0}, p[3] = {0, 0, 0};
  // A NaN coordinate and a negative range are bad values; a face given in place of the body is a
  // bad tag.
  EXPECT_EQ(MK_TOPOL_range_vector(nan_point, body, 1, 0, 0, &r), KI_ERR_BAD_VALUE);
  EXPECT_EQ(MK_TOPOL_range_vector(p, body, -1, 0, 0, &r), KI_ERR_BAD_VALUE);
  EXPECT_EQ(MK_TOPOL_range_vector(p, k(FLOOR), 1, 0, 0, &r), KI_ERR_BAD_TAG);
}

// Starts from the plain session; each test loads its own model text.
class FeatureWords : public SessionTest {};

TEST_F(FeatureWords, FeatureKindsPartsAndTolerancesComeFromTheFile) {
  std::string error;
  // "partial 2" marks part 2 as partly loaded, so part 2 and its object 501 report not fully
  // loaded while part 1 does. "tolerances" sets the distance tolerance to 0.001 and the angle to
  // 0.25.
  ASSERT_EQ(MODEL_load_text((HEADER + "part 2\nobject 600 type=205\nobject 601 type=205\nobject 602 type=205\n"
                                      "object 501 type=3 line=0,0,0,1,0,0 part=2\n"
                                      "frec 600 type=3 curve\nfrec 601 type=4 group\nfrec 602 type=5 suppressed\n"
                                      "featcurves 600 501\npartial 2\ntolerances 0.001 0.25\n")
                                .c_str(),
                            &error),
            0)
      << error;
  EXPECT_TRUE(FREC_is_curve_frec(600));
  EXPECT_TRUE(FSET_frec_is_a_group(601));
  EXPECT_TRUE(SUP_is_feature_suppressed(602));
  EXPECT_FALSE(SUP_is_feature_suppressed(600));
  EXPECT_FALSE(PART_is_fully_loaded(2));
  EXPECT_TRUE(PART_is_fully_loaded(1));
  EXPECT_FALSE(PART_is_object_fully_loaded(501));
  EXPECT_EQ(MODL_ask_distance_tol(), 0.001);
  EXPECT_EQ(MODL_ask_angular_tol(), 0.25);
  // Loading HEADER alone brings back a positive default distance tolerance, so the word does not
  // carry over from the previous load.
  ASSERT_EQ(MODEL_load_text(HEADER.c_str(), &error), 0);
  EXPECT_GT(MODL_ask_distance_tol(), 0) << "defaults without the word";
}

TEST_F(FeatureWords, WrongWordsAreRefusedWithTheirLine) {
  // The base is valid on its own. Object 502 has both of its line's points at (1, 1, 1), which is
  // the degenerate case, and object 10, of type 70, is used in the case named "a body as a curve".
  const std::string base = HEADER + "object 600 type=205\nobject 501 type=3 line=0,0,0,1,0,0\n"
                                    "object 502 type=3 line=1,1,1,1,1,1\nobject 10 type=70 subtype=0\n"
                                    "frec 600 type=3 curve\n";
  struct case_s {
    const char *what;
    std::string line;
    const char *said;
  };
  const case_s cases[] = {
      {"a degenerate curve", "featcurves 600 502", "degenerate"},
      {"a dangling curve", "featcurves 600 999", "no curve or point"},
      {"a body as a curve", "featcurves 600 10", "no curve or point"},
      {"a feature without a record", "featcurves 601 501", "no \"frec\" 601"},
      {"curves given twice", "featcurves 600 501\nfeatcurves 600 501", "given twice"},
      {"a dangling part", "partial 7", "no part 7"},
      {"a part given twice", "partial 1 1", "given twice"},
      {"a non-finite tolerance", "tolerances nan 0.5", "finite"},
      {"an infinite angle", "tolerances 0.01 inf", "finite"},
      {"a zero tolerance", "tolerances 0 0.5", "above 0"},
      {"a tolerance missing", "tolerances 0.01", "needs a distance and an angle"},
      {"an unknown feature word", "frec 601 type=1 curvy", "unknown word"},
  };
  for (const case_s &c : cases) {
    std::string error;
    // Each case adds one bad line to the base. The load must fail, and the error must carry the
    // expected phrase and the word "line".
    EXPECT_NE(MODEL_load_text((base + c.line + "\n").c_str(), &error), 0) << c.what;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("line "), std::string::npos) << c.what << ": " << error;
  }
}

} // namespace
