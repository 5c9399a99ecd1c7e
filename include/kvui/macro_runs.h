// Unattended macro runs: the host fills `bnmark` (macro_control.h) and asks
// for the run once the session has started; the library tells the host how
// the run ended through its end-of-run service (KVUI_REG_end_macro_run).
#pragma once

#include <kvui/kvui_export.h>

// Plays what `bnmark` names when the run was asked for on the command line:
// at once when KVII_IMMEDIATE_CMD_MACRO_PB is defined, else from an idle
// work procedure (one run however often it is asked for before it starts).
// A name whose last extension holds ".lxt" or ".LXT" is a macro list.
KVUI_EXPORT void MACRO_playbackFromCommandLine();
