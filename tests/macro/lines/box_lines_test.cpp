// The lines of file, directory, message and prompt boxes: what a recording
// writes when the user answers a box, and how a played macro answers the
// box instead of the user.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "macro_header.h"
#include "temp_dir.h"

namespace {

class BoxLinesTest : public SessionTest {
protected:
  // The base setup runs first so the session exists before the headless output is discarded and
  // the UI flag is set for the boxes these tests open.
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
  }

  // Starts playing a macro file of these lines.
  void play(const std::string &lines) {
    // The macro is the fixture's header followed by the given lines. A failed ASSERT only leaves
    // this helper, so the lines are streamed to show which macro would not start.
    const auto macro = dir_.write("box.macro", macro_header() + lines);
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << lines;
  }

  // The filter is a member so that a played FILE_BOX line can overwrite it and the test can read
  // it afterwards. It is reset to "*.prt" on every call, so no case sees the previous case's
  // filter. `chosen` is both the preset name and the box's result.
  int open_part(char (&chosen)[MT_FILE_NAME_SIZE], int count = 0, MT_item_s *items = nullptr) {
    std::strcpy(filter_, "*.prt");
    return MT_create_filebox("", "Open Part", filter_, "", chosen, count, items);
  }

  // The result is copied into the caller's buffer before the attributes are freed. The response is
  // the dialog's own answer, for example MT_RESPONSE_CANCEL when the user dismisses it.
  int choose_folder(char (&result)[MT_FILE_NAME_SIZE]) {
    MT_directory_dialog_s attr;
    MT_init_directory_attributes(&attr, "Folder", "", dir_.path().c_str(), nullptr);
    const int response = MT_create_directory_dialog(&attr);
    std::strcpy(result, attr.result);
    MT_free_directory_attributes(&attr);
    return response;
  }

  // Whether a box with the title was shown whose lines hold `text`.
  static bool box_shown(const std::string &title, const std::string &text) {
    // An empty `text` matches every line, so box_shown(title, "") asks only whether a box with
    // that title showed at least one line. A titled box with no lines never matches.
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      for (const std::string &line : box.lines)
        if (box.title == title && line.find(text) != std::string::npos)
          return true;
    return false;
  }

  // Message boxes and file boxes are counted together. Equal counts before and after a call show
  // that neither kind reached the user while the macro answered.
  std::size_t boxes_shown() const {
    return HL_ask_shown_boxes().size() + HL_ask_shown_file_boxes().size();
  }

  // Holds the macro files and part files written by the tests.
  temp_dir dir_;
  char filter_[MT_FILTER_SIZE] = "";
};

// The name runs from the blank after the comma up to two blanks, then the filter runs up to the
// next two blanks. This lets single blanks, commas and drive letters stay inside a name or filter:
// "C:/my parts/a b.prt  *.prt" gives "C:/my parts/a b.prt" and "*.prt". The -3 case has no name at
// all.
TEST_F(BoxLinesTest, FileBoxLinesPlayBackNamesWithBlanksCommasAndDriveLetters) {
  const struct {
    const char *line;
    int response;
    const char *file;
    const char *filter;
  } cases[] = {
      {"FILE_BOX -2, C:/my parts/a b.prt  *.prt  0 ! Open Part", -2, "C:/my parts/a b.prt", "*.prt"},
      {"FILE_BOX -2, /parts/a, b.prt  *.prt  0 ! Open Part", -2, "/parts/a, b.prt", "*.prt"},
      {"FILE_BOX -2, C:/my parts/a.prt  D:/my filters/*.prt  0 ! Open Part", -2,
       "C:/my parts/a.prt", "D:/my filters/*.prt"},
      {"FILE_BOX -2, /p/x.prt   *.asm  0", -2, "/p/x.prt", "*.asm"},
      {"FILE_BOX -3,    *.prt  0 ! Open Part", -3, "kept", "*.prt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    play(std::string(c.line) + "\n");
    // The preset "kept" shows that a cancelled answer (-3) leaves the caller's name untouched.
    char chosen[MT_FILE_NAME_SIZE] = "kept";
    const std::size_t shown = boxes_shown();
    EXPECT_EQ(open_part(chosen), c.response);
    EXPECT_STREQ(chosen, c.file);
    EXPECT_STREQ(filter_, c.filter);
    EXPECT_EQ(boxes_shown(), shown) << "the macro answered the box";
    // Each case starts its own playback, so the one left running by this case is ended first.
    MACRO_abort_playback();
  }
}

TEST_F(BoxLinesTest, RecordedBoxesWriteTheirLinesAndPlayThemBack) {
  std::filesystem::create_directory(dir_.path() / "parts");
  dir_.write("a b.prt", "a");
  // The toggle starts at 1 so the recording writes SET_VALUE: 1. It is set to 0 before playback,
  // so only the played line can bring it back.
  int read_only = 1;
  MT_item_s toggle;
  MT_initialize_item(&toggle);
  toggle.type = MT_TOGGLE_BUTTON;
  toggle.label = "Read Only";
  toggle.data = &read_only;
  char chosen[MT_FILE_NAME_SIZE] = "";
  // The filter is an absolute path inside the temp directory, so the picked name resolves to the
  // file written there and the recorded line carries full paths.
  std::strcpy(filter_, (dir_.path() / "*.prt").c_str());
  HL_queue_pick("a b.prt");
  HL_queue_accept();
  ASSERT_EQ(MT_create_filebox("", "Open Part", filter_, "", chosen, 1, &toggle), MT_RESPONSE_OK);
  char folder[MT_FILE_NAME_SIZE] = "";
  HL_queue_dismiss();
  ASSERT_EQ(choose_folder(folder), MT_RESPONSE_CANCEL);
  // This is the recorded form: full name, two blanks, filter, two blanks, 0, then the box title
  // after "!".
  const std::string file_line = "FILE_BOX -2, " + (dir_.path() / "a b.prt").string() + "  " +
                                (dir_.path() / "*.prt").string() + "  0 ! Open Part";
  EXPECT_TRUE(logged("&MACRO " + file_line + "\n")) << log();
  EXPECT_TRUE(logged("&MACRO    SET_VALUE: 1 ! FSB item\n"));
  // A cancelled directory dialog has no name, so its line keeps the blanks where the name would
  // be.
  EXPECT_TRUE(logged("&MACRO DIRECTORY_DIALOG -3,    ! Folder\n")) << "two blanks for no name";

  // The macro replays exactly what was recorded: the file box, its toggle value, then the
  // cancelled folder dialog.
  play(file_line + "\n   SET_VALUE: 1 ! FSB item\nDIRECTORY_DIALOG -3,    ! Folder\n");
  read_only = 0;
  chosen[0] = '\0';
  const std::size_t shown = boxes_shown();
  EXPECT_EQ(MT_create_filebox("", "Open Part", filter_, "", chosen, 1, &toggle), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(chosen), (dir_.path() / "a b.prt").string());
  EXPECT_EQ(read_only, 1);
  EXPECT_EQ(choose_folder(folder), MT_RESPONSE_CANCEL);
  EXPECT_STREQ(folder, " ") << "a cancelled directory dialog plays one blank";
  EXPECT_EQ(boxes_shown(), shown);
  // One copy comes from the recording and one from the echo of the played line.
  EXPECT_EQ(logged_times("&MACRO " + file_line + "\n"), 2) << "a played line is written again";
}

// Names holding "!", which starts a line's comment, or double quotes cannot be written as a line.
// Recording shows an error box and writes no FILE_BOX line, but the box still returns the file.
TEST_F(BoxLinesTest, NamesALineCannotKeepAreARecordErrorNotALine) {
  for (const char *name : {"odd ! name.prt", "quoted \"1\".prt"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir_.path() / name).string();
    dir_.write(name, "x");
    char chosen[MT_FILE_NAME_SIZE] = "";
    std::strcpy(filter_, (dir_.path() / "*.prt").c_str());
    HL_queue_pick(name);
    HL_queue_accept();
    // The queued answers are used in order: pick the file, accept the box, then OK the error box
    // that recording raises afterwards.
    HL_queue_answer("OK"); // the "Macro Record Error" box
    ASSERT_EQ(MT_create_filebox("", "Open Part", filter_, "", chosen, 0, nullptr), MT_RESPONSE_OK);
    EXPECT_EQ(std::string(chosen), path) << "the user still gets the file";
    EXPECT_TRUE(box_shown("Macro Record Error", ""));
    EXPECT_FALSE(logged("&MACRO FILE_BOX")) << log();
  }
}

// Each case breaks the expected lines in a different way: a DIRECTORY_DIALOG line in place of a
// file box, no comma after the response, an accepted answer with no name, a MESSAGE_BOX or quoted
// TBR where the item value belongs, and a value that is not a number.
TEST_F(BoxLinesTest, FileBoxLinesOutOfStepEndThePlaybackAndTheUserAnswers) {
  const struct {
    const char *lines;
    const char *error;
  } cases[] = {
      {"DIRECTORY_DIALOG -2, /tmp ! Folder\n", "Missing file box information"},
      {"FILE_BOX -2 a.prt  *.prt  0\n", "Invalid file box information"},
      {"FILE_BOX -2,    *.prt  0\n", "Invalid file box information"},
      {"FILE_BOX -2, a.prt  *.prt  0\nMESSAGE_BOX -2\n", "Invalid file box information"},
      {"FILE_BOX -2, a.prt  *.prt  0\n   TBR \"SET_VALUE: 1\"\n", "Invalid file box information"},
      {"FILE_BOX -2, a.prt  *.prt  0\n   SET_VALUE: many\n", "Invalid file box information"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    play(c.lines);
    // 7 is a sentinel; any played SET_VALUE would change it.
    int value = 7;
    MT_item_s item;
    MT_initialize_item(&item);
    item.type = MT_INTEGER;
    item.data = &value;
    char chosen[MT_FILE_NAME_SIZE] = "";
    // OK clears the out-of-sync box. The dismiss then answers the real file box, which the user
    // now sees, so the call returns cancel.
    HL_queue_answer("OK"); // the "Macro Out Of Sync" box
    HL_queue_dismiss();
    EXPECT_EQ(open_part(chosen, 1, &item), MT_RESPONSE_CANCEL);
    EXPECT_TRUE(logged(c.error));
    EXPECT_FALSE(MACRO_isPlayback());
    EXPECT_EQ(value, 7) << "nothing taken from a refused answer";
  }
}

// The first text goes on the MESSAGE_BOX line and each further text on its own MESSAGE_TEXT line.
// A 200-character text is split into 100 characters on each of the two lines. A text holding a
// newline is split at it and written in the wider "MESSAGE_BOX  -2  " form.
TEST_F(BoxLinesTest, MessageBoxTextsAreWrittenInTheirForms) {
  const std::string long_text(200, 'x');
  const std::string hundred(100, 'x');
  const struct {
    std::vector<const char *> texts;
    std::string expected;
  } cases[] = {
      {{"Cannot add to section", "Curve is not connected"},
       "&MACRO MESSAGE_BOX -2, Cannot add to section\n&MACRO MESSAGE_TEXT  Curve is not connected\n"},
      {{long_text.c_str()},
       "&MACRO MESSAGE_BOX -2 " + hundred + "\n&MACRO MESSAGE_TEXT  " + hundred + "\n"},
      {{"First line\nsecond line"},
       "&MACRO MESSAGE_BOX  -2  First line\n&MACRO MESSAGE_TEXT  second line\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    // The box is shown to the headless user, so each case queues its OK before the call.
    HL_queue_answer("OK");
    mtMessage(ERROR_MB, c.texts.data(), static_cast<int>(c.texts.size()));
    EXPECT_TRUE(logged(c.expected)) << log();
  }
}

TEST_F(BoxLinesTest, PlayedMessageBoxIsAnsweredByTheMacroWithItsTexts) {
  const char *lines[] = {"Replace the part?", "It was changed."};
  play("MESSAGE_BOX -3, Replace the part?\nMESSAGE_TEXT  It was changed.\n"
       "MESSAGE_BOX -2, Replace the part?\n   TBR \"MESSAGE_TEXT\"\n");
  // Each box's loop takes its MESSAGE_BOX line; no answer of the user's is
  // asked for.
  EXPECT_EQ(mtMessage(QUESTION_MB, lines, 2), MT_RESPONSE_CANCEL);
  // The second box takes the -2 line and answers OK, leaving the TBR line unread.
  EXPECT_EQ(mtMessage(QUESTION_MB, lines, 2), MT_RESPONSE_OK);
  std::string next;
  ASSERT_TRUE(MACRO__read_line(&next)) << "a quoted MESSAGE_TEXT is no text line of the box";
  EXPECT_EQ(next, "TBR \"MESSAGE_TEXT\"");

  // A MENU line where a box is expected ends the playback. The queued "Yes" then answers the shown
  // box, and the offending line is logged.
  play("MENU, 0, KV_FILE_OPEN ! main\n");
  HL_queue_answer("Yes");
  EXPECT_EQ(mtMessage(QUESTION_MB, lines, 2), MT_RESPONSE_OK) << "the user answers instead";
  EXPECT_TRUE(logged("Macro line is: MENU, 0, KV_FILE_OPEN")) << log();
  EXPECT_FALSE(MACRO_isPlayback());
}

TEST_F(BoxLinesTest, PromptEntriesPlayBackAndTheirCountMustMatch) {
  const char *labels[] = {"Name", "Description", "Owner"};
  char **answers = nullptr;
  // The count after the response (2) must equal the number of labels the caller passes. The
  // PROMPT_TEXT lines come first, then one PROMPT_ENTRY per answer, in order.
  play("PROMPT_DIALOG -2 2\nPROMPT_TEXT Name\nPROMPT_TEXT Description\n"
       "PROMPT_ENTRY SHELF\nPROMPT_ENTRY Bracket for the shelf\n");
  const std::size_t shown = boxes_shown();
  ASSERT_EQ(MT_create_prompt_dialog("Rename", labels, 2, nullptr, 40, &answers), MT_RESPONSE_OK);
  ASSERT_NE(answers, nullptr);
  EXPECT_STREQ(answers[0], "SHELF");
  EXPECT_STREQ(answers[1], "Bracket for the shelf");
  EXPECT_EQ(boxes_shown(), shown);
  // The answers are freed with the same count the dialog was called with.
  MT_delete_prompt_string(2, answers);
  answers = nullptr;

  play("PROMPT_DIALOG -2 2\nPROMPT_TEXT Name\nPROMPT_TEXT Description\n"
       "PROMPT_ENTRY SHELF\nPROMPT_ENTRY Bracket\n");
  HL_queue_answer("OK"); // the "Macro Out Of Sync" box
  HL_queue_answer("Cancel");
  // Two entries were recorded but three labels are asked for, so playback stops and the user
  // cancels the shown prompt.
  EXPECT_EQ(MT_create_prompt_dialog("Rename", labels, 3, nullptr, 40, &answers), MT_RESPONSE_CANCEL);
  EXPECT_TRUE(box_shown("Macro Out Of Sync", "Number of entries recorded (2) does not correspond"));
  EXPECT_FALSE(MACRO_isPlayback());

  play("PROMPT_DIALOG -2 1\nPROMPT_TEXT Name\nPROMPT_ENTRY A name longer than five\n");
  HL_queue_answer("OK"); // the "Macro Out Of Sync" box
  HL_queue_answer("Cancel");
  // "A name longer than five" exceeds the width of 5.
  EXPECT_EQ(MT_create_prompt_dialog("Rename", labels, 1, nullptr, 5, &answers), MT_RESPONSE_CANCEL)
      << "an entry longer than the prompt takes is refused, not cut";
  EXPECT_FALSE(MACRO_isPlayback());
}

TEST_F(BoxLinesTest, GenericBoxAndWorkLayerLines) {
  // A generic box is written as MESSAGE_GENERAL, its kind, then its text. The work layer name is
  // written in quotes.
  MACRO_rec_generic_box("Layer 12 is empty", "LAYER_CHECK");
  MACRO_record_work_layer("Sketch A");
  EXPECT_TRUE(logged("&MACRO MESSAGE_GENERAL LAYER_CHECK Layer 12 is empty\n"));
  EXPECT_TRUE(logged("&MACRO WORK_LAYER \"Sketch A\"\n"));

  char message[64] = "";
  // With no playback running, no line is read and false is returned.
  EXPECT_FALSE(MACRO_pb_generic_box(message, sizeof message, "LAYER_CHECK")) << "no playback";
  play("MESSAGE_GENERAL LAYER_CHECK Layer 12 is empty\nMESSAGE_GENERAL OTHER text\n");
  // The first line's kind matches, so its text after the kind is copied into `message`.
  EXPECT_TRUE(MACRO_pb_generic_box(message, sizeof message, "LAYER_CHECK"));
  EXPECT_STREQ(message, "Layer 12 is empty");
  HL_queue_answer("OK"); // the "Macro Out Of Sync" box
  // The next line has kind OTHER, so the out-of-sync box is shown and false is returned. The log
  // names the expected form.
  EXPECT_FALSE(MACRO_pb_generic_box(message, sizeof message, "LAYER_CHECK"));
  EXPECT_TRUE(logged("Missing information for message dialog."));
  EXPECT_TRUE(logged("MESSAGE_GENERAL LAYER_CHECK <detail>"));
}

TEST_F(BoxLinesTest, FunctionsAMacroCannotKeepAskTheUser) {
  // With a macro active, a warning box is shown. Answering OK returns true and lets playback go
  // on. Answering "Stop Playback" ends the playback and returns false. With no macro active, false
  // is returned without a box.
  EXPECT_FALSE(MACRO_cancel_if_active()) << "neither recording nor playing";
  play("MESSAGE_BOX -2\nMESSAGE_BOX -2\n");
  HL_queue_answer("OK");
  EXPECT_TRUE(MACRO_cancel_if_active());
  EXPECT_EQ(HL_ask_shown_boxes().back().title, "Macro Playback Warning");
  EXPECT_TRUE(MACRO_isPlayback());
  HL_queue_answer("Stop Playback");
  EXPECT_FALSE(MACRO_cancel_if_active());
  EXPECT_FALSE(MACRO_isPlayback());
}

} // namespace
