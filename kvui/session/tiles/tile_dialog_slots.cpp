// Operations on a tile dialog's native window: each validates the index and
// forwards to one slot of the windowing layer's "TILEDialog" table, passing
// the table's answer back unchanged. An index that names no record gives the
// neutral answer in every run.
#include "basesvc/errors/error.h"
#include "kvui/session/tiles/tile_internal.h"

using namespace kvui::tile;
using Table = TILE_dialog_table_s;

namespace {

// Forwards a slot that takes the record; `neutral` without a record.
template <typename Fn, typename Result, typename... Args>
Result on_record(TILE__dialog_info_s *record, Fn Table::*slot, Result neutral, Args... args) {
  // A null record skips the table entirely. Otherwise neutral is passed on to call_slot as well,
  // together with the record and the remaining arguments.
  if (record == nullptr)
    return neutral;
  return call_slot(dialog_table(), slot, neutral, record, args...);
}
// The void form does nothing for a null record.
template <typename Fn, typename... Args>
void on_record_void(TILE__dialog_info_s *record, Fn Table::*slot, Args... args) {
  if (record != nullptr)
    call_slot_void(dialog_table(), slot, record, args...);
}

// Forwards a slot that takes the index.
template <typename Fn, typename Result, typename... Args>
Result on_index(TILE_dialog_index_t index, Fn Table::*slot, Result neutral, Args... args) {
  // The index is checked for a record, but the slot receives the index, not the record.
  if (validate_tile_dialog(index) == nullptr)
    return neutral;
  return call_slot(dialog_table(), slot, neutral, index, args...);
}
template <typename Fn, typename... Args>
void on_index_void(TILE_dialog_index_t index, Fn Table::*slot, Args... args) {
  if (validate_tile_dialog(index) != nullptr)
    call_slot_void(dialog_table(), slot, index, args...);
}

} // namespace

// The record comes from validate_masked, which takes the mask as well as the index. The mask is
// then passed to the slot too.
bool TILE_are_widgets_managed(TILE_dialog_index_t tile_dialog, std::uint8_t mask) {
  return on_record(validate_masked(tile_dialog, mask), &Table::are_widgets_managed, false, mask);
}

void TILE_manage_widgets(TILE_dialog_index_t tile_dialog, std::uint8_t mask) {
  on_record_void(validate_masked(tile_dialog, mask), &Table::manage_widgets, mask);
}

void TILE_unmanage_widgets(TILE_dialog_index_t tile_dialog, std::uint8_t mask) {
  on_record_void(validate_masked(tile_dialog, mask), &Table::unmanage_widgets, mask);
}

bool TILE_ask_widgets_sensitivity(TILE_dialog_index_t tile_dialog, std::uint8_t mask) {
  return on_record(validate_masked(tile_dialog, mask), &Table::ask_widgets_sensitivity, false,
                   mask);
}

void TILE_set_widgets_sensitivity(TILE_dialog_index_t tile_dialog, std::uint8_t mask,
                                  bool sensitive) {
  on_record_void(validate_masked(tile_dialog, mask), &Table::set_widgets_sensitivity, mask,
                 sensitive);
}

void TILE_set_dialog_resize_policy(TILE_dialog_index_t tile_dialog, bool resize) {
  on_record_void(validate_tile_dialog(tile_dialog), &Table::set_dialog_resize_policy, resize);
}

// False when the index names no record.
bool TILE_ask_dialog_resize_policy(TILE_dialog_index_t tile_dialog) {
  return on_record(validate_tile_dialog(tile_dialog), &Table::ask_dialog_resize_policy, false);
}

void TILE_set_dialog_title(TILE_dialog_index_t tile_dialog, const char *title) {
  // An invalid index, an input field or a parented dialog leaves the title unchanged.
  TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  // Input fields and parented dialogs have no title bar of their own.
  if (record != nullptr && !record->input_field && !record->parented)
    on_record_void(record, &Table::set_dialog_title, title);
}

void TILE_set_input_focus(TILE_dialog_index_t tile_dialog, bool focus) {
  on_record_void(validate_tile_dialog(tile_dialog), &Table::set_input_focus, focus);
}

// This slot takes both the index and the record, which neither helper passes, so it is called
// directly.
void TILE_set_dialog_modal(TILE_dialog_index_t tile_dialog, bool modal, bool flag) {
  if (TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog))
    call_slot_void(dialog_table(), &Table::set_dialog_modal, tile_dialog, record, modal, flag);
}

void TILE_restore_dialog_extent(TILE_dialog_index_t tile_dialog, TILE_extent_t extent) {
  on_record_void(validate_tile_dialog(tile_dialog), &Table::restore_dialog_extent, extent);
}

TILE_extent_t TILE_ask_dialog_extent(TILE_dialog_index_t tile_dialog) {
  // An unknown dialog answers an extent of zero.
  return on_record(validate_tile_dialog(tile_dialog), &Table::ask_dialog_extent, TILE_extent_t{0});
}

int TILE_ask_dialog_width(TILE_dialog_index_t tile_dialog) {
  return on_record(validate_tile_dialog(tile_dialog), &Table::ask_dialog_width, 0);
}

void TILE_set_dialog_width(TILE_dialog_index_t tile_dialog, int width) {
  on_record_void(validate_tile_dialog(tile_dialog), &Table::set_dialog_width, width);
}

void TILE_position_persistent_dialog(TILE_dialog_index_t tile_dialog, int x, int y) {
  // Persistent positioning, property pages, item sensitivity, visibility and labels, and the
  // input-field slots are keyed by index; the other operations are keyed by record.
  on_index_void(tile_dialog, &Table::position_persistent_dialog, x, y);
}

void TILE_ask_dialog_coords(TILE_dialog_index_t tile_dialog, std::int16_t *x, std::int16_t *y,
                            std::int32_t *width, std::int32_t *height) {
  // On an invalid index the four outputs are left unwritten.
  on_record_void(validate_tile_dialog(tile_dialog), &Table::ask_dialog_coords, x, y, width, height);
}

void TILE_set_active_property_page(TILE_dialog_index_t tile_dialog, int page, int flag) {
  on_index_void(tile_dialog, &Table::set_active_property_page, page, flag);
}

int TILE_ask_active_property_page(TILE_dialog_index_t tile_dialog) {
  // Zero when the index names no record.
  return on_index(tile_dialog, &Table::ask_active_property_page, 0);
}

void TILE_set_item_sensitivity(TILE_dialog_index_t tile_dialog, int page, bool sensitive) {
  on_index_void(tile_dialog, &Table::set_item_sensitivity, page, sensitive);
}

bool TILE_ask_item_sensitivity(TILE_dialog_index_t tile_dialog, int page) {
  return on_index(tile_dialog, &Table::ask_item_sensitivity, false, page);
}

void TILE_set_item_visibility(TILE_dialog_index_t tile_dialog, int page, bool visible) {
  on_index_void(tile_dialog, &Table::set_item_visibility, page, visible);
}

bool TILE_ask_item_visibility(TILE_dialog_index_t tile_dialog, int page) {
  return on_index(tile_dialog, &Table::ask_item_visibility, false, page);
}

void TILE_set_dialog_height(TILE_dialog_index_t tile_dialog, int height) {
  on_record_void(validate_tile_dialog(tile_dialog), &Table::set_dialog_height, height);
}

std::uint16_t TILE_ask_dialog_inner_height(TILE_dialog_index_t tile_dialog) {
  // Zero when the index names no record.
  return on_record(validate_tile_dialog(tile_dialog), &Table::ask_dialog_inner_height, std::uint16_t{0});
}

int TILE_show_persistent_dialog(TILE_dialog_index_t tile_dialog, int placement_kind, int x, int y,
                                int extra, bool flag) {
  // Input-field dialogs go to the input-field slot with both the record and the index, two zero
  // arguments and extra turned into a graphics window. Other dialogs receive extra as it is. An
  // index with no record answers 0.
  TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  if (record == nullptr)
    return 0;
  if (record->input_field)
    return call_slot(dialog_table(), &Table::show_persistent_gwif, 0, record, tile_dialog,
                     placement_kind, x, y, 0, 0, graphics_window_of(extra), flag);
  return call_slot(dialog_table(), &Table::show_persistent_dialog, 0, record, placement_kind, x, y,
                   extra, flag);
}

void TILE_set_item_label(TILE_dialog_index_t tile_dialog, int page, const char *label) {
  on_index_void(tile_dialog, &Table::set_item_label, page, label);
}

void TILE_set_gwif_callbacks(TILE_dialog_index_t tile_dialog, TILE_gwif_cb_t callback,
                             void *client_data) {
  on_index_void(tile_dialog, &Table::set_gwif_callbacks, callback, client_data);
}

void TILE_set_traversal_on_gwif(TILE_dialog_index_t tile_dialog, bool on) {
  on_index_void(tile_dialog, &Table::set_traversal_on_gwif, on);
}

void DLG_gwif_ask_geometry(TILE_dialog_index_t tile_dialog, int flag, std::int32_t *x,
                           std::int32_t *y, std::int32_t *width, std::int32_t *height) {
  // The four outputs are left unwritten when the index names no record.
  on_index_void(tile_dialog, &Table::gwif_ask_geometry, flag, x, y, width, height);
}

bool TILE_is_gwif_in_view(TILE_dialog_index_t tile_dialog, void *view) {
  // False when the index names no record.
  return on_index(tile_dialog, &Table::is_gwif_in_view, false, view);
}
