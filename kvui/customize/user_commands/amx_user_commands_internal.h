// What the user-command family shares between its files: the kinds with
// their labels and file filters.
#pragma once
#include "kvui/menus/actions/mb_user_command_runners.h"
#include <kvui/amx_usrcmd.h>
#include "kvui/customize/profiles/amx_content_internal.h"

// The definition of a user command read from a profile or role file, put
// into the action info of a usrcmd: a non-empty command replaces the
// info's command (parameter mark AMX_USRCMD_CHANGED_COMMAND); a kind from
// -1 to 5 becomes its kind (AMX_USRCMD_CHANGED_KIND). A null command or
// kind stands for an attribute the file does not give (a kind that is not
// one whole integer counts as not given). Each mark set also sets the
// info's AMX_ACTION_CHANGED_PARAMS. Answers whether anything was set; an
// info of another type is left alone.
bool AMX__define_user_command(AMX__action_info_s *info, const char *command,
                              const int *kind);

// Runs a user command of the kind with its command text (the activation of
// every usrcmd action and of toolbar-file buttons that name a command).
void AMX__run_user_command(int kind, const char *command);

// The label of a kind in the dialog ("Journal File", ...), null outside 0..5.
const char *AMX__user_command_kind_label(int kind);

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
