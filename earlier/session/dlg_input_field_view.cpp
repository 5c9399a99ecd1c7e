// Input fields while the graphics window is dragged or sized: the display's
// fields are taken down meanwhile, and the shown ones that stand relative
// to the window or at a model point are placed again afterwards.
#include <kvui/dlg_gwif.h>

namespace {

// Kinds placed relative to the graphics window, and at a model point.
constexpr int FIRST_WINDOW_KIND = 2;
constexpr int MODEL_POINT_KIND = GWIF_POS_MODEL_POINT;

bool place_again(DLG_gwif_list_s *entry, void *) {
  if (entry->shown && entry->position.kind >= FIRST_WINDOW_KIND && entry->position.kind <= MODEL_POINT_KIND)
    DLG_position_input_field(entry->dialog_data, &entry->position, true);
  return true; // on to the next field
}

} // namespace

void DLG_input_field_view_enter_sizemove(bool entering) {
  if (entering)
    DLG_unmanage_list_of_gwifs(GWIF_BIT_DISPLAY);
  else
    DLG_manage_list_of_gwifs(GWIF_BIT_DISPLAY);
}

void DLG_input_field_view_on_size() { DLG_walk_gwif_list(place_again, nullptr); }

void DLG_input_field_view_on_move() { DLG_walk_gwif_list(place_again, nullptr); }
