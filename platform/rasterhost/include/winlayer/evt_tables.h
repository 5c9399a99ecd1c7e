// The windowing layer's event-loop tables. Member N is slot N.
#pragma once
#include <kvui/evt.h>

// Member N is slot N; slot 17 is reserved so that ask_current_context_handle stays at 18.
struct EVT_loop_table_s {
  void (*enable_prior_cbs)(int on);                                   // 0
  void (*enable_within_cbs)(int on);                                  // 1
  bool (*is_return_value_set)();                                      // 2
  void (*set_return_value)(int value);                                // 3
  EVT_event_context_t (*ask_current_context)();                       // 4
  EVT_event_context_t (*ask_context_at_index)(int index);             // 5
  int (*ask_thread_index)();                                          // 6
  // Results come back through the two out parameters: a native handle and a pointer to an int
  // response.
  void (*ask_thread_info)(void *unused, void **handle, int **response); // 7
  void (*reset)();                                                    // 8
  void (*enter)(EVT_event_context_t context, void *descriptors, void *selection,
                int *response, EVT_loop_attributes_s *attributes);    // 9
  // increment_modal (10) and decrement_modal (12) sit around ask_modal_level (11), which answers
  // an int and fills *out.
  void (*increment_modal)(bool flag, void *data);                     // 10
  int (*ask_modal_level)(bool *out);                                  // 11
  void (*decrement_modal)();                                          // 12
  int (*ask_current_index)();                                         // 13
  void (*wake)();                                                     // 14
  void (*enter_task_environment)();                                   // 15
  void (*exit_task_environment)();                                    // 16
  // A placeholder that only keeps slot 17 occupied; removing it would shift slot 18.
  void (*reserved17)();                                               // 17
  void *(*ask_current_context_handle)();                              // 18
};

// Timers are identified by their registration record: the same pointer passed to add_timeout is
// what remove_timeout takes. The interval is in milliseconds.
struct EVT_procs_table_s {
  void (*add_timeout)(EVT_registered_timeout_s *timeout, unsigned interval_ms); // 0
  void (*remove_timeout)(EVT_registered_timeout_s *timeout);                    // 1
  void (*start_workprocs)();                                                    // 2
  void (*stop_workprocs)();                                                     // 3
};

// These names choose which of the two tables above is meant, and must be spelt exactly as written.
inline constexpr const char *EVT_LOOP_TABLE = "EVTLoop";
inline constexpr const char *EVT_PROCS_TABLE = "EVTProcs";
