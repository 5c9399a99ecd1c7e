// An error a callback raised where it could not travel back through the
// code that called it (a windowing layer's own frames): held here until the
// application raises it once control is back in its hands.
#pragma once
#include <exception>

// A second error held before the first is raised replaces it; the
// services' reset for tests forgets it.
void ERROR_hold_callback_exception(std::exception_ptr error);
bool ERROR_has_callback_exception();
// Raises the held error and forgets it; nothing when none is held.
void ERROR_throw_callback_exception();
