// Menu files that are not what their reader expects: a folder, a pipe, a
// device, an empty file, a line of megabytes, menus nested thousands deep.
// Each is refused with the same error whatever reads it, at once, and
// leaves every menubar as it was.
#include <string>
#include <vector>

#include <kvui/mb_edits.h>
#include "hostile_files.h"
#include "menu_fixture.h"

namespace {

class MenuFileHostileTest : public MenuTest {
protected:
  // Reads `path` as each reader of menu files does; the three results.
  struct results_s {
    int create = 0;
    int edit = 0;
    int edits = 0; // an application's edit file named by its absolute path
  };
  results_s read_everywhere(const std::filesystem::path &path) {
    results_s r;
    MB_menubar_data_s *menubar = nullptr;
    r.create = MB_create_menubar_from_file(path.c_str(), MB_VIEW_POPUP, MB_OTHER_MENUBAR, 0, nullptr, &menubar);
    r.edit = MB_edit_menubar_from_file(path.c_str(), 0, nullptr, false);
    MB_menubar_edit_s edits;
    MB_init_menubar_edit_data(&edits);
    r.edits = MB_ask_menu_file_edits(0, false, path.c_str(), &edits, false);
    MB_free_menubar_edit_data(&edits);
    return r;
  }

  // A create file whose menus nest `depth` levels below the top menu,
  // written from the top down or from the bottom up.
  static std::string nested(int depth, bool bottom_up) {
    std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Deep\nTOP_MENU\n"
                       "  CASCADE_BUTTON D0\n  LABEL Deep\nEND_OF_TOP_MENU\n";
    for (int i = 0; i < depth; ++i) {
      const int level = bottom_up ? depth - 1 - i : i;
      text += "MENU D" + std::to_string(level) + "\n  CASCADE_BUTTON D" + std::to_string(level + 1) +
              "\n  BUTTON L" + std::to_string(level) + "\nEND_OF_MENU\n";
    }
    return text;
  }
};

TEST_F(MenuFileHostileTest, WhatIsNotAFileCannotBeReadWhateverReadsIt) {
  const std::filesystem::path folder = dir_ / "folder.men";
  std::filesystem::create_directory(folder);
  const std::filesystem::path pipe = dir_ / "pipe.men";
  ASSERT_TRUE(hostile::make_fifo(pipe));
  std::vector<std::filesystem::path> paths = {folder, pipe};
  if (hostile::make_zero_device(dir_ / "zero.men"))
    paths.push_back(dir_ / "zero.men");
  for (const std::filesystem::path &path : paths) {
    SCOPED_TRACE(path.filename().string());
    results_s r;
    EXPECT_TRUE(hostile::returns_without_waiting(pipe, [&] { r = read_everywhere(path); }));
    EXPECT_EQ(r.create, MB_ERROR_MENU_FILE_UNREADABLE);
    EXPECT_EQ(r.edit, MB_ERROR_MENU_FILE_UNREADABLE);
    EXPECT_EQ(r.edits, MB_ERROR_MENU_FILE_UNREADABLE);
    EXPECT_TRUE(logged("File " + path.string() + " could not be read: it is")) << log();
  }
  EXPECT_EQ(MB_ask_num_menubars(), 0);
}

TEST_F(MenuFileHostileTest, AnEmptyFileLacksItsVersionStatement) {
  const results_s r = read_everywhere(write("empty.men", ""));
  EXPECT_EQ(r.create, MB_ERROR_VERSION_MISSING);
  EXPECT_EQ(r.edit, MB_ERROR_VERSION_MISSING);
  EXPECT_EQ(r.edits, MB_ERROR_VERSION_MISSING);
  EXPECT_EQ(MB_ask_num_menubars(), 0);
}

TEST_F(MenuFileHostileTest, ALineOfMegabytesIsRefusedAtItsLimit) {
  const std::string path = write("long.men", "VERSION 139\n");
  std::filesystem::resize_file(path, std::uintmax_t{32} << 20); // one line of zeros, sparse
  const results_s r = read_everywhere(path);
  EXPECT_EQ(r.create, MB_ERROR_MENU_FILE_SYNTAX);
  EXPECT_EQ(r.edit, MB_ERROR_MENU_FILE_SYNTAX);
  EXPECT_TRUE(logged("long.men, line 2: Line is longer than 135 characters.")) << log();
  EXPECT_EQ(MB_ask_num_menubars(), 0);
}

TEST_F(MenuFileHostileTest, MenusNestedTooDeepAreRefusedWithTheFile) {
  struct case_s {
    const char *what;
    int depth;
    bool bottom_up;
  };
  for (const case_s &c : {case_s{"one level too many", 64, false}, case_s{"6,500 levels", 6500, false},
                          case_s{"100,000 levels", 100000, false},
                          case_s{"100,000 levels from the bottom", 100000, true}}) {
    SCOPED_TRACE(c.what);
    int result = 0;
    EXPECT_EQ(create(nested(c.depth, c.bottom_up), MB_MAIN_MENUBAR, &result), nullptr);
    EXPECT_EQ(result, MB_ERROR_MENU_FILE_SYNTAX);
    EXPECT_EQ(MB_ask_num_menubars(), 0);
  }
  EXPECT_TRUE(logged("menus nest at most 64 levels deep.")) << log();

  // Menus as deep as allowed are read and built.
  int result = 0;
  MB_menubar_data_s *menubar = create(nested(63, false), MB_MAIN_MENUBAR, &result);
  ASSERT_NE(menubar, nullptr) << result;
  MB_set_main_menubar(menubar);
  MB_build_native_menus(menubar);
  int levels = 0;
  for (const MB_button_instance_s *at = menubar->first; at != nullptr; at = at->first_child)
    ++levels;
  EXPECT_EQ(levels, 64);
}

// A cascade's depth follows its menus as they move: X takes 30 levels of
// menus with it, and none once they moved away, so that it fits at the
// bottom of 60 levels only then.
TEST_F(MenuFileHostileTest, ACascadeFitsWhereItsMenusAllowAfterTheyMoveAway) {
  for (const bool moved_away : {false, true}) {
    SCOPED_TRACE(moved_away ? "its menus moved away" : "with its menus");
    std::string text = nested(60, false) + "MENU D0\n  CASCADE_BUTTON X\nEND_OF_MENU\nMENU X\n  CASCADE_BUTTON Y0\nEND_OF_MENU\n";
    for (int i = 0; i < 30; ++i)
      text += "MENU Y" + std::to_string(i) + "\n  CASCADE_BUTTON Y" + std::to_string(i + 1) + "\nEND_OF_MENU\n";
    if (moved_away)
      text += "MENU D1\n  CASCADE_BUTTON Y0\nEND_OF_MENU\n";
    text += "MENU D59\n  CASCADE_BUTTON X\nEND_OF_MENU\n";
    int result = 0;
    MB_menubar_data_s *menubar = create(text, MB_MAIN_MENUBAR, &result);
    EXPECT_EQ(menubar != nullptr, moved_away) << result;
    EXPECT_EQ(result, moved_away ? 0 : MB_ERROR_MENU_FILE_SYNTAX);
  }
}

} // namespace
