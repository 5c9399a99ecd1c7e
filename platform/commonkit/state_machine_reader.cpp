// The state-machine file reader of the common utilities.
#include "commonkit/state_mach.h"

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"

// One reader serves one file. Handlers consume the current line's words through the get_* calls,
// and each word can be consumed only once.
struct STATE_MACH_reader_s {
  std::string file;
  int line_number = 0;
  int version = 0;
  std::vector<std::string> words; // value words of the current line
  // Parallel to words and reset for each line; true marks a word already consumed.
  std::vector<bool> taken;
  std::string rest;               // STATE_MACH_get_token_text's answer
};

namespace {

constexpr const char *LINE_TOO_LONG = "Line is longer than 135 characters.";

// A default chain longer than this is a machine that loops.
constexpr int MAX_DEFAULT_STEPS = 64;

// Set by STATE_MACH_set_display_function; while null, syntax errors go to the error log.
STATE_MACH_display_fn_t g_display = nullptr;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

struct line_s {
  std::string keyword;
  std::vector<std::string> words;
};

// Splits a line into its keyword and words; false with a reason for a line
// that is refused.
bool split_line(std::string_view text, line_s *line, const char **reason) {
  // Length is checked before any scan, so an over-long line is refused whole.
  if (text.size() > static_cast<std::size_t>(STATE_MACH_LINE_MAX)) {
    *reason = LINE_TOO_LONG;
    return false;
  }
  if (text.find('\0') != std::string_view::npos) {
    *reason = "Line holds a zero byte.";
    return false;
  }
  std::vector<std::string> words;
  std::size_t i = 0;
  // Words are runs of non-blank characters. A quoted part keeps its blanks and quotes and joins
  // the word it touches, and an unquoted ! ends the line. `label "Open file"x ! note` gives
  // `label` and `"Open file"x`.
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i]))
      ++i;
    if (i >= text.size() || text[i] == '!')
      break;
    std::string word;
    while (i < text.size() && !is_blank(text[i])) {
      if (text[i] == '"') {
        const std::size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) {
          *reason = "Unclosed quote.";
          return false;
        }
        // The span appended includes both quote marks.
        word.append(text.substr(i, close - i + 1));
        i = close + 1;
        continue;
      }
      if (text[i] == '!')
        break;
      word.push_back(text[i++]);
    }
    words.push_back(std::move(word));
    // A ! met inside a word ends both the word and the line.
    if (i < text.size() && text[i] == '!')
      break;
  }
  // The first word becomes the keyword. A blank or comment-only line leaves the keyword empty.
  if (!words.empty()) {
    line->keyword = std::move(words.front());
    words.erase(words.begin());
  }
  line->words = std::move(words);
  return true;
}

// Scans the rules of state in order. It returns the first rule whose keyword matches exactly, or,
// when want_default, the first with a null keyword.
const STATE_MACH_rule_s *find_rule(const STATE_MACH_machine_s &machine, int state,
                                   const std::string &keyword, bool want_default) {
  for (int i = 0; i < machine.rule_count; ++i) {
    const STATE_MACH_rule_s &rule = machine.rules[i];
    if (rule.state != state)
      continue;
    if (want_default ? rule.keyword == nullptr
                     : rule.keyword != nullptr && keyword == rule.keyword)
      return &rule;
  }
  return nullptr;
}

// Only final states may end the input.
bool is_final(const STATE_MACH_machine_s &machine, int state) {
  for (int i = 0; i < machine.final_count; ++i)
    if (machine.finals[i] == state)
      return true;
  return false;
}

std::string message_for(const STATE_MACH_reader_s &reader, const char *message) {
  std::ostringstream out;
  out << "Menu file " << reader.file << ", line " << reader.line_number << ": " << message;
  return out.str();
}

void fail_line(STATE_MACH_reader_s &reader, const char *reason) {
  STATE_MACH_display_syntax_error(&reader, reason);
}

// Runs the handler of the state just entered, passing the keyword that led there. A nonzero answer
// stops reading and is returned. An out-of-range state is a syntax error, and a state with no
// handler succeeds.
int enter(const STATE_MACH_machine_s &machine, STATE_MACH_reader_s &reader, int state,
          const std::string &keyword, void *data) {
  if (state < 0 || state >= machine.state_count)
    return STATE_MACH_ERROR_SYNTAX;
  if (STATE_MACH_handler_t handler = machine.states[state].handler)
    return handler(&reader, keyword.c_str(), state, data);
  return 0;
}

// A source of lines: 0 with the next line, a STATE_MACH_ERROR_* after a
// refusal it has reported, or -1 at the end.
using next_line_fn = std::function<int(STATE_MACH_reader_s &, std::string &)>;
constexpr int NO_MORE_LINES = -1;

// Moves the machine one keyword per line. If the current state has no rule for the keyword, it
// follows default rules, entering each state, until some state has one. Input may end only in a
// final state.
int read_lines(const std::string &name, const next_line_fn &next_line,
               const STATE_MACH_machine_s &machine, void *data) {
  STATE_MACH_reader_s reader;
  reader.file = name;
  reader.version = machine.version;
  int state = machine.start;
  std::string text;
  for (;;) {
    // A nonzero answer other than end of input was already reported by the source, so it is only
    // passed on.
    if (const int got = next_line(reader, text); got != 0) {
      if (got != NO_MORE_LINES)
        return got;
      if (!is_final(machine, state)) {
        fail_line(reader, "The file ends inside a statement.");
        return STATE_MACH_ERROR_SYNTAX;
      }
      return 0;
    }
    // Drops the carriage return of CRLF text.
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    line_s line;
    const char *reason = nullptr;
    if (!split_line(text, &line, &reason)) {
      fail_line(reader, reason);
      return STATE_MACH_ERROR_SYNTAX;
    }
    // Blank and comment lines leave the state unchanged.
    if (line.keyword.empty())
      continue;
    reader.words = std::move(line.words);
    // Each word of the new line starts untaken for the handlers.
    reader.taken.assign(reader.words.size(), false);
    int steps = 0;
    for (;;) {
      if (const STATE_MACH_rule_s *rule = find_rule(machine, state, line.keyword, false)) {
        state = rule->next;
        if (const int result = enter(machine, reader, state, line.keyword, data))
          return result;
        break;
      }
      const STATE_MACH_rule_s *fallback = find_rule(machine, state, line.keyword, true);
      // The 65th default move in a row fails as an unexpected keyword. A cycle such as 1 -> 2 -> 1
      // through default rules therefore stops.
      if (fallback == nullptr || ++steps > MAX_DEFAULT_STEPS) {
        const std::string message = "Unexpected keyword " + line.keyword + ".";
        fail_line(reader, message.c_str());
        return STATE_MACH_ERROR_SYNTAX;
      }
      // Each state passed through by default runs its handler with the same words before the
      // keyword is tried again.
      state = fallback->next;
      if (const int result = enter(machine, reader, state, line.keyword, data))
        return result;
    }
  }
}

// False for an index past the line or for a word already consumed.
bool take_word(STATE_MACH_reader_s *reader, std::size_t i) {
  if (i >= reader->words.size() || reader->taken[i])
    return false;
  reader->taken[i] = true;
  return true;
}

} // namespace

// Opens the file under the CFI size and line limits. Open and read failures are logged and answer
// UNREADABLE, while an over-long line is reported as a syntax error at its line.
int STATE_MACH_read_file(const char *path, int, const STATE_MACH_machine_s *machine, void *data) {
  if (path == nullptr || machine == nullptr)
    return STATE_MACH_ERROR_UNREADABLE;
  CFI_text_file_s *opened = nullptr;
  std::string why;
  if (CFI_open_text_file(path, CFI_text_limits_s{CFI_TEXT_SIZE_MAX, CFI_MENU_LINE_MAX}, &opened, &why) != 0) {
    ERROR_lprintf("%s\n", why.c_str());
    return STATE_MACH_ERROR_UNREADABLE;
  }
  const CFI_text_file_t file(opened);
  auto next_line = [&](STATE_MACH_reader_s &reader, std::string &text) {
    const int got = CFI_read_text_line(file.get(), &text, &why);
    // The line number is updated before the outcome is checked, so every message names the line
    // that failed.
    reader.line_number = CFI_ask_text_line_number(file.get());
    if (got == CFI_END_OF_FILE)
      return NO_MORE_LINES;
    if (got == CFI_ERR_LINE_TOO_LONG) {
      fail_line(reader, LINE_TOO_LONG);
      return STATE_MACH_ERROR_SYNTAX;
    }
    if (got != 0) {
      ERROR_lprintf("%s\n", why.c_str());
      return STATE_MACH_ERROR_UNREADABLE;
    }
    return 0;
  };
  return read_lines(path, next_line, *machine, data);
}

int STATE_MACH_read_text(const char *name, const char *text, const STATE_MACH_machine_s *machine,
                         void *data) {
  if (text == nullptr || machine == nullptr)
    return STATE_MACH_ERROR_UNREADABLE;
  // getline splits on newline; read_lines strips any carriage return.
  std::istringstream in{std::string(text)};
  auto next_line = [&in](STATE_MACH_reader_s &reader, std::string &line) {
    if (!std::getline(in, line))
      return NO_MORE_LINES;
    // Lines are numbered from 1.
    ++reader.line_number;
    return 0;
  };
  return read_lines(name != nullptr ? name : "(text)", next_line, *machine, data);
}

// Takes the first untaken word. The pointer stays valid only while this line's words do, because
// the next line replaces them.
bool STATE_MACH_get_token(STATE_MACH_reader_s *reader, const char **token) {
  if (reader == nullptr)
    return false;
  for (std::size_t i = 0; i < reader->words.size(); ++i)
    if (take_word(reader, i)) {
      if (token != nullptr)
        *token = reader->words[i].c_str();
      return true;
    }
  return false;
}

// Consumes every untaken word, joined by single spaces. Enclosing quotes are dropped only when the
// result is one quoted string: `"Open file"` gives `Open file`, but `"a" "b"` stays as it is. The
// answer lasts until the next call.
const char *STATE_MACH_get_token_text(STATE_MACH_reader_s *reader) {
  if (reader == nullptr)
    return "";
  reader->rest.clear();
  for (std::size_t i = 0; i < reader->words.size(); ++i)
    if (take_word(reader, i)) {
      if (!reader->rest.empty())
        reader->rest += ' ';
      reader->rest += reader->words[i];
    }
  const std::string &rest = reader->rest;
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
      rest.find('"', 1) == rest.size() - 1)
    reader->rest = rest.substr(1, rest.size() - 2);
  return reader->rest.c_str();
}

// Takes the first untaken word, in line order, that names any option and returns its id; it
// returns 0 when none does.
int STATE_MACH_get_valid_option(STATE_MACH_reader_s *reader, const STATE_MACH_option_s *options,
                                int count) {
  if (reader == nullptr || options == nullptr)
    return 0;
  for (std::size_t i = 0; i < reader->words.size(); ++i) {
    if (reader->taken[i])
      continue;
    for (int o = 0; o < count; ++o)
      if (reader->words[i] == options[o].name) {
        reader->taken[i] = true;
        return options[o].id;
      }
  }
  return 0;
}

// Takes the first untaken word starting with name=: for name "size", the word "size=10,20" puts
// "10,20" in values.
bool STATE_MACH_get_option_w_values(STATE_MACH_reader_s *reader, const char *name,
                                    std::string *values) {
  if (reader == nullptr || name == nullptr)
    return false;
  const std::string prefix = std::string(name) + "=";
  for (std::size_t i = 0; i < reader->words.size(); ++i) {
    if (reader->taken[i] || reader->words[i].compare(0, prefix.size(), prefix) != 0)
      continue;
    reader->taken[i] = true;
    if (values != nullptr)
      *values = reader->words[i].substr(prefix.size());
    return true;
  }
  return false;
}

// The next word is consumed even when it matches none of the values.
bool STATE_MACH_get_valid_token(STATE_MACH_reader_s *reader, const STATE_MACH_option_s *values,
                                int count, int *id) {
  const char *word = nullptr;
  if (!STATE_MACH_get_token(reader, &word))
    return false;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(word, values[i].name) == 0) {
      if (id != nullptr)
        *id = values[i].id;
      return true;
    }
  return false;
}

// Consumes every untaken copy of option and is true if there was one.
bool STATE_MACH_extract_option(STATE_MACH_reader_s *reader, const char *option) {
  if (reader == nullptr || option == nullptr)
    return false;
  bool found = false;
  for (std::size_t i = 0; i < reader->words.size(); ++i)
    if (!reader->taken[i] && reader->words[i] == option) {
      reader->taken[i] = true;
      found = true;
    }
  return found;
}

void STATE_MACH_set_version(STATE_MACH_reader_s *reader, int version) {
  if (reader != nullptr)
    reader->version = version;
}

int STATE_MACH_ask_version(const STATE_MACH_reader_s *reader) {
  return reader != nullptr ? reader->version : 0;
}

// Prefixes the message with the file and line, then hands it to the display function or, when none
// is set, to the log.
void STATE_MACH_display_syntax_error(STATE_MACH_reader_s *reader, const char *message) {
  if (reader == nullptr || message == nullptr)
    return;
  const std::string text = message_for(*reader, message);
  if (g_display != nullptr)
    g_display(text.c_str());
  else
    ERROR_lprintf("%s\n", text.c_str());
}

// Always goes to the log, whatever display function is set.
void STATE_MACH_write_error_to_syslog(STATE_MACH_reader_s *reader, const char *message) {
  if (reader == nullptr || message == nullptr)
    return;
  ERROR_lprintf("%s\n", message_for(*reader, message).c_str());
}

const char *STATE_MACH_ask_file_name(const STATE_MACH_reader_s *reader) {
  return reader != nullptr ? reader->file.c_str() : "";
}

int STATE_MACH_ask_line_number(const STATE_MACH_reader_s *reader) {
  return reader != nullptr ? reader->line_number : 0;
}

void STATE_MACH_set_display_function(STATE_MACH_display_fn_t display) { g_display = display; }
