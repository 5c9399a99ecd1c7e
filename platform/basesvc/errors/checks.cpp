// The checking level, assertion reports and internal-error reports.
#include <atomic>
#include <charconv>
#include <climits>
#include <mutex>

#include "basesvc/env.h"
#include "basesvc/error.h"
#include "basesvc_internal.h"

namespace {

constexpr const char *kLevelVariable = "KVUI_CHECKING_LEVEL";

// Read on every check and report, so a known level is read without the
// lock; the lock only orders the first read of the environment and changes.
struct LevelState {
  std::mutex lock;
  std::atomic<bool> known{false};
  std::atomic<int> level{0};
};

LevelState &state() {
  static auto *level = new LevelState;
  return *level;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The level the environment asks for; a value that is not a whole number of 0
// or more is reported and gives 0.
int level_from_environment() {
  const char *value = ENV_translate_variable(kLevelVariable);
  if (!value)
    return 0;
  std::string_view text = trimmed(value);
  if (text.empty())
    return 0;
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  int level = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  bool whole = end == digits.data() + digits.size() && !digits.empty();
  if (error == std::errc() && whole && level >= 0)
    return level;
  std::string shown = basesvc::printable(value, 64);
  if (whole && (error == std::errc() || error == std::errc::result_out_of_range))
    basesvc::log_write(basesvc::format(
        "%s value \"%s\" is out of range (0 to %d); checking level 0 is used\n", kLevelVariable,
        shown.c_str(), INT_MAX));
  else
    basesvc::log_write(basesvc::format("%s value \"%s\" is not a number; checking level 0 is used\n",
                                       kLevelVariable, shown.c_str()));
  return 0;
}

void write_report(const char *prefix, const char *text, const char *file, unsigned line) {
  basesvc::log_write(basesvc::format("%s%s (%s:%u)\n", prefix, text ? text : "",
                                     file ? file : "?", line));
}

} // namespace

namespace basesvc {
void reset_checking_level() {
  LevelState &level = state();
  std::lock_guard guard(level.lock);
  level.known.store(false, std::memory_order_release);
  level.level.store(0, std::memory_order_relaxed);
}
} // namespace basesvc

int ERROR_ask_checking_level() {
  LevelState &level = state();
  if (level.known.load(std::memory_order_acquire))
    return level.level.load(std::memory_order_relaxed);
  std::lock_guard guard(level.lock);
  if (!level.known.load(std::memory_order_relaxed)) {
    level.level.store(level_from_environment(), std::memory_order_relaxed);
    level.known.store(true, std::memory_order_release);
  }
  return level.level.load(std::memory_order_relaxed);
}

void ERROR_set_checking_level(int level) {
  LevelState &current = state();
  std::lock_guard guard(current.lock);
  current.level.store(level, std::memory_order_relaxed);
  current.known.store(true, std::memory_order_release);
}

bool ERROR_check_failed(const char *expression, std::source_location where) {
  if (ERROR_ask_checking_level() > 0)
    write_report(ERROR_assertion_failed_text, expression, where.file_name(), where.line());
  return false;
}

void ERROR_assertion_failed(const char *file, int line, const char *expression) {
  write_report(ERROR_assertion_failed_text, expression, file,
               static_cast<unsigned>(line < 0 ? 0 : line));
}

void ERROR_internal(const char *message, std::source_location where) {
  write_report(ERROR_internal_error_text, message ? message : "(no message)", where.file_name(),
               where.line());
}
