// The session's modes as commands enter and leave them: the dialog stack,
// the main menubar's states and the selection scope must agree at every
// step, and dialogs are told when a mode begins and ends.
#include <cstdlib>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include "../dialogs/dlg_stack_support.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include "session_fixture.h"
#include <kvui/sm_ui.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include "kvui/base/test_hooks.h"

namespace {

// Asks the main menubar, the same one the commands under test change, whether it is in the given
// state.
bool in_state(int state) { return smUIinState(MB_ask_main_menubar(), state); }

// One notification a dialog received, copied field by field from the callback record; the
// defaulted equality lets a whole list of notices be compared in one EXPECT_EQ.
struct notice_s {
  int reason;
  int value;
  int flag;
  bool operator==(const notice_s &) const = default;
};
// Global because record_notice gets no test object; SetUp empties it so notices never carry over
// from one test to the next.
std::vector<notice_s> g_notices;

// Registered for the special, file-operation and exception reasons; reads call_data as the notify
// record and appends its reason, value and flag in arrival order.
int record_notice(DLG_cb_data_s *, void *, void *call_data) {
  const auto *record = static_cast<const KVUI_dialog_notify_cb_t *>(call_data);
  g_notices.push_back({record->reason, record->value, record->flag});
  return 0;
}

class UiStatesTest : public StackTest {
protected:
  // Every test starts at module top, after the base fixture has been set up and the notice list
  // emptied.
  void SetUp() override {
    StackTest::SetUp();
    g_notices.clear();
    kvUIsetModuleTop();
  }

  // A dialog that is told of modes (it is the first one on the Active List).
  void listening_dialog() {
    KVUI_dialog_attributes_s *attributes = nullptr;
    const int dialog = DLG_allocate_dialog(0, false, KVUI_DIALOG_CLASS_TOOLKIT, "", "", 0, 0,
                                           false, &attributes);
    ASSERT_NE(dialog, DLG_NULL_DIALOG);
    // The list ends with a KVUI_NULL_REASON entry, and the count of 4 given to
    // DLG_add_dialog_cb_list includes that terminator.
    const KVUI_cb_list_s list[] = {
        {KVUI_SPECIAL_MODE_REASON, record_notice, nullptr, 0, 1},
        {KVUI_FILE_OPERATION_REASON, record_notice, nullptr, 0, 1},
        {KVUI_EXCEPTION_MODE_REASON, record_notice, nullptr, 0, 1},
        {KVUI_NULL_REASON, nullptr, nullptr, 0, 0},
    };
    DLG_add_dialog_cb_list(dialog, 4, list);
  }

  // After every begin has been matched by its end: the default scope is the initial one again, no
  // scope is left saved, and no display save is still open.
  static void expect_bracket_closed() {
    EXPECT_EQ(SEL_ask_default_scope(), SEL_INITIAL_DEFAULT_SCOPE);
    EXPECT_EQ(SEL_ask_scope_stack_depth(), 0);
    EXPECT_EQ(UI_STATES__ask_display_saves_open(), 0);
  }
};

TEST_F(UiStatesTest, ModuleTopAndBackAgreeAcrossStackStatesAndQueries) {
  EXPECT_TRUE(kvUIatModuleTop());
  EXPECT_FALSE(KVUI_is_da2_open());
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_FALSE(in_state(KVSTATE_NOT_AT_MODULE_TOP)); // starts on; module top leaves it

  // Leaving module top opens da2, enters both GLOBAL_OFF and NOT_AT_MODULE_TOP, and moves the
  // current tile beneath the top; both menubar queries are asked so they are seen to agree.
  kvUIunsetModuleTop();
  EXPECT_FALSE(kvUIatModuleTop());
  EXPECT_TRUE(KVUI_is_da2_open());
  EXPECT_TRUE(kvUImenuBarInState(KVSTATE_GLOBAL_OFF));
  EXPECT_TRUE(kvUImenuBarInState(KVSTATE_NOT_AT_MODULE_TOP));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top);

  kvUIsetModuleTop();
  EXPECT_TRUE(kvUIatModuleTop());
  EXPECT_FALSE(KVUI_is_da2_open());
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
  EXPECT_FALSE(in_state(KVSTATE_NOT_AT_MODULE_TOP));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
}

// kvUIsetModuleTopStates leaves the special states only while GLOBAL_OFF is clear; when GLOBAL_OFF
// is set it leaves that state alone and IN_SPECIAL stays entered.
TEST_F(UiStatesTest, ModuleTopLeavesSpecialStatesWhenGlobalOffWasClear) {
  smUIenterState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
  smUIenterState(MB_ask_main_menubar(), KVSTATE_SPECIAL_OFF);
  kvUIsetModuleTopStates();
  EXPECT_FALSE(in_state(KVSTATE_IN_SPECIAL));
  EXPECT_FALSE(in_state(KVSTATE_SPECIAL_OFF));

  // With global-off set only that one is left.
  smUIenterState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
  smUIenterState(MB_ask_main_menubar(), KVSTATE_GLOBAL_OFF);
  kvUIsetModuleTopStates();
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
  EXPECT_TRUE(in_state(KVSTATE_IN_SPECIAL));
}

// One begin/end pair and what it must do between the two calls.
struct bracket_case_s {
  const char *name;
  void (*begin)();
  void (*end)();
  int state; // the menubar state the bracket holds, 0 none
  TILE_index_t tile;
  int reason; // the notification, 0 none
};

// Each bracket must push exactly one scope and one display save, switch to its own tile, turn the
// working indicator on, and undo all of this on end.
TEST_F(UiStatesTest, EachBracketSavesAndRestoresScopeDisplayStateAndTileOnce) {
  const bracket_case_s cases[] = {
      {"special", kvUIbeginSpecial, kvUIendSpecial, KVSTATE_IN_SPECIAL, TILE_special_function,
       KVUI_SPECIAL_MODE_REASON},
      {"extra special", KVUI_begin_extra_special, KVUI_end_extra_special,
       KVSTATE_IN_EXTRA_SPECIAL, TILE_extra_special, KVUI_SPECIAL_MODE_REASON},
      {"debug", KVUI_begin_debug, KVUI_end_debug, 0, TILE_debug, 0},
      // At module top an exception blocks the global commands.
      {"exception", kvUIbeginException, kvUIendException, KVSTATE_GLOBAL_OFF, TILE_beneath_top,
       KVUI_EXCEPTION_MODE_REASON},
  };
  for (const bracket_case_s &c : cases) {
    SCOPED_TRACE(c.name);
    kvUIsetModuleTop(); // (which resets the dialogs)
    listening_dialog();
    // Emptied after the listening dialog is set up so that only the notices from c.begin and c.end
    // are compared.
    g_notices.clear();
    c.begin();
    // The bracket's scope asks for no change: the scope stays, saved once.
    EXPECT_EQ(SEL_ask_default_scope(), SEL_INITIAL_DEFAULT_SCOPE);
    EXPECT_EQ(SEL_ask_scope_stack_depth(), 1);
    EXPECT_EQ(UI_STATES__ask_display_saves_open(), 1);
    EXPECT_EQ(DLG_ask_current_tile(), c.tile);
    EXPECT_TRUE(MT_is_working_indicator_on());
    // The debug bracket holds no menubar state, so its row uses 0 and skips both state checks.
    if (c.state != 0) {
      EXPECT_TRUE(in_state(c.state));
    }
    c.end();
    expect_bracket_closed();
    if (c.state != 0) {
      EXPECT_FALSE(in_state(c.state));
    }
    // A notifying bracket sends two notices, each with value -1: flag 1 on begin and flag 0 on
    // end. Debug, with reason 0, sends none.
    const std::vector<notice_s> expected =
        c.reason == 0 ? std::vector<notice_s>{}
                      : std::vector<notice_s>{{c.reason, -1, 1}, {c.reason, -1, 0}};
    EXPECT_EQ(g_notices, expected);
  }
}

// While extra special is active, kvUIifSpecial answers false even though the special state is
// still entered; each level pushes its own scope and display save, so the depth reaches 2.
TEST_F(UiStatesTest, ExtraSpecialInsideSpecialNestsWithoutSecondNotice) {
  listening_dialog();
  kvUIbeginSpecial();
  EXPECT_TRUE(kvUIifSpecial());
  KVUI_begin_extra_special();
  EXPECT_TRUE(KVUI_is_extra_special());
  EXPECT_FALSE(kvUIifSpecial());
  EXPECT_EQ(SEL_ask_scope_stack_depth(), 2);
  EXPECT_EQ(UI_STATES__ask_display_saves_open(), 2);
  EXPECT_TRUE(in_state(KVSTATE_IN_SPECIAL));
  EXPECT_TRUE(in_state(KVSTATE_IN_EXTRA_SPECIAL));

  KVUI_end_extra_special();
  EXPECT_EQ(SEL_ask_scope_stack_depth(), 1);
  EXPECT_EQ(SEL_ask_default_scope(), SEL_INITIAL_DEFAULT_SCOPE);
  EXPECT_FALSE(in_state(KVSTATE_IN_EXTRA_SPECIAL));
  EXPECT_TRUE(in_state(KVSTATE_IN_SPECIAL));
  kvUIendSpecial();
  expect_bracket_closed();

  // Only the special operation told the dialog.
  const std::vector<notice_s> expected{{KVUI_SPECIAL_MODE_REASON, -1, 1},
                                       {KVUI_SPECIAL_MODE_REASON, -1, 0}};
  EXPECT_EQ(g_notices, expected);
}

// Away from module top, GLOBAL_OFF was entered by kvUIunsetModuleTop, and the exception bracket
// neither enters it nor leaves it.
TEST_F(UiStatesTest, ExceptionAwayFromModuleTopLeavesTheGlobalStatesAlone) {
  kvUIunsetModuleTop();
  kvUIbeginException();
  kvUIendException();
  EXPECT_TRUE(in_state(KVSTATE_GLOBAL_OFF)); // still held by the command
  expect_bracket_closed();
}

// The return value reports whether special was enabled before the call. In the second call,
// special is already enabled by the first, so it returns true and leaves the re-entered
// SPECIAL_OFF untouched: the call goes by its own record, not by the menubar.
TEST_F(UiStatesTest, SetSpecialReportsAndTouchesTheSpecialOffStateOnce) {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  smUIenterState(menubar, KVSTATE_SPECIAL_OFF);
  EXPECT_FALSE(kvUIsetSpecial(true)); // the state was set before
  EXPECT_FALSE(in_state(KVSTATE_SPECIAL_OFF));

  smUIenterState(menubar, KVSTATE_SPECIAL_OFF);
  EXPECT_TRUE(kvUIsetSpecial(true)); // already enabled: nothing touched
  EXPECT_TRUE(in_state(KVSTATE_SPECIAL_OFF));

  smUIexitState(menubar, KVSTATE_SPECIAL_OFF);
  // Disabling returns true only when special was enabled, and enters SPECIAL_OFF.
  EXPECT_TRUE(kvUIdisableSpecial());
  EXPECT_TRUE(in_state(KVSTATE_SPECIAL_OFF));
  EXPECT_FALSE(kvUIdisableSpecial()); // not enabled any more
}

// A confirm selection enters SPECIAL_OFF and leaves it again, and tells the dialog with the
// special-mode reason: flag 1 on begin, flag 0 on end.
TEST_F(UiStatesTest, ConfirmSelectionSwitchesSpecialOffAndBackAndTellsTheDialog) {
  listening_dialog();
  kvUIsetSpecial(true);
  kvUIbeginConfirmSelection();
  EXPECT_TRUE(kvUIisConfirmSelection());
  EXPECT_TRUE(in_state(KVSTATE_SPECIAL_OFF));
  kvUIendConfirmSelection();
  EXPECT_FALSE(kvUIisConfirmSelection());
  EXPECT_FALSE(in_state(KVSTATE_SPECIAL_OFF));
  const std::vector<notice_s> expected{{KVUI_SPECIAL_MODE_REASON, -1, 1},
                                       {KVUI_SPECIAL_MODE_REASON, -1, 0}};
  EXPECT_EQ(g_notices, expected);
}

TEST_F(UiStatesTest, FileOperationTellsTheDialogWhichOperation) {
  listening_dialog();
  // The operation number 7 arrives as the notice's value in both the begin and the end notice.
  kvUIbeginFileOp(7);
  kvUIendFileOp(7);
  const std::vector<notice_s> expected{{KVUI_FILE_OPERATION_REASON, 7, 1},
                                       {KVUI_FILE_OPERATION_REASON, 7, 0}};
  EXPECT_EQ(g_notices, expected);
}

// The first exit enters GLOBAL_OFF and hands ownership to qjun_ready. The state is cleared by hand
// before the inner begin and stays clear afterwards, which shows the inner begin does not enter it
// again.
TEST_F(UiStatesTest, NestedUserExitsEnterGlobalOffOnceAndOnlyTheOuterEndLeavesIt) {
  kvUIbeginUserExit(QJEXIT_std_dialogs);
  EXPECT_TRUE(in_state(KVSTATE_GLOBAL_OFF));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_beneath_top);
  EXPECT_EQ(DLG__ask_current_owner(), TILE_qjun_ready);
  smUIexitState(MB_ask_main_menubar(), KVSTATE_GLOBAL_OFF); // would be entered again if asked
  kvUIbeginUserExit(QJEXIT_std_dialogs_alt);
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
  smUIenterState(MB_ask_main_menubar(), KVSTATE_GLOBAL_OFF);

  // The inner end leaves GLOBAL_OFF as it is; only the outer end leaves it and gives the top tile
  // back to kv_owned.
  kvUIendUserExit(QJEXIT_std_dialogs_alt);
  EXPECT_TRUE(in_state(KVSTATE_GLOBAL_OFF));
  kvUIendUserExit(QJEXIT_std_dialogs);
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  EXPECT_EQ(DLG__ask_current_owner(), TILE_kv_owned);
}

TEST_F(UiStatesTest, UserExitThatKeepsDialogRulesTouchesNoMenubarState) {
  kvUIbeginUserExit(QJEXIT_keep_dialog_rules);
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
  kvUIendUserExit(QJEXIT_keep_dialog_rules);
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
}

// An end with no matching begin is logged and changes no tile. Inside a no-dialogs exit, a later
// std-dialogs exit neither enters GLOBAL_OFF nor moves the tile.
TEST_F(UiStatesTest, NoDialogsExitsSwallowOtherExitsAndNoteAnUnmatchedEnd) {
  kvUIendUserExit(QJEXIT_no_dialogs);
  EXPECT_TRUE(logged("QJEXIT_no_dialogs possibly used recursively"));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);

  kvUIbeginUserExit(QJEXIT_no_dialogs);
  kvUIbeginUserExit(QJEXIT_std_dialogs); // only the no-dialogs mode again
  EXPECT_FALSE(in_state(KVSTATE_GLOBAL_OFF));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
  kvUIendUserExit(QJEXIT_no_dialogs);
  EXPECT_FALSE(logged("Menubar state error"));
}

TEST_F(UiStatesTest, CheckingRunNotesUserExitsNestedTooDeep) {
  // The depth check runs only at checking level 1: KVUI_MAX_USER_EXIT_DEPTH nested begins are
  // accepted, and the next one is reported.
  ERROR_set_checking_level(1);
  for (int i = 0; i < KVUI_MAX_USER_EXIT_DEPTH; ++i)
    kvUIbeginUserExit(QJEXIT_std_dialogs);
  EXPECT_FALSE(logged("Menubar state error detected by kvUIbeginUserExit"));
  kvUIbeginUserExit(QJEXIT_std_dialogs);
  EXPECT_TRUE(logged("Menubar state error detected by kvUIbeginUserExit"));
}

// Each disable must be matched by an enable. Two disables need two enables before QUICK_ACCESS_OFF
// is left.
TEST_F(UiStatesTest, QuickAccessComesBackOnlyWhenEveryDisableIsMatched) {
  KVUI_disable_quick_access();
  KVUI_disable_quick_access();
  KVUI_enable_quick_access();
  EXPECT_TRUE(in_state(KVSTATE_QUICK_ACCESS_OFF));
  KVUI_enable_quick_access();
  EXPECT_FALSE(in_state(KVSTATE_QUICK_ACCESS_OFF));
  // The surplus enable is not stored as credit, so the next single disable turns quick access off
  // again.
  KVUI_enable_quick_access(); // one enable too many keeps it off
  KVUI_disable_quick_access();
  EXPECT_TRUE(in_state(KVSTATE_QUICK_ACCESS_OFF));
}

TEST_F(UiStatesTest, MechAnimateAndUndoSwitches) {
  kvUIenableMechAnimate();
  EXPECT_TRUE(kvUImenuBarInState(MECH_STATE_ANIMATE));
  kvUIdisableMechAnimate();
  EXPECT_FALSE(kvUImenuBarInState(MECH_STATE_ANIMATE));
  EXPECT_TRUE(kvUIsetUndo(false));
  EXPECT_TRUE(kvUIsetUndo(true));
}

// A dialog placed while special is active counts as special only, and one placed in the
// extra-special tile counts as extra special only.
TEST_F(UiStatesTest, DialogsInSpecialAndExtraSpecialTiles) {
  kvUIbeginSpecial();
  const placed_s special = place();
  EXPECT_TRUE(KVUI_is_dialog_special(special.dialog));
  EXPECT_FALSE(KVUI_is_dialog_extra_special(special.dialog));
  KVUI_begin_extra_special();
  const placed_s extra = place();
  EXPECT_FALSE(KVUI_is_dialog_special(extra.dialog));
  EXPECT_TRUE(KVUI_is_dialog_extra_special(extra.dialog));

  // A null dialog is answered with false in every run, but it is logged only once the checking
  // level is 1.
  EXPECT_FALSE(KVUI_is_dialog_special(DLG_NULL_DIALOG));
  EXPECT_FALSE(logged("NULL Dialog supplied to KVUI_is_dialog_special "));
  ERROR_set_checking_level(1);
  EXPECT_FALSE(KVUI_is_dialog_special(DLG_NULL_DIALOG));
  EXPECT_TRUE(logged("NULL Dialog supplied to KVUI_is_dialog_special "));
}

// Only the exact string "1" turns display debug on. After UI_STATES__reset_for_tests the variable
// is read on the first query, and the answer is then kept.
TEST_F(UiStatesTest, DisplayDebugOnlyForExactlyOneAndReadOnce) {
  const struct {
    const char *value;
    bool on;
  } cases[] = {{"1", true}, {"yes", false}, {"10", false}, {"", false}, {nullptr, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
    UI_STATES__reset_for_tests();
    if (c.value != nullptr)
      setenv(KVUI_DISPLAY_DEBUG_VARIABLE, c.value, 1);
    else
      unsetenv(KVUI_DISPLAY_DEBUG_VARIABLE);
    EXPECT_EQ(KVUI_is_display_debug(), c.on);
    // The variable is set to the opposite answer, to show that the second query does not read it
    // again.
    setenv(KVUI_DISPLAY_DEBUG_VARIABLE, c.on ? "0" : "1", 1);
    EXPECT_EQ(KVUI_is_display_debug(), c.on); // kept from the first read
  }
  unsetenv(KVUI_DISPLAY_DEBUG_VARIABLE);
}

// The stack takes exactly SEL_SCOPE_STACK_SIZE pushes. The next push throws
// SEL_ERR_SCOPE_STACK_FULL, and the -99 scope never becomes the default.
TEST_F(UiStatesTest, SelectionScopeStackRefusesTheOneTooManyAndKeepsTheScope) {
  for (int i = 0; i < SEL_SCOPE_STACK_SIZE; ++i)
    SEL_push_default_scope(i % 2 == 0 ? SEL_SCOPE_ANY_IN_WORK_PART : SEL_SCOPE_WORK_PART);
  try {
    SEL_push_default_scope(-99);
    FAIL() << "a full scope stack took another scope";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), SEL_ERR_SCOPE_STACK_FULL);
    EXPECT_STREQ(ERROR_decode(error.code()), SEL_ERR_SCOPE_STACK_FULL_TEXT);
  }
  EXPECT_EQ(SEL_ask_default_scope(), SEL_SCOPE_ANY_IN_WORK_PART);
  EXPECT_EQ(SEL_ask_scope_stack_depth(), SEL_SCOPE_STACK_SIZE);

  // Popping an empty stack is logged and leaves the initial scope in place.
  SEL__reset_scope_for_tests();
  SEL_pop_default_scope(); // nothing saved: reported, nothing changes
  EXPECT_EQ(SEL_ask_default_scope(), SEL_INITIAL_DEFAULT_SCOPE);
  EXPECT_TRUE(logged("Empty stack in SEL_pop_default_scope"));
}

} // namespace
