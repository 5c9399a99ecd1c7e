// The command model's status bar: three areas the prompt and status lines,
// the progress meter and the record indicator show in.
#include <cstdlib>

#include <kvui/mt_boxes.h>

#include "command_fixture.h"
#include "headless/headless_boxes.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/amx_status_bar_internal.h"

namespace {

// KVII_AMX_STATUSBAR is removed after each test so a switched-off status bar does not carry into
// the next one.
class StatusBar : public CommandTest {
protected:
  void TearDown() override {
    unsetenv("KVII_AMX_STATUSBAR");
    CommandTest::TearDown();
  }
  // Returns the named command's shown state, recording a failure when no such command exists.
  static HL_command_s command(const char *name) {
    HL_command_s out;
    EXPECT_TRUE(HL_ask_command(name, &out)) << name;
    return out;
  }
};

TEST_F(StatusBar, LoadingMakesThreeAreasPlacedByTheCuePositionOnce) {
  // The cue position is set before loading. With value 1 the test expects the bar docked at the
  // bottom, with three areas in prompt, status, bitmap order.
  AMX_set_cue_pos(1);
  EXPECT_EQ(AMX__load_status_bar(), nullptr);
  HL_command_bar_s shown = bar("StatusBar");
  EXPECT_EQ(shown.kind, AMX_LIST_STATUSBAR);
  EXPECT_EQ(shown.title, "Status Bar");
  ASSERT_EQ(shown.items.size(), 3U);
  EXPECT_EQ(shown.items[0].action, "AMX_PROMPT_PROGRESS_AREA_ACTION");
  EXPECT_EQ(shown.items[1].action, "AMX_STATUS_AREA_ACTION");
  EXPECT_EQ(shown.items[2].action, "AMX_BITMAP_AREA_ACTION");
  EXPECT_EQ(shown.items[0].style, AMX_ITEM_STYLE_IMAGE_AND_TEXT);
  EXPECT_EQ(shown.placement.position, AMX_DOCK_BOTTOM);
  EXPECT_TRUE(shown.shown);
  const std::size_t widgets = HL_command_widget_count();
  // A second load creates no new widgets.
  AMX__load_status_bar();
  EXPECT_EQ(HL_command_widget_count(), widgets) << "a second load makes nothing";
}

TEST_F(StatusBar, TheLinesTheMeterAndTheRecordIndicatorShowInIt) {
  // A message sent before the bar exists is not shown once it loads.
  AMX__set_status_message(1, "too early", false, nullptr);
  AMX__load_status_bar();
  EXPECT_EQ(command("AMX_STATUS_AREA_ACTION").title, "") << "nothing before the bar was loaded";
  mtPromptArea("Pick a point");
  // An empty status text is shown as one space.
  KVUI_set_message(UI_STATUS_AREA, "", false, true);
  EXPECT_EQ(command("AMX_PROMPT_PROGRESS_AREA_ACTION").title, "Pick a point");
  EXPECT_EQ(command("AMX_STATUS_AREA_ACTION").title, " ") << "an empty text shows one space";
  AMX__show_record_indicator("record");
  EXPECT_EQ(command("AMX_BITMAP_AREA_ACTION").image, "record");
  AMX__hide_record_indicator();
  EXPECT_EQ(command("AMX_BITMAP_AREA_ACTION").image, "");
  // Area 7 is not one of the bar's areas, so the message is ignored and the status area keeps its
  // space.
  AMX__set_status_message(7, "ignored", false, nullptr);
  EXPECT_EQ(command("AMX_STATUS_AREA_ACTION").title, " ");
}

TEST_F(StatusBar, SwitchedOffTheCommandModelMakesNoneAndTheToolkitsLinesStillShow) {
  // Each value switches the command-model bar off: none is created, loading adds no StatusBar, and
  // setting a message still returns normally.
  for (const char *off : {"off", "0", "NO"}) {
    kvui::reset_session();
    setenv("KVII_AMX_STATUSBAR", off, 1);
    EXPECT_FALSE(AMX__is_amx_statusbar()) << off;
    EXPECT_EQ(AMX__create_status_bar(), nullptr);
    AMX__load_status_bar();
    HL_command_bar_s none;
    EXPECT_FALSE(HL_ask_command_bar("StatusBar", &none));
    AMX__set_status_message(0, "x", false, nullptr);
  }
  // With the bar off, the toolkit's own status line still receives the text.
  KVUI_set_message(UI_STATUS_AREA, "Still here", false, true);
  EXPECT_EQ(HL_ask_status_bar().status, "Still here");
  kvui::reset_session();
  // The test expects "Off" with this capitalisation to leave the bar on, while "NO" and "off"
  // switch it off.
  setenv("KVII_AMX_STATUSBAR", "Off", 1);
  EXPECT_TRUE(AMX__is_amx_statusbar()) << "only the five words switch it off";
}

} // namespace
