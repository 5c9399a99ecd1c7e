// Navigators keep their place and state per application across sessions,
// through the registry's layout key.
#include <kvui/amx.h>
#include <kvui/mt_init.h>
#include <kvui/tbr.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_navigators.h"
#include "session_fixture.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Tests the list of registered navigators and docking dialogs and the ten state values kept for
// each navigator and application, and that these states are written under this registry prefix,
// followed by the application name and Navigators\NavigatorN, as ID and Position values, and read
// back. The fixture asks states for a named application and reads a registry string, and
// next_session imitates a restart: the registry text survives, while the module's records are
// rebuilt by TearDown and SetUp.
constexpr const char *ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\Applications\\";

using values_t = std::array<std::int16_t, TBR_NAVIGATOR_VALUES>;

class NavigatorTest : public SessionTest {
protected:
  // On a miss the zero-filled array is returned and found is false.
  static values_t ask(const char *name, const char *application, bool *found) {
    values_t values{};
    *found = TBR_ask_navigator_state_app(name, values.data(), application);
    return values;
  }
  static std::string value(const std::string &key, const char *name) {
    char *text = nullptr;
    REG_ask_string(key.c_str(), name, "", &text);
    // A missing value gives the default, and a null result becomes "". The returned text is
    // released with SM_free once it has been copied.
    std::string out = text != nullptr ? text : "";
    SM_free(text);
    return out;
  }
  // The next session: the registry stays, the module's records go.
  void next_session() {
    // The registry text is taken before TearDown, because TearDown and SetUp reset it. It is then
    // written to the file named by KVUI_REGISTRY and reloaded from there.
    const std::string kept = REG__ask_text();
    TearDown();
    SetUp();
    std::ofstream(std::getenv("KVUI_REGISTRY"), std::ios::binary) << kept;
    REG__reload_for_tests();
  }
  // Only the addresses of these fields matter: they stand for window handles given at
  // registration.
  int parts_ = 0, model_ = 0;
};

TEST_F(NavigatorTest, RegistrationsAreKeptInOrderAndTheLaterOnesMoveForward) {
  TBR_register_navigator("Parts", &parts_);
  TBR_register_docking_dialog("Model", &model_);
  TBR_register_navigator("History", nullptr);
  const TBR__registered_navigators_s *list = TBR__ask_NAV_manager_list();
  ASSERT_EQ(list->num_navigators, 3);
  EXPECT_GE(list->num_allocations, 3);
  EXPECT_TRUE(list->navigators[1].docking_dialog);
  EXPECT_FALSE(list->navigators[0].docking_dialog);

  TBR_unregister_navigator("NoSuchPane");
  EXPECT_EQ(TBR__ask_NAV_manager_list()->num_navigators, 3);
  // The lower-case "model" removes "Model", so names match regardless of case, and the later
  // "History" moves from index 2 to 1.
  TBR_unregister_docking_dialog("model");
  list = TBR__ask_NAV_manager_list();
  ASSERT_EQ(list->num_navigators, 2);
  EXPECT_STREQ(list->navigators[1].name, "History");
}

TEST_F(NavigatorTest, StatesBelongToTheApplicationOnTop) {
  bool found = true;
  // Ten values, the last one being the shown flag.
  TBR_set_navigator_state("Parts", 1, 2, 3, 4, 5, 6, 7, 8, 9, 1);
  ask("Parts", "MODELING", &found);
  EXPECT_FALSE(found) << "nothing is kept without an application on top";

  AMX_push_application("MODELING");
  TBR_set_navigator_state("Parts", 1, 2, 3, 4, 5, 6, 7, 8, 9, 1);
  values_t values{};
  EXPECT_TRUE(TBR_ask_navigator_state("Parts", values.data()));
  EXPECT_EQ(values, (values_t{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
  ask("Parts", "DRAFTING", &found);
  EXPECT_FALSE(found);
  EXPECT_FALSE(TBR_ask_navigator_state("History", values.data()));
}

TEST_F(NavigatorTest, CaptureAsksTheWindowingLayerForEveryRegisteredNavigator) {
  TBR_register_navigator("Parts", &parts_);
  const std::int16_t moved[TBR_NAVIGATOR_VALUES] = {3, 10, 20, 300, 400, 0, 0, 0, 0, 7};
  HL_set_navigator_state(&parts_, moved);
  TBR_capture_application_layout("MODELING");
  bool found = false;
  // A shown flag of 7 is kept as 1.
  EXPECT_EQ(ask("Parts", "MODELING", &found), (values_t{3, 10, 20, 300, 400, 0, 0, 0, 0, 1}))
      << "the shown flag is kept as 0 or 1";
  EXPECT_TRUE(found);
}

TEST_F(NavigatorTest, LayoutsGoToTheRegistryAndComeBackInTheNextSession) {
  AMX_push_application("MODELING");
  TBR_set_navigator_state("Parts", -1, 2, 3, 4, 5, 6, 7, 8, 9, 5);
  TBR_set_navigator_state("Model", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  TBR__store_registry_layouts();
  const std::string key = std::string(ROOT) + "MODELING\\Navigators\\";
  EXPECT_EQ(value(key + "Navigator1\\", "ID"), "Parts");
  // Position begins with the shown flag as set, here 5, followed by the nine values, where "," and
  // "+" alternate: {-1,2,…,9,5} becomes "5,-1,2+3,4+5,6+7,8+9".
  EXPECT_EQ(value(key + "Navigator1\\", "Position"), "5,-1,2+3,4+5,6+7,8+9");
  EXPECT_EQ(value(key + "Navigator2\\", "Position"), "0,0,0+0,0+0,0+0,0+0");
  const std::string written = REG__ask_text();
  TBR__store_registry_layouts();
  EXPECT_EQ(REG__ask_text(), written) << "writing twice gives the same keys and values";

  next_session();
  TBR_read_registry();
  bool found = false;
  // The stored flag 5 comes back as 1, so the next store writes "1,…".
  EXPECT_EQ(ask("Parts", "MODELING", &found), (values_t{-1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
  EXPECT_TRUE(found);
  EXPECT_EQ(ask("Model", "MODELING", &found)[9], 0);
  TBR__store_registry_layouts();
  EXPECT_EQ(value(key + "Navigator1\\", "Position"), "1,-1,2+3,4+5,6+7,8+9")
      << "an application never on top keeps what was read";
}

TEST_F(NavigatorTest, BadRegistryValuesAreLoggedAndLeaveTheNavigatorUnset) {
  const struct {
    const char *id;       // null: no ID value
    const char *position; // null: no Position value
    const char *logged;
  } cases[] = {
      {"Parts", "1,2,3+4,5+6,7+8,9", "TBR_REG:: Not enough data in POS_VKEY"},
      {"Parts", "1,2,3+4,5+6,7+8,9+70000", "TBR_REG:: Not enough data in POS_VKEY"},
      {"Parts", "1;2;3;4;5;6;7;8;9;10", "TBR_REG:: Not enough data in POS_VKEY"},
      {"Parts", "", "TBR_REG:: Not enough data in POS_VKEY"},
      {"Parts", nullptr, "TBR_REG:: CANNOT_LOCATE_VALUE for <"},
      {"", "1,2,3+4,5+6,7+8,9+10", "TBR_REG:: Navigator name is not set"},
      {nullptr, "1,2,3+4,5+6,7+8,9+10", "TBR_REG:: NAV_NAME_VKEY"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.logged);
    next_session();
    const std::string key = std::string(ROOT) + "MODELING\\Navigators\\Navigator1\\";
    // Each case starts from a fresh session with the application key deleted, so values left by
    // the previous case cannot satisfy this one.
    REG_delete_key((std::string(ROOT) + "MODELING").c_str());
    if (c.id != nullptr)
      REG_store_string(key.c_str(), "ID", c.id);
    else
      REG_store_int(key.c_str(), "other", 1);
    // The bad positions are: only nine numbers; 70000, which does not fit the 16-bit values; the
    // wrong separator; and an empty value.
    if (c.position != nullptr)
      REG_store_string(key.c_str(), "Position", c.position);
    TBR_read_registry();
    EXPECT_TRUE(logged(c.logged)) << log();
    bool found = true;
    ask("Parts", "MODELING", &found);
    EXPECT_FALSE(found);
  }
}

} // namespace
