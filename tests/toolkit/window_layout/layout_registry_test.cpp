// The layout registry beyond the start-up read of the flags: the site's
// default workspace, the exit write, the preference setters and the live
// placements of the windows and dialog areas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <kvui/amx.h>
#include <kvui/layui.h>
#include <kvui/listui.h>
#include <kvui/mt_file.h>
#include <kvui/mt_init.h>
#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/registry/reg_workspace.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_layui.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "session_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own site directory under the system temp path, named after the process and
// the test. count_saves is registered on the save-window-layout reason so exit writes can be
// counted.
class LayoutRegistryTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    sites_ = fs::temp_directory_path() / ("kvui-layout-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removed before it is created, so files from an earlier run under the same name do not reach
    // the test.
    fs::remove_all(sites_);
    fs::create_directories(sites_);
    CALLBACK_register(CALLBACK_add_reason(MT_SAVE_WINDOW_LAYOUT_REASON), count_saves, nullptr);
  }
  void TearDown() override {
    unsetenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE);
    unsetenv("KVOPEN_CUSTOM_DIRS");
    fs::remove_all(sites_);
    SessionTest::TearDown();
  }

  // True when the name holds either a string or an integer, since flags are stored as integers and
  // placements as text. The string is freed whether or not it was found.
  static bool stored(const char *name) {
    char *text = nullptr;
    const int status = REG_ask_string(LAYUI_REGISTRY_KEY, name, "", &text);
    SM_free(text);
    int number = 0;
    return status == REG_OK || REG_ask_int(LAYUI_REGISTRY_KEY, name, 0, &number) == REG_OK;
  }
  // Answers "" for a missing name.
  static std::string stored_text(const char *name) {
    char *text = nullptr;
    REG_ask_string(LAYUI_REGISTRY_KEY, name, "", &text);
    std::string copy = text != nullptr ? text : "";
    SM_free(text);
    return copy;
  }
  // -99 as the default marks a value that is missing or not an integer.
  static int stored_int(const char *name) {
    int number = -99;
    REG_ask_int(LAYUI_REGISTRY_KEY, name, -99, &number);
    return number;
  }
  void write_file(const fs::path &path, const std::string &text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // saves_ is static because the callback gets no fixture pointer. Tests reset it to 0 before
  // counting.
  static void count_saves(int, void *, void *) { ++saves_; }

  fs::path sites_;
  static inline int saves_ = 0;
};

// The eight preference flags written at every exit, whether save layout is on or off.
constexpr const char *FLAGS[] = {"UseMenuFolding", "UseMenuFoldingDelay", "InitialDialogDisplay",
                                 "ShowScreenTips", "ShowShortcutKeysInScreenTips",
                                 "WarnUserMenubarLocked", "ChevronOption", "Save Layout"};
// The seven placements written only when save layout is on. The dialog bar is left out because it
// is written only when one exists.
constexpr const char *PLACEMENTS[] = {"Main", "Graphics", "Information", "DA1", "DA2", "FLOAT", "FSB"};

// Save layout is on by default, so the exit writes every flag and placement. Main is built from
// the headless main window's sizes at +0+0, and Information from the listing geometry set here.
// Profiles are written once and the save callback runs once.
TEST_F(LayoutRegistryTest, ExitWithSaveLayoutStoresFlagsPlacementsAndCallsWritersAndCallbacks) {
  saves_ = 0;
  LAYUI_read_registry();
  LAYUI_window_geometry_t listing{};
  listing.width1 = 500;
  listing.height1 = 400;
  listing.x1 = 30;
  listing.y1 = 40;
  LISTUI_set_list_win_geometry(&listing);
  LAYUI_write_registry();

  for (const char *flag : FLAGS)
    EXPECT_TRUE(stored(flag)) << flag;
  for (const char *placement : PLACEMENTS)
    EXPECT_TRUE(stored(placement)) << placement;
  const HL_layui_state_s window = HL_ask_layui();
  EXPECT_EQ(stored_text("Main"), "0," + std::to_string(window.main.width1) + "x" +
                                     std::to_string(window.main.height1) + "+0+0," +
                                     std::to_string(window.main.width2) + "x" +
                                     std::to_string(window.main.height2) + "+0+0");
  // Information's second geometry is all zeros because only the first was set.
  EXPECT_EQ(stored_text("Information"), "0,500x400+30+40,0x0+0+0");
  EXPECT_EQ(stored_int("Stretch Graphics"), 0);
  // No dialog bar exists, so its placement is not written.
  EXPECT_FALSE(stored("Dialog Bar"));
  EXPECT_EQ(AMX__ask_profile_writes_for_tests(), 1);
  EXPECT_EQ(saves_, 1);
}

// With save layout off, the exit writes the flags only. No placement, stretch value or preference
// is written, there is no profile write and no save callback, even though
// LAYUI_set_layui_preference was called.
TEST_F(LayoutRegistryTest, ExitWithSaveLayoutOffStoresOnlyTheEightFlags) {
  saves_ = 0;
  LAYUI_read_registry();
  LAYUI_set_save_layout(0);
  LAYUI_set_layui_preference();
  LAYUI_write_registry();

  for (const char *flag : FLAGS)
    EXPECT_TRUE(stored(flag)) << flag;
  EXPECT_EQ(stored_int("Save Layout"), 0);
  for (const char *placement : PLACEMENTS)
    EXPECT_FALSE(stored(placement)) << placement;
  EXPECT_FALSE(stored("Stretch Graphics"));
  EXPECT_FALSE(stored("Preference"));
  EXPECT_EQ(AMX__ask_profile_writes_for_tests(), 0);
  EXPECT_EQ(saves_, 0);
}

// The placed main window is written at exit. After the session reset, the next read finds it as a
// valid record with the same numbers.
TEST_F(LayoutRegistryTest, PlacementsWrittenAtExitAreReadBackNextSession) {
  HL_queue_place_main_window(15, 25, 1000, 700);
  HL_run_pending();
  LAYUI_read_registry();
  LAYUI_write_registry();

  kvui::reset_session();
  LAYUI_read_registry();
  LAYUI_window_geometry_t main{};
  ASSERT_EQ(LAYUI_ask_reg_window_layout(LAYUI_MAIN_WINDOW, &main), 1);
  EXPECT_EQ(main.width1, 1000);
  EXPECT_EQ(main.height1, 700);
  EXPECT_EQ(main.x1, 15);
  EXPECT_EQ(main.y1, 25);
}

// Only a stored 1 reads as preference on. While the flag is 0, the write leaves the stored 2 in
// place; after the setter, the write stores 1.
TEST_F(LayoutRegistryTest, PreferenceIsOnOnlyWhenStoredAsOneAndAZeroIsNeverStored) {
  ASSERT_EQ(REG_store_int(LAYUI_REGISTRY_KEY, "Preference", 2), REG_OK);
  EXPECT_EQ(LAYUI_ask_layui_preference(), 0);
  LAYUI_write_registry();
  EXPECT_EQ(stored_int("Preference"), 2) << "a 0 flag stores nothing";

  LAYUI_set_layui_preference();
  LAYUI_write_registry();
  EXPECT_EQ(stored_int("Preference"), 1);
  EXPECT_EQ(LAYUI_ask_layui_preference(), 1);
}

// Each setter answers the value it had before the call: screentips start on, so turning them off
// answers true.
TEST_F(LayoutRegistryTest, SettersAnswerThePreviousValueAndLastRoleIsStoredAtOnce) {
  EXPECT_TRUE(LAYUI_set_show_screentips(false));
  EXPECT_FALSE(LAYUI_set_show_screentips(true));
  EXPECT_FALSE(LAYUI_set_chevron_option(true));
  EXPECT_TRUE(LAYUI_ask_chevron_option());
  LAYUI_set_warn_user_menubar_locked(false);
  EXPECT_FALSE(LAYUI_ask_warn_user_menubar_locked());

  EXPECT_STREQ(LAYUI_ask_last_role_filename(), nullptr);
  LAYUI_set_last_role_name(nullptr);
  // Stored at once rather than at exit, since no LAYUI_write_registry comes before the reload.
  LAYUI_set_last_role_name("/roles/designer.mtx");
  REG__reload_for_tests(); // what reached the file
  char *role = LAYUI_ask_last_role_filename();
  ASSERT_NE(role, nullptr);
  EXPECT_STREQ(role, "/roles/designer.mtx");
  SM_free(role);
}

// A window geometry with width 0 is refused whole, so its x of 9 does not land. With width 640,
// both values are taken.
TEST_F(LayoutRegistryTest, LivePlacementsFollowTheWindowsAndIgnoreEmptyRecords) {
  LAYUI_window_geometry_t g{};
  g.width1 = 0;
  g.height1 = 300;
  g.x1 = 9;
  LAYUI_set_current_window_layout(LAYUI_GRAPHICS_WINDOW, &g);
  EXPECT_NE(HL_ask_layui().graphics.x1, 9) << "a width of 0 is ignored";

  g.width1 = 640;
  LAYUI_set_current_window_layout(LAYUI_GRAPHICS_WINDOW, &g);
  LAYUI_window_geometry_t asked{};
  LAYUI_ask_current_window_layout(LAYUI_GRAPHICS_WINDOW, &asked);
  EXPECT_EQ(asked.width1, 640);
  EXPECT_EQ(asked.x1, 9);

  // The file selection box moves whatever its width and height.
  LAYUI_dialog_geometry_t fsb{321, 123, 0, 0, 0};
  LAYUI_set_current_dialog_layout(LAYUI_FSB, &fsb);
  LAYUI_dialog_geometry_t now{1, 1, 1, 1, 0};
  LAYUI_ask_current_dialog_layout(LAYUI_FSB, &now);
  EXPECT_EQ(now.x, 321);
  EXPECT_EQ(now.y, 123);
  EXPECT_EQ(now.width, 0);
  EXPECT_EQ(now.height, 0);
}

// The record is written as "WxH+X+Y", so an x of -4 appears as "+-4". A read of a name that is not
// stored logs with the caller's label, not with the name.
TEST_F(LayoutRegistryTest, DialogAreaPlacementRoundTripsByName) {
  LAYUI_dialog_geometry_t written{-4, 12, 300, 200, 0};
  LAYUI_write_dialog_layout("DA1", &written, "DA1");
  EXPECT_EQ(stored_text("DA1"), "300x200+-4+12");
  LAYUI_dialog_geometry_t read{};
  LAYUI_read_dialog_layout("DA1", &read, "DA1");
  EXPECT_EQ(read.x, -4);
  EXPECT_EQ(read.width, 300);
  EXPECT_EQ(read.valid, 1);

  LAYUI_read_dialog_layout("NoSuchArea", &read, "my label");
  EXPECT_TRUE(logged("LAY_REG:: CANNOT_LOCATE_VALUE for <my label>")) << log();
}

// A workspace file has a header line, a bracketed key, typed name=value lines and an end line.
constexpr const char *GOOD_WORKSPACE =
    "KVUI registry 1\n"
    "[\"HKEY_CURRENT_USER\\\\Software\\\\Corvane Solutions\\\\Velk\\\\current\\\\Layout\"]\n"
    "\"Site Colour\"=string:\"blue\"\n"
    "\"Site Width\"=int:640\n"
    "KVUI registry end\n";

// .rws files from the application folder under KVOPEN_CUSTOM_DIRS and from the default menu
// directory are merged and logged under "Default Registry Settings". A file with a bad value is
// refused by name and line.
TEST_F(LayoutRegistryTest, DefaultWorkspaceIsBuiltFromSiteFilesAndDumpedToTheLog) {
  write_file(sites_ / "app1" / "application" / "layout.rws", GOOD_WORKSPACE);
  write_file(sites_ / "app1" / "application" / "broken.rws",
             "KVUI registry 1\n[\"a\"]\n\"x\"=int:notanumber\nKVUI registry end\n");
  write_file(sites_ / "menus" / "menus.rws",
             "KVUI registry 1\n[\"HKEY_CURRENT_USER\\\\Menus\"]\n\"Folded\"=int:1\nKVUI registry end\n");
  write_file(sites_ / "menus" / "notes.txt", "not a workspace");
  setenv("KVOPEN_CUSTOM_DIRS", (sites_ / "app1").c_str(), 1);
  setenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE, (sites_ / "menus").c_str(), 1);

  LAYUI_read_registry();

  EXPECT_TRUE(logged("Default Registry Settings")) << log();
  EXPECT_TRUE(logged("\"Site Colour\"=string:\"blue\"")) << log();
  EXPECT_TRUE(logged("\"Folded\"=int:1")) << log();
  // The corrupt file is refused by name and line; the good ones stand.
  EXPECT_TRUE(logged("broken.rws\", line 3")) << log();
  // The dump leaves the user's registry current; the default workspace
  // answers once it is made current.
  int width = 0;
  // Before LAYUI_set_current_workspace, the site's Site Width is not visible. The call answers
  // null and makes the default workspace current.
  EXPECT_NE(REG_ask_int(LAYUI_REGISTRY_KEY, "Site Width", 0, &width), REG_OK);
  EXPECT_EQ(LAYUI_set_current_workspace(), nullptr);
  EXPECT_EQ(REG_ask_int(LAYUI_REGISTRY_KEY, "Site Width", 0, &width), REG_OK);
  EXPECT_EQ(width, 640);
}

// With the leading slash, the path is LAYUI_PATH_BUFFER_SIZE plus one characters long. It is
// logged and skipped, and the rest of the read still runs.
TEST_F(LayoutRegistryTest, TooLongMenuDirectoryIsRefusedNotCut) {
  const std::string long_directory = "/" + std::string(LAYUI_PATH_BUFFER_SIZE, 'd');
  setenv(LAYUI_DEFAULT_MENU_DIR_VARIABLE, long_directory.c_str(), 1);
  LAYUI_read_registry();
  EXPECT_TRUE(logged("KVII_DEFAULT_MENU_DIR names a directory longer than 259 characters")) << log();
  EXPECT_EQ(AMX__ask_profile_reads_for_tests(), 1) << "the read goes on";
}

// An error raised by an extra reader is caught and logged with its code, and reload-on-ask is not
// left suspended afterwards.
TEST_F(LayoutRegistryTest, ReaderErrorIsLoggedWithTheReadersNameAndStartUpGoesOn) {
  LAYUI__set_extra_reader_for_tests([] { ERROR_raise(1555099); });
  LAYUI_read_registry();
  EXPECT_TRUE(logged("LAYUI_read_registry: the test reader ended with error 1555099")) << log();
  EXPECT_FALSE(REG_is_reload_on_ask_suspended());
}

} // namespace
