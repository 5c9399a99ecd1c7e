// The earlier release's composite-edge pass of the solid pick: a composite
// edge stands for the edges the ray passes near; and its face pass, which
// keeps the face type the filter read unless a filter procedure put
// another kind of object in the face's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "earlier/pick/solid_passes.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pick.h>

namespace {

// A cube (body 10, solids_fixture numbering) whose top edges DA' and AB'
// make composite edge 40 and whose edge CD' makes none; composite edge 41
// has lost its base edges.
std::string composite_cube() {
  using namespace solids_fixture;
  // Body 10 is a cube. Composite edge 40 lists the top edges DA' and AB' as its bases, and
  // composite edge 41 lists none.
  return "part 1\nview 1 0 0 1000 800 work\n" + box(10, 100, 100, 0, 100, 100, 100) +
         "object 40 type=146 subtype=3\nobject 41 type=146 subtype=3\n"
         "compedge 40 bases=" + std::to_string(10 + DA_TOP) + "," + std::to_string(10 + AB_TOP) + "\n"
         "compedge 41\n";
}

// Each case loads the cube, picks near a point, then frees the candidate lists, clears the pick
// cache and resets the model before the next case.
class SolidPassesEarlierTest : public SelectionTest {
protected:
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  // Enables types 70 and 146 and disables the edges. The composite-edge subtype is then switched
  // on or off, and that decides whether composite edges can be offered.
  void open(bool composite_edges) {
    load(composite_cube().c_str());
    start();
    SEL_set_defaults(&context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    const int types[] = {70, 146};
    SEL_enable_rm_types(&context_.filter, 2, types);
    SEL_enable_all_edges(&context_.filter, false);
    const int code[] = {SEL_COMPOSITE_EDGE_CODE};
    if (composite_edges)
      SEL_enable_rm_subtypes(&context_.filter, 1, code);
    else
      SEL_disable_rm_subtypes(&context_.filter, 1, code);
    context_.view = 1;
    // A four-pixel ball, which in this view is two view units, so a point one unit from an edge is
    // near it.
    SEL_set_ball(SEL_BALL_INCHES, 4 * DSS_ask_screen_inches_per_pixel()); // 2 view units
  }
  // Picks at z = 0 and returns the tags in the candidate list.
  std::vector<tag_t> pick(double x, double y) {
    const double p[3] = {x, y, 0};
    SEL__nearest(p, &context_);
    return tags(&context_.q_cand_list);
  }
  static bool has(const std::vector<tag_t> &v, tag_t t) { return std::find(v.begin(), v.end(), t) != v.end(); }
  KVUI_selection_s context_{};
};

TEST_F(SolidPassesEarlierTest, ACompositeEdgeStandsForItsBaseEdgesOnce) {
  using namespace solids_fixture;
  struct case_s {
    const char *what;
    double x, y;
    bool composite_edges;
    // Cases are picked near DA', near the corner of both bases, near CD', and near DA' with the
    // subtype off.
    bool composite; // composite edge 40 offered
  } cases[] = {
      {"near DA'", 101, 150, true, true},
      {"near the corner of DA' and AB'", 101, 101, true, true},
      {"near CD', no composite", 150, 199, true, false},
      {"the filter asks for none", 101, 150, false, false},
  };
  for (const case_s &c : cases) {
    open(c.composite_edges);
    const std::vector<tag_t> found = pick(c.x, c.y);
    EXPECT_EQ(has(found, 40), c.composite) << c.what;
    // Near the corner both bases are hit, yet composite edge 40 appears only once.
    EXPECT_EQ(std::count(found.begin(), found.end(), 40u), c.composite ? 1 : 0) << c.what;
    // Composite edge 41 has no bases for a ray to pass near, so it is never offered.
    EXPECT_FALSE(has(found, 41)) << c.what;
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MODEL__reset_for_tests();
  }
}

TEST_F(SolidPassesEarlierTest, AMeshMadeOnAHitEdgeIsOfferedWhenShownAndSelectedThroughItsSolid) {
  using namespace solids_fixture;
  struct case_s {
    const char *what;
    const char *mesh_line;
    bool offered;
  } cases[] = {
      {"a mesh selected through its solid", "mesh 50 recipe=51 bysolid", true},
      {"a hidden mesh", "mesh 50 recipe=51 bysolid hidden", false},
      {"a mesh not selected through its solid", "mesh 50 recipe=51", false},
  };
  for (const case_s &c : cases) {
    // Recipe 51 makes a mesh on edge DA' and recipe 52 one on mesh 50. The last line varies the
    // mesh's shown and by-solid marks.
    load((composite_cube() + "object 50 type=232 name=edge_mesh\nobject 51 type=1\nobject 52 type=1\n" +
          "meshrecipe 51 of=" + std::to_string(10 + DA_TOP) + " kind=2 element=10 dimension=2\n" +
          "meshrecipe 52 of=50 kind=4 element=10 dimension=2\n" + c.mesh_line + "\n")
             .c_str());
    start();
    SEL_set_defaults(&context_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    SEL_disable_all_types(&context_.filter);
    // Only type 232 is enabled, so the mesh must come through the solid's hit edge rather than the
    // mesh subtype.
    const int mesh = 232; // the type alone, without the mesh subtype code
    SEL_enable_rm_types(&context_.filter, 1, &mesh);
    context_.view = 1;
    SEL_set_ball(SEL_BALL_INCHES, 4 * DSS_ask_screen_inches_per_pixel());
    // Picks near DA', the edge that recipe 51 meshes.
    EXPECT_EQ(has(pick(101, 150), 50), c.offered) << c.what;
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MODEL__reset_for_tests();
  }
}

TEST_F(SolidPassesEarlierTest, TheFacePassKeepsTheFaceTypeOnlyForAFace) {
  using namespace solids_fixture;
  struct case_s {
    const char *what;
    bool replace;
    tag_t expected;
    int face_type;
  } cases[] = {
      {"the top face, its type read by the filter", false, 10 + TOP, 22},
      {"an edge put in the face's place has no face type", true, 10 + A_UP, 0},
  };
  for (const case_s &c : cases) {
    open(false);
    // Only faces pass, so the top face is the object under the pick at (150, 150).
    SEL_disable_all_edges(&context_.filter);
    SEL_enable_all_faces(&context_.filter, false);
    if (c.replace)
      SEL_set_filter_proc(&context_, [](tag_t *object, int *, void *, KVUI_selection_s *) {
        if (*object == 10 + TOP)
          *object = 10 + A_UP;
        return 1;
      });
    pick(150, 150);
    const SEL_list_s &list = context_.q_cand_list;
    const SEL_selected_object_s *found = nullptr;
    // Keeps the last entry with the expected tag.
    for (int i = 0; i < list.next_slot; ++i)
      if (list.objs[i].eid == c.expected)
        found = &list.objs[i];
    ASSERT_NE(found, nullptr) << c.what;
    // Face type 22 from the filter for the face itself. An edge in the face's place carries 0.
    EXPECT_EQ(found->omtype, c.face_type) << c.what;
    SEL__free_context_lists(&context_);
    SEL__clear_picken_cache();
    MODEL__reset_for_tests();
  }
}

} // namespace
