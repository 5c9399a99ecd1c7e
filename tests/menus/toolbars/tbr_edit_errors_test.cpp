// Edit controls on toolbars keep the items that show them; the toolbar
// code's errors show their boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_toolbar.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// item(i) and toolbar(i) hand out addresses inside cells_, items from cells 0 to 19 and toolbars
// from cells 10 upward, so item(i) and toolbar(i) never share an address while i stays below 10.
class ToolbarEditItemsTest : public SessionTest {
protected:
  // Stand-ins for the items and definitions of a toolbar file: the table
  // only compares their addresses.
  TBR__item_s *item(int i) { return reinterpret_cast<TBR__item_s *>(&cells_[i]); }
  TBR__toolbar_s *toolbar(int i) { return reinterpret_cast<TBR__toolbar_s *>(&cells_[10 + i]); }
  // Zero-filled so every cell starts the same; item indexes must stay within 0..19 and toolbar
  // indexes within 0..9, the ranges this array holds.
  long cells_[20] = {};
};

// Entries are keyed by the pair (item, toolbar) per edit control, and the table's count and
// capacity are read back after each step.
TEST_F(ToolbarEditItemsTest, ItemsAreAddedInPairsAndRemovedByTheExactPair) {
  TBR__init_edit_items();
  TBR__add_edit_item(0, item(0), toolbar(0));
  TBR__add_edit_item(0, item(1), toolbar(0));
  // Two adds on a freshly initialised table fill it exactly, so the third add below is the one
  // that forces growth.
  EXPECT_EQ(TBR__ask_edit_item_capacity(0), 2);
  TBR__add_edit_item(0, item(2), toolbar(1));
  EXPECT_EQ(TBR__ask_edit_item_count(0), 3);
  EXPECT_EQ(TBR__ask_edit_item_capacity(0), 4) << "the list grows by two";

  // item(2) was added with toolbar(1), so removing it with toolbar(0) matches nothing; item(5) on
  // the next line was never added at all.
  TBR__remove_edit_item(0, item(2), toolbar(0));
  TBR__remove_edit_item(0, item(5), toolbar(1));
  EXPECT_EQ(TBR__ask_edit_item_count(0), 3) << "a pair never added changes nothing";
  // The exact pair added first is found and removed, taking the count from 3 to 2.
  TBR__remove_edit_item(0, item(0), toolbar(0));
  EXPECT_EQ(TBR__ask_edit_item_count(0), 2);
  TBR__add_edit_item(1, item(3), toolbar(0));
  EXPECT_EQ(TBR__ask_edit_item_count(1), 0) << "only edit control 0 exists";
}

// The edit text is bounded to 99 characters: a 300-character string is cut to 99 'w's, and 1e300
// printed in fixed notation also stops at 99 characters.
TEST_F(ToolbarEditItemsTest, ValuesAreFormattedWithinTheirBound) {
  const std::string long_text(300, 'w');
  MT_ec_value_t value{};
  const struct {
    int type;
    MT_ec_value_t value;
    std::string text;
  } cases[] = {
      {MT_EDIT_INTEGER, {.int_val = -12}, "-12"},
      {MT_EDIT_REAL, {.real_val = 2.5}, "2.500000"},
      {MT_EDIT_REAL, {.real_val = 1e300}, std::string(99, '0').replace(0, 1, "1")},
      {MT_EDIT_STRING, {.string_val = const_cast<char *>(long_text.c_str())}, std::string(99, 'w')},
  };
  // Every case checks the length of the text; the exact text is checked only where the expected
  // string is fully known.
  for (const auto &c : cases) {
    TBR__set_edit_value(0, c.type, &c.value);
    EXPECT_EQ(std::string(TBR__ask_edit_text(0)).size(), c.text.size()) << c.type;
    // 1e300 held as a double is not exactly a 1 followed by zeros, so the bounded real case checks
    // length only.
    if (c.type != MT_EDIT_REAL || c.text.size() < 99) {
      EXPECT_EQ(TBR__ask_edit_text(0), c.text);
    }
  }
  // Type 9 is none of the edit value types, so nothing is formatted and the call only logs.
  TBR__set_edit_value(0, 9, &value);
  EXPECT_TRUE(logged("Unknown value type"));
}

class ToolbarErrorsTest : public SessionTest {
protected:
  // The base session set-up runs first; output is discarded, quitting does not end the session,
  // and the error decoder is registered so ERROR_decode knows the toolbar range.
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    HL_set_quit_ends_session(false);
    MT__set_ui_up(true);
    TBR__register_error_decoder();
  }
  HL_box_state_s shown_after(void (*show)()) {
    HL_queue_answer("OK");
    show();
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    return boxes.empty() ? HL_box_state_s{} : boxes.back();
  }
};

// Codes from 3045000 through 3045006 have texts; 3045007 lies past the range and decodes to null.
TEST_F(ToolbarErrorsTest, TheCodesOfTheRangeHaveTheirTexts) {
  EXPECT_STREQ(ERROR_decode(3045003), "A syntax error was found in Toolbar file");
  EXPECT_STREQ(ERROR_decode(3045004), "Application Toolbar is already loaded by  another application");
  EXPECT_EQ(ERROR_decode(3045007), nullptr);
}

TEST_F(ToolbarErrorsTest, EachCodeShowsItsBox) {
  const struct {
    int code;
    std::string title;
    std::vector<std::string> lines;
  } cases[] = {
      {3045000, "Toolbar Error", {"Internal TBR Error"}},
      {3045001, "Toolbar Build Error", {"Insufficient data to build Toolbar in file", "x.tbr"}},
      {3045002, "Error", {"File Error", "x.tbr", "", "Filename too long, maximum 256 characters"}},
      {3045003, "Toolbar Error", {"A syntax error was found in Toolbar file"}},
      {3045004, "Toolbar Load Error", {"Application Toolbar is already loaded by  another application", "x.tbr"}},
      {3045005, "Toolbar Load Error", {"Application Toolbar could not be found", "x.tbr"}},
      {3045006, "Too many toolbars", {"Too many active toolbars", "Could not load x.tbr ", "Max number is 70 "}},
  };
  // An answer is queued before each report so the box it shows can be dismissed; boxes accumulate,
  // so back() is the one just shown.
  for (const auto &c : cases) {
    HL_queue_answer("OK");
    TBR__report_error(c.code, "x.tbr");
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    ASSERT_FALSE(boxes.empty()) << c.code;
    EXPECT_EQ(boxes.back().title, c.title) << c.code;
    EXPECT_EQ(boxes.back().lines, c.lines) << c.code;
  }
}

// With a 400-character name, the "Could not load" line of the too-many-toolbars box is held to 132
// characters.
TEST_F(ToolbarErrorsTest, LongNamesKeepTheBoxLinesBoundAndUnknownCodesRaiseTheInternalError) {
  const std::string name(400, 'n');
  HL_queue_answer("OK");
  TBR__report_error(3045006, name.c_str());
  ASSERT_FALSE(HL_ask_shown_boxes().empty());
  EXPECT_EQ(HL_ask_shown_boxes().back().lines[1].size(), 132u);

  // A code outside the range is not shown as itself: it raises the internal error 3045000 and logs
  // the unknown code.
  try {
    TBR__report_error(3045007, "x.tbr");
    FAIL() << "an unknown code is an error of its own";
  } catch (const ERROR_exception_s &e) {
    EXPECT_EQ(e.code(), 3045000);
  }
  EXPECT_TRUE(logged("Unknown error code 3045007"));
}

// The reader state supplies the file name and line for the box, and the report sets its result to
// the syntax error code so the read fails.
TEST_F(ToolbarErrorsTest, ASyntaxErrorNamesFileAndLineAndFailsTheRead) {
  TBR__reader_state_s reader;
  reader.file_name = "/site/bad.tbr";
  reader.line = 7;
  HL_queue_answer("OK");
  TBR__report_syntax_error(&reader, "BUTTONX is not a keyword");
  EXPECT_EQ(reader.result, 3045003);
  ASSERT_FALSE(HL_ask_shown_boxes().empty());
  const HL_box_state_s box = HL_ask_shown_boxes().back();
  EXPECT_EQ(box.title, "Toolbar Syntax Error");
  EXPECT_EQ(box.lines, (std::vector<std::string>{"Syntax error at line 7 in file", "/site/bad.tbr", "",
                                                  "BUTTONX is not a keyword"}));

  // The expand error reuses the same reader's line and file but puts both on one line after its
  // heading.
  HL_queue_answer("OK");
  TBR__report_expand_error(&reader);
  EXPECT_EQ(HL_ask_shown_boxes().back().lines,
            (std::vector<std::string>{"Expand Environment Variable Failed", "at Line 7 in File /site/bad.tbr"}));
}

} // namespace
