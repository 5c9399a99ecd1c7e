// The KEY_PLAYBACK line of a system log: the header of a macro that played
// while the log was written follows it, and becomes the header in force.
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>

#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/macro_rows.h"

namespace {

constexpr const char *STARS = "*****";

bool next_contains(const char *word) {
  std::string line;
  return MACRO__peek_line(&line, nullptr) != 0 && line.find(word) != std::string::npos;
}

// Pushes a copy of the top record and reads the header that follows the
// loaded line of stars into it; then that line is taken.
bool read_nested_header() {
  MACRO_file_s *copy = MACRO__push_nested_header();
  if (!MACRO__read_file_header(copy)) {
    MACRO__pop_file(copy);
    return false;
  }
  MACRO__read_line_no_step(nullptr);
  return true;
}

} // namespace

void kvui::macro::play_key_playback(MACRO_event_dispatch_s *) {
  MACRO__read_line_no_step(nullptr);
  bool read = false;
  if (next_contains(STARS)) {
    read = read_nested_header();
  } else {
    if (next_contains("MESSAGE_BOX")) {
      std::string line;
      while (next_contains("MESSAGE_")) {
        MACRO__read_line_no_step(&line);
        MACRO_stepLine(1, line.c_str(), "", MACRO__ask_current_line_number());
        ERROR_lprintf("%s\n", line.c_str());
      }
    }
    if (next_contains(STARS))
      read = read_nested_header();
  }
  if (!read)
    return;
  MACRO__apply_file_header(MACRO__ask_top_file());
  kvui::macro::write_playback_banner(MACRO__ask_top_file());
  MACRO__set_macro_buttons(1, 1);
}
