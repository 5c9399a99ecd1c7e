// The lines that bracket a dialog in a macro: what recording writes when a
// dialog opens and ends, how playback checks the recorded lines against
// the dialog, and the codes by which event lines name a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_dialogs.h>
#include <kvui/mt_runtime.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "temp_dir.h"
#include "tests/toolkit/mt_item_access_fixture.h"

namespace {

// Fixture giving a three-item dialog (Count, Mode with three options, Go), a helper that starts
// playback of lines placed after the macro header, and a dialog's id as text.
class DialogLinesTest : public RuntimeTest {
protected:
  int count = 0;
  int choice = 0;
  const char *mode_labels[3] = {"A", "B", "C"};
  // Item 1 points at modes, so it must outlive every dialog built from items().
  MT_options_s modes{3, mode_labels, nullptr};

  // 0 Count, 1 Mode, 2 Go
  std::vector<MT_item_s> items() {
    std::vector<MT_item_s> built{mt_item(MT_INTEGER, "Count", &count),
                                 mt_item(MT_OPTION_MENU, "Mode", &choice),
                                 mt_item(MT_ACTION_BUTTON, "Go")};
    // An option menu reads its choices from options.
    built[1].options = &modes;
    return built;
  }

  void play(const std::string &lines) {
    const auto macro = dir_.write("dialog.macro", macro_header() + lines);
    // Only starts the playback; the next run() builds the dialog that plays the lines.
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << lines;
  }

  std::string id_of(DLG_cb_data_s *h) { return std::to_string(DLG_ask_dialog_id(h->index)); }

  temp_dir dir_;
};

TEST_F(DialogLinesTest, RecordedDialogIsBracketedAndNestedDialogsIndented) {
  std::string outer_id;
  std::string inner_id;
  run(items(), {[&](DLG_cb_data_s *h) {
        outer_id = id_of(h);
        unsigned unique = 0;
        int code = 99;
        // In the outer dialog the code is 0 and the unique number equals its dialog id. A lookup
        // by code 0 gives its index back, and the lookup with 1 finds nothing.
        ASSERT_TRUE(MACRO_ask_dialog_code(h->index, &unique, &code));
        EXPECT_EQ(code, 0) << "the bottom of the macro's stack";
        EXPECT_EQ(std::to_string(unique), outer_id);
        int found = -1;
        EXPECT_TRUE(MACRO_find_dialog_by_code(0, 0, &found));
        EXPECT_EQ(found, h->index);
        EXPECT_FALSE(MACRO_find_dialog_by_code(1, 0, &found)) << "no level above the top";
        EXPECT_TRUE(MACRO_is_dialog_open());

        // Runs while the inner dialog is on top, so the id captured is the inner dialog's, taken
        // before the queued Cancel closes it.
        HL_queue_call([&] { inner_id = std::to_string(DLG_ask_dialog_id(HL_dialog_on_top())); },
                      "look");
        HL_queue_press(HL_NAV_CANCEL);
        std::vector<MT_item_s> inner{mt_item(MT_INTEGER, "Count", &count)};
        mtDialog("Cue", "Inner", 1, inner.data());
        // Ends the outer dialog with -2 once the inner one has returned.
        mtEndEventLoop(h, -2);
      }},
      -1);
  EXPECT_TRUE(logged("&MACRO DIALOG_BEGIN \"Runtime\" " + outer_id + "\n")) << log();
  // The nested dialog's lines carry one more leading space than the outer one's.
  EXPECT_TRUE(logged("&MACRO  DIALOG_BEGIN \"Inner\" " + inner_id + "\n"));
  EXPECT_TRUE(logged("&MACRO  DIALOG_END -3, 0 ! Inner: CANCEL\n"));
  EXPECT_TRUE(logged("&MACRO DIALOG_END -2, -1 ! Runtime: OK\n")) << log();
  EXPECT_FALSE(MACRO_is_dialog_open());
}

TEST_F(DialogLinesTest, PlayedDialogTakesItsRecordedTermination) {
  play("DIALOG_BEGIN \"Runtime\" 4\nDIALOG_END -3, 0 ! Runtime: CANCEL\n");
  EXPECT_EQ(run(items(), {}), -3) << "the recorded Cancel stands for the OK pressed";
  EXPECT_TRUE(logged("&MACRO DIALOG_END -3, 0 ! Runtime: CANCEL\n")) << "written again";

  // The MESSAGE_TEXT line before the begin is passed over. The second end belongs to no open
  // dialog and is skipped by the reset, so nothing is left to read.
  play("MESSAGE_TEXT  an earlier box's text\n"
       "DIALOG_BEGIN \"Runtime\" 4\n"
       "DIALOG_END -2, 0 ! Runtime: OK\nDIALOG_END -3, 0 ! Closed: Auto Cancel\n");
  EXPECT_EQ(run(items(), {}), -2);
  MACRO_reset_dialog_stack(true);
  std::string next;
  EXPECT_FALSE(MACRO__read_line(&next)) << "the orphan end was skipped: " << next;
  EXPECT_FALSE(logged("Macro Out Of Sync"));
}

TEST_F(DialogLinesTest, PlaybackWithoutTheDialogsLinesIsOutOfStep) {
  const struct {
    const char *lines;
    const char *error;
    int response;
  } cases[] = {
      {"MENU, 0, KV_FILE_OPEN ! main\n", "At start of dialog", -2},
      {"DIALOG_BEGIN \"Runtime\" 4\nSTRAY_LINE 1 ! main\n",
       "Incorrect macro instruction for current dialog.", -2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    play(c.lines);
    // In both cases the dialog returns -2, the error is logged and playback ends.
    EXPECT_EQ(run(items(), {}), c.response);
    EXPECT_TRUE(logged(c.error)) << log();
    EXPECT_FALSE(MACRO_isPlayback());
  }
  EXPECT_TRUE(logged("DIALOG_BEGIN \"Runtime\""));
}

TEST_F(DialogLinesTest, DialogEndLinesAreCheckedAgainstTheDialog) {
  const struct {
    std::string end;
    std::function<void(DLG_cb_data_s *)> set_up;
    int response;
    const char *error;
  } cases[] = {
      {"DIALOG_END 2, 0", nullptr, 2, nullptr},
      {"DIALOG_END 1, 2", [](DLG_cb_data_s *) { widget(1).option_insensitive = {false, false, true}; },
       -2, "Item in dialog is not available or not active."},
      {"DIALOG_END 1, -1", [](DLG_cb_data_s *) { widget(1).option_insensitive = {false, false, true}; },
       1, nullptr},
      {"DIALOG_END 2, 0", [](DLG_cb_data_s *h) { mtChangeItemSensitivity(h, 2, 0); }, -2,
       "Item in dialog is not available or not active."},
      {"DIALOG_END 9, 0", nullptr, -2, "Item in dialog is not available or not active."},
      {"DIALOG_END -1, 0", nullptr, -2, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.end);
    play("DIALOG_BEGIN \"Runtime\" 4\n" + c.end + " ! Runtime: x\n");
    // The dialog stands as the case wants it before the macro plays into it.
    std::vector<MT_item_s> built = items();
    // A post-constructor item runs the case's set_up on the built dialog before playback reaches
    // the end line.
    MT_item_s set_up;
    MT_initialize_item(&set_up);
    set_up.type = MT_DIALOG_POST_CONSTRUCTOR;
    set_up.proc1 = [](DLG_cb_data_s *h, void *client, void *) {
      const auto *given = static_cast<const std::function<void(DLG_cb_data_s *)> *>(client);
      if (*given)
        (*given)(h);
      return 1;
    };
    // data1 is passed a non-const pointer, so the case's function is cast; the callback only calls
    // it, and only when it holds a target.
    set_up.data1 = const_cast<std::function<void(DLG_cb_data_s *)> *>(&c.set_up);
    built.push_back(set_up);
    EXPECT_EQ(run(built, {}), c.response);
    if (c.error != nullptr) {
      EXPECT_TRUE(logged(c.error)) << log();
    }
    // Ends any playback a case leaves, so the next case starts fresh.
    MACRO_abort_playback();
  }
  // The item 9 case logs the response it could not carry out.
  EXPECT_TRUE(logged(" Response = 9, 0\n"));
}

TEST_F(DialogLinesTest, DialogClosedByAResetEndsAsAnAutomaticCancel) {
  // Resetting the stack from inside the dialog writes the dialog's end at once, marked "!!!" and
  // as Auto Cancel.
  run(items(), {[&](DLG_cb_data_s *) { MACRO_reset_dialog_stack(false); }});
  EXPECT_TRUE(logged("!!!&MACRO DIALOG_END -3, 0 ! Runtime: Auto Cancel\n")) << log();
  EXPECT_FALSE(logged("&MACRO DIALOG_END -2")) << "its end has been written already";
}

TEST_F(DialogLinesTest, DialogCodesOfDialogsOffTheStack) {
  unsigned unique = 7;
  int code = 0;
  // -20 is answered with the dialog bar's code and a unique number of 0.
  EXPECT_TRUE(MACRO_ask_dialog_code(-20, &unique, &code));
  EXPECT_EQ(code, MACRO_CODE_DIALOG_BAR);
  EXPECT_EQ(unique, 0u);
  EXPECT_FALSE(MACRO_ask_dialog_code(12345, &unique, &code)) << "a dialog the macro does not know";
}

// The dialog manager takes every item's value after the recorded OK, with
// playback held: each item reads its own line, none is left for the next.
TEST_F(DialogLinesTest, ValuesTakenAfterAPlayedOkEachReadTheirOwnLine) {
  // The OK line plays, then items 0 and 1 each take their own ASK_ITEM line, giving count 5 and
  // choice 2.
  play("DIALOG_BEGIN \"Runtime\" 0\nOK 0 0\n"
       " ASK_ITEM  0 (1 INTE 0) = 5  ! Count\n ASK_ITEM  1 (1 OPTM 0) = 2  ! C\n"
       "DIALOG_END -2, 0 ! Runtime: OK\n");
  EXPECT_EQ(run(items(), {}, -1), -2);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(choice, 2);
  EXPECT_TRUE(logged("&MACRO  ASK_ITEM  0 (1 INTE 0) = 5  ! Count\n")) << log();
  EXPECT_TRUE(logged("&MACRO  ASK_ITEM  1 (1 OPTM 0) = 2  ! C\n")) << log();
  EXPECT_FALSE(logged("Macro Out Of Sync"));
}

// A multi-line value the dialog does not take is passed over whole, its
// LINE and SUB_LINE lines with it, before the begin and before the end.
TEST_F(DialogLinesTest, PassedOverMultiLineValuesTakeTheirLinesAlong) {
  const std::string notes = " ASK_ITEM  3 (1 MTXT 0) = 2\n   LINE (1) \"first\"\n"
                            "   LINE (2) \"second\"\n       SUB_LINE \"more\"\n";
  // The same block stands before the begin and before the end; the dialog has no item 3 to take
  // it.
  play(notes + "DIALOG_BEGIN \"Runtime\" 0\nOK 0 0\n" + notes +
       "DIALOG_END -2, 0 ! Runtime: OK\nTBR after the dialog\n");
  // A dialog holding only Go, so nothing takes ASK_ITEM 3, and its LINE and SUB_LINE lines must be
  // passed over with it.
  EXPECT_EQ(run({mt_item(MT_ACTION_BUTTON, "Go")}, {}, -1), -2);
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
  std::string next;
  // A non-zero result means a line is left, and it must be the one after the dialog.
  ASSERT_NE(MACRO__peek_line(&next, nullptr), 0);
  EXPECT_EQ(next, "TBR after the dialog");
}

} // namespace
