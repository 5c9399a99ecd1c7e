// The main window's layout operations as the rest of the system and the
// host reach them through the windowing layer's "LAYUI" table.
#include <gtest/gtest.h>

#include <cstring>

#include <kvui/amx.h>
#include <kvui/layui.h>
#include "headless/headless.h"
#include "headless/headless_layui.h"
#include "kvui/base/test_hooks.h"
#include "session_fixture.h"
#include "winlayer/menus/layui_tables.h"
#include "winlayer/graphics/uip.h"

namespace {

using LayuiInterfaceTest = SessionTest;

// Three different calls cost exactly one lookup of the table. Each reaches the headless main
// window, which records what it got and the slots it was called through, in call order.
TEST_F(LayuiInterfaceTest, TableIsLookedUpOnceAndForwardsToTheMainWindow) {
  const int before = UIP__ask_query_count(LAYUI_TABLE);
  LAYUI_window_geometry_t graphics{};
  LAYUI_ask_window_geometry(LAYUI_PART_GRAPHICS, &graphics);
  LAYUI_hide_graphics_window();
  LAYUI_set_mgw_icon("modeling");
  EXPECT_EQ(UIP__ask_query_count(LAYUI_TABLE), before + 1);

  const HL_layui_state_s shown = HL_ask_layui();
  EXPECT_EQ(graphics.width1, shown.graphics.width1);
  EXPECT_EQ(graphics.x1, shown.graphics.x1);
  EXPECT_FALSE(shown.graphics_shown);
  EXPECT_EQ(shown.icon, "modeling");
  EXPECT_EQ(shown.slots_called, (std::vector<int>{11, 16, 31}));
}

TEST_F(LayuiInterfaceTest, MacroRecordIndicatorReachesWindowThenStatusBar) {
  AMX__load_status_bar();
  LAYUI_show_macro_record("demo.macro");
  EXPECT_TRUE(HL_ask_layui().record_indicator);
  EXPECT_EQ(HL_ask_layui().record_file, "demo.macro");
  EXPECT_EQ(AMX__ask_status_bar_state().record_indicator, "demo.macro");

  LAYUI_hide_macro_record();
  EXPECT_FALSE(HL_ask_layui().record_indicator);
  EXPECT_EQ(AMX__ask_status_bar_state().record_indicator, "");
  EXPECT_EQ(HL_ask_layui().slots_called, (std::vector<int>{1, 2}));
}

// The buffer is pre-filled with 'x' so a missing terminator would show. With five bytes of room,
// the ten-character "headless:0" is cut to its first four characters plus the terminator.
TEST_F(LayuiInterfaceTest, DisplayStringNeverOverrunsTheCallersBuffer) {
  char small[5];
  std::memset(small, 'x', sizeof small);
  LAYUI_get_display_string(small, sizeof small);
  EXPECT_STREQ(small, "head");

  char whole[64];
  LAYUI_get_display_string(whole, sizeof whole);
  EXPECT_STREQ(whole, "headless:0");
}

TEST_F(LayuiInterfaceTest, PointsConvertBetweenGraphicsAndScreen) {
  const HL_layui_state_s shown = HL_ask_layui();
  LAYUI_point_s a{5, 6};
  LAYUI_point_s b{0, 0};
  // Point a is passed in both of the first two places and b starts at the origin. Going forward, a
  // is offset by the graphics window's corner (x 5 becomes x1 + 5) and b lands on that corner; the
  // reverse conversion restores both.
  LAYUI_gfx_to_screen_coords(&a, &a, &b);
  EXPECT_EQ(a.x, shown.graphics.x1 + 5);
  EXPECT_EQ(b.y, shown.graphics.y1);
  LAYUI_screen_to_gfx_coords(&a, &a, &b);
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(b.y, 0);
}

TEST_F(LayuiInterfaceTest, MissingTableIsAnOrderlyInternalErrorNotANullCall) {
  // With a null table, each call falls back instead of calling through it. Outputs stay as the
  // caller left them, except the display string, which is emptied. Queries give false, null or 0,
  // and a "LAYUI" error is logged.
  UIP_register_interface(LAYUI_TABLE, nullptr);

  LAYUI_window_geometry_t untouched{};
  untouched.width1 = 77;
  LAYUI_ask_window_geometry(LAYUI_PART_MAIN, &untouched);
  LAYUI_show_macro_record("demo.macro");
  char display[16] = "old";
  LAYUI_get_display_string(display, sizeof display);

  EXPECT_EQ(untouched.width1, 77);
  EXPECT_FALSE(LAYUI_is_moving_main_window());
  EXPECT_EQ(LAYUI_ask_toplevel_handle(), nullptr);
  EXPECT_EQ(LAYUI_release_mouse_capture(), 0);
  EXPECT_STREQ(display, "");
  EXPECT_TRUE(logged("LAYUI")) << log();
}

} // namespace
