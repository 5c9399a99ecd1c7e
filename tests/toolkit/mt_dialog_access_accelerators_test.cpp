// Keyboard accelerators of a running dialog: the tables in its header, and a
// key the user presses reaching the dialog's accelerator handler.
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "mt_item_access_fixture.h"

namespace {

// Fixture whose three items are addressed by index in every test: 0 is the toggle bound to flag, 1
// the action button, 2 the label.
class AcceleratorTest : public RuntimeTest {
protected:
  // The Flag toggle writes here; the tests check what the toggle shows through widget(0).value.
  int flag = 0;
  int accelerator_calls = 0;
  int last_id = -2;

  // 0 Flag, 1 Go, 2 Note
  std::vector<MT_item_s> items() {
    // The order matters: the accelerator tests pass 0 and 1 as the items that take accelerators, 2
    // as the label that refuses them, and 9 as an index past the end.
    std::vector<MT_item_s> list{mt_item(MT_TOGGLE_BUTTON, "Flag", &flag),
                                mt_item(MT_ACTION_BUTTON, "Go"), mt_item(MT_LABEL, "Note")};
    return list;
  }

  // The header pointer is dereferenced as returned, so h must be the handle of the dialog that is
  // running.
  static KVUI_dialog_header_s &header(DLG_cb_data_s *h) { return *DLG_ask_cb_data_header(h); }

  // The user presses a key with modifiers: the windowing layer hands it to
  // the accelerator handler of the running dialog.
  static bool press(DLG_cb_data_s *h, char mnemonic, int key, unsigned modifiers) {
    UICOM_accelerator_data_s pressed{};
    // The record starts from what DLG_init_accelerator_data gives it, and only the mnemonic, key
    // and modifiers are set, so the handler matches on those three. Its result is true when a
    // record matched and acted, and false when none did or accelerators were suspended.
    DLG_init_accelerator_data(&pressed, -1);
    pressed.text[0] = mnemonic;
    pressed.key = key;
    pressed.modifiers = modifiers;
    return DLG__accelerator_handler(&pressed, h->index);
  }
};

TEST_F(AcceleratorTest, SameAcceleratorTwiceIsOneRecord) {
  run(items(), {[&](DLG_cb_data_s *h) {
        const int first = MT_add_dialog_accelerator(h, "&Apply", 0, 4);
        EXPECT_EQ(first, 0);
        // The mnemonic compares without regard to case, so &apply with the same modifiers finds
        // the record of &Apply: id 0 comes back and the count stays 1.
        EXPECT_EQ(MT_add_dialog_accelerator(h, "&apply", 0, 4), first);
        EXPECT_EQ(header(h).dialog_accel_count, 1);
        // Other modifiers, or a key, make other accelerators.
        EXPECT_EQ(MT_add_dialog_accelerator(h, "&Apply", 0, 1), 1);
        // A null text with key 65 is a key-only accelerator; adding it again returns the same id
        // 2.
        EXPECT_EQ(MT_add_dialog_accelerator(h, nullptr, 65, 4), 2);
        EXPECT_EQ(MT_add_dialog_accelerator(h, nullptr, 65, 4), 2);
        EXPECT_EQ(header(h).dialog_accel_count, 3);
        // Neither a mnemonic nor a key: nothing is added.
        EXPECT_EQ(MT_add_dialog_accelerator(h, "Apply", 0, 0), -1);
        EXPECT_EQ(MT_add_dialog_accelerator(h, nullptr, 0, 0), -1);
        EXPECT_EQ(header(h).dialog_accel_count, 3);
      }});
}

TEST_F(AcceleratorTest, RemovingTheLastAcceleratorFreesTheTable) {
  run(items(), {[&](DLG_cb_data_s *h) {
        const int a = MT_add_dialog_accelerator(h, "&A", 0, 0);
        const int b = MT_add_dialog_accelerator(h, "&B", 0, 0);
        // Removal keeps the slot: the count stays 2, and the next add fills that slot instead of
        // growing the table.
        EXPECT_TRUE(MT_remove_dialog_accelerator(h, a));
        EXPECT_EQ(header(h).dialog_accel_count, 2) << "the record stays for reuse";
        // A reused record gets an id no other record of the table has.
        const int c = MT_add_dialog_accelerator(h, "&C", 0, 0);
        EXPECT_NE(c, b);
        EXPECT_NE(c, -1);
        EXPECT_EQ(header(h).dialog_accel_count, 2);
        EXPECT_TRUE(MT_remove_dialog_accelerator(h, b));
        EXPECT_TRUE(MT_remove_dialog_accelerator(h, c));
        // Once no record is live the table itself goes: the count is 0 and the array is null.
        EXPECT_EQ(header(h).dialog_accel_count, 0);
        EXPECT_EQ(header(h).dialog_accels, nullptr);
        EXPECT_EQ(MT_add_dialog_accelerator(h, "&D", 0, 0), 0) << "a new table starts at 0";

        // Ids never issued, such as 7 or -1, are refused with false.
        EXPECT_FALSE(MT_remove_dialog_accelerator(h, 7));
        EXPECT_FALSE(MT_remove_dialog_accelerator(h, -1));
        // The checking level is raised only around the call whose message the check after run
        // expects.
        ERROR_set_checking_level(1);
        EXPECT_FALSE(MT_remove_item_accelerator(h, 0, 3));
        ERROR_set_checking_level(0);
      }});
  EXPECT_TRUE(logged("Invalid id for item accelerator.  Cannot locate accelerator."));
}

TEST_F(AcceleratorTest, ItemAcceleratorsServeTogglesAndButtonsOnly) {
  run(items(), {[&](DLG_cb_data_s *h) {
        // Item accelerators are numbered in their own table: 0 for the toggle's mnemonic and 1 for
        // the key-only accelerator (key 71) on the action button.
        EXPECT_EQ(MT_add_item_accelerator(h, 0, "&Flag", 0, 0), 0);
        EXPECT_EQ(MT_add_item_accelerator(h, 1, nullptr, 71, 0), 1);
        ERROR_set_checking_level(1);
        // A label is neither a toggle nor a push button, and index 9 lies past the three items:
        // both return -1, so the count stays 2.
        EXPECT_EQ(MT_add_item_accelerator(h, 2, "&Note", 0, 0), -1);
        EXPECT_EQ(MT_add_item_accelerator(h, 9, "&X", 0, 0), -1);
        ERROR_set_checking_level(0);
        EXPECT_EQ(header(h).item_accel_count, 2);
        EXPECT_EQ(MT_add_dialog_accelerator(nullptr, "&Z", 0, 0), -1);
      }});
  EXPECT_TRUE(logged("Invalid descriptor type.  Valid types are Toggle and Push buttton"));
  EXPECT_TRUE(logged("Invalid descriptor.  Cannot locate item from mt index 9"));
  EXPECT_TRUE(logged("dialog_data is NULL."));
}

TEST_F(AcceleratorTest, PressedKeyFlipsTheToggleUnlessSuspended) {
  run(items(), {[&](DLG_cb_data_s *h) {
        ASSERT_EQ(MT_add_item_accelerator(h, 0, "&Flag", 0, 2), 0);
        // Mnemonic 'F' with modifiers 2 matches the &Flag record, so the handler flips the toggle
        // from 0 to 1.
        EXPECT_TRUE(press(h, 'F', 0, 2));
        EXPECT_EQ(widget(0).value, "1");

        MT_suspend_accelerators(h, DLG_NO_ITEM_ACCELERATORS);
        EXPECT_FALSE(press(h, 'F', 0, 2));
        EXPECT_EQ(widget(0).value, "1");
        MT_resume_accelerators(h, DLG_NO_ITEM_ACCELERATORS);
        EXPECT_TRUE(press(h, 'F', 0, 2));
        EXPECT_EQ(widget(0).value, "0");

        // Modifiers 0 differ from the record's 2, so nothing matches and the toggle keeps 0.
        EXPECT_FALSE(press(h, 'F', 0, 0)) << "other modifiers";
        EXPECT_EQ(widget(0).value, "0");
        EXPECT_EQ(header(h).accel_flags, 0);
        MT_suspend_accelerators(h, 0xFF);
        // Suspending with 0xFF leaves only the two suspend bits set in accel_flags.
        EXPECT_EQ(header(h).accel_flags, DLG_NO_ITEM_ACCELERATORS | DLG_NO_DIALOG_ACCELERATORS);
      }});
}

} // namespace
