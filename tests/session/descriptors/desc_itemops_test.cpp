// Run-time item operations and item methods as the user sees them in the
// headless widgets, and the descriptor-side questions (groups, text
// lengths, attachments, tab pages).
#include <cstring>
#include <vector>

#include "desc_dispatch_support.h"
#include <kvui/mt.h>

namespace {

// Drives the item-level descriptor calls against dialogs built by build and, where widgets are
// needed, shown in the headless widgets, then checks both the descriptor fields and the fake
// widget. Items are reached through item(dialog, n) and their widgets through widget(dialog, n),
// where n is the item's place in the spec list given to build. User input is queued with the
// HL_queue calls and played by run_user, whose return code tells whether the widget accepted it.
// Callbacks registered with on are recorded in calls. Messages from failed checks are looked up
// with logged, after checking(1) where the test raises the checking level.
class ItemOpsTest : public ItemTest {};
using strings = std::vector<std::string>;

// ---- Operations visible in the widgets --------------------------------------------

TEST_F(ItemOpsTest, MethodsChangeWhatTheUserSees) {
  int count = 4;
  const int dialog = build({{KVUI_INTEGER, "Count", &count}, {KVUI_ACTION_BUTTON, "Apply"}});
  show(dialog);
  KVUI_descriptor_s *number = item(dialog, 0);
  KVUI_descriptor_s *button = item(dialog, 1);

  // Sensitivity is checked three ways: through the widget, through DESC_ask_sens and in the
  // descriptor's own sens field. The setter has to keep all three in step.
  DESC_do_set_sens_method(button, false);
  DESC_do_set_vis_method(number, false);
  DESC_do_set_label_method(button, "Apply All");
  DESC_do_set_tip_method(button, "Applies to every body", false);
  DESC_do_set_mark_method(button, true);
  EXPECT_FALSE(HL_desc_ask_sens(button->widget));
  EXPECT_FALSE(DESC_ask_sens(button));
  EXPECT_EQ(button->sens, 0);
  EXPECT_FALSE(DESC_ask_vis(number));
  EXPECT_EQ(HL_desc_ask_label(button->widget), "Apply All");
  EXPECT_EQ(widget(dialog, 1)->tip, "Applies to every body");
  EXPECT_TRUE(widget(dialog, 1)->marked);

  // Setting a value changes only the widget. It shows 17 while the bound variable keeps 4 until
  // the value is read back.
  const int shown = 17;
  DESC_do_set_value_method(number, &shown);
  EXPECT_EQ(HL_desc_ask_value(number->widget), "17");
  EXPECT_EQ(count, 4); // the variable follows when the value is read
  KVUI_value_cb_s record{};
  // Read with false, the value fills the record (integer_value 17) and leaves count alone. Read
  // with true and no record, it copies 17 into count.
  DESC_do_ask_value_method(number, false, &record);
  EXPECT_EQ(record.integer_value, 17);
  EXPECT_EQ(count, 4);
  DESC_do_ask_value_method(number, true, nullptr);
  EXPECT_EQ(count, 17);
  // Update runs the other way, from the variable into the widget: 99 written straight into count
  // becomes the shown text.
  count = 99;
  DESC_do_update_method(number);
  EXPECT_EQ(HL_desc_ask_value(number->widget), "99");

  // The button has exactly one widget handle, and it is the same pointer the descriptor holds in
  // widget.
  void **handles = nullptr;
  int handle_count = 0;
  DESC_do_ask_widgets_method(button, &handles, &handle_count);
  ASSERT_EQ(handle_count, 1);
  EXPECT_EQ(handles[0], button->widget);
}

TEST_F(ItemOpsTest, ApplicationVariablesAreReadBackForTheWholeDialog) {
  int count = 1;
  char name[133] = "old";
  const int dialog = build({{KVUI_INTEGER, "Count", &count}, {KVUI_STRING, "Name", name}});
  show(dialog);
  // The widget values are changed directly, as typed text would be. Only
  // DLG_update_application_vars carries them into the variables: "5" becomes the integer 5, and
  // "new" is copied into the 133-byte buffer.
  widget(dialog, 0)->value = "5";
  widget(dialog, 1)->value = "new";
  DLG_update_application_vars(dialog);
  EXPECT_EQ(count, 5);
  EXPECT_STREQ(name, "new");
}

TEST_F(ItemOpsTest, OptionLabelsPixmapsAndChoicesChangeInTheWidget) {
  int side = 0;
  const int dialog = build({{KVUI_OPTION_MENU, "Side", &side, {"Left", "Right"}},
                            {KVUI_COMBO_BOX, "Font", nullptr, {"Sans"}}});
  show(dialog);
  KVUI_descriptor_s *menu = item(dialog, 0);
  char *labels[] = {const_cast<char *>("Top"), const_cast<char *>("Middle"),
                    const_cast<char *>("Bottom")};
  // The three labels replace both old options, so positions 0 to 2 exist. Choice 2 is then
  // accepted, and 7 is refused and logged.
  DESC_change_option_menu_options(menu, 3, labels, nullptr);
  EXPECT_EQ(HL_desc_ask_items(menu->widget), (strings{"Top", "Middle", "Bottom"}));
  DESC_change_label_within_item(menu, "Centre", 1);
  EXPECT_EQ(HL_desc_ask_items(menu->widget)[1], "Centre");
  EXPECT_TRUE(DESC_set_current_choice(menu, 2));
  EXPECT_EQ(widget(dialog, 0)->choice, 2);
  EXPECT_FALSE(DESC_set_current_choice(menu, 7));
  EXPECT_TRUE(logged("Option menu choice (7) does not have a corresponding menu item."));
  // Through the dialog's callback data, option 1 of item 0 (now labelled Centre) is greyed, so the
  // queued user choice of Centre comes back as HL_ERR_ITEM_REFUSES.
  EXPECT_TRUE(DESC_change_option_menu_sens(DLG_ask_cb_data(dialog), 0, 1, false));
  EXPECT_TRUE(widget(dialog, 0)->option_insensitive[1]);
  // The user cannot choose the greyed option.
  HL_queue_choose_item("Side", "Centre");
  EXPECT_EQ(run_user(), HL_ERR_ITEM_REFUSES);

  // The combo list is replaced outright: Sans is gone, and the two new names make up the whole
  // list.
  char *fonts[] = {const_cast<char *>("Serif"), const_cast<char *>("Mono")};
  DESC_change_combo_list(item(dialog, 1), fonts, 2);
  EXPECT_EQ(HL_desc_ask_items(item(dialog, 1)->widget), (strings{"Serif", "Mono"}));
}

TEST_F(ItemOpsTest, TextEditingWorksOnTheShownText) {
  char name[133] = "Boss";
  const int dialog = build({{KVUI_STRING, "Name", name}});
  show(dialog);
  KVUI_descriptor_s *text = item(dialog, 0);
  // Inserting at position 0 puts the new text in front and leaves the cursor after it, at 4.
  DESC_insert_text(text, "Big ", 0);
  EXPECT_EQ(HL_desc_ask_value(text->widget), "Big Boss");
  EXPECT_EQ(DESC_ask_cursor_position(text), 4);
  // Selecting 0 to 4 covers "Big ", which comes back as an owned string freed with SM_free. Cut
  // leaves "Boss". Moving the cursor to 4, the end of "Boss", and pasting appends the cut text,
  // giving "BossBig ".
  DESC_text_set_selection(text, 0, 4);
  char *selection = DESC_text_ask_selection(text);
  ASSERT_NE(selection, nullptr);
  EXPECT_STREQ(selection, "Big ");
  SM_free(selection);
  DESC_text_cut(text);
  DESC_set_cursor_position(text, 4);
  DESC_text_paste(text);
  EXPECT_EQ(HL_desc_ask_value(text->widget), "BossBig ");
  // Once it is not editable, the widget refuses the user's typed text, although the program
  // changed that text freely above.
  DESC_text_set_editable(text, false);
  HL_queue_set_item("Name", "Other");
  EXPECT_EQ(run_user(), HL_ERR_ITEM_REFUSES);
}

TEST_F(ItemOpsTest, TypedTextLongerThanTheItemTakesIsCut) {
  // Six bytes hold five characters and the terminator, which matches the span of 5 set below.
  char name[6] = "";
  const int dialog = build({{KVUI_STRING, "Name", name}});
  // The span is set through the callback data before show, so the widget is made with it. The
  // activate callback registered next records what the program receives.
  DESC_set_element_span(DLG_ask_cb_data(dialog), 0, 5);
  on(dialog, 0, {KVUI_ACTIVATE_REASON});
  show(dialog);
  // Eight characters are typed into a five-character item. The widget, the bound buffer and the
  // callback text each hold only the first five, abcde.
  HL_queue_set_item("Name", "abcdefgh");
  ASSERT_EQ(run_user(), 0);
  EXPECT_EQ(HL_desc_ask_value(item(dialog, 0)->widget), "abcde");
  EXPECT_STREQ(name, "abcde");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "abcde");
}

TEST_F(ItemOpsTest, ItemWithoutAWidgetIsReportedAndStillForwarded) {
  const int dialog = build({{KVUI_STRING, "Name"}});
  // The dialog is built but never shown, so the item has no widget. The cursor query answers 0 and
  // logs the null widget.
  EXPECT_EQ(DESC_ask_cursor_position(item(dialog, 0)), 0);
  EXPECT_TRUE(logged("desc->widget is NULL"));
}

// ---- Spin and scale settings ----------------------------------------------------------

TEST_F(ItemOpsTest, SpinSettingsAreKeptInTheDescriptorAndShown) {
  const int dialog = build({{KVUI_REAL, "Length"}, {KVUI_LABEL, "Note"}});
  show(dialog);
  KVUI_descriptor_s *real = item(dialog, 0);
  // Range, increment and precision are stored in options.spin, and the maximum is also checked on
  // the widget. The wrap and visibility setters report success with true.
  DESC_set_spin_range(real, -5.0, 5.0);
  DESC_set_spin_increment(real, 0.25);
  DESC_set_spin_precision(real, 3);
  EXPECT_TRUE(DESC_set_spin_wrap(real, true));
  EXPECT_TRUE(DESC_set_spin_vis(real, true));
  EXPECT_DOUBLE_EQ(real->options.spin.minimum, -5.0);
  EXPECT_DOUBLE_EQ(real->options.spin.increment, 0.25);
  EXPECT_EQ(real->options.spin.decimals, 3);
  EXPECT_TRUE(DESC_ask_spin_wrap(real));
  EXPECT_TRUE(DESC_ask_spin_vis(real));
  EXPECT_DOUBLE_EQ(widget(dialog, 0)->maximum, 5.0);
  // A label's options are not spin options: nothing is written into them.
  checking(1);
  // The whole options union is copied before the call and compared byte for byte afterwards, so
  // any write into the label's options would show.
  KVUI_options_u before = item(dialog, 1)->options;
  DESC_set_spin_range(item(dialog, 1), 0.0, 1.0);
  EXPECT_EQ(std::memcmp(&before, &item(dialog, 1)->options, sizeof before), 0);
  EXPECT_TRUE(logged("descriptor->type == KVUI_INTEGER || descriptor->type == KVUI_REAL"));
}

TEST_F(ItemOpsTest, ScalePrecisionOnAnIntegerScaleCallsNothing) {
  const int dialog = build({{KVUI_SCALE, "Level"}});
  show(dialog);
  checking(1);
  // Precision is meant for real scales only. On this integer scale the widget's decimals stay 0
  // and the message is logged, while limits and labels still reach the widget.
  DESC_set_scale_precision(item(dialog, 0), 4);
  EXPECT_EQ(widget(dialog, 0)->decimals, 0);
  EXPECT_TRUE(logged("You can only set decimal precision on real scales."));
  DESC_set_scale_limits(item(dialog, 0), 0.0, 10.0);
  EXPECT_DOUBLE_EQ(widget(dialog, 0)->maximum, 10.0);
  DESC_set_scale_labels(item(dialog, 0), "Low", "High");
  EXPECT_EQ(widget(dialog, 0)->max_label, "High");
}

// ---- Methods on null items ---------------------------------------------------------

TEST_F(ItemOpsTest, NullDescriptorsAreAcceptedOnlyWhereAllowed) {
  const int dialog = build({{KVUI_LABEL, "Note"}});
  // The descriptor is set up as KVUI_NULL_DESCRIPTOR on its own, outside any dialog's items.
  KVUI_descriptor_s null_item{};
  DESC_init_descriptor(&null_item, KVUI_NULL_DESCRIPTOR);
  checking(1);
  // Update and the accelerator method both accept a null descriptor: neither logs the type check,
  // and accel answers false. Setting a value does not allow null, so only that call logs
  // DESC_valid_type_chk1.
  DESC_do_update_method(&null_item);
  EXPECT_FALSE(DESC_do_accel_method(nullptr, nullptr, &null_item, nullptr, nullptr));
  EXPECT_FALSE(logged("DESC_valid_type_chk1"));
  const int value = 1;
  DESC_do_set_value_method(&null_item, &value);
  EXPECT_TRUE(logged("DESC_valid_type_chk1 (descriptor->type, !DESC_ALLOW_NULL)"));
  (void)dialog;
}

// ---- Groups --------------------------------------------------------------------------

// The walk does not count nesting: an item of the outer row-column that
// follows a nested row-column's end is in none.
TEST_F(ItemOpsTest, ItemInOuterRowColumnAfterANestedInnerOneGetsNull) {
  const int dialog = build({{KVUI_BEGIN_ROW_COLUMN}, // 0 outer
                            {KVUI_LABEL, "a"},       // 1
                            {KVUI_BEGIN_ROW_COLUMN}, // 2 inner
                            {KVUI_LABEL, "b"},       // 3
                            {KVUI_END_ROW_COLUMN},   // 4 inner end
                            {KVUI_LABEL, "c"},       // 5
                            {KVUI_END_ROW_COLUMN},   // 6 outer end
                            {KVUI_LABEL, "d"}});     // 7
  EXPECT_EQ(DESC_ask_begin_rowcolumn(item(dialog, 1)), item(dialog, 0));
  EXPECT_EQ(DESC_ask_begin_rowcolumn(item(dialog, 3)), item(dialog, 2));
  EXPECT_EQ(DESC_ask_begin_rowcolumn(item(dialog, 5)), nullptr);
  EXPECT_EQ(DESC_ask_begin_rowcolumn(item(dialog, 7)), nullptr);
  KVUI_descriptor_s *begin = nullptr;
  // The begin is handed back through the out-parameter. The inner begin at 2 is not counted as
  // inside a row-column, although it sits in the outer one.
  EXPECT_TRUE(DESC_is_item_in_rowcolumn(item(dialog, 3), &begin));
  EXPECT_EQ(begin, item(dialog, 2));
  EXPECT_FALSE(DESC_is_item_in_rowcolumn(item(dialog, 2), &begin));
  // Matching pairs do count nesting.
  EXPECT_EQ(DESC_get_end_descriptor(item(dialog, 0)), item(dialog, 6));
  EXPECT_EQ(DESC_get_begin_descriptor(item(dialog, 4)), item(dialog, 2));
}

TEST_F(ItemOpsTest, GroupWithoutItsEndHasNoEndDescriptor) {
  // The group at 0 is never closed, while the scrolled window from 2 to 4 is.
  const int dialog = build({{KVUI_BEGIN_GROUP}, {KVUI_LABEL, "a"}, {KVUI_BEGIN_SCROLLED_WINDOW},
                            {KVUI_LABEL, "b"}, {KVUI_END_SCROLLED_WINDOW}});
  // An unclosed begin has no end, and a plain label is no begin, so both give null.
  EXPECT_EQ(DESC_get_end_descriptor(item(dialog, 0)), nullptr);
  EXPECT_EQ(DESC_get_end_descriptor(item(dialog, 1)), nullptr);
  EXPECT_TRUE(DESC_does_dialog_have_group(dialog));
  // Only the label between the scrolled window's begin and end is inside it; the end item 4 is
  // not. An index of -1 finds no descriptor.
  EXPECT_TRUE(DESC_is_item_in_scroll_window(item(dialog, 3)));
  EXPECT_FALSE(DESC_is_item_in_scroll_window(item(dialog, 4)));
  EXPECT_EQ(DESC_ask_descriptor_from_index(dialog, 3), item(dialog, 3));
  EXPECT_EQ(DESC_ask_descriptor_from_index(dialog, -1), nullptr);
}

// Each row gives an item type, the span and max_string_len written onto a fresh descriptor, and
// the length DESC_ask_desc_max_len should return.
struct length_case_s {
  KVUI_DESCRIPTOR_TYPE type;
  int span;
  int max_string_len;
  int expected;
};

TEST_F(ItemOpsTest, LongestTextAnItemTakes) {
  // A positive max_string_len wins over span (wide text 40/200 gives 200) up to 1024. Otherwise
  // the string and text rows take the span capped at 132. A multi-line item takes its span
  // uncapped (500), or -1 when it has none. A single-select list with neither set gives 132, and
  // so does a label whatever is set on it.
  const length_case_s cases[] = {
      {KVUI_STRING, 0, 2000, 1024},     {KVUI_STRING, 40, 0, 40},
      {KVUI_WIDE_TEXT, 40, 200, 200},   {KVUI_TEXT, 200, 0, 132},
      {KVUI_TEXT, 20, 0, 20},           {KVUI_MULTI_LINE_TEXT, 0, 0, -1},
      {KVUI_MULTI_LINE_TEXT, 500, 0, 500}, {KVUI_LIST_SINGLE_SELECT, 0, 0, 132},
      {KVUI_LIST_SELECTION_BOX, 0, 4000, 1024}, {KVUI_LABEL, 10, 10, 132},
  };
  for (const length_case_s &c : cases) {
    KVUI_descriptor_s desc{};
    // Init runs first because it resets the fields; a fresh descriptor has max_string_len -1. The
    // case values are written after it.
    DESC_init_descriptor(&desc, c.type);
    desc.span = c.span;
    desc.max_string_len = c.max_string_len;
    EXPECT_EQ(DESC_ask_desc_max_len(&desc), c.expected) << "type " << c.type << " span " << c.span;
  }
}

// ---- Attachments ----------------------------------------------------------------------

TEST_F(ItemOpsTest, RightFormOrNoneAttachmentDependsOnTheItemType) {
  const int dialog = build({{KVUI_LABEL, "Note"}, {KVUI_ACTION_BUTTON, "OK"}});
  // Both items get the same request. Afterwards the button has form attachments left and right,
  // while the label's right stays a free side, so the result depends on the item type. The
  // button's top stays unset, and the offsets 3 and 8 are kept.
  const UICOM_attachment_s given{0, UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET, UICOM_ATTACH_UNSET,
                                 3, UICOM_ATTACH_KEEP, 8};
  UICOM_attachment_s label{}, button{};
  DESC_update_desc_attachlist(item(dialog, 0), &given);
  DESC_update_desc_attachlist(item(dialog, 1), &given);
  DESC_ask_attachments(item(dialog, 0), &label);
  DESC_ask_attachments(item(dialog, 1), &button);
  EXPECT_EQ(label.right, UICOM_ATTACH_FREE_SIDE);
  EXPECT_EQ(button.right, UICOM_ATTACH_FORM);
  EXPECT_EQ(button.left, UICOM_ATTACH_FORM);
  EXPECT_EQ(button.top, UICOM_ATTACH_UNSET);
  EXPECT_EQ(button.top_offset, 3);
  EXPECT_EQ(button.right_offset, 8);
  // Giving the button an explicit list clears its use_default_attachments flag.
  EXPECT_EQ(item(dialog, 1)->use_default_attachments, 0);

  // The second request attaches the top to item 0 and frees the left side. Its KEEP entries leave
  // the earlier right form attachment and top offset 3 in place.
  const UICOM_attachment_s to_item{0, 0, UICOM_ATTACH_FREE_SIDE, UICOM_ATTACH_KEEP,
                                   UICOM_ATTACH_KEEP, UICOM_ATTACH_KEEP, UICOM_ATTACH_KEEP};
  DESC_update_desc_attachlist(item(dialog, 1), &to_item);
  DESC_ask_attachments(item(dialog, 1), &button);
  EXPECT_EQ(button.top, 0);
  EXPECT_EQ(button.left, UICOM_ATTACH_FREE_SIDE);
  EXPECT_EQ(button.right, UICOM_ATTACH_FORM);
  EXPECT_EQ(button.top_offset, 3);

  // A form bottom sets the KVUI_ATTACH_BOTTOM bit in form_mask with offset 5. Asking again with
  // UNSET and KEEP leaves both the bit and the offset as they were.
  DESC_set_bottom_attachment(item(dialog, 1), UICOM_ATTACH_FORM, 5);
  EXPECT_NE(item(dialog, 1)->attachments.form_mask & KVUI_ATTACH_BOTTOM, 0);
  DESC_set_bottom_attachment(item(dialog, 1), UICOM_ATTACH_UNSET, UICOM_ATTACH_KEEP);
  EXPECT_NE(item(dialog, 1)->attachments.form_mask & KVUI_ATTACH_BOTTOM, 0);
  EXPECT_EQ(item(dialog, 1)->attachments.bottom_offset, 5);
}

// ---- Tab pages ----------------------------------------------------------------------

TEST_F(ItemOpsTest, ActiveTabOnAnInvisiblePageStaysAndIsNoted) {
  const int dialog = build({{KVUI_BEGIN_TAB_CONTROL},
                            {KVUI_BEGIN_TAB, "First"}, {KVUI_LABEL, "a"}, {KVUI_END_TAB},
                            {KVUI_BEGIN_TAB, "Second"}, {KVUI_LABEL, "b"}, {KVUI_END_TAB},
                            {KVUI_END_TAB_CONTROL}});
  // Pages are registered by the begin-tab items 1 and 4 under the tab control at 0, so item 4 is
  // page 1.
  DESC_add_tab_page(dialog, 0, 1);
  DESC_add_tab_page(dialog, 0, 4);
  show(dialog);
  KVUI_descriptor_s *tabs = item(dialog, 0);
  DESC_set_active_tab(tabs, item(dialog, 4));
  EXPECT_EQ(widget(dialog, 0)->active_page, 1);
  // Page 0 is hidden first. Asking to make it active then leaves page 1 showing and logs the
  // refusal.
  DESC_do_set_vis_method(item(dialog, 1), false);
  DESC_set_active_tab(tabs, item(dialog, 1));
  EXPECT_EQ(widget(dialog, 0)->active_page, 1);
  EXPECT_TRUE(logged("Impossible to set tab MT item 1 active while it is invisible"));
}

TEST_F(ItemOpsTest, FocusInATabPageGoesToItsFirstItem) {
  const int dialog = build({{KVUI_BEGIN_TAB_CONTROL},
                            {KVUI_BEGIN_TAB, "First"}, {KVUI_STRING, "a"}, {KVUI_END_TAB},
                            {KVUI_BEGIN_TAB, "Second"}, {KVUI_LABEL, "note"}, {KVUI_STRING, "b"},
                            {KVUI_END_TAB}, {KVUI_END_TAB_CONTROL}});
  DESC_add_tab_page(dialog, 0, 1);
  DESC_add_tab_page(dialog, 0, 4);
  // Initial focus is switched on before show. The check on widget 2 confirms that the first page's
  // string does not hold focus once page 1 is asked for.
  DLG_set_initial_focus(dialog, true);
  show(dialog);
  // Page 1 begins at item 4, its first entry is the label at 5, and the focus lands on the string
  // at 6.
  DESC_set_focus_in_tab_page(item(dialog, 0), 1);
  EXPECT_TRUE(widget(dialog, 6)->focus);
  EXPECT_FALSE(widget(dialog, 2)->focus);
}

// Each dialog has one focused item of its own: moving the focus within one
// dialog, or handing it to the graphics, leaves the other dialog's alone.
TEST_F(ItemOpsTest, EachDialogKeepsOneFocusedItem) {
  // Two dialogs are shown together. focused() samples the three string widgets in the order first
  // 0, first 1, second 0.
  const int first = build({{KVUI_STRING, "a"}, {KVUI_STRING, "b"}});
  show(first);
  const int second = build({{KVUI_STRING, "c"}});
  show(second);
  const auto focused = [&] {
    return std::vector<bool>{widget(first, 0)->focus, widget(first, 1)->focus,
                             widget(second, 0)->focus};
  };
  DESC_set_focus(item(first, 0), true);
  DESC_set_focus(item(second, 0), true);
  EXPECT_EQ(focused(), (std::vector<bool>{true, false, true}));
  // Focusing first 1 takes focus from first 0 but not from the second dialog's item.
  DESC_set_focus(item(first, 1), true);
  EXPECT_EQ(focused(), (std::vector<bool>{false, true, true}));
  // Clearing focus acts only on the item that holds it. Second 0 loses it, while clearing first 0,
  // which does not hold it, leaves first 1 focused.
  DESC_set_focus(item(second, 0), false);
  DESC_set_focus(item(first, 0), false); // not the focused one: no change
  EXPECT_EQ(focused(), (std::vector<bool>{false, true, false}));
  DESC_set_focus(item(second, 0), true);
  // Handing focus to the graphics from first 0 also clears first 1, so the first dialog has no
  // focused item while the second keeps its own. Focusing first 0 afterwards works as before.
  DESC_set_focus_to_graphics(item(first, 0));
  EXPECT_EQ(focused(), (std::vector<bool>{false, false, true}));
  DESC_set_focus(item(first, 0), true);
  EXPECT_EQ(focused(), (std::vector<bool>{true, false, true}));
}

} // namespace
