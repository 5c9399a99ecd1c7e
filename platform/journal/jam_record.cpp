// Reading a journal file, the journal being executed, and the journal
// being recorded: its calls and comments, written whole when it stops.
#include "journal/jam.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"
#include "basesvc/files/text_file.h"
#include "jam_internal.h"

namespace {

// Every recording starts with this line, which JAM_start_recording puts into the text before any
// call or comment.
constexpr const char *FIRST_LINE = "main";
// Each comment line that JAM_comment records starts with this prefix, so the text "note" becomes
// the line "# note".
constexpr const char *COMMENT_PREFIX = "# ";

// The journal exists only in text until JAM_stop_recording. Then the whole text is written to path
// in one go, and each of its lines ends in "\n".
struct recording_s {
  std::string path;
  JAM_record_options_s options;
  std::string text;
};

// The two parts are independent: an empty optional means no journal is being recorded, or none is
// being executed.
struct journal_s {
  std::optional<recording_s> recording;
  std::optional<std::string> executing;
};
journal_s g;

} // namespace

// On success the caller gets a NUL-terminated copy allocated with new[], which it must free with
// JAM_free_string. On failure it gets null, and the reason is logged.
char *JAM_read_file_as_string(const char *path) {
  std::string data;
  std::string why;
  if (path == nullptr || CFI_read_whole_file(path, JAM_MAX_FILE_SIZE, &data, &why) != 0) {
    ERROR_lprintf("Journal: %s\n", path == nullptr ? "no file named" : why.c_str());
    return nullptr;
  }
  // A journal is text: a NUL inside would cut it short unseen.
  if (data.find('\0') != std::string::npos) {
    ERROR_lprintf("Journal: %s holds a NUL character and is no journal\n", path);
    return nullptr;
  }
  // The +1 also copies the terminating NUL that c_str() provides.
  char *text = new char[data.size() + 1];
  std::memcpy(text, data.c_str(), data.size() + 1);
  return text;
}

void JAM_free_string(char *text) { delete[] text; }

// The path is copied into a std::string, so the caller's buffer need not outlive this call.
void JAM_set_executing_journal(const char *path) {
  if (path != nullptr)
    g.executing = path;
  else
    g.executing.reset();
}

// The pointer stays valid only until the executing journal is set again or reset.
const char *JAM_ask_executing_journal() { return g.executing ? g.executing->c_str() : nullptr; }

// Returns 0 without touching message. Returns 1 with message set, and a recording that is already
// running keeps going.
int JAM_start_recording(const char *path, const JAM_record_options_s &options, std::string *message) {
  if (g.recording) {
    *message = "A journal is being recorded already: " + g.recording->path;
    return 1;
  }
  if (path == nullptr || *path == '\0') {
    *message = "A journal needs a file to be recorded to";
    return 1;
  }
  g.recording = recording_s{path, options, std::string(FIRST_LINE) + "\n"};
  return 0;
}

int JAM_stop_recording(std::string *message) {
  if (!g.recording) {
    *message = "No journal is being recorded";
    return 1;
  }
  // The recording is moved out and cleared before the write. So even a failed write ends the
  // recording, and a new one can be started.
  const recording_s recording = std::move(*g.recording);
  g.recording.reset();
  return CFI_replace_file(recording.path.c_str(), recording.text, message);
}

int JAM_ask_journal_state() { return g.recording ? JAM_STATE_RECORDING : JAM_STATE_IDLE; }
bool JAM_ask_ui_comments() { return g.recording && g.recording->options.ui_comments; }
int JAM_ask_file_format() { return g.recording ? g.recording->options.file_format : JAM_FORMAT_PLAIN; }

// Example: name "open" with arguments a"b and x gives: open "a\"b" "x". An empty argument gives
// "", and no arguments leave the name alone.
std::string jam::call_line(const std::string &name, const std::vector<std::string> &arguments) {
  std::string line = name;
  for (const std::string &argument : arguments) {
    line += " \"";
    for (const char c : argument) {
      // A line end inside would split the call: it is written as a blank.
      if (c == '"' || c == '\\')
        line += '\\';
      // A carriage return is also written as a blank, so "\r\n" becomes two blanks.
      line += c == '\n' || c == '\r' ? ' ' : c;
    }
    line += '"';
  }
  return line;
}

void jam::record_line(const std::string &line) {
  if (g.recording)
    g.recording->text += line + "\n";
}

// A null argument is recorded as an empty quoted string. A null array, or a count of zero or less,
// records the name alone.
void JAM_record_call(const char *name, int count, const char *const *arguments) {
  if (!g.recording || name == nullptr)
    return;
  std::vector<std::string> words;
  for (int i = 0; i < count && arguments != nullptr; ++i)
    words.emplace_back(arguments[i] != nullptr ? arguments[i] : "");
  jam::record_line(jam::call_line(name, words));
}

void JAM_comment(const char *text) {
  if (!g.recording || text == nullptr)
    return;
  std::string_view rest = text;
  // One comment line for each line of the text; the text's last line end
  // makes no empty comment of its own.
  while (!rest.empty()) {
    // find gives npos when there is no line end, and min clamps it to the size. For "a\n\nb" the
    // lines are "# a", "# " and "# b".
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    jam::record_line(COMMENT_PREFIX + std::string(rest.substr(0, end)));
    // The min keeps a last line that has no "\n" from removing past the end.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

// Both parts are cleared: a recording is dropped without being written, and the executing journal
// is forgotten too.
void jam::reset_recording() { g = journal_s{}; }
