// Graphics-window options: which the graphics system supports, what a new
// window is given, setting them, and the stereo hooks.
#include "rendersvc/cgp_windows.h"
#include "rendersvc/visopt.h"
#include "session_fixture.h"
#include <kvui/ds9.h>

namespace {

class WindowOptionsTest : public SessionTest {};

struct answer_s {
  int supported, on;
};
// Asks about window 0. The answer is preset to -1 so that a field left unwritten shows.
answer_s ask(int bit) {
  answer_s a{-1, -1};
  ds9_ask_boolean_window_option(0, bit, &a.supported, &a.on);
  return a;
}

// Each bit with its window attribute and logical option, and what a new
// window gets from the options' defaults.
TEST_F(WindowOptionsTest, ANewWindowGetsEveryOptionFromTheVisualizationPreferences) {
  struct row_s {
    int bit, attribute, logical;
    int on; // from the defaults
  } rows[] = {{1, 2, 14, 1},  {2, 3, 0, 0},    {4, 4, 1, 0},    {8, 5, 5, 0},    {16, 6, 3, 1},  {32, 8, 17, 0},
              {64, 9, 18, 0}, {128, 10, 19, 0}, {256, 11, 21, 1}, {512, 12, 23, 1}, {1024, 13, 24, 1}};
  ds9_init_window_options(3);
  for (const row_s &row : rows) {
    EXPECT_EQ(CGP__ask_window_attr(3, row.attribute), row.on) << "bit " << row.bit;
    EXPECT_EQ(ask(row.bit).on, row.on) << "bit " << row.bit;
    EXPECT_EQ(VISOPT_ask_logical_option(row.logical), row.bit == 1 ? row.on == 0 : row.on == 1)
        << "bit " << row.bit << " mirrors logical option " << row.logical;
  }
  // A new window also takes the work-plane dim colour and makes one cg009 call.
  EXPECT_EQ(DSS_HILT_ask_work_plane_dim_clr(), DISPLAY_ask_work_plane_dim_clr());
  EXPECT_EQ(CGP__ask_cg009_count(), 1);
}

TEST_F(WindowOptionsTest, AnUnsupportedOptionAnswersZeroAndIgnoresSetting) {
  // With capability 205 at 0, bit 2 is unsupported even though its logical option 0 is true, and
  // setting it changes nothing.
  CGP__set_capability(205, 0);
  VISOPT_set_logical_option(0, true);
  ds9_init_window_options(0);
  EXPECT_EQ(ask(2).supported, 0);
  EXPECT_EQ(ask(2).on, 0);
  ds9_set_boolean_window_option(0, 2, 1);
  EXPECT_EQ(ask(2).on, 0);
  EXPECT_EQ(CGP__ask_window_attr(0, 3), 0);
  // 3 is not one of the option bits, so it is unsupported.
  EXPECT_EQ(ask(3).supported, 0) << "not an option bit";
}

TEST_F(WindowOptionsTest, SettingBitOneTurnsItsLogicalOptionOff) {
  // Logical option 14 true means bit 1 starts off; setting the bit clears the option.
  VISOPT_set_logical_option(14, true); // bit 1 starts off
  ds9_init_window_options(0);
  ASSERT_EQ(ask(1).on, 0);
  ds9_set_boolean_window_option(0, 1, 1);
  EXPECT_EQ(CGP__ask_window_attr(0, 2), 1);
  EXPECT_FALSE(VISOPT_ask_logical_option(14));
  EXPECT_EQ(ask(1).on, 1);
}

TEST_F(WindowOptionsTest, ASecondWindowTakesTheRememberedValuesWithoutAskingAgain) {
  ds9_init_window_options(0);
  ds9_set_boolean_window_option(0, 64, 1);
  // A second window is given the remembered values without the capability being queried again.
  const int queries = CGP__ask_capability_queries();
  ds9_init_window_options(1);
  EXPECT_EQ(CGP__ask_capability_queries(), queries);
  EXPECT_EQ(CGP__ask_window_attr(1, 9), 1);
}

TEST_F(WindowOptionsTest, SelectionPreferenceBitsAreSupportedBeforeAnyWindow) {
  // These bits answer as supported before any window has been set up.
  for (int bit : {64, 128, 256, 512})
    EXPECT_EQ(ask(bit).supported, 1) << bit;
  ds9_set_boolean_window_option(0, 512, 1);
  EXPECT_EQ(ask(512).on, 1);
}

int g_disabled = 0, g_view = 0;
TEST_F(WindowOptionsTest, StereoRequestsGoToTheirHooksWhenThereAreAny) {
  // Without hooks, stereo is not supported and the two calls have no effect. Once hooks are
  // registered, each call reaches its hook.
  g_disabled = g_view = 0;
  EXPECT_EQ(STEREO_ask_supported(), 0);
  STEREO_disable_stereo();
  STEREO_set_view_for_stereo(4);
  STEREO_hooks_s hooks{[] { return 1; }, [] { ++g_disabled; }, [](int view) { g_view = view; }};
  STEREO_register_hooks(&hooks);
  EXPECT_EQ(STEREO_ask_supported(), 1);
  STEREO_disable_stereo();
  STEREO_set_view_for_stereo(4);
  EXPECT_EQ(g_disabled, 1);
  EXPECT_EQ(g_view, 4);
  ds9_set_suppress_auto_refresh(1);
  EXPECT_EQ(ds9_ask_suppress_auto_refresh(), 1);
}

} // namespace
