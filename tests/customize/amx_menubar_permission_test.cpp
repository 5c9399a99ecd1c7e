// A site that forbids customizing the menubar: the user's profile and role
// contents change the toolbars but leave the menubar as the system made it.
#include <kvui/amx_profiles.h>

#include "command_fixture.h"
#include "sitedefaults/cd.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

// Gives each test a menubar holding FILE and EDIT and a toolbar Tools holding A. D is made with
// button but placed on neither bar.
class MenubarPermission : public CommandTest {
protected:
  // make_bars runs after the base SetUp, so the bars exist in the session that CommandTest
  // prepares.
  void SetUp() override {
    CommandTest::SetUp();
    make_bars();
  }
  void make_bars() {
    menubar = AMX__create_menubar();
    ASSERT_NE(menubar, nullptr);
    button("FILE", menubar);
    button("EDIT", menubar);
    tools = AMX__create_toolbar("Tools");
    button("A", tools);
    button("D");
  }
  // Clears the site value so a case that set it does not reach later tests.
  void TearDown() override {
    CD_clear_default("KV_allowMenubarCustomization");
    CommandTest::TearDown();
  }
  // The user's content: D added to both bars, EDIT and A hidden.
  AMX__content_s *users_content() const {
    // The caller owns the returned content and frees it with AMX__free_content.
    AMX__content_s *content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
    for (AMX__action_list_s *list : {menubar, tools}) {
      AMX__bar_content_s *bar = AMX__new_bar_content(content, list->name, list->type);
      AMX__item_info_s *added = AMX__new_item_info(bar, "D", AMX_ACTION_BUTTON);
      added->visible = true;
      added->marks = AMX_ITEM_CHANGED_VISIBILITY;
      // The menubar hides EDIT and the toolbar hides A.
      AMX__item_info_s *hidden = AMX__new_item_info(bar, list == menubar ? "EDIT" : "A", AMX_ACTION_BUTTON);
      hidden->visible = false;
      hidden->marks = AMX_ITEM_CHANGED_VISIBILITY;
    }
    return content;
  }
  AMX__action_list_s *menubar = nullptr;
  AMX__action_list_s *tools = nullptr;
};

// Only an undefined value or "1" allows customizing; "0", "false" and "Off" forbid it. When
// allowed, the menubar shows D added and EDIT hidden. When forbidden, it keeps FILE, EDIT. The
// toolbar takes the content either way.
TEST_F(MenubarPermission, TheUsersContentLeavesAForbiddenMenubarAsTheSystemMadeIt) {
  struct case_s {
    const char *value; // null: the site says nothing
    bool allowed;
  };
  const case_s cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"false", false}, {"Off", false}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "not defined");
    // Each case starts from a fresh session with new bars, so content applied in an earlier case
    // leaves no trace.
    kvui_test_reset_session();
    make_bars();
    if (c.value != nullptr)
      CD_set_default("KV_allowMenubarCustomization", c.value);
    else
      CD_clear_default("KV_allowMenubarCustomization");
    EXPECT_EQ(AMX__is_menubar_customization_allowed(), c.allowed);
    AMX__content_s *content = users_content();
    AMX__apply_content(content);
    idle();
    EXPECT_EQ(entries(menubar->name), c.allowed ? (std::vector<std::string>{"D", "[EDIT]", "FILE"})
                                                : (std::vector<std::string>{"FILE", "EDIT"}));
    EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"D", "[A]"})) << "toolbars take the content";
    AMX__free_content(content);
  }
}

} // namespace
