// Configuring menubar buttons in the earlier release: the separators of the
// menus an application's edits change are tidied, and a subset of the
// application's buttons is configured on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "earlier/menus/mb_configure_earlier.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace {

MB_cb_status_t configure_test_action(int, void *, void *) { return MB_CB_CONTINUE; }

// One menu "M" of the main menubar; the entries are given as a line: a
// name per button, "-" for a separator.
class EarlierConfigureTest : public SessionTest {
protected:
  MB_menubar_data_s *menubar_ = nullptr;
  std::vector<MB_button_instance_s *> entries_;

  void build(const std::vector<std::string> &menu) {
    MB_init_module();
    static const MB_action_t actions[] = {{"cfg_action", configure_test_action, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                       "  CASCADE_BUTTON CFG_M\n  LABEL M\nEND_OF_TOP_MENU\nMENU CFG_M\n";
    for (const std::string &entry : menu)
      text += entry == "-" ? "  SEPARATOR\n" : "  BUTTON CFG_" + entry + "\n  LABEL " + entry + "\n  ACTIONS cfg_action\n";
    text += "END_OF_MENU\n";
    ASSERT_EQ(kvui::menus::file::create_menubar_from_text("cfg.men", text.c_str(), MB_MAIN_MENUBAR, &menubar_), 0);
    MB_button_instance_s *cascade = menubar_->first;
    ASSERT_NE(cascade, nullptr);
    for (MB_button_instance_s *i = cascade->first_child; i != nullptr; i = i->next)
      entries_.push_back(i);
    ASSERT_EQ(entries_.size(), menu.size());
  }
  // What the menu shows: its managed entries, "-" for a separator.
  std::string shown() const {
    std::string out;
    for (const MB_button_instance_s *i : entries_)
      if (i->shown && !i->suppressed)
        out += (out.empty() ? "" : " ") +
               (i->attributes->type == MB_TYPE_SEPARATOR ? std::string("-") : i->label);
    return out;
  }
  // An application's edits hiding the entries at these positions.
  void hide(const std::vector<int> &positions, MB_menubar_edit_s *edit) {
    MB_init_menubar_edit_data(edit);
    edit->menubar_id = MB_MAIN_MENUBAR;
    for (const int p : positions) {
      MB_button_edit_s record{};
      MB_init_button_edit(&record, MB_EDIT_HIDE, 0, entries_[p]);
      kvui::menus::append_edit(edit->edits, record, 30);
    }
  }
};

TEST_F(EarlierConfigureTest, HiddenEntriesLeaveNoLeadingTrailingOrDoubledSeparator) {
  struct case_s {
    std::vector<std::string> menu;
    std::vector<int> hidden;
    const char *shown;
  };
  const case_s cases[] = {
      // Every entry between two separators hidden: the second goes.
      {{"A", "-", "B", "C", "-", "D"}, {2, 3}, "A - D"},
      // The first entry hidden before a separator: none at the top.
      {{"A", "-", "B"}, {0}, "B"},
      // The last entry hidden after a separator: none at the end.
      {{"A", "-", "B"}, {2}, "A"},
      // A separator already leading the menu goes too.
      {{"-", "A", "B"}, {1}, "B"},
      // Nothing around the separators hidden: all stay.
      {{"A", "-", "B", "-", "C"}, {}, "A - B - C"},
  };
  for (const case_s &c : cases) {
    kvui_test_reset_session();
    entries_.clear();
    build(c.menu);
    MB_menubar_edit_s edit{};
    hide(c.hidden, &edit);
    MB_configure_menubar(0, &edit);
    EXPECT_EQ(shown(), c.shown) << "hiding " << c.hidden.size() << " of " << c.menu.size();
    MB_free_menubar_edit_data(&edit);
  }
}

TEST_F(EarlierConfigureTest, WithdrawingTheEditsShowsTheSeparatorsAgain) {
  build({"A", "-", "B", "C", "-", "D"});
  MB_menubar_edit_s edit{};
  hide({2, 3}, &edit);
  MB_configure_menubar(0, &edit);
  ASSERT_EQ(shown(), "A - D");
  MB_unconfigure_menubar(&edit);
  EXPECT_EQ(shown(), "A - B C - D");
  MB_free_menubar_edit_data(&edit);
}

TEST_F(EarlierConfigureTest, ConfiguringSomeButtonsAppliesOnlyTheirEdits) {
  build({"A", "-", "B", "C", "-", "D"});
  MB_menubar_edit_s edit{};
  hide({2, 3, 5}, &edit);
  // No ids: nothing changes.
  MB_configure_buttons(0, nullptr, 0, &edit);
  EXPECT_EQ(shown(), "A - B C - D");
  // Hiding an entry that is not on the screen is skipped.
  const int d_id = entries_[5]->attributes->button_id;
  entries_[5]->shown = false;
  MB_configure_buttons(0, &d_id, 1, &edit);
  EXPECT_EQ(shown(), "A - B C -");
  entries_[5]->shown = true;
  const int ids[] = {d_id, entries_[3]->attributes->button_id, 999999};
  MB_configure_buttons(0, ids, 3, &edit);
  EXPECT_EQ(shown(), "A - B");
  MB_free_menubar_edit_data(&edit);
}

} // namespace
