// A macro file played back answers file and directory boxes the way they
// were answered when it was recorded, without showing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "headless/headless_boxes.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_files.h"
#include "macro_header.h"
#include "session_fixture.h"
#include "temp_dir.h"

namespace {

class FileBoxPlaybackTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    // Each file holds its own name; `parts/c.prt` gives the folder boxes a subdirectory to pick.
    for (const char *name : {"a.prt", "b.prt", "parts/c.prt"})
      dir_.write(name, name);
  }
  // The number of file boxes shown so far; tests compare it before and after playback to prove
  // that no box appeared.
  std::size_t boxes_shown() const { return HL_ask_shown_file_boxes().size(); }
  // Whether a box of the playback showed the line.
  static bool out_of_sync_shown(const std::string &line, const char *title = "Macro Out Of Sync") {
    // Any shown box with that title counts if one of its lines matches exactly. The start-up
    // refusals use the title "Macro Playback" instead.
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      if (box.title == title)
        for (const std::string &shown : box.lines)
          if (shown == line)
            return true;
    return false;
  }
  // An "Open Part" box on *.prt in the test directory with one toggle.
  int open_part(char (&chosen)[MT_FILE_NAME_SIZE], int *flag) {
    // `filter_` and `toggle_` are members so they stay valid for the whole box. The filter is a
    // writable buffer because the box writes back the directory it ended in.
    std::strcpy(filter_, (dir_.path() / "*.prt").c_str());
    MT_initialize_item(&toggle_);
    toggle_.type = MT_TOGGLE_BUTTON;
    toggle_.label = "Read Only";
    toggle_.data = flag;
    // The toggle goes in as the box's one extra item, and its value is stored in `*flag`.
    return MT_create_filebox("", "Open Part", filter_, "", chosen, 1, &toggle_);
  }
  int choose_folder(char (&result)[MT_FILE_NAME_SIZE]) {
    MT_directory_dialog_s attr;
    MT_init_directory_attributes(&attr, "Folder", "", dir_.path().c_str(), nullptr);
    const int response = MT_create_directory_dialog(&attr);
    // The result is copied before the attributes are freed, because it belongs to `attr`.
    std::strcpy(result, attr.result);
    MT_free_directory_attributes(&attr);
    return response;
  }
  temp_dir dir_;
  char filter_[MT_FILTER_SIZE] = "";
  MT_item_s toggle_{};
};

TEST_F(FileBoxPlaybackTest, RecordedBoxesPlayBackWithoutTheUser) {
  macro_files macros;
  // From here on, each box's answer is written to the macro.
  ASSERT_TRUE(macros.record());
  char chosen[MT_FILE_NAME_SIZE] = "";
  int read_only = 1;
  // Three boxes are recorded: b.prt accepted with the toggle at 1, then a cancel, then the folder
  // parts/ accepted.
  HL_queue_pick("b.prt");
  HL_queue_accept();
  ASSERT_EQ(open_part(chosen, &read_only), MT_RESPONSE_OK);
  HL_queue_dismiss();
  ASSERT_EQ(open_part(chosen, &read_only), MT_RESPONSE_CANCEL);
  char folder[MT_FILE_NAME_SIZE] = "";
  HL_queue_pick("parts/");
  HL_queue_accept();
  ASSERT_EQ(choose_folder(folder), MT_RESPONSE_OK);
  // `stop` returns the recorded lines, which are then written after the header and a comment.
  const std::string recorded = macros.stop();

  // A macro file as a person might keep it: a heading comment, blank lines.
  const auto macro = dir_.write("session.macro", macro_header() + "! opening a part\n\n" + recorded + "\n");
  ASSERT_TRUE(MACRO__start_playback(macro.c_str()));
  // The playback logs the macro path between > and <.
  EXPECT_TRUE(logged("Macro file: >" + macro.string() + "<"));
  const std::size_t shown = boxes_shown();
  char played[MT_FILE_NAME_SIZE] = "";
  // Set to 0 so that a 1 after playback can only come from the macro.
  read_only = 0;
  EXPECT_EQ(open_part(played, &read_only), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(played), (dir_.path() / "b.prt").string());
  EXPECT_EQ(read_only, 1) << "the toggle gets its recorded value";
  // "kept" is filled in first to prove that the cancelled box writes no name.
  std::strcpy(played, "kept");
  EXPECT_EQ(open_part(played, &read_only), MT_RESPONSE_CANCEL);
  EXPECT_STREQ(played, "kept") << "a cancelled box gives no name";
  char played_folder[MT_FILE_NAME_SIZE] = "";
  EXPECT_EQ(choose_folder(played_folder), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(played_folder), (dir_.path() / "parts").string());
  EXPECT_EQ(boxes_shown(), shown) << "no box was shown during playback";

  // Past the macro's last line the user answers again.
  HL_queue_pick("a.prt");
  HL_queue_accept();
  EXPECT_EQ(open_part(played, &read_only), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(played), (dir_.path() / "a.prt").string());
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_TRUE(logged("PLAYBACK END"));
}

TEST_F(FileBoxPlaybackTest, BoxLeftToTheUserPausesPlaybackWhileItIsUp) {
  // The file-box line leaves the box to the user, who is shown it and answers from the queue; the
  // directory line plays back as a cancel without showing a box.
  const auto macro = dir_.write("user.macro", macro_header() + "FILE_BOX -2, b.prt  *.prt  1 ! Open Part\n"
                                              "   SET_VALUE: 1 ! FSB item\n"
                                              "DIRECTORY_DIALOG -3,    ! Folder\n");
  ASSERT_TRUE(MACRO__start_playback(macro.c_str()));
  char chosen[MT_FILE_NAME_SIZE] = "";
  int read_only = 0;
  const std::size_t shown = boxes_shown();
  HL_queue_pick("a.prt");
  HL_queue_accept();
  EXPECT_EQ(open_part(chosen, &read_only), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(chosen), (dir_.path() / "a.prt").string());
  // Exactly one box more was shown: the file box the user answered.
  EXPECT_EQ(boxes_shown(), shown + 1);
  EXPECT_TRUE(MACRO_isPlayback()) << "playback goes on after the user's answer";
  char folder[MT_FILE_NAME_SIZE] = "x";
  EXPECT_EQ(choose_folder(folder), MT_RESPONSE_CANCEL);
  EXPECT_STREQ(folder, " ") << "a cancelled directory dialog plays one blank";
  // The directory dialog added no box.
  EXPECT_EQ(boxes_shown(), shown + 1);
}

// The toggle's callback is attached in the library's own attribute arrays,
// which the next dialog starts again from once the box has taken them.
TEST_F(FileBoxPlaybackTest, ABoxTheMacroAnswersLetsGoOfItsItemsAttributes) {
  const auto macro = dir_.write("attr.macro", macro_header() + "FILE_BOX -2, a.prt  *.prt  0\n"
                                                               "   SET_VALUE: 1 ! FSB item\n");
  ASSERT_TRUE(MACRO__start_playback(macro.c_str()));
  // Raised so that a repeated attribute call is logged, which the last check looks for.
  ERROR_set_checking_level(1);
  int read_only = 0;
  std::strcpy(filter_, (dir_.path() / "*.prt").c_str());
  MT_initialize_item(&toggle_);
  toggle_.type = MT_TOGGLE_BUTTON;
  toggle_.label = "Read Only";
  toggle_.data = &read_only;
  const auto noted = [](DLG_cb_data_s *, void *, void *) { return 0; };
  // Attaches a value-changed callback to the toggle through the library's attribute arrays.
  mtVaAddExtendedAttributes(1, &toggle_, MT_KEY_CALLBACKS, KVUI_VALUE_CHANGED_REASON,
                            +noted, nullptr, 0, 0, 0);
  char chosen[MT_FILE_NAME_SIZE] = "";
  ASSERT_EQ(MT_create_filebox("", "Open Part", filter_, "", chosen, 1, &toggle_), MT_RESPONSE_OK);
  EXPECT_EQ(read_only, 1);
  // A fresh item gets the same call. If the answered box had kept the arrays, this call would be
  // logged as a repeat.
  MT_item_s next{};
  MT_initialize_item(&next);
  next.type = MT_TOGGLE_BUTTON;
  mtVaAddExtendedAttributes(1, &next, MT_KEY_CALLBACKS, KVUI_VALUE_CHANGED_REASON, +noted,
                            nullptr, 0, 0, 0);
  EXPECT_FALSE(logged("Calling mtVaAddExtendedAttributes more than once")) << log();
}

TEST_F(FileBoxPlaybackTest, MalformedLineIsRefusedAndEndsThePlayback) {
  const struct {
    const char *lines;
    const char *error;
  } cases[] = {
      {"FILE_BOX -2 a.prt  *.prt  0 ! no comma after the response\n", "Invalid file box information"},
      {"DIRECTORY_DIALOG -2, /tmp ! another box's line\n", "Missing file box information"},
      {"FILE_BOX -2, a.prt  *.prt  0 ! t\nMESSAGE_BOX -2\n", "Invalid file box information"},
  };
  // Each case overwrites the same bad.macro and starts a new playback from it.
  for (const auto &c : cases) {
    const auto macro = dir_.write("bad.macro", macro_header() + "! heading\n" + c.lines);
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << c.lines;
    char chosen[MT_FILE_NAME_SIZE] = "";
    int read_only = 7;
    const std::size_t shown = boxes_shown();
    // "OK" answers the out-of-sync box, and the dismiss answers the file box the user then gets.
    HL_queue_answer("OK");
    HL_queue_dismiss();
    EXPECT_EQ(open_part(chosen, &read_only), MT_RESPONSE_CANCEL) << c.lines;
    EXPECT_TRUE(out_of_sync_shown(c.error)) << c.lines;
    EXPECT_FALSE(MACRO_isPlayback()) << c.lines;
    EXPECT_EQ(boxes_shown(), shown + 1) << "the user answers the box instead: " << c.lines;
    // The value 7 is untouched, so nothing from the refused line reached the toggle.
    EXPECT_EQ(read_only, 7) << "nothing taken from a refused answer: " << c.lines;
  }
  // The refusal box also names the macro line where playback stopped.
  EXPECT_TRUE(out_of_sync_shown("Error at line number 11. Playback Terminated."));
}

TEST_F(FileBoxPlaybackTest, PlaybackStartsOnlyFromAReadableMacroFileWithAHeader) {
  // A macro the session cannot open by its name is looked for in the
  // default macro folder, made in the temporary directory: the test's own.
  setenv("TMPDIR", dir_.path().c_str(), 1);
  // Only a comment and blank lines, so the file has no header.
  const auto empty = dir_.write("empty.MACRO", "! only a comment\n\n   \n");
  const std::string missing = (dir_.path() / "missing.macro").string();
  const struct {
    std::string name;
    const char *shown; // a line of the refusal box
  } cases[] = {
      {missing, "The macro file specified cannot be opened."},
      {empty.string(), "The macro file specified contains incomplete header information."},
      {dir_.path().string() + "/.macro", "The macro file specified cannot be opened."}, // a directory
  };
  // Made before the loop, so the third case finds a directory where a macro file is expected.
  std::filesystem::create_directory(dir_.path() / ".macro");
  for (const auto &c : cases) {
    const std::size_t shown = HL_ask_shown_boxes().size();
    // Each of the three cases expects one refusal box, so an OK is queued for each.
    if (c.shown != nullptr)
      HL_queue_answer("OK");
    EXPECT_FALSE(MACRO__start_playback(c.name.c_str())) << c.name;
    EXPECT_EQ(HL_ask_shown_boxes().size(), shown + (c.shown != nullptr ? 1 : 0)) << c.name;
    if (c.shown != nullptr) {
      EXPECT_TRUE(out_of_sync_shown(c.shown, "Macro Playback")) << c.name;
    }
    EXPECT_FALSE(MACRO_isPlayback()) << c.name;
  }
}

} // namespace
