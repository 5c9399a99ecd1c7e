// What the journaling library's pieces share.
#pragma once
#include <string>
#include <vector>

namespace jam {

// One statement of a journal: "main", or a call with its arguments.
struct statement_s {
  int line = 0;
  bool is_main = false;
  std::string name;
  std::vector<std::string> arguments;
};

// A call written as a statement line (arguments quoted and escaped).
std::string call_line(const std::string &name, const std::vector<std::string> &arguments);
// Appends a line to the journal being recorded (nothing when none is).
void record_line(const std::string &line);
void reset_recording();
void reset_execution();

} // namespace jam
