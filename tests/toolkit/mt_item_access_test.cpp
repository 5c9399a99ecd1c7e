// Run-time item access through a dialog built from an item array and shown
// by the headless windowing layer: the application's callbacks change and
// read the items; the tests check what the user sees.
#include <cstring>
#include <string>

#include "basesvc/memory/sm.h"
#include <kvui/dyn_pop.h>
#include "mt_item_access_fixture.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/tile_tables.h"
#include "kvui/base/test_hooks.h"

namespace {

// Does nothing and answers 1; it is only there so that items have callbacks whose reasons can be
// switched off and on.
int ignore_cb(DLG_cb_data_s *, void *, void *) { return 1; }

// The fields are the application variables that the items of basic_items point to, so a test can
// check after the run what the dialog wrote back into them.
class ItemAccessTest : public RuntimeTest {
protected:
  // A test checks that the shown value stays "3" when only missing items are written.
  int count = 3;
  double length = 1.5;
  // The text tests edit this starting value: inserting "Z" at position 1 gives "aZbc".
  char name[133] = "abc";
  int flag = 0;
  int choice = 0;
  const char *mode_labels[3] = {"A", "B", "C"};
  // Attached to item 4 by basic_items, so the option menu starts with the three entries A, B and
  // C.
  MT_options_s modes{3, mode_labels, nullptr};

  // 0 Count, 1 Length, 2 Name, 3 Flag, 4 Mode, 5 Go, 6 Note
  std::vector<MT_item_s> basic_items() {
    // The tests address items by their position in this vector. run() appends its handle-keeping
    // item after any items a test pushes, so an item a test adds itself becomes number 7.
    std::vector<MT_item_s> items{mt_item(MT_INTEGER, "Count", &count),
                                 mt_item(MT_REAL, "Length", &length),
                                 mt_item(MT_STRING, "Name", name),
                                 mt_item(MT_TOGGLE_BUTTON, "Flag", &flag),
                                 mt_item(MT_OPTION_MENU, "Mode", &choice),
                                 mt_item(MT_ACTION_BUTTON, "Go"),
                                 mt_item(MT_LABEL, "Note")};
    // Set after the vector is built because mt_item takes no options.
    items[4].options = &modes;
    return items;
  }

  // Reads item `index` of the top dialog as the headless layer shows it. An index past the end
  // records a failure and answers an empty item instead of reading outside the vector.
  static HL_dialog_item_s seen(int index) {
    HL_dialog_view_s view;
    EXPECT_TRUE(HL_ask_dialog_view(HL_dialog_on_top(), &view));
    EXPECT_LT(index, static_cast<int>(view.items.size()));
    return index < static_cast<int>(view.items.size()) ? view.items[index] : HL_dialog_item_s{};
  }
};

TEST_F(ItemAccessTest, ValuesLabelsSensitivityAndVisibilityShowAsTheUserSeesThem) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Taken before any change, so the check after the label change can show that the policy
        // ends as it started.
        const bool resizes = tile(h).resizes_itself;
        int value = 42;
        // An integer item takes a pointer to the value, while the string item at index 2 takes the
        // text itself.
        mtSetItemValue(h, 0, &value);
        mtSetItemValue(h, 2, "xyz");
        mtChangeItemLabel(h, 1, "Total");
        mtChangeItemSensitivity(h, 3, 0);
        mtChangeItemVisibility(h, 6, 0);

        EXPECT_EQ(seen(0).value, "42");
        EXPECT_EQ(seen(2).value, "xyz");
        EXPECT_EQ(seen(1).label, "Total");
        EXPECT_EQ(tile(h).resizes_itself, resizes) << "the resize policy comes back";
        EXPECT_FALSE(seen(3).sensitive);
        EXPECT_FALSE(MT_ask_sens(h, 3));
        EXPECT_TRUE(MT_ask_sens(h, 2));
        EXPECT_FALSE(seen(6).visible);
        EXPECT_FALSE(MT_ask_vis(h, 6));

        // Asking reads the widget into the application's variable too.
        KVUI_value_cb_s asked{};
        asked.reason = KVUI_VALUE_CHANGED_REASON;
        mtAskItemValue(h, 0, &asked);
        EXPECT_EQ(asked.integer_value, 42);
        EXPECT_EQ(count, 42);
      }});
}

// Records the resize policies the library gives tile dialogs, passing them on
// to the headless window.
struct resize_recorder_s {
  // One entry per call, in call order, so a test can see both the policy set during a change and
  // the one restored after it.
  static inline std::vector<bool> policies;
  static inline TILE_dialog_table_s original{};
  static inline TILE_dialog_table_s recording{};
  // Kept so that uninstall can register the headless table again.
  static inline void *headless = nullptr;
  static void set_policy(TILE_dialog_record_t *record, bool resize) {
    policies.push_back(resize);
    original.set_dialog_resize_policy(record, resize);
  }
  static void install() {
    policies.clear();
    // The steps run in this order: copy the headless table, replace one slot, register the copy,
    // then make the tile layer drop the tables it already holds so that it looks the new one up.
    headless = UIP_query_interface("TILEDialog");
    original = *static_cast<TILE_dialog_table_s *>(headless);
    recording = original;
    recording.set_dialog_resize_policy = set_policy;
    UIP_register_interface("TILEDialog", &recording);
    TILE__forget_tables_for_tests();
  }
  static void uninstall() {
    UIP_register_interface("TILEDialog", headless);
    TILE__forget_tables_for_tests();
  }
};

// Called after run returns, so later tests get the headless table back.
TEST_F(ItemAccessTest, LabelChangesKeepTheDialogSizeUnlessAllowed) {
  resize_recorder_s::install();
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Allows resizing first, so the value restored after each change below is true.
        mtChangeDialogResizePolicy(h, true);
        resize_recorder_s::policies.clear();
        mtChangeItemLabel(h, 0, "Amount");
        // During the label change the dialog may not resize (false); afterwards the allowed policy
        // comes back (true).
        EXPECT_EQ(resize_recorder_s::policies, (std::vector<bool>{false, true}));

        resize_recorder_s::policies.clear();
        // With the last argument true, the change itself may resize, so both calls pass true.
        MT_change_item_label(h, 0, "Sum", true);
        EXPECT_EQ(resize_recorder_s::policies, (std::vector<bool>{true, true}));
        EXPECT_EQ(seen(0).label, "Sum");

        resize_recorder_s::policies.clear();
        char x[] = "X";
        char *labels[] = {x, x, x};
        mtChangeOptionMenuLabels(h, 4, labels);
        EXPECT_EQ(resize_recorder_s::policies, (std::vector<bool>{false, true}));

        // A dialog bar has no window of its own to keep.
        resize_recorder_s::policies.clear();
        // A handle of the dialog-bar type with index 0; no call reaches the recorder.
        DLG_cb_data_s bar{DLG_DIALOG_BAR_DATA, 0, nullptr};
        mtChangeItemLabel(&bar, 0, "Bar");
        EXPECT_TRUE(resize_recorder_s::policies.empty());
      }});
  resize_recorder_s::uninstall();
}

TEST_F(ItemAccessTest, NegativeItemNumberAddressesTheItemTheCallbackIsFor) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Finds the descriptor of item 2 ("Name") through the dialog's handle.
        KVUI_descriptor_s *name_item = kvUI__resolveDescriptor(h, 2);
        ASSERT_NE(name_item, nullptr);
        // The handle an item callback of "Name" receives.
        DLG_cb_data_s *item_handle = DESC_ask_cb_data(name_item);
        // With -1 the item is taken from the handle itself, here the handle of "Name", so item 2
        // changes.
        mtChangeItemLabel(item_handle, -1, "Self");
        mtSetItemValue(item_handle, -1, "own");
        EXPECT_EQ(seen(2).label, "Self");
        EXPECT_EQ(seen(2).value, "own");
      }});
}

// Item 99 lies past the eight items of the run (seven basic ones plus the one run adds).
TEST_F(ItemAccessTest, MissingItemsChangeNothingAndAnswerNeutrally) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        int value = 5;
        mtSetItemValue(h, 99, &value);
        mtChangeItemLabel(h, 99, "Nobody");
        // For a missing item the call still answers true.
        EXPECT_TRUE(mtChangeItemAutoTranslate(h, 99, false));
        EXPECT_FALSE(MT_ask_sens(h, 99));
        EXPECT_FALSE(MT_ask_vis(h, 99));
        EXPECT_EQ(MT_ask_item_type(h, 99), MT_NULL_ITEM);
        EXPECT_EQ(MT_get_peer_item_index(h, 99), -1);
        EXPECT_FALSE(MT_change_pixmap(h, 99, "a.bmp"));
        // Item 0 is an integer item, not a pull-down, so it has no list.
        EXPECT_EQ(MT_ask_pulldown_list(h, 0), nullptr);
        EXPECT_EQ(seen(0).value, "3");

        // Auto-translation answers the previous flag.
        EXPECT_TRUE(mtChangeItemAutoTranslate(h, 2, false));
        EXPECT_FALSE(mtChangeItemAutoTranslate(h, 2, true));
      }});
  // Still 3 after the dialog closes, so the write to item 99 did not reach the variable of item 0.
  EXPECT_EQ(count, 3);
}

TEST_F(ItemAccessTest, SettingWithoutCallbacksRestoresOnlyReasonsThatWereOn) {
  std::vector<MT_item_s> items = basic_items();
  // Gives items 0 and 2 the ignore_cb callback for both the value-changed and the modify-verify
  // reason; the trailing zeros end the argument list.
  mtVaAddExtendedAttributes(2, &items[0], &items[2], MT_KEY_CALLBACKS, KVUI_VALUE_CHANGED_REASON,
                            ignore_cb, nullptr, KVUI_MODIFY_VERIFY_REASON, ignore_cb, nullptr, 0,
                            0, 0);
  run(items, {[&](DLG_cb_data_s *h) {
        // Each call answers whether the reason was enabled before it: true the first time, false
        // the second.
        EXPECT_TRUE(MT_disable_callback(h, 2, KVUI_VALUE_CHANGED_REASON));
        EXPECT_FALSE(MT_disable_callback(h, 2, KVUI_VALUE_CHANGED_REASON));
        int value = 9;
        // False sets the value without running the item's callbacks.
        MT_set_item_value(h, 0, &value, false);
        MT_set_item_value(h, 2, "quiet", false);
        EXPECT_EQ(seen(0).value, "9");
        EXPECT_EQ(seen(2).value, "quiet");
        // Both reasons of item 0 are enabled again after the quiet set.
        EXPECT_TRUE(MT_is_callback_enabled(h, 0, KVUI_VALUE_CHANGED_REASON));
        EXPECT_TRUE(MT_is_callback_enabled(h, 0, KVUI_MODIFY_VERIFY_REASON));
        EXPECT_FALSE(MT_is_callback_enabled(h, 2, KVUI_VALUE_CHANGED_REASON))
            << "a reason switched off before the call stays off";
        EXPECT_TRUE(MT_is_callback_enabled(h, 2, KVUI_MODIFY_VERIFY_REASON));
        // Answers false because the reason was off before this call; afterwards it is on.
        EXPECT_FALSE(MT_enable_callback(h, 2, KVUI_VALUE_CHANGED_REASON));
        EXPECT_TRUE(MT_is_callback_enabled(h, 2, KVUI_VALUE_CHANGED_REASON));
      }});
}

TEST_F(ItemAccessTest, OptionMenusAndComboBoxesChangeTheirEntries) {
  // The buffer that the combo box at index 7 writes its text into.
  char combo_text[133] = "";
  const char *fruit[] = {"apple", "pear"};
  MT_options_s fruits{2, fruit, nullptr};
  std::vector<MT_item_s> items = basic_items();
  items.push_back(mt_item(MT_COMBO_BOX, "Fruit", combo_text)); // 7
  items.back().options = &fruits;
  run(items, {[&](DLG_cb_data_s *h) {
        char x[] = "X", y[] = "Y", z[] = "Z", w[] = "W";
        char *relabel[] = {x, y, z};
        mtChangeOptionMenuLabels(h, 4, relabel);
        EXPECT_EQ(widget(4).items, (std::vector<std::string>{"X", "Y", "Z"}));

        char *options[] = {w, x};
        // The count argument replaces the entry list, so the menu goes from three entries to two.
        MT_change_option_menu_options(h, 4, 2, options, nullptr);
        EXPECT_EQ(widget(4).items, (std::vector<std::string>{"W", "X"}));

        // Index 1 is the second entry of the new list, "X".
        EXPECT_TRUE(MT_set_current_choice(h, 4, 1));
        EXPECT_EQ(widget(4).choice, 1);

        EXPECT_TRUE(mtChangeOptionMenuSens(h, 4, 0, false));
        ASSERT_FALSE(widget(4).option_insensitive.empty());
        EXPECT_TRUE(widget(4).option_insensitive[0]);
        // Option visibility only works on option menus: the combo box at index 7 answers false.
        EXPECT_TRUE(MT_change_opt_menu_visibility(h, 4, 1, false));
        ASSERT_GT(widget(4).option_hidden.size(), 1u);
        EXPECT_TRUE(widget(4).option_hidden[1]);
        EXPECT_FALSE(MT_change_opt_menu_visibility(h, 7, 0, false)) << "only option menus";

        char plum[] = "plum", fig[] = "fig", kiwi[] = "kiwi";
        char *entries[] = {plum, fig, kiwi};
        // Replaces the combo box's list with the three given entries, in their order.
        MT_change_combo_list(h, 7, entries, 3);
        EXPECT_EQ(widget(7).items, (std::vector<std::string>{"plum", "fig", "kiwi"}));
      }});
}

TEST_F(ItemAccessTest, HandleTestsOfEveryRunStopTheOperation) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Carries the real dialog's index but the dialog-bar type, so only the type test can stop
        // the operation.
        DLG_cb_data_s bar{DLG_DIALOG_BAR_DATA, h->index, nullptr};
        char a[] = "a";
        char *labels[] = {a};
        // Neither the null handle nor the dialog-bar handle changes the entries, as the next check
        // shows.
        MT_change_option_menu_options(nullptr, 4, 1, labels, nullptr);
        MT_change_option_menu_options(&bar, 4, 1, labels, nullptr);
        EXPECT_EQ(widget(4).items, (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_FALSE(MT_ask_sens(nullptr, 0));
        EXPECT_FALSE(MT_set_current_choice(&bar, 4, 2));
        EXPECT_EQ(widget(4).choice, 0);
      }});
  // Different operations log a null handle with slightly different text, with and without a final
  // full stop, so both are checked.
  EXPECT_TRUE(logged("dialog_data is NULL"));
  EXPECT_TRUE(logged("dialog_data is NULL."));
  EXPECT_TRUE(logged("dialog_data type is not DLG_DIALOG_DATA"));
}

TEST_F(ItemAccessTest, ScalesAndSpinsTakeTheirSettings) {
  int level = 5;
  UICOM_scale_options_t scale{};
  // The argument order is the one checked in OptionRecordsHoldTheirArguments: range 0 to 10, no
  // decimals, horizontal, integer, height 0, limits and value shown, labels "low" and "high".
  MT_init_scale_options_extended(&scale, 0, 10, 0, true, false, 0, true, true, "low", "high");
  std::vector<MT_item_s> items = basic_items();
  // A scale with no label; it becomes item 7.
  items.push_back(mt_item(MT_SCALE, nullptr, &level)); // 7
  items.back().options = &scale;
  run(items, {[&](DLG_cb_data_s *h) {
        mtChangeScaleLimits(h, 7, 2, 8);
        EXPECT_DOUBLE_EQ(widget(7).minimum, 2);
        EXPECT_DOUBLE_EQ(widget(7).maximum, 8);
        // Sets the value and both limits in one call: value 4 within 1 to 9.
        mtChangeScaleValueAndLimits(h, 7, 4, 1, 9);
        EXPECT_DOUBLE_EQ(widget(7).maximum, 9);
        EXPECT_EQ(widget(7).value, "4");
        MT_change_scale_labels(h, 7, "min", "max");
        EXPECT_EQ(widget(7).min_label, "min");
        EXPECT_EQ(widget(7).max_label, "max");
        MT_set_scale_page_increment(h, 7, 3);
        EXPECT_DOUBLE_EQ(widget(7).page_increment, 3);
        // False because the scale was set up as an integer scale, and false for item 1 because a
        // real item is not a scale at all.
        EXPECT_FALSE(MT_ask_is_real_scale(h, 7));
        EXPECT_FALSE(MT_ask_is_real_scale(h, 1)) << "a real item is no scale";

        // The spin settings go to the real item "Length" at index 1.
        EXPECT_TRUE(MT_set_spin_vis(h, 1, true));
        EXPECT_TRUE(widget(1).spin_visible);
        EXPECT_TRUE(MT_ask_spin_vis(h, 1));
        MT_set_spin_range(h, 1, -5, 5);
        MT_set_spin_increment(h, 1, 0.5);
        MT_set_spin_precision(h, 1, 2);
        EXPECT_DOUBLE_EQ(widget(1).minimum, -5);
        EXPECT_DOUBLE_EQ(widget(1).increment, 0.5);
        EXPECT_EQ(widget(1).decimals, 2);
        MT_set_spin_wrap(h, 1, true);
        EXPECT_TRUE(MT_ask_spin_wrap(h, 1));
        // A missing item answers false.
        EXPECT_FALSE(MT_ask_spin_wrap(h, 99));
      }});
  // The options record holds its own copies of the labels, which the test frees after the run.
  SM_free(scale.min_label);
  SM_free(scale.max_label);
}

TEST_F(ItemAccessTest, OptionRecordsHoldTheirArguments) {
  UICOM_scale_options_t scale{};
  // Arguments in order: minimum, maximum, decimals, horizontal, real, height, show limits, show
  // value, minimum label and maximum label.
  MT_init_scale_options_extended(&scale, -1, 1, 3, false, true, 40, false, true, "left", nullptr);
  EXPECT_DOUBLE_EQ(scale.minimum, -1);
  EXPECT_DOUBLE_EQ(scale.maximum, 1);
  EXPECT_EQ(scale.decimals, 3);
  EXPECT_EQ(scale.is_horizontal, 0);
  EXPECT_EQ(scale.is_real, 1);
  EXPECT_EQ(scale.height, 40);
  EXPECT_EQ(scale.show_limits, 0);
  EXPECT_EQ(scale.show_value, 1);
  ASSERT_NE(scale.min_label, nullptr);
  EXPECT_STREQ(scale.min_label, "left");
  // A null label stays null, so only the minimum label needs freeing.
  EXPECT_EQ(scale.max_label, nullptr);
  SM_free(scale.min_label);

  UICOM_spin_options_t spin{};
  // Sets minimum, maximum, increment and wrap. Whether the spin is shown and the number of
  // decimals are not arguments, and get 1 and MT_DEFAULT_SPIN_DECIMALS.
  MT_init_spin_options_extended(&spin, 0, 50, 5, true);
  EXPECT_DOUBLE_EQ(spin.maximum, 50);
  EXPECT_DOUBLE_EQ(spin.increment, 5);
  EXPECT_EQ(spin.wrap, 1);
  EXPECT_EQ(spin.spin_shown, 1);
  EXPECT_EQ(spin.decimals, MT_DEFAULT_SPIN_DECIMALS);
}

TEST_F(ItemAccessTest, TextItemsEditAsTheUserSeesIt) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Position 1 in "abc" lies between "a" and "b".
        MT_set_cursor_position(h, 2, 1);
        EXPECT_EQ(widget(2).cursor, 1);
        MT_insert_text(h, 2, "Z", 1);
        EXPECT_EQ(widget(2).value, "aZbc");
        // Selects positions 0 to 2 of "aZbc", so the selected text is "aZ".
        MT_text_set_selection(h, 2, 0, 2);
        int start = -1, end = -1;
        EXPECT_TRUE(MT_text_ask_selection_pos(h, 2, &start, &end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2);
        // The answer is a copy the caller frees with SM_free.
        char *selected = MT_text_ask_selection(h, 2);
        ASSERT_NE(selected, nullptr);
        EXPECT_STREQ(selected, "aZ");
        SM_free(selected);
        MT_text_set_editable(h, 2, false);
        EXPECT_FALSE(widget(2).editable);
        MT_set_text_read_only(h, 2, true);
        EXPECT_TRUE(widget(2).read_only);

        // A toggle is no text item: noted, and the operation goes on.
        MT_set_cursor_position(h, 3, 0);
      }});
  EXPECT_TRUE(logged("not a textual descriptor."));
}

TEST_F(ItemAccessTest, TextTooltipTakesAtMost1024Characters) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Exactly KVUI_MAX_TEXT_DATA characters are accepted.
        const std::string longest(KVUI_MAX_TEXT_DATA, 't');
        MT_set_text_tooltip(h, 2, longest.c_str());
        EXPECT_EQ(widget(2).tip, longest);
        const std::string too_long(KVUI_MAX_TEXT_DATA + 1, 'u');
        // One character more is refused with a logged message, and the previous tip stays.
        MT_set_text_tooltip(h, 2, too_long.c_str());
        EXPECT_EQ(widget(2).tip, longest);
        MT_set_tooltip(h, 3, "Switch");
        EXPECT_EQ(widget(3).tip, "Switch");
        // A null tip leaves the current tip in place.
        MT_set_tooltip(h, 3, nullptr);
        EXPECT_EQ(widget(3).tip, "Switch");
      }});
  EXPECT_TRUE(logged("The tooltip string is longer than 1025 (KVUI_MAX_TEXT_DATA)"));
}

TEST_F(ItemAccessTest, MultiLineTextKeepsOneLinePerEntry) {
  std::vector<MT_item_s> items = basic_items();
  items.push_back(mt_item(MT_MULTI_LINE_TEXT, "Notes")); // 7
  run(items, {[&](DLG_cb_data_s *h) {
        char one[] = "first", two[] = "second";
        // The list of lines ends with a null entry.
        char *lines[] = {one, two, nullptr};
        MT_set_multi_line_text(h, 7, lines);
        EXPECT_EQ(widget(7).lines, (std::vector<std::string>{"first", "second"}));

        char **read = nullptr;
        int n = 0;
        // Answers the number of lines and a null-terminated array that the caller frees with
        // MT_free_multi_line_text.
        MT_ask_multi_line_text(h, 7, &read, &n);
        ASSERT_EQ(n, 2);
        EXPECT_STREQ(read[1], "second");
        EXPECT_EQ(read[2], nullptr);
        MT_free_multi_line_text(read);

        char broken[] = "two\nlines";
        char *bad[] = {broken, nullptr};
        // A line that contains a newline is refused and logged, and the widget keeps its previous
        // lines.
        MT_set_multi_line_text(h, 7, bad);
        EXPECT_EQ(widget(7).lines, (std::vector<std::string>{"first", "second"}));

        TEXT_s **wide = nullptr;
        // Reads the lines as TEXT_s records and writes them straight back; the shown lines stay
        // the same.
        MT_ask_multi_line_text_iti(h, 7, &wide, &n);
        ASSERT_EQ(n, 2);
        MT_set_multi_line_text_iti(h, 7, wide);
        EXPECT_EQ(widget(7).lines, (std::vector<std::string>{"first", "second"}));
        MT_free_multi_line_text_iti(wide);

        // A null output pointer is logged as "text_lines is NULL."; freeing null is also accepted.
        MT_ask_multi_line_text(h, 7, nullptr, &n);
        MT_free_multi_line_text(nullptr);
      }});
  EXPECT_TRUE(logged("There should be no '\\n' in string 'two\nlines'"));
  EXPECT_TRUE(logged("text_lines is NULL."));
}

TEST_F(ItemAccessTest, PullDownTakesOverItsListAndKeepsTheOneItHas) {
  // Builds a one-entry list in persistent memory and hands it to the item, which frees a list when
  // another one replaces it.
  auto make_list = [](const char *label) {
    auto *node = static_cast<DYN_POP_item_s *>(SM_calloc_persistent(1, sizeof(DYN_POP_item_s)));
    node->label = SM_string_copy(label);
    auto *list = static_cast<DYN_POP_manager_list_s *>(
        SM_calloc_persistent(1, sizeof(DYN_POP_manager_list_s)));
    list->first = node;
    list->count = 1;
    return list;
  };
  std::vector<MT_item_s> items = basic_items();
  items.push_back(mt_item(MT_PULL_DOWN, "More")); // 7
  run(items, {[&](DLG_cb_data_s *h) {
        DYN_POP_manager_list_s *first = make_list("one");
        MT_set_pulldown_list(h, 7, first);
        EXPECT_EQ(MT_ask_pulldown_list(h, 7), first);
        MT_set_pulldown_list(h, 7, first); // the same list again: nothing is freed
        EXPECT_EQ(MT_ask_pulldown_list(h, 7), first);
        DYN_POP_manager_list_s *second = make_list("two");
        mtSetItemValue(h, 7, second); // frees the first
        EXPECT_EQ(MT_ask_pulldown_list(h, 7), second);
        EXPECT_STREQ(MT_ask_pulldown_list(h, 7)->first->label, "two");
        MT_show_pulldown_list(h, 7);
      }});
  // Checks that no message with "not live" was logged during the run.
  EXPECT_FALSE(logged("not live"));
}

TEST_F(ItemAccessTest, ItemTypesAndDrawingAreaSizes) {
  std::vector<MT_item_s> items = basic_items();
  items.push_back(mt_item(MT_DRAWING_AREA)); // 7
  run(items, {[&](DLG_cb_data_s *h) {
        EXPECT_EQ(MT_ask_item_type(h, 0), MT_INTEGER);
        EXPECT_EQ(MT_ask_item_type(h, 4), MT_OPTION_MENU);
        EXPECT_EQ(MT_ask_base_item_type(h, 3), MT_TOGGLE_BUTTON);
        // An integer item has no graphics device, so the answer is -1.
        EXPECT_EQ(MT_ask_graphics_device_index(h, 0), -1);
        // Checking level 1 makes a failed check log its condition, which the two checks below rely
        // on.
        ERROR_set_checking_level(1);
        MT_change_base_width(h, 7, 120);
        EXPECT_FALSE(logged("descriptor->type == KVUI_DRAWING_AREA"));
        // Item 0 is not a drawing area, so the drawing-area check fails and is logged.
        MT_change_base_height(h, 0, 80);
        EXPECT_TRUE(logged("descriptor->type == KVUI_DRAWING_AREA"));
        ERROR_set_checking_level(0);
      }});
  EXPECT_TRUE(logged("This function is only used for the MT_graphics_area."));
}

// ---- Attachments ---------------------------------------------------------------------

TEST_F(ItemAccessTest, AttachmentsGoOnlyBackwardsAndWithinTheirGroup) {
  // Items 2 and 3 are in the group that item 1 opens and item 4 closes; items 0 and 5 are outside
  // it.
  std::vector<MT_item_s> items{mt_item(MT_INTEGER, "Count", &count),   // 0
                               mt_item(MT_BEGIN_GROUP, "G"),           // 1
                               mt_item(MT_TOGGLE_BUTTON, "In", &flag), // 2
                               mt_item(MT_LABEL, "Also in"),           // 3
                               mt_item(MT_END_GROUP),                  // 4
                               mt_item(MT_LABEL, "After")};            // 5
  run(items, {[&](DLG_cb_data_s *h) {
        UICOM_attachment_s before{};
        // Item 3's attachments before any change, to compare against after refused requests.
        MT_ask_attachments(h, 3, &before);

        // The left side names the item itself: every side stays as it was,
        // also the top side tested before it.
        UICOM_attachment_s forward;
        MT_init_attachments(&forward);
        forward.top = 2;
        forward.left = 3;
        // Top 2 on its own would be allowed, but the left side names item 3 itself, so the whole
        // request is dropped.
        MT_set_attachments(h, 3, &forward);
        UICOM_attachment_s after{};
        MT_ask_attachments(h, 3, &after);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.left, before.left);

        UICOM_attachment_s across;
        MT_init_attachments(&across);
        across.top = 0;
        // Item 0 lies outside the group, so the attachment would cross its boundary and is
        // refused.
        MT_set_attachments(h, 3, &across);
        MT_ask_attachments(h, 3, &after);
        EXPECT_EQ(after.top, before.top);

        UICOM_attachment_s inside;
        MT_init_attachments(&inside);
        inside.top = 2;
        // Item 2 comes before item 3 in the same group, so this attachment is kept.
        MT_set_attachments(h, 3, &inside);
        MT_ask_attachments(h, 3, &after);
        EXPECT_EQ(after.top, 2);

        // Naming a group's end stands for the group.
        UICOM_attachment_s to_group;
        MT_init_attachments(&to_group);
        to_group.top = 4;
        // Item 5 names the group's end (4), and the stored attachment is the group's begin item
        // (1).
        MT_set_attachments(h, 5, &to_group);
        MT_ask_attachments(h, 5, &after);
        EXPECT_EQ(after.top, 1);
      }});
  EXPECT_TRUE(logged("Left attachment from #3 (MT_LABEL) to #3 (MT_LABEL) ignored.\nForward "
                     "attachments are not supported"));
  EXPECT_TRUE(logged("Attachment cannot cross group boundary"));
}

TEST_F(ItemAccessTest, InitialisedAttachmentsLeaveEverySideUnchanged) {
  UICOM_attachment_s a{};
  // Every side, centring and offset gets UICOM_ATTACH_KEEP, the value that leaves a side as it is.
  MT_init_attachments(&a);
  for (std::int16_t v : {a.centered, a.top, a.left, a.right, a.top_offset, a.left_offset,
                         a.right_offset})
    EXPECT_EQ(v, UICOM_ATTACH_KEEP);
}

// ---- Rows and columns ------------------------------------------------------------------

struct line_case_s {
  // The row-column item's orientation, copied into its element attributes.
  int orientation;
  bool row;
  int index;
  // The members expected to be hidden, and then insensitive, for this case.
  std::vector<int> hidden; // members, counted from 0
};

class RowColumnTest : public ItemAccessTest,
                      public ::testing::WithParamInterface<line_case_s> {};

TEST_P(RowColumnTest, ChoosesTheMembersOfOneRowOrColumn) {
  const line_case_s c = GetParam();
  // Seven toggles in a row-column of size 3, so the last line holds just one member.
  int toggles[7] = {};
  std::vector<MT_item_s> items{mt_item(MT_BEGIN_ROW_COLUMN)};
  items[0].size = 3;
  for (int &t : toggles)
    items.push_back(mt_item(MT_TOGGLE_BUTTON, "T", &t));
  items.push_back(mt_item(MT_END_ROW_COLUMN));
  MT_element_attributes_s attributes;
  // The attributes are initialised from the begin item before the orientation is set, and only
  // then attached to the item.
  MT_init_element_attributes(&attributes, &items[0]);
  attributes.orientation = c.orientation;
  items[0].attribs = &attributes;
  run(items, {[&](DLG_cb_data_s *h) {
        if (c.row)
          MT_set_row_visibility(h, 0, c.index, false);
        else
          MT_set_column_visibility(h, 0, c.index, false);
        std::vector<int> hidden;
        // Member m is item m+1, because item 0 is the row-column's begin item.
        for (int member = 0; member < 7; ++member)
          if (!widget(member + 1).visible)
            hidden.push_back(member);
        EXPECT_EQ(hidden, c.hidden);
        if (c.row)
          MT_set_row_sensitivity(h, 0, c.index, false);
        else
          MT_set_column_sensitivity(h, 0, c.index, false);
        for (int member : c.hidden)
          EXPECT_FALSE(widget(member + 1).sensitive);
      }});
}

// Worked cases: horizontally, row r holds the members with m % 3 == r (row 0 gives 0, 3, 6) and
// column c holds 3c to 3c+2 (column 1 gives 3, 4, 5). Vertically it is the other way round: row 2
// gives only 6, and column 1 gives 1 and 4.
INSTANTIATE_TEST_SUITE_P(
    Lines, RowColumnTest,
    ::testing::Values(line_case_s{UICOM_horizontal, true, 0, {0, 3, 6}},
                      line_case_s{UICOM_horizontal, false, 1, {3, 4, 5}},
                      line_case_s{UICOM_vertical, true, 2, {6}},
                      line_case_s{UICOM_vertical, false, 1, {1, 4}}),
    [](const auto &info) {
      const line_case_s &c = info.param;
      // Joins the orientation word, "Row" or "Column", and the index into the test's name.
      return std::string(c.orientation != 0 ? "Across" : "Down") + (c.row ? "Row" : "Column") +
             std::to_string(c.index);
    });

TEST_F(ItemAccessTest, RowOfAnItemThatIsNoGroupChangesNothing) {
  run(basic_items(), {[&](DLG_cb_data_s *h) {
        // Item 0 is an integer item, not a row-column, so item 1 keeps its visibility.
        MT_set_row_visibility(h, 0, 0, false);
        EXPECT_TRUE(widget(1).visible);
      }});
}

} // namespace
