// A view fitted to what it shows: the objects' box fills the view at the
// fill asked for, a lone line fills it along its length, and a view with
// nothing to fit, or a fill out of range, is refused and left as it was.
#include <cmath>

#include "../../seli_model/sel_fixture.h"
#include "modeldoc/display/view_fit.h"
#include "modeldoc/display/view_motion.h"

namespace {

class ViewFitTest : public SelectionTest {
protected:
  static double fitted_scale() { return DSS_get_view_scale(1); }
  // Where the view shows a model point.
  static void shown_at(const double model[3], double device[3]) {
    ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, model, DSS_SPACE_DEVICE, device));
  }
};

TEST_F(ViewFitTest, TheObjectsBoxFillsTheViewAtTheFillAskedFor) {
  // A line from (100, 105) to (300, 105) and a circle of radius 20 about
  // (200, 300): together 200 wide and 215 high, in a view of 1000 by 800.
  struct case_s {
    const char *objects;
    double fill;
    double scale;
    double centre[3];
  } const cases[] = {
      {"object 10 type=3 line=100,105,0,300,105,0\nobject 12 type=5 arc=0,6.283185307179586,200,300,0,20\n", 100,
       800.0 / 215, {200, 212.5, 0}},
      {"object 10 type=3 line=100,105,0,300,105,0\nobject 12 type=5 arc=0,6.283185307179586,200,300,0,20\n", 50,
       400.0 / 215, {200, 212.5, 0}},
      {"object 10 type=3 line=100,105,0,300,105,0\n", 100, 5, {200, 105, 0}},
  };
  for (const case_s &c : cases) {
    kvui::reset_session();
    MODEL__reset_for_tests();
    load((std::string("part 1\nview 1 0 0 1000 800 work\n") + c.objects).c_str());
    start();
    ASSERT_EQ(JA_VIEW_fit(1, c.fill), 0) << c.objects;
    EXPECT_NEAR(fitted_scale(), c.scale, 1e-9) << c.objects;
    double device[3];
    shown_at(c.centre, device);
    EXPECT_NEAR(device[0], 500, 1e-6) << c.objects;
    EXPECT_NEAR(device[1], 400, 1e-6) << c.objects;
  }
}

TEST_F(ViewFitTest, NothingToFitOrAFillOutOfRangeLeavesTheViewAsItWas) {
  load("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 line=100,105,0,300,105,0\n");
  start();
  const double before = fitted_scale();
  EXPECT_EQ(JA_VIEW_fit(1, 0), JA_VIEW_ERR_SCALE);
  EXPECT_EQ(JA_VIEW_fit(1, 100.5), JA_VIEW_ERR_SCALE);
  EXPECT_EQ(JA_VIEW_fit(1, std::nan("")), JA_VIEW_ERR_SCALE);
  EXPECT_EQ(JA_VIEW_fit(9, 100), JA_VIEW_ERR_NO_VIEW);
  EXPECT_EQ(fitted_scale(), before);
  kvui::reset_session();
  MODEL__reset_for_tests();
  load("part 1\nview 1 0 0 1000 800 work\n");
  start();
  EXPECT_EQ(JA_VIEW_fit(1, 100), JA_VIEW_ERR_EMPTY);
}

} // namespace
