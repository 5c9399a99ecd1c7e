// The step window of the windowing layer ("MACRO_STEP"), looked up once a
// session. Without it no playback is step-wise and every line passes.
#include "winlayer/macro/macro_step_table.h"
#include <kvui/macro_control.h>

#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"

namespace {

// Holds the step table found for the current session; it stays null until a lookup finds one, and
// the registration below sets it back to null for each new session.
struct step_window_s {
  MACRO_step_table_s *table = nullptr;
};
step_window_s s;
const kvui::session_registration reg{"macro step window", [] { s = step_window_s{}; }};

// kvui::window_table is given the cached slot and the MACRO_STEP_TABLE key. Every wrapper below
// treats a null result as having no step window.
const MACRO_step_table_s *step_table() { return kvui::window_table(s.table, MACRO_STEP_TABLE); }

// Reads one function pointer out of the table and gives null when there is no table. Each wrapper
// then calls a slot only when the table exists and that member is set.
template <typename Slot> Slot slot(Slot MACRO_step_table_s::*member) {
  const MACRO_step_table_s *table = step_table();
  return table != nullptr ? table->*member : nullptr;
}

} // namespace

void MACRO_initStep() {
  if (auto fn = slot(&MACRO_step_table_s::init))
    fn();
}
void MACRO_beginStepPlayback() {
  if (auto fn = slot(&MACRO_step_table_s::begin_playback))
    fn();
}
void MACRO_endStepPlayback() {
  if (auto fn = slot(&MACRO_step_table_s::end_playback))
    fn();
}
void MACRO_beginStepUserEntry() {
  if (auto fn = slot(&MACRO_step_table_s::begin_user_entry))
    fn();
}
void MACRO_endStepUserEntry() {
  if (auto fn = slot(&MACRO_step_table_s::end_user_entry))
    fn();
}
// With no table or no is_step slot, the answer is false, so playback is not step-wise.
bool MACRO_isStep() {
  auto fn = slot(&MACRO_step_table_s::is_step);
  return fn != nullptr && fn();
}
// This default runs the other way: with no step_line slot every line passes (true).
bool MACRO_stepLine(int kind, const char *line, const char *comment, int number) {
  auto fn = slot(&MACRO_step_table_s::step_line);
  return fn == nullptr || fn(kind, line, comment, number);
}
void MACRO_leakWindowEvents() {
  if (auto fn = slot(&MACRO_step_table_s::leak_window_events))
    fn();
}
