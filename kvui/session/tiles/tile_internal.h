// Shared pieces of the tile code: the session's tile state, the windowing
// layer's tables, index and tile-type validation, traces and texts.
#pragma once
#include "kvui/base/slot_bitmap.h"
#include "kvui/base/window_tables.h"
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <kvui/tile.h>
#include "winlayer/tile_tables.h"

// One screen tile, in the "UI Tools Area", never freed. A tile and its tile
// dialog point at each other for the session.
struct TILE__tile_s {
  TILE_index_t type;
  TILE_dialog_index_t tile_dialog;
  TILE_area_t area;
  TILE_owner_e_t owner;
  TILE_dialog_style_t style;
  std::uint8_t placement_count; // 0 to 127
  std::uint8_t second_count;
  TILE_tile_cb_t callback;
  void *client_data;
  bool managed;
  bool clip_width;
  bool clip_height;
};
TILE__dialog_info_s *TILE__ask_dialog_info(TILE_dialog_index_t tile_dialog);
void TILE__set_dialog_tile(TILE_dialog_index_t tile_dialog, TILE__tile_s *tile);
bool TILE__is_dialog_gt(TILE_dialog_index_t tile_dialog);
bool TILE__is_dialog_mapped(TILE_dialog_index_t tile_dialog);
void TILE__set_dialog_mapped(TILE_dialog_index_t tile_dialog, bool mapped);
bool TILE__ask_dialog_has_bottom_attachment(TILE_dialog_index_t tile_dialog);
// The table dump: "TILE dialogs:" and one line per record.
void TILE__print_dialogs(std::FILE *stream);
void TILE__store_area_geometry(TILE_dialog_index_t tile_dialog, TILE_index_t type,
                               int width, int height, const TILE_geometry_t *geometry);
void TILE__bump_placement_count(TILE__tile_s *tile);
void TILE__set_clip_size(TILE_dialog_index_t tile_dialog, bool clip_width,
                         bool clip_height);
void TILE__set_tile_callback(TILE_dialog_index_t tile_dialog, TILE_tile_cb_t callback,
                             void *client_data);
TILE__tile_s *TILE__clear_tile_callback(TILE_dialog_index_t tile_dialog);
// Runs the tile's callback with its tile dialog; 0 when none is set.
int TILE__call_tile_callback(TILE__tile_s *tile);
bool TILE__is_managed(TILE__tile_s *tile);
void TILE__set_managed(TILE__tile_s *tile, bool managed);
bool TILE__is_tile_mapped(TILE__tile_s *tile);
void TILE__ask_clip_width_heigth(TILE__tile_s *tile, bool *clip_width,
                                 bool *clip_height);
std::uint16_t TILE__ask_gt_menu_width();
void TILE__set_gt_menu_width(std::uint16_t width);

namespace kvui::tile {

// Records come in chunks of this many; a chunk never moves, so a record's
// address stays valid across growth.
inline constexpr int RECORDS_PER_CHUNK = 4;
// An index must fit the signed 16-bit index type.
inline constexpr int MAX_RECORDS = 32767;

struct area_s {
  std::int16_t default_x;
  std::int16_t default_y;
  std::int32_t op_width;
  std::int32_t op_height;
  std::int16_t user_x;
  std::int16_t user_y;
  std::int16_t current_x;
  std::int16_t current_y;
};

// Everything the tile code keeps for the session.
struct state_s {
  // Tile-dialog table.
  std::vector<TILE__dialog_info_s *> chunks;
  std::uint16_t count = 0;
  // Free records, by whether a persistent dialog may stand in them (no
  // tile, or a persistent one) or only another kind may.
  kvui::slot_bitmap free_for_any;
  kvui::slot_bitmap free_for_others;
  TILE_dialog_table_s *dialog_table = nullptr;
  TILE_area_table_s *area_table = nullptr;
  // Tiles handed out (they live in the "UI Tools Area").
  std::vector<TILE__tile_s *> tiles;
  // Tile areas, one per tile type.
  std::array<area_s, TILE_num_tiles> areas{};
  // Tile manager.
  std::int32_t frame_a = 0;
  std::int32_t frame_b = 0;
  std::int32_t standard_extent = 0;
  std::int32_t frame_a_plus_30 = 0;
  std::uint16_t area_width = 0;
  std::uint16_t area_height = 0;
  std::uint16_t gt_menu_width = 0;
};
state_s &state();

// ---- Windowing-layer tables, looked up by name on first use and kept ----
TILE_dialog_table_s *dialog_table();
TILE_area_table_s *area_table();

using kvui::call_slot;
using kvui::call_slot_void;

// ---- Records ----
// The record of a valid index, whatever its state; null otherwise.
TILE__dialog_info_s *record_at(TILE_dialog_index_t index);
enum class Free { refused, allowed };
// The record an operation may use, or null for the null index or an index
// outside the table (checked in every run). Checking runs report these and a
// free record where none is allowed; a free record is still answered.
TILE__dialog_info_s *validate_tile_dialog(TILE_dialog_index_t index, Free free = Free::refused);
// Validation plus the widget-mask range check.
TILE__dialog_info_s *validate_masked(TILE_dialog_index_t index, std::uint8_t mask);
void init_record(TILE__dialog_info_s *record, bool clear_tile);

// ---- Tiles and tile types ----
// Whether `type` is a tile type 0 to 6 (checked in every run, reported in
// checking runs).
bool valid_tile_type(TILE_index_t type);
// Whether the tile exists (checked in every run, reported in checking runs
// with `expression`).
bool tile_given(const TILE__tile_s *tile, const char *expression = "tile_ptr != NULL");
// The tile of a tile dialog, or null (reported).
TILE__tile_s *tile_of(TILE_dialog_index_t tile_dialog);

// ---- Traces: checking runs with the token on, to the log and stdout ----
bool tracing();
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---- What the tile manager asks outside the session (tile_services.cpp) ----
// The file-selection box is up (its state is set in the main menubar's state
// manager) and no macro is being played back.
bool file_box_is_up();
void *file_box_handle();
// The native window of a graphics device of the display library; the
// current device's for 0 or less.
void *graphics_window_of(int device);

// ---- Test support ----
void forget_tables();

inline constexpr const char *TOKEN_TILE_MANAGER = "tile_manager";

namespace text {
inline constexpr const char *NULL_INDEX =
    "Assertion Failed: tile_dialog must not be TILE_NULL_DIALOG_INDEX, but it is.";
inline constexpr const char *OUT_OF_RANGE = "Validate Failed: tile_dialog (%d) must be >= 0 and < %d.";
inline constexpr const char *ILLEGALLY_FREE = "Validate Failed: tile_dialog (%d) is illegally free.";
inline constexpr const char *MASK_RANGE =
    "mask >= TILE_MIN_WIDGET_MASK && mask <= TILE_MAX_WIDGET_MASK";
inline constexpr const char *TILE_TYPE_RANGE = "tile > TILE_null_tile && tile < TILE_num_tiles";
inline constexpr const char *TABLE_FULL =
    "the tile-dialog table is full (%d records); no tile dialog is created";
inline constexpr const char *DUMP_TITLE = "TILE dialogs:\n";
inline constexpr const char *DUMP_FREE = "%3d. free\n";
inline constexpr const char *IS_MAPPED_TRACE =
    "TILE__is_dialog_mapped: returning that tile_dialog (%d) is %s.";
inline constexpr const char *USING_NEW = "TILE_ask_next: using NEW tile_dialog (%d)";
inline constexpr const char *CREATING_TILE = "TILE_ask_next: creating a new tile ";
inline constexpr const char *USING_EXISTING = "TILE_ask_next: using EXISTINGtile_dialog (%d)";
inline constexpr const char *NOT_FREE = "!TILE_is_dialog_free (*tile_dialog)";
inline constexpr const char *NO_TILE_MEMORY = "no memory for a tile in the UI Tools Area";
} // namespace text

} // namespace kvui::tile
