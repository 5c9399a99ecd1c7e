// What the targets that play macro files share: the check that nothing of a
// playback outlives it, and the modules a playback may leave changed.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"

namespace fuzz {

// Nothing of a playback may outlive it.
inline void check_playback_idle() {
  const bool idle = MACRO__ask_playback_state() == MACRO_STATE_IDLE && !MACRO_isPlayback() &&
                    MACRO__ask_file_count() == 0 && MACRO_ask_suspend_count() == 0 && !MACRO_is_paused() &&
                    MACRO_ask_cb_flag_count() == 0;
  if (!idle) {
    std::fprintf(stderr, "the playback left state %d, %d files, %d suspensions, %d callback levels\n",
                 static_cast<int>(MACRO__ask_playback_state()), MACRO__ask_file_count(), MACRO_ask_suspend_count(),
                 MACRO_ask_cb_flag_count());
    std::abort();
  }
}

// What playing a macro can change beside every module without a digest: the
// boxes, the listing window and main window it hides and shows again, the
// graphics window's reports and the selection user interface the boxes
// consult, the selection preferences a playback reads, sets from the file's
// header and puts back, and the macro preferences it asks once.
inline std::vector<std::string> macro_playback_touched() {
  return {"file boxes",   "listing window",        "main window layout", "graphics list reports", "graphics cursor choice",
          "selection ui", "selection preferences", "macro preferences"};
}

} // namespace fuzz
