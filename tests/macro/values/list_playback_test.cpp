// List values in macros: a list's selection recorded as POSITION lines and
// played back through the windowing layer's "MACRO_LIST" table, a single
// choice by its text and index, and the lines of a list in an item block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kvui/macro_lists.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/values/macro_item_values.h"
#include "tests/macro/values/values_fixture.h"

namespace {

// Builds on the values fixture with a dialog of two lists, a single-select list at item 0 and a
// multiple-select list at item 1, each bound to an int the test can read.
class ListPlaybackTest : public MacroValuesTest {
protected:
  // -1 is the single list's value before any choice is made; the single-choice test below reads
  // the played value from a KVUI_value_cb_s, not from this field.
  int single = -1;
  int multiple = 0;

  // 0 Single, 1 Multiple
  std::vector<MT_item_s> list_items() {
    return {mt_item(MT_LIST_SINGLE_SELECT, nullptr, &single),
            mt_item(MT_LIST_MULTIPLE_SELECT, nullptr, &multiple)};
  }

  // Takes the rows by value so that the char pointers handed to mtInsertListItems point into
  // strings that live until the call returns.
  static void fill(DLG_cb_data_s *h, int item, std::vector<std::string> rows) {
    std::vector<char *> labels;
    for (std::string &row : rows)
      labels.push_back(row.data());
    mtInsertListItems(h, item, 0, labels.data(), static_cast<int>(labels.size()), false);
  }

  static std::vector<int> selected(int item) { return widget(item).selected; }

  // Asks the item's value as an activation would; while recording this writes the item's ASK_ITEM
  // line and its POSITION lines, and while playing it reads them.
  KVUI_value_cb_s ask(DLG_cb_data_s *h, int item) {
    KVUI_value_cb_s value{};
    value.reason = KVUI_ACTIVATE_REASON;
    mtAskItemValue(h, item, &value);
    return value;
  }
};

TEST_F(ListPlaybackTest, MultipleSelectionIsRecordedAndPlayedByItsEntries) {
  std::string id;
  run(list_items(), {[&](DLG_cb_data_s *h) {
        id = std::to_string(DLG_ask_dialog_id(h->index));
        fill(h, 1, {"Steel", "Wood", "Glass"});
        // Positions here count from 1: selecting 1 and 3 picks Steel and Glass, which the
        // recording writes below as POSITION 0 and POSITION 2.
        mtSelectFromListItem(h, 1, 1, 0);
        mtSelectFromListItem(h, 1, 3, 0);
        ask(h, 1);
      }});
  // The recorded line names the item, MULT for a multiple list, the dialog id read above, and 2,
  // the number of POSITION lines that follow it.
  EXPECT_TRUE(logged("ASK_ITEM  1 (1 MULT " + id + ") = 2  !  \n")) << log();
  EXPECT_TRUE(logged("     POSITION = 0 \"Steel\" ! Index/contents of selected item\n"));
  EXPECT_TRUE(logged("     POSITION = 2 \"Glass\" ! Index/contents of selected item\n"));

  // Recorded with three entries; a line among them that is no POSITION
  // line leaves its entry without text, and by position it is still found.
  std::vector<int> rows;
  // The header announces three entries, but only two POSITION lines follow, with another line
  // between them; this playback leaves no row selected.
  run(list_items(), {[&](DLG_cb_data_s *h) {
        fill(h, 1, {"Steel", "Wood", "Glass"});
        play_lines("ASK_ITEM  1 (1 MULT 0) = 3  ! \n     POSITION = 1 \"Wood\"\nTBR stray\n"
                   "     POSITION = 2 \"Glass\"\n");
        ask(h, 1);
        rows = selected(1);
        // Ends playback inside the run so that lines left unread do not carry over into the next
        // run.
        MACRO_abort_playback();
      }});
  EXPECT_EQ(rows, std::vector<int>{}) << "an entry without text or place is not found: " << log();

  // Here the count matches the two POSITION lines, so Wood and Glass, rows 1 and 2, end up
  // selected.
  run(list_items(), {[&](DLG_cb_data_s *h) {
        fill(h, 1, {"Steel", "Wood", "Glass"});
        play_lines("ASK_ITEM  1 (1 MULT 0) = 2  ! \n     POSITION = 1 \"Wood\"\n     POSITION = 2 \"Glass\"\n");
        ask(h, 1);
        rows = selected(1);
        MACRO_abort_playback();
      }});
  EXPECT_EQ(rows, (std::vector<int>{1, 2})) << log();
}

TEST_F(ListPlaybackTest, ListLinesThatDoNotReadAreSkippedOrStopPlayback) {
  const struct {
    const char *version;
    bool stops;
  } cases[] = {{"Macro Version 7.50 7", false}, {"Macro Version 7.50 10", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.version);
    // The log grows across runs; keeping its length lets log_since look at this case alone.
    const std::size_t mark = log().size();
    std::string next;
    run(list_items(), {[&](DLG_cb_data_s *h) {
          fill(h, 1, {"Steel", "Wood", "Glass"});
          play_lines("ASK_ITEM  1 (1 MULT) = 2  ! \n     POSITION = 1 \"Wood\"\n     POSITION = 2 \"Glass\"\n"
                     "TBR after\n",
                     c.version);
          ask(h, 1);
          // Fills next with the line playback would read next, which shows how many lines the
          // skipped list line took with it.
          MACRO__peek_line(&next, nullptr);
          MACRO_abort_playback();
        }});
    const std::string seen = log_since(mark);
    EXPECT_EQ(seen.find("Playback Terminated") != std::string::npos, c.stops) << seen;
    if (!c.stops) {
      EXPECT_EQ(next, "TBR after") << "the POSITION lines went with it";
    }
  }
}

// A single choice is its text and index; with a dynamic layout playback
// finds the recorded text where the list holds it now.
TEST_F(ListPlaybackTest, SingleChoiceIsFoundByItsTextInADynamicList) {
  const struct {
    const char *text;
    int expected;
  } cases[] = {{"Glass", 0}, {"Brass", -2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    KVUI_value_cb_s value{};
    run(list_items(), {[&](DLG_cb_data_s *h) {
          // Turns on the dynamic layout before the list is filled, so playback looks up the
          // recorded text in the rows the list holds now.
          DESC_set_dynamic_layout(h->index, 0, true);
          fill(h, 0, {"Glass", "Steel", "Wood"});
          play_lines(std::string("ASK_ITEM  0 (1 LIST 0) = \"") + c.text +
                     "\"  ! \nASK_ITEM  0 (1 LIST 0) = 2  ! \n");
          value.reason = KVUI_ACTIVATE_REASON;
          value.integer_value = 0;
          KVUI_descriptor_s *list = DESC_ask_dialog_descriptor(h, 0);
          // Passes Steel and index 0 as the list's current choice; the played line replaces both.
          MACRO_set_value_list(h->index, "Steel", &value, nullptr, list);
          MACRO_abort_playback();
        }});
    EXPECT_EQ(value.integer_value, c.expected) << log();
    if (c.expected == -2) {
      EXPECT_STREQ(value.string_value, "") << "the text is cleared";
    }
  }

  KVUI_value_cb_s empty{};
  // No macro plays in this run, and an empty text gives -1 whatever integer the value held before.
  run(list_items(), {[&](DLG_cb_data_s *h) {
        empty.integer_value = 1;
        MACRO_set_value_list(h->index, "", &empty, nullptr, DESC_ask_dialog_descriptor(h, 0));
      }});
  EXPECT_EQ(empty.integer_value, -1) << "no text is no entry";
}

TEST_F(ListPlaybackTest, BlockListLinesByListKind) {
  // Each case plays the lines that follow a list's item line and gives the list kind, the number
  // of POSITION lines expected, whether reading succeeds and the selection text to check. A
  // selection box takes a SELECTION line after its POSITION lines, and reading fails when another
  // line stands there. A single list that expects one POSITION line and finds another line also
  // fails. When it expects none, it succeeds.
  const struct {
    int type;
    int count;
    const char *lines;
    bool read;
    const char *selection; // null: none
  } cases[] = {
      {KVUI_LIST_SELECTION_BOX, 0, "     SELECTION = \"typed\"\n", true, "typed"},
      {KVUI_LIST_SELECTION_BOX, 1, "     POSITION = 3 \"Wood\" ! x\n     SELECTION = \"Wood\"\n", true, "Wood"},
      {KVUI_LIST_SELECTION_BOX, 1, "     POSITION = 3 \"Wood\" ! x\nTBR other\n", false, nullptr},
      {KVUI_LIST_SINGLE_SELECT, 1, "TBR other\n", false, nullptr},
      {KVUI_LIST_SINGLE_SELECT, 0, "TBR other\n", true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    play_lines(c.lines);
    MACRO_list_data_s list{};
    EXPECT_EQ(MACRO_read_list_lines(c.type, c.count, &list), c.read);
    if (c.selection != nullptr) {
      EXPECT_STREQ(list.selection_text, c.selection);
    }
    // Frees what reading put into list in every case, read or not; the abort lets the next case
    // start its own playback.
    MACRO__free_list_data(&list);
    MACRO_abort_playback();
  }
}

} // namespace
