// Temporary objects of the model: made asleep, measured like any curve,
// gone once logged and deleted; and the annotation matrix a model file
// gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeldoc/geometry/curves.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/part_update.h"
#include "modeldoc/model/temp_entities.h"
#include "sampler/curve_queries.h"

namespace {

// Nine numbers, read as three rows of three, giving the identity orientation for an arc.
constexpr double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Two pi radians, so an arc from 0 to this angle closes on itself.
constexpr double FULL_TURN = 6.283185307179586;

class TemporaryObjectsTest : public testing::Test {
protected:
  // Each test starts from part 1, view 1 and the line object 10. A failed load stops the test and
  // shows the loader's error.
  void SetUp() override {
    std::string error;
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 line=0,0,0,1,0,0\n", &error), 0)
        << error;
  }
  // The part-update state is cleared first, then the model.
  void TearDown() override {
    PART_UPDATE__reset_for_tests();
    MODEL__reset_for_tests();
  }
};

TEST_F(TemporaryObjectsTest, AnArcIsMadeAsleepAndGoesWhenLoggedForDeletion) {
  // Tilted about X: the arc's plane is the model's XZ.
  const double upright[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  const double centre[3] = {50, 0, 20};
  MODEL_tag_t arc = 0;
  // This is radius 10 about (50, 0, 20) from angle 0 to a full turn. The start lies one radius
  // along the matrix's first row, at x = 60.
  ASSERT_EQ(ES_create_arc_in_part_condemn(1, upright, centre, 10, 0, FULL_TURN, &arc), 0);
  ASSERT_NE(arc, 0u);
  EXPECT_TRUE(OM_is_object_asleep(arc));
  EXPECT_FALSE(OM_is_object_asleep(10));
  EXPECT_EQ(ES_ask_temporary_count(), 1);
  double c[3], start[3], end[3];
  ASSERT_TRUE(em0210(arc, c));
  EXPECT_NEAR(c[0], 50, 1e-9);
  EXPECT_NEAR(c[2], 20, 1e-9);
  ASSERT_TRUE(em20(arc, start, end));
  EXPECT_NEAR(start[0], 60, 1e-9);
  EXPECT_EQ(em05(arc), EM_CURVE_CLOSED);

  // Logging only queues the arc. The delete call removes the one queued object and answers 1,
  // after which the arc is dead and no temporaries remain.
  UPDATE_log_entity_to_delete(arc);
  EXPECT_EQ(UPDATE_do_delete_no_update(), 1);
  EXPECT_FALSE(OM_is_object_alive(arc));
  EXPECT_EQ(ES_ask_temporary_count(), 0);
}

// Every case answers ES_TEMP_BAD_DATA, sets the out tag from 99 to 0 and adds no object.
TEST_F(TemporaryObjectsTest, BadDataMakesNoArc) {
  const double centre[3] = {0, 0, 0}, nowhere[3] = {NAN, 0, 0};
  struct case_s {
    const char *what;
    MODEL_tag_t part;
    const double *centre;
    double radius;
  } const cases[] = {
      {"no part", 0, centre, 1}, {"radius 0", 1, centre, 0}, {"a centre not finite", 1, nowhere, 1},
      {"a radius not finite", 1, centre, INFINITY}};
  const int objects = MODEL_ask_object_count();
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    MODEL_tag_t arc = 99;
    EXPECT_EQ(ES_create_arc_in_part_condemn(c.part, IDENTITY, c.centre, c.radius, 0, 1, &arc), ES_TEMP_BAD_DATA);
    EXPECT_EQ(arc, 0u);
  }
  EXPECT_EQ(MODEL_ask_object_count(), objects);
}

// The middle row 0,2,0 has length 2, so the file is refused and the model from SetUp, with its one
// object, stays.
TEST_F(TemporaryObjectsTest, AnAnnotationMatrixIsThreeOrthonormalRows) {
  std::string error;
  EXPECT_NE(MODEL_load_text("part 1\nobject 20 type=25 subtype=13\nannotation 20 matrix=1,0,0,0,2,0,0,0,1\n", &error),
            0);
  EXPECT_NE(error.find("a matrix is three orthonormal rows"), std::string::npos) << error;
  EXPECT_EQ(MODEL_ask_object_count(), 1) << "the model in place stays";
}

} // namespace
