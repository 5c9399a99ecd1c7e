// The earlier release's button table and lookups: button ids find their
// objects through the family's group slots, buttons are found by id, name
// and menubar, walked in slot order, and menu files name user-tool files
// that become user-tool actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "earlier/menus/mb_button_index_earlier.h"
#include "earlier/menus/mb_lookups_earlier.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>

namespace {

// The fixture registers the lk_action used by the menu text. build() reads a File menu of AA, a
// separator, JN and a toggle Grid into the main menubar.
class EarlierLookupsTest : public SessionTest {
protected:
  // Static so the plain-function legacy callback can record what it was given.
  static inline std::vector<int> legacy_calls_;
  static MB_cb_status_t lookup_test_action(int, void *, void *) { return MB_CB_CONTINUE; }
  static void lookup_legacy_callback(int id, void *data, MB_callback_info_t *info) {
    // Records the id, the int behind data and the toggle state, or -1 when no info is passed.
    legacy_calls_ = {id, *static_cast<int *>(data), info != nullptr ? info->toggle_state : -1};
  }

  MB_menubar_data_s *main_ = nullptr;

  void SetUp() override {
    SessionTest::SetUp();
    legacy_calls_.clear();
    MB_init_module();
    static const MB_action_t actions[] = {{"lk_action", lookup_test_action, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
  }

  // File: AA, a separator, JN (whose names share a bucket), Grid (a toggle).
  void build() {
    const char *text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                       "  CASCADE_BUTTON LK_FILE\n  LABEL File\nEND_OF_TOP_MENU\n"
                       "MENU LK_FILE\n  BUTTON LK_AA\n  LABEL A\n  ACTIONS lk_action\n  SEPARATOR\n"
                       "  BUTTON LK_JN\n  LABEL J\n  ACTIONS lk_action\n"
                       "  TOGGLE_BUTTON LK_GRID\n  LABEL Grid\n  ACTIONS lk_action\nEND_OF_MENU\n";
    ASSERT_EQ(kvui::menus::file::create_menubar_from_text("lk.men", text, MB_MAIN_MENUBAR, &main_), 0);
    MB_set_main_menubar(main_);
  }
  int id_of(const char *name) const {
    int id = 0;
    EXPECT_TRUE(MB_is_defined_button(name, &id)) << name;
    return id;
  }
};

TEST_F(EarlierLookupsTest, IdsTakeTheirGroupsSlotsAndIdsWithoutOneAreRefused) {
  // Group 1 holds ids 1025 to 1124 in slots 0 to 99, and group 2 holds ids 2049 to 2098 in slots
  // 100 to 149. Id 4097, past the groups, maps on from group 2: 100 + (4097 - 2049) = slot 2148.
  // Id 100 lies below group 1, while 1125 and 2099 overflow their groups.
  const MB__group_slots_s groups[] = {{1, 100}, {2, 50}};
  // Without a menubar, these reach the same family whose group data the main menubar reports
  // below.
  ASSERT_TRUE(MB__set_family_groups(2, groups));
  struct case_s {
    int id;
    int code; // 0: registered
  };
  const case_s cases[] = {{1025, 0},   {1124, 0},   {1125, MB_ERROR_INVALID_BUTTON_ID},
                          {2049, 0},   {4097, 0},   {100, MB_ERROR_INVALID_BUTTON_ID},
                          {2099, MB_ERROR_INVALID_BUTTON_ID}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.id);
    const std::string name = "LK_STD_" + std::to_string(c.id);
    MB_standard_buttons_t record{};
    record.button_id = c.id;
    record.type = MB_TYPE_BUTTON;
    record.name = name.c_str();
    int code = 0;
    try {
      MB_register_standard_button(&record);
    } catch (const ERROR_exception_s &error) {
      code = error.code();
    }
    EXPECT_EQ(code, c.code);
    // A refused id leaves no standard button of that name.
    EXPECT_EQ(MB_is_standard_button(name.c_str(), nullptr), c.code == 0);
  }
  EXPECT_FALSE(MB__set_family_groups(2, groups)) << "the groups stay once buttons have slots";
  // Slot 2148 (id 4097, past the last group) is in use: 2450 slots allocated.
  EXPECT_EQ(MB__ask_family_data()->slots_in_use, 2149);
  // 2149 slots are in use, and allocation grows in blocks of 350. Six blocks (2100) are too few,
  // so seven blocks make 2450.
  EXPECT_EQ(MB__ask_family_data()->slots_allocated, 2450);
  int first = 0, count = 0;
  EXPECT_TRUE(MB_ask_group_data(MB_ask_main_menubar(), 1, &first, &count));
  EXPECT_EQ(first, 1025);
  EXPECT_EQ(count, 100);
  EXPECT_TRUE(MB_ask_group_data(MB_ask_main_menubar(), 2, &first, &count));
  EXPECT_EQ(first, 2049);
  // 2149 slots in use minus group 2's first slot, 100, gives 2049.
  EXPECT_EQ(count, 2049) << "the last group runs up to the slots in use";
  EXPECT_FALSE(MB_ask_group_data(MB_ask_main_menubar(), 3, &first, &count));
}

TEST_F(EarlierLookupsTest, ButtonsAreFoundByIdNameAndMenubarAndWalkedInSlotOrder) {
  build();
  const int aa = id_of("LK_AA"), jn = id_of("LK_JN"), grid = id_of("LK_GRID");
  MB_button_instance_s *a = MB__find_button_in_menubar(main_, aa);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(MB_ask_button_id(a), aa);
  // a->next is the separator, so a->next->next is JN.
  EXPECT_EQ(MB__find_button_inst_any_menubar(jn), a->next->next);
  EXPECT_EQ(MB__find_button_inst_by_id(jn, 2), a->next->next);
  EXPECT_EQ(MB__find_button_inst_any_menubar(999999), nullptr);
  EXPECT_EQ(MB_ask_button_inst_by_name("LK_JN"), a->next->next);
  EXPECT_EQ(MB_ask_button_inst_by_name("LK_J"), nullptr) << "names match whole";
  // Counts AA, the separator, JN and Grid: 4.
  EXPECT_EQ(MB__count_list(a), 4);
  EXPECT_EQ(MB__count_list(nullptr), 0);

  // "LK_AA" and "LK_JN" share bucket 176: the one visited last comes first.
  ASSERT_EQ(MB__name_bucket("LK_AA"), MB__name_bucket("LK_JN"));
  const std::vector<MB_button_instance_s *> bucket = MB__name_bucket_instances(main_, MB__name_bucket("LK_AA"));
  ASSERT_GE(bucket.size(), 2u);
  EXPECT_EQ(bucket[0], a->next->next);
  EXPECT_EQ(bucket[1], a);

  std::vector<int> visited;
  // Returning false never stops the walk.
  auto collect = [](MB_button_instance_s *instance, void *data, int *) {
    static_cast<std::vector<int> *>(data)->push_back(MB_ask_button_id(instance));
    return false;
  };
  // A walk that no callback stops ends with MB_ERROR_INVALID_BUTTON_ID. One stopped by returning
  // true gives MB_RESULT_OK, and a null menubar gives MB_ERROR_NO_MENUBAR.
  EXPECT_EQ(MB_do_cycle_buttons_all(main_, collect, &visited), MB_ERROR_INVALID_BUTTON_ID);
  EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end())) << "slot order";
  EXPECT_NE(std::find(visited.begin(), visited.end(), grid), visited.end());
  int wanted = jn;
  EXPECT_EQ(MB_do_cycle_buttons_all(
                main_, [](MB_button_instance_s *i, void *data, int *) { return MB_ask_button_id(i) == *static_cast<int *>(data); },
                &wanted),
            MB_RESULT_OK);
  EXPECT_EQ(MB_do_cycle_buttons_all(nullptr, collect, &visited), MB_ERROR_NO_MENUBAR);

  int *ids = nullptr;
  // Application 0 yields as many ids as the walk visited, in an array freed with SM_free; an
  // unknown application yields 0 and leaves ids null.
  EXPECT_EQ(MB__ask_application_buttons(main_, 0, &ids), static_cast<int>(visited.size()));
  SM_free(ids);
  EXPECT_EQ(MB__ask_application_buttons(main_, 12345, &ids), 0);
  EXPECT_EQ(ids, nullptr);
}

TEST_F(EarlierLookupsTest, CodeDefinedCallbacksUserNamesAndSuspendedAvailability) {
  build();
  const int grid = id_of("LK_GRID");
  int data = 42;
  MB__legacy_callback_s record{lookup_legacy_callback, &data};
  MB_set_toggle_state(main_, grid, true);
  // The legacy callback passes the toggle state: 1 while the toggle is on, 0 after it is turned
  // off.
  MB__legacy_button_callback(grid, &record);
  EXPECT_EQ(legacy_calls_, (std::vector<int>{grid, 42, 1}));
  MB_set_toggle_state(main_, grid, false);
  MB__legacy_button_callback(grid, &record);
  EXPECT_EQ(legacy_calls_, (std::vector<int>{grid, 42, 0}));

  // Each call takes the next number.
  EXPECT_EQ(MB__make_user_button_name(), "KV_USER_BUTTON_0");
  EXPECT_EQ(MB__make_user_button_name(), "KV_USER_BUTTON_1");

  const int aa = id_of("LK_AA");
  bool sensitive = false;
  // While suspended, availability changes leave sensitivity alone; resuming applies the change
  // made meanwhile.
  MB_suspend_set_button_availability();
  MB_set_availability(main_, aa, false);
  ASSERT_EQ(MB_ask_sensitivity(main_, aa, &sensitive), MB_RESULT_OK);
  EXPECT_TRUE(sensitive) << "kept while suspended";
  MB_resume_set_button_availability();
  ASSERT_EQ(MB_ask_sensitivity(main_, aa, &sensitive), MB_RESULT_OK);
  EXPECT_FALSE(sensitive) << "shown on resume";
}

TEST_F(EarlierLookupsTest, UserToolFilesAndPopupLabelsOfMenuFiles) {
  temp_dir dir;
  // The tool file sits under custom/application. KVOPEN_CUSTOM_DIRS points at custom for the
  // search, and its earlier value is put back at the end.
  const std::string tool = dir.write("custom/application/measure.utd", "");
  const char *before = std::getenv("KVOPEN_CUSTOM_DIRS");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("KVOPEN_CUSTOM_DIRS", (dir.path() / "custom").c_str(), 1);
  MB_action_cb_t callback = nullptr;
  void *data = nullptr;
  ASSERT_TRUE(MB__find_action_program_file("measure.utd", &callback, &data)) << log();
  MB_action_cb_t again = nullptr;
  void *again_data = nullptr;
  // A bare name gets the .utd extension added and finds the same action, not a second one.
  ASSERT_TRUE(MB__find_action_program_file("measure", &again, &again_data)) << "the type's extension is added";
  EXPECT_EQ(again_data, data) << "the action of that file is found again";
  // The action is registered under the tool file's full path, with the user-tool kind.
  const int position = kvui::menus::MB__find_action_by_name(tool.c_str());
  ASSERT_GE(position, 0);
  EXPECT_EQ(kvui::menus::MB__ask_action_by_index(position)->kind, MB_KIND_USER_TOOL);

  struct bad_s {
    const char *file;
    const char *logged;
  };
  // A file found in no directory and a name with a path part are both refused, each with its
  // logged reason.
  const bad_s bad[] = {{"missing.utd", "The user tool file missing.utd of a menu file is found neither"},
                       {"../measure.utd", "is not a plain file name"}};
  for (const bad_s &b : bad) {
    EXPECT_FALSE(MB__find_action_program_file(b.file, &callback, &data)) << b.file;
    EXPECT_NE(log().find(b.logged), std::string::npos) << log();
  }

  // A menu file's button runs the user-tool file it names; a POPUP_LABEL
  // line without text leaves the pop-up label as it was.
  const char *text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                     "  CASCADE_BUTTON LK_TOOLS\n  LABEL Tools\nEND_OF_TOP_MENU\nMENU LK_TOOLS\n"
                     "  BUTTON LK_MEASURE\n  LABEL Measure\n  POPUP_LABEL Measure a distance\n"
                     "  ACTIONS measure.utd\n"
                     "  BUTTON LK_AREA\n  LABEL Area\n  POPUP_LABEL\n  ACTIONS measure\nEND_OF_MENU\n";
  ASSERT_EQ(kvui::menus::file::create_menubar_from_text("lk.men", text, MB_MAIN_MENUBAR, &main_), 0)
      << log();
  const MB_button_attributes_s *attributes = MB_ask_button_attributes(main_, id_of("LK_MEASURE"));
  ASSERT_NE(attributes, nullptr);
  // The ACTIONS line named a tool file, so the button's action is not flagged as unregistered.
  EXPECT_EQ((attributes->flags & MB_FLAG_UNREGISTERED_ACTION), 0u);
  EXPECT_STREQ(MB_ask_popup_label(main_, id_of("LK_MEASURE")), "Measure a distance");
  // An empty POPUP_LABEL leaves the pop-up label at the button's LABEL.
  EXPECT_STREQ(MB_ask_popup_label(main_, id_of("LK_AREA")), "Area");
  EXPECT_TRUE(logged("POPUP_LABEL has no text: the pop-up label stays as it was")) << log();

  // A pop-up entry made from the button takes its pop-up label; a client's
  // entry keeps its own.
  MB_set_main_menubar(main_);
  DYN_POP_item_s *entry = DYN_POP_create_from_menubar(id_of("LK_MEASURE"));
  ASSERT_NE(entry, nullptr);
  // An entry made from the menubar copies the button's pop-up label. Once the entry is marked a
  // client entry with its own label, copying leaves that label alone.
  DYN_POP_copy_popup_label(entry);
  EXPECT_STREQ(entry->label, "Measure a distance");
  entry->kind = DYN_POP_KIND_CLIENT;
  SM_free(entry->label);
  entry->label = SM_string_copy("Mine");
  DYN_POP_copy_popup_label(entry);
  EXPECT_STREQ(entry->label, "Mine");
  DYN_POP_free_nodes(entry);
  // Restores KVOPEN_CUSTOM_DIRS, or removes it if it was unset before.
  if (before != nullptr)
    ::setenv("KVOPEN_CUSTOM_DIRS", kept.c_str(), 1);
  else
    ::unsetenv("KVOPEN_CUSTOM_DIRS");
}

} // namespace
