// The model file's geometry words: what loads, what is refused with the
// line and the reason, and the boxes and pick space that follow from it.
#include <cmath>
#include <fstream>
#include <sstream>

#include "pick_fixture.h"

namespace {

// The pick fixture supplies load() and the model reset between tests.
class ModelGeometryTest : public PickTest {};

TEST_F(ModelGeometryTest, BadGeometryIsRefusedNamingTheLineAndTheModelStays) {
  // Object 10 here is the model in place that every refused case must leave standing.
  load("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 line=0,0,0,1,1,1\n");
  struct case_s {
    const char *line;
    const char *reason;
  } cases[] = {
      {"object 20 type=2 point=nan,0,0", "bad value"},
      {"object 20 type=2 point=inf,0,0", "bad value"},
      {"object 20 type=2 point=1e300,0,0", "bad value"},
      {"object 20 type=2 point=1,2", "bad value"},
      {"object 20 type=5 arc=0,1,0,0,0,-1", "bad value"},
      {"object 20 type=5 frame=1,0,0,1,0,0,0,0,1", "orthonormal"},
      {"object 20 type=9 spline=1:0,1:0,0,0,1", "order"},
      {"object 20 type=9 spline=17:0:0,0,0,1", "order"},
      {"object 20 type=9 spline=2:0,1,0,1:0,0,0,1,1,1,1,1", "never decrease"},
      {"object 20 type=9 spline=2:0,0,1,1:0,0,0,0,1,1,1,1", "weights"},
      {"object 20 type=9 spline=2:0,0,0,0:0,0,0,1,1,1,1,1", "domain"},
      {"object 20 type=9 spline=2:0,0,1:0,0,0,1,1,1,1,1", "knots"},
      {"object 20 type=9 spline=3:0,0,0,1,1,1:0,0,0,1,1,1,1,1", "at least as many poles"},
      {"object 20 type=6 subtype=2 conic=1,0,0,0,0,0,1,1", "bad value"},
      {"object 20 type=3 xform=2:1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1", "no view 2"},
      {"object 20 type=3 line=0,0,0,1,1,1 line=0,0,0,2,2,2", "bad value"},
      {"view 2 0 0 10 10 scale=0", "bad value"},
      {"view 2 0 0 10 10 section=0,0,0,0,0,0", "point and a normal"},
      {"view 2 0 0 10 10 orient=1,0,0,0,1,0,0,0,2", "orthonormal"},
      {"object 20 type=14 arrows=0,0,0,1,1,0,1,-1,0,4", "2 or 3 points drawn"},
      {"object 20 type=14 arrows=0,0,0,1,1,0,1,-1,0", "2 or 3 points drawn"},
      {"object 20 type=14 arrows=0,0,0,1,1,0,1,-1,nan,3", "2 or 3 points drawn"},
      {"object 20 type=46 marker=0,0,0,0,0,0", "direction is not zero"},
      {"object 20 type=46 marker=0,0,0,1,0", "a position and a direction"},
      {"object 20 type=46 marker=0,0,0,inf,0,0", "a position and a direction"},
      {"patternpart bolts 0,0,0;1,nan,0", "bad point in pattern part"},
      {"patternpart bolts 0,0,0;1,1", "bad point in pattern part"},
      {"patternpart bolts 0,0,0 1,1,1", "needs a name"},
      {"pattern 20 part=bolts", "is not given before the pattern"},
      {"pattern 20 origin=1,2,3", "names its pattern part"},
      {"pattern 0 part=bolts", "tag above 0"},
      {"pattern 20 part=x frame=1,0,0,1,0,0,0,0,1", "is not given"},
      {"names on", "off, views or work"},
      {"occtransform 20 1,0,0,0,0,1,0,0,0,0,1", "12 or 16 finite numbers"},
      {"occtransform 20 1,0,0,0,0,1,0,0,0,0,1,nan", "12 or 16 finite numbers"},
      {"occtransform 0 1,0,0,0,0,1,0,0,0,0,1,0", "tag above 0"},
      {"positioning 20", "a facet body's tag"},
      {"positioning 20 20", "not its own positioning object"},
  };
  for (const auto &c : cases) {
    std::string error;
    const std::string text = std::string("part 1\nview 1 0 0 1000 800 work\n") + c.line + "\n";
    EXPECT_EQ(MODEL_load_text(text.c_str(), &error), 1) << c.line;
    // References are checked once the file is read: they name the object.
    const char *where = std::string(c.reason).rfind("no view", 0) == 0 ? "object 20" : "line 3";
    // Messages caught while reading name the line; those caught after, such as a missing view,
    // name the object instead.
    EXPECT_NE(error.find(where), std::string::npos) << c.line << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    double a[3], b[3];
    // Object 10's line is still there after the refusal, so a failed load never replaces the
    // loaded model.
    EXPECT_TRUE(ES_ask_coordinates_of_line(10, a, b)) << "the model in place is unchanged";
  }
}

TEST_F(ModelGeometryTest, BadPatternAndPlacementStatementsAreRefusedNamingTheLine) {
  // Each pair holds a statement and a fragment its error must contain; the text before it declares
  // the pattern part bolts, so a second patternpart line is a duplicate.
  const char *cases[][2] = {
      {"pattern 20 part=bolts frame=1,0,0,1,0,0,0,0,1", "orthonormal"},
      {"pattern 20 part=bolts scale=0", "bad value"},
      {"pattern 20 part=bolts scale=-1", "bad value"},
      {"pattern 20 part=bolts origin=1,2", "bad value"},
      {"pattern 20 part=bolts nameloc=1,2,inf", "bad value"},
      {"pattern 20 part=bolts nameview=0", "a view above 0"},
      {"pattern 20 part=bolts nameview=x", "a view above 0"},
      {"pattern 20 part=bolts colour=3", "unknown key"},
      {"pattern 20 part=bolts\npattern 20 part=bolts", "given twice"},
      {"patternpart bolts", "given twice"},
      {"occtransform 20 1,0,0,0,0,1,0,0,0,0,1,0\nocctransform 20 1,0,0,0,0,1,0,0,0,0,1,0", "given twice"},
      {"positioning 20 21\npositioning 20 22", "given twice"},
  };
  for (const auto &c : cases) {
    std::string error;
    // No newline is appended after the case, so the last statement is also read without one.
    const std::string text = std::string("part 1\nview 1 0 0 1000 800 work\npatternpart bolts 0,0,0\n") + c[0];
    EXPECT_EQ(MODEL_load_text(text.c_str(), &error), 1) << c[0];
    EXPECT_NE(error.find(c[1]), std::string::npos) << c[0] << ": " << error;
    // Only "line " is required, since two-statement cases fail on a later line than the first.
    EXPECT_NE(error.find("line "), std::string::npos) << c[0] << ": " << error;
  }
}

TEST_F(ModelGeometryTest, AnObjectWithoutABoxHasTheBoxOfItsGeometryInEachView) {
  // Object 10 is a full circle of radius 10 about (100, 50); view 1 scales by 2 and view 2 turns a
  // quarter, so view x is model y and view y is minus model x.
  load("part 1\nview 1 0 0 1000 800 work scale=2\nview 2 0 0 1000 800 orient=0,1,0,-1,0,0,0,0,1\n"
       "object 10 type=5 arc=0,6.283185307179586,100,50,0,10\nobject 11 type=3 line=0,0,0,1,1,0 box=1:5,5,6,6\n");
  double box[4];
  ASSERT_TRUE(DSS_IIF_lookup_box(1, 10, box));
  // In view 1, model x 90 times scale 2 gives 180.
  EXPECT_NEAR(box[0], 180, 1e-9);
  // Model y 60 times scale 2 gives the top of the box, 120.
  EXPECT_NEAR(box[3], 120, 1e-9);
  ASSERT_TRUE(DSS_IIF_lookup_box(2, 10, box)) << "turned a quarter: x is model y";
  // Unscaled in view 2: model y 40..60 is view x, and minus model x spans -110..-90.
  EXPECT_NEAR(box[0], 40, 1e-9);
  EXPECT_NEAR(box[1], -110, 1e-9);
  ASSERT_TRUE(DSS_IIF_lookup_box(1, 11, box));
  // The box given by the box= key is kept, not replaced by one worked out from the line.
  EXPECT_EQ(box[0], 5) << "a box given is kept";
}

TEST_F(ModelGeometryTest, TheSeedModelsOfTheModelFileReaderLoad) {
  // Each seed model is read whole into a string and must load without an error message.
  for (const char *name : {"geometry.kvm", "views.kvm", "patterns.kvm", "facet-placement.kvm"}) {
    std::ifstream in(std::string(KVUI_EXAMPLES_DIR) + "/../fuzz/corpus/model_file/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    EXPECT_EQ(MODEL_load_text(text.str().c_str(), &error), 0) << name << ": " << error;
  }
}

} // namespace
