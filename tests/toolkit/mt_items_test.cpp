// Toolkit items, dialog attributes and element attributes, as an
// application fills them before it builds a dialog.
#include <cstring>
#include <utility>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/mt.h>
#include "session_fixture.h"
#include <kvui/uicom.h>
#include "kvui/base/test_hooks.h"

namespace {

// The two callbacks differ only in address, so the tests can tell by pointer comparison which one
// an item or callback list holds; neither return value is examined here.
int callback_a(DLG_cb_data_s *, void *, void *) { return 1; }
int callback_b(DLG_cb_data_s *, void *, void *) { return 1; }

class MtItemsTest : public SessionTest {
protected:
  // Each test starts from a fresh session and then resets the MT item state, so the limits counted
  // across calls (the 400 attribute records, the 150 static callback slots) start from zero in
  // every test.
  void SetUp() override {
    SessionTest::SetUp();
    MT__reset_items_for_tests();
  }
  // Tests raise the checking level before any call whose report they look for with logged(); the
  // tests that never call it expect none of those messages.
  static void checking(int level) { ERROR_set_checking_level(level); }
  // Counts the blocks in the attribute memory area, so a test can compare before and after a call
  // to see what was allocated, e.g. three items with ELEMENT_ALLOCATE add six blocks.
  static std::size_t attribute_blocks() {
    return SM_ask_area_block_count(UICOM_ask_attr_area());
  }
};

// ---- Items -----------------------------------------------------------------------------
TEST_F(MtItemsTest, InitializedItemHasNoStepsAndNothingElse) {
  MT_item_s item;
  // Filling with a non-zero pattern means any field the initialiser left alone would make the
  // memcmp below fail.
  std::memset(&item, 0x5A, sizeof item);
  MT_initialize_item(&item);
  EXPECT_EQ(item.num_steps, -1);
  // num_steps is the one field set to something other than zero, so it is cleared before the whole
  // item is compared with a value-initialised one.
  item.num_steps = 0;
  MT_item_s zero{};
  EXPECT_EQ(std::memcmp(&item, &zero, sizeof item), 0);
}

TEST_F(MtItemsTest, OkAndCancelProcsMakeCallbackItems) {
  int data = 0;
  MT_item_s item;
  // The item starts as garbage, yet label comes back null and num_steps -1, so MT_add_ok_proc
  // initialises the item itself before filling type, proc1 and data1.
  std::memset(&item, 0x5A, sizeof item);
  MT_add_ok_proc(&item, callback_a, &data);
  EXPECT_EQ(item.type, MT_OK);
  EXPECT_EQ(item.proc1, callback_a);
  EXPECT_EQ(item.data1, &data);
  EXPECT_EQ(item.label, nullptr);
  EXPECT_EQ(item.num_steps, -1);
  // A second call overwrites type and proc1 on the same item; a null data pointer is accepted.
  MT_add_cancel_proc(&item, callback_b, nullptr);
  EXPECT_EQ(item.type, MT_CANCEL);
  EXPECT_EQ(item.proc1, callback_b);
}

TEST_F(MtItemsTest, TypeNamesComeFromTheTable) {
  EXPECT_STREQ(MT_ask_type_name(MT_REAL), "MT_REAL");
  EXPECT_STREQ(MT_ask_type_name(MT_END_BLOCK), "MT_END_BLOCK");
  // Checking first that the message is absent proves the report comes from the lookup of the
  // unknown type and not from earlier setup.
  EXPECT_FALSE(logged("file needs updating"));
  EXPECT_STREQ(MT_ask_type_name(69), "** Type unknown to debug **");
  EXPECT_TRUE(logged("mt_debug: file needs updating to your MT_item type changes"));
  EXPECT_TRUE(MT_is_valid_type(MT_COMPONENT_TYPE_BIT | 3));
  EXPECT_FALSE(MT_is_valid_type(69));
  EXPECT_FALSE(MT_is_valid_type(-1));
}

// MT_add_list_procs reports misuse but still stores every argument, so the item is usable whatever
// the report says.
TEST_F(MtItemsTest, ListProcsAreStoredEvenWhenReported) {
  checking(1);
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_LIST_SINGLE_SELECT;
  int load = 0, post = 0;
  MT_add_list_procs(&item, callback_a, &load, callback_b, &post);
  EXPECT_EQ(item.proc1, callback_a);
  EXPECT_EQ(item.data1, &load);
  EXPECT_EQ(item.proc2, callback_b);
  EXPECT_EQ(item.data2, &post);
  EXPECT_TRUE(logged("You can only attach post_ok_procs to multiple selection lists."));
  EXPECT_TRUE(logged("List post_ok_procs cause problems with Macros."));

  // A null post proc clears both proc2 and data2, even though a data pointer is passed.
  MT_add_list_procs(&item, callback_a, &load, nullptr, &post);
  EXPECT_EQ(item.proc2, nullptr);
  EXPECT_EQ(item.data2, nullptr);

  item.type = MT_STRING;
  MT_add_list_procs(&item, callback_a, &load, nullptr, nullptr);
  // The report gives the item's type as a number.
  EXPECT_TRUE(logged("Incorrect or uninitialized type (3) sent to MT_add_list_procs."));
}

TEST_F(MtItemsTest, ButtonLayoutOptions) {
  UICOM_button_layout_options_t options;
  // The defaults give zero options, a one-column layout and layout type 0.
  MT_init_button_layout_opt_def(&options);
  EXPECT_EQ(options.num_options, 0);
  EXPECT_STREQ(options.text, "a");
  EXPECT_EQ(options.layout_type, 0);
  EXPECT_EQ(options.num_columns, 1);

  checking(1);
  char first[] = "One";
  char *labels[] = {first};
  char text[] = "t";
  // The column count of 0 is reported and not kept: num_columns ends as 2. The final true draws
  // only the report that borders are withdrawn.
  MT_init_button_layout_options(&options, 1, labels, 2, 0, text, true);
  EXPECT_EQ(options.num_columns, 2);
  EXPECT_EQ(options.layout_type, 2);
  EXPECT_EQ(options.labels, labels);
  EXPECT_TRUE(logged("Invalid number of columns (0).  supplied to button layout"));
  EXPECT_TRUE(logged("The border facility has been withdrawn."));
  // Zero options and null labels are each reported, yet num_columns is still set, to 3 here.
  MT_init_button_layout_options(&options, 0, nullptr, 0, 3, text, false);
  EXPECT_TRUE(logged("Invalid number of options (0) supplied to button layout"));
  EXPECT_TRUE(logged("No labels supplied to button layout"));
  EXPECT_EQ(options.num_columns, 3);
}

// ---- mtVaAddItems ------------------------------------------------------------------------
TEST_F(MtItemsTest, VaAddItemsEmptyListReadsNothingAndReportsNothing) {
  checking(1);
  // The whole log is compared, not one message, so this shows that a list ending at once writes no
  // report of any kind.
  const std::string before = log();
  mtVaAddItems(MT_NULL_ITEM);
  EXPECT_EQ(log(), before);
}

TEST_F(MtItemsTest, VaAddItemsReadsEachTypesArgumentsInOrder) {
  int value = 0, choice = 0, size = 0;
  double real = 0;
  MT_options_s options;
  MT_init_options_def(&options);
  UICOM_scale_options_t scale{};
  MT_item_s toggle, menu, button, apply, scrolled, steps, pull_down, block, after_block;
  // Each item type reads its own fixed run of arguments after the item pointer. One argument too
  // many or too few would shift every later item, so the final MT_SCALE coming out right checks
  // the whole sequence. For example, the toggle takes data, label, pixmap and hot flag.
  mtVaAddItems(MT_TOGGLE_BUTTON, &toggle, &value, "Flag", nullptr, 1,          //
               MT_OPTION_MENU, &menu, &choice, &options, "Mode", MT_COLD,      //
               MT_ACTION_BUTTON, &button, "Go", "go.bmp",                      //
               MT_APPLY, &apply, callback_a, &real, nullptr,                   //
               MT_BEGIN_SCROLLED_WINDOW, &scrolled, 4,                         //
               MT_SELECTION_STEPS, &steps, &size, nullptr, 3, &options, "s.bmp", nullptr,
               &scale,                                                         //
               MT_PULL_DOWN, &pull_down, "p.bmp", "More", &value,              //
               MT_BEGIN_BLOCK, &block,                                         //
               MT_SCALE, &after_block, &real, &scale,                          //
               MT_NULL_ITEM);
  EXPECT_EQ(toggle.type, MT_TOGGLE_BUTTON);
  EXPECT_EQ(toggle.data, &value);
  EXPECT_STREQ(toggle.label, "Flag");
  EXPECT_EQ(toggle.pixmap, nullptr);
  EXPECT_EQ(toggle.is_hot, 1);
  // The item was initialised as well as filled: unused fields keep their initial values.
  EXPECT_EQ(toggle.num_steps, -1);

  EXPECT_EQ(menu.data, &choice);
  EXPECT_EQ(menu.options, &options);
  EXPECT_STREQ(menu.label, "Mode");
  EXPECT_EQ(menu.is_hot, MT_COLD);

  EXPECT_STREQ(button.label, "Go");
  EXPECT_STREQ(button.pixmap, "go.bmp");
  // An action button reads only a label and a pixmap, so its data stays null.
  EXPECT_EQ(button.data, nullptr);

  EXPECT_EQ(apply.proc1, callback_a);
  EXPECT_EQ(apply.data1, &real);
  EXPECT_EQ(apply.label, nullptr);

  EXPECT_EQ(scrolled.size, 4);

  EXPECT_EQ(steps.data, &size);
  EXPECT_EQ(steps.num_steps, 3);
  EXPECT_EQ(steps.options, &options);
  EXPECT_STREQ(steps.pixmap, "s.bmp");
  // The label comes back as "Selection Steps" although no string label is among this item's
  // arguments.
  EXPECT_STREQ(steps.label, "Selection Steps");
  EXPECT_EQ(steps.steps_data, &scale);

  EXPECT_STREQ(pull_down.pixmap, "p.bmp");
  EXPECT_STREQ(pull_down.label, "More");
  EXPECT_EQ(pull_down.data, &value);

  // A block item reads no argument: the scale after it is read in step.
  EXPECT_EQ(block.type, MT_BEGIN_BLOCK);
  EXPECT_EQ(after_block.type, MT_SCALE);
  EXPECT_EQ(after_block.data, &real);
  EXPECT_EQ(after_block.options, &scale);
}

TEST_F(MtItemsTest, VaAddItemsNotesARenamedApplyButton) {
  checking(1);
  MT_item_s apply;
  // The default label "Apply" passes without a report; any other label is reported but still
  // stored.
  mtVaAddItems(MT_APPLY, &apply, callback_a, nullptr, "Apply", MT_NULL_ITEM);
  EXPECT_FALSE(logged("It is no longer allowed to rename the Apply button."));
  mtVaAddItems(MT_APPLY, &apply, callback_a, nullptr, "Do it", MT_NULL_ITEM);
  EXPECT_TRUE(logged("It is no longer allowed to rename the Apply button."));
  EXPECT_STREQ(apply.label, "Do it");
}

// Component types name their arguments through the component registry, which
// does not exist yet: the list cannot be read past one and stops there.
TEST_F(MtItemsTest, VaAddItemsStopsAtAComponentType) {
  int value = 0;
  MT_item_s component, later;
  MT_initialize_item(&later);
  // The MT_INTEGER entry after the component would be read correctly only if the component's
  // arguments could be skipped.
  mtVaAddItems(MT_COMPONENT_TYPE_BIT | 1, &component, &value, MT_INTEGER, &later, &value, "N",
               MT_NULL_ITEM);
  EXPECT_EQ(component.type, MT_COMPONENT_TYPE_BIT | 1);
  // The component reads none of its arguments, so &value never reaches its data.
  EXPECT_EQ(component.data, nullptr);
  // later was initialised before the call, so its unchanged null type shows the list was not read
  // past the component.
  EXPECT_EQ(later.type, MT_NULL_ITEM);
  // The report gives the full type value in hex.
  EXPECT_TRUE(logged("MT component type 0x40000001 is not registered"));
}

// ---- Dialog attributes ------------------------------------------------------------------
// What the defaults cause in a running dialog is shown by the builder's
// tests; here, what the initialiser's arguments change.
TEST_F(MtItemsTest, DialogAttributesStampTheirCheckAndCacheANamedDialog) {
  MT_attributes_s a;
  // Starting from garbage shows that init_check, dialog_id and cached are all written by the
  // initialiser.
  std::memset(&a, 0x5A, sizeof a);
  MT_init_attributes(&a, 0);
  EXPECT_EQ(a.init_check, MT_ATTRIBUTES_INIT_CHECK);
  EXPECT_EQ(a.dialog_id, 0u);
  EXPECT_FALSE(a.cached);

  // A non-zero dialog id turns on caching. mtSetDefaultAttributes then puts both back to their
  // zero defaults.
  MT_init_attributes(&a, 7);
  EXPECT_EQ(a.dialog_id, 7u);
  EXPECT_TRUE(a.cached);
  mtSetDefaultAttributes(&a);
  EXPECT_EQ(a.dialog_id, 0u);
  EXPECT_FALSE(a.cached);
}

// ---- Element attributes -----------------------------------------------------------------
TEST_F(MtItemsTest, ElementAttributeDefaults) {
  MT_item_s separator, text;
  MT_initialize_item(&separator);
  separator.type = MT_SEPARATOR;
  MT_initialize_item(&text);
  text.type = MT_STRING;
  MT_element_attributes_s a;
  // The item's type chooses some defaults: a separator gets orientation 1, a string item 0.
  MT_init_element_attributes(&a, &separator);
  EXPECT_EQ(a.orientation, 1);
  MT_init_element_attributes(&a, &text);
  EXPECT_EQ(a.orientation, 0);
  EXPECT_EQ(a.init_check, 23);
  EXPECT_EQ(a.form_mask, 0);
  EXPECT_EQ(a.top_item, -1);
  EXPECT_EQ(a.bottom_item, -1);
  // The default is the most negative 32-bit value. MT_KEY_GROUP_MASTER writes this same field, as
  // the next tests show.
  EXPECT_EQ(a.scale_increment, static_cast<std::int32_t>(0x80000000u));
  EXPECT_EQ(a.span, -1);
  EXPECT_EQ(a.max_string_length, -1);
  EXPECT_EQ(a.border_thickness, -1);
  EXPECT_TRUE(a.default_attachments && a.visibility && a.sensitivity && a.translate);
  EXPECT_FALSE(a.dynamic_layout || a.password || a.allocated);
  EXPECT_EQ(a.launch_reasons[0], -9);
  EXPECT_EQ(a.launch_reasons[1], -9);
  EXPECT_EQ(a.margin, -1);
  EXPECT_EQ(a.peer_index, -1);
  EXPECT_EQ(a.pair_value[1], -1);
  EXPECT_TRUE(a.pull_down_flag);
  EXPECT_EQ(a.layout_values[0][0], -1);
  EXPECT_EQ(a.layout_values[1][0], -1);
  EXPECT_DOUBLE_EQ(a.reserved_reals[1], 20.0);

  checking(1);
  // Resetting defaults without an item does not draw the null-item report; only
  // MT_init_element_attributes with a null item does.
  mtSetDefaultElementAttributes(&a);
  EXPECT_FALSE(logged("NULL passed in for the item type"));
  MT_init_element_attributes(&a, nullptr);
  EXPECT_TRUE(logged("NULL passed in for the item type somedefault element attributes will be "
                     "ambiguous"));
}

TEST_F(MtItemsTest, FlagKeysHideAndDesensitise) {
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_INTEGER;
  // The argument list runs: group count, that many item pointers, key/value pairs ended by 0, then
  // the next group's count, with a count of 0 ending the list. Without ELEMENT_ALLOCATE the record
  // is not marked as allocated.
  mtVaAddExtendedAttributes(1, &item, MT_KEY_VISIBILITY, 0, MT_KEY_SENSITIVITY, 0, 0, 0);
  ASSERT_NE(item.attribs, nullptr);
  EXPECT_FALSE(item.attribs->visibility);
  EXPECT_FALSE(item.attribs->sensitivity);
  EXPECT_FALSE(item.attribs->allocated);
}

TEST_F(MtItemsTest, KeysFillTheirFields) {
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_PULL_DOWN;
  // Attachment keys carry a side and, where needed, a value: top side with item 3, left side to
  // the form, a right offset of 7. MT_KEY_CENTERED carries no value.
  mtVaAddExtendedAttributes(
      1, &item, MT_KEY_ATTACH_ITEM, MT_SIDE_TOP, 3, MT_KEY_ATTACH_FORM, MT_SIDE_LEFT,
      MT_KEY_OFFSET, MT_SIDE_RIGHT, 7, MT_KEY_CENTERED, MT_KEY_SPAN, 2, MT_KEY_WIDTH, 120,
      MT_KEY_PASSWORD, MT_KEY_NO_EFFECT, MT_KEY_PIXMAP, "p.bmp", MT_KEY_PAIR_VALUE, 4, 5,
      MT_KEY_PULL_DOWN_FLAG, 0, MT_KEY_LAYOUT_VALUE_1_1, 11, MT_KEY_LAYOUT_VALUE_2_3, 23,
      MT_KEY_GROUP_MASTER, 6, MT_KEY_EQUAL_WIDTH_INDEX, 9, 0, 0);
  const MT_element_attributes_s &a = *item.attribs;
  EXPECT_EQ(a.top_item, 3);
  // Both the form attachment and centring are kept as bits in one mask, and any attachment key
  // clears default_attachments.
  EXPECT_EQ(a.form_mask, MT_ATTACH_LEFT_FORM | MT_ATTACH_CENTERED);
  EXPECT_EQ(a.right_offset, 7);
  EXPECT_FALSE(a.default_attachments);
  EXPECT_EQ(a.span, 2);
  EXPECT_EQ(a.width, 120);
  EXPECT_TRUE(a.password);
  // The pixmap key fills the item itself, not its attribute record.
  EXPECT_STREQ(item.pixmap, "p.bmp");
  EXPECT_EQ(a.pair_value[0], 4);
  EXPECT_EQ(a.pair_value[1], 5);
  EXPECT_FALSE(a.pull_down_flag);
  EXPECT_EQ(a.layout_values[0][0], 11);
  EXPECT_EQ(a.layout_values[1][2], 23);
  // MT_KEY_GROUP_MASTER's value lands in scale_increment.
  EXPECT_EQ(a.scale_increment, 6);
  EXPECT_EQ(a.equal_width_index, 9);
}

TEST_F(MtItemsTest, AttachingAnUnknownSideOnlyDropsTheDefaultLayout) {
  MT_item_s item;
  MT_initialize_item(&item);
  // Side 5 is not a known side. The item number 2 after it is still read, no side field changes,
  // and only default_attachments is cleared.
  mtVaAddExtendedAttributes(1, &item, MT_KEY_ATTACH_ITEM, 5, 2, MT_KEY_SPAN, 3, 0, 0);
  const MT_element_attributes_s &a = *item.attribs;
  EXPECT_FALSE(a.default_attachments);
  EXPECT_EQ(a.top_item, -1);
  EXPECT_EQ(a.left_item, -1);
  EXPECT_EQ(a.right_item, -1);
  EXPECT_EQ(a.bottom_item, -1);
  EXPECT_EQ(a.span, 3); // the values after the side were consumed
}

TEST_F(MtItemsTest, LaunchReasonsAreKeptOnceEach) {
  checking(1);
  MT_item_s item;
  MT_initialize_item(&item);
  // Three zeros follow: one ends the reason list, one the key list and one the group list. 13 and
  // 21 are kept; the second 13 and the 7 are not stored there.
  mtVaAddExtendedAttributes(1, &item, MT_KEY_LAUNCH_REASONS, 13, 21, 13, 7, 0, 0, 0);
  EXPECT_EQ(item.attribs->launch_reasons[0], 13);
  EXPECT_EQ(item.attribs->launch_reasons[1], 21);
  EXPECT_TRUE(logged("Invalid reason to launch a dialog"));
}

TEST_F(MtItemsTest, AGroupSharesItsAttributesAndStaticCallbacks) {
  MT_item_s items[3];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  int data = 0;
  // All three items get their own record, but the callback list is built once in the static array
  // and every record points at it.
  mtVaAddExtendedAttributes(3, &items[0], &items[1], &items[2], MT_KEY_PIXMAP, "x.bmp",
                            MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, callback_a, &data, 0,
                            MT_KEY_SENSITIVITY, 0, 0, 0);
  for (const MT_item_s &item : items) {
    ASSERT_NE(item.attribs, nullptr);
    EXPECT_FALSE(item.attribs->sensitivity);
    EXPECT_STREQ(item.pixmap, "x.bmp");
    ASSERT_NE(item.attribs->callbacks, nullptr);
    EXPECT_EQ(item.attribs->callbacks[0].reason, KVUI_ACTIVATE_REASON);
    EXPECT_EQ(item.attribs->callbacks[0].callback, callback_a);
    EXPECT_EQ(item.attribs->callbacks[0].client_data, &data);
    // Each stored entry is enabled, and a KVUI_NULL_REASON entry is appended after the last one
    // given.
    EXPECT_EQ(item.attribs->callbacks[0].enabled, 1);
    EXPECT_EQ(item.attribs->callbacks[1].reason, KVUI_NULL_REASON);
  }
  EXPECT_NE(items[0].attribs, items[1].attribs);
  EXPECT_EQ(items[0].attribs->callbacks, items[2].attribs->callbacks);
}

TEST_F(MtItemsTest, AllocatedGroupsHoldTheirOwnCopies) {
  MT_item_s items[3];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  const std::size_t before = attribute_blocks();
  // ELEMENT_ALLOCATE comes before the group count. Each item then gets its own allocated record
  // and its own copy of the list: two entries plus the terminator.
  mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 3, &items[0], &items[1], &items[2],
                            MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, callback_a, nullptr,
                            KVUI_VALUE_CHANGED_REASON, callback_b, nullptr, 0, 0, 0);
  EXPECT_EQ(attribute_blocks(), before + 6); // three records, three lists
  for (const MT_item_s &item : items) {
    EXPECT_TRUE(item.attribs->allocated);
    EXPECT_EQ(item.attribs->callbacks[1].callback, callback_b);
    EXPECT_EQ(item.attribs->callbacks[2].reason, KVUI_NULL_REASON);
  }
  // Each item owns its list, so the copies must differ.
  EXPECT_NE(items[0].attribs->callbacks, items[1].attribs->callbacks);
  EXPECT_NE(items[1].attribs->callbacks, items[2].attribs->callbacks);
}

// Nine groups of fifty in one call: the library's 400 records take the first
// eight groups and refuse the ninth.
template <std::size_t... I>
void add_nine_groups(MT_item_s *it, std::index_sequence<I...>) {
  // Every group is 50 pointers followed by a 0 that ends an empty key list, and the last 0 ends
  // the list. 400 / 50 = 8 groups fit; the ninth is refused whole.
  mtVaAddExtendedAttributes(50, &it[I]..., 0, 50, &it[50 + I]..., 0, 50, &it[100 + I]..., 0, 50,
                            &it[150 + I]..., 0, 50, &it[200 + I]..., 0, 50, &it[250 + I]..., 0,
                            50, &it[300 + I]..., 0, 50, &it[350 + I]..., 0, 50, &it[400 + I]...,
                            0, 0);
}

TEST_F(MtItemsTest, TheStaticRecordsAreNeverOverrun) {
  checking(1);
  static MT_item_s items[450];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  add_nine_groups(items, std::make_index_sequence<50>{});
  // Item 399 is the last of the eighth group, and items 400 to 449 form the refused ninth.
  EXPECT_NE(items[399].attribs, nullptr);
  EXPECT_EQ(items[400].attribs, nullptr);
  EXPECT_EQ(items[449].attribs, nullptr);
  EXPECT_TRUE(logged("You are trying to add too many items to an MT dialog (max is 400)"));
}

template <std::size_t... I> void add_group_of(MT_item_s *it, std::index_sequence<I...>) {
  // The first group passes all sizeof...(I) pointers with span 4, then a one-item group with span
  // 5. The library must read every pointer of the first group to reach the second.
  mtVaAddExtendedAttributes(static_cast<int>(sizeof...(I)), &it[I]..., MT_KEY_SPAN, 4, 0, 1,
                            &it[sizeof...(I)], MT_KEY_SPAN, 5, 0, 0);
}

TEST_F(MtItemsTest, AGroupOfMoreThanFiftyIsCutAndTheListStaysInStep) {
  checking(1);
  MT_item_s items[53];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  add_group_of(items, std::make_index_sequence<52>{});
  // Only the first 50 items get records; items 50 and 51 are read and skipped.
  EXPECT_EQ(items[49].attribs->span, 4);
  EXPECT_EQ(items[50].attribs, nullptr);
  EXPECT_EQ(items[51].attribs, nullptr);
  ASSERT_NE(items[52].attribs, nullptr); // the next group was read correctly
  EXPECT_EQ(items[52].attribs->span, 5);
  // The report gives the count asked for, 52.
  EXPECT_TRUE(logged("You have reached the maximum item count (52)for adding attributes (max is 50)"));
}

TEST_F(MtItemsTest, StaticCallbacksAccumulateUntilTheArrayIsFull) {
  checking(1);
  MT_item_s item;
  MT_initialize_item(&item);
  // Each call keeps one entry and its terminator: 75 calls fill the 150.
  for (int i = 0; i < 75; ++i)
    mtVaAddExtendedAttributes(1, &item, MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, callback_a,
                              nullptr, 0, 0, 0);
  // Repeat calls before the dialog is built are reported, yet they still take slots in the static
  // array.
  EXPECT_TRUE(logged("Calling mtVaAddExtendedAttributes more than once before mtDialogExtended() "
                     "may cause some memory overwrites."));
  // After 75 calls, 75 × 2 = 150 slots are in use, exactly full, so no overflow yet.
  EXPECT_NE(item.attribs->callbacks, nullptr);
  EXPECT_FALSE(logged("too many callbacks into the static MT callback array"));
  mtVaAddExtendedAttributes(1, &item, MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, callback_a, nullptr,
                            0, 0, 0);
  // The call that does not fit leaves the item with no callbacks rather than a partial list.
  EXPECT_EQ(item.attribs->callbacks, nullptr);
  EXPECT_TRUE(logged("You are trying to add too many callbacks into the static MT callback array "
                     "(max is 150)\nUse your own callback array"));
}

TEST_F(MtItemsTest, CallerArraysAreUsedWithinTheirSize) {
  checking(1);
  MT_element_attributes_s records[2];
  KVUI_cb_list_s callbacks[3];
  MT_item_s items[3];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  // ELEMENT_CALLER_ARRAYS is followed by the caller's record array and its size, then the callback
  // array and its size, then the group. Two records for three items leave the third without one.
  mtVaAddExtendedAttributes(ELEMENT_CALLER_ARRAYS, records, 2, callbacks, 3, 3, &items[0],
                            &items[1], &items[2], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON,
                            callback_a, nullptr, 0, 0, 0);
  EXPECT_EQ(items[0].attribs, &records[0]);
  EXPECT_EQ(items[1].attribs, &records[1]);
  EXPECT_EQ(items[2].attribs, nullptr);
  // The one entry and its terminator need two of the caller's three callback slots.
  EXPECT_EQ(items[0].attribs->callbacks, &callbacks[0]);
  EXPECT_TRUE(logged("The attribute arrays supplied to mtVaAddExtendedAttributes are full"));
  // A list that does not fit is refused.
  MT_item_s other;
  MT_initialize_item(&other);
  KVUI_cb_list_s one[1];
  // One slot cannot hold an entry and its terminator. The record is still given, but with no
  // callback list.
  mtVaAddExtendedAttributes(ELEMENT_CALLER_ARRAYS, records, 2, one, 1, 1, &other,
                            MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON, callback_a, nullptr, 0, 0, 0);
  ASSERT_NE(other.attribs, nullptr);
  EXPECT_EQ(other.attribs->callbacks, nullptr);
}

// ---- Item callbacks and attachments ---------------------------------------------------
TEST_F(MtItemsTest, ItemCallbacksAreTheItemsOwnCopy) {
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_ACTION_BUTTON;
  // The item first gets a static record with sensitivity off, so it is clear whether
  // MT_set_item_callbacks keeps earlier settings.
  mtVaAddExtendedAttributes(1, &item, MT_KEY_SENSITIVITY, 0, 0, 0);
  MT_element_attributes_s *static_record = item.attribs;

  KVUI_cb_list_s list[] = {{KVUI_ACTIVATE_REASON, callback_a, nullptr, 0, 1},
                           {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&item, list);
  ASSERT_NE(item.attribs, static_record); // copied into allocated attributes
  EXPECT_TRUE(item.attribs->allocated);
  // Fields of the static record are carried into the allocated one.
  EXPECT_FALSE(item.attribs->sensitivity);
  EXPECT_NE(item.attribs->callbacks, list);
  list[0].callback = callback_b; // the item keeps what it was given

  KVUI_cb_list_s *asked = nullptr;
  int count = 0;
  // The count includes the terminator, so one callback gives 2. The returned array is a copy the
  // caller must free with SM_free.
  MT_ask_item_callbacks(&item, &asked, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(asked[0].callback, callback_a);
  EXPECT_EQ(asked[1].reason, KVUI_NULL_REASON);
  SM_free(asked);

  const std::size_t blocks = attribute_blocks();
  MT_set_item_callbacks(&item, list); // the earlier copy is replaced
  // The block count is unchanged, so the old list's block is released when the new list is
  // allocated.
  EXPECT_EQ(attribute_blocks(), blocks);
  MT_ask_item_callbacks(&item, &asked, &count);
  EXPECT_EQ(asked[0].callback, callback_b);
  SM_free(asked);

  MT_item_s bare;
  MT_initialize_item(&bare);
  // An item without attributes gives a null array and a count of 0.
  MT_ask_item_callbacks(&bare, &asked, &count);
  EXPECT_EQ(asked, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(MtItemsTest, AttachmentsOfAnItemWithoutAttributesAreUnset) {
  MT_item_s item;
  MT_initialize_item(&item);
  UICOM_attachment_s at;
  // With no attribute record, every field of the answer is -2.
  MT_ask_item_attachments(&item, &at);
  for (std::int16_t v : {at.centered, at.top, at.left, at.right, at.top_offset, at.left_offset,
                         at.right_offset})
    EXPECT_EQ(v, -2);
}

TEST_F(MtItemsTest, AttachmentsSetAndAskedBack) {
  MT_item_s item;
  MT_initialize_item(&item);
  // The fields are, in order: centered, top, left, right and the three offsets. The right side is
  // UICOM_ATTACH_KEEP.
  const UICOM_attachment_s set{1, UICOM_ATTACH_FORM, 4, UICOM_ATTACH_KEEP, 5, 6, 7};
  MT_set_item_attachments(&item, &set);
  ASSERT_NE(item.attribs, nullptr);
  // Setting attachments gives the item an allocated record and drops the default layout.
  EXPECT_TRUE(item.attribs->allocated);
  EXPECT_FALSE(item.attribs->default_attachments);
  UICOM_attachment_s at;
  MT_ask_item_attachments(&item, &at);
  EXPECT_EQ(at.centered, 1);
  EXPECT_EQ(at.top, UICOM_ATTACH_FORM);
  EXPECT_EQ(at.left, 4);
  // A side set with UICOM_ATTACH_KEEP is reported back as UICOM_ATTACH_FREE_SIDE.
  EXPECT_EQ(at.right, UICOM_ATTACH_FREE_SIDE);
  EXPECT_EQ(at.top_offset, 5);
  EXPECT_EQ(at.right_offset, 7);

  // What was asked back can be given to another item: a free side stays free
  // and is not taken for item number -3.
  MT_item_s other;
  MT_initialize_item(&other);
  MT_set_item_attachments(&other, &at);
  EXPECT_EQ(other.attribs->right_item, -1);
  EXPECT_EQ(other.attribs->form_mask & MT_ATTACH_RIGHT_FORM, 0);
  UICOM_attachment_s again;
  MT_ask_item_attachments(&other, &again);
  // Byte equality shows that setting and asking again gives back exactly the same attachments.
  EXPECT_EQ(std::memcmp(&again, &at, sizeof at), 0);
}

} // namespace
