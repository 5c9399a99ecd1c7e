// The user-tools menu file over arbitrary bytes: the reading must answer,
// never crash or hang; it keeps at most 28 entries, builds the "User Tools"
// cascade exactly when it kept one, and the entries' numbers and labels are
// checked as USRT_set_menu_entry checks them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "menubar_session.h"
#include "session_runs.h"
#include <kvui/mb.h>
#include <kvui/usrt.h>

namespace {

constexpr const char *BASE = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Base
TOP_MENU
  CASCADE_BUTTON F_FILE
  LABEL &File
END_OF_TOP_MENU
MENU F_FILE
  BUTTON F_NEW
  LABEL &New
  ACTIONS f_action
END_OF_MENU
)";

void start_session() { MB_set_main_menubar(fuzz::start_menubar_session(BASE)); }

const std::filesystem::path &menu_file() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path made = fuzz::scratch_dir() / "user_tools.txt";
    setenv("KVII_USER_TOOLS_MENU", made.c_str(), 1);
    return made;
  }();
  return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static bool fresh = false;
  if (!fresh)
    start_session();
  fresh = true;
  std::ofstream(menu_file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

  USRT__load_user_tools_menu();
  const int count = USRT__menu_entry_count();
  if (count < 0 || count > USRT__MENU_ENTRIES)
    __builtin_trap();
  MB_menubar_data_s *main = MB_ask_main_menubar();
  const bool cascade = MB_ask_button_by_name(main, "KV_USER_TOOLS") != 0;
  if (cascade != (count > 0))
    __builtin_trap(); // a cascade without entries, or entries without one
  if (USRT_set_menu_entry(count + 1, "Label", nullptr) != USRT_ERR_INVALID_MENU_ENTRY)
    __builtin_trap();
  if (count > 0) {
    if (USRT_set_menu_entry(1, "", nullptr) != USRT_ERR_NULL_LABEL ||
        USRT_set_menu_entry(count, "Renamed", "renamed.utd") != 0)
      __builtin_trap();
    fresh = false; // the menubar has the cascade: the next input starts afresh
  }
  fuzz::end_input();
  return 0;
}
