// Persistent dialogs, the dialog-visibility toggle, deferred launches,
// component support and the privileged questions, as an application uses
// them.
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_tiles.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/mt_internal.h"
#include "mt_items.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_support.h>

namespace {

// Holds, in order, what the callbacks queued by the tests recorded; SetUp empties it so no test
// sees another's calls.
std::vector<std::string> g_calls;

class PersistentTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    // Each test starts with the dialog manager over the same screen area and the top dialog made
    // current, so the dialogs made below have a current dialog to relate to.
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // The item array lives in the fixture rather than in this call, so it stays alive for the whole
  // test. Each call overwrites it with one integer item bound to value_.
  void *make_persistent(unsigned id) {
    items_ = {mt_item(MT_INTEGER, "Steps", &value_)};
    MT_attributes_s attributes;
    MT_init_attributes(&attributes, id);
    // The last argument is false, and the first test checks that the new dialog's tile starts
    // hidden.
    return MT_create_persistent_dialog(nullptr, "Steps", 1, items_.data(), &attributes, false);
  }

  // Reads false when the dialog's header is gone, when the headless tile cannot be asked about, or
  // when the tile is hidden. A retired dialog therefore reads as not shown instead of failing.
  static bool tile_shown(void *dialog_data) {
    const KVUI_dialog_header_s *h = DLG__ask_header(static_cast<DLG_cb_data_s *>(dialog_data)->index);
    HL_tile_dialog_state_s state;
    return h != nullptr && HL_ask_tile_dialog(h->tile_dialog, &state) && state.shown;
  }

  // One pass of the top-level loop.
  static void turn() {
    // The queued call runs inside the loop and sets its return value, so EVT_loop_enter comes back
    // after this pass instead of waiting for more events.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }

  std::vector<MT_item_s> items_;
  int value_ = 3;
};

TEST_F(PersistentTest, ShowPlacesThroughTheTileOrOnlyManages) {
  void *dialog = make_persistent(6001);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(tile_shown(dialog));
  MT_persistent_attributes_s attr;
  MT_init_persistent_attr(&attr);
  // With this position kind set, showing returns 1 and the tile becomes shown.
  attr.position_kind = 1;
  EXPECT_EQ(MT_show_persistent_dialog(dialog, &attr), 1);
  EXPECT_TRUE(tile_shown(dialog));
  MT_unmanage_persistent_dialog(dialog);
  EXPECT_FALSE(MT_is_managed_persistent_dialog(dialog));

  // A handle of another kind of dialog is refused.
  DLG_cb_data_s none{DLG_DIALOG_DATA, 999, nullptr};
  // A handle whose kind is plain dialog data, not a persistent dialog, is refused with 0 and a
  // logged note.
  EXPECT_EQ(MT_show_persistent_dialog(&none, &attr), 0);
  EXPECT_TRUE(logged("Function used on a non-persistent dialog"));
}

TEST_F(PersistentTest, AModalRunEndsOnRequestAndDoesNotNest) {
  void *dialog = make_persistent(6002);
  static void *self = nullptr;
  self = dialog;
  // The queued call runs inside the modal run. It records the loop context, tries a second modal
  // run on the same dialog, which is refused and logged, and then ends the run so that
  // MT_doModal_persistent below returns.
  HL_queue_call(
      [] {
        g_calls.push_back(EVT_loop_ask_current_context() == EVT_EVENT_PERSISTENT_MODAL ? "modal"
                                                                                        : "other");
        MT_doModal_persistent(self); // refused inside the run
        MT_end_doModal_persistent(self);
      },
      "inside the run");
  MT_doModal_persistent(dialog);
  EXPECT_EQ(g_calls, std::vector<std::string>{"modal"});
  EXPECT_TRUE(logged("The event loop context indicates already active persistent dialog"));
  EXPECT_FALSE(tile_shown(dialog));
}

TEST_F(PersistentTest, DeletedDialogsGoAtTheNextPassOfTheLoop) {
  void *dialog = make_persistent(6003);
  const int index = static_cast<DLG_cb_data_s *>(dialog)->index;
  MT_delete_persistent_dialog(dialog);
  // The second delete of the same handle adds nothing. The header stays active until the loop's
  // next pass retires it.
  MT_delete_persistent_dialog(dialog); // once is enough
  EXPECT_EQ(DLG__ask_header(index)->status, DLG_HEADER_ACTIVE);
  turn();
  EXPECT_NE(DLG__ask_header(index)->status, DLG_HEADER_ACTIVE);
}

TEST_F(PersistentTest, WithoutInputFieldsTheToggleHidesAndShowsTheCurrentDialog) {
  int count = 1;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
  // The vector is static so that the captureless lambda below can reach it from inside the loop.
  static std::vector<bool> shown;
  shown.clear();
  auto look = [] {
    HL_tile_dialog_state_s state;
    HL_ask_tile_dialog(DLG__ask_tile_dialog(DLG_ask_current()), &state);
    shown.push_back(state.shown);
  };
  // Four presses of the toggle are queued before OK. With no input fields each press flips the
  // current dialog: hidden, shown, hidden, shown.
  for (int step = 0; step < 4; ++step)
    HL_queue_call([look] { MT_handle_F3_dialog_visibility(); look(); }, "F3");
  HL_queue_press(HL_NAV_OK);
  // mtDialog runs the loop that carries out the queued presses and then takes the OK that ends it.
  mtDialog("Count", "Pattern", 1, items.data());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

// The toggle's button is offered only while there is a dialog to hide: the
// loop brings it up to date when it is next idle.
TEST_F(PersistentTest, TheToggleButtonIsAvailableOnlyWithACurrentDialog) {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  MB_standard_buttons_t button{};
  button.button_id = 6201;
  button.type = 'a';
  button.name = "T_DIALOG_VISIBILITY";
  button.owning_menubars = 1;
  // The button is registered under the toggle's name before the toggle is set up, so that setting
  // it up can find the button.
  MB_register_standard_button(&button);
  MT__set_up_dialog_visibility_toggle();
  EXPECT_FALSE(MB_is_button_available(menubar, 6201)) << "unavailable from the first event";

  // With no dialog current, the loop's idle work takes the button away.
  MB_set_availability(menubar, 6201, true);
  // The work procedure runs once the loop is idle. It queues the return, so the loop ends only
  // after its idle update has had the chance to take the button away.
  EVT_add_workproc(
      [](void *) {
        HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
        return true;
      },
      nullptr);
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  EXPECT_FALSE(MB_is_button_available(menubar, 6201));

  // With a dialog up it comes back; the user acts once the loop has been
  // idle.
  static std::vector<bool> available;
  available.clear();
  // The idle work queues a look at the button and then the OK press. The button is thus sampled
  // while the Count dialog is current and the loop has been idle.
  EVT_add_workproc(
      [](void *) {
        HL_queue_call([] { available.push_back(MB_is_button_available(MB_ask_main_menubar(), 6201)); },
                      "look");
        HL_queue_press(HL_NAV_OK);
        return true;
      },
      nullptr);
  int count = 1;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
  mtDialog("Count", "Pattern", 1, items.data());
  EXPECT_EQ(available, std::vector<bool>{true});
}

TEST_F(PersistentTest, LaunchesWaitForTheLoopAndASecondIsRefusedWhileOneWaits) {
  MT_launch_dialog_init_t init;
  MT_init_launch_dialog(&init, [](void *, int type) { g_calls.push_back("launch " + std::to_string(type)); },
                        nullptr, nullptr, 4);
  // Type 4 is rejected as a bad type and a null request as having no function. Only the next
  // request, with a known type, is scheduled.
  EXPECT_EQ(MT_launch_dialog(&init), MT_LAUNCH_BAD_TYPE);
  EXPECT_EQ(MT_launch_dialog(nullptr), MT_LAUNCH_NO_FUNCTION);
  init.type = MT_LAUNCH_AFTER_REWIND;
  EXPECT_EQ(MT_launch_dialog(&init), MT_LAUNCH_SCHEDULED);
  // While one launch waits, another is refused. Nothing runs until the loop passes, and after two
  // passes the function has run once with the type it was given.
  EXPECT_EQ(MT_launch_dialog(&init), MT_LAUNCH_REFUSED);
  EXPECT_TRUE(g_calls.empty());
  turn();
  turn();
  EXPECT_EQ(g_calls, std::vector<std::string>{"launch 3"});
  // Once it has run, the next launch is taken.
  EXPECT_EQ(MT_launch_dialog(&init), MT_LAUNCH_SCHEDULED);
}

TEST_F(PersistentTest, ComponentSupportNeedsTheCurrentDialog) {
  void *dialog = make_persistent(6004);
  // Registering an activation callback fails for a dialog that is not current, as it does for a
  // null handle.
  EXPECT_FALSE(MT_register_dialog_activation_cb(dialog, [](void *) {}, nullptr));
  EXPECT_FALSE(MT_register_dialog_activation_cb(nullptr, [](void *) {}, nullptr));
  int data = 5;
  // The client data pointer comes back as stored, and asking with a null handle gives null.
  MT_set_dialog_client_data(dialog, &data);
  EXPECT_EQ(MT_ask_dialog_client_data(dialog), &data);
  EXPECT_EQ(MT_ask_dialog_client_data(nullptr), nullptr);
}

TEST_F(PersistentTest, PrivilegedQuestions) {
  bool wrap = false;
  EXPECT_TRUE(MT_is_safe_to_display_da2(&wrap));
  EXPECT_TRUE(wrap);
  int safe = -1;
  EXPECT_TRUE(MT_ask_edu_safe_state(&safe));
  EXPECT_EQ(safe, 1);
  EXPECT_FALSE(MT_ask_iti_do_validation());
  MT_set_iti_do_validation(true);
  EXPECT_TRUE(MT_ask_iti_do_validation());
  void *dialog = make_persistent(6005);
  // Asking a persistent dialog for a widget id gives null and logs that the call is meant for a
  // drawing area.
  EXPECT_EQ(MT_ask_widget_id(dialog, 0), nullptr);
  EXPECT_TRUE(logged("This function is only used for drawing area."));
}

} // namespace
