// Test support: a function called at named points of the system services
// where a race between threads, or between a thread and a signal, can only
// be made to happen by a delay (the log's block being written, a new file
// being put in place). Null (the default) calls nothing. The function may
// run inside a signal handler.
#pragma once

using BASE_race_point_fn_t = void (*)(const char *where);
void BASE__set_race_point_for_tests(BASE_race_point_fn_t fn);
