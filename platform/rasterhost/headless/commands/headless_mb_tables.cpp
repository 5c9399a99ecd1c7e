// The headless "MBMenuBar" table: the menubar a resource file describes,
// as the user sees it and chooses from it. What an entry shows (greyed,
// a toggle's state) is asked of the library when the menubar is looked
// at; a choice runs the button through the library's entry point.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "headless/headless_mb_tables.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include "headless_internal.h"
#include "winlayer/menus/mb_tables.h"
#include "winlayer/graphics/uip.h"
#include "menu_text.h"
#include <kvui/mb.h>

namespace {

// A resource file describes one menubar: far below the system's text limit.
constexpr std::size_t RESOURCE_FILE_SIZE_MAX = std::size_t{1} << 20;
// Reads a menubar resource file line by line into a tree of entries held in g, then lets a script
// show that tree and choose from it. A load replaces the held menubar only when the whole file
// parses, and it records the file name. A refused file is logged and leaves the previous menubar
// in place. Greying and toggle state are asked of the library by button id each time lines are
// built or a choice is made, never stored here. RESOURCE_LINE_MAX is the longest line the reader
// accepts.
constexpr std::size_t RESOURCE_LINE_MAX = 1024;

// Only cascades get child entries; separators carry no id or label.
enum class kind_t { cascade, button, toggle, separator };

struct entry_s {
  kind_t kind = kind_t::button;
  // For every entry read from a file this is at least MB_FIRST_BUTTON_ID; separators leave it 0.
  int id = 0;
  std::string label; // with its "&"
  // The entries of a cascade's menu, in file order; empty for the other kinds.
  std::vector<entry_s> entries;
};

struct menubar_s {
  // The text after the opening keyword, possibly empty.
  std::string title;
  std::vector<entry_s> entries;
};

struct state_s {
  // Every file accepted since the last reset, in load order, while menubar holds only the last
  // one.
  std::vector<std::string> resource_files;
  std::unique_ptr<menubar_s> menubar;
};
state_s g;

using hl::commands::trimmed;
using hl::commands::without_mnemonic;

// ---- Reading a resource file ----

// The id and label of "<id> <label>": false when the id is not a button id.
bool id_and_label(const std::string &rest, entry_s *entry) {
  // The id is the text up to the first blank and the label is everything after it, blanks
  // included: "12 &Open File" gives id 12 and label "&Open File".
  const std::size_t blank = rest.find(' ');
  const std::string number = rest.substr(0, blank);
  // Only digits, and at most 9 of them, so atoi stays below 1,000,000,000 and cannot overflow int.
  // A sign, or an id with no label, is refused.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
      number.size() > 9)
    return false;
  entry->id = std::atoi(number.c_str());
  if (entry->id < MB_FIRST_BUTTON_ID)
    return false;
  entry->label = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  return !entry->label.empty();
}

// The menubar of a file's lines, or null with the reason.
std::unique_ptr<menubar_s> parse(CFI_text_file_s *file, std::string *why) {
  auto menubar = std::make_unique<menubar_s>();
  std::vector<std::vector<entry_s> *> open; // the menus being filled, innermost last
  std::string line;
  std::string message;
  // Stays false until the first line, which must open the menubar.
  bool begun = false;
  for (;;) {
    const int result = CFI_read_text_line(file, &line, &message);
    if (result == CFI_END_OF_FILE)
      break;
    if (result != 0) {
      *why = message;
      return nullptr;
    }
    // Messages name the line just read, as the reader counts it.
    const std::string where = "line " + std::to_string(CFI_ask_text_line_number(file)) + ": ";
    // Any byte below a blank, tabs included, or DEL refuses the whole file.
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; })) {
      *why = where + "a control character";
      return nullptr;
    }
    const std::size_t blank = line.find(' ');
    // The keyword ends at the first blank, so a line with leading blanks has an empty keyword and
    // is an unknown statement.
    const std::string keyword = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (!begun) {
      if (keyword != MB_RESOURCE_MENUBAR) {
        *why = where + "the file does not begin with " + MB_RESOURCE_MENUBAR;
        return nullptr;
      }
      menubar->title = rest;
      open.push_back(&menubar->entries);
      begun = true;
      continue;
    }
    if (keyword == MB_RESOURCE_END) {
      // The bottom of the stack is the menubar itself, which an end line cannot close. An end line
      // with anything after the keyword is refused too.
      if (open.size() < 2 || !rest.empty()) {
        *why = where + MB_RESOURCE_END + " closes no menu";
        return nullptr;
      }
      open.pop_back();
      continue;
    }
    entry_s entry;
    // A separator line must be the bare keyword.
    if (keyword == MB_RESOURCE_SEPARATOR && rest.empty()) {
      entry.kind = kind_t::separator;
    } else if (keyword == MB_RESOURCE_CASCADE || keyword == MB_RESOURCE_BUTTON ||
               keyword == MB_RESOURCE_TOGGLE) {
      entry.kind = keyword == MB_RESOURCE_CASCADE  ? kind_t::cascade
                   : keyword == MB_RESOURCE_TOGGLE ? kind_t::toggle
                                                   : kind_t::button;
      if (!id_and_label(rest, &entry)) {
        *why = where + "a button id and a label are expected after " + keyword;
        return nullptr;
      }
    } else {
      *why = where + "unknown statement \"" + keyword + "\"";
      return nullptr;
    }
    // Each new entry goes into the innermost open menu. Only that vector grows while deeper menus
    // are open, so the pointers in open, which point into elements of outer vectors, are never
    // moved by a reallocation.
    std::vector<entry_s> &menu = *open.back();
    menu.push_back(std::move(entry));
    if (menu.back().kind == kind_t::cascade) {
      // The check comes before the cascade's menu is pushed. With a limit of 4, the menubar plus
      // three nested cascade menus are allowed, and a cascade inside the third is refused.
      if (static_cast<int>(open.size()) >= MB_RESOURCE_MAX_DEPTH) {
        *why = where + "menus nest deeper than " + std::to_string(MB_RESOURCE_MAX_DEPTH);
        return nullptr;
      }
      open.push_back(&menu.back().entries);
    }
  }
  if (!begun) {
    *why = "the file is empty";
    return nullptr;
  }
  // A cascade still open at the end of the file refuses the file, even if every line was valid.
  if (open.size() > 1) {
    *why = "a menu is not closed by " + std::string(MB_RESOURCE_END);
    return nullptr;
  }
  return menubar;
}

// Logs the reason with the file name, or "(none)" for a null name, and returns the refusal code
// for the loader to pass back.
int refuse(const char *file, const std::string &why) {
  ERROR_lprintf("headless windowing layer: the menubar resource file %s is refused: %s\n",
                file != nullptr ? file : "(none)", why.c_str());
  return HL_RESOURCE_FILE_REFUSED;
}

} // namespace

// Returns 0 on success. The limits bound the whole file and each line. g is changed only after a
// complete parse, so any failure leaves the earlier menubar and file list as they were.
int HL__load_menubar_resource_file(const char *file) {
  if (file == nullptr)
    return refuse(file, "no file");
  CFI_text_limits_s limits;
  limits.max_size = RESOURCE_FILE_SIZE_MAX;
  limits.max_line = RESOURCE_LINE_MAX;
  CFI_text_file_s *opened = nullptr;
  std::string message;
  if (CFI_open_text_file(file, limits, &opened, &message) != 0)
    return refuse(file, message);
  const CFI_text_file_t closer(opened);
  std::string why;
  std::unique_ptr<menubar_s> menubar = parse(opened, &why);
  if (menubar == nullptr)
    return refuse(file, why);
  g.menubar = std::move(menubar);
  g.resource_files.emplace_back(file);
  return 0;
}

namespace {

// This table exposes only the loader. Greying and toggles come from the library's own entries,
// looked up by name.
MB_menubar_table_s g_menubar{HL__load_menubar_resource_file};

// ---- What the user sees and chooses ----

// Whether the button can run now: the main menubar's sensitivity, as the
// library says.
bool can_run(const entry_s &entry) {
  // A missing entry, or a result other than MB_RESULT_OK, counts as not runnable, so the entry
  // shows greyed and cannot be chosen.
  auto main = hl::entry<decltype(&MB_ask_main_menubar)>("MB_ask_main_menubar");
  auto ask = hl::entry<decltype(&MB_ask_sensitivity)>("MB_ask_sensitivity");
  bool sensitive = false;
  return main != nullptr && ask != nullptr && ask(main(), entry.id, &sensitive) == MB_RESULT_OK &&
         sensitive;
}

bool toggle_on(const entry_s &entry) {
  // A missing entry or a failed query reads as off.
  auto fn = hl::entry<decltype(&MB_main_ask_toggle_state)>("MB_main_ask_toggle_state");
  bool on = false;
  return fn != nullptr && fn(entry.id, &on) == MB_RESULT_OK && on;
}

void lines(const std::vector<entry_s> &entries, int depth, bool mnemonics,
           std::vector<std::string> *out) {
  // Two blanks of indent per depth. The checks run in order, so an insensitive toggle shows in
  // parentheses without its mark, and a cascade is never greyed: "&File" holding an insensitive
  // "&Open" gives "File" and "  (Open)".
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const entry_s &entry : entries) {
    const std::string title = mnemonics ? entry.label : without_mnemonic(entry.label);
    if (entry.kind == kind_t::separator)
      out->push_back(indent + "----");
    else if (entry.kind != kind_t::cascade && !can_run(entry))
      out->push_back(indent + "(" + title + ")");
    else if (entry.kind == kind_t::toggle)
      out->push_back(indent + (toggle_on(entry) ? "[x] " : "[ ] ") + title);
    else
      out->push_back(indent + title);
    lines(entry.entries, depth + 1, mnemonics, out);
  }
}

// Separators never match. When two entries share a title, the first wins.
const entry_s *find(const std::vector<entry_s> &entries, const std::string &title) {
  for (const entry_s &entry : entries)
    if (entry.kind != kind_t::separator && without_mnemonic(entry.label) == title)
      return &entry;
  return nullptr;
}

} // namespace

std::vector<std::string> HL_loaded_resource_files() { return g.resource_files; }

// Empty when no menubar is loaded; mnemonics keeps the "&" in each label.
std::vector<std::string> HL_resource_menubar_lines(bool mnemonics) {
  std::vector<std::string> out;
  if (g.menubar != nullptr)
    lines(g.menubar->entries, 0, mnemonics, &out);
  return out;
}

bool HL_choose_resource_menubar_entry(const std::string &path, std::string *error) {
  // Each '>'-separated part is trimmed and stripped of its mnemonic before matching, so "&File >
  // Open" and "File>Open" name the same entry.
  auto fail = [error](const std::string &why) {
    if (error != nullptr)
      *error = why;
    return false;
  };
  if (g.menubar == nullptr)
    return fail("there is no menubar");
  const std::vector<entry_s> *menu = &g.menubar->entries;
  const entry_s *entry = nullptr;
  // The loop runs at least once, even for an empty path, so entry is set by the end or the call
  // has already failed.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('>', start), path.size());
    const std::string title = without_mnemonic(trimmed(path.substr(start, end - start)));
    start = end + 1;
    if (menu == nullptr)
      return fail("\"" + title + "\" is not in a menu");
    entry = find(*menu, title);
    if (entry == nullptr)
      return fail("there is no entry \"" + title + "\"");
    // After a non-cascade no menu is left, so any further part fails.
    menu = entry->kind == kind_t::cascade ? &entry->entries : nullptr;
  }
  if (entry->kind == kind_t::cascade)
    return fail("\"" + without_mnemonic(entry->label) + "\" opens a menu");
  // Sensitivity is asked anew when choosing, not taken from the last shown lines.
  if (!can_run(*entry))
    return fail("the entry \"" + without_mnemonic(entry->label) + "\" is insensitive");
  auto launch = hl::entry<decltype(&MB_launch_callback_by_id)>("MB_launch_callback_by_id");
  if (launch == nullptr || !launch(entry->id))
    return fail("the entry \"" + without_mnemonic(entry->label) + "\" ran nothing");
  return true;
}

void HL_install_menubar_tables() {
  // The earlier-order flag decides which of the two tables is registered under MB_MENUBAR_TABLE.
  if (HL_menubar_earlier_order())
    HL_install_menubar_earlier();
  else
    UIP_register_interface(MB_MENUBAR_TABLE, &g_menubar);
}

// Clears this file's state and the earlier table's, then installs again under the current order,
// which the reset leaves unchanged.
void HL_reset_menubar_tables() {
  g = state_s{};
  HL_reset_menubar_earlier();
  HL_install_menubar_tables();
}
