// Small accessors other parts of the system share: the work-layer toolbar
// controls and the view-rotate dialog's record.
#include "kvui/base/session_state.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include <kvui/bui.h>
#include <kvui/mt_toolbar.h>

namespace {

// The toolbar edit control of the work layer.
constexpr int WORK_LAYER_EDIT = 0;

// All the file's state lives in one static record that the session registration resets to these
// defaults and digests.
struct state_s {
  TBR_combobox_s *work_layer_combobox = nullptr;
  MOUSE_ROTATE_t rotate{};
  void *rotate_dialog = nullptr;
};
state_s s;
const kvui::session_registration reg{"shared accessors", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

// Always answers no.
bool BUI_ask_export_inventor_3d() { return false; }

TBR_combobox_s *BUI_ask_work_layer_combobox_id() { return s.work_layer_combobox; }
void BUI_set_work_layer_combobox_id(TBR_combobox_s *combobox) { s.work_layer_combobox = combobox; }

// The work-layer edit control is always updated; the combobox only once one has been recorded.
void BUI_set_work_layer_controls_sens(bool sensitive) {
  MT_set_edit_sens(WORK_LAYER_EDIT, sensitive);
  if (s.work_layer_combobox != nullptr)
    MT_set_toolbar_combobox_sens(s.work_layer_combobox, sensitive);
}

MOUSE_ROTATE_t *BUI_DISPROT__ask_rotate_data() { return &s.rotate; }
void *BUI_DISPROT__ask_rotateDlgID() { return s.rotate_dialog; }
void BUI_DISPROT__set_rotateDlgID(void *dialog) { s.rotate_dialog = dialog; }
// Unlike BUI_DISPROT__ask_rotate_data, this returns the record only while a rotate dialog is
// recorded, and null otherwise.
MOUSE_ROTATE_t *BUI_DISPROT__ask_active_rotate_data() {
  return s.rotate_dialog != nullptr ? &s.rotate : nullptr;
}
