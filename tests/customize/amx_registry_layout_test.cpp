// The command model's part of the registry as a user and a site meet it:
// bar preferences read at start-up and written at exit, toolbar layouts
// that a site's workspace files bring in, and the user's layout exported
// as such a file and read back at the next start.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basesvc/registry/reg.h"
#include "basesvc/registry/reg_workspace.h"
#include "command_fixture.h"
#include "temp_dir.h"
#include <kvui/amx_profiles.h>
#include <kvui/amx_registry.h>
#include <kvui/amx_roles.h>
#include <kvui/layui.h>
#include <kvui/mt_support.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/registry/amx_registry_internal.h"

namespace fs = std::filesystem;

namespace {

// Key of the bar preferences, as a C string with single backslashes; REG_delete_value,
// REG_store_int and REG_list_values all address it, and each preferences case below starts from it
// emptied.
constexpr const char *PREFERENCES = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\UI_Preferences\\";
// A key of a workspace file as the file writes it.
const std::string APPLICATIONS =
    "HKEY_CURRENT_USER\\\\Software\\\\Corvane Solutions\\\\Velk\\\\current\\\\Layout\\\\Applications\\\\";

// Reads the whole file in binary so the tests can search for the exact bytes that were written; a
// file that cannot be opened gives an empty string.
std::string read(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture for the registry tests: each test gets a fresh temporary directory plus the command
// setup from CommandTest.
class RegistryLayoutTest : public CommandTest {
protected:
  // Runs the base setup first, then points KVII_DEFAULT_MENU_DIR at the temporary directory
  // (overwriting any inherited value) and clears KVOPEN_CUSTOM_DIRS, so no directory from the
  // outside environment is named.
  void SetUp() override {
    CommandTest::SetUp();
    ::setenv("KVII_DEFAULT_MENU_DIR", dir_.path().c_str(), 1);
    ::unsetenv("KVOPEN_CUSTOM_DIRS");
  }
  // A toolbar key of a site workspace file: its values as they stand in the file.
  static std::string toolbar(const std::string &application, int n, const std::string &values) {
    // Example: toolbar("KV_APP_A", 0, v) gives the line
    // ["...Applications\\KV_APP_A\\Toolbars\\Toolbar0"] followed by v, which must already end in a
    // newline.
    return "[\"" + APPLICATIONS + application + "\\\\Toolbars\\\\Toolbar" + std::to_string(n) + "\"]\n" +
           values;
  }
  // Frames the keys between the header and end lines and writes them as site.rws; each call
  // replaces the earlier file.
  void site_file(const std::string &keys) {
    dir_.write("site.rws", "KVUI registry 1\n" + keys + "KVUI registry end\n");
  }
  // Gives nullptr when the application has no profile or its profile has no internal layout, so
  // callers can test for absence without crashing.
  static AMX__bar_layout_s *internal_bar(const char *application, const char *name) {
    AMX__profile_s *profile = AMX__find_profile(application);
    if (profile == nullptr || profile->internal_layout == nullptr)
      return nullptr;
    return AMX__find_bar_layout(profile->internal_layout, name, -1);
  }
  // Turns each item into "name shown" or "name hidden" in list order, so one vector comparison
  // checks names, order and visibility together.
  static std::vector<std::string> item_infos(const AMX__bar_layout_s *bar) {
    std::vector<std::string> out;
    for (const auto &info : bar->items)
      out.push_back(info->name + (info->visible ? " shown" : " hidden"));
    return out;
  }

  temp_dir dir_;
};

TEST_F(RegistryLayoutTest, PreferencesAreTakenWhenInRangeAndWrittenBackWhole) {
  // One preference: the value's name, the integer stored under it, the accessor that reads the
  // result, and what that accessor must return.
  struct case_s {
    const char *value;
    int stored;
    int (*ask)();
    int expected;
  };
  // Out-of-range values fall back: bitmap 20 gives 24, menu bitmap 17 gives 16 and cue 2 gives 0,
  // while any nonzero Color or Show ViewPopup counts as on, so 7 and 5 both read back as 1.
  const case_s cases[] = {
      {"Bitmap", 32, AMX_ask_icon_size, 32},
      {"Bitmap", 20, AMX_ask_icon_size, 24},
      {"MenuBitmap", 48, AMX_ask_menu_icon_size, 48},
      {"MenuBitmap", 17, AMX_ask_menu_icon_size, 16},
      {"Cue", 1, AMX_ask_cue_pos, 1},
      {"Cue", 2, AMX_ask_cue_pos, 0},
      {"Docking Priority", 1, AMX_ask_docking_priority, 1},
      {"Color", 0, [] { return AMX_ask_icon_color() ? 1 : 0; }, 0},
      {"Color", 7, [] { return AMX_ask_icon_color() ? 1 : 0; }, 1},
      {"Show ViewPopup", 5, [] { return AMX_ask_viewpopup_visibility() ? 1 : 0; }, 1},
  };
  for (const case_s &c : cases) {
    // The session is reset and the key emptied on each pass, so only this case's single value is
    // read and nothing carries over from the case before.
    kvui_test_reset_session();
    REG_delete_value(PREFERENCES, nullptr);
    REG_store_int(PREFERENCES, c.value, c.stored);
    AMX__read_ui_preferences();
    EXPECT_EQ(c.ask(), c.expected) << c.value << " " << c.stored;
    // Only the refused 20 is checked for the log line, and the resource bar must still report the
    // default 24.
    if (std::string(c.value) == "Bitmap" && c.stored == 20) {
      EXPECT_TRUE(logged("TBR:: LAYOUT_REG unknown bitmap size <20> - setting default\n"));
      EXPECT_EQ(MT_ask_resource_bar_icon_size(), 24) << "the refused size reaches nothing";
    }
  }

  // Written at exit: the key holds the six values and nothing else.
  REG_store_int(PREFERENCES, "Stale", 1);
  // The sizes are changed after the last read, so the values written must come from the live
  // settings rather than from the stored ones.
  AMX_set_icon_size(48);
  AMX_set_cue_pos(1);
  AMX__write_ui_preferences();
  // Sorted because the listing order is not fixed; the list must not contain Stale, which shows
  // the write replaces the key as a whole.
  std::vector<std::string> names = REG_list_values(PREFERENCES);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bitmap", "Color", "Cue", "Docking Priority", "MenuBitmap",
                                             "Show ViewPopup"}));
  int value = 0;
  EXPECT_EQ(REG_ask_int(PREFERENCES, "Bitmap", 0, &value), REG_OK);
  EXPECT_EQ(value, 48);
  // A fresh session that reads the key again proves the written values round-trip.
  kvui_test_reset_session();
  AMX__read_ui_preferences();
  EXPECT_EQ(AMX_ask_icon_size(), 48);
  EXPECT_EQ(AMX_ask_cue_pos(), 1);
}

TEST_F(RegistryLayoutTest, ASitesToolbarKeysBecomeTheInternalLayoutsOfTheirApplications) {
  // Toolbar0 is complete, Toolbar1 has no title, Toolbar2 floats, Toolbar3 and Toolbar4 carry
  // extra position values, Toolbar5 has fields with the wrong count, and KV_APP_B has no toolbars
  // at all.
  site_file(toolbar("KV_APP_A", 0,
                    "\"Title\"=string:\"Bar A\"\n\"File\"=string:\"BarA\"\n"
                    "\"Position\"=string:\"1,1,+10+20,-10+-10+-10+-10\"\n\"Show\"=string:\"CMD1,CMD2\"\n"
                    "\"Hide\"=string:\" \"\n") +
            toolbar("KV_APP_A", 1, "\"File\"=string:\"NoTitle\"\n") +
            toolbar("KV_APP_A", 2,
                    "\"Title\"=string:\"F\"\n\"File\"=string:\"Floating\"\n"
                    "\"Position\"=string:\"0,0,+300+400,-10+-10+5+6\"\n\"Float position\"=string:\"150,0\"\n"
                    "\"Hide\"=string:\"CMD3\"\n") +
            toolbar("KV_APP_A", 3,
                    "\"Title\"=string:\"L\"\n\"File\"=string:\"Left\"\n"
                    "\"Position\"=string:\"1,3,+0+0,-10+-10+7+8\"\n\"Default position\"=string:\"2,3,4\"\n") +
            toolbar("KV_APP_A", 4,
                    "\"Title\"=string:\"R\"\n\"File\"=string:\"Right\"\n"
                    "\"Position\"=string:\"1,4,+0+0,-10+-10+7+8\"\n\"AMX position\"=string:\"5,6,7\"\n") +
            toolbar("KV_APP_A", 5,
                    "\"Title\"=string:\"Bad\"\n\"File\"=string:\"Miscounted\"\n"
                    "\"Position\"=string:\"1,9,+1+1,1+1+1+1\"\n\"Default position\"=string:\"1,2\"\n"
                    "\"Float position\"=string:\"x\"\n") +
            "[\"" + APPLICATIONS + "KV_APP_B\"]\n\"i\"=int:0\n");
  LAYUI_read_registry();

  AMX__bar_layout_s *a = internal_bar("KV_APP_A", "BarA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, AMX_LIST_TOOLBAR);
  // From "1,1,+10+20,...": the bar is visible, docked at the top and floats at 10,20; with no
  // extra position value, row and column stay unset.
  EXPECT_EQ(a->info.position, AMX_DOCK_TOP);
  EXPECT_TRUE(a->info.visible);
  EXPECT_EQ(a->info.float_x, 10);
  EXPECT_EQ(a->info.float_y, 20);
  EXPECT_EQ(a->info.row, AMX_LAYOUT_UNSET);
  EXPECT_EQ(a->info.column, AMX_LAYOUT_UNSET);
  EXPECT_EQ(item_infos(a), (std::vector<std::string>{"CMD1 shown", "CMD2 shown"}))
      << "a blank Hide names no item";
  EXPECT_EQ(internal_bar("KV_APP_A", "NoTitle"), nullptr) << "a key without a title is skipped";

  struct case_s {
    const char *bar;
    int position, row, column, offset, width;
    bool visible;
    std::uint32_t registry_flag;
  };
  // Floating takes row 5 and column 6 from its Position and width 150 from "150,0"; Miscounted
  // gets the defaults for a new bar: row and column -1, width 300, hidden.
  const case_s cases[] = {
      {"Floating", AMX_DOCK_FLOAT, 5, 6, 0, 150, false, 1},
      {"Left", AMX_DOCK_LEFT, 2, 3, 4, 300, true, 1},   // the later value wins
      {"Right", AMX_DOCK_RIGHT, 5, 6, 7, 300, true, 0}, // clears the registry mark
      {"Miscounted", AMX_DOCK_TOP, -1, -1, 0, 300, false, 0}, // a new bar layout's place
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.bar);
    AMX__bar_layout_s *bar = internal_bar("KV_APP_A", c.bar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->info.position, c.position);
    EXPECT_EQ(bar->info.row, c.row);
    EXPECT_EQ(bar->info.column, c.column);
    EXPECT_EQ(bar->info.offset, c.offset);
    EXPECT_EQ(bar->info.width, c.width);
    EXPECT_EQ(bar->info.visible, c.visible);
    EXPECT_EQ(bar->info.registry_flag, c.registry_flag);
  }
  EXPECT_EQ(item_infos(internal_bar("KV_APP_A", "Floating")), std::vector<std::string>{"CMD3 hidden"});

  // Every application found gets its menubar's place, toolbars or not.
  for (const char *application : {"KV_APP_A", "KV_APP_B"}) {
    // Each application named in the file, including KV_APP_B with only an int value, must also get
    // a visible menubar at row 0 with float x 200.
    AMX__bar_layout_s *menubar = internal_bar(application, "MenuBar");
    ASSERT_NE(menubar, nullptr) << application;
    EXPECT_EQ(menubar->type, AMX_LIST_MENUBAR);
    EXPECT_TRUE(menubar->info.visible);
    EXPECT_EQ(menubar->info.row, 0);
    EXPECT_EQ(menubar->info.float_x, 200);
  }
  EXPECT_EQ(LAYUI_set_current_workspace(), nullptr) << "the workspace current before is current again";
}

// The user's layout goes out as a workspace file that a site can ship: the
// next start reads it back as the application's internal layout.
TEST_F(RegistryLayoutTest, AnExportedLayoutIsReadBackAtTheNextStart) {
  // Builds a toolbar holding CMD1, a separator and a hidden CMD2, plus a second toolbar with no
  // title and no items, then stores the profile so it can be exported.
  AMX_push_application("KV_APP_A");
  AMX__action_list_s *bar = AMX__create_toolbar("BarA");
  AMX__set_action_list_title(bar, "Bar A");
  button("CMD1", bar);
  AMX__add_separator_item(bar, -1);
  AMX__action_item_s *hidden = AMX__add_action_item("CMD2", bar, button("CMD2"), -1);
  AMX__set_item_visibility(hidden, false);
  AMX__action_list_s *empty = AMX__create_toolbar("Empty");
  // The empty toolbar is only needed for the export, so the handle is discarded explicitly.
  static_cast<void>(empty);
  AMX__show_action_list(bar, true);
  idle();
  AMX_store_profile("KV_APP_A");

  const fs::path file = dir_.path() / "kv_app_a.rws";
  // The export names the separator sep_1, lists hidden items under Hide, gives an untitled bar a
  // placeholder title, and writes one blank for an empty Show.
  AMX_write_profile_to_file("KV_APP_A", file.c_str());
  const std::string text = read(file);
  EXPECT_NE(text.find("\"i\"=int:0"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Title\"=string:\"Bar A\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Show\"=string:\"CMD1,sep_1\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Hide\"=string:\"CMD2\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Title\"=string:\"<THE TITLE IS MISSING>\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Show\"=string:\" \""), std::string::npos) << "an empty toolbar: " << text;

  // The live placement is captured before the reset discards the bar, so the re-read layout can be
  // compared with it field by field.
  AMX__bar_info_s placed;
  AMX__ask_bar_info(bar, &placed);
  kvui_test_reset_session();
  LAYUI_read_registry();
  AMX__bar_layout_s *back = internal_bar("KV_APP_A", "BarA");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->info.visible, placed.visible);
  EXPECT_EQ(back->info.position, placed.position);
  EXPECT_EQ(back->info.row, placed.row);
  EXPECT_EQ(back->info.column, placed.column);
  // The hidden item keeps its place after the separator, because items are read back in the order
  // Show and Hide list them.
  EXPECT_EQ(item_infos(back), (std::vector<std::string>{"CMD1 shown", "sep_1 shown", "CMD2 hidden"}));
  AMX__bar_layout_s *none = internal_bar("KV_APP_A", "Empty");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->items.empty()) << "the blank of an empty list names no item";
}

TEST_F(RegistryLayoutTest, OnlyProfileAndWorkspaceFilesAreWrittenAndAFailedWriteLeavesTheOldFile) {
  AMX_push_application("KV_APP_A");
  AMX_store_profile("KV_APP_A");
  // Names without the .rws ending are refused: each of the two runs logs once, and no file
  // appears.
  for (const char *name : {"layout.txt", "layout.mtx.bak", "layout"}) {
    const fs::path file = dir_.path() / name;
    for (int run = 1; run <= 2; ++run)
      AMX_write_profile_to_file("KV_APP_A", file.c_str());
    EXPECT_EQ(logged_times(file.string() + " is not written\n"), 2) << "logged in every run";
    EXPECT_FALSE(fs::exists(file));
  }

  const fs::path kept = dir_.write("kept.rws", "old\n");
  // With the directory read-only the replacement cannot be made; permissions are restored before
  // any assertion so the directory can still be cleaned up if one fails.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool refused = !AMX__export_registry_workspace("KV_APP_A", kept.c_str());
  fs::permissions(dir_.path(), fs::perms::owner_all);
  if (::geteuid() != 0) { // the superuser writes anyway
    EXPECT_TRUE(refused);
    EXPECT_TRUE(logged("Registry workspace file \"" + kept.string() + "\" cannot be written"));
    EXPECT_EQ(read(kept), "old\n");
  }
  // A missing parent directory is not created, and a null path is refused.
  EXPECT_FALSE(AMX__export_registry_workspace("KV_APP_A", (dir_.path() / "no" / "such.rws").c_str()));
  EXPECT_FALSE(fs::exists(dir_.path() / "no"));
  EXPECT_FALSE(AMX__export_registry_workspace("KV_APP_A", nullptr));
}

} // namespace
