// The menubar as the user sees it on the screen, and choosing its entries
// by their path of titles.
#include "headless/headless.h"
#include "headless/headless_menubars.h"
#include "menu_fixture.h"

namespace {

// Builds the menubar from MAIN_FILE with its native menus; every entry bound to t_action counts
// its runs into action_.
class HeadlessMenubarTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    static const MB_action_t actions[] = {{"t_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    // action_ is static and outlives each test, so it is reset after the actions are registered.
    action_ = counted_action_s{};
    menubar_ = create(MAIN_FILE);
    ASSERT_NE(menubar_, nullptr);
    // Native menus must exist before HL_menu_lines or a choice can see any entry.
    MB_build_native_menus(menubar_);
  }
  MB_menubar_data_s *menubar_ = nullptr;
  static inline counted_action_s action_;
};

TEST_F(HeadlessMenubarTest, TheUserSeesTheMenusAndChoosesAnEntryByItsPath) {
  // Entries are indented two spaces under their menu, a separator shows as ----, and a key follows
  // the label.
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  New", "  Open    Ctrl+O",
                                                          "  ----", "  Save", "Help", "  About"}))
      << "an entry shows the key its menu file gave it";
  std::string error;
  EXPECT_TRUE(HL_choose_menu_entry("File > Open", &error)) << error;
  EXPECT_EQ(action_.runs, 1);

  // A queued choice runs only when HL_run_pending is called, which is why the count is checked
  // after it.
  HL_queue_choose_menu_entry("&File > &New");
  HL_run_pending();
  EXPECT_EQ(action_.runs, 2) << "a title may be written with its mnemonic marker";
}

TEST_F(HeadlessMenubarTest, EntriesTheUserCannotChooseAreRefusedWithTheReason) {
  MB_set_sensitivity(menubar_, id_of("T_OPEN"), false);
  MB_hide_button(menubar_, id_of("T_SAVE"));
  // A greyed entry is shown in parentheses, and a hidden one is left out of the lines.
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  New", "  (Open)    Ctrl+O", "  ----",
                                                          "Help", "  About"}));
  const struct {
    const char *path;
    const char *reason;
  } cases[] = {
      {"File > Open", "the entry \"Open\" is insensitive"},
      {"File > Save", "the entry \"Save\" is hidden"},
      {"File > Print", "there is no entry \"Print\""},
      {"File", "\"File\" opens a menu"},
      {"File > New > Part", "\"Part\" is not in a menu"},
      {"NO_SUCH_POPUP: Fit", "there is no menu NO_SUCH_POPUP"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(HL_choose_menu_entry(c.path, &error));
    EXPECT_EQ(error, c.reason);
  }
  // None of the refused paths ran the action.
  EXPECT_EQ(action_.runs, 0);

  // Once the entry is sensitive and the button is shown again, both entries can be chosen and each
  // runs once.
  MB_set_sensitivity(menubar_, id_of("T_OPEN"), true);
  MB_show_button(menubar_, id_of("T_SAVE"));
  EXPECT_TRUE(HL_choose_menu_entry("File > Save", nullptr));
  EXPECT_TRUE(HL_choose_menu_entry("File > Open", nullptr));
  EXPECT_EQ(action_.runs, 2);
}

} // namespace
