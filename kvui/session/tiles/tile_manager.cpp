// The tile manager: starts with the dialog area of the main window and gives
// every placed dialog its screen tile and its tile dialog. A tile and its tile
// dialog point at each other for the session.
#include <algorithm>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"
#include "kvui/session/tiles/tile_internal.h"
#include <kvui/uicom.h>

using namespace kvui::tile;
using Areas = TILE_area_table_s;

namespace kvui::tile {

// Returns whether the tile exists. A null tile is passed to ERROR_check together with the
// expression text, and the check's result becomes the answer.
bool tile_given(const TILE__tile_s *tile, const char *expression) {
  return ERROR_check(tile != nullptr, expression);
}

// Yields null for a null index, an index outside the table, or a record without a tile. A missing
// tile goes through tile_given.
TILE__tile_s *tile_of(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  TILE__tile_s *tile = record != nullptr ? record->tile : nullptr;
  tile_given(tile);
  return tile;
}

} // namespace kvui::tile

namespace {

// The frame sizes give the standard extent of every area geometry.
constexpr int EXTENT_MARGIN = 20;
// Added to frame_a to give frame_a_plus_30.
constexpr int FRAME_A_MARGIN = 30;

TILE__tile_s *new_tile(TILE_dialog_index_t tile_dialog) {
  // Tiles are allocated in the UI area and listed in the state's tiles, which
  // TILE__reset_for_tests walks to free them. The back-pointer to the tile dialog is set only
  // here.
  auto *tile =
      static_cast<TILE__tile_s *>(SM_calloc_in_area(UICOM_ask_ui_area(), 1, sizeof(TILE__tile_s)));
  if (tile == nullptr) {
    ERROR_internal(text::NO_TILE_MEMORY);
    return nullptr;
  }
  tile->tile_dialog = tile_dialog;
  state().tiles.push_back(tile);
  return tile;
}

// Resets a tile for a new placement: callback, counts, managed and clip flags are cleared. The
// area follows the type: top goes to DA1, persistent to the persistent area, any other type to
// DA2. tile_dialog is left untouched, so the pairing survives.
void TILE__init_tile(TILE__tile_s *tile, TILE_index_t type) {
  tile->type = type;
  tile->callback = nullptr;
  tile->client_data = nullptr;
  tile->area = type == TILE_top          ? TILE_AREA_DA1
               : type == TILE_persistent ? TILE_AREA_PERSISTENT
                                         : TILE_AREA_DA2;
  tile->placement_count = 0;
  tile->second_count = 0;
  tile->managed = false;
  tile->clip_width = false;
  tile->clip_height = false;
  tile->style = TILE_OLD_STYLE;
  tile->owner = TILE_kv_owned;
}

void *parent_for_new_dialog(TILE_flags_t *request) {
  // A dialog opened from the file box stands on the box, except in playback.
  if constexpr (!kvui::earlier_release) {
    // This file-box test exists only when earlier_release is false; otherwise the area table alone
    // chooses the parent.
    if (file_box_is_up())
      return file_box_handle();
  }
  return call_slot(area_table(), &Areas::ask_parent_handle, static_cast<void *>(nullptr), request);
}

// A new tile dialog and, when its record has none yet, a new tile.
TILE__tile_s *tile_for_new_dialog(TILE_dialog_index_t *tile_dialog, TILE_flags_t *request) {
  *tile_dialog = TILE_create_dialog(parent_for_new_dialog(request), request);
  TILE__dialog_info_s *record = record_at(*tile_dialog);
  if (record == nullptr)
    return nullptr;
  if (tracing())
    trace(text::USING_NEW, *tile_dialog);
  // A reused record keeps its earlier tile, so a new tile is made only the first time a record is
  // used.
  if (record->tile == nullptr) {
    if (tracing())
      trace("%s", text::CREATING_TILE);
    record->tile = new_tile(*tile_dialog);
  }
  return record->tile;
}

TILE__tile_s *tile_for_existing_dialog(TILE_dialog_index_t tile_dialog) {
  if (tracing())
    trace(text::USING_EXISTING, tile_dialog);
  // Free::allowed keeps validation from reporting a free record, so the ERROR_check below reports
  // it with its own text.
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog, Free::allowed);
  if (record == nullptr)
    return nullptr;
  ERROR_check(!record->free, text::NOT_FREE);
  tile_given(record->tile, "tile != NULL");
  return record->tile;
}

} // namespace

void TILE_init_tile_manager(std::int16_t x, std::int16_t y, std::uint16_t width,
                            std::uint16_t height) {
  state_s &s = state();
  std::int32_t a = 0;
  std::int32_t b = 0;
  call_slot_void(area_table(), &Areas::ask_frame_sizes, &a, &b);
  s.frame_a = a;
  s.frame_b = b;
  // The GT menu width starts out as the dialog area's width.
  s.gt_menu_width = width;
  // Example: frame sizes 10 and 25 give a standard extent of 45 and a frame_a_plus_30 of 40.
  s.standard_extent = std::max(a, b) + EXTENT_MARGIN;
  s.frame_a_plus_30 = a + FRAME_A_MARGIN;
  s.area_width = width;
  s.area_height = height;
  TILE_init_area_defaults(x, y, height, width, s.standard_extent);
  call_slot_void(area_table(), &Areas::set_dialog_area, x, y, width, height);
}

TILE__tile_s *TILE_ask_next(TILE_index_t type, TILE_owner_e_t owner,
                            TILE_dialog_index_t *tile_dialog, TILE_flags_t *request) {
  if (!ERROR_check(tile_dialog != nullptr && request != nullptr,
                   "tile_dialog != NULL && request != NULL"))
    return nullptr;
  // The type is stored in the request before a record is chosen, because TILE_create_dialog reads
  // it from there.
  request->tile = type;
  TILE__tile_s *tile = *tile_dialog == TILE_NULL_DIALOG_INDEX
                           ? tile_for_new_dialog(tile_dialog, request)
                           : tile_for_existing_dialog(*tile_dialog);
  if (tile == nullptr)
    return nullptr;
  // Every call reinitialises the tile, whether the dialog is new or existing, so its callback,
  // counts and flags start over. Owner and style are written afterwards because TILE__init_tile
  // sets them to defaults.
  TILE__init_tile(tile, type);
  tile->owner = owner;
  tile->style = request->style;
  return tile;
}

void TILE__bump_placement_count(TILE__tile_s *tile) {
  if (!tile_given(tile))
    return;
  // Counts up by one and wraps to 0 once TILE_MAX_PLACEMENT_COUNT is reached. The new count then
  // goes to the area table along with the tile's dialog index.
  tile->placement_count =
      tile->placement_count >= TILE_MAX_PLACEMENT_COUNT ? 0 : tile->placement_count + 1;
  call_slot_void(area_table(), &Areas::placement_count, tile->tile_dialog,
                 static_cast<int>(tile->placement_count));
}

TILE_area_t TILE_ask_dialog_area(TILE_dialog_index_t tile_dialog) {
  const TILE__dialog_info_s *record = validate_tile_dialog(tile_dialog);
  // Answers TILE_NO_AREA for an invalid index or a record without a tile.
  return record != nullptr && record->tile != nullptr ? record->tile->area : TILE_NO_AREA;
}

void TILE_ask_dialog_area_size(std::uint16_t *width, std::uint16_t *height) {
  if (width != nullptr)
    *width = state().area_width;
  if (height != nullptr)
    *height = state().area_height;
}

void TILE__set_clip_size(TILE_dialog_index_t tile_dialog, bool clip_width, bool clip_height) {
  if (TILE__tile_s *tile = tile_of(tile_dialog)) {
    tile->clip_width = clip_width;
    tile->clip_height = clip_height;
  }
}

void TILE__set_tile_callback(TILE_dialog_index_t tile_dialog, TILE_tile_cb_t callback,
                             void *client_data) {
  if (TILE__tile_s *tile = tile_of(tile_dialog)) {
    tile->callback = callback;
    tile->client_data = client_data;
  }
}

TILE__tile_s *TILE__clear_tile_callback(TILE_dialog_index_t tile_dialog) {
  TILE__tile_s *tile = tile_of(tile_dialog);
  if (tile != nullptr) {
    tile->callback = nullptr;
    tile->client_data = nullptr;
  }
  return tile;
}

int TILE__call_tile_callback(TILE__tile_s *tile) {
  if (!tile_given(tile) || tile->callback == nullptr)
    return 0;
  // The callback receives the tile's own dialog index and the client data stored with it.
  return tile->callback(tile->tile_dialog, tile->client_data);
}

TILE_index_t TILE_ask_tile_type(TILE__tile_s *tile) {
  return tile_given(tile) ? tile->type : TILE_null_tile;
}

TILE_dialog_index_t TILE_ask_tile_dialog(TILE__tile_s *tile) {
  return tile_given(tile) ? tile->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

TILE_owner_e_t TILE_ask_tile_owner(TILE__tile_s *tile) {
  return tile_given(tile) ? tile->owner : TILE_no_lock;
}

TILE_dialog_style_t TILE_ask_tile_style(TILE__tile_s *tile) {
  return tile_given(tile) ? tile->style : TILE_OLD_STYLE;
}

bool TILE__is_managed(TILE__tile_s *tile) { return tile_given(tile) && tile->managed; }

void TILE__set_managed(TILE__tile_s *tile, bool managed) {
  // Unlike TILE__is_managed, this ignores a null tile without a report.
  if (tile != nullptr)
    tile->managed = managed;
}

bool TILE__is_tile_mapped(TILE__tile_s *tile) {
  if (!tile_given(tile))
    return false;
  // A tile without a dialog is reported, yet the lookup still runs; validation then handles the
  // null index and the answer is false.
  ERROR_check(tile->tile_dialog != TILE_NULL_DIALOG_INDEX, "cur_dialog != TILE_NULL_DIALOG_INDEX");
  return TILE__is_dialog_mapped(tile->tile_dialog);
}

void TILE__ask_clip_width_heigth(TILE__tile_s *tile, bool *clip_width, bool *clip_height) {
  // A null tile leaves both outputs unwritten and is not reported.
  if (tile == nullptr)
    return;
  if (clip_width != nullptr)
    *clip_width = tile->clip_width;
  if (clip_height != nullptr)
    *clip_height = tile->clip_height;
}

std::uint16_t TILE__ask_gt_menu_width() { return state().gt_menu_width; }
void TILE__set_gt_menu_width(std::uint16_t width) { state().gt_menu_width = width; }
