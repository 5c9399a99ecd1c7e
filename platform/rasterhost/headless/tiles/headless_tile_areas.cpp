// The headless "TILEArea" table: the dialog areas of the main window. DA1
// takes the upper half of the dialog area, DA2 the lower half, and persistent
// dialogs stand beside it. The layer gives the library its default positions
// and reads back the user's, through the library's area accessors.
#include "basesvc/errors/error.h"
#include "headless_internal.h"
#include "tiles/headless_tiles_internal.h"
#include "winlayer/graphics/uip.h"

namespace hl::tiles {
namespace {

struct areas_s {
  HL_tile_areas_s view;
};
areas_s g_areas;

// The library's area accessors, found by name (the layer does not link
// against the library). A missing one is reported once and not called.
constexpr const char *set_default_x = "TILE__set_area_default_x";
constexpr const char *set_default_y = "TILE__set_area_default_y";
constexpr const char *set_op_width = "TILE__set_area_opWidth";
constexpr const char *set_op_height = "TILE__set_area_opHeight";
constexpr const char *ask_user_x = "TILE__ask_area_user_x";
constexpr const char *ask_user_y = "TILE__ask_area_user_y";
constexpr const char *ask_default_x = "TILE__ask_area_default_x";
constexpr const char *ask_default_y = "TILE__ask_area_default_y";
constexpr const char *set_current_x = "TILE__set_area_current_x";
constexpr const char *set_current_y = "TILE__set_area_current_y";

using set16_t = void (*)(TILE_index_t, std::int16_t);
using set32_t = void (*)(TILE_index_t, std::int32_t);
using ask16_t = std::int16_t (*)(TILE_index_t);

void set16(const char *entry, TILE_index_t tile, int value) {
  if (auto fn = hl::entry<set16_t>(entry))
    fn(tile, static_cast<std::int16_t>(value));
}
void set32(const char *entry, TILE_index_t tile, int value) {
  if (auto fn = hl::entry<set32_t>(entry))
    fn(tile, value);
}
int ask16(const char *entry, TILE_index_t tile) {
  auto fn = hl::entry<ask16_t>(entry);
  return fn != nullptr ? fn(tile) : 0;
}

bool is_tile_type(TILE_index_t tile) { return tile > TILE_null_tile && tile < TILE_num_tiles; }

// Screen position of an area: 0 DA1, 1 DA2, 2 persistent dialogs.
void area_origin(int area, int *x, int *y) {
  const HL_tile_areas_s &view = g_areas.view;
  *x = view.x + (area == 2 ? view.width : 0);
  *y = view.y + (area == 1 ? view.height / 2 : 0);
}

void place_at(TILE_dialog_index_t tile_dialog, TILE_index_t tile, int x, int y) {
  dialog_s *dialog = find(tile_dialog);
  if (dialog == nullptr)
    return;
  dialog->state.x = x;
  dialog->state.y = y;
  ++dialog->state.placements;
  set16(set_current_x, tile, x);
  set16(set_current_y, tile, y);
}

// ---- Slots ----

void init_area_defaults(int x, int y, int height, int width, int standard_extent) {
  HL_tile_areas_s &view = g_areas.view;
  view.x = x;
  view.y = y;
  view.width = width;
  view.height = height;
  view.defaults_set = true;
  view.standard_extent = standard_extent;
  for (int type = TILE_top; type < TILE_num_tiles; ++type) {
    const auto tile = static_cast<TILE_index_t>(type);
    int area_x = 0;
    int area_y = 0;
    area_origin(type == TILE_top ? 0 : type == TILE_persistent ? 2 : 1, &area_x, &area_y);
    set16(set_default_x, tile, area_x);
    set16(set_default_y, tile, area_y);
    set32(set_op_width, tile, standard_extent);
    set32(set_op_height, tile, standard_extent);
  }
}

// The user's position when there is one, else the default.
void place_dialog_in_area(TILE_dialog_index_t tile_dialog, TILE_index_t tile) {
  if (!is_tile_type(tile))
    return;
  const int user_x = ask16(ask_user_x, tile);
  if (user_x != TILE_NO_USER_POSITION)
    place_at(tile_dialog, tile, user_x, ask16(ask_user_y, tile));
  else
    place_at(tile_dialog, tile, ask16(ask_default_x, tile), ask16(ask_default_y, tile));
}

// The stored user position, when there is one.
void apply_area_geometry(TILE_dialog_index_t tile_dialog, TILE_index_t tile, int) {
  if (!is_tile_type(tile))
    return;
  const int user_x = ask16(ask_user_x, tile);
  if (user_x != TILE_NO_USER_POSITION)
    place_at(tile_dialog, tile, user_x, ask16(ask_user_y, tile));
}

void ask_frame_sizes(std::int32_t *a, std::int32_t *b) {
  if (a != nullptr)
    *a = HL_TILE_TITLE_BAR;
  if (b != nullptr)
    *b = HL_TILE_BORDER;
}

void set_dialog_area(int x, int y, int width, int height) {
  HL_tile_areas_s &view = g_areas.view;
  view.x = x;
  view.y = y;
  view.width = width;
  view.height = height;
  view.dialog_area_set = true;
}

void placement_count(TILE_dialog_index_t tile_dialog, int counter) {
  if (dialog_s *dialog = find(tile_dialog))
    dialog->state.placement_count = counter;
}

void *ask_parent_handle(TILE_flags_t *) { return HL_tile_main_window(); }

void ask_area_coords(int area, std::int16_t *x, std::int16_t *y) {
  int area_x = 0;
  int area_y = 0;
  area_origin(area == 1 ? 1 : 0, &area_x, &area_y);
  if (x != nullptr)
    *x = static_cast<std::int16_t>(area_x);
  if (y != nullptr)
    *y = static_cast<std::int16_t>(area_y);
}

TILE_area_table_s g_table = {
    .init_area_defaults = init_area_defaults,
    .place_dialog_in_area = place_dialog_in_area,
    .apply_area_geometry = apply_area_geometry,
    .ask_frame_sizes = ask_frame_sizes,
    .set_dialog_area = set_dialog_area,
    .placement_count = placement_count,
    .ask_parent_handle = ask_parent_handle,
    .ask_area_coords = ask_area_coords,
};

char g_main_window; // its address names the main window

} // namespace

TILE_area_table_s *area_table() { return &g_table; }

void reset_areas() { g_areas = areas_s{}; }

} // namespace hl::tiles

void *HL_tile_main_window() { return &hl::tiles::g_main_window; }

HL_tile_areas_s HL_ask_tile_areas() { return hl::tiles::g_areas.view; }

void HL_install_tiles() {
  UIP_register_interface(TILE_DIALOG_TABLE, hl::tiles::dialog_table());
  UIP_register_interface(TILE_AREA_TABLE, hl::tiles::area_table());
}

void HL_reset_tiles() {
  hl::tiles::reset_dialogs();
  hl::tiles::reset_areas();
  HL_install_tiles();
}
