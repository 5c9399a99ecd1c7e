// The dialog stack: level changes checked against the transition table,
// placement of dialogs in their tiles, popping, dismissing, coaxing back and
// resetting, seen through the stack's queries and the headless tile
// dialogs.
#include <gtest/gtest.h>

#include "dlg_stack_support.h"
#include <kvui/evt.h>
#include "headless/headless.h"
#include "kvui/base/test_hooks.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/tiles/tile_internal.h"

namespace {

// Log text that marks a level change outside the transition table; the table test expects it
// exactly for the forbidden moves.
constexpr const char *kForbidden = "Proceeding Dialog Manager to an UNKNOWN state";

// set_special_recorder counts its calls and keeps its last argument, so the tests can see how
// DLG_begin_confirm_selection and DLG_end_confirm_selection use the callback they are given.
int g_set_special_calls = 0;
int g_set_special_last = -1;
void set_special_recorder(int on) {
  ++g_set_special_calls;
  g_set_special_last = on;
}

class StackLevels : public StackTest {
protected:
  // Brings the stack to a top entry of type `from` (-1: empty), each level
  // holding a running dialog.
  void build_to(TILE_index_t from) {
    // Makes the top level current first; for TILE_null_tile it stops here, before any entry has
    // been placed.
    DLG_set_current_to_top();
    if (from == TILE_null_tile)
      return;
    // First, a running dialog is placed at the top level. Unless the target is TILE_top, the level
    // request follows and a second running dialog is placed in the new level.
    place();
    switch (from) {
    case TILE_top: return;
    case TILE_beneath_top: DLG_continue_from_top(); break;
    case TILE_special_function: DLG_begin_special(); break;
    case TILE_extra_special: DLG_begin_extra_special(); break;
    case TILE_confirm_sel: DLG_begin_confirm_selection(set_special_recorder); break;
    case TILE_debug: DLG_begin_debug(); break;
    // FAIL returns only from this helper; the calling test goes on and then fails at its own
    // checks.
    default: FAIL() << "no such level " << from;
    }
    place();
  }

  // Maps each target level to the call that enters it; TILE_top has no request, as the table
  // comment below explains.
  static void request(TILE_index_t to) {
    switch (to) {
    case TILE_beneath_top: DLG_continue_from_top(); break;
    case TILE_special_function: DLG_begin_special(); break;
    case TILE_extra_special: DLG_begin_extra_special(); break;
    case TILE_confirm_sel: DLG_begin_confirm_selection(set_special_recorder); break;
    case TILE_persistent: DLG_set_persistent(); break;
    case TILE_debug: DLG_begin_debug(); break;
    default: FAIL() << "no request for " << to;
    }
  }
};

// Each of the 7 rows is tried against all 6 columns, 42 changes in all. For example, from
// TILE_special_function the moves to beneath-top and to special must log kForbidden, while
// extra-special, confirm, persistent and debug must not.
TEST_F(StackLevels, EveryLevelChangeIsCheckedAgainstTheTransitionTable) {
  // Allowed moves from each top entry (the top column is reached only
  // through DLG_set_top, which empties the levels first).
  const struct {
    TILE_index_t from;
    bool beneath, special, extra, confirm, persistent, debug;
  } rows[] = {
      {TILE_null_tile, true, true, true, true, true, true},
      {TILE_top, true, true, true, true, true, true},
      {TILE_beneath_top, true, true, true, true, true, true},
      {TILE_special_function, false, false, true, true, true, true},
      {TILE_extra_special, false, false, false, true, true, true},
      {TILE_confirm_sel, false, false, false, false, true, true},
      {TILE_debug, false, false, false, false, true, false},
  };
  for (const auto &row : rows) {
    const std::pair<TILE_index_t, bool> columns[] = {
        {TILE_beneath_top, row.beneath},   {TILE_special_function, row.special},
        {TILE_extra_special, row.extra},   {TILE_confirm_sel, row.confirm},
        {TILE_persistent, row.persistent}, {TILE_debug, row.debug}};
    for (const auto &[to, allowed] : columns) {
      // The stack is rebuilt before every change, so each column starts from the same top entry.
      build_to(row.from);
      // An empty stack reports position -1, and entry_type gives TILE_null_tile for a missing
      // entry, so the null row checks out too.
      ASSERT_EQ(entry_type(DLG__ask_stack_position()), row.from);
      // Moves past everything logged so far, so the next new_log holds only what `request` logged.
      new_log();
      request(to);
      const bool reported = new_log().find(kForbidden) != std::string::npos;
      EXPECT_EQ(reported, !allowed) << "from " << row.from << " to " << to;
      // Reported or not, the change is made.
      EXPECT_EQ(DLG_ask_current_tile(), to) << "from " << row.from << " to " << to;
      EXPECT_EQ(DLG__ask_current_owner(), TILE_kv_owned);
    }
  }
}

// Each request is followed by a placement. Four levels fit the first 4 entries; the fifth, at
// position 4, finds the entry count doubled to 8.
TEST_F(StackLevels, LevelsPushAndEndInOrderGrowingTheStackByFour) {
  build_to(TILE_top);
  DLG_continue_from_top();
  place();
  DLG_begin_special();
  place();
  DLG_begin_extra_special();
  place();
  EXPECT_EQ(DLG__ask_stack_num_entries(), 4);
  DLG_begin_confirm_selection(set_special_recorder);
  place();
  EXPECT_EQ(DLG__ask_stack_position(), 4);
  EXPECT_EQ(DLG__ask_stack_num_entries(), 8);
  // Relies on TILE_top through TILE_confirm_sel being 0 to 4 in order, as entry i holds the level
  // with value i.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(entry_type(i), static_cast<TILE_index_t>(i));

  // Levels are ended in reverse order; DLG_end_exception ends the beneath-top level and brings the
  // current tile back to TILE_top.
  DLG_end_confirm_selection(set_special_recorder);
  EXPECT_EQ(DLG_ask_current_tile(), TILE_extra_special);
  DLG_end_extra_special();
  DLG_end_special();
  DLG_end_exception();
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  // Ending a level that is not on top pops nothing.
  DLG_end_special();
  // Ending special with only the top entry left must leave position 0 unchanged.
  EXPECT_EQ(DLG__ask_stack_position(), 0);
}

// From beneath-top, beginning confirm-selection calls the recorder with 0 and ending it calls it
// with 1. Over a special-function level, neither call reaches the recorder.
TEST_F(StackLevels, ConfirmSelectionTellsTheSelectionOutsideSpecialLevels) {
  build_to(TILE_beneath_top);
  g_set_special_calls = 0;
  DLG_begin_confirm_selection(set_special_recorder);
  EXPECT_EQ(g_set_special_calls, 1);
  EXPECT_EQ(g_set_special_last, 0);
  place();
  DLG_end_confirm_selection(set_special_recorder);
  EXPECT_EQ(g_set_special_calls, 2);
  EXPECT_EQ(g_set_special_last, 1);

  // Over a special-function level it keeps quiet both ways.
  build_to(TILE_special_function);
  // The count is reset after build_to, which over a special level does not call the recorder.
  g_set_special_calls = 0;
  DLG_begin_confirm_selection(set_special_recorder);
  place();
  DLG_end_confirm_selection(set_special_recorder);
  EXPECT_EQ(g_set_special_calls, 0);
}

// The DA2 dialog sits at entry 1. A special level placed over it hides it, and ending special
// shows it again and hides the special dialog. With a response pending, ending special leaves it
// hidden.
TEST_F(StackLevels, EndingALevelShowsTheLevelBeneathAgain) {
  build_to(TILE_beneath_top);
  const TILE_dialog_index_t da2 = DLG__ask_stack_entry(1)->tile_dialog;
  DLG_begin_special();
  const placed_s special = place();
  EXPECT_FALSE(shown(da2)) << "covered by the special level";
  DLG_end_special();
  EXPECT_TRUE(shown(da2));
  EXPECT_FALSE(shown(special.tile_dialog));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top);

  // Not while a response is pending for the top dialog.
  DLG_begin_special();
  place();
  const int pair[2] = {0, 7};
  DLG_set_pending(pair);
  DLG_end_special();
  EXPECT_FALSE(shown(da2));
}

// DLG_begin_exception enters the beneath-top level, like DLG_continue_from_top. Its end hides the
// DA2 dialog and clears the DA2 report.
TEST_F(StackLevels, ExceptionLevelsAndTheirEnd) {
  build_to(TILE_top);
  DLG_begin_exception();
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top);
  const placed_s da2 = place();
  EXPECT_TRUE(DLG_ask_thread_if_da2());
  EXPECT_TRUE(DLG_is_da2_active());
  DLG_end_exception();
  EXPECT_FALSE(shown(da2.tile_dialog));
  EXPECT_FALSE(DLG_ask_thread_if_da2());
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
}

// No event-loop context of the session hands the DA2 level back to a user
// function when a special level ends: a loop of an unknown context 5 leaves
// the current tile to the stack.
TEST_F(StackLevels, AnUnknownLoopContextDoesNotHandBackTheDA2Level) {
  build_to(TILE_top);
  DLG_begin_special();
  place();
  int response = 0;
  // Runs inside the loop below: it ends the special level, then sets a return value so the loop
  // returns.
  HL_queue_call(
      [] {
        DLG_end_special();
        EVT_loop_set_return_value(1);
      },
      "end special in context 5");
  EVT_loop_enter(static_cast<EVT_event_context_t>(5), nullptr, nullptr, &response, nullptr);
  // The current tile is the one the stack gives after special ends over the top entry, with the
  // stack as owner.
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_EQ(DLG__ask_current_owner(), TILE_kv_owned);
}

// DLG_set_top goes back to position 0, keeping the top entry shown and hiding the DA2 and special
// dialogs, without logging kForbidden.
TEST_F(StackLevels, SetTopKeepsATopEntryAndHidesEveryOtherLevel) {
  build_to(TILE_top);
  const TILE_dialog_index_t top = DLG__ask_stack_entry(0)->tile_dialog;
  DLG_continue_from_top();
  const placed_s da2 = place();
  DLG_begin_special();
  const placed_s special = place();
  DLG_set_top();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_EQ(DLG_ask_top_dialog(), top);
  EXPECT_FALSE(shown(da2.tile_dialog));
  EXPECT_FALSE(shown(special.tile_dialog));
  EXPECT_TRUE(shown(top));
  EXPECT_FALSE(logged(kForbidden));

  // A stack whose first entry is no top tile is emptied.
  DLG_reset_thread();
  // After DLG_reset_thread empties the stack, the beneath-top dialog lands in entry 0, so the
  // stack has no top entry.
  DLG_continue_from_top();
  const placed_s lone = place();
  ASSERT_EQ(entry_type(0), TILE_beneath_top);
  DLG_set_top();
  EXPECT_TRUE(DLG_is_stack_empty());
  EXPECT_FALSE(shown(lone.tile_dialog));
  EXPECT_EQ(DLG_ask_top_dialog(), TILE_NULL_DIALOG_INDEX);
}

// Placing a persistent dialog pushes no level: the position stays 1 and its tile dialog records
// TILE_persistent as the requested tile. Unsetting persistent gives the current tile back to
// beneath-top.
TEST_F(StackLevels, PersistentDialogsLeaveTheStackAlone) {
  build_to(TILE_beneath_top);
  DLG_set_persistent();
  const placed_s persistent = place();
  EXPECT_NE(persistent.tile_dialog, TILE_NULL_DIALOG_INDEX);
  EXPECT_EQ(DLG__ask_stack_position(), 1);
  EXPECT_EQ(seen(persistent.tile_dialog).request.tile, TILE_persistent);
  DLG_unset_persistent();
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top);
}

// ---- Placement ----
using Placement = StackTest;

// The first dialog ends cached, so the next placement takes over its level: `replaced` names the
// first tile dialog, the position stays 1, and the first is hidden.
TEST_F(Placement, AFinishedOldStyleDialogGivesItsLevelToTheNext) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  const placed_s first = place();
  finish(first);
  const placed_s second = place();
  EXPECT_EQ(second.replaced, first.tile_dialog);
  EXPECT_EQ(DLG__ask_stack_position(), 1);
  EXPECT_EQ(DLG__ask_stack_entry(1)->tile_dialog, second.tile_dialog);
  EXPECT_FALSE(shown(first.tile_dialog));

  // A finished dialog whose tile dialog went with it gives its level too.
  finish(second, false);
  // The ended dialog freed its tile dialog, so nothing is reported as replaced, yet the level is
  // still reused.
  const placed_s third = place();
  EXPECT_EQ(third.replaced, TILE_NULL_DIALOG_INDEX);
  EXPECT_EQ(DLG__ask_stack_position(), 1);
}

// A dialog placed while the first still runs pushes level 2, hides the first and records it as the
// prior tile dialog. With the DA2 visibility flag set, the covered dialog stays shown but
// insensitive.
TEST_F(Placement, ARunningDialogIsCoveredByANewLevel) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  const placed_s first = place();
  const placed_s second = place();
  EXPECT_EQ(second.replaced, TILE_NULL_DIALOG_INDEX);
  EXPECT_EQ(DLG__ask_stack_position(), 2);
  EXPECT_FALSE(shown(first.tile_dialog));
  EXPECT_EQ(DLG_ask_prior_tile_dialog(second.tile_dialog), first.tile_dialog);

  // With the DA2 visibility flag the covered dialog stays shown, insensitive.
  DLG_set_da2_vis(true);
  const placed_s third = place();
  EXPECT_TRUE(shown(second.tile_dialog));
  EXPECT_FALSE(sensitive(second.tile_dialog));
  EXPECT_TRUE(shown(third.tile_dialog));
}

TEST_F(Placement, ADialogShownAgainInItsOwnTileDialogKeepsItsLevel) {
  DLG_set_current_to_top();
  // Placed without a running dialog, so only the tile dialog exists.
  const placed_s top = place(TILE_OLD_STYLE, false);
  TILE_flags_t request;
  TILE_dialog_index_t own = top.tile_dialog;
  // Asking for a placement with the dialog's own tile dialog returns that same index and pushes
  // nothing.
  EXPECT_EQ(DLG_ask_next(&own, &request), top.tile_dialog);
  EXPECT_EQ(own, top.tile_dialog);
  EXPECT_EQ(DLG__ask_stack_position(), 0);
}

// A new-style dialog at level 1 leaves the top dialog shown. An old-style dialog placed over it
// pushes level 2 and hides it.
TEST_F(Placement, NewStyleDialogsOverTheTopLevel) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_continue_from_top();
  const placed_s launching = place(TILE_NEW_MT);
  EXPECT_EQ(DLG__ask_stack_position(), 1);
  EXPECT_TRUE(shown(top.tile_dialog)) << "a top level is not detached by a new level";
  // An old-style dialog over a new-style level opens a level of its own.
  const placed_s old_style = place();
  EXPECT_EQ(DLG__ask_stack_position(), 2);
  EXPECT_FALSE(shown(launching.tile_dialog));
  EXPECT_EQ(DLG__ask_stack_entry(2)->tile_dialog, old_style.tile_dialog);
}

TEST_F(Placement, PlacingWithoutALevelOrForAUserFunctionIsReported) {
  // At checking level 1, placing before any level is current logs that a dialog cannot come up
  // this way.
  ERROR_set_checking_level(1);
  place();
  EXPECT_TRUE(logged("It is illegal to bring up a dialog in this manner."));

  DLG_set_current_to_top();
  place();
  // After DLG_begin_user_exit the owner is TILE_qjun_ready, and a placement for it logs the
  // standards message.
  EXPECT_TRUE(DLG_begin_user_exit(0));
  EXPECT_EQ(DLG__ask_current_owner(), TILE_qjun_ready);
  place();
  EXPECT_TRUE(logged("QJUN/QUILN dialog does not meet standards"));
}

// DLG_will_manage_dialog answers false only when the third argument is true, both indices name the
// same tile dialog, and that tile dialog is still managed; after unmanaging it, the answer is
// true.
TEST_F(Placement, WillManageUnlessACachedDialogIsAlreadyShownInPlace) {
  DLG_set_current_to_top();
  const placed_s top = place();
  EXPECT_FALSE(DLG_will_manage_dialog(top.tile_dialog, top.tile_dialog, true));
  EXPECT_TRUE(DLG_will_manage_dialog(top.tile_dialog, top.tile_dialog, false));
  EXPECT_TRUE(DLG_will_manage_dialog(top.tile_dialog, TILE_NULL_DIALOG_INDEX, true));
  TILE_unmanage_widgets(top.tile_dialog, TILE_WIDGETS_WHOLE);
  EXPECT_TRUE(DLG_will_manage_dialog(top.tile_dialog, top.tile_dialog, true));
}

// ---- Popping, dismissing, managing ----
using Levels = StackTest;

// Popping when only the top entry is left changes nothing and keeps it shown.
TEST_F(Levels, PopLeavesALoneTopEntryAlone) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_pop_dialog_stack();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_TRUE(shown(top.tile_dialog));
}

// Popping hides a mapped old-style DA2 dialog and returns to position 0, while the current tile
// stays beneath-top. A new-style level is not popped: position 1 and its dialog remain, with owner
// TILE_qjun_ready.
TEST_F(Levels, PopHidesAShownOldStyleLevelAndKeepsANewStyleOne) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  const placed_s da2 = place();
  TILE__set_dialog_mapped(da2.tile_dialog, true); // the layer has it on screen
  DLG_pop_dialog_stack();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_FALSE(shown(da2.tile_dialog));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top) << "never back to the top by a pop";

  const placed_s launching = place(TILE_NEW_MT);
  DLG_pop_dialog_stack();
  EXPECT_EQ(DLG__ask_stack_position(), 1);
  EXPECT_EQ(DLG__ask_current_owner(), TILE_qjun_ready);
  EXPECT_TRUE(shown(launching.tile_dialog));
}

// DLG_dismiss_if_dead_da2 leaves a running DA2 dialog alone. Once that dialog has ended, the call
// pops its level and hides it; with only the stranded top dialog left, a further call changes
// nothing.
TEST_F(Levels, ADeadDA2DialogIsDismissedButARunningOneStays) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_continue_from_top();
  const placed_s da2 = place();
  DLG_dismiss_if_dead_da2();
  EXPECT_EQ(DLG__ask_stack_position(), 1);
  finish(da2);
  DLG_dismiss_if_dead_da2();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_FALSE(shown(da2.tile_dialog));
  // The stranded top dialog keeps its level.
  DLG_dismiss_if_dead_da2();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_TRUE(shown(top.tile_dialog));
}

// A dialog that was not cached frees its tile dialog when it ends; its DA2
// level must go all the same, or the stack answers that DA2 is in use.
TEST_F(Levels, ADeadDA2DialogThatFreedItsTileDialogIsDismissedToo) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  const placed_s da2 = place();
  // While the DA2 dialog runs, the stack reports DA2 as in use.
  EXPECT_TRUE(DLG_ask_thread_if_da2());
  finish(da2, false);
  DLG_dismiss_if_dead_da2();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_FALSE(DLG_is_da2_active());
  EXPECT_FALSE(DLG_ask_thread_if_da2());
}

// Unmanaging a new-style level pops it and hides its dialog; the current tile stays beneath-top
// and the top dialog stays shown.
TEST_F(Levels, UnmanagingANewStyleLevelEndsItButKeepsItsTile) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_continue_from_top();
  const placed_s launching = place(TILE_NEW_MT);
  DLG_unmanage_current_tile();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_FALSE(shown(launching.tile_dialog));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top);
  EXPECT_TRUE(shown(top.tile_dialog));
}

// A DA2 dialog whose widgets were unmanaged is shown again by managing the current tile.
TEST_F(Levels, ManagingTheCurrentTileShowsItsDialogAgain) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  const placed_s da2 = place();
  TILE_unmanage_widgets(da2.tile_dialog, TILE_WIDGETS_WHOLE);
  DLG_manage_current_tile();
  EXPECT_TRUE(shown(da2.tile_dialog));
}

// DLG_begin_user_exit prepares the DA2 level for a user function. Releasing it before it is
// claimed fails; after the claim, the placed dialog is user-owned. Releasing leaves DA2 inactive,
// dismissing hides it and pops to 0, and ending the user exit makes TILE_top current.
TEST_F(Levels, AUserFunctionOwnsTheDA2LevelUntilItIsDismissed) {
  DLG_set_current_to_top();
  place();
  EXPECT_TRUE(DLG_begin_user_exit(0));
  EXPECT_FALSE(DLG_set_qj_dialog(false, TILE_qjun_owned)) << "not its owner yet";
  EXPECT_TRUE(DLG_set_qj_dialog(true, TILE_qjun_owned));
  const placed_s user = place();
  EXPECT_EQ(DLG_is_qj_dialog(), TILE_qjun_owned);
  EXPECT_TRUE(DLG_is_da2_active());

  EXPECT_TRUE(DLG_set_qj_dialog(false, TILE_qjun_owned));
  EXPECT_FALSE(DLG_is_da2_active()) << "handed back, waiting for the next dialog";
  EXPECT_TRUE(DLG_dismiss_da2_dialog());
  EXPECT_FALSE(shown(user.tile_dialog));
  EXPECT_EQ(DLG__ask_stack_position(), 0);

  DLG_end_user_exit(true, true);
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
}

// Ownership reported per level: none with no level or at the top, the session's own at special and
// debug. Placing the debug level over special also logs the tile-state message.
TEST_F(Levels, OwnershipOfEachKindOfLevel) {
  EXPECT_EQ(DLG_is_qj_dialog(), TILE_no_da2);
  DLG_set_current_to_top();
  place();
  EXPECT_EQ(DLG_is_qj_dialog(), TILE_no_da2);
  DLG_begin_special();
  place();
  EXPECT_EQ(DLG_is_qj_dialog(), TILE_kv_owned);
  DLG_begin_debug();
  place();
  EXPECT_EQ(DLG_is_qj_dialog(), TILE_kv_owned);
  EXPECT_TRUE(logged("Invalid tile state 6"));
}

// ---- Coaxing back to the top dialog ----
using CoaxBack = StackTest;

// With nothing pending, DLG_coax_back returns 0 and leaves the response array untouched.
TEST_F(CoaxBack, WithoutAPendingResponseNothingHappens) {
  DLG_set_current_to_top();
  place();
  int response[2] = {11, 12};
  EXPECT_EQ(DLG_coax_back(response), 0);
  EXPECT_EQ(response[0], 11);
}

// Below the top, DLG_coax_back returns 1 and writes -3 as the navigation, but keeps the pending
// pair for the top dialog.
TEST_F(CoaxBack, BeneathTheTopTheDialogIsCancelled) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  place();
  const int pair[2] = {3, 42};
  DLG_set_pending(pair);
  int response[2] = {0, 0};
  EXPECT_EQ(DLG_coax_back(response), 1);
  EXPECT_EQ(response[0], -3);
  EXPECT_TRUE(DLG_is_pending()) << "kept for the top dialog";
}

// Once the levels are unwound to the top, the pending pair is written out as given, cleared, the
// DA2 level is popped and hidden, and a second call returns 0.
TEST_F(CoaxBack, AtTheTopThePendingPairIsHandedOver) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_continue_from_top();
  const placed_s da2 = place();
  DLG_begin_special();
  place();
  const int pair[2] = {3, 42};
  DLG_set_pending(pair);
  // The Cancel unwinds the levels above the top dialog.
  DLG_end_special();
  DLG_end_exception();
  ASSERT_EQ(DLG_ask_current_tile(), TILE_top);
  int response[2] = {0, 0};
  EXPECT_EQ(DLG_coax_back(response), 1);
  EXPECT_EQ(response[0], 3);
  EXPECT_EQ(response[1], 42);
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_TRUE(shown(top.tile_dialog));
  EXPECT_FALSE(shown(da2.tile_dialog));
  EXPECT_EQ(DLG_coax_back(response), 0) << "replayed once";
}

// A paused pending pair does not count as pending, yet it is coaxed back both below the top (-3)
// and at the top (the pair itself).
TEST_F(CoaxBack, APausedResponseIsCoaxedBackToo) {
  DLG_set_current_to_top();
  place();
  DLG_continue_from_top();
  place();
  const int pair[2] = {1, 5};
  DLG_set_pending(pair);
  DLG_set_pending_paused(true);
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_TRUE(DLG_is_pending_paused());
  int response[2] = {0, 0};
  // The current tile is refreshed from the beneath-top entry: not at the top
  // yet, so the dialog there is cancelled.
  EXPECT_EQ(DLG_coax_back(response), 1);
  EXPECT_EQ(response[0], -3);
  DLG_end_exception();
  EXPECT_EQ(DLG_coax_back(response), 1);
  EXPECT_EQ(response[0], 1);
  EXPECT_EQ(response[1], 5);
}

// On an empty stack the call returns 1 but pushes no level, so the next placement becomes the top
// entry at position 0.
TEST_F(CoaxBack, OnAnEmptyStackNoNullLevelBecomesTheTop) {
  DLG_set_current_to_top();
  const int pair[2] = {0, 1};
  DLG_set_pending(pair);
  int response[2] = {0, 0};
  EXPECT_EQ(DLG_coax_back(response), 1);
  EXPECT_TRUE(DLG_is_stack_empty());
  const placed_s top = place();
  EXPECT_EQ(DLG__ask_stack_position(), 0);
  EXPECT_EQ(DLG_ask_top_dialog(), top.tile_dialog);
}

// ---- Reset ----
using StackReset = StackTest;

// A manager reset empties the stack, clears the current tile, hides every level and clears the
// pending pair. It also makes the top dialog sensitive again, placing it once more, which adds one
// to its placement count.
TEST_F(StackReset, ManagerResetHidesEveryLevelAndEmptiesTheStack) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_set_da1_sensitivity(false);
  DLG_continue_from_top();
  const placed_s da2 = place();
  const int pair[2] = {0, 1};
  DLG_set_pending(pair);
  const int placements = seen(top.tile_dialog).placement_count;
  DLG_manager_reset();
  EXPECT_TRUE(DLG_is_stack_empty());
  EXPECT_EQ(DLG_ask_current_tile(), TILE_null_tile);
  EXPECT_FALSE(shown(top.tile_dialog));
  EXPECT_FALSE(shown(da2.tile_dialog));
  EXPECT_TRUE(sensitive(top.tile_dialog)) << "a top dialog is made sensitive again";
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_EQ(seen(top.tile_dialog).placement_count, placements + 1);
}

// Levels opened inside a task environment are dropped and hidden when it is left, and the current
// tile returns to the top.
TEST_F(StackReset, TaskEnvironmentsRestoreTheirTile) {
  DLG_set_current_to_top();
  place();
  DLG_enter_task_environment();
  DLG_continue_from_top();
  const placed_s inside = place();
  DLG_exit_task_environment();
  EXPECT_TRUE(DLG_is_stack_empty());
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_FALSE(shown(inside.tile_dialog));
}

// DLG_reset_thread empties the stack but leaves the widgets as they were, so the top dialog stays
// shown.
TEST_F(StackReset, ResetThreadTouchesNoWidget) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_reset_thread();
  EXPECT_TRUE(DLG_is_stack_empty());
  EXPECT_TRUE(shown(top.tile_dialog));
}

// ---- Queries and areas ----
using StackQueries = StackTest;

// After DLG_STACK__reset_for_tests, every query gives its empty answer, and DLG_set_da1_visibility
// returns -1 because there is no top dialog to change.
TEST_F(StackQueries, BeforeStartUpTheStackIsEmpty) {
  DLG_STACK__reset_for_tests();
  EXPECT_TRUE(DLG_is_stack_empty());
  EXPECT_FALSE(DLG_ask_current_mapped());
  EXPECT_EQ(DLG_ask_top_dialog(), TILE_NULL_DIALOG_INDEX);
  EXPECT_EQ(DLG_set_da1_visibility(true), -1);
  EXPECT_EQ(DLG__ask_stack_num_entries(), 0);
}

// The prior tile dialog of the top dialog, and of a null index, is the null index. Current-mapped
// follows the DA2 dialog's mapped flag set by the headless layer.
TEST_F(StackQueries, TopAndPriorTileDialogs) {
  DLG_set_current_to_top();
  const placed_s top = place();
  EXPECT_EQ(DLG_ask_top_dialog(), top.tile_dialog);
  EXPECT_EQ(DLG_ask_prior_tile_dialog(top.tile_dialog), TILE_NULL_DIALOG_INDEX);
  DLG_continue_from_top();
  const placed_s da2 = place();
  EXPECT_EQ(DLG_ask_prior_tile_dialog(da2.tile_dialog), top.tile_dialog);
  EXPECT_EQ(DLG_ask_prior_tile_dialog(TILE_NULL_DIALOG_INDEX), TILE_NULL_DIALOG_INDEX);
  EXPECT_TRUE(DLG_ask_current_mapped()) << "the windowing layer maps a managed dialog";
  TILE__set_dialog_mapped(da2.tile_dialog, false);
  EXPECT_FALSE(DLG_ask_current_mapped());
}

// Only DA2 or special dialogs that are still running make the longjump answer false; the top
// dialog and an ended DA2 dialog do not.
TEST_F(StackQueries, LongjumpIsUnsafeWhileADA2OrSpecialDialogRuns) {
  DLG_set_current_to_top();
  place();
  EXPECT_TRUE(DLG_ask_longjump_safe()) << "top dialogs do not count";
  DLG_continue_from_top();
  const placed_s da2 = place();
  EXPECT_FALSE(DLG_ask_longjump_safe());
  finish(da2);
  EXPECT_TRUE(DLG_ask_longjump_safe());
}

// Hiding the shown top dialog returns 1, and showing it again returns 0.
TEST_F(StackQueries, DA1SensitivityAndVisibility) {
  DLG_set_current_to_top();
  const placed_s top = place();
  DLG_set_da1_sensitivity(false);
  EXPECT_FALSE(sensitive(top.tile_dialog));
  EXPECT_EQ(DLG_set_da1_visibility(false), 1);
  EXPECT_FALSE(shown(top.tile_dialog));
  EXPECT_EQ(DLG_set_da1_visibility(true), 0);
  EXPECT_TRUE(shown(top.tile_dialog));
}

// Geometry set for the DA2 area is read back unchanged; asking for TILE_NO_AREA at checking level
// 1 logs an assertion failure.
TEST_F(StackQueries, AreaGeometryFollowsTheLevels) {
  TILE_geometry_t geometry{30, 40, 200, 100};
  DLG_set_area_geometry(TILE_AREA_DA2, &geometry);
  TILE_geometry_t asked{};
  DLG_ask_area_geometry(TILE_AREA_DA2, false, &asked);
  EXPECT_EQ(asked.x, 30);
  EXPECT_EQ(asked.y, 40);
  ERROR_set_checking_level(1);
  DLG_ask_area_geometry(TILE_NO_AREA, false, &asked);
  EXPECT_TRUE(logged("Assertion failed"));
}

// With obey-manage on, an entry flagged as managed whose widgets were unmanaged is shown again.
TEST_F(StackQueries, ObeyManageShowsTheManagedLevelsAgain) {
  DLG_set_current_to_top();
  const placed_s top = place();
  TILE__set_managed(DLG__ask_stack_entry(0), true);
  TILE_unmanage_widgets(top.tile_dialog, TILE_WIDGETS_WHOLE);
  DLG_set_obey_manage(true);
  EXPECT_TRUE(DLG_obey_managed());
  EXPECT_TRUE(shown(top.tile_dialog));
}

// With checking level 1 and the trace key enabled, each level change prints the stack to stdout.
// The first block shows the state before any placement: position -1, 4 entries and a null entry 0.
// After the placement, entry 0 shows the top level; after the test reset, the stack prints as
// NULL.
TEST_F(StackQueries, TheTraceShowsTheStackAfterEachLevelChange) {
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("dlg_thread_manager", true);
  testing::internal::CaptureStdout();
  DLG_set_current_to_top();
  place();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("======== DLG_set_current_to_top\n\n"
                     "  current_tile   = TILE_top             \n"
                     "  current_owner  = TILE_kv_owned    \n"
                     "\n"
                     "sole_thread = {\n"
                     "  current_pos   = -1\n"
                     "  num_entries   = 4\n"
                     "  active[] =\n"
                     "\tactive[0]= *** NULL_TILE ***\tUNKNOWN\tUNKNOWN\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\tactive[0]= TILE_top             \tTILE_kv_owned    \tOLD_STYLE\n"),
            std::string::npos)
      << out;

  DLG_STACK__reset_for_tests();
  testing::internal::CaptureStdout();
  DLG_set_current_to_top();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("sole_thread = NULL\n"), std::string::npos);
}

} // namespace
