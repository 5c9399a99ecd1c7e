// The geometry of the dialog areas, kept per tile type: the windowing
// layer's defaults, the user's position, the current position and the size.
// Tile types are checked in every run; a type outside 0 to 6 reads as 0 and
// changes nothing.
#include <kvui/mt_init.h>
#include "basesvc/errors/error.h"
#include "kvui/session/tiles/tile_internal.h"

using namespace kvui::tile;
using Areas = TILE_area_table_s;

namespace kvui::tile {

// True only for types strictly between TILE_null_tile and TILE_num_tiles; ERROR_check reports any
// other type.
bool valid_tile_type(TILE_index_t type) {
  return ERROR_check(type > TILE_null_tile && type < TILE_num_tiles, text::TILE_TYPE_RANGE);
}

} // namespace kvui::tile

namespace {

// Reads one area field through a member pointer, and an invalid tile answers zero. set, below,
// ignores an invalid tile.
template <typename Field> Field ask(TILE_index_t tile, Field area_s::*field) {
  return valid_tile_type(tile) ? state().areas[tile].*field : Field{0};
}

template <typename Field> void set(TILE_index_t tile, Field area_s::*field, Field value) {
  if (valid_tile_type(tile))
    state().areas[tile].*field = value;
}

} // namespace

// The top tile maps to the first dialog area and the persistent tile to its own area. The five
// other dialog tiles share the second area, and any other type has none.
TILE_area_t TILE_ask_tile_to_area(TILE_index_t tile) {
  switch (tile) {
  case TILE_top:
    return TILE_AREA_DA1;
  case TILE_persistent:
    return TILE_AREA_PERSISTENT;
  case TILE_beneath_top:
  case TILE_special_function:
  case TILE_extra_special:
  case TILE_confirm_sel:
  case TILE_debug:
    return TILE_AREA_DA2;
  default:
    return TILE_NO_AREA;
  }
}

std::int16_t TILE__ask_area_default_x(TILE_index_t tile) { return ask(tile, &area_s::default_x); }
void TILE__set_area_default_x(TILE_index_t tile, std::int16_t x) { set(tile, &area_s::default_x, x); }
std::int16_t TILE__ask_area_default_y(TILE_index_t tile) { return ask(tile, &area_s::default_y); }
void TILE__set_area_default_y(TILE_index_t tile, std::int16_t y) { set(tile, &area_s::default_y, y); }
std::int16_t TILE__ask_area_user_x(TILE_index_t tile) { return ask(tile, &area_s::user_x); }
void TILE__set_area_user_x(TILE_index_t tile, std::int16_t x) { set(tile, &area_s::user_x, x); }
std::int16_t TILE__ask_area_user_y(TILE_index_t tile) { return ask(tile, &area_s::user_y); }
void TILE__set_area_user_y(TILE_index_t tile, std::int16_t y) { set(tile, &area_s::user_y, y); }
std::int16_t TILE__ask_area_current_x(TILE_index_t tile) { return ask(tile, &area_s::current_x); }
void TILE__set_area_current_x(TILE_index_t tile, std::int16_t x) { set(tile, &area_s::current_x, x); }
std::int16_t TILE__ask_area_current_y(TILE_index_t tile) { return ask(tile, &area_s::current_y); }
void TILE__set_area_current_y(TILE_index_t tile, std::int16_t y) { set(tile, &area_s::current_y, y); }
std::int32_t TILE__ask_area_opWidth(TILE_index_t tile) { return ask(tile, &area_s::op_width); }
void TILE__set_area_opWidth(TILE_index_t tile, std::int32_t width) {
  set(tile, &area_s::op_width, width);
}
std::int32_t TILE__ask_area_opHeight(TILE_index_t tile) { return ask(tile, &area_s::op_height); }
void TILE__set_area_opHeight(TILE_index_t tile, std::int32_t height) {
  set(tile, &area_s::op_height, height);
}

// The windowing layer's area table numbers the first dialog area 0 and the second 1.
void TILE_ask_DA1_coords(std::int16_t *x, std::int16_t *y) {
  call_slot_void(area_table(), &Areas::ask_area_coords, 0, x, y);
}

void TILE_ask_DA2_coords(std::int16_t *x, std::int16_t *y) {
  call_slot_void(area_table(), &Areas::ask_area_coords, 1, x, y);
}

// Defaults are used only when asked for and no user x is stored; user y is not checked. Width and
// height both come from standard_extent, not from the stored op size. A null geometry or an
// invalid tile leaves geometry unwritten.
void TILE_ask_area_geometry(TILE_index_t tile, bool use_defaults, TILE_geometry_t *geometry) {
  if (geometry == nullptr || !valid_tile_type(tile))
    return;
  const area_s &area = state().areas[tile];
  const bool defaults = use_defaults && area.user_x == TILE_NO_USER_POSITION;
  geometry->x = defaults ? area.default_x : area.user_x;
  geometry->y = defaults ? area.default_y : area.user_y;
  geometry->width = state().standard_extent;
  geometry->height = state().standard_extent;
}

// The dialog is placed only when its record exists and is not free. Otherwise only the area's size
// and position are stored.
void TILE_set_area_geometry(TILE__tile_s *tile, TILE_index_t type, const TILE_geometry_t *geometry) {
  TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
  if (tile != nullptr && tile->tile_dialog != TILE_NULL_DIALOG_INDEX) {
    const TILE__dialog_info_s *record = record_at(tile->tile_dialog);
    if (record != nullptr && !record->free)
      tile_dialog = tile->tile_dialog;
  }
  const int extent = state().standard_extent;
  TILE__store_area_geometry(tile_dialog, type, extent, extent, geometry);
}

// Positions are narrowed to 16 bits when stored. The dialog is placed in its area before the table
// applies the area geometry to it with flag 1.
void TILE__store_area_geometry(TILE_dialog_index_t tile_dialog, TILE_index_t type, int width,
                               int height, const TILE_geometry_t *geometry) {
  if (!valid_tile_type(type))
    return;
  // While the main window moves, its dialogs follow it; the user's
  // positions stay as they were.
  if (!LAYUI_is_moving_main_window() && geometry != nullptr) {
    area_s &area = state().areas[type];
    area.op_width = width;
    area.op_height = height;
    area.user_x = static_cast<std::int16_t>(geometry->x);
    area.user_y = static_cast<std::int16_t>(geometry->y);
  }
  if (tile_dialog != TILE_NULL_DIALOG_INDEX) {
    TILE_place_dialog_in_area(tile_dialog, type);
    call_slot_void(area_table(), &Areas::apply_area_geometry, tile_dialog, type, 1);
  }
}

// A null index is reported and ignored.
void TILE_place_dialog_in_area(TILE_dialog_index_t tile_dialog, TILE_index_t type) {
  if (!ERROR_check(tile_dialog != TILE_NULL_DIALOG_INDEX, "tile_dialog != TILE_NULL_DIALOG_INDEX"))
    return;
  call_slot_void(area_table(), &Areas::place_dialog_in_area, tile_dialog, type);
}

// Clears the user position of every entry in the area table. Afterwards TILE_ask_area_geometry
// with use_defaults answers the defaults.
void TILE_reset_area_user_positions() {
  for (area_s &area : state().areas) {
    area.user_x = TILE_NO_USER_POSITION;
    area.user_y = TILE_NO_USER_POSITION;
  }
}

// Height comes before width here, and the table slot is called with the same order.
void TILE_init_area_defaults(int x, int y, int height, int width, int standard_extent) {
  call_slot_void(area_table(), &Areas::init_area_defaults, x, y, height, width, standard_extent);
}
