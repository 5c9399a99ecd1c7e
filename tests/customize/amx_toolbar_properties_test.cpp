// The user's own toolbars: "Custom <n>" titles, the "Toolbar Properties"
// dialog with its application checklist, Cancel of a new toolbar and
// deletion after asking.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commonkit/app.h"
#include "headless/headless.h"
#include "headless/headless_arbor.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include <kvui/amx_content.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_toolbar_properties.h>
#include <kvui/app.h>
#include <kvui/dlg.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

class ToolbarPropertiesTest : public CommandTest {
protected:
  // Six built-in applications are registered with ids 100 to 105, and four of them get
  // Applications buttons.
  void SetUp() override {
    CommandTest::SetUp();
    STUB_register_kvui();
    // The checklist offers No Part, Modeling, Drafting and Drafting Two, so Formwright and
    // KV_APP_NO_BUTTON get no row.
    MT__set_ui_up(true); // boxes wait for the user's answer
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    // Applications the session knows; FORMWRIGHT and one without a button
    // of the main menubar are not offered.
    int id = 100;
    for (const char *name : {"KV_APP_DRAFTING", "KV_APP_MODELING", "KV_APP_NOPART", "KV_APP_FORMWRIGHT",
                             "KV_APP_NO_BUTTON", "KV_APP_DRAFTING2"}) {
      APP_application_data_s data;
      APP_init_data(&data);
      std::strncpy(data.name, name, APP_NAME_LENGTH);
      data.built_in = 1;
      data.id = id++;
      APP_register_application(&data);
    }
    static const MB_button_definition_s apps[] = {
        {MB_LAST_BUTTON_ID - 2, MB_TYPE_BUTTON, "KV_APP_DRAFTING", "Drafting...", nullptr, nullptr, nullptr, nullptr, 0},
        {MB_LAST_BUTTON_ID - 3, MB_TYPE_BUTTON, "KV_APP_MODELING", "Modeling...", nullptr, nullptr, nullptr, nullptr, 0},
        {MB_LAST_BUTTON_ID - 4, MB_TYPE_BUTTON, "KV_APP_DRAFTING2", "Drafting Two", nullptr, nullptr, nullptr, nullptr,
         0},
        {MB_LAST_BUTTON_ID - 5, MB_TYPE_BUTTON, "KV_APP_FORMWRIGHT", "Formwright", nullptr, nullptr, nullptr, nullptr, 0},
        {}};
    static const MB_button_definition_s top[] = {
        {MB_LAST_BUTTON_ID - 1, MB_TYPE_CASCADE, "APPLICATIONS", "Applications", nullptr, nullptr, apps, nullptr, 0},
        {}};
    MB_menubar_data_s *menubar = MB__new_menubar(MB_MAIN_MENUBAR, nullptr, nullptr, false);
    MB__build_menubar_instances(menubar, nullptr, top);
    MB__register_button_instances(menubar, MB_ask_first_instance(menubar));
    MB_register_menubar(menubar);
    MB_set_main_menubar(menubar);
    AMX_push_application("KV_APP_MODELING");
  }
  // Queues the user's steps, then runs them against the dialog left open by the call under test.
  static void user(const std::function<void()> &queue) {
    queue();
    HL_run_pending();
  }
  static std::vector<std::string> rows() { return HL_tree_lines("Applications"); }
  // Reads the Always Available check box on the top dialog, which must be Toolbar Properties. It
  // accepts "1", "on" or "true" as checked, and returns -1 if the item is missing.
  static int always_available() {
    HL_dialog_view_s view;
    EXPECT_TRUE(HL_ask_dialog_view(HL_dialog_on_top(), &view));
    EXPECT_EQ(view.title, "Toolbar Properties");
    for (const HL_dialog_item_s &item : view.items)
      if (item.label == "Always Available")
        return item.value == "1" || item.value == "on" || item.value == "true" ? 1 : 0;
    ADD_FAILURE() << "no Always Available";
    return -1;
  }
  // Makes a custom-origin repository toolbar named and titled by title. Its application list is
  // set only when given, so null leaves it unset.
  static AMX__action_list_s *custom_bar(const char *title, const char *applications) {
    AMX__action_list_s *list = AMX__create_repository_list(title, AMX_LIST_TOOLBAR, AMX_ORIGIN_CUSTOM);
    AMX__set_action_list_title(list, title);
    if (applications != nullptr)
      AMX__set_bar_applications(list, applications);
    return list;
  }
  // The optional distinguishes an unset list from an empty one: OK with every application checked
  // stores "" rather than nothing.
  static const std::optional<std::string> &stored(const AMX__action_list_s *list) {
    return AMX__find_repository_bar(list)->applications;
  }
};

TEST_F(ToolbarPropertiesTest, TheNextCustomTitleTakesTheFirstFreeNumber) {
  struct case_s {
    std::vector<const char *> titles;
    const char *next;
  };
  const std::vector<case_s> cases = {
      {{}, "Custom 1"},
      {{"Standard", "Custom", "Customs 2", "Custom x"}, "Custom 1"},
      {{"Custom 1", "Custom 3"}, "Custom 2"},
      {{"Custom 3"}, "Custom 2"},
      {{"custom 2"}, "Custom 1"},
      {{"Custom 1", "CUSTOM 2"}, "Custom 3"},
      {{"Custom 1", "Custom 2", "Custom 4", "Custom 5"}, "Custom 3"},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.next);
    // Each case starts from an empty session, so bars from earlier cases do not count. Its
    // toolbars are named T0, T1 and so on, with the case's titles.
    kvui_test_reset_session();
    int n = 0;
    for (const char *title : c.titles) {
      AMX__action_list_s *list = AMX__create_toolbar(("T" + std::to_string(n++)).c_str());
      AMX__set_action_list_title(list, title);
    }
    EXPECT_EQ(AMX__next_custom_toolbar_title(), c.next);
  }
}

TEST_F(ToolbarPropertiesTest, ANewToolbarIsKeptByOkAndLeftNoneByCancel) {
  // An existing "Custom 1" makes the new bar's title "Custom 2".
  custom_bar("Custom 1", nullptr);
  const std::size_t lists = AMX__get_action_manager()->lists.size();
  // The toolbar is added to the action manager at once, while its dialog is still open, with a
  // name starting BAR_.
  AMX__new_custom_toolbar();
  ASSERT_EQ(AMX__get_action_manager()->lists.size(), lists + 1);
  AMX__action_list_s *made = AMX__get_action_manager()->lists.back();
  EXPECT_EQ(std::string(made->name).rfind("BAR_", 0), 0u) << made->name;
  EXPECT_EQ(made->origin, AMX_ORIGIN_CUSTOM);
  EXPECT_STREQ(made->title, "Custom 2");
  // With no applications named, every offered row starts checked and Always Available is on.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Applications", "[x] No Part", "[x] Modeling", "[x] Drafting",
                                              "[x] Drafting Two"}))
      << "a new bar names no applications: every one offers it";
  EXPECT_EQ(always_available(), 1);
  user([] {
    HL_queue_tree_act("Applications", "uncheck", "No Part");
    HL_queue_tree_act("Applications", "uncheck", "Drafting Two");
    // "#1" is the title field of Toolbar Properties.
    HL_queue_set_item("#1", "Mine");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
  EXPECT_STREQ(made->title, "Mine");
  // The checked applications are stored comma-joined in registration order: Modeling, then
  // Drafting.
  EXPECT_EQ(stored(made), std::optional<std::string>("KV_APP_MODELING,KV_APP_DRAFTING"));
  const HL_command_bar_s shown = bar(made->name);
  EXPECT_TRUE(shown.shown);
  // After OK the new bar is shown floating at 300, 200.
  EXPECT_EQ(shown.placement.position, AMX_DOCK_FLOAT);
  EXPECT_EQ(shown.placement.float_x, 300);
  EXPECT_EQ(shown.placement.float_y, 200);

  AMX__new_custom_toolbar();
  EXPECT_EQ(AMX__get_action_manager()->lists.size(), lists + 2);
  // Cancel of a new toolbar removes the list added when it opened.
  user([] { HL_queue_press(HL_NAV_CANCEL); });
  EXPECT_EQ(AMX__get_action_manager()->lists.size(), lists + 1) << "Cancel of a new toolbar leaves none";

  // Cancel of an existing toolbar changes nothing.
  AMX__edit_toolbar_properties(made);
  // Cancel of an existing toolbar discards both the new title and the unchecked row.
  user([] {
    HL_queue_set_item("#1", "Other");
    HL_queue_tree_act("Applications", "uncheck", "Drafting");
    HL_queue_press(HL_NAV_CANCEL);
  });
  EXPECT_STREQ(made->title, "Mine");
  EXPECT_EQ(stored(made), std::optional<std::string>("KV_APP_MODELING,KV_APP_DRAFTING"));
}

TEST_F(ToolbarPropertiesTest, TheChecklistFollowsTheWholeNamesOfTheBarsApplications) {
  struct case_s {
    const char *applications;
    std::vector<std::string> rows;
    int always;
  };
  // Names match whole: Drafting does not check Drafting Two, and a trailing comma is allowed. An
  // empty list checks every row with Always Available on, while any named list leaves it off.
  const case_s cases[] = {
      {"KV_APP_DRAFTING", {"[ ] No Part", "[ ] Modeling", "[x] Drafting", "[ ] Drafting Two"}, 0},
      {"KV_APP_DRAFTING2,", {"[ ] No Part", "[ ] Modeling", "[ ] Drafting", "[x] Drafting Two"}, 0},
      {"KV_APP_MODELING,KV_APP_NOPART", {"[x] No Part", "[x] Modeling", "[ ] Drafting", "[ ] Drafting Two"},
       0},
      {"", {"[x] No Part", "[x] Modeling", "[x] Drafting", "[x] Drafting Two"}, 1},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.applications);
    AMX__action_list_s *list = custom_bar("Custom 1", c.applications);
    AMX__edit_toolbar_properties(list);
    std::vector<std::string> expected{"Applications"};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(always_available(), c.always);
    user([] { HL_queue_press(HL_NAV_CANCEL); });
    // Each case's bar is deleted, so the next one starts with a single "Custom 1".
    AMX__delete_repository_list(list);
  }

  // Checking every row switches Always Available on, and OK stores an
  // empty list; switching it off unchecks every row.
  AMX__action_list_s *list = custom_bar("Custom 1", "KV_APP_DRAFTING");
  AMX__edit_toolbar_properties(list);
  // Checking the three remaining rows turns Always Available on by itself.
  user([] {
    for (const char *row : {"No Part", "Modeling", "Drafting Two"})
      HL_queue_tree_act("Applications", "check", row);
  });
  EXPECT_EQ(always_available(), 1);
  user([] { HL_queue_press(HL_NAV_OK); });
  EXPECT_EQ(stored(list), std::optional<std::string>(""));

  AMX__edit_toolbar_properties(list);
  // Switching Always Available off unchecks every row. The value stored after that OK is not
  // checked.
  user([] { HL_queue_set_item("Always Available", "0"); });
  EXPECT_EQ(rows(), (std::vector<std::string>{"Applications", "[ ] No Part", "[ ] Modeling", "[ ] Drafting",
                                              "[ ] Drafting Two"}));
  user([] { HL_queue_press(HL_NAV_OK); });
}

TEST_F(ToolbarPropertiesTest, DeleteAsksFirst) {
  AMX__action_list_s *list = custom_bar("Custom 1", nullptr);
  const std::string name = list->name;
  // "No" keeps the toolbar, while "Yes" removes it. The last box shown is the confirmation titled
  // Delete Toolbar.
  HL_queue_answer("No");
  AMX__delete_custom_toolbar(list);
  ASSERT_NE(AMX__find_action_list_by_name(name.c_str()), nullptr);
  HL_queue_answer("Yes");
  AMX__delete_custom_toolbar(list);
  EXPECT_EQ(AMX__find_action_list_by_name(name.c_str()), nullptr);
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().title, "Delete Toolbar");
}

TEST(ApplicationListTest, NamesAreMatchedWhole) {
  struct case_s {
    const char *list;
    const char *name;
    bool has;
  };
  // AMX__application_list_has matches whole comma-separated names only. An empty list, or one of
  // bare commas, never matches, even for an empty name.
  const case_s cases[] = {
      {"KV_APP_DRAFTING,KV_APP_MODELING", "KV_APP_MODELING", true},
      {"KV_APP_DRAFTING,KV_APP_MODELING,", "KV_APP_DRAFTING", true},
      {"KV_APP_B2", "KV_APP_B", false},
      {"XKV_APP_B,", "KV_APP_B", false},
      {"KV_APP_B", "KV_APP_B2", false},
      {"", "KV_APP_B", false},
      {",,", "", false},
  };
  for (const case_s &c : cases)
    EXPECT_EQ(AMX__application_list_has(c.list, c.name), c.has) << c.list << " / " << c.name;
}

} // namespace
