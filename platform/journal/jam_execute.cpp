// Checking and running a journal's statements: the functions a host
// registered, the start callbacks and the errors of an execution.
#include "journal/jam.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "basesvc/errors/error.h"
#include "jam_internal.h"

namespace {

constexpr std::string_view MAIN_WORD = "main";
constexpr char COMMENT = '#';

// A registered function and the pointer handed back to it as its first argument on each call.
struct function_s {
  JAM_function_t function = nullptr;
  void *data = nullptr;
};

// The state shared by registration and execution; jam::reset_execution puts it back to its empty
// start.
struct execution_s {
  std::map<std::string, function_s, std::less<>> functions;
  std::vector<JAM_start_cb_t> start_callbacks;
  // Counts JAM_execute calls now active, so that a call which runs a journal in turn can be
  // stopped at JAM_MAX_NESTING.
  int depth = 0; // executions running, one inside the other
};
execution_s g;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// Digits may follow but not lead, so "_a1" passes while "1a" and the empty name fail.
bool valid_name(std::string_view name) {
  return !name.empty() && is_name_start(name.front()) && std::all_of(name.begin(), name.end(), is_name_char);
}

struct error_s {
  int line;
  std::string text;
};

// Reads a quoted argument at `at` (on its opening quote); false with
// *why set when it does not end on its line.
bool read_argument(std::string_view line, std::size_t *at, std::string *argument, std::string *why) {
  argument->clear();
  // The scan starts one past the opening quote at *at, and on success *at lands just past the
  // closing quote.
  for (std::size_t i = *at + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      *at = i + 1;
      return true;
    }
    if (c == '\\') {
      // A backslash is kept only as the first half of \" or \\, and only its second character goes
      // into the argument: the text a\"b gives a"b.
      if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
        *why = "only \\\" and \\\\ may follow a backslash";
        return false;
      }
      argument->push_back(line[++i]);
      continue;
    }
    argument->push_back(c);
  }
  *why = "an argument's closing quote is missing";
  return false;
}

// One line: false with *why set when it is no statement; *is_statement
// false for a comment or blank line.
bool parse_line(std::string_view line, jam::statement_s *statement, bool *is_statement, std::string *why) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at]))
    ++at;
  *is_statement = at < line.size() && line[at] != COMMENT;
  if (!*is_statement)
    return true;
  if (line.size() > JAM_MAX_LINE) {
    *why = "the line is longer than " + std::to_string(JAM_MAX_LINE) + " characters";
    return false;
  }
  const std::size_t name_start = at;
  while (at < line.size() && is_name_char(line[at]))
    ++at;
  const std::string_view name = line.substr(name_start, at - name_start);
  // The name runs to the first character that is not a letter, digit or "_", so in "f-x" the name
  // is "f" and the "-" fails as a non-quote below; a line starting "9" gives an empty run and
  // fails here.
  if (!valid_name(name)) {
    *why = "a statement starts with a function's name or \"main\"";
    return false;
  }
  statement->name.assign(name);
  statement->is_main = name == MAIN_WORD;
  statement->arguments.clear();
  for (;;) {
    const std::size_t before = at;
    while (at < line.size() && is_blank(line[at]))
      ++at;
    if (at >= line.size())
      break;
    // An argument must follow at least one blank, so f"a" and f "a""b" both fail: for the quote
    // right after the name or after the prior argument, `before` equals `at`.
    if (line[at] != '"' || at == before) {
      *why = "arguments stand between double quotes, after a blank";
      return false;
    }
    if (static_cast<int>(statement->arguments.size()) >= JAM_MAX_ARGUMENTS) {
      *why = "a call takes at most " + std::to_string(JAM_MAX_ARGUMENTS) + " arguments";
      return false;
    }
    std::string argument;
    if (!read_argument(line, &at, &argument, why))
      return false;
    statement->arguments.push_back(std::move(argument));
  }
  // "main" goes through the same argument scan, so arguments written after it are found and then
  // rejected here.
  if (statement->is_main && !statement->arguments.empty()) {
    *why = "\"main\" takes no arguments";
    return false;
  }
  return true;
}

void fill(JAM_execute_error_info_s *info, std::int32_t kind, const std::vector<error_s> &errors) {
  // Any earlier contents are freed first, so each fill replaces the errors rather than adding to
  // them; with no errors both arrays stay null.
  JAM_free_error_info(info);
  info->kind = kind;
  info->count = static_cast<std::int32_t>(errors.size());
  if (errors.empty())
    return;
  info->line_numbers = new std::int32_t[errors.size()];
  info->texts = new char *[errors.size()];
  for (std::size_t i = 0; i < errors.size(); ++i) {
    info->line_numbers[i] = errors[i].line;
    info->texts[i] = new char[errors[i].text.size() + 1];
    std::memcpy(info->texts[i], errors[i].text.c_str(), errors[i].text.size() + 1);
  }
}

// The program after its "main" line, or the errors that keep it from running.
std::int32_t parse(std::string_view text, std::vector<jam::statement_s> *program, std::vector<error_s> *errors) {
  bool main_seen = false;
  int number = 0;
  // Line numbers start at 1 and advance at each newline; a final newline starts no extra line.
  // Once JAM_MAX_ERRORS errors are listed, the rest of the text is not read.
  for (std::size_t start = 0; start < text.size() && static_cast<int>(errors->size()) < JAM_MAX_ERRORS;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    jam::statement_s statement;
    statement.line = number;
    bool is_statement = false;
    std::string why;
    if (!parse_line(line, &statement, &is_statement, &why)) {
      errors->push_back({number, why});
      continue;
    }
    if (!is_statement)
      continue;
    if (statement.is_main) {
      // A second "main" is listed as an error, but main_seen stays true, so the calls after it are
      // still taken into the program.
      if (main_seen)
        errors->push_back({number, "a journal has one \"main\" line"});
      main_seen = true;
    } else if (!main_seen) {
      errors->push_back({number, "a call stands before the \"main\" line"});
    } else {
      program->push_back(std::move(statement));
    }
  }
  if (!errors->empty())
    return JAM_ERROR_SYNTAX;
  return main_seen ? JAM_ERROR_NONE : JAM_ERROR_NO_MAIN;
}

} // namespace

void JAM_free_error_info(JAM_execute_error_info_s *info) {
  if (info == nullptr)
    return;
  // The texts pointer is tested in the loop test, so a record with a count but null arrays is
  // still cleared without touching them.
  for (std::int32_t i = 0; i < info->count && info->texts != nullptr; ++i)
    delete[] info->texts[i];
  delete[] info->texts;
  delete[] info->line_numbers;
  *info = JAM_execute_error_info_s{};
}

bool JAM_register_function(const char *name, JAM_function_t function, void *data) {
  // "main" is refused, since the parser reads a line holding only that word as the program's start
  // and never as a call.
  if (name == nullptr || !valid_name(name) || name == MAIN_WORD)
    return false;
  if (function == nullptr)
    g.functions.erase(name);
  else
    g.functions[name] = function_s{function, data};
  return true;
}

void JAM_add_start_cb(JAM_start_cb_t callback) {
  if (callback != nullptr)
    g.start_callbacks.push_back(callback);
}

void JAM_remove_start_cb(JAM_start_cb_t callback) {
  // The search runs from the back, so when one callback was added twice, the most recently added
  // copy goes and the other stays.
  const auto found = std::find(g.start_callbacks.rbegin(), g.start_callbacks.rend(), callback);
  if (found != g.start_callbacks.rend())
    g.start_callbacks.erase(std::next(found).base());
}

void JAM_execute(const char *text, int, bool record, JAM_execute_error_info_s *info) {
  // When the caller passes no record, errors go into this local one, which is freed at each
  // return.
  JAM_execute_error_info_s unused;
  if (info == nullptr)
    info = &unused;
  // A journal whose calls replay journals, itself among them, ends at a
  // depth instead of taking the whole stack.
  if (g.depth >= JAM_MAX_NESTING) {
    fill(info, JAM_ERROR_EXECUTION,
         {{0, "journals are nested deeper than " + std::to_string(JAM_MAX_NESTING) + " levels"}});
    JAM_free_error_info(&unused);
    return;
  }
  // The destructor lowers the depth again when the scope is left, by return or by unwinding.
  struct depth_s {
    depth_s() { ++g.depth; }
    ~depth_s() { --g.depth; }
  } running;
  std::vector<jam::statement_s> program;
  std::vector<error_s> errors;
  // A null text is parsed as empty and so ends with JAM_ERROR_NO_MAIN.
  const std::int32_t kind = parse(text != nullptr ? text : "", &program, &errors);
  if (kind == JAM_ERROR_NO_MAIN)
    errors.push_back({0, "No main found."});
  fill(info, kind, errors);
  if (kind != JAM_ERROR_NONE) {
    JAM_free_error_info(&unused);
    return;
  }
  for (const jam::statement_s &call : program) {
    // A callback may stop the journal (its error passes on) or change the
    // list; each call sees the list as it is then.
    const std::vector<JAM_start_cb_t> callbacks = g.start_callbacks;
    for (JAM_start_cb_t callback : callbacks)
      callback();
    // The callbacks have run already even when the name turns out to be unknown.
    const auto found = g.functions.find(call.name);
    if (found == g.functions.end()) {
      fill(info, JAM_ERROR_EXECUTION, {{call.line, "no function " + call.name + " is known"}});
      break;
    }
    std::vector<const char *> arguments;
    for (const std::string &argument : call.arguments)
      arguments.push_back(argument.c_str());
    // The line is recorded before the function runs, so a call that then fails still appears in
    // the recorded journal.
    if (record)
      jam::record_line(jam::call_line(call.name, call.arguments));
    std::string why;
    if (!found->second.function(found->second.data, static_cast<int>(arguments.size()), arguments.data(), &why)) {
      fill(info, JAM_ERROR_EXECUTION, {{call.line, call.name + ": " + (why.empty() ? "the call failed" : why)}});
      break;
    }
  }
  JAM_free_error_info(&unused);
}

void JAM_print_error_info(const JAM_execute_error_info_s *info, int) {
  if (info == nullptr || info->kind == JAM_ERROR_NONE)
    return;
  // Errors of a text run with no executing journal set are labelled "text".
  const char *journal = JAM_ask_executing_journal();
  ERROR_lprintf("Journal %s: error kind %d, %d error(s)\n", journal != nullptr ? journal : "text", info->kind,
                info->count);
  for (std::int32_t i = 0; i < info->count; ++i)
    ERROR_lprintf("Journal line %d: %s\n", info->line_numbers[i], info->texts[i]);
}

// Only the execution state is cleared; the recording state is reset separately by
// JAM__reset_for_tests.
void jam::reset_execution() { g = execution_s{}; }

void JAM__reset_for_tests() {
  jam::reset_execution();
  jam::reset_recording();
}
