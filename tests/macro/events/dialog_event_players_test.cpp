// Playback of the event lines of a dialog: a recorded session with the
// dialog runs the same callbacks again, each file version's EVENT form is
// read, and a line that no longer fits the dialog stops playback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless_boxes.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_header.h"
#include "temp_dir.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mt_runtime.h>
#include "basesvc/memory/sm.h"
#include "tests/toolkit/mt_item_access_fixture.h"

namespace {

// Counts of the Go, Mode and OK callbacks. They sit in a global because the callbacks are static
// functions with no object; SetUp clears them, and tests compare a recorded run's counts with a
// played one's.
struct calls_s {
  int go = 0;
  int mode = 0;
  int ok = 0;
};
calls_s g_calls;

class DialogEventPlayersTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_calls = calls_s{};
    MT__set_ui_up(true);
  }

  int count = 0;
  int choice = 0;
  const char *mode_labels[3] = {"Fine", "Coarse", "Draft"};
  MT_options_s modes{3, mode_labels, nullptr};

  static int go(DLG_cb_data_s *, void *, void *) {
    ++g_calls.go;
    return 1;
  }
  static int mode(DLG_cb_data_s *, void *, void *) {
    ++g_calls.mode;
    return 1;
  }
  static int ok(DLG_cb_data_s *, void *, void *) {
    ++g_calls.ok;
    return 1;
  }

  // 0 Count, 1 Mode, 2 Go, 3 OK, 4 Cancel.
  std::vector<MT_item_s> items() {
    std::vector<MT_item_s> built{mt_item(MT_INTEGER, "Count", &count),
                                 mt_item(MT_OPTION_MENU, "Mode", &choice),
                                 mt_item(MT_ACTION_BUTTON, "Go"), mt_item(MT_OK),
                                 mt_item(MT_CANCEL)};
    built[1].options = &modes;
    built[3].proc1 = ok;
    // Mode and Go get activate callbacks through extended attributes, and OK gets proc1; Count and
    // Cancel have none.
    mtVaAddExtendedAttributes(1, &built[1], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, mode, nullptr,
                              0, 0, 0);
    mtVaAddExtendedAttributes(1, &built[2], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, go, nullptr, 0,
                              0, 0);
    return built;
  }

  std::string write(const std::string &name, const std::string &text) {
    return dir_.write(name, text).string();
  }
  static std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Needs an exact match with one of a shown box's lines, unlike the substring search in the
  // pull-down test.
  static bool box_line_shown(const std::string &text) {
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      for (const std::string &line : box.lines)
        if (line == text)
          return true;
    return false;
  }

  temp_dir dir_;
};

TEST_F(DialogEventPlayersTest, ARecordedDialogSessionRunsTheSameCallbacksAgain) {
  const std::string path = (dir_.path() / "session.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  // The user picks Draft, clicks Go twice and presses OK; all of it is written to the file.
  run(items(), {[](DLG_cb_data_s *) {
        HL_queue_choose_item("Mode", "Draft");
        HL_queue_click_item("Go");
        HL_queue_click_item("Go");
        HL_queue_press(HL_NAV_OK);
      }},
      -1);
  MACRO_abort_record();
  ASSERT_GT(g_calls.go, 0);
  // Keeps the recorded counts that the played run must repeat.
  const calls_s recorded = g_calls;
  const std::string file = read_file(path);
  ASSERT_NE(file.find("EVENT ACTIVATE 0 "), std::string::npos) << file;

  g_calls = calls_s{};
  // Reset so the played Mode choice has to set it again.
  choice = 0;
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  EXPECT_EQ(run(items(), {}, -1), DLG_RESPONSE_OK) << "the macro pressed OK";
  EXPECT_EQ(g_calls.go, recorded.go);
  EXPECT_EQ(g_calls.mode, recorded.mode);
  EXPECT_EQ(g_calls.ok, 1);
  std::string rest;
  // A result of 0 means no line is left to read.
  EXPECT_EQ(MACRO__peek_line(&rest, nullptr), 0) << "every line was played: " << rest;
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << file;
}

TEST_F(DialogEventPlayersTest, EveryFileVersionsFormOfTheLinesIsPlayed) {
  // Each version's EVENT line has its own field count: "0, 2, -1" in 6.0, one more field after
  // ACTIVATE 0 from 7.0, then a fourth in 7.10 and a fifth in 7.50.
  const struct {
    const char *version;
    const char *lines;
  } cases[] = {
      {"Macro Version 6.0", "EVENT ACTIVATE 0, 2, -1! Go\nOK 0 ! OK Callback\n"},
      {"Macro Version 7.0", "EVENT ACTIVATE 0 0, 2, -1! Go\nOK 0 0\n"},
      {"Macro Version 7.10", "EVENT ACTIVATE 0 0, 2, -1, 0! Go\nOK 0 0\n"},
      {"Macro Version 7.50", "EVENT ACTIVATE 0 0, 2, -1, 0, 0! Go\nOK 0 0\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.version);
    g_calls = calls_s{};
    const std::string text = macro_header(c.version) + "DIALOG_BEGIN \"Runtime\" 0\n" + c.lines +
                             "DIALOG_END -2, 0 ! Runtime: OK\n";
    ASSERT_TRUE(MACRO__start_playback(write("version.macro", text).c_str()));
    EXPECT_EQ(run(items(), {}, -1), DLG_RESPONSE_OK);
    // Go is called exactly once in every version.
    EXPECT_EQ(g_calls.go, 1);
    std::string rest;
    EXPECT_EQ(MACRO__peek_line(&rest, nullptr), 0) << rest;
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  }
}

TEST_F(DialogEventPlayersTest, ALineThatNoLongerFitsTheDialogStopsPlaybackWithItsReason) {
  const struct {
    const char *line;
    const char *box_line;
  } cases[] = {
      {"EVENT ACTIVATE 0 0, 9, -1, 0, 0", "A dialog item recorded in the macro does not exist."},
      {"EVENT WIGGLE 0 0, 2, -1, 0, 0", "Unknown event type. Has the macro been modified?"},
      {"EVENT ACTIVATE 0 0, 2", "Incorrect number of arguments detected in current macro line."},
      {"EVENT ACTIVATE 0 0, 1, 5, 0, 0",
       "The index to the dialog item recorded in the macro does not exist."},
      {"EVENT ACTIVATE 3 0, 2, -1, 0, 0", "Macros cannot locate the correct dialog for an event."},
      {"KEY_EVENT 3 65 a 0 0 !Dialog Accelerator", "Cannot locate dialog for KEY_EVENT"},
      {"SWITCH 3 0 1 0! Page", "Have you run the macro at a different state?"},
      {"SPIN 0 0 9 +", "A dialog item recorded in the macro does not exist."},
      {"SPIN 0 0", "Incorrect number of arguments detected in current macro line."},
      {"DRAWING_EVENT WAVE 0 0, 2, 1, 1, 5, 5, 0 ! Area",
       "Unknown Drawing event type. Has the macro been modified?"},
      {"MODIFY_VERIFY_EVENT 0 0 0 1 STRG 0 0 insert = a",
       "Incorrect number of arguments detected in current macro line."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    g_calls = calls_s{};
    // Each faulty line is followed by a good Go line; go staying 0 shows playback stopped at the
    // faulty one.
    const std::string text = macro_header() + "DIALOG_BEGIN \"Runtime\" 0\n" + c.line +
                             "\nEVENT ACTIVATE 0 0, 2, -1, 0, 0\n";
    ASSERT_TRUE(MACRO__start_playback(write("faulty.macro", text).c_str()));
    // Answers the out-of-sync box.
    HL_queue_answer("OK");
    // Once playback stops the dialog belongs to the user again, and the queued Cancel ends it.
    EXPECT_EQ(run(items(), {}, HL_NAV_CANCEL), DLG_RESPONSE_CANCEL) << "the user's again";
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
    EXPECT_TRUE(box_line_shown(c.box_line));
    EXPECT_EQ(g_calls.go, 0) << "nothing after the faulty line was played";
  }
}

// A line the dialog's loop should have refused reaches the navigation
// player: a sync error, and in checking runs an internal error first.
TEST_F(DialogEventPlayersTest, ALineMissedByTheDialogsLoopIsAlsoAnInternalErrorWhenChecking) {
  for (const int level : {0, 1}) {
    SCOPED_TRACE(level);
    ERROR_set_checking_level(level);
    // Counted before the run because the log keeps earlier messages. The difference is 0 without
    // checking and 1 with it.
    const int before = logged_times("Sync error should have been detected in an earlier state.");
    ASSERT_TRUE(MACRO__start_playback(write("stray.macro", macro_header() + "TBR stray\n").c_str()));
    HL_queue_answer("OK"); // the "Macro Out Of Sync" box
    int response[DLG_RESPONSE_SIZE] = {DLG_RESPONSE_OK, 0};
    // Called directly with a TBR line next, as if a dialog's loop had let it through; the response
    // turns from OK to Cancel.
    MACRO_pb_navigation_button(nullptr, response);
    EXPECT_EQ(response[0], DLG_RESPONSE_CANCEL);
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
    EXPECT_EQ(logged_times("Sync error should have been detected in an earlier state.") - before,
              level);
  }
}

// Gives the dialog's pull-down (item 5) a list of one entry when it is built.
int give_pulldown_list(DLG_cb_data_s *handle, void *, void *) {
  DYN_POP_manager_list_s *list = nullptr;
  DYN_POP_init_list(&list);
  DYN_POP_item_s *entry = nullptr;
  DYN_POP_init_item(&entry);
  // Id 2 is the entry that the file's DYN_POP_BUTTON 2 line names.
  entry->id = 2;
  entry->kind = DYN_POP_KIND_CLIENT;
  DYN_POP_add_item(entry, -1, list);
  // Attaches the list to item 5, the pull-down appended after the five items of items().
  MT_set_pulldown_list(handle, 5, list);
  return 1;
}

// The choice recorded after a pull-down's activation is carried out in its
// list (which cannot carry it out here: the playback ends there); a
// pull-down without a list only takes the line.
TEST_F(DialogEventPlayersTest, TheChoiceAfterAPulldownsActivationIsPlayedInItsList) {
  for (const bool with_list : {false, true}) { // boxes shown are counted from the start
    SCOPED_TRACE(with_list ? "with a list" : "without a list");
    g_calls = calls_s{};
    std::vector<MT_item_s> built = items();
    built.push_back(mt_item(MT_PULL_DOWN, "More")); // 5
    if (with_list) {
      MT_item_s builder;
      MT_initialize_item(&builder);
      // A post-constructor item calls give_pulldown_list once the dialog is built.
      builder.type = MT_DIALOG_POST_CONSTRUCTOR;
      builder.proc1 = give_pulldown_list;
      built.push_back(builder);
    }
    const std::string text = macro_header() + "DIALOG_BEGIN \"Runtime\" 0\n" +
                             "EVENT ACTIVATE 0 0, 5, -1, 0, 0! More\nDYN_POP_BUTTON 2 ! Export\n" +
                             "EVENT ACTIVATE 0 0, 2, -1, 0, 0! Go\n";
    ASSERT_TRUE(MACRO__start_playback(write("pulldown.macro", text).c_str()));
    // Only with a list is an "Internal Macro Error" box shown.
    if (with_list)
      HL_queue_answer("OK"); // the "Internal Macro Error" box
    EXPECT_EQ(run(built, {}, HL_NAV_CANCEL), DLG_RESPONSE_CANCEL);
    // Matches part of a box line, because the message carries more than the macro string.
    const auto shown = [](const std::string &text) {
      for (const HL_box_state_s &box : HL_ask_shown_boxes())
        for (const std::string &line : box.lines)
          if (line.find(text) != std::string::npos)
            return true;
      return false;
    };
    EXPECT_EQ(shown("Unable to playback macro string DYN_POP_BUTTON 2"), with_list);
    EXPECT_FALSE(shown("Unrecognized type from macro"));
    // With a list, playback ends at the DYN_POP_BUTTON line and Go never plays. Without one, the
    // line is only taken and Go plays once.
    EXPECT_EQ(g_calls.go, with_list ? 0 : 1);
    EXPECT_FALSE(MACRO_isPlayback());
  }
}

} // namespace
