// The parts of a graphics window that dialogs, input fields and the
// listing window cover.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "rendersvc/dvc.h"
#include "winlayer/dialogs/dlg_tables.h"
#include "winlayer/menus/layui_tables.h"
#include <kvui/dlg.h>
#include <kvui/dlg_covered.h>
#include <kvui/dlg_gwif.h>
#include <kvui/dlg_run.h>
#include <kvui/layui.h>
#include <kvui/listui.h>
#include <kvui/tile.h>

namespace {

// The working array grows by this many entries at a time.
constexpr int GROWTH = 10;

struct state_s {
  DLG_dialog_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"covered graphics areas", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

struct rect_s {
  int left, top, right, bottom;
};

// The windowing layer names a graphics window by its device number.
void *graphics_window(int device) {
  // The device number is carried in the pointer value itself, not as an address of anything.
  return reinterpret_cast<void *>(static_cast<std::intptr_t>(device));
}

// `screen` is the graphics window's rectangle in screen coordinates; `areas` collects the covered
// parts found.
struct work_s {
  int device;
  rect_s screen;
  int left_out = -1; // the dialog the windowing layer names, or -1
  std::vector<UICOM_geometry_t> areas;
};

void add(work_s &w, const rect_s &r) {
  // Clips the rectangle to the window. For a window spanning x 0..100, a dialog spanning 80..150
  // gives 80..100, 20 wide. One wholly outside adds nothing, and one that only touches adds a
  // zero-width area.
  const rect_s cut{std::max(r.left, w.screen.left), std::max(r.top, w.screen.top),
                   std::min(r.right, w.screen.right), std::min(r.bottom, w.screen.bottom)};
  // Rectangles that only touch still intersect.
  if (cut.left > cut.right || cut.top > cut.bottom)
    return;
  // Only the top-left corner is converted to graphics coordinates. Width and height stay as screen
  // extents, and the second point is not used.
  LAYUI_point_s corner{cut.left, cut.top}, unused{0, 0};
  LAYUI_screen_to_gfx_coords(graphics_window(w.device), &corner, &unused);
  if (w.areas.size() == w.areas.capacity())
    w.areas.reserve(w.areas.capacity() + GROWTH);
  w.areas.push_back({corner.x, corner.y, cut.right - cut.left, cut.bottom - cut.top});
}

// The tile reports an origin and a size; these are turned into edges before clipping.
void add_tile_dialog(work_s &w, int dialog) {
  std::int16_t x = 0, y = 0;
  std::int32_t width = 0, height = 0;
  TILE_ask_dialog_coords(DLG_ask_tile_dialog(dialog), &x, &y, &width, &height);
  add(w, {x, y, x + width, y + height});
}

// Skips the dialog the windowing layer named, input-field dialogs (left to add_input_field) and
// unmanaged dialogs.
bool add_dialog(DLG_list_elem_s *, int dialog, unsigned, void *data) {
  auto &w = *static_cast<work_s *>(data);
  if (dialog != w.left_out && !DLG_ask_input_field(dialog) && DLG_is_managed_dialog(dialog))
    add_tile_dialog(w, dialog);
  return false;
}

// An input field covers the window while some reason wants it shown and it is.
bool add_input_field(DLG_gwif_list_s *entry, void *data) {
  auto &w = *static_cast<work_s *>(data);
  if (entry->shown && entry->managed_bits != 0 && entry->dialog_data != nullptr &&
      DLG_is_managed_dialog(entry->dialog_data->index))
    add_tile_dialog(w, entry->dialog_data->index);
  return true;
}

} // namespace

// On return, *count is 0 and *areas null unless some area was found. In that case *areas is a
// persistent block holding *count entries.
void DLG_ask_covered_gfx_areas(int device, UICOM_geometry_t **areas, int *count,
                               UICOM_geometry_t *window) {
  ERROR_check(count != nullptr, "count");
  ERROR_check(areas != nullptr, "geometry");
  work_s w{};
  w.device = device;
  // A negative answer means no dialog is left out.
  const int named = kvui::call_slot(kvui::window_table(s.table, DLG_DIALOG_TABLE),
                                    &DLG_dialog_table_s::ask_covered_gfx_areas, -1, device);
  if (named >= 0)
    w.left_out = named;
  if (count != nullptr)
    *count = 0;
  if (areas != nullptr)
    *areas = nullptr;
  double corners[4] = {0, 0, 0, 0};
  DSS_DVC_ask_device_coordinates(device, DSS_DVC_DEVICE_UNITS, corners);
  // Device corners are truncated toward zero. Corners (0, 600, 800, 0) give a window record of {0,
  // 0, 800, 600}.
  LAYUI_point_s p1{static_cast<int>(std::trunc(corners[0])), static_cast<int>(std::trunc(corners[1]))};
  LAYUI_point_s p2{static_cast<int>(std::trunc(corners[2])), static_cast<int>(std::trunc(corners[3]))};
  if (window != nullptr)
    *window = {p1.x, p2.y, p2.x - p1.x, p1.y - p2.y};
  // After conversion to the screen, p2.y is used as the top edge and p1.y as the bottom.
  LAYUI_gfx_to_screen_coords(graphics_window(device), &p1, &p2);
  w.screen = {p1.x, p2.y, p2.x, p1.y};
  w.areas.reserve(GROWTH);

  // Areas are gathered in the order: managed dialogs, shown input fields, then the listing window.
  DLG__walk_active_list(add_dialog, &w);
  DLG_walk_gwif_list(add_input_field, &w);
  if (LISTUI_is_managed()) {
    LAYUI_window_geometry_t g{};
    LISTUI_ask_list_win_geometry(&g);
    add(w, {g.x1, g.y1, g.x1 + g.width1, g.y1 + g.height1});
  }

  // Nothing is allocated when no area is covered.
  if (w.areas.empty() || areas == nullptr || count == nullptr)
    return;
  const std::size_t bytes = w.areas.size() * sizeof(UICOM_geometry_t);
  auto *out = static_cast<UICOM_geometry_t *>(SM_alloc_persistent(bytes));
  std::memcpy(out, w.areas.data(), bytes);
  *areas = out;
  *count = static_cast<int>(w.areas.size());
}

// Forwards unchanged to the dialog version.
void MT_ask_covered_gfx_areas(int device, UICOM_geometry_t **areas, int *count,
                              UICOM_geometry_t *window) {
  DLG_ask_covered_gfx_areas(device, areas, count, window);
}
