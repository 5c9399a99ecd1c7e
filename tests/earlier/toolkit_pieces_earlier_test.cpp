// Small toolkit pieces of the earlier release: the window state of tree-list
// windows in the registry and the dialog-visibility toggle.
#include <gtest/gtest.h>

#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "earlier/toolkit/kvtl_internal.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_tiles.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/mt_internal.h"
#include "mt_items.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/kvtl.h>
#include <kvui/layui.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>

namespace {

// Key of the Part Tree window state when layouts are saved.
constexpr const char *TOOLKIT_PIECES_STATE_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\General\\Part Tree\\WindowState\\";

using ToolkitPiecesEarlierTest = SessionTest;

TEST_F(ToolkitPiecesEarlierTest, WindowStateIsReadWholeOrNotAtAll) {
  LAYUI_set_save_layout(1);
  // The nine values are read back below through nine pointers in the same order.
  KVTL__store_state("Part Tree", 1, 300, 500, 20, 30, 250, 600, 0, 0);
  int v[KVTL_WINDOW_STATE_VALUES] = {};
  ASSERT_TRUE(KVTL__get_state("Part Tree", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]));
  EXPECT_EQ(std::vector<int>(v, v + 9), (std::vector<int>{1, 300, 500, 20, 30, 250, 600, 0, 0}));

  // Only the docked state stored: the rest stays unknown.
  ASSERT_TRUE(KVTL__reset_state("Part Tree"));
  REG_store_int(TOOLKIT_PIECES_STATE_KEY, "DockedState", 2);
  EXPECT_FALSE(KVTL__get_state("Part Tree", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]));
  // The docked state is still filled in with 2, and each value not found is set to -1.
  EXPECT_EQ(std::vector<int>(v, v + 9), (std::vector<int>{2, -1, -1, -1, -1, -1, -1, -1, -1}));

  // A value of another kind stops the reading with a line in the log.
  REG_store_string(TOOLKIT_PIECES_STATE_KEY, "Width", "wide");
  // A string stored where a number is read makes the whole read fail and logs the value's name.
  EXPECT_FALSE(KVTL__get_state("Part Tree", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]));
  EXPECT_TRUE(logged("the window state value Width of Part Tree is not a number"));
}

// The item count is checked with the attributes before anything is built:
// a note of checking runs only.
TEST_F(ToolkitPiecesEarlierTest, MoreThanFourHundredItemsAreNotedInCheckingRuns) {
  MT_init_module();
  DLG_manager_init(10, 20, 400, 600);
  DLG_set_current_to_top();
  const char *note = "You have defined too many items 401 for an MT dialog (max is 400)";
  // The same 401 items are shown at level 0 and level 1; only level 1 writes the note.
  for (const int level : {0, 1}) {
    SCOPED_TRACE(level);
    ERROR_set_checking_level(level);
    std::vector<MT_item_s> items(401, mt_item(MT_LABEL, "Row"));
    // The queued OK press closes the dialog, so mtDialog returns.
    HL_queue_press(HL_NAV_OK);
    mtDialog("Many rows", "Rows", static_cast<int>(items.size()), items.data());
    EXPECT_EQ(logged(note), level == 1);
  }
  ERROR_set_checking_level(0);
}

TEST_F(ToolkitPiecesEarlierTest, WindowStateIsNotStoredWhenLayoutsAreNotSavedOrTheNameOpensKeys) {
  LAYUI_set_save_layout(0);
  // With layout saving off nothing is written, so the DockedState lookup below finds no key.
  KVTL__store_state("Part Tree", 1, 2, 3, 4, 5, 6, 7, 8, 9);
  LAYUI_set_save_layout(1);
  // A name holding a backslash is not stored, and the read of it fails.
  KVTL__store_state("Part\\Tree", 1, 2, 3, 4, 5, 6, 7, 8, 9);
  int docked = 0;
  EXPECT_EQ(REG_ask_int(TOOLKIT_PIECES_STATE_KEY, "DockedState", -1, &docked), REG_KEY_NOT_FOUND);
  EXPECT_FALSE(KVTL__get_state("Part\\Tree", &docked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr));
}

class DialogToggleEarlierTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT_init_module();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
};

TEST_F(DialogToggleEarlierTest, EachPressHidesOrShowsTheCurrentDialog) {
  int count = 1;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
  // The queued calls are captureless lambdas, so the shown states go into this static, cleared
  // first.
  static std::vector<bool> seen;
  seen.clear();
  for (int step = 0; step < 2; ++step)
    HL_queue_call(
        [] {
          MT_toggle_dialog_visibility();
          HL_tile_dialog_state_s state;
          HL_ask_tile_dialog(DLG__ask_tile_dialog(DLG_ask_current()), &state);
          seen.push_back(state.shown);
        },
        "toggle");
  HL_queue_press(HL_NAV_OK);
  mtDialog("Count", "Pattern", 1, items.data());
  // The first press hides the current dialog and the second shows it again; after OK, no dialog is
  // left hidden by the toggle.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(MT__dialogs_hidden_by_toggle());
}

} // namespace
