// The headless step window as the user sees and drives it. During a
// step-wise playback it prints each line offered to it once, as
// "step: <number> <line> ! <comment>" (without " ! <comment>" when the line
// has none), and holds each new line the event loop looks at until the
// user lets lines go.
#pragma once

// Lets the next `lines` lines of a step-wise playback go (the "Step"
// button pressed that many times).
void HL_macro_step_allow(int lines);

struct HL_macro_step_state_s {
  bool started = false;      // slot 0 called
  bool stepping = false;     // a step-wise playback runs
  bool user_entry = false;   // a user entry of that playback runs
  int allowed = 0;           // lines the user let go that the player has to take
  int held = 0;              // times a line was held back
};
HL_macro_step_state_s HL_ask_macro_step_state();
