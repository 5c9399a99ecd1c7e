// The error-report service: when an unhandled internal error occurs it
// calls the registered report function, keeps the current report file and
// the marks the user interface asks about. This build never sends a report
// anywhere: sending is logged and answers failure.
#pragma once

// Reporting mode: 0 off, 1 show the internal-error dialog, 2 send at once.
// Off until a host switches it on (AUTOLOG_set_demo).
int AUTOLOG_demo_on();
void AUTOLOG_set_demo(int mode);

using AUTOLOG_report_fn_t = void (*)(int error_code);
using AUTOLOG_dump_fn_t = void (*)();
void AUTOLOG_register_report_fn(AUTOLOG_report_fn_t fn);
void AUTOLOG_register_dump_fn(AUTOLOG_dump_fn_t fn);
// What the service does when an internal error is not handled: keeps the
// context text for the trace-back and calls the report function; then the
// dump function.
void AUTOLOG_report_unhandled_error(int error_code, const char *context);

void AUTOLOG_set_current_terse_report(const char *path);
// The current report file, or null.
const char *AUTOLOG_ask_current_terse_report();
void AUTOLOG_set_unhandled_error();
bool AUTOLOG_ask_unhandled_error();
void AUTOLOG_clear_unhandled_error();
// The error is a repeat of one seen before in the session (set by the
// service when the same code comes again).
bool AUTOLOG_ask_duplicate();
void AUTOLOG_clear_duplicate();
bool AUTOLOG_ask_dont_ask();
void AUTOLOG_set_dont_ask(bool on);
bool AUTOLOG_ask_reported();
// Appends the trace-back of the saved error context to a file; false when
// it cannot be written.
bool AUTOLOG_write_traceback(const char *path);
// Never transmits: logs that the report stays on this machine and answers -1.
int AUTOLOG_send_terse_report();
void AUTOLOG_set_switch(int value);
int AUTOLOG_ask_switch();

void AUTOLOG__reset_for_tests();
