// Showing, hiding and placing the input fields: a field is shown only while
// every reason that can hide it wants it shown; it is placed through the
// persistent-dialog placement and follows the work view.
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/window_tables.h"
#include "kvui/session/bars/dlg_gwif_internal.h"
#include "kvui/session/bars/gwif_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/dss_xcb.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/mt_persistent.h>
#include <kvui/tile.h>

using namespace kvui::gwif;

namespace {

constexpr const char *NULL_POSITION =
    "The 1st argument is null. A valid position structure must be provided.";
constexpr const char *NO_LAYOUT = "Invalid graphics device specified %d\n";
constexpr const char *NO_WORK_VIEW = "Cannot locate layout/view of graphics device (%d)\n";
// Offsets at the cursor that would put the field under the pointer.
constexpr int CURSOR_CLEARANCE = 33;

int dialog_of(const DLG_gwif_list_s &e) {
  return e.dialog_data != nullptr ? e.dialog_data->index : DLG_NULL_DIALOG;
}

// True only when every needed bit is set. For example, a dynamic field missing only the toggle bit
// is not ready.
bool has_needed_bits(const DLG_gwif_list_s &e) {
  const std::int32_t needed = needed_bits(e);
  return (e.managed_bits & needed) == needed;
}

// The display keeps a layout, and so a work view, for each of its devices.
bool has_layout(int device) { return device > 0 && DSS_DVC_ask_work_view(device) != 0; }

// The device a field stands in: the one its position names, else the
// current one.
int device_of(const DLG_gwif_list_s &e) {
  return e.position.device > 0 ? e.position.device : DSS_DVC_ask_current_device();
}

// Whether the windowing layer counts a native graphics window part of the
// main window's layout (only the low byte of its answer counts).
bool in_main_layout(void *window) {
  // False when there is no window or no layout table, as well as when the answer's low byte is
  // zero.
  if (window == nullptr)
    return false;
  LAYUI_table_s *table = kvui::window_table(state().layui, LAYUI_TABLE);
  if (table == nullptr)
    return false;
  const int answer =
      kvui::call_slot(&table->later, &LAYUI_later_slots_s::is_main_layout_window, 0, window);
  return (answer & 0xff) != 0;
}

// Saturates instead of wrapping, so 40000 becomes 32767 and -40000 becomes -32768.
std::int16_t clamp16(long value) {
  return static_cast<std::int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// The placement names the field's device, so that the field stands in that
// device's graphics window even while another one is current.
void show_placement(DLG_gwif_list_s &e, MT_persistent_attributes_s &attr) {
  attr.placement_value = device_of(e);
  MT_show_persistent_dialog(e.dialog_data, &attr);
}

// The point is mapped to device coordinates, and `DLG__gwif_position_cb` then does the placement.
void position_model_point(const DLG_gwif_list_s &e, const MT_gwif_position_s &p) {
  DLG_position_gwif_at_point(e.dialog_id, p.view, p.device, p.point, p.x_offset, p.y_offset,
                             DLG__gwif_position_cb);
}

} // namespace

// Bits are added every time, but the field is shown only once all needed bits are set. Static and
// independently shown fields are just managed, without traversal change, notice or activation.
// Dynamic fields get traversal turned on, a visibility notice when the display or toggle bit
// arrived, and then the marked field is activated without forcing item focus.
void DLG__manage_gwif(DLG_gwif_list_s *entry, std::int32_t bits) {
  if (entry == nullptr)
    return;
  DLG_gwif_list_s &e = *entry;
  e.managed_bits |= bits;
  if (!has_needed_bits(e))
    return;
  if (e.requires_check != 2)
    e.requires_check = 0;
  const int dialog = dialog_of(e);
  if (e.is_static || e.shown_independently) {
    DLG_manage_dialog(dialog, false);
    e.shown = true;
    return;
  }
  DLG_unmanage_dialog(dialog, false);
  if (const TILE_dialog_index_t tile = tile_of(e); tile != TILE_NULL_DIALOG_INDEX)
    TILE_set_traversal_on_gwif(tile, true);
  DLG_manage_dialog(dialog, false);
  e.shown = true;
  if ((bits & (GWIF_BIT_DISPLAY | GWIF_BIT_TOGGLE)) != 0)
    notify(GWIF_NOTE_VISIBILITY, e, bits);
  DLG_activate_marked_gwif(false);
}

// Bits are cleared first. A static or independently shown field ignores a change of only display
// and toggle bits, staying shown with no notice. A dynamic field is hidden unless the display bit
// is among `bits`. Display or toggle changes are notified. For example, clearing the toggle hides
// and notifies, while clearing the display bit only notifies.
void DLG__unmanage_gwif(DLG_gwif_list_s *entry, std::int32_t bits) {
  if (entry == nullptr)
    return;
  DLG_gwif_list_s &e = *entry;
  e.managed_bits &= ~bits;
  const bool view_bits = (bits & (GWIF_BIT_DISPLAY | GWIF_BIT_TOGGLE)) != 0;
  if ((e.is_static || e.shown_independently) && (bits & ~(GWIF_BIT_DISPLAY | GWIF_BIT_TOGGLE)) == 0)
    return;
  if ((bits & GWIF_BIT_DISPLAY) == 0) {
    DLG_unmanage_dialog(dialog_of(e), false);
    e.shown = false;
  }
  if (view_bits)
    notify(GWIF_NOTE_VISIBILITY, e, bits);
}

namespace {

// Display-bit changes skip fields marked `skip_on_redraw`. The result says whether the list has
// any field, not whether any field changed.
bool apply(std::int32_t bits, void (*change)(DLG_gwif_list_s *, std::int32_t)) {
  state_s &s = state();
  for (DLG_gwif_list_s *e = s.head; e != nullptr; e = e->next) {
    if ((bits & GWIF_BIT_DISPLAY) != 0 && e->skip_on_redraw)
      continue;
    change(e, bits);
  }
  return s.head != nullptr;
}

} // namespace

bool DLG_manage_list_of_gwifs(std::int32_t bits) { return apply(bits, DLG__manage_gwif); }

// Clearing the toggle also forgets every user relocation, so fields shown again are positioned
// afresh.
bool DLG_unmanage_list_of_gwifs(std::int32_t bits) {
  if ((bits & GWIF_BIT_TOGGLE) != 0)
    for (DLG_gwif_list_s *e = state().head; e != nullptr; e = e->next)
      e->relocated_by_user = false;
  return apply(bits, DLG__unmanage_gwif);
}

// Clearing the application bit hides every field, static ones too, since that bit is not display
// or toggle. The mark is then dropped.
void DLG_gwif_reset() {
  DLG_unmanage_list_of_gwifs(GWIF_BIT_APPLICATION);
  state().marked = nullptr;
  state().marked_desc = nullptr;
}

// Always returns true. Nothing moves for an unknown field, a null position, or a field the user
// relocated unless it is tracking. Model points go through the point mapping; every other known
// kind is placed through persistent-dialog attributes that do not manage the dialog.
bool DLG_position_input_field(const DLG_cb_data_s *dialog_data, const MT_gwif_position_s *position,
                              bool adjust) {
  DLG_gwif_list_s *e = DLG_list_ask_gwif_data_by_dialog_data(dialog_data);
  if (e == nullptr || position == nullptr)
    return true;
  if (e->relocated_by_user && !e->tracking)
    return true;
  const MT_gwif_position_s &p = *position;
  if (p.kind == GWIF_POS_MODEL_POINT) {
    position_model_point(*e, p);
    return true;
  }
  MT_persistent_attributes_s attr;
  MT_init_persistent_attr(&attr);
  attr.do_not_manage = true;
  attr.placement_flag = adjust;
  // Offsets are the default coordinates; the kinds below replace them where needed.
  attr.x = clamp16(p.x_offset);
  attr.y = clamp16(p.y_offset);
  switch (p.kind) {
  case GWIF_POS_SCREEN:
    attr.position_kind = 0;
    // The sum is formed in `long`, so large screen coordinates plus offsets saturate instead of
    // overflowing `int`.
    attr.x = clamp16(static_cast<long>(p.screen_x) + p.x_offset);
    attr.y = clamp16(static_cast<long>(p.screen_y) + p.y_offset);
    break;
  case GWIF_POS_CURSOR:
    if (adjust) {
      // With adjust, an offset of 32 or less becomes 33, so 10 gives 33 while 50 stays 50.
      attr.x = clamp16(p.x_offset <= 32 ? CURSOR_CLEARANCE : p.x_offset);
      attr.y = clamp16(p.y_offset <= 32 ? CURSOR_CLEARANCE : p.y_offset);
    }
    attr.position_kind = 2;
    break;
  // These numbered kinds map straight onto placement kinds and keep the plain offsets.
  case 2: attr.position_kind = 3; break;
  case 3: attr.position_kind = 6; break;
  case 4: attr.position_kind = 4; break;
  case 5: attr.position_kind = 5; break;
  // Placement adjustment is turned off here even when `adjust` was asked for.
  case GWIF_POS_CURSOR_UNADJUSTED:
    attr.position_kind = 2;
    attr.placement_flag = false;
    break;
  default:
    // An unknown kind leaves the field where it is.
    ERROR_check(false, "position kind is known");
    return true;
  }
  show_placement(*e, attr);
  return true;
}

// A non-positive device means the current one. A missing or inactive view falls back to the
// device's work view; with no layout or work view, the failure is reported and `position` is not
// called. The mapped point plus the offsets goes to `position`.
void DLG_position_gwif_at_point(unsigned dialog_id, std::uint32_t view, int device,
                                const double point[3], std::int32_t x_offset,
                                std::int32_t y_offset, DLG_gwif_position_fn_t position) {
  if (device <= 0)
    device = DSS_DVC_ask_current_device();
  if (view == 0 || DSS_VIEW_ask_active_vseq_of_tag(view) == 0) {
    if (!has_layout(device)) {
      kvui::report(std::source_location::current(), NO_LAYOUT, device);
      return;
    }
    view = DSS_DVC_ask_work_view(device);
    if (view == 0) {
      kvui::report(std::source_location::current(), NO_WORK_VIEW, device);
      return;
    }
  }
  int x = 0;
  int y = 0;
  // A null point is reported with the same message as a failed mapping.
  if (point == nullptr || !DSS_VIEW_map_model_to_device(view, point, &x, &y)) {
    kvui::report(std::source_location::current(), NO_WORK_VIEW, device);
    return;
  }
  if (position != nullptr)
    position(dialog_id, x + x_offset, y + y_offset, device);
}

// Places the field at the given device coordinates on the entry's own device and ignores the
// fourth argument. It then adds the position bit, and a hidden field that now has every needed bit
// is shown directly, without a visibility notice.
void DLG__gwif_position_cb(unsigned dialog_id, int x, int y, int) {
  DLG_gwif_list_s *e = DLG_list_ask_gwif_data_by_dialog_id(dialog_id);
  if (e == nullptr)
    return;
  MT_persistent_attributes_s attr;
  MT_init_persistent_attr(&attr);
  attr.do_not_manage = true;
  attr.placement_flag = true;
  attr.position_kind = 0;
  attr.x = clamp16(x);
  attr.y = clamp16(y);
  show_placement(*e, attr);
  e->managed_bits |= GWIF_BIT_POSITION;
  if (!e->shown && has_needed_bits(*e)) {
    e->shown = true;
    MT_manage_persistent_dialog(e->dialog_data);
  }
}

namespace {
// The input fields' redraw functions, called by the display-update
// callbacks; they draw nothing that needs the workstation updated at once.
DLG_gwif_display_cb_t g_gwif_deferred = nullptr;
DLG_gwif_display_cb_t g_gwif_immediate = nullptr;
// Both trampolines always return false, whether or not a redraw function is set.
bool gwif_deferred(void *data) {
  if (g_gwif_deferred != nullptr)
    g_gwif_deferred(data);
  return false;
}
bool gwif_immediate(void *data) {
  if (g_gwif_immediate != nullptr)
    g_gwif_immediate(data);
  return false;
}
} // namespace

// A null function leaves that slot and its registration as they were.
void DLG_register_gwif_display_cbs(DLG_gwif_display_cb_t deferred,
                                   DLG_gwif_display_cb_t immediate) {
  if (deferred != nullptr) {
    g_gwif_deferred = deferred;
    DSS_XCB_register_callback(gwif_deferred, nullptr);
  }
  if (immediate != nullptr) {
    g_gwif_immediate = immediate;
    DSS_XCB_register_immediate_cb(gwif_immediate, nullptr);
  }
}

void DLG_gwif_pre_mgw_cb(int, int) {}
void DLG_gwif_post_mgw_cb(int, int) {}

void DLG_clear_gwif_position(MT_gwif_position_s *position) {
  if (position != nullptr)
    *position = MT_gwif_position_s{};
}

// A null position is reported and nothing else happens. Otherwise the position starts cleared, so
// a null point leaves the default point.
void DLG_init_gwif_position_absolute(MT_gwif_position_s *position, std::uint32_t view,
                                     const double point[3], std::int32_t x_offset,
                                     std::int32_t y_offset) {
  if (position == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_POSITION);
    return;
  }
  *position = MT_gwif_position_s{};
  position->kind = GWIF_POS_MODEL_POINT;
  if (point != nullptr)
    for (int i = 0; i < 3; ++i)
      position->point[i] = point[i];
  position->x_offset = x_offset;
  position->y_offset = y_offset;
  position->view = view;
}

// Only shown dynamic fields count, each judged by the window of its own device.
bool DLG_has_gwif_on_layout_device() {
  for (const DLG_gwif_list_s *e = state().head; e != nullptr; e = e->next)
    if (e->shown && !e->is_static && !e->shown_independently &&
        in_main_layout(DSS_DVC_ask_window(device_of(*e))))
      return true;
  return false;
}

// For a work-view change on a main-layout window, every field that is not device-fixed and whose
// tile is in that window moves to the device and is positioned again with adjust. The device
// number travels in the record's window slot.
void DLG_gwif_work_view_cb(int device, std::uint32_t view) {
  void *window = DSS_DVC_ask_window(device);
  if (view == 0 || !in_main_layout(window))
    return;
  for (DLG_gwif_list_s *e = state().head; e != nullptr; e = e->next) {
    const TILE_dialog_index_t tile = tile_of(*e);
    if (e->device_fixed || tile == TILE_NULL_DIALOG_INDEX || !TILE_is_gwif_in_view(tile, window))
      continue;
    e->position.device = device;
    DLG_position_input_field(e->dialog_data, &e->position, true);
    notify(GWIF_NOTE_WORK_VIEW, *e, 0, device);
  }
}

// A one-shot repositioning: the flag is cleared after use, and static fields are never moved here.
void DLG_position_gwif_on_map(TILE_dialog_index_t tile_dialog, void *) {
  DLG_gwif_list_s *e = entry_of_dialog(DLG__find_active_tile_dialog(tile_dialog));
  if (e == nullptr || e->is_static || !e->reposition_on_map)
    return;
  DLG_position_input_field(e->dialog_data, &e->position, true);
  e->reposition_on_map = false;
}

// Only shown fields whose position kind is 2 to 6 are placed again on resize.
void DLG_input_field_on_size(TILE_dialog_index_t tile_dialog, void *) {
  DLG_gwif_list_s *e = entry_of_dialog(DLG__find_active_tile_dialog(tile_dialog));
  if (e != nullptr && e->shown && e->position.kind >= 2 && e->position.kind <= 6)
    DLG_position_input_field(e->dialog_data, &e->position, true);
}
