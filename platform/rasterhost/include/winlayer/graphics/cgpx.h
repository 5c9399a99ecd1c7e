// The graphics pipeline of the graphics-device library, as far as its
// scheduling goes: it has no event loop of its own, so the user interface
// hands it the loop's functions to add a time-out and a work procedure, and
// the pipeline schedules its deferred display updates through them.
#pragma once
#include <kvui/evt.h>

using CGPX_add_timeout_fn_t = EVT_registered_timeout_s *(*)(EVT_timeout_proc_t proc,
                                                             void *client_data,
                                                             unsigned interval_ms);
using CGPX_add_workproc_fn_t = EVT_registered_workproc_s *(*)(EVT_workproc_t proc,
                                                               void *client_data);

// Keeps the two functions for the session (null forgets one).
void CGPX_EVT_register_cb(CGPX_add_timeout_fn_t add_timeout, CGPX_add_workproc_fn_t add_workproc);
CGPX_add_timeout_fn_t CGPX_ask_add_timeout_fn();
CGPX_add_workproc_fn_t CGPX_ask_add_workproc_fn();

// ---- Deferred display updates ----
// Asks for an update of the graphics display when the event loop is next
// idle; requests made while one is pending join it. Without the event
// loop's functions the update is done at once.
void CGPX_request_update();
// The same after `interval_ms` of the loop's clock.
void CGPX_request_update_after(unsigned interval_ms);
bool CGPX_is_update_pending();
// Display updates done since the start of the session.
int CGPX_ask_update_count();

// ---- Time the pipeline's drawing takes ----
// Drawing takes `us` microseconds of the session's clock (headless, the
// virtual clock moves on; a time-out that falls due fires at the event
// loop's next turn). The pipeline's clock, in seconds, for frame timing.
void CGPX_spend_drawing_time(std::uint64_t us);
double CGPX_ask_clock_seconds();

// ---- Test support ----
// Told "CGPX_EVT_register_cb" each time the functions are handed over, so a
// test can see where the hand-over falls among the other start-up steps.
using CGPX_observer_fn_t = void (*)(const char *event);
void CGPX__set_observer_for_tests(CGPX_observer_fn_t observer);
// Forgets the functions, the pending update and the count.
void CGPX__reset_for_tests();
