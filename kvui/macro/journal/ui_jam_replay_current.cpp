// Replaying a journal file: its text read whole, the start callbacks that
// may refuse it, the execution under the internal-program environment with
// the user's abort polled before each call, the end and error callbacks,
// and the boxes that show a journal's errors.
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "commonkit/rtenv.h"
#include "journal/jam.h"
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_jam.h>
#include <kvui/ui_states.h>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

namespace text {
constexpr const char *READ_TITLE = "Error reading journal";
constexpr const char *READ_LINE = "Can not read journal from file";
constexpr const char *PROGRAM_TITLE = "Cannot execute program";
constexpr const char *SYNTAX_TITLE = "Journal syntax error";
constexpr const char *SYNTAX_LINE = "Line %d: %s";
constexpr const char *NO_MAIN = "No main found.";
constexpr const char *EXECUTION_TITLE = "Journal execution error";
constexpr const char *START_REASON = "UI_JAM replay start";
constexpr const char *END_REASON = "UI_JAM replay end";
constexpr const char *ERROR_REASON = "UI_JAM replay error";
} // namespace text

// Errors of the catalogue from this code on are an application's own,
// shown to the user when a start callback refuses a journal with one.
constexpr int FIRST_SHOWN_CODE = 67;
constexpr unsigned ERROR_BOX_DELAY_MS = 50;

void error_box(const char *title, const std::vector<std::string> &lines) {
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, texts.data(), static_cast<int>(texts.size()), true, ERROR_MB, nullptr, &attr);
}

// The errors of one execution, kept until their box is shown.
struct shown_errors_s {
  int kind = JAM_ERROR_NONE;
  std::vector<int> lines;
  std::vector<std::string> texts;
};

// Errors waiting for their box, by number: a session reset forgets them
// with the time-outs that would show them.
struct replay_s {
  std::map<std::uintptr_t, shown_errors_s> waiting;
  std::uintptr_t next = 1;
};
replay_s s;
const kvui::session_registration reg{"journal replay", [] { s = replay_s{}; }};

unsigned show_errors(void *data) {
  const auto found = s.waiting.find(reinterpret_cast<std::uintptr_t>(data));
  if (found == s.waiting.end())
    return 0;
  const shown_errors_s errors_shown = std::move(found->second);
  s.waiting.erase(found);
  const shown_errors_s *errors = &errors_shown;
  std::vector<std::string> lines;
  if (errors->kind == JAM_ERROR_SYNTAX) {
    for (std::size_t i = 0; i < errors->texts.size(); ++i)
      lines.push_back(kvui::format(text::SYNTAX_LINE, errors->lines[i], errors->texts[i].c_str()));
  } else if (errors->kind == JAM_ERROR_NO_MAIN) {
    lines.emplace_back(text::NO_MAIN);
  } else {
    lines = errors->texts;
  }
  error_box(errors->kind == JAM_ERROR_SYNTAX ? text::SYNTAX_TITLE : text::EXECUTION_TITLE, lines);
  return 0; // once
}

int add_callback(const char *reason_name, UI_JAM_replay_cb_t callback, void *data) {
  const int reason = CALLBACK_add_reason(reason_name);
  return CALLBACK_register(reason, callback, data) ? reason : 0;
}

// A list is called only once something was registered on it.
void dispatch(const char *reason_name, const char *path) {
  if (const int reason = CALLBACK_ask_reason_number(reason_name))
    CALLBACK_call_list(reason, const_cast<char *>(path));
}

struct text_s {
  void operator()(char *text) const { JAM_free_string(text); }
};

// A start callback's refusal the user is told of: an application's own
// error of the catalogue, with a text.
const char *shown_refusal(const ERROR_exception_s &error) {
  if (error.kind() != ERROR_KIND_ERROR || error.code() < FIRST_SHOWN_CODE)
    return nullptr;
  return ERROR_decode(error.code());
}

} // namespace

int UI_JAM_add_replay_start_cb(UI_JAM_replay_cb_t callback, void *data) {
  return add_callback(text::START_REASON, callback, data);
}
int UI_JAM_add_replay_end_cb(UI_JAM_replay_cb_t callback, void *data) {
  return add_callback(text::END_REASON, callback, data);
}
int UI_JAM_add_replay_error_cb(UI_JAM_replay_cb_t callback, void *data) {
  return add_callback(text::ERROR_REASON, callback, data);
}
void UI_JAM_dispatch_start_replay_cb(const char *path) { dispatch(text::START_REASON, path); }
void UI_JAM_dispatch_end_replay_cb(const char *path) { dispatch(text::END_REASON, path); }
void UI_JAM_dispatch_error_during_replay_cb(const char *path) { dispatch(text::ERROR_REASON, path); }

void UI_JAM_check_for_interrupt_cb() {
  if (ABORT_ask_flag_status())
    ERROR_user_abort();
}

void UI_JAM_execute_source(const char *source, JAM_execute_error_info_s *info) {
  const int environment = RTENV_ask_env();
  RTENV_set_env(RTENV_INTERNAL_PROGRAM);
  JAM_add_start_cb(UI_JAM_check_for_interrupt_cb);
  MT_set_working_indicator(true);
  std::exception_ptr kept;
  try {
    JAM_execute(source, 0, JAM_ask_journal_state() == JAM_STATE_RECORDING, info);
  } catch (...) {
    kept = std::current_exception();
  }
  MT_set_working_indicator(false);
  JAM_remove_start_cb(UI_JAM_check_for_interrupt_cb);
  KVUI_enable_quick_access();
  smUIexitState(MB_ask_main_menubar(), KVSTATE_IN_USER_FUNCTION);
  RTENV_set_env(environment);
  JAM_print_error_info(info, 0);
  if (kept)
    std::rethrow_exception(kept);
}

void UI_JAM_display_journal_error(const JAM_execute_error_info_s *info) {
  if (info == nullptr || info->kind == JAM_ERROR_NONE)
    return;
  const std::uintptr_t number = s.next++;
  shown_errors_s &errors = s.waiting[number];
  errors.kind = info->kind;
  for (int i = 0; i < info->count; ++i) {
    errors.lines.push_back(info->line_numbers[i]);
    errors.texts.emplace_back(info->texts[i]);
  }
  EVT_add_timeout(show_errors, reinterpret_cast<void *>(number), ERROR_BOX_DELAY_MS);
}

bool UI_JAM_run_journal(const char *path) {
  const std::unique_ptr<char, text_s> source(JAM_read_file_as_string(path));
  if (source == nullptr) {
    error_box(text::READ_TITLE, {text::READ_LINE, path != nullptr ? path : ""});
    return false;
  }
  try {
    UI_JAM_dispatch_start_replay_cb(path);
  } catch (const ERROR_exception_s &error) {
    const char *refusal = shown_refusal(error);
    if (refusal == nullptr)
      throw;
    error_box(text::PROGRAM_TITLE, {refusal});
    return false;
  }
  JAM_execute_error_info_s info;
  // A journal a journal's call replays gives the outer one back afterwards.
  const char *outer = JAM_ask_executing_journal();
  const bool nested = outer != nullptr;
  const std::string outer_path = nested ? outer : "";
  const auto give_back = [&] { JAM_set_executing_journal(nested ? outer_path.c_str() : nullptr); };
  JAM_set_executing_journal(path);
  try {
    UI_JAM_execute_source(source.get(), &info);
  } catch (...) {
    JAM_free_error_info(&info);
    give_back();
    UI_JAM_dispatch_error_during_replay_cb(path);
    throw;
  }
  give_back();
  bool ran = true;
  if (info.kind != JAM_ERROR_NONE) {
    UI_JAM_display_journal_error(&info);
    ran = false;
  }
  JAM_free_error_info(&info);
  UI_JAM_dispatch_end_replay_cb(path);
  return ran;
}
