// The user-tools menu: a "User Tools" cascade in the main menubar whose
// entries, read from the menu file that KVII_USER_TOOLS_MENU names, each
// load a tool file into the current tool.
//
// The menu file has the tool file's line rules: a line of fewer than two
// characters, a blank line or one whose first non-blank character is '!'
// is skipped; a keyword, then its value up to a '!'. It reads
//   [DEFAULT <tool file>]  { LABEL <text> [USRT <tool file>] }
// with at most USRT__MENU_ENTRIES entries; the first error ends the reading
// and the entries read before it stay.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/text_file.h"
#include "basesvc/registry/env.h"
#include "basesvc/text/nat.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>

namespace {

// Environment variable naming the menu file; when it has no translation, loading stops with the
// entry count left at -1 and no menu is built.
constexpr const char *MENU_VARIABLE = "KVII_USER_TOOLS_MENU";
constexpr const char *CASCADE_NAME = "KV_USER_TOOLS";
constexpr const char *CASCADE_LABEL = "User Tools";
// Buttons are named by this prefix and a number: 0 for the separator and 1 to the entry count for
// the entries, so entry 3 gets "BM_usrt_c3".
constexpr const char *BUTTON_PREFIX = "BM_usrt_c";
constexpr const char *NO_VALUE = "No text supplied after keyword %s.";
constexpr const char *UNEXPECTED = "Found an unexpected keyword \"%s\".";
// Each alternative piece is formatted with " " and a rule keyword, so the pieces join as "
// Expecting DEFAULT" then " or LABEL".
constexpr const char *FIRST_ALTERNATIVE = "%sExpecting %s";
constexpr const char *FURTHER_ALTERNATIVE = "%sor %s";
constexpr const char *TOO_MANY = "Too many buttons define. Maximum is %d";
// Reported when split yields an empty keyword, which happens when the first non-blank character is
// a line feed, since split does not count it as a blank.
constexpr const char *NO_TOKEN = "Unexpected Error. No token found";
// Logged by USRT_set_menu_entry when it is called before any menu load.
constexpr const char *NOT_INITIALIZED = "User Tools module not fully initialized";
// Bounds of one piece of a message and of the whole message.
constexpr std::size_t PIECE_MAX = 60;
constexpr std::size_t MESSAGE_MAX = 389;
// Size of the buffer that CD_ask_default_dir fills.
constexpr int DIRECTORY_SIZE = 257;
constexpr int MAIN_MENUBAR_ID = 0;
constexpr int MAIN_APPLICATION = 0;

// The buttons' client data points at these entries. They live in the static s, so the addresses
// stay fixed, but every reload or session reset clears their contents.
struct entry_s {
  std::string label;
  std::string file; // none when empty
  // While this is 0, USRT_set_menu_entry leaves the entry unchanged.
  int button = 0;   // the entry's button id once built
};

struct menu_s {
  bool made = false; // the menu record exists
  // Set by build_menu. USRT_set_menu_entry uses it to look up and relabel buttons.
  MB_menubar_data_s *menubar = nullptr;
  std::array<entry_s, USRT__MENU_ENTRIES> entries;
  int count = -1; // -1 before reading
};
// The only menu state. USRT__load_user_tools_menu and the session reset replace it wholesale.
menu_s s;
// After a session reset, made is false until the next load, so USRT_set_menu_entry reports itself
// uninitialised.
const kvui::session_registration reg{"user tools menu", [] { s = menu_s{}; }};

// ---- Reading -------------------------------------------------------------------------

struct rule_s {
  int from;
  const char *keyword;
  int to;
};
// Reader states, each named for the last keyword accepted.
enum token_e : int { START = 0, AFTER_DEFAULT = 1, AFTER_LABEL = 2, AFTER_USRT = 3 };
// The grammar. DEFAULT is allowed only as the first keyword, and USRT only directly after LABEL,
// so each USRT belongs to the entry its preceding LABEL made. The order of the rules is also the
// order of alternatives in error messages.
constexpr rule_s RULES[] = {
    {START, "DEFAULT", AFTER_DEFAULT},  {START, "LABEL", AFTER_LABEL},
    {AFTER_DEFAULT, "LABEL", AFTER_LABEL}, {AFTER_LABEL, "USRT", AFTER_USRT},
    {AFTER_USRT, "LABEL", AFTER_LABEL},
};

// Formats with one or two arguments after nat110 and cuts the result to PIECE_MAX characters, so a
// very long keyword cannot swell one piece.
std::string piece(const char *format, const char *a, const char *b = nullptr) {
  std::string text = b == nullptr ? kvui::format(nat110(format), a) : kvui::format(nat110(format), a, b);
  if (text.size() > PIECE_MAX)
    text.resize(PIECE_MAX);
  return text;
}

std::string bounded(std::string text) {
  if (text.size() > MESSAGE_MAX)
    text.resize(MESSAGE_MAX);
  return text;
}

// Lists every keyword RULES allows from the state. With the formats as written, "FOO" after a
// LABEL gives "Found an unexpected keyword "FOO". Expecting USRT", and at the start it gives "...
// Expecting DEFAULT or LABEL".
std::string unexpected_keyword(std::string_view keyword, int state) {
  std::string message = piece(UNEXPECTED, std::string(keyword).c_str());
  bool first = true;
  for (const rule_s &rule : RULES) {
    if (rule.from != state)
      continue;
    message += piece(first ? FIRST_ALTERNATIVE : FURTHER_ALTERNATIVE, " ", rule.keyword);
    first = false;
  }
  return bounded(message);
}

// A line split into keyword and value; false for a line that is skipped.
bool split(const std::string &line, std::string_view *keyword, std::string_view *value) {
  // The line feed is left out of the blanks, so a line feed never counts as padding.
  constexpr std::string_view blanks = " \t\v\r";
  const std::string_view text = line;
  const std::size_t start = text.find_first_not_of(blanks);
  // Any line of fewer than two characters is skipped, even a one-letter keyword.
  if (line.size() < 2 || start == std::string_view::npos || text[start] == '!')
    return false;
  // The keyword ends at a blank, a '!', a line end or the end of text.
  const std::size_t end = text.find_first_of(" \t\v!\r\n", start);
  *keyword = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  std::string_view rest = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  if (const std::size_t bang = rest.find('!'); bang != std::string_view::npos)
    rest = rest.substr(0, bang);
  // The value is trimmed at both ends but keeps inner blanks. "LABEL  My Tool  ! note" gives
  // keyword "LABEL" and value "My Tool".
  const std::size_t first = rest.find_first_not_of(blanks);
  *value = first == std::string_view::npos ? std::string_view{}
                                           : rest.substr(first, rest.find_last_not_of(blanks) - first + 1);
  return true;
}

std::string normalised(std::string_view value) {
  std::string text(value);
  USRT__normalise_path(&text);
  return text;
}

// Reads the menu file line by line, following RULES, and writes the entries straight into
// s.entries and s.count.
class menu_reader_s {
public:
  // reader_ carries the file name and the current line to USRT__syntax_error.
  menu_reader_s(CFI_text_file_s *file, const char *name) : file_(file) {
    reader_.file_name = name;
    reader_.version = 2;
  }

  // End of file ends reading quietly, and any other read failure logs its text. The first rule
  // failure reports through fail and stops. Entries accepted before the stop stay in s.
  void read() {
    std::string why;
    int state = START;
    for (;;) {
      const int got = CFI_read_text_line(file_, &reader_.line, &why);
      if (got != 0) {
        if (got != CFI_END_OF_FILE)
          ERROR_lprintf("%s\n", why.c_str());
        return;
      }
      // The line number is taken before parsing, so a syntax report names the offending line.
      reader_.line_number = CFI_ask_text_line_number(file_);
      std::string_view keyword;
      std::string_view value;
      if (!split(reader_.line, &keyword, &value))
        continue;
      if (keyword.empty())
        return fail(NO_TOKEN);
      const rule_s *rule = find(state, keyword);
      if (rule == nullptr)
        return fail(unexpected_keyword(keyword, state));
      // A false return means apply has already reported, so reading just stops.
      if (!apply(*rule, value))
        return;
      // The state advances only after the value is accepted.
      state = rule->to;
    }
  }

private:
  // Matching is exact and case-sensitive. The first rule in RULES with this state and keyword
  // wins.
  static const rule_s *find(int state, std::string_view keyword) {
    for (const rule_s &rule : RULES)
      if (rule.from == state && keyword == rule.keyword)
        return &rule;
    return nullptr;
  }

  void fail(const std::string &message) { USRT__syntax_error(&reader_, message.c_str()); }

  // DEFAULT with an empty value is accepted and ignored. USRT with an empty value clears the last
  // entry's file. LABEL needs a value and a free slot.
  bool apply(const rule_s &rule, std::string_view value) {
    if (rule.to == AFTER_DEFAULT) {
      if (!value.empty())
        USRT__set_default_tool_file(normalised(value).c_str());
      return true;
    }
    if (rule.to == AFTER_USRT) {
      // count is at least 1 here, because AFTER_USRT is reachable only from AFTER_LABEL, which is
      // entered only after a LABEL incremented count.
      s.entries[static_cast<std::size_t>(s.count - 1)].file = value.empty() ? "" : normalised(value);
      return true;
    }
    if (value.empty()) {
      fail(bounded(piece(NO_VALUE, rule.keyword)));
      return false;
    }
    // Checked before storing. With USRT__MENU_ENTRIES entries already read, the next LABEL fails
    // and ends reading.
    if (s.count >= USRT__MENU_ENTRIES) {
      fail(bounded(kvui::format(nat110(TOO_MANY), USRT__MENU_ENTRIES)));
      return false;
    }
    s.entries[static_cast<std::size_t>(s.count)] = entry_s{std::string(value), {}, 0};
    ++s.count;
    return true;
  }

  // Not owned. The caller's CFI_text_file_t holds the file during the read.
  CFI_text_file_s *file_;
  USRT__reader_s reader_{};
};

// Opens the menu file as named, else in the default directory of user-tool
// files: 0, or the file service's status (negative) when neither opens.
int open_menu_file(const char *name, CFI_text_file_s **file, std::string *opened) {
  // Lines are read whole: the format gives them no length.
  const CFI_text_limits_s limits{CFI_TEXT_SIZE_MAX, CFI_TEXT_SIZE_MAX};
  std::string why;
  // The name is tried as given first. Its failure text is logged even when the fallback then opens
  // the file.
  if (CFI_open_text_file(name, limits, file, &why) == 0) {
    *opened = name;
    return 0;
  }
  ERROR_lprintf("%s\n", why.c_str());
  char directory[DIRECTORY_SIZE] = "";
  char joined[FM_MAX_SPEC + 1] = "";
  // Any of the three fallback steps failing gives FM_ERR_OPEN, whichever one it was.
  if (CD_ask_default_dir(USRT__TOOL_DIRECTORY_KIND, directory) == 0 &&
      fm1860(directory, name, joined, sizeof joined) == FM_OK &&
      CFI_open_text_file(joined, limits, file, &why) == 0) {
    *opened = joined;
    return 0;
  }
  return FM_ERR_OPEN;
}

// ---- Building ------------------------------------------------------------------------

// An entry's button loads its tool file into the current tool and shows it.
void run_entry(int id, void *client_data, MB_callback_info_t *) {
  // The client data is the address of the entry in s.entries, given when the button was created.
  const auto *entry = static_cast<const entry_s *>(client_data);
  // An entry without a tool file passes nullptr.
  MB_run_user_tool(id, entry->file.empty() ? nullptr : entry->file.c_str());
}

std::string button_name(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", BUTTON_PREFIX, number);
  return name;
}

// Treats a button with a parent, or whose widget exists, as already attached, so it is not
// appended a second time.
bool in_tree(MB_button_instance_s *instance) {
  return MB_ask_instance_parent(instance) != nullptr || MB_ask_instance_widget_exists(instance);
}

// Creates the cascade, separator 0 and buttons 1 to count, and queues a show edit for each. It
// configures the main menubar once with all the edits, then manages it. Without a main menubar or
// cascade it returns with nothing changed.
void build_menu() {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  if (menubar == nullptr)
    return;
  s.menubar = menubar;
  MB_menubar_edit_s edit;
  MB_init_menubar_edit_data(&edit);
  edit.menubar_id = MB_MAIN_MENUBAR;
  std::vector<MB_button_edit_s> records;
  // One record each for the cascade, the separator and every entry.
  records.reserve(static_cast<std::size_t>(s.count) + 2);
  auto shown = [&records](MB_button_instance_s *instance) {
    MB_button_edit_s record{};
    MB_set_button_edit_data(&record, MB_EDIT_SHOW, instance);
    records.push_back(record);
  };
  MB_button_instance_s *cascade = MB_create_legacy_button(
      menubar, MAIN_APPLICATION, MB_TYPE_CASCADE, CASCADE_NAME, CASCADE_LABEL, false, nullptr, nullptr);
  if (cascade == nullptr)
    return;
  // A parent of nullptr puts the cascade at the top level of the menubar.
  if (!in_tree(cascade))
    MB_append_button_instance(nullptr, cascade);
  shown(cascade);
  auto under_cascade = [cascade](MB_button_instance_s *instance) {
    if (instance != nullptr && !in_tree(instance))
      MB_append_button_instance(cascade, instance);
  };
  MB_button_instance_s *separator = MB_create_legacy_button(
      menubar, MAIN_APPLICATION, MB_TYPE_SEPARATOR, button_name(0).c_str(), "", false, nullptr, nullptr);
  under_cascade(separator);
  // A failed separator is skipped without stopping the build.
  if (separator != nullptr)
    shown(separator);
  // Counting from 1 keeps button numbers equal to the 1-based entry index, with 0 taken by the
  // separator.
  for (int i = 1; i <= s.count; ++i) {
    entry_s &entry = s.entries[static_cast<std::size_t>(i - 1)];
    MB_button_instance_s *button =
        MB_create_legacy_button(menubar, MAIN_APPLICATION, MB_TYPE_BUTTON, button_name(i).c_str(),
                                entry.label.c_str(), false, run_entry, &entry);
    // A failed button leaves entry.button at 0, so USRT_set_menu_entry treats that entry as a
    // no-op.
    if (button == nullptr)
      continue;
    under_cascade(button);
    // The id is kept so USRT_set_menu_entry can find and relabel this button.
    if (const MB_button_attributes_s *attributes = MB_ask_instance_attributes(button))
      entry.button = attributes->button_id;
    shown(button);
  }
  // The list the configuration reads is the records'; it owns none of them.
  edit.edits.records = records.data();
  edit.edits.count = edit.edits.capacity = static_cast<int>(records.size());
  MB_configure_menubar(MAIN_MENUBAR_ID, &edit);
  // The list is re-initialised after configuring and before the edit data is freed, while the
  // vector still holds the records.
  MB_init_button_edit_list(&edit.edits);
  MB_free_menubar_edit_data(&edit);
  smUImanage(menubar);
}

} // namespace

// Resets the menu and marks it made. It then reads the file named by the variable and builds the
// cascade only when at least one entry was read. The count ends as -1 when the variable is unset,
// 0 when the file fails to open, else the number of entries read.
void USRT__load_user_tools_menu() {
  s = menu_s{};
  s.made = true;
  const char *name = ENV_translate_variable(MENU_VARIABLE);
  if (name == nullptr)
    return;
  // apply indexes entries from this count, so it starts at 0 only once there is a file to read.
  s.count = 0;
  MT_set_working_indicator(true);
  CFI_text_file_s *opened = nullptr;
  std::string path;
  const int status = open_menu_file(name, &opened, &path);
  if (status != 0) {
    MT_set_working_indicator(false);
    // The status is negative, so USRT_report_error shows its file-error box for the name.
    USRT_report_error(status, name, MENU_VARIABLE);
    return;
  }
  {
    // The file is held only for this block, before the indicator is turned off and the menu is
    // built.
    const CFI_text_file_t file(opened);
    menu_reader_s(file.get(), path.c_str()).read();
  }
  MT_set_working_indicator(false);
  if (s.count > 0)
    build_menu();
}

// Takes a 1-based index. An empty or null label is refused. An entry whose button was never built,
// or is no longer found on the menubar, returns 0 with nothing changed.
int USRT_set_menu_entry(int index, const char *label, const char *file) {
  if (!s.made) {
    if (kvui::checking()) {
      ERROR_lprintf("%s\n", NOT_INITIALIZED);
      ERROR_raise(USRT_ERR_INTERNAL);
    }
    return USRT_ERR_INVALID_MENU_ENTRY;
  }
  // With a count of -1 or 0, every index is out of range.
  if (index < 1 || index > s.count)
    return USRT_ERR_INVALID_MENU_ENTRY;
  if (label == nullptr || *label == '\0')
    return USRT_ERR_NULL_LABEL;
  entry_s &entry = s.entries[static_cast<std::size_t>(index - 1)];
  if (entry.button == 0 || MB_ask_button_attributes(s.menubar, entry.button) == nullptr)
    return 0;
  // A null file clears the entry's tool file, so its button later passes nullptr.
  entry.file = file != nullptr ? file : "";
  entry.label = label;
  MB_set_label(s.menubar, entry.button, label, false);
  return 0;
}

// -1 before any load or when the variable is unset, else the number of entries read.
int USRT__menu_entry_count() { return s.count; }
