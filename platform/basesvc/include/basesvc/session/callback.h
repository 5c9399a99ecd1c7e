// Named callback lists of the system services: a library adds a reason by
// name, other libraries register functions on it, and whoever owns the
// event calls the list.
#pragma once

// Called with the reason's number, the caller's data and the data given at
// registration.
using CALLBACK_fn_t = void (*)(int reason, void *call_data, void *client_data);

// The number of the reason (at least 1); adding a name that exists answers
// its number. A null or empty name answers 0.
int CALLBACK_add_reason(const char *name);
// The number of a reason, 0 when no reason has that name.
int CALLBACK_ask_reason_number(const char *name);
// The name of a reason number, null when there is none.
const char *CALLBACK_ask_reason_name(int reason);
// Adds a function to the reason's list (the same function and data twice
// are kept once). False for an unknown reason or a null function.
bool CALLBACK_register(int reason, CALLBACK_fn_t fn, void *client_data);
// False when the pair was not registered.
bool CALLBACK_unregister(int reason, CALLBACK_fn_t fn, void *client_data);
// Calls the reason's functions in the order of registration. Functions
// added or removed meanwhile take effect at the next call. The system's
// error raised by a function passes to the caller.
void CALLBACK_call_list(int reason, void *call_data);
// Functions registered on a reason (0 for an unknown reason).
int CALLBACK_ask_list_length(int reason);

// Test support: forget every reason and list.
void CALLBACK__reset_for_tests();
