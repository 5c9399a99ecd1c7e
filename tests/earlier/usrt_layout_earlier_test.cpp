// The earlier release keeps the user tools' layout under its own product key.
#include <gtest/gtest.h>

#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "kvui/usrt/usrt_internal.h"
#include "session_fixture.h"
#include <kvui/usrt.h>

namespace {

using UsrtLayoutEarlierTest = SessionTest;

// Both roots are seeded with a layout for the same first user tool, so the test can show which one
// USRT_read_registry loads and which one USRT_write_registry updates. Only the earlier root
// carries a stored position.
TEST_F(UsrtLayoutEarlierTest, TheLayoutIsReadAndWrittenUnderTheEarlierRoot) {
  constexpr const char *EARLIER =
      "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\User Tools\\User Tool1\\";
  constexpr const char *CURRENT =
      "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\User Tools\\User Tool1\\";
  REG_store_string(EARLIER, "Title", "Holes");
  REG_store_string(EARLIER, "File", "/t/holes.utd");
  REG_store_string(EARLIER, "Position", "0,+120+80");
  REG_store_string(CURRENT, "Title", "Current");
  REG_store_string(CURRENT, "File", "/t/current.utd");
  USRT_read_registry();

  // The tool is matched although its file differs from the stored "/t/holes.utd". The stored
  // position "0,+120+80" yields x 120 and a tool that is not shown.
  char title[] = "Holes";
  char file[] = "/u/holes.utd";
  USRT__tool_s tool{};
  tool.title = title;
  tool.file = file;
  ASSERT_TRUE(USRT__apply_layout(&tool));
  EXPECT_EQ(tool.x, 120);
  EXPECT_FALSE(tool.shown);
  // Moving the tool to x 5 and writing back changes only that field: "0,+120+80" becomes "0,+5+80"
  // under the earlier root.
  tool.x = 5;
  USRT_write_registry();

  char *position = nullptr;
  EXPECT_EQ(REG_ask_string(EARLIER, "Position", "", &position), REG_OK);
  EXPECT_STREQ(position, "0,+5+80");
  SM_free(position);
  char *current = nullptr;
  EXPECT_EQ(REG_ask_string(CURRENT, "Title", "", &current), REG_OK);
  EXPECT_STREQ(current, "Current"); // the current release's layout is not touched
  SM_free(current);
}

} // namespace
