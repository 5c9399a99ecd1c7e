// The command-usage record and menu folding: how often each command was
// chosen from a menu in the last sessions, kept per user in "velk_mru.txt".
// Entries a menu file marks FOLDED stay folded until the record knows them;
// a known entry unfolds the menus around it. The record is read at its
// first use and written when the session ends.
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "basesvc/session/clock.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"
#include "basesvc/files/text_file.h"
#include "commonkit/dir.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

constexpr const char *NO_FOLDED_MENUS_VARIABLE = "KVII_NO_FOLDED_MENUS";
constexpr const char *NO_RECORD_VARIABLE = "KVII_NO_VELK_MRU";
constexpr const char *RECORD_DIR_VARIABLE = "KVII_VELK_MRU_DIR";
constexpr const char *FOLD_UNUSED_VARIABLE = "KVII_MRU_FOLD_UNUSED_TIME";
constexpr const char *SESSION_TIME_VARIABLE = "KVII_MRU_SESSION_TIME";
constexpr const char *FILE_NAME = "velk_mru.txt";
constexpr const char *DATE_WORD = "Date";
constexpr const char *SESSION_WORD = "Session";
constexpr std::size_t TABLE_FIRST_BUCKETS = 40;
// Session columns kept per name.
constexpr int COLUMNS = 10;
// The unused-time figure of a name grows by this much per session recorded.
constexpr long UNUSED_TIME_PER_SESSION = 300;
constexpr long DEFAULT_FOLD_UNUSED_TIME = 100000;
// Minutes: with this default every session shorter than an hour adds to
// the last session's column.
constexpr long DEFAULT_SESSION_MINUTES = 300;
constexpr const char *NO_TEXT = "  ";
// The record's columns: names, then one cell per session. A cell's text is
// always followed by a space, however wide it is, so that cells never run
// together.
constexpr std::size_t NAME_WIDTH = 40;
// Eight characters of text and the trailing space.
constexpr std::size_t CELL_WIDTH = 9;
// The widest cells written: a count ("-2147483648 ") and a session length
// ("2147483647h59m"). A heading word wider than that was not written here
// and is cut to it.
constexpr std::size_t WIDEST_COUNT_CELL = 12;
// "2147483647h59m" is 14 characters.
constexpr std::size_t HEADING_WORD_MAX = 14;
// A longer name could not be written back on a line the reader accepts.
constexpr std::size_t NAME_LENGTH_MAX = CFI_TEXT_LINE_MAX - 1 - (COLUMNS + 1) * WIDEST_COUNT_CELL;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int YEARS_PER_CENTURY = 100;

// `session_uses` counts this session, and `columns[0]` is the newest recorded session, as the file
// lists them newest first.
struct node_s {
  std::string name;
  int session_uses = 0;
  int columns[COLUMNS] = {};
};

struct state_s {
  // Empty until MB_ask_mru_avail first reads the environment.
  std::optional<bool> available; // read once
  bool table_made = false;
  std::vector<node_s> nodes;     // in the order names came
  std::unordered_map<std::string, std::size_t> by_name;
  CLOCK_timer_id_t session_clock = CLOCK_null_timer;
  int column_count = 0;
  std::string date_text = NO_TEXT;
  std::string session_text = NO_TEXT;
  bool had_date = false;
  bool path_known = false;
  std::optional<std::string> path;
  // Cached by fold_unused_time.
  std::optional<long> fold_unused_time;
};
state_s s;

// The timer is deleted before the state is replaced, so its id is not lost.
void reset_record() {
  if (s.session_clock != CLOCK_null_timer)
    CLOCK_delete_timer(s.session_clock);
  s = state_s{};
}

const kvui::session_registration reg{"command-usage record", reset_record};

void log(const char *format, const std::string &text = {}) { ERROR_lprintf(format, text.c_str()); }

// The file's path, computed once (never kept while the record is switched off).
const std::optional<std::string> &MB__mru_file_path() {
  if (s.path_known)
    return s.path;
  s.path.reset();
  if (ENV_is_set(NO_RECORD_VARIABLE))
    return s.path;
  s.path_known = true;
  // The directory variable wins when it names an existing writable directory. Otherwise a warning
  // is logged and the application folder is used; the path stays empty when neither exists.
  if (const char *dir = ENV_translate_variable(RECORD_DIR_VARIABLE); dir != nullptr && dir[0] != '\0') {
    if (access(dir, F_OK) != 0)
      log("KV MRU Directory WARNING!!!: Directory defined by KVII_VELK_MRU_DIR does not exist\n");
    else if (access(dir, W_OK) != 0)
      log("KV MRU Directory WARNING!!!: Access is denied to directory defined by KVII_VELK_MRU_DIR\n");
    else
      return s.path = std::string(dir) + "/" + FILE_NAME;
  }
  if (const char *folder = DIR_ask_velk_application_folder())
    s.path = std::string(folder) + "/" + FILE_NAME;
  return s.path;
}

// Splits on any whitespace; a blank line gives no words.
std::vector<std::string> words_of(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// The first ten words after the heading, each followed by `gap`.
std::string heading_text(const std::vector<std::string> &words, const char *gap) {
  // Word 0 is the heading word itself and is skipped; each kept word is cut to HEADING_WORD_MAX
  // characters.
  std::string text;
  for (std::size_t i = 1; i < words.size() && i <= COLUMNS; ++i)
    text += words[i].substr(0, HEADING_WORD_MAX) + gap;
  return text;
}

bool read_count(const std::string &word, int *count) {
  // Cleared first so that a stale ERANGE is not taken for this call's.
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  // The whole word must be a decimal number in int range: "12x", "" and "99999999999" are
  // rejected.
  if (end == word.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return false;
  *count = static_cast<int>(value);
  return true;
}

node_s &node_for(const std::string &name) {
  // The map holds indexes into `nodes`, so names stay in the order they first came. A returned
  // reference is only good until the next new name is added.
  const auto [found, made] = s.by_name.try_emplace(name, s.nodes.size());
  if (made)
    s.nodes.push_back(node_s{name});
  return s.nodes[found->second];
}

void read_usage_line(const std::vector<std::string> &words, const std::string &path, int line_number) {
  int counts[COLUMNS] = {};
  int read = 0;
  // One bad count drops the whole line; words past the tenth count are ignored.
  for (std::size_t i = 1; i < words.size() && read < COLUMNS; ++i, ++read)
    if (!read_count(words[i], &counts[read])) {
      ERROR_lprintf("KV MRU: %s, line %d: \"%s\" is not a count between %d and %d; the line is "
                    "skipped\n",
                    path.c_str(), line_number, words[i].c_str(), INT_MIN, INT_MAX);
      return;
    }
  if (words[0].find('\0') != std::string::npos || words[0].size() > NAME_LENGTH_MAX) {
    ERROR_lprintf("KV MRU: %s, line %d: the command name is longer than %zu characters or holds a "
                  "zero byte; the line is skipped\n",
                  path.c_str(), line_number, NAME_LENGTH_MAX);
    return;
  }
  // A name repeated in the file keeps only its last line's counts.
  node_s &node = node_for(words[0]);
  std::copy(std::begin(counts), std::end(counts), node.columns);
  node.session_uses = 0;
  // Example: "OPEN 3 0 5" stores {3, 0, 5, 0, ...} and raises column_count to at least 3.
  s.column_count = std::max(s.column_count, read);
}

void read_file(const std::string &path) {
  CFI_text_file_s *opened = nullptr;
  std::string message;
  // A missing file is silent: the record starts empty.
  if (access(path.c_str(), F_OK) != 0)
    return; // no record yet
  if (CFI_open_text_file(path.c_str(), CFI_text_limits_s{}, &opened, &message) != 0) {
    ERROR_lprintf("KV MRU: %s\n", message.c_str());
    return;
  }
  CFI_text_file_t file(opened);
  std::string line;
  int status = 0;
  while ((status = CFI_read_text_line(file.get(), &line, &message)) == 0) {
    const int number = CFI_ask_text_line_number(file.get());
    const std::vector<std::string> words = words_of(line);
    if (words.empty())
      continue;
    if (number == 1 && words[0] == DATE_WORD) {
      s.had_date = true;
      s.date_text = heading_text(words, " ");
    } else if (number == 2 && words[0] == SESSION_WORD) {
      s.session_text = heading_text(words, "   ");
    } else {
      read_usage_line(words, path, number);
    }
  }
  // A read error is logged; the lines read before it stay.
  if (status != CFI_END_OF_FILE)
    ERROR_lprintf("KV MRU: %s\n", message.c_str());
}

void make_table() {
  if (s.table_made)
    return;
  s.table_made = true;
  // Read once per reset. The file is read here before any use is counted, since reading a name
  // clears its `session_uses`.
  s.by_name.rehash(TABLE_FIRST_BUCKETS);
  // The session clock starts at the record's first use, so the length written is measured from
  // there.
  if (s.session_clock == CLOCK_null_timer)
    s.session_clock = CLOCK_create_timer(true);
  s.date_text = s.session_text = NO_TEXT;
  s.had_date = false;
  s.column_count = 0;
  if (const std::optional<std::string> &path = MB__mru_file_path())
    read_file(*path);
}

long fold_unused_time() {
  // Read once. A value only has to begin with a number: "500x" gives 500, and text with no number
  // keeps the default.
  if (!s.fold_unused_time) {
    s.fold_unused_time = DEFAULT_FOLD_UNUSED_TIME;
    if (const char *text = ENV_translate_variable(FOLD_UNUSED_VARIABLE); text != nullptr) {
      char *end = nullptr;
      const long value = std::strtol(text, &end, 10);
      if (end != text)
        s.fold_unused_time = value;
    }
  }
  return *s.fold_unused_time;
}

// Read on each call and stricter: the whole text must be a non-negative number, or the default is
// used with a message.
long session_minutes_threshold() {
  const char *text = ENV_translate_variable(SESSION_TIME_VARIABLE);
  if (text == nullptr)
    return DEFAULT_SESSION_MINUTES;
  char *end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0) {
    ERROR_lprintf("KV MRU: %s is not a number of minutes (\"%s\"); %ld is used\n",
                  SESSION_TIME_VARIABLE, text, DEFAULT_SESSION_MINUTES);
    return DEFAULT_SESSION_MINUTES;
  }
  return value;
}

bool inside_menu(const MB_button_instance_s *instance) { return instance->parent != nullptr; }

void fold_item(MB_button_instance_s *instance, bool folded) {
  // An instance without a native item is left alone.
  if (instance->native_item != nullptr)
    AMX__set_item_folded(instance->native_item, folded);
}

// Every enclosing menu that is itself inside a menu unfolds (top-level
// menus never fold).
void unfold_menus_around(MB_button_instance_s *instance) {
  for (MB_button_instance_s *menu = instance->parent; menu != nullptr && inside_menu(menu);
       menu = menu->parent)
    fold_item(menu, false);
}

// `text` left-aligned in `width` columns; a longer text is kept whole.
std::string padded(const std::string &text, std::size_t width) {
  std::string out = text;
  if (out.size() < width)
    out.resize(width, ' ');
  return out;
}

std::string cell_text(const std::string &text) { return padded(text, CELL_WIDTH - 1) + " "; }

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Month, day and two-digit year, each padded with zeros to two digits.
  char text[sizeof "-2147483648/-2147483648/-2147483648"]; // room for any three numbers
  std::snprintf(text, sizeof text, "%.2d/%.2d/%.2d", local.tm_mon + 1, local.tm_mday,
                local.tm_year % YEARS_PER_CENTURY);
  return text;
}

// A new session adds a column in front: the date and length cells lead the headings and
// `session_uses` the counts, and at most nine old columns follow, so the oldest drops. A merge
// adds this session's uses into `columns[0]` and keeps the headings and every column.
std::string record_text(bool merge, int hours, int minutes) {
  std::string text;
  if (merge) {
    text += padded(DATE_WORD, NAME_WIDTH) + " " + s.date_text + "\n";
    text += padded(SESSION_WORD, NAME_WIDTH) + " " + s.session_text + "\n";
  } else {
    char length[16];
    // Example: 1 hour 5 minutes gives "01h05m".
    std::snprintf(length, sizeof length, "%.2dh%.2dm", hours, minutes);
    text += padded(DATE_WORD, NAME_WIDTH) + " " + cell_text(today()) + s.date_text + "\n";
    text += padded(SESSION_WORD, NAME_WIDTH) + " " + cell_text(length) + s.session_text + "\n";
  }
  for (const node_s &node : s.nodes) {
    // Summed in long long so that ten int counts cannot overflow.
    long long recent = node.session_uses;
    for (int i = 0; i < COLUMNS - 1; ++i)
      recent += node.columns[i];
    // A name with no uses this session or in the nine newest columns is dropped from the file.
    // Example: {0, ..., 0, 4} with no uses now is not written.
    if (recent <= 0)
      continue;
    text += padded(node.name, NAME_WIDTH) + " ";
    int columns[COLUMNS];
    std::copy(std::begin(node.columns), std::end(node.columns), columns);
    if (merge) {
      const long long first = static_cast<long long>(columns[0]) + node.session_uses;
      columns[0] = static_cast<int>(std::min<long long>(first, INT_MAX));
    } else {
      text += cell_text(std::to_string(node.session_uses));
    }
    // A new column goes in front; the reader keeps ten, so no more are written.
    const int kept = merge ? s.column_count : std::min(s.column_count, COLUMNS - 1);
    for (int i = 0; i < kept; ++i) {
      text += cell_text(std::to_string(columns[i]));
    }
    text += "\n";
  }
  return text;
}

} // namespace

void MB__reset_mru_for_tests() { reset_record(); }

// The next MB_ask_mru_avail reads the environment again.
void kvui::menus::reset_mru_answer() { s.available.reset(); }

bool MB_ask_mru_avail() {
  if (!s.available)
    s.available = !ENV_is_set(NO_FOLDED_MENUS_VARIABLE);
  return *s.available;
}

void kvui::menus::MB__mru_record_button_id(int id) {
  // The file must be read before the node is found; reading later would reset its count.
  make_table();
  const button_obj_s *object = MB__get_button_obj(id);
  // A button that is unknown or has no name is not counted.
  if (object == nullptr || object->data.name.empty())
    return;
  node_s &node = node_for(object->data.name);
  // The count stops at INT_MAX.
  if (node.session_uses < INT_MAX)
    ++node.session_uses;
}

void kvui::menus::record_command_use(MB_button_instance_s *instance) {
  if (instance != nullptr && instance->attributes != nullptr)
    MB__mru_record_button_id(instance->attributes->button_id);
}

bool MB__mru_known(const char *name, long *unused_time) {
  make_table();
  if (unused_time != nullptr)
    *unused_time = UNUSED_TIME_PER_SESSION * s.column_count;
  // A name is known when the file listed it or it was used this session.
  return name != nullptr && s.by_name.contains(name);
}

void kvui::menus::MB__apply_fold_state(MB_button_instance_s *instance) {
  if (instance == nullptr || instance->attributes == nullptr || instance->native_item == nullptr ||
      !MB_ask_mru_avail())
    return;
  long unused_time = 0;
  const bool known = MB__mru_known(instance->attributes->action_name, &unused_time);
  // A marked entry inside a menu stays folded while unknown, and its attributes record that. A
  // known entry opens the submenus around it but is not itself touched. Otherwise an entry inside
  // a menu folds once its unused time passes the fold threshold.
  if (instance->folded && inside_menu(instance) && !known) {
    instance->attributes->folded = true;
    fold_item(instance, true);
  } else if (known) {
    unfold_menus_around(instance);
  } else if (fold_unused_time() < unused_time && inside_menu(instance)) {
    fold_item(instance, true);
  }
}

void kvui::menus::unfold_chosen(MB_button_instance_s *instance) {
  if (instance == nullptr)
    return;
  // The chosen entry unfolds and so do the menus around it, so it stays in sight.
  if (instance->attributes != nullptr)
    instance->attributes->folded = false;
  fold_item(instance, false);
  unfold_menus_around(instance);
}

// After "No", nothing changes and false is returned.
bool MB_mru_reset() {
  const char *lines[] = {"This will reset the record of the commands you have used and restore the "
                         "default visibility of commands in the menus.\nAre you sure you want to do "
                         "this?"};
  MT_BUTTONS_t buttons{{1, 1, 0}, {"Yes", "No", nullptr}, {MT_RESPONSE_OK, MT_RESPONSE_CANCEL, 0}};
  MT_MESSAGE_BOX_OPTIONS_t options{};
  mtMsgBoxDefaultOptions(&options);
  options.buttons = &buttons;
  if (mtWarningBox("Reset Folded Menus", lines, 1, &options) != MT_RESPONSE_OK)
    return false;
  s.nodes.clear();
  s.by_name.clear();
  // The record is read again at its next use; the file is deleted below, so it starts empty.
  s.table_made = false;
  const std::optional<std::string> &path = MB__mru_file_path();
  if (!path)
    return true;
  // A file that was already gone is not reported.
  if (std::remove(path->c_str()) != 0 && errno != ENOENT)
    ERROR_lprintf("KV MRU: %s could not be deleted: %s\n", path->c_str(), std::strerror(errno));
  s.column_count = 0;
  s.date_text = s.session_text = NO_TEXT;
  s.had_date = false;
  return true;
}

namespace {

// The entry folds exactly where its menu file marked it.
void MB__apply_mru_state(MB_button_instance_s *instance) {
  if (instance->attributes != nullptr)
    instance->attributes->folded = instance->folded;
  fold_item(instance, instance->folded);
}

} // namespace

void MB_clear_mru_state() {
  // Only after a confirmed reset does every instance of every button go back to the folding its
  // menu file marked.
  if (!MB_mru_reset())
    return;
  for (button_obj_s &object : objects())
    for (MB_button_instance_s *instance : object.instances)
      MB__apply_mru_state(instance);
}

void MB_mru_dump() {
  // Nothing is written when the record was not used this session.
  if (!s.table_made)
    return;
  const std::optional<std::string> &path = MB__mru_file_path();
  if (!path) {
    log("Loomtext MRU buttons are not available.  Unable to locate file: %s.\n", FILE_NAME);
    return;
  }
  const double seconds = s.session_clock != CLOCK_null_timer
                             ? CLOCK_read_timer(s.session_clock, false).real
                             : 0.0;
  const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
  // Hours are capped at INT_MAX.
  const int hours = static_cast<int>(std::min<long>(whole / SECONDS_PER_HOUR, INT_MAX));
  const int minutes = static_cast<int>(whole % SECONDS_PER_HOUR / SECONDS_PER_MINUTE);
  // A merge also needs earlier columns and a Date heading in the file. Example: a 1h10m session
  // has hours 1, so it gets a new column.
  const bool merge = hours == 0 && minutes < session_minutes_threshold() && s.column_count > 0 &&
                     s.had_date;
  std::string message;
  // The whole file is replaced with the new text; a failure is logged.
  if (CFI_replace_file(path->c_str(), record_text(merge, hours, minutes), &message) != 0) {
    ERROR_lprintf("%s\n", message.c_str());
    log("Loomtext MRU buttons are not available.  Unable to open file: %s.\n", *path);
  }
}
