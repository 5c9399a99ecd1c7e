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

// For a host that handles a signal that ends the process itself (or ignores
// it and ends another way): called from its handler right before the
// process ends, it does the work the library's own handler does for the
// signals it handles: the system log's gathered lines are written, a
// running recording is kept up to its last whole line and the new files of
// unfinished saves are removed. Async-signal-safe, on any thread; the work
// is done once per process (a call while another thread does it waits for
// that a bounded time; a later call returns at once). The process must end
// after it (the signal's default action, _exit): the files it settled are
// not to be written again, and the system log takes no further line.
void SYS_end_at_signal();
