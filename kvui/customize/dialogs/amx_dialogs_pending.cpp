// Pending: the Customize dialog's notifications and unique bar names, as far as the command model calls them.
#include "kvui/customize/actions/amx_actions_internal.h"

#include "basesvc/error.h"
#include "kvui/base/reports.h"

namespace kvui::amx {

// No Customize dialog is open to be told.
void tell_customize(int) {}

// No Customize dialog exists yet; the request is noted.
void open_customize_dialog() { ERROR_note("the Customize dialog is not available"); }

// The prefix and the first number that no action or list bears yet.
std::string unique_name(const char *prefix) {
  for (int n = 1;; ++n) {
    std::string name = kvui::format("%s_%d", prefix, n);
    if (AMX__find_action_by_name(name.c_str()) == nullptr &&
        AMX__find_action_list_by_name(name.c_str()) == nullptr)
      return name;
  }
}

} // namespace kvui::amx
