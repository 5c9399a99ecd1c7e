// The windowing layer's cursor work over graphics windows, through its
// "GIT_CSR" table, looked up at first use and kept: each window's cursor
// record (started and stopped with the window, kept as its client data
// slot 0), and the answers about the pointer. Without a table, or for a
// window without a record, every answer is the neutral one.
#include <utility>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/git_internal.h"
#include "rendersvc/dss_windows.h"
#include <kvui/git.h>

namespace {

// The cursor record lives in the window's client-data slot 0; a new record starts with no override
// and the start flag set.
constexpr int RECORD_SLOT = 0;
constexpr int NO_OVERRIDE = -1;
constexpr std::uint8_t START_FLAG = 1;
// Extended identifiers (1000 and up) are the layer's shapes from 23 on.
constexpr int EXTENDED_OFFSET = 977;
// Example: identifier 1000 maps to shape 23 and shape 23 back to 1000; values below 23 pass
// unchanged both ways.
constexpr int FIRST_EXTENDED_SHAPE = 23;

// Debug tokens registered at module start.
constexpr const char *TOKENS[] = {git::CSR_TOKEN, git::CSR_TIPS_TOKEN, "GIT_CSR_100ms",
                                  "GIT_CSR_disable_timer"};

// The table is cached at first lookup; records holds each record started this session with its
// window.
struct state_s {
  GIT_CSR_table_s *table = nullptr;
  // The records this session started, freed at its end.
  std::vector<std::pair<int, GIT_CSR_dvc_data_s *>> records;
};
state_s s;

// A window's slot is cleared only when it still holds the tracked record, then the record is
// freed.
void free_records() {
  for (auto [window, record] : s.records) {
    if (DSS_DVC_ask_client_data(window, RECORD_SLOT) == record)
      DSS_DVC_set_client_data(window, RECORD_SLOT, nullptr);
    SM_free(record);
  }
  s.records.clear();
}
const kvui::session_registration reg{"graphics cursor interface", [] {
                                       free_records();
                                       s = state_s{};
                                     }};

using T = GIT_CSR_table_s;

// The record of the window currently named as the cursor window, null when it has none.
GIT_CSR_dvc_data_s *cursor_record() { return git::csr_record(DSS_DVC_ask_cursor_window()); }

} // namespace

namespace git {

GIT_CSR_table_s *csr_table() { return kvui::window_table(s.table, GIT_CSR_TABLE); }

GIT_CSR_dvc_data_s *csr_record(int window) {
  return static_cast<GIT_CSR_dvc_data_s *>(DSS_DVC_ask_client_data(window, RECORD_SLOT));
}

// False when the window has no record or no out-parameter is given; otherwise the stored shape is
// converted to an identifier.
bool cursor_record_shape(int window, int *identifier) {
  const GIT_CSR_dvc_data_s *record = csr_record(window);
  if (record == nullptr || identifier == nullptr)
    return false;
  *identifier = csr_identifier_of(record->shape);
  return true;
}

void csr_start_module() {
  for (const char *token : TOKENS)
    RDEBUG_register_token(token);
  kvui::call_slot_void(csr_table(), &T::start_module);
}

// An existing record is kept; a new persistent one is passed to the table's start_window, then
// stored in slot 0 and tracked so session end frees it. If the slot cannot be set, the record is
// freed and not tracked.
void csr_start_window(int window) {
  if (csr_record(window) != nullptr)
    return;
  auto *record = static_cast<GIT_CSR_dvc_data_s *>(SM_alloc_persistent(sizeof(GIT_CSR_dvc_data_s)));
  *record = GIT_CSR_dvc_data_s{0, 0, 0, NO_OVERRIDE, START_FLAG};
  kvui::call_slot_void(csr_table(), &T::start_window, window, record);
  if (!DSS_DVC_set_client_data(window, RECORD_SLOT, record)) {
    SM_free(record);
    return;
  }
  s.records.emplace_back(window, record);
}

// The table stops the native cursor, then the slot is cleared, tracking dropped and the record
// freed.
void csr_stop_window(int window) {
  GIT_CSR_dvc_data_s *record = csr_record(window);
  if (record == nullptr)
    return;
  kvui::call_slot_void(csr_table(), &T::stop_window, record->native);
  DSS_DVC_set_client_data(window, RECORD_SLOT, nullptr);
  std::erase_if(s.records, [&](const auto &started) { return started.second == record; });
  SM_free(record);
}

int csr_shape_of(int identifier) {
  return identifier >= FIRST_EXTENDED_SHAPE ? identifier - EXTENDED_OFFSET : identifier;
}
int csr_identifier_of(int shape) {
  return shape >= FIRST_EXTENDED_SHAPE ? shape + EXTENDED_OFFSET : shape;
}

int cursor_window() { return DSS_DVC_ask_cursor_window(); }
void set_cursor_window(int window) { DSS_DVC_set_cursor_window(window); }

int csr_dbclick_delay() { return GIT_CSR_ask_dbclick_delay(); }
int csr_queued_events() { return GIT_CSR_ask_queued_events(); }
bool csr_cursor_inside() { return GIT_is_cursor_inside_gw(); }
bool csr_cursor_position(int window, int position[2]) { return GIT_CSR_ask_cursor_pos(window, position); }
int csr_dyn_device_kind() { return GIT_CSR_ask_dyn_device_kind(); }

} // namespace git

// False without a record or a position array; the third argument of call_slot is the answer
// without a table.
bool GIT_CSR_ask_cursor_pos(int window, int position[2]) {
  const GIT_CSR_dvc_data_s *record = git::csr_record(window);
  if (record == nullptr || position == nullptr)
    return false;
  return kvui::call_slot(git::csr_table(), &T::ask_cursor_position, false, record->native, position, 0);
}

// Answers 0 when the cursor window has no record or there is no table.
int GIT_CSR_ask_dyn_device_kind() {
  const GIT_CSR_dvc_data_s *record = cursor_record();
  return record != nullptr ? kvui::call_slot(git::csr_table(), &T::ask_dyn_device_kind, 0, record->native) : 0;
}

int GIT_CSR_ask_key_held() {
  const GIT_CSR_dvc_data_s *record = cursor_record();
  return record != nullptr ? kvui::call_slot(git::csr_table(), &T::ask_key_held, 0, record->native) : 0;
}

int GIT_CSR_ask_queued_events() {
  const GIT_CSR_dvc_data_s *record = cursor_record();
  return record != nullptr ? kvui::call_slot(git::csr_table(), &T::ask_queued_events, 0, record->native) : 0;
}

int GIT_CSR_ask_dbclick_delay() {
  const GIT_CSR_dvc_data_s *record = cursor_record();
  return record != nullptr ? kvui::call_slot(git::csr_table(), &T::ask_dbclick_delay, 0, record->native) : 0;
}

// Needs no record; false without a table.
bool GIT_is_cursor_inside_gw() { return kvui::call_slot(git::csr_table(), &T::is_cursor_inside, false); }

void GIT_CSR_clear_cursor_tip() { kvui::call_slot_void(git::csr_table(), &T::clear_cursor_tip); }

// Only traces the tip index, 0 when the cursor window has no record.
void GIT_CSR_refresh_cursor_tip() {
  const GIT_CSR_dvc_data_s *record = cursor_record();
  git::csr_trace(git::CSR_TOKEN, "\nGIT_CSR_refresh_cursor_tip(): tip_indx = %d\n",
                 record != nullptr ? record->tip : 0);
}

// Traces the request and its result around the table's warp; false without a record, a position or
// a table.
bool GIT_CSR__warp_cursor(int window, const int position[2]) {
  const GIT_CSR_dvc_data_s *record = git::csr_record(window);
  if (record == nullptr || position == nullptr)
    return false;
  git::csr_trace(git::CSR_TOKEN, "\nGIT_CSR__warp_cursor( window_id=%d, x=%d, y=%d )\n", window,
                 position[0], position[1]);
  const bool warped =
      kvui::call_slot(git::csr_table(), &T::warp_cursor, false, record->native, window, position);
  git::csr_trace(git::CSR_TOKEN, "GIT_CSR__warp_cursor: %s\n", warped ? "TRUE" : "FALSE");
  return warped;
}
