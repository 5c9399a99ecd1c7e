// The earlier release reads the "LAYUI" table in its own slot order: every
// slot from the display string on lies one place further.
#include <gtest/gtest.h>

#include <kvui/layui.h>
#include "headless/headless_layui.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "session_fixture.h"
#include "winlayer/menus/layui_tables.h"

namespace {

using LayuiEarlierTest = SessionTest;

TEST_F(LayuiEarlierTest, LaterSlotsAreReachedOnePlaceFurther) {
  // The earlier table is exactly one function pointer longer than the current one. From the
  // display-string slot on, every slot therefore sits one place further.
  static_assert(sizeof(LAYUI_table_s) == sizeof(LAYUI_current_table_s) + sizeof(void (*)()));
  char display[32];
  LAYUI_get_display_string(display, sizeof display);
  EXPECT_STREQ(display, "headless:0");
  LAYUI_window_geometry_t g{};
  LAYUI_ask_window_geometry(LAYUI_PART_GRAPHICS, &g);
  EXPECT_EQ(g.width1, HL_ask_layui().graphics.width1);
  LAYUI_set_mgw_icon("drafting");
  EXPECT_EQ(HL_ask_layui().icon, "drafting");
  // Slot numbers are recorded in call order: display string 10, window geometry 11, icon 31.
  EXPECT_EQ(HL_ask_layui().slots_called, (std::vector<int>{10, 11, 31}));
}

// After a read and then a write, "Save Layout" and "Main" are present in the registry, while
// "ShowScreenTips" and "ChevronOption" are not written.
TEST_F(LayuiEarlierTest, ExitWriteStoresSaveLayoutAndThePlacementsOnly) {
  LAYUI_read_registry();
  LAYUI_write_registry();
  int value = 0;
  EXPECT_EQ(REG_ask_int(LAYUI_REGISTRY_KEY, "Save Layout", 0, &value), REG_OK);
  EXPECT_NE(REG_ask_int(LAYUI_REGISTRY_KEY, "ShowScreenTips", 0, &value), REG_OK);
  EXPECT_NE(REG_ask_int(LAYUI_REGISTRY_KEY, "ChevronOption", 0, &value), REG_OK);
  char *main = nullptr;
  EXPECT_EQ(REG_ask_string(LAYUI_REGISTRY_KEY, "Main", "", &main), REG_OK);
  // The string returned by REG_ask_string is released with SM_free.
  SM_free(main);
}

} // namespace
