// The headless "MACRO_STEP" table: the step window. While a step-wise
// playback runs, each line the macro offers is printed once, and a new line
// the event loop looks at waits, the user's actions going on meanwhile,
// until the user lets lines go; lines a player reads after that pass, since
// the event loop already let their action go.
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "headless/headless.h"
#include "headless_internal.h"
#include "headless/headless_macro_step.h"
#include "winlayer/macro/macro_step_table.h"
#include "winlayer/graphics/uip.h"

namespace {

struct step_window_s {
  HL_macro_step_state_s shown;
  int last_printed = 0; // the number of the line last printed
  int let_go = 0;       // the number of the line last let go
};
step_window_s g;

void init() { g.shown.started = true; }

void begin_playback() {
  g.shown.stepping = true;
  g.last_printed = 0;
  g.let_go = 0;
}

void end_playback() {
  g.shown.stepping = false;
  g.shown.user_entry = false;
  g.shown.allowed = 0;
}

void begin_user_entry() { g.shown.user_entry = g.shown.stepping; }
void end_user_entry() { g.shown.user_entry = false; }
bool is_step() { return g.shown.stepping; }

void print(const char *line, const char *comment, int number) {
  if (number == g.last_printed)
    return;
  g.last_printed = number;
  std::string text = "step: " + std::to_string(number) + " " + (line != nullptr ? line : "");
  if (comment != nullptr && *comment != '\0')
    text += std::string(" ! ") + comment;
  HL_print(text);
}

bool step_line(int kind, const char *line, const char *comment, int number) {
  if (!g.shown.stepping)
    return true;
  print(line, comment, number);
  if (kind != MACRO_STEP_PEEK || number == g.let_go)
    return true;
  if (g.shown.allowed <= 0)
    ++g.shown.held;
  // The window waits for the user as a modal dialog does: time goes on and
  // the user acts, until a line is let go or the playback ends.
  while (g.shown.allowed <= 0 && g.shown.stepping) {
    if (hl::fire_due_timeout())
      continue;
    if (!hl::has_action()) {
      // The user would be waited for: the system log is written first.
      ERROR_lprintf(hl::text::LOOP_FAILED, hl::text::SCRIPT_EXHAUSTED, 0, 0,
                    static_cast<unsigned long long>(HL_now_ms()));
      ERROR_flush_log();
      ERROR_raise(HL_ERR_SCRIPT_EXHAUSTED);
    }
    hl::run_next_action();
  }
  if (!g.shown.stepping)
    return false; // the playback ended while the line waited
  --g.shown.allowed;
  g.let_go = number;
  return true;
}

void leak_window_events() {}

MACRO_step_table_s g_table{
    .init = init,
    .begin_playback = begin_playback,
    .end_playback = end_playback,
    .begin_user_entry = begin_user_entry,
    .end_user_entry = end_user_entry,
    .is_step = is_step,
    .step_line = step_line,
    .leak_window_events = leak_window_events,
};

} // namespace

void HL_macro_step_allow(int lines) {
  if (lines > 0)
    g.shown.allowed += lines;
}

HL_macro_step_state_s HL_ask_macro_step_state() { return g.shown; }

void HL_install_macro_step() { UIP_register_interface(MACRO_STEP_TABLE, &g_table); }

void HL_reset_macro_step() { g = step_window_s{}; }
