// Rectangle selection of composite faces and edges in the earlier
// release: each judged by its base faces or edges under the method; and a
// sketch judged only by its members on layers the view shows.
#include "../seli_pick/area_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "earlier/pick/solid_passes.h"

namespace {

using composite_tags_t = std::vector<tag_t>;

// Cube 100 from (120, 120) to (170, 170); composite face 140 over its top
// and front faces with composite edge 150 over its edges AB and A'B';
// composite face 141 and composite edge 151 have lost their bases.
std::string composite_body() {
  using namespace solids_fixture;
  // The faces and edges of body 100 are tagged 100 plus their solids_fixture offsets. 140's bases
  // are therefore the cube's top and front faces, and 150's are edges AB and AB_TOP. 141 and 151
  // carry no bases and are taken in no case.
  return "part 1\nview 1 0 0 1000 800 work\n" + box(100, 120, 120, 0, 50, 50, 50) +
         "object 140 type=146 subtype=2\nobject 141 type=146 subtype=2\n"
         "object 150 type=146 subtype=3\nobject 151 type=146 subtype=3\n"
         "compedge 150 bases=" + std::to_string(100 + AB) + "," + std::to_string(100 + AB_TOP) + "\n"
         "compedge 151\n"
         "compface 140 body=100 bases=" + std::to_string(100 + TOP) + "," + std::to_string(100 + FRONT) +
         " edges=150,151\n"
         "compface 141 body=100 edges=151\n";
}

class AreaCompositesEarlierTest : public AreaTest {};

// The cube spans x 120 to 170, so a rectangle ending at x 145 covers half of it. Under method 0 no
// base then lies wholly inside, while method 2 takes a base that merely crosses the rectangle.
TEST_F(AreaCompositesEarlierTest, CompositesAreJudgedByTheirBasesUnderTheMethod) {
  struct case_s {
    const char *what;
    int method;
    double rect[4];
    std::vector<int> codes;
    composite_tags_t expected;
  } cases[] = {
      {"inside, all of it", 0, {100, 100, 300, 300}, {87, 88}, {140, 150}},
      {"inside, half of it: no base wholly in", 0, {100, 100, 145, 300}, {87, 88}, {}},
      {"crossing, half of it: a base is enough", 2, {100, 100, 145, 300}, {87, 88}, {140, 150}},
      {"composite faces only", 0, {100, 100, 300, 300}, {87}, {140}},
      {"composite edges only", 0, {100, 100, 300, 300}, {88}, {150}},
      {"neither asked for", 0, {100, 100, 300, 300}, {}, {}},
  };
  for (const case_s &c : cases) {
    begin(composite_body().c_str(), {70, 146});
    // Both composite codes are disabled first and then only the case's codes are enabled, so an
    // empty list leaves neither selectable.
    const int both[] = {SEL_COMPOSITE_FACE_CODE, SEL_COMPOSITE_EDGE_CODE};
    SEL_disable_rm_subtypes(&context_->filter, 2, both);
    if (!c.codes.empty())
      SEL_enable_rm_subtypes(&context_->filter, static_cast<int>(c.codes.size()), c.codes.data());
    rectangle(c.method, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    EXPECT_EQ(selected(), c.expected) << c.what;
    // Each case discards its context and model so the next begin() starts afresh; the lists are
    // freed before the context is deleted.
    clear();
    SEL__free_context_lists(context_);
    delete context_;
    context_ = nullptr;
    MODEL__reset_for_tests();
  }
}

// With layer 7 shown, member 52 lies far outside and keeps sketch 50 out, so only 51 is taken.
// With layer 7 hidden, 52 takes no part and both 50 and 51 are taken.
TEST_F(AreaCompositesEarlierTest, ASketchIsJudgedByItsMembersOnLayersTheViewShows) {
  // Sketch 50: a line inside the rectangle on layer 1, and a line far
  // outside it on layer 7, which the view shows or hides.
  struct case_s {
    const char *what;
    const char *layer_line;
    std::vector<tag_t> expected;
  } cases[] = {
      {"the far member shown keeps the sketch out", "layer 7 selectable\n", {51}},
      {"the far member on a hidden layer takes no part", "layer 7 hidden\n", {50, 51}},
  };
  for (const case_s &c : cases) {
    // The layer line comes before the objects that use layer 7.
    const std::string model = std::string("part 1\nview 1 0 0 1000 800 work\n") + c.layer_line +
                              "object 50 type=134 name=sketch box=1:230,225,700,245\n"
                              "object 51 type=3 sketch=50 line=230,230,0,260,230,0\n"
                              "object 52 type=3 sketch=50 layer=7 line=600,240,0,700,240,0\n";
    begin(model.c_str(), {3, 134});
    rectangle(0, 100, 100, 300, 300);
    EXPECT_EQ(selected(), c.expected) << c.what;
    clear();
    SEL__free_context_lists(context_);
    delete context_;
    context_ = nullptr;
    MODEL__reset_for_tests();
  }
}


// Method 0 needs every member inside, and method 2 takes the sketch alone once one member is in. A
// rectangle judges by the members' box, 230 to 700 in x, which crosses the edge at 300.
TEST_F(AreaCompositesEarlierTest, ASketchIsAddedByItsOwnPolygonStepUnderTheMethod) {
  // Sketch 50: line 51 inside the square (100,100)-(300,300), line 52 far
  // outside it; the polygons are that square.
  constexpr const char *SKETCH_MODEL = "part 1\nview 1 0 0 1000 800 work\n"
                                       "object 50 type=134 name=sketch box=1:230,225,700,245\n"
                                       "object 51 type=3 sketch=50 line=230,230,0,260,230,0\n"
                                       "object 52 type=3 sketch=50 line=600,240,0,700,240,0\n";
  const std::vector<std::array<double, 3>> square = {{100, 100, 0}, {300, 100, 0}, {300, 300, 0}, {100, 300, 0}};
  struct case_s {
    const char *what;
    bool polygon;
    int method;
    std::vector<tag_t> expected;
  } cases[] = {
      {"polygon inside: a member outside keeps the sketch out", true, 0, {51}},
      {"polygon crossing: one member inside is enough", true, 2, {50}},
      {"rectangle inside: the members' box is not wholly in", false, 0, {51}},
      {"rectangle crossing: the members' box crosses", false, 2, {50}},
  };
  for (const case_s &c : cases) {
    begin(SKETCH_MODEL, {3, 134});
    if (c.polygon)
      EXPECT_EQ(polygon(c.method, square), 1) << c.what;
    else
      rectangle(c.method, 100, 100, 300, 300);
    EXPECT_EQ(selected(), c.expected) << c.what;
    SEL_selected_object_s *sketch = nullptr;
    // Only the crossing cases take sketch 50. It then carries SEL_OBJ_POLYGON, view 1 and type
    // 134, whether a polygon or a rectangle took it.
    if (SEL_find_in_list(&context_->selected_list, 50, &sketch)) {
      EXPECT_NE(sketch->int_flag & SEL_OBJ_POLYGON, 0) << c.what << ": taken by an area";
      EXPECT_EQ(sketch->view, 1) << c.what;
      EXPECT_EQ(sketch->type, 134) << c.what;
    }
    clear();
    SEL__free_context_lists(context_);
    delete context_;
    context_ = nullptr;
    MODEL__reset_for_tests();
  }
}

TEST_F(AreaCompositesEarlierTest, ASketchWithoutMembersIsNeverTakenByARectangle) {
  begin("part 1\nview 1 0 0 1000 800 work\n"
        "object 50 type=134 name=sketch box=1:230,225,260,245\n"
        "object 51 type=3 sketch=50 line=230,230,0,260,230,0\n"
        "object 60 type=134 name=empty box=1:150,150,160,160\n",
        {3, 134});
  // Under method 3 sketch 50 comes with its member 51, while the memberless sketch 60 is left out.
  rectangle(3, 100, 100, 300, 300);
  EXPECT_EQ(selected(), (std::vector<tag_t>{50, 51})) << "its box lies inside, but it has no members to judge";
}

} // namespace
