// Escape handlers: a chain of handlers, innermost last, for code that must
// stop the system's error before it unwinds through frames that are not
// its own (a windowing layer's dispatch). The frame that set a handler
// catches the error where it protects a call and runs the innermost handler
// on it (ERROR_run_escape_handler); the handler decides where the error
// goes. Errors are never long-jumped: they travel as the exception, so
// every frame between the raise and the protecting one cleans up as usual.
#pragma once

#include "basesvc/errors/error.h"

using ERROR_handler_fn_t = void (*)(const ERROR_exception_s &error, void *data);
// Sets a handler at the inner end of the chain: its token (never 0).
int ERROR_set_escape_handler(ERROR_handler_fn_t handler, void *data);
// Removes the handler of that token (and any set after it and not
// cancelled); an unknown token changes nothing.
void ERROR_cancel_handler(int token);
// Runs the innermost handler on an error that reached its protecting frame:
// false when the chain is empty or the error is an escape (restarts and
// application changes always travel on).
bool ERROR_run_escape_handler(const ERROR_exception_s &error);
// The handler of a guard: binds the error to the resume point (the guard's
// own), where the protected call catches it.
void ERROR_longjump_handler(const ERROR_exception_s &error, void *resume_point);
// The resume point an error is bound to, or null.
const void *ERROR_ask_resume_point(const ERROR_exception_s &error);
