// What item dispatch and the item operations ask of macro recording and
// playback. Recording and playback arrive with the macro subsystem; until
// then nothing is recorded or replaced.
#include <kvui/macro.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {
// Raised while the macro engine sets an item value itself.
int value_record_suppressed = 0;
} // namespace

bool MACRO_is_value_record_suppressed() {
  if (value_record_suppressed < 0)
    value_record_suppressed = 0;
  return value_record_suppressed > 0;
}

bool MACRO_record_item_event(int, KVUI_descriptor_s *, KVUI_value_cb_s *) { return false; }

void MACRO_record_spin_event(int, KVUI_spin_cb_t *) {}

void MACRO_record_drawing_event(void *, KVUI_descriptor_s *, KVUI_drawing_area_cb_t *) {}

void MACRO_pb_dyn_pop_lines(KVUI_descriptor_s *) {}

void MACRO_record_ask_value_multi_line_text(int, KVUI_descriptor_s *, UICOM_multi_line_text_t *) {}

void MACRO_record_ask_value_colors(int, KVUI_descriptor_s *, int *, int **) {}

void MACRO__set_value_record_suppressed_for_tests(int counter) {
  value_record_suppressed = counter;
}

namespace {
const kvui::session_registration session_registration{"macro item hooks", [] { MACRO__set_value_record_suppressed_for_tests(0); }};
} // namespace
