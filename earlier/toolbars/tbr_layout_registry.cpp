// Toolbar layouts in the registry: one key per remembered toolbar, under
// Layout\Toolbars\ for the application "Default" and under
// Layout\Applications\<name>\Toolbars\ for any other, read at start-up and
// written at the end of the session.
#include <algorithm>
#include <charconv>
#include <deque>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace kvui::earlier_toolbars {
// The application layouts that TBR__layout_write_registry walks, each with its entries.
std::deque<TBR_application_layouts_s> &all_applications();
} // namespace kvui::earlier_toolbars

namespace {

using namespace kvui::earlier_toolbars;
namespace tb = kvui::toolbars;

// Layouts of the application named TBR_LAYOUT_DEFAULT_APPLICATION sit directly under this key;
// every other application has its own key under APPLICATIONS_KEY.
constexpr const char *DEFAULT_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\Toolbars\\";
constexpr const char *APPLICATIONS_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\Applications\\";
constexpr const char *TOOLBAR_KEY_STEM = "Toolbar";
// Stored as 0 under each non-default application's key when its layouts are written.
constexpr const char *APPLICATION_VALUE = "i";
// Written in place of a null show or hide list; take_list reads blank text back as null, so a null
// list survives a write and a read.
constexpr const char *EMPTY_LIST_TEXT = " ";
// The default position is always written as this text, whatever the entry holds.
constexpr const char *DEFAULT_POSITION_TEXT = "-10,-10,-10";

// A registry value's name, with the tag that log_registry_error prints when the value cannot be
// read.
struct value_s {
  const char *name;
  const char *tag;
};
constexpr value_s TITLE{"Title", "TITLE_VKEY"};
constexpr value_s FILE_VALUE{"File", "FILE_VKEY"};
constexpr value_s POSITION{"Position", "POS_FMT"};
constexpr value_s DEFAULT_POSITION{"Default position", "DEF_POS_FMT"};
constexpr value_s FLOAT_POSITION{"Float position", "FLOAT_POS_FMT"};
constexpr value_s SHOW{"Show", "SHOW_VKEY"};
constexpr value_s HIDE{"Hide", "HIDE_VKEY"};
constexpr value_s CHECKED{"ON", "ON_VKEY"};

// A read text, freed with the holder.
struct text_s {
  char *text = nullptr;
  text_s() = default;
  text_s(const text_s &) = delete;
  text_s &operator=(const text_s &) = delete;
  ~text_s() { SM_free(text); }
  const char *get() const { return text; }
};

// Reads a value; a failure is logged with the value's tag and gives null.
bool read_text(const char *key, const value_s &value, text_s &out) {
  // On any code but REG_OK the failure is logged and the text freed and nulled, so callers may
  // pass get() on to read_positions, which treats null as a value not given.
  const int code = REG_ask_string(key, value.name, "", &out.text);
  if (code == REG_OK)
    return true;
  log_registry_error(code, value.tag);
  SM_free(out.text);
  out.text = nullptr;
  return false;
}

// A stored list: " " or nothing is an empty one.
void take_list(char *&list, const char *text) {
  // The old list is freed first; empty text or text of spaces leaves the list null, e.g. " " gives
  // null and "a,b" a copy.
  tb::free_text(list);
  if (text != nullptr && std::string_view(text).find_first_not_of(' ') != std::string_view::npos)
    list = tb::copy(text);
}

// The number of "Toolbar<n>" (0 for another name).
int toolbar_number(std::string_view subkey) {
  // Trailing backslashes are dropped before taking the last part, e.g. "...\Toolbar12\" gives 12,
  // while "Toolbar", "Toolbar0", "Toolbar-2" and "Toolbar3x" give 0.
  while (!subkey.empty() && subkey.back() == '\\')
    subkey.remove_suffix(1);
  const std::size_t slash = subkey.find_last_of('\\');
  if (slash != std::string_view::npos)
    subkey.remove_prefix(slash + 1);
  const std::string_view stem(TOOLBAR_KEY_STEM);
  if (!subkey.starts_with(stem))
    return 0;
  subkey.remove_prefix(stem.size());
  int number = 0;
  const auto [end, error] = std::from_chars(subkey.data(), subkey.data() + subkey.size(), number);
  return error == std::errc{} && end == subkey.data() + subkey.size() && number > 0 ? number : 0;
}

std::string last_part(std::string_view subkey) {
  while (!subkey.empty() && subkey.back() == '\\')
    subkey.remove_suffix(1);
  const std::size_t slash = subkey.find_last_of('\\');
  return std::string(slash == std::string_view::npos ? subkey : subkey.substr(slash + 1));
}

// Reads the Toolbar<n> keys below `key` in their numbers' order.
void read_toolbar_keys(const std::string &key, TBR_application_layouts_s *application) {
  std::vector<std::pair<int, std::string>> numbered;
  for (const std::string &subkey : REG_list_subkeys(key.c_str()))
    if (const int number = toolbar_number(subkey); number > 0)
      numbered.emplace_back(number, subkey);
  // Sorted by number, so Toolbar2 is read before Toolbar10 whatever order the registry lists them
  // in.
  std::sort(numbered.begin(), numbered.end());
  for (const auto &[number, subkey] : numbered)
    TBR__layout_read_key((key + TOOLBAR_KEY_STEM + std::to_string(number) + "\\").c_str(), application);
}

// An application name that would open keys of its own below its key.
bool writable_name(std::string_view name) { return !name.empty() && name.find('\\') == std::string_view::npos; }

// Both separators count, e.g. "a/b\c.tbr" gives "c.tbr".
std::string_view file_name_part(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void write_entry(const std::string &key, const TBR_layout_entry_s *entry) {
  // An entry with no file is reported through ERROR_check and not written.
  if (!ERROR_check(entry->file != nullptr, "tbr_file_name != NULL"))
    return;
  REG_store_string(key.c_str(), TITLE.name, entry->title != nullptr ? entry->title : "");
  // Only the file-name part is stored; TBR__layout_find matches on that part when the key is read
  // back.
  REG_store_string(key.c_str(), FILE_VALUE.name, std::string(file_name_part(entry->file)).c_str());
  REG_store_string(key.c_str(), POSITION.name, position_text(entry).c_str());
  REG_store_string(key.c_str(), DEFAULT_POSITION.name, DEFAULT_POSITION_TEXT);
  // Width and height in the "d,d" form that FLOAT_POSITION_PATTERN reads back.
  const std::string floating = std::to_string(entry->float_width) + "," + std::to_string(entry->float_height);
  REG_store_string(key.c_str(), FLOAT_POSITION.name, floating.c_str());
  REG_store_string(key.c_str(), SHOW.name, entry->show_list != nullptr ? entry->show_list : EMPTY_LIST_TEXT);
  REG_store_string(key.c_str(), HIDE.name, entry->hide_list != nullptr ? entry->hide_list : EMPTY_LIST_TEXT);
  // ON is written only when a checked list exists, matching the read side, which treats its
  // absence as no fault.
  if (entry->checked_list != nullptr)
    REG_store_string(key.c_str(), CHECKED.name, entry->checked_list);
  if (debug_dump_on())
    dump_entry("TBR__write_all_toolbars", entry);
}

// An entry's title and file: both must read, else it is not made.
bool TBR__layout_read_title_file(const char *key, text_s &title, text_s &file) {
  // Both are read before the check, so a missing title and a missing file are each logged.
  const bool have_title = read_text(key, TITLE, title);
  const bool have_file = read_text(key, FILE_VALUE, file);
  if (have_title && have_file)
    return true;
  ERROR_lprintf("TBR_REG:: %s\n", "Title or File not set");
  return false;
}

} // namespace

void TBR__layout_read_key(const char *key, TBR_application_layouts_s *application) {
  if (key == nullptr || application == nullptr)
    return;
  text_s title, file;
  if (!TBR__layout_read_title_file(key, title, file))
    return;
  // A key whose title and file-name part match an entry already made updates that entry instead of
  // adding a second.
  TBR_layout_entry_s *entry = TBR__layout_find(application, title.get(), file.get());
  if (entry == nullptr)
    entry = TBR__layout_create(application, title.get(), file.get());
  text_s position, default_position, float_position;
  read_text(key, POSITION, position);
  read_text(key, DEFAULT_POSITION, default_position);
  read_text(key, FLOAT_POSITION, float_position);
  // Only an entry with at least one position value parsed is marked set, and only set entries are
  // written back.
  if (read_positions(entry, position.get(), default_position.get(), float_position.get()))
    entry->set = true;
  text_s show, hide, checked;
  // A failed read keeps the list the entry already had, while a blank one read clears it.
  if (read_text(key, SHOW, show))
    take_list(entry->show_list, show.get());
  if (read_text(key, HIDE, hide))
    take_list(entry->hide_list, hide.get());
  // ON is written only when something is checked: its absence is no fault.
  if (REG_ask_string(key, CHECKED.name, "", &checked.text) == REG_OK)
    take_list(entry->checked_list, checked.get());
}

void TBR__layout_read_registry() {
  read_toolbar_keys(DEFAULT_KEY, TBR__layout_application(TBR_LAYOUT_DEFAULT_APPLICATION));
  for (const std::string &subkey : REG_list_subkeys(APPLICATIONS_KEY)) {
    const std::string name = last_part(subkey);
    // A subkey under Applications named as the default application is skipped, so the default's
    // layouts come only from DEFAULT_KEY.
    if (!writable_name(name) || name == TBR_LAYOUT_DEFAULT_APPLICATION)
      continue;
    read_toolbar_keys(std::string(APPLICATIONS_KEY) + name + "\\Toolbars\\", TBR__layout_application(name.c_str()));
  }
}

void TBR__layout_write_registry() {
  REG_suspend();
  for (const TBR_application_layouts_s &application : all_applications()) {
    // Applications marked no_write, and names that would not make a single key, are never written.
    if (application.no_write || application.name == nullptr || !writable_name(application.name))
      continue;
    std::string toolbars_key;
    if (std::string_view(application.name) == TBR_LAYOUT_DEFAULT_APPLICATION) {
      toolbars_key = DEFAULT_KEY;
    } else {
      const std::string application_key = std::string(APPLICATIONS_KEY) + application.name + "\\";
      REG_store_int(application_key.c_str(), APPLICATION_VALUE, 0);
      toolbars_key = application_key + "Toolbars\\";
    }
    // Keys of an earlier write that this one does not reach would bring
    // back toolbars the application no longer remembers.
    REG_delete_value(toolbars_key.c_str(), nullptr);
    // Keys are numbered from 1 over the set entries only, e.g. entries [set, unset, set] are
    // written as Toolbar1 and Toolbar2.
    int number = 0;
    for (int i = 0; i < application.count; ++i)
      if (const TBR_layout_entry_s *entry = application.entries[i]; entry != nullptr && entry->set)
        write_entry(toolbars_key + TOOLBAR_KEY_STEM + std::to_string(++number) + "\\", entry);
  }
  REG_flush();
}
