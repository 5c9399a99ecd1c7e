// A context's start values, the engine's start-up from the environment,
// the pick radii derived from the screen, and the module switches.
#include <cmath>
#include <cstdlib>

#include "git_context_fixture.h"
#include "basesvc/session/callback.h"
#include "kvui/graphics/git_internal.h"
#include <kvui/sel_ball.h>

namespace {

// The ball's size in inches, whatever unit it was set in (none before the
// radii are computed).
double ball_inches() {
  double size = 0;
  SEL_ask_ball_unscaled_in(nullptr, &size, true);
  return size;
}

TEST_F(GitContextTest, AFreshContextHasEveryDefaultTheEngineRelies) {
  KVUI_selection_s c{};
  GIT_init_context(&c, &c);
  EXPECT_EQ(c.magic, SEL_CONTEXT_MAGIC);
  EXPECT_EQ(c.appl_data, &c);
  EXPECT_EQ(c.g, -1);
  EXPECT_EQ(c.prev_g, -1);
  EXPECT_EQ(c.last_g, -1);
  EXPECT_EQ(c.action, GIT_A_void);
  EXPECT_EQ(c.user_gesture, GIT_U_NONE);
  EXPECT_EQ(c.cursor, GIT_CSR_default);
  EXPECT_TRUE(c.trap_zone);
  EXPECT_TRUE(c.drag_presel_delay);
  EXPECT_EQ(c.rectangle_perm, GIT_3WAY_DEFAULT);
  EXPECT_EQ(c.unbounded_drag, GIT_3WAY_DEFAULT);
  EXPECT_EQ(c.dyn_popup_mode, GIT_DYNPOP_ON_SELECTED_OBJECT);
  EXPECT_EQ(c.snap_tb_sens_mask, 0x1ffcu);
  EXPECT_EQ(c.snap_tb_vis_mask, 0x1ffcu);
  EXPECT_EQ(c.top_fp_cat, -1);
  EXPECT_EQ(c.compression_qsize, 12);
  EXPECT_EQ(c.sel_options, 64u);
  EXPECT_EQ(c.num_to_select, 1);
  EXPECT_EQ(c.dfil.count, 1000);
  EXPECT_DOUBLE_EQ(c.tcb_wait_factor, 1.0);
  EXPECT_EQ(c.rub[0].type, GIT_RUB_TYPE_NONE);
  EXPECT_EQ(c.device, DSS_DVC_ask_current_window());
  EXPECT_EQ(c.vsn, VLL_ask_default_vsn(c.device));
  ASSERT_NE(c.type_tests, nullptr);
  EXPECT_NE(c.type_tests->test_type, nullptr);
}

// The reset empties selected_list by forgetting its entries rather than freeing them, so a copy of
// the list head is kept here to free them afterwards.
TEST_F(GitContextTest, ResettingALiveContextKeepsTheLastEventAndEmptiesItsLists) {
  add(&own_.selected_list, 10);
  own_.action_info.action = GIT_A_drag;
  own_.presel.eid = 11;
  own_.presel.view = 1;
  own_.type = GIT_GCB_SINGLE_SELECTION;
  SEL_list_s kept = own_.selected_list; // the caller frees what the reset forgets
  GIT_init_context(&own_, nullptr);
  EXPECT_EQ(own_.action_info.action, GIT_A_drag) << "the action record is not the reset's";
  EXPECT_EQ(own_.presel.eid, NULL_TAG) << "only the preselection's tag goes";
  EXPECT_EQ(own_.presel.view, 1);
  EXPECT_EQ(own_.type, 0u);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
  // The copy taken before the reset is now the only hold on the entry for tag 10.
  SEL_free_list(&kept, false);
}

// Each row gives the three variables' texts and what the module start should make of them. For
// example, a delay of "5" or "-7" becomes an MB2 hold of 10, while "abc" or an overflowing number
// falls back to 400. A wheel text of "3", a non-number or an overflow gives mode 1. Only an unset
// or "1" quick-pick text turns the quick pick on.
struct env_case_s {
  const char *wheel;  // null: unset
  int wheel_mode;
  const char *delay;
  int mb2_hold;
  const char *quick_pick;
  bool use_quick_pick;
};

TEST_F(GitContextTest, TheModuleStartReadsItsFourVariables) {
  const env_case_s cases[] = {
      {nullptr, 1, nullptr, 400, nullptr, true},
      {"0", 0, "5", 10, "0", false},
      {"2", 2, "250", 250, "1", true},
      {"1", 1, "abc", 400, "yes", false},
      {"3", 1, "99999999999999999999", 400, "0", false},
      {"not a number", 1, "-7", 10, nullptr, true},
      {"99999999999999999999", 1, "2147483647", 2147483647, "1", true},
  };
  for (const env_case_s &k : cases) {
    SCOPED_TRACE(std::string("wheel ") + (k.wheel ? k.wheel : "unset") + ", delay " +
                 (k.delay ? k.delay : "unset") + ", quick pick " +
                 (k.quick_pick ? k.quick_pick : "unset"));
    auto put = [](const char *name, const char *value) {
      if (value != nullptr)
        setenv(name, value, 1);
      else
        unsetenv(name);
    };
    put("KVII_MOUSE_WHEEL", k.wheel);
    put("VELK_COR_DELAY", k.delay);
    put("KVII_NEW_QP", k.quick_pick);
    // The switch is turned off first, so a true result can only come from GIT_init_module reading
    // the variable and not from an earlier case.
    GIT_set_use_quick_pick(false);
    GIT_init_module();
    EXPECT_EQ(GIT_ask_mouse_wheel_mode(), k.wheel_mode);
    EXPECT_EQ(GIT_ask_mb2_hold(), k.mb2_hold);
    EXPECT_EQ(GIT_ask_use_quick_pick(), k.use_quick_pick);
  }
}

TEST_F(GitContextTest, TheModuleStartSetsClassesReasonAndSwitches) {
  unsetenv("KVII_FKEY_DYNAMICS");
  GIT_init_module();
  EXPECT_FALSE(GIT_ask_fkey_dynamics());
  setenv("KVII_FKEY_DYNAMICS", "", 1);
  GIT_init_module();
  EXPECT_TRUE(GIT_ask_fkey_dynamics()) << "set to anything, the empty text included";
  EXPECT_EQ(GIT_ask_deselect_gmod(), GIT_GMOD_S);
  EXPECT_EQ(GIT_ask_reselect_gmod(), GIT_GMOD_CS);
  EXPECT_EQ(GIT_ask_chain_gmod(), GIT_GMOD_SA);
  EXPECT_EQ(GIT_ask_neutral_gmod(), GIT_GMOD_A);
  // The reason must be the one the callback registry knows by that name, and a nonzero value shows
  // the module start registered it.
  EXPECT_EQ(GIT_ask_sel_gesture_cb_reason(), CALLBACK_ask_reason_number("GIT_sel_gesture_cb"));
  EXPECT_NE(GIT_ask_sel_gesture_cb_reason(), 0);
  ASSERT_NE(GIT__ask_event_text_buffer(), nullptr);
  EXPECT_EQ(GIT__ask_event_text_buffer()[0], '\0');
}

// At 1600 pixels over 16 inches the pitch is 100 pixels an inch, so the radii of 0.05, 0.11 and
// 0.14 inches are 5, 11 and 14 pixels.
TEST_F(GitContextTest, PickRadiiComeFromTheScreensPitch) {
  HL_set_screen_dimensions(1600, 1200);
  HL_set_screen_physical_size(16, 12);
  // The radii were already computed when the fixture opened the window, before any size was set
  // here.
  EXPECT_GT(GIT_ask_pick_radius(2), 0) << "the fixture's window, the first, sized them";
  GIT_set_pick_size(3);
  EXPECT_EQ(GIT_ask_pick_size(), 3);

  GIT_set_pick_size(2);
  GIT_compute_pick_radii();
  EXPECT_NEAR(GIT_ask_pick_radius(1), 0.05, 1e-12);
  EXPECT_NEAR(GIT_ask_pick_radius(2), 0.11, 1e-12);
  EXPECT_NEAR(GIT_ask_pick_radius(3), 0.14, 1e-12);
  EXPECT_NEAR(ball_inches(), 0.22, 1e-12) << "the ball's diameter is twice the radius";
  int type = 0;
  SEL_ask_ball(&type, nullptr);
  EXPECT_EQ(type, SEL_BALL_INCHES);
  // With size 1 the ball follows radius 1: twice 0.05 gives 0.10 inches.
  GIT_set_pick_size(1);
  EXPECT_NEAR(ball_inches(), 0.10, 1e-12);
}

// Both cases come back to 100 pixels an inch. With selector 1, 32 inches of width divided by 2
// gives 16 inches over 1600 pixels. With selector 2, 36 inches of height divided by 3 gives 12
// inches over 1200 pixels. Either way radius 2 stays 0.11.
TEST_F(GitContextTest, TheHostsPickSettingsDivideOneSideOfTheScreen) {
  HL_set_screen_dimensions(1600, 1200);
  HL_set_screen_physical_size(32, 12);
  pick_settings() = {true, 1, 2.0}; // the width, halved
  GIT_compute_pick_radii();
  EXPECT_NEAR(GIT_ask_pick_radius(2), 0.11, 1e-12);
  HL_set_screen_physical_size(16, 36);
  pick_settings() = {true, 2, 3.0}; // another selector: the height
  GIT_compute_pick_radii();
  EXPECT_NEAR(GIT_ask_pick_radius(2), 0.11, 1e-12);
}

struct bad_screen_s {
  const char *why;
  double width, height;
  int width_pixels, height_pixels;
  double divisor;
};

// A good screen is set up first so there are known radii to keep. Each of the nine bad screens or
// divisors must leave radius 2 and the ball unchanged and log "pick radii kept" once, which makes
// nine in all.
TEST_F(GitContextTest, AScreenOrDivisorThatCannotGiveARadiusKeepsTheRadii) {
  HL_set_screen_dimensions(1600, 1200);
  HL_set_screen_physical_size(16, 12);
  GIT_compute_pick_radii();
  const double radius = GIT_ask_pick_radius(2);
  const double ball = ball_inches();
  const bad_screen_s cases[] = {
      {"no pixels", 16, 12, 0, 0, 1},
      {"negative pixels", 16, 12, -1600, 1200, 1},
      {"no inches", 0, 0, 1600, 1200, 1},
      {"negative inches", -16, 12, 1600, 1200, 1},
      {"infinite inches", INFINITY, 12, 1600, 1200, 1},
      {"nan inches", NAN, 12, 1600, 1200, 1},
      {"divisor 0", 16, 12, 1600, 1200, 0},
      {"negative divisor", 16, 12, 1600, 1200, -2},
      {"nan divisor", 16, 12, 1600, 1200, NAN},
  };
  for (const bad_screen_s &k : cases) {
    SCOPED_TRACE(k.why);
    HL_set_screen_dimensions(k.width_pixels, k.height_pixels);
    HL_set_screen_physical_size(k.width, k.height);
    pick_settings() = {true, 1, k.divisor};
    GIT_compute_pick_radii();
    EXPECT_DOUBLE_EQ(GIT_ask_pick_radius(2), radius);
    EXPECT_DOUBLE_EQ(ball_inches(), ball);
  }
  EXPECT_EQ(logged_times("pick radii kept"), 9);
}

TEST_F(GitContextTest, APickSizeOutsideOneToThreeIsRefused) {
  for (int size : {0, 4, -1}) {
    // The size is put back to 2 each round, so a refused size is seen to leave exactly 2.
    GIT_set_pick_size(2);
    GIT_set_pick_size(size);
    EXPECT_EQ(GIT_ask_pick_size(), 2) << size;
  }
  EXPECT_TRUE(logged("GIT_set_pick_size: size 4 is not 1, 2 or 3; the size stays 2"));
}

TEST_F(GitContextTest, ModuleSwitchesKeepTheirRanges) {
  // The confirmation delay is held to 0 through 100: 150 is kept as 100 and -5 as 0.
  const int delays[][2] = {{150, 100}, {-5, 0}, {50, 50}};
  for (const auto &[given, kept] : delays) {
    GIT_set_confirmation_delay(given);
    EXPECT_EQ(GIT_ask_confirmation_delay(), kept) << given;
  }
  GIT_set_mb2_hold(3);
  // A hold below the minimum is raised to 10, as the module start does for a delay of "5".
  EXPECT_EQ(GIT_ask_mb2_hold(), 10);
  GIT_set_crosshairs(true);
  EXPECT_TRUE(GIT_ask_crosshairs());
  GIT_set_alt_grabbed(true);
  EXPECT_TRUE(GIT_is_alt_grabbed(false));
  EXPECT_TRUE(GIT_is_alt_grabbed(true)) << "read, then cleared";
  EXPECT_FALSE(GIT_is_alt_grabbed(false));
}

} // namespace
