// The user-tools module: its start, the exported operations on the table,
// the error reports, the start-up tools and the idle re-evaluation of the
// tools' menu-button entries.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/errors/error_table.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/listing.h"
#include "basesvc/files/fm.h"
#include "basesvc/text/nat.h"
#include "commonkit/kvopen.h"
#include "kvui/base/reports.h"
#include "kvui/usrt/table/usrt_table_state.h"
#include <kvui/evt.h>
#include <kvui/layui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>

using kvui::usrt::state;
using kvui::usrt::state_s;

namespace {

// Texts for the module's codes, ending at the {0, nullptr} row. decode searches it, and
// USRT_init_module registers decode for the whole code range.
constexpr ERROR_table_row_s ERROR_TEXTS[] = {
    {USRT_ERR_INTERNAL, "Internal User Tools Error"},
    {USRT_ERR_INSUFFICIENT_DATA, "Insufficient data to build User Tool in file"},
    {USRT_ERR_NO_ENVIRONMENT, "Cannot read environment variable"},
    {USRT_ERR_NO_TOOL, "No User Tool of that number defined"},
    {USRT_ERR_INVALID_NUMBER, "Invalid User Tool number"},
    {USRT_ERR_FILENAME_TOO_LONG, "Filename too long"},
    {USRT_ERR_SYNTAX, "A syntax error was found in User Tool file"},
    {USRT_ERR_NULL_TOOL_NAME, "Invalid NULL Tool name supplied"},
    {USRT_ERR_NO_LIST_ITEM, "No list item selected"},
    {USRT_ERR_INVALID_MENU_ENTRY, "Invalid User Tool menu entry number"},
    {USRT_ERR_NULL_LABEL, "Invalid NULL label supplied"},
    {0, nullptr},
};

// The information box's type of mtMessage.
constexpr int INFORMATION_BOX = 2;
// Sub-directory that KVOPEN_process_sub_directory searches for start-up tools.
constexpr const char *STARTUP_DIRECTORY = "startup";
constexpr int FULL_NAME_SIZE = FM_MAX_SPEC + 1;

namespace text {
constexpr const char *BUILD_TITLE = "User Tools Build Error";
constexpr const char *ERROR_TITLE = "User Tools Error";
constexpr const char *BOX_TITLE = "Error";
constexpr const char *FILE_ERROR = "File Error";
constexpr const char *MAXIMUM = "%s, maximum %d characters";
constexpr const char *NO_FILE = "File does not exist";
constexpr const char *ALREADY_LOADED = "Tool %s is already loaded";
constexpr const char *UNKNOWN_CODE = "Unknown error code %d";
// The second argument is "" or "un", giving "manage" or "unmanage" in the log line.
constexpr const char *NOT_LOADED = "*USRT: ERROR: Tool %s not loaded, can't %smanage dialog\n";
constexpr const char *IDLE_ERROR = "*USRT:IDLE:ERROR - from sync work proc\n";
} // namespace text

const char *decode(int code) { return ERROR_decode_in_table(ERROR_TEXTS, code); }

// An empty string for a code the table lacks.
std::string code_text(int code) {
  const char *found = USRT__error_text(code);
  return found != nullptr ? nat110(found) : "";
}

// The file library's words for a negated status.
std::string file_text(int code) {
  // USRT__FILE_MISSING is compared as passed, before negation.
  if (code == USRT__FILE_MISSING)
    return nat110(text::NO_FILE);
  // A code of -5 is looked up as 5. Without a decoder text it reads "error 5".
  if (const char *known = ERROR_decode(-code))
    return known;
  return "error " + std::to_string(-code);
}

// Restores the dialog at its saved x and y. The tool is marked shown even when it has no dialog.
void show_tool(USRT__tool_s *tool) {
  if (tool->dialog != nullptr) {
    MT_manage_persistent_dialog(tool->dialog);
    MT_position_persistent_dialog(tool->dialog, tool->x, tool->y);
  }
  tool->shown = true;
}

// Re-evaluates the menu-button entries of every tool with a dialog.
bool sync_menu_buttons(void *) {
  state_s &s = state();
  try {
    for (int n = 0; n < s.size; ++n)
      if (USRT__tool_s *tool = s.tools[n]; tool != nullptr && tool->dialog != nullptr)
        USRT__update_menu_button_sensitivity(tool);
  } catch (const ERROR_exception_s &) {
    ERROR_lprintf("%s", text::IDLE_ERROR);
  }
  s.workproc = nullptr;
  return true;
}

// Runs each loop pass and keeps at most one sync pending. A change noted while a pass is still
// pending is left to that pass, which re-evaluates every tool.
bool watch_state(void *) {
  state_s &s = state();
  if (s.state_changed && s.workproc == nullptr)
    s.workproc = EVT_add_workproc(sync_menu_buttons, nullptr);
  s.state_changed = false;
  return false;
}

// Only numbers 1 and above count, since set_simple_name maps no others.
bool has_tool_named(std::string_view simple_name) {
  const auto found = state().simple_names.find(std::string(simple_name));
  return found != state().simple_names.end() && found->second >= 1;
}

// A file whose simple name is already mapped is skipped. Otherwise the file is opened, reloading
// it if its full name is registered. A failed open is unregistered, and a tool read as shown is
// mapped. The directory entry's name then replaces the simple name read_tool set.
void load_startup_file(const char *entry, const char *full_name) {
  if (has_tool_named(entry))
    return;
  int number = -1;
  bool syntax_error = false;
  const int code = USRT__open_tool_file(full_name, &number, &syntax_error);
  // A negative number means nothing was registered, so there is nothing to undo.
  if (number < 0)
    return;
  if (code != 0) {
    // The file's own messages have been shown.
    USRT__unregister_tool(number);
    return;
  }
  if (const USRT__tool_s *tool = USRT_ask_tool_record(number); tool != nullptr && tool->shown)
    USRT_map_tool(full_name, true);
  kvui::usrt::set_simple_name(number, entry);
}

void load_startup_directory(const char *directory, void *) {
  char pattern[FULL_NAME_SIZE] = {};
  if (CFI_merge_filespec(directory, "*", CFI_USER_TOOL_FILE_TYPE, pattern, sizeof pattern) != 0) {
    ERROR_lprintf("CFI Error reading directory %s %s\n", directory, "(name too long)");
    return;
  }
  // A negative unit is a failure, logged through fm1930.
  const int unit = fm1060(pattern);
  if (unit < 0) {
    ERROR_lprintf("CFI Error reading directory %s %s\n", directory, fm1930(unit));
    kvui::note_checking("Error opening directory %s", directory);
    return;
  }
  char entry[USRT__SIMPLE_NAME_SIZE] = {};
  for (;;) {
    const int status = CFI_read_next_directory_entry(unit, entry, sizeof entry);
    if (status == CFI_LISTING_END)
      break;
    if (status != 0) {
      ERROR_lprintf("CFI Error reading directory %s %s\n", directory, fm1930(status));
      kvui::note_checking("Unexpected return value %d from CFI_READ_DIRECTORY for %s", status, directory);
      break;
    }
    char full_name[FULL_NAME_SIZE] = {};
    // An entry whose full name cannot be had is skipped, and the listing goes on.
    if (const int got = fm1161(unit, full_name, sizeof full_name); got != FM_OK) {
      kvui::note_checking("unexpected error %d getting full file spec", got);
      continue;
    }
    load_startup_file(entry, full_name);
  }
  // Reached after the listing ends or breaks on a read error, on every path once the unit opened.
  fm1400(unit, 0);
}

// Removes itself first, so it runs on one loop pass only. If MT is not initialised on that pass,
// no start-up tools are loaded.
bool load_startup_tools(void *) {
  EVT_remove_event_cb(load_startup_tools);
  if (MT_is_initialized())
    KVOPEN_process_sub_directory(STARTUP_DIRECTORY, load_startup_directory, nullptr);
  return false;
}

void add_loop_callback(EVT_event_proc_t proc) {
  EVT_attribute_t attr;
  EVT_init_attributes(proc, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
}

} // namespace

const char *USRT__error_text(int code) { return decode(code); }

// A second call raises in checking runs and is otherwise ignored. The first call sets the start
// position for new tools, registers the decoder and adds the two loop callbacks.
void USRT_init_module() {
  state_s &s = state();
  if (s.initialised) {
    if (kvui::checking()) {
      ERROR_lprintf("Attempt to re-initialize USRT module\n");
      ERROR_raise(USRT_ERR_INTERNAL);
    }
    return;
  }
  s.initialised = true;
  LAYUI_ask_initial_tool_position(&s.next_x, &s.next_y);
  ERROR_register_decoder_fn(USRT_ERR_FIRST, USRT_ERR_FIRST + USRT_ERR_CODE_COUNT - 1, decode);
  add_loop_callback(watch_state);
  add_loop_callback(load_startup_tools);
}

// file is cleared first, so every failure leaves it null. A number only registered and not yet
// read still returns its name, which points into the table and lives until the number is cleared.
int USRT_ask_tool(int number, const char **file) {
  *file = nullptr;
  if (number < 0 || number > USRT_MAX_TOOL)
    return USRT_ERR_INVALID_NUMBER;
  if (!USRT_is_tool_loaded(number))
    return USRT_ERR_NO_TOOL;
  *file = state().files[number]->c_str();
  return 0;
}

// The syntax flag is passed out whether or not the reload succeeded. A failure is reported against
// the tools-file variable, and the number is unregistered.
int USRT_replace_tool(int number, const char *file, bool show, bool *syntax_error) {
  if (file == nullptr)
    return USRT_ERR_NULL_TOOL_NAME;
  if (number < 0 || number > USRT_MAX_TOOL)
    return USRT_ERR_INVALID_NUMBER;
  bool syntax = false;
  const int code = USRT__reload_tool(number, file, &syntax);
  if (syntax_error != nullptr)
    *syntax_error = syntax;
  if (code == 0) {
    if (show)
      USRT_map_tool(file, true);
    return 0;
  }
  USRT_report_error(code, file, USRT_TOOLS_FILE_VARIABLE);
  USRT__unregister_tool(number);
  return code;
}

// Finds the tool by its registered file name. Hiding stores the dialog's coordinates first, so the
// next show puts it back there.
void USRT_map_tool(const char *file, bool show) {
  int number = -1;
  USRT__tool_s *tool = USRT__find_tool(file, &number) ? USRT_ask_tool_record(number) : nullptr;
  if (tool == nullptr) {
    ERROR_lprintf(text::NOT_LOADED, file != nullptr ? file : "", show ? "" : "un");
    return;
  }
  if (show) {
    show_tool(tool);
    return;
  }
  if (tool->dialog != nullptr) {
    MT_ask_dialog_coords(tool->dialog, &tool->x, &tool->y);
    MT_unmanage_persistent_dialog(tool->dialog);
  }
  tool->shown = false;
}

void USRT_position_current_tool(int x, int y) {
  if (!USRT_is_tool_loaded(USRT_CURRENT_TOOL))
    return;
  if (const USRT__tool_s *tool = USRT_ask_tool_record(USRT_CURRENT_TOOL); tool != nullptr && tool->dialog != nullptr)
    MT_position_persistent_dialog(tool->dialog, x, y);
}

// Reads each shown, non-toolbar tool's current coordinates before showing it, so show_tool keeps
// it where it is.
void USRT_display_user_tools() {
  const state_s &s = state();
  for (int n = 0; n < s.size; ++n) {
    USRT__tool_s *tool = s.tools[n];
    if (tool == nullptr || !tool->shown || tool->toolbar_style)
      continue;
    if (tool->dialog != nullptr)
      MT_ask_dialog_coords(tool->dialog, &tool->x, &tool->y);
    show_tool(tool);
  }
}

void USRT_set_dialogs_sensitivity(bool sensitive) {
  const state_s &s = state();
  for (int n = 0; n < s.size; ++n)
    if (const USRT__tool_s *tool = s.tools[n]; tool != nullptr && tool->dialog != nullptr)
      mtChangeDialogSensitivity(tool->dialog, sensitive);
}

// Only sets the flag; watch_state schedules the menu-button pass on a later loop.
void USRT_notify_change_state() { state().state_changed = true; }

// Negative codes are file errors shown with file_text. Three codes get their own layouts. Any
// other code missing from ERROR_TEXTS is logged and raises USRT_ERR_INTERNAL.
void USRT_report_error(int code, const char *file, const char *variable) {
  const std::string given = file != nullptr ? file : "";
  if (code < 0) {
    USRT__error_dialog(nat110(text::BOX_TITLE), {nat110(text::FILE_ERROR), given, "", file_text(code)});
    return;
  }
  switch (code) {
  case USRT_ERR_INSUFFICIENT_DATA:
    USRT__error_dialog(nat110(text::BUILD_TITLE), {code_text(code), given});
    return;
  case USRT_ERR_NO_ENVIRONMENT: {
    const std::string lines[] = {code_text(code), variable != nullptr ? variable : ""};
    const char *texts[] = {lines[0].c_str(), lines[1].c_str()};
    // A missing environment variable gets an information box rather than an error dialog.
    mtMessage(INFORMATION_BOX, texts, 2);
    return;
  }
  case USRT_ERR_FILENAME_TOO_LONG:
    USRT__error_dialog(nat110(text::BOX_TITLE),
                       {nat110(text::FILE_ERROR), given, "",
                        kvui::format(nat110(text::MAXIMUM), code_text(code).c_str(), USRT__MAX_FILE_NAME)});
    return;
  default:
    break;
  }
  if (USRT__error_text(code) == nullptr) {
    ERROR_lprintf("%s\n", kvui::format(text::UNKNOWN_CODE, code).c_str());
    ERROR_raise(USRT_ERR_INTERNAL);
  }
  std::vector<std::string> lines{code_text(code)};
  // The codes a file loaded under another number gives say so beside their text.
  if ((code == USRT_ERR_NULL_TOOL_NAME || code == USRT_ERR_INVALID_NUMBER) && file != nullptr &&
      kvui::usrt::number_with_record(file) >= 0)
    lines.push_back(kvui::format(nat110(text::ALREADY_LOADED), file));
  USRT__error_dialog(nat110(text::ERROR_TITLE), lines);
}
