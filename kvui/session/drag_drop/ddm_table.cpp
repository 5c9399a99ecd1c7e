// The windowing layer's "DDM" table, one wrapper a slot.
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/ddm_tables.h"

namespace {

// Holds the cached table pointer that table() passes to kvui::window_table; a session reset sets
// it back to null.
struct state_s {
  DDM_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"DDM table", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

DDM_table_s *table() { return kvui::window_table(s.table, DDM_TABLE); }

} // namespace

void DDM_register_drop_target(DDM_window_t window, DDM_target_cb_t enter, DDM_target_cb_t over,
                              DDM_target_cb_t leave, DDM_target_cb_t drop, void *client_data) {
  kvui::call_slot_void(table(), &DDM_table_s::register_drop_target, window, enter, over, leave,
                       drop, client_data);
}

void DDM_unregister_drop_target(DDM_window_t window) {
  kvui::call_slot_void(table(), &DDM_table_s::unregister_drop_target, window);
}

bool DDM_is_data_available(const char *format) {
  // When the call goes through its slot's default, the answer is false.
  return kvui::call_slot(table(), &DDM_table_s::is_data_available, false, format);
}

// Both outputs are cleared before the slot is called, so a caller whose slot does not fill them
// sees no formats.
void DDM_get_data_formats(int *count, const char *const **names) {
  if (count != nullptr)
    *count = 0;
  if (names != nullptr)
    *names = nullptr;
  kvui::call_slot_void(table(), &DDM_table_s::get_data_formats, count, names);
}

// As with the formats, size and data start at zero and null, and the default answer is false.
bool DDM_get_data(const char *format, int *size, const void **data) {
  if (size != nullptr)
    *size = 0;
  if (data != nullptr)
    *data = nullptr;
  return kvui::call_slot(table(), &DDM_table_s::get_data, false, format, size, data);
}

void DDM_start_drag(DDM_droptype_t result, int count, const char *const *formats, const int *sizes,
                    const void *const *data) {
  kvui::call_slot_void(table(), &DDM_table_s::start_drag, result, count, formats, sizes, data);
}

// The slot's default answer is 0.
int DDM_query_pointer() { return kvui::call_slot(table(), &DDM_table_s::query_pointer, 0); }
