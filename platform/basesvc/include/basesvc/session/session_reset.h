// Brings the system services back to how a new process finds them: error
// catalogue and checking state, debug tokens and their registry, clock
// sources, callback reasons and the UI hooks. Tests and fuzz targets call it
// between sessions; the registry file and memory areas are left as they are.
#pragma once

void BASESVC_reset_session();
