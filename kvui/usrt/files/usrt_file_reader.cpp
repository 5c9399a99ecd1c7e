// The reader of user-tool files: keyword lines driven through a table of
// transitions into a tool record and its components.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/cfi.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/text_file.h"
#include "basesvc/text/nat.h"
#include "kvui/base/reports.h"
#include "kvui/usrt/usrt_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/mt_boxes.h>

namespace {

// The reader's states; a state named after a keyword is the state that
// keyword leads to.
enum state_t : int {
  // The values index ROWS_OF_STATE, whose size is OLD_LIST + 1, so a state above OLD_LIST fails
  // the static_assert below. A file must open with TITLE and then VERSION, because START and TITLE
  // each accept only that one keyword.
  START = 0,
  TITLE = 1,
  VERSION = 2,
  COMPONENT = 6,      // after ICONS or BUTTONS
  SIZED_LIST = 7,     // after LIST in versions 1 and 2
  COMPONENT_LABEL = 8,
  LIST_LABEL = 9,
  NAME = 10,
  BITMAP = 11,
  TYPE = 12,
  ACTION = 13,
  WIDTH = 14,
  OPTION = 15,
  OLD_LIST_LABEL = 16,
  OLD_LIST = 17,      // after LIST in version 0
};

// Selects the branch of run for a row. For icons, buttons and list rows, next_state picks the
// following state, so the token in those rows is never used as a state.
enum class handler_t { title, version, option, icons, buttons, list, label, width, name, bitmap, type, action };

struct row_s {
  int from;
  std::string_view keyword; // a literal: its data end in a null
  // The state after the row fires, for every handler except icons, buttons and list.
  int token;
  handler_t handler;
};

// Tried in this order; the first row of the current state whose keyword is
// the line's fires.
constexpr row_s ROWS[] = {
    {START, "TITLE", TITLE, handler_t::title},
    {TITLE, "VERSION", VERSION, handler_t::version},
    {VERSION, "OPTION", OPTION, handler_t::option},
    {OPTION, "OPTION", OPTION, handler_t::option},
    {VERSION, "ICONS", USRT__ICONS, handler_t::icons},
    {OPTION, "ICONS", USRT__ICONS, handler_t::icons},
    {ACTION, "ICONS", USRT__ICONS, handler_t::icons},
    {VERSION, "BUTTONS", USRT__BUTTONS, handler_t::buttons},
    {OPTION, "BUTTONS", USRT__BUTTONS, handler_t::buttons},
    {ACTION, "BUTTONS", USRT__BUTTONS, handler_t::buttons},
    {VERSION, "LIST", USRT__LIST, handler_t::list},
    {OPTION, "LIST", USRT__LIST, handler_t::list},
    {ACTION, "LIST", USRT__LIST, handler_t::list},
    {COMPONENT, "LABEL", COMPONENT_LABEL, handler_t::label},
    {SIZED_LIST, "LABEL", LIST_LABEL, handler_t::label},
    {OLD_LIST, "LABEL", OLD_LIST_LABEL, handler_t::label},
    {COMPONENT, "COLUMNS", WIDTH, handler_t::width},
    {COMPONENT_LABEL, "COLUMNS", WIDTH, handler_t::width},
    {SIZED_LIST, "SIZE", WIDTH, handler_t::width},
    {LIST_LABEL, "SIZE", WIDTH, handler_t::width},
    {WIDTH, "NAME", NAME, handler_t::name},
    {OLD_LIST, "NAME", NAME, handler_t::name},
    {OLD_LIST_LABEL, "NAME", NAME, handler_t::name},
    {ACTION, "NAME", NAME, handler_t::name},
    {NAME, "BITMAP", BITMAP, handler_t::bitmap},
    {NAME, "TYPE", TYPE, handler_t::type},
    {BITMAP, "TYPE", TYPE, handler_t::type},
    {TYPE, "ACTION", ACTION, handler_t::action},
};
// MOST_ROWS_OF_STATE and the count check below rely on this total, so adding or removing a row
// must change it too.
static_assert(std::size(ROWS) == 28);

// The rows of each state, in table order: a line is compared with the few
// keywords its state accepts rather than with the whole table.
constexpr int STATES = OLD_LIST + 1;
// VERSION, OPTION and ACTION have four rows each, the most of any state. A fifth row for one state
// would index past rows in rows_by_state, and its constant evaluation would fail.
constexpr int MOST_ROWS_OF_STATE = 4;
struct state_rows_s {
  std::array<const row_s *, MOST_ROWS_OF_STATE> rows{};
  int count = 0;
};
// It makes one pass over ROWS at compile time, so each state's list keeps the table order that
// take_line tries.
constexpr std::array<state_rows_s, STATES> rows_by_state() {
  std::array<state_rows_s, STATES> by_state{};
  for (const row_s &row : ROWS) {
    state_rows_s &of = by_state[static_cast<std::size_t>(row.from)];
    of.rows[static_cast<std::size_t>(of.count++)] = &row;
  }
  return by_state;
}
constexpr std::array<state_rows_s, STATES> ROWS_OF_STATE = rows_by_state();
// Checks that every row's state lies inside the array and that all 28 rows were placed.
static_assert([] {
  for (const row_s &row : ROWS)
    if (row.from < 0 || row.from >= STATES)
      return false;
  int listed = 0;
  for (const state_rows_s &of : rows_by_state())
    listed += of.count;
  return listed == static_cast<int>(std::size(ROWS));
}());

// The action kinds of TYPE by version; a kind a version does not allow
// holds USRT__ACTION_NONE.
struct action_row_s {
  std::string_view keyword; // a literal: its data end in a null
  int kind;
};
// The versions are 0 to 2. take_version keeps reader_.version in this range, so take_type can
// index ACTION_KINDS with it directly.
constexpr int VERSIONS = 3;
constexpr int DEFAULT_VERSION = 2;
constexpr int ACTION_ROWS = 5;
// Version 0 accepts MACRO and QUILN, version 1 adds QJUN and USRT, and version 2 adds MENU_BUTTON.
// A TYPE QJUN line in a version 0 file meets a row whose kind is USRT__ACTION_NONE and is
// rejected.
constexpr action_row_s ACTION_KINDS[VERSIONS][ACTION_ROWS] = {
    {{"MACRO", USRT__ACTION_MACRO},
     {"QUILN", USRT__ACTION_QUILN},
     {"QJUN", USRT__ACTION_NONE},
     {"USRT", USRT__ACTION_NONE},
     {"MENU_BUTTON", USRT__ACTION_NONE}},
    {{"MACRO", USRT__ACTION_MACRO},
     {"QUILN", USRT__ACTION_QUILN},
     {"QJUN", USRT__ACTION_QJUN},
     {"USRT", USRT__ACTION_USRT},
     {"MENU_BUTTON", USRT__ACTION_NONE}},
    {{"MACRO", USRT__ACTION_MACRO},
     {"QUILN", USRT__ACTION_QUILN},
     {"QJUN", USRT__ACTION_QJUN},
     {"USRT", USRT__ACTION_USRT},
     {"MENU_BUTTON", USRT__ACTION_MENU_BUTTON}},
};

// Growth of the arrays. The counts live in 16-bit fields: a file that
// would need more stops with a message instead of wrapping them.
constexpr int COMPONENT_GROWTH = 4;
constexpr int ELEMENT_GROWTH = 32;
// The largest multiple of the growth that fits in an int16: 32767 / 4 * 4 = 32764 components, and
// 32767 / 32 * 32 = 32736 elements. Capacities therefore never pass what the 16-bit fields hold.
constexpr int MAX_COMPONENTS = INT16_MAX / COMPONENT_GROWTH * COMPONENT_GROWTH;
constexpr int MAX_ELEMENTS = INT16_MAX / ELEMENT_GROWTH * ELEMENT_GROWTH;

// Bounds of a message: each piece, and the whole.
constexpr std::size_t PIECE_LIMIT = 60;
constexpr std::size_t MESSAGE_LIMIT = 389;

// The size of the blocks the tool's texts are carved from.
constexpr std::size_t TEXT_BLOCK = 4096;

namespace text {
constexpr const char *LOADING = "Loading User Tools file";
constexpr const char *NO_TEXT = "No text supplied after keyword %s.";
constexpr const char *UNEXPECTED_KEYWORD = "Found an unexpected keyword \"%s\".";
constexpr const char *UNEXPECTED_KEYWORD_FOR = "Found an unexpected keyword \"%s\" for %s.";
constexpr const char *UNEXPECTED_VALUE = "Unexpected value \"%d\" for keyword %s.%s";
constexpr const char *ASSUMING_VERSION = "%sAssuming Version %d";
constexpr const char *GREATER_THAN_0 = "Expecting a value greater than 0";
constexpr const char *EXPECTING = "%sExpecting %s";
constexpr const char *OR_KEYWORD = "%sor %s";
constexpr const char *ONE_LIST = "Only one list component is allowed.";
constexpr const char *ICON_BITMAPS = "Bitmaps are only allowed on icon components.";
constexpr const char *NO_TOKEN = "Unexpected Error. No token found";
constexpr const char *TOO_MANY_COMPONENTS = "More than %d components in one file.";
constexpr const char *TOO_MANY_ELEMENTS = "More than %d elements in one component.";
constexpr const char *EXPAND_FAILED = "Expand Environment Variable Failed";
constexpr const char *EXPAND_AT = "%s %d %s %s";
constexpr const char *AT_LINE = "at Line";
constexpr const char *IN_FILE = "in File";
constexpr const char *SEPARATOR = " ";
} // namespace text

// Keeps at most limit characters and copies a shorter text whole, so user text quoted in messages
// stays bounded.
std::string cut(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

// A message of the reader: its format translated first, then filled.
std::string message(const char *format) { return nat110(format); }
// Measures the filled text with a null buffer first, formats into a string one character longer
// for the terminating null, then drops that null. A format that fills to nothing, or fails, gives
// an empty string.
template <typename... Args> std::string message(const char *format, Args... args) {
  const char *translated = nat110(format);
  const int length = std::snprintf(nullptr, 0, translated, args...);
  if (length <= 0)
    return {};
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), translated, args...);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// "Unexpected value" naming the value as a number when it reads as one,
// else as written.
std::string unexpected_value(std::string_view written, bool readable, int value, const char *keyword,
                             const char *tail) {
  // The value may not be a number, so the first %d of the translated format becomes %s and every
  // case is passed as text. VERSION 7 shows "7"; VERSION abc shows "abc", cut to 60 characters.
  std::string format = nat110(text::UNEXPECTED_VALUE);
  const std::size_t number = format.find("%d");
  if (number != std::string::npos)
    format.replace(number, 2, "%s");
  const std::string shown = readable ? std::to_string(value) : cut(written, PIECE_LIMIT);
  return kvui::format(format.c_str(), shown.c_str(), keyword, tail);
}

// Ends a keyword at whitespace or at '!', the comment mark, so "TITLE!note" yields the keyword
// TITLE. Unlike is_blank, it includes '!' and leaves out form feed.
bool is_delimiter(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '!' || c == '\n' || c == '\r'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\f' || c == '\n'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Returns the value up to its first blank. For "DISMISS ON", this gives DISMISS.
std::string_view first_word(std::string_view value) {
  std::size_t end = 0;
  while (end < value.size() && !is_blank(value[end]))
    ++end;
  return value.substr(0, end);
}

// A whole value as an int: an optional sign and digits, nothing else, and
// within the range of an int.
bool read_int(std::string_view text, int *value) {
  // from_chars takes a leading '-' but not '+', so one '+' is dropped here and a second is
  // refused. "+7" gives 7 and "-3" gives -3. "++3", "3x", an empty value and a value beyond the
  // int range all give false.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  if (text.empty() || text.front() == '+')
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads one file into tool_: parse pulls lines, splits each into keyword and value, and fires the
// row that its state accepts. The handlers fill the component at tool_->component_count and its
// element at element_count. The tool's arrays are grown and filled as given, never reset.
class parser_t {
public:
  parser_t(CFI_text_file_s *file, const char *file_name, USRT__tool_s *tool) : file_(file), tool_(tool) {
    reader_.file_name = file_name;
    reader_.line_number = 0;
    // A file whose VERSION line is empty keeps this version 2.
    reader_.version = DEFAULT_VERSION;
    reader_.result = 0;
  }

  // Returns 0; USRT_ERR_SYNTAX once any syntax error was shown, even if version 0 reading went on
  // after it; or a negated file-library code. finish runs only when the end of the file is
  // reached.
  int parse() {
    for (;;) {
      const int status = next_line();
      if (status == CFI_END_OF_FILE)
        break;
      if (status != 0)
        return status;
      if (!split_line()) {
        USRT__syntax_error(&reader_, message(text::NO_TOKEN).c_str());
        return reader_.result;
      }
      if (!take_line())
        return reader_.result;
    }
    finish();
    return reader_.result;
  }

private:
  CFI_text_file_s *file_;
  USRT__tool_s *tool_;
  USRT__reader_s reader_{};
  // Indexes ROWS_OF_STATE and moves only after a row's handler returns true.
  int state_ = START;
  // icons_ counts ICONS components and bitmap_lines_ counts every BITMAP line, rejected ones
  // included. last_width_ is the latest COLUMNS or SIZE of any component, and icons_only_ stays
  // true until a BUTTONS or LIST. finish combines all four.
  int icons_ = 0;
  int bitmap_lines_ = 0;
  int last_width_ = 0;
  bool icons_only_ = true;
  // The tool's texts are carved from blocks of its area: the area frees
  // them with the tool, and a text costs no allocation of its own.
  char *pool_ = nullptr;
  std::size_t pool_left_ = 0;

  // Bump allocation: a text that does not fit, and needs at most half a block with its null,
  // starts a new 4096-byte block, and the old block's rest goes unused. With 100 bytes left, a
  // 300-character text (301 bytes) takes a new block. A 3000-character text gets its own
  // allocation, and the current block stays for later short texts.
  char *copy_text(std::string_view value) {
    const std::size_t size = value.size() + 1;
    if (size > pool_left_) {
      if (size > TEXT_BLOCK / 2)
        return USRT__copy_text(tool_, value); // a long text has a block of its own
      pool_ = static_cast<char *>(SM_alloc_in_area(tool_->area, TEXT_BLOCK));
      if (pool_ == nullptr)
        ERROR_raise(USRT_ERR_INTERNAL);
      pool_left_ = TEXT_BLOCK;
    }
    char *copy = pool_;
    std::memcpy(copy, value.data(), value.size());
    copy[value.size()] = '\0';
    pool_ += size;
    pool_left_ -= size;
    return copy;
  }

  // The next line that is neither too short, blank nor a comment: 0, the
  // end of the file, or a negated file-library code.
  int next_line() {
    for (;;) {
      std::string why;
      const int status = CFI_read_text_line(file_, &reader_.line, &why);
      if (status == CFI_END_OF_FILE)
        return status;
      // Counted before any check, so skipped lines and failed reads still advance the number shown
      // in messages.
      ++reader_.line_number;
      if (status != 0) {
        ERROR_lprintf("*USRT: %s\n", why.c_str());
        return -status;
      }
      const std::string_view content = trim(reader_.line);
      // Lines shorter than two characters are skipped even when they hold text. So are blank lines
      // and lines whose first non-blank character is '!'.
      if (reader_.line.size() < 2 || content.empty() || content.front() == '!')
        continue;
      return 0;
    }
  }

  // "  NAME  Open file ! note" gives the keyword NAME and the value "Open file". The value stops
  // at the first '!' or newline and is trimmed. Returns true when a keyword was found.
  bool split_line() {
    std::string_view rest = reader_.line;
    while (!rest.empty() && is_blank(rest.front()))
      rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !is_delimiter(rest[end]))
      ++end;
    reader_.keyword = rest.substr(0, end);
    rest.remove_prefix(end);
    std::size_t value_end = 0;
    while (value_end < rest.size() && rest[value_end] != '!' && rest[value_end] != '\n')
      ++value_end;
    reader_.value = trim(rest.substr(0, value_end));
    return !reader_.keyword.empty();
  }

  // Fires the row of the line's keyword: false when the reading ends.
  bool take_line() {
    // Only the current state's rows are tried, in table order, and the first whose keyword equals
    // the line's keyword fires.
    const state_rows_s &of = ROWS_OF_STATE[static_cast<std::size_t>(state_)];
    for (int i = 0; i < of.count; ++i) {
      const row_s &row = *of.rows[static_cast<std::size_t>(i)];
      if (reader_.keyword != row.keyword)
        continue;
      if (!run(row))
        return false;
      // A handler that returns true moves the state even after reporting an error, as happens for
      // TYPE, COLUMNS and SIZE in version 0 files.
      state_ = next_state(row);
      return true;
    }
    std::string shown = cut(reader_.keyword, PIECE_LIMIT);
    // In state NAME, a LABEL line reports: Found an unexpected keyword "LABEL". Expecting BITMAP
    // or TYPE (formats shown untranslated).
    fail_with_alternatives(message(text::UNEXPECTED_KEYWORD, shown.c_str()), rows_of_state());
    return false;
  }

  int next_state(const row_s &row) const {
    if (row.handler == handler_t::icons || row.handler == handler_t::buttons)
      return COMPONENT;
    // A version 0 list goes from OLD_LIST to LABEL or NAME directly. In later versions, WIDTH is
    // the only path to NAME, so a list needs a SIZE line first.
    if (row.handler == handler_t::list)
      return reader_.version == 0 ? OLD_LIST : SIZED_LIST;
    return row.token;
  }

  std::vector<const char *> rows_of_state() const {
    std::vector<const char *> keywords;
    const state_rows_s &of = ROWS_OF_STATE[static_cast<std::size_t>(state_)];
    for (int i = 0; i < of.count; ++i)
      keywords.push_back(of.rows[static_cast<std::size_t>(i)]->keyword.data());
    return keywords;
  }

  // Each alternative is cut to 60 characters and the whole text to 389 before the dialog. Every
  // call records a syntax error in reader_.result.
  void fail_with_alternatives(std::string text, const std::vector<const char *> &alternatives) {
    for (std::size_t i = 0; i < alternatives.size(); ++i)
      text += cut(message(i == 0 ? text::EXPECTING : text::OR_KEYWORD, text::SEPARATOR, alternatives[i]),
                  PIECE_LIMIT);
    USRT__syntax_error(&reader_, cut(text, MESSAGE_LIMIT).c_str());
  }

  // Shows the syntax dialog and sets reader_.result. The handler's return value decides whether
  // the reading stops.
  void error(const std::string &text) { USRT__syntax_error(&reader_, cut(text, MESSAGE_LIMIT).c_str()); }

  bool no_text(const char *keyword) {
    error(message(text::NO_TEXT, keyword));
    return false;
  }

  // Whether an error in a TYPE, COLUMNS or SIZE value lets the reading go on.
  bool goes_on() const { return reader_.version == 0; }

  // Returns false to stop the reading. Handlers that write through current() run only in states
  // reached after ICONS, BUTTONS or LIST, so a component exists by then.
  bool run(const row_s &row) {
    switch (row.handler) {
    case handler_t::title:
      tool_->title = reader_.value.empty() ? nullptr : copy_text(reader_.value);
      return true;
    case handler_t::version:
      take_version();
      return true;
    case handler_t::option:
      return take_option();
    case handler_t::icons:
      ++icons_;
      return new_component(USRT__ICONS);
    case handler_t::buttons:
      icons_only_ = false;
      return new_component(USRT__BUTTONS);
    case handler_t::list:
      icons_only_ = false;
      // The check relies on list_component staying negative until a list component is made.
      if (tool_->list_component >= 0) {
        error(message(text::ONE_LIST));
        return false;
      }
      if (!new_component(USRT__LIST))
        return false;
      // new_component has already moved component_count to the new component, so this stores the
      // list's index.
      tool_->list_component = tool_->component_count;
      return true;
    case handler_t::label:
      current()->label = reader_.value.empty() ? nullptr : copy_text(reader_.value);
      return true;
    case handler_t::width:
      return take_width(row.keyword.data());
    case handler_t::name:
      return take_name();
    case handler_t::bitmap:
      take_bitmap();
      return true;
    case handler_t::type:
      return take_type();
    case handler_t::action:
      return take_action();
    }
    return false;
  }

  // During reading, component_count holds the index of the component being read, not a count.
  // USRT__load_tool_file turns it into a count afterwards.
  USRT__component_s *current() const { return &tool_->components[tool_->component_count]; }

  // An empty value reports the error but keeps the version already held, 2 from the constructor.
  // An unreadable or out-of-range value, such as 5, reports the error and sets 2. In both cases
  // the reading goes on, but the result is now a syntax error.
  void take_version() {
    const std::string assuming = message(text::ASSUMING_VERSION, text::SEPARATOR, DEFAULT_VERSION);
    int version = 0;
    if (reader_.value.empty()) {
      error(message(text::NO_TEXT, "VERSION") + assuming);
    } else if (const bool readable = read_int(reader_.value, &version); !readable || version < 0 ||
                                                                         version >= VERSIONS) {
      error(unexpected_value(reader_.value, readable, version, "VERSION", "") + assuming);
      reader_.version = DEFAULT_VERSION;
    } else {
      reader_.version = version;
    }
  }

  // TOOLBAR only sets the flag, and any words after it are ignored. DISMISS needs ON or OFF as its
  // next word, so "DISMISS ON extra" is accepted.
  bool take_option() {
    if (reader_.value.empty())
      return no_text("OPTION");
    const std::string_view word = first_word(reader_.value);
    if (word == "TOOLBAR") {
      tool_->toolbar_option = true;
      return true;
    }
    if (word != "DISMISS") {
      const std::string shown = cut(word, PIECE_LIMIT);
      fail_with_alternatives(message(text::UNEXPECTED_KEYWORD_FOR, shown.c_str(), "OPTION"), {"DISMISS", "TOOLBAR"});
      return false;
    }
    const std::string_view setting = first_word(trim(reader_.value.substr(word.size())));
    if (setting == "OFF" || setting == "ON") {
      tool_->dismiss_option = setting == "ON" ? USRT__DISMISS_ON : USRT__DISMISS_OFF;
      return true;
    }
    // A bad setting after an earlier OPTION set one leaves that in place.
    if (tool_->dismiss_option != USRT__DISMISS_UNSET)
      return true;
    if (setting.empty())
      return no_text("DISMISS");
    const std::string shown = cut(setting, PIECE_LIMIT);
    fail_with_alternatives(message(text::UNEXPECTED_KEYWORD_FOR, shown.c_str(), "DISMISS"), {"OFF", "ON"});
    return false;
  }

  // Grows the array four entries at a time and zeroes the new ones: with 4 allocated, index 4
  // grows it to 8. The new component is reset, linked back to its tool, and given value -1,
  // meaning no entry is chosen.
  bool new_component(int kind) {
    const int index = tool_->component_count + 1;
    // Checked before any growth, so the index stays at most 32763 and the allocation at most
    // 32764.
    if (index >= MAX_COMPONENTS) {
      error(message(text::TOO_MANY_COMPONENTS, MAX_COMPONENTS));
      return false;
    }
    if (index >= tool_->components_allocated) {
      const int allocated = tool_->components_allocated + COMPONENT_GROWTH;
      auto *grown = static_cast<USRT__component_s *>(SM_realloc_in_area(
          tool_->area, tool_->components, static_cast<std::size_t>(allocated) * sizeof(USRT__component_s)));
      if (grown == nullptr)
        ERROR_raise(USRT_ERR_INTERNAL);
      std::memset(grown + tool_->components_allocated, 0,
                  static_cast<std::size_t>(COMPONENT_GROWTH) * sizeof(USRT__component_s));
      tool_->components = grown;
      tool_->components_allocated = static_cast<std::int16_t>(allocated);
    }
    tool_->component_count = static_cast<std::int16_t>(index);
    USRT__component_s *component = current();
    *component = USRT__component_s{};
    component->tool = tool_;
    component->kind = kind;
    component->value = -1;
    return true;
  }

  // The width must be a whole number above 0. COLUMNS 0, COLUMNS -2 and COLUMNS wide all report a
  // syntax error. The error stops the reading except in version 0 files, where the component keeps
  // its earlier width.
  bool take_width(const char *keyword) {
    int width = 0;
    if (reader_.value.empty()) {
      error(message(text::NO_TEXT, keyword));
      return goes_on();
    }
    const bool readable = read_int(reader_.value, &width);
    if (!readable || width <= 0) {
      error(unexpected_value(reader_.value, readable, width, keyword, text::SEPARATOR) +
            message(text::GREATER_THAN_0));
      return goes_on();
    }
    current()->width = width;
    last_width_ = width;
    return true;
  }

  template <typename T> T *grow(T *array, int capacity, int grown_capacity) {
    auto *grown = static_cast<T *>(
        SM_realloc_in_area(tool_->area, array, static_cast<std::size_t>(grown_capacity) * sizeof(T)));
    if (grown == nullptr)
      ERROR_raise(USRT_ERR_INTERNAL);
    std::memset(static_cast<void *>(grown + capacity), 0,
                static_cast<std::size_t>(grown_capacity - capacity) * sizeof(T));
    return grown;
  }

  // The element goes at element_count, which only take_action advances. The BITMAP, TYPE and
  // ACTION lines that follow therefore write to the same slot.
  bool take_name() {
    if (reader_.value.empty())
      return no_text("NAME");
    USRT__component_s *component = current();
    const int index = component->element_count;
    if (index >= MAX_ELEMENTS) {
      error(message(text::TOO_MANY_ELEMENTS, MAX_ELEMENTS));
      return false;
    }
    if (index >= component->capacity) {
      // The arrays double (from 32 entries), so that a long component is
      // not copied again for every 32 elements.
      const int capacity = component->capacity;
      // Growth goes 32, 64, 128 and so on up to 16384; then min(32768, 32736) gives 32736. The
      // index check above keeps the index below the capacity.
      const int grown = std::min(std::max(ELEMENT_GROWTH, 2 * capacity), MAX_ELEMENTS);
      component->element_labels = grow(component->element_labels, capacity, grown);
      component->element_bitmaps = grow(component->element_bitmaps, capacity, grown);
      component->element_actions = grow(component->element_actions, capacity, grown);
      component->element_kinds = grow(component->element_kinds, capacity, grown);
      // New kinds are set to USRT__ACTION_NONE explicitly, whatever value that constant has,
      // instead of being left as zeroed memory.
      for (int i = capacity; i < grown; ++i)
        component->element_kinds[i] = USRT__ACTION_NONE;
      component->capacity = static_cast<std::int16_t>(grown);
    }
    // An element left incomplete before this one is overwritten.
    component->element_labels[index] = copy_text(reader_.value);
    component->element_bitmaps[index] = nullptr;
    component->element_actions[index] = nullptr;
    component->element_kinds[index] = USRT__ACTION_NONE;
    return true;
  }

  // The line is counted before the check, so a rejected bitmap still counts against the toolbar
  // layout in finish. A bitmap on a BUTTONS or LIST component is reported but the reading goes on.
  // An empty value leaves the bitmap null.
  void take_bitmap() {
    ++bitmap_lines_;
    USRT__component_s *component = current();
    if (component->kind != USRT__ICONS) {
      error(message(text::ICON_BITMAPS));
      return;
    }
    if (!reader_.value.empty())
      component->element_bitmaps[component->element_count] = normalised_copy(reader_.value);
  }

  bool take_type() {
    const std::string_view word = first_word(reader_.value);
    if (word.empty()) {
      error(message(text::NO_TEXT, "TYPE"));
      return goes_on();
    }
    // take_version keeps reader_.version within 0 to 2, so this row always exists.
    const action_row_s *rows = ACTION_KINDS[reader_.version];
    for (int i = 0; i < ACTION_ROWS; ++i) {
      if (word == rows[i].keyword && rows[i].kind != USRT__ACTION_NONE) {
        USRT__component_s *component = current();
        component->element_kinds[component->element_count] = rows[i].kind;
        return true;
      }
    }
    // Lists only the kinds this version allows, for example MACRO and QUILN for version 0.
    std::vector<const char *> allowed;
    for (int i = 0; i < ACTION_ROWS; ++i)
      if (rows[i].kind != USRT__ACTION_NONE)
        allowed.push_back(rows[i].keyword.data());
    const std::string shown = cut(word, PIECE_LIMIT);
    fail_with_alternatives(message(text::UNEXPECTED_KEYWORD_FOR, shown.c_str(), "TYPE"), allowed);
    return goes_on();
  }

  // Completes the element. Only here does element_count grow, so an element counts only once it
  // has its ACTION.
  bool take_action() {
    if (reader_.value.empty())
      return no_text("ACTION");
    USRT__component_s *component = current();
    component->element_actions[component->element_count] = normalised_copy(reader_.value);
    ++component->element_count;
    return true;
  }

  // A BITMAP or ACTION text with its separators and environment names
  // made good; as written (separators changed) when that fails.
  char *normalised_copy(std::string_view value) {
    // Most paths hold neither a '\' nor a variable: they are kept as written.
    if (value.find('\\') == std::string_view::npos && value.find('$') == std::string_view::npos &&
        value.size() < static_cast<std::size_t>(USRT__MAX_FILE_NAME))
      return copy_text(value);
    // USRT__normalise_path works on this copy in place. On failure, the dialog is shown without
    // setting a syntax error, and the copy as the call left it is kept.
    std::string path(value);
    if (!USRT__normalise_path(&path)) {
      USRT__error_dialog("", {nat110(text::EXPAND_FAILED),
                              message(text::EXPAND_AT, nat110(text::AT_LINE), reader_.line_number,
                                      nat110(text::IN_FILE), reader_.file_name)});
    }
    return copy_text(path);
  }

  // The tool gets the toolbar style only when all of these hold: version 2, OPTION TOOLBAR,
  // exactly one ICONS component, no BUTTONS or LIST, and no more BITMAP lines than the last width.
  // One ICONS component with COLUMNS 6 and 4 BITMAP lines qualifies; with 7 lines it does not.
  void finish() {
    tool_->toolbar_style = bitmap_lines_ <= last_width_ && reader_.version == 2 && tool_->toolbar_option &&
                           icons_ == 1 && icons_only_;
  }
};

} // namespace

// Shows four lines: the line number, the file name, a blank line and the text; a null file name or
// text shows as empty. Each call marks the read as USRT_ERR_SYNTAX.
void USRT__syntax_error(USRT__reader_s *reader, const char *text) {
  USRT__error_dialog(nat110("User Tools Syntax Error"),
                     {message("Syntax error at line %d in file", reader->line_number),
                      reader->file_name != nullptr ? reader->file_name : "", "", text != nullptr ? text : ""});
  reader->result = USRT_ERR_SYNTAX;
}

int USRT__parse_tool_file(CFI_text_file_s *file, const char *file_name, USRT__tool_s *tool) {
  parser_t parser(file, file_name, tool);
  return parser.parse();
}

int USRT__read_tool_file(const char *file, USRT__tool_s *tool) {
  // Refuses names longer than USRT__MAX_FILE_NAME characters before any file access.
  if (std::strlen(file) >= static_cast<std::size_t>(USRT__MAX_FILE_NAME) + 1)
    return USRT_ERR_FILENAME_TOO_LONG;
  // Lines of any length are read whole.
  const CFI_text_limits_s limits{CFI_TEXT_SIZE_MAX, CFI_TEXT_SIZE_MAX};
  CFI_text_file_s *opened = nullptr;
  std::string why;
  // The name is tried as given first. Only when that fails is it joined to the default tool
  // directory, and then the joined path becomes the name used in messages.
  int status = CFI_open_text_file(file, limits, &opened, &why);
  std::string name = file;
  if (status != 0) {
    char directory[257] = {};
    char joined[FM_MAX_SPEC + 1] = {};
    if (CD_ask_default_dir(USRT__TOOL_DIRECTORY_KIND, directory) == 0 &&
        fm1860(directory, file, joined, sizeof joined) == FM_OK) {
      std::string second_why;
      const int second = CFI_open_text_file(joined, limits, &opened, &second_why);
      if (second == 0) {
        status = 0;
        name = joined;
      }
    }
  }
  // Both attempts failed. The log shows why the name as given failed. The result is
  // USRT__FILE_MISSING when that name does not exist, else the negated status of the first open.
  if (status != 0) {
    ERROR_lprintf("*USRT: %s\n", why.c_str());
    return CFI_ask_file_exist(file) == CFI_FILE_MISSING ? USRT__FILE_MISSING : -status;
  }
  const CFI_text_file_t closer(opened);
  return USRT__parse_tool_file(opened, name.c_str(), tool);
}

int USRT__load_tool_file(USRT__tool_s *tool, const char *file, bool *syntax_error) {
  // The status message and working indicator are cleared on both the normal and the exception
  // path, and the exception from the read is passed on.
  kvUIupdateMessage(UI_STATUS_AREA, nat110(text::LOADING));
  MT_set_working_indicator(true);
  int code = 0;
  try {
    code = USRT__read_tool_file(file, tool);
  } catch (...) {
    MT_set_working_indicator(false);
    kvUIupdateMessage(UI_STATUS_AREA, "");
    throw;
  }
  MT_set_working_indicator(false);
  kvUIupdateMessage(UI_STATUS_AREA, "");
  // A syntax error is not a failure here. The flag is raised and never cleared in this function,
  // and the components read up to the error are kept.
  if (code == USRT_ERR_SYNTAX) {
    if (syntax_error != nullptr)
      *syntax_error = true;
    code = 0;
  }
  if (code != 0)
    return code;
  // component_count still holds the last index, and this turns it into a count, dropping the last
  // component when it has no elements. Indices 0 to 2 with an empty component 2 give 2, a filled
  // component 2 gives 3, and -1 (no component) gives 0. Only the last component is ever dropped
  // this way.
  const int last = tool->component_count;
  if (last >= 0 && tool->components[last].element_count == 0)
    tool->component_count = static_cast<std::int16_t>(last);
  else
    tool->component_count = static_cast<std::int16_t>(last + 1);
  // A list that was the dropped last component is forgotten.
  if (tool->list_component >= tool->component_count)
    tool->list_component = -1;
  // A file that leaves no usable component is refused.
  return tool->component_count == 0 ? USRT_ERR_INSUFFICIENT_DATA : 0;
}
