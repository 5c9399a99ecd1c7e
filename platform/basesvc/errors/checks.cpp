// The checking level, assertion reports and internal-error reports.
#include <atomic>
#include <charconv>
#include <climits>
#include <mutex>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc_internal.h"

namespace {

constexpr const char *kLevelVariable = "KVUI_CHECKING_LEVEL";

// The lock orders the first read of the environment and changes; the level
// itself is read without it (ERROR__known_checking_level).
std::mutex &level_lock() {
  static auto *lock = new std::mutex;
  return *lock;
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

// A report of an error reaches the file at once: what follows it may be
// the end of the process.
void write_report(const char *prefix, const char *text, const char *file, unsigned line) {
  basesvc::log_write_now(basesvc::format("%s%s (%s:%u)\n", prefix, text ? text : "",
                                     file ? file : "?", line));
}

} // namespace

std::atomic<int> ERROR__known_checking_level{ERROR__LEVEL_UNKNOWN};

namespace basesvc {
void reset_checking_level() {
  std::lock_guard guard(level_lock());
  ERROR__known_checking_level.store(ERROR__LEVEL_UNKNOWN, std::memory_order_release);
}
} // namespace basesvc

int ERROR__read_checking_level() {
  std::lock_guard guard(level_lock());
  int level = ERROR__known_checking_level.load(std::memory_order_acquire);
  if (level == ERROR__LEVEL_UNKNOWN) {
    level = level_from_environment();
    ERROR__known_checking_level.store(level, std::memory_order_release);
  }
  return level;
}

void ERROR_set_checking_level(int level) {
  std::lock_guard guard(level_lock());
  // The one value that marks the level as unread is taken as the level next to it.
  ERROR__known_checking_level.store(level == ERROR__LEVEL_UNKNOWN ? level + 1 : level,
                                    std::memory_order_release);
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
