// Usage statistics: a table of keys (dialogs and applications) with their
// use count and total time, read from the user's statistics file at the
// first started key and written back at the end of the session.
#include <kvui/macro_stats.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"
#include "basesvc/files/text_file.h"
#include "basesvc/memory/rt_hash.h"
#include "basesvc/session/clock.h"
#include "basesvc/text/text.h"
#include "earlier/macro/macro_stats_internal.h"
#include "kvui/base/session_state.h"

namespace {

constexpr int TABLE_SIZE = 100;
constexpr const char *DATE_MARK = "Date";
constexpr std::size_t ASCTIME_SIZE = 32;

struct entry_s {
  int use_count = 0;
  std::optional<double> started; // seconds on the session's clock while timing
  int total = 0;                 // seconds
};

struct table_deleter_s {
  void operator()(RT_HASH_table_s *table) const { RT_HASH_delete_table(table); }
};

struct state_s {
  std::unique_ptr<RT_HASH_table_s, table_deleter_s> table;
  std::vector<std::string> date_lines; // the file's "Date" lines, in order
  std::string session_start;           // asctime text without its line end
  std::string application_key;         // the current application's key, or empty
  CLOCK_timer_id_t clock = CLOCK_null_timer;
};
state_s s;

void reset_state() {
  if (s.clock != CLOCK_null_timer)
    CLOCK_delete_timer(s.clock);
  s = state_s{};
}
const kvui::session_registration registration{"usage statistics", reset_state};

void free_entry(void *value) { delete static_cast<entry_s *>(value); }

// Whole seconds on the session's clock (the seconds a wall clock shows).
double now() {
  if (s.clock == CLOCK_null_timer)
    s.clock = CLOCK_create_timer(true);
  return CLOCK_read_timer(s.clock, false).real;
}

int elapsed(double since) {
  const double seconds = static_cast<double>(static_cast<long long>(now())) -
                         static_cast<double>(static_cast<long long>(since));
  return seconds <= 0 ? 0 : seconds >= INT_MAX ? INT_MAX : static_cast<int>(seconds);
}

int saturating_add(int a, int b) { return a > INT_MAX - b ? INT_MAX : a + b; }

std::string local_time_text(bool line_end) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[ASCTIME_SIZE] = {};
  if (::asctime_r(&local, text) == nullptr)
    return line_end ? "\n" : "";
  std::string out = text;
  if (!line_end && !out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

entry_s *find(const char *key) {
  void *value = nullptr;
  if (s.table == nullptr || !RT_HASH_lookup(s.table.get(), key, &value))
    return nullptr;
  return static_cast<entry_s *>(value);
}

// Puts an entry read from the file; a later line of the same key replaces
// an earlier one.
void put_read_entry(const std::string &key, int count, int total) {
  if (entry_s *old = find(key.c_str())) {
    *old = entry_s{count, std::nullopt, total};
    return;
  }
  RT_HASH_insert(s.table.get(), key.c_str(), new entry_s{count, std::nullopt, total});
}

void read_file() {
  const std::optional<std::string> path = kvui::earlier::stats_file_name();
  if (!path)
    return;
  CFI_text_file_s *opened = nullptr;
  std::string message;
  // A missing or unreadable file is a first session.
  if (CFI_open_text_file(path->c_str(), CFI_text_limits_s{}, &opened, &message) != 0)
    return;
  CFI_text_file_t file(opened);
  std::vector<std::string> lines;
  std::string line;
  int status = 0;
  while ((status = CFI_read_text_line(file.get(), &line, &message)) == 0)
    lines.push_back(line);
  // What was read before a fault still counts.
  if (status != CFI_END_OF_FILE)
    ERROR_lprintf("%s\n", message.c_str());
  kvui::earlier::read_stats_lines(lines);
}

void create_table() {
  s.table.reset(RT_HASH_create_table(TABLE_SIZE, RT_HASH_STRING_KEYS, free_entry));
  now(); // the session's clock starts with the table
  read_file();
}

void ensure_table() {
  if (s.table == nullptr)
    create_table();
}

void stop_application() {
  if (s.application_key.empty())
    return;
  MACRO_stats_stop_timing(s.application_key.c_str());
  s.application_key.clear();
}

struct dump_data_s {
  std::string *text;
};

bool write_entry(const void *key, void *value, void *data) {
  const auto *entry = static_cast<const entry_s *>(value);
  if (entry->total == 0 || std::strlen(static_cast<const char *>(key)) > kvui::earlier::STATS_KEY_MAX)
    return true;
  const int count = entry->use_count > 0 ? entry->use_count : 1;
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%d\t%d\t%f\t", entry->use_count, entry->total,
                static_cast<double>(entry->total) / count);
  std::string &text = *static_cast<dump_data_s *>(data)->text;
  text += numbers;
  text += static_cast<const char *>(key);
  text += '\n';
  return true;
}

struct visit_data_s {
  MACRO_stats_visit_fn_t visit;
  void *data;
};

bool visit_entry(const void *key, void *value, void *data) {
  const auto *entry = static_cast<const entry_s *>(value);
  const auto *v = static_cast<visit_data_s *>(data);
  return v->visit({static_cast<const char *>(key), entry->use_count, entry->total, entry->started.has_value()},
                  v->data);
}

} // namespace

namespace kvui::earlier {

// A user name becomes a file name only when it is one plain name: no
// directory parts, no "." or "..", no control characters.
bool is_plain_file_name(const std::string &name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == '\x7f')
      return false;
  return true;
}

std::optional<std::string> stats_file_name() {
  const char *directory = std::getenv(MACRO_STATS_DIR_VARIABLE);
  if (directory == nullptr || *directory == '\0')
    return std::nullopt;
  const char *user = MACH_ask_username();
  if (user == nullptr || !is_plain_file_name(user)) {
    ERROR_lprintf("Usage statistics are not kept: the user name \"%s\" is not a plain file name\n",
                  user != nullptr ? user : "");
    return std::nullopt;
  }
  return std::string(directory) + "/" + user + MACRO_STATS_FILE_EXTENSION;
}

namespace {
// A decimal integer word starting at `at`, within int; the position after it.
std::optional<long long> number_word(const std::string &line, std::size_t *at) {
  while (*at < line.size() && line[*at] == ' ')
    ++*at;
  const std::size_t start = *at;
  if (*at < line.size() && (line[*at] == '-' || line[*at] == '+'))
    ++*at;
  const std::size_t digits = *at;
  while (*at < line.size() && line[*at] >= '0' && line[*at] <= '9')
    ++*at;
  if (*at == digits || *at - digits > 10)
    return std::nullopt;
  const long long value = std::strtoll(line.c_str() + start, nullptr, 10);
  if (value < INT_MIN || value > INT_MAX)
    return std::nullopt;
  return value;
}

// A real number word (the average, read and not kept).
bool real_word(const std::string &line, std::size_t *at) {
  while (*at < line.size() && line[*at] == ' ')
    ++*at;
  const char *start = line.c_str() + *at;
  char *end = nullptr;
  errno = 0;
  (void)std::strtod(start, &end);
  if (end == start)
    return false;
  *at += static_cast<std::size_t>(end - start);
  return true;
}
} // namespace

std::optional<stats_line_s> parse_stats_line(std::string line) {
  for (char &c : line)
    if (c == '\t')
      c = ' ';
  std::size_t at = 0;
  const std::optional<long long> count = number_word(line, &at);
  if (!count)
    return std::nullopt;
  const std::optional<long long> total = number_word(line, &at);
  if (!total || !real_word(line, &at))
    return std::nullopt;
  // The key is the rest of the line from its first word on.
  if (at < line.size() && line[at] != ' ')
    return std::nullopt;
  while (at < line.size() && line[at] == ' ')
    ++at;
  if (at == line.size())
    return std::nullopt;
  // A count below one says nothing about how long a use takes.
  if (*count < 1 || line.size() - at > STATS_KEY_MAX)
    return std::nullopt;
  // A key is text: a NUL byte would cut it short in the table.
  if (line.find('\0', at) != std::string::npos)
    return std::nullopt;
  return stats_line_s{static_cast<int>(*count), static_cast<int>(*total), line.substr(at)};
}

std::string stats_file_text() {
  std::string text;
  for (const std::string &line : s.date_lines)
    text += line + "\n";
  const std::string start = s.session_start.empty() ? local_time_text(false) : s.session_start;
  text += std::string(DATE_MARK) + " " + start + " - " + local_time_text(true);
  if (s.table != nullptr) {
    dump_data_s data{&text};
    RT_HASH_iterate(s.table.get(), write_entry, &data);
  }
  return text;
}

void read_stats_lines(const std::vector<std::string> &lines) {
  if (s.table == nullptr)
    s.table.reset(RT_HASH_create_table(TABLE_SIZE, RT_HASH_STRING_KEYS, free_entry));
  for (std::string line : lines) {
    // A carriage return at the end is part of a line end, whatever the
    // file's own line ends are.
    while (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.find(DATE_MARK) != std::string::npos) {
      s.date_lines.push_back(line);
      continue;
    }
    if (const std::optional<stats_line_s> parsed = parse_stats_line(line))
      put_read_entry(parsed->key, parsed->use_count, parsed->total);
  }
}

std::vector<std::string> stats_date_lines() { return s.date_lines; }

void read_stats_file() {
  if (s.table == nullptr)
    s.table.reset(RT_HASH_create_table(TABLE_SIZE, RT_HASH_STRING_KEYS, free_entry));
  read_file();
}

} // namespace kvui::earlier

void MACRO_stats_start_timing(const char *key) {
  if (key == nullptr)
    return;
  ensure_table();
  entry_s *entry = find(key);
  if (entry == nullptr) {
    entry = new entry_s{};
    RT_HASH_insert(s.table.get(), key, entry);
  }
  entry->use_count = saturating_add(entry->use_count, 1);
  entry->started = now();
}

void MACRO_stats_stop_timing(const char *key) {
  if (key == nullptr)
    return;
  entry_s *entry = find(key);
  if (entry == nullptr || !entry->started)
    return;
  entry->total = saturating_add(entry->total, elapsed(*entry->started));
  entry->started.reset();
}

void MACRO_stats_set_application(const char *name, bool unchanged, bool end) {
  if (s.session_start.empty())
    s.session_start = local_time_text(false);
  if (end) {
    stop_application();
    return;
  }
  if (unchanged)
    return;
  stop_application();
  if (name == nullptr)
    return;
  std::vector<char> key(std::strlen(MACRO_STATS_APPLICATION_KEY) + std::strlen(name) + 1);
  std::snprintf(key.data(), key.size(), MACRO_STATS_APPLICATION_KEY, name);
  s.application_key = key.data();
  MACRO_stats_start_timing(key.data());
}

int MACRO_stats_dump() {
  if (s.table == nullptr)
    return 0;
  stop_application();
  const std::optional<std::string> path = kvui::earlier::stats_file_name();
  if (!path)
    return 0;
  std::string message;
  // A file that cannot be written is skipped: the session ends all the same.
  CFI_replace_file(path->c_str(), kvui::earlier::stats_file_text(), &message);
  return 0;
}

void MACRO_stats_ask_entries(MACRO_stats_visit_fn_t visit, void *data) {
  if (s.table == nullptr || visit == nullptr)
    return;
  visit_data_s v{visit, data};
  RT_HASH_iterate(s.table.get(), visit_entry, &v);
}
