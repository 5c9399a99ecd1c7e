// This release replays no journal: a journal a button or command names is
// refused with a line in the system log.
#include "basesvc/errors/error.h"
#include <kvui/ui_jam.h>

bool UI_JAM_run_journal(const char *path) {
  ERROR_lprintf("Journal %s not replayed: this release replays no journal\n", path != nullptr ? path : "");
  return false;
}
