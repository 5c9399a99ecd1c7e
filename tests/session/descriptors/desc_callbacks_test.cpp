// Callback lists of items: the item's own copy of the application's list,
// first-entry lookups, enabling and disabling, and launch marks.
#include <string>

#include "desc_support.h"

namespace {

// The distinct return values keep the functions apart; the tests compare the function pointers
// themselves.
int on_activate(DLG_cb_data_s *, void *, void *) { return 0; }
int on_activate_later(DLG_cb_data_s *, void *, void *) { return 1; }
int on_value(DLG_cb_data_s *, void *, void *) { return 2; }
int on_cancel(DLG_cb_data_s *, void *, void *) { return 3; }

// Their addresses serve as client data, showing which entry a lookup found.
int tag_a = 1, tag_b = 2;

// Each test starts with a launching-class dialog holding an action button (0), a tool palette (1)
// and a toggle (2). data addresses that dialog for DESC_add_desc_cbs.
class DescCallbackTest : public DescTest {
protected:
  int dialog = -1;
  DLG_cb_data_s data{};

  void SetUp() override {
    DescTest::SetUp();
    // The launching class lets launch reasons be given without the report that a plain dialog
    // draws (see LaunchReasonsNeedALaunchingDialog).
    dialog = open({3, DLG_NULL_DIALOG_ID, false, KVUI_DIALOG_CLASS_LAUNCHING});
    data = {DLG_DIALOG_DATA, dialog, nullptr};
    build(dialog, KVUI_ACTION_BUTTON, "Go");
    build(dialog, KVUI_TOOL_PALETTE, "Tools");
    build(dialog, KVUI_TOGGLE, "Flag");
  }
};

// The item gets its own array of three entries, terminator included. In the copy the first entry
// is enabled, and launch marks follow the launching array rather than the application's entries.
// So the entry the application marked 1 does not launch, while the default-action entry does.
TEST_F(DescCallbackTest, ItemGetsItsOwnCopyAndTheApplicationListStaysAsGiven) {
  // An application list may be constant data; it is only read.
  static const KVUI_cb_list_s list[] = {
      {KVUI_ACTIVATE_REASON, on_activate, &tag_a, 1, 0},
      {KVUI_DEFAULT_ACTION_REASON, on_value, &tag_b, 0, 0},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  const int launching[2] = {KVUI_DEFAULT_ACTION_REASON, KVUI_NO_LAUNCH_REASON};
  DESC_add_desc_cbs(&data, 0, list, launching);

  const KVUI_descriptor_s *d = item(dialog, 0);
  ASSERT_NE(d->callbacks, nullptr);
  EXPECT_NE(d->callbacks, list);
  EXPECT_EQ(d->num_callbacks, 3);
  EXPECT_EQ(list[0].launches_dialog, 1);
  EXPECT_EQ(list[0].enabled, 0);
  EXPECT_EQ(d->callbacks[0].launches_dialog, 0);
  EXPECT_EQ(d->callbacks[0].enabled, 1);
  EXPECT_TRUE(DESC_is_dialog_launching_cb(d, KVUI_DEFAULT_ACTION_REASON));
  EXPECT_FALSE(DESC_is_dialog_launching_cb(d, KVUI_ACTIVATE_REASON));

  KVUI_cb_fn_t callback = nullptr;
  void *client = nullptr;
  // Lookup on the item's copy answers the first activate entry's function and client data.
  EXPECT_TRUE(DESC_get_callback_parms(d->callbacks, KVUI_ACTIVATE_REASON, &callback, &client));
  EXPECT_EQ(callback, &on_activate);
  EXPECT_EQ(client, &tag_a);
}

// When two entries share a reason, disabling affects only the first. Lookups stop at that first
// entry, so while it is disabled the lookup fails even though the second entry is enabled.
TEST_F(DescCallbackTest, FirstEntryOfAReasonWinsEvenWhenDisabled) {
  KVUI_cb_list_s list[] = {
      {KVUI_ACTIVATE_REASON, on_activate, &tag_a, 0, 1},
      {KVUI_ACTIVATE_REASON, on_activate_later, &tag_b, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  DESC_add_desc_cbs(&data, 0, list, nullptr);
  KVUI_descriptor_s *d = item(dialog, 0);
  EXPECT_TRUE(DESC_disable_callback(d, KVUI_ACTIVATE_REASON)); // was enabled
  // Answers true only when the entry was enabled; this second call finds it already disabled.
  EXPECT_FALSE(DESC_disable_callback(d, KVUI_ACTIVATE_REASON));

  KVUI_cb_fn_t callback = on_cancel;
  void *client = &tag_a;
  // A failed lookup leaves both outputs as they were.
  EXPECT_FALSE(DESC_get_callback_parms(d->callbacks, KVUI_ACTIVATE_REASON, &callback, &client));
  EXPECT_EQ(callback, &on_cancel); // outputs untouched
  EXPECT_EQ(client, &tag_a);
  EXPECT_FALSE(DESC_is_callback_enabled(d, KVUI_ACTIVATE_REASON));
  EXPECT_EQ(d->callbacks[1].enabled, 1);

  // Like disabling, this answers the entry's earlier state, false here; the lookup below shows the
  // entry is enabled again.
  EXPECT_FALSE(DESC_enable_callback(d, KVUI_ACTIVATE_REASON));
  EXPECT_TRUE(DESC_has_callback(d, KVUI_ACTIVATE_REASON));
  // A null client output is allowed when only the function is wanted.
  EXPECT_TRUE(DESC_get_callback_parms(d->callbacks, KVUI_ACTIVATE_REASON, &callback, nullptr));
  EXPECT_EQ(callback, &on_activate);
}

// A list holding only the terminator still counts one entry, yet no reason is found in it.
// get_callback_parms and is_cancel_callback also accept a null list.
TEST_F(DescCallbackTest, EmptyListAndMissingReasons) {
  const KVUI_cb_list_s empty[] = {{KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  DESC_add_desc_cbs(&data, 2, empty, nullptr);
  KVUI_descriptor_s *d = item(dialog, 2);
  EXPECT_EQ(d->num_callbacks, 1);
  EXPECT_FALSE(DESC_get_callback_parms(d->callbacks, KVUI_VALUE_CHANGED_REASON, nullptr, nullptr));
  EXPECT_FALSE(DESC_disable_callback(d, KVUI_VALUE_CHANGED_REASON));
  EXPECT_FALSE(DESC_has_callback(item(dialog, 1), KVUI_VALUE_CHANGED_REASON)); // no list
  EXPECT_FALSE(DESC_get_callback_parms(nullptr, KVUI_VALUE_CHANGED_REASON, nullptr, nullptr));
  EXPECT_FALSE(DESC_is_cancel_callback(nullptr));
  EXPECT_FALSE(DESC_is_cancel_callback(empty));
}

// On a tool palette, the first activate entry becomes a value-changed entry in the item's copy, so
// a value-changed lookup finds on_activate first. The application's list keeps its activate
// reason.
TEST_F(DescCallbackTest, ToolPaletteTurnsItsFirstActivateIntoValueChanged) {
  const KVUI_cb_list_s list[] = {
      {KVUI_ACTIVATE_REASON, on_activate, nullptr, 0, 1},
      {KVUI_VALUE_CHANGED_REASON, on_value, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  DESC_add_desc_cbs(&data, 1, list, nullptr);
  const KVUI_descriptor_s *d = item(dialog, 1);
  EXPECT_EQ(d->callbacks[0].reason, KVUI_VALUE_CHANGED_REASON);
  EXPECT_EQ(d->callbacks[1].reason, KVUI_VALUE_CHANGED_REASON);
  KVUI_cb_fn_t callback = nullptr;
  EXPECT_TRUE(DESC_get_callback_parms(d->callbacks, KVUI_VALUE_CHANGED_REASON, &callback, nullptr));
  EXPECT_EQ(callback, &on_activate);
  EXPECT_EQ(list[0].reason, KVUI_ACTIVATE_REASON);
}

// With no launching reason listed, activate does not launch. A plain-class dialog given a
// launching reason logs a report, but the launch mark is still set.
TEST_F(DescCallbackTest, LaunchReasonsNeedALaunchingDialog) {
  const KVUI_cb_list_s list[] = {
      {KVUI_ACTIVATE_REASON, on_activate, nullptr, 0, 1},
      {KVUI_CANCEL_REASON, on_cancel, nullptr, 0, 0},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  checking(1);
  const int ignored[2] = {KVUI_NO_LAUNCH_REASON, KVUI_NULL_REASON};
  DESC_add_desc_cbs(&data, 0, list, ignored);
  EXPECT_FALSE(DESC_is_dialog_launching_cb(item(dialog, 0), KVUI_ACTIVATE_REASON));
  // The cancel-reason entry is found in the copied list.
  EXPECT_TRUE(DESC_is_cancel_callback(item(dialog, 0)->callbacks));

  const int plain = open(1);
  build(plain, KVUI_ACTION_BUTTON, "Open");
  DLG_cb_data_s plain_data{DLG_DIALOG_DATA, plain, nullptr};
  const int launching[2] = {KVUI_ACTIVATE_REASON, KVUI_NO_LAUNCH_REASON};
  // Confirms that the report checked below comes from the plain dialog's call and not from the
  // launching dialog's.
  EXPECT_FALSE(logged("can_launch_dialog"));
  DESC_add_desc_cbs(&plain_data, 0, list, launching);
  EXPECT_TRUE(logged("You must set the can_launch_dialog field in the dialog's attribute field."));
  EXPECT_TRUE(DESC_is_dialog_launching_cb(item(plain, 0), KVUI_ACTIVATE_REASON));
}

// A second list replaces the first. The old copy is freed as the new one is made, so the UI block
// count is unchanged, and only the new reasons are found: two plus the terminator.
TEST_F(DescCallbackTest, NewListReplacesAndFreesTheOldCopy) {
  const KVUI_cb_list_s first[] = {
      {KVUI_ACTIVATE_REASON, on_activate, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  const KVUI_cb_list_s second[] = {
      {KVUI_FOCUS_IN_REASON, on_value, nullptr, 0, 1},
      {KVUI_FOCUS_OUT_REASON, on_value, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  DESC_add_desc_cbs(&data, 0, first, nullptr);
  const std::size_t blocks = ui_blocks();
  DESC_add_desc_cbs(&data, 0, second, nullptr);
  EXPECT_EQ(ui_blocks(), blocks);
  EXPECT_EQ(item(dialog, 0)->num_callbacks, 3);
  EXPECT_FALSE(DESC_has_callback(item(dialog, 0), KVUI_ACTIVATE_REASON));
  EXPECT_TRUE(DESC_has_callback(item(dialog, 0), KVUI_FOCUS_OUT_REASON));
}

// A cached dialog is rebuilt with a longer list, and the count change from 2 to 4, terminators
// included, is reported. The item still ends up with a copy of all four entries, so the third
// entry's client data is found.
TEST_F(DescCallbackTest, CachedDialogWithAnotherCountGetsAFittingCopy) {
  checking(1);
  const unsigned id = 44;
  int cached = open({1, id, true});
  build(cached, KVUI_ACTION_BUTTON, "Go");
  DLG_cb_data_s cached_data{DLG_DIALOG_DATA, cached, nullptr};
  const KVUI_cb_list_s one[] = {
      {KVUI_ACTIVATE_REASON, on_activate, nullptr, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  const KVUI_cb_list_s three[] = {
      {KVUI_ACTIVATE_REASON, on_activate, nullptr, 0, 1},
      {KVUI_FOCUS_IN_REASON, on_value, nullptr, 0, 1},
      {KVUI_FOCUS_OUT_REASON, on_value, &tag_b, 0, 1},
      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
  };
  DESC_add_desc_cbs(&cached_data, 0, one, nullptr);
  reopen_cached(cached, id, 1);
  build(cached, KVUI_ACTION_BUTTON, "Go");
  header(cached)->constructing = 1;
  DESC_add_desc_cbs(&cached_data, 0, three, nullptr);
  EXPECT_TRUE(logged("You cannot change the number of callbacks (old 2, new 4) for cached "
                     "dialog (" + std::to_string(cached) + ", dialog_id 44)."));
  EXPECT_EQ(item(cached, 0)->num_callbacks, 4);
  void *client = nullptr;
  EXPECT_TRUE(DESC_get_callback_parms(item(cached, 0)->callbacks, KVUI_FOCUS_OUT_REASON, nullptr,
                                      &client));
  EXPECT_EQ(client, &tag_b);
}

// DESC_set_default_cb_values resets the record apart from its reason. It fills mt type and item
// index 2 from the item and zeroes the integer, string and text. It sets flag_set to 1 and
// flag_cleared to 0, and the values written first show each field is overwritten.
TEST_F(DescCallbackTest, DefaultValueRecord) {
  KVUI_descriptor_s *d = item(dialog, 2);
  KVUI_value_cb_s value;
  value.reason = KVUI_ACTIVATE_REASON;
  value.integer_value = 9;
  value.string_value[0] = 'x';
  value.flag_set = 0;
  DESC_set_default_cb_values(d, &value);
  EXPECT_EQ(value.reason, KVUI_ACTIVATE_REASON);
  EXPECT_EQ(value.mt_type, 7);
  EXPECT_EQ(value.item_index, 2);
  EXPECT_EQ(value.integer_value, 0);
  EXPECT_EQ(value.string_value[0], '\0');
  EXPECT_EQ(value.text_value, nullptr);
  EXPECT_EQ(value.flag_set, 1);
  EXPECT_EQ(value.flag_cleared, 0);
}

} // namespace
