// Macro files of versions 1.0 and 1.1 played as a user plays them: they are
// translated to the newer line syntax first, the translation is read
// instead of the file, and a copy of it is saved when the user asked to
// keep translations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/files/fm.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/loop/macro_loop_internal.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include <kvui/macro_settings.h>

namespace {

// Fixture for playing macro files of older versions: translated copies go to a private directory,
// saved_dir_, and the count of open file-manager units taken at setup lets each test check that
// translating left no buffer open.
class MacroTranslation : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    // Copies are written to the directory named by KVII_TMP_DIR, so pointing it at saved_dir_
    // means saved_copies() sees only this test's copies.
    setenv("KVII_TMP_DIR", saved_dir_.path().c_str(), 1);
    // Taken after the base setup, so units opened there are not charged to the test.
    units_before_ = FM_ask_unit_count();
  }
  void TearDown() override {
    // Closes any macro files a test left on the player's stack, including after a failed
    // assertion, before the base fixture tears down.
    MACRO__reset_file_stack();
    unsetenv("KVII_TMP_DIR");
    MacroTest::TearDown();
  }

  static std::string text_of(const std::filesystem::path &path) {
    // Read in binary, so carriage returns and NUL characters reach the comparisons unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The translation's line of when it was made, as the expected files
  // write it.
  static std::string without_time(const std::string &text) {
    std::istringstream in(text);
    std::string out, line;
    const std::string translated = "Translated from Version ";
    while (std::getline(in, line)) {
      // A line such as "Translated from Version 1.10 to Version 2.90 on X" is cut at its first "
      // on " and becomes "Translated from Version 1.10 to Version 2.90 on <time>"; every other
      // line is copied as it is, and each line, the last one included, ends with a newline.
      if (line.starts_with(translated) && line.find(" on ") != std::string::npos)
        line = line.substr(0, line.find(" on ")) + " on <time>";
      out += line + "\n";
    }
    return out;
  }

  // The saved copies in the temporary directory.
  std::vector<std::filesystem::path> saved_copies() const {
    std::vector<std::filesystem::path> found;
    // The order of directory_iterator is unspecified, so callers use the list only when it is
    // empty or holds exactly one copy.
    for (const auto &entry : std::filesystem::directory_iterator(saved_dir_.path()))
      found.push_back(entry.path());
    return found;
  }

  // Opens the file for playback as the player does; whether it was taken.
  static bool open_played(const std::string &path) {
    // The buffer is zeroed and snprintf cuts a longer path to FM_MAX_SPEC characters, so the name
    // handed to the player always ends in a NUL.
    char name[FM_MAX_SPEC + 1] = {};
    std::snprintf(name, sizeof name, "%s", path.c_str());
    return MACRO__open_file(name, MACRO_KIND_MACRO, true);
  }

  // Translates a 1.1 file of these body lines with the copy kept: the
  // copy's lines after the header.
  std::string translated_body(const std::string &body) {
    // With copies kept, the translation can be read back from disk, because closing the played
    // file leaves its copy behind.
    MACRO_set_save_translated_file(true);
    const std::string path = write("body.macro", header("Macro Version 1.10") + body);
    EXPECT_TRUE(open_played(path)) << body;
    MACRO__reset_file_stack();
    const std::vector<std::filesystem::path> copies = saved_copies();
    // Any other count returns a text that no expected body equals, so the caller's comparison
    // fails and shows it.
    if (copies.size() != 1)
      return "no single copy";
    const std::string text = text_of(copies.front());
    // Removed so that the next call, often the next case of a loop, again finds exactly one copy.
    std::filesystem::remove(copies.front());
    const std::string end = "*****************\n";
    // The body starts after the first row of asterisks; if there is none, the whole copy is
    // returned.
    const std::size_t at = text.find(end);
    return at == std::string::npos ? text : text.substr(at + end.size());
  }

  temp_dir saved_dir_;
  int units_before_ = 0;
};

TEST_F(MacroTranslation, EachExampleTranslatesToItsExpectedLines) {
  // Each example macro here sits next to a ".translated" file holding its expected copy.
  const std::filesystem::path older = std::filesystem::path(KVUI_EXAMPLES_DIR) / "macros" / "older";
  MACRO_set_save_translated_file(true);
  for (const char *name : {"dialogs-1.1", "select-1.0"}) {
    const std::string macro = (older / (std::string(name) + ".macro")).string();
    ASSERT_TRUE(open_played(macro)) << name;
    const MACRO_file_s *file = MACRO__ask_top_file();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->translated, 1) << name;
    // A version of 2.9 shows that the header was read from the translation rather than from the
    // 1.x file.
    EXPECT_DOUBLE_EQ(file->version, 2.9) << "the header was read again from the translation: " << name;
    EXPECT_STREQ(MACRO_get_filename(), file->translated_path) << "error texts name the kept copy";
    const std::vector<std::filesystem::path> copies = saved_copies();
    ASSERT_EQ(copies.size(), 1u) << name;
    // The time the copy was made differs on each run, so it is masked before the comparison.
    EXPECT_EQ(without_time(text_of(copies.front())), text_of(older / (std::string(name) + ".translated")))
        << name;
    EXPECT_EQ(copies.front().string(), file->translated_path);
    // rfind(prefix, 0) == 0 means the file name starts with the prefix: "dialogs-1.1" gives
    // "dialogs-1_" and "select-1.0" gives "select-1_".
    EXPECT_EQ(copies.front().filename().string().rfind(std::string(name).substr(0, std::string(name).find('.')) + "_", 0), 0u)
        << "named after the file up to its first dot: " << copies.front();
    EXPECT_TRUE(logged("### Translated: " + macro));
    EXPECT_TRUE(logged("### To: " + copies.front().string()));
    // Closing and removing here keeps the next example's check of exactly one copy true.
    MACRO__reset_file_stack();
    std::filesystem::remove(copies.front());
  }
  EXPECT_EQ(FM_ask_unit_count(), units_before_) << "no buffer is left open";
}

TEST_F(MacroTranslation, PlaybackReadsTheTranslationWithoutACopy) {
  const std::string path =
      write("plain.macro", header("Macro Version 1.10") + "  MENU, 0, HOST_TOOLS_SHELL ! HOST_MAIN Say Hello\n");
  // The keep-copies setting is never switched on in this test, so the player reads a translation
  // that is never saved as a copy.
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  EXPECT_TRUE(saved_copies().empty()) << "no copy unless the user keeps them";
  std::string line;
  ASSERT_NE(MACRO__peek_line(&line, nullptr), 0);
  // The two leading blanks and the text from "!" on are absent, while the blank before "!" stays.
  EXPECT_EQ(line, "MENU, 0, HOST_TOOLS_SHELL ") << "read from the translation, its blanks gone";
  // With no copy, error texts name the played file.
  EXPECT_STREQ(MACRO_get_filename(), path.c_str());
  MACRO_abort_playback();
  EXPECT_EQ(FM_ask_unit_count(), units_before_);
}

TEST_F(MacroTranslation, OldLinesTakeTheNewerForms) {
  const struct {
    const char *old_lines;
    const char *newer_lines;
  } cases[] = {
      // Dialog records.
      {"DIALOG BEGIN ! Blend\n", "DIALOG_BEGIN  \" Blend\"\n"},
      {"DIALOG BEGIN\n", "DIALOG_BEGIN  \"  \"\n"},
      {"DIALOG -2, 0 ! Information\n", "DIALOG_BEGIN \" \" ! Information\nDIALOG_END -2, 0 ! Information\n"},
      {"gtChamfer BEGIN\n", "DIALOG_BEGIN \"gtChamfer\"\n"},
      {"gtMessage -2 ! Saved\n", "DIALOG_BEGIN \"gtMessage\" ! Saved\nDIALOG_END -2 ! Saved\n"},
      {"END -3 ! Cancel\n", "DIALOG_END -3 ! Cancel\n"},
      // Item lines after APPLY and after a dialog's end, list lines kept in order.
      {"APPLY -2\nITEM 0 (1) = 5\nPOSITION = 1 \"A\"\nITEM 1 (2) = 6\nMENU, 0, A\n",
       "APPLY -2\nAPP_ITEM 0 (1 UNKN) = 5\nPOSITION = 1 \"A\"\nAPP_ITEM 1 (2 UNKN) = 6\nMENU, 0, A\n"},
      {"END -2\nITEM 0 (1) = 5\nSELECTION BOX = \"A\"\n", "END_ITEM 0 (1 UNKN) = 5\nSELECTION BOX = \"A\"\nDIALOG_END -2\n"},
      // Old values, and the lines of a file box left as they are.
      {"SET_VALUE  7\n", "ASK_ITEM = 7\n"},
      {"FILE_BOX -2\nSET_VALUE  \"a.prt\"\nNAME a.prt\nSET_VALUE  1\n",
       "FILE_BOX -2\nSET_VALUE  \"a.prt\"\nNAME a.prt\nASK_ITEM = 1\n"},
      // Item lines after a dialog's begin go in front of it; old EVENT lines name their event.
      {"DIALOG BEGIN ! Blend\nSET_VALUE  5\nPOSITION  = 1 \"A\"\nEVENT 3, -2, 0, 0 ! Radius\n",
       "ASK_ITEM = 5\nPOSITION  = 1 \"A\"\nDIALOG_BEGIN  \" Blend\"\nEVENT VALUE_CHANGED -2, 0, 0 ! Radius\n"},
      {"EVENT 0, -2, 1\nEVENT 1, -2, 1\nEVENT 2, -2, 1\nCURSOR_EVENT 1, 2\n",
       "EVENT ACTIVATE -2, 1\nEVENT DEFAULT_ACTION -2, 1\nEVENT DRAG -2, 1\nCURSOR_EVENT 1, 2\n"},
      {"DIALOG BEGIN ! EVENT Log\nEND -2\n", "DIALOG_BEGIN  \" EVENT Log\"\nDIALOG_END -2\n"},
      // The items of the newer class selection.
      {"DIALOG BEGIN ! Mirror Sketch\nEVENT 3, -5, 11, 4\nSET_VALUE  4\nEND -2\nITEM 10 (1) = 1\nITEM 11 (1) = 4\n",
       "DIALOG_BEGIN  \" Mirror Sketch\"\nEVENT VALUE_CHANGED -5, 10, 4\nASK_ITEM = 4\n"
       "END_ITEM 10 (1 UNKN) = -1  ! Blo\nDIALOG_END -2\n"},
  };
  // Each case is translated alone, so its expected text is exactly the copy's body. ITEM lines
  // after END are moved in front of DIALOG_END, and item lines after DIALOG BEGIN are moved in
  // front of DIALOG_BEGIN.
  for (const auto &c : cases)
    EXPECT_EQ(translated_body(c.old_lines), c.newer_lines) << c.old_lines;
}

TEST_F(MacroTranslation, TheHeaderNamesTheVersionItWasTranslatedFrom) {
  MACRO_set_save_translated_file(true);
  const std::string path = write("v.macro", header("Macro Version 1.10") + "MENU, 0, A\n");
  ASSERT_TRUE(open_played(path));
  ASSERT_EQ(saved_copies().size(), 1u);
  const std::string text = text_of(saved_copies().front());
  // The version line of the copy becomes 2.90 and is followed at once by the line that names both
  // versions.
  EXPECT_NE(text.find("\nMacro Version 2.90\nTranslated from Version 1.10 to Version 2.90 on "), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nSelection Parameters 0 0 0.000000 0 0\n"), std::string::npos)
      << "the collect-all value is appended";
}

TEST_F(MacroTranslation, WhatCannotBeTranslatedIsRefusedWholeAndNamed) {
  // At 600 characters, the line is longer than the 542 that a translated line may hold.
  const std::string long_line(600, 'x');
  std::string many_items = "DIALOG BEGIN ! Blend\n";
  // 102 SET_VALUE lines are one more than the 101 allowed after one DIALOG_BEGIN.
  for (int i = 0; i < 102; ++i)
    many_items += "SET_VALUE  " + std::to_string(i) + "\n";
  std::string many_entries = "DIALOG BEGIN ! Select by Type\nEND -2\n";
  // 51 entries are one more than the 50 allowed in a select-by dialog.
  for (int i = 0; i < 51; ++i)
    many_entries += "ITEM " + std::to_string(i) + " (1) = 1  ! Kind" + std::to_string(i) + "\n";
  std::string body_entries = "DIALOG BEGIN ! Select by Type\nEND -2\n";
  // Fifty entries labelled Body are refused with the same text, while fifty labelled Kind pass in
  // ADialogAtTheTranslatorsLimitsIsTranslatedWhole.
  for (int i = 0; i < 50; ++i)
    body_entries += "ITEM " + std::to_string(i) + " (1) = 1  ! Body" + std::to_string(i) + "\n";
  const struct {
    std::string body;
    const char *logged; // names the line
  } cases[] = {
      {"EVENT 7, -2, 0\n", "(\"EVENT 7, -2, 0\"): an EVENT line whose event number is not 0 to 3"},
      {"EVENT -1, -2, 0\n", "an EVENT line whose event number is not 0 to 3"},
      {"EVENT 99999999999, -2, 0\n", "does not read as a keyword, an event number and a value"},
      {"EVENT 1 -2\n", "does not read as a keyword, an event number and a value"},
      {"APPLY -2\nITEM 0 = 5\n", "(\"ITEM 0 = 5\"): an item line without \")\""},
      {many_items, "more than 101 item lines follow one DIALOG_BEGIN line"},
      {many_entries, "a select-by dialog with more than 50 entries"},
      {body_entries, "a select-by dialog with more than 50 entries"},
      {"DIALOG BEGIN ! Select by Color\nEVENT 3, -8, 0, 1\n", "the dialog has no DIALOG_END line"},
      {"DIALOG BEGIN ! Class Selection\nEVENT 3, -5, 10, 0\nMENU, 0, A\n",
       "an ASK_ITEM line must follow the class-selection EVENT line"},
      {long_line + "\n", "longer than the 542 characters of a translated line"},
      {std::string("MENU, 0, A\0B\n", 13), "a character no macro line may hold"},
  };
  // Copies are kept, so the check at the end of each case shows that a refused translation saves
  // no partial copy.
  MACRO_set_save_translated_file(true);
  for (const auto &c : cases) {
    const std::string path = write("bad.macro", header("Macro Version 1.10") + c.body);
    // Answers the "Macro Playback" box that the refusal shows.
    HL_queue_answer("OK");
    if (open_played(path)) {
      ADD_FAILURE() << "translated: " << c.body;
      // A file that was wrongly taken is closed, so the counts checked below start clean for the
      // next case.
      MACRO__reset_file_stack();
    }
    EXPECT_TRUE(box_shown("Macro Playback", "The macro failed to translate to the current version.")) << c.body;
    EXPECT_TRUE(logged("Macro translation failed in ")) << c.body;
    EXPECT_TRUE(logged(c.logged)) << c.body << log();
    // A refused file does not stay on the player's stack.
    EXPECT_EQ(MACRO__ask_file_count(), 0);
    EXPECT_EQ(FM_ask_unit_count(), units_before_) << "no buffer is left open: " << c.body;
    EXPECT_TRUE(saved_copies().empty()) << c.body;
  }
}

// With 50 entries and 101 SET_VALUE lines, the dialogs sit one below each count the translator
// refuses.
TEST_F(MacroTranslation, ADialogAtTheTranslatorsLimitsIsTranslatedWhole) {
  std::string body = "DIALOG BEGIN ! Select by Type\nEVENT 3, -6, 0, 1\nEND -2\n";
  for (int i = 0; i < 50; ++i)
    body += "ITEM " + std::to_string(i) + " (1) = 1  ! Kind" + std::to_string(i) + "\n";
  body += "DIALOG BEGIN ! Blend\n";
  for (int i = 0; i < 101; ++i)
    body += "SET_VALUE  " + std::to_string(i) + "\n";
  body += "END -2\n";
  const std::string newer = translated_body(body);
  EXPECT_NE(newer.find("ASK_ITEM = 50\n"), std::string::npos);
  EXPECT_NE(newer.find("   POSITION  = 0 \"Kind49\"\nOK -6  ! OK Button Pressed\n"), std::string::npos);
  // The last of the 101 values goes in front of DIALOG_BEGIN, like every item line that follows a
  // dialog's begin.
  EXPECT_NE(newer.find("ASK_ITEM = 100\nDIALOG_BEGIN  \" Blend\"\nDIALOG_END -2\n"), std::string::npos) << newer;
}

TEST_F(MacroTranslation, ACopyThatCannotBeSavedDoesNotStopThePlayback) {
  MACRO_set_save_translated_file(true);
  const std::string not_a_directory = write("plain-file", "x");
  // A plain file in place of the directory makes the copy impossible to save, while the
  // translation itself still succeeds.
  setenv("KVII_TMP_DIR", not_a_directory.c_str(), 1);
  const std::string path = write("v.macro", header("Macro Version 1.10") + "MENU, 0, A\n");
  ASSERT_TRUE(open_played(path));
  EXPECT_TRUE(logged("Unable to save the translated file"));
  // An empty translated_path marks a translation that has no saved copy.
  EXPECT_EQ(MACRO__ask_top_file()->translated_path[0], '\0');
  EXPECT_STREQ(MACRO_get_filename(), path.c_str()) << "error texts name the played file";
}

TEST_F(MacroTranslation, ANestedOldHeaderInASystemLogIsRefusedAndTheLogPlaysOn) {
  std::string log_text;
  // Each line carries the "&MACRO " prefix of a system log; the KEY_PLAYBACK record is followed by
  // an inner 1.10 header that needs translating.
  for (const char *line : {"Macro Version 7.50", "Part Name Display Style: FILE_NAME", "******",
                           "KEY_PLAYBACK ! Macro Playback", "*****************", "Macro Version 1.10",
                           "Selection Parameters 0 0 0.000000 0", "Display Parameters 1 2 3 4 5 6 7",
                           "*****************", "MENU, 0, INNER"})
    log_text += std::string("&MACRO ") + line + "\n";
  ASSERT_TRUE(MACRO__start_playback(write("nested.syslog", log_text).c_str()));
  // Playing this row opens the macro that the record names, which here is the nested old header.
  const MACRO_keyword_row_s *row = MACRO__find_keyword_row("KEY_PLAYBACK ! Macro Playback");
  ASSERT_NE(row, nullptr);
  // A zeroed record is enough for the row to play, because the row reads its lines from the open
  // log.
  MACRO_event_dispatch_s record{};
  HL_queue_answer("OK");
  row->play(&record);
  EXPECT_TRUE(box_shown("Macro Playback", "The macro failed to translate to the current version."));
  // Only the translation is refused, so the system log stays the one file on the stack and can go
  // on playing.
  EXPECT_EQ(MACRO__ask_file_count(), 1) << "the log's own record stays";
  std::string line;
  ASSERT_NE(MACRO__peek_line(&line, nullptr), 0) << "the log's file is still open";
  MACRO_abort_playback();
  // Aborting closes the log, so every unit opened during the test is closed again.
  EXPECT_EQ(FM_ask_unit_count(), units_before_);
}

} // namespace
