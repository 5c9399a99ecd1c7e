// Solids drawn from the facets kept for them: once the display has drawn a
// body in full with facets kept, the next regeneration draws it from them
// (face by face, outward, in the view's mode), occurrences of one
// prototype share its facets, a body that moved is faceted again, and a
// body without facets, or one asked for without a regeneration, is left to
// the display.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../seli_model/sel_fixture.h"
#include "../../seli_pick/solids_fixture.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/facet_drawing.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/geometry/body_facets.h"
#include <kvui/dss_lod.h>

namespace {

// settings() writes its two values under this registry key before it calls
// DSS_LOD_init_interactive.
constexpr const char *FACETS_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";

// Body 10 of part 2 shown twice, through part occurrences 91 and 92 as
// body occurrences 50 (300 along x) and 70 (600 along x); body 200 of the
// root part on its own, centred at (150, 350, 50).
std::string facets_model() {
  // Part 1 is the work part and root, and view 1 spans 1000 by 800. Objects 91 and 92 are the two
  // part occurrences under root occurrence 90; both show part 2.
  std::string s = "part 1 work root\npart 2\nview 1 0 0 1000 800 work\nrootocc 90\n"
                  "object 90 type=63 shows=1\nobject 91 type=63 shows=2 parent=90\n"
                  "object 92 type=63 shows=2 parent=90\n";
  // The prototype body 10 is a 100-unit box at the origin, kept in part 2.
  s += solids_fixture::box(10, 0, 0, 0, 100, 100, 100, "part=2");
  // Each triple gives a body occurrence, its part occurrence and its x shift. The box= and box3=
  // extents are the prototype's box moved by that shift.
  for (const auto &[occurrence, part_occurrence, x] : {std::array<int, 3>{50, 91, 300}, {70, 92, 600}}) {
    s += "object " + std::to_string(occurrence) + " type=70 subtype=0 proto=10 partocc=" +
         std::to_string(part_occurrence) + " box=1:" + std::to_string(x) + ",0," + std::to_string(x + 100) +
         ",100 box3=" + std::to_string(x) + ",0,0," + std::to_string(x + 100) + ",100,100\n";
    // Each occurrence gets 18 children, tagged occurrence + 1 to + 18, each with prototype 10 + i.
    // The first six are subtype 2; the face checks later expect the face tags to fall in this
    // range. The other twelve are subtype 3.
    for (int i = 1; i <= 18; ++i)
      s += "object " + std::to_string(occurrence + i) + " type=70 subtype=" + (i <= 6 ? "2 form=22" : "3 form=2") +
           " proto=" + std::to_string(10 + i) + " partocc=" + std::to_string(part_occurrence) + "\n";
    // The twelve numbers are read as three rows of four, and the fourth entry carries the x shift.
    // The shared primitives' transform[3] is checked against it.
    s += "placement " + std::to_string(occurrence) + " 1,0,0," + std::to_string(x) + ",0,1,0,0,0,0,1,0\n";
  }
  // Body 200 spans (100, 300, 0) to (200, 400, 100), so its centre is (150, 350, 50), the centre
  // used by the outward check.
  s += solids_fixture::box(200, 100, 300, 0, 100, 100, 100, "box3=100,300,0,200,400,100");
  return s;
}

class FastFacetsTest : public SelectionTest {
protected:
  // Every test starts with a shaded view (surface kind 2), full-detail representation and fast
  // facets on.
  void SetUp() override {
    SelectionTest::SetUp();
    load(facets_model().c_str());
    style(2);
    settings(DSS_LOD_FULL_DETAIL);
    DSS_LOD_set_fast_facets(true);
  }
  // TearDown restores the default style, turns studio off and clears the face limit set by the
  // last test, so later tests see none of them.
  void TearDown() override {
    DSS_VIEW__set_display_style(1, DSS_VIEW_display_style_s{});
    DSS_DVC__set_studio(false);
    unsetenv("KVII_MAX_FACES_FOR_FULL_DETAIL_REP");
    SelectionTest::TearDown();
  }
  static void settings(int representation) {
    REG_store_int(FACETS_KEY, "Representation", representation);
    REG_store_int(FACETS_KEY, "Regenerate Small Objects", 0);
    DSS_LOD_init_interactive();
  }
  static void style(int surface_kind) {
    DSS_VIEW_display_style_s s;
    s.surface_kind = surface_kind;
    DSS_VIEW__set_display_style(1, s);
  }
  // The application's regeneration of view 1 draws the bodies in full.
  static void regenerate_in_full(std::vector<tag_t> bodies) {
    // Begin and end calls nest: the view is entered and left inside one regeneration context, and
    // the bodies are drawn in between.
    DSS_REGEN_context_s *context = DSS_REGEN_begin(1, 1, 13);
    DSS_REGEN_begin_in_view(context);
    DSS_REGEN_regenerate_objects(context, static_cast<int>(bodies.size()), bodies.data());
    DSS_REGEN_end_in_view(context);
    DSS_REGEN_end(context);
  }
  // The display asks, in a regeneration of view 1 (or outside any), whether
  // level of detail draws the object; the trace lines it wrote.
  static bool render(tag_t object, std::string *trace = nullptr, bool in_regeneration = true) {
    // Raising the checking level and enabling the "fast facets" token makes the trace lines
    // appear, and standard output is captured to collect them. Both are switched back off before
    // returning.
    ERROR_set_checking_level(1);
    DEBUG_set_enabled("DSS_LOD - fast facets", true);
    testing::internal::CaptureStdout(); // trace lines go to standard output
    // With in_regeneration false the context is null, which WhatIsLeftToTheDisplay uses to check
    // the "valid context" message.
    DSS_REGEN_context_s *context = in_regeneration ? DSS_REGEN_begin(1, 1, 0) : nullptr;
    if (context != nullptr)
      DSS_REGEN_begin_in_view(context);
    // View data comes from the registered create function and is freed with SM_free after the
    // single render call.
    const DSS_LOD__register_fn_s *ops = DSS_LOD__ask_registered_functions();
    DSS_LOD_view_data_s *data = ops->create_view_data(1);
    const bool drawn = ops->render(context, object, data);
    SM_free(data);
    if (context != nullptr) {
      DSS_REGEN_end_in_view(context);
      DSS_REGEN_end(context);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    DEBUG_set_enabled("DSS_LOD - fast facets", false);
    ERROR_set_checking_level(0);
    if (trace != nullptr)
      *trace = log;
    return drawn;
  }
  static std::vector<DSS_PRIM_record_s> primitives(tag_t object) {
    return DSS_PRIM_ask_primitives(DSS_IIF_ask_cgp_address(1, object));
  }
  static int count(const std::vector<DSS_PRIM_record_s> &drawn, int kind) {
    int n = 0;
    for (const DSS_PRIM_record_s &p : drawn)
      n += p.kind == kind ? 1 : 0;
    return n;
  }
};

bool says(const std::string &log, const char *line) { return log.find(line) != std::string::npos; }

// How far a facet's middle lies out of a centre along its normal.
double outward(const DSS_PRIM_record_s &p, const std::array<double, 3> &centre) {
  double out = 0;
  for (int k = 0; k < 3; ++k) {
    double mid = 0;
    for (const auto &q : p.points)
      mid += q[static_cast<std::size_t>(k)] / static_cast<double>(p.points.size());
    out += (mid - centre[static_cast<std::size_t>(k)]) * p.normals.front()[static_cast<std::size_t>(k)];
  }
  return out;
}

// The first render fails because nothing is faceted yet. After the full regeneration the facets
// are kept, and an unchanged faceting count shows the second render reused them instead of
// faceting again.
TEST_F(FastFacetsTest, ABodyDrawnInFullIsDrawnAgainFromItsKeptFacets) {
  std::string trace;
  EXPECT_FALSE(render(200, &trace)) << "nothing faceted yet";
  EXPECT_TRUE(says(trace, "DSS_LOD: Unable to render facets from topology 0 for solid 200")) << trace;
  EXPECT_TRUE(says(trace, "topology is not available")) << trace;

  regenerate_in_full({200});
  FACET_topology_t topology = 0;
  ASSERT_TRUE(FACET_solid_has_facet(200, &topology)) << "kept, fast facets being on";
  const int facetings = FACET__ask_facetings();
  ASSERT_TRUE(render(200, &trace)) << trace;
  EXPECT_TRUE(says(trace, "DSS_LOD: Able to render facets from topology")) << trace;
  EXPECT_EQ(FACET__ask_facetings(), facetings) << "drawn from the facets kept, not faceted again";

  const std::vector<DSS_PRIM_record_s> drawn = primitives(200);
  // Six polygons means one per face, and they replace the primitives of the full drawing.
  ASSERT_EQ(drawn.size(), 6u) << "each face once, the full drawing replaced";
  for (const DSS_PRIM_record_s &p : drawn) {
    EXPECT_EQ(p.kind, DSS_PRIM_POLYGON);
    EXPECT_EQ(p.label, 512) << "the shaded mode's";
    ASSERT_EQ(p.normals.size(), p.points.size());
    EXPECT_GT(outward(p, {150, 350, 50}), 0) << "an inward normal";
  }
  // Each face's record under the body's says it was drawn from facets.
  const std::vector<DSS_IIF_record_s> faces = DSS_IIF_ask_subtypes(1, 200);
  ASSERT_EQ(faces.size(), 6u);
  for (const DSS_IIF_record_s &face : faces) {
    EXPECT_EQ(face.flags & DSS_IIF_CACHED_FACETS, DSS_IIF_CACHED_FACETS) << face.tag;
    EXPECT_FLOAT_EQ(face.vertex_scale, 1.0f);
  }
}

// Both occurrences draw six shared primitives that refer to the prototype's topology. Each is
// placed by its own occurrence's x shift, and neither gets polygons or triangles of its own.
TEST_F(FastFacetsTest, OccurrencesOfOnePrototypeShareItsFacets) {
  regenerate_in_full({50, 70});
  ASSERT_TRUE(render(50));
  ASSERT_TRUE(render(70));
  FACET_topology_t prototype = 0;
  ASSERT_TRUE(FACET_solid_has_facet(10, &prototype));
  for (const auto &[occurrence, x] : {std::pair<tag_t, double>{50, 300}, {70, 600}}) {
    const std::vector<DSS_PRIM_record_s> drawn = primitives(occurrence);
    EXPECT_EQ(count(drawn, DSS_PRIM_SHARED), 6) << occurrence;
    EXPECT_EQ(count(drawn, DSS_PRIM_POLYGON) + count(drawn, DSS_PRIM_TRIANGLE), 0)
        << occurrence << ": no facets of its own";
    for (const DSS_PRIM_record_s &p : drawn) {
      EXPECT_EQ(p.shared_topology, prototype);
      EXPECT_DOUBLE_EQ(p.transform[3], x) << "placed by the occurrence";
    }
    for (const DSS_IIF_record_s &face : DSS_IIF_ask_subtypes(1, occurrence)) {
      EXPECT_GT(face.tag, occurrence) << "the occurrence's own faces";
      EXPECT_LE(face.tag, occurrence + 6);
      EXPECT_NE(face.flags & DSS_IIF_CACHED_FACETS, 0u);
    }
  }
  // Each face of the prototype was drawn once for both.
  for (tag_t face = 11; face <= 16; ++face)
    EXPECT_EQ(DSS_FACET_ask_shared_facets(prototype, face).size(), 1u) << face;
}

// After the move the kept facets are out of date, so render refuses. A new regeneration facets the
// body again, and its first point shifts by the object's x offset.
TEST_F(FastFacetsTest, ABodyThatMovedIsFacetedAgain) {
  regenerate_in_full({200});
  ASSERT_TRUE(render(200));
  const double before = primitives(200).front().points.front()[0];
  ASSERT_TRUE(DSS_move_object(200, 40, 0));
  std::string trace;
  EXPECT_FALSE(render(200, &trace)) << "its facets are out of date";
  EXPECT_TRUE(says(trace, "topology is not up to date")) << trace;

  regenerate_in_full({200});
  ASSERT_TRUE(render(200));
  double offset[3];
  MODEL_ask_object_offset(200, offset);
  ASSERT_NE(offset[0], 0);
  EXPECT_NEAR(primitives(200).front().points.front()[0], before + offset[0], 1e-9);

  // Deleting the body removes its kept facets as well.
  ASSERT_TRUE(MODEL_delete_object(200));
  EXPECT_FALSE(FACET_solid_has_facet(200, nullptr));
}

// Each case below makes render refuse: no regeneration context, wireframe style 0, a studio view,
// fast facets off, and an occurrence whose prototype facets were deleted.
TEST_F(FastFacetsTest, WhatIsLeftToTheDisplay) {
  regenerate_in_full({200});
  std::string trace;
  EXPECT_FALSE(render(200, &trace, false)) << "outside a regeneration";
  EXPECT_TRUE(says(trace, "DSS_LOD: Expected a valid context to render solid 200 from topology")) << trace;

  style(0);
  EXPECT_FALSE(render(200)) << "a wireframe view";
  style(4);
  DSS_DVC__set_studio(true);
  EXPECT_FALSE(render(200)) << "a studio view";
  DSS_DVC__set_studio(false);
  style(2);
  DSS_LOD_set_fast_facets(false);
  EXPECT_FALSE(render(200)) << "fast facets off";
  DSS_LOD_set_fast_facets(true);

  // An occurrence whose prototype's facets were dropped.
  regenerate_in_full({50});
  FACET_delete_facets_of_solid(10);
  EXPECT_FALSE(render(50, &trace));
  EXPECT_TRUE(says(trace, "for solid 50 - proto not available")) << trace;
}

// The face limit of 3 is set before the session reset and reload, so it applies to the reloaded
// model. Body 200 has six faces, more than the limit, so it is drawn as a box of six triangle
// strips until it has facets.
TEST_F(FastFacetsTest, ABodyOverTheFaceLimitIsABoxUnlessItHasFacets) {
  setenv("KVII_MAX_FACES_FOR_FULL_DETAIL_REP", "3", 1);
  kvui::reset_session();
  load(facets_model().c_str());
  style(2);
  settings(DSS_LOD_BOX);
  DSS_LOD_set_fast_facets(true);
  ASSERT_TRUE(render(200)) << "six faces: a box";
  EXPECT_EQ(count(primitives(200), DSS_PRIM_TRI_STRIP), 6);
  EXPECT_NE(DSS_IIF_ask_cgp_address(1, 200), DSS_NO_PRIMITIVES);

  regenerate_in_full({200});
  ASSERT_TRUE(render(200)) << "from its facets";
  EXPECT_EQ(count(primitives(200), DSS_PRIM_TRI_STRIP), 0) << "the box went";
  EXPECT_EQ(count(primitives(200), DSS_PRIM_POLYGON), 6);
  EXPECT_EQ(DSS_IIF_ask_subtypes(1, 200).size(), 6u);

  // Drawn as a box again, its facets' primitives and its faces' records go.
  DSS_LOD_set_fast_facets(false);
  // With fast facets off, the box is drawn again and the polygons and per-face records made from
  // the facets are removed.
  ASSERT_TRUE(render(200));
  EXPECT_EQ(count(primitives(200), DSS_PRIM_POLYGON), 0);
  EXPECT_TRUE(DSS_IIF_ask_subtypes(1, 200).empty());
}

} // namespace
