// The legacy menus that insist on an answer, value lists, long texts and
// the message history, driven as an older application calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "kvui/base/test_hooks.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "quiln/quiln.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/gt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>

namespace {

// Drives the legacy list routines against the headless toolkit. They cover a main-area menu that
// shows itself again until an item or a defaulted OK answers it, toggle and number lists that
// write values and masks back through the caller's arrays, a mixed list, a long text input and the
// message history. Masks count the star-separated menu lines from 1, so bit k stands for line k,
// while button responses add a base to the line's position. Each test queues the user's actions
// before the blocking call, and look queues a snapshot of the dialog on top into seen_. lists_msg
// builds a length-and-text pair that points at its argument without copying it.
C_MSG_PTR lists_msg(const char *text) { return {static_cast<std::int32_t>(std::strlen(text)), text}; }

class GtListsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
    STUB_register_kvui();
  }

  // What the user sees of the dialog on top, taken when it comes up.
  void look() {
    // The call is queued, so the snapshot is taken when the next dialog comes up and before the
    // queued actions that answer it.
    HL_queue_call(
        [this] {
          seen_.push_back({});
          HL_ask_dialog_view(HL_dialog_on_top(), &seen_.back());
        },
        "look");
  }

  // Items with empty labels are left out, so the result lists only the labelled items, in order.
  static std::vector<std::string> labels(const HL_dialog_view_s &view) {
    std::vector<std::string> out;
    for (const HL_dialog_item_s &i : view.items)
      if (!i.label.empty())
        out.push_back(i.label);
    return out;
  }

  // Holds one view per look, in the order the dialogs came up.
  std::vector<HL_dialog_view_s> seen_;
};

// Header callback for gt100_with_panic: data is the int counter given in GT100_DATA_t, and it goes
// up by one on each call.
int count_header(DLG_cb_data_s *, void *data, void *) {
  ++*static_cast<int *>(data);
  return 0;
}

TEST_F(GtListsTest, TheMainAreaMenuAsksAgainUntilAnswered) {
  const C_MSG_PTR cue = lists_msg("Main - Choose");
  const C_MSG_PTR menu = lists_msg("Create*Edit*Delete");
  int calls = 0;
  // The header callback and its counter, with from_gt100 cleared, so this menu has navigation
  // buttons.
  GT100_DATA_t data{count_header, &calls, 0};
  // Cancel, Back and OK without a default show the menu again.
  for (int nav : {HL_NAV_CANCEL, HL_NAV_BACK, HL_NAV_OK})
    HL_queue_press(nav);
  // Three showings are refused and the fourth is answered, which is why the header count reaches
  // 4.
  HL_queue_click_item("Edit");
  int default_item = 0, flags = GT_FLAG_KEEP_BACK, response = 0;
  gt100_with_panic(&cue, &menu, &default_item, &flags, &response, &data);
  EXPECT_EQ(response, 7) << "item 1 answers 6 + 1";
  EXPECT_EQ(calls, 4) << "the header is called before each showing";
  EXPECT_FALSE(kvUIatModuleTop());
  EXPECT_TRUE(HL_dialogs_on_screen().empty()) << "the menu is taken down once answered";
  // OK with a default item k answers k + 5.
  HL_queue_press(HL_NAV_OK);
  default_item = 3;
  gt100_with_panic(&cue, &menu, &default_item, &flags, &response, &data);
  EXPECT_EQ(response, 8);
  // The main dialog area's menu has no navigation buttons.
  look();
  HL_queue_click_item("Create");
  // Setting from_gt100 puts the menu in the main dialog area, where look records the navigation
  // buttons as hidden.
  data.from_gt100 = 1;
  default_item = 0;
  gt100_with_panic(&cue, &menu, &default_item, &flags, &response, &data);
  EXPECT_EQ(response, 6);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_FALSE(seen_[0].buttons[HL_NAV_OK].visible);
  EXPECT_FALSE(seen_[0].buttons[HL_NAV_CANCEL].visible);
}

TEST_F(GtListsTest, TheMainAreaMenuEndsWithCancelWhenItCannotBeShown) {
  const C_MSG_PTR cue = lists_msg("Main");
  const C_MSG_PTR menu = lists_msg("Create");
  int default_item = 0, flags = 0, response = 0;
  // In batch mode the menu cannot be shown, so the call ends with cancel instead of showing it
  // again; batch mode is switched off straight after.
  QUILN_set_batch(true);
  gt100_with_panic(&cue, &menu, &default_item, &flags, &response, nullptr);
  QUILN_set_batch(false);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  // A dialog the toolkit refuses is not asked for again.
  MT__set_ui_up(false);
  response = 0;
  // That the call returns at all shows the refusal ends the asking instead of repeating it.
  gt100_with_panic(&cue, &menu, &default_item, &flags, &response, nullptr);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
}

// The texts the last dialog run from module top still names: its record
// stays until the next dialog there, so they must outlive the routine.
std::vector<std::string> names_of_last_top_dialog() {
  std::vector<std::string> names;
  const int dialog = DLG_ask_last_top_dialog(nullptr);
  KVUI_descriptor_s *descriptors = nullptr;
  int count = 0;
  DLG_ask_descriptors(dialog, &descriptors, &count);
  // descriptors may stay null, which ends the loop at once; null and empty names are skipped.
  for (int i = 0; descriptors != nullptr && i < count; ++i)
    if (descriptors[i].name != nullptr && *descriptors[i].name != '\0')
      names.emplace_back(descriptors[i].name);
  // The title is collected too, so Main from the cue can be found among the names.
  if (const char *title = DLG_ask_title(dialog); title != nullptr)
    names.emplace_back(title);
  return names;
}

TEST_F(GtListsTest, AnEndedDialogStillNamesItsTextsAndIsOutOfTheUsersReach) {
  const C_MSG_PTR cue = lists_msg("Main - Choose");
  const C_MSG_PTR menu = lists_msg("Create*Edit*Delete");
  struct case_s {
    const char *routine;
    void (*call)(const C_MSG_PTR &, const C_MSG_PTR &);
  } cases[] = {
      {"gt100_with_panic",
       [](const C_MSG_PTR &c, const C_MSG_PTR &m) {
         HL_queue_click_item("Edit");
         int default_item = 0, flags = 0, response = 0;
         gt100_with_panic(&c, &m, &default_item, &flags, &response, nullptr);
         EXPECT_EQ(response, 7);
       }},
      {"gt151",
       [](const C_MSG_PTR &c, const C_MSG_PTR &m) {
         HL_queue_click_item("Edit");
         int default_item = 0, flags = 0, response = 0;
         gt151(&c, &m, &default_item, &flags, &response);
         EXPECT_EQ(response, 6);
       }},
      {"gt102",
       [](const C_MSG_PTR &c, const C_MSG_PTR &m) {
         HL_queue_press(HL_NAV_CANCEL);
         int flags = 0, response = 0, mask = 0;
         gt102(&c, &m, &flags, &response, &mask);
         EXPECT_EQ(response, GT_RESPONSE_CANCEL);
       }},
  };
  std::vector<std::string> transcript;
  // Headless diagnostics go into transcript until the output is reset at the end.
  HL_set_output([&transcript](const std::string &line) { transcript.push_back(line); });
  for (const case_s &c : cases) {
    c.call(cue, menu);
    // The names are read right after the call, before any other module-top dialog could replace
    // its record.
    const std::vector<std::string> names = names_of_last_top_dialog();
    for (const char *text : {"Create", "Edit", "Delete", "Main"})
      EXPECT_NE(std::find(names.begin(), names.end(), text), names.end()) << c.routine << ": " << text;
    // A user cannot click a button of a dialog that has ended.
    transcript.clear();
    HL_queue_click_item("Edit");
    // HL_run_pending runs the queued click now, and with no dialog up it is reported rather than
    // acted on, so the diagnostic lands in transcript.
    HL_run_pending();
    EXPECT_NE(std::find(transcript.begin(), transcript.end(),
                        "nothing to act on: click Edit: no item \"Edit\" in the dialog on top"),
              transcript.end())
        << c.routine;
  }
  HL_set_output(nullptr);
}

TEST_F(GtListsTest, TogglesAnswerAMaskOfTheLinesTicked) {
  const C_MSG_PTR cue = lists_msg("Options");
  const C_MSG_PTR menu = lists_msg("Holes*Fillets*Chamfers");
  look();
  HL_queue_set_item("Holes", "on");
  HL_queue_set_item("Chamfers", "on");
  HL_queue_press(HL_NAV_OK);
  int flags = 0, response = 0, mask = -1;
  gt102(&cue, &menu, &flags, &response, &mask);
  EXPECT_EQ(response, GT_RESPONSE_OK_UNCHANGED);
  EXPECT_EQ(mask, (1 << 1) | (1 << 3));
  EXPECT_EQ(labels(seen_.back()), (std::vector<std::string>{"Holes", "Fillets", "Chamfers"}));
  HL_queue_press(HL_NAV_CANCEL);
  mask = -1;
  gt102(&cue, &menu, &flags, &response, &mask);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  EXPECT_EQ(mask, -1) << "a cancelled list leaves the mask";
}

TEST_F(GtListsTest, NumberListsWriteBackWhatChanged) {
  const C_MSG_PTR cue = lists_msg("Sizes");
  // The second field is empty and the third, Defaults, becomes the alternate action's label.
  const C_MSG_PTR with_alternate = lists_msg("Sizes**Defaults");
  const C_MSG_PTR menu = lists_msg("Count*Length*Angle");
  struct case_s {
    const char *what;
    const C_MSG_PTR *cue;
    int flags;
    std::vector<std::pair<const char *, const char *>> typed;
    int end; // navigation button, or -1 the alternate action
    int response;
    int count;
    double length, angle;
  } cases[] = {
      {"unchanged", &cue, 0, {}, HL_NAV_OK, GT_RESPONSE_OK_UNCHANGED, 4, 2.5, 30},
      {"integer changed", &cue, 0, {{"Count", "7"}}, HL_NAV_OK, GT_RESPONSE_CHANGED, 7, 2.5, 30},
      {"reals changed", &cue, 0, {{"Length", "3.25"}, {"Angle", "45"}}, HL_NAV_OK, GT_RESPONSE_CHANGED, 4, 3.25, 45},
      {"same value typed", &cue, 0, {{"Count", "4"}}, HL_NAV_OK, GT_RESPONSE_OK_UNCHANGED, 4, 2.5, 30},
      {"cancelled", &cue, 0, {{"Count", "9"}}, HL_NAV_CANCEL, GT_RESPONSE_CANCEL, 4, 2.5, 30},
      {"alternate", &with_alternate, GT_FLAG_ALTERNATE, {{"Count", "8"}}, -1, GT_RESPONSE_ALTERNATE, 8, 2.5, 30},
  };
  // Typing 4 over 4 is no change. A cancel writes nothing back even though 9 was typed, but the
  // alternate action does write its 8 back.
  for (const case_s &c : cases) {
    for (const auto &[item, value] : c.typed)
      HL_queue_set_item(item, value);
    if (c.end < 0)
      HL_queue_click_item("Defaults");
    else
      HL_queue_press(c.end);
    int real_mask = (1 << 2) | (1 << 3), flags = c.flags, response = 0;
    int integers[3] = {4, 0, 0};
    double reals[3] = {0, 2.5, 30};
    gt107(c.cue, &menu, &real_mask, &flags, &response, integers, reals);
    EXPECT_EQ(response, c.response) << c.what;
    EXPECT_EQ(integers[0], c.count) << c.what;
    EXPECT_EQ(reals[1], c.length) << c.what;
    EXPECT_EQ(reals[2], c.angle) << c.what;
  }
}

TEST_F(GtListsTest, IntegerAndRealOnlyListsKeepTheirKinds) {
  const C_MSG_PTR cue = lists_msg("Values");
  const C_MSG_PTR menu = lists_msg("First*Second");
  int flags = 0, response = 0;
  HL_queue_set_item("Second", "12");
  HL_queue_press(HL_NAV_OK);
  int integers[2] = {1, 2};
  // gt116 takes only integers and gt118 only reals, with one slot per menu line.
  gt116(&cue, &menu, &flags, &response, integers);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(integers[1], 12);

  HL_queue_set_item("First", "0.125");
  HL_queue_press(HL_NAV_OK);
  double reals[2] = {1.5, 2.5};
  gt118(&cue, &menu, &flags, &response, reals);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(reals[0], 0.125);

  // Truncated into integer fields; OK writes every field back as a real.
  look();
  HL_queue_set_item("Second", "9");
  HL_queue_press(HL_NAV_OK);
  double truncated[2] = {3.75, -2.5};
  // 3.75 is shown as 3, and OK writes both 3.0 and the typed 9 back as reals.
  gt117(&cue, &menu, &flags, &response, truncated);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(truncated[0], 3.0);
  EXPECT_EQ(truncated[1], 9.0);
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().items.front().value, "3");
}

TEST_F(GtListsTest, AMixedListShowsEachKindAndMarksTheChangedLines) {
  const C_MSG_PTR cue = lists_msg("Hole");
  const C_MSG_PTR menu = lists_msg("Count*Depth*Name*Tool*Size*Pitch*Apply*Note*Nothing");
  int kinds[9] = {1, 2, -3, 4, 5, 6, 7, 8, 9};
  // Strings sit in fixed slots of GT_STRING_SLOT bytes, one per line, and lengths holds each
  // text's length.
  char strings[9 * GT_STRING_SLOT] = {};
  std::memcpy(strings + 2 * GT_STRING_SLOT, "H1", 2);
  std::memcpy(strings + 3 * GT_STRING_SLOT, "drill", 5);
  std::memcpy(strings + 7 * GT_STRING_SLOT, "deep", 4);
  int lengths[9] = {0, 0, 2, 5, 0, 0, 0, 4, 0};
  int integers[9] = {3, 0, 0, 0, 0, 6, 0, 0, 0};
  double reals[9] = {0, 1.5, 0, 0, 12.5, 0, 0, 0, 0};
  // 0x3FE sets bits 1 to 9, one per line counting from 1, and clearing bit 2 marks Depth as not
  // given.
  int given = 0x3FE & ~(1 << 2); // Depth's value not given: the field shows 0
  look();
  HL_queue_set_item("Count", "5");
  HL_queue_set_item("Name", "H2");
  HL_queue_press(HL_NAV_OK);
  // changed starts at -1 so that its write can be seen.
  int unused = 0, flags = 0, changed = -1, response = 0;
  gt108(&cue, &menu, kinds, &unused, &given, &flags, integers, reals, strings, lengths, &changed, &response);
  EXPECT_EQ(response, GT_RESPONSE_OK_UNCHANGED);
  EXPECT_EQ(changed, (1 << 1) | (1 << 3));
  EXPECT_EQ(integers[0], 5);
  EXPECT_EQ(std::string(strings + 2 * GT_STRING_SLOT, 2), "H2");
  EXPECT_EQ(lengths[2], 2);
  EXPECT_EQ(reals[1], 1.5) << "an unchanged field writes nothing back";
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(labels(seen_[0]), (std::vector<std::string>{"Count", "Depth", "Name", "Tool - drill", "Size - 12.5",
                                                        "Pitch - 6", "Apply", "Note - deep"}));
  // A button of line i answers 5 + i.
  HL_queue_click_item("Apply");
  gt108(&cue, &menu, kinds, &unused, &given, &flags, integers, reals, strings, lengths, &changed, &response);
  EXPECT_EQ(response, 11);
  EXPECT_EQ(changed, 0);
}

TEST_F(GtListsTest, ALongTextComesBackCutWithThePromptCut) {
  // The message has 200 characters, and the status bar prompt keeps only the first GT_PROMPT_MAX
  // of them.
  const std::string long_message(200, 'p');
  const C_MSG_PTR message{static_cast<std::int32_t>(long_message.size()), long_message.data()};
  HL_queue_set_item("#0", "first line\nsecond line");
  HL_queue_press(HL_NAV_OK);
  // Room for GT_LINE_MAX characters plus a terminator.
  char text[GT_LINE_MAX + 1] = {};
  int unused = 0, last = 0, flags = 0, response = 0, length = 0;
  gt113(&message, &unused, &last, &flags, &response, &length, text);
  EXPECT_EQ(response, GT_RESPONSE_CHANGED);
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), "first line\nsecond line");
  EXPECT_EQ(last, 1);
  EXPECT_EQ(HL_ask_status_bar().prompt, std::string(GT_PROMPT_MAX, 'p'));

  // The 300 typed characters come back cut to GT_LINE_MAX.
  const std::string typed(300, 't');
  HL_queue_set_item("#0", typed);
  HL_queue_press(HL_NAV_OK);
  gt113(&message, &unused, &last, &flags, &response, &length, text);
  EXPECT_EQ(length, GT_LINE_MAX);
  // OK with nothing typed, and the alternate action.
  HL_queue_press(HL_NAV_OK);
  gt113(&message, &unused, &last, &flags, &response, &length, text);
  EXPECT_EQ(response, GT_RESPONSE_OK_UNCHANGED);
  HL_queue_click_item("Alternate Action");
  flags = GT_FLAG_ALTERNATE;
  // last is reset to 0, so the 1 seen after the alternate action is a fresh write.
  last = 0;
  gt113(&message, &unused, &last, &flags, &response, &length, text);
  EXPECT_EQ(response, GT_RESPONSE_ALTERNATE);
  EXPECT_EQ(last, 1);
}

TEST_F(GtListsTest, TheMessageHistoryIsRecordedAndListedOnce) {
  int flags = 0, response = 0, unused = 0;
  // With flags 0 each message is only recorded and no dialog comes up; the star in Hole*created is
  // later listed as " - ".
  for (const char *m : {"Part saved", "Hole*created"}) {
    const C_MSG_PTR message = lists_msg(m);
    gt126(&message, &flags, &response, &unused, &unused);
    EXPECT_EQ(response, GT_RESPONSE_OK_UNCHANGED);
  }
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
  std::vector<std::string> rows;
  HL_queue_call(
      [&rows] {
        HL_dialog_view_s view;
        HL_ask_dialog_view(HL_dialog_on_top(), &view);
        rows = HL_desc_ask_items(HL_desc_find_item("#0"));
        EXPECT_FALSE(view.buttons[HL_NAV_BACK].sensitive);
        EXPECT_TRUE(view.buttons[HL_NAV_CANCEL].sensitive);
      },
      "look");
  HL_queue_press(HL_NAV_OK);
  const C_MSG_PTR last = lists_msg("Done");
  // With flags 0x4 | 0x8 the history is listed. The list shows both recorded messages plus this
  // call's own Done, with Back greyed out and Cancel available.
  flags = 0x4 | 0x8;
  gt126(&last, &flags, &response, &unused, &unused);
  EXPECT_EQ(rows, (std::vector<std::string>{"Part saved", "Hole - created", "Done"}));
  EXPECT_EQ(response, GT_RESPONSE_OK_UNCHANGED);
  // The history was emptied by the listing; at 100 entries the oldest goes.
  flags = 0;
  // This records m0 to m104, and the listing call adds end. Only the newest GT_HISTORY_MAX - 1
  // rows are shown, so m0 to m6 are gone and m7 comes first.
  for (int i = 0; i < GT_HISTORY_MAX + 5; ++i) {
    const std::string m = "m" + std::to_string(i);
    const C_MSG_PTR message = lists_msg(m.c_str());
    gt126(&message, &flags, &response, &unused, &unused);
  }
  HL_queue_call([&rows] { rows = HL_desc_ask_items(HL_desc_find_item("#0")); }, "look");
  HL_queue_press(HL_NAV_CANCEL);
  // 0x4 alone still lists the history, and the queued Cancel makes the call answer cancel.
  flags = 0x4;
  const C_MSG_PTR end = lists_msg("end");
  gt126(&end, &flags, &response, &unused, &unused);
  EXPECT_EQ(response, GT_RESPONSE_CANCEL);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(GT_HISTORY_MAX - 1));
  EXPECT_EQ(rows.back(), "end");
  EXPECT_EQ(rows.front(), "m7");
}

} // namespace
