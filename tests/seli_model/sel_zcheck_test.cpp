// Whether clipping planes, sectioning and depth clipping keep an object.
#include "modeldoc/model/pick_records.h"
#include "sel_fixture.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_pick.h>

namespace {

// 10 spans x from 0 to 10, while 11 and the unsectioned 12 span 20 to 30. 13 has no box.
constexpr const char *ZCHECK_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box3=0,0,0,10,10,10
object 11 type=3 box3=20,0,0,30,10,10
object 12 type=3 box3=20,0,0,30,10,10 unsectioned
object 13 type=3
)";

class SelZCheckTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(ZCHECK_MODEL);
  }
  // Keeps x <= 15 (the bound through x = 15, kept side towards -x).
  static SEL_z_check_s plane_at_15(int more_flags = 0) {
    SEL_z_check_s check{};
    check.flags = SEL_ZCHECK_SECTION_1 | more_flags;
    check.section_bounds[0][0][0] = 15;
    check.section_bounds[0][1][0] = -1;
    return check;
  }
};

TEST_F(SelZCheckTest, ClippingPlanesKeepAnObjectWithACornerOnTheKeptSide) {
  const SEL_z_check_s check = plane_at_15();
  // All of 10's corners have x at or below 15, while 11's smallest x is 20, so 11 is refused.
  EXPECT_TRUE(SEL__check_obj_within_z(10, 1, &check));
  EXPECT_FALSE(SEL__check_obj_within_z(11, 1, &check));
  EXPECT_FALSE(SEL__check_obj_within_z(13, 1, &check)) << "no box";
  SEL_z_check_s crossing = check;
  // With the bound at 25, 11's corners at x = 20 fall on the kept side.
  crossing.section_bounds[0][0][0] = 25;
  EXPECT_TRUE(SEL__check_obj_within_z(11, 1, &crossing)) << "one corner is enough";
}

TEST_F(SelZCheckTest, AnObjectExemptFromSectioningFallsToTheDepthTest) {
  // Even with the transient flag the plane refuses 11, while 12, which is exempt from sectioning,
  // is kept.
  const SEL_z_check_s sectioning = plane_at_15(SEL_ZCHECK_TRANSIENT);
  EXPECT_FALSE(SEL__check_obj_within_z(11, 1, &sectioning));
  EXPECT_TRUE(SEL__check_obj_within_z(12, 1, &sectioning));
}

TEST_F(SelZCheckTest, DepthClippingMeasuresFromTheViewsReference) {
  SEL_z_check_s check{};
  // Depth is measured as z minus entsel.T[2]. With T[2] at 0, 10's far depth 10 passes the front
  // limit 5; with T[2] at 6 its depths run from -6 to 4, inside the front limit 5 and the back
  // limit -7.
  check.flags = 1;
  check.front_status = 1;
  check.front_limit = 5;
  EXPECT_FALSE(SEL__check_obj_within_z(10, 1, &check)) << "its far depth 10 is past 5";
  entsel.T[2] = 6;
  EXPECT_TRUE(SEL__check_obj_within_z(10, 1, &check));
  check.back_status = 1;
  check.back_limit = -7;
  EXPECT_TRUE(SEL__check_obj_within_z(10, 1, &check));
  check.back_limit = -5;
  EXPECT_FALSE(SEL__check_obj_within_z(10, 1, &check)) << "its near depth -6 is short of -5";
  EXPECT_FALSE(SEL__check_obj_within_z(13, 1, &check)) << "no box spans every depth";
  // With no flags, every check is off and even the boxless 13 is kept.
  check.flags = 0;
  EXPECT_TRUE(SEL__check_obj_within_z(13, 1, &check)) << "nothing active";
}

} // namespace
