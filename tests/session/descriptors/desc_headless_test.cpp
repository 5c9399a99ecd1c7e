// Native item widgets of the headless windowing layer, created through
// "DESCCreate", and the release of their native data through "DESCUtil".
#include <cstring>
#include <string>
#include <vector>

#include "desc_support.h"
#include <kvui/dyn_pop.h>
#include "winlayer/uip.h"
#include "winlayer/desc_tables.h"
#include "kvui/base/test_hooks.h"

namespace {

class DescHeadlessTest : public DescTest {};

using strings = std::vector<std::string>;

TEST_F(DescHeadlessTest, EachItemGetsAWidgetShowingWhatTheUserSees) {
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
  UICOM_spin_options_t spin{0.0, 10.0, 0.5, 2, 0, 1};
  DESC_set_spin_options(dialog, 1, &spin);
  DESC_set_sens(item(dialog, 3), false);
  DESC_set_vis(item(dialog, 0), false);

  DESC_create_dialog_descriptors(dialog, 3, false, false);
  ASSERT_EQ(HL_desc_widget_count(), 4u);
  EXPECT_EQ(HL_desc_dialog_widgets(dialog).size(), 4u);
  void *count_widget = item(dialog, 0)->widget;
  EXPECT_EQ(HL_desc_ask_label(count_widget), "Count");
  EXPECT_EQ(HL_desc_ask_value(count_widget), "12");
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
  item(dialog, 0)->name = const_cast<char *>("After");
  DESC_create_dialog_descriptors(dialog, 1, false, false);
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
  DESC_create_dialog_descriptors(second, 2, false, false);
  HL_desc_destroy_tile_widgets(1);
  EXPECT_EQ(HL_desc_widget_count(), 1u);
  EXPECT_EQ(HL_desc_find_widget(item(first, 0)->widget), nullptr);
  EXPECT_EQ(HL_desc_ask_label(item(first, 0)->widget), "");
  EXPECT_EQ(HL_desc_ask_label(item(second, 0)->widget), "C");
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
  EXPECT_EQ(HL_desc_native_data_count(), 3u);
  EXPECT_NE(static_cast<DESC_list_parms_s *>(item(dialog, 0)->parms)->native_list_data, nullptr);

  KVUI_dialog_header_s *h = header(dialog);
  DESC_free_descriptors(h->descriptors, h->nextAvailable);
  EXPECT_EQ(HL_desc_native_data_count(), 0u);
}

TEST_F(DescHeadlessTest, MissingSlotsAndTablesAreNoAction) {
  const int dialog = open(1);
  build(dialog, KVUI_OPTION_MENU, "Menu");
  DESC_util_table_s bare{};
  UIP_register_interface(DESC_UTIL_TABLE, &bare);
  DESC__reset_for_tests(); // forget the cached table
  KVUI_dialog_header_s *h = header(dialog);
  DESC_free_descriptors(h->descriptors, h->nextAvailable);
  EXPECT_EQ(item(dialog, 0)->parms, nullptr);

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
  EXPECT_EQ(ui_blocks(), before + 10);
  DYN_POP_free_nodes(top);
  EXPECT_EQ(ui_blocks(), before);

  checking(1);
  DYN_POP_free_nodes(nullptr);
  EXPECT_TRUE(logged("node != NULL"));
}

} // namespace
