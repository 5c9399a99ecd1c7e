// The application registry: registration and ids, look-ups, libraries, menu
// files, the identity kept by the common utilities and the cue line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <kvui/app.h>
#include "basesvc/memory/sm.h"
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include "session_fixture.h"
#include "headless/headless.h"

namespace {

APP_application_data_s record(const char *name, int id = 0, bool built_in = false,
                              const char *cue = nullptr) {
  APP_application_data_s data;
  // APP_init_data runs before any field is set, so each field left alone keeps the registry's
  // default. An id of 0 on a record that is not built in asks for an automatic id.
  APP_init_data(&data);
  // The copy is bounded by APP_NAME_LENGTH; every name passed in by these tests is short.
  std::strncpy(data.name, name, APP_NAME_LENGTH);
  data.id = id;
  data.built_in = built_in ? 1 : 0;
  data.cue = cue;
  return data;
}

// Each test calls APP_init_interactive after the session set-up and relies on an empty table, for
// example on the first automatic id being APP_FIRST_AUTOMATIC_ID.
class AppRegistry : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    APP_init_interactive();
  }
};

// Only built-in records and task environments keep the id they carry; any other record is given
// the next automatic id.
TEST_F(AppRegistry, AutomaticIdsCountFrom1025AndBuiltInRecordsKeepTheirOwn) {
  APP_application_data_s modeling = record("MODELING", 40);
  // The task fields are filled with non-zero values to show that an application's registration
  // drops them.
  modeling.task_word = &modeling;
  modeling.task_data = 7;
  modeling.task_environment = 1;
  // MODELING is not built in, so its 40 is ignored and it takes the first automatic id.
  EXPECT_EQ(APP_register_application(&modeling), APP_FIRST_AUTOMATIC_ID);
  const APP_application_data_s second = record("SECOND");
  EXPECT_EQ(APP_register_application(&second), APP_FIRST_AUTOMATIC_ID + 1);
  const APP_application_data_s drafting = record("DRAFTING", 1, true);
  EXPECT_EQ(APP_register_application(&drafting), 1);
  const APP_application_data_s sketch = record("SKETCH", 300);
  // A task environment keeps its own id, 300, although the record was not marked built in.
  EXPECT_EQ(APP_register_task_environment(&sketch), 300);

  APP_application_data_s found;
  ASSERT_TRUE(APP_ask_application_by_id(APP_FIRST_AUTOMATIC_ID, &found));
  EXPECT_STREQ(found.name, "MODELING");
  // The task fields come back zeroed, whatever the caller put in them before registering.
  EXPECT_EQ(found.task_word, nullptr);
  EXPECT_EQ(found.task_data, 0);
  EXPECT_EQ(found.task_environment, 0);
  // A task environment comes back marked as built in, as a task environment and with its task
  // marker set.
  ASSERT_TRUE(APP_ask_application_by_id(300, &found));
  EXPECT_EQ(found.built_in, 1);
  EXPECT_EQ(found.task_environment, 1);
  EXPECT_EQ(found.task_marker, 1);
}

// Registers 45 automatic records in a row and then checks both look-ups for each one, so a record
// that is lost or moved while the table grows shows up as a wrong id or name.
TEST_F(AppRegistry, GrowingTheTableKeepsEveryRecord) {
  std::vector<int> ids;
  for (int i = 0; i < 45; ++i) {
    const APP_application_data_s data = record(("APP" + std::to_string(i)).c_str());
    ids.push_back(APP_register_application(&data));
  }
  for (int i = 0; i < 45; ++i) {
    APP_application_data_s found;
    ASSERT_TRUE(APP_ask_application_by_name(("APP" + std::to_string(i)).c_str(), &found));
    EXPECT_EQ(found.id, ids[i]);
    // Automatic ids run without gaps: APP3 gets APP_FIRST_AUTOMATIC_ID + 3.
    EXPECT_EQ(found.id, APP_FIRST_AUTOMATIC_ID + i);
    ASSERT_TRUE(APP_ask_application_by_id(ids[i], &found));
    EXPECT_STREQ(found.name, ("APP" + std::to_string(i)).c_str());
  }
}

// Both built-in records claim 120 and both registrations succeed. A look-up by id answers the
// first record, but the second can still be found by its name with id 120, so it was stored as
// well.
TEST_F(AppRegistry, AnIdRegisteredTwiceAnswersItsFirstRecord) {
  const APP_application_data_s first = record("FIRST", 120, true);
  const APP_application_data_s second = record("SECOND", 120, true);
  EXPECT_EQ(APP_register_application(&first), 120);
  EXPECT_EQ(APP_register_application(&second), 120);
  APP_application_data_s found;
  ASSERT_TRUE(APP_ask_application_by_id(120, &found));
  EXPECT_STREQ(found.name, "FIRST");
  ASSERT_TRUE(APP_ask_application_by_name("SECOND", &found));
  EXPECT_EQ(found.id, 120);
}

// The loop makes one registration for each id from APP_FIRST_AUTOMATIC_ID through
// APP_LAST_APPLICATION_ID inclusive, which uses up every automatic id. The last registration must
// answer APP_LAST_APPLICATION_ID itself.
TEST_F(AppRegistry, RunningOutOfAutomaticIdsRegistersNothing) {
  int last = 0;
  for (int id = APP_FIRST_AUTOMATIC_ID; id <= APP_LAST_APPLICATION_ID; ++id) {
    const APP_application_data_s data = record("AUTO");
    last = APP_register_application(&data);
  }
  EXPECT_EQ(last, APP_LAST_APPLICATION_ID);
  const APP_application_data_s late = record("LATE");
  // With no automatic id left, the registration answers APP_NO_APPLICATION, logs the reason, and
  // stores nothing that a look-up by name could find.
  EXPECT_EQ(APP_register_application(&late), APP_NO_APPLICATION);
  EXPECT_TRUE(logged("Application LATE not registered: no application id is left"));
  APP_application_data_s found;
  EXPECT_FALSE(APP_ask_application_by_name("LATE", &found));
  // A built-in application still registers under its own id.
  const APP_application_data_s built_in = record("BUILT", 5, true);
  EXPECT_EQ(APP_register_application(&built_in), 5);
}

// A look-up by name needs an exact match: a null name, an empty name and a prefix all fail. Of two
// records with the same name, the one registered first (48) answers.
TEST_F(AppRegistry, LookUpByName) {
  const APP_application_data_s first = record("GATEWAY", 48, true);
  const APP_application_data_s twin = record("GATEWAY", 80, true);
  APP_register_application(&first);
  APP_register_application(&twin);
  APP_application_data_s found;
  EXPECT_FALSE(APP_ask_application_by_name(nullptr, &found));
  EXPECT_FALSE(APP_ask_application_by_name("", &found));
  EXPECT_FALSE(APP_ask_application_by_name("GATE", &found));
  ASSERT_TRUE(APP_ask_application_by_name("GATEWAY", &found));
  EXPECT_EQ(found.id, 48);
}

// Registering a built-in at 2047 makes that id valid. The loop then checks 0, -1, 2048 and the
// unregistered 1500 against every call that takes an id, and each call must refuse them.
TEST_F(AppRegistry, BadIdsAreRejectedEverywhere) {
  const APP_application_data_s built_in = record("HIGH", 2047, true);
  APP_register_application(&built_in);
  const int ids[] = {1};
  for (const int id : {0, -1, 2048, 1500}) {
    SCOPED_TRACE(id);
    APP_application_data_s found;
    // Any non-null address will do here. The test only compares the pointer, to show that
    // APP_ask_libraries writes nullptr on a bad id.
    APP_library_s *libraries = reinterpret_cast<APP_library_s *>(&found);
    EXPECT_FALSE(APP_ask_application_by_id(id, &found));
    EXPECT_FALSE(APP_add_library_to_application(id, "libx"));
    EXPECT_EQ(APP_delete_all_app_libraries(id), APP_ERROR_BAD_ID);
    EXPECT_EQ(APP_ask_libraries(id, &libraries), 0);
    EXPECT_EQ(libraries, nullptr);
    EXPECT_EQ(APP_add_file_to_application(id, "x.men"), APP_ERROR_BAD_ID);
    EXPECT_EQ(APP_delete_all_app_files(id), APP_ERROR_BAD_ID);
    EXPECT_EQ(APP_configure_buttons(id, ids, 1), APP_ERROR_BAD_ID);
    EXPECT_EQ(APP_unconfigure_buttons(id, ids, 1), APP_ERROR_BAD_ID);
    // APP_set_current ignores a bad id, so no application becomes current.
    APP_set_current(id);
    EXPECT_EQ(APP_ask_current_app_id(), APP_NO_APPLICATION);
  }
  // The same call succeeds with 2047, so the refusals above come from the ids and not from the
  // button list.
  EXPECT_EQ(APP_configure_buttons(2047, ids, 1), 0);
}

// The libraries are kept in the order they were added. The null name is refused and not counted,
// so 1 + 6 = 7 entries remain, each starting unloaded with status 0.
TEST_F(AppRegistry, LibrariesAreRecordedPerApplication) {
  const APP_application_data_s cam = record("CAM", 88, true);
  APP_register_application(&cam);
  std::string name = "libcam";
  EXPECT_TRUE(APP_add_library_to_application(88, name.c_str()));
  // Changing the source string after the add shows that the registry kept its own copy of
  // "libcam".
  name = "changed";
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(APP_add_library_to_application(88, ("libextra" + std::to_string(i)).c_str()));
  EXPECT_FALSE(APP_add_library_to_application(88, nullptr));

  APP_library_s *libraries = nullptr;
  ASSERT_EQ(APP_ask_libraries(88, &libraries), 7);
  EXPECT_STREQ(libraries[0].name, "libcam");
  EXPECT_FALSE(libraries[0].loaded);
  EXPECT_EQ(libraries[0].status, 0);
  EXPECT_STREQ(libraries[6].name, "libextra5");

  // No application is current yet, so the current-libraries query answers 0.
  EXPECT_EQ(APP_ask_current_libraries(&libraries), 0);
  APP_set_current(88);
  EXPECT_EQ(APP_ask_current_libraries(&libraries), 7);
  EXPECT_EQ(APP_delete_all_app_libraries(88), 0);
  EXPECT_EQ(APP_ask_libraries(88, &libraries), 0);
}

// long_dir holds 251 characters. Adding "/a.men" (6 characters) gives 257, which is refused;
// dropping one character gives 256, which is accepted, so 256 is the longest path allowed.
TEST_F(AppRegistry, MenuFilePaths) {
  const APP_application_data_s app = record("MENUS", 60, true);
  APP_register_application(&app);
  const std::string long_dir(251, 'd');
  struct Case {
    std::string path;
    int result;
  };
  // Besides the length rule, the path must name a file: another type, a trailing slash, an empty
  // path and a bare ".men" are refused, while a name without any type is accepted.
  const std::vector<Case> cases = {
      {long_dir + "/a.men", APP_ERROR_BAD_MENU_FILE}, // 257 characters
      {long_dir.substr(1) + "/a.men", 0},             // 256 characters
      {"menus/tools.txt", APP_ERROR_BAD_MENU_FILE},
      {"menus/", APP_ERROR_BAD_MENU_FILE},
      {"", APP_ERROR_BAD_MENU_FILE},
      {"menus/.men", APP_ERROR_BAD_MENU_FILE},
      {"menus/tools", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(APP_add_file_to_application(60, c.path.c_str()), c.result) << c.path.size();
  EXPECT_EQ(APP_add_file_to_application(60, nullptr), APP_ERROR_BAD_MENU_FILE);

  // Before any application is current, no menu file is answered.
  EXPECT_EQ(APP_ask_current_application_men_file(), nullptr);
  APP_set_current(60);
  // The first file added (the 256-character path) is the one answered, not the later
  // "menus/tools".
  EXPECT_EQ(APP_ask_current_application_men_file(), long_dir.substr(1) + "/a.men");
  EXPECT_EQ(APP_delete_all_app_files(60), 0);
  EXPECT_EQ(APP_ask_current_application_men_file(), nullptr);
  // A path without a type names the menu file of that name.
  EXPECT_EQ(APP_add_file_to_application(60, "menus/tools"), 0);
  EXPECT_STREQ(APP_ask_current_application_men_file(), "menus/tools.men");
}

// An update is matched by the record's name. It keeps the registered id (700) over the 5 it
// carries, clears built_in, and replaces the options and the cue.
TEST_F(AppRegistry, UpdatingAUserApplicationKeepsItsIdAndAddsItsMenuFile) {
  const APP_application_data_s user = record("USER_APP", 700, true, "old cue");
  EXPECT_EQ(APP_register_application(&user), 700);
  APP_application_data_s replacement = record("USER_APP", 5, true, "new cue");
  replacement.options = APP_OPTION_KEEP_WORK_PART;
  EXPECT_EQ(APP_update_user_application(&replacement), 0);
  // A second identical update also succeeds.
  EXPECT_EQ(APP_update_user_application(&replacement), 0);

  APP_application_data_s found;
  ASSERT_TRUE(APP_ask_application_by_name("USER_APP", &found));
  EXPECT_EQ(found.id, 700);
  EXPECT_EQ(found.built_in, 0);
  EXPECT_EQ(found.options, APP_OPTION_KEEP_WORK_PART);
  EXPECT_STREQ(found.cue, "new cue");
  APP_set_current(700);
  // The update also attached this menu file to the application.
  EXPECT_STREQ(APP_ask_current_application_men_file(), "kv_qjun.men");

  const APP_application_data_s stranger = record("STRANGER");
  // A name that was never registered, and a null record, both fail with the same error.
  EXPECT_EQ(APP_update_user_application(&stranger), APP_ERROR_NAME_NOT_REGISTERED);
  EXPECT_EQ(APP_update_user_application(nullptr), APP_ERROR_NAME_NOT_REGISTERED);
}

// No application is current at the start, so the query fails.
TEST_F(AppRegistry, TheCommonUtilitiesAnswerForTheCurrentApplication) {
  APP_application_data_s found;
  EXPECT_FALSE(APP_ask_current_application(&found));
  const APP_application_data_s modeling = record("MODELING", 40, true);
  APP_register_application(&modeling);
  APP_set_current(40);
  EXPECT_EQ(APP_ask_current_app_id(), 40);
  ASSERT_TRUE(APP_ask_current_application(&found));
  EXPECT_STREQ(found.name, "MODELING");
  APP_set_current(41); // not registered: the current application stays
  EXPECT_EQ(APP_ask_current_app_id(), 40);
  // APP_set_app_mods takes the new and the old id without the registration check that
  // APP_set_current makes: 48 becomes current and 40 the old id.
  APP_set_app_mods(48, 40);
  EXPECT_EQ(APP_ask_old_app_id(), 40);
  EXPECT_FALSE(APP_ask_current_application(&found)); // 48 was never registered
}

// The standard id list comes back with 40 entries even though nothing was registered. The array is
// allocated for the caller, who releases it with SM_free.
TEST_F(AppRegistry, StandardIdsAndTheBaseApplicationChangeFlag) {
  int *ids = nullptr;
  int count = 0;
  APP_ask_all_application_ids(&ids, &count);
  ASSERT_EQ(count, 40);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[8], APP_BASE_APPLICATION_ID);
  EXPECT_EQ(ids[31], APP_BASE_APPLICATION_WITHOUT_PART_ID);
  EXPECT_EQ(ids[39], 92);
  SM_free(ids);

  // The base-application change flag starts out cleared.
  EXPECT_FALSE(APP_ask_gateway_application_change());
  APP_set_gateway_application_change(true);
  EXPECT_TRUE(APP_ask_gateway_application_change());
}

// MODELING has the cue "Modeling". SKETCH is a task environment registered without a cue.
TEST_F(AppRegistry, TheCueLineShowsTheCurrentApplicationInTheTopLevelLoop) {
  const APP_application_data_s modeling = record("MODELING", 40, true, "Modeling");
  APP_register_application(&modeling);
  const APP_application_data_s sketch = record("SKETCH", 301);
  APP_register_task_environment(&sketch);
  APP_set_current(40);

  // Called outside the top-level loop, APP_set_current_application_cue writes nothing, so the
  // prompt area stays empty.
  APP_set_current_application_cue(); // outside the top-level loop: nothing
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "");

  std::vector<std::string> seen;
  // Entering the top-level loop writes the cue; a modal loop entered later
  // leaves the writing to the next turn of the top-level loop.
  HL_queue_call([&] { seen.push_back(KVUI_ask_message(UI_PROMPT_AREA)); }, "look");
  HL_queue_call(
      [] {
        mtClearPromptArea();
        int response = 0;
        // The calls queued after this one run inside the nested modal loop until "leave modal"
        // sets its return value; the modal loop does not rewrite the prompt line that was just
        // cleared.
        EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, &response, nullptr);
      },
      "modal");
  HL_queue_call([&] { seen.push_back(KVUI_ask_message(UI_PROMPT_AREA)); }, "look in modal");
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave modal");
  // Back in the top-level loop, its next turn has written the cue again.
  HL_queue_call([&] { seen.push_back(KVUI_ask_message(UI_PROMPT_AREA)); }, "look");
  HL_queue_call([] { mtClearPromptArea(); }, "clear");
  HL_queue_call([] { APP_set_current_application_cue(); }, "cue");
  HL_queue_call([&] { seen.push_back(KVUI_ask_message(UI_PROMPT_AREA)); }, "look");
  // SKETCH has no cue, so after clearing, the explicit cue call leaves the line empty.
  HL_queue_call([] { APP_set_current(301); mtClearPromptArea(); }, "task");
  HL_queue_call([] { APP_set_current_application_cue(); }, "cue");
  HL_queue_call([&] { seen.push_back(KVUI_ask_message(UI_PROMPT_AREA)); }, "look");
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
  int response = 0;
  // Entering the top-level loop runs every queued call, and the final "leave" ends the loop.
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  // Without a task environment cue of its own, a task leaves the line alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"Modeling", "", "Modeling", "Modeling", ""}));
}

} // namespace
