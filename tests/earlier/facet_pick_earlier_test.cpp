// Picking a facet body face by face: the faces from the model file, the
// culling and containment steps, edges within the radius, depth and
// snapping to model-edge vertices, and the pick geometry's facet-body case.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "earlier/pick/facet_disp.h"
#include "modelcore/facets.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_fixture.h"
#include <kvui/sel_pick.h>

namespace {

class FacetPickEarlierTest : public SessionTest {
protected:
  // A plain view whose translation is 0 (pick space is model space) and body 8: face 0 a 10 x 10
  // square at depth 0 whose corner (10, 10) lies on a model edge, face 1 a
  // 4 x 4 square at depth 5 over its corner at the origin.
  static constexpr const char *BODY =
      "part 1\nview 1 0 0 100 100 trans=0,0,0\n"
      "object 8 type=139 subtype=2\n"
      "facets 8 vertices=0,0,0,10,0,0,10,10,0,0,10,0,0,0,5,4,0,5,4,4,5,0,4,5\n"
      "facetface 8 facet=0,1,2 facet=0,2,3 edgevertices=2\n"
      "facetface 8 facet=4,5,6,7\n";

  void TearDown() override {
    SM_free_selection_area();
    MODEL__reset_for_tests();
    entsel = entsel_s{};
    SessionTest::TearDown();
  }

  void load(const std::string &text) {
    std::string error;
    ASSERT_EQ(MODEL_load_text(text.c_str(), &error), 0) << error;
    ASSERT_TRUE(DSS_VIEW_load_entsel(1));
  }

  std::string refusal(const std::string &text) {
    std::string error;
    EXPECT_NE(MODEL_load_text(text.c_str(), &error), 0) << text;
    return error;
  }
};

TEST_F(FacetPickEarlierTest, TheModelFileGroupsFacetsIntoFacesAndRefusesBadOnes) {
  load(BODY);
  FACET_topology_data_s t{};
  ASSERT_TRUE(FACET_setup_topology_data(8, &t));
  EXPECT_EQ(t.face_count, 2);
  EXPECT_EQ(t.facet_count, 3);
  EXPECT_EQ(t.vertex_count, 8);
  EXPECT_EQ(t.face_starts[1], 2);
  EXPECT_EQ(t.facet_starts[3], 10);
  ASSERT_TRUE(FACET_construct_face_bboxes(&t));
  const float face1[6] = {0, 0, 5, 4, 4, 5};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(t.face_boxes[6 + i], face1[i]);
  EXPECT_TRUE(FACET_is_vertex_on_model_edge(8, 0, 2));  // vertex 2 of facet 0
  EXPECT_TRUE(FACET_is_vertex_on_model_edge(8, 1, 1));  // vertex 2 again
  EXPECT_FALSE(FACET_is_vertex_on_model_edge(8, 0, 1));
  EXPECT_FALSE(FACET_is_vertex_on_model_edge(8, 0, 7)); // no such position

  const std::string head = "part 1\nobject 8 type=139 subtype=2\nfacets 8 vertices=0,0,0,1,0,0,0,1,0\n";
  struct bad_s {
    const char *line;
    const char *says;
  } bad[] = {
      {"facetface 8 facet=0,1", "line 4: a facet needs three different vertices"},
      {"facetface 8 facet=0,1,1", "three different vertices"},
      {"facetface 8 facet=0,1,0,1", "three different vertices"},
      {"facetface 8 facet=0,1,3", "line 4: facetface 8: a facet names no vertex"},
      {"facetface 8 facet=0,-1,2", "bad value"},
      {"facetface 8 facet=0,1,nan", "bad value"},
      {"facetface 8 facet=0,1,2.5", "bad value"},
      {"facetface 8", "at least one \"facet=\""},
      {"facetface 8 facet=0,1,2 edgevertices=3", "an edge vertex names no vertex"},
      {"facetface 8 facet=0,1,2 colour=1", "unknown key \"colour\""},
      {"facetface 0 facet=0,1,2", "needs the tag of its body"},
      {"object 9 type=139 subtype=2\nfacetface 9 facet=0,1,2", "line 5: facetface 9: the body has no"},
  };
  for (const bad_s &b : bad)
    EXPECT_NE(refusal(head + b.line + "\n").find(b.says), std::string::npos) << b.line;
}

TEST_F(FacetPickEarlierTest, APickFindsTheDeepestFacetElseTheNearestEdgeAndSnapsToModelEdges) {
  load(BODY);
  struct case_s {
    double pick[2];
    double radius;
    bool found;
    int face;
    double distance_sq;
    double point[3];
  } cases[] = {
      {{2, 2}, 0.5, true, 1, -1, {2, 2, 5}},       // inside both faces: the deeper one
      {{7, 7}, 0.5, true, 0, -1, {7, 7, 0}},
      {{9.8, 9.8}, 0.5, true, 0, -1, {10, 10, 0}}, // the model-edge vertex within reach
      {{9.8, 9.8}, 0.1, true, 0, -1, {9.8, 9.8, 0}},
      {{9.8, 5}, 0.5, true, 0, -1, {9.8, 5, 0}},   // vertex 1 is not on a model edge
      {{10.5, 5}, 1, true, 0, 0.25, {10, 5, 0}},   // outside: the nearest edge
      {{10.5, 10.5}, 1, true, 0, 0.5, {10, 10, 0}},
      {{10.5, 5}, 0.4, false, 0, 0, {0, 0, 0}},    // the edge beyond the radius
      {{30, 30}, 1, false, 0, 0, {0, 0, 0}},
  };
  for (const case_s &c : cases) {
    FACET_DISP_hit_s hit{};
    ASSERT_EQ(FACET_DISP__pick_body(1, 8, c.pick, c.radius, nullptr, &hit), c.found)
        << c.pick[0] << "," << c.pick[1] << " r " << c.radius;
    if (!c.found)
      continue;
    EXPECT_EQ(hit.face, c.face) << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(hit.distance_sq, c.distance_sq, 1e-9);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(hit.point[k], c.point[k], 1e-9) << c.pick[0] << "," << c.pick[1] << " axis " << k;
  }
}

TEST_F(FacetPickEarlierTest, FacesAreCulledByTheirBoxesAndEachStepReportsItsOwnHits) {
  load(BODY);
  FACET_DISP__set_pick(0.5, nullptr);
  FACET_DISP_pick_data_s data;
  const double far[2] = {30, 30};
  EXPECT_EQ(FACET_DISP__prepare_pick_data(1, 8, far, &data), 0);
  EXPECT_TRUE(data.candidates.empty());

  // Only face 0 reaches (3, 7); both its facets' screen boxes do, though
  // the pick lies inside the second only.
  const double inside[2] = {3, 7};
  ASSERT_EQ(FACET_DISP__prepare_pick_data(1, 8, inside, &data), 1);
  EXPECT_EQ(data.candidates[0].face, 0);
  EXPECT_EQ(data.candidates[0].facets, (std::vector<int>{0, 1}));
  EXPECT_EQ(FACET_DISP__ask_largest_facet(), 3);
  EXPECT_EQ(FACET_DISP__pick_facets_within_tolerance(&data.topology, &data), 1);
  EXPECT_EQ(FACET_DISP__pick_facet_edges(&data.topology, &data), 0); // edges 3 away

  // Both faces hit: one facet record each, the deeper face's depth 5.
  const double corner[2] = {1, 1};
  ASSERT_EQ(FACET_DISP__prepare_pick_data(1, 8, corner, &data), 2);
  ASSERT_EQ(FACET_DISP__pick_facets_within_tolerance(&data.topology, &data), 2);
  EXPECT_EQ(data.hits[0].depth, 0);
  EXPECT_EQ(data.hits[1].depth, 5);
  // A clip in front of depth 1 leaves only the face behind it.
  SEL_z_check_s clip{};
  clip.flags = SEL_ZCHECK_CLIP;
  clip.front_status = 1;
  clip.front_limit = 1;
  FACET_DISP_hit_s hit{};
  ASSERT_TRUE(FACET_DISP__pick_body(1, 8, corner, 0.5, &clip, &hit));
  EXPECT_EQ(hit.face, 0);
}

TEST_F(FacetPickEarlierTest, OverlappingFacetsOfOneFaceGiveOneHitAtTheGreaterDepth) {
  load("part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\n"
       "facets 8 vertices=0,0,1,10,0,1,0,10,1,0,0,3,10,0,3,0,10,3\n"
       "facetface 8 facet=0,1,2 facet=3,4,5\n");
  FACET_DISP__set_pick(0.5, nullptr);
  FACET_DISP_pick_data_s data;
  const double pick[2] = {2, 2};
  ASSERT_EQ(FACET_DISP__prepare_pick_data(1, 8, pick, &data), 1);
  ASSERT_EQ(FACET_DISP__pick_facets_within_tolerance(&data.topology, &data), 1);
  EXPECT_EQ(data.hits[0].depth, 3);
  EXPECT_EQ(data.hits[0].distance_sq, -1);
}

TEST_F(FacetPickEarlierTest, AFacetNamingNoVertexIsPassedOverAndGeneratedFacetingsArePicked) {
  load("part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\n");
  FACET_faceting_s bad;
  bad.facets_per_face = {2};
  bad.vertices_per_facet = {3, 3};
  bad.indices = {0, 1, 2};
  EXPECT_FALSE(FACET_store_faceting(8, bad)); // the counts name more indices than given
  FACET_faceting_s f;
  f.facets_per_face = {2};
  f.vertices_per_facet = {3, 3};
  f.indices = {0, 1, 7, 0, 1, 2}; // the first facet names vertex 7 of 3
  f.coordinates = {0, 0, 0, 10, 0, 0, 0, 10, 0};
  ASSERT_TRUE(FACET_store_faceting(8, f));
  FACET_DISP__set_pick(0.5, nullptr);
  FACET_DISP_pick_data_s data;
  const double pick[2] = {2, 2};
  ASSERT_EQ(FACET_DISP__prepare_pick_data(1, 8, pick, &data), 1);
  EXPECT_EQ(data.candidates[0].facets, std::vector<int>{1});
  // Another model forgets the faceting.
  load("part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\n");
  FACET_topology_data_s t{};
  EXPECT_FALSE(FACET_setup_topology_data(8, &t));
}

// A flat body of `across` x `down` square faces of side 1, one facet
// each, the first face's corner at (x0, 0): face f covers column f mod
// across, row f / across.
FACET_faceting_s tiled(int across, int down, double x0) {
  FACET_faceting_s f;
  for (int r = 0; r <= down; ++r)
    for (int c = 0; c <= across; ++c)
      f.coordinates.insert(f.coordinates.end(), {x0 + c, static_cast<double>(r), 0});
  const auto vertex = [&](int c, int r) { return r * (across + 1) + c; };
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c) {
      f.facets_per_face.push_back(1);
      f.vertices_per_facet.push_back(4);
      f.indices.insert(f.indices.end(),
                       {vertex(c, r), vertex(c + 1, r), vertex(c + 1, r + 1), vertex(c, r + 1)});
    }
  return f;
}

std::vector<int> candidate_faces(std::uint32_t body, double x, double y, double radius) {
  FACET_DISP__set_pick(radius, nullptr);
  FACET_DISP_pick_data_s data;
  const double pick[2] = {x, y};
  FACET_DISP__prepare_pick_data(1, body, pick, &data);
  std::vector<int> faces;
  for (const FACET_DISP_candidate_s &c : data.candidates) {
    faces.push_back(c.face);
    EXPECT_EQ(c.facets, std::vector<int>{c.face}) << "face " << c.face; // one facet a face
  }
  return faces;
}

TEST_F(FacetPickEarlierTest, APickAmongManyFacesFindsTheFacesUnderItBeforeAndAfterTheFacetsChange) {
  load("part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\n");
  constexpr int ACROSS = 20, DOWN = 10;
  struct case_s {
    double x, y;
    std::vector<int> faces; // ascending
  };
  const auto check = [](const char *when, const std::vector<case_s> &cases) {
    for (const case_s &c : cases)
      EXPECT_EQ(candidate_faces(8, c.x, c.y, 0.2), c.faces) << when << " at " << c.x << "," << c.y;
  };
  ASSERT_TRUE(FACET_store_faceting(8, tiled(ACROSS, DOWN, 0)));
  const std::vector<case_s> first = {
      {3.5, 4.5, {83}},
      {3.1, 4.5, {82, 83}},
      {3.1, 4.1, {62, 63, 82, 83}}, // corners 0.14 away
      {3.25, 4.25, {83}},           // corners 0.35 away
      {-0.1, 0.5, {0}},
      {19.9, 9.9, {199}},
      {13.5, 4.5, {93}},
      {25, 5, {}},
  };
  check("first", first);
  check("again", first); // the kept tree answers as the first did
  // The same number of faces, moved 10 along x: a tree kept from the
  // first faceting would hand over the faces that were there.
  ASSERT_TRUE(FACET_store_faceting(8, tiled(ACROSS, DOWN, 10)));
  check("moved", {{3.5, 4.5, {}}, {13.5, 4.5, {83}}, {13.1, 4.1, {62, 63, 82, 83}},
                  {29.9, 9.9, {199}}, {25.5, 5.5, {115}}});
  // Another model with the same body: its faces from the model file.
  std::string text = "part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\nfacets 8 vertices=";
  const FACET_faceting_s narrow = tiled(ACROSS / 2, DOWN * 2, 0);
  for (std::size_t i = 0; i < narrow.coordinates.size(); ++i)
    text += (i > 0 ? "," : "") + std::to_string(static_cast<int>(narrow.coordinates[i]));
  text += "\n";
  for (std::size_t f = 0; f < narrow.facets_per_face.size(); ++f) {
    text += "facetface 8 facet=";
    for (std::size_t k = 0; k < 4; ++k)
      text += (k > 0 ? "," : "") + std::to_string(narrow.indices[4 * f + k]);
    text += "\n";
  }
  load(text);
  check("reloaded", {{3.5, 4.5, {43}}, {13.5, 4.5, {}}, {9.9, 19.9, {199}}});
}

// Faces scattered in space, under plain, turned and perspective views:
// each face of a body of many finds the pick exactly as the same face
// alone in a body of its own does.
TEST_F(FacetPickEarlierTest, ABodyOfManyFacesHasTheCandidatesOfItsFacesTakenOneByOne) {
  constexpr int FACES = 150;
  constexpr std::uint32_t MANY = 8, FIRST_ALONE = 100;
  std::mt19937 random(92);
  std::uniform_real_distribution<double> place(0, 20), size(0.05, 3);
  FACET_faceting_s many;
  std::vector<FACET_faceting_s> alone(FACES);
  for (int f = 0; f < FACES; ++f) {
    const double x = place(random), y = place(random), z = place(random) - 10;
    const double corners[4][3] = {{x, y, z},
                                  {x + size(random), y, z + size(random) - 1.5},
                                  {x + size(random), y + size(random), z},
                                  {x, y + size(random), z + size(random) - 1.5}};
    for (FACET_faceting_s *b : {&many, &alone[static_cast<std::size_t>(f)]}) {
      const int first = static_cast<int>(b->coordinates.size() / 3);
      for (const auto &c : corners)
        b->coordinates.insert(b->coordinates.end(), c, c + 3);
      b->facets_per_face.push_back(1);
      b->vertices_per_facet.push_back(4);
      b->indices.insert(b->indices.end(), {first, first + 1, first + 2, first + 3});
    }
  }
  for (const char *view : {"trans=0,0,0", "trans=-3,2,1 orient=0.6,0.8,0,-0.8,0.6,0,0,0,1",
                           "trans=0,0,0 orient=1,0,0,0,0.6,0.8,0,-0.8,0.6 persp=0.3 look=10,10,0"}) {
    std::string text = std::string("part 1\nview 1 0 0 100 100 ") + view + "\nobject 8 type=139 subtype=2\n";
    for (int f = 0; f < FACES; ++f)
      text += "object " + std::to_string(FIRST_ALONE + f) + " type=139 subtype=2\n";
    load(text);
    ASSERT_TRUE(FACET_store_faceting(MANY, many));
    for (int f = 0; f < FACES; ++f)
      ASSERT_TRUE(FACET_store_faceting(FIRST_ALONE + f, alone[static_cast<std::size_t>(f)]));
    int met = 0;
    for (double x = -4; x <= 24; x += 1.3)
      for (double y = -4; y <= 24; y += 1.7) {
        std::vector<int> expected;
        for (int f = 0; f < FACES; ++f) {
          FACET_DISP__set_pick(0.5, nullptr);
          FACET_DISP_pick_data_s data;
          const double pick[2] = {x, y};
          if (FACET_DISP__prepare_pick_data(1, FIRST_ALONE + f, pick, &data) > 0)
            expected.push_back(f);
        }
        met += static_cast<int>(expected.size());
        FACET_DISP__set_pick(0.5, nullptr);
        FACET_DISP_pick_data_s data;
        const double pick[2] = {x, y};
        FACET_DISP__prepare_pick_data(1, MANY, pick, &data);
        std::vector<int> found;
        for (const FACET_DISP_candidate_s &c : data.candidates) {
          found.push_back(c.face);
          EXPECT_EQ(c.facets, std::vector<int>{c.face});
        }
        ASSERT_EQ(found, expected) << view << " at " << x << "," << y;
      }
    EXPECT_GT(met, 50) << view; // the picks do meet faces
  }
}

TEST_F(FacetPickEarlierTest, DepthAtThePickFollowsTheFacetPlaneOrTheFirstVertex) {
  load(BODY);
  // The plane z = x + 2y through the fan's first usable triangle.
  const double plane[5][3] = {{-1, -1, -3}, {1, -1, -1}, {1, 1, 3}, {-1, 1, 1}, {-1, -1, -3}};
  EXPECT_NEAR(FACET_DISP__depth_at_pick(plane, 4), 0, 1e-12);
  const double two[3][3] = {{1, 1, 7}, {2, 2, 8}, {1, 1, 7}};
  EXPECT_EQ(FACET_DISP__depth_at_pick(two, 2), 7);
  // A sliver thinner than the small length takes its first vertex's
  // depth, whatever the selection scale (0 and values not finite count as 1).
  const double sliver[4][3] = {{-1, 0, 4}, {1, 0, 6}, {0, 0.00002, 9}, {-1, 0, 4}};
  for (double s : {1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), HUGE_VAL}) {
    entsel.s = s;
    EXPECT_EQ(FACET_DISP__depth_at_pick(sliver, 3), 4) << s;
  }
  entsel.s = 1000; // a larger scale makes the small length smaller
  EXPECT_NE(FACET_DISP__depth_at_pick(sliver, 3), 4);
}

TEST_F(FacetPickEarlierTest, TheCrossingRuleAndTheQuadTestDecideWhatTouchesThePick) {
  load(BODY);
  FACET_DISP__set_pick(0.5, nullptr);
  struct quad_s {
    double p[4][3];
    bool touches;
  } quads[] = {
      {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, true},   // round the origin
      {{{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}}, false},      // far away
      {{{0.3, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0.3, 1, 0}}, true}, // an edge within 0.5
      {{{0.6, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0.6, 1, 0}}, false},
      {{{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}}, true},   // inside, edges far
  };
  for (const quad_s &q : quads)
    EXPECT_EQ(FACET_DISP__quad_touches_pick(q.p[0], q.p[1], q.p[2], q.p[3]), q.touches)
        << q.p[0][0] << "," << q.p[0][1];
  const double a[3] = {-1, 0.4, 0}, b[3] = {1, 0.4, 0}, c[3] = {1, 0.6, 0};
  EXPECT_TRUE(FACET_DISP__segment_near_pick(a, b));
  EXPECT_FALSE(FACET_DISP__segment_near_pick(c, c)); // a point segment: its end
}

TEST_F(FacetPickEarlierTest, ThePickGeometryKeepsTheWinningHitWithTheCandidate) {
  load(BODY);
  SEL_selected_object_s candidate{};
  SEL_initialize_selected_object(&candidate, 8, 139, 2);
  SEL_z_check_s zc{};
  double dist = 9, nearest[2] = {0, 0};
  // Radius 2 at scale 4 reaches 0.5: the model-edge corner is within it.
  const double pick[2] = {9.7, 9.7};
  ASSERT_TRUE(SEL__facet_face_pick(&candidate, pick, &zc, 1, 2, 4, &dist, nearest));
  EXPECT_EQ(dist, 0);
  EXPECT_EQ(nearest[0], 9.7);
  const auto *hit = static_cast<const FACET_DISP_hit_s *>(candidate.appl_data);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->face, 0);
  EXPECT_NEAR(hit->point[0], 10, 1e-9);
  // Without a positive scale the radius is taken as it is.
  candidate.appl_data = nullptr;
  ASSERT_TRUE(SEL__facet_face_pick(&candidate, pick, &zc, 1, 0.2, 0, &dist, nearest));
  EXPECT_NEAR(static_cast<const FACET_DISP_hit_s *>(candidate.appl_data)->point[0], 9.7, 1e-9);
}

} // namespace
