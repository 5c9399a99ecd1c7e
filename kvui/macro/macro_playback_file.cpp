// The line source of macro playback: a macro file read one instruction
// line ahead, so that a player can look at the next line before taking it.
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "basesvc/error.h"
#include "basesvc/text_file.h"
#include <kvui/macro.h>
#include "kvui/base/session_state.h"
#include "kvui/macro/macro_lines.h"

namespace {

namespace text {
constexpr const char *MACRO_FILE = "Macro file: >%s<\n";
constexpr const char *NOT_A_MACRO = "Macro file %s: not a macro file (its extension is not .MACRO)\n";
constexpr const char *CANNOT_OPEN = "Macro file %s: cannot be opened for playback\n";
constexpr const char *NO_LINES = "Macro file %s: no instruction line to play\n";
constexpr const char *PLAYBACK_END = "PLAYBACK END\n";
} // namespace text

enum class state_t { idle, started, running, exhausted };

struct state_s {
  state_t state = state_t::idle;
  CFI_text_file_t file;
  std::string next;    // the loaded next instruction line
  int next_number = 0; // its line number in the file
  int read_lines = 0;  // lines read from the file so far
  int current_number = 0;
  int peeked_number = 0;
};
state_s s;
const kvui::session_registration reg{"macro playback file", [] {
  s = state_s{};
  kvui::macro::set_playing(false);
}};

// An instruction line: not blank, not a comment line ("!").
bool instruction(std::string &line) {
  std::size_t first = 0;
  while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first])))
    ++first;
  if (first == line.size() || line[first] == '!')
    return false;
  line.erase(0, first);
  if (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
    line.pop_back();
  return true;
}

// Reads ahead to the next instruction line; at the end of the file the
// playback has no more lines.
void load_next_line() {
  if (s.state == state_t::idle || s.state == state_t::exhausted)
    return;
  std::string line;
  std::string why;
  int got = 0;
  while ((got = CFI_read_text_line(s.file.get(), &line, &why)) == 0) {
    s.read_lines = CFI_ask_text_line_number(s.file.get());
    s.state = state_t::running;
    if (instruction(line)) {
      s.next = std::move(line);
      s.next_number = s.read_lines;
      return;
    }
  }
  // A line the file layer refuses ends the playback there.
  if (got != CFI_END_OF_FILE)
    ERROR_lprintf("%s\n", why.c_str());
  s.state = state_t::exhausted;
  s.next.clear();
}

// A macro file's name ends in ".macro" (in any case).
bool macro_file_name(const char *name) {
  const char *dot = std::strrchr(name, '.');
  return dot != nullptr && ::strcasecmp(dot, ".macro") == 0;
}

} // namespace

namespace kvui::macro {

bool peek_line(std::string *line) {
  s.peeked_number = 0;
  if (s.state == state_t::exhausted)
    end_playback(end_reason::finished);
  if (s.state == state_t::idle)
    return false;
  s.peeked_number = s.next_number;
  if (line != nullptr)
    *line = s.next;
  return true;
}

bool has_next_line() { return s.state == state_t::started || s.state == state_t::running; }

bool read_line(std::string *line) {
  if (s.state == state_t::exhausted)
    end_playback(end_reason::finished);
  if (s.state == state_t::idle)
    return false;
  if (line != nullptr)
    *line = s.next;
  s.current_number = s.next_number;
  s.peeked_number = 0;
  load_next_line();
  return true;
}

int line_number() { return s.peeked_number != 0 ? s.peeked_number : s.current_number; }

void end_playback(end_reason) {
  const bool file_played = s.file != nullptr;
  s = state_s{};
  set_playing(false);
  if (file_played)
    ERROR_lprintf("%s", text::PLAYBACK_END);
}

} // namespace kvui::macro

bool MACRO__start_playback(const char *name) {
  if (name == nullptr)
    return false;
  ERROR_lprintf(text::MACRO_FILE, name);
  kvui::macro::end_playback(kvui::macro::end_reason::aborted);
  if (!macro_file_name(name)) {
    ERROR_lprintf(text::NOT_A_MACRO, name);
    return false;
  }
  CFI_text_file_s *opened = nullptr;
  std::string why;
  if (CFI_open_text_file(name, CFI_text_limits_s{}, &opened, &why) != 0) {
    ERROR_lprintf(text::CANNOT_OPEN, name);
    ERROR_lprintf("%s\n", why.c_str());
    return false;
  }
  s.file.reset(opened);
  s.state = state_t::started;
  load_next_line();
  if (s.state == state_t::exhausted) {
    ERROR_lprintf(text::NO_LINES, name);
    s = state_s{};
    return false;
  }
  kvui::macro::set_playing(true);
  return true;
}

void MACRO_abort_playback() { kvui::macro::end_playback(kvui::macro::end_reason::aborted); }
