// What the user-command family shares between its files: the kinds with
// their labels and file filters.
#pragma once
#include "kvui/menus/actions/mb_user_command_runners.h"

namespace kvui::amx {

struct user_command_kind_s {
  const char *label;   // in the "Button Action" dialog
  const char *filter;  // of its file dialog
  int file_type;
  kvui::menus::user_command_runner_t run;
};

// The kind's record, null outside 0..5.
const user_command_kind_s *user_command_kind(int kind);

} // namespace kvui::amx
