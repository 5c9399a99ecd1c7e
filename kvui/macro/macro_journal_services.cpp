// Replaying a journal file is the application's journal player's work.
#include <kvui/macro.h>
#include "basesvc/files/journal.h"

bool UI_JAM_run_journal(const char *path) { return JOURNAL_replay_file(path) == JOURNAL_REPLAYED; }
