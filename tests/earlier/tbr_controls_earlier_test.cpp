// Combo boxes and option menus on the earlier release's toolbars: every
// toolbar item that shows a control gets its native item and shows what the
// application sets, without the control's callbacks hearing of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/earlier/headless_tbr_controls_earlier.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include <kvui/tbr_layout.h>
#include "earlier/toolbars/tbr_layout_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

class TbrControlsEarlierTest : public SessionTest {
protected:
  // The callbacks are plain functions, so they count into a static; SetUp sets it back to 0
  // because a static outlives each test.
  static inline int callbacks_ = 0;
  static void control_test_combobox_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *) { ++callbacks_; }
  static void control_test_optionmenu_cb(TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *) {
    ++callbacks_;
  }

  temp_dir dir_;
  TBR_combobox_s *units_ = nullptr;
  TBR_optionmenu_s *styles_ = nullptr;

  // Both controls are declared by their attributes first and then registered with callbacks; the
  // same function serves as value and init callback, so a call of either counts.
  void SetUp() override {
    SessionTest::SetUp();
    callbacks_ = 0;
    TBR_init_module();
    UICOM_toolbar_combobox_attributes_t box{};
    box.id = "TBC_UNITS";
    box.label = "Units";
    box.width = 8;
    box.height = 8;
    box.text_limit = -1;
    TBR__init_combobox(&box);
    UICOM_toolbar_combobox_data_t box_data{};
    box_data.value_cb = control_test_combobox_cb;
    box_data.init_cb = control_test_combobox_cb;
    units_ = TBR__register_combobox("TBC_UNITS", &box_data);
    UICOM_toolbar_optionmenu_attributes_t menu{};
    menu.id = "TBC_STYLES";
    menu.label = "Styles";
    menu.style = TBR_OPTIONMENU_LIST_STYLE;
    TBR__init_optionmenu(&menu);
    UICOM_toolbar_optionmenu_data_t menu_data{};
    menu_data.value_cb = control_test_optionmenu_cb;
    menu_data.init_cb = control_test_optionmenu_cb;
    styles_ = TBR__register_optionmenu("TBC_STYLES", &menu_data);
    // Checked only after both registrations, so the test does not run with either control missing.
    ASSERT_NE(units_, nullptr);
    ASSERT_NE(styles_, nullptr);
  }

  TBR__toolbar_s *load(const std::string &name) {
    // The combo box comes first and the option menu second, which the tests rely on when they take
    // first_item and its next.
    const std::string text = "TITLE " + name + "\nVERSION 170\nCOMBOBOX TBC_UNITS\nOPTIONMENU TBC_STYLES\n";
    return TBR__load_toolbar_from_path(dir_.write(name + ".tbr", text).c_str(), true, TBR__LOAD_MANUAL);
  }
  // Records a failed lookup as a test failure and still returns the default-constructed item, so
  // callers keep going.
  static HL_earlier_control_item_s shown(TBR__item_s *item) {
    HL_earlier_control_item_s out;
    EXPECT_TRUE(HL_ask_earlier_control_item(item, &out));
    return out;
  }
};

TEST_F(TbrControlsEarlierTest, EveryItemShowingAControlShowsWhatTheApplicationSets) {
  TBR__toolbar_s *first = load("first");
  ASSERT_NE(first, nullptr);
  TBR__item_s *box = first->first_item;
  TBR__item_s *menu = box->next;
  ASSERT_EQ(box->type, TBR__COMBOBOX_ITEM);
  ASSERT_EQ(menu->type, TBR__OPTIONMENU_ITEM);
  // The item's file matches its toolbar's file name, so the native item was made for this toolbar.
  EXPECT_EQ(shown(box).file, first->file_name) << "made by the manager for its toolbar";

  const char *const units[] = {"mm", "in"};
  TBR__set_combobox_items(units_, 2, units);
  const char *const more[] = {"cm"};
  // Inserting "cm" at index 1 of {"mm", "in"} gives {"mm", "cm", "in"}; selecting index 2 then
  // picks "in", the text both toolbars are checked for below.
  TBR__insert_combobox_items(units_, 1, 1, more);
  TBR__select_combobox_value(units_, 2);
  const char *const styles[] = {"Solid", "Dashed"};
  TBR__set_optionmenu_items(styles_, 2, styles, nullptr);
  TBR_select_optionmenu_value(styles_, 1);
  // The count so far, from registration and loading; the library's later changes must not add to
  // it.
  const int heard = callbacks_;

  // A second toolbar with the same controls comes in after the changes.
  TBR__toolbar_s *second = load("second");
  ASSERT_NE(second, nullptr);
  // Two toolbars now show the combo box, and the second, loaded after the changes, must still show
  // the same entries and selection.
  EXPECT_EQ(TBR__ask_control_instance_count("TBC_UNITS"), 2);
  for (TBR__item_s *item : {box, second->first_item}) {
    const HL_earlier_control_item_s b = shown(item);
    EXPECT_EQ(b.table, "TBRCombobox");
    EXPECT_EQ(b.entries, (std::vector<std::string>{"mm", "cm", "in"}));
    EXPECT_EQ(b.text, "in");
  }
  for (TBR__item_s *item : {menu, second->first_item->next}) {
    const HL_earlier_control_item_s m = shown(item);
    EXPECT_EQ(m.table, "TBROptionmenuList");
    EXPECT_EQ(m.entries, (std::vector<std::string>{"Solid", "Dashed"}));
    EXPECT_EQ(m.selected, 1);
  }

  // An editable box's text reaches every item; no callback hears the library's changes.
  const bool enabled_before = units_->enabled;
  // "42 mm" is not one of the entries, so the items show the text with no entry selected, -1.
  TBR__set_combobox_value(units_, "42 mm", false);
  EXPECT_EQ(shown(second->first_item).text, "42 mm");
  EXPECT_EQ(shown(second->first_item).selected, -1);
  EXPECT_EQ(callbacks_, heard);
  // enabled is compared before and after the set, so the library's change leaves it as it found
  // it.
  EXPECT_EQ(units_->enabled, enabled_before) << "the callbacks are back as they were";
}

TEST_F(TbrControlsEarlierTest, AnUnregisteredComboBoxIsReportedAndNothingIsSent) {
  TBR__toolbar_s *toolbar = load("first");
  ASSERT_NE(toolbar, nullptr);
  // The toolbar stays loaded, so its item still exists but no longer has a registered control
  // behind it.
  TBR__unregister_combobox(units_);
  const char *const units[] = {"mm"};
  TBR__set_combobox_items(units_, 1, units);
  EXPECT_TRUE(logged("Combobox <TBC_UNITS> is not registered")) << log();
  HL_earlier_control_item_s item;
  // Passes whether no native item is found or it is found with no entries.
  EXPECT_FALSE(HL_ask_earlier_control_item(toolbar->first_item, &item) && !item.entries.empty());
}

} // namespace
