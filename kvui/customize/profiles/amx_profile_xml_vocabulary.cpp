// Names and values of profile and role files.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "basesvc/errors/error.h"
#include "kvui/customize/profiles/amx_profile_xml.h"

namespace kvui::amx::xml {
namespace {

// A type's number is its index here, both when writing names and reading them back; reordering
// changes what files mean.
constexpr std::array<const char *, 11> ACTION_TYPES{"button",         "toggle",     "cascade", "edit",
                                                    "combobox",       "substdropdown", "optiondropdown",
                                                    "oddbutton",      "usrcmd",     "label",   "progress"};
constexpr std::array<const char *, 7> LIST_TYPES{"menubar",     "toolbar",   "popupmenu", "popupbar",
                                                 "paneltoolbar", "dialogbar", "statusbar"};
constexpr std::array<const char *, 5> DOCK_POSITIONS{"top", "bottom", "left", "right", "float"};
constexpr std::array<const char *, 2> MODES{"create", "edit"};

// Negative or too large numbers give "unknown" rather than reading outside the array.
template <std::size_t N> const char *name_of(const std::array<const char *, N> &names, int number) {
  return number >= 0 && static_cast<std::size_t>(number) < N ? names[static_cast<std::size_t>(number)]
                                                             : UNKNOWN_NAME;
}

// Matching is exact and case-sensitive: "Toolbar" gives -1, as does null.
template <std::size_t N> int number_of(const std::array<const char *, N> &names, const char *name) {
  if (name == nullptr)
    return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (std::strcmp(names[i], name) == 0)
      return static_cast<int>(i);
  return -1;
}

// Empty pieces are dropped and blanks kept: "a,,b," adds "a" and "b", "a, b" adds "a" and " b".
// After the last piece start passes the size and the loop ends.
void add_names(std::set<std::string> *names, std::string_view list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos)
      end = list.size();
    if (end > start)
      names->emplace(list.substr(start, end - start));
    start = end + 1;
  }
}

} // namespace

const char *action_type_name(int type) { return name_of(ACTION_TYPES, type); }
const char *list_type_name(int type) { return name_of(LIST_TYPES, type); }
const char *dock_name(int position) { return name_of(DOCK_POSITIONS, position); }
const char *mode_name(int mode) { return name_of(MODES, mode); }
int action_type_number(const char *name) { return number_of(ACTION_TYPES, name); }
int list_type_number(const char *name) { return number_of(LIST_TYPES, name); }
int dock_number(const char *name) { return number_of(DOCK_POSITIONS, name); }

std::optional<int> strict_int(const char *text) {
  if (text == nullptr)
    return std::nullopt;
  const char *start = text;
  // Leading blanks are skipped here so an all-blank text is none; strtol then takes an optional
  // sign, so "-7" gives -7.
  while (*start == ' ' || (*start >= '\t' && *start <= '\r'))
    ++start;
  if (*start == '\0')
    return std::nullopt;
  char *end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  // Overflow is caught both by ERANGE and by the int bounds, where long is wider than int.
  if (end == start || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return std::nullopt;
  return static_cast<int>(value);
}

std::string merge_applications(const std::optional<std::string> &had, const char *read) {
  const std::string_view incoming = read != nullptr ? read : "";
  // A bar with no list yet takes the read text as is, unsorted and possibly empty.
  if (!had.has_value())
    return std::string(incoming);
  if (had->empty() || incoming.empty())
    return {};
  std::set<std::string> names;
  add_names(&names, *had);
  add_names(&names, incoming);
  std::string joined;
  // The set keeps names sorted and single: "b,a" and "c,a" join as "a,b,c".
  for (const std::string &name : names) {
    if (!joined.empty())
      joined += ',';
    joined += name;
  }
  return joined;
}

const KVXML_table_s &table() {
  // KVXML_init runs on every call, before the table pointer is dereferenced.
  KVXML_init();
  return *pvtbl_kvxml;
}

bool is_keyboard_accelerator(std::string_view text) {
  // Each modifier is removed at most once and only in this order, so "Shift+Ctrl+A" leaves
  // "Ctrl+A", which is no key.
  for (const std::string_view modifier : {"Ctrl+", "Alt+", "Shift+"})
    if (text.starts_with(modifier))
      text.remove_prefix(modifier.size());
  // A single character counts only when alphanumeric: "Ctrl+k" and "7" pass, "Ctrl+-" does not.
  if (text.size() == 1)
    return std::isalnum(static_cast<unsigned char>(text.front())) != 0;
  static constexpr std::string_view NAMED_KEYS[] = {
      "Back",     "Tab",        "Enter",       "Pause",    "Escape",     "Space",  "PgUp",
      "PgDown",   "End",        "Home",        "Left Arrow", "Up Arrow", "Right Arrow",
      "Down Arrow", "Insert",   "Delete",      "Help",     "Num *",      "Num +",  "Num -",
      "Num .",    "Num /"};
  if (std::find(std::begin(NAMED_KEYS), std::end(NAMED_KEYS), text) != std::end(NAMED_KEYS))
    return true;
  constexpr std::string_view NUMBER_PAD = "Num ";
  // "Num " followed by a single digit, e.g. "Num 5", names a number-pad key.
  if (text.size() == NUMBER_PAD.size() + 1 && text.starts_with(NUMBER_PAD))
    return std::isdigit(static_cast<unsigned char>(text.back())) != 0;
  constexpr int LAST_FUNCTION_KEY = 24;
  // A leading zero is refused so "F05" fails; "F" alone is too short.
  if (text.size() < 2 || text.front() != 'F' || text[1] == '0')
    return false;
  int number = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
  // The digits must run to the end and fall in 1 to 24: "F12" passes, "F25" and "F1x" fail.
  return error == std::errc{} && end == text.data() + text.size() && number >= 1 && number <= LAST_FUNCTION_KEY;
}

void log_parse_failure(const char *path, const char *error_text) {
  ERROR_lprintf("Failed to parse layout file :- %s\n", path != nullptr ? path : "");
  ERROR_lprintf("XML parser error :-\n");
  ERROR_lprintf("%s\n", error_text != nullptr ? error_text : "");
}

} // namespace kvui::amx::xml
