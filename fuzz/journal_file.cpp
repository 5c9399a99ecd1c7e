// Journal files replayed as a user's button replays them: read whole, their
// statements checked, their calls run against a few functions (one that
// succeeds, one that fails, one that raises the system's error, one that
// asks to abort). A journal is outside input, so no text may crash the
// reader or the checker, run a call of a journal with a syntax error, or
// leave the executing journal, the run environment or the working
// indicator behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commonkit/rtenv.h"
#include "journal/jam.h"
#include <kvui/mt_boxes.h>
#include <kvui/ui_jam.h>
#include "headless/headless.h"
#include "basesvc/errors/error.h"
#include "session_reset.h"
#include "session_runs.h"

namespace {

constexpr int RAISED_CODE = 1020001;

int g_calls = 0;

bool journal_note(void *, int, const char *const *, std::string *) {
  ++g_calls;
  return true;
}
bool journal_fail(void *, int count, const char *const *, std::string *why) {
  ++g_calls;
  *why = "failed with " + std::to_string(count) + " arguments";
  return false;
}
bool journal_raise(void *, int, const char *const *, std::string *) {
  ++g_calls;
  ERROR_raise(RAISED_CODE);
}
bool journal_abort(void *, int, const char *const *, std::string *) {
  ++g_calls;
  ABORT_request_abort();
  return true;
}

void fail(const char *what) {
  std::fprintf(stderr, "journal replay: %s\n", what);
  std::abort();
}

std::vector<std::string> touched() { return {"journal replay", "journal comments"}; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  const std::string path = (fuzz::scratch_dir() / "replayed.jou").string();
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  JAM_register_function("note", journal_note, nullptr);
  JAM_register_function("fail", journal_fail, nullptr);
  JAM_register_function("raise", journal_raise, nullptr);
  JAM_register_function("abort", journal_abort, nullptr);
  g_calls = 0;
  const int environment = RTENV_ask_env();

  // The checker alone: its errors are well formed, and a text it refuses
  // runs nothing.
  char *text = JAM_read_file_as_string(path.c_str());
  if (text != nullptr) {
    JAM_execute_error_info_s info;
    try {
      JAM_execute(text, 0, false, &info);
    } catch (const ERROR_exception_s &) {
    }
    if (info.kind < JAM_ERROR_NONE || info.kind > JAM_ERROR_NO_MAIN || info.count < 0 ||
        (info.count > 0 && (info.line_numbers == nullptr || info.texts == nullptr)))
      fail("malformed error information");
    if ((info.kind == JAM_ERROR_SYNTAX || info.kind == JAM_ERROR_NO_MAIN) && g_calls != 0)
      fail("a refused journal ran a call");
    if (info.kind == JAM_ERROR_SYNTAX && (info.count == 0 || info.count > JAM_MAX_ERRORS))
      fail("a syntax error without its lines");
    JAM_free_error_info(&info);
    JAM_free_string(text);
  }

  // The whole replay, as a button runs it.
  // A box that comes up ends the session's script; the errors the
  // journal's own calls raise travel out of the replay.
  ABORT_clear_abort();
  fuzz::run_session([&path] {
    try {
      UI_JAM_run_journal(path.c_str());
    } catch (const ERROR_exception_s &error) {
      if (error.code() != RAISED_CODE && error.code() != ERROR_USER_ABORT)
        throw;
    }
  });
  if (JAM_ask_executing_journal() != nullptr)
    fail("the executing journal was left set");
  if (RTENV_ask_env() != environment)
    fail("the run environment was left changed");
  if (MT_is_working_indicator_on())
    fail("the working indicator was left on");
  ABORT_clear_abort();
  fuzz::end_input();
  return 0;
}
