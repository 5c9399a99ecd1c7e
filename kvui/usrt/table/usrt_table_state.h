// The user-tools module's state: the tool table and what the module keeps
// beside it. One record, reset as a whole.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "kvui/usrt/usrt_internal.h"

struct EVT_registered_workproc_s;

namespace kvui::usrt {

inline constexpr int TABLE_ENTRIES = USRT_MAX_TOOL + 1;

struct state_s {
  // By tool number: the registered file name and the tool read from it.
  std::array<std::unique_ptr<std::string>, TABLE_ENTRIES> files;
  std::array<USRT__tool_s *, TABLE_ENTRIES> tools{};
  int size = 0; // the highest number in use + 1
  // The simple names of the tools numbered 1 and more, to the number.
  std::unordered_map<std::string, int> simple_names;
  int next_x = 0; // where the next tool without a stored layout goes
  int next_y = 0;
  bool initialised = false;
  bool state_changed = false;
  EVT_registered_workproc_s *workproc = nullptr;
  std::string default_file;
  bool has_default_file = false;
  bool environment_unread = true;
};

state_s &state();

// Whether a number may index the table; a bad one is reported in checking runs.
bool valid_number(int number);
// Sets a tool's simple name, keeping the index by simple name in step.
void set_simple_name(int number, std::string_view name);
// The number of a tool record read from this file, if any.
int number_with_record(const char *file);

} // namespace kvui::usrt
