// A candidate of each drawn kind measured the way the pick engine measures
// every candidate: through the distance request and the object dispatcher.
#include "pick_objects_fixture.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

class ObjectKindDispatchTest : public PickObjectsTest {};

// One object of each kind, all near the pick at (5, 5).
constexpr const char *KINDS =
    "object 10 type=26\nannotation 10 line=0,4,10,4\n"
    "object 11 type=254\nannotation 11 box=0,0,0,10,0,0,10,3,0,0,3,0\n"
    "object 12 type=165\ntabnote 12 origin=0,8,0 size=1,10\n"
    "object 13 type=177\nannotation 13 box=7,7,0,9,7,0,9,9,0,7,9,0\n"
    "object 14 type=86 subtype=25\ncable 14 points=5,8,0,50,50,0\n"
    "object 15 type=126\ntoolpath 15 start=0,0,0\nevent 15 tip=10,8,0\n"
    "object 16 type=220\nroute 16 position=5,1,0\n"
    "object 17 type=148\nannotation 17 member=10\n"
    "object 18 type=248\ntolfeat 18 kind=1 fcf=11\n"
    "object 19 type=13\ntextobj 19 kind=1 char=1,2,0 corners=6,5.5,4,7,4,5.5,6,7 text=x\n";

TEST_F(ObjectKindDispatchTest, EachKindIsMeasuredByItsOwnTest) {
  load(KINDS);
  struct case_s {
    tag_t object;
    int type;
    int subtype;
    double dist;
  } cases[] = {
      {10, 26, 0, 1},                         // the annotation's line
      {11, 254, 0, 4},                        // the frame's top edge
      {12, 165, 0, 4},                        // the table's lower edge
      {13, 177, 0, 8},                        // the box's corner
      {14, 86, 25, 9 - 0.015 * 0.015},        // the first joint point
      {15, 126, 0, 100.0 / 164},               // the only move, (0,0) to (10,8)
      {16, 220, 0, 16},                       // the control point
      {17, 148, 0, 1 + 3 * acom.distance_tolerance}, // its member, plus three tolerances
      {18, 248, 0, 4},                        // its frame
      {19, 13, 0, 0.25},                      // its one line of text
  };
  for (const case_s &c : cases) {
    SEL__pick_s pick{};
    pick.view = 1;
    pick.offset_point[0] = 5;
    pick.offset_point[1] = 5;
    SEL_selected_object_s object{};
    SEL_initialize_selected_object(&object, c.object, c.type, c.subtype);
    double d = 1e20, near[2] = {0, 0};
    ASSERT_TRUE(SEL__compute_candidate_distance(&pick, &object, &d, near)) << c.object;
    EXPECT_NEAR(d, c.dist, 1e-6) << c.object;
    if (c.type == 126) {
      EXPECT_NE(object.appl_data, nullptr); // the nearest motion event
    }
  }
}

} // namespace

namespace {

// The example model's drawn objects are measured by what is drawn, not by
// their boxes: on a piece the distance is 0, inside the box away from
// every piece it is not.
TEST_F(ObjectKindDispatchTest, TheExampleObjectsAreMeasuredByWhatIsDrawn) {
  std::string error;
  ASSERT_EQ(MODEL_load_file(KVUI_EXAMPLES_DIR "/drawn-objects.kvm", &error), 0) << error;
  ASSERT_TRUE(DSS_VIEW_load_entsel(1));
  struct case_s {
    tag_t object;
    int type;
    int subtype;
    double on[2];
    double off[2];
  } cases[] = {
      {100, 25, 3, {150, 630}, {240, 605}},  // note: its text; below its arc
      {101, 13, 0, {150, 715}, {190, 705}},  // title: its first line; beyond the shorter second
      {104, 248, 0, {380, 615}, {450, 645}}, // flatness: its frame; beside the frame
      {106, 126, 0, {200, 400}, {200, 450}}, // path: the first move; inside the loop
      {107, 221, 0, {550, 400}, {550, 440}}, // port: the align line; between the lines
      {102, 254, 0, {380, 600}, {380, 640}}, // frame: its lower edge; above it
      {108, 86, 25, {700, 400}, {750, 425}}, // cable joint: its first point; between its points
  };
  for (const case_s &c : cases) {
    for (const bool on : {true, false}) {
      SEL__pick_s pick{};
      pick.view = 1;
      // In pick space: the model position plus the view's translation.
      pick.offset_point[0] = (on ? c.on[0] : c.off[0]) + entsel.T[0];
      pick.offset_point[1] = (on ? c.on[1] : c.off[1]) + entsel.T[1];
      SEL_selected_object_s object{};
      SEL_initialize_selected_object(&object, c.object, c.type, c.subtype);
      double d = 1e20, near[2] = {0, 0};
      ASSERT_TRUE(SEL__compute_candidate_distance(&pick, &object, &d, near)) << c.object;
      if (on)
        EXPECT_LT(d, 1e-6) << c.object;
      else
        EXPECT_GT(d, 25) << c.object << " " << near[0] << "," << near[1];
      SM_free_selection_area();
    }
  }
}

} // namespace
