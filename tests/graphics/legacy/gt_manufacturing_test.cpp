// The legacy manufacturing list menu over the part's manufacturing entries:
// why there is nothing to list, the pages of a long list, and the model
// file lines that give the entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basesvc/files/wf.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/model/model.h"
#include "session_fixture.h"
#include <kvui/gt.h>
#include <kvui/mt_boxes.h>

namespace {

class GtManufacturingTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Set after the base setup, since every test below expects message boxes or the menu to come
    // up and queues the answer for them first.
    MT__set_ui_up(true);
  }
};

// The length excludes the terminator: "Operations - Choose one" is counted as 23.
C_MSG_PTR counted(const char *text) { return {static_cast<std::int32_t>(std::strlen(text)), text}; }

// Status and value start at -1, so a value the routine never writes shows up in a failed
// expectation.
struct answer_s {
  int status = -1;
  int value = -1;
  int work_file = 0;
};

// The kinds are taken by value so their addresses can be passed; the legacy routine takes every
// argument by pointer, and the menu text is empty.
answer_s list_menu(int list_kind, int second_kind, int third_kind) {
  const C_MSG_PTR cue = counted("Operations - Choose one");
  const C_MSG_PTR menu = counted("");
  answer_s a;
  um081a(&cue, &menu, &list_kind, &second_kind, &third_kind, &a.work_file, &a.value, &a.status);
  return a;
}

// Each line gives a list kind, a second kind, a third kind, a value and a name, in that order, as
// the refusal message in the last test spells out.
constexpr const char *PART = "part 1\n"
                             "manufacturing 64 0 0 1 LIBRARY_MILL\n"
                             "manufacturing 100 2 0 10 DRILL_HOLES\n"
                             "manufacturing 107 3 1 20 START_POST\n"
                             "manufacturing 107 5 0 30 FEEDS\n"
                             "manufacturing 109 7 0 40 END_MILL_10\n";

TEST_F(GtManufacturingTest, NothingToListSaysWhyAndClosesTheWorkFile) {
  std::string error;
  ASSERT_EQ(MODEL_load_text(PART, &error), 0) << error;
  // An empty line list marks a kind that has entries. The others miss on one field of PART: there
  // is no 100 with second kind 9, the only 107 3 entry has third kind 1 (not 4, 2 or 6), there is
  // no 107 8, and the 109 entry has second kind 7, not 1.
  struct case_s {
    int list_kind, second_kind, third_kind;
    std::vector<std::string> lines;
  } cases[] = {
      {64, 0, 0, {}}, // listed: see below
      {50, 0, 0, {"No Names in Part"}},
      {100, 9, 0, {"No Operations Exist", "For This Operation Type"}},
      {107, 3, 4, {"No Startup Post Sets Exist", "For This Operation Type"}},
      {107, 3, 2, {"No End of Path Post Sets Exist", "For This Operation Type"}},
      {107, 3, 6, {"No in-PATH Post Sets Exist", "For This Operation Type"}},
      {107, 8, 0, {"No Parameter Sets Exist", "For This Operation Type"}},
      {109, 1, 0, {"No Tools Exist For This Tool Type"}},
  };
  for (const case_s &c : cases) {
    // Counted first so the check below looks only at the box this case adds.
    const std::size_t boxes = HL_ask_shown_boxes().size();
    if (c.lines.empty())
      HL_queue_press(HL_NAV_CANCEL); // the list kind has entries: the menu comes up
    else
      HL_queue_answer("OK");
    const answer_s a = list_menu(c.list_kind, c.second_kind, c.third_kind);
    // Checked on both paths, whether the menu came up or a message box was shown.
    EXPECT_EQ(WF_ask_array_count(), 0) << "the work file is closed";
    if (c.lines.empty()) {
      EXPECT_EQ(a.status, GT_RESPONSE_CANCEL);
      continue;
    }
    EXPECT_EQ(a.status, 1) << c.list_kind;
    ASSERT_EQ(HL_ask_shown_boxes().size(), boxes + 1) << c.list_kind;
    EXPECT_EQ(HL_ask_shown_boxes().back().title, "Message");
    EXPECT_EQ(HL_ask_shown_boxes().back().lines, c.lines);
  }
  // With the model cleared, kind 64 has no entries and gets its own library message.
  MODEL_clear();
  HL_queue_answer("OK");
  EXPECT_EQ(list_menu(64, 0, 0).status, 1);
  EXPECT_EQ(HL_ask_shown_boxes().back().lines, std::vector<std::string>{"No Library Entries in Part"});
}

// Thirteen entries fit the first page and twelve the next, each with its
// paging lines; the entry chosen gives its value.
TEST_F(GtManufacturingTest, ALongListIsShownAPageAtATime) {
  // Thirty entries of kind 100 2 with values 101 to 130.
  std::string model = "part 1\n";
  for (int i = 1; i <= 30; ++i)
    model += "manufacturing 100 2 0 " + std::to_string(100 + i) + " OP_" + std::to_string(i) + "\n";
  // A second kind of 4 must not be listed when 100 2 is asked.
  model += "manufacturing 100 4 0 999 OTHER_TYPE\n";
  std::string error;
  ASSERT_EQ(MODEL_load_text(model.c_str(), &error), 0) << error;
  std::vector<std::vector<std::string>> pages;
  // Each call is queued among the clicks, so it records the action-button labels of the page shown
  // at that point.
  const auto look = [&pages] {
    HL_queue_call(
        [&pages] {
          std::vector<std::string> labels;
          for (void *handle : HL_desc_dialog_widgets(HL_desc_top_dialog()))
            if (const HL_desc_widget_s *w = HL_desc_find_widget(handle); w->type == KVUI_ACTION_BUTTON)
              labels.push_back(w->label);
          pages.push_back(labels);
        },
        "look");
  };
  look();
  HL_queue_click_item("Next Page");
  look();
  HL_queue_click_item("Next Page");
  look();
  HL_queue_click_item("Previous Page");
  look();
  // This click lands on the page reached by the last Previous Page, which holds OP_14 to OP_25.
  HL_queue_click_item("OP_15");
  const answer_s a = list_menu(100, 2, 0);
  EXPECT_EQ(a.status, 3);
  // OP_15 was loaded with 100 + 15.
  EXPECT_EQ(a.value, 115);
  ASSERT_EQ(pages.size(), 4u);
  // 13 entries plus Next Page.
  EXPECT_EQ(pages[0].size(), 14u);
  EXPECT_EQ(pages[0].front(), "OP_1");
  EXPECT_EQ(pages[0].back(), "Next Page");
  // Previous Page, 12 entries from OP_14 to OP_25, then Next Page.
  EXPECT_EQ(pages[1].size(), 14u);
  EXPECT_EQ(pages[1].front(), "Previous Page");
  EXPECT_EQ(pages[1][1], "OP_14");
  EXPECT_EQ(pages[1].back(), "Next Page");
  EXPECT_EQ(pages[2], (std::vector<std::string>{"Previous Page", "OP_26", "OP_27", "OP_28", "OP_29", "OP_30"}))
      << "the last page has no line to a next one, and only the type asked is listed";
  EXPECT_EQ(pages[3], pages[1]);
  EXPECT_EQ(WF_ask_array_count(), 0);
}

TEST_F(GtManufacturingTest, MalformedManufacturingLinesRefuseTheModelFile) {
  const std::string why = "line 2: a manufacturing entry needs a list kind, a second and a third kind (0 to 9999), "
                          "a value and a name of at most 31 characters without '*'";
  for (const char *line : {"manufacturing 100 2 0 10", "manufacturing 100 2 0 10 A B", "manufacturing -1 2 0 10 A",
                           "manufacturing 100 10000 0 10 A", "manufacturing 100 2 x 10 A",
                           "manufacturing 100 2 0 4294967296 A", "manufacturing 100 2 0 1.5 A",
                           "manufacturing 100 2 0 10 A*B", "manufacturing 100 2 0 10 ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"}) {
    std::string error;
    // A refused file gives 1 and fills in the error text.
    EXPECT_EQ(MODEL_load_text(("part 1\n" + std::string(line) + "\n").c_str(), &error), 1) << line;
    EXPECT_EQ(error, why) << line;
  }
}

} // namespace
