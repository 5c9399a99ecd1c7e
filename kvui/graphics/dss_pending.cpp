// Pending: the display's clean-up after an abort. The display keeps no
// attribute optimisation, saved update flags or saved view yet, so there
// is nothing to end or restore; the call is logged.
#include "basesvc/error.h"
#include <kvui/dss.h>

void DSS_abort_cleanup() { ERROR_lprintf("Display cleaned up after an abort\n"); }
