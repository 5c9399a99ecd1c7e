// Session-level services.
#pragma once

// Functions run, newest first, when the session quits.
using SYS_termination_fn_t = void (*)();
void SYS_register_termination_fn(SYS_termination_fn_t fn);
// Test support: forgets every registered termination function.
void SYS__reset_termination_for_tests();
// Ends the session: runs the termination functions, flushes the system log
// and the registry, and exits the process with `status`.
[[noreturn]] void SYS_quit(int status);
