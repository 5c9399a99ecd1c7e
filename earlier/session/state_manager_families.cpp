// The earlier release's state managers per menubar family, each tracking
// the states its creator asked for.
#include "basesvc/errors/error.h"
#include "kvui/session/states/state_manager_internal.h"
#include <kvui/sm_ui.h>

void smUImanage(MB_menubar_data_s *menubar, int num_states) {
  if (ERROR_check(num_states >= 1 && num_states <= KVSTATE_NUM_STATES,
                  "num_states >= 1 && num_states <= KVSTATE_NUM_STATES"))
    kvui::sm::manage(menubar, num_states);
}
