// What the command model asks of the platform for its profile files and
// registry layouts: walks over the directories of a search path and the
// files of one kind in them, the per-user folder, messages the user may
// hide, and registry workspaces that are filled and written to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/registry/reg_workspace.h"
#include "basesvc_fixture.h"
#include "commonkit/dir.h"
#include "basesvc/files/cfi.h"
#include "commonkit/stub.h"

namespace {

// TearDown drops every registry workspace and registered commonkit callback before the base
// fixture clears the directory, so the next test starts with none.
class StandInTest : public BasesvcTest {
protected:
  void TearDown() override {
    REG__reset_workspaces();
    STUB__reset_commonkit_for_tests();
    BasesvcTest::TearDown();
  }
  // Creates any missing parent directories first, so relative may name a nested path.
  fs::path made(const std::string &relative, const std::string &text = "x") {
    const fs::path file = dir_ / relative;
    fs::create_directories(file.parent_path());
    write_file(file, text);
    return file;
  }
};

// Collects every path a callback is handed, in order. visit returns 0 to go on, and stop_at_first
// returns 1 to end the walk.
std::vector<std::string> g_visited;
int visit(const char *path, void *) {
  g_visited.emplace_back(path);
  return 0;
}
int stop_at_first(const char *path, void *) {
  g_visited.emplace_back(path);
  return 1;
}

TEST_F(StandInTest, AWalkVisitsTheSearchPathsDirectoriesInOrderOrTheirFilesOfOneKind) {
  made("one/b.mtx");
  made("one/a.MTX");
  made("one/notes.txt");
  made("one/sub/deep.mtx");
  made("two/c.mtx");
  fs::create_directories(dir_ / "one" / "dir.mtx");
  const std::string one = (dir_ / "one").string(), two = (dir_ / "two").string();
  // The path lists two, a missing directory, an empty entry and one, separated by colons. The
  // missing directory and the empty entry are both skipped.
  const ScopedEnv path("KVUI_TEST_SEARCH", (two + ":" + (dir_ / "missing").string() + "::" + one).c_str());

  g_visited.clear();
  EXPECT_EQ(DIR_walk_directory("$KVUI_TEST_SEARCH", CFI_DIRECTORY_TYPE, true, visit, nullptr, nullptr), 0);
  EXPECT_EQ(g_visited, (std::vector<std::string>{two, one})) << "existing directories, in the list's order";

  g_visited.clear();
  EXPECT_EQ(DIR_walk_directory("$KVUI_TEST_SEARCH", CFI_MTX_TYPE, false, nullptr, visit, nullptr), 0);
  // The extension matches case-insensitively, so a.MTX counts, and files in each directory come in
  // name order. The directory dir.mtx and anything in sub are not visited.
  EXPECT_EQ(g_visited, (std::vector<std::string>{two + "/c.mtx", one + "/a.MTX", one + "/b.mtx"}))
      << "regular files of the kind, by name, never below a sub-directory";

  g_visited.clear();
  // A callback's non-zero return ends the walk, and the walk's own result is then non-zero.
  EXPECT_NE(DIR_walk_directory("$KVUI_TEST_SEARCH", CFI_MTX_TYPE, false, nullptr, stop_at_first, nullptr), 0)
      << "a callback ends the walk";
  EXPECT_EQ(g_visited.size(), 1u);

  g_visited.clear();
  // An unset variable and a null path each visit nothing and still return 0.
  EXPECT_EQ(DIR_walk_directory("$KVUI_TEST_UNSET", CFI_DIRECTORY_TYPE, true, visit, nullptr, nullptr), 0);
  EXPECT_EQ(DIR_walk_directory(nullptr, CFI_MTX_TYPE, false, nullptr, visit, nullptr), 0);
  EXPECT_TRUE(g_visited.empty());
}

TEST_F(StandInTest, ThePerUserFolderIsMadeInTheConfigurationDirectory) {
  {
    const ScopedEnv config("XDG_CONFIG_HOME", (dir_ / "config").c_str());
    // The folder is XDG_CONFIG_HOME/kvui, and asking for it creates it.
    const char *folder = DIR_ask_velk_application_folder();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(std::string(folder), (dir_ / "config" / "kvui").string());
    EXPECT_TRUE(fs::is_directory(folder));
  }
  const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  const ScopedEnv home("HOME", "relative/home");
  // With XDG_CONFIG_HOME unset and a relative HOME, no folder is given.
  EXPECT_EQ(DIR_ask_velk_application_folder(), nullptr) << "no folder from a relative home";
}

std::vector<std::string> g_shown;
// Records each call as name|kind|title|text|buttons and declines.
int answer_declined(const char *name, int kind, const char *title, const char *text, bool, bool yes_no) {
  g_shown.push_back(std::string(name) + "|" + std::to_string(kind) + "|" + title + "|" + text +
                    (yes_no ? "|yes-no" : "|ok-cancel"));
  return MT_USER_MESSAGE_DECLINED;
}
int answer_ok(const char *, int, const char *, const char *, bool, bool) { return -2; }

TEST_F(StandInTest, AMessageTheUserMayHideGoesToTheRegisteredBoxAndIsDeclinedWithoutOne) {
  // With no box registered, the message is declined without being shown.
  EXPECT_EQ(MT_user_controlled_message("Key", "Load Role", "Careful"), MT_USER_MESSAGE_DECLINED);
  g_shown.clear();
  STUB_register_mtUserControlledMessageButtonType_fp(answer_declined);
  EXPECT_EQ(MT_user_controlled_message("Key", "Load Role", "Careful"), MT_USER_MESSAGE_DECLINED);
  EXPECT_EQ(g_shown, std::vector<std::string>{"Key|1|Load Role|Careful|ok-cancel"}) << "a warning with OK and Cancel";
  STUB_register_mtUserControlledMessageButtonType_fp(answer_ok);
  EXPECT_EQ(MT_user_controlled_message("Key", "Load Role", "Careful"), -2);
}

// @@@ in a key is written to the file as current, as the check on the written text below shows.
constexpr const char *APPLICATION = "HKEY_CURRENT_USER\\Software\\Velk\\@@@\\Layout\\Applications\\APP\\";

TEST_F(StandInTest, AWorkspaceFilledForAFileIsWrittenThereAndLoadsBack) {
  const fs::path file = dir_ / "site.rws";
  const fs::path other = dir_ / "other.rws";
  REG_workspace_s *ws = REG_create_workspace("TMP_DEFAULT_WORKSPACE", 15);
  EXPECT_EQ(REG_workspace_store_int(ws, file.c_str(), APPLICATION, "i", 0), REG_OK);
  EXPECT_EQ(REG_workspace_store_string(ws, file.c_str(), APPLICATION, "Stale", "x"), REG_OK);
  // Deleting the values of APPLICATION removes both i and Stale, so Stale never reaches the file.
  EXPECT_EQ(REG_workspace_delete_values(ws, file.c_str(), APPLICATION), REG_OK);
  EXPECT_EQ(REG_workspace_store_string(ws, file.c_str(), (std::string(APPLICATION) + "Toolbars\\Toolbar0\\").c_str(),
                                       "Show", "A,B"),
            REG_OK);
  EXPECT_EQ(REG_workspace_store_int(ws, other.c_str(), APPLICATION, "i", 1), REG_OK);
  // A null key and a null string value are each refused with a distinct code.
  EXPECT_EQ(REG_workspace_store_int(ws, file.c_str(), nullptr, "i", 0), REG_CORRUPT_KEY);
  EXPECT_EQ(REG_workspace_store_string(ws, file.c_str(), APPLICATION, "Title", nullptr), REG_CORRUPT_VALUE);
  EXPECT_EQ(REG_write_workspace(ws, file.c_str()), REG_OK);
  EXPECT_EQ(REG_delete_workspace(ws), REG_OK);
  EXPECT_EQ(REG_write_workspace(ws, file.c_str()), REG_WORKSPACE_NONE) << "a deleted workspace is not one";
  EXPECT_FALSE(fs::exists(other)) << "only the file written was written";

  const std::string text = read_file(file);
  EXPECT_EQ(text.find("Stale"), std::string::npos) << text;
  // In the written file each backslash of a key appears doubled.
  EXPECT_NE(text.find("Velk\\\\current\\\\Layout"), std::string::npos) << "@@@ stands for the release: " << text;

  // Loaded into a current workspace, its keys and values are what reads see.
  REG_workspace_s *site = REG_create_workspace("DEFAULT_WORKSPACE", 9);
  ASSERT_EQ(REG_load_workspace(site, file.c_str()), REG_OK);
  const std::string applications = "HKEY_CURRENT_USER\\Software\\Velk\\@@@\\Layout\\Applications\\";
  // This is stored in the current registry, not in a workspace, so before site is made current a
  // read of the subkeys lists MINE alone.
  REG_store_int((applications + "MINE\\").c_str(), "i", 0);
  EXPECT_EQ(REG_list_subkeys(applications.c_str()), std::vector<std::string>{"MINE"});
  // Once site is current, reads combine its keys with the stored ones.
  REG_set_current_workspace(site);
  std::vector<std::string> names = REG_list_subkeys(applications.c_str());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"APP", "MINE"}));
  char *show = nullptr;
  EXPECT_EQ(REG_ask_string((std::string(APPLICATION) + "Toolbars\\Toolbar0\\").c_str(), "Show", "", &show), REG_OK);
  EXPECT_STREQ(show, "A,B");
  // The string handed back by REG_ask_string is the caller's to free.
  SM_free(show);
  // Clears the current workspace so that later reads do not see site.
  REG_set_current_workspace(nullptr);
}

TEST_F(StandInTest, AWorkspaceFileThatCannotBeWrittenIsLeftAsItWas) {
  const fs::path file = dir_ / "kept.rws";
  write_file(file, "old\n");
  REG_workspace_s *ws = REG_create_workspace("TMP_DEFAULT_WORKSPACE", 15);
  const fs::path nowhere = dir_ / "no" / "such.rws";
  REG_workspace_store_int(ws, nowhere.c_str(), APPLICATION, "i", 0);
  // A write into a directory that does not exist fails, is logged, and neither creates the
  // directory nor touches other files.
  EXPECT_EQ(REG_write_workspace(ws, nowhere.c_str()), REG_WRITE_FAILED);
  EXPECT_TRUE(logged("Registry workspace file \"" + nowhere.string() + "\" cannot be written"));
  EXPECT_FALSE(fs::exists(dir_ / "no"));
  EXPECT_EQ(read_file(file), "old\n");

  // Every value of a key goes when the value name is left out.
  const std::string key = "HKEY_CURRENT_USER\\Software\\Velk\\@@@\\Layout\\UI_Preferences\\";
  REG_store_int(key.c_str(), "Bitmap", 24);
  REG_store_int(key.c_str(), "Cue", 1);
  // A null value name deletes every value of the key. A key that is not there gives
  // REG_KEY_NOT_FOUND.
  EXPECT_EQ(REG_delete_value(key.c_str(), nullptr), REG_OK);
  EXPECT_TRUE(REG_list_values(key.c_str()).empty());
  EXPECT_EQ(REG_delete_value("HKEY_CURRENT_USER\\Nothing\\", nullptr), REG_KEY_NOT_FOUND);
}

} // namespace
