// Objects measured by their leaders, boxes, frames and tables, and the
// text object line by line.
#include "pick_objects_fixture.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

class AnnotationObjectsTest : public PickObjectsTest {};

// Two leaders of one annotation: one along y = 10, one along y = 20.
TEST_F(AnnotationObjectsTest, TheNearerLeadersNearestSegmentGivesTheDistance) {
  load("object 5 type=25\n"
       "leader 100 of=5 points=0,10,0,10,10,0,10,15,0\n"
       "leader 101 of=5 points=0,20,0,10,20,0\n");
  const double pick[2] = {5, 18};
  ASSERT_TRUE(SEL_dist_sq_to_annotation_leaders(5, &zc, pick, nearest, &dist));
  EXPECT_NEAR(dist, 4, CLOSE);
  EXPECT_NEAR(nearest[0], 5, CLOSE);
  EXPECT_NEAR(nearest[1], 20, CLOSE);
  // Without leaders nothing is written.
  dist = 7;
  EXPECT_FALSE(SEL_dist_sq_to_annotation_leaders(6, &zc, pick, nearest, &dist));
  EXPECT_EQ(dist, 7);
}

// A frame 10 by 4 at the origin with a text box beside it and a leader
// running below.
constexpr const char *FRAME = "object 5 type=254\nobject 6 type=247\n"
                              "annotation 5 box=0,0,0,10,0,0,10,4,0,0,4,0 apptext=6\n"
                              "annotation 6 box=12,0,0,14,0,0,14,4,0,12,4,0\n"
                              "leader 100 of=5 points=0,-6,0,10,-6,0\n";

TEST_F(AnnotationObjectsTest, AFrameIsMeasuredByItsBoxTextsAndLeadersNearestFirst) {
  load(FRAME);
  struct case_s {
    double pick[2];
    double dist;
    double nearest_y;
  } cases[] = {
      {{5, 2}, 0, 2},      // inside the frame: texts and leaders are not asked
      {{5, 5}, 1, 4},      // above the frame
      {{13, 5}, 1, 4},     // above the text
      {{5, -5}, 1, -6},    // just above the leader, below the frame
      {{11, -2}, 5, 0},    // nearer to the frame's corner than to the leader
  };
  for (const case_s &c : cases) {
    ASSERT_TRUE(SEL_dist_sq_to_fcf(nullptr, 5, &zc, c.pick, nearest, &dist))
        << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(dist, c.dist, CLOSE) << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(nearest[1], c.nearest_y, CLOSE) << c.pick[0] << "," << c.pick[1];
  }
}

TEST_F(AnnotationObjectsTest, BoxesAndTablesAreMeasuredAsOutlines) {
  load("object 5 type=177\nobject 6 type=165\nobject 7 type=165\n"
       "annotation 5 box=0,0,0,2,0,0,2,2,0,0,2,0\n"
       "tabnote 6 origin=10,10,0 size=4,6 margin=0.5\n"
       "tabnote 7 origin=20,20,0\n");
  const double inside_box[2] = {1, 1};
  ASSERT_TRUE(SEL__dist_sq_to_annot_box(5, nullptr, &zc, inside_box, nearest, &dist));
  EXPECT_EQ(dist, 0);
  // The table runs from x -0.5 to 6.5 and y 10.5 down to 5.5 about its origin.
  const double right_of_table[2] = {17.5, 8};
  ASSERT_TRUE(SEL__dist_sq_to_tabular_note(nullptr, 6, &zc, right_of_table, nearest, &dist));
  EXPECT_NEAR(dist, 1, CLOSE);
  // A table without sizes is 0.0625 a side.
  const double beside_small[2] = {20.0625 + 1, 19.97};
  ASSERT_TRUE(SEL__dist_sq_to_tabular_note(nullptr, 7, &zc, beside_small, nearest, &dist));
  EXPECT_NEAR(dist, 1, CLOSE);
}

// A text object along its baseline: characters 1 wide and 2 high with a
// gap of 0.5 (a run of n characters is 2.5 n - 0.5 long); its box has the
// start K3 = (0, 0) and the far corner K4 = (9.5, 9), lines taken from the
// top (y = 9) down.
std::string text_object(const char *text) {
  return std::string("object 6 type=13 box=1:0,0,20,9\n"
                     "textobj 6 kind=1 angle=0 char=1,2,0.5 depth=0 "
                     "corners=9.5,0,0,9,0,0,9.5,9 text=") +
         text + "\n";
}

TEST_F(AnnotationObjectsTest, ATextObjectIsMeasuredLineByLine) {
  struct case_s {
    const char *text;
    double pick[2];
    double dist;
  } cases[] = {
      // One line of 4 characters: one box 9.5 long (4 * 2.5 - 0.5).
      {"abcd", {10.5, 4}, 1},
      {"abcd", {5, 4}, 0},
      // Three lines of 4, 1 and 2 characters: strips 3 high, the first at
      // the top; the middle strip is 2 long.
      {"abcd|e|fg", {3, 4}, 1},
      {"abcd|e|fg", {3, 7}, 0},
      {"abcd|e|fg", {1, 1}, 0},
  };
  for (const case_s &c : cases) {
    load(text_object(c.text));
    SEL__pick_s pick{};
    pick.offset_point[0] = c.pick[0];
    pick.offset_point[1] = c.pick[1];
    SEL_initialize_selected_object(&candidate, 6, 13, 0);
    ASSERT_TRUE(SEL__dist_sq_to_text_object(&candidate, nullptr, &pick, &zc, &dist, nearest))
        << c.text << " " << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(dist, c.dist, CLOSE) << c.text << " " << c.pick[0] << "," << c.pick[1];
  }
}

TEST_F(AnnotationObjectsTest, ATextObjectWithAnEmptyFirstLineIsMeasuredAtItsBoundsCentre) {
  load(text_object("|abcd"));
  SEL__pick_s pick{};
  pick.offset_point[0] = 13;
  pick.offset_point[1] = 4.5;
  pick.object_box[0] = 0;
  pick.object_box[1] = 0;
  pick.object_box[2] = 20;
  pick.object_box[3] = 9;
  pick.view = 1;
  SEL_initialize_selected_object(&candidate, 6, 13, 0);
  SEL__dist_sq_to_text_object(&candidate, nullptr, &pick, &zc, &dist, nearest);
  EXPECT_NEAR(dist, 9, CLOSE);
  EXPECT_NEAR(nearest[0], 10, CLOSE);
}

} // namespace
