// Changing live actions, bars and entries, and batching bar changes into
// one arrangement of the docking area.
#include <algorithm>
#include <numeric>

#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

using Test = CommandTest;

// Entry a has no title of its own. Entry b's title equals the action's old title, so both follow
// the rename. Entry c keeps its own "Mine". Setting c's title to null makes it show the action's
// title.
TEST_F(Test, RenamingAnActionCarriesEntriesThatShowedItsName) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__action_s *action = AMX__create_button_action("Open");
  AMX__add_action_item("a", list, action, -1);
  AMX__set_item_title(AMX__add_action_item("b", list, action, -1), "Open");
  AMX__set_item_title(AMX__add_action_item("c", list, action, -1), "Mine");
  AMX__set_action_title(action, "Open File");
  EXPECT_EQ(entries("Bar"), (std::vector<std::string>{"Open File", "Open File", "Mine"}));
  AMX__set_item_title(list->items[2], nullptr);
  EXPECT_EQ(entries("Bar")[2], "Open File") << "no own title: the action's";
}

// An entry's own image wins over its action's image. With both cleared, the bar shows an empty
// string and the action's image field is null.
TEST_F(Test, ImagesOfActionsAndEntries) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__action_s *action = button("Open", list);
  AMX__set_action_image(action, "open.bmp");
  EXPECT_EQ(bar("Bar").items[0].image, "open.bmp");
  AMX__set_item_image(list->items[0], "mine.bmp");
  EXPECT_EQ(bar("Bar").items[0].image, "mine.bmp");
  AMX__set_item_image(list->items[0], nullptr);
  AMX__set_action_image(action, nullptr);
  EXPECT_EQ(bar("Bar").items[0].image, "");
  EXPECT_EQ(action->image, nullptr);
}

// A bar is shown only when it is both available and visible. Each setter here returns the value it
// replaces: visibility false on a fresh bar, availability true, then false. Visibility changed
// while the bar is unavailable is kept, and it shows once availability returns.
TEST_F(Test, ABarIsShownOnlyWhenAvailableAndVisible) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  EXPECT_FALSE(AMX__set_action_list_visibility(list, true));
  EXPECT_TRUE(bar("Bar").shown);
  EXPECT_TRUE(AMX__set_action_list_available(list, false));
  EXPECT_FALSE(bar("Bar").shown);
  EXPECT_TRUE(AMX__ask_action_list_visibility(list)) << "still meant to be visible";
  AMX__set_action_list_visibility(list, false);
  AMX__set_action_list_visibility(list, true);
  EXPECT_FALSE(bar("Bar").shown);
  EXPECT_FALSE(AMX__set_action_list_available(list, true));
  EXPECT_TRUE(bar("Bar").shown);
}

// Asking for the visibility the bar already has returns the old value true, with no native call
// and no layout pass.
TEST_F(Test, SettingAVisibilityAgainCallsNobody) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__set_action_list_visibility(list, true);
  const std::size_t calls = HL_command_native_calls();
  const int passes = HL_command_layout_passes();
  EXPECT_TRUE(AMX__set_action_list_visibility(list, true));
  EXPECT_EQ(HL_command_native_calls(), calls);
  EXPECT_EQ(HL_command_layout_passes(), passes);
}

// During a hold, hides and bar-info changes wait and both bars stay shown. idle ends the hold and
// applies only each bar's last request in one layout pass: A hidden, B shown on the left.
TEST_F(Test, AHiddenToolbarStaysOnScreenUntilTheHoldEnds) {
  AMX__action_list_s *a = AMX__create_toolbar("A");
  AMX__action_list_s *b = AMX__create_toolbar("B");
  AMX__set_action_list_visibility(a, true);
  AMX__set_action_list_visibility(b, true);
  const int passes = HL_command_layout_passes();
  AMX__hold_layout(true);
  EXPECT_TRUE(AMX__is_layout_held());
  AMX__set_action_list_visibility(a, false);
  AMX__set_action_list_visibility(b, false);
  AMX__bar_info_s info;
  info.position = AMX_DOCK_LEFT;
  info.visible = true;
  AMX__set_bar_info(b, &info);
  EXPECT_TRUE(bar("A").shown);
  EXPECT_TRUE(bar("B").shown);
  idle();
  EXPECT_FALSE(AMX__is_layout_held());
  EXPECT_FALSE(HL_command_layout_held());
  EXPECT_FALSE(bar("A").shown);
  EXPECT_TRUE(bar("B").shown) << "the last request for B was to show it on the left";
  EXPECT_EQ(bar("B").placement.position, AMX_DOCK_LEFT);
  EXPECT_EQ(HL_command_layout_passes(), passes + 1) << "one arrangement for the whole hold";
}

// The hold is ended with hold_layout(false) instead of idle. A hide and then a show within it
// cancel out.
TEST_F(Test, AHideAndAShowWithinOneHoldLeaveTheBarShown) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__set_action_list_visibility(list, true);
  AMX__hold_layout(true);
  AMX__set_action_list_visibility(list, false);
  AMX__set_action_list_visibility(list, true);
  AMX__hold_layout(false);
  EXPECT_TRUE(bar("Bar").shown);
  EXPECT_TRUE(AMX__ask_action_list_visibility(list));
}

// The float request waits for the end of the hold, then the bar appears with the stored x 40 and
// width 300.
TEST_F(Test, ABarAskedToFloatDuringAHoldAppearsWhenItEnds) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__hold_layout(true);
  AMX__bar_info_s info;
  info.position = AMX_DOCK_FLOAT;
  info.visible = true;
  info.float_x = 40;
  info.float_y = 50;
  info.width = 300;
  AMX__set_bar_info(list, &info);
  EXPECT_FALSE(bar("Bar").shown);
  AMX__hold_layout(false);
  const HL_command_bar_s shown = bar("Bar");
  EXPECT_TRUE(shown.shown);
  EXPECT_EQ(shown.placement.position, AMX_DOCK_FLOAT);
  EXPECT_EQ(shown.placement.float_x, 40);
  EXPECT_EQ(shown.placement.width, 300);
}

// Destroying the toolbar drops the visibility request waiting in the hold, so idle leaves no bar
// at all.
TEST_F(Test, DestroyingAToolbarDropsItsWaitingChange) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__hold_layout(true);
  AMX__set_action_list_visibility(list, true);
  AMX__destroy_action_list(list);
  idle();
  EXPECT_TRUE(HL_command_bar_names().empty());
}

// A move returns the index the entry ends at. Alone in its list it returns 0 with no native call.
// Moving to -1 gives the end, here 2, and every index stays contiguous.
TEST_F(Test, MovingAnEntry) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__action_item_s *a = AMX__add_action_item("a", list, button("A"), -1);
  const std::size_t calls = HL_command_native_calls();
  EXPECT_EQ(AMX__move_action_item(a, 3), 0) << "alone in its list";
  EXPECT_EQ(HL_command_native_calls(), calls);
  button("B", list);
  button("C", list);
  EXPECT_EQ(AMX__move_action_item(a, 0), 0);
  EXPECT_EQ(AMX__move_action_item(a, -1), 2);
  EXPECT_EQ(entries("Bar"), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(AMX__move_action_item(a, 1), 1);
  EXPECT_EQ(entries("Bar"), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 2}));
}

// Single moves up, down, to either end and removals in the middle, each
// checked against the bar a person would expect: the entries' order on the
// screen and every entry's own index.
TEST_F(Test, EntriesMovedAndRemovedOneByOneKeepTheBarInOrder) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  std::vector<std::string> expected;
  for (const char *name : {"A", "B", "C", "D", "E", "F"}) {
    button(name, list);
    expected.emplace_back(name);
  }
  struct step_s {
    const char *entry;
    int to; // -1 the end; -2 removes the entry
  };
  // expected is changed first, and the item is taken from list->items at the entry's place in
  // expected before the erase. After each step, the screen order must match and the indexes must
  // run 0..n-1.
  for (step_s step : {step_s{"A", 5}, {"F", 0}, {"C", -1}, {"D", 2}, {"E", -2}, {"B", 0}, {"C", 1}, {"F", -2}}) {
    SCOPED_TRACE(std::string(step.entry) + " to " + std::to_string(step.to));
    const auto at = std::find(expected.begin(), expected.end(), step.entry);
    ASSERT_NE(at, expected.end());
    AMX__action_item_s *item = list->items[static_cast<std::size_t>(at - expected.begin())];
    expected.erase(at);
    if (step.to == -2) {
      AMX__remove_action_item(item);
    } else {
      // -1 maps to the end of expected after the erase; the move must return that same index.
      const auto to = step.to == -1 ? expected.size() : static_cast<std::size_t>(step.to);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), step.entry);
      EXPECT_EQ(AMX__move_action_item(item, step.to), static_cast<int>(to));
    }
    EXPECT_EQ(entries("Bar"), expected);
    std::vector<int> in_order(expected.size());
    // iota fills 0, 1, 2, ..., so every entry's index must equal its position.
    std::iota(in_order.begin(), in_order.end(), 0);
    EXPECT_EQ(indexes(list), in_order);
  }
}

// A separator added to the popup menu is not listed and shows as "|", and a hidden entry shows in
// brackets. The style setter returns the style it replaces. Marking 2 and then 1 is expected to
// leave changed at AMX_ITEM_CHANGED_VISIBILITY.
TEST_F(Test, EntriesAreShownHiddenAndRestyled) {
  AMX__action_list_s *list = AMX__create_popup_menu("Menu");
  button("A", list);
  AMX__action_item_s *sep = AMX__add_separator_item(list, -1);
  ASSERT_NE(sep, nullptr);
  EXPECT_FALSE(sep->listed);
  EXPECT_TRUE(AMX__set_item_visibility(list->items[0], false));
  EXPECT_EQ(entries("Menu"), (std::vector<std::string>{"[A]", "|"}));
  EXPECT_EQ(AMX__set_item_style(list->items[0], AMX_ITEM_STYLE_TEXT_ONLY), AMX_ITEM_STYLE_DEFAULT);
  EXPECT_EQ(bar("Menu").items[0].style, AMX_ITEM_STYLE_TEXT_ONLY);
  AMX__set_item_folded(list->items[0], true);
  EXPECT_TRUE(bar("Menu").items[0].folded);
  AMX__mark_item_changed(list->items[0], 2);
  AMX__mark_item_changed(list->items[0], 1);
  EXPECT_EQ(list->items[0]->changed, AMX_ITEM_CHANGED_VISIBILITY);
  AMX__remove_action_item(sep);
  EXPECT_EQ(entries("Menu").size(), 1U);
}

// Making the action unavailable and then available again shows the code's own entry A once more.
// The user's entry mine stays hidden, and the command reads as available.
TEST_F(Test, MakingACommandAvailableShowsItsCodeEntriesAgain) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__action_s *action = button("A", list);
  AMX__action_item_s *mine = AMX__add_action_item("mine", list, action, -1);
  mine->origin = AMX_ORIGIN_CUSTOM;
  AMX__set_item_visibility(list->items[0], false);
  AMX__set_item_visibility(mine, false);
  AMX__set_action_available(action, false, true);
  AMX__set_action_available(action, true, true);
  EXPECT_EQ(entries("Bar"), (std::vector<std::string>{"A", "[A]"}));
  HL_command_s shown;
  HL_ask_command("A", &shown);
  EXPECT_TRUE(shown.available);
}

// Objects made with the AMX__new_ calls have no widget. Each call returns a fixed neutral answer
// (8 for combobox sizes, 16 for the item width, null or false), titles stay null, and the native
// call count does not move. The objects are freed by hand at the end.
TEST_F(Test, EveryWrapperWithoutAWidgetAnswersNeutrallyAndCallsNothing) {
  AMX__action_s *action = AMX__new_action("Loose");
  AMX__action_list_s *list = AMX__new_action_list("Loose");
  AMX__action_item_s *item = AMX__new_separator_item();
  const std::size_t calls = HL_command_native_calls();
  EXPECT_EQ(AMX__set_combobox_width(action, 20), 8);
  EXPECT_EQ(AMX__set_combobox_list_size(action, 20), 8);
  EXPECT_EQ(AMX__set_combobox_limit(action, 20), 8);
  EXPECT_TRUE(AMX__find_combobox_item(action, "x", 1, 0));
  EXPECT_EQ(AMX__ask_combobox_text(action), nullptr);
  EXPECT_TRUE(AMX__set_action_customizable(action, false));
  EXPECT_FALSE(AMX__ask_action_sensitivity(action));
  EXPECT_FALSE(AMX__ask_action_available(action));
  EXPECT_EQ(AMX__add_action_callback(action, 0, nullptr, nullptr), nullptr);
  AMX__set_action_title(action, "T");
  EXPECT_EQ(action->title, nullptr);
  EXPECT_EQ(AMX__set_item_width(item, 5), 16);
  EXPECT_FALSE(AMX__ask_item_visibility(item));
  EXPECT_FALSE(AMX__set_item_visibility(item, false));
  EXPECT_EQ(AMX__move_action_item(item, 1), 0);
  EXPECT_EQ(AMX__ask_item_action(item), nullptr);
  EXPECT_TRUE(AMX__set_action_list_available(list, false));
  EXPECT_FALSE(AMX__set_action_list_visibility(list, true));
  EXPECT_EQ(AMX__add_separator_item(list, 0), nullptr);
  EXPECT_EQ(AMX__add_action_item("x", list, action, 0), nullptr);
  EXPECT_EQ(AMX__popup_action_list(list, nullptr, 0, 0, 0, 0, 1, 4), nullptr);
  AMX__set_bar_info(list, nullptr);
  AMX__set_action_list_title(list, "T");
  EXPECT_EQ(list->title, nullptr);
  AMX__set_progress_action_value(action, 3);
  EXPECT_EQ(HL_command_native_calls(), calls);
  AMX__free_action_item(item);
  AMX__free_action_list(list);
  AMX__free_action(action);
}

// At checking level 1, each call on a button action that expects another kind logs its failed
// condition and leaves params null.
TEST_F(Test, TypedOperationsRefuseOtherKinds) {
  ERROR_set_checking_level(1);
  AMX__action_s *action = AMX__create_button_action("Plain");
  AMX__set_usrcmd_command(action, "ls");
  AMX__set_dropdown_columns(action, 3);
  AMX__set_progress_shown(action, true);
  EXPECT_EQ(action->params, nullptr);
  EXPECT_TRUE(logged("action->type == AMX_ACTION_USRCMD"));
  EXPECT_TRUE(logged("action->type == AMX_ACTION_SUBSTDROPDOWN"));
  EXPECT_TRUE(logged("action->type == AMX_ACTION_PROGRESS"));
}

// Setting the current action returns the one it replaces: null the first time, then Box.
TEST_F(Test, DropDownsShowTheirCurrentCommand) {
  AMX__action_s *dropdown = AMX__create_substdropdown_action("Shapes");
  AMX__action_s *box = AMX__create_button_action("Box");
  AMX__action_s *cone = AMX__create_button_action("Cone");
  EXPECT_EQ(AMX__set_dropdown_current_action(dropdown, box, nullptr), nullptr);
  EXPECT_EQ(AMX__set_dropdown_current_action(dropdown, cone, nullptr), box);
  AMX__set_dropdown_columns(dropdown, 4);
  AMX__set_dropdown_show_as_menu(dropdown, true);
  HL_command_s shown;
  HL_ask_command("Shapes", &shown);
  EXPECT_EQ(shown.current, "Cone");
  EXPECT_EQ(shown.columns, 4);
  EXPECT_TRUE(shown.show_as_menu);
  EXPECT_EQ(static_cast<AMX__dropdown_params_s *>(dropdown->params)->columns, 4);
}

// Setting 1,2,3 and inserting x at 1 gives 1,x,2,3. The removal with 2, 2 then takes out entry 2,
// leaving 1,x,3. The copy that AMX__ask_combobox_item returns is freed by the caller with SM_free.
TEST_F(Test, ComboBoxEntriesPassThrough) {
  AMX__action_s *combo = AMX__create_combobox_action("Layer");
  const char *texts[] = {"1", "2", "3"};
  AMX__set_combobox_items(combo, 3, texts);
  const char *more[] = {"x"};
  AMX__insert_combobox_items(combo, 1, 1, more);
  AMX__remove_combobox_items(combo, 2, 2);
  EXPECT_TRUE(AMX__find_combobox_item(combo, "x", 1, 0));
  char *second = AMX__ask_combobox_item(combo, 1);
  EXPECT_STREQ(second, "x");
  SM_free(second);
  HL_command_s shown;
  HL_ask_command("Layer", &shown);
  EXPECT_EQ(shown.combobox_entries, (std::vector<std::string>{"1", "x", "3"}));
}

// Text typed into the editable combobox comes back as a TEXT_s whose bytes are the UTF-8 text. The
// caller frees it with SM_free.
TEST_F(Test, ComboBoxTextComesAsATextObject) {
  AMX__action_s *combo = AMX__create_combobox_action("Name");
  AMX__set_combobox_editable(combo, true);
  ASSERT_TRUE(HL_enter_combobox_text("Name", "Gr\u00fcn 7"));
  TEXT_s *text = nullptr;
  AMX__ask_combobox_text_value(combo, &text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char *>(text), "Gr\u00fcn 7");
  SM_free(text);

  // Without a widget the text object stays empty and nothing is asked.
  AMX__action_s *loose = AMX__new_action("Loose");
  const std::size_t calls = HL_command_native_calls();
  // Made non-null beforehand, so the check shows the call writes null when the action has no
  // widget.
  text = reinterpret_cast<TEXT_s *>(combo);
  AMX__ask_combobox_text_value(loose, &text);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(HL_command_native_calls(), calls);
  AMX__free_action(loose);
  // A null out pointer is also passed, and the test only needs it to return.
  AMX__ask_combobox_text_value(combo, nullptr);
}

// Records what the reset callback saw: how many calls, the last marks, and restore as passed for
// the whole list.
struct reset_seen_s {
  int calls = 0;
  std::uint32_t marks = 0;
  int restore = -1;
};
void list_reset(AMX__action_list_s *, AMX__action_item_s *item, int restore, void *, std::uint32_t marks,
                std::uint32_t *, void *data) {
  auto *seen = static_cast<reset_seen_s *>(data);
  ++seen->calls;
  seen->marks = marks;
  // A call for a single item records -2, so restore holds only a value given for the whole list.
  seen->restore = item == nullptr ? restore : -2;
}

// Resetting removes the user's entry mine and keeps the code's A. The callback runs once for the
// list with restore 1 and the marks value pinned here. A hold the reset takes is put back as it
// was.
TEST_F(Test, ResettingABarTakesTheUsersEntriesAwayAndRefillsIt) {
  AMX__action_list_s *list = AMX__create_toolbar("Bar");
  AMX__action_s *a = button("A", list);
  AMX__action_item_s *mine = AMX__add_action_item("mine", list, a, -1);
  mine->origin = AMX_ORIGIN_CUSTOM;
  reset_seen_s seen;
  EXPECT_TRUE(AMX__set_action_list_reset_callback(list, list_reset, &seen));
  AMX__reset_action_list(list, true, true);
  EXPECT_EQ(entries("Bar"), (std::vector<std::string>{"A"}));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.restore, 1);
  EXPECT_EQ(seen.marks, 0x1cU);
  EXPECT_FALSE(HL_command_layout_held()) << "the hold is put back as it was";
}

// A bar whose origin is the user's is left as it is: its entry stays and the callback is never
// called.
TEST_F(Test, ResettingTheUsersOwnBarDoesNothing) {
  AMX__action_list_s *list = AMX__create_toolbar("Mine");
  list->origin = AMX_ORIGIN_CUSTOM;
  AMX__action_item_s *item = AMX__add_action_item("A", list, button("A"), -1);
  item->origin = AMX_ORIGIN_CUSTOM;
  reset_seen_s seen;
  AMX__set_action_list_reset_callback(list, list_reset, &seen);
  AMX__reset_action_list(list, true, false);
  EXPECT_EQ(entries("Mine").size(), 1U);
  EXPECT_EQ(seen.calls, 0);
}

// One and Two open each other through cascade actions. Resetting One calls its callback once,
// although the cascades lead back to One.
TEST_F(Test, CascadesThatOpenEachOtherAreResetOnce) {
  AMX__action_list_s *one = AMX__create_popup_menu("One");
  AMX__action_list_s *two = AMX__create_popup_menu("Two");
  AMX__action_s *to_two = AMX__create_cascade_action("ToTwo");
  AMX__action_s *to_one = AMX__create_cascade_action("ToOne");
  AMX__set_cascade_list(to_two, two);
  AMX__set_cascade_list(to_one, one);
  AMX__add_action_item("x", one, to_two, -1);
  AMX__add_action_item("y", two, to_one, -1);
  reset_seen_s seen;
  AMX__set_action_list_reset_callback(one, list_reset, &seen);
  AMX__reset_action_list(one, false, true);
  EXPECT_EQ(seen.calls, 1);
}

} // namespace
