// User commands run as the menubar runs its files and system commands.
#include "kvui/menus/actions/mb_user_command_runners.h"

#include "basesvc/errors/error.h"
#include "kvui/menus/actions/mb_command_line.h"
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/usrt.h>

namespace {

constexpr const char *NO_PLAYBACK_WHILE_RECORDING =
    "This toolbar button plays back a macro.\nPlayback of a macro is not supported during macro record.";
constexpr int USER_TOOL_NUMBER = 0;

} // namespace

// Like the other file runners, this passes on only the expanded path and ignores the written text.
void kvui::menus::run_journal_command(const std::string &, const std::string &path) {
  UI_JAM_run_journal(path.c_str());
}

void kvui::menus::run_user_function_command(const std::string &, const std::string &path) {
  USRT_run_user_function(path.c_str());
}

// Ignores the path argument: environment references in the written text become single-quoted shell
// words, so their values are never parsed as shell syntax.
void kvui::menus::run_system_command_line(const std::string &written, const std::string &) {
  std::string line;
  // If any reference fails to expand, nothing runs, and the log shows only the text as written.
  if (!expand_command(written, &line)) {
    ERROR_lprintf("The system command (%s) is not run: it names an environment variable that is not set\n",
                  written.c_str());
    return;
  }
  // The written text is passed along so the log names the command without the substituted values.
  // The returned status is discarded.
  run_command_line(line, written);
}

void kvui::menus::run_user_tool_command(const std::string &, const std::string &path) {
  // A failure has been shown to the user by the tool table.
  bool syntax_error = false;
  USRT_replace_tool(USER_TOOL_NUMBER, path.c_str(), true, &syntax_error);
}

void kvui::menus::run_macro_command(const std::string &, const std::string &path) {
  // A macro cannot be played back while one is being recorded, so the user gets an information box
  // instead.
  if (MACRO_isRecord()) {
    const char *lines[] = {NO_PLAYBACK_WHILE_RECORDING};
    mtMessage(INFORMATION_MB, lines, 1);
    return;
  }
  MACRO_playback_from_usertool(path.c_str());
}

void kvui::menus::run_quiln_command(const std::string &, const std::string &path) {
  USRT_run_quiln_program(path.c_str());
}
