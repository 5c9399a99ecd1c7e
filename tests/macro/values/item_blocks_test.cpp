// Item blocks: a dialog's recordable items written as one block when it
// opens and when it ends, and in playback read, checked against the live
// dialog by playback level, applied with the default callbacks of changed
// items, and verified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "tests/macro/values/values_fixture.h"

namespace {

class ItemBlocksTest : public MacroValuesTest {
protected:
  // The counter and the two fields below are members, so the pointers that watched_items stores in
  // the item stay valid while the dialog runs.
  int flag_calls = 0;
  // The list ends with a KVUI_NULL_REASON entry.
  KVUI_cb_list_s flag_callbacks[2] = {};
  MT_element_attributes_s flag_attributes{};

  // The client pointer is the fixture, which is set when the callback list is built.
  static int count_flag(DLG_cb_data_s *, void *client, void *) {
    ++static_cast<ItemBlocksTest *>(client)->flag_calls;
    return 0;
  }

  // The value items, the toggle with a value-changed callback.
  std::vector<MT_item_s> watched_items() {
    std::vector<MT_item_s> built = value_items();
    // The attributes are initialised from item 2, the toggle, and then the callback list is
    // attached and the item is pointed at them.
    MT_init_element_attributes(&flag_attributes, &built[2]);
    flag_callbacks[0] = {KVUI_VALUE_CHANGED_REASON, count_flag, this, 0, 1};
    flag_callbacks[1] = {KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
    flag_attributes.callbacks = flag_callbacks;
    built[2].attribs = &flag_attributes;
    return built;
  }

  // A block of the five value items with the prefix, sensitivities and
  // values given.
  static std::string block(const std::string &prefix, const char *sens = "11111",
                           const std::string &material_value = "2") {
    // Each line's first field in parentheses takes one character of sens, in order. For example,
    // "10101" gives items 1 and 3 a 0. material_value replaces the option item's 2.
    const std::string p = prefix + "ITEM";
    auto s = [&](int i) { return std::string(1, sens[i]); };
    return p + "  0 (" + s(0) + " REAL 0) = 3.5  ! Length\n" + p + "  1 (" + s(1) +
           " INTE 0) = 7  ! Count\n" + p + "  2 (" + s(2) + " BOOL 0) = 1  ! Flag\n" + p +
           "  3 (" + s(3) + " OPTM 0) = " + material_value + "  ! Glass\n" + p + "  4 (" + s(4) +
           " STRN 0) = \"Wall\"  ! Name\n";
  }

  int play_dialog(const std::string &lines, const std::string &version = "Macro Version 7.50") {
    // The version string may carry a trailing number, which the cases below use as the playback
    // level.
    play_lines(lines, version);
    return run(watched_items(), {});
  }

  bool values_applied() const {
    // Only the exact values of the block pass: 3.5, 7, 1, 2 and "Wall".
    return length == 3.5 && count == 7 && flag == 1 && material == 2 && std::string(name) == "Wall";
  }
};

TEST_F(ItemBlocksTest, DialogRecordsItsItemsWhenItOpensAndWhenItEnds) {
  // Count is set to 4 while the dialog is open. The BEG block therefore keeps the opening 2, and
  // only the END block shows 4.
  HL_queue_set_item("Count", "4");
  std::string id;
  // The dialog id is read inside the callback because each recorded item carries it.
  run(value_items(), {[&](DLG_cb_data_s *h) { id = std::to_string(DLG_ask_dialog_id(h->index)); }});
  const std::vector<std::string> lines = macro_lines();
  const std::vector<std::string> expected = {
      "DIALOG_BEGIN \"Runtime\" " + id,
      " BEG_ITEM  0 (1 REAL " + id + ") = 1  ! Length",
      " BEG_ITEM  1 (1 INTE " + id + ") = 2  ! Count",
      " BEG_ITEM  2 (1 BOOL " + id + ") = 0  ! Flag",
      " BEG_ITEM  3 (1 OPTM " + id + ") = 0  ! Steel",
      " BEG_ITEM  4 (1 STRN " + id + ") = \"block\"  ! Name"};
  ASSERT_GE(lines.size(), expected.size()) << log();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expected);
  EXPECT_TRUE(logged("&MACRO  END_ITEM  1 (1 INTE " + id + ") = 4  ! Count\n")) << log();
  EXPECT_LT(log().find("END_ITEM  4"), log().find("DIALOG_END -2")) << "the block before the end";

  const std::size_t mark = log().size();
  // A cancelled dialog writes its BEG block but no END block.
  run(value_items(), {}, HL_NAV_CANCEL);
  EXPECT_NE(log_since(mark).find("BEG_ITEM"), std::string::npos) << log();
  EXPECT_EQ(log_since(mark).find("END_ITEM"), std::string::npos) << "a cancelled dialog has no end block";
}

TEST_F(ItemBlocksTest, BlocksAreCheckedByPlaybackLevel) {
  const struct {
    const char *version;
    std::string lines;
    bool applied;
    const char *error; // null: no error
  } cases[] = {
      {"Macro Version 7.50", block("BEG_"), true, nullptr},
      {"Macro Version 7.50", block("BEG_", "10101"), true, nullptr},
      {"Macro Version 7.50 10", block("BEG_", "00000"), true, nullptr},
      {"Macro Version 7.50 10", block("BEG_") + block("END_", "11011"), true,
       "A dialog item recorded in the macro is causing a playback problem."},
      {"Macro Version 7.50", block("BEG_") + "BEG_ITEM  5 (1 INTE 0) = 1  ! More\n", false,
       "A dialog item recorded in the macro is causing a playback problem."},
      {"Macro Version 7.50", block("BEG_", "11111", "3"), false,
       "A dialog item recorded in the macro is causing a playback problem."},
      {"Macro Version 7.50 0", block("BEG_"), false, nullptr},
      {"Macro Version 7.50", "BEG_ITEM  0 (1 REAL 0) = x  ! Length\n", false,
       "Macro syntax is incorrect."},
      {"Macro Version 7.50", "BEG_ITEM  0 (1 REAL 0)  ! Length\n", false,
       "Macro syntax is incorrect."},
      {"Macro Version 7.50", "BEG_ITEM  0 (1 ZZZZ 0) = 1  ! Length\n", false,
       "Macro syntax is incorrect."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.version) + "\n" + c.lines);
    // The values are reset before each case so that values_applied reflects only this case's
    // block.
    length = 1.0;
    count = 2;
    flag = 0;
    material = 0;
    std::snprintf(name, sizeof name, "%s", "block");
    const std::size_t mark = log().size();
    play_dialog("DIALOG_BEGIN \"Runtime\" 0\n" + c.lines + "DIALOG_END -2, 0 ! Runtime: OK\n",
                c.version);
    // Playback is aborted after each dialog so that the next case starts with no playback running.
    MACRO_abort_playback();
    const std::string seen = log_since(mark);
    EXPECT_EQ(values_applied(), c.applied) << seen;
    if (c.error != nullptr)
      EXPECT_NE(seen.find(c.error), std::string::npos) << seen;
    else
      EXPECT_EQ(seen.find("Macro Out Of Sync"), std::string::npos) << seen;
  }
}

TEST_F(ItemBlocksTest, ChangedItemsRunTheirDefaultCallbacksOnlyWhenAsked) {
  // The BEG block changes the toggle from 0 to 1, which runs its value-changed callback once. The
  // END block then finds 1 already set and runs nothing.
  play_dialog("DIALOG_BEGIN \"Runtime\" 0\n" + block("BEG_") + block("END_") +
              "DIALOG_END -2, 0 ! Runtime: OK\n");
  EXPECT_TRUE(values_applied()) << log();
  EXPECT_EQ(flag_calls, 1) << "the begin block's change only";
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();

  flag_calls = 0;
  // The toggle already holds the block's 1, so applying the block leaves it unchanged.
  flag = 1;
  play_dialog("DIALOG_BEGIN \"Runtime\" 0\n" + block("BEG_") + "DIALOG_END -2, 0 ! Runtime: OK\n");
  EXPECT_EQ(flag_calls, 0) << "an unchanged toggle runs nothing";
}

TEST_F(ItemBlocksTest, RealsWithinTheToleranceAreTheSameValue) {
  // The recorded 1.000005 differs from the live 1.00001 by 0.000005, which is within the block's
  // tolerance, so the live value is kept.
  length = 1.00001;
  play_dialog("DIALOG_BEGIN \"Runtime\" 0\n"
              "BEG_ITEM  0 (1 REAL 0) = 1.000005  ! Length\nBEG_ITEM  1 (1 INTE 0) = 2  ! Count\n"
              "BEG_ITEM  2 (1 BOOL 0) = 0  ! Flag\nBEG_ITEM  3 (1 OPTM 0) = 0  ! Steel\n"
              "BEG_ITEM  4 (1 STRN 0) = \"block\"  ! Name\nDIALOG_END -2, 0 ! Runtime: OK\n");
  EXPECT_DOUBLE_EQ(length, 1.00001) << "kept: the same value";
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
}

// With checks on and the hints asked for, the listing window shows the
// dialog beside its recording.
TEST_F(ItemBlocksTest, MismatchReportGoesToTheListingWindowAfterHints) {
  // Checking level 1 and the UI being up let the mismatch be reported. Hints answers the error
  // box, and the report goes to the listing window. The level is reset afterwards so later tests
  // run without checks.
  ERROR_set_checking_level(1);
  MT__set_ui_up(true);
  HL_queue_answer("Hints");
  // The recording has six items and the dialog has five. The report therefore sets 05 ITEMS beside
  // 06 ITEMS and marks recorded item 6 as not present in the dialog.
  play_dialog("DIALOG_BEGIN \"Runtime\" 0\n" + block("BEG_") +
              "BEG_ITEM  6 (1 INTE 0) = 1  ! More\nDIALOG_END -2, 0 ! Runtime: OK\n");
  MACRO_abort_playback();
  ERROR_set_checking_level(0);
  std::string shown;
  // Listing lines are joined with | so that each expected line can be found as a substring.
  for (const std::string &line : HL_ask_listing().lines)
    shown += line + "|";
  for (const char *line : {"Macros has detected a discrepancy between the recorded dialog information and",
                           "The number of recordable items in the dialog differs from the existing dialog.",
                           "DIALOG NAME: Runtime", "05 ITEMS                    06 ITEMS",
                           "Mt Item # 01 Type: INTE     Mt Item # 01  Sens: ON Type: INTE Value: 7    ",
                           "-not present in dialog-     Mt Item # 06  Sens: ON Type: INTE Value: 1 "})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n---\n" << shown;
}

} // namespace
