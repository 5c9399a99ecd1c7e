// The windowing layer's "MACRO_STEP" table: the step window, which shows
// each macro line of a step-wise playback with its comment and can hold a
// line back until the user lets it go. Member N is slot N.
#pragma once

inline constexpr const char *MACRO_STEP_TABLE = "MACRO_STEP";

// What a line is offered for: the event loop looks at it, or a player
// reads it.
inline constexpr int MACRO_STEP_PEEK = 0;
inline constexpr int MACRO_STEP_READ = 1;

struct MACRO_step_table_s {
  void (*init)();                                                          // 0
  void (*begin_playback)();                                                // 1
  void (*end_playback)();                                                  // 2
  void (*begin_user_entry)();                                              // 3
  void (*end_user_entry)();                                                // 4
  bool (*is_step)();                                                       // 5
  // False holds the line back.
  bool (*step_line)(int kind, const char *line, const char *comment, int number); // 6
  void (*leak_window_events)();                                            // 7
};

// Registers the headless "MACRO_STEP" table.
void HL_install_macro_step();
void HL_reset_macro_step();
