// The registries: standard buttons by id, user buttons by name, the
// applications a button belongs to, and the menubar list.
#include "basesvc/error.h"
#include "menu_fixture.h"

namespace {

using RegistryTest = MenuTest;

MB_standard_buttons_t record(int id, const char *name) {
  MB_standard_buttons_t r{};
  r.button_id = id;
  r.type = MB_TYPE_BUTTON;
  r.name = name;
  return r;
}

TEST_F(RegistryTest, StandardIdsRunFromOneTo56320AndAreRegisteredOnce) {
  const struct {
    int id;
    int code; // 0: registered
  } cases[] = {{1, 0}, {56320, 0}, {0, MB_ERROR_INVALID_BUTTON_ID}, {-1, MB_ERROR_INVALID_BUTTON_ID},
               {56321, MB_ERROR_INVALID_BUTTON_ID}, {1, MB_ERROR_BUTTON_ALREADY_REGISTERED}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    const MB_standard_buttons_t r = record(c.id, c.code == 0 ? "T_FIRST" : "T_SECOND");
    int code = 0;
    try {
      MB_register_standard_button(&r);
    } catch (const ERROR_exception_s &error) {
      code = error.code();
    }
    EXPECT_EQ(code, c.code);
  }
  EXPECT_STREQ(MB_ask_button_name(1), "T_FIRST") << "a repeated id leaves the first record";
  int id = 0;
  EXPECT_TRUE(MB_is_standard_button("T_FIRST", &id));
  EXPECT_EQ(id, 1) << "a name lookup right after registrations finds them";
}

TEST_F(RegistryTest, UserButtonsCountFromTheFirstUserIdAndStartAgainAfterAReset) {
  EXPECT_EQ(MB_register_user_button("T_A", 0, MB_TYPE_BUTTON), MB_FIRST_USER_BUTTON);
  EXPECT_EQ(MB_register_user_button("T_B", 5, MB_TYPE_TOGGLE), MB_FIRST_USER_BUTTON + 1);
  int application = 0;
  char type = 0;
  EXPECT_TRUE(MB_ask_user_button_id_data(MB_FIRST_USER_BUTTON + 1, &application, &type, nullptr));
  EXPECT_EQ(application, 5);
  EXPECT_EQ(type, MB_TYPE_TOGGLE);
  MB__reset_user_buttons(MB_LAST_BUTTON_ID);
  EXPECT_FALSE(MB_is_user_button("T_A", nullptr));
  EXPECT_EQ(MB_register_user_button("T_C", 0, MB_TYPE_BUTTON), MB_FIRST_USER_BUTTON);
}

TEST_F(RegistryTest, ApplicationEightySevenStandsForEveryApplicationAbove1024) {
  const MB_standard_buttons_t r = record(10, "T_APP");
  MB_register_app_std_buttons(87, &r, 1);
  EXPECT_TRUE(MB_is_button_in_app(10, 1025));
  EXPECT_FALSE(MB_is_button_in_app(10, 1024));
  MB_set_app_id(10, 0);
  EXPECT_TRUE(MB_is_button_in_app(10, 3));
}

TEST_F(RegistryTest, UnregisteringAMenubarKeepsTheOthersInOrderAndFreesItsInstances) {
  MB_menubar_data_s *first = new MB_menubar_data_s;
  MB_menubar_data_s *middle = new MB_menubar_data_s;
  MB_menubar_data_s *last = new MB_menubar_data_s;
  first->name = "ONE";
  middle->name = "TWO";
  last->name = "THREE";
  for (MB_menubar_data_s *m : {first, middle, last})
    MB_register_menubar(m);
  MB_button_instance_s *instance = nullptr;
  ASSERT_EQ(kvui::menus::MB__new_instance_and_button(middle, 0, MB_TYPE_BUTTON, "T_ONLY_HERE", "x", &instance), 0);
  MB_append_button_instance(nullptr, instance);
  const int id = id_of("T_ONLY_HERE");
  MB_unregister_menubar(middle);
  int cursor = 0;
  MB_menubar_data_s *found = nullptr;
  std::string order;
  while (MB_ask_next_menubar(2, &cursor, &found))
    order += found->name + " ";
  EXPECT_EQ(order, "ONE THREE ");
  EXPECT_EQ(MB__find_button_instance(nullptr, id, 0, false), nullptr)
      << "no shared object keeps an instance of the freed menubar";
  EXPECT_FALSE(MB_is_user_button("T_ONLY_HERE", nullptr)) << "its last instance went with it";
}

} // namespace

namespace {

// A button is asked by name or id for its id, label and bitmap; names and
// ids that no menu defines, and a missing menubar, answer none.
TEST_F(RegistryTest, AButtonsIdLabelAndBitmapAreAskedByNameOrId) {
  static const MB_action_t actions[] = {{"t_action", counted, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = create(MAIN_FILE);
  ASSERT_NE(menubar, nullptr);
  ASSERT_EQ(edit("VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER T_SAVE\n  BUTTON T_PRINT\n"
                 "  LABEL &Print\n  BITMAP printer\n  ACTIONS t_action\nEND_OF_AFTER\n"),
            0);
  const int print = MB_ask_button_id_by_name("T_PRINT", nullptr, 0);
  EXPECT_EQ(print, id_of("T_PRINT"));
  EXPECT_NE(print, 0);
  EXPECT_STREQ(MB_ask_label(menubar, print), "Print");
  EXPECT_STREQ(MB_ask_label_by_name(menubar, "T_SAVE"), "Save");
  EXPECT_STREQ(MB_ask_button_bitmap(menubar, print), "printer");
  EXPECT_EQ(MB_ask_button_bitmap(menubar, id_of("T_SAVE")), nullptr) << "no bitmap given";

  EXPECT_EQ(MB_ask_button_id_by_name("T_NOWHERE", menubar, 0), 0);
  EXPECT_EQ(MB_ask_button_id_by_name(nullptr, menubar, 0), 0);
  EXPECT_EQ(MB_ask_label_by_name(menubar, "T_NOWHERE"), nullptr);
  EXPECT_EQ(MB_ask_label(nullptr, print), nullptr);
  EXPECT_EQ(MB_ask_button_bitmap(nullptr, print), nullptr);
}

} // namespace
