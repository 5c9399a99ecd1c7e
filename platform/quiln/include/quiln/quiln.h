// The interpreter of the application's own language, as far as user exits
// use it: run a named program for an exit, and say whether a program runs.
// Programs are routines registered under their names (a site's compiled
// programs, or a test's).
#pragma once

// Characters of a program text handed to the interpreter.
inline constexpr int QUILN_PROGRAM_TEXT_LENGTH = 132;

// A counted text, padded with spaces to its full length.
struct QUILN_program_text_s {
  int length;
  char text[QUILN_PROGRAM_TEXT_LENGTH];
};

// A program: (exit number, file specification, response) -> its status
// (0 or more is success).
using QUILN_program_fn_t = int (*)(int exit_number, const char *file_spec, int *response);

// The status of a program the interpreter does not know.
inline constexpr int QUILN_STATUS_NO_PROGRAM = -1;

// Registers (or replaces, or with null removes) a program.
void QUILN_register_program(const char *name, QUILN_program_fn_t program);
// Runs the program named by the text (trailing spaces ignored) and leaves
// its status; an unknown program leaves QUILN_STATUS_NO_PROGRAM and a log
// line. The system's error raised by the program passes to the caller.
void a550(int exit_number, const QUILN_program_text_s *program, const char *file_spec,
          int *response, int *status);
// Whether a program is running now.
bool inquiln();
bool QUILN_in_batch();
void QUILN_set_batch(bool batch);

void QUILN_reset_session();
