// The live dialogs: the current and top dialog, dialogs found by tile
// dialog, descriptor or identifier, pending responses, pop-up buttons, the
// status-message cache, and the reset and shutdown of the dialog manager.
#include <gtest/gtest.h>

#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include <kvui/dlg_run.h>
#include "dlg_stack_support.h"
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/uicom.h>
#include "headless/headless.h"
#include "kvui/base/test_hooks.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/tiles/tile_internal.h"

namespace {

class ActiveTest : public StackTest {
protected:
  // Defaults give a toolkit-class dialog with two items, no top flag, no identifier and no input
  // field.
  struct open_s {
    int items = 2;
    KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_TOOLKIT;
    bool top = false;
    unsigned id = DLG_NULL_DIALOG_ID;
    bool input_field = false;
  };

  // An active dialog with its items, standing in a tile dialog placed in
  // the current tile.
  int open(const open_s &o) {
    // The header is taken for the identifier and given its descriptors first; the test's fields
    // are written after DLG__init_header_for_reuse, so they are the values the header is left
    // with.
    const int dialog = DLG__take_header_for_id(o.id, false, o.items, 0);
    KVUI_dialog_header_s *h = DLG__ask_header(dialog);
    DESC_alloc_descriptors(h, o.items);
    DLG__init_header_for_reuse(h);
    h->dialog_class = o.dialog_class;
    // Every item slot counts as used, so the descriptors from 0 to items-1 are the dialog's items.
    h->nextAvailable = static_cast<std::int16_t>(o.items);
    h->top = o.top;
    h->input_field = o.input_field;
    // A constructing value of 0 makes the dialog count as fully built.
    h->constructing = 0;
    h->cb_data = DLG_allocate_cb_data();
    // Binding the callback data to the dialog index is what lets DLG_ask_cb_data and the change
    // calls find this dialog.
    DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, nullptr);
    return dialog;
  }

  int open_placed(const open_s &o) {
    // The tile dialog is placed before the dialog is opened and then linked to it, so the area,
    // tile and flashing queries have a tile dialog to work on.
    const placed_s placed = place(TILE_OLD_STYLE, false);
    const int dialog = open(o);
    DLG__set_tile_dialog(dialog, placed.tile_dialog);
    return dialog;
  }
};

// ---- Current and top dialog ----
TEST_F(ActiveTest, ThePersistentDialogInFrontIsNotTheCurrentOne) {
  EXPECT_EQ(DLG_ask_current(), DLG_NULL_DIALOG);
  const int ordinary = open({});
  const int persistent = open({.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT});
  // The persistent dialog opened last stands at the front of the active list, yet the current
  // dialog is still the ordinary one.
  ASSERT_EQ(DLG__ask_list_dialog_at(DLG_ACTIVE_LIST, 0), persistent);
  EXPECT_EQ(DLG_ask_current(), ordinary);
}

TEST_F(ActiveTest, TheTopDialogIsTheFirstWithTheTopFlag) {
  EXPECT_EQ(DLG_find_top(), DLG_NULL_DIALOG);
  const int top = open({.top = true});
  // A later dialog without the flag does not change which dialog is the top one.
  open({});
  EXPECT_EQ(DLG_find_top(), top);

  ERROR_set_checking_level(1);
  const int second_top = open({.top = true});
  // With two flagged dialogs the newest, which stands in front of the list, is returned and the
  // duplicate is logged.
  EXPECT_EQ(DLG_find_top(), second_top);
  EXPECT_TRUE(logged("There are 2 top dialogs in the active list. Only 1 is allowed."));
}

TEST_F(ActiveTest, ActivityOfDialogsAndDescriptors) {
  const int dialog = open({.items = 3});
  EXPECT_TRUE(DLG_is_dialog_active(dialog));
  EXPECT_TRUE(DLG__is_active(dialog));
  EXPECT_FALSE(DLG_is_dialog_active(DLG_NULL_DIALOG));

  KVUI_descriptor_s *descs = DLG__ask_header(dialog)->descriptors;
  // Both the first and the last of the dialog's three descriptors are active, while a descriptor
  // that belongs to no dialog is not.
  EXPECT_TRUE(DLG_is_active_descriptor(&descs[0]));
  EXPECT_TRUE(DLG_is_active_descriptor(&descs[2]));
  KVUI_descriptor_s other{};
  EXPECT_FALSE(DLG_is_active_descriptor(&other));

  DLG__deactivate_to_free(dialog);
  EXPECT_FALSE(DLG_is_dialog_active(dialog));
  // After deactivation the dialog and its descriptors no longer count as active.
  EXPECT_FALSE(DLG_is_active_descriptor(&descs[0]));
}

TEST_F(ActiveTest, DialogsFoundByTileDialogSelectionAndIdentifier) {
  DLG_set_current_to_top();
  const int top = open_placed({.id = 120});
  const TILE_dialog_index_t tile_dialog = DLG_ask_tile_dialog(top);
  EXPECT_EQ(DLG__find_active_tile_dialog(tile_dialog), top);
  EXPECT_EQ(DLG__find_active_tile_dialog_id(tile_dialog), 120u);
  EXPECT_EQ(DLG_ask_tile(top), DLG__ask_stack_entry(0));

  // The marker only serves as a selection pointer to be matched against the dialog's selection
  // data, and a null selection matches no dialog.
  alignas(8) char marker[8];
  auto *selection = reinterpret_cast<KVUI_selection_s *>(marker);
  DLG_set_selection_data(top, selection);
  EXPECT_EQ(DLG__find_active_selection_dialog(selection), top);
  EXPECT_EQ(DLG__find_active_selection_dialog(nullptr), DLG_NULL_DIALOG);

  const int field =
      open({.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT, .id = 7, .input_field = true});
  int found = DLG_NULL_DIALOG;
  // The persistent dialog with identifier 7 is found only when an input field is asked for, and
  // identifier 0 finds nothing.
  EXPECT_TRUE(DLG_ask_persistent_dialog_index(7, true, &found));
  EXPECT_EQ(found, field);
  EXPECT_FALSE(DLG_ask_persistent_dialog_index(7, false, &found));
  EXPECT_FALSE(DLG_ask_persistent_dialog_index(0, true, &found));
}

TEST_F(ActiveTest, TheAreaOfADialog) {
  DLG_set_current_to_top();
  const int top = open_placed({});
  TILE_area_t area = TILE_NO_AREA;
  EXPECT_TRUE(DLG_ask_area(&area, top));
  // An old-style tile dialog placed in the current tile lies in area DA1.
  EXPECT_EQ(area, TILE_AREA_DA1);

  DLG__deactivate_to_free(top);
  // Once deactivated the dialog has no area, and the call logs the index it was sent.
  EXPECT_FALSE(DLG_ask_area(&area, top));
  EXPECT_TRUE(logged("DLG_ask_area sent a non-active dialog (" + std::to_string(top) + ")"));
}

TEST_F(ActiveTest, FlashingHidesAndShowsUnlessKeptHidden) {
  DLG_set_current_to_top();
  const int top = open_placed({});
  const TILE_dialog_index_t tile_dialog = DLG_ask_tile_dialog(top);
  DLG_flash_dialog(top);
  EXPECT_TRUE(shown(tile_dialog));
  // With the widgets unmanaged and the header visibility set to 1, flashing leaves the tile dialog
  // hidden.
  TILE_unmanage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  DLG_set_header_dialog_vis(top, 1);
  DLG_flash_dialog(top);
  EXPECT_FALSE(shown(tile_dialog));
}

TEST_F(ActiveTest, WidthPercentWithoutACustomerDefaultIsAHundred) {
  EXPECT_EQ(DLG_ask_dialog_width_percent(), 100);
  // Without a customer default the width is 100 and nothing about dialogWidthPercent is logged.
  EXPECT_FALSE(logged("dialogWidthPercent"));
}

TEST_F(ActiveTest, PropertyPagesOfALiveDialog) {
  DLG_set_current_to_top();
  TILE_flags_t request;
  request.num_property_pages = 2;
  TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
  // The tile dialog is asked for with two property pages before the dialog is linked to it.
  DLG_ask_next(&tile_dialog, &request);
  const int dialog = open({.items = 0});
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  DLG__set_allocation_attributes(h, "prompt", "caller", 2);
  DLG_set_property_page_number(dialog, 2);
  // Titles are stored by page, so page 1's title is the one asked for through item 2 below.
  h->attributes.property_titles[1] = SM_string_copy("Depth");
  DLG__set_tile_dialog(dialog, tile_dialog);

  // Pages without items are two item numbers apart: page 1 is item 2.
  DLG_set_active_property_page(dialog, 2, 0);
  EXPECT_EQ(seen(tile_dialog).active_page, 1);
  EXPECT_EQ(DLG_ask_active_property_page(dialog), 2);
  EXPECT_STREQ(DLG_ask_property_page_title(dialog, 2), "Depth");
  EXPECT_TRUE(DLG_ask_property_page_sensitivity(dialog, 2));

  // A page's begin item is changed through the tile dialog.
  DLG_change_item_sensitivity(DLG_ask_cb_data(dialog), 2, 0);
  EXPECT_FALSE(DLG_ask_property_page_sensitivity(dialog, 2));
  DLG_change_item_visibility(DLG_ask_cb_data(dialog), 2, 0);
  EXPECT_FALSE(seen(tile_dialog).pages[1].visible);
  DLG_change_item_label(DLG_ask_cb_data(dialog), 2, "Height");
  EXPECT_EQ(seen(tile_dialog).pages[1].label, "Height");

  ERROR_set_checking_level(1);
  // Item 3 does not begin a property page, so the request is logged and the active page stays at
  // 1.
  DLG_set_active_property_page(dialog, 3, 0);
  EXPECT_TRUE(logged("Item index is not MT_BEGIN_PROPERTY_PAGE"));
  EXPECT_EQ(seen(tile_dialog).active_page, 1);

  // A dialog without pages answers nothing.
  const int plain = open({});
  EXPECT_EQ(DLG_ask_active_property_page(plain), -1);
  EXPECT_EQ(DLG_ask_property_page_title(plain, 0), nullptr);
}

// ---- Pending responses ----
using PendingTest = ActiveTest;

TEST_F(PendingTest, OnlyAnItemOfTheTopDialogCanBePending) {
  // Without a top dialog no pending response can be set.
  const int none[2] = {0, 1};
  EXPECT_FALSE(DLG_set_pending_response(none)) << "no top dialog";
  const int top = open({.items = 3, .top = true});
  // The top dialog has items 0 to 2, so -1 and 3 lie outside it and are refused.
  for (int item : {-1, 3}) {
    const int pair[2] = {item, 1};
    EXPECT_FALSE(DLG_set_pending_response(pair)) << item;
  }
  EXPECT_FALSE(DLG_is_pending());

  // An item of another dialog is refused rather than replayed into the top
  // dialog.
  const int other = open({.items = 3});
  // Setting the pending item straight to a descriptor of the newer, non-top dialog must leave
  // nothing pending.
  kvUI__setPendingResponse(4, &DLG__ask_header(other)->descriptors[1]);
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_TRUE(logged("the pending response names an item outside the top dialog"));
  (void)top;
}

TEST_F(PendingTest, APendingResponseCancelsTheRunningDialog) {
  open({.items = 3, .top = true});
  int response = 0;
  bool set = false;
  // The queued call runs inside the modal loop entered below, as if the user picked item 2 of the
  // top dialog while it ran.
  HL_queue_call(
      [&] {
        const int pair[2] = {2, 9};
        set = DLG_set_pending_response(pair);
      },
      "pick an item of the top dialog");
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, &response, nullptr);
  EXPECT_TRUE(set);
  EXPECT_EQ(response, -3) << "the dialog above the top dialog is cancelled";
  EXPECT_TRUE(DLG_is_pending());
  int pair[2] = {0, 0};
  // The pair is kept as given, 2 and 9, for replay once the loop has ended.
  DLG_ask_pending(pair);
  EXPECT_EQ(pair[0], 2);
  EXPECT_EQ(pair[1], 9);
}

TEST_F(PendingTest, PausingAndCancelling) {
  ERROR_set_checking_level(1);
  // Pausing with nothing pending only logs the failed check, and the cancel clears that attempt.
  DLG_set_pending_paused(true);
  EXPECT_TRUE(logged("pending_response[0] != NO_PENDING_RESPONSE"));
  DLG_cancel_pending();

  const int pair[2] = {1, 2};
  DLG_set_pending(pair);
  EXPECT_TRUE(DLG_is_pending());
  DLG_set_pending_paused(true);
  // A paused response counts as not pending until the pause is lifted.
  EXPECT_FALSE(DLG_is_pending());
  // Reading the log once here leaves only what the second pause logs for the check below.
  new_log();
  DLG_set_pending_paused(true);
  EXPECT_NE(new_log().find("(pending_paused == TRUE && pending_paused != pause)"),
            std::string::npos);
  DLG_set_pending_paused(false);
  EXPECT_TRUE(DLG_is_pending());

  DLG_set_pending_paused(true);
  // Cancelling while paused drops the response and lifts the pause as well.
  DLG_cancel_pending();
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_FALSE(DLG_is_pending_paused());
}

TEST_F(PendingTest, LevelChangesForgetThePendingItem) {
  const int pair[2] = {1, 2};
  DLG_set_pending(pair);
  // Setting the current level to the top keeps the response, while continuing from the top drops
  // it.
  DLG_set_current_to_top();
  EXPECT_TRUE(DLG_is_pending()) << "setting the top keeps it";
  DLG_continue_from_top();
  EXPECT_FALSE(DLG_is_pending());
}

// ---- Pop-up buttons ----
using PopupTest = ActiveTest;

TEST_F(PopupTest, KeysAreKeptOnceNewestFirst) {
  const int dialog = open({});
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  DLG_add_popup_list(h, 6100);
  DLG_add_popup_list(h, 6101);
  // Adding a key that is already there changes nothing, so the list holds 6101 then 6100.
  DLG_add_popup_list(h, 6100);
  ASSERT_NE(h->popup_list, nullptr);
  EXPECT_EQ(h->popup_list->key, 6101);
  ASSERT_NE(h->popup_list->next, nullptr);
  EXPECT_EQ(h->popup_list->next->key, 6100);
  EXPECT_EQ(h->popup_list->next->next, nullptr);

  DLG_remove_popup_list(h, 6101);
  EXPECT_EQ(h->popup_list->key, 6100);
  // Removing a key that is not in the list leaves 6100 as the only entry.
  DLG_remove_popup_list(h, 4242);
  EXPECT_EQ(h->popup_list->next, nullptr);
}

TEST_F(PopupTest, TheCurrentDialogShowsItsButtonsUntilItEnds) {
  const int dialog = open({});
  DLG_add_popup_list(DLG__ask_header(dialog), 6100);
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  // The dialog's pop-up button stays hidden on the main menubar until the current dialog's list is
  // shown.
  EXPECT_TRUE(MB_is_button_hidden(menubar, 6100));

  DLG_set_curr_popup_list_vis(true);
  EXPECT_FALSE(MB_is_button_hidden(menubar, 6100));
  EXPECT_TRUE(MB_is_button_available(menubar, 6100));
  DLG_set_curr_popup_list_vis(false);
  EXPECT_TRUE(MB_is_button_hidden(menubar, 6100));

  DLG_set_curr_popup_list_vis(true);
  // Deactivating the dialog while its list is shown both hides the button and makes it
  // unavailable.
  DLG_deactivate_dialog(dialog, false);
  EXPECT_TRUE(MB_is_button_hidden(menubar, 6100));
  EXPECT_FALSE(MB_is_button_available(menubar, 6100));
}

// ---- Status-message cache ----
using MessageCacheTest = ActiveTest;

TEST_F(MessageCacheTest, OnlyTheStatusAreaIsCached) {
  bool not_cached = false;
  // Before any message has been set the answer is null and the cache reports it has no message.
  EXPECT_EQ(DLG_ask_cache_message(1, &not_cached), nullptr) << "never a message yet";
  EXPECT_TRUE(not_cached);

  DLG_set_cache_message(1, "Select a face");
  // The returned text is a copy that the caller frees with SM_free.
  char *text = DLG_ask_cache_message(1, &not_cached);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Select a face");
  EXPECT_FALSE(not_cached);
  SM_free(text);

  DLG_set_cache_message(1, "Select a face or an edge of the body");
  // A later message replaces an earlier one, even a longer one.
  DLG_set_cache_message(1, "Edge");
  text = DLG_ask_cache_message(1, &not_cached);
  EXPECT_STREQ(text, "Edge");
  SM_free(text);

  // Messages for areas 0 and 2 are not cached and leave the message for area 1 as it was.
  DLG_set_cache_message(0, "prompt");
  DLG_set_cache_message(2, "other");
  EXPECT_EQ(DLG_ask_cache_message(0, &not_cached), nullptr);
  EXPECT_TRUE(not_cached);
  text = DLG_ask_cache_message(1, &not_cached);
  EXPECT_STREQ(text, "Edge");
  SM_free(text);

  DLG__clear_cache_message();
  // After clearing, the answer is an empty string rather than null, and it still counts as not
  // cached.
  text = DLG_ask_cache_message(1, &not_cached);
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(not_cached);
  SM_free(text);

  DLG_set_cache_message(1, "again");
  // Setting a null message acts like clearing the cache.
  DLG_set_cache_message(1, nullptr);
  text = DLG_ask_cache_message(1, &not_cached);
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(not_cached);
  SM_free(text);
}

// ---- Reset and shutdown ----
using ManagerTest = ActiveTest;

TEST_F(ManagerTest, ResetDeactivatesAllButPersistentDialogs) {
  DLG_set_current_to_top();
  const int ordinary = open_placed({});
  const int persistent = open({.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT});
  // A callback is set on the ordinary dialog's tile dialog so the test can see that the reset
  // removes it.
  TILE__set_tile_callback(
      DLG_ask_tile_dialog(ordinary), [](TILE_dialog_index_t, void *) { return 1; }, nullptr);
  DLG_reset();
  EXPECT_FALSE(DLG_is_dialog_active(ordinary));
  EXPECT_TRUE(DLG_is_dialog_active(persistent));
  // The reset clears the callback of stack entry 0, the tile where the ordinary dialog was placed.
  EXPECT_EQ(DLG__ask_stack_entry(0)->callback, nullptr);
}

TEST_F(ManagerTest, ShutdownReleasesOnlyInCheckingRuns) {
  DLG_set_current_to_top();
  const int dialog = open_placed({});
  const std::size_t tile_dialogs = HL_tile_dialog_count();

  // At the default checking level the shutdown leaves the tile dialog, the attribute area and the
  // dialog's link all in place.
  DLG_shutdown();
  EXPECT_EQ(HL_tile_dialog_count(), tile_dialogs);
  EXPECT_TRUE(SM_is_valid_area(UICOM_ask_attr_area()));
  EXPECT_NE(DLG_ask_tile_dialog(dialog), TILE_NULL_DIALOG_INDEX);

  ERROR_set_checking_level(1);
  // With checking on, the shutdown frees the placed tile dialog and the attribute area.
  DLG_shutdown();
  EXPECT_EQ(HL_tile_dialog_count(), tile_dialogs - 1);
  EXPECT_FALSE(SM_is_valid_area(UICOM_ask_attr_area()));
  // Nothing is deactivated after the shutdown.
  DLG_deactivate_dialog(dialog, false);
  EXPECT_TRUE(DLG_is_dialog_active(dialog));
}

} // namespace
