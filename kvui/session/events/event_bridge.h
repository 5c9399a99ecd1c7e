// Shared pieces of the event-loop bridge: the windowing layer's tables as
// the bridge sees them, the trace switch and the texts of its reports.
#pragma once
#include "kvui/base/window_tables.h"
#include <utility>

#include <kvui/evt.h>
#include "winlayer/evt_tables.h"

namespace kvui::evt {

// The named tables, looked up on first use and kept; null (with an internal
// error in the system log) while nothing is registered under the name.
EVT_loop_table_s *loop_table();
EVT_procs_table_s *procs_table();

using kvui::call_slot;
using kvui::call_slot_void;

// Trace lines need a checking run and the debug token.
bool tracing(const char *token);

// Event callbacks: the lowest slot holding `proc` and `client_data` (-1 when
// none), and the freeing of a slot in use.
int find_slot(EVT_event_proc_t proc, const void *client_data);
void remove_slot(int slot);
// The lowest slot holding `proc` whatever its data, -1 when none.
int find_proc(EVT_event_proc_t proc);
// What a release says of a registration about to be added (the earlier
// release warns of a proc registered again).
void warn_of_repeated_proc(const EVT_attribute_t &attr);

// Test support, one per kind of scheduled work.
void forget_tables();
void reset_event_callbacks();
void reset_timeouts();
void reset_workprocs();
void reset_update_ui();

inline constexpr const char *TOKEN_PROCS = "evt_procs";
inline constexpr const char *TOKEN_UPDATE_UI = "evt_update_ui_cb";

// Texts of the bridge's reports and traces.
namespace text {
inline constexpr const char *DUPLICATE_REGISTRATION =
    "duplicate registration - the same proc can only be registered with different data";
inline constexpr const char *ALREADY_REGISTERED = "Event callback is already registered.\n";
inline constexpr const char *NOT_REGISTERED = "Event callback to be removed is not registered.\n";
inline constexpr const char *REMOVED_BY_FUNCTION =
    "Event callback was removed by function and two instances were registered, remove by "
    "data instead.\n";
inline constexpr const char *LIST_FULL = "too many event callbacks registered";

inline constexpr const char *ADDING_TIMEOUT = "EVT:Adding a timeout cb - no(%d)";
inline constexpr const char *REMOVING_TIMEOUT = "EVT:Removing a timeout cb - (%d)";
inline constexpr const char *DISPATCHING_TIMEOUT = "EVT:Dispatching timeout callback...";
inline constexpr const char *DISPATCHED_TIMEOUT = "EVT:Dispatced timeout callback -new timeout= %u";
inline constexpr const char *ADDING_WORKPROC = "EVT:Adding a Work Proc no(%d) + 1";
inline constexpr const char *REMOVING_WORKPROC = "EVT:Remove Work Proc- no(%d) - 1";
inline constexpr const char *FREEING_WORKPROC = "EVT:Remove Work Proc- no(%d) - EVT__FREE";
inline constexpr const char *ADDING_UPDATE_UI = "EVT:Adding update_ui cb  total = (%d)";
inline constexpr const char *REMOVING_UPDATE_UI = "EVT:Removing update_ui cb - total = (%d)";
inline constexpr const char *DISPATCHING_UPDATE_UI = "EVT:Dispatching uidate_ui callbacks...";
} // namespace text

} // namespace kvui::evt
