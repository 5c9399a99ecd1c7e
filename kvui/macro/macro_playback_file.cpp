// The line source of macro playback: a macro file read one instruction
// line ahead, so that a player can look at the next line before taking it.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <strings.h>

#include "basesvc/error.h"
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
  std::unique_ptr<std::ifstream> file;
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
  while (std::getline(*s.file, line)) {
    ++s.read_lines;
    s.state = state_t::running;
    if (instruction(line)) {
      s.next = std::move(line);
      s.next_number = s.read_lines;
      return;
    }
  }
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
  std::error_code error;
  auto file = std::make_unique<std::ifstream>();
  if (std::filesystem::is_regular_file(name, error))
    file->open(name, std::ios::binary);
  if (!file->is_open()) {
    ERROR_lprintf(text::CANNOT_OPEN, name);
    return false;
  }
  s.file = std::move(file);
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
