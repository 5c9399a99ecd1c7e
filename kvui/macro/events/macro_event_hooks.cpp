// The engine's hooks into its neighbours: the dialog manager's reset, the
// toolbar controls' lines and the players the event dispatcher hands the
// confirmation's and the dialogs' lines to.
#include <string>

#include <kvui/macro.h>
#include <kvui/macro_confirmation.h>
#include <kvui/macro_control.h>
#include <kvui/macro_dialogs.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include <kvui/macro_user_entry.h>
#include <kvui/tbr_records.h>

#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/macro_rows.h"
#include "kvui/macro/values/macro_item_values.h"

// ---- Hooks of the dialog manager ----
// A reset of the dialogs also ends a running pause and lets the queued
// extension lines run again.
void MACRO_reset_dialogs() {
  MACRO_cancel_user_entry();
  MACRO_ext_shutdown();
}

// ---- Hooks of the toolbar controls: their lines are written through the
// line writer, and their players take the following lines of the played
// macro ----
namespace {
constexpr const char *TOOLBAR_PREFIX = "TBR";
} // namespace

void MACRO_record_tbr_event(const char *text) {
  MACRO_log_printf("%s %s", TOOLBAR_PREFIX, text != nullptr ? text : "");
}

// The toolbar takes the line from its control's keyword on.
void kvui::macro::play_tbr(MACRO_event_dispatch_s *) {
  std::string line;
  if (!MACRO__read_line(&line))
    return;
  const char *rest = line.c_str();
  MACRO__skip_word(&rest);
  TBR_playback_macro_line(nullptr, rest);
}

void kvui::macro::play_confirmation(MACRO_event_dispatch_s *record) {
  std::string line;
  // A refused choice leaves the list to the user: its loop goes on waiting.
  record->leave = MACRO__read_line(&line) && MACRO__play_confirmation(line.c_str()) ? 1 : 0;
}

bool kvui::macro::has_macro_dialog() { return MACRO_is_dialog_open(); }

// Only a DIALOG_END line next, or the END_ITEM block before it, is the
// current dialog's end.
bool kvui::macro::consume_dialog_end() {
  std::string line;
  return MACRO_is_dialog_open() && MACRO__peek_line(&line, nullptr) != 0 &&
         (MACRO__is_keyword_line(line.c_str(), "DIALOG_END", nullptr) ||
          MACRO__is_keyword_line(line.c_str(), "END_ITEM", nullptr)) &&
         MACRO_play_dialog_end();
}

void kvui::macro::skip_stale_dialog_ends() { MACRO_skip_orphan_dialog_ends(); }
void kvui::macro::skip_item_line() { skip_item_value_line(); }
