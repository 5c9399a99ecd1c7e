// The registries: standard buttons by id, user buttons by name, the
// applications a button belongs to, and the menubar list.
#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/app.h"
#include "kvui/menus/menus_internal.h"
#include "menu_fixture.h"

namespace {

using RegistryTest = MenuTest;

// Makes a plain push-button record with the given id and name; every other field is zero.
MB_standard_buttons_t record(int id, const char *name) {
  MB_standard_buttons_t r{};
  r.button_id = id;
  r.type = MB_TYPE_BUTTON;
  r.name = name;
  return r;
}

// The cases run in order, and the last one depends on the first having registered id 1. Result
// codes come from the thrown ERROR_exception_s, and 0 means nothing was thrown.
TEST_F(RegistryTest, StandardIdsRunFromOneTo56320AndAreRegisteredOnce) {
  const struct {
    int id;
    int code; // 0: registered
  } cases[] = {{1, 0}, {56320, 0}, {0, MB_ERROR_INVALID_BUTTON_ID}, {-1, MB_ERROR_INVALID_BUTTON_ID},
               {56321, MB_ERROR_INVALID_BUTTON_ID}, {1, MB_ERROR_BUTTON_ALREADY_REGISTERED}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    // Only successful cases use the name T_FIRST. Finding T_FIRST at id 1 afterwards therefore
    // proves the rejected repeat did not replace it.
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
  // User ids are handed out one after another from MB_FIRST_USER_BUTTON, and the application and
  // type given at registration are stored with them.
  EXPECT_EQ(MB_register_user_button("T_A", 0, MB_TYPE_BUTTON), MB_FIRST_USER_BUTTON);
  EXPECT_EQ(MB_register_user_button("T_B", 5, MB_TYPE_TOGGLE), MB_FIRST_USER_BUTTON + 1);
  int application = 0;
  char type = 0;
  EXPECT_TRUE(MB_ask_user_button_id_data(MB_FIRST_USER_BUTTON + 1, &application, &type, nullptr));
  EXPECT_EQ(application, 5);
  EXPECT_EQ(type, MB_TYPE_TOGGLE);
  // After the reset, T_A is forgotten and numbering starts again at MB_FIRST_USER_BUTTON.
  MB__reset_user_buttons(MB_LAST_BUTTON_ID);
  EXPECT_FALSE(MB_is_user_button("T_A", nullptr));
  EXPECT_EQ(MB_register_user_button("T_C", 0, MB_TYPE_BUTTON), MB_FIRST_USER_BUTTON);
}

TEST_F(RegistryTest, ApplicationEightySevenStandsForEveryApplicationAbove1024) {
  const MB_standard_buttons_t r = record(10, "T_APP");
  // A button registered under application 87 counts as part of 1025 but not of 1024.
  MB_register_app_std_buttons(87, &r, 1);
  EXPECT_TRUE(MB_is_button_in_app(10, 1025));
  EXPECT_FALSE(MB_is_button_in_app(10, 1024));
}

TEST_F(RegistryTest, ApplicationIdsFillTheFirstSlotThenTheFurtherList) {
  const MB_standard_buttons_t a = record(11, "T_APPS_A");
  const MB_standard_buttons_t b = record(12, "T_APPS_B");
  MB_register_standard_button(&a);
  MB_register_standard_button(&b);
  // Copies the callee-allocated list into a vector and frees it. An unknown id gives length 0 and
  // so an empty vector.
  auto ids_of = [](int id) {
    int *list = nullptr;
    const int length = MB__ask_std_button_app_ids(id, &list);
    std::vector<int> ids(list, list + length);
    SM_free(list);
    return ids;
  };
  // Registered with 0 (every application): the first assignment replaces it.
  const MB_standard_buttons_t both[] = {a, b};
  // Both buttons start with 0, which means every application. Assigning 3 replaces that 0, and
  // assigning 5 to button 11 afterwards appends, giving {3, 5}.
  MB_set_app_id_list(3, both, 2);
  MB_set_app_id(11, 5);
  EXPECT_EQ(ids_of(11), (std::vector<int>{3, 5}));
  EXPECT_EQ(ids_of(12), (std::vector<int>{3}));
  EXPECT_TRUE(MB_is_button_in_app(11, 5));
  EXPECT_FALSE(MB_is_button_in_app(11, 4));
  EXPECT_TRUE(ids_of(999).empty());

  // A listed id the session does not know is logged and assigned anyway.
  MB_va_set_app_ids(11, 1, 999999, -1);
  EXPECT_EQ(ids_of(11), (std::vector<int>{1, 999999}));
  EXPECT_TRUE(logged("Application 999999 is not a valid app for button 11"));

  // Only -2 before the end: no application, and the log says so.
  MB_va_set_app_ids(12, -2, -1);
  EXPECT_EQ(ids_of(12), (std::vector<int>{-2}));
  EXPECT_TRUE(logged("There are no applications assigned to this button (12)."));
  EXPECT_FALSE(MB_is_button_in_app(12, 3));

  // Every known application but the listed ones, in the session's order.
  int *valid = nullptr;
  int count = 0;
  APP_ask_all_application_ids(&valid, &count);
  std::vector<int> expected;
  for (int i = 0; i < count; ++i)
    if (valid[i] != valid[0])
      expected.push_back(valid[i]);
  // The expected list is the session's own ids in its order with valid[0] removed. It replaces
  // button 12's earlier {-2}.
  MB_va_set_all_app_ids_but(12, valid[0], -1);
  EXPECT_EQ(ids_of(12), expected);
  SM_free(valid);
  MB_va_set_app_ids(12345, 3, -1); // unknown: nothing happens
  EXPECT_TRUE(ids_of(12345).empty());
}

TEST_F(RegistryTest, StandardButtonsAreFoundByNameByIdAndByTablePosition) {
  MB_standard_buttons_t high = record(300, "T_HIGH");
  high.source = "high.cpp";
  high.initial_flags = 0x30;
  const MB_standard_buttons_t low = record(20, "T_LOW");
  MB_register_app_std_button(7, &high);
  MB_register_standard_button(&low);
  int application = -1, id = 0;
  char type = 0;
  const char *source = nullptr;
  unsigned flags = 0;
  // A name lookup fills in the application, type, id, source and flags given at registration; null
  // and unknown names answer false.
  ASSERT_TRUE(MB_ask_std_button_name_data("T_HIGH", &application, &type, &id, &source, &flags));
  EXPECT_EQ(application, 7);
  EXPECT_EQ(type, MB_TYPE_BUTTON);
  EXPECT_EQ(id, 300);
  EXPECT_STREQ(source, "high.cpp");
  EXPECT_EQ(flags, 0x30u);
  EXPECT_FALSE(MB_ask_std_button_name_data("T_NONE", nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(MB_ask_std_button_name_data(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

  // Positions follow the ids, whatever the order of registration.
  std::vector<int> walked;
  // Positions run from 0 to count minus 1, and ids come out sorted whatever the registration
  // order. 20 and 300 each appear once, and positions -1 and count answer false.
  for (int position = 0; position < MB__ask_num_std_buttons(); ++position) {
    const char *name = nullptr;
    ASSERT_TRUE(MB__ask_std_button_by_index(position, nullptr, nullptr, &id, &name, nullptr, nullptr));
    if (id == 20) {
      EXPECT_STREQ(name, "T_LOW");
    }
    walked.push_back(id);
  }
  EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
  EXPECT_EQ(std::count(walked.begin(), walked.end(), 20) + std::count(walked.begin(), walked.end(), 300), 2);
  EXPECT_FALSE(MB__ask_std_button_by_index(MB__ask_num_std_buttons(), nullptr, nullptr, &id, nullptr,
                                           nullptr, nullptr));
  EXPECT_FALSE(MB__ask_std_button_by_index(-1, nullptr, nullptr, &id, nullptr, nullptr, nullptr));
}

// Sub-menus are walked before their cascade; a visit that answers true
// stops the rest of its own chain only.
TEST_F(RegistryTest, MenuTreesAreWalkedDepthFirstAndAnInstanceIsRemovedFromItsObject) {
  // File holds NEW, then the cascade SUB with A and B, then OPEN, so the depth-first walk visits A
  // and B before SUB.
  MB_menubar_data_s *menubar =
      create("VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
             "  CASCADE_BUTTON T_FILE\nEND_OF_TOP_MENU\nMENU T_FILE\n  BUTTON T_NEW\n"
             "  CASCADE_BUTTON T_SUB\n  BUTTON T_OPEN\nEND_OF_MENU\n"
             "MENU T_SUB\n  BUTTON T_A\n  BUTTON T_B\nEND_OF_MENU\n");
  ASSERT_NE(menubar, nullptr);
  // Records each visited name without its "T_" prefix, and answers true only at stop_at.
  auto walk = [&](const std::string &stop_at) {
    std::string order;
    kvui::menus::MB__walk_tree(menubar->first, [&](MB_button_instance_s *instance) {
      const std::string name = instance->attributes->action_name;
      order += name.substr(2) + " ";
      return name == stop_at;
    });
    return order;
  };
  EXPECT_EQ(walk(""), "NEW A B SUB OPEN FILE ");
  // Stopping at T_A drops only B: the walk goes NEW, A, then SUB, OPEN and FILE.
  EXPECT_EQ(walk("T_A"), "NEW A SUB OPEN FILE ");

  const int open_id = id_of("T_OPEN");
  // An id held by no button object gives -1.
  EXPECT_GE(kvui::menus::MB__find_button_obj_index(open_id), 0);
  EXPECT_EQ(kvui::menus::MB__find_button_obj_index(MB_LAST_BUTTON_ID - 1), -1);
  MB_button_instance_s *open = nullptr;
  kvui::menus::MB__walk_tree(menubar->first, [&](MB_button_instance_s *instance) {
    if (std::string(instance->attributes->action_name) != "T_OPEN")
      return false;
    open = instance;
    return true;
  });
  // Removing the last instance clears its menubar pointer, takes it out of the walk, and removes
  // the button object and the user button name.
  ASSERT_EQ(kvui::menus::MB__remove_button_instance(open), MB_RESULT_OK);
  EXPECT_EQ(open->menubar, nullptr);
  EXPECT_EQ(walk(""), "NEW A B SUB FILE ");
  EXPECT_EQ(kvui::menus::MB__find_button_obj_index(open_id), -1) << "no instance is left";
  EXPECT_FALSE(MB_is_user_button("T_OPEN", nullptr)) << "a user button goes with its last instance";
}

TEST_F(RegistryTest, UnregisteringAMenubarKeepsTheOthersInOrderAndFreesItsInstances) {
  // Three bare menubars are registered in order, and only the middle one is given a button.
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
  // The cursor starts at 0 and each call moves it on. The walk must show ONE then THREE, with the
  // freed middle one gone.
  while (MB_ask_next_menubar(2, &cursor, &found))
    order += found->name + " ";
  EXPECT_EQ(order, "ONE THREE ");
  // Searching every menubar for the id finds nothing, so no shared object still holds the freed
  // instance.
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
  // The edit inserts T_PRINT after T_SAVE, with the label &Print and the bitmap printer.
  ASSERT_EQ(edit("VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER T_SAVE\n  BUTTON T_PRINT\n"
                 "  LABEL &Print\n  BITMAP printer\n  ACTIONS t_action\nEND_OF_AFTER\n"),
            0);
  const int print = MB_ask_button_id_by_name("T_PRINT", nullptr, 0);
  EXPECT_EQ(print, id_of("T_PRINT"));
  EXPECT_NE(print, 0);
  // Labels come back without the mnemonic marker, so "&Print" is returned as "Print".
  EXPECT_STREQ(MB_ask_label(menubar, print), "Print");
  EXPECT_STREQ(MB_ask_label_by_name(menubar, "T_SAVE"), "Save");
  EXPECT_STREQ(MB_ask_button_bitmap(menubar, print), "printer");
  EXPECT_EQ(MB_ask_button_bitmap(menubar, id_of("T_SAVE")), nullptr) << "no bitmap given";

  // Unknown or null names answer id 0 and a null label. A null menubar answers a null label and a
  // null bitmap.
  EXPECT_EQ(MB_ask_button_id_by_name("T_NOWHERE", menubar, 0), 0);
  EXPECT_EQ(MB_ask_button_id_by_name(nullptr, menubar, 0), 0);
  EXPECT_EQ(MB_ask_label_by_name(menubar, "T_NOWHERE"), nullptr);
  EXPECT_EQ(MB_ask_label(nullptr, print), nullptr);
  EXPECT_EQ(MB_ask_button_bitmap(nullptr, print), nullptr);
}

} // namespace
