// What recording writes for drawing-area clicks, text changes, callbacks
// run inside other callbacks and menu presses a macro never repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "temp_dir.h"
#include "tests/toolkit/mt_item_access_fixture.h"

namespace {

// Runs dialogs of three text and drawing items, one of them a password, and checks the lines
// recording writes to the log for their events.
class RecorderLinesTest : public RuntimeTest {
protected:
  // Name's text buffer starts as "abc". That is the "current" text of the recorded lines, and
  // inserting "XY" over the range 1..2 turns it into "aXYc".
  char name[133] = "abc";
  char secret[133] = "pw";
  // Secret's own copy of the attributes, so setting password on it leaves the other items' record
  // alone. It is a member so that it outlives the items that point to it.
  MT_element_attributes_s hidden_{};

  // The texts the items' verify callbacks were given.
  static std::vector<std::string> &verified() {
    static std::vector<std::string> texts;
    return texts;
  }
  // Keeps a text only for modify-verify calls that carry one. Returning 1 lets the change through.
  static int noted(DLG_cb_data_s *, void *, void *call_data) {
    const auto *verify = static_cast<const KVUI_text_verify_cb_t *>(call_data);
    if (verify != nullptr && verify->reason == KVUI_MODIFY_VERIFY_REASON && verify->text != nullptr)
      verified().push_back(verify->text);
    return 1;
  }

  // 0 Name, 1 Secret (a password), 2 Sketch (a drawing area)
  std::vector<MT_item_s> items() {
    std::vector<MT_item_s> built{mt_item(MT_STRING, "Name", name),
                                 mt_item(MT_STRING, "Secret", secret),
                                 mt_item(MT_DRAWING_AREA, "Sketch")};
    // Each of the three items gets noted as its modify-verify callback.
    for (std::size_t i = 0; i < built.size(); ++i)
      mtVaAddExtendedAttributes(1, &built[i], MT_KEY_CALLBACKS, KVUI_MODIFY_VERIFY_REASON, noted,
                                nullptr, 0, 0, 0);
    // Its own attributes: the callbacks' record is shared by the items.
    hidden_ = *built[1].attribs;
    hidden_.password = true;
    built[1].attribs = &hidden_;
    return built;
  }
};

TEST_F(RecorderLinesTest, TextChangesAndDrawingClicksAreWritten) {
  std::string id;
  run(items(), {[&](DLG_cb_data_s *h) {
        id = std::to_string(DLG_ask_dialog_id(h->index));
        // This edit replaces "b" (from 1 to 2) in "abc" with "XY", which the expected line shows
        // as proposed "aXYc".
        KVUI_text_verify_cb_t change{KVUI_MODIFY_VERIFY_REASON, 0, 1, 2, "XY", 1};
        DESC_ask_text_extended_result(DESC_ask_dialog_descriptor(h, 0), &change);
        // A key typed into the password item. The log must show "-()-" for all three of its texts,
        // and "pwq" must not appear anywhere.
        KVUI_text_verify_cb_t typed{KVUI_MODIFY_VERIFY_REASON, 1, 2, 2, "q", 1};
        DESC_ask_text_extended_result(DESC_ask_dialog_descriptor(h, 1), &typed);
        KVUI_drawing_area_cb_t click{KVUI_ACTIVATE_REASON, 2, 5, 6, 70, 80, 3, nullptr};
        MACRO_record_drawing_event(nullptr, DESC_ask_dialog_descriptor(h, 2), &click);
        // The same click data with the drag reason. Only the activate one may reach the log.
        KVUI_drawing_area_cb_t moved{KVUI_DRAG_REASON, 2, 5, 6, 70, 80, 3, nullptr};
        MACRO_record_drawing_event(nullptr, DESC_ask_dialog_descriptor(h, 2), &moved);
      }});
  EXPECT_TRUE(logged("&MACRO  MODIFY_VERIFY_EVENT 0 " + id +
                     " 0 1 STRN 1 2 insert = XY proposed = aXYc current = abc  ! Name\n"))
      << log();
  EXPECT_TRUE(logged("&MACRO  MODIFY_VERIFY_EVENT 0 " + id +
                     " 1 1 STRN 2 2 insert = -()- proposed = -()- current = -()-  ! Secret\n"))
      << "a password's texts are not kept";
  EXPECT_FALSE(logged("pwq"));
  // The password's value is also written as an empty string in its ASK_ITEM line.
  EXPECT_TRUE(logged("ASK_ITEM  1 (1 STRN " + id + ") = \"\"  ! Secret\n"));
  // A drawing area's item carries no label: a blank stands for it.
  EXPECT_TRUE(logged("&MACRO  DRAWING_EVENT ACTIVATE 0 " + id + ", 2, 5, 6, 70, 80, 3 !  \n")) << log();
  EXPECT_FALSE(logged("DRAWING_EVENT DRAG")) << "only clicks are written";
}

// Records a change holding a line feed and a backslash to a file, then plays that file back. The
// text must reach the verify callback unchanged.
TEST_F(RecorderLinesTest, TextsHoldingLineFeedsPlayBackWhole) {
  temp_dir dir;
  const std::string path = (dir.path() / "texts.macro").string();
  // The text holds X, a line feed, Y, a blank, a backslash and n. On the line, the line feed
  // becomes \n and the backslash becomes \\, so the two cannot be confused on the way back.
  const char *typed = "X\nY \\n";
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  run(items(), {[&](DLG_cb_data_s *h) {
        KVUI_text_verify_cb_t change{KVUI_MODIFY_VERIFY_REASON, 0, 1, 2, typed, 1};
        DESC_ask_text_extended_result(DESC_ask_dialog_descriptor(h, 0), &change);
      }});
  MACRO_abort_record();
  EXPECT_TRUE(logged(" insert = X\\nY \\\\n proposed = aX\\nY \\\\nc current = abc  ! Name\n"))
      << log();
  // Clears the texts kept while recording, so only the texts the playback hands over are compared.
  verified().clear();
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  run(items(), {}, -1);
  EXPECT_EQ(verified(), std::vector<std::string>{typed}) << "the text as typed, line feed and all";
  EXPECT_FALSE(logged("Macro Out Of Sync"));
}

// Between MACRO_increment_cb_flag and MACRO_decrement_cb_flag an application callback is running.
// Events recorded then go to the log behind "!!!" with a Nested note, and no macro line starts
// with them.
TEST_F(RecorderLinesTest, CallbacksInsideOthersReachTheLogOnly) {
  std::string id;
  run(items(), {[&](DLG_cb_data_s *h) {
        id = std::to_string(DLG_ask_dialog_id(h->index));
        MACRO_increment_cb_flag(h->index);
        KVUI_value_cb_s value{};
        value.reason = KVUI_ACTIVATE_REASON;
        MACRO_record_item_event(h->index, DESC_ask_dialog_descriptor(h, 0), &value);
        KVUI_drawing_area_cb_t click{KVUI_ACTIVATE_REASON, 2, 1, 1, 10, 10, 0, nullptr};
        MACRO_record_drawing_event(nullptr, DESC_ask_dialog_descriptor(h, 2), &click);
        MACRO_decrement_cb_flag();
      }});
  EXPECT_TRUE(logged("!!!&MACRO  EVENT ACTIVATE 0 " + id + ", 0, -1, 0, 0! (Application CB Nested)\n"))
      << log();
  EXPECT_TRUE(logged("!!!&MACRO  DRAWING_EVENT ACTIVATE 0 " + id +
                     ", 2, 1, 1, 10, 10, 0 ! (Drawing Area Nested)\n"));
  // The leading line feed makes this match only a line that starts with the event, which is what a
  // macro line would be.
  EXPECT_FALSE(logged("\n&MACRO  EVENT ACTIVATE")) << "nothing for the macro file";
}

// The timer and pause presses are logged behind "!!!" as lines a macro does not repeat. The
// file-open press is written as an ordinary line, with its fourth argument as the number after
// MENU and its text after "!".
TEST_F(RecorderLinesTest, MenuPressesAMacroNeverRepeatsAreLoggedOnly) {
  MACRO_record_menu_event("KVmainMenuBar", "KV_MACRO_START_TIMER", nullptr, 0);
  MACRO_record_menu_event("KVmainMenuBar", "KV_MACRO_PAUSE", nullptr, 0);
  MACRO_record_menu_event("KVmainMenuBar", "KV_FILE_OPEN", "Pre actions", 1);
  EXPECT_TRUE(logged("!!!&MACRO MENU, 0, KV_MACRO_START_TIMER KVmainMenuBar")) << log();
  EXPECT_TRUE(logged("!!!&MACRO MENU, 0, KV_MACRO_PAUSE KVmainMenuBar"));
  EXPECT_TRUE(logged("\n&MACRO MENU, 1, KV_FILE_OPEN KVmainMenuBar ! KV_FILE_OPEN Pre actions\n"));
}

} // namespace
