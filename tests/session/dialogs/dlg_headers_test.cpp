// Dialog headers: the table and its growth, header fields and accessors,
// property-page arithmetic, accelerators and the release of a header.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "dlg_support.h"
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include "headless/headless_boxes.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "live_heap.h"
#include "session_reset.h"

namespace {

using HeaderTableTest = DialogTest;

// The table starts empty and grows four headers at a time.
TEST_F(HeaderTableTest, GrowsByFourAndPutsNewHeadersOnTheFreeList) {
  EXPECT_EQ(DLG_ask_num_headers(), 0);
  EXPECT_EQ(open_plain(), 0);
  EXPECT_EQ(DLG_ask_num_headers(), 4);
  // The other new headers wait on the Free List, taken from its end in
  // index order.
  EXPECT_EQ(list_count(DLG_FREE_LIST), 3);
  // Each of the three spare headers, 1 to 3, is handed out in turn.
  for (int expected = 1; expected < 4; ++expected)
    EXPECT_EQ(open_plain(), expected);
  EXPECT_EQ(list_count(DLG_FREE_LIST), 0);
  // The fifth open grows the table to 8 and takes header 4. This leaves 7, 6 and 5 on the Free
  // List, with 5 at its end, so 5 is the next one taken.
  EXPECT_EQ(open_plain(), 4);
  EXPECT_EQ(DLG_ask_num_headers(), 8);
  EXPECT_EQ(list_count(DLG_FREE_LIST), 3);
  EXPECT_EQ(list_at(DLG_FREE_LIST, 0), 7);
  EXPECT_EQ(list_at(DLG_FREE_LIST, 2), 5);
  for (int dialog = 5; dialog < 8; ++dialog)
    EXPECT_EQ(DLG_ask_header_status(DLG__ask_header(dialog)), DLG_HEADER_FREE);
}

// Held is taken before forty more opens grow the table from 4 to 44 headers.
TEST_F(HeaderTableTest, HeaderPointerHeldAcrossGrowthStaysValid) {
  const int first = open_plain();
  KVUI_dialog_header_s *held = DLG_ask_header(first);
  ASSERT_NE(held, nullptr);
  held->attributes.title = "Held";
  std::vector<int> nested;
  for (int i = 0; i < 40; ++i)
    nested.push_back(open_plain());
  EXPECT_EQ(DLG_ask_num_headers(), 44);
  // The header keeps its address and contents across growth, so the table must not move existing
  // headers.
  EXPECT_EQ(DLG_ask_header(first), held);
  EXPECT_STREQ(held->attributes.title, "Held");
  EXPECT_EQ(DLG_ask_header_dialog(held), first);
  EXPECT_EQ(DLG_ask_header_dialog(DLG__ask_header(nested.back())), nested.back());
}

TEST_F(HeaderTableTest, NewHeaderHasItsDefaults) {
  open_plain();
  // Header 3 exists in the grown table but was never handed out, so it shows only the defaults.
  const KVUI_dialog_header_s *h = DLG__ask_header(3); // never allocated
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->status, DLG_HEADER_FREE);
  EXPECT_EQ(h->tile_dialog, TILE_NULL_DIALOG_INDEX);
  EXPECT_EQ(h->desc_control_pos, DLG_NULL_DESC_POOL);
  EXPECT_EQ(h->descriptors, nullptr);
  EXPECT_EQ(h->dialog_id, DLG_NULL_DIALOG_ID);
  EXPECT_EQ(h->attributes.translate_labels, 1);
  EXPECT_EQ(h->attributes.attribute_word, 3);
  // nav_sens 15 has all four button bits set. nav_vis 13 lacks the Apply bit, which
  // NavigationMasksSetAndClearBits shows to be 2.
  EXPECT_EQ(h->nav_sens, 15);
  EXPECT_EQ(h->nav_vis, 13);
  EXPECT_EQ(h->nav_btn_style, -1);
  EXPECT_EQ(h->has_nav_buttons, 1);
  EXPECT_EQ(h->visibility, 1);
  EXPECT_EQ(h->ok_sens_in_default_action, 1);
  EXPECT_EQ(h->reserved_word2, -1);
  EXPECT_EQ(h->steps_mt_index, -1);
  EXPECT_EQ(h->initial_focus, 1);
  EXPECT_EQ(h->option_byte, 1);
  EXPECT_EQ(h->header_option, 1);
  EXPECT_EQ(h->default_action_type, KVUI_NULL_DESCRIPTOR);
}

// After one open the table has four headers, so 4 is the first index past it. DLG_DIALOG_BAR is
// refused like any index outside the table.
TEST_F(HeaderTableTest, IndicesOutsideTheTableAnswerNullInEveryRun) {
  open_plain();
  for (int level : {0, 1}) {
    ERROR_set_checking_level(level);
    for (int dialog : {-1, DLG_DIALOG_BAR, 4, 32767}) {
      EXPECT_EQ(DLG__ask_header(dialog), nullptr) << dialog;
      EXPECT_EQ(DLG_ask_header(dialog), nullptr) << dialog;
      EXPECT_EQ(DLG_ask_descriptor(dialog, 0), nullptr);
      EXPECT_EQ(DLG_ask_header_nav_sens(dialog), 0);
      EXPECT_FALSE(DLG_is_relaxed(dialog));
      // The setters are called with the same indices and must simply do nothing.
      DLG_set_header_nav_btn_style(dialog, 3);
      DLG_set_dialog_stranded(dialog, true);
      DLG_set_property_page_item_range(dialog, 0, 0);
    }
  }
  // Only the checking run reports, and it names the index that was out of range.
  EXPECT_TRUE(logged("DLG__ask_header sent dialog (4) out of range"));
}

TEST_F(HeaderTableTest, OutOfRangeIsReportedOnlyInCheckingRuns) {
  open_plain();
  // Without checking, the null comes back silently. At level 1 the same call logs the index.
  EXPECT_EQ(DLG__ask_header(9), nullptr);
  EXPECT_FALSE(logged("out of range"));
  ERROR_set_checking_level(1);
  EXPECT_EQ(DLG__ask_header(9), nullptr);
  EXPECT_TRUE(logged("DLG__ask_header sent dialog (9) out of range"));
}

TEST_F(HeaderTableTest, AskHeaderAnswersOnlyActiveDialogs) {
  const int dialog = open_plain();
  ERROR_set_checking_level(1);
  EXPECT_NE(DLG_ask_header(dialog), nullptr);
  // Header 1 is free. DLG_ask_header refuses it and prints the lists before the message, while
  // DLG__ask_header returns it without testing its status.
  EXPECT_EQ(DLG_ask_header(1), nullptr); // free
  EXPECT_TRUE(logged("DLG_ask_header given a non-active dialog (1)."));
  EXPECT_TRUE(logged("Active List (1 elems)")); // the lists are printed first
  EXPECT_NE(DLG__ask_header(1), nullptr);       // no status test
}

// ---- Fields -----------------------------------------------------------------------

TEST_F(HeaderTableTest, NavigationButtonStyleOutsideItsRangeBecomesNone) {
  const int dialog = open_plain();
  const struct {
    int given, stored;
  } cases[] = {{7, -1}, {-2, -1}, {6, 6}, {0, 0}, {-1, -1}, {4, 4}};
  for (const auto &c : cases) {
    DLG_set_header_nav_btn_style(dialog, c.given);
    EXPECT_EQ(DLG_ask_header_nav_btn_style(dialog), c.stored) << c.given;
  }
}

TEST_F(HeaderTableTest, NavigationMasksSetAndClearBits) {
  const int dialog = open_plain();
  // Clearing OK and Cancel from 15 leaves Apply and Back, which is 6, so OK and Cancel together
  // are 9.
  DLG_set_header_nav_sens(dialog, DLG_NAV_OK_MASK | DLG_NAV_CANCEL_MASK, false);
  EXPECT_EQ(DLG_ask_header_nav_sens(dialog), DLG_NAV_APPLY_MASK | DLG_NAV_BACK_MASK);
  // Visibility starts at 13. Setting Apply (2) gives 15, and clearing Back then gives 11, so Back
  // is 4.
  DLG_set_header_nav_vis(dialog, DLG_NAV_APPLY_MASK, true);
  EXPECT_EQ(DLG_ask_header_nav_vis(dialog), 15);
  DLG_set_header_nav_vis(dialog, DLG_NAV_BACK_MASK, false);
  EXPECT_EQ(DLG_ask_header_nav_vis(dialog), 11);
}

TEST_F(HeaderTableTest, FieldSettersAndReaders) {
  const int dialog = open_plain();
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  // The setter returns the previous visibility: 0 first, then the 5 just set.
  EXPECT_EQ(DLG_set_header_dialog_vis(dialog, 5), 0);
  EXPECT_EQ(DLG_set_header_dialog_vis(dialog, 0), 5);
  DLG_set_relaxed(dialog, true);
  EXPECT_TRUE(DLG_is_relaxed(dialog));
  DLG_set_dialog_stranded(dialog, true);
  EXPECT_TRUE(DLG_is_dialog_stranded(dialog));
  EXPECT_TRUE(DLG_is_stranded(h));
  DLG_set_input_field(h, true);
  EXPECT_TRUE(DLG_ask_input_field(dialog));
  DLG_set_is_uicomponent(dialog, true);
  EXPECT_TRUE(DLG_ask_header_dialog_is_uicomp(dialog));
  EXPECT_FALSE(DLG_ask_header_dialog_is_uicomp(-3));
  int value = 0;
  DLG_set_dialog_client_data(dialog, &value);
  EXPECT_EQ(DLG_ask_dialog_client_data(dialog), &value);
  KVUI_descriptor_s *item = DLG_ask_descriptor(dialog, 1);
  ASSERT_NE(item, nullptr);
  DLG_set_header_default_action(dialog, item, KVUI_ACTION_BUTTON);
  int type = 0;
  EXPECT_EQ(DLG_ask_header_default_action(dialog, &type), item);
  EXPECT_EQ(type, KVUI_ACTION_BUTTON);
  // The dialog has two items, indices 0 and 1, so index 2 gives null.
  EXPECT_EQ(DLG_ask_descriptor(dialog, 2), nullptr); // one past the items
  DLG_set_steps_mt_index(dialog, 7);
  EXPECT_EQ(DLG_ask_steps_mt_index(dialog), 7);
  DLG_set_initial_focus(dialog, false);
  EXPECT_FALSE(DLG_ask_initial_focus(dialog));
  DLG_set_header_option(dialog, 0);
  EXPECT_EQ(DLG_ask_header_option(dialog), 0);
  DLG_set_dialog_prompt(dialog, "Select an edge");
  EXPECT_STREQ(DLG_ask_prompt(dialog), "Select an edge");
  // Passing the dialog's own prompt back must still leave the same text, because the setter
  // replaces the prompt with a copy.
  DLG_set_dialog_prompt(dialog, DLG_ask_prompt(dialog)); // replaced by its own copy
  EXPECT_STREQ(DLG_ask_prompt(dialog), "Select an edge");
}

// A session reset frees what the headers own (prompts and property-page
// lists), so that sessions run one after another in a process keep nothing
// of the dialogs they opened.
TEST_F(HeaderTableTest, ASessionResetFreesWhatTheHeadersOwn) {
  // Eight dialogs in each of twenty sessions, each with a prompt and two property pages.
  constexpr int DIALOGS = 8;
  constexpr int SESSIONS = 20;
  auto session = [] {
    TILE__forget_tables_for_tests();
    kvui_test_reset_session();
    UICOM_create_areas();
    TILE_init_tile_manager(10, 20, 400, 600);
    for (int i = 0; i < DIALOGS; ++i)
      DLG_set_dialog_prompt(open({DLG_NULL_DIALOG_ID, false, 2, 2}), "Select an edge on the part");
  };
  // The warm-up sessions let the tables reach their size, so that their growth is not counted as a
  // leak.
  for (int i = 0; i < 3; ++i) // warm-up: tables reach their size
    session();
  const std::size_t before = live_heap_bytes();
  for (int i = 0; i < SESSIONS; ++i)
    session();
  const std::size_t after = live_heap_bytes();
  // A prompt and a title list per dialog are well over 40 bytes.
  EXPECT_LT(after - std::min(after, before), std::size_t{SESSIONS} * DIALOGS * 8);
}

TEST_F(HeaderTableTest, ResizePolicyAcceptsOnlyTheFourMasks) {
  const int dialog = open_plain();
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  // Policies 1, 2, 4 and 6 are stored as given.
  for (int policy : {1, 2, 4, 6}) {
    DLG_set_resize_policy(h, policy);
    EXPECT_EQ(DLG_ask_resize_policy(dialog), policy);
  }
  // Any other value, including 0 and the mixed 3, 5 and 7, is stored as 6.
  for (int policy : {0, 3, 5, 7}) {
    DLG_set_resize_policy(h, policy);
    EXPECT_EQ(DLG_ask_resize_policy(dialog), 6) << policy;
  }
}

TEST_F(HeaderTableTest, DialogBarArgumentsAndNegativeValuesAreRefused) {
  const int dialog = open_plain();
  ERROR_set_checking_level(1);
  // At checking level 1 a negative hint or page index is refused and logged, and the stored field
  // keeps its 0.
  DLG_set_tabs_per_row_hint(dialog, -1);
  DLG_set_default_property_page_index(dialog, -4);
  DLG_set_tabs_per_row_hint(DLG_DIALOG_BAR, 2);
  EXPECT_FALSE(DLG_header_was_cached(DLG_DIALOG_BAR));
  const KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  EXPECT_EQ(h->tabs_per_row_hint, 0);
  EXPECT_EQ(h->default_page, 0);
  EXPECT_TRUE(logged("hint >= 0"));
  EXPECT_TRUE(logged("dialog != DLG_DIALOG_BAR"));
}

TEST_F(HeaderTableTest, SecondDialogBarIsAnInternalErrorButStored) {
  const int dialog = open_plain();
  DLG_cb_data_s first{DLG_DIALOG_BAR_DATA, 0, nullptr};
  DLG_cb_data_s second{DLG_DIALOG_BAR_DATA, 1, nullptr};
  // Setting the same bar data twice is not reported. A different non-null record is reported but
  // still stored, and null clears it without a report.
  DLG_set_dialog_bar_data(dialog, &first);
  DLG_set_dialog_bar_data(dialog, &first);
  EXPECT_FALSE(logged("A dialog bar already exists for this dialog."));
  DLG_set_dialog_bar_data(dialog, &second);
  EXPECT_TRUE(logged("A dialog bar already exists for this dialog."));
  EXPECT_EQ(DLG_ask_dialog_bar_data(dialog), &second);
  DLG_set_dialog_bar_data(dialog, nullptr);
  EXPECT_EQ(DLG_ask_dialog_bar_data(dialog), nullptr);
}

TEST_F(HeaderTableTest, ClassAndIdentifierTests) {
  // Each case opens a dialog of one class with one identifier and lists what each class and
  // identifier test must answer.
  const struct {
    KVUI_DIALOG_CLASS dialog_class;
    unsigned id;
    bool launching, formwright, persistent, record, dynamic, ascii, number;
  } cases[] = {
      {KVUI_DIALOG_CLASS_LAUNCHING, 12, true, false, false, true, false, true, true},
      {KVUI_DIALOG_CLASS_FORMWRIGHT, 6200, false, true, false, true, true, false, false},
      {KVUI_DIALOG_CLASS_FORMWRIGHT, 6203, false, true, false, true, false, false, true},
      {KVUI_DIALOG_CLASS_FORMWRIGHT, 6204, false, true, false, true, false, true, true},
      {KVUI_DIALOG_CLASS_PERSISTENT, 0, false, false, true, false, false, true, true},
      {KVUI_DIALOG_CLASS_PERSISTENT, 40, false, false, true, true, false, true, true},
      {KVUI_DIALOG_CLASS_GT_TOOL, 0, false, false, false, true, false, true, true},
  };
  for (const auto &c : cases) {
    const int d = open({c.id, false, 1, 0, c.dialog_class});
    EXPECT_EQ(DLG_is_dialog_launching(d), c.launching) << d;
    EXPECT_EQ(DLG_is_formwright_dialog(d), c.formwright) << d;
    EXPECT_EQ(DLG_is_persistent(d), c.persistent) << d;
    EXPECT_EQ(DLG_should_record_dialog(d), c.record) << d;
    EXPECT_EQ(DLG_is_formwright_dynamic_dialog(d), c.dynamic) << d;
    EXPECT_EQ(DLG_should_check_for_ascii(d), c.ascii) << d;
    EXPECT_EQ(DLG_should_check_for_number(d), c.number) << d;
    EXPECT_EQ(DLG_ask_dialog_class(d), c.dialog_class);
    EXPECT_EQ(DLG_ask_dialog_id(d), c.id);
  }
  // The dialog bar gets fixed answers without a header.
  EXPECT_TRUE(DLG_should_record_dialog(DLG_DIALOG_BAR));
  EXPECT_FALSE(DLG_is_formwright_dynamic_dialog(DLG_DIALOG_BAR));
  EXPECT_TRUE(DLG_should_check_for_ascii(DLG_DIALOG_BAR));
  EXPECT_TRUE(DLG_should_check_for_number(DLG_DIALOG_BAR));
}

TEST_F(HeaderTableTest, ItiFailureAsksOnceThroughAnInformationBox) {
  // The UI is marked as up so that the failure can ask through a message box.
  MT__set_ui_up(true);
  const int dialog = open_plain();
  DLG_set_iti_failed(dialog, true);
  // The flag is already set, so the second call adds nothing: one box is shown below, not two.
  DLG_set_iti_failed(dialog, true); // already failed: no second callback
  EXPECT_TRUE(DLG_ask_header(dialog)->iti_failed);
  EXPECT_TRUE(HL_ask_shown_boxes().empty()) << "the box waits for the next event";

  // The user continues: the text is given up and the event goes on.
  HL_queue_answer("OK");
  // The box is shown on the next event dispatch. The queued OK answers it, which clears
  // iti_failed.
  EXPECT_FALSE(EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false));
  EXPECT_FALSE(DLG_ask_header(dialog)->iti_failed);
  const std::vector<HL_box_state_s> shown = HL_ask_shown_boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, INFORMATION_MB);
  EXPECT_EQ(shown[0].lines,
            (std::vector<std::string>{"Some text was in another language.",
                                      "Continuing will cause this text to be lost.",
                                      "Do you want to continue?"}));
  EXPECT_TRUE(shown[0].answered);
  EXPECT_EQ(shown[0].response, MT_RESPONSE_OK);

  // The event callback removed itself after answering, so this dispatch shows no further box.
  EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false); // removed itself
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u);

  // A new failure asks again.
  DLG_set_iti_failed(dialog, true);
  HL_queue_answer("OK");
  EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false);
  EXPECT_EQ(HL_ask_shown_boxes().size(), 2u);
}

// ---- Property pages -------------------------------------------------------------------

using PropertyPageTest = DialogTest;

TEST_F(PropertyPageTest, ZeroPagesLeaveNoTableAndRangesUntouched) {
  // The dialog is opened with four items and two property pages.
  const int dialog = open({0, false, 4, 2});
  EXPECT_EQ(DLG_ask_property_page_number(dialog), 2);
  EXPECT_NE(DLG_ask_header(dialog)->property_page_indexes, nullptr);
  // Setting zero pages frees the page table, and later range queries leave the output arguments
  // untouched.
  DLG_set_property_page_number(dialog, 0);
  EXPECT_EQ(DLG_ask_header(dialog)->property_page_indexes, nullptr);
  int start = 77, end = 88;
  DLG_ask_property_page_item_range(dialog, 0, &start, &end);
  EXPECT_EQ(start, 77);
  EXPECT_EQ(end, 88);
}

TEST_F(PropertyPageTest, RangesAndPageOfDescriptor) {
  const int dialog = open({0, false, 6, 3});
  // Each call stores only the end of a page, and a page starts where the page before it ended.
  // Page 0 covers 0–2, page 1 covers 2–2 and is empty, and page 2 covers 2–6.
  DLG_set_property_page_item_range(dialog, 0, 2);
  DLG_set_property_page_item_range(dialog, 1, 2); // empty page
  DLG_set_property_page_item_range(dialog, 2, 6);
  int start = -1, end = -1;
  DLG_ask_property_page_item_range(dialog, 2, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 6);
  DLG_ask_property_page_item_range(dialog, 0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(DLG_ask_page_index_for_descriptor(dialog, 1), 0);
  // Descriptor 2 belongs to page 2 because page 1 is empty. Descriptor 6 lies past every range, so
  // the call logs and returns -1.
  EXPECT_EQ(DLG_ask_page_index_for_descriptor(dialog, 2), 2);
  EXPECT_FALSE(logged("The item is not in property page"));
  EXPECT_EQ(DLG_ask_page_index_for_descriptor(dialog, 6), -1);
  EXPECT_TRUE(logged("The item is not in property page"));
}

TEST_F(PropertyPageTest, OutOfBoundsRangesAreRefusedInEveryRun) {
  // The dialog is opened with three items and two pages, so the valid pages are 0 and 1 and the
  // valid ends are 0 to 3.
  const int dialog = open({0, false, 3, 2});
  DLG_set_property_page_item_range(dialog, 0, 3);
  // All three of these calls are refused, with or without checking.
  DLG_set_property_page_item_range(dialog, 3, 1);  // page past the table
  DLG_set_property_page_item_range(dialog, -1, 1);
  DLG_set_property_page_item_range(dialog, 1, 4);  // end past the items
  int start = 9, end = 9;
  // Page 5 does not exist, so start keeps its 9.
  DLG_ask_property_page_item_range(dialog, 5, &start, &end);
  EXPECT_EQ(start, 9);
  // Page 2 is past the two pages, so the call answers -1.
  EXPECT_EQ(DLG_ask_item_number_for_page_index(dialog, 2), -1);
  DLG_ask_property_page_item_range(dialog, 1, &start, &end);
  // Page 1 starts at page 0's end, 3. Its end stays 0 because the call that would have set it to 4
  // was refused.
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 0);
}

TEST_F(PropertyPageTest, AllEmptyPagesAreTwoItemNumbersApart) {
  // The dialog has no items and three pages, each left empty.
  const int dialog = open({0, false, 0, 3});
  for (int page = 0; page < 3; ++page)
    DLG_set_property_page_item_range(dialog, page, 0);
  const struct {
    int item, page;
  } cases[] = {{0, 0}, {2, 1}, {4, 2}, {6, -1}, {1, -1}, {3, -1}, {-2, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(DLG_ask_page_index_for_item_number(dialog, c.item), c.page) << c.item;
  for (int page = 0; page < 3; ++page)
    EXPECT_EQ(DLG_ask_item_number_for_page_index(dialog, page), 2 * page);
}

TEST_F(PropertyPageTest, ItemNumbersOfMixedPages) {
  // Page 0 holds items 1..2 (begin item 0), pages 1 and 2 are empty (begin
  // items 4 and 6), page 3 holds items 9..10 (begin item 8), pages 4 and 5
  // are empty after it.
  const int dialog = open({0, false, 4, 6});
  KVUI_descriptor_s *descs = nullptr;
  DLG_ask_descriptors(dialog, &descs, nullptr);
  // The begin item number of each descriptor's page is stored on the descriptor. Descriptors 0 and
  // 1 are on page 0, which begins at 0, and descriptors 2 and 3 are on page 3, which begins at 8.
  const int begin_numbers[] = {0, 0, 8, 8};
  for (int i = 0; i < 4; ++i)
    DESC_set_page_index(&descs[i], begin_numbers[i]);
  // Pages 0 to 2 end at 2 and pages 3 to 5 end at 4, so pages 1, 2, 4 and 5 are empty.
  const int ends[] = {2, 2, 2, 4, 4, 4};
  for (int page = 0; page < 6; ++page)
    DLG_set_property_page_item_range(dialog, page, ends[page]);
  const struct {
    int item, page;
  } cases[] = {{0, 0}, {8, 3}, {6, 2}, {4, 1}, {12, 4}, {14, 5}, {16, -1}, {5, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(DLG_ask_page_index_for_item_number(dialog, c.item), c.page) << c.item;
  EXPECT_EQ(DLG_ask_item_number_for_page_index(dialog, 0), 0);
  EXPECT_EQ(DLG_ask_item_number_for_page_index(dialog, 3), 8);
  EXPECT_EQ(DLG_ask_item_number_for_page_index(dialog, 4), 12);
  EXPECT_EQ(DLG_ask_item_number_for_page_index(dialog, 5), 14);
}

// ---- Accelerators -----------------------------------------------------------------------

using AcceleratorTest = DialogTest;

TEST_F(AcceleratorTest, MnemonicTextBecomesItsUpperCaseLetter) {
  UICOM_accelerator_data_s record;
  // A freshly initialised record is not in use, has mt_item -1 and has empty text.
  DLG_init_accelerator_data(&record, 9);
  EXPECT_EQ(record.in_use, 0);
  EXPECT_EQ(record.mt_item, -1);
  EXPECT_STREQ(record.text, "");
  int data = 0;
  // The call returns the id 5. Mnemonic text wins over the key argument 65, so key stays 0 and
  // text holds the upper-case letter after '&'.
  EXPECT_EQ(DLG_set_accelerator_data(&record, 5, 3, "&open", 65, 2, &data), 5);
  EXPECT_STREQ(record.text, "O");
  EXPECT_EQ(record.key, 0);
  EXPECT_EQ(record.in_use, 1);
  EXPECT_EQ(record.modifiers, 2u);
}

TEST_F(AcceleratorTest, InvalidAcceleratorsFailWithMinusOne) {
  ERROR_set_checking_level(1);
  UICOM_accelerator_data_s record;
  DLG_init_accelerator_data(&record, 1);
  // Text without '&', and text with '&' as its last character, give -1. Null text with key 0 also
  // gives -1, while null text with key 112 is accepted and keeps that key.
  EXPECT_EQ(DLG_set_accelerator_data(&record, 5, 3, "open", 0, 0, nullptr), -1);
  EXPECT_TRUE(logged("No valid accelerator specified.  accelerator arg must contain &"));
  EXPECT_EQ(DLG_set_accelerator_data(&record, 5, 3, "open&", 0, 0, nullptr), -1);
  EXPECT_EQ(DLG_set_accelerator_data(&record, 6, 3, nullptr, 0, 0, nullptr), -1);
  EXPECT_TRUE(logged("No valid accelerator specified"));
  EXPECT_EQ(DLG_set_accelerator_data(&record, 6, 3, nullptr, 112, 0, nullptr), 6);
  EXPECT_EQ(record.key, 112);
}

TEST_F(AcceleratorTest, ProbesMatchByKeyElseByLetterWithEqualModifiers) {
  int data_a = 0, data_b = 0;
  UICOM_accelerator_data_s records[4];
  // Record 0 is not in use and is skipped by the probes.
  DLG_init_accelerator_data(&records[0], 1); // not in use
  DLG_set_accelerator_data(&records[1], 2, 10, "&Apply", 0, 0, &data_a);
  DLG_set_accelerator_data(&records[2], 3, 11, nullptr, 112, 4, &data_b);
  DLG_set_accelerator_data(&records[3], 4, 12, "&apply", 0, 4, nullptr);
  auto probe = [](const char *text, int key, unsigned modifiers) {
    UICOM_accelerator_data_s p;
    DLG_init_accelerator_data(&p, 0);
    if (text)
      std::strcpy(p.text, text);
    p.key = key;
    p.modifiers = modifiers;
    return p;
  };
  void *data = nullptr;
  // The letter "A" with no modifiers matches record 1, whose text "&Apply" gives "A". It returns
  // mt_item 10 and passes record 1's data out.
  const UICOM_accelerator_data_s by_letter = probe("A", 0, 0);
  EXPECT_EQ(DLG_ask_accelerator_mt_item(records, 4, &by_letter, &data), 10);
  EXPECT_EQ(data, &data_a);
  const UICOM_accelerator_data_s by_key = probe(nullptr, 112, 4);
  EXPECT_EQ(DLG_ask_accelerator_mt_item(records, 4, &by_key, &data), 11);
  EXPECT_EQ(data, &data_b);
  EXPECT_EQ(DLG_ask_accelerator_id(records, 4, &by_key), 3);
  // The same letter with modifier 4 skips record 1 and matches record 3. Modifiers must be equal
  // as well as the letter.
  const UICOM_accelerator_data_s letter_with_modifier = probe("A", 0, 4);
  EXPECT_EQ(DLG_ask_accelerator_id(records, 4, &letter_with_modifier), 4);
  const UICOM_accelerator_data_s none = probe("Z", 0, 0);
  EXPECT_EQ(DLG_ask_accelerator_id(records, 4, &none), -1);
  // An empty record array matches nothing.
  EXPECT_EQ(DLG_ask_accelerator_mt_item(nullptr, 0, &none, &data), -1);
}

// ---- Release ----------------------------------------------------------------------------

using HeaderReleaseTest = DialogTest;

// Allocates and initialises persistent records, each with its index as id. Deactivation frees
// them, so they must not come from the stack.
UICOM_accelerator_data_s *persistent_accels(int count) {
  auto *records = static_cast<UICOM_accelerator_data_s *>(
      SM_calloc_persistent(count, sizeof(UICOM_accelerator_data_s)));
  for (int i = 0; i < count; ++i)
    DLG_init_accelerator_data(&records[i], i);
  return records;
}

TEST_F(HeaderReleaseTest, DeactivationFreesWhatTheDialogOwnsWhileItRuns) {
  const int dialog = open_plain(3);
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  UICOM_accelerator_data_s *dialog_accels = persistent_accels(2);
  UICOM_accelerator_data_s *item_accels = persistent_accels(1);
  h->dialog_accels = dialog_accels;
  h->dialog_accel_count = 2;
  h->item_accels = item_accels;
  h->item_accel_count = 1;
  for (int key : {3, 7}) {
    // The two pop-up nodes come from the UI area and are pushed onto the header's list.
    auto *node = static_cast<DLG_popup_node_s *>(
        SM_alloc_in_area(UICOM_ask_ui_area(), sizeof(DLG_popup_node_s)));
    *node = {key, h->popup_list};
    h->popup_list = node;
  }
  TL_tree_list_s *tree = TL_create_tree();
  h->descriptors[1].type = KVUI_TREE_CONTROL;
  h->descriptors[1].list_handle = tree;
  // The tree is registered as created in a dialog, so deactivation must destroy it and bring both
  // tree counts to zero.
  KVTL_undo_tree_created_in_dialog(tree, nullptr);
  const TILE_dialog_index_t tile_dialog = place(dialog);
  ASSERT_NE(tile_dialog, TILE_NULL_DIALOG_INDEX);
  EXPECT_FALSE(TILE_is_dialog_free(tile_dialog));
  // Without the two pop-up nodes.
  const std::size_t area_blocks = SM_ask_area_block_count(UICOM_ask_ui_area()) - 2;

  // True is passed here, whereas the tests below pass false. This run frees the accelerators, the
  // pop-up nodes, the tree, the tile dialog and the descriptor pool.
  DLG_deactivate_dialog(dialog, true);

  EXPECT_EQ(h->dialog_accels, nullptr);
  EXPECT_EQ(h->item_accels, nullptr);
  EXPECT_EQ(h->dialog_accel_count, 0);
  EXPECT_EQ(h->item_accel_count, 0);
  EXPECT_EQ(h->popup_list, nullptr);
  // The UI area is back to its count without the two pop-up nodes, so exactly those blocks were
  // freed.
  EXPECT_EQ(SM_ask_area_block_count(UICOM_ask_ui_area()), area_blocks);
  EXPECT_EQ(TL__ask_num_trees(), 0);
  EXPECT_EQ(KVTL__ask_num_dialog_trees(), 0);
  EXPECT_EQ(h->descriptors[1].list_handle, nullptr);
  // Not cacheable: to the Free List, with its tile dialog freed and out of
  // the descriptor pools.
  EXPECT_EQ(h->status, DLG_HEADER_FREE);
  EXPECT_EQ(h->tile_dialog, TILE_NULL_DIALOG_INDEX);
  EXPECT_TRUE(TILE_is_dialog_free(tile_dialog));
  EXPECT_EQ(h->desc_control_pos, DLG_NULL_DESC_POOL);
  EXPECT_EQ(list_count(DLG_ACTIVE_LIST), 0);
}

TEST_F(HeaderReleaseTest, ItemTextsAreFreedWhenTheItemsOwnThem) {
  const int dialog = open_plain(2);
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  for (int i = 0; i < 2; ++i) {
    h->descriptors[i].extra_text = SM_string_copy("extra");
    h->descriptors[i].name = SM_string_copy("name");
  }
  // The texts are freed only because this flag says the items own them. The flag is cleared as
  // well.
  h->attributes.has_item_texts = 1;
  DLG_deactivate_dialog(dialog, false);
  EXPECT_EQ(h->attributes.has_item_texts, 0);
  EXPECT_EQ(h->descriptors[0].extra_text, nullptr);
  EXPECT_EQ(h->descriptors[1].name, nullptr);
}

TEST_F(HeaderReleaseTest, CacheableDialogKeepsItsDescriptorsAndTileOnTheCache) {
  // The dialog is cacheable with identifier 120 and three items.
  const int dialog = open_cacheable(120, 3);
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  KVUI_descriptor_s *descriptors = h->descriptors;
  int variable = 0;
  // The pointer into the test's stack must be cleared on caching, because the cached descriptors
  // outlive the variable.
  descriptors[0].data = &variable;
  const TILE_dialog_index_t tile_dialog = place(dialog);
  DLG_deactivate_dialog(dialog, false);
  EXPECT_EQ(h->status, DLG_HEADER_CACHED);
  EXPECT_EQ(h->descriptors, descriptors);
  EXPECT_EQ(h->tile_dialog, tile_dialog);
  EXPECT_EQ(descriptors[0].data, nullptr); // application pointers cleared
  // Navigation sensitivity is back to its default of 15 for the next use.
  EXPECT_EQ(h->nav_sens, 15);
  EXPECT_TRUE(DLG_is_dialog_cached(120));
}

TEST_F(HeaderReleaseTest, ClearingForReuseFreesWhatTheHeaderOwns) {
  const int dialog = open({0, false, 2, 2});
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  h->cb_data = static_cast<DLG_cb_data_s *>(
      SM_alloc_in_area(UICOM_ask_ui_area(), sizeof(DLG_cb_data_s)));
  h->callback_list = static_cast<KVUI_cb_list_s *>(
      SM_calloc_in_area(UICOM_ask_ui_area(), 1, sizeof(KVUI_cb_list_s)));
  DLG_deactivate_dialog(dialog, false);
  // The header was already freed by deactivation. The call returns -1 and still clears the fields
  // checked below.
  EXPECT_EQ(DLG__clear_header_for_reuse(h), -1);
  EXPECT_EQ(h->descriptors, nullptr);
  EXPECT_EQ(h->cb_data, nullptr);
  EXPECT_EQ(h->callback_list, nullptr);
  EXPECT_EQ(h->attributes.prompt, nullptr);
  EXPECT_EQ(h->property_page_number, 0);
  EXPECT_EQ(h->property_page_indexes, nullptr);
  EXPECT_EQ(h->attributes.property_titles, nullptr);
}

TEST_F(HeaderReleaseTest, BeginDestroyMarksTheHeaderOnce) {
  const int dialog = open_plain();
  ERROR_set_checking_level(1);
  // The second call on the same header trips the check, which is logged at checking level 1.
  DLG_begin_header_destroy(dialog);
  EXPECT_TRUE(DLG_ask_header(dialog)->being_destroyed);
  EXPECT_FALSE(logged("!header->being_destroyed"));
  DLG_begin_header_destroy(dialog);
  EXPECT_TRUE(logged("!header->being_destroyed"));
}

TEST_F(HeaderReleaseTest, UpdatingVariablesOfADialogWithoutItemsIsNoted) {
  const int dialog = open_plain(0);
  // A dialog without items is noted only in a checking run.
  DLG_update_application_vars(dialog);
  EXPECT_FALSE(logged("there are no descriptors"));
  ERROR_set_checking_level(1);
  DLG_update_application_vars(dialog);
  EXPECT_TRUE(logged("DLG_update_application_vars (0) should not be called from here, there are "
                     "no descriptors."));
}

TEST_F(HeaderReleaseTest, PrintsEveryHeader) {
  open_plain();
  // Two dialogs are opened, so the table has grown to four headers, of which headers 2 and 3 are
  // free.
  open({0, false, 1, 0, KVUI_DIALOG_CLASS_TOOLKIT});
  DLG_print_dialog_headers();
  EXPECT_TRUE(logged("Dialog headers: num allocated 4\n"));
  EXPECT_TRUE(logged("Header   1, active, dialog class -5, descs 1 0x"));
  EXPECT_TRUE(logged("Header   3 free, descs 0 "));
}

} // namespace
