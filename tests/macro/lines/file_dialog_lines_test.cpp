// A file box with an action button among its extra items: what a recording
// writes while the user works it, and how a fresh session plays the same
// work into the box without showing it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/memory/sm.h"
#include "headless/headless_files.h"
#include "headless/headless_layui.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "tests/macro/macro_fixture.h"
#include "mt_items.h"

namespace {

// Records, in call order, which of the box's callbacks ran, so a played session can be compared
// with the recorded one.
std::vector<std::string> g_box_calls;

int on_preview(DLG_cb_data_s *, void *, void *) {
  g_box_calls.push_back("preview");
  return 0;
}
int on_filter(DLG_cb_data_s *, void *, void *) {
  // Reads the box's current data while the callback runs, so a move to the second filter shows as
  // "filter 1".
  g_box_calls.push_back("filter " + std::to_string(MT_fsb_get_current_data()));
  return 0;
}

// The tools pull-down: what it was told when it was opened, and the list
// it built, in an area of its own so that what is left can be counted.
struct pulldown_s {
  // When false, build_pulldown returns no list, which exercises the box going on without a
  // pull-down.
  bool answers_list = true;
  // The list is allocated in its own area so the teardown can count blocks not yet freed.
  SM_area_id_t area = SM_null_area_id;
  std::vector<std::string> opened; // "<current filter> <client data>"
};
pulldown_s g_pulldown;

// Logs how the pull-down was opened, then returns either null or a one-entry list. The entry is a
// client button with id 2, which the DYN_POP lines of the pull-down tests refer to. client_data is
// read as a C string, "tools" in those tests.
DYN_POP_manager_list_s *build_pulldown(MT_fsb_tools_call_data_s *current, void *client_data) {
  g_pulldown.opened.push_back(std::to_string(current->current_data) + " " +
                              static_cast<const char *>(client_data));
  if (!g_pulldown.answers_list)
    return nullptr;
  auto *list = static_cast<DYN_POP_manager_list_s *>(
      SM_calloc_in_area(g_pulldown.area, 1, sizeof(DYN_POP_manager_list_s)));
  auto *entry = static_cast<DYN_POP_item_s *>(
      SM_calloc_in_area(g_pulldown.area, 1, sizeof(DYN_POP_item_s)));
  entry->id = 2;
  entry->type = DYN_POP_BUTTON;
  entry->kind = DYN_POP_KIND_CLIENT;
  list->first = entry;
  list->count = 1;
  return list;
}

// Reads the whole file into one string. A file that cannot be opened gives an empty string.
std::string read_macro_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileDialogLinesTest : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    g_box_calls.clear();
    // The second entry, with KVUI_NULL_REASON, ends the callback list attached to the Preview
    // button.
    callbacks_[0] = KVUI_cb_list_s{KVUI_ACTIVATE_REASON, on_preview, nullptr, 0, 1};
    callbacks_[1] = KVUI_cb_list_s{KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
    preview_.callbacks = callbacks_;
    // An action button (which makes the box extended), a toggle whose value
    // the macro keeps, and the filter-change callback.
    items_ = {mt_item(MT_ACTION_BUTTON, "Preview"), mt_item(MT_TOGGLE_BUTTON, "Keep", &keep_),
              mt_item(MT_FILE_FILTER_CHANGED_CB)};
    items_[0].attribs = &preview_;
    items_[2].proc1 = on_filter;
    // The blank and comma in the name exercise the parsing of the FILE_BOX line.
    part_ = (dir_.path() / "my parts, old.prt").string();
  }

  // A fresh dialog is built on each call, but it shares items_, keep_ and chosen_. This lets a
  // test check what a played or user answer set in them. The filter restarts at "*.prt" each time.
  int run_box(MT_fsb_tools_registration_data_s *tools = nullptr) {
    MT_file_dialog_s dialog;
    MT_init_file_data(&dialog);
    dialog.title = "Open Part";
    dialog.file_name = chosen_;
    dialog.num_types = 2;
    dialog.types[0] = 1;
    dialog.types[1] = 2;
    dialog.num_items = static_cast<int>(items_.size());
    dialog.items = items_.data();
    std::strcpy(dialog.filter, "*.prt");
    return MT_create_file_dialog(&dialog, tools);
  }

  // Version 7.50 is the default, so the FILE_DIALOG lines are expected. The 7.30 test passes an
  // older header.
  void play(const std::string &lines, const std::string &version = "Macro Version 7.50") {
    const std::string macro = write("fsb.macro", header(version) + lines);
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << lines;
  }

  std::size_t file_boxes_shown() const { return HL_ask_shown_file_boxes().size(); }

  KVUI_cb_list_s callbacks_[2]{};
  MT_element_attributes_s preview_{};
  std::vector<MT_item_s> items_;
  int keep_ = 0;
  char chosen_[MT_FILE_NAME_SIZE] = "";
  std::string part_;
};

// The user enters the Preview button, moves to filter 1, turns Keep on, types the name and
// accepts.
TEST_F(FileDialogLinesTest, ARecordedBoxSessionPlaysBackInAFreshSession) {
  const std::string macro = (dir_.path() / "session.macro").string();
  ASSERT_TRUE(MACRO__start_record(macro.c_str(), false));
  HL_queue_file_box_item_enter(0);
  HL_queue_filter(1);
  HL_queue_file_box_choose("Keep", "on");
  HL_queue_type_name(part_);
  HL_queue_accept();
  ASSERT_EQ(run_box(), MT_RESPONSE_OK);
  MACRO_abort_record();
  const std::string recorded = read_macro_file(macro);
  const std::vector<std::string> in_order = {
      "\nFILE_DIALOG_BEGIN 0, ! filebox with tools_data\n", "\nFILE_DIALOG_ACTIVATE_BUTTONS 0\n",
      "\nFILE_DIALOG_UPDATE 1\n", "\nFILE_DIALOG_END\n", "\nFILE_BOX -2, " + part_ + "  ",
      "\n   SET_VALUE: 1 ! FSB item\n"};
  // Each search starts just past the previous match, so the lines must appear in this order. The
  // leading "\n" of each pattern anchors it to the start of a line.
  std::size_t at = 0;
  for (const std::string &line : in_order) {
    const std::size_t found = recorded.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << recorded;
    at = found + 1;
  }
  // A second SET_VALUE after the first must not exist, so only the toggle wrote a value line.
  EXPECT_EQ(recorded.find("SET_VALUE", recorded.find("SET_VALUE") + 1), std::string::npos)
      << "no value line for the action button or the filter callback";

  // The session is reset so that playback cannot rely on state left by the recording. The output
  // silencing and UI flag from SetUp are then applied again.
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {});
  MT__set_ui_up(true);
  g_box_calls.clear();
  keep_ = 0;
  chosen_[0] = '\0';
  const std::size_t shown = file_boxes_shown();
  ASSERT_TRUE(MACRO__start_playback(macro.c_str()));
  EXPECT_EQ(run_box(), MT_RESPONSE_OK);
  EXPECT_EQ(file_boxes_shown(), shown) << "the macro answered the box";
  EXPECT_STREQ(chosen_, part_.c_str());
  EXPECT_EQ(keep_, 1);
  EXPECT_EQ(g_box_calls, (std::vector<std::string>{"preview", "filter 1"}))
      << "the button and the filter change reach the box's tools again";
  EXPECT_FALSE(box_shown("Macro Out Of Sync", ""));
}

TEST_F(FileDialogLinesTest, LinesOutOfStepEndThePlaybackAndTheUserAnswers) {
  const std::string box_line = "FILE_BOX -2, /p/a.prt  *.prt  0 ! Open Part\n";
  const std::string begin = "FILE_DIALOG_BEGIN 0, ! filebox with tools_data\n";
  const struct {
    std::string lines;
    const char *error;
  } cases[] = {
      {box_line + "   SET_VALUE: 1 ! FSB item\n", "Missing file box information"},
      {"FILE_DIALOG_BEGIN many, ! filebox\n" + box_line, "Missing file box information"},
      {begin + "FILE_DIALOG_UPDATE one\nFILE_DIALOG_END\n" + box_line,
       "Invalid file box information"},
      {begin + "FILE_DIALOG_ACTIVATE_BUTTONS\nFILE_DIALOG_END\n" + box_line,
       "Invalid file box information"},
      {begin + box_line, "In file selection box"},
      {begin + "FILE_DIALOG_END\nFILE_BOX -2 a.prt  *.prt  0\n", "Invalid file box information"},
      {begin + "FILE_DIALOG_END\n" + box_line + "   SET_VALUE: many\n",
       "Invalid file box information"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    play(c.lines);
    g_box_calls.clear();
    // 7 is a sentinel; neither a played toggle value nor the user's cancel should change it.
    keep_ = 7;
    const std::size_t shown = file_boxes_shown();
    HL_queue_answer("OK"); // the "Macro Out Of Sync" box
    HL_queue_dismiss();
    EXPECT_EQ(run_box(), MT_RESPONSE_CANCEL);
    EXPECT_TRUE(box_shown("Macro Out Of Sync", c.error));
    EXPECT_FALSE(MACRO_isPlayback());
    // After the refused lines, the box is shown for real and dismissed.
    EXPECT_EQ(file_boxes_shown(), shown + 1) << "the user answers the box";
    EXPECT_EQ(keep_, 7) << "nothing taken from a refused answer";
    EXPECT_TRUE(g_box_calls.empty());
  }
}

TEST_F(FileDialogLinesTest, ABoxLeftToTheUserPassesOverTheRecordedAnswer) {
  // Here FILE_DIALOG_BEGIN carries 1 rather than 0. The box is left to the user, and playback
  // resumes at the line after the recorded FILE_BOX answer and its value.
  play("FILE_DIALOG_BEGIN 1, ! filebox with tools_data\nFILE_DIALOG_END\n"
       "FILE_BOX -2, /p/recorded.prt  *.prt  0 ! Open Part\n   SET_VALUE: 1 ! FSB item\n"
       "TBR after the box\n");
  const std::size_t shown = file_boxes_shown();
  // The layui record is cleared so that slots_called shows only this box.
  HL_reset_layui();
  HL_queue_type_name(part_);
  HL_queue_accept();
  EXPECT_EQ(run_box(), MT_RESPONSE_OK);
  EXPECT_EQ(file_boxes_shown(), shown + 1);
  EXPECT_EQ(HL_ask_layui().slots_called, (std::vector<int>{1, 2}))
      << "the macro-entry indicator shows while the user answers, then goes";
  EXPECT_FALSE(HL_ask_layui().record_indicator);
  EXPECT_STREQ(chosen_, part_.c_str()) << "the user's file, not the recorded one";
  EXPECT_EQ(keep_, 0);
  // The user's answer is written as a FILE_BOX line, and the recorded name appears nowhere in the
  // log.
  EXPECT_TRUE(logged("&MACRO FILE_BOX -2, " + part_ + "  ")) << log();
  EXPECT_FALSE(logged("recorded.prt"));
  std::string next;
  ASSERT_NE(MACRO__peek_line(&next, nullptr), 0);
  EXPECT_EQ(next, "TBR after the box");
}

TEST_F(FileDialogLinesTest, OlderMacrosPlayTheBoxAsAPlainOne) {
  // In a 7.30 macro, a FILE_BOX line without FILE_DIALOG_BEGIN and FILE_DIALOG_END is accepted as
  // a plain box's answer.
  play("FILE_BOX -2, /p/a.prt  *.prt  0 ! Open Part\n   SET_VALUE: 1 ! FSB item\n",
       "Macro Version 7.30");
  EXPECT_EQ(run_box(), MT_RESPONSE_OK);
  EXPECT_STREQ(chosen_, "/p/a.prt");
  EXPECT_EQ(keep_, 1);
  EXPECT_FALSE(box_shown("Macro Out Of Sync", ""));
}

class FileDialogPulldownTest : public FileDialogLinesTest {
protected:
  // Each test gets a fresh pull-down state and its own area.
  void SetUp() override {
    FileDialogLinesTest::SetUp();
    g_pulldown = pulldown_s{};
    g_pulldown.area = SM_create_area("file box pull-down", 0);
  }
  void TearDown() override {
    // Every list build_pulldown returned must have been freed by the box before the area goes.
    EXPECT_EQ(SM_ask_area_block_count(g_pulldown.area), 0u) << "the pull-down's list is freed";
    SM_free_area(g_pulldown.area);
    FileDialogLinesTest::TearDown();
  }

  static constexpr const char *BEGIN = "FILE_DIALOG_BEGIN 0, ! filebox with tools_data\n";
  static constexpr const char *END = "FILE_DIALOG_END\nFILE_BOX -2, /p/a.prt  *.prt  0 ! Open Part\n"
                                     "   SET_VALUE: 1 ! FSB item\n";
  // Registers build_pulldown with "tools" as its client data.
  MT_fsb_tools_registration_data_s tools_{build_pulldown, const_cast<char *>("tools")};
};

// DYN_POP_BUTTON and DYN_POP_TOGGLE are understood but cannot be carried out here. DYN_POP_BUTTONS
// is not a known type.
TEST_F(FileDialogPulldownTest, TheToolsPulldownIsBuiltForTheCurrentFilterAndItsChoicePlayed) {
  // The recorded choice is carried out in the list the tools built again;
  // the pop-up cannot carry it out here, which ends the playback.
  const struct {
    const char *choice;
    const char *error;
  } cases[] = {
      {"DYN_POP_BUTTON 2 ! Export", "Unable to playback macro string DYN_POP_BUTTON 2"},
      {"DYN_POP_TOGGLE 2 1 ! Grid", "Unable to playback macro string DYN_POP_TOGGLE 2 1"},
      {"DYN_POP_BUTTONS 2 ! Export", "Unrecognized type from macro DYN_POP_BUTTONS"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.choice);
    g_pulldown.opened.clear();
    play(std::string(BEGIN) + "FILE_DIALOG_UPDATE 1\nFILE_DIALOG_ACTIVATE_PULLDOWN\n" + c.choice +
         "\n" + END);
    HL_queue_answer("OK"); // the "Internal Macro Error" box
    HL_queue_dismiss();
    EXPECT_EQ(run_box(&tools_), MT_RESPONSE_CANCEL) << "the user answers the box";
    // The pull-down is built once, after FILE_DIALOG_UPDATE 1 moved the filter, and with the
    // registered client data.
    EXPECT_EQ(g_pulldown.opened, (std::vector<std::string>{"1 tools"}));
    EXPECT_TRUE(box_shown("Internal Macro Error", c.error));
    EXPECT_FALSE(MACRO_isPlayback());
    // The list is freed even when its choice cannot be played.
    EXPECT_EQ(SM_ask_area_block_count(g_pulldown.area), 0u);
  }
}

TEST_F(FileDialogPulldownTest, WithoutAListOrToolsTheLineIsWrittenAgainAndTheBoxGoesOn) {
  int written = 0;
  for (const bool registered : {true, false}) {
    SCOPED_TRACE(registered ? "tools answering no list" : "no tools");
    g_pulldown.answers_list = false;
    g_pulldown.opened.clear();
    keep_ = 0;
    chosen_[0] = '\0';
    play(std::string(BEGIN) + "FILE_DIALOG_ACTIVATE_PULLDOWN\n" + END);
    const std::size_t shown = file_boxes_shown();
    EXPECT_EQ(run_box(registered ? &tools_ : nullptr), MT_RESPONSE_OK);
    EXPECT_EQ(file_boxes_shown(), shown) << "the macro answered the box";
    EXPECT_STREQ(chosen_, "/p/a.prt");
    EXPECT_EQ(keep_, 1);
    EXPECT_EQ(g_pulldown.opened.size(), registered ? 1u : 0u);
    // The log builds up across both passes, so the expected count grows by one each time.
    EXPECT_EQ(logged_times("&MACRO FILE_DIALOG_ACTIVATE_PULLDOWN"), ++written) << log();
    EXPECT_FALSE(box_shown("Internal Macro Error", ""));
    EXPECT_FALSE(box_shown("Macro Out Of Sync", ""));
  }
}

} // namespace
