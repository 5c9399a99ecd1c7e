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
// Runs a program file: the program registered under the file's name
// (without its directory and extension) runs with the path as its file
// specification. 0 when it ran (whatever its status), QUILN_RUN_UNREADABLE
// for a file that cannot be read, QUILN_RUN_NOT_LOADED when no program of
// that name is known. The system's error raised by the program passes to
// the caller.
inline constexpr int QUILN_RUN_UNREADABLE = -2;
inline constexpr int QUILN_RUN_NOT_LOADED = 1;
int QLX_run_quiln_program(const char *path);
// Whether a program is running now.
bool inquiln();
bool QUILN_in_batch();
void QUILN_set_batch(bool batch);

void QUILN_reset_session();
