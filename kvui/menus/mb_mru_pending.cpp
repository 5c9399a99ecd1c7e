// Stands in for the menubar's most-recently-used menus until they are built: only whether they are available is answered.
#include <optional>

#include "basesvc/env.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/mb.h>

namespace {

// Set to anything, folded menus are not available.
constexpr const char *NO_FOLDED_MENUS_VARIABLE = "KVII_NO_FOLDED_MENUS";

struct state_s {
  std::optional<bool> available; // read once per session
};
state_s s;

const kvui::session_registration reg{"most-recently-used menus", [] { s = state_s{}; }};

} // namespace

void kvui::menus::reset_mru_answer() { s = state_s{}; }

bool MB_ask_mru_avail() {
  if (!s.available)
    s.available = !ENV_is_set(NO_FOLDED_MENUS_VARIABLE);
  return *s.available;
}

// The command-usage record is not kept yet: a use is not noted.
void kvui::menus::record_command_use(MB_button_instance_s *) {}
