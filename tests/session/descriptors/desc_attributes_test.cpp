// Presentation attributes and single-descriptor queries.
#include <string>

#include "desc_support.h"
#include "kvui/session/descriptors/desc_internal.h"

namespace {

class DescAttributeTest : public DescTest {
protected:
  KVUI_descriptor_s desc{};
  // Builds a stand-alone descriptor outside any dialog.
  void make(KVUI_DESCRIPTOR_TYPE type) { DESC_init_descriptor(&desc, type); }
};

TEST_F(DescAttributeTest, ConstrainedValuesAreReportedAndStoredAllTheSame) {
  // Level 1 logs each failed condition as text; the value is stored all the same.
  checking(1);
  make(KVUI_TOGGLE);
  DESC_set_orientation(&desc, UICOM_horizontal);
  EXPECT_TRUE(logged("desc->type == KVUI_RADIO || desc->type == KVUI_SEPARATOR || desc->type == "
                     "KVUI_BEGIN_ROW_COLUMN"));
  EXPECT_EQ(desc.orientation, UICOM_horizontal);

  make(KVUI_STRING);
  DESC_set_width(&desc, 120);
  EXPECT_TRUE(logged("width <= UICOM_MAX_CHAR_WIDTH"));
  EXPECT_EQ(desc.width, 120);

  const std::string before = log();
  make(KVUI_ACTION_BUTTON);
  DESC_set_width(&desc, 120);
  DESC_set_border_thickness(&desc, UICOM_BORDER_OFF);
  EXPECT_EQ(log(), before);
  EXPECT_EQ(desc.border_thickness, UICOM_BORDER_OFF);
}

TEST_F(DescAttributeTest, TypeBoundAttributesAreKeptOnlyByTheirTypes) {
  make(KVUI_STRING);
  DESC_set_word_wrap_flag(&desc, true);
  DESC_set_no_separator(&desc, false);
  DESC_set_pull_down_flag(&desc, false);
  // Word wrap is kept only by labels, and only pull-downs take a cleared pull-down flag, so the
  // string keeps its initial 1.
  EXPECT_EQ(desc.word_wrap, 0);
  EXPECT_EQ(desc.pull_down_flag, 1);
  // The text option is kept by strings and ignored by labels.
  DESC_set_text_item_option(&desc, true);
  EXPECT_EQ(desc.text_option, 1);

  make(KVUI_LABEL);
  DESC_set_word_wrap_flag(&desc, true);
  DESC_set_text_item_option(&desc, true);
  EXPECT_EQ(desc.word_wrap, 1);
  EXPECT_EQ(desc.text_option, 0);

  make(KVUI_PULL_DOWN);
  DESC_set_pull_down_flag(&desc, false);
  EXPECT_EQ(desc.pull_down_flag, 0);
}

TEST_F(DescAttributeTest, MasterGroupIndexLivesOnGroupsOnly) {
  checking(1);
  const int dialog = open(2);
  build(dialog, KVUI_BEGIN_GROUP, "Group");
  build(dialog, KVUI_LABEL, "Label");
  DESC_set_master_group_index(item(dialog, 0), 4);
  DESC_set_master_group_index(item(dialog, 1), 4);
  EXPECT_EQ(DESC_ask_master_group_index(item(dialog, 0)), 4);
  // On a label the index is not stored, reads back as -1 and logs the condition.
  EXPECT_EQ(DESC_ask_master_group_index(item(dialog, 1)), -1);
  EXPECT_TRUE(logged("desc != NULL && (desc->type == KVUI_BEGIN_GROUP )"));
}

TEST_F(DescAttributeTest, EqualSizeIndicesTakeTheItemsComponentHalf) {
  make(KVUI_STRING);
  // The high 16 bits hold the component (5), the low bits the item index (3).
  desc.mt_index = (5 << 16) | 3;
  DESC_set_equal_width_index(&desc, 7);
  DESC_set_equal_height_index(&desc, -1);
  // A set index takes the component half: 7 becomes 5*65536 + 7 = 327687, while -1 stays -1.
  EXPECT_EQ(DESC_ask_equal_width_index(&desc), 5 * 65536 + 7);
  EXPECT_EQ(DESC_ask_equal_height_index(&desc), -1);
  DESC_set_equal_width_index(&desc, -1);
  EXPECT_EQ(DESC_ask_equal_width_index(&desc), -1);
  EXPECT_EQ(DESC_ask_cb_item_index(&desc), 3);
  // With no descriptor the index comes back unchanged.
  EXPECT_EQ(DESC_convert_mt_item_index(nullptr, 9), 9);
}

TEST_F(DescAttributeTest, TypeNamesAndToolkitTypes) {
  struct case_s {
    int type;
    const char *name;
    int mt_type;
  };
  const case_s cases[] = {
      {KVUI_TEXT, "MT_NULL_ITEM (KVUI_TEXT)", 0},
      {KVUI_REAL, "MT_REAL", 2},
      {KVUI_BEGIN_TAB, "MT_BEGIN_PROPERTY_PAGE", 44},
      {KVUI_BEGIN_COMPONENT, "MT_COMPONENT", 61},
      {KVUI_END_BLOCK, "MT_END_BLOCK", 68},
      {KVUI_NULL_DESCRIPTOR, "MT_NULL_ITEM", 0},
      {47, "MT_NULL_ITEM", 0},
      {-5, "MT_NULL_ITEM", 0},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.type);
    desc.type = static_cast<KVUI_DESCRIPTOR_TYPE>(c.type);
    EXPECT_STREQ(DESC_ask_mt_type_name(&desc), c.name);
    EXPECT_EQ(DESC_ask_mt_type(c.type), c.mt_type);
  }
}

TEST_F(DescAttributeTest, TypeValidityIsReportedNeverRefused) {
  checking(1);
  // The check always answers true; only the log shows a null type where none is allowed or a type
  // outside 0 to 46.
  EXPECT_TRUE(DESC_valid_type_chk1(KVUI_NULL_DESCRIPTOR, DESC_ALLOW_NULL));
  EXPECT_EQ(log(), "");
  EXPECT_TRUE(DESC_valid_type_chk1(KVUI_NULL_DESCRIPTOR, !DESC_ALLOW_NULL));
  EXPECT_TRUE(logged("NULL descriptor type passed in."));
  EXPECT_TRUE(DESC_valid_type_chk1(52, DESC_ALLOW_NULL));
  EXPECT_TRUE(logged("Descriptor type (52) is out of allowed range (0 -> 46).\n"));
}

TEST_F(DescAttributeTest, OptionQueriesStayInsideTheOptions) {
  const int dialog = open(3);
  const char *labels[] = {"One", "Two"};
  int choice = 0;
  build(dialog, KVUI_RADIO, "Radio", &choice);
  build(dialog, KVUI_SCALE);
  build(dialog, KVUI_COMBO_BOX, "Combo");
  DESC_add_names_to_descriptor(dialog, 0, labels, &choice, 2, false);
  DESC_add_names_to_descriptor(dialog, 2, labels, nullptr, 2, false);
  // Only the radio counts as an option type; the combo box does not, though it was given names.
  EXPECT_TRUE(DESC_is_option_type(item(dialog, 0)));
  EXPECT_FALSE(DESC_is_option_type(item(dialog, 1)));
  EXPECT_FALSE(DESC_is_option_type(item(dialog, 2)));
  EXPECT_EQ(DESC_ask_option_length(item(dialog, 0)), 2);
  EXPECT_STREQ(DESC_ask_option_type_name(item(dialog, 0), 1), "Two");
  for (int level : {0, 1}) {
    checking(level);
    // An index outside 0 to 1, or an item that is not an option type, gives null at both levels;
    // only level 1 logs it.
    EXPECT_EQ(DESC_ask_option_type_name(item(dialog, 0), 2), nullptr);
    EXPECT_EQ(DESC_ask_option_type_name(item(dialog, 0), -1), nullptr);
    EXPECT_EQ(DESC_ask_option_type_name(item(dialog, 1), 0), nullptr);
  }
  EXPECT_TRUE(logged("index >= 0 && index < num_options"));
}

TEST_F(DescAttributeTest, LookupsByToolkitIndexAndPeer) {
  const int dialog = open(4);
  // The last argument is the toolkit index by which the lookups below find each descriptor.
  DESC_build_simple_descriptor(KVUI_STRING, nullptr, "Text", nullptr, dialog, 10);
  DESC_build_simple_descriptor(KVUI_PULL_DOWN, nullptr, "Pull", nullptr, dialog, 11);
  DESC_build_simple_descriptor(KVUI_LABEL, nullptr, "Other", nullptr, dialog, 12);
  DESC_set_peer_index(item(dialog, 1), 10);
  KVUI_dialog_header_s *h = header(dialog);
  EXPECT_EQ(DESC_ask_single_descriptor(h->descriptors, h->nextAvailable, 12), item(dialog, 2));
  EXPECT_EQ(DESC_ask_single_descriptor(h->descriptors, h->nextAvailable, 13), nullptr);
  EXPECT_EQ(DESC_get_peer_descriptor(item(dialog, 1)), item(dialog, 0));
  // The peer link is found from either side.
  EXPECT_EQ(DESC_get_peer_descriptor(item(dialog, 0)), item(dialog, 1));
  EXPECT_EQ(DESC_get_peer_descriptor(item(dialog, 2)), nullptr);

  DLG_cb_data_s data{DLG_DIALOG_DATA, dialog, item(dialog, 0)};
  EXPECT_EQ(DESC_ask_dialog_descriptor(&data, 12), item(dialog, 2));
  // An index of -1 returns the descriptor the callback data already carries.
  EXPECT_EQ(DESC_ask_dialog_descriptor(&data, -1), item(dialog, 0));
  DESC_set_dynamic_layout(dialog, 2, true);
  bool layout = false;
  EXPECT_TRUE(DESC_ask_layout_from_data(&data, 12, &layout));
  EXPECT_TRUE(layout);
  // Index 40 matches no descriptor, so no layout is reported.
  EXPECT_FALSE(DESC_ask_layout_from_data(&data, 40, &layout));

  checking(1);
  DLG_cb_data_s stale{DLG_DIALOG_DATA, 57, nullptr};
  // A dialog that does not exist gives null and logs the message.
  EXPECT_EQ(DESC_ask_dialog_descriptor(&stale, 0), nullptr);
  EXPECT_TRUE(logged("sent to UI toolkit"));
}

TEST_F(DescAttributeTest, InputFieldKinds) {
  const int dialog = open(1);
  build(dialog, KVUI_REAL, "Value");
  KVUI_descriptor_s *d = item(dialog, 0);
  EXPECT_FALSE(DESC_is_in_static_gwif(d));
  EXPECT_FALSE(DESC_is_in_dynamic_gwif(d));
  header(dialog)->input_field = 1;
  // The input-field flag makes the item dynamic; the static flag then takes precedence.
  EXPECT_TRUE(DESC_is_in_dynamic_gwif(d));
  header(dialog)->static_gwif = 1;
  EXPECT_TRUE(DESC_is_in_static_gwif(d));
  EXPECT_FALSE(DESC_is_in_dynamic_gwif(d));
  d->dialog = DLG_DIALOG_BAR;
  // An item whose dialog is the dialog bar is never in a static field.
  EXPECT_FALSE(DESC_is_in_static_gwif(d));
}

TEST_F(DescAttributeTest, PixmapsOfPersistentDialogsAreCopies) {
  checking(1);
  char name[] = "hole.bmp";
  const int persistent = open({1, DLG_NULL_DIALOG_ID, false, KVUI_DIALOG_CLASS_PERSISTENT});
  build(persistent, KVUI_LABEL, "Label");
  DESC_set_pixmap(persistent, item(persistent, 0), name);
  DESC_set_pixmap(persistent, item(persistent, 0), name); // the first copy is freed
  name[0] = 'p';
  // The persistent dialog keeps its own copy, so the later change to the source is not seen.
  EXPECT_STREQ(item(persistent, 0)->pixmap, "hole.bmp");

  const int plain = open(1);
  build(plain, KVUI_TOGGLE, "Toggle");
  DESC_set_pixmap(plain, item(plain, 0), name);
  // A plain dialog keeps the caller's pointer, and a toggle logs its type (3) but still takes the
  // pixmap.
  EXPECT_EQ(item(plain, 0)->pixmap, name);
  EXPECT_TRUE(logged("Illegal descriptor type (3)\n"));
}

TEST_F(DescAttributeTest, AttributeBitsAndFlags) {
  std::uint8_t bits = 0;
  DESC__set_attribute(&bits, 0x05, true);
  // All bits of the mask must be set: 0x05 is, but 0x02 of 0x06 is not.
  EXPECT_TRUE(DESC__has_attribute(bits, 0x05));
  EXPECT_FALSE(DESC__has_attribute(bits, 0x06));
  DESC__set_attribute(&bits, 0x01, false);
  EXPECT_EQ(bits, 0x04);
  checking(1);
  EXPECT_FALSE(DESC__has_attribute(bits, 0));
  EXPECT_TRUE(logged("bits != 0"));

  make(KVUI_STRING);
  DESC_set_is_password(&desc, true);
  DESC_set_hot(&desc, true);
  std::int16_t values[2][3] = {{1, 2, 3}, {4, 5, 6}};
  DESC_set_extended_layout_values(&desc, values);
  int attributes = 0, callbacks = 0;
  // The descriptor keeps the two pointers it is given; saving again while one is held logs the
  // condition.
  DESC_save_mt_attributes(&desc, &attributes, &callbacks);
  EXPECT_TRUE(DESC_is_password(&desc));
  EXPECT_TRUE(DESC_is_hot(&desc));
  EXPECT_EQ(desc.layout_values[1][2], 6);
  EXPECT_EQ(desc.allocated_mt_callbacks, &callbacks);
  DESC_save_mt_attributes(&desc, &attributes, &callbacks);
  EXPECT_TRUE(logged("desc->allocated_mt_attributes == NULL"));
}

TEST_F(DescAttributeTest, TranslationFlagIsOneSessionSwitch) {
  EXPECT_TRUE(DESC_translate_text());
  DESC_set_translate_text(false);
  // One switch for the session: when it is off, strings come back unchanged, and null stays null.
  EXPECT_FALSE(DESC_translate_text());
  EXPECT_STREQ(DESC_translate_string("Depth"), "Depth");
  EXPECT_EQ(DESC_translate_string(nullptr), nullptr);
}

} // namespace
