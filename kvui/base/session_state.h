// Every module keeps its session-global state in one record and registers,
// once, how to bring it back to the start of a session. reset_session()
// resets every registered module, so a test or a fuzz input starts from the
// same clean session as a new process.
#pragma once
#include <functional>

namespace kvui {

// When a module is reset relative to the others: lower first. Modules that
// free what others hold reset before the holders' records are cleared; the
// last phase re-creates what a started session always has.
enum class reset_phase : int {
  early = 10,   // state that others' resets still consult
  normal = 50,
  late = 80,    // records whose owners have already been reset
  restart = 100 // what a session has from its start (memory areas)
};

// Registers a module's reset. Called from a static registrar object in the
// module's own file; the name shows in diagnostics.
void register_session_state(const char *name, std::function<void()> reset,
                            reset_phase phase = reset_phase::normal);

// Brings every registered module back to its start state, phase by phase,
// in registration order within a phase.
void reset_session();

// A module's registrar: `const kvui::session_registration reg{"dialog
// stack", [] { s = state_s{}; }};` next to the module's state record.
struct session_registration {
  session_registration(const char *name, std::function<void()> reset,
                       reset_phase phase = reset_phase::normal) {
    register_session_state(name, std::move(reset), phase);
  }
};

} // namespace kvui
