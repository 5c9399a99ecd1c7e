// Reading user-tool files: the keyword table, each syntax error shown with
// its line and file, the errors that let the reading go on and those that
// end it, versions and their action kinds, counts, and the toolbar style.
#include <string>
#include <vector>

#include "user_tools_fixture.h"

namespace {

constexpr const char *HEAD = "TITLE T\nVERSION 2\n";
// One complete BUTTONS component; the reader is then after an ACTION.
constexpr const char *ONE_BUTTON = "BUTTONS\nCOLUMNS 1\nNAME a\nTYPE MACRO\nACTION a.macro\n";

// Same as HEAD but with any version, for the cases where the version changes which action kinds
// and keywords are accepted.
std::string head(int version) { return "TITLE T\nVERSION " + std::to_string(version) + "\n"; }

class UserToolFilesTest : public UserToolsTest {
protected:
  // Loads a file into tool 1 with its boxes answered: the code.
  int load(const std::string &text, int boxes, bool *syntax_error = nullptr) {
    // Each load writes a fresh file, tool1.utd, tool2.utd and so on, counted per test. The full
    // path is kept so boxes and USRT_ask_tool can be compared against it.
    path = write("tool" + std::to_string(++files_) + ".utd", text);
    // Answers are queued before the load because the boxes are shown while the file is being read.
    // The caller must give the exact number of boxes expected, or a box is left unanswered.
    answer_boxes(boxes);
    bool flag = false;
    // Every load uses tool number 1, so each load replaces whatever the previous case or call
    // loaded there.
    const int code = USRT_replace_tool(1, path.c_str(), false, &flag);
    if (syntax_error != nullptr)
      *syntax_error = flag;
    return code;
  }

  static USRT__tool_s *tool() { return USRT_ask_tool_record(1); }

  std::string path;
  int files_ = 0;
};

// Errors after a complete component: the tool loads with what was read
// before the error (and, where the reading goes on, after it).
TEST_F(UserToolFilesTest, EachSyntaxErrorIsShownWithItsLineAndTheToolKeepsWhatWasRead) {
  const struct {
    std::string text;
    int line;
    std::string message;
    int components;
    int elements; // of the last component
  } cases[] = {
      {"TITLE T\nVERSION 3\n" + std::string(ONE_BUTTON), 2,
       "Unexpected value \"3\" for keyword VERSION. Assuming Version 2", 1, 1},
      {"TITLE T\nVERSION\n" + std::string(ONE_BUTTON), 2, "No text supplied after keyword VERSION. Assuming Version 2",
       1, 1},
      {"TITLE T\nVERSION 9999999999\n" + std::string(ONE_BUTTON), 2,
       "Unexpected value \"9999999999\" for keyword VERSION. Assuming Version 2", 1, 1},
      {"TITLE T\nVERSION 1x\n" + std::string(ONE_BUTTON), 2,
       "Unexpected value \"1x\" for keyword VERSION. Assuming Version 2", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "OPTION TOOLBAR\n", 8,
       "Found an unexpected keyword \"OPTION\". Expecting ICONS or BUTTONS or LIST or NAME", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "name b\n", 8,
       "Found an unexpected keyword \"name\". Expecting ICONS or BUTTONS or LIST or NAME", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "LIST\nSIZE 2\nNAME r\nTYPE MACRO\nACTION r.macro\nLIST\n", 13,
       "Only one list component is allowed.", 2, 1},
      {HEAD + std::string(ONE_BUTTON) + "BUTTONS\nCOLUMNS 0\nNAME b\nTYPE MACRO\nACTION b\n", 9,
       "Unexpected value \"0\" for keyword COLUMNS. Expecting a value greater than 0", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "LIST\nSIZE 2147483648\n", 9,
       "Unexpected value \"2147483648\" for keyword SIZE. Expecting a value greater than 0", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "NAME\n", 8, "No text supplied after keyword NAME.", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "NAME b\nTYPE\n", 9, "No text supplied after keyword TYPE.", 1, 1},
      {HEAD + std::string(ONE_BUTTON) + "NAME b\nTYPE MACRO\nACTION\n", 10, "No text supplied after keyword ACTION.",
       1, 1},
      {HEAD + std::string(ONE_BUTTON) + "NAME b\nTYPE macro\n", 9,
       "Found an unexpected keyword \"macro\" for TYPE. Expecting MACRO or QUILN or QJUN or USRT or MENU_BUTTON", 1,
       1},
      {head(1) + ONE_BUTTON + "NAME b\nTYPE MENU_BUTTON\nACTION b\n", 9,
       "Found an unexpected keyword \"MENU_BUTTON\" for TYPE. Expecting MACRO or QUILN or QJUN or USRT", 1, 1},
      // Misplaced bitmaps are shown and the reading goes on.
      {HEAD + std::string(ONE_BUTTON) + "NAME b\nBITMAP b.bmp\nTYPE MACRO\nACTION b\n", 9,
       "Bitmaps are only allowed on icon components.", 1, 2},
      // Version 0 goes on after a rejected TYPE, COLUMNS or SIZE.
      {head(0) + ONE_BUTTON + "NAME b\nTYPE QJUN\nACTION b.so\nNAME c\nTYPE MACRO\nACTION c\n", 9,
       "Found an unexpected keyword \"QJUN\" for TYPE. Expecting MACRO or QUILN", 1, 3},
      {head(0) + ONE_BUTTON + "BUTTONS\nCOLUMNS -1\nNAME b\nTYPE MACRO\nACTION b\n", 9,
       "Unexpected value \"-1\" for keyword COLUMNS. Expecting a value greater than 0", 2, 1},
  };
  // boxes_shown() is taken before each load so only this case's box is checked. Each case answers
  // exactly one box.
  for (const auto &c : cases) {
    const std::size_t before = boxes_shown();
    bool syntax_error = false;
    // A syntax error after a complete component still returns 0. It is reported only through the
    // flag and the box.
    ASSERT_EQ(load(c.text, 1, &syntax_error), 0) << c.message;
    EXPECT_TRUE(syntax_error) << c.message;
    const std::vector<HL_box_state_s> boxes = boxes_since(before);
    ASSERT_EQ(boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes[0].title, "User Tools Syntax Error");
    // A syntax box has the position line, the file path and an empty line; the message starts at
    // index 3, as syntax_message reads it.
    ASSERT_GE(boxes[0].lines.size(), 4u);
    EXPECT_EQ(boxes[0].lines[0], "Syntax error at line " + std::to_string(c.line) + " in file") << c.message;
    EXPECT_EQ(boxes[0].lines[1], path);
    EXPECT_EQ(boxes[0].lines[2], "");
    EXPECT_EQ(syntax_message(boxes[0]), c.message);
    ASSERT_NE(tool(), nullptr) << c.message;
    ASSERT_EQ(tool()->component_count, c.components) << c.message;
    // The version 0 TYPE QJUN case expects three elements. The rejected line does not end the
    // component, so a, b and c are all counted.
    EXPECT_EQ(tool()->components[c.components - 1].element_count, c.elements) << c.message;
  }
}

// Errors before any complete component: nothing is loaded, the number is
// free again, and the user is told the file gave no tool.
TEST_F(UserToolFilesTest, AFileWithoutACompleteComponentLoadsNothing) {
  // Every case here ends with the build-error box. An empty message means that box is the only
  // one, for example when the file ends inside an element that has no ACTION yet.
  const struct {
    std::string text;
    std::string message; // of the syntax box, "" when none
  } cases[] = {
      {"", ""},
      {HEAD, ""},
      {"! only a comment\n\n   \nx\n", ""},
      {"title T\n", "Found an unexpected keyword \"title\". Expecting TITLE"},
      {"TITLE T\nOPTION TOOLBAR\n", "Found an unexpected keyword \"OPTION\". Expecting VERSION"},
      {HEAD + std::string("OPTION\n"), "No text supplied after keyword OPTION."},
      {HEAD + std::string("OPTION FOO\n"), "Found an unexpected keyword \"FOO\" for OPTION. Expecting DISMISS or TOOLBAR"},
      {HEAD + std::string("OPTION DISMISS\n"), "No text supplied after keyword DISMISS."},
      {HEAD + std::string("OPTION DISMISS MAYBE\n"),
       "Found an unexpected keyword \"MAYBE\" for DISMISS. Expecting OFF or ON"},
      {HEAD + std::string("BUTTONS\nNAME a\n"), "Found an unexpected keyword \"NAME\". Expecting LABEL or COLUMNS"},
      {HEAD + std::string("LIST\nNAME a\n"), "Found an unexpected keyword \"NAME\". Expecting LABEL or SIZE"},
      {HEAD + std::string("ICONS\nCOLUMNS 2\nNAME a\nTYPE MACRO\n"), ""},
      {HEAD + std::string("ICONS\nCOLUMNS 2\nNAME a\nTYPE MACRO\nACTION\n"), "No text supplied after keyword ACTION."},
  };
  for (const auto &c : cases) {
    const std::size_t before = boxes_shown();
    // One box to answer for the build error alone, or two when a syntax box comes first.
    const int boxes = c.message.empty() ? 1 : 2;
    EXPECT_EQ(load(c.text, boxes), USRT_ERR_INSUFFICIENT_DATA) << c.text;
    const std::vector<HL_box_state_s> shown = boxes_since(before);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(boxes)) << c.text;
    if (!c.message.empty()) {
      EXPECT_EQ(syntax_message(shown[0]), c.message);
    }
    // The build-error box is always the last one shown, after any syntax box.
    EXPECT_EQ(shown.back().title, "User Tools Build Error");
    EXPECT_EQ(shown.back().lines, (std::vector<std::string>{"Insufficient data to build User Tool in file", path}));
    // The failed load leaves no tool at number 1, so the number can be used again.
    EXPECT_FALSE(USRT_is_tool_loaded(1)) << c.text;
  }
}

TEST_F(UserToolFilesTest, ComponentsElementsAndOptionsReadBackFromTheFile) {
  // Covers "!" comments on a line of their own and after text, extra spaces around the title, both
  // OPTION lines, a NAME with no ACTION at the end, and backslashes in paths.
  const std::string text = "! a comment line\n"
                           "TITLE  My Tool   ! after the bang\n"
                           "VERSION 2\n"
                           "OPTION DISMISS ON\n"
                           "OPTION TOOLBAR\n"
                           "ICONS\n"
                           "LABEL Shapes\n"
                           "COLUMNS 3\n"
                           "NAME Box\n"
                           "BITMAP icons\\box.bmp\n"
                           "TYPE MACRO\n"
                           "ACTION macros\\box.macro\n"
                           "NAME Menu\n"
                           "TYPE MENU_BUTTON\n"
                           "ACTION KV_FILE_OPEN\n"
                           "LIST\n"
                           "SIZE 4\n"
                           "NAME Row one\n"
                           "TYPE USRT\n"
                           "ACTION other.utd\n"
                           "NAME trailing without action\n";
  ASSERT_EQ(load(text, 0), 0);
  const USRT__tool_s *t = tool();
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "My Tool");
  EXPECT_EQ(t->dismiss_option, USRT__DISMISS_ON);
  EXPECT_TRUE(t->toolbar_option);
  // OPTION TOOLBAR alone is not enough. A LIST component among the components rules out the
  // toolbar style.
  EXPECT_FALSE(t->toolbar_style) << "a list is not an icon";
  ASSERT_EQ(t->component_count, 2);
  EXPECT_EQ(t->list_component, 1);
  const USRT__component_s &icons = t->components[0];
  EXPECT_EQ(icons.kind, USRT__ICONS);
  EXPECT_STREQ(icons.label, "Shapes");
  EXPECT_EQ(icons.width, 3);
  EXPECT_EQ(icons.value, -1);
  ASSERT_EQ(icons.element_count, 2);
  EXPECT_STREQ(icons.element_labels[0], "Box");
  EXPECT_STREQ(icons.element_bitmaps[0], "icons/box.bmp") << "'\\' reads as '/'";
  EXPECT_STREQ(icons.element_actions[0], "macros/box.macro");
  EXPECT_EQ(icons.element_kinds[0], USRT__ACTION_MACRO);
  // "Menu" has no BITMAP line, so its bitmap stays null rather than empty.
  EXPECT_EQ(icons.element_bitmaps[1], nullptr);
  EXPECT_EQ(icons.element_kinds[1], USRT__ACTION_MENU_BUTTON);
  const USRT__component_s &list = t->components[1];
  EXPECT_EQ(list.kind, USRT__LIST);
  EXPECT_EQ(list.label, nullptr);
  EXPECT_EQ(list.width, 4);
  // The last NAME never gets TYPE and ACTION, so it adds no element and the list keeps 1.
  ASSERT_EQ(list.element_count, 1) << "a NAME without ACTION is no element";
  EXPECT_EQ(list.element_kinds[0], USRT__ACTION_USRT);
  EXPECT_EQ(list.tool, t);
  // simple_name holds only the file's own name. It is tool1.utd because this is the test's first
  // load.
  EXPECT_STREQ(t->simple_name, "tool1.utd");
  const char *file = nullptr;
  ASSERT_EQ(USRT_ask_tool(1, &file), 0);
  EXPECT_EQ(file, path);
}

TEST_F(UserToolFilesTest, AnIncompleteLastComponentIsDroppedAndVersionZeroListsTakeNoSize) {
  // The trailing LIST lacks its ACTION, so the whole component is dropped and the list index
  // returns to -1 along with it.
  ASSERT_EQ(load(HEAD + std::string(ONE_BUTTON) + "LIST\nSIZE 3\nNAME r\nTYPE MACRO\n", 0), 0);
  EXPECT_EQ(tool()->component_count, 1);
  EXPECT_EQ(tool()->list_component, -1) << "the dropped list is no list";

  // A version 0 LIST reads no SIZE, so its width stays 0, and QUILN is an accepted kind in version
  // 0.
  ASSERT_EQ(load(head(0) + "LIST\nLABEL Rows\nNAME r\nTYPE QUILN\nACTION r.qln\n", 0), 0);
  ASSERT_EQ(tool()->component_count, 1);
  EXPECT_EQ(tool()->components[0].width, 0);
  EXPECT_STREQ(tool()->components[0].label, "Rows");
  EXPECT_EQ(tool()->components[0].element_kinds[0], USRT__ACTION_QUILN);
}

// Toolbar style: version 2, OPTION TOOLBAR, exactly one ICONS component and
// nothing else, and no more BITMAP lines than the width read last.
TEST_F(UserToolFilesTest, ToolbarStyleNeedsOneIconComponentWideEnoughForItsBitmaps) {
  // Builds one ICONS component with the given COLUMNS, where each element carries a BITMAP line.
  // For example, icons(5, 6) has six bitmaps for a width of 5, which is one too many.
  auto icons = [](int columns, int bitmaps) {
    std::string text = "ICONS\nCOLUMNS " + std::to_string(columns) + "\n";
    for (int i = 0; i < bitmaps; ++i)
      text += "NAME i" + std::to_string(i) + "\nBITMAP b" + std::to_string(i) + "\nTYPE MACRO\nACTION m\n";
    return text;
  };
  const struct {
    std::string text;
    bool style;
  } cases[] = {
      {HEAD + std::string("OPTION TOOLBAR\n") + icons(6, 6), true},
      {HEAD + std::string("OPTION TOOLBAR\n") + icons(5, 6), false},
      {head(1) + "OPTION TOOLBAR\n" + icons(6, 6), false},
      {HEAD + icons(6, 6), false},
      {HEAD + std::string("OPTION TOOLBAR\n") + icons(6, 3) + icons(6, 3), false},
      {HEAD + std::string("OPTION TOOLBAR\n") + icons(6, 6) + ONE_BUTTON, false},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(load(c.text, 0), 0) << c.text;
    EXPECT_EQ(tool()->toolbar_style, c.style) << c.text;
    // The style is only ever set together with the option, never without it.
    EXPECT_TRUE(tool()->toolbar_option || !c.style);
  }
}

TEST_F(UserToolFilesTest, AnOptionDismissAlreadySetKeepsItsSettingSilently) {
  const std::size_t before = boxes_shown();
  // The first OPTION DISMISS sets OFF. The later invalid and empty ones are skipped without a box,
  // because the setting is already made.
  ASSERT_EQ(load(HEAD + std::string("OPTION DISMISS OFF\nOPTION DISMISS MAYBE\nOPTION DISMISS\n") + ONE_BUTTON, 0), 0);
  EXPECT_EQ(boxes_shown(), before);
  EXPECT_EQ(tool()->dismiss_option, USRT__DISMISS_OFF);
}

// Lines longer than any buffer are read whole; element counts stop before
// their 16-bit fields would wrap.
TEST_F(UserToolFilesTest, LongLinesAreReadWholeAndCountsNeverWrap) {
  const std::string label(5000, 'L');
  // A 5000-character NAME must come back whole, not cut at a buffer's size.
  ASSERT_EQ(load(HEAD + std::string("BUTTONS\nCOLUMNS 1\nNAME ") + label + "\nTYPE MACRO\nACTION a\n", 0), 0);
  EXPECT_EQ(tool()->components[0].element_labels[0], label);

  std::string many = HEAD + std::string("BUTTONS\nCOLUMNS 1\n");
  // 33000 elements pass the limit. Reading stops at 32736 with one syntax box, and the tool still
  // loads with what was read.
  for (int i = 0; i < 33000; ++i)
    many += "NAME n\nTYPE MACRO\nACTION a\n";
  const std::size_t before = boxes_shown();
  bool syntax_error = false;
  ASSERT_EQ(load(many, 1, &syntax_error), 0);
  EXPECT_TRUE(syntax_error);
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(syntax_message(boxes[0]), "More than 32736 elements in one component.");
  EXPECT_EQ(tool()->components[0].element_count, 32736);
}

// Texts of every length, short ones by the thousand with a long one among
// them, each read back as written.
TEST_F(UserToolFilesTest, EveryTextOfAToolKeepsItsOwnContents) {
  constexpr int ELEMENTS = 600;
  constexpr int LONG_ONE = 300;
  // Short labels grow by 0 to 49 'x's (for example, label(7) is "Entry 7" plus seven 'x's), and
  // element 300 is 3000 'L's. A label that ran into a neighbour or was cut would fail the
  // comparison.
  const auto label = [](int i) {
    return i == LONG_ONE ? std::string(3000, 'L') : "Entry " + std::to_string(i) + std::string(i % 50, 'x');
  };
  std::string text = "TITLE Texts\nVERSION 2\nLIST\nLABEL Rows\nSIZE 4\n";
  for (int i = 0; i < ELEMENTS; ++i)
    text += "NAME " + label(i) + "\nTYPE MACRO\nACTION macros/" + std::to_string(i) + ".macro\n";
  ASSERT_EQ(load(text, 0), 0);
  EXPECT_STREQ(tool()->title, "Texts");
  const USRT__component_s &list = tool()->components[0];
  EXPECT_STREQ(list.label, "Rows");
  ASSERT_EQ(list.element_count, ELEMENTS);
  for (int i = 0; i < ELEMENTS; ++i) {
    ASSERT_EQ(list.element_labels[i], label(i)) << "element " << i;
    ASSERT_EQ(list.element_actions[i], "macros/" + std::to_string(i) + ".macro") << "element " << i;
  }
}

// Environment names in BITMAP and ACTION are expanded; one that cannot be
// is shown with its line and file and the text kept as written.
TEST_F(UserToolFilesTest, EnvironmentNamesInPathsAreExpandedOrShownAsFailed) {
  setenv("USRT_TEST_DIR", "/tools", 1);
  unsetenv("USRT_TEST_UNSET");
  const std::size_t before = boxes_shown();
  ASSERT_EQ(load(HEAD + std::string("ICONS\nCOLUMNS 2\nNAME a\nBITMAP $USRT_TEST_DIR/a.bmp\nTYPE MACRO\n"
                                    "ACTION ${USRT_TEST_UNSET}\\a.macro\n"),
                 1),
            0);
  const USRT__component_s &icons = tool()->components[0];
  EXPECT_STREQ(icons.element_bitmaps[0], "/tools/a.bmp");
  // The failed text is kept as written, except that its backslash still reads as '/'.
  EXPECT_STREQ(icons.element_actions[0], "${USRT_TEST_UNSET}/a.macro");
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Expand Environment Variable Failed",
                                                      "at Line 8 in File " + path}));

  // A path that expands to 256 characters or more is refused too.
  setenv("USRT_TEST_DIR", std::string(300, 'd').c_str(), 1);
  // The expansion is 300 characters, which is refused. The action keeps the unexpanded text and
  // the refusal appears in the log. The one answered box is the one this refusal is expected to
  // show.
  ASSERT_EQ(load(HEAD + std::string("BUTTONS\nCOLUMNS 1\nNAME a\nTYPE MACRO\nACTION $USRT_TEST_DIR\n"), 1), 0);
  EXPECT_STREQ(tool()->components[0].element_actions[0], "$USRT_TEST_DIR");
  EXPECT_TRUE(logged("File path (" + std::string(300, 'd') + ") is too long"));
  // The variable is removed so it cannot leak into later tests in the same process.
  unsetenv("USRT_TEST_DIR");
}

// A syntax message is bounded however long the word it quotes.
TEST_F(UserToolFilesTest, MessagesQuotingLongWordsAreBounded) {
  const std::string word(1000, 'W');
  const std::size_t before = boxes_shown();
  ASSERT_EQ(load(HEAD + std::string(ONE_BUTTON) + word + "\n", 1), 0);
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  const std::string message = syntax_message(boxes[0]);
  EXPECT_LE(message.size(), 389u);
  // rfind from position 0 is a starts-with check: the quoted word is cut to its first 60
  // characters before the closing quote.
  EXPECT_EQ(message.rfind("Found an unexpected keyword \"" + word.substr(0, 60) + "\".", 0), 0u) << message;
}

} // namespace
