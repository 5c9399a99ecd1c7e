// The user tools' layout: where each tool's dialog stood and whether it was
// shown, read from the per-user registry at start-up, attached to tools as
// they are built, and written back whole at exit.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "kvui/base/session_state.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/mt_persistent.h>

namespace {

constexpr const char *AREA_NAME = "User Tools Reg Area";
constexpr int AREA_GRANULE = 4096;
// The root followed by "User Tool<n>\"; the write numbers n from 1, and key_number reads the same
// names back.
constexpr const char *KEY_FORMAT = "%sUser Tool%d\\";
constexpr const char *KEY_PREFIX = "User Tool";
constexpr const char *TITLE_VALUE = "Title";
constexpr const char *FILE_VALUE = "File";
constexpr const char *POSITION_VALUE = "Position";
// The shown mark, x and y: shown 1 at x 120, y 40 writes "1,+120+40"; the unknown position writes
// "1,+-10+-10", which USRT__parse_position still reads, since from_chars takes the sign.
constexpr const char *POSITION_FORMAT = "%d,+%d+%d";
// What the log lines name.
constexpr const char *TITLE_TAG = "TITLE_VKEY";
constexpr const char *FILE_TAG = "FILE_VKEY";
constexpr const char *POSITION_TAG = "POS_FMT";
constexpr const char *LOG_MESSAGE = "USRT_REG:: %s\n";
constexpr const char *LOG_CORRUPT = "USRT_REG:: CORRUPT(KEY or VALUE) - for <%s>\n";
constexpr const char *LOG_NO_KEY = "USRT_REG:: CANNOT_LOCATE_KEY for <%s>\n";
constexpr const char *LOG_NO_VALUE = "USRT_REG:: CANNOT_LOCATE_VALUE for <%s>\n";
constexpr const char *LOG_OTHER = "USRT_REG:: Error reading reg for <%s>\n";
constexpr const char *NOT_SET = "Title or File not set";
constexpr const char *SHORT_POSITION = "Not enough data in POS_FMT";
constexpr const char *OFF_SCREEN_POSITION = "Position beyond the screen in POS_FMT";

// Each index into entries is either in free_by_key under its key or a value in by_tool, never
// both: add_entry makes it free, attach and detach move it between the two. Entries are only
// appended, so indices stay valid until forget.
struct state_s {
  SM_area_id_t area = SM_null_area_id;
  std::vector<USRT__layout_entry_s *> entries; // list order
  // The entries without a tool, by title and file-name part, in list order:
  // a tool finds its entry without walking the list.
  std::unordered_map<std::string, std::set<int>> free_by_key;
  // A loaded tool's entry index; each tool has at most one.
  std::unordered_map<const USRT__tool_s *, int> by_tool;
};
state_s s;

// The area holds every entry and its copied texts, so the entry pointers die with it; the whole
// state is reset in the same step.
void forget() {
  if (s.area != SM_null_area_id && SM_is_valid_area(s.area))
    SM_free_area(s.area);
  s = state_s{};
}

const kvui::session_registration reg{"user tools layout", forget};

// Created on first use, and again whenever the old area is no longer valid.
SM_area_id_t area() {
  if (s.area == SM_null_area_id || !SM_is_valid_area(s.area))
    s.area = SM_create_area(AREA_NAME, AREA_GRANULE);
  return s.area;
}

// Null stays null, so a tool without a title keeps a null title in its entry.
char *area_copy(const char *text) {
  if (text == nullptr)
    return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  auto *copy = static_cast<char *>(SM_alloc_in_area(area(), size));
  std::memcpy(copy, text, size);
  return copy;
}

// A tool without a title matches only entries without one.
std::string key_of(const char *title, const char *file) {
  // The T/U prefix keeps a null title apart from every title text, and the '\0' keeps title and
  // file apart: title "Map" with file "/a/b/map.tl" gives "TMap", '\0', "map.tl". Only the name
  // part counts, so a tool matches across directories.
  std::string key = title != nullptr ? std::string("T") + title : std::string("U");
  key += '\0';
  key += USRT__file_name_part(file != nullptr ? file : "");
  return key;
}

// A new entry starts free, at the unknown position and shown; its index is where it landed at the
// end of entries.
int add_entry(const char *title, const char *file) {
  auto *entry = static_cast<USRT__layout_entry_s *>(
      SM_calloc_in_area(area(), 1, sizeof(USRT__layout_entry_s)));
  entry->title = area_copy(title);
  entry->file = area_copy(file);
  entry->x = entry->y = USRT__UNKNOWN_POSITION;
  entry->shown = 1;
  s.entries.push_back(entry);
  const int index = static_cast<int>(s.entries.size()) - 1;
  s.free_by_key[key_of(title, file)].insert(index);
  return index;
}

// by_tool is overwritten, so a tool must be detached from any earlier entry first, as
// USRT__apply_layout does.
void attach(int index, USRT__tool_s *tool) {
  USRT__layout_entry_s *entry = s.entries[static_cast<std::size_t>(index)];
  s.free_by_key[key_of(entry->title, entry->file)].erase(index);
  entry->tool = tool;
  s.by_tool[tool] = index;
}

// The index goes back into its key's ordered set, so the earliest free entry in list order is
// always found first.
void detach(int index) {
  USRT__layout_entry_s *entry = s.entries[static_cast<std::size_t>(index)];
  s.by_tool.erase(entry->tool);
  entry->tool = nullptr;
  s.free_by_key[key_of(entry->title, entry->file)].insert(index);
}

// The entry takes the tool's shown mark and where its dialog stands now.
void take_from_tool(USRT__layout_entry_s *entry, const USRT__tool_s *tool) {
  entry->shown = tool->shown ? 1 : 0;
  std::int16_t x = tool->x;
  std::int16_t y = tool->y;
  if (tool->dialog != nullptr)
    MT_ask_dialog_coords(tool->dialog, &x, &y);
  entry->x = x;
  entry->y = y;
}

void log_status(int status, const char *tag) {
  switch (status) {
  case REG_CORRUPT_KEY:
  case REG_CORRUPT_VALUE: ERROR_lprintf(LOG_CORRUPT, tag); break;
  case REG_KEY_NOT_FOUND: ERROR_lprintf(LOG_NO_KEY, tag); break;
  case REG_VALUE_NOT_FOUND: ERROR_lprintf(LOG_NO_VALUE, tag); break;
  default: ERROR_lprintf(LOG_OTHER, tag); break;
  }
}

// A registry text, or false (logged) when it cannot be read.
bool read_text(const std::string &key, const char *value, const char *tag, std::string *out) {
  char *text = nullptr;
  const int status = REG_ask_string(key.c_str(), value, nullptr, &text);
  if (status != REG_OK) {
    SM_free(text);
    log_status(status, tag);
    return false;
  }
  *out = text != nullptr ? text : "";
  SM_free(text);
  return true;
}

// Any failure leaves the values add_entry gave: unknown position, shown 1, read false.
void read_position(const std::string &key, USRT__layout_entry_s *entry) {
  std::string text;
  if (!read_text(key, POSITION_VALUE, POSITION_TAG, &text))
    return;
  int shown = 0;
  int x = 0;
  int y = 0;
  if (!USRT__parse_position(text, &shown, &x, &y)) {
    ERROR_lprintf(LOG_MESSAGE, SHORT_POSITION);
    return;
  }
  // The tool keeps its position in screen coordinates of 16 bits.
  constexpr int lowest = std::numeric_limits<std::int16_t>::min();
  constexpr int highest = std::numeric_limits<std::int16_t>::max();
  if (x < lowest || x > highest || y < lowest || y > highest) {
    ERROR_lprintf(LOG_MESSAGE, OFF_SCREEN_POSITION);
    return;
  }
  // A shown of 0 or less reads as hidden.
  entry->shown = shown > 0 ? 1 : 0;
  entry->x = x;
  entry->y = y;
  entry->read = true;
}

// Either read failing ends it without an entry; an empty title is skipped silently, while an empty
// file is logged.
void read_key(const std::string &key) {
  std::string title;
  std::string file;
  if (!read_text(key, TITLE_VALUE, TITLE_TAG, &title) ||
      !read_text(key, FILE_VALUE, FILE_TAG, &file))
    return;
  if (title.empty())
    return;
  if (file.empty()) {
    ERROR_lprintf(LOG_MESSAGE, NOT_SET);
    return;
  }
  const int index = add_entry(title.c_str(), file.c_str());
  read_position(key, s.entries[static_cast<std::size_t>(index)]);
}

// The number of a key written "User Tool<n>", or -1 for another name.
long key_number(std::string_view name) {
  constexpr std::string_view prefix = KEY_PREFIX;
  if (name.substr(0, prefix.size()) != prefix)
    return -1;
  const std::string_view digits = name.substr(prefix.size());
  long number = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc{} && end == digits.data() + digits.size() && !digits.empty() &&
                 digits[0] != '-'
             ? number
             : -1;
}

// The subkeys in the order they were written (by their number; others
// after them as the registry lists them), so that list order survives.
std::vector<std::string> subkeys_in_order(const REG_key_info_s &info) {
  std::vector<std::pair<long, std::string>> named;
  for (int i = 0; i < info.subkey_count; ++i) {
    const long number = key_number(info.subkeys[i]);
    named.emplace_back(number < 0 ? LONG_MAX : number, info.subkeys[i]);
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto &[number, name] : named)
    names.push_back(std::move(name));
  return names;
}

} // namespace

// Either separator counts: "a\b/c.tl" gives "c.tl"; text without one is returned whole.
std::string_view USRT__file_name_part(std::string_view file) {
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

bool USRT__parse_position(std::string_view text, int *shown, int *x, int *y) {
  const char *at = text.data();
  const char *end = text.data() + text.size();
  auto number = [&](int *out) {
    const auto [next, error] = std::from_chars(at, end, *out);
    if (error != std::errc{})
      return false;
    at = next;
    return true;
  };
  auto literal = [&](std::string_view what) {
    if (static_cast<std::size_t>(end - at) < what.size() || std::string_view(at, what.size()) != what)
      return false;
    at += what.size();
    return true;
  };
  // Each step moves at only when it matches, so "1,+5" fails at the second "+" and "1,+5+6 " fails
  // at the end test.
  return number(shown) && literal(",+") && number(x) && literal("+") && number(y) && at == end;
}

// Starts from a cleared state and a fresh area, so a second call replaces the earlier layout; a
// missing root key is not logged.
void USRT_read_registry() {
  forget();
  area();
  REG_key_info_s info;
  REG_init_info(&info);
  const int status = REG_query_immediate_key_info(USRT__layout_root(), &info);
  if (status != REG_OK && status != REG_KEY_NOT_FOUND)
    log_status(status, USRT__layout_root());
  for (const std::string &name : subkeys_in_order(info))
    read_key(std::string(USRT__layout_root()) + name + "\\");
  REG_free_info(&info);
}

// The tool's earlier entry is freed first, so a reloaded tool can take the same one back. The
// earliest free entry with its key then gives the tool its shown mark and position (true). Without
// one, a new entry is attached and the tool keeps its own values (false).
bool USRT__apply_layout(USRT__tool_s *tool) {
  if (tool == nullptr)
    return false;
  if (auto attached = s.by_tool.find(tool); attached != s.by_tool.end())
    detach(attached->second);
  const auto found = s.free_by_key.find(key_of(tool->title, tool->file));
  if (found != s.free_by_key.end() && !found->second.empty()) {
    const int index = *found->second.begin();
    attach(index, tool);
    const USRT__layout_entry_s *entry = s.entries[static_cast<std::size_t>(index)];
    tool->shown = entry->shown > 0;
    tool->x = static_cast<std::int16_t>(entry->x);
    tool->y = static_cast<std::int16_t>(entry->y);
    return true;
  }
  attach(add_entry(tool->title, tool->file), tool);
  return false;
}

// A tool with no entry is left alone. Otherwise the entry takes the tool's current layout and is
// marked read, as a registry entry is, then freed for a later tool with the same key.
void USRT__remember_layout(USRT__tool_s *tool) {
  const auto attached = s.by_tool.find(tool);
  if (attached == s.by_tool.end())
    return;
  USRT__layout_entry_s *entry = s.entries[static_cast<std::size_t>(attached->second)];
  take_from_tool(entry, tool);
  entry->read = true;
  detach(attached->second);
}

// Attached entries are first refreshed from their tools. Titled entries are then numbered from 1
// in list order, so skipped ones leave no gap and the next read's numeric order gives back the
// same list order.
void USRT_write_registry() {
  for (USRT__layout_entry_s *entry : s.entries)
    if (entry->tool != nullptr)
      take_from_tool(entry, entry->tool);
  // One write of the registry file for the whole layout.
  REG_suspend();
  REG_delete_value(USRT__layout_root(), nullptr);
  int number = 0;
  for (const USRT__layout_entry_s *entry : s.entries) {
    // A tool without a title has no entry a later session could read.
    if (entry->title == nullptr || *entry->title == '\0')
      continue;
    char *key = SM_sprintf(KEY_FORMAT, USRT__layout_root(), ++number);
    char *position = SM_sprintf(POSITION_FORMAT, entry->shown, entry->x, entry->y);
    REG_store_string(key, TITLE_VALUE, entry->title);
    REG_store_string(key, FILE_VALUE, entry->file != nullptr ? entry->file : "");
    REG_store_string(key, POSITION_VALUE, position);
    SM_free(position);
    SM_free(key);
  }
  REG_flush();
}

int USRT__layout_entry_count() { return static_cast<int>(s.entries.size()); }

// An index out of range gives null.
const USRT__layout_entry_s *USRT__layout_entry(int index) {
  return index >= 0 && index < USRT__layout_entry_count() ? s.entries[static_cast<std::size_t>(index)]
                                                           : nullptr;
}
