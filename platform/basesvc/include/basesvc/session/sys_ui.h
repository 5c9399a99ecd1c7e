// What the system services keep for the user interface: the function that
// wakes its event loop, and the event callbacks other libraries ask for
// before the interface is up (the interface takes them over at its first
// event).
#pragma once

using SYS_wake_evt_loop_fn_t = void (*)();
// Null forgets the function.
void SYS_set_wake_evt_loop_fn(SYS_wake_evt_loop_fn_t fn);
SYS_wake_evt_loop_fn_t SYS_ask_wake_evt_loop_fn();
// Wakes the user interface's event loop; does nothing before the interface
// has handed over its wake function.
void SYS_wake_evt_loop();

// An event callback of the user interface's loop: answers true to end the
// loop's pass early (the interface's own rule for its event callbacks).
using SYS_ui_event_fn_t = bool (*)(void *client_data);
// Kept in order of registration; a null function is ignored.
void SYS_register_ui_event_callback(SYS_ui_event_fn_t fn, void *client_data);
// The callbacks registered so far: their count, and arrays of their
// functions and client data that stay valid until the next registration.
void SYS_ask_ui_event_callbacks(int *count, SYS_ui_event_fn_t **fns, void ***client_data);

// Test support: forget the wake function and the registered callbacks.
void SYS__reset_ui_for_tests();
