// The host's user tools: the module started with the session, the show,
// hide and reload buttons and the test loader that the example menu puts
// under Tools, the "User Tools" dialog of tool toggles with its Load
// button, and the Quiln program "hello" that tools of the examples run.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include "quiln/quiln.h"
#include "sitedefaults/cd.h"
#include <kvui/bui.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/usrt.h>

namespace {

constexpr const char *DIALOG_TITLE = "User Tools";
constexpr const char *LOAD_LABEL = "Load";
constexpr const char *TOOLS_FOLDER = "tools";
constexpr const char *MENU_FILE = "menu.txt";
constexpr const char *MENU_VARIABLE = "KVII_USER_TOOLS_MENU";
// The site's default directories of Quiln programs and user-tool files, and
// the file box's kind for tool files.
constexpr const char *QUILN_DIRECTORY_DEFAULT = "KV_defaultDir2";
constexpr const char *TOOL_DIRECTORY_DEFAULT = "KV_defaultDir5";
constexpr int TOOL_FILE_BOX_KIND = 109;
constexpr int PATH_SIZE = 260;

int hello(int, const char *, int *) {
  HL_print("host: Quiln program hello runs");
  return 0;
}

struct dialog_s {
  std::vector<MT_item_s> items;
  void *handle = nullptr;
};
dialog_s g_dialog;

int close_dialog(DLG_cb_data_s *, void *, void *) {
  if (g_dialog.handle != nullptr)
    MT_unmanage_persistent_dialog(g_dialog.handle);
  return 1;
}

// The tool toggles as they stand now: the dialog is made afresh each time.
MB_cb_status_t user_tools_dialog(int, void *, void *) {
  if (g_dialog.handle != nullptr)
    MT_delete_persistent_dialog(g_dialog.handle);
  g_dialog.items.assign(USRT_TOGGLE_COUNT + 2, MT_item_s{});
  USRT_add_utd_toggles(g_dialog.items.data(), 0);
  MT_item_s &load = g_dialog.items[USRT_TOGGLE_COUNT];
  MT_initialize_item(&load);
  load.type = MT_ACTION_BUTTON;
  load.label = LOAD_LABEL;
  const KVUI_cb_list_s callbacks[] = {{KVUI_ACTIVATE_REASON, USRT_load_toolbar_cb, nullptr, 1, 1},
                                      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&load, callbacks);
  MT_item_s &cancel = g_dialog.items[USRT_TOGGLE_COUNT + 1];
  MT_initialize_item(&cancel);
  cancel.type = MT_CANCEL;
  MT_add_cancel_proc(&cancel, close_dialog, nullptr);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  g_dialog.handle = MT_create_persistent_dialog(nullptr, DIALOG_TITLE, static_cast<int>(g_dialog.items.size()),
                                                g_dialog.items.data(), &attributes, true);
  return MB_CB_CONTINUE;
}

MB_cb_status_t test_loader(int id, void *client_data, void *) {
  return USRT_load_from_filebox(id, client_data, nullptr);
}

} // namespace

void host_start_user_tools() {
  USRT_init_module();
  QUILN_register_program("hello", hello);
}

void host_register_user_tool_buttons() {
  USRT_register_buttons();
  static const MB_action_t actions[] = {
      {"host_user_tools", user_tools_dialog, nullptr, {}},
      {"host_usrt_test_loader", test_loader, nullptr, {}},
      {nullptr, nullptr, nullptr, {}},
  };
  MB_register_user_actions(actions, 2);
}

void host_user_tools_beside(const std::filesystem::path &script_dir) {
  std::error_code error;
  const std::filesystem::path tools = std::filesystem::absolute(script_dir / TOOLS_FOLDER, error);
  if (error || !std::filesystem::is_directory(tools, error))
    return;
  char value[PATH_SIZE] = "";
  for (const char *name : {QUILN_DIRECTORY_DEFAULT, TOOL_DIRECTORY_DEFAULT})
    if (cdUIgetDefault(name, value, sizeof value) == 0)
      CD_set_default(name, tools.c_str());
  char box_path[PATH_SIZE] = "";
  bui_Util_GetDFRPath(TOOL_FILE_BOX_KIND, box_path);
  if (box_path[0] == '\0')
    bui_Util_SetDFRPath(TOOL_FILE_BOX_KIND, tools.c_str());
  const std::filesystem::path menu = tools / MENU_FILE;
  if (std::getenv(MENU_VARIABLE) == nullptr && std::filesystem::is_regular_file(menu, error))
    ::setenv(MENU_VARIABLE, menu.c_str(), 1);
}
