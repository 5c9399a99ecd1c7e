// Played TOOL_BAR lines: the listing window's toggle takes the recorded
// state; a button the recording could not find, or a line without its
// fields, stops the playback.
#include <gtest/gtest.h>

#include <string>

#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_header.h"
#include "menu_fixture.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>

namespace {

class ToolBarLinesTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Output from the headless layer is discarded so the played macro's output does not clutter
    // the test run.
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    // The listing-window toggle is registered as a standard toggle button named T_LISTING, so the
    // menu file's T_LISTING with ACTIONS STANDARD binds to it.
    MB_standard_buttons_t listing{};
    listing.button_id = MB_LISTING_WINDOW_TOGGLE;
    listing.type = MB_TYPE_TOGGLE;
    listing.name = "T_LISTING";
    listing.owning_menubars = 1;
    MB_register_standard_button(&listing);
    menubar_ = create(R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON T_MENU
  LABEL Menu
END_OF_TOP_MENU
MENU T_MENU
  TOGGLE_BUTTON T_LISTING
  ACTIONS STANDARD
END_OF_MENU
)");
    ASSERT_NE(menubar_, nullptr);
    // Making it the main menubar lets the MB_main_ calls and the played TOOL_BAR lines reach this
    // toggle.
    MB_set_main_menubar(menubar_);
  }

  bool listing_toggle() const {
    bool on = false;
    EXPECT_EQ(MB_main_ask_toggle_state(MB_LISTING_WINDOW_TOGGLE, &on), MB_RESULT_OK);
    return on;
  }

  // The queued call labelled "user" sets the top-level loop's return value, so entering the loop
  // runs the playback and then comes back.
  static void run_top_level_until_user() {
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }

  static bool box_line_shown(const std::string &text) {
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      for (const std::string &line : box.lines)
        if (line == text)
          return true;
    return false;
  }

  MB_menubar_data_s *menubar_ = nullptr;
};

TEST_F(ToolBarLinesTest, ToolBarLinesSetTheListingWindowsToggle) {
  const struct {
    const char *line;
    bool before;
    bool after;
    const char *error; // the box line of the sync error; null for none
  } cases[] = {
      {"TOOL_BAR T_LISTING 1 ! Listing Window", false, true, nullptr},
      {"TOOL_BAR T_LISTING 0 ! Listing Window", true, false, nullptr},
      {"TOOL_BAR T_LISTING 2", true, false, nullptr},
      {"TOOL_BAR T_LISTING -1 ! Listing Window", false, false,
       "Macros cannot locate the recorded tool bar button"},
      {"TOOL_BAR T_LISTING", false, false,
       "Incorrect number of arguments detected in current macro line."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The starting state is set per case, because the toggle keeps whatever the case before left.
    ASSERT_EQ(MB_main_set_toggle_state(MB_LISTING_WINDOW_TOGGLE, c.before), MB_RESULT_OK);
    // After a refused line, one that would switch the toggle on.
    const std::string then = c.error != nullptr ? "TOOL_BAR T_LISTING 1\n" : "";
    ASSERT_TRUE(MACRO__start_playback(
        write("bar.macro", macro_header() + c.line + "\n" + then).c_str()));
    if (c.error != nullptr)
      HL_queue_answer("OK"); // the "Macro Out Of Sync" box
    run_top_level_until_user();
    EXPECT_EQ(listing_toggle(), c.after);
    if (c.error != nullptr) {
      EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
      EXPECT_TRUE(box_line_shown(c.error));
    } else {
      EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
    }
  }
}

} // namespace
