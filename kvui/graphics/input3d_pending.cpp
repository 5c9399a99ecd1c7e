// Pending: no 3-D motion controller's action library is loaded, so an
// application change reaches no device; the call is logged.
#include "basesvc/errors/error.h"
#include <kvui/input3d.h>

void INPUT3D_set_application() { ERROR_lprintf("3-D input devices told of the application change\n"); }
