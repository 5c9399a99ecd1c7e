// Messages the user hides for good: the toggle, the registry value kept
// under the message's name, and registry values that cannot be trusted.
#include <string>

#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "boxes_support.h"
#include "commonkit/stub.h"
#include <kvui/kvui_reg.h>
#include "rendersvc/stub.h"
#include "kvui/base/test_hooks.h"

namespace {

// Name under MT_HIDE_MESSAGE_KEY where the hidden state is stored, and the name that appears in
// every log line below.
constexpr const char *kName = "Role_Warn";
constexpr const char *kText = "This action can overwrite the menu and toolbar customization";
// Label the headless layer ticks by name, both from HL_queue_tick and from a script's tick line.
constexpr const char *kToggle = "Don't display this message again";

class HideMessageTest : public BoxesTest {
protected:
  void SetUp() override {
    BoxesTest::SetUp();
    STUB_register_kvui();
  }

  static int show_default() {
    // Kind 1 shows a warning box with an OK button; a hidden message returns its stored answer
    // without showing anything.
    return STUB_ask_mtUserControlledMessageDefault_fp()(kName, 1, "Load Role", kText, true);
  }

  static std::string stored() {
    char *value = nullptr;
    const int status = REG_ask_string(MT_HIDE_MESSAGE_KEY, kName, "<none>", &value);
    std::string text = status == REG_OK ? value : "<none>";
    SM_free(value);
    return text;
  }
};

TEST_F(HideMessageTest, HiddenWithTheToggleAndNotShownAgain) {
  // The tick is queued before the answer so the toggle is on when OK is pressed.
  HL_queue_tick(kToggle, true);
  HL_queue_answer("OK");
  EXPECT_EQ(show_default(), -2);
  const HL_box_state_s box = last_box();
  EXPECT_EQ(box.title, "Load Role");
  EXPECT_EQ(box.kind, WARNING_MB) << "kind 1 is a warning";
  EXPECT_EQ(box.lines, std::vector<std::string>{kText});
  EXPECT_TRUE(box.has_toggle);
  EXPECT_EQ(box.toggle_label, kToggle);
  EXPECT_TRUE(box.toggle_on);
  // The stored value is "response,toggle": -2 for OK and 1 because the toggle was on.
  EXPECT_EQ(stored(), "-2,1");
  // The first show looks the value up before anything was written, which logs the missing key.
  EXPECT_TRUE(logged("MESSAGE_REG:: CANNOT_LOCATE_KEY for <Role_Warn>\n")) << "nothing stored yet";

  const std::size_t shown = HL_ask_shown_boxes().size();
  // The stored -2 is returned with no box and no queued answer.
  EXPECT_EQ(show_default(), -2);
  EXPECT_EQ(HL_ask_shown_boxes().size(), shown) << "hidden for good";

  // Reloading the registry proves the value lives in the registry file rather than only in memory.
  REG__reload_for_tests();
  EXPECT_EQ(show_default(), -2) << "the choice is kept in the registry file";
  EXPECT_EQ(HL_ask_shown_boxes().size(), shown);

  // The reset removes the stored value, so the next call must show the box and take a queued
  // answer.
  MT_reset_states_for_all_messages_with_toggle();
  EXPECT_EQ(stored(), "<none>");
  HL_queue_answer("OK");
  EXPECT_EQ(show_default(), -2);
  EXPECT_EQ(HL_ask_shown_boxes().size(), shown + 1) << "shown again after the reset";
}

TEST_F(HideMessageTest, ToggleOffKeepsShowingAndCancelStoresNothing) {
  HL_queue_answer("OK");
  show_default();
  // OK with the toggle off still writes a value, "-2,0", which does not hide the message.
  EXPECT_EQ(stored(), "-2,0");
  EXPECT_FALSE(last_box().toggle_on);

  HL_queue_tick(kToggle, true);
  HL_queue_answer("OK");
  // The last stored toggle was 0, so the box is shown and takes the queued OK.
  EXPECT_EQ(show_default(), -2) << "not hidden: the toggle was off last time";

  MT_reset_states_for_all_messages_with_toggle();
  HL_queue_tick(kToggle, true);
  HL_queue_answer("Cancel");
  // Kind 2 with the final false gives an information box with OK and Cancel; Cancel answers -3 and
  // stores nothing although the toggle was ticked.
  EXPECT_EQ(STUB_ask_mtUserControlledMessageButtonType_fp()(kName, 2, "Load Role", kText, true, false), -3);
  EXPECT_EQ(labels(last_box()), (std::vector<std::string>{"&OK", "&Cancel"}));
  EXPECT_EQ(last_box().kind, INFORMATION_MB);
  EXPECT_EQ(stored(), "<none>") << "Cancel stores nothing";
}

TEST_F(HideMessageTest, YesNoMessageRemembersNo) {
  HL_queue_tick(kToggle, true);
  HL_queue_answer("No");
  EXPECT_EQ(STUB_ask_mtUserControlledMessageButtonType_fp()(kName, 1, "Load Role", kText, true, true), -4);
  EXPECT_EQ(labels(last_box()), (std::vector<std::string>{"&Yes", "&No"}));
  // No answers -4 and is stored with the toggle on, so the next call returns -4 with nothing
  // queued.
  EXPECT_EQ(stored(), "-4,1");
  EXPECT_EQ(STUB_ask_mtUserControlledMessageButtonType_fp()(kName, 1, "Load Role", kText, true, true), -4);
}

TEST_F(HideMessageTest, ExplicitButtonsAndAScriptedTick) {
  std::string error;
  // The script form does the same as the queue calls; the answer names the button without its
  // ampersand.
  ASSERT_TRUE(HL_load_script_text(std::string("tick ") + kToggle + "\nanswer Load\n", &error)) << error;
  // Only the first slot carries a label, and pressing Load is expected to answer -2, which is
  // stored with the toggle.
  const MT_BUTTONS_t buttons{{1, 0, 1}, {"&Load", nullptr, nullptr}, {0, 0, 0}};
  EXPECT_EQ(STUB_ask_mtUserControlledMessageButtons_fp()(kName, 1, "Load Role", kText, true, &buttons), -2);
  EXPECT_EQ(stored(), "-2,1");
}

TEST_F(HideMessageTest, UntrustedValuesAreLoggedAndTheBoxIsShown) {
  const struct {
    const char *value;
    const char *log;
  } cases[] = {
      {"garbage", "Role_Warn:: ERROR Expecting 2 value got <0> from garbage\n"},
      {"-2", "Role_Warn:: ERROR Expecting 2 value got <1> from -2\n"},
      {"-2;1", "Role_Warn:: ERROR Expecting 2 value got <1> from -2;1\n"},
      {"99999999999,1", "Role_Warn:: ERROR Expecting 2 value got <0> from 99999999999,1\n"},
      {"KVUI_CANCEL,0", "Role_Warn:: ERROR Expecting 2 value got <0> from KVUI_CANCEL,0\n"},
      {"7,1", "Role_Warn:: ERROR Response <7> from 7,1 is not one of the message's buttons\n"},
  };
  // Each bad value is written directly, then the box must still appear, the reason be logged and
  // the new answer overwrite it; "-2;1" parses one value because the separator is a comma, the
  // eleven-digit number parses none, and "7,1" parses but 7 matches no button.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(REG_store_string(MT_HIDE_MESSAGE_KEY, kName, c.value), REG_OK);
    const std::size_t shown = HL_ask_shown_boxes().size();
    HL_queue_answer("OK");
    EXPECT_EQ(show_default(), -2);
    EXPECT_EQ(HL_ask_shown_boxes().size(), shown + 1);
    EXPECT_TRUE(logged(c.log));
    EXPECT_EQ(stored(), "-2,0") << "the answer replaces the bad value";
  }

  // An integer where a string is expected is logged as a corrupt key or value.
  ASSERT_EQ(REG_store_int(MT_HIDE_MESSAGE_KEY, kName, 5), REG_OK);
  HL_queue_answer("OK");
  EXPECT_EQ(show_default(), -2);
  EXPECT_TRUE(logged("MESSAGE_REG:: CORRUPT(KEY or VALUE) for <Role_Warn>\n"));

  // Another value keeps the key in place, so deleting only this value produces CANNOT_LOCATE_VALUE
  // rather than CANNOT_LOCATE_KEY.
  REG_store_string(MT_HIDE_MESSAGE_KEY, "Other", "-2,0");
  REG_delete_value(MT_HIDE_MESSAGE_KEY, kName);
  HL_queue_answer("OK");
  show_default();
  EXPECT_TRUE(logged("MESSAGE_REG:: CANNOT_LOCATE_VALUE for <Role_Warn>\n"));
}

TEST_F(HideMessageTest, ToggleStateIsRecordedForTheMacro) {
  ASSERT_TRUE(macros_.record());
  HL_queue_tick(kToggle, true);
  HL_queue_answer("OK");
  show_default();
  // The macro line holds "response,toggle" followed by the message text.
  EXPECT_EQ(macros_.stop(), std::string("MESSAGE_BOX -2,1 ") + kText + "\n");
}

} // namespace
