// Native item widgets of the headless windowing layer, created through
// "DESCCreate", and the release of their native data through "DESCUtil".
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desc_support.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg_stack.h>
#include <kvui/dyn_pop.h>
#include "headless/headless.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/dialogs/desc_tables.h"
#include "kvui/base/test_hooks.h"

namespace {

class DescHeadlessTest : public DescTest {};

using strings = std::vector<std::string>;

TEST_F(DescHeadlessTest, EachItemGetsAWidgetShowingWhatTheUserSees) {
  // open(n) makes a dialog with room for n items; build adds them in order, so the item indexes
  // here are 0 to 3.
  const int dialog = open(4);
  int count = 12;
  double length = 2.5;
  int side = 1;
  const char *labels[] = {"Left", "Right"};
  build(dialog, KVUI_INTEGER, "Count", &count);
  build(dialog, KVUI_REAL, "Length", &length);
  build(dialog, KVUI_OPTION_MENU, "Side", &side);
  build(dialog, KVUI_LABEL, "Note");
  DESC_add_names_to_descriptor(dialog, 2, labels, &side, 2, false);
  // The fourth field is the number of decimals, 2, so the Length widget shows 2.5 as "2.50".
  UICOM_spin_options_t spin{0.0, 10.0, 0.5, 2, 0, 1};
  DESC_set_spin_options(dialog, 1, &spin);
  DESC_set_sens(item(dialog, 3), false);
  DESC_set_vis(item(dialog, 0), false);

  // The second argument is the tile dialog the widgets belong to, as the check of tile_dialog 3
  // below shows.
  DESC_create_dialog_descriptors(dialog, 3, false, false);
  ASSERT_EQ(HL_desc_widget_count(), 4u);
  EXPECT_EQ(HL_desc_dialog_widgets(dialog).size(), 4u);
  void *count_widget = item(dialog, 0)->widget;
  EXPECT_EQ(HL_desc_ask_label(count_widget), "Count");
  EXPECT_EQ(HL_desc_ask_value(count_widget), "12");
  // Visibility and sensitivity are copied to the widget one by one: Count is hidden, while the
  // label stays visible but greyed.
  EXPECT_FALSE(HL_desc_ask_vis(count_widget));
  EXPECT_EQ(HL_desc_ask_value(item(dialog, 1)->widget), "2.50");
  EXPECT_EQ(HL_desc_ask_items(item(dialog, 2)->widget), (strings{"Left", "Right"}));
  EXPECT_EQ(HL_desc_find_widget(item(dialog, 2)->widget)->choice, 1);
  EXPECT_FALSE(HL_desc_ask_sens(item(dialog, 3)->widget));
  EXPECT_TRUE(HL_desc_ask_vis(item(dialog, 3)->widget));
  EXPECT_EQ(HL_desc_find_widget(count_widget)->tile_dialog, 3);
  EXPECT_EQ(HL_desc_find_widget(count_widget)->type, KVUI_INTEGER);
}

TEST_F(DescHeadlessTest, CreatingAgainUpdatesTheSameWidgets) {
  const int dialog = open(1);
  build(dialog, KVUI_LABEL, "Before");
  DESC_create_dialog_descriptors(dialog, 1, false, false);
  void *widget = item(dialog, 0)->widget;
  DESC_set_sens(item(dialog, 0), false);
  // Renaming the descriptor is picked up by the next creation; the label is only read from it.
  item(dialog, 0)->name = const_cast<char *>("After");
  DESC_create_dialog_descriptors(dialog, 1, false, false);
  // A second creation keeps the same widget handle and count and copies the new label and
  // sensitivity onto it.
  EXPECT_EQ(item(dialog, 0)->widget, widget);
  EXPECT_EQ(HL_desc_widget_count(), 1u);
  EXPECT_EQ(HL_desc_ask_label(widget), "After");
  EXPECT_FALSE(HL_desc_ask_sens(widget));
}

TEST_F(DescHeadlessTest, WidgetsGoWithTheirTileDialog) {
  const int first = open(2);
  const int second = open(1);
  build(first, KVUI_LABEL, "A");
  build(first, KVUI_LABEL, "B");
  build(second, KVUI_LABEL, "C");
  DESC_create_dialog_descriptors(first, 1, false, false);
  // The dialogs go to tile dialogs 1 and 2, so destroying tile 1 takes both of the first dialog's
  // widgets and leaves "C".
  DESC_create_dialog_descriptors(second, 2, false, false);
  HL_desc_destroy_tile_widgets(1);
  EXPECT_EQ(HL_desc_widget_count(), 1u);
  EXPECT_EQ(HL_desc_find_widget(item(first, 0)->widget), nullptr);
  // A handle whose widget is gone is not found, and its label reads as empty.
  EXPECT_EQ(HL_desc_ask_label(item(first, 0)->widget), "");
  EXPECT_EQ(HL_desc_ask_label(item(second, 0)->widget), "C");
}

// Hundreds of widgets over several tile dialogs, one dialog's widgets moved
// into another tile dialog when it is created there again: freeing a tile
// dialog takes exactly its own widgets and every other one is still found.
TEST_F(DescHeadlessTest, ManyWidgetsStayFoundAsTileDialogsComeAndGo) {
  // 150 items in each of three dialogs, 450 widgets in all.
  constexpr int ITEMS = 150;
  std::vector<std::string> names;
  for (int i = 0; i < 3 * ITEMS; ++i)
    names.push_back("Item " + std::to_string(i));
  int dialogs[3];
  for (int d = 0; d < 3; ++d) {
    dialogs[d] = open(ITEMS);
    for (int i = 0; i < ITEMS; ++i)
      build(dialogs[d], KVUI_LABEL, names[static_cast<std::size_t>(d * ITEMS + i)].c_str());
    // Dialog d goes to tile dialog d + 1, so each tile starts with 150 widgets.
    DESC_create_dialog_descriptors(dialogs[d], static_cast<short>(d + 1), false, false);
  }
  ASSERT_EQ(HL_desc_widget_count(), static_cast<std::size_t>(3 * ITEMS));
  // Creating the second dialog again in tile 1 moves its 150 widgets there instead of making new
  // ones; the total stays 450.
  DESC_create_dialog_descriptors(dialogs[1], 1, false, false);
  EXPECT_EQ(HL_desc_widget_count(), static_cast<std::size_t>(3 * ITEMS));

  HL_desc_destroy_tile_widgets(2); // nothing stands there any more
  EXPECT_EQ(HL_desc_widget_count(), static_cast<std::size_t>(3 * ITEMS));
  // Tile 1 now holds the first two dialogs, so 300 widgets go and 150 remain.
  HL_desc_destroy_tile_widgets(1);
  EXPECT_EQ(HL_desc_widget_count(), static_cast<std::size_t>(ITEMS));
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < ITEMS; ++i) {
      void *widget = item(dialogs[d], i)->widget;
      // Only the third dialog's widgets still exist; every other handle reads an empty label.
      const std::string expected = d == 2 ? names[static_cast<std::size_t>(d * ITEMS + i)] : "";
      ASSERT_EQ(HL_desc_ask_label(widget), expected) << d << " " << i;
    }
  EXPECT_EQ(HL_desc_dialog_widgets(dialogs[2]).size(), static_cast<std::size_t>(ITEMS));
  HL_desc_destroy_tile_widgets(3);
  EXPECT_EQ(HL_desc_widget_count(), 0u);
}

// Objects of destroyed widgets are kept for the next dialogs only up to a
// point; beyond it they are freed. Either way a destroyed widget is never
// found and every new one is.
TEST_F(DescHeadlessTest, DialogsOfThousandsOfItemsComeAndGoAgain) {
  // 5000 items per round over three rounds, so objects of the widgets destroyed in one round are
  // there to be used in the next.
  constexpr int ITEMS = 5000;
  for (int round = 0; round < 3; ++round) {
    const int dialog = open(ITEMS);
    for (int i = 0; i < ITEMS; ++i)
      build(dialog, KVUI_LABEL, i % 2 == 0 ? "Even" : "Odd");
    DESC_create_dialog_descriptors(dialog, 1, false, false);
    ASSERT_EQ(HL_desc_widget_count(), static_cast<std::size_t>(ITEMS)) << round;
    std::vector<void *> handles;
    for (int i = 0; i < ITEMS; ++i) {
      handles.push_back(item(dialog, i)->widget);
      ASSERT_EQ(HL_desc_ask_label(handles.back()), i % 2 == 0 ? "Even" : "Odd") << round << " " << i;
    }
    // Sorting and looking for neighbours that are equal checks that no two items share a handle.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end()) << round;
    HL_desc_destroy_tile_widgets(1);
    EXPECT_EQ(HL_desc_widget_count(), 0u) << round;
    for (void *handle : handles)
      ASSERT_EQ(HL_desc_find_widget(handle), nullptr) << round;
    // The dialog is freed before the next round opens a new one.
    DLG__deactivate_to_free(dialog);
  }
}

// A real item shows its value with its decimals, or with fifteen
// significant digits without them; reading the shown text back gives the
// application the value it shows.
// Widget objects are used again once their dialog is gone: what a user or
// the application left on one must not show on the next dialog's widget.
TEST_F(DescHeadlessTest, ANewWidgetShowsNothingOfAWidgetDestroyedBefore) {
  const int first = open(1);
  build(first, KVUI_STRING, "Name");
  DESC_create_dialog_descriptors(first, 1, false, false);
  HL_desc_widget_s *used = HL_desc_find_widget(item(first, 0)->widget);
  ASSERT_NE(used, nullptr);
  // Everything set on the object from here down is state that a fresh widget must not show once
  // the object is used again.
  used->tip = "Old tip";
  used->marked = used->focus = used->read_only = used->value_has_changed = true;
  used->highlighted = 3;
  used->part_sensitive[1] = false;
  used->lines = {"old line"};
  used->selection_start = 1;
  used->selection_end = 4;
  used->colours = {5};
  used->handles = {used};
  used->laid_out = true; // a rectangle of the dialog that is gone
  used->left = used->top = 3;
  used->right = used->bottom = 90;
  // What other item types keep on their widgets.
  used->editable = false;
  used->locked = true;
  used->part_visible[2] = false;
  used->spin_visible = used->wrap = true;
  used->minimum = used->maximum = used->increment = used->page_increment = 1.5;
  used->decimals = 3;
  used->min_label = used->max_label = "Low";
  used->active_page = 2;
  used->words[0] = used->words[1] = 7;
  // Destroying the tile dialog makes this object one the next dialog's widgets may use.
  HL_desc_destroy_tile_widgets(1);

  // The first item takes the used object, the second a new one.
  const int second = open(2);
  build(second, KVUI_STRING, "Other");
  build(second, KVUI_STRING, "Other");
  DESC_create_dialog_descriptors(second, 2, false, false);
  const HL_desc_widget_s *fresh = HL_desc_find_widget(item(second, 0)->widget);
  ASSERT_NE(fresh, nullptr);
  // The first item of the new dialog is given the very same object.
  EXPECT_EQ(fresh, used);
  const HL_desc_widget_s *made = HL_desc_find_widget(item(second, 1)->widget);
  ASSERT_NE(made, nullptr);
  // The widget made new and the used one must be equal in every field except the three that
  // identify the item: descriptor, mt_index and sequence.
  HL_desc_widget_s same_item = *made;
  same_item.descriptor = fresh->descriptor;
  same_item.mt_index = fresh->mt_index;
  same_item.sequence = fresh->sequence;
  EXPECT_TRUE(same_item == *fresh);
  // A widget constructed by default, the reference for what a fresh widget holds.
  const HL_desc_widget_s standing;
  EXPECT_EQ(fresh->label, "Other");
  EXPECT_EQ(fresh->tip, standing.tip);
  EXPECT_EQ(fresh->marked, standing.marked);
  EXPECT_EQ(fresh->focus, standing.focus);
  EXPECT_EQ(fresh->read_only, standing.read_only);
  EXPECT_EQ(fresh->value_has_changed, standing.value_has_changed);
  EXPECT_EQ(fresh->highlighted, standing.highlighted);
  EXPECT_TRUE(fresh->part_sensitive.empty());
  EXPECT_TRUE(fresh->lines.empty());
  // Equal ends mean no text is selected.
  EXPECT_EQ(fresh->selection_start, fresh->selection_end);
  EXPECT_TRUE(fresh->colours.empty());
  EXPECT_TRUE(fresh->handles.empty());
}

TEST_F(DescHeadlessTest, RealValuesAreShownAndReadBack) {
  struct case_s {
    double value;
    int decimals;
    const char *shown;
  };
  const case_s cases[] = {
      {2.5, 0, "2.5"},
      {0.1, 0, "0.1"},
      {1.0 / 3.0, 0, "0.333333333333333"},
      {1e20, 0, "1e+20"},
      {-1.5e-7, 0, "-1.5e-07"},
      {123456789012345678.0, 0, "1.23456789012346e+17"},
      // Where printf turns from fixed to exponent notation, and a sum whose
      // exact text is longer than what is shown.
      {123456789012345.0, 0, "123456789012345"},
      {1e15, 0, "1e+15"},
      {-0.0025, 0, "-0.0025"},
      {0.0001, 0, "0.0001"},
      {0.00001, 0, "1e-05"},
      {0.1 + 0.2, 0, "0.3"},
      {100.0, 0, "100"},
      {-1234.5, 0, "-1234.5"},
      {0.00012345, 0, "0.00012345"},
      {0.1234567, 0, "0.1234567"},
      {999999999999999.0, 0, "999999999999999"},
      {99999999999999.95, 0, "100000000000000"},
      {0.125, 2, "0.12"},
      {-0.0, 2, "-0.00"},
      {2.675, 2, "2.67"},
      {1e300, 1, nullptr}, // the whole number, every digit of it
  };
  for (const case_s &c : cases) {
    const int dialog = open(1);
    double value = c.value;
    build(dialog, KVUI_REAL, "Length", &value);
    // The range is wide enough to hold every case value, so only the decimals differ between
    // cases.
    UICOM_spin_options_t spin{-1e308, 1e308, 1.0, c.decimals, 0, 0};
    DESC_set_spin_options(dialog, 0, &spin);
    DESC_create_dialog_descriptors(dialog, 1, false, false);
    const std::string shown = HL_desc_ask_value(item(dialog, 0)->widget);
    // With 0 decimals the text is fifteen significant digits: 1.0 / 3.0 shows "0.333333333333333"
    // and 0.1 + 0.2 shows "0.3".
    if (c.shown != nullptr)
      EXPECT_EQ(shown, c.shown) << c.value;
    else
      EXPECT_EQ(shown.size(), 303u) << shown;
    // Overwritten first so that the read-back below must set the variable again from the widget
    // text.
    value = 42.0;
    DESC_update_application_vars(item(dialog, 0), 1);
    // The variable gets the shown text read back, not the value before it was shown: 1.0 / 3.0
    // comes back as the fifteen-digit number.
    EXPECT_EQ(value, std::strtod(shown.c_str(), nullptr)) << shown;
    HL_desc_destroy_tile_widgets(1);
  }
}

// Whatever the user typed, the application gets the number the C library
// reads from it: reals to the last bit and the sign of zero, whole numbers
// as strtol reads them.
TEST_F(DescHeadlessTest, TypedNumbersReachTheApplicationAsTheCLibraryReadsThem) {
  const char *const typed[] = {"2.5",    "-0",       "0.1",    "-0.30",  "007.50",
                               "123456789012345", "1234567890123456", "0.000000000000001",
                               "9007199254740993", "2.", ".5", "1e5", " 3", "-", "",
                               "1.7976931348623157e308", "4.9e-324", "0x1p3"};
  for (const char *text : typed) {
    const int dialog = open(1);
    double value = 42.0;
    build(dialog, KVUI_REAL, "Length", &value);
    DESC_create_dialog_descriptors(dialog, 1, false, false);
    // Writes the text straight onto the widget, as if the user had typed it.
    HL_desc_find_widget(item(dialog, 0)->widget)->value = text;
    DESC_update_application_vars(item(dialog, 0), 1);
    const double expected = std::strtod(text, nullptr);
    // Compared byte for byte, so "-0" must give negative zero and not just a value equal to 0.
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << '"' << text << '"' << value;
    HL_desc_destroy_tile_widgets(1);
  }
  const char *const whole[] = {"17", "-0", "007", "-42", "2147483647", "99999999999999999",
                               "999999999999999999", "9999999999999999999", "-9223372036854775808",
                               "12a", "", "-", "+5", " 8", "1.5"};
  for (const char *text : whole) {
    const int dialog = open(1);
    int value = 42;
    build(dialog, KVUI_INTEGER, "Count", &value);
    DESC_create_dialog_descriptors(dialog, 1, false, false);
    HL_desc_find_widget(item(dialog, 0)->widget)->value = text;
    DESC_update_application_vars(item(dialog, 0), 1);
    // The int gets strtol's reading cast to 32 bits: "12a" gives 12, "1.5" gives 1 and "" gives 0.
    EXPECT_EQ(value, static_cast<std::int32_t>(std::strtol(text, nullptr, 10))) << '"' << text << '"';
    HL_desc_destroy_tile_widgets(1);
  }
}

TEST_F(DescHeadlessTest, TypedNumbersAreCheckedItemByItemBeforeTheDialogEnds) {
  struct case_s {
    int item;
    const char *typed;
    const char *refusal; // null: the input is valid
  };
  // Each case sets one item's text on a fresh dialog; refusal is null when the dialog must pass,
  // or the reason expected in the printed line.
  const case_s cases[] = {
      {0, "17", nullptr},
      {1, "-0.25", nullptr},
      {2, "anything", nullptr}, // a label holds no number
      {0, "12a", "\"Count\" does not hold a whole number (12a)"},
      {0, "1.5", "\"Count\" does not hold a whole number (1.5)"},
      {0, "2147483648", "\"Count\" does not hold a whole number (2147483648)"},
      {0, "-2147483648", nullptr},
      {1, "", nullptr}, // left empty by the application: its own affair
      {1, "2.5x", "\"Length\" does not hold a number (2.5x)"},
      {1, "inf", "\"Length\" does not hold a number (inf)"},
  };
  std::vector<std::string> printed;
  // Collects each printed line so a refusal can be checked word for word.
  HL_set_output([&printed](const std::string &line) { printed.push_back(line); });
  for (const case_s &c : cases) {
    const int dialog = open(5);
    int count = 3;
    double length = 2.5;
    build(dialog, KVUI_INTEGER, "Count", &count);
    build(dialog, KVUI_REAL, "Length", &length);
    build(dialog, KVUI_LABEL, "Note");
    DESC_create_dialog_descriptors(dialog, 5, false, false);
    HL_desc_find_widget(item(dialog, c.item)->widget)->value = c.typed;
    printed.clear();
    // Validation returns true only when no item refuses, and a refusal prints exactly one line.
    EXPECT_EQ(DLG_validate_all_input_data(dialog), c.refusal == nullptr) << c.typed;
    if (c.refusal == nullptr) {
      EXPECT_TRUE(printed.empty()) << c.typed;
    } else {
      ASSERT_EQ(printed.size(), 1u) << c.typed;
      EXPECT_EQ(printed[0], std::string("refused: the dialog's input is not valid: ") + c.refusal);
    }
    HL_desc_destroy_tile_widgets(5);
  }
  // Takes the output hook away again once the cases are done.
  HL_set_output(nullptr);
}

TEST_F(DescHeadlessTest, NativeListDataIsReleasedWithTheItems) {
  const int dialog = open(3);
  const char *labels[] = {"x", "y"};
  int choice = 0;
  build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
  build(dialog, KVUI_COMBO_BOX, "Combo");
  build(dialog, KVUI_BEGIN_GROUP, "Group");
  DESC_add_names_to_descriptor(dialog, 0, labels, &choice, 2, false);
  DESC_create_dialog_descriptors(dialog, 1, false, false);
  // The option menu, the combo box and the group each hold native data, making three.
  EXPECT_EQ(HL_desc_native_data_count(), 3u);
  // The option menu's native list is kept in its list parms.
  EXPECT_NE(static_cast<DESC_list_parms_s *>(item(dialog, 0)->parms)->native_list_data, nullptr);

  KVUI_dialog_header_s *h = header(dialog);
  DESC_free_descriptors(h->descriptors, h->nextAvailable);
  EXPECT_EQ(HL_desc_native_data_count(), 0u);
}

// A header given a new array gives back what the old descriptors held,
// whether or not they were released when their dialog ended.
TEST_F(DescHeadlessTest, ANewArrayGivesBackWhatTheOldDescriptorsHeld) {
  for (const bool released_first : {false, true}) {
    SCOPED_TRACE(released_first);
    const int dialog = open(3);
    const char *labels[] = {"x", "y"};
    int choice = 0;
    build(dialog, KVUI_LABEL, "Note");
    build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
    build(dialog, KVUI_BEGIN_GROUP, "Group");
    DESC_add_names_to_descriptor(dialog, 1, labels, &choice, 2, false);
    DESC_create_dialog_descriptors(dialog, 1, false, false);
    // The label holds no native data, so only the option menu and the group count.
    ASSERT_EQ(HL_desc_native_data_count(), 2u);
    KVUI_dialog_header_s *h = header(dialog);
    // In the second pass the descriptors are released first; in both passes a new array must leave
    // no native data behind.
    if (released_first)
      DESC_free_descriptors(h->descriptors, h->nextAvailable);
    DESC_alloc_descriptors(h, 2);
    EXPECT_EQ(HL_desc_native_data_count(), 0u);
    HL_desc_destroy_tile_widgets(1);
  }
}

// A dialog-end callback that does nothing, used only to give the button a callback list to
// release.
int on_end(DLG_cb_data_s *, void *, void *) { return 0; }

// A header that goes to the Free List gives back what its items hold, the
// last item's included, and passes over those that hold nothing.
TEST_F(DescHeadlessTest, AHeaderGivenUpGivesBackWhatItsItemsHold) {
  const int dialog = open(4);
  const char *labels[] = {"x", "y"};
  int choice = 0;
  build(dialog, KVUI_LABEL, "Note");
  build(dialog, KVUI_OPTION_MENU, "Menu", &choice);
  build(dialog, KVUI_INTEGER, "Count");
  build(dialog, KVUI_ACTION_BUTTON, "Go");
  DESC_add_names_to_descriptor(dialog, 1, labels, &choice, 2, false);
  DESC_create_dialog_descriptors(dialog, 1, false, false);
  // The count before the callbacks are added, so the release can be checked down to the same
  // count.
  const std::size_t blocks = ui_blocks();
  DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, nullptr};
  // The list ends with a NULL_REASON entry; its one real entry adds one block to the item.
  const KVUI_cb_list_s list[] = {
      {KVUI_DIALOG_END_REASON, on_end, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  DESC_add_desc_cbs(&data, 3, list, nullptr);
  ASSERT_EQ(ui_blocks(), blocks + 1);
  // Of these four items only the option menu holds native data.
  ASSERT_EQ(HL_desc_native_data_count(), 1u);

  KVUI_dialog_header_s *h = header(dialog);
  // Releasing the header frees the menu's native data and parms, its labels and the button's
  // callback block.
  DLG__release_descriptors_and_tile(h);
  EXPECT_EQ(HL_desc_native_data_count(), 0u);
  EXPECT_EQ(ui_blocks(), blocks);
  EXPECT_EQ(item(dialog, 1)->parms, nullptr);
  EXPECT_EQ(item(dialog, 1)->options.other.labels, nullptr);
  EXPECT_EQ(item(dialog, 3)->callbacks, nullptr);
  // The item's type is kept; only what it held is released.
  EXPECT_EQ(item(dialog, 0)->type, KVUI_LABEL);
  HL_desc_destroy_tile_widgets(1);
}

TEST_F(DescHeadlessTest, MissingSlotsAndTablesAreNoAction) {
  const int dialog = open(1);
  build(dialog, KVUI_OPTION_MENU, "Menu");
  // A zero-filled table, with every slot empty, registered in place of the real one.
  DESC_util_table_s bare{};
  UIP_register_interface(DESC_UTIL_TABLE, &bare);
  DESC__reset_for_tests(); // forget the cached table
  KVUI_dialog_header_s *h = header(dialog);
  // With no slot to call, freeing the descriptors does nothing beyond leaving the option menu
  // without parms.
  DESC_free_descriptors(h->descriptors, h->nextAvailable);
  EXPECT_EQ(item(dialog, 0)->parms, nullptr);

  // With no "DESCCreate" table, creation only logs a line and configuring self answers false.
  UIP_register_interface(DESC_CREATE_TABLE, nullptr);
  DESC__reset_for_tests();
  DESC_create_dialog_descriptors(dialog, 1, false, false);
  EXPECT_TRUE(logged("the windowing layer has no \"DESCCreate\" table"));
  EXPECT_FALSE(DESC_is_configure_self(KVUI_DIALOG_CLASS_ORDINARY));
  DESC_set_reconfigure_data();
  HL_install_desc();
}

TEST_F(DescHeadlessTest, PopUpListsAreFreedChildrenAndSiblings) {
  // Nodes made in the "UI Tools Area" so that their release can be counted.
  auto node = [](const char *label) {
    // Blocks taken in the UI area are what ui_blocks() counts.
    const SM_area_id_t area = UICOM_ask_ui_area();
    auto *item = static_cast<DYN_POP_item_s *>(SM_calloc_in_area(area, 1, sizeof(DYN_POP_item_s)));
    item->label = static_cast<char *>(SM_calloc_in_area(area, 1, std::strlen(label) + 1));
    std::strcpy(item->label, label);
    return item;
  };
  const std::size_t before = ui_blocks();
  DYN_POP_item_s *top = node("File");
  top->children = node("Open");
  top->children->next = node("Save");
  top->children->next->children = node("As");
  top->next = node("Edit");
  // Five nodes, each with its own label block, make ten blocks.
  EXPECT_EQ(ui_blocks(), before + 10);
  // Freeing from the top follows both children and next links, so all ten blocks are returned.
  DYN_POP_free_nodes(top);
  EXPECT_EQ(ui_blocks(), before);

  // With checking on, a null node is reported through the assertion text "node != NULL".
  checking(1);
  DYN_POP_free_nodes(nullptr);
  EXPECT_TRUE(logged("node != NULL"));
}

} // namespace
