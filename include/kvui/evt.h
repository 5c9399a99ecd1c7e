// The event-loop bridge: the library's scheduled work (event-loop callbacks,
// time-outs, work procedures, update-UI callbacks) and the nested loops of
// the windowing layer.
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>

inline constexpr std::int32_t ATTRIBUTES_INIT = -23;

// Chooses when an event callback added through EVT_add_event_cb runs; EVT__dispatch_event_cbs is
// handed one of these values by the windowing layer.
enum EVT_callback_type_t : int {
  EVT_PRIOR_WHILE_LOOP = 0,
  EVT_WITHIN_WHILE_LOOP = 1,
  EVT_BEFORE_DISPATCH = 2,
};

// The values are not contiguous (5 and 7 are absent), so code must not treat them as a dense range
// or as array indices.
enum EVT_event_context_t : int {
  EVT_EVENT_NONE = 0,
  EVT_EVENT_TOP_LEVEL = 1,
  EVT_EVENT_MODAL_DIALOG = 2,
  EVT_EVENT_MESSAGE_BOX = 3,
  EVT_EVENT_FILE_BOX = 4,
  EVT_EVENT_ERROR_BOX = 6,
  EVT_EVENT_CONFIRMATION = 8, // object confirmation and QuickPick
  EVT_EVENT_DIRECTORY_BOX = 9,
  EVT_EVENT_PERSISTENT_MODAL = 10,
};

using EVT_event_proc_t = bool (*)(void *client_data);
using EVT_timeout_proc_t = unsigned (*)(void *client_data);
using EVT_workproc_t = bool (*)(void *client_data);
using EVT_update_ui_proc_t = void (*)(void *client_data);

// Filled by EVT_init_attributes from a proc, its data and a call type, then handed by const
// pointer to EVT_add_event_cb.
struct EVT_attribute_t {
  EVT_event_proc_t proc;
  void *client_data;
  std::int32_t init_check;
  EVT_callback_type_t call_type;
  std::uint8_t dispatch_in_macro_event;
};

inline constexpr std::uint32_t EVT_SKIP_IN_MODAL_LOOP = 1u;

// Filled by EVT_init_update_ui_attributes and handed to EVT_add_update_ui_cb; `flags` takes
// EVT_SKIP_IN_MODAL_LOOP.
struct EVT_update_ui_attribute_t {
  EVT_update_ui_proc_t proc;
  void *client_data;
  std::int32_t init_check;
  bool macro_playback;
  std::uint32_t flags; // bit 0: EVT_SKIP_IN_MODAL_LOOP
};

// Registered time-outs chain through `next` into a singly linked list; the node EVT_add_timeout
// returns is the handle for EVT_remove_timeout and EVT__dispatch_timeout_cb.
struct EVT_registered_timeout_s {
  EVT_timeout_proc_t proc;
  void *client_data;
  EVT_registered_timeout_s *next;
  unsigned interval;
  std::int32_t in_dispatch;
};

// Work procedures chain through `next` the same way; the node EVT_add_workproc returns is the
// handle for EVT_remove_workproc.
struct EVT_registered_workproc_s {
  EVT_workproc_t proc;
  void *client_data;
  EVT_registered_workproc_s *next;
  std::int32_t state;
};

// Holds the attribute fields by value rather than pointing at the caller's record, and chains
// through `next`.
struct EVT_registered_update_ui_s {
  EVT_update_ui_attribute_t attr;
  EVT_registered_update_ui_s *next;
};

struct UICOM_accelerator_data_s;
using EVT_accelerator_fn_t = bool (*)(UICOM_accelerator_data_s *accelerator, int dialog);

// Filled by EVT_loop_init_attributes, then handed to EVT_loop_enter.
struct EVT_loop_attributes_s {
  void *tile_widget;
  std::uint8_t modal;
  std::int32_t reserved[4];
  int dialog;
  std::int32_t reserved2;
  EVT_accelerator_fn_t accelerator_cb;
};

// ---- Event-loop callbacks ----
KVUI_EXPORT void EVT_init_attributes(EVT_event_proc_t proc, void *client_data,
                                     EVT_callback_type_t call_type, EVT_attribute_t *attr);
KVUI_EXPORT void EVT_add_event_cb(const EVT_attribute_t *attr);
#if KVUI_CURRENT_API()
// The earlier release removes event callbacks by proc only.
KVUI_EXPORT void EVT_remove_event_cb(EVT_event_proc_t proc, void *client_data);
#endif
// Under KVUI_CURRENT_API this proc-only form is an overload beside the proc-and-data form, so a
// call with only a proc still resolves here.
KVUI_EXPORT void EVT_remove_event_cb(EVT_event_proc_t proc);
KVUI_EXPORT void EVT_remove_if_event_cb(EVT_event_proc_t proc);
KVUI_EXPORT bool EVT_dispatch_event_within_macro_event();

// ---- Time-outs ----
KVUI_EXPORT EVT_registered_timeout_s *EVT_add_timeout(EVT_timeout_proc_t proc, void *client_data,
                                                      unsigned interval_ms);
// Takes the handle EVT_add_timeout returned.
KVUI_EXPORT void EVT_remove_timeout(EVT_registered_timeout_s *timeout_id);

// ---- Work procedures ----
KVUI_EXPORT EVT_registered_workproc_s *EVT_add_workproc(EVT_workproc_t proc, void *client_data);
// Takes the handle EVT_add_workproc returned.
KVUI_EXPORT void EVT_remove_workproc(EVT_registered_workproc_s *workproc_id);

// ---- Update-UI callbacks ----
KVUI_EXPORT void EVT_init_update_ui_attributes(EVT_update_ui_proc_t proc, void *client_data,
                                               bool macro_playback, EVT_update_ui_attribute_t *attr);
KVUI_EXPORT EVT_registered_update_ui_s *EVT_add_update_ui_cb(const EVT_update_ui_attribute_t *attr);
// Takes the handle EVT_add_update_ui_cb returned.
KVUI_EXPORT void EVT_remove_update_ui(EVT_registered_update_ui_s *update_ui_id);
// Enable and disable form a switch that EVT_is_update_ui_enabled reports.
KVUI_EXPORT void EVT_enable_update_ui();
KVUI_EXPORT void EVT_disable_update_ui();
KVUI_EXPORT bool EVT_is_update_ui_enabled();

// ---- Entry points the windowing layer calls (looked up by name) ----
KVUI_ENTRY bool EVT__dispatch_event_cbs(EVT_callback_type_t call_type, bool macro_only);
// Answers an unsigned, the same type that EVT_timeout_proc_t returns.
KVUI_ENTRY unsigned EVT__dispatch_timeout_cb(EVT_registered_timeout_s *timeout_id);
KVUI_ENTRY bool EVT__dispatch_workproc_cbs();
KVUI_ENTRY void EVT_dispatch_update_ui_callback();

// ---- Nested loops ("EVTLoop") ----
KVUI_EXPORT void EVT_loop_init_attributes(EVT_loop_attributes_s *attributes);
// Each switch takes an int rather than a bool.
KVUI_EXPORT void EVT_loop_enable_prior_cbs(int on);
KVUI_EXPORT void EVT_loop_enable_within_cbs(int on);
// EVT_loop_set_return_value stores a value and EVT_loop_is_return_value_set reports whether one
// was stored.
KVUI_EXPORT bool EVT_loop_is_return_value_set();
KVUI_EXPORT void EVT_loop_set_return_value(int value);
KVUI_EXPORT EVT_event_context_t EVT_loop_ask_current_context();
KVUI_EXPORT EVT_event_context_t EVT_loop_ask_context_at_index(int index);
KVUI_EXPORT int EVT_loop_ask_thread_index();
KVUI_EXPORT void EVT_loop_ask_thread_info(void *unused, void **handle, int **response);
KVUI_EXPORT void EVT_loop_reset();
KVUI_EXPORT void EVT_loop_enter(EVT_event_context_t context, void *descriptors, void *selection,
                                int *response, EVT_loop_attributes_s *attributes);
// Pairs with EVT_loop_decrement_modal; EVT_loop_ask_modal_level reports the level between them.
KVUI_EXPORT void EVT_loop_increment_modal(bool flag, void *data);
KVUI_EXPORT int EVT_loop_ask_modal_level(bool *out);
KVUI_EXPORT void EVT_loop_decrement_modal();
KVUI_EXPORT int EVT_loop_ask_current_index();
KVUI_EXPORT void EVT_wake_event_loop();
// Entering and exiting the task environment are a pair.
KVUI_EXPORT void EVT_loop_enter_task_environment();
KVUI_EXPORT void EVT_loop_exit_task_environment();
KVUI_EXPORT void *EVT_ask_current_context_handle();

