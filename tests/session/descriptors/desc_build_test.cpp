// Building a dialog's descriptors: the items the builder appends, their
// parameter records and options, and what refused or questionable builds
// report.
#include <cstdint>
#include <cstring>
#include <string>

#include "desc_support.h"
#include <kvui/dyn_pop.h>

namespace {

class DescBuildTest : public DescTest {};

// Builds two items by explicit mt_index and checks that the first keeps every argument it was
// given: type, data pointer, name and extra text. It also checks the owning dialog and the
// header's quick_pick flag, which are copied in at build time; hot stays 0 because nothing marked
// it.
TEST_F(DescBuildTest, BuildingAppendsTheNextItem) {
  const int dialog = open(3);
  // Set before building, because the final checks show the builder copies the header's quick_pick
  // into each item it appends.
  header(dialog)->quick_pick = 1;
  int value = 7;
  DESC_build_simple_descriptor(KVUI_INTEGER, "extra", "Count", &value, dialog, 0);
  // A label with no extra text and no data still counts as a built item, and its mt_index 1 is
  // checked below.
  DESC_build_simple_descriptor(KVUI_LABEL, nullptr, "Note", nullptr, dialog, 1);
  EXPECT_EQ(built(dialog), 2);
  const KVUI_descriptor_s &d = *item(dialog, 0);
  EXPECT_EQ(d.type, KVUI_INTEGER);
  EXPECT_EQ(d.dialog, dialog);
  EXPECT_EQ(d.mt_index, 0);
  EXPECT_EQ(d.data, &value);
  EXPECT_STREQ(d.name, "Count");
  EXPECT_STREQ(d.extra_text, "extra");
  EXPECT_EQ(d.quick_pick, 1);
  EXPECT_EQ(d.hot, 0);
  EXPECT_EQ(item(dialog, 1)->mt_index, 1);
}

// An item built into a new pool is, apart from what building stores, the
// descriptor DESC_init_descriptor makes of its type, to the byte.
TEST_F(DescBuildTest, ANewItemIsTheInitialisedDescriptorOfItsType) {
  // Walks every type from the null descriptor through the last buildable one, opening a fresh pool
  // per type so each item is the first in its pool.
  for (int t = KVUI_NULL_DESCRIPTOR; t <= KVUI_LAST_BUILDABLE_TYPE; ++t) {
    // KVUI_DBAR_REAL is left out of this byte comparison.
    if (t == KVUI_DBAR_REAL)
      continue;
    // Tags any failure with the type number being built.
    SCOPED_TRACE(t);
    const auto type = static_cast<KVUI_DESCRIPTOR_TYPE>(t);
    const int dialog = open(2);
    header(dialog)->quick_pick = 1;
    // Two words: an option toggle's value record is read whole.
    std::int32_t value[2] = {0, 0};
    const char *name = "Name";
    // mt_index 7 differs from the item's slot 0, so the comparison shows the builder stores the
    // number given rather than the position.
    DESC_build_simple_descriptor(type, nullptr, name, value, dialog, 7);
    const KVUI_descriptor_s &built_item = *item(dialog, 0);

    KVUI_descriptor_s expected;
    // Zeroing first makes the padding between fields compare equal under the memcmp below, which
    // reads every byte of the struct.
    std::memset(static_cast<void *>(&expected), 0, sizeof expected);
    DESC_init_descriptor(&expected, type);
    // These stores, with parms below, are exactly what building adds to the type's initialised
    // descriptor; any other field that differs fails the memcmp.
    expected.dialog = dialog;
    expected.mt_index = 7;
    expected.data = value;
    expected.name = const_cast<char *>(name);
    expected.quick_pick = 1;
    expected.parms = built_item.parms; // the type's parameter record, if it has one
    EXPECT_EQ(std::memcmp(&expected, &built_item, sizeof expected), 0);
  }
}

// Each out-of-range type number is logged with the number in parentheses and leaves the item's
// name unset. The build still advances the count, so the next pass builds at n + 1.
TEST_F(DescBuildTest, IllegalTypesReportKeepNoNameAndStillCount) {
  // Checking level 1 makes the reports appear; the next test shows the same build logging nothing
  // at level 0.
  checking(1);
  const int dialog = open(4);
  for (int type : {24, 45, 46, 60}) {
    SCOPED_TRACE(type);
    // Read on each pass, so the four types land in slots 0, 1, 2 and 3 of the four-item pool.
    const int n = built(dialog);
    DESC_build_simple_descriptor(static_cast<KVUI_DESCRIPTOR_TYPE>(type), nullptr, "Name",
                                 nullptr, dialog, n);
    EXPECT_TRUE(logged("Illegal descriptor type (" + std::to_string(type) + ")\n"));
    EXPECT_EQ(item(dialog, n)->name, nullptr);
    EXPECT_EQ(built(dialog), n + 1);
  }
}

// A one-item pool takes the first build and refuses the second at both checking levels. Only the
// message depends on the level: it is logged at 1 and absent at 0.
TEST_F(DescBuildTest, BuildingPastThePoolIsRefusedInEveryRun) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    checking(level);
    const int dialog = open(1);
    build(dialog, KVUI_LABEL, "first");
    build(dialog, KVUI_LABEL, "second");
    // The refused build does not advance the count, unlike an illegal type, which is still
    // counted.
    EXPECT_EQ(built(dialog), 1);
    EXPECT_STREQ(item(dialog, 0)->name, "first");
    // logged answers a bool, compared here with whether the level is above 0.
    EXPECT_EQ(logged("Attempt to add 2 descriptors to dialog (max pool size = 1)"), level > 0);
  }
}

// DESC_null_descriptor_pool detaches the header from its pool, whose position then reads -1. A
// build then has no slot to use and is only reported.
TEST_F(DescBuildTest, DialogWithoutPoolBuildsNothing) {
  checking(1);
  const int dialog = open(2);
  DESC_null_descriptor_pool(header(dialog));
  build(dialog, KVUI_LABEL, "x");
  EXPECT_EQ(built(dialog), 0);
  EXPECT_TRUE(logged("desc pool pos (-1) not in array size"));
}

// With the header's input_field flag set, each item built gets in_input_field = 1. A report naming
// the type number is expected for one item, and none is expected for another number.
TEST_F(DescBuildTest, InputFieldItemsAreMarkedAndOddTypesReported) {
  checking(1);
  const int dialog = open(2);
  header(dialog)->input_field = 1;
  build(dialog, KVUI_REAL, "Length");
  build(dialog, KVUI_LIST_SINGLE_SELECT, "Faces");
  EXPECT_EQ(item(dialog, 0)->in_input_field, 1);
  EXPECT_EQ(item(dialog, 1)->in_input_field, 1);
  EXPECT_FALSE(logged("Illegal descriptor type (0) for input field."));
  EXPECT_TRUE(logged("Illegal descriptor type (13) for input field.\n"));
}

// A persistent dialog keeps its own copy of the name, so overwriting the caller's buffer
// afterwards leaves "Radius". A plain dialog stores the caller's pointer, which then shows the
// overwritten text.
TEST_F(DescBuildTest, PersistentDialogsKeepTheirOwnNames) {
  char name[] = "Radius";
  // The brace form gives pool size, dialog id, the flag the cached tests below set, and dialog
  // class.
  const int persistent = open({2, DLG_NULL_DIALOG_ID, false, KVUI_DIALOG_CLASS_PERSISTENT});
  build(persistent, KVUI_REAL, name);
  const int plain = open(2);
  build(plain, KVUI_REAL, name);
  // "Gone!!" has the same length as "Radius", so strcpy stays inside the buffer.
  std::strcpy(name, "Gone!!");
  EXPECT_STREQ(item(persistent, 0)->name, "Radius");
  // A pointer comparison: the plain dialog's name is the buffer itself.
  EXPECT_EQ(item(plain, 0)->name, name);
}

// Only some types get a parameter record at build time. Selection steps get a step record whose
// counts start at -1, a begin group reports master group -1, an option menu gets a record and a
// label gets none.
TEST_F(DescBuildTest, ParameterRecordsByType) {
  const int dialog = open(4);
  build(dialog, KVUI_SELECTION_STEPS);
  build(dialog, KVUI_BEGIN_GROUP);
  build(dialog, KVUI_OPTION_MENU);
  build(dialog, KVUI_LABEL);
  const auto *steps = static_cast<DESC_steps_parms_s *>(item(dialog, 0)->parms);
  ASSERT_NE(steps, nullptr);
  // The step counts live one level further down, behind step_data, which must itself be allocated.
  ASSERT_NE(steps->step_data, nullptr);
  EXPECT_EQ(steps->step_data->n_steps, -1);
  EXPECT_EQ(steps->step_data->active_step, -1);
  EXPECT_EQ(DESC_ask_master_group_index(item(dialog, 1)), -1);
  EXPECT_NE(item(dialog, 2)->parms, nullptr);
  EXPECT_EQ(item(dialog, 3)->parms, nullptr);
}

// A choice with no matching option is reset to 0 and reported. This holds for the option menu's -1
// with two labels and for the option toggle's 5 with two labels; the toggle's choice is the first
// word of its two-word value.
TEST_F(DescBuildTest, OptionMenuChoiceWithoutOptionStartsAtTheFirst) {
  checking(1);
  const int dialog = open(2);
  int menu_choice = -1;
  int toggle_choice[2] = {5, 0};
  const char *labels[] = {"Near", "Far"};
  build(dialog, KVUI_OPTION_MENU, "Side", &menu_choice);
  build(dialog, KVUI_OPTION_TOGGLE, "Mode", toggle_choice);
  DESC_add_names_to_descriptor(dialog, 0, labels, &menu_choice, 2, false);
  // The final true marks this item hot, which is checked at the end; the menu call passed false.
  DESC_add_names_to_descriptor(dialog, 1, labels, toggle_choice, 2, true);
  EXPECT_EQ(menu_choice, 0);
  EXPECT_EQ(toggle_choice[0], 0);
  EXPECT_TRUE(logged("Option Menu (item #0) choice (-1) does not have a corresponding option "
                     "item. So set its choice = 0!"));
  EXPECT_TRUE(logged("Option Toggle (item #1) choice (5) does not have a corresponding option "
                     "toggle item. So set its choice = 0!"));
  EXPECT_EQ(item(dialog, 1)->hot, 1);
}

// Option menus copy each label, so changing "Alpha" to "Omega" afterwards leaves the copy
// unchanged. A single-select list stores the caller's array itself, and a null label is kept as
// null and reported.
TEST_F(DescBuildTest, OptionItemsCopyTheirLabelsOtherItemsBorrowThem) {
  const int dialog = open(2);
  char first[] = "Alpha";
  const char *labels[] = {first, nullptr, "Gamma"};
  int choice = 0;
  build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
  build(dialog, KVUI_LIST_SINGLE_SELECT, "List");
  DESC_add_names_to_descriptor(dialog, 0, labels, &choice, 3, false);
  DESC_add_names_to_descriptor(dialog, 1, labels, &choice, 3, false);
  // "Omega" has the same length as "Alpha", so the buffer is not overrun.
  std::strcpy(first, "Omega");

  const KVUI_other_options_s &menu = item(dialog, 0)->options.other;
  EXPECT_EQ(menu.numOptions, 3);
  EXPECT_STREQ(menu.labels[0], "Alpha");
  EXPECT_EQ(menu.labels[1], nullptr);
  EXPECT_STREQ(menu.labels[2], "Gamma");
  EXPECT_TRUE(logged("option label[1] is not specified"));
  // A pointer comparison: the list holds the very array passed in, not a copy.
  EXPECT_EQ(item(dialog, 1)->options.other.labels, const_cast<char **>(labels));
  // Label lookup by option index reads from the menu's own copy.
  EXPECT_STREQ(DESC_ask_option_type_name(item(dialog, 0), 2), "Gamma");
}

// Both pull-downs are given one empty pixmap name. The unnamed one gets the built-in arrow bitmap
// as its single option, while the one named "More" keeps no pixmaps and no options.
TEST_F(DescBuildTest, PullDownWithoutPixmapShowsTheArrowUnlessLabelled) {
  const int dialog = open(2);
  const char *none[] = {""};
  build(dialog, KVUI_PULL_DOWN);
  build(dialog, KVUI_PULL_DOWN, "More");
  DESC_add_pixmaps_to_descriptor(dialog, 0, none, nullptr, 1, false);
  DESC_add_pixmaps_to_descriptor(dialog, 1, none, nullptr, 1, false);

  const KVUI_other_options_s &arrow = item(dialog, 0)->options.other;
  ASSERT_NE(arrow.pixmaps, nullptr);
  EXPECT_STREQ(arrow.pixmaps[0], "arrowdown_sc.bmp");
  EXPECT_EQ(arrow.use_pixmaps, 1);
  EXPECT_EQ(arrow.numOptions, 1);
  const KVUI_other_options_s &labelled = item(dialog, 1)->options.other;
  EXPECT_EQ(labelled.pixmaps, nullptr);
  EXPECT_EQ(labelled.use_pixmaps, 0);
  EXPECT_EQ(labelled.numOptions, 0);
}

// Pixmaps are set for three options, then labels for two. The option count follows the later call
// (2), and both arrays keep their entries at the same index, so option 1 is "b.bmp" with label
// "B".
TEST_F(DescBuildTest, LabelsAfterPixmapsKeepBothInStep) {
  const int dialog = open(1);
  const char *pixmaps[] = {"a.bmp", "b.bmp", "c.bmp"};
  const char *labels[] = {"A", "B"};
  int choice = 1;
  build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
  DESC_add_pixmaps_to_descriptor(dialog, 0, pixmaps, &choice, 3, false);
  DESC_add_names_to_descriptor(dialog, 0, labels, &choice, 2, false);
  const KVUI_other_options_s &menu = item(dialog, 0)->options.other;
  EXPECT_EQ(menu.numOptions, 2);
  EXPECT_STREQ(menu.pixmaps[1], "b.bmp");
  EXPECT_STREQ(menu.labels[1], "B");
  DESC_free_descriptors(header(dialog)->descriptors, 1); // frees both arrays in full
  // menu refers into the item, so it shows the labels pointer cleared by the release.
  EXPECT_EQ(menu.labels, nullptr);
}

// Pages are registered by item number, 1 and then 3, and each call appends to the control's page
// arrays. The second page therefore records 3 as both descriptor and mt index, and item 3 gets a
// back-pointer to the control and page number 1.
TEST_F(DescBuildTest, TabPagesGrowWithTheirNumbers) {
  const int dialog = open(5);
  build(dialog, KVUI_BEGIN_TAB_CONTROL);
  build(dialog, KVUI_BEGIN_TAB, "One");
  build(dialog, KVUI_END_TAB);
  build(dialog, KVUI_BEGIN_TAB, "Two");
  DESC_add_tab_page(dialog, 0, 1);
  DESC_add_tab_page(dialog, 0, 3);
  const KVUI_tab_control_options_s &tabs = item(dialog, 0)->options.tab_control;
  ASSERT_EQ(tabs.num_pages, 2);
  EXPECT_EQ(tabs.page_desc_indices[1], 3);
  EXPECT_EQ(tabs.page_mt_indices[1], 3);
  const auto *second = static_cast<DESC_tab_page_parms_s *>(item(dialog, 3)->parms);
  EXPECT_EQ(second->tab_control, item(dialog, 0));
  EXPECT_EQ(second->page_number, 1);
  EXPECT_EQ(item(dialog, 3)->tab_control_index, 0);

  // From here misuse is reported, and a refused page leaves the count at 2.
  checking(1);
  DESC_add_tab_page(dialog, 1, 3); // not a tab control
  EXPECT_TRUE(logged("tab_control_desc->type == KVUI_BEGIN_TAB_CONTROL"));
  EXPECT_EQ(tabs.num_pages, 2);
}

// A scale copies its min label, so overwriting the caller's buffer leaves "low". Spin options on a
// scale and scale options on a label are both refused: the failed condition is logged and neither
// item changes.
TEST_F(DescBuildTest, ScaleKeepsItsOwnLabelsAndWrongTypesAreRefused) {
  const int dialog = open(2);
  build(dialog, KVUI_SCALE);
  build(dialog, KVUI_LABEL, "Not a scale");
  char low[] = "low";
  UICOM_scale_options_t scale{0.0, 10.0, low, nullptr, 0, 1, 2, 30, 1, 0};
  DESC_set_scale_options(dialog, 0, &scale);
  // "xyz" has the same length as "low", so the copy stays in bounds.
  std::strcpy(low, "xyz");
  EXPECT_STREQ(item(dialog, 0)->options.scale.min_label, "low");
  EXPECT_EQ(item(dialog, 0)->options.scale.maximum, 10.0);
  EXPECT_EQ(item(dialog, 0)->options.scale.is_horizontal, 0);

  checking(1);
  UICOM_spin_options_t spin{1.0, 5.0, 0.5, 1, 1, 1};
  DESC_set_spin_options(dialog, 0, &spin);
  DESC_set_scale_options(dialog, 1, &scale);
  EXPECT_TRUE(logged("desc->type == KVUI_INTEGER || desc->type == KVUI_REAL"));
  EXPECT_TRUE(logged("desc->type == KVUI_SCALE"));
  EXPECT_STREQ(item(dialog, 1)->name, "Not a scale");
  // The refused spin call left the scale's maximum at 10.0.
  EXPECT_EQ(item(dialog, 0)->options.scale.maximum, 10.0);
}

// Reopening cached dialog 321 and building it differently logs each kind of change separately. The
// first build's structure stays, as item 1 remaining a scale shows, while new option labels such
// as the third one are still taken.
TEST_F(DescBuildTest, CachedDialogRefillReportsStructuralChanges) {
  checking(1);
  const unsigned id = 321;
  int dialog = open({2, id, true});
  int choice = 0;
  const char *two[] = {"A", "B"};
  const char *three[] = {"A", "B", "C"};
  build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
  build(dialog, KVUI_SCALE);
  DESC_add_names_to_descriptor(dialog, 0, two, &choice, 2, false);
  UICOM_scale_options_t scale{0.0, 1.0, nullptr, nullptr, 1, 0, 0, 0, 1, 1};
  DESC_set_scale_options(dialog, 1, &scale);

  // reopen_cached answers the same dialog number, and was_cached marks that the builds which
  // follow are compared with the first ones.
  const int again = reopen_cached(dialog, id, 2);
  ASSERT_EQ(again, dialog);
  ASSERT_EQ(header(dialog)->was_cached, 1);
  build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
  build(dialog, KVUI_LABEL);
  // Three labels where there were two, and hot true where the first build passed false, give two
  // separate reports for item 0.
  DESC_add_names_to_descriptor(dialog, 0, three, &choice, 3, true);
  EXPECT_TRUE(logged("Cached dialogs (" + std::to_string(dialog) +
                     ", dialog_id 321) cannot change the items types (old 16, new 7) between "
                     "instantiations."));
  EXPECT_TRUE(logged("cannot change the number of options (old 2, new 3) between "
                     "instantiations. Descriptor num 0."));
  EXPECT_TRUE(logged("cannot change the item's isHot setting (old FALSE, new TRUE) between "
                     "instantiations. Descriptor num 0 (type 11)."));
  EXPECT_EQ(item(dialog, 1)->type, KVUI_SCALE); // the structure stays
  EXPECT_STREQ(item(dialog, 0)->options.other.labels[2], "C");

  // The real flag and the decimals are each reported on their own when the cached scale's options
  // are set again.
  scale.is_real = 1;
  scale.decimals = 3;
  DESC_set_scale_options(dialog, 1, &scale);
  EXPECT_TRUE(logged("cannot change the scale's isReal (old FALSE, new TRUE) setting between "
                     "instantiations. Descriptor num 1."));
  EXPECT_TRUE(logged("cannot change the scale's decimals setting (old 0, new 3) between "
                     "instantiations. Descriptor num 1."));
}

// On a rebuild, with rebuilding set and the position rewound to 0, the existing item keeps its
// parameter record and widget. Its name is replaced, and vis is set back to 1.
TEST_F(DescBuildTest, RebuiltDialogKeepsNativeAndLayoutParts) {
  const int dialog = open(1);
  build(dialog, KVUI_BEGIN_GROUP, "Group");
  KVUI_descriptor_s *d = item(dialog, 0);
  void *parms = d->parms;
  int widget = 0;
  d->widget = &widget;
  d->vis = 0;
  KVUI_dialog_header_s *h = header(dialog);
  // Rewinding nextAvailable makes the next build land on item 0 again.
  h->nextAvailable = 0;
  h->rebuilding = 1;
  build(dialog, KVUI_BEGIN_GROUP, "Group again");
  EXPECT_EQ(d->parms, parms);
  EXPECT_EQ(d->widget, &widget);
  EXPECT_EQ(d->vis, 1);
  EXPECT_STREQ(d->name, "Group again");
}

// Four items own UI-area memory, including a pull-down's pop-up list and a callback copy on item
// 3. One release returns the block count to its start and clears every parms and the callback
// list. The component item's type is reset but the pull-down's is not, and a second release frees
// nothing more.
TEST_F(DescBuildTest, ReleaseFreesWhatItemsOwn) {
  const int dialog = open(4);
  build(dialog, KVUI_PULL_DOWN, "Pull");
  build(dialog, KVUI_BEGIN_COMPONENT);
  build(dialog, KVUI_SELECTION_STEPS);
  build(dialog, KVUI_OPTION_TOGGLE);
  const KVUI_cb_list_s list[] = {{KVUI_VALUE_CHANGED_REASON, nullptr, nullptr, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  // Counted after the builds, so only the callback copy and the three pop-up blocks below are
  // added: before + 4.
  const std::size_t before = ui_blocks();
  DESC_add_desc_cbs(&data, 3, list, nullptr);
  // The pull-down's pop-up list, made in the "UI Tools Area" to count it.
  const SM_area_id_t area = UICOM_ask_ui_area();
  // The list, its first item and that item's child are all made in the UI area, so ui_blocks
  // counts them.
  auto *popup = static_cast<DYN_POP_manager_list_s *>(
      SM_calloc_in_area(area, 1, sizeof(DYN_POP_manager_list_s)));
  popup->first = static_cast<DYN_POP_item_s *>(SM_calloc_in_area(area, 1, sizeof(DYN_POP_item_s)));
  popup->first->children =
      static_cast<DYN_POP_item_s *>(SM_calloc_in_area(area, 1, sizeof(DYN_POP_item_s)));
  popup->count = 1;
  // Hanging the list on the pull-down's record means releasing the item has to free all three
  // blocks.
  static_cast<DESC_pull_down_parms_s *>(item(dialog, 0)->parms)->popup_list = popup;
  EXPECT_EQ(ui_blocks(), before + 4);

  KVUI_dialog_header_s *h = header(dialog);
  // Releases the items built so far, nextAvailable of them, which is 4.
  DESC_free_descriptors(h->descriptors, h->nextAvailable);
  EXPECT_EQ(ui_blocks(), before);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(item(dialog, i)->parms, nullptr) << i;
  EXPECT_EQ(item(dialog, 3)->callbacks, nullptr);
  EXPECT_EQ(item(dialog, 3)->num_callbacks, 0);
  EXPECT_EQ(item(dialog, 1)->type, KVUI_NULL_DESCRIPTOR);
  EXPECT_EQ(item(dialog, 0)->type, KVUI_PULL_DOWN);

  DESC_free_descriptors(h->descriptors, h->nextAvailable); // a second release finds nothing
  EXPECT_EQ(ui_blocks(), before);
}

// Restarting the pool at item 0 and building over items that held a callback copy gives that block
// back, so the count returns to empty. An item built past the previous end starts with no
// callbacks.
TEST_F(DescBuildTest, AnItemBuiltAgainFromTheFirstGivesBackWhatItHeld) {
  const int dialog = open(4);
  const std::size_t empty = ui_blocks();
  build(dialog, KVUI_INTEGER, "Count");
  build(dialog, KVUI_TOGGLE, "Shown");
  const KVUI_cb_list_s list[] = {{KVUI_VALUE_CHANGED_REASON, nullptr, nullptr, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  DESC_add_desc_cbs(&data, 1, list, nullptr);
  // Item 1's copied list is the only UI block owned at this point.
  ASSERT_EQ(ui_blocks(), empty + 1);
  // The builder starts the same pool again from its first item, as a
  // reused header does, and goes one item further.
  header(dialog)->nextAvailable = 0;
  build(dialog, KVUI_INTEGER, "Count");
  build(dialog, KVUI_TOGGLE, "Shown");
  EXPECT_EQ(ui_blocks(), empty);
  EXPECT_EQ(item(dialog, 1)->callbacks, nullptr);
  build(dialog, KVUI_REAL, "Length");
  EXPECT_EQ(item(dialog, 2)->type, KVUI_REAL);
  EXPECT_EQ(item(dialog, 2)->callbacks, nullptr);
  EXPECT_STREQ(item(dialog, 2)->name, "Length");
}

// Only a null array with a zero count is silent. An array with count 0, or a null array with count
// 3, logs the failed condition.
TEST_F(DescBuildTest, FreeingNothingIsNoAction) {
  checking(1);
  DESC_free_descriptors(nullptr, 0);
  // An empty log shows nothing was reported for that call.
  EXPECT_EQ(log(), "");
  KVUI_descriptor_s *descs = DESC_allocate_descriptors(1);
  DESC_free_descriptors(descs, 0);
  EXPECT_TRUE(logged("descs == NULL"));
  DESC_free_descriptors(nullptr, 3);
  EXPECT_TRUE(logged("descs != NULL"));
}

// In a persistent dialog the button layout's text and each label are copied, so overwriting the
// caller's buffer keeps "Choose". A null label stays null and is reported.
TEST_F(DescBuildTest, ButtonLayoutOfAPersistentDialogCopiesTextAndLabels) {
  const int dialog = open({1, DLG_NULL_DIALOG_ID, false, KVUI_DIALOG_CLASS_PERSISTENT});
  build(dialog, KVUI_BUTTON_LAYOUT, "Buttons");
  char text[] = "Choose";
  char *labels[] = {text, nullptr};
  UICOM_button_layout_options_t layout{2, labels, text, 1, 2};
  DESC_set_button_layout_options(dialog, 0, &layout);
  // "XXXXXX" has the same length as "Choose", so the buffer is not overrun.
  std::strcpy(text, "XXXXXX");
  const UICOM_button_layout_options_t &kept = item(dialog, 0)->options.button_layout;
  EXPECT_STREQ(kept.text, "Choose");
  EXPECT_STREQ(kept.labels[0], "Choose");
  EXPECT_EQ(kept.labels[1], nullptr);
  EXPECT_TRUE(logged("option label[1] is not specified"));
  EXPECT_EQ(kept.num_columns, 2);
}

// Attachments and dynamic layout set by item number reach item 0. Calls naming item 1 (never
// built), -1 and 7 are refused with "num < count" logged, and item 1 stays a null descriptor with
// no options.
TEST_F(DescBuildTest, SettersByItemNumberStayInsideTheBuiltItems) {
  const int dialog = open(2);
  build(dialog, KVUI_STRING, "Name");
  KVUI_attachments_s attachments{KVUI_ATTACH_TOP, 0, 1, -1, -1, -1, 4, 0, 0, 0};
  DESC_set_attachments(dialog, 0, false, &attachments);
  DESC_set_dynamic_layout(dialog, 0, true);
  // The false passed for default attachments means the given record applies, and its top offset of
  // 4 is kept.
  EXPECT_EQ(item(dialog, 0)->use_default_attachments, 0);
  EXPECT_EQ(item(dialog, 0)->attachments.top_offset, 4);
  EXPECT_TRUE(DESC_ask_dynamic_layout(item(dialog, 0)));

  checking(1);
  const char *labels[] = {"x"};
  DESC_add_names_to_descriptor(dialog, 1, labels, nullptr, 1, false); // item 1 was never built
  DESC_set_dynamic_layout(dialog, -1, true);
  DESC_set_list_cb_procs(dialog, 7, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(logged("num < count"));
  EXPECT_EQ(item(dialog, 1)->type, KVUI_NULL_DESCRIPTOR);
  EXPECT_EQ(item(dialog, 1)->options.other.numOptions, 0);
}

// Span and maximum string length are set through callback data rather than by item number. On a
// cached rebuild, only the string item's span change from 20 to 25 is reported, not the
// row-column's change from 3 to 4. The unchanged max length draws no report, and the new span
// still takes effect.
TEST_F(DescBuildTest, SpanAndMaximumLengthByCallbackData) {
  checking(1);
  const unsigned id = 99;
  int dialog = open({2, id, true});
  build(dialog, KVUI_STRING, "Name");
  build(dialog, KVUI_BEGIN_ROW_COLUMN);
  DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  DESC_set_element_span(&data, 0, 20);
  DESC_set_element_span(&data, 1, 3);
  DESC_set_max_string_len(&data, 0, 64);
  EXPECT_EQ(item(dialog, 0)->span, 20);
  EXPECT_EQ(item(dialog, 0)->max_string_len, 64);

  reopen_cached(dialog, id, 2);
  build(dialog, KVUI_STRING, "Name");
  build(dialog, KVUI_BEGIN_ROW_COLUMN);
  DESC_set_element_span(&data, 0, 25);
  DESC_set_element_span(&data, 1, 4);
  DESC_set_max_string_len(&data, 0, 64);
  EXPECT_TRUE(logged("Cached dialogs (" + std::to_string(dialog) +
                     ", dialog_id 99) cannot change the item's span setting between "
                     "instantiations."));
  EXPECT_EQ(log().find("span setting") , log().rfind("span setting")); // once: not the row-column
  EXPECT_FALSE(logged("max_string_len setting"));
  EXPECT_EQ(item(dialog, 0)->span, 25);
}

// A dialog-bar item is made straight into an allocated array, with no dialog pool involved. It
// takes the DLG_DIALOG_BAR dialog number, mt index 5 and hot = 1.
TEST_F(DescBuildTest, DialogBarItemsAndLookups) {
  KVUI_descriptor_s *bar = DESC_allocate_descriptors(2);
  int value = 0;
  DESC_create_dialog_bar_descs(nullptr, "Depth", &value, DLG_DIALOG_BAR, 5, &bar[1]);
  EXPECT_EQ(bar[1].dialog, DLG_DIALOG_BAR);
  EXPECT_EQ(bar[1].mt_index, 5);
  EXPECT_EQ(bar[1].hot, 1);
  EXPECT_STREQ(bar[1].name, "Depth");
  // Set by hand; DESC_ask_dialog_bar_index answers this stored field.
  bar[1].dbar_index = 3;
  EXPECT_EQ(DESC_ask_dialog_bar_index(&bar[1]), 3);
  // Membership is bounded by the count given: bar[1] lies inside an array of 2 but outside its
  // first 1 item.
  EXPECT_TRUE(DESC_is_desc_exist(&bar[1], 2, bar));
  EXPECT_FALSE(DESC_is_desc_exist(&bar[1], 1, bar));
}

} // namespace
