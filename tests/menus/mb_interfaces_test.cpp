// What other code asks of the menubars by button: the main menubar's
// toggles, labels and Exit button, post-actions run on their own, an
// activation deferred to the event loop, registrations made one by one,
// buttons of an application, the walk over a menubar's tree and the
// release of a menubar.
#include <string>
#include <vector>

#include "kvui/menus/menus_internal.h"
#include "menu_fixture.h"
#include <kvui/app.h>
#include <kvui/evt.h>
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int MODE_GENERAL = 7101, MODE_FEATURES = 7102, MODE_COMPONENTS = 7103;
constexpr int IF_STD_ID = 700;

std::string g_if_trace;

// The two callbacks append different letters, so the trace shows which one an override installed.
MB_cb_status_t if_standard(int, void *, MB_callback_info_t *) {
  g_if_trace += "S";
  return MB_CB_CONTINUE;
}
MB_cb_status_t if_other_standard(int, void *, MB_callback_info_t *) {
  g_if_trace += "O";
  return MB_CB_CONTINUE;
}

// Returns false; registered in the deferred-activation test only so that a later dispatch has
// another callback to run.
bool another_event_cb(void *) { return false; }

// The callback defaults to null for the toggles, which rely on ACTIONS STANDARD in the menu text.
MB_standard_buttons_t registration(int id, char type, const char *name,
                                   MB_button_cb_t callback = nullptr) {
  MB_standard_buttons_t record{};
  record.button_id = id;
  record.type = type;
  record.name = name;
  record.owning_menubars = 1;
  record.callback = callback;
  return record;
}

class InterfacesTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    g_if_trace.clear();
    for (auto *action : {&post1_, &post2_})
      *action = counted_action_s{0, MB_CB_CONTINUE, &g_if_trace, ""};
    post1_.mark = "1";
    post2_.mark = "2";
    static const MB_action_t actions[] = {{"t_post1", counted, &post1_, {}},
                                          {"t_post2", counted, &post2_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    const MB_standard_buttons_t records[] = {
        registration(IF_STD_ID, MB_TYPE_BUTTON, "T_STD", if_standard),
        registration(MODE_GENERAL, MB_TYPE_TOGGLE, "T_GENERAL"),
        registration(MODE_FEATURES, MB_TYPE_TOGGLE, "T_FEATURES"),
        registration(MODE_COMPONENTS, MB_TYPE_TOGGLE, "T_COMPONENTS")};
    MB_register_standard_buttons(records, 4);
    // T_STD has only post-actions, so its activation traces "S12". T_PLAIN and T_LAST run t_post2
    // as plain actions. The separator appears in the tree walk as KV_USER_BUTTON_0.
    menubar_ = create(R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON T_MENU
  LABEL &Menu
  CASCADE_BUTTON T_SELECT
  LABEL &Select
END_OF_TOP_MENU
MENU T_MENU
  BUTTON T_STD
  LABEL &Standard
  ACTIONS POST t_post1 t_post2
  BUTTON T_PLAIN
  ACTIONS t_post2
  SEPARATOR
  BUTTON T_LAST
  ACTIONS t_post2
END_OF_MENU
MENU T_SELECT
  TOGGLE_BUTTON T_GENERAL
  ACTIONS STANDARD
  TOGGLE_BUTTON T_FEATURES
  ACTIONS STANDARD
  TOGGLE_BUTTON T_COMPONENTS
  ACTIONS STANDARD
END_OF_MENU
)");
    ASSERT_NE(menubar_, nullptr);
    // Makes the MB_main_* calls and MB_MAIN_MENUBAR refer to this menubar.
    MB_set_main_menubar(menubar_);
  }
  bool toggled(int id) const {
    bool on = false;
    // Every asked toggle must exist; a failed lookup shows as a test failure, not just as false.
    EXPECT_EQ(MB_ask_toggle_state(menubar_, id, &on), MB_RESULT_OK);
    return on;
  }

  MB_menubar_data_s *menubar_ = nullptr;
  static inline counted_action_s post1_, post2_;
};

TEST_F(InterfacesTest, TheMainMenubarsTogglesAreItsButtonsToggleStates) {
  EXPECT_EQ(MB_main_set_toggle_state(MODE_FEATURES, true), MB_RESULT_OK);
  EXPECT_TRUE(toggled(MODE_FEATURES));
  bool on = false;
  EXPECT_EQ(MB_main_ask_toggle_state(MODE_FEATURES, &on), MB_RESULT_OK);
  EXPECT_TRUE(on);

  // The selection model presses and releases the real mode buttons.
  const int ids[] = {MODE_GENERAL, MODE_FEATURES, MODE_COMPONENTS};
  // With the three mode ids as selection buttons, setting COMPONENTS turns it on and the other two
  // off.
  SEL_define_sel_buttons(ids, 3, nullptr, 0);
  SEL_show_std_selection_toolbar();
  SEL_set_mode_button(MODE_COMPONENTS);
  EXPECT_FALSE(toggled(MODE_GENERAL));
  EXPECT_FALSE(toggled(MODE_FEATURES));
  EXPECT_TRUE(toggled(MODE_COMPONENTS));

  // A button no menu defines has no toggle to keep.
  on = true;
  EXPECT_EQ(MB_main_set_toggle_state(6200, true), MB_ERROR_INVALID_BUTTON_ID);
  EXPECT_EQ(MB_main_ask_toggle_state(6200, &on), MB_ERROR_INVALID_BUTTON_ID);
  EXPECT_TRUE(on) << "left as it was";
  // Setting a push button's toggle state reports OK, but the toggle-on flag stays clear.
  EXPECT_EQ(MB_main_set_toggle_state(IF_STD_ID, true), MB_RESULT_OK) << "a push button is no toggle";
  EXPECT_EQ(MB_ask_button_attributes(menubar_, IF_STD_ID)->flags & MB_FLAG_TOGGLE_ON, 0u);
}

TEST_F(InterfacesTest, PostActionsRunOnTheirOwnUntilOneStops) {
  const struct {
    const char *name;
    MB_cb_status_t first;
    bool continued;
    const char *trace;
  } cases[] = {
      {"all continue", MB_CB_CONTINUE, true, "12"},
      {"the first warns", MB_CB_WARNING, false, "1"},
  };
  // The result is true only if every post-action continues. A warning from t_post1 stops before
  // t_post2 ("1").
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    g_if_trace.clear();
    post1_.answer = c.first;
    EXPECT_EQ(MB_run_post_actions(menubar_, "T_STD"), c.continued);
    EXPECT_EQ(g_if_trace, c.trace) << "neither the standard callback nor pre-actions run";
  }
  g_if_trace.clear();
  // A button without post-actions returns true. An unknown name or a null menubar returns false
  // and runs nothing.
  EXPECT_TRUE(MB_run_post_actions(menubar_, "T_PLAIN")) << "no post-actions: nothing stops";
  EXPECT_FALSE(MB_run_post_actions(menubar_, "T_NO_SUCH_BUTTON"));
  EXPECT_FALSE(MB_run_post_actions(nullptr, "T_STD"));
  EXPECT_EQ(g_if_trace, "");
}

TEST_F(InterfacesTest, AnActivationAskedForFromTheEventLoopRunsOnceWhenTheLoopComesRound) {
  // Two requests before any dispatch. Only the later one, T_STD, runs and traces "S12"; T_PLAIN
  // would have added a lone "2".
  MB_main_activate_button_from_event_loop(id_of("T_PLAIN"));
  MB_main_activate_button_from_event_loop(IF_STD_ID);
  EXPECT_EQ(g_if_trace, "") << "nothing runs inside the call";
  // The dispatch returns false here.
  EXPECT_FALSE(EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false));
  EXPECT_EQ(g_if_trace, "S12") << "the later request replaced the earlier one";
  // A second dispatch, with another callback registered, leaves the trace as it was, so the
  // request was used up.
  EVT_attribute_t other;
  EVT_init_attributes(another_event_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &other);
  EVT_add_event_cb(&other);
  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  EXPECT_EQ(g_if_trace, "S12") << "and it ran only once";
}

TEST_F(InterfacesTest, StandardButtonsRegisteredOneByOneAndOverridden) {
  const MB_standard_buttons_t app_button = registration(801, MB_TYPE_BUTTON, "T_APP_STD", if_standard);
  // Registers the button as belonging to application 80; the ask then reports 80 and the
  // push-button type.
  MB_register_app_std_button(80, &app_button);
  int application = -1;
  char type = 0;
  ASSERT_TRUE(MB_ask_std_button_id_data(801, &application, &type, nullptr, nullptr, nullptr));
  EXPECT_EQ(application, 80);
  EXPECT_EQ(type, MB_TYPE_BUTTON);

  // Only the callback and its data change; an unknown id is registered.
  MB_standard_buttons_t override = registration(IF_STD_ID, MB_TYPE_TOGGLE, "T_RENAMED", if_other_standard);
  // The override keeps T_STD's name and type, but the launch now traces "O" and the post-actions
  // still run ("O12").
  MB_override_standard_button(&override);
  EXPECT_STREQ(MB_ask_button_name(IF_STD_ID), "T_STD");
  EXPECT_EQ(MB_ask_button_type(menubar_, IF_STD_ID), MB_TYPE_BUTTON);
  EXPECT_TRUE(MB_launch_callback_by_id(IF_STD_ID));
  EXPECT_EQ(g_if_trace, "O12");
  const MB_standard_buttons_t fresh = registration(802, MB_TYPE_BUTTON, "T_FRESH", if_other_standard);
  // An id not yet known is registered by the override with application 0.
  MB_override_standard_button(&fresh);
  ASSERT_TRUE(MB_ask_std_button_id_data(802, &application, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(application, 0);
}

TEST_F(InterfacesTest, AButtonNameIsDefinedInAnApplicationWhenTheButtonBelongsToIt) {
  const MB_standard_buttons_t app_button = registration(801, MB_TYPE_BUTTON, "T_APP_STD");
  MB_register_app_std_button(80, &app_button);
  const struct {
    const char *name;
    bool accept_unknown;
    int application;
    bool defined;
    int id;
    int error;
  } cases[] = {
      {"T_PLAIN", false, 80, true, id_of("T_PLAIN"), 0},       // a user button
      {"T_APP_STD", false, 80, true, 801, 0},
      {"T_STD", false, 80, true, IF_STD_ID, 0},                   // every application's
      {"T_APP_STD", false, 5, false, 801, MB_ERROR_WRONG_APPLICATION},
      {"T_UNKNOWN", true, 80, true, -1, 0},
      {"T_UNKNOWN", false, 80, false, -1, 0},
  };
  // error starts at -1 and id at 0, so each case shows what the call writes. The user button and
  // T_STD are defined in application 80. T_APP_STD is refused in application 5 with
  // MB_ERROR_WRONG_APPLICATION. An unknown name gets id -1 and is defined only when accept_unknown
  // is set.
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.application));
    int id = 0;
    int error = -1;
    EXPECT_EQ(MB_is_defined_button_in_app(c.accept_unknown, c.name, &id, c.application, &error),
              c.defined);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(InterfacesTest, TheCurrentTreeWalkCountsWhatItsVisitorCountsAndSkipsMenusItRefuses) {
  struct walk_s {
    std::string seen;
    const char *refused = "";
  };
  // The visitor records each name with its position and returns 0 for the refused name, which
  // stops the walk from entering that menu.
  const auto visit = [](MB_button_instance_s *instance, int position, void *data) {
    auto *walk = static_cast<walk_s *>(data);
    const char *name = MB_ask_instance_attributes(instance)->action_name;
    walk->seen += std::string(walk->seen.empty() ? "" : " ") + name + "@" + std::to_string(position);
    return std::string(name) == walk->refused ? 0 : 1;
  };
  walk_s all;
  MB_walk_current_button_tree(MB_MAIN_MENUBAR, visit, &all);
  EXPECT_EQ(all.seen, "T_MENU@0 T_STD@0 T_PLAIN@1 KV_USER_BUTTON_0@2 T_LAST@3 T_SELECT@1 "
                      "T_GENERAL@0 T_FEATURES@1 T_COMPONENTS@2");
  walk_s skipping{"", "T_MENU"};
  MB_walk_current_button_tree(MB_MAIN_MENUBAR, visit, &skipping);
  // Refusing T_MENU skips its four children, and T_SELECT is then reported at position 0 instead
  // of 1.
  EXPECT_EQ(skipping.seen, "T_MENU@0 T_SELECT@0 T_GENERAL@0 T_FEATURES@1 T_COMPONENTS@2");
  walk_s none;
  // No view popup was created.
  MB_walk_current_button_tree(MB_VIEW_POPUP, visit, &none);
  EXPECT_EQ(none.seen, "") << "no such menubar";
}

TEST_F(InterfacesTest, LabelsOfTheMainMenubarAndItsExitButton) {
  const struct {
    const char *text;
    const char *label;
  } cases[] = {{"Sa&ve As", "Save As"}, {"Save&", "Save"}, {"Plain", "Plain"}};
  // The ampersand is dropped from the plain label, even at the end ("Save&" gives "Save"), while
  // the instance's mnemonic label keeps the text as given.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    MB_main_set_label(IF_STD_ID, c.text);
    EXPECT_STREQ(MB_ask_label(menubar_, IF_STD_ID), c.label);
    EXPECT_EQ(MB__find_button_instance(menubar_, IF_STD_ID, 0, false)->mnemonic_label, c.text);
  }

  // Preset so the test can show the name is not written while no Exit button is registered; the
  // menubar name is still set.
  const char *name = "unchanged";
  const char *menubar_name = nullptr;
  MB_main_ask_quit_button_info(&name, &menubar_name);
  EXPECT_STREQ(name, "unchanged") << "no Exit button yet";
  EXPECT_STREQ(menubar_name, "KVmainMenuBar");
  const MB_standard_buttons_t exit = registration(MB_EXIT_BUTTON, MB_TYPE_BUTTON, "T_EXIT");
  MB_register_standard_button(&exit);
  MB_main_ask_quit_button_info(&name, &menubar_name);
  EXPECT_STREQ(name, "T_EXIT");
}

TEST_F(InterfacesTest, AnApplicationButtonRegistersTheApplicationItNamesOnce) {
  MB_button_attributes_s attributes{};
  attributes.action_name = "T_NEW_APPLICATION";
  APP_application_data_s data{};
  ASSERT_FALSE(APP_ask_application_by_name("T_NEW_APPLICATION", &data));
  // The first call registers an application named by the button's action name; a second call keeps
  // the same id.
  MB_init_button_application(&attributes);
  ASSERT_TRUE(APP_ask_application_by_name("T_NEW_APPLICATION", &data));
  const int id = data.id;
  MB_init_button_application(&attributes);
  ASSERT_TRUE(APP_ask_application_by_name("T_NEW_APPLICATION", &data));
  EXPECT_EQ(data.id, id) << "known by then, it stays as it was";
}

TEST_F(InterfacesTest, FreeingARegisteredMenubarTakesItOffTheListFirst) {
  const int plain = id_of("T_PLAIN");
  // Freeing empties the menubar list, so the id lookup, the instance lookup across menubars and
  // the user-button lookup all find nothing.
  MB_free_custom_data(menubar_);
  EXPECT_EQ(MB_ask_num_menubars(), 0);
  EXPECT_EQ(MB_ask_menubar_by_id(MB_MAIN_MENUBAR), nullptr);
  EXPECT_EQ(MB__find_button_instance(nullptr, plain, 0, false), nullptr)
      << "no shared object keeps one of its instances";
  EXPECT_FALSE(MB_is_user_button("T_PLAIN", nullptr)) << "its user buttons went with it";
  // Cleared so the fixture no longer holds the freed menubar.
  menubar_ = nullptr;
}

} // namespace
