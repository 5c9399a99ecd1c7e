// Choices in dynamic pop-ups written into the macro, and the lines read
// back into their index and state.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless_commands.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>

namespace {

// Counts calls of the pop-up items' callback across one test. ChoicesThatRunACallbackAreWritten
// resets it to 0 before it shows any pop-up.
int g_popup_runs = 0;
void count_popup_run(int, void *, DYN_POP_call_data_s *) { ++g_popup_runs; }

// The lines after the header.
std::vector<std::string> popup_body_lines(const std::string &path) {
  // A path that cannot be opened leaves the stream failed, so the loop never runs and the result
  // is empty.
  std::ifstream in(path);
  std::vector<std::string> lines;
  bool body = false;
  for (std::string line; std::getline(in, line);) {
    if (body)
      lines.push_back(line);
    // The check comes after the push, so the first "*****" line itself is left out and each later
    // line is kept. A later "*****" line is kept as well. With no such line the result is empty.
    body = body || line.starts_with("*****");
  }
  return lines;
}

class DynPopLinesTest : public MacroTest {
protected:
  // A pop-up of a checked toggle, a button and an entry without callback.
  static DYN_POP_manager_list_s *make_list(const char *button_label) {
    // The list starts as null, and DYN_POP_init_list fills it in through its address.
    DYN_POP_manager_list_s *list = nullptr;
    DYN_POP_init_list(&list);
    const struct {
      const char *label;
      int id;
      DYN_POP_item_type_t type;
      bool checked;
      // Whether the item gets count_popup_run as its callback. False leaves the callback null.
      bool runs;
    } entries[] = {{"Grid", 7, DYN_POP_TOGGLE, true, true},
                   {button_label, 8, DYN_POP_BUTTON, false, true},
                   {"Inert", 9, DYN_POP_BUTTON, false, false}};
    for (const auto &e : entries) {
      DYN_POP_item_s *item = nullptr;
      DYN_POP_init_item(&item);
      item->label = SM_string_copy(e.label);
      item->id = e.id;
      item->type = e.type;
      item->kind = DYN_POP_KIND_CLIENT;
      // The toggle starts checked, while both buttons start with DYN_POP_FLAG_OFF.
      item->flags = e.checked ? DYN_POP_FLAG_ON : DYN_POP_FLAG_OFF;
      item->callback = e.runs ? count_popup_run : nullptr;
      DYN_POP_add_item(item, -1, list);
    }
    return list;
  }
  // The label to pick is queued with HL_choose_in_next_popup before DYN_POP_show_menu, so the
  // headless show finds the answer waiting. With free_after_show set to 0 the list stays for
  // DYN_POP_free_list to release.
  void choose(const std::string &label, const char *button_label = "Fit") {
    DYN_POP_manager_list_s *list = make_list(button_label);
    HL_choose_in_next_popup(label);
    list->free_after_show = 0;
    EXPECT_TRUE(DYN_POP_show_menu(nullptr, 10, 10, list, false));
    DYN_POP_free_list(list);
  }
};

// The test expects three of the four choices to run a callback and be written. "Inert" has no
// callback and leaves no line. The label with a line end is written only up to that line end, so
// no MENU line can slip into the macro.
TEST_F(DynPopLinesTest, ChoicesThatRunACallbackAreWritten) {
  g_popup_runs = 0;
  const std::string path = (dir_.path() / "pop.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  choose("Grid");
  choose("Fit");
  choose("Inert");
  // A label's line end would start a line of its own.
  choose("Two\nMENU, 0, KV_X KV_GATEWAY_MAIN_MENUBAR", "Two\nMENU, 0, KV_X KV_GATEWAY_MAIN_MENUBAR");
  MACRO_abort_record();
  EXPECT_EQ(g_popup_runs, 3);
  // The toggle's line carries its id and a state, but a button's line carries only its id. Every
  // line ends in "! " and the label.
  EXPECT_EQ(popup_body_lines(path), (std::vector<std::string>{"DYN_POP_TOGGLE 7 0 ! Grid", "DYN_POP_BUTTON 8 ! Fit",
                                                        "DYN_POP_BUTTON 8 ! Two"}));
}

// Where a value is missing or does not fit an int, it stays -1. 3000000000 for the index and
// 4294967297 for the state are both left at -1, while the index 2 before that state is still read.
TEST_F(DynPopLinesTest, LinesAreReadIntoIndexAndState) {
  const struct {
    const char *line;
    const char *keyword; // null: not a pop-up line
    int index;
    int state;
  } cases[] = {
      {"DYN_POP_TOGGLE 7 1", "DYN_POP_TOGGLE", 7, 1},
      {"DYN_POP_BUTTON 8", "DYN_POP_BUTTON", 8, -1},
      {"DYN_POP_TOGGLE 7", "DYN_POP_TOGGLE", 7, -1},
      {"MENU, 0, KV_X", nullptr, -1, -1},
      {"DYN_POP_BUTTON 3000000000", "DYN_POP_BUTTON", -1, -1}, // never a wrapped index
      {"DYN_POP_TOGGLE 2 4294967297", "DYN_POP_TOGGLE", 2, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // Both start at -1, the value each case expects where nothing is read.
    int index = -1, state = -1;
    char *keyword = MACRO_parse_dyn_pop_line(c.line, &index, &state);
    if (c.keyword == nullptr) {
      EXPECT_EQ(keyword, nullptr);
    } else {
      ASSERT_NE(keyword, nullptr);
      EXPECT_STREQ(keyword, c.keyword);
    }
    // The keyword comes back as an allocation the caller gives to SM_free.
    SM_free(keyword);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(state, c.state);
  }
}

} // namespace
