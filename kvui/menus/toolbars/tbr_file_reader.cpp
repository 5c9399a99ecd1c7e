// The reader of toolbar files: a state machine over keyword lines, whose
// table says which keyword may follow which, with a nested read for each
// dropdown's sub-toolbar.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "kvui/base/reports.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>

using namespace kvui::toolbars;

namespace {

// Tokens of the keywords; a reader's state is the token last accepted.
enum token_t : int {
  // START is both the state before the first line and match's answer for "no keyword allowed
  // here". KEYWORDS[START] is empty and a split line's word never is, so no line can match START.
  START = 0,
  TITLE = 1,
  VERSION,
  BUTTON,
  LABEL,
  BITMAP,
  ACTION,
  SEPARATOR,
  DOCK,
  RELOAD,
  HIDE,
  EDIT,
  COMBOBOX,
  ON,
  OFF,
  BEGIN_DROPDOWN,
  END_DROPDOWN,
  COLUMN_DROPDOWN,
  AS_POPUP_MENU,
  OPTIONMENU,
  // TOKEN_COUNT sizes KEYWORDS and ROWS, so a new token goes before it and needs a keyword string
  // at the same position.
  TOKEN_COUNT
};

// This array is indexed by token, so its order must mirror token_t exactly; a shifted entry would
// make every later keyword match the wrong token.
constexpr std::array<const char *, TOKEN_COUNT> KEYWORDS = {
    "",      "TITLE",    "VERSION", "BUTTON", "LABEL", "BITMAP",         "ACTION",       "SEPARATOR",
    "DOCK",  "RELOAD",   "HIDE",    "EDIT",   "COMBOBOX", "ON",          "OFF",          "BEGIN_DROPDOWN",
    "END_DROPDOWN", "COLUMN_DROPDOWN", "AS_POPUP_MENU", "OPTIONMENU"};

struct transition_s {
  token_t state;
  token_t keyword;
};

// Which keyword may follow which, tried in this order.
constexpr transition_s TRANSITIONS[] = {
    {START, TITLE},
    {TITLE, VERSION},
    {VERSION, DOCK}, {VERSION, RELOAD}, {VERSION, BUTTON}, {VERSION, EDIT}, {VERSION, COMBOBOX},
    {VERSION, BEGIN_DROPDOWN}, {VERSION, OPTIONMENU},
    {DOCK, RELOAD}, {DOCK, BUTTON}, {DOCK, EDIT}, {DOCK, COMBOBOX}, {DOCK, BEGIN_DROPDOWN}, {DOCK, OPTIONMENU},
    {RELOAD, BUTTON}, {RELOAD, EDIT}, {RELOAD, COMBOBOX}, {RELOAD, BEGIN_DROPDOWN}, {RELOAD, OPTIONMENU},
    {BUTTON, BUTTON}, {BUTTON, LABEL}, {BUTTON, BITMAP}, {BUTTON, HIDE}, {BUTTON, ON}, {BUTTON, OFF},
    {BUTTON, SEPARATOR}, {BUTTON, EDIT}, {BUTTON, COMBOBOX}, {BUTTON, BEGIN_DROPDOWN}, {BUTTON, END_DROPDOWN},
    {BUTTON, OPTIONMENU},
    {LABEL, ACTION}, {LABEL, BITMAP}, {LABEL, HIDE}, {LABEL, BUTTON}, {LABEL, SEPARATOR}, {LABEL, EDIT},
    {LABEL, COMBOBOX}, {LABEL, ON}, {LABEL, OFF}, {LABEL, BEGIN_DROPDOWN}, {LABEL, END_DROPDOWN},
    {LABEL, OPTIONMENU}, {LABEL, COLUMN_DROPDOWN}, {LABEL, AS_POPUP_MENU},
    {BITMAP, HIDE}, {BITMAP, ACTION}, {BITMAP, ON}, {BITMAP, OFF}, {BITMAP, BUTTON}, {BITMAP, SEPARATOR},
    {BITMAP, EDIT}, {BITMAP, COMBOBOX}, {BITMAP, BEGIN_DROPDOWN}, {BITMAP, END_DROPDOWN}, {BITMAP, OPTIONMENU},
    {ACTION, BITMAP}, {ACTION, BUTTON}, {ACTION, SEPARATOR}, {ACTION, EDIT}, {ACTION, HIDE}, {ACTION, COMBOBOX},
    {ACTION, BEGIN_DROPDOWN}, {ACTION, END_DROPDOWN}, {ACTION, OPTIONMENU},
    {SEPARATOR, SEPARATOR}, {SEPARATOR, HIDE}, {SEPARATOR, BUTTON}, {SEPARATOR, EDIT}, {SEPARATOR, COMBOBOX},
    {SEPARATOR, BEGIN_DROPDOWN}, {SEPARATOR, END_DROPDOWN}, {SEPARATOR, OPTIONMENU},
    {HIDE, BUTTON}, {HIDE, SEPARATOR}, {HIDE, EDIT}, {HIDE, COMBOBOX}, {HIDE, ON}, {HIDE, OFF},
    {HIDE, BEGIN_DROPDOWN}, {HIDE, END_DROPDOWN}, {HIDE, OPTIONMENU},
    {EDIT, HIDE}, {EDIT, SEPARATOR}, {EDIT, BUTTON}, {EDIT, EDIT}, {EDIT, COMBOBOX}, {EDIT, BEGIN_DROPDOWN},
    {EDIT, END_DROPDOWN}, {EDIT, OPTIONMENU},
    {COMBOBOX, COMBOBOX}, {COMBOBOX, HIDE}, {COMBOBOX, SEPARATOR}, {COMBOBOX, BUTTON}, {COMBOBOX, EDIT},
    {COMBOBOX, BEGIN_DROPDOWN}, {COMBOBOX, END_DROPDOWN}, {COMBOBOX, OPTIONMENU},
    {ON, ON}, {ON, OFF}, {ON, BUTTON}, {ON, EDIT}, {ON, COMBOBOX}, {ON, SEPARATOR}, {ON, BEGIN_DROPDOWN},
    {ON, END_DROPDOWN}, {ON, OPTIONMENU},
    {OFF, ON}, {OFF, OFF}, {OFF, BUTTON}, {OFF, EDIT}, {OFF, COMBOBOX}, {OFF, SEPARATOR}, {OFF, BEGIN_DROPDOWN},
    {OFF, END_DROPDOWN}, {OFF, OPTIONMENU},
    {BEGIN_DROPDOWN, SEPARATOR}, {BEGIN_DROPDOWN, LABEL}, {BEGIN_DROPDOWN, BITMAP}, {BEGIN_DROPDOWN, BUTTON},
    {BEGIN_DROPDOWN, EDIT}, {BEGIN_DROPDOWN, COMBOBOX}, {BEGIN_DROPDOWN, BEGIN_DROPDOWN},
    {BEGIN_DROPDOWN, COLUMN_DROPDOWN}, {BEGIN_DROPDOWN, AS_POPUP_MENU}, {BEGIN_DROPDOWN, OPTIONMENU},
    {END_DROPDOWN, SEPARATOR}, {END_DROPDOWN, BUTTON}, {END_DROPDOWN, EDIT}, {END_DROPDOWN, COMBOBOX},
    {END_DROPDOWN, BEGIN_DROPDOWN}, {END_DROPDOWN, END_DROPDOWN}, {END_DROPDOWN, HIDE},
    {END_DROPDOWN, OPTIONMENU},
    {COLUMN_DROPDOWN, SEPARATOR}, {COLUMN_DROPDOWN, LABEL}, {COLUMN_DROPDOWN, BITMAP}, {COLUMN_DROPDOWN, HIDE},
    {COLUMN_DROPDOWN, BUTTON}, {COLUMN_DROPDOWN, EDIT}, {COLUMN_DROPDOWN, COMBOBOX},
    {COLUMN_DROPDOWN, BEGIN_DROPDOWN}, {COLUMN_DROPDOWN, AS_POPUP_MENU}, {COLUMN_DROPDOWN, OPTIONMENU},
    {AS_POPUP_MENU, SEPARATOR}, {AS_POPUP_MENU, LABEL}, {AS_POPUP_MENU, BITMAP}, {AS_POPUP_MENU, HIDE},
    {AS_POPUP_MENU, BUTTON}, {AS_POPUP_MENU, EDIT}, {AS_POPUP_MENU, COMBOBOX}, {AS_POPUP_MENU, BEGIN_DROPDOWN},
    {AS_POPUP_MENU, COLUMN_DROPDOWN}, {AS_POPUP_MENU, OPTIONMENU},
    {OPTIONMENU, OPTIONMENU}, {OPTIONMENU, HIDE}, {OPTIONMENU, SEPARATOR}, {OPTIONMENU, BUTTON},
    {OPTIONMENU, EDIT}, {OPTIONMENU, COMBOBOX}, {OPTIONMENU, BEGIN_DROPDOWN}, {OPTIONMENU, END_DROPDOWN},
};
// This catches rows added or lost by accident; a deliberate change to the grammar must update the
// count as well.
static_assert(std::size(TRANSITIONS) == 163);

// The rows of each state, in table order.
struct state_rows_s {
  // One slot per token is enough as long as no state lists the same follower twice. LABEL has the
  // most followers, with fourteen.
  std::array<token_t, TOKEN_COUNT> keywords{};
  int count = 0;
};
// Built at compile time, grouping TRANSITIONS by state while keeping table order. That order
// decides which row match tries first and the order in which unexpected lists "Expecting ... or
// ...".
constexpr std::array<state_rows_s, TOKEN_COUNT> rows_by_state() {
  std::array<state_rows_s, TOKEN_COUNT> rows{};
  for (const transition_s &row : TRANSITIONS)
    rows[row.state].keywords[rows[row.state].count++] = row.keyword;
  return rows;
}
constexpr std::array<state_rows_s, TOKEN_COUNT> ROWS = rows_by_state();

struct dock_name_s {
  const char *name;
  int side;
};
// A DOCK value is compared whole and with case. A name outside this list leaves the toolbar at
// TBR__DOCK_NO without TBR__FLAG_DOCK_GIVEN.
constexpr dock_name_s DOCK_NAMES[] = {{"NO", TBR__DOCK_NO},
                                      {"TOP", TBR__DOCK_TOP},
                                      {"LEFT", TBR__DOCK_LEFT},
                                      {"RIGHT", TBR__DOCK_RIGHT},
                                      {"BOTTOM", TBR__DOCK_BOTTOM}};

// VERSION accepts FIRST_VERSION through LAST_VERSION inclusive. Any other value fails the read,
// and the message names LAST_VERSION as the assumed one.
constexpr int FIRST_VERSION = 160;
constexpr int LAST_VERSION = 170;
// The nested block of an outermost dropdown has depth 1, and a BEGIN_DROPDOWN that would open
// depth 17 fails with TOO_DEEP. That message spells out the limit, so its text must change
// together with this value.
constexpr int MAX_DROPDOWN_DEPTH = 16;
// unexpected cuts each "Expecting" or "or" part to MESSAGE_PART_LIMIT characters and the whole
// message to MESSAGE_LIMIT.
constexpr std::size_t MESSAGE_LIMIT = 266;
constexpr std::size_t MESSAGE_PART_LIMIT = 60;
constexpr int SWITCH_LIST_GROWTH = 6;
// This is the buffer size for ENV_expand_name; the expanded result must also be shorter than
// TBR__MAX_PATH to be used.
constexpr std::size_t EXPANDED_NAME_SIZE = 4096;
// This is the only BITMAP modifier with an effect; any other text after "BITMAP/" is accepted and
// ignored.
constexpr const char *FIXED_WIDTH_MODIFIER = "FIXED_WIDTH";
constexpr const char *BROKEN_IMAGE = "broken_image";
constexpr const char *BLANK_BITMAP = "blank";

constexpr const char *NO_TEXT = "No text supplied after keyword %s.";
constexpr const char *UNEXPECTED_KEYWORD = "Found an unexpected keyword \"%.60s\".";
constexpr const char *ASSUMING_VERSION = "%sAssuming Version %d";
constexpr const char *UNEXPECTED_VALUE = "Unexpected value \"%d\" for keyword %s.%s";
constexpr const char *EXPECTING = "%sExpecting %s";
constexpr const char *OR_KEYWORD = "%sor %s";
constexpr const char *LINE_TOO_LONG = "Line longer than 135 characters.";
constexpr const char *TOO_DEEP = "Dropdowns nest more than 16 deep.";
constexpr const char *TOO_MANY_ITEMS = "More than %d items in one toolbar file.";
constexpr const char *TOO_MANY_TOOLBARS = "More than %d toolbars would be loaded.";
constexpr const char *UNKNOWN_EDIT_TEXT = "Edit control <%.60s> is unknown.";
constexpr const char *NO_CURRENT_ITEM = "Keyword %s has no item to act on.";

// Separators end a line's first word. '!' is one of them, so "BUTTON!note" gives the word BUTTON
// and no value.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '!' || c == '\n' || c == '\r'; }
// Blanks are what trim removes. '\f' counts as a blank but does not end a word, while '\n' and '!'
// end a word but are not trimmed.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\f'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// from_chars rejects a leading '+', so it is skipped first. Trailing text is ignored ("165x" reads
// as 165), and on failure *value keeps what it held.
bool read_int(std::string_view text, int *value) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end != text.data();
}

// A keyword line: its first word and its value (up to a '!').
struct line_s {
  std::string_view word;
  std::string_view value;
  std::string_view modifier; // after '/' of BITMAP/...
};

// Text past an embedded NUL is dropped. Blank lines, one-character lines and lines whose first
// non-blank is '!' return false, and the caller skips them without changing state.
bool split_line(std::string_view text, line_s *line) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    text = text.substr(0, nul);
  const std::string_view content = trim(text);
  if (text.size() <= 1 || content.empty() || content.front() == '!')
    return false;
  std::size_t end = 0;
  while (end < content.size() && !is_separator(content[end]))
    ++end;
  line->word = content.substr(0, end);
  std::string_view rest = content.substr(end);
  // Everything after the first '!' is a comment: "  BUTTON  Save ! tip" gives the word "BUTTON"
  // and the value "Save".
  rest = rest.substr(0, rest.find('!'));
  line->value = trim(rest);
  // The caller reuses one line_s for every line, and match sets modifier only for "BITMAP/...", so
  // an old modifier must not carry over.
  line->modifier = {};
  return !line->word.empty();
}

// The result of a block of lines.
enum class outcome_t { end_of_file, end_dropdown, failed };

// One reader serves a whole file, including every nested dropdown block, so the item count, the
// toolbar count and the error result are shared across all levels.
class reader_t {
public:
  // `room`: how many toolbars the manager's list can still take for this
  // file (its own and its dropdowns' bars).
  reader_t(CFI_text_file_s *file, const char *path, int load_kind, int room)
      : file_(file), path_(path), load_kind_(load_kind), room_(room) {
    // reader_.file_name points into path_, so the reader state is valid only while this reader
    // lives.
    reader_.file_name = path_.c_str();
    // Manual loads stamp each item with the file's directory. "a/b/x.tbr" gives "a/b" and a bare
    // "x.tbr" gives "."; "/x.tbr" gives an empty string, which new_item then does not copy.
    if (load_kind == TBR__LOAD_MANUAL) {
      const std::size_t slash = path_.find_last_of('/');
      directory_ = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
    }
  }

  // Returns 0 or an error code. The definition passed in is filled in place.
  int read(TBR__toolbar_s *toolbar) {
    block_s block{toolbar, START, 0, nullptr};
    const outcome_t outcome = read_block(block);
    // A failed block that has no result of its own still gives TBR__ERR_SYNTAX, so no failure
    // comes back as 0.
    if (outcome == outcome_t::failed || reader_.result != 0)
      return reader_.result != 0 ? reader_.result : TBR__ERR_SYNTAX;
    return finish_toolbar(toolbar) ? 0 : (reader_.result != 0 ? reader_.result : TBR__ERR_SYNTAX);
  }

private:
  // There is one block per nesting level: the top-level file and each dropdown's sub-toolbar.
  // state is the last keyword taken, current is the item later keywords act on, and tail is the
  // list end used for appending.
  struct block_s {
    TBR__toolbar_s *toolbar;
    token_t state;
    int depth;
    TBR__item_s *dropdown; // the dropdown item whose sub-toolbar this is
    TBR__item_s *current = nullptr;
    TBR__item_s *tail = nullptr;
  };

  CFI_text_file_s *file_;
  std::string path_;
  int load_kind_;
  // take_toolbar checks toolbars_ against this budget; toolbars_ counts what this read would add,
  // not what is already loaded.
  int room_;
  // Counts item-making keywords over the whole file, nested dropdowns included, against
  // TBR__MAX_FILE_ITEMS.
  int items_ = 0;
  int toolbars_ = 0; // what the list would take on a successful read
  std::string directory_;
  TBR__reader_state_s reader_{};

  // TBR__report_syntax_error shows the box and stores its own code in reader_.result. The result
  // is then set to TBR__ERR_SYNTAX, which is what the caller gets.
  void syntax_error(const std::string &text) {
    TBR__report_syntax_error(&reader_, text.c_str());
    reader_.result = TBR__ERR_SYNTAX;
  }

  outcome_t fail(const std::string &text) {
    syntax_error(text);
    return outcome_t::failed;
  }

  outcome_t no_text(token_t keyword) { return fail(kvui::format(NO_TEXT, KEYWORDS[keyword])); }

  // The message is built from the current state's ROWS. An unknown word in state TITLE gives the
  // unexpected-keyword line, then "\nExpecting VERSION".
  void unexpected(const block_s &block, std::string_view word) {
    std::string message = kvui::format(UNEXPECTED_KEYWORD, std::string(word).c_str());
    const state_rows_s &rows = ROWS[block.state];
    for (int i = 0; i < rows.count; ++i) {
      std::string part = kvui::format(i == 0 ? EXPECTING : OR_KEYWORD, "\n", KEYWORDS[rows.keywords[i]]);
      message += part.substr(0, MESSAGE_PART_LIMIT);
    }
    syntax_error(message.substr(0, MESSAGE_LIMIT));
  }

  // The keyword a line's first word stands for in a state, or START.
  static token_t match(token_t state, line_s *line) {
    // Only the keywords the state's rows allow are tried, so a real keyword in the wrong place
    // returns START just as an unknown word does.
    const state_rows_s &rows = ROWS[state];
    for (int i = 0; i < rows.count; ++i) {
      const std::string_view keyword = KEYWORDS[rows.keywords[i]];
      if (line->word == keyword)
        return rows.keywords[i];
      // "BITMAP/FIXED_WIDTH" matches BITMAP with the modifier "FIXED_WIDTH". The slash is
      // required, so "BITMAPX" matches nothing.
      if (rows.keywords[i] == BITMAP && line->word.size() > keyword.size() &&
          line->word.substr(0, keyword.size()) == keyword && line->word[keyword.size()] == '/') {
        line->modifier = line->word.substr(keyword.size() + 1);
        return BITMAP;
      }
    }
    return START;
  }

  // A file name with the environment's variables expanded; as written when
  // the expansion fails.
  char *expanded_name(std::string_view value) {
    const std::string written(value);
    std::string expanded(EXPANDED_NAME_SIZE, '\0');
    // The expansion writes a NUL-terminated string into the fixed buffer; the resize below trims
    // the string to that length before it is measured.
    bool ok = ENV_expand_name(written.c_str(), expanded.data(), static_cast<int>(expanded.size()));
    if (ok) {
      expanded.resize(std::strlen(expanded.c_str()));
      // A path at or over TBR__MAX_PATH counts as a failed expansion.
      if (expanded.size() >= static_cast<std::size_t>(TBR__MAX_PATH)) {
        ERROR_lprintf("File path (%s) is too long\n", expanded.c_str());
        ok = false;
      }
    }
    // A failed expansion shows a dialog but does not set reader_.result, so the read goes on with
    // the text as written.
    if (!ok) {
      TBR__report_expand_error(&reader_);
      return copy(written);
    }
    return copy(expanded);
  }

  // The previous current item is finished first, because its action text is marked only when a new
  // item replaces it or the block ends.
  TBR__item_s *new_item(block_s &block, int type) {
    finish_item(block.current);
    TBR__item_s *item = TBR__new_item(type, load_kind_);
    if (!directory_.empty())
      item->directory = copy(directory_);
    if (block.tail == nullptr)
      block.toolbar->first_item = item;
    else
      block.tail->next = item;
    block.tail = item;
    // item_count counts only the items of this block's toolbar; the items inside a dropdown count
    // in its sub-toolbar.
    ++block.toolbar->item_count;
    block.current = item;
    return item;
  }

  // A button with an action text is resolved at its first use.
  static void finish_item(TBR__item_s *item) {
    // This runs after any ON or OFF lines for the button, so a button with both an ACTION and
    // switch entries ends up as a push button with an unresolved action.
    if (item != nullptr && item->button != nullptr && item->button->action_text != nullptr) {
      item->button->action_type = TBR__ACTION_UNRESOLVED;
      item->button->kind = TBR__PUSH_BUTTON;
    }
  }

  // Before the first item of a dropdown's sub-toolbar, LABEL titles the
  // sub-toolbar and BITMAP names the dropdown's image.
  static bool before_first_item(const block_s &block) { return block.dropdown != nullptr && block.current == nullptr; }

  // Reads lines until the file ends, this block's END_DROPDOWN is taken, or an error occurs. A
  // BEGIN_DROPDOWN line recurses into a nested read_block through take.
  outcome_t read_block(block_s &block) {
    std::string text;
    std::string message;
    line_s line;
    for (;;) {
      const int code = CFI_read_text_line(file_, &text, &message);
      // The line number is updated before any check, so every report names the line just read.
      reader_.line = CFI_ask_text_line_number(file_);
      if (code == CFI_END_OF_FILE) {
        finish_item(block.current);
        return outcome_t::end_of_file;
      }
      if (code == CFI_ERR_LINE_TOO_LONG)
        return fail(LINE_TOO_LONG);
      // Other read errors are logged and returned as the file library's code, without a syntax
      // box.
      if (code != 0) {
        ERROR_lprintf("TBR::LOAD: %s\n", message.c_str());
        reader_.result = code;
        return outcome_t::failed;
      }
      if (!split_line(text, &line))
        continue;
      const token_t keyword = match(block.state, &line);
      if (keyword == START) {
        unexpected(block, line.word);
        return outcome_t::failed;
      }
      // END_DROPDOWN matches only in states whose rows allow it. In a nested block it returns to
      // read_dropdown; at depth 0 it ends the read early, and every later line is ignored.
      if (keyword == END_DROPDOWN) {
        finish_item(block.current);
        if (block.depth > 0)
          return outcome_t::end_dropdown;
        ERROR_lprintf("TBR: END_DROPDOWN at line %d of %s ends the toolbar: nothing read from line %d on\n",
                      reader_.line, path_.c_str(), reader_.line + 1);
        return outcome_t::end_of_file;
      }
      const std::optional<outcome_t> ended = take(block, keyword, line);
      if (ended)
        return *ended;
      // The nested block of a BEGIN_DROPDOWN has already taken the matching END_DROPDOWN, so the
      // outer block goes on as if it had just read that keyword.
      block.state = keyword == BEGIN_DROPDOWN ? END_DROPDOWN : keyword;
    }
  }

  // Takes one keyword line; an outcome when the block ends with it.
  std::optional<outcome_t> take(block_s &block, token_t keyword, const line_s &line) {
    TBR__toolbar_s *toolbar = block.toolbar;
    // Copied before the switch, because new_item replaces block.current; the cases that act on an
    // existing item use this copy.
    TBR__item_s *current = block.current;
    const std::string_view value = line.value;
    // The count is raised before the value is checked, so the first item-making line past
    // TBR__MAX_FILE_ITEMS fails here whatever its value.
    if (makes_item(keyword) && ++items_ > TBR__MAX_FILE_ITEMS)
      return fail(kvui::format(TOO_MANY_ITEMS, TBR__MAX_FILE_ITEMS));
    switch (keyword) {
    // TITLE is allowed only from START, which only the top-level block has, so the file's own
    // toolbar is counted once, here.
    case TITLE:
      if (value.empty())
        return no_text(keyword);
      if (!take_toolbar())
        return outcome_t::failed;
      free_text(toolbar->title);
      toolbar->title = copy(value);
      break;
    case VERSION: {
      int version = 0;
      const std::string assuming = kvui::format(ASSUMING_VERSION, " ", LAST_VERSION);
      if (value.empty())
        return fail(kvui::format(NO_TEXT, KEYWORDS[keyword]) + assuming);
      // A value such as "abc" leaves version at 0, so the message shows "0"; "175" is read but
      // falls outside the range.
      if (!read_int(value, &version) || version < FIRST_VERSION || version > LAST_VERSION)
        return fail(kvui::format(UNEXPECTED_VALUE, version, KEYWORDS[keyword], assuming.c_str()));
      toolbar->version = version;
      break;
    }
    // A DOCK with no value reports the error and sets the result but keeps reading; the load still
    // fails at the end because reader_.result is set.
    case DOCK: {
      if (value.empty()) {
        syntax_error(kvui::format(NO_TEXT, KEYWORDS[keyword]));
        break;
      }
      // Only the first blank-delimited word counts, so "TOP extra" docks at the top. The dock is
      // reset to NO first, so an unknown name undoes an earlier DOCK.
      const std::string_view word = value.substr(0, std::min(value.size(), value.find_first_of(" \t\v")));
      toolbar->dock = TBR__DOCK_NO;
      for (const dock_name_s &dock : DOCK_NAMES) {
        if (word == dock.name) {
          toolbar->dock = dock.side;
          toolbar->flags |= TBR__FLAG_DOCK_GIVEN;
        }
      }
      break;
    }
    case RELOAD:
      toolbar->flags |= TBR__FLAG_RELOAD;
      break;
    case BUTTON:
      if (value.empty())
        return no_text(keyword);
      new_item(block, TBR__BUTTON_ITEM)->button->name = copy(value);
      break;
    case LABEL:
      if (value.empty())
        break;
      // Before the first item of a sub-toolbar, the label titles that sub-toolbar; otherwise it
      // labels the current button.
      if (before_first_item(block)) {
        free_text(toolbar->title);
        toolbar->title = copy(value);
      } else if (current != nullptr && current->button != nullptr) {
        free_text(current->button->label);
        current->button->label = copy(value);
        current->flags |= TBR__ITEM_HAS_LABEL;
      } else {
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      }
      break;
    case BITMAP: {
      if (value.empty())
        break;
      // Before the first item of a sub-toolbar, the image belongs to the dropdown item that opened
      // it, not to the sub-toolbar.
      TBR__item_s *target = before_first_item(block) ? block.dropdown : current;
      char **bitmap = nullptr;
      if (target != nullptr && target->button != nullptr)
        bitmap = &target->button->bitmap;
      else if (target != nullptr && target->dropdown != nullptr)
        bitmap = &target->dropdown->bitmap;
      if (bitmap == nullptr)
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      free_text(*bitmap);
      *bitmap = expanded_name(value);
      target->flags |= TBR__ITEM_HAS_BITMAP;
      // The modifier is applied again on every BITMAP line, so a plain BITMAP after a
      // BITMAP/FIXED_WIDTH clears the fixed width.
      if (target->button != nullptr) {
        if (line.modifier == FIXED_WIDTH_MODIFIER)
          target->button->bitmap_flags |= TBR__BITMAP_FIXED_WIDTH;
        else
          target->button->bitmap_flags &= ~TBR__BITMAP_FIXED_WIDTH;
      }
      break;
    }
    case ACTION:
      if (value.empty())
        return no_text(keyword);
      if (current == nullptr || current->button == nullptr)
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      free_text(current->button->action_text);
      // The action text is expanded like a file name, with the same fallback to the text as
      // written.
      current->button->action_text = expanded_name(value);
      break;
    case SEPARATOR:
      new_item(block, TBR__SEPARATOR_ITEM);
      break;
    case HIDE:
      if (current == nullptr)
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      // HIDE applies to whatever item is current, including a dropdown item right after its
      // END_DROPDOWN.
      current->flags |= TBR__ITEM_HIDDEN;
      break;
    case EDIT: {
      if (value.empty())
        return no_text(keyword);
      const std::string name(value);
      int edit_id = -1;
      // An edit control must already be registered when the file is read, or the read fails.
      // Comboboxes and option menus are kept instead and checked later in finish_toolbar.
      if (!MT_ask_edit_ctrl_registered(name.c_str(), &edit_id)) {
        ERROR_lprintf("TBR::LOAD: edit control <%s> is unknown\n", name.c_str());
        return fail(kvui::format(UNKNOWN_EDIT_TEXT, name.c_str()));
      }
      TBR__item_s *item = new_item(block, TBR__EDIT_ITEM);
      item->edit->name = copy(name);
      item->edit->edit_id = edit_id;
      break;
    }
    case COMBOBOX: {
      if (value.empty())
        return no_text(keyword);
      TBR__item_s *item = new_item(block, TBR__COMBOBOX_ITEM);
      item->combobox->name = copy(value);
      // This is null when no registered control has the name; finish_toolbar later removes such an
      // item from a top-level toolbar.
      item->combobox->combobox = registered_combobox(item->combobox->name);
      break;
    }
    case OPTIONMENU: {
      if (value.empty())
        return no_text(keyword);
      TBR__item_s *item = new_item(block, TBR__OPTIONMENU_ITEM);
      item->optionmenu->name = copy(value);
      // Every option menu starts with the BLANK_BITMAP name.
      item->optionmenu->bitmap = copy(BLANK_BITMAP);
      item->optionmenu->optionmenu = registered_optionmenu(item->optionmenu->name);
      break;
    }
    case ON:
    case OFF:
      if (value.empty())
        return no_text(keyword);
      if (current == nullptr || current->button == nullptr)
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      // Each ON or OFF line appends one entry, in file order, to the current button's switch list.
      add_switch_entry(current->button, keyword == ON ? TBR__SWITCH_ON : TBR__SWITCH_OFF, value);
      break;
    case COLUMN_DROPDOWN: {
      // Valid only in a sub-toolbar that has no items yet.
      if (!before_first_item(block))
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      int columns = 0;
      // An unreadable value leaves 0; finish_dropdown resets a negative one to 0.
      read_int(value, &columns);
      toolbar->columns = columns;
      break;
    }
    case AS_POPUP_MENU:
      if (!before_first_item(block))
        return fail(kvui::format(NO_CURRENT_ITEM, KEYWORDS[keyword]));
      toolbar->type |= TBR__B_TOOL_TYPE_POPUP;
      break;
    case BEGIN_DROPDOWN:
      return read_dropdown(block, value);
    default:
      break;
    }
    return std::nullopt;
  }

  // These keywords append an item; BEGIN_DROPDOWN counts as one for its dropdown item.
  static bool makes_item(token_t keyword) {
    return keyword == BUTTON || keyword == SEPARATOR || keyword == EDIT || keyword == COMBOBOX ||
           keyword == OPTIONMENU || keyword == BEGIN_DROPDOWN;
  }

  // One more toolbar for the list: the file's own, or the bar of a dropdown
  // at its outer level (deeper ones are left out of their dropdown's bar).
  bool take_toolbar() {
    // Counts the file's own toolbar and each outermost dropdown bar.
    if (++toolbars_ <= room_)
      return true;
    // The message names the overall limit, even though room_ is smaller whenever other toolbars
    // are loaded.
    syntax_error(kvui::format(TOO_MANY_TOOLBARS, TBR__MAX_LOADED_TOOLBARS));
    return false;
  }

  static void add_switch_entry(TBR__button_data_s *button, int state, std::string_view name) {
    // The first ON or OFF turns the button into a toggle whose action is the switch.
    if (button->switch_list == nullptr) {
      button->switch_list = make<TBR__switch_list_s>();
      button->kind = TBR__TOGGLE_BUTTON;
      button->action_type = TBR__ACTION_SWITCH;
    }
    TBR__switch_list_s *list = button->switch_list;
    // When the list is full, it grows by SWITCH_LIST_GROWTH entries in the toolbar area.
    if (list->count == list->capacity) {
      list->capacity += SWITCH_LIST_GROWTH;
      list->entries = static_cast<TBR__switch_entry_s *>(
          SM_realloc_in_area(TBR__ask_area(), list->entries, sizeof(TBR__switch_entry_s) * list->capacity));
    }
    list->entries[list->count++] = {state, copy(name)};
  }

  std::optional<outcome_t> read_dropdown(block_s &block, std::string_view name) {
    // The checks run in this order: a name, the depth limit, then room for one more toolbar
    // (outermost dropdowns only). All of them come before any item is made.
    if (name.empty())
      return no_text(BEGIN_DROPDOWN);
    if (block.depth + 1 > MAX_DROPDOWN_DEPTH)
      return fail(TOO_DEEP);
    if (block.depth == 0 && !take_toolbar())
      return outcome_t::failed;
    TBR__item_s *item = new_item(block, TBR__DROPDOWN_ITEM);
    item->dropdown->name = copy(name);
    // The sub-toolbar shares the file name and the load kind, and of the flags only
    // TBR__FLAG_CREATED_NOT_SHOWN.
    TBR__toolbar_s *sub = TBR__new_toolbar(block.toolbar->file_name);
    sub->type = TBR__B_TOOL_TYPE_DROPDOWN;
    sub->load_kind = block.toolbar->load_kind;
    sub->flags = block.toolbar->flags & TBR__FLAG_CREATED_NOT_SHOWN;
    sub->owner_toolbar = block.toolbar;
    sub->owner_item = item;
    item->dropdown->dropdown_toolbar = sub;
    // The nested block starts in state BEGIN_DROPDOWN, which allows LABEL, BITMAP, COLUMN_DROPDOWN
    // and AS_POPUP_MENU before the first item.
    block_s nested{sub, BEGIN_DROPDOWN, block.depth + 1, item};
    const outcome_t outcome = read_block(nested);
    if (outcome == outcome_t::failed)
      return outcome_t::failed;
    // A missing END_DROPDOWN is logged, but the dropdown is still finished with what was read; the
    // end of file then ends every outer block as well.
    if (outcome == outcome_t::end_of_file)
      ERROR_lprintf("TBR: Could not find END_DROPDOWN!!!\n"
                    "     All items from last found BEGIN_DROPDOWN to the end of file go to the last dropdown "
                    "bar!!!\n");
    // An error recorded earlier without a failed outcome, such as an empty DOCK value, also stops
    // the read here.
    if (reader_.result != 0 || !finish_dropdown(sub, item))
      return outcome_t::failed;
    if (outcome == outcome_t::end_of_file)
      return outcome_t::end_of_file;
    // The dropdown item becomes current, so a HIDE after END_DROPDOWN hides it.
    block.current = item;
    return std::nullopt;
  }

  // A sub-toolbar keeps its visible buttons' first as the dropdown's face.
  bool finish_dropdown(TBR__toolbar_s *sub, TBR__item_s *owner) {
    // Only buttons stay in a sub-toolbar. Separators, edits, comboboxes, option menus and nested
    // dropdown items are logged, unlinked and freed, so deeper dropdowns never appear in their
    // dropdown's bar.
    for (TBR__item_s **link = &sub->first_item; *link != nullptr;) {
      TBR__item_s *item = *link;
      if (item->type != TBR__BUTTON_ITEM) {
        ERROR_lprintf("TBR::Removing unprocessed item from dropdown.\n");
        *link = item->next;
        --sub->item_count;
        TBR__free_item(item, sub);
        continue;
      }
      // A button without a bitmap gets BROKEN_IMAGE.
      if (item->button->bitmap == nullptr)
        item->button->bitmap = copy(BROKEN_IMAGE);
      link = &item->next;
    }
    TBR__item_s *first_visible = sub->first_item;
    // The first button that item_hidden does not reject becomes the dropdown's face.
    while (first_visible != nullptr && item_hidden(first_visible))
      first_visible = first_visible->next;
    // An empty or fully hidden list fails the dropdown without setting a result, so read returns
    // TBR__ERR_SYNTAX.
    if (first_visible == nullptr) {
      ERROR_lprintf("TBR: Empty dropdown list or impossible to set first visible command for dropdown button.\n");
      return false;
    }
    if (sub->columns < 0) {
      ERROR_lprintf("TBR: Setting column number of dropdown to default value.\n");
      sub->columns = 0;
    }
    TBR__dropdown_data_s *dropdown = owner->dropdown;
    dropdown->first_visible = first_visible;
    // A BITMAP given before the first item wins; otherwise the face button's bitmap is copied.
    if (dropdown->bitmap == nullptr)
      dropdown->bitmap = copy(first_visible->button->bitmap);
    if (dropdown->label == nullptr && sub->title != nullptr) {
      // The dropdown shows the sub-toolbar's title, and writes it back as
      // the LABEL that titles the sub-toolbar.
      dropdown->label = copy(sub->title);
      owner->flags |= TBR__ITEM_HAS_LABEL;
    }
    return true;
  }

  // An ordinary toolbar keeps only the controls the applications registered.
  bool finish_toolbar(TBR__toolbar_s *toolbar) {
    // The walk goes by link so an item can be unlinked in place. Only comboboxes and option menus
    // whose control is missing or not registered are removed.
    for (TBR__item_s **link = &toolbar->first_item; *link != nullptr;) {
      TBR__item_s *item = *link;
      const char *drop_line = nullptr;
      if (item->type == TBR__COMBOBOX_ITEM && !still_registered(item->combobox->combobox))
        drop_line = "TBR::Removing Combobox control (%s) beacuse it is not registered by the corresponding "
                    "application yet.\n";
      if (item->type == TBR__OPTIONMENU_ITEM && !still_registered(item->optionmenu->optionmenu))
        drop_line = "TBR::Removing Optionmenu control (%s) beacuse it is not registered by the corresponding "
                    "application yet.\n";
      if (drop_line == nullptr) {
        link = &item->next;
        continue;
      }
      ERROR_lprintf(drop_line, TBR__ask_item_name(item));
      *link = item->next;
      --toolbar->item_count;
      TBR__free_item(item, toolbar);
    }
    // Only top-level items count here: a dropdown item counts as one, and its buttons do not. If
    // none remain, TBR__ERR_NO_ITEMS is reported, naming the title or else the path.
    if (toolbar->item_count == 0) {
      TBR__report_error(TBR__ERR_NO_ITEMS, toolbar->title != nullptr ? toolbar->title : path_.c_str());
      reader_.result = TBR__ERR_NO_ITEMS;
      return false;
    }
    return true;
  }

  // The control an item of the file names, when an application registered
  // it; an item keeps it to pass the control's events on.
  static TBR_combobox_s *registered_combobox(const char *name) {
    TBR_combobox_s *box = TBR__find_combobox_by_name(name);
    // A control found by name but not yet registered counts as absent.
    return box != nullptr && box->registered ? box : nullptr;
  }
  static TBR_optionmenu_s *registered_optionmenu(const char *name) {
    TBR_optionmenu_s *menu = TBR__find_optionmenu_by_name(name);
    return menu != nullptr && menu->registered ? menu : nullptr;
  }
  template <class Control> static bool still_registered(const Control *control) {
    return control != nullptr && control->registered;
  }
};

// Any load kind other than application or startup is recorded as manual.
std::uint32_t load_kind_bit(int load_kind) {
  switch (load_kind) {
  case TBR__LOAD_APPLICATION:
    return TBR__LOADED_AS_APPLICATION;
  case TBR__LOAD_STARTUP:
    return TBR__LOADED_FROM_STARTUP;
  default:
    return TBR__LOADED_MANUALLY;
  }
}

// Gives a reloaded definition the contents of its fresh read (the record
// stays, so that every holder of its id sees the new contents).
void replace_contents(TBR__toolbar_s *toolbar, TBR__toolbar_s *fresh) {
  // The old bar and its sub-toolbars are taken down and the old contents freed before the fresh
  // contents move in, because the record itself is kept.
  TBR__destroy_toolbar_bar(toolbar);
  unload_sub_toolbars(toolbar);
  TBR__free_toolbar_contents(toolbar);
  toolbar->title = fresh->title;
  toolbar->first_item = fresh->first_item;
  toolbar->item_count = fresh->item_count;
  toolbar->version = fresh->version;
  toolbar->flags = fresh->flags;
  toolbar->load_kind = fresh->load_kind;
  toolbar->type = fresh->type;
  toolbar->dock = fresh->dock;
  toolbar->columns = fresh->columns;
  // The sub-toolbars were built with fresh as their owner and must now point at the kept record.
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    if (item->dropdown != nullptr && item->dropdown->dropdown_toolbar != nullptr)
      item->dropdown->dropdown_toolbar->owner_toolbar = toolbar;
  // These are cleared so that fresh no longer refers to the moved title and items when it is
  // freed.
  fresh->title = nullptr;
  fresh->first_item = nullptr;
  fresh->item_count = 0;
  TBR__free_toolbar(fresh);
}

// The toolbars of a loaded definition: its own and its dropdowns' bars.
int loaded_toolbars(const TBR__toolbar_s *toolbar) {
  // Only definitions that TBR__is_loaded_toolbar accepts are counted, together with their dropdown
  // bars at every depth.
  if (!TBR__is_loaded_toolbar(toolbar))
    return 0;
  int count = 1;
  for (const TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    if (item->dropdown != nullptr)
      count += loaded_toolbars(item->dropdown->dropdown_toolbar);
  return count;
}

// How many toolbars the list can take for a read (a reload gives back the
// places of the definition it replaces).
int list_room(const TBR__toolbar_s *reloaded) {
  // For example, with 5 toolbars loaded, reloading a definition that has its own bar and two
  // loaded dropdown bars leaves TBR__MAX_LOADED_TOOLBARS - 5 + 3 places.
  return TBR__MAX_LOADED_TOOLBARS - TBR__ask_manager_list()->num_loaded + loaded_toolbars(reloaded);
}

// Lets the unique_ptr free a definition on every early return.
struct definition_deleter {
  void operator()(TBR__toolbar_s *toolbar) const { TBR__free_toolbar(toolbar); }
};

} // namespace

int TBR__load_toolbar_file(TBR__toolbar_s **toolbar, const char *path, bool show, int load_kind) {
  // Null arguments fail before any file is opened.
  if (toolbar == nullptr || path == nullptr)
    return TBR__ERR_SYNTAX;
  CFI_text_limits_s limits;
  // Lines are limited to CFI_MENU_LINE_MAX; the reader turns CFI_ERR_LINE_TOO_LONG into a syntax
  // error.
  limits.max_line = CFI_MENU_LINE_MAX;
  CFI_text_file_s *opened = nullptr;
  std::string message;
  if (const int code = CFI_open_text_file(path, limits, &opened, &message); code != 0) {
    ERROR_lprintf("TBR::LOAD: %s\n", message.c_str());
    // The code is negated so that TBR__report_error shows the File Error box with the library's
    // text.
    TBR__report_error(-code, path);
    return code;
  }
  const CFI_text_file_t file(opened);
  // An error raised while reading frees the definition being read.
  std::unique_ptr<TBR__toolbar_s, definition_deleter> fresh(TBR__new_toolbar(path));
  // The definition stores the LOADED_* bit, while the reader still gets the load kind as passed.
  fresh->load_kind = load_kind_bit(load_kind);
  if (!show)
    fresh->flags |= TBR__FLAG_CREATED_NOT_SHOWN;
  // The room is worked out from *toolbar, so a reload is not refused because of the places its own
  // bars already hold.
  reader_t reader(file.get(), path, load_kind, list_room(*toolbar));
  // On failure, fresh is freed and *toolbar is left as it was.
  if (const int code = reader.read(fresh.get()); code != 0)
    return code;
  // A first load hands out the fresh record; a reload moves the fresh contents into the existing
  // record, so its address stays the same.
  if (*toolbar == nullptr)
    *toolbar = fresh.release();
  else
    replace_contents(*toolbar, fresh.release());
  return 0;
}
