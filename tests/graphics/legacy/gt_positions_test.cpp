// The legacy routines that read a position from the graphics window, as an
// older application calls them: the device position, the view point it
// makes and its projection onto a plane, snapped to the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "../../seli_model/sel_fixture.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include <kvui/gt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_blocking.h>
#include <kvui/uipos.h>

namespace {

C_MSG_PTR positions_msg(const char *text) { return {static_cast<std::int32_t>(std::strlen(text)), text}; }

class GtPositionsTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    MT__set_ui_up(true);
    // View 2 shows at twice its size from (100, 100), translated by (5, 5).
    load("part 1\nview 1 0 0 1000 800 work\nview 2 100 100 400 300\n");
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    ASSERT_TRUE(DSS_VIEW__set_viewport(2, 2, 100, 100));
    const double translation[3] = {5, 5, 0};
    ASSERT_TRUE(DSS_VIEW__set_translation(2, translation));
  }

  const C_MSG_PTR cue_ = positions_msg("Point - Indicate a position");
};

TEST_F(GtPositionsTest, APositionComesBackInDeviceCoordinatesAndInItsView) {
  int flags = 0, response = 0;
  double position[3] = {-1, -1, -1};
  HL_queue_click_graphics(0, 150, 130);
  gt129(&cue_, &flags, &response, position);
  ASSERT_EQ(response, GT_RESPONSE_CHANGED);
  const double x = position[0], y = position[1];

  double point[3] = {};
  HL_queue_click_graphics(0, 150, 130);
  gt133(&cue_, &flags, &response, point);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_DOUBLE_EQ(point[0], (x - 100) / 2 - 5);
  EXPECT_DOUBLE_EQ(point[1], (y - 100) / 2 - 5);
  EXPECT_EQ(ACOM_ask_record()->current_view, 2) << "the position's view is made current";

  int view = 0;
  HL_queue_click_graphics(0, 150, 130);
  gt136(&cue_, &flags, &response, &view, point);
  EXPECT_EQ(view, 2);
  // In a view the caller names, not the one under the position.
  view = 1;
  HL_queue_click_graphics(0, 150, 130);
  gt139(&cue_, &flags, &view, &response, point);
  EXPECT_DOUBLE_EQ(point[0], x);
}

TEST_F(GtPositionsTest, TheNavigationAndTheAlternateActionAnswerWithoutAPosition) {
  const C_MSG_PTR with_alternate = positions_msg("Point*Indicate*Skip");
  struct case_s {
    const C_MSG_PTR *cue;
    int flags;
    void (*user)();
    int response;
  } cases[] = {
      {&cue_, 0, [] { HL_queue_press(HL_NAV_CANCEL); }, GT_RESPONSE_CANCEL},
      {&cue_, GT_FLAG_KEEP_BACK, [] { HL_queue_press(HL_NAV_BACK); }, GT_RESPONSE_BACK},
      {&cue_, 0, [] { HL_queue_press(HL_NAV_OK); }, GT_RESPONSE_OK_UNCHANGED},
      {&with_alternate, GT_FLAG_ALTERNATE, [] { HL_queue_click_item("Skip"); }, GT_RESPONSE_ALTERNATE},
  };
  for (const case_s &c : cases) {
    c.user();
    int flags = c.flags, response = 0;
    double point[3] = {7, 7, 7};
    gt133(c.cue, &flags, &response, point);
    EXPECT_EQ(response, c.response);
    EXPECT_EQ(point[0], 7) << "no position, nothing written";
  }
}

TEST_F(GtPositionsTest, APlanePositionIsSnappedToTheGrid) {
  int flags = 0, response = 0;
  double position[3];
  HL_queue_click_graphics(0, 163, 141);
  gt129(&cue_, &flags, &response, position);
  ASSERT_EQ(response, GT_RESPONSE_CHANGED);
  // In view 2 the position is this view point; on a plane z = 2 through the
  // origin facing up, the model point is the one the view shows there,
  // which for an unturned view is the view point itself.
  const double vx = (position[0] - 100) / 2 - 5, vy = (position[1] - 100) / 2 - 5;
  const double origin[3] = {0, 0, 2};
  const double up[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double point[3];
  HL_queue_click_graphics(0, 163, 141);
  gt135(&cue_, &flags, &response, point, origin, up);
  EXPECT_DOUBLE_EQ(point[0], vx);
  EXPECT_DOUBLE_EQ(point[1], vy);
  EXPECT_DOUBLE_EQ(point[2], 2);

  // A rectangular grid of 4: each coordinate to its nearest multiple.
  SKELETON_GRID__set(true, 4);
  HL_queue_click_graphics(0, 163, 141);
  gt135(&cue_, &flags, &response, point, origin, up);
  EXPECT_DOUBLE_EQ(point[0], std::round(vx / 4) * 4);
  EXPECT_DOUBLE_EQ(point[1], std::round(vy / 4) * 4);
  EXPECT_DOUBLE_EQ(point[2], 2) << "the depth stays";

  // A polar grid: the radius to the radial spacing, the angle to 45 degrees.
  SKELETON_GRID__set_polar(true, 10, 45);
  HL_queue_click_graphics(0, 163, 141);
  gt134(&cue_, &flags, &response, point);
  const double r = std::round(std::hypot(vx, vy) / 10) * 10;
  const double a = std::round(std::atan2(vy, vx) * 180 / std::numbers::pi / 45) * 45 * std::numbers::pi / 180;
  EXPECT_NEAR(point[0], r * std::cos(a), 1e-9);
  EXPECT_NEAR(point[1], r * std::sin(a), 1e-9);

  // With the grid on, gt131 answers the snapped point in the work view.
  HL_queue_click_graphics(0, 163, 141);
  double snapped[3];
  gt131(&cue_, &flags, &response, snapped);
  EXPECT_NEAR(snapped[0], r * std::cos(a), 1e-9);
  SKELETON_GRID__set(false, 4);
  HL_queue_click_graphics(0, 163, 141);
  gt115(&cue_, &flags, &response, snapped);
  EXPECT_DOUBLE_EQ(snapped[0], vx) << "without the grid, gt133's view point";
}

TEST_F(GtPositionsTest, TheCombinedDialogAnswersANameAMenuButtonOrAPosition) {
  const C_MSG_PTR menu = positions_msg("Top*Front");
  const C_MSG_PTR label = positions_msg("NAME     ");
  const C_MSG_PTR own_label = positions_msg("Part number");
  struct case_s {
    const char *what;
    int default_item;
    int flags;
    const C_MSG_PTR *label;
    void (*user)();
    int response;
    const char *name;
  } cases[] = {
      {"typed name ends as OK", 0, 0, &label, [] { HL_queue_set_item("Name", "bolt"); }, 6, "BOLT"},
      {"own label", 1, 0, &own_label,
       [] {
         HL_queue_set_item("Part number", "p7");
         HL_queue_press(HL_NAV_OK);
       },
       6, "P7"},
      {"menu button", 1, GT_FLAG_MENU, &label, [] { HL_queue_click_item("Front"); }, 8, ""},
      {"OK with a default", 2, 0, &label, [] { HL_queue_press(HL_NAV_OK); }, 8, ""},
      {"default below -1 is complemented", -3, 0, &label, [] { HL_queue_press(HL_NAV_OK); }, 8, ""},
      {"OK without a default", -1, 0, &label, [] { HL_queue_press(HL_NAV_OK); }, 3, ""},
      {"cancel", 1, 0, &label, [] { HL_queue_press(HL_NAV_CANCEL); }, 2, ""},
      {"a position", 1, 0, &label, [] { HL_queue_click_graphics(0, 150, 130); }, 5, ""},
  };
  for (const case_s &c : cases) {
    c.user();
    int default_item = c.default_item, flags = c.flags, name_length = 8, response = 0, length = 0;
    char name[9] = {};
    double point[3] = {0, 0, 0};
    gt1050(&cue_, &menu, &default_item, &flags, &name_length, c.label, &response, name, &length, point);
    EXPECT_EQ(response, c.response) << c.what;
    EXPECT_EQ(std::string(name, static_cast<std::size_t>(length)), c.name) << c.what;
    if (c.response == GT_RESPONSE_CHANGED) {
      EXPECT_NE(point[0], 0) << "the position in its view";
    }
  }
}

// The combined dialog asked for an object, as an older application asks:
// the types to pick are set in the shared selection records first.
class GtObjectPickTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    MT__set_ui_up(true);
    STUB_register_kvui();
    place_model();
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    SEL_filter_s lines{};
    const int line_type[] = {3};
    SEL_enable_rm_types(&lines, 1, line_type);
    SEL__load_filters_in_common(&lines, nullptr);
  }

  // The view's mapping is shown 50 to the right: the view plane's origin,
  // the model point (500, 400) at the centre of the view, lies at (550,
  // 400), so the line at y 105 from x 100 to 300 in the view maps from x
  // 150 to 350 on the screen.
  virtual void place_model() {
    load("part 1\nview 1 0 0 1000 800 work\n"
         "object 10 type=3 name=base line=100,105,0,300,105,0 box=1:100,100,300,110\n");
    ASSERT_TRUE(DSS_VIEW__set_viewport(1, 1, 550, 400));
  }

  struct answer_s {
    int response = 0;
    tag_t object = NULL_TAG;
    double point[3] = {0, 0, 0};
  };
  answer_s ask(int flags) {
    answer_s a;
    int default_item = 1, name_length = 0, length = 0;
    char name[1] = {};
    gt1052(&cue_, &empty_, &default_item, &flags, &name_length, &empty_, &a.response, name, &length, a.point,
           &a.object);
    return a;
  }

  // The selection model's blocking single pick, on the same filter.
  answer_s select_single() {
    answer_s a;
    KVUI_selection_s context{};
    SEL_set_defaults(&context, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
    SEL_load_filter_from_common(&context.filter);
    int view = 0;
    a.response = SEL_select_single("Pick a line", "Line", 0, nullptr, &context, &view, a.point);
    if (context.selected_list.num_objs > 0)
      a.object = context.selected_list.objs[0].eid;
    EXPECT_EQ(view, 1);
    SEL__free_context_lists(&context);
    return a;
  }

  const C_MSG_PTR cue_ = positions_msg("Object - Choose an object");
  const C_MSG_PTR empty_ = positions_msg("");
};

TEST_F(GtObjectPickTest, AClickOnAnObjectAnswersItsTagAndThePositionInItsView) {
  HL_queue_click_graphics(0, 250, 104);
  const answer_s a = ask(0);
  EXPECT_EQ(a.response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(a.object, 10u);
  EXPECT_DOUBLE_EQ(a.point[0], 200);
  EXPECT_DOUBLE_EQ(a.point[1], 104);
  EXPECT_FALSE(ES_is_highlit(10)) << "the dialog's selection is let go";
}

TEST_F(GtObjectPickTest, TheBlockingSinglePickAnswersThePositionInTheObjectsView) {
  HL_queue_click_graphics(0, 250, 104);
  const answer_s a = select_single();
  EXPECT_EQ(a.response, SEL_STATUS_PICKED);
  EXPECT_EQ(a.object, 10u);
  EXPECT_DOUBLE_EQ(a.point[0], 200) << "placed in the view once";
  EXPECT_DOUBLE_EQ(a.point[1], 104);
}

TEST_F(GtObjectPickTest, AnObjectAClientOffersAnswersWithoutAPosition) {
  // A persistent-selection client (a navigator, say) hands the dialog's
  // context the line.
  HL_queue_call(
      [] {
        KVUI_selection_s *context = SEL_ask_git_context(0);
        ASSERT_NE(context, nullptr);
        SEL_selected_object_s line;
        SEL_initialize_selected_object(&line, 10, 3, 0);
        line.view = 1;
        GIT_process_selected_object(context, &line);
        const double at[3] = {0, 0, 0};
        GIT_process_user_gesture(context, 0, 1, GIT_A_single_pt, GIT_MB1, GIT_U_PSC_SEL, at, at);
      },
      "a client offers the line");
  const answer_s a = ask(0);
  EXPECT_EQ(a.response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(a.object, 10u);
  EXPECT_EQ(a.point[0], -939);
  EXPECT_EQ(a.point[1], -939);
  EXPECT_EQ(a.point[2], 0);
}

TEST_F(GtObjectPickTest, AClickOnNothingIsAskedAgainUnlessThePositionIsEnough) {
  // Without flag bit 27 a click on nothing is no answer: the dialog stays
  // up, saying so, until the user cancels or picks an object.
  HL_queue_click_graphics(0, 500, 600);
  HL_queue_press(HL_NAV_CANCEL);
  answer_s a = ask(0);
  EXPECT_EQ(a.response, GT_RESPONSE_CANCEL);
  EXPECT_EQ(HL_ask_status_bar().status, "No object selected");

  HL_queue_click_graphics(0, 500, 600);
  HL_queue_click_graphics(0, 250, 104);
  a = ask(0);
  EXPECT_EQ(a.response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(a.object, 10u);

  // With it, the position in the current view is the answer, without an
  // object.
  HL_queue_click_graphics(0, 500, 600);
  a = ask(GT_FLAG_NO_REPEAT);
  EXPECT_EQ(a.response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(a.object, NULL_TAG);
  EXPECT_DOUBLE_EQ(a.point[0], 450);
  EXPECT_DOUBLE_EQ(a.point[1], 600);
}

// A view the model draws at twice its size: the display lays the line from
// (100, 105) to (300, 105) from (200, 210) to (600, 210) on the screen, and
// every way of clicking on it answers the model's point under the click.
class GtScaledViewPickTest : public GtObjectPickTest {
protected:
  void place_model() override {
    load("part 1\nview 1 0 0 1000 800 work scale=2\nobject 10 type=3 name=base line=100,105,0,300,105,0\n");
  }
};

TEST_F(GtScaledViewPickTest, AClickOnTheDrawnLineAnswersThePointOfTheModelUnderIt) {
  HL_queue_click_graphics(0, 500, 213);
  const answer_s a = ask(0);
  EXPECT_EQ(a.response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(a.object, 10u);
  EXPECT_DOUBLE_EQ(a.point[0], 250);
  EXPECT_DOUBLE_EQ(a.point[1], 106.5);

  HL_queue_click_graphics(0, 300, 209);
  const answer_s single = select_single();
  EXPECT_EQ(single.response, SEL_STATUS_PICKED);
  EXPECT_EQ(single.object, 10u);
  EXPECT_DOUBLE_EQ(single.point[0], 150);
  EXPECT_DOUBLE_EQ(single.point[1], 104.5);

  // A position alone, and back onto the screen where it was indicated.
  int flags = 0, response = 0;
  double point[3] = {};
  HL_queue_click_graphics(0, 400, 210);
  gt133(&cue_, &flags, &response, point);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_DOUBLE_EQ(point[0], 200);
  EXPECT_DOUBLE_EQ(point[1], 105);
  double screen[2];
  ASSERT_TRUE(UIPOS_view_to_vdc(point, 1, screen));
  EXPECT_DOUBLE_EQ(screen[0], 400);
  EXPECT_DOUBLE_EQ(screen[1], 210);
}

// The view's one translation: what is set is read back, whichever way the
// view stands, and the model point at the view's centre maps to 0.
TEST_F(GtScaledViewPickTest, AViewsTranslationIsReadBackAsSetAndCentresItsView) {
  const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const struct {
    const char *what;
    bool turned;
    double t[3];
  } cases[] = {
      {"unturned", false, {40, -25, 0}},
      {"unturned, in depth", false, {-7.5, 3, 12}},
      {"turned a quarter", true, {40, -25, 0}},
      {"turned, far away", true, {1e5, -2e5, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.turned) {
      ASSERT_TRUE(DSS_VIEW__set_orientation(1, quarter));
    }
    ASSERT_TRUE(DSS_VIEW__set_translation(1, c.t));
    double t[3], centre[3], at[3], screen[3];
    ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(t[i], c.t[i], 1e-9 * (1 + std::fabs(c.t[i])));
    ASSERT_TRUE(DSS_VIEW_ask_motion(1, centre, nullptr, nullptr));
    MAP_model_to_view(1, centre, at);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(at[i] + t[i], 0, 1e-6) << "R C + t";
    ASSERT_TRUE(MAP_abs_to_vdc(1, centre, screen));
    EXPECT_NEAR(screen[0], 500, 1e-6) << "the centre shows at the middle of the view";
    EXPECT_NEAR(screen[1], 400, 1e-6);
  }
  EXPECT_FALSE(DSS_VIEW__set_translation(7, cases[0].t)) << "no such view";
}

// Panned, the view shows the line elsewhere; a click where it now shows
// picks it and answers the model point under the click.
TEST_F(GtScaledViewPickTest, APanThenAClickAnswersTheModelPointUnderIt) {
  double before[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, before));
  const double pan[3] = {30, -20, 0}; // the centre moves by this model vector
  ASSERT_EQ(JAX_VIEW_concatenate_translation(1, pan), 0);
  double after[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, after));
  EXPECT_NEAR(after[0], before[0] - 30, 1e-9);
  EXPECT_NEAR(after[1], before[1] + 20, 1e-9);
  // (200, 105) was at (400, 210); at scale 2 the picture moved by (-60, 40).
  HL_queue_click_graphics(0, 340, 250);
  const answer_s a = ask(0);
  EXPECT_EQ(a.response, GT_RESPONSE_CHANGED);
  ASSERT_EQ(a.object, 10u);
  double model[3];
  MAP_view_to_abs(1u, a.point, model);
  EXPECT_NEAR(model[0], 200, 1e-9);
  EXPECT_NEAR(model[1], 105, 1e-9);
  double in_place[3] = {a.point[0], a.point[1], a.point[2]};
  MAP_view_to_abs(std::uint32_t{1}, in_place);
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(in_place[i], model[i]) << "both forms map alike";
  double shown[3];
  const double on_line[3] = {200, 105, 0};
  ASSERT_TRUE(MAP_abs_to_vdc(1, on_line, shown));
  EXPECT_NEAR(shown[0], 340, 1e-9);
  EXPECT_NEAR(shown[1], 250, 1e-9);
}

} // namespace
