// The user's ways into the user tools from the menubar: the buttons that
// show, hide and reload the current tool, the "Load Tool File" box and the
// test loader.
#include <cstring>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/bui.h>
#include <kvui/listui.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/sm_ui.h>

namespace {

constexpr char PUSH = 'b';
constexpr unsigned MAIN_MENUBAR_ONLY = 1;
constexpr unsigned INITIAL_FLAGS = 48;
constexpr int TOOL_FILE_KIND = 109;
constexpr const char *LOAD_CUE = "Choose a tool file to load";
constexpr const char *LOAD_TITLE = "Load Tool File";
constexpr const char *TEST_CUE = "Choose User Tools file to load";
constexpr const char *TEST_TITLE = "Load User Tools File";
constexpr const char *UNEXPECTED_RESPONSE = "unexpected return from BUI_create_filebox";
constexpr const char *NOT_A_TOOLBAR = "Displayed as a User Tool because it contains non-toolbar items";
constexpr const char *RULE = "------------------------------------------------------------";
constexpr const char *TEST_LISTING[] = {
    RULE,
    "             User Tool loader for Testing",
    RULE,
    "Tools chosen here load as the current tool without any environment variable.",
    "There is no way to control where a tool's bitmaps are read from.",
    "Asking for the same tool twice in a row shows it again instead of reloading it.",
    "Test tool files, named with the prefixes wa_ and opt_, are kept with the",
    "site's user tools (the default directory of user-tool files).",
    RULE,
};

// Blocked while a macro waits for the user's entry.
constexpr int BLOCKED[] = {MACRO_STATE_USER_ENTRY, 0};

// registered makes USRT_register_buttons do its work once; the session registration below resets
// it to false, so a new session registers the buttons again.
struct state_s {
  bool registered = false;
};
state_s s;
const kvui::session_registration reg{"user tools buttons", [] { s = state_s{}; }};

// Frees a number that holds a file, as a failed load leaves it.
void free_number(int number) {
  // Only a number the tool table still holds is unregistered, so calling this for a number that
  // never got registered does nothing.
  if (USRT_is_tool_loaded(number))
    USRT__unregister_tool(number);
}

// Reports the error for the file and its variable first, and only then frees the number; each
// failing path of the three buttons and of the load box ends here.
void report_and_free(int code, const char *file, const char *variable, int number) {
  USRT_report_error(code, file, variable);
  free_number(number);
}

// A loaded current tool is only mapped again. Otherwise the default tool file is looked up and
// loaded into USRT_CURRENT_TOOL, and the tool is mapped only when both steps return 0.
MB_cb_status_t show_current(int, void *, MB_callback_info_t *) {
  if (const USRT__tool_s *tool = USRT_ask_tool_record(USRT_CURRENT_TOOL)) {
    USRT_map_tool(tool->file, true);
    return MB_CB_CONTINUE;
  }
  const char *file = nullptr;
  int code = USRT__ask_default_tool_file(&file);
  if (code == 0) {
    int number = USRT_CURRENT_TOOL;
    bool syntax_error = false;
    code = USRT__load_new_tool(file, &number, &syntax_error);
    if (code == 0) {
      USRT_map_tool(file, true);
      return MB_CB_CONTINUE;
    }
  }
  // Reached when either the lookup or the load fails; code holds the first nonzero result, and
  // file is still null unless the lookup set it.
  report_and_free(code, file, USRT_TOOLS_FILE_VARIABLE, USRT_CURRENT_TOOL);
  return MB_CB_CONTINUE;
}

// With no current tool loaded, this does nothing.
MB_cb_status_t hide_current(int, void *, MB_callback_info_t *) {
  if (const USRT__tool_s *tool = USRT_ask_tool_record(USRT_CURRENT_TOOL))
    USRT_map_tool(tool->file, false);
  return MB_CB_CONTINUE;
}

// Unlike show, it always goes to the default tool file, even when a current tool is loaded, and
// reloads that file into USRT_CURRENT_TOOL.
MB_cb_status_t reload_current(int, void *, MB_callback_info_t *) {
  const char *file = nullptr;
  int code = USRT__ask_default_tool_file(&file);
  if (code == 0) {
    bool syntax_error = false;
    code = USRT__reload_tool(USRT_CURRENT_TOOL, file, &syntax_error);
    if (code == 0) {
      USRT_map_tool(file, true);
      return MB_CB_CONTINUE;
    }
  }
  report_and_free(code, file, USRT_TOOLS_FILE_VARIABLE, USRT_CURRENT_TOOL);
  return MB_CB_CONTINUE;
}

// Every button built here is a PUSH button on the main menubar only, blocked in the BLOCKED
// states, and names this source file.
MB_standard_buttons_t button(int id, const char *name, MB_button_cb_t callback) {
  MB_standard_buttons_t b{};
  b.button_id = id;
  b.type = PUSH;
  b.name = name;
  b.source = __FILE__;
  b.required_states = BLOCKED;
  b.owning_menubars = MAIN_MENUBAR_ONLY;
  b.initial_flags = INITIAL_FLAGS;
  b.callback = callback;
  return b;
}

// Any response from the file box other than OK or cancel is logged and raised as an internal
// error; control never comes back.
[[noreturn]] void unexpected_response() {
  ERROR_lprintf("%s\n", UNEXPECTED_RESPONSE);
  ERROR_raise(USRT_ERR_INTERNAL);
}

} // namespace

// Registers the three buttons in a single call and then the same BLOCKED states for the user
// tools.
void USRT_register_buttons() {
  if (s.registered)
    return;
  s.registered = true;
  const MB_standard_buttons_t buttons[] = {
      button(USRT_SHOW_BUTTON, "KV_USERTOOL_SHOW", show_current),
      button(USRT_HIDE_BUTTON, "KV_USERTOOL_HIDE", hide_current),
      button(USRT_RELOAD_BUTTON, "KV_USERTOOL_RELOAD", reload_current),
  };
  MB_register_standard_buttons(buttons, static_cast<int>(std::size(buttons)));
  MB_register_user_tool_states(BLOCKED);
}

// Each turn shows the box: cancel ends with -1; an OK opens the named file. A failure that has a
// number is reported, the number is freed and the box comes back; success maps the tool and
// returns its number.
int USRT__run_load_tool_box() {
  int loaded = -1;
  for (;;) {
    // The status area is cleared before each showing, so the message of an earlier failed try does
    // not stay under the new box.
    kvUIupdateMessage(UI_STATUS_AREA, "");
    char name[MT_FILE_NAME_SIZE] = "";
    const int response = BUI_create_filebox(TOOL_FILE_KIND, LOAD_CUE, LOAD_TITLE, name, 0, nullptr);
    if (response == MT_CANCEL_RESPONSE)
      break;
    if (response != MT_OK_RESPONSE)
      unexpected_response();
    int number = -1;
    bool syntax_error = false;
    const int code = USRT__open_tool_file(name, &number, &syntax_error);
    if (code != 0) {
      if (number < 0)
        break; // the 25-tool limit: its box has been shown
      report_and_free(code, name, "", number);
      continue;
    }
    USRT_map_tool(name, true);
    loaded = number;
    break;
  }
  mtClearPromptArea();
  // The toolbar message is shown only for a tool that loaded with toolbar_option set and
  // toolbar_style clear, and only after the prompt area is cleared.
  if (const USRT__tool_s *tool = loaded >= 0 ? USRT_ask_tool_record(loaded) : nullptr)
    if (tool->toolbar_option && !tool->toolbar_style)
      kvUIupdateMessage(UI_STATUS_AREA, NOT_A_TOOLBAR);
  return loaded;
}

// The test listing fills the list window once; the file box then comes back until cancel, and each
// chosen file replaces the current tool, so several tools can be tried in turn.
int USRT_load_from_filebox(int, void *, MB_callback_info_t *) {
  listUIcleanText();
  listUIopen(nullptr, nullptr, nullptr);
  for (const char *line : TEST_LISTING)
    listUIaddLine(line);
  for (;;) {
    char name[MT_FILE_NAME_SIZE] = "";
    const int response = BUI_create_filebox(TOOL_FILE_KIND, TEST_CUE, TEST_TITLE, name, 0, nullptr);
    if (response == MT_CANCEL_RESPONSE)
      break;
    if (response != MT_OK_RESPONSE)
      unexpected_response();
    // A failure is shown to the user by the tool table.
    bool syntax_error = false;
    // syntax_error is fresh on each turn and is not read afterwards.
    USRT_replace_tool(USRT_CURRENT_TOOL, name, true, &syntax_error);
  }
  mtClearPromptArea();
  return MB_CB_CONTINUE;
}
