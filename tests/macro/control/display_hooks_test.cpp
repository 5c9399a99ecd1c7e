// What the display tells a macro: a graphics window the user resizes is a
// WINDOW RESIZE line, and display preferences the user changes while a
// macro plays are theirs to keep when it ends.
#include <gtest/gtest.h>

#include <string>

#include "headless/headless_graphics.h"
#include "headless/headless_tiles.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "modelview/fit.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/dvc.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/macro_control.h>
#include <kvui/ui_view.h>

namespace {

class DisplayHooksTest : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    MACRO_initialize();
    DSS_DVC_define_device(DSS_DVC_ask_current_device(), 0, 0, 800, 600);
  }
  void TearDown() override {
    MACRO_abort_playback();
    MacroTest::TearDown();
  }
  void play_with_display() {
    const std::string lines = "Selection Parameters 0 0 0.500000 0\nDisplay Parameters 1 8 6 0 0 800 600\n";
    ASSERT_TRUE(MACRO__start_playback(write("view.macro", header("Macro Version 7.50", lines) + "RESET\n").c_str()));
  }
};

TEST_F(DisplayHooksTest, AResizedGraphicsWindowIsAWindowResizeLine) {
  const int device = DSS_DVC_ask_current_device();
  DSS_DVC_define_device(device, 0, 0, 800, 600);
  EXPECT_EQ(logged_times("WINDOW RESIZE"), 0) << "the same size is no resize";
  DSS_DVC_define_device(device, 0, 0, 900, 700);
  EXPECT_EQ(logged_times("&MACRO WINDOW RESIZE"), 1) << log();
  DSS_DVC_define_device(device + 1, 0, 0, 640, 480);
  EXPECT_EQ(logged_times("WINDOW RESIZE"), 1) << "a new window is not a resize";
}

TEST_F(DisplayHooksTest, AWindowTheLayoutResizesIsAWindowResizeLineOfItsNewSize) {
  // A playback's resize lays the graphics window's frame out anew; the
  // windowing layer reports the drawing area's new size to the display.
  ASSERT_TRUE(HL_open_graphics_window(DSS_DVC_ask_current_device()));
  WSU_geom_t g{};
  KVUI_get_graphics_geometry(&g);
  g.width = 900 + 2 * HL_TILE_BORDER;
  g.height = 700 + HL_TILE_TITLE_BAR + 2 * HL_TILE_BORDER;
  KVUI_load_graphics_geometry(&g);
  EXPECT_EQ(logged_times("&MACRO WINDOW RESIZE"), 1) << log();
  EXPECT_EQ(logged_times(" 0.000000 0.000000 900.000000 700.000000"), 1) << log();
}

TEST_F(DisplayHooksTest, TheUsersFitDuringAPlaybackStaysWhenItEnds) {
  struct case_s {
    const char *name;
    bool user_changes;
    double fit_after;
  };
  for (const case_s &c : {case_s{"untouched", false, 80.0}, case_s{"changed by the user", true, 50.0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(base_Display_SetFitPercent(80.0));
    play_with_display();
    EXPECT_DOUBLE_EQ(base_Display_GetFitPercent(), 100.0) << "the recorded fit plays";
    if (c.user_changes) {
      ASSERT_TRUE(base_Display_user_set_fit_percent(50.0));
    }
    MACRO_abort_playback();
    EXPECT_DOUBLE_EQ(base_Display_GetFitPercent(), c.fit_after);
  }
  // Outside a playback the user's change is only the user's.
  ASSERT_TRUE(base_Display_user_set_fit_percent(70.0));
  play_with_display();
  MACRO_abort_playback();
  EXPECT_DOUBLE_EQ(base_Display_GetFitPercent(), 70.0);
}

} // namespace
