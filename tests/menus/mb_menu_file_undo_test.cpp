// An edit file the reader refuses after it changed buttons leaves the
// menubar as the user met it before: labels, order, hidden entries, what
// a press runs, which button a key presses and which buttons follow their
// states. The same file without its faulty line keeps its changes.
#include <ostream>
#include <string>

#include "menu_fixture.h"
#include <kvui/sm_ui.h>

namespace {

// A line no state of the reader takes: the read fails there.
constexpr const char *FAULTY_LINE = "FROBNICATE\n";

class EditUndoTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    action_ = counted_action_s{};
    other_ = counted_action_s{};
    action_.trace = other_.trace = &trace_;
    action_.mark = "a";
    other_.mark = "o";
    static const MB_action_t actions[] = {{"t_action", counted, &action_, {}},
                                          {"t_other", counted, &other_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    menubar_ = create(MAIN_FILE);
    ASSERT_NE(menubar_, nullptr);
    // A hidden entry for a SHOW to bring back.
    ASSERT_EQ(edit_main("HIDE T_SAVE\n"), 0);
  }
  int edit_main(const std::string &body) {
    return edit("VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n" + body);
  }

  // The tree, what pressing each button runs ("a" t_action, "o" t_other)
  // and the buttons Ctrl+O and Ctrl+R press.
  std::string seen() {
    std::string out = tree(menubar_);
    for (const char *name : {"T_NEW", "T_OPEN", "T_SAVE", "T_ABOUT", "T_EXTRA"}) {
      trace_.clear();
      if (const int id = id_of(name); id != 0)
        MB_launch_callback_by_id(id);
      out += std::string(" ") + name + ":" + trace_;
    }
    for (const char *key : {"O", "R"}) {
      const char *pressed = MB_ask_button_name(MB_ask_button_by_accelerator(MB_MOD_CTRL, key));
      out += std::string(" Ctrl+") + key + ":" + (pressed != nullptr ? pressed : "-");
    }
    return out;
  }

  MB_menubar_data_s *menubar_ = nullptr;
  static inline counted_action_s action_;
  static inline counted_action_s other_;
  static inline std::string trace_;
};

struct change_s {
  const char *kind;
  const char *lines; // read alone, they stand
  const char *after; // what the user then meets
};

void PrintTo(const change_s &change, std::ostream *out) { *out << change.kind; }

class FailedEditTest : public EditUndoTest, public ::testing::WithParamInterface<change_s> {};

TEST_P(FailedEditTest, LeavesTheMenubarAsItWasAndTheSameChangesAloneStand) {
  const change_s &change = GetParam();
  const std::string before = seen();
  ASSERT_EQ(before, "File[New Open | (Save)] Help[About] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
                    "Ctrl+O:T_OPEN Ctrl+R:-");
  EXPECT_NE(edit_main(std::string(change.lines) + FAULTY_LINE), 0);
  EXPECT_EQ(seen(), before);
  EXPECT_FALSE(MB_is_user_button("T_EXTRA", nullptr));

  ASSERT_EQ(edit_main(change.lines), 0);
  EXPECT_EQ(seen(), change.after);
}

const change_s CHANGES[] = {
    {"MoveAfter", "AFTER T_ABOUT\n  BUTTON T_OPEN\nEND_OF_AFTER\n",
     "File[New | (Save)] Help[About Open] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
     "Ctrl+O:T_OPEN Ctrl+R:-"},
    {"MoveToTheFront", "BEFORE T_NEW\n  BUTTON T_SAVE\nEND_OF_BEFORE\n",
     "File[(Save) New Open |] Help[About] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
     "Ctrl+O:T_OPEN Ctrl+R:-"},
    {"MoveAMenuFromTheTopLevel", "MENU T_HELP\n  CASCADE_BUTTON T_FILE\nEND_OF_MENU\n",
     "Help[About File[New Open | (Save)]] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
     "Ctrl+O:T_OPEN Ctrl+R:-"},
    {"Modify", "MODIFY\n  BUTTON T_OPEN\n  LABEL &Reopen\n  ACCELERATOR Ctrl+R\nEND_OF_MODIFY\n",
     "File[New Reopen | (Save)] Help[About] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
     "Ctrl+O:- Ctrl+R:T_OPEN"},
    {"Hide", "HIDE T_NEW\n",
     "File[(New) Open | (Save)] Help[About] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
     "Ctrl+O:T_OPEN Ctrl+R:-"},
    {"Show", "SHOW T_SAVE\n",
     "File[New Open | Save] Help[About] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA: "
     "Ctrl+O:T_OPEN Ctrl+R:-"},
    {"ActionLists",
     "MODIFY\n  BUTTON T_NEW\n  ACTIONS t_other\n  BUTTON T_ABOUT\n  ACTIONS POST t_other\nEND_OF_MODIFY\n",
     "File[New Open | (Save)] Help[About] T_NEW:o T_OPEN:a T_SAVE:a T_ABOUT:ao T_EXTRA: "
     "Ctrl+O:T_OPEN Ctrl+R:-"},
    {"NewEntryBetweenOthers",
     "AFTER T_NEW\n  BUTTON T_EXTRA\n  LABEL Extra\n  ACCELERATOR Ctrl+O\n  ACTIONS t_other\nEND_OF_AFTER\n",
     "File[New Extra Open | (Save)] Help[About] T_NEW:a T_OPEN:a T_SAVE:a T_ABOUT:a T_EXTRA:o "
     "Ctrl+O:T_EXTRA Ctrl+R:-"},
};
INSTANTIATE_TEST_SUITE_P(EachKindOfChange, FailedEditTest, ::testing::ValuesIn(CHANGES),
                         [](const ::testing::TestParamInfo<change_s> &info) { return info.param.kind; });

// A create file shares the buttons it names with the menubars that have
// them already; refused, it leaves them as they were.
TEST_F(EditUndoTest, ARefusedCreateFileLeavesTheButtonsItSharesAsTheyWere) {
  const std::string before = seen();
  int result = 0;
  EXPECT_EQ(create(std::string("VERSION 139\nCREATE KV_GATEWAY_VIEW_POPUP\nTITLE Pop-up\nTOP_MENU\n"
                               "  BUTTON T_OPEN\n  LABEL Shared\n  ACCELERATOR Ctrl+R\n  ACTIONS t_other\n"
                               "END_OF_TOP_MENU\n") +
                       FAULTY_LINE,
                   MB_VIEW_POPUP, &result),
            nullptr);
  EXPECT_NE(result, 0);
  EXPECT_EQ(seen(), before);
}

// Replacing a button's actions takes it out of the state manager's lists;
// a refused edit that did so gives the button back, so it again follows
// the states its actions require.
TEST_F(EditUndoTest, AButtonWhoseActionsARefusedEditReplacedFollowsItsStatesAgain) {
  static const int job_states[] = {KVSTATE_SINGLE_VIEW_LAYOUT, 0};
  MB_register_qj_states(job_states);
  write("job.dfa", "rules\n");
  ASSERT_EQ(edit_main("MENU T_FILE\n  BUTTON T_JOB\n  ACTIONS job.dfa\nEND_OF_MENU\n"), 0);
  const int job = id_of("T_JOB");
  const auto sensitive_with_state = [&](bool on) {
    if (on)
      smUIenterState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT);
    else
      smUIexitState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT);
    bool sensitive = !on;
    EXPECT_EQ(MB_ask_sensitivity(menubar_, job, &sensitive), MB_RESULT_OK);
    return sensitive;
  };
  ASSERT_FALSE(sensitive_with_state(true));
  ASSERT_TRUE(sensitive_with_state(false));

  EXPECT_NE(edit_main(std::string("MODIFY\n  BUTTON T_JOB\n  ACTIONS t_other\nEND_OF_MODIFY\n") + FAULTY_LINE), 0);
  EXPECT_TRUE(MB_ask_button_has_state(job, KVSTATE_SINGLE_VIEW_LAYOUT));
  EXPECT_FALSE(sensitive_with_state(true));
  EXPECT_TRUE(sensitive_with_state(false));
}

} // namespace
