// A clean session with the menubar layer started, and small helpers to
// read menu files and to see a menubar's tree as a person reads it.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <kvui/mb.h>
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"

class MenuTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MB_init_module();
    // Per process: test programs of other builds may run the same case.
    // A parameterised case's name holds a slash: the folder stays one.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = std::filesystem::path(::testing::TempDir()) / ("menus_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    SessionTest::TearDown();
  }

  std::string write(const std::string &name, const std::string &text) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Reads a create file for the menubar id; the menubar or null.
  MB_menubar_data_s *create(const std::string &text, int id = MB_MAIN_MENUBAR, int *result = nullptr) {
    MB_menubar_data_s *menubar = nullptr;
    const int code = MB_create_menubar_from_file(write("create.men", text).c_str(), id,
                                                 MB_OTHER_MENUBAR, 0, nullptr, &menubar);
    if (result != nullptr)
      *result = code;
    return menubar;
  }
  int edit(const std::string &text, int application = 0) {
    return MB_edit_menubar_from_file(write("edit.men", text).c_str(), application, nullptr, false);
  }

  // The tree as "File[New Open | (Save)] Help[About]": labels (names when
  // unlabelled), separators "|", hidden entries in parentheses.
  static std::string tree(const MB_button_instance_s *first) {
    std::string out;
    for (const MB_button_instance_s *i = first; i != nullptr; i = i->next) {
      if (!out.empty())
        out += ' ';
      std::string shown = i->attributes->type == MB_TYPE_SEPARATOR ? "|"
                          : i->label.empty() ? std::string(i->attributes->action_name)
                                             : i->label;
      if (!MB_ask_instance_shown(i))
        shown = "(" + shown + ")";
      out += shown;
      if (i->attributes->type == MB_TYPE_CASCADE)
        out += "[" + tree(i->first_child) + "]";
    }
    return out;
  }
  static std::string tree(const MB_menubar_data_s *menubar) { return tree(menubar->first); }

  static std::string pre_actions(int id) {
    const MB_button_attributes_s *a = MB_ask_button_attributes(MB_ask_main_menubar(), id);
    std::string out;
    int index = 0;
    const char *name = nullptr;
    while (a != nullptr && MB_ask_pre_action_name(a, &index, &name))
      out += (out.empty() ? "" : " ") + std::string(name);
    return out;
  }
  static int id_of(const char *name) {
    int id = 0;
    MB_is_defined_button(name, &id);
    return id;
  }

  std::filesystem::path dir_;
};

// Actions that count their runs and answer what the test set.
struct counted_action_s {
  int runs = 0;
  MB_cb_status_t answer = MB_CB_CONTINUE;
  std::string *trace = nullptr;
  const char *mark = "";
};
inline MB_cb_status_t counted(int, void *data, void *) {
  auto *action = static_cast<counted_action_s *>(data);
  ++action->runs;
  if (action->trace != nullptr)
    *action->trace += action->mark;
  return action->answer;
}

// A main menubar with a File menu (New, Open, a separator, Save) and a Help
// menu.
inline constexpr const char *MAIN_FILE = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON T_FILE
  LABEL &File
  CASCADE_BUTTON T_HELP
  LABEL &Help
END_OF_TOP_MENU
MENU T_FILE
  BUTTON T_NEW
  LABEL &New
  ACTIONS t_action
  BUTTON T_OPEN
  LABEL &Open
  ACCELERATOR Ctrl+O
  ACTIONS t_action
  SEPARATOR
  BUTTON T_SAVE
  LABEL &Save
  ACTIONS t_action
END_OF_MENU
MENU T_HELP
  BUTTON T_ABOUT
  LABEL &About
  ACTIONS t_action
END_OF_MENU
)";
