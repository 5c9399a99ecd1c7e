// The earlier release's state managers: one per menubar family with the
// number of states its caller gives, following the sensitivity of buttons
// only, counting the requests to enter state 41 (and, as in the current
// release, to switch quick access off) once for the session, and
// listing the states without a dialog.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/errors/error.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/state_monitor.h>

namespace {

class EarlierStateManagerTest : public SessionTest {
protected:
  static constexpr int UNDO_BUTTON = 7101;    // blocked while undo is off
  static constexpr int PMI_BUTTON = 7102;     // blocked by a state past a short count
  static constexpr int SHOWN_BUTTON = 7103;   // hidden by a visibility expression
  static constexpr int SHORT_COUNT = 100;

  MB_menubar_data_s *main_ = nullptr;
  MB_menubar_data_s *popup_ = nullptr;

  void SetUp() override {
    SessionTest::SetUp();
    MB_init_module();
    static const int undo_off[] = {KVSTATE_UNDO_OFF, 0};
    static const int pmi[] = {KVSTATE_PMI_HAS_EXPORT_CONTROL, 0};
    register_button(UNDO_BUTTON, "ES_UNDO", undo_off);
    register_button(PMI_BUTTON, "ES_PMI", pmi);
    register_button(SHOWN_BUTTON, "ES_SHOWN", nullptr);
    static const int in_cam[] = {KVSTATE_IN_CAM, 0};
    const int shown[] = {SHOWN_BUTTON};
    MB_add_visibility_states(in_cam, 2, shown, 1, {false, false});
    main_ = read(MB_MAIN_MENUBAR_NAME, MB_MAIN_MENUBAR);
    ASSERT_NE(main_, nullptr);
    MB_set_main_menubar(main_);
    popup_ = read(MB_VIEW_POPUP_NAME, MB_VIEW_POPUP);
    ASSERT_NE(popup_, nullptr);
  }

  static void register_button(int id, const char *name, const int *blocked_by) {
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = MB_TYPE_BUTTON;
    record.name = name;
    record.source = __FILE__;
    record.required_states = blocked_by;
    record.owning_menubars = 1u | (1u << MB_VIEW_POPUP);
    MB_register_standard_buttons(&record, 1);
  }

  MB_menubar_data_s *read(const char *menubar_name, int id) {
    const std::string text = std::string("VERSION 139\nCREATE ") + menubar_name +
                             "\nTITLE T\nTOP_MENU\n  CASCADE_BUTTON ES_MENU\n  LABEL Menu\nEND_OF_TOP_MENU\n"
                             "MENU ES_MENU\n  BUTTON ES_UNDO\n  LABEL Undo\n  BUTTON ES_PMI\n  LABEL Pmi\n"
                             "  BUTTON ES_SHOWN\n  LABEL Shown\nEND_OF_MENU\n";
    MB_menubar_data_s *menubar = nullptr;
    EXPECT_EQ(kvui::menus::file::create_menubar_from_text("states.men", text.c_str(), id, &menubar), 0) << log();
    return menubar;
  }

  static bool sensitive(MB_menubar_data_s *menubar, int id) {
    bool value = false;
    EXPECT_EQ(MB_ask_sensitivity(menubar, id, &value), MB_RESULT_OK);
    return value;
  }
};

TEST_F(EarlierStateManagerTest, TheCallerGivesTheNumberOfStates) {
  smUIunmanage();
  ERROR_set_checking_level(1);
  for (int count : {0, -1, KVSTATE_NUM_STATES + 1}) {
    smUImanage(main_, count);
    EXPECT_EQ(MB_ask_state_manager(), nullptr) << count;
  }
  EXPECT_TRUE(logged("num_states >= 1 && num_states <= KVSTATE_NUM_STATES"));

  smUImanage(main_, SHORT_COUNT);
  smUImanage(popup_);
  EXPECT_FALSE(smUIenterState(main_, KVSTATE_PMI_HAS_EXPORT_CONTROL)) << "past the main menubar's count";
  EXPECT_FALSE(smUIinState(main_, KVSTATE_PMI_HAS_EXPORT_CONTROL));
  EXPECT_TRUE(logged("state >= 1 && state <= KVSTATE_NUM_STATES"));
  EXPECT_TRUE(sensitive(main_, PMI_BUTTON)) << "a state the manager does not have never blocks";
  smUIenterState(popup_, KVSTATE_PMI_HAS_EXPORT_CONTROL);
  EXPECT_TRUE(smUIinState(popup_, KVSTATE_PMI_HAS_EXPORT_CONTROL)) << "the pop-up has every state";
  EXPECT_FALSE(sensitive(popup_, PMI_BUTTON));

  // The last state of the count is the manager's; a reset stays within it.
  EXPECT_TRUE(smUIinState(main_, PLACEMENT_TOOLBAR_INACTIVE)) << "initially on";
  smUIexitState(main_, PLACEMENT_TOOLBAR_INACTIVE);
  smUIreset(main_);
  EXPECT_TRUE(smUIinState(main_, PLACEMENT_TOOLBAR_INACTIVE));

  // The listing names the main menubar's states only, and opens no dialog.
  testing::internal::CaptureStdout();
  smUIlistStates(0, nullptr, nullptr);
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("  State <PLACEMENT_TOOLBAR_INACTIVE> is on\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("ASSY_IN_MIRROR_ASSEMBLIES_WIZARD"), std::string::npos) << "state 101, past the count";
  EXPECT_EQ(listing.find("--------------------------\n"), 0u);
  EXPECT_TRUE(logged("  State <KVSTATE_UNDO_OFF> is off\n"));
  EXPECT_EQ(STATE__ask_menubar_monitor(), nullptr);
}

TEST_F(EarlierStateManagerTest, OnlySensitivityFollowsTheStates) {
  smUImanage(popup_);
  ASSERT_TRUE(MB__ask_button_shown(main_, SHOWN_BUTTON));
  smUIenterState(main_, KVSTATE_IN_CAM);
  smUIenterState(main_, KVSTATE_UNDO_OFF);
  EXPECT_TRUE(MB__ask_button_shown(main_, SHOWN_BUTTON)) << "visibility expressions are not followed";
  EXPECT_TRUE(MB_is_button_available(main_, SHOWN_BUTTON));
  STATE_update_button_vis_state(MB_ask_button_attributes(main_, SHOWN_BUTTON));
  EXPECT_TRUE(MB__ask_button_shown(main_, SHOWN_BUTTON));
  EXPECT_FALSE(sensitive(main_, UNDO_BUTTON)) << "sensitivity is";
  EXPECT_TRUE(sensitive(popup_, UNDO_BUTTON));
  // A press is judged by the states of the menubar it is on.
  const int undo_off[] = {KVSTATE_UNDO_OFF, 0};
  EXPECT_FALSE(STATE_evaluate_states_for_mb(main_, undo_off));
  EXPECT_TRUE(STATE_evaluate_states_for_mb(popup_, undo_off));
  EXPECT_FALSE(STATE_evaluate_states(nullptr, undo_off)) << "none named: the main menubar's";
  smUIupdate(main_);
  EXPECT_TRUE(MB__ask_button_shown(main_, SHOWN_BUTTON));
}

// Requests to enter state 41 are matched before it is left; one count
// serves every manager. Quick access switched off is counted too: nested
// requests are matched before it comes back.
TEST_F(EarlierStateManagerTest, RequestsOnState41AreCountedOnceForTheSession) {
  smUImanage(popup_);
  smUIenterState(main_, DRAFTINGSTATE_NO_EXPAND);
  smUIenterState(main_, DRAFTINGSTATE_NO_EXPAND);
  EXPECT_TRUE(smUIexitState(main_, DRAFTINGSTATE_NO_EXPAND));
  EXPECT_TRUE(smUIinState(main_, DRAFTINGSTATE_NO_EXPAND)) << "one request is open";
  smUIexitState(main_, DRAFTINGSTATE_NO_EXPAND);
  EXPECT_FALSE(smUIinState(main_, DRAFTINGSTATE_NO_EXPAND));

  smUIenterState(main_, KVSTATE_QUICK_ACCESS_OFF);
  smUIenterState(main_, KVSTATE_QUICK_ACCESS_OFF);
  smUIexitState(main_, KVSTATE_QUICK_ACCESS_OFF);
  EXPECT_TRUE(smUIinState(main_, KVSTATE_QUICK_ACCESS_OFF)) << "one request to switch it off is open";
  smUIexitState(main_, KVSTATE_QUICK_ACCESS_OFF);
  EXPECT_FALSE(smUIinState(main_, KVSTATE_QUICK_ACCESS_OFF));

  smUIenterState(popup_, DRAFTINGSTATE_NO_EXPAND);
  smUIenterState(main_, DRAFTINGSTATE_NO_EXPAND);
  smUIexitState(main_, DRAFTINGSTATE_NO_EXPAND);
  EXPECT_TRUE(smUIinState(main_, DRAFTINGSTATE_NO_EXPAND)) << "the pop-up's request is open";
  smUIexitState(popup_, DRAFTINGSTATE_NO_EXPAND);
  EXPECT_FALSE(smUIinState(popup_, DRAFTINGSTATE_NO_EXPAND));
  smUIexitState(main_, DRAFTINGSTATE_NO_EXPAND);
  EXPECT_FALSE(smUIinState(main_, DRAFTINGSTATE_NO_EXPAND));
}

} // namespace
