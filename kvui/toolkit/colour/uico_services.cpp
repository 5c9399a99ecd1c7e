// The windowing layer's own colour chooser ("Color" slot 0), fetched once.
#include <kvui/uico.h>

#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/graphics/skin_colour_tables.h"

namespace {
// The table is fetched by name on first use and cached here; the session reset clears it, so it is
// fetched again afterwards.
struct state_s {
  COLOR_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"colour chooser table", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};
} // namespace

int UICO_select_color_dialog(const char *title, const char *text, double *rgb_in, double *rgb_out,
                             UICO_select_color_cb_t callback, void *data) {
  // Every argument passes through to the table's select_color slot, with -3 as call_slot's extra
  // value.
  return kvui::call_slot(kvui::window_table(s.table, COLOR_TABLE_NAME), &COLOR_table_s::select_color, -3, title,
                         text, rgb_in, rgb_out, callback, data);
}
