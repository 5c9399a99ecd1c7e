// Reading toolbar files: the keyword table, the faults a user is shown with
// file and line, values and their comments, dropdowns, and what a written
// definition reads back into.
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "basesvc/errors/error.h"
#include "headless/headless_files.h"
#include "hostile_files.h"
#include "toolbar_files_fixture.h"
#include <kvui/mt_toolbar.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

constexpr const char *HEAD = "TITLE T\nVERSION 170\n";

std::string nested_dropdowns(int depth) {
  std::string text = HEAD;
  for (int i = 0; i < depth; ++i)
    text += "BEGIN_DROPDOWN D" + std::to_string(i) + "\nBUTTON B" + std::to_string(i) + "\n";
  for (int i = 0; i < depth; ++i)
    text += "END_DROPDOWN\n";
  return text;
}

// Each case is a faulty file with the line and the start of the message its syntax box must show;
// a good toolbar is loaded first to prove the failures leave the list alone.
TEST_F(ToolbarFilesTest, AFaultyFileIsShownWithItsLineAndLoadsNothing) {
  const struct {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"VERSION 170\n", 1, "Found an unexpected keyword \"VERSION\".\nExpecting TITLE"},
      {"TITLE\nVERSION 170\n", 1, "No text supplied after keyword TITLE."},
      {"TITLE T\nVERSION 159\nBUTTON B\n", 2, "Unexpected value \"159\" for keyword VERSION. Assuming Version 170"},
      {"TITLE T\nVERSION 171\nBUTTON B\n", 2, "Unexpected value \"171\" for keyword VERSION. Assuming Version 170"},
      {"TITLE T\nVERSION\n", 2, "No text supplied after keyword VERSION. Assuming Version 170"},
      {std::string(HEAD) + "BUTTONX B\n", 3, "Found an unexpected keyword \"BUTTONX\"."},
      {std::string(HEAD) + "BUTTON B\nLABELS L\n", 4, "Found an unexpected keyword \"LABELS\"."},
      {std::string(HEAD) + "SEPARATOR\n", 3, "Found an unexpected keyword \"SEPARATOR\".\nExpecting DOCK\nor RELOAD"},
      {std::string(HEAD) + "BUTTON " + std::string(129, 'A') + "\n", 3, "Line longer than 135 characters."},
      {std::string(HEAD) + "BUTTON\n", 3, "No text supplied after keyword BUTTON."},
      {std::string(HEAD) + "BUTTON B\nLABEL L\nACTION\n", 5, "No text supplied after keyword ACTION."},
      {std::string(HEAD) + "BUTTON B\nON\n", 4, "No text supplied after keyword ON."},
      {std::string(HEAD) + "BEGIN_DROPDOWN D\nLABEL L\nACTION a.macro\n", 5, "Keyword ACTION has no item to act on."},
      {std::string(HEAD) + "BEGIN_DROPDOWN D\nCOLUMN_DROPDOWN 2\nHIDE\n", 5, "Keyword HIDE has no item to act on."},
      {std::string(HEAD) + "BUTTON B\nLABEL L\nCOLUMN_DROPDOWN 2\n", 5, "Keyword COLUMN_DROPDOWN has no item to act on."},
      {std::string(HEAD) + "EDIT NO_SUCH_CONTROL\n", 3, "Edit control <NO_SUCH_CONTROL> is unknown."},
      {nested_dropdowns(17), 35, "Dropdowns nest more than 16 deep."},
  };
  // Loaded before the faulty files, so the list should still hold exactly this one toolbar
  // afterwards.
  TBR__toolbar_s *kept = load("kept.tbr", std::string(HEAD) + "BUTTON KEPT\n");
  ASSERT_NE(kept, nullptr);
  // One box is expected per case, so show_boxes is given the case count before the loop.
  show_boxes(static_cast<int>(std::size(cases)));
  int index = 0;
  for (const auto &c : cases) {
    // Each case gets its own file, and index counts cases, so after case n exactly n boxes have
    // been shown.
    const std::string path = write("bad" + std::to_string(index++) + ".tbr", c.text);
    EXPECT_EQ(TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL), nullptr) << c.message;
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(index)) << c.message;
    const HL_box_state_s &box = boxes.back();
    EXPECT_EQ(box.title, "Toolbar Syntax Error");
    // A syntax box is heading, path, blank line and then the message, which may run over several
    // lines from index 3 on.
    ASSERT_GE(box.lines.size(), 4u) << c.message;
    EXPECT_EQ(box.lines[0], "Syntax error at line " + std::to_string(c.line) + " in file") << c.message;
    EXPECT_EQ(box.lines[1], path);
    // The message lines are joined with newlines so multi-line expectations such as "Expecting
    // DOCK\nor RELOAD" compare as one string.
    std::string message = box.lines[3];
    for (std::size_t i = 4; i < box.lines.size(); ++i)
      message += "\n" + box.lines[i];
    // rfind at position 0 returning 0 means the shown message starts with the expected text; more
    // may follow it.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
  EXPECT_EQ(loaded_count(), 1) << "no faulty file entered the list";
  EXPECT_EQ(TBR__ask_manager_list()->tool_list[0], kept);
  // Reading the same text again describes exactly as the kept toolbar does, so nothing in the
  // failed reads changed how files are read.
  EXPECT_EQ(described(kept), described(load("again.tbr", std::string(HEAD) + "BUTTON KEPT\n")));
}

// The message of the last syntax box shown, its line and the message.
std::pair<std::string, std::string> last_syntax_error() {
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  // A box with fewer than four lines is not a syntax box; the empty pair returned then matches no
  // expected pair.
  if (boxes.empty() || boxes.back().lines.size() < 4)
    return {};
  return {boxes.back().lines[0], boxes.back().lines[3]};
}

// A toolbar file of `count` dropdowns: the file's own toolbar and `count`
// dropdown bars for the list.
std::string dropdowns_file(int count) {
  std::string text = HEAD;
  for (int i = 0; i < count; ++i)
    text += "BEGIN_DROPDOWN D" + std::to_string(i) + "\nBUTTON B" + std::to_string(i) + "\nEND_DROPDOWN\n";
  return text;
}

// The list count goes past the largest 16-bit value and a file whose toolbars would pass
// TBR__MAX_LOADED_TOOLBARS is refused whole.
TEST_F(ToolbarFilesTest, TheListCountsPastSixteenBitsAndRefusesAFileItCannotHold) {
  // Definitions made in code fill the list cheaply.
  const auto fill_to = [](int count) {
    for (int i = loaded_count(); i < count; ++i)
      TBR__add_toolbar(TBR__new_toolbar(("made" + std::to_string(i)).c_str()));
  };
  // Filling to 32767 - 5 = 32762 and then loading a file of 10 dropdowns adds 11 entries (its own
  // toolbar and ten bars), giving 32773, which is 32767 + 6.
  fill_to(std::numeric_limits<std::int16_t>::max() - 5);
  TBR__toolbar_s *past = load("past.tbr", dropdowns_file(10));
  ASSERT_NE(past, nullptr);
  EXPECT_EQ(loaded_count(), std::numeric_limits<std::int16_t>::max() + 6);
  EXPECT_EQ(TBR__find_toolbar_by_file_part("past"), past);

  fill_to(TBR__MAX_LOADED_TOOLBARS - 2);
  show_boxes(1);
  EXPECT_EQ(load("refused.tbr", dropdowns_file(2)), nullptr);
  EXPECT_EQ(last_syntax_error(), std::make_pair(std::string("Syntax error at line 6 in file"),
                                                std::string("More than 100000 toolbars would be loaded.")))
      << "the second dropdown's bar would pass the list";
  EXPECT_EQ(loaded_count(), TBR__MAX_LOADED_TOOLBARS - 2) << "the loaded toolbars are left as they were";
  // The last entry is still the last toolbar made in code, so the refused file left no partial
  // entries behind.
  EXPECT_EQ(TBR__ask_manager_list()->tool_list[loaded_count() - 1]->file_name, "made" + std::to_string(loaded_count() - 1));
  // A file of one dropdown needs exactly the two places left and fills the list to its limit.
  TBR__toolbar_s *fits = load("fits.tbr", dropdowns_file(1));
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(loaded_count(), TBR__MAX_LOADED_TOOLBARS);
  // The reload succeeds at the limit because the replaced toolbars free their places first, so the
  // count stays at the maximum.
  EXPECT_TRUE(TBR__reload_toolbar(fits)) << "a reload takes the places of the toolbars it replaces";
  EXPECT_EQ(loaded_count(), TBR__MAX_LOADED_TOOLBARS);
  // The very large list is emptied here rather than left for later set-up.
  TBR__unload_all_toolbars();
}

// With outer = TBR__MAX_FILE_ITEMS / 2, the outer buttons are items 1..outer, the dropdown is item
// outer + 1, and the buttons inside make the last one item TBR__MAX_FILE_ITEMS + 1, on line
// TBR__MAX_FILE_ITEMS + 3.
TEST_F(ToolbarFilesTest, AFileOfMoreItemsThanTheLimitIsRefusedAtTheItemPastIt) {
  // Half the items at the outer level, the rest in a dropdown's bar.
  std::string text = HEAD;
  const int outer = TBR__MAX_FILE_ITEMS / 2;
  for (int i = 0; i < outer; ++i)
    text += "BUTTON B" + std::to_string(i) + "\n";
  text += "BEGIN_DROPDOWN D\n";
  for (int i = outer + 1; i <= TBR__MAX_FILE_ITEMS; ++i)
    text += "BUTTON B" + std::to_string(i) + "\n";
  text += "SEPARATOR\nEND_DROPDOWN\n";
  show_boxes(1);
  // The refusal comes at the last button, before the SEPARATOR and END_DROPDOWN are ever read.
  EXPECT_EQ(load("many.tbr", text), nullptr);
  EXPECT_EQ(last_syntax_error(),
            std::make_pair("Syntax error at line " + std::to_string(TBR__MAX_FILE_ITEMS + 3) + " in file",
                           std::string("More than 100000 items in one toolbar file.")));
  EXPECT_EQ(loaded_count(), 0);
}

// Sixteen levels is the deepest nesting read, and VERSION 160 is read as well as 170, while 159
// and 171 fail in the faulty-file test.
TEST_F(ToolbarFilesTest, SixteenNestedDropdownsAndBothVersionBoundsAreRead) {
  for (const std::string &text : {nested_dropdowns(16), std::string("TITLE T\nVERSION 160\nBUTTON B\n")})
    EXPECT_NE(load("good.tbr", text), nullptr) << text;
  // The nested file adds its own toolbar and the first dropdown's bar, and the version file adds
  // one more: 2 + 1 = 3.
  EXPECT_EQ(loaded_count(), 3) << "a dropdown's bar keeps only its buttons, so only the first sub-toolbar stays";
}

// Each variant must describe exactly as the plain file does: CR LF ends, no final newline, comment
// and blank lines, extra words after a value, a trailing "!" comment, a NUL that hides the rest of
// its line, and an unmatched END_DROPDOWN after which reading stops.
TEST_F(ToolbarFilesTest, LineEndsCommentsAndStrayBytesGiveTheSameDefinition) {
  const std::string plain = "TITLE Tools\nVERSION 170\nDOCK LEFT\nBUTTON OPEN\nLABEL Open file\nBITMAP open\n";
  const std::vector<std::string> expected = described(load("plain.tbr", plain));
  const std::string variants[] = {
      "TITLE Tools\r\nVERSION 170\r\nDOCK LEFT\r\nBUTTON OPEN\r\nLABEL Open file\r\nBITMAP open\r\n",
      "TITLE Tools\nVERSION 170\nDOCK LEFT\nBUTTON OPEN\nLABEL Open file\nBITMAP open",
      "! a comment\n   ! an indented comment\nTITLE Tools ! the title\n\n \nX\nVERSION 170\n"
      "DOCK LEFT  RIGHT\nBUTTON OPEN\nLABEL   Open file   !and no more\nBITMAP open\n",
      std::string("TITLE Tools\nVERSION 170\nDOCK LEFT\nBUTTON OPEN\nLABEL Open file") + '\0' +
          "ignored\nBITMAP open\n",
      "TITLE Tools\nVERSION 170\nDOCK LEFT\nBUTTON OPEN\nLABEL Open file\nBITMAP open\nEND_DROPDOWN\nBUTTON "
      "NEVER_READ\n",
  };
  for (const std::string &text : variants)
    EXPECT_EQ(described(load("variant.tbr", text)), expected) << text;
  EXPECT_TRUE(logged("END_DROPDOWN at line 7")) << "the lines left unread are logged";
  EXPECT_TRUE(logged("nothing read from line 8 on"));
}

// Both $NAME and ${NAME} are expanded; an unknown DOCK side leaves no dock and no dock-given flag,
// and an unknown BITMAP qualifier sets no bitmap flag.
TEST_F(ToolbarFilesTest, KeywordValuesSetTheirFlags) {
  setenv("KVUI_TEST_ICONS", "/site/icons", 1);
  TBR__toolbar_s *toolbar = load("values.tbr", std::string(HEAD) +
                                                   "DOCK SIDEWAYS\n"
                                                   "BUTTON FIXED\nBITMAP/FIXED_WIDTH $KVUI_TEST_ICONS/fixed\n"
                                                   "BUTTON OTHER\nBITMAP/OTHER other\n"
                                                   "BUTTON SWITCH\nLABEL Switch\nON a\nOFF b\n"
                                                   "BUTTON RUN\nLABEL Run\nACTION ${KVUI_TEST_ICONS}/run.macro\n");
  // Expansion happens during the read, so unsetting the variable afterwards leaves the expanded
  // values in place.
  unsetenv("KVUI_TEST_ICONS");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->dock, TBR__DOCK_NO) << "an unknown side is no side";
  EXPECT_EQ(toolbar->flags & TBR__FLAG_DOCK_GIVEN, 0u);
  const TBR__button_data_s *fixed = TBR__ask_item_at(toolbar, 0)->button;
  EXPECT_STREQ(fixed->bitmap, "/site/icons/fixed");
  EXPECT_EQ(fixed->bitmap_flags, TBR__BITMAP_FIXED_WIDTH);
  EXPECT_EQ(TBR__ask_item_at(toolbar, 1)->button->bitmap_flags, 0u);
  const TBR__button_data_s *switching = TBR__ask_item_at(toolbar, 2)->button;
  // ON followed by OFF makes a toggle button with a switch list of two entries, the second being
  // the OFF state.
  EXPECT_EQ(switching->kind, TBR__TOGGLE_BUTTON);
  EXPECT_EQ(switching->action_type, TBR__ACTION_SWITCH);
  ASSERT_EQ(switching->switch_list->count, 2);
  EXPECT_EQ(switching->switch_list->entries[1].state, TBR__SWITCH_OFF);
  const TBR__button_data_s *run = TBR__ask_item_at(toolbar, 3)->button;
  EXPECT_STREQ(run->action_text, "/site/icons/run.macro");
  // An ACTION alone makes a push button whose action is left unresolved at read time.
  EXPECT_EQ(run->action_type, TBR__ACTION_UNRESOLVED);
  EXPECT_EQ(run->kind, TBR__PUSH_BUTTON);
}

TEST_F(ToolbarFilesTest, AVariableThatCannotBeExpandedIsShownAndTheNameKept) {
  unsetenv("KVUI_TEST_NOT_SET");
  show_boxes(1);
  TBR__toolbar_s *toolbar = load("expand.tbr", std::string(HEAD) + "BUTTON B\nBITMAP $KVUI_TEST_NOT_SET/b\n");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_STREQ(TBR__ask_item_at(toolbar, 0)->button->bitmap, "$KVUI_TEST_NOT_SET/b");
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].lines[0], "Expand Environment Variable Failed");
  EXPECT_NE(boxes[0].lines[1].find("at Line 4 in File"), std::string::npos) << boxes[0].lines[1];
}

// The sub-toolbar keeps HIDDEN, FIRST and PLAIN, dropping the separator; a negative column count
// falls back to 0; AS_POPUP_MENU adds the popup type bit.
TEST_F(ToolbarFilesTest, ADropdownShowsItsFirstVisibleButtonAndKeepsOnlyButtons) {
  TBR__toolbar_s *toolbar = load("drop.tbr", std::string(HEAD) +
                                                 "BEGIN_DROPDOWN TOOLS\nLABEL Tools\nCOLUMN_DROPDOWN -2\n"
                                                 "AS_POPUP_MENU\n"
                                                 "BUTTON HIDDEN\nBITMAP hidden\nHIDE\nSEPARATOR\n"
                                                 "BUTTON FIRST\nBITMAP first\nBUTTON PLAIN\nEND_DROPDOWN\n");
  ASSERT_NE(toolbar, nullptr);
  const TBR__dropdown_data_s *dropdown = TBR__ask_item_at(toolbar, 0)->dropdown;
  TBR__toolbar_s *sub = dropdown->dropdown_toolbar;
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->item_count, 3) << "the separator is left out";
  EXPECT_TRUE(logged("TBR::Removing unprocessed item from dropdown."));
  EXPECT_EQ(sub->columns, 0);
  EXPECT_TRUE(logged("TBR: Setting column number of dropdown to default value."));
  EXPECT_EQ(sub->type, TBR__B_TOOL_TYPE_DROPDOWN | TBR__B_TOOL_TYPE_POPUP);
  EXPECT_EQ(sub->owner_toolbar, toolbar);
  // The hidden button is skipped, so FIRST is the first visible one and the dropdown takes its
  // bitmap from it.
  EXPECT_STREQ(dropdown->first_visible->button->name, "FIRST");
  EXPECT_STREQ(dropdown->bitmap, "first");
  EXPECT_STREQ(dropdown->label, "Tools");
  // PLAIN had no BITMAP line, so it gets the broken image name.
  EXPECT_STREQ(TBR__ask_item_at(sub, 2)->button->bitmap, "broken_image");
  EXPECT_TRUE(TBR__is_loaded_toolbar(sub));

  // A dropdown whose only button is hidden has no first visible button, and the whole file fails
  // to load.
  EXPECT_EQ(load("hidden.tbr", std::string(HEAD) + "BEGIN_DROPDOWN D\nBUTTON B\nHIDE\nEND_DROPDOWN\n"), nullptr);
  EXPECT_TRUE(logged("TBR: Empty dropdown list or impossible to set first visible command for dropdown button."));
  // Without END_DROPDOWN the file still loads, with button B inside the open dropdown, and the
  // missing end is logged.
  EXPECT_NE(load("open.tbr", std::string(HEAD) + "BUTTON A\nBEGIN_DROPDOWN D\nBUTTON B\n"), nullptr)
      << "a missing END_DROPDOWN leaves the last items to the dropdown";
  EXPECT_TRUE(logged("TBR: Could not find END_DROPDOWN!!!"));
}

// Combobox and option-menu names no application registered are dropped with a log line; the known
// edit control is kept, leaving BUTTON and EDIT as the two items.
TEST_F(ToolbarFilesTest, ControlsTheApplicationsHaveNotRegisteredAreLeftOut) {
  TBR__toolbar_s *toolbar =
      load("controls.tbr", std::string(HEAD) + "BUTTON B\nCOMBOBOX NO_BOX\nOPTIONMENU NO_MENU\nEDIT KV_WORKLAYER_CONTROL\n");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->item_count, 2);
  EXPECT_EQ(TBR__ask_item_at(toolbar, 1)->edit->edit_id, MT_EC_WORKLAYER);
  EXPECT_TRUE(logged("TBR::Removing Combobox control (NO_BOX)"));
  EXPECT_TRUE(logged("TBR::Removing Optionmenu control (NO_MENU)"));

  show_boxes(1);
  // A file whose only item is dropped ends with no items, which shows a box and loads nothing, so
  // the count stays at the earlier toolbar's 1.
  EXPECT_EQ(load("only_box.tbr", std::string(HEAD) + "COMBOBOX NO_BOX\n"), nullptr);
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u) << "a toolbar left without items is an error";
  EXPECT_EQ(loaded_count(), 1);
}

// A directory and a FIFO are refused without reading; for the FIFO the load must return at once
// instead of waiting for a writer.
TEST_F(ToolbarFilesTest, SomethingOtherThanARegularFileIsRefusedAtOnce) {
  const std::filesystem::path folder = dir.path() / "folder.tbr";
  std::filesystem::create_directories(folder);
  const std::filesystem::path fifo = dir.path() / "fifo.tbr";
  ASSERT_TRUE(hostile::make_fifo(fifo));
  EXPECT_EQ(TBR__load_toolbar_from_path(folder.c_str(), true, TBR__LOAD_MANUAL), nullptr);
  EXPECT_TRUE(hostile::returns_without_waiting(
      fifo, [&] { EXPECT_EQ(TBR__load_toolbar_from_path(fifo.c_str(), true, TBR__LOAD_MANUAL), nullptr); }));
  const std::string missing = (dir.path() / "missing.tbr").string();
  EXPECT_EQ(TBR__load_toolbar_from_path(missing.c_str(), true, TBR__LOAD_MANUAL), nullptr);
  EXPECT_TRUE(logged("$$TBR::LOAD: ERROR trying to load toolbar " + missing));
  // The path is TBR__MAX_PATH + 5 characters long, over the limit, and is refused before any file
  // is opened.
  const std::string too_long = "/" + std::string(TBR__MAX_PATH, 'a') + ".tbr";
  EXPECT_EQ(TBR__load_toolbar_from_path(too_long.c_str(), true, TBR__LOAD_MANUAL), nullptr);
  EXPECT_EQ(loaded_count(), 0);
}

// Each definition is written out, read back from the written lines and compared; the tricky file
// covers missing labels, repeated and empty BITMAP lines, hidden separators and edits, and a
// dropdown nested in a dropdown's bar.
TEST_F(ToolbarFilesTest, AWrittenDefinitionReadsBackEqual) {
  const std::string tricky = "TITLE Tricky\nVERSION 165\nDOCK RIGHT\nRELOAD\n"
                             "BUTTON NO_LABEL\nBITMAP first\nACTION run.macro\nBITMAP second\nON views\nOFF tools\n"
                             "BUTTON BARE\nBITMAP bare\nACTION bare.vb\n"
                             "BUTTON IMAGELESS\nBITMAP\nACTION plain.macro\nBITMAP\nON views\n"
                             "BUTTON HIDDEN_SWITCH\nLABEL Hidden\nACTION hidden.macro\nHIDE\nOFF other\n"
                             "SEPARATOR\nHIDE\nEDIT KV_WORKLAYER_CONTROL\nHIDE\n"
                             "BEGIN_DROPDOWN MORE\nAS_POPUP_MENU\nCOLUMN_DROPDOWN 2\nBITMAP more\n"
                             "BUTTON INNER\nLABEL Inner\nBITMAP/FIXED_WIDTH inner\n"
                             "BEGIN_DROPDOWN DEEPER\nBUTTON DEEP\nEND_DROPDOWN\nEND_DROPDOWN\nHIDE\n";
  const struct {
    std::string name, text;
  } files[] = {
      {"standard.tbr", ""},
      {"views.tbr", ""},
      {"tricky.tbr", tricky},
  };
  for (const auto &file : files) {
    // Cases with empty text name the example files shipped with the library; the others are
    // written into the test directory.
    const std::string path = file.text.empty() ? std::string(KVUI_EXAMPLES_DIR) + "/" + file.name
                                               : write(file.name, file.text);
    TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL);
    ASSERT_NE(toolbar, nullptr) << file.name;
    const std::vector<std::string> lines = written(toolbar);
    // The written lines open with a comment naming the toolbar's file.
    EXPECT_EQ(lines.front(), "! File : " + file.name);
    TBR__toolbar_s *again = load("written_" + file.name, joined(lines));
    ASSERT_NE(again, nullptr) << joined(lines);
    EXPECT_EQ(described(again), described(toolbar)) << joined(lines);
  }
  TBR__toolbar_s *last = TBR__find_toolbar_by_file_part("tricky.tbr");
  // Writing the definition without a target sends it to the listing window, which must hold the
  // same lines as written().
  TBR__write_toolbar_definition(last);
  EXPECT_EQ(HL_ask_listing().lines, written(last)) << "the listing window shows the same lines";
}

} // namespace
