// What an entry of a user tool does: play a macro, run a Quiln program or a
// user function, open another tool, or press a menubar button.
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/usrt/dialogs/usrt_dialogs_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/macro.h>
#include <kvui/mb.h>

namespace {

constexpr const char *LOG_MACRO = "*USRT: Playback macro %s\n";
constexpr const char *LOG_QUILN = "*USRT: Launch quiln program %s\n";
constexpr const char *LOG_QJUN = "*USRT: Launch qjun program %s\n";
constexpr const char *LOG_TOOL = "*USRT: Replace User Tool %s\n";
constexpr const char *LOG_MENU_BUTTON = "*USRT: Launch Menubar button %s\n";
constexpr const char *BAD_KIND = "Bad action type: %d";

// Opens the tool file named by the entry (in place when loaded, else the
// next number) and shows it; a failure is shown and frees the number.
void open_tool(const std::string &file) {
  int number = -1;
  bool syntax_error = false;
  const int code = USRT__open_tool_file(file.c_str(), &number, &syntax_error);
  if (code != 0) {
    if (number < 0)
      return; // the limit's box has been shown; nothing was loaded
    USRT_report_error(code, file.c_str(), USRT_TOOLS_FILE_VARIABLE);
    USRT__unregister_tool(number);
    return;
  }
  USRT_map_tool(file.c_str(), true);
}

} // namespace

void USRT__run_action(int element, USRT__component_s *component) {
  if (component == nullptr || element < 0 || element >= component->element_count)
    return;
  // A copy: opening a tool may free the one this entry belongs to.
  const std::string text = component->element_actions[element] != nullptr
                               ? component->element_actions[element]
                               : "";
  const int kind = component->element_kinds[element];
  switch (kind) {
  case USRT__ACTION_MACRO:
    ERROR_lprintf(LOG_MACRO, text.c_str());
    MACRO_playback_from_usertool(text.c_str());
    break;
  case USRT__ACTION_QUILN:
    ERROR_lprintf(LOG_QUILN, text.c_str());
    USRT_run_quiln_program(text.c_str());
    break;
  case USRT__ACTION_QJUN:
    ERROR_lprintf(LOG_QJUN, text.c_str());
    USRT_run_user_function(text.c_str());
    break;
  case USRT__ACTION_USRT:
    ERROR_lprintf(LOG_TOOL, text.c_str());
    open_tool(text);
    break;
  case USRT__ACTION_MENU_BUTTON:
    ERROR_lprintf(LOG_MENU_BUTTON, text.c_str());
    MB_do_usrt_callback(text.c_str());
    break;
  default:
    // An entry whose TYPE was refused runs nothing.
    if (kvui::checking()) {
      ERROR_lprintf("%s\n", kvui::format(BAD_KIND, kind).c_str());
      ERROR_raise(USRT_ERR_INTERNAL);
    }
    break;
  }
}
