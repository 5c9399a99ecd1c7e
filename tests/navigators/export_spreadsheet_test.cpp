// A shown tree exported into the host's spreadsheet: the cells the host is
// handed, in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "export_fake_tree.h"
#include "session_fixture.h"
#include <kvui/kvui_reg.h>

namespace export_sheet {

using export_fake::fake_tree;

// The fake host logs each call as a line, so a test can compare the whole sequence. g_sheet only
// gives open a non-null handle, and g_open_fails makes open answer null.
std::vector<std::string> g_calls;
int g_sheet = 0;
bool g_open_fails = false;

void call(const std::string &line) { g_calls.push_back(line); }
// This formats a call as "kind row,column value", for example "number 2,2 10".
std::string cell(const char *kind, int row, int column, const std::string &value) {
  return std::string(kind) + " " + std::to_string(row) + "," + std::to_string(column) + " " + value;
}
void write_number_cell(KVUI_REG_sheet_t, int row, int column, double value) {
  char text[32];
  // %g prints the shortest usual form, so 10 prints as "10" and 2.5 as "2.5".
  std::snprintf(text, sizeof text, "%g", value);
  call(cell("number", row, column, text));
}
void write_text_cell(KVUI_REG_sheet_t, int row, int column, const char *text) { call(cell("text", row, column, text)); }
void set_sheet_title(KVUI_REG_sheet_t, const char *title) { call(std::string("title ") + title); }
KVUI_REG_sheet_t open_spreadsheet(const char *name, int flag) {
  call("open \"" + std::string(name) + "\" " + std::to_string(flag));
  return g_open_fails ? nullptr : &g_sheet;
}
void format_spreadsheet(KVUI_REG_sheet_t, int a, int b, int c, std::int16_t d) {
  call("format " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d));
}
void show_spreadsheet(KVUI_REG_sheet_t) { call("show"); }
void close_spreadsheet(KVUI_REG_sheet_t) { call("close"); }

class ExportSheetTest : public SessionTest {
protected:
  // Each test starts with an empty log and with open succeeding, and registers the host functions
  // anew. The struct is value-initialised, so members not set stay null.
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    g_open_fails = false;
    KVUI_REG_data_s data{};
    data.write_number_cell = write_number_cell;
    data.write_text_cell = write_text_cell;
    data.set_sheet_title = set_sheet_title;
    data.open_spreadsheet = open_spreadsheet;
    data.format_spreadsheet = format_spreadsheet;
    data.show_spreadsheet = show_spreadsheet;
    data.close_spreadsheet = close_spreadsheet;
    KVUI_REG_register(&data);
  }
};

TEST_F(ExportSheetTest, OneRowPerShownItemWithTheFirstColumnIndentedByDepth) {
  // Hidden is not shown, so State and Size move to columns 1 and 2. State's third flag makes its
  // cell come from bitmap_text rather than the given text.
  fake_tree tree({{"Name", true, false}, {"Hidden", false, false}, {"State", true, true}, {"Size", true, false}});
  const int part = tree.add(-1, {"Part", "h", "ignored", "10"});
  tree.at(part).bitmap_text = "Shown";
  const int body = tree.add(part, {"Body", "h", std::nullopt, std::nullopt});
  tree.add(body, {"Face", "h", std::nullopt, "2.5"});
  const int closed = tree.add(part, {"Closed", "h", std::nullopt, "1"}, false);
  tree.add(closed, {"Inside", "h", std::nullopt, "3"});

  kvui::tree_export::output_spreadsheet(tree, "Parts <1>");
  // Titles go in row 1 and items start at row 2. The first column is indented four spaces per
  // depth, nullopt cells write nothing, and numeric texts become number cells. The collapsed
  // item's child is absent.
  EXPECT_EQ(g_calls, (std::vector<std::string>{
                         "open \"\" 0", "format 2 65537 1310720 0", "title Parts <1>",
                         "text 1,0 Name", "text 1,1 State", "text 1,2 Size",
                         "text 2,0 Part", "text 2,1 Shown", "number 2,2 10",
                         "text 3,0     Body",
                         "text 4,0         Face", "number 4,2 2.5",
                         "text 5,0     Closed", "number 5,2 1",
                         "show", "close"}));
}

TEST_F(ExportSheetTest, OnlyAWholeFiniteDecimalNumberPastTheFirstColumnIsANumberCell) {
  const struct {
    const char *text;
    bool number;
  } cases[] = {{"12.5", true}, {"-3e2", true}, {"12.5 mm", false}, {" 4", false}, {"4 ", false},
               {"0x1A", false}, {"inf", false}, {"nan", false}, {"1e999", false}, {"", false},
               {"+5", false}};
  for (const auto &c : cases) {
    g_calls.clear();
    fake_tree tree(export_fake::text_columns(2));
    tree.add(-1, {"42", c.text});
    kvui::tree_export::output_spreadsheet(tree, "t");
    // After open, format, title and the two column titles.
    ASSERT_GE(g_calls.size(), 7u);
    // Entries 5 and 6 are the two cells of row 2. "42" stays text because it sits in the first
    // column.
    EXPECT_EQ(g_calls[5], "text 2,0 42") << c.text;
    EXPECT_EQ(g_calls[6].rfind(c.number ? "number 2,1 " : "text 2,1 ", 0), 0u) << c.text << ": " << g_calls[6];
  }
}

TEST_F(ExportSheetTest, ASheetThatCannotBeOpenedIsLoggedAndNothingElseIsCalled) {
  g_open_fails = true;
  fake_tree tree(export_fake::text_columns(1));
  tree.add(-1, {"Only"});
  kvui::tree_export::output_spreadsheet(tree, "Parts");
  // Only the open call is made: no format, title, cells, show or close.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"open \"\" 0"}));
  EXPECT_TRUE(logged("The spreadsheet could not be opened"));
}

TEST_F(ExportSheetTest, AnAbortEndsTheRowsWithItsCell) {
  fake_tree tree(export_fake::text_columns(1));
  const int first = tree.add(-1, {"First"});
  tree.add(first, {"Never"});
  tree.abort_at = first;
  kvui::tree_export::output_spreadsheet(tree, "Parts");
  // The abort is cleared before the assertions, since a failing ASSERT returns at once and would
  // skip the clearing.
  ABORT_clear_abort();
  ASSERT_GE(g_calls.size(), 3u);
  // The rows end with First and the "*** " cell, and show and close follow, hence size - 4 and
  // size - 3.
  EXPECT_EQ(g_calls[g_calls.size() - 4], "text 2,0 First");
  EXPECT_EQ(g_calls[g_calls.size() - 3].rfind("text 3,0 *** ", 0), 0u);
}

} // namespace export_sheet
