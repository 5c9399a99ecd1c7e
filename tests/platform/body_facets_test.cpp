// The faceting library's facets of bodies: faces with holes and notches cut
// so that they cover the face exactly, wind round its outward normal and
// mark the sides that lie on its edges; facets kept per body until it
// moves or goes; occurrences placed; curved bodies left unfaceted.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../seli_pick/curved_faces_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/body_facets.h"
#include "modeldoc/model/model.h"

namespace {

using vec_t = std::array<double, 3>;

// Sheet 100: a square 0..100 with a square hole 40..60; sheet 200: an L of
// area 7500 (a notch of 50 x 50 cut from 100 x 100), given clockwise.
const std::string SHEETS = "part 1 work root\nview 1 0 0 1000 800 work\n"
                           "object 100 type=70 subtype=0 box=1:0,0,100,100\n"
                           "object 101 type=70 subtype=2 form=22\n"
                           "object 111 type=70 subtype=3 form=2\nobject 112 type=70 subtype=3 form=2\n"
                           "object 113 type=70 subtype=3 form=2\nobject 114 type=70 subtype=3 form=2\n"
                           "object 121 type=70 subtype=3 form=2\nobject 122 type=70 subtype=3 form=2\n"
                           "object 123 type=70 subtype=3 form=2\nobject 124 type=70 subtype=3 form=2\n"
                           "body 100 sheet\n"
                           "loop 101 100 0,0,0:111 100,0,0:112 100,100,0:113 0,100,0:114\n"
                           "loop 101 100 40,40,0:121 40,60,0:122 60,60,0:123 60,40,0:124\n"
                           "object 200 type=70 subtype=0 box=1:200,0,300,100\n"
                           "object 201 type=70 subtype=2 form=22\n"
                           "object 211 type=70 subtype=3 form=2\nobject 212 type=70 subtype=3 form=2\n"
                           "object 213 type=70 subtype=3 form=2\nobject 214 type=70 subtype=3 form=2\n"
                           "object 215 type=70 subtype=3 form=2\nobject 216 type=70 subtype=3 form=2\n"
                           "body 200 sheet\n"
                           "loop 201 200 200,0,0:211 200,100,0:212 250,100,0:213 250,50,0:214 300,50,0:215 "
                           "300,0,0:216\n";

// Small vector helpers for the area and edge sums below.
vec_t minus(const vec_t &a, const vec_t &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec_t cross(const vec_t &a, const vec_t &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const vec_t &a, const vec_t &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The buffer is sized to the facet's vertex count and viewed as rows of three doubles for the
// library to fill.
std::vector<vec_t> vertices(FACET_topology_t t, int facet) {
  std::vector<vec_t> v(static_cast<std::size_t>(FACET_ask_num_verts_in_facet(t, facet)));
  FACET_ask_vertices_of_facet(t, facet, reinterpret_cast<double(*)[3]>(v.data()));
  return v;
}

// What a topology's facets cover: their area measured along their normals
// (negative for a facet wound the wrong way round), and the length of the
// sides marked as lying on the face's edges.
struct cover_s {
  double area = 0;
  double edge_length = 0;
  int facets = 0;
};
// Area is a fan from v[0]: each triangle (v0, vi, vi+1) adds half its cross product dotted with
// the first normal. A 100 x 100 square wound counter-clockwise round +z gives 5000 + 5000 = 10000,
// and the sum turns negative if wound the other way. Sides of a triangle count only when flagged
// as lying on an edge, while every side of a larger polygon is counted.
cover_s cover(FACET_topology_t t) {
  cover_s c;
  c.facets = FACET_ask_num_facets(t);
  for (int f = 0; f < c.facets; ++f) {
    const std::vector<vec_t> v = vertices(t, f);
    std::vector<vec_t> n(v.size());
    FACET_ask_normals_of_facet(t, f, reinterpret_cast<double(*)[3]>(n.data()));
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
      c.area += dot(cross(minus(v[i], v[0]), minus(v[i + 1], v[0])), n[0]) / 2;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const bool on_edge = v.size() == 3 ? FACET_is_facet_edge_edge(t, f, static_cast<int>(i)) : true;
      const vec_t side = minus(v[(i + 1) % v.size()], v[i]);
      if (on_edge)
        c.edge_length += std::sqrt(dot(side, side));
    }
  }
  return c;
}

// A failed ASSERT in `load` ends only `load`, not the test that called it, so a test goes on after
// a bad load.
class BodyFacetsTest : public testing::Test {
protected:
  void TearDown() override { MODEL__reset_for_tests(); }
  static void load(const std::string &text) {
    std::string error;
    ASSERT_EQ(MODEL_load_text(text.c_str(), &error), 0) << error;
  }
};

TEST_F(BodyFacetsTest, FacesAreCoveredExactlyRoundTheirOutwardNormal) {
  load(SHEETS + solids_fixture::box(10, 500, 0, 0, 100, 100, 100));
  struct row_s {
    const char *what;
    MODEL_tag_t body;
    double area, edges;
  } rows[] = {
      {"a face with a hole", 100, 10000 - 400, 400 + 80},
      {"a notched face, given clockwise", 200, 7500, 400},
      {"a closed box: six quadrilaterals", 10, 6 * 10000, 6 * 400},
  };
  for (const row_s &row : rows) {
    const FACET_topology_t t = FACET_facet_solid(row.body);
    ASSERT_NE(t, 0u) << row.what;
    const cover_s c = cover(t);
    EXPECT_NEAR(c.area, row.area, 1e-6) << row.what;
    EXPECT_NEAR(c.edge_length, row.edges, 1e-6) << row.what;
  }
  // Every facet of the box is one of its faces, its normal pointing away
  // from the box's centre.
  const FACET_topology_t box = FACET_facet_solid(10);
  ASSERT_EQ(FACET_ask_num_facets(box), 6);
  const vec_t centre{550, 50, 50};
  for (int f = 0; f < 6; ++f) {
    const std::vector<vec_t> v = vertices(box, f);
    ASSERT_EQ(v.size(), 4u);
    std::vector<vec_t> normals(4);
    FACET_ask_normals_of_facet(box, f, reinterpret_cast<double(*)[3]>(normals.data()));
    // The outward check uses the vector from the centre to a corner: it must point the same way as
    // the normal.
    EXPECT_GT(dot(minus(v[0], centre), normals[0]), 0) << "facet " << f;
    // Facet f's face is tag 11 + f, so the facets follow the box's face tags in order.
    EXPECT_EQ(FACET_ask_tag_of_face_id(box, FACET_ask_face_id_of_facet(box, f)), 10u + 1 + static_cast<unsigned>(f));
  }
}

TEST_F(BodyFacetsTest, FacetsAreKeptUntilTheBodyMovesOrGoes) {
  load(SHEETS);
  // FACET__ask_facetings counts how often facets were made, so a single increase over two calls
  // shows the second call reused the topology.
  const int before = FACET__ask_facetings();
  const FACET_topology_t t = FACET_facet_solid(100);
  EXPECT_EQ(FACET_facet_solid(100), t) << "kept, not made again";
  EXPECT_EQ(FACET__ask_facetings(), before + 1);
  FACET_topology_t asked = 0;
  ASSERT_TRUE(FACET_solid_has_facet(100, &asked));
  EXPECT_EQ(asked, t);
  EXPECT_FALSE(FACET_is_topology_out_of_date(t));

  const double first = vertices(t, 0)[0][0];
  ASSERT_TRUE(DSS_move_object(100, 30, 0));
  double offset[3];
  MODEL_ask_object_offset(100, offset);
  // The move must give a nonzero x offset, or the vertex check below would prove nothing.
  ASSERT_NE(offset[0], 0);
  EXPECT_TRUE(FACET_is_topology_out_of_date(t)) << "moved";
  const FACET_topology_t moved = FACET_facet_solid(100);
  EXPECT_NE(moved, t);
  // The new topology's vertices are the old ones shifted by exactly the body's offset.
  EXPECT_NEAR(vertices(moved, 0)[0][0], first + offset[0], 1e-9) << "the facets are where the body is";
  EXPECT_FALSE(FACET_solid_has_facet(200, nullptr)) << "another body's facets were never made";

  // Deleting the body drops its facets, and the topology still held becomes out of date and
  // reports 0 facets.
  ASSERT_TRUE(MODEL_delete_object(100));
  EXPECT_FALSE(FACET_solid_has_facet(100, nullptr));
  EXPECT_TRUE(FACET_is_topology_out_of_date(moved));
  EXPECT_EQ(FACET_ask_num_facets(moved), 0);
}

TEST_F(BodyFacetsTest, AnOccurrenceIsItsPrototypePlacedAndACurvedBodyIsNotFaceted) {
  // Part 2 holds box 10, and object 50 is its occurrence under occurrence 91.
  std::string s = "part 1 root\npart 2\nview 1 0 0 1000 800 work\nrootocc 90\n"
                  "object 90 type=63 shows=1\nobject 91 type=63 shows=2 parent=90\n";
  s += solids_fixture::box(10, 0, 0, 0, 10, 10, 10, "part=2");
  s += "object 50 type=70 subtype=0 proto=10 partocc=91 box=1:300,0,310,10\n";
  // Objects 51 to 56 stand for the faces (prototypes 11 to 16) and 57 to 68 for the edges
  // (prototypes 17 to 28).
  for (int i = 1; i <= 18; ++i)
    s += "object " + std::to_string(50 + i) + " type=70 subtype=" + (i <= 6 ? "2 form=22" : "3 form=2") +
         " proto=" + std::to_string(10 + i) + " partocc=91\n";
  // The placement carries 300 in x, matching the +300 expected for each placed vertex below.
  s += "placement 50 1,0,0,300,0,1,0,0,0,0,1,0\n";
  load(s + curved_fixture::pipe_lines());

  const FACET_topology_t occurrence = FACET_facet_solid(50);
  ASSERT_NE(occurrence, 0u);
  FACET_topology_t prototype = 0;
  ASSERT_TRUE(FACET_solid_has_facet(10, &prototype)) << "made with the occurrence's";
  ASSERT_EQ(FACET_ask_num_facets(occurrence), FACET_ask_num_facets(prototype));
  for (int f = 0; f < FACET_ask_num_facets(prototype); ++f) {
    const std::vector<vec_t> placed = vertices(occurrence, f), own = vertices(prototype, f);
    EXPECT_NEAR(placed[0][0], own[0][0] + 300, 1e-9);
    // An occurrence's facets name the prototype's face tags, not the occurrence's own face
    // objects.
    EXPECT_EQ(FACET_ask_tag_of_face_id(occurrence, FACET_ask_face_id_of_facet(occurrence, f)),
              FACET_ask_tag_of_face_id(prototype, FACET_ask_face_id_of_facet(prototype, f)));
  }
  // A body with a curved face, a lone face and an unknown tag all return 0 instead of a topology.
  EXPECT_EQ(FACET_facet_solid(30), 0u) << "a cylindrical face";
  EXPECT_EQ(FACET_facet_solid(11), 0u) << "a face is no body";
  EXPECT_EQ(FACET_facet_solid(999), 0u);
}

} // namespace
