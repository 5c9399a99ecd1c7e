// The run environment of the session, and the common utilities' abort
// request that an interrupted operation leaves behind.
#pragma once

// What runs the session: a program of the public programming interface run
// inside it, a batch program, or a person.
inline constexpr int RTENV_INTERNAL_PROGRAM = 2;
inline constexpr int RTENV_BATCH_PROGRAM = 4;
inline constexpr int RTENV_INTERACTIVE = 5;
// The environments are numbered 1 to 5.
inline constexpr int RTENV_FIRST = 1;
inline constexpr int RTENV_LAST = 5;

// RTENV_INTERACTIVE until the host says otherwise.
int RTENV_ask_env();
// A value outside 1 to 5 is refused (false).
bool RTENV_set_env(int environment);
// Whether a person answers the session's questions.
bool ATEST_is_interactive();
// Whether the session works with the product-data manager (off until the host sets it).
bool RTENV_is_data_manager_active();
void RTENV_set_data_manager_active(bool active);

// ---- Abort ----------------------------------------------------------------------
using ABORT_routine_t = void (*)();
// The user's abort request, the lock level that holds it back, and the mark
// of the first abort since the routine was registered.
void ABORT_request_abort();
bool ABORT_is_abort_requested();
// Whether a long operation is to stop now: the user asked to abort and no
// lock holds the request back.
bool ABORT_ask_flag_status();
void ABORT_clear_abort();
void ABORT_increment_lock_level();
void ABORT_decrement_lock_level();
int ABORT_ask_lock_level();
void ABORT_reset_lock_level();
bool ABORT_is_first_abort_since_registered();
void ABORT_clear_first_abort();
void ABORT_set_abort_routine(ABORT_routine_t routine);
ABORT_routine_t ABORT_ask_abort_routine();
// The routine the user interface installs for every application.
void ABORT_standard_kv_abort();
// The user asked to stop what runs: the catalogue's abort code, raised as
// the system's error.
inline constexpr int ERROR_USER_ABORT = 66;
[[noreturn]] void ERROR_user_abort();

void RTENV__reset_for_tests();
