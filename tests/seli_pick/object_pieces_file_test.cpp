// The pieces of drawn objects in a model file: what a sound file gives the
// drawing libraries, and that a bad statement is refused whole with its
// line and reason, the model in place kept.
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "session_fixture.h"

#include <string>

namespace {

class ObjectPiecesFileTest : public SessionTest {
protected:
  // Resets the loaded model before the session fixture tears down, so each test starts from an
  // empty model.
  void TearDown() override {
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }
  // Returns an empty string when the text loads, otherwise the reader's error text, so a test can
  // compare the refusal message directly.
  static std::string load(const std::string &text) {
    std::string error;
    return MODEL_load_text(text.c_str(), &error) == 0 ? std::string() : error;
  }
};

constexpr const char *OBJECTS = "part 1\nview 1 0 0 100 100\n"
                                "object 5 type=25\nobject 6 type=13\nobject 7 type=126\n"
                                "object 8 type=139\nobject 9 type=221\nobject 10 type=3\n";

TEST_F(ObjectPiecesFileTest, ASoundFileGivesEachKindItsPieces) {
  // Each appended statement adds pieces to one of the declared objects; the two annotation 5
  // statements add to the same object rather than replacing it.
  ASSERT_EQ(load(std::string(OBJECTS) +
                 "annotation 5 origin=1,2,3 line=0,0,4,0,4,3 arc=1,1,2,0,1.5,2,3 text=0,0,5,2\n"
                 "annotation 5 text=1,1,1,0 pickpoint=1,1 member=10 note=10 box=0,0,0,1,0,0,1,1,0,0,1,0\n"
                 "leader 100 of=5 points=0,0,0,1,0,0,1,1,0\n"
                 "textobj 6 kind=1 angle=0.5 char=1,2,0.25 depth=4 corners=0,0,1,0,1,1,0,1 text=ab|cde\n"
                 "event 7 motion=0 tip=1,0,0\nevent 7 motion=1 tip=0,1,0 hidden\nevent 7 tip=2,2,2 outside\n"
                 "toolpath 7 start=0,0,0\n"
                 "facets 8 vertices=0,0,0,1,0,0 vertices=0,1,0 triangles=0,1,2 bound=3\n"
                 "route 9 position=1,2,3 align=1,0,0 lengths=5,2 rotateflag\n"),
            "");
  EXPECT_TRUE(MODEL_has_pieces(5));
  EXPECT_TRUE(MODEL_has_pieces(7));
  // Object 10 exists but no statement gave it pieces.
  EXPECT_FALSE(MODEL_has_pieces(10));
  EXPECT_EQ(es2682(5, 1), 1);
  EXPECT_EQ(es2682(5, 2), 1);
  EXPECT_EQ(es2682(5, 3), 2);
  // The line of three points (0,0), (4,0), (4,3) makes two segments; the second runs from (4,0) to
  // (4,3), and there is no third.
  EXPECT_EQ(ANN_LINE_ask_segment_count(5, 1), 2);
  double ends[4];
  ASSERT_TRUE(ANN_LINE_ask_end_points(5, 1, 2, ends));
  EXPECT_EQ(ends[0], 4);
  EXPECT_EQ(ends[3], 3);
  EXPECT_FALSE(ANN_LINE_ask_end_points(5, 1, 3, ends));
  // After centre (1,1) and radius 2, the angle pairs (0,1.5) and (2,3) give two arc segments; the
  // second starts at angle 2.
  EXPECT_EQ(ANN_ARC_ask_segment_count(5, 1), 2);
  EXPECT_EQ(ANN_ARC_ask_radius(5, 1), 2);
  double angles[2];
  ASSERT_TRUE(ANN_ARC_ask_angles_of_segment(5, 1, 2, angles));
  EXPECT_EQ(angles[0], 2);
  double corners[4][2];
  ANN_text_block_s block{};
  double height = 0;
  // Block 2 is the second annotation statement's text=1,1,1,0, whose zero height yields a far
  // corner at x 2.
  ASSERT_TRUE(es_ftn_ask_txtbl1_data(5, 2, &block, &height));
  EXPECT_EQ(height, 0);
  DIM__compute_box_corners(&block, corners);
  EXPECT_EQ(corners[2][0], 2);
  EXPECT_EQ(ANNOT_ask_leader_count(5), 1);
  int segments = 0;
  // The callback counts segments through its user pointer; the leader's three points give two.
  LEADER_for_all_segments(100, [](const double *, const double *, void *n) { ++*static_cast<int *>(n); },
                          &segments);
  EXPECT_EQ(segments, 2);
  // Text lines by position: the first at 4, each next behind a separator.
  EXPECT_EQ(es1321(6, 4), 2);
  EXPECT_EQ(es1321(6, 7), 3);
  EXPECT_EQ(es1321(6, 11), 0);
  EXPECT_EQ(kj200(6), 1);
  // Events step over hidden ones; the last lies outside the index.
  EXPECT_EQ(PTHDSP_ask_event_count(7), 3);
  EXPECT_EQ(PTHDSP_step(7, 0, 1), 2);
  EXPECT_EQ(PTHDSP_step(7, 1, 0), 2);
  EXPECT_EQ(PTHDSP_step(7, 2, -1), 0);
  EXPECT_FALSE(PTHDSP_ask_event(7, 2)->in_index);
  const float *f = nullptr;
  const double *d = nullptr;
  int count = 0;
  // Vertices given across two keys are joined into three.
  ASSERT_TRUE(FACET_ask_vertices(8, &f, &d, &count));
  EXPECT_EQ(count, 3);
  // The first of lengths=5,2 is the align length, and rotateflag sets the flag to 1.
  ROUTE_port_s port{};
  ASSERT_TRUE(ROUTE_ask_port(9, &port));
  EXPECT_EQ(port.rotate_flag, 1);
  EXPECT_EQ(port.align_length, 5);
}

TEST_F(ObjectPiecesFileTest, BadStatementsAreRefusedAndTheModelKept) {
  // A sound model is loaded first so that each refused file below can be checked against it.
  ASSERT_EQ(load(std::string(OBJECTS) + "annotation 5 line=0,0,1,1\n"), "");
  struct case_s {
    const char *line;
    const char *reason;
  } cases[] = {
      {"annotation 5 line=0,0,1", "line 9: bad value in \"line=0,0,1\""},
      {"annotation 5 line=0,0,nan,1", "line 9: bad value in \"line=0,0,nan,1\""},
      {"annotation 5 line=0,0,inf,1", "line 9: bad value in \"line=0,0,inf,1\""},
      {"annotation 5 line=0,0,1e300,1", "line 9: bad value in \"line=0,0,1e300,1\""},
      {"annotation 5 origin=1,2,3 origin=1,2,3", "line 9: \"origin\" is given too often"},
      {"annotation 5 colour=1", "line 9: unknown key \"colour\""},
      {"annotation x origin=1,2,3", "line 9: \"annotation\" needs the tag of its object"},
      {"annotation 77 origin=1,2,3", "annotation 77: no object"},
      {"annotation 5 member=77", "annotation 5: no object 77"},
      {"annotation 5 member=5", "annotation 5 refers to itself"},
      {"textobj 6 kind=1.5", "line 9: bad value in \"kind=1.5\""},
      {"leader 10 of=5 points=0,0,0,1,1,1", "leader 10: the tag is an object's"},
      {"leader 100 points=0,0,0,1,1,1", "line 9: a leader needs \"of=<annotation>\""},
      {"facets 8 vertices=0,0,0 triangles=0,0,1", "facets 8: a triangle names no vertex"},
      {"event 77 tip=1,1,1", "event of 77: no object"},
      {"event 7 sbf", "line 9: unknown key \"sbf\""},
  };
  for (const case_s &c : cases) {
    // OBJECTS is reloaded with the bad statement each time; the whole file is refused with the
    // statement's line or object and reason.
    EXPECT_EQ(load(std::string(OBJECTS) + c.line + "\n"), c.reason) << c.line;
    // Still the value from the first load: the refused file did not replace or partly change the
    // model.
    EXPECT_EQ(es2682(5, 1), 1) << c.line;
  }
}

} // namespace
