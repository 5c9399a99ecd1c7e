// Tile dialogs, tile areas and the tile manager.
//
// Every dialog stands in a native window that the windowing layer creates;
// the library names that window by a tile-dialog index into a session-long
// table of records. Records are never removed, only freed and reused, and
// never move, so an index and a record's address stay valid for the session.
// A dialog also stands in a screen tile (TILE__tile_s) that belongs to one of
// the dialog areas of the main window; the tile manager hands tiles out when
// the dialog stack places a dialog.
#pragma once
#include <cstdint>
#include <cstdio>

#include <kvui/kvui_export.h>

// ---- Tile-dialog indices ----------------------------------------------------
using TILE_dialog_index_t = std::int16_t;
// A dialog header holds it while its dialog has no window (0xFFDD unsigned).
inline constexpr TILE_dialog_index_t TILE_NULL_DIALOG_INDEX = -35;

// ---- Tile types, areas, owners and styles -----------------------------------
// The tile a dialog occupies.
enum TILE_index_t : std::int32_t {
  TILE_null_tile = -1,
  TILE_top = 0,
  TILE_beneath_top = 1,
  TILE_special_function = 2,
  TILE_extra_special = 3,
  TILE_confirm_sel = 4,
  TILE_persistent = 5,
  TILE_debug = 6,
};
inline constexpr int TILE_num_tiles = 7;

// The dialog areas of the main window.
enum TILE_area_t : std::int32_t {
  TILE_NO_AREA = 0,
  TILE_AREA_DA1 = 1,
  TILE_AREA_DA2 = 2,
  TILE_AREA_PERSISTENT = 3,
};

// Who owns a level of the dialog stack.
enum TILE_owner_e_t : std::int32_t {
  TILE_no_lock = 0,
  TILE_custom_owned = 1,
  TILE_kv_owned = 2,
  TILE_qjun_owned = 3,
  TILE_no_da2 = 4,
  TILE_qjun_ready = 5,
};

// The kind of dialog that stands in a tile.
enum TILE_dialog_style_t : std::int32_t {
  TILE_OLD_STYLE = 0,
  TILE_NEW_MT = 1,
  TILE_QJ_FORMWRIGHT = 2,
};

// A user x of this value means the user has no position for the tile type.
inline constexpr std::int16_t TILE_NO_USER_POSITION = -10;

// ---- Widget masks and resize masks ------------------------------------------
// Parts of a tile dialog; the windowing layer decides what each bit shows.
inline constexpr std::uint8_t TILE_MIN_WIDGET_MASK = 1;
inline constexpr std::uint8_t TILE_MAX_WIDGET_MASK = 15;
inline constexpr std::uint8_t TILE_WIDGETS_WHOLE = 1;       // the whole dialog
inline constexpr std::uint8_t TILE_WIDGETS_BODY = 2;        // hidden while items are built
inline constexpr std::uint8_t TILE_WIDGETS_UNDER_CHILD = 8; // insensitive below a running dialog

// Allowed-resize masks of a tile dialog.
inline constexpr std::int32_t UICOM_ALLOW_RESIZE_NONE_MASK = 1;
inline constexpr std::int32_t UICOM_ALLOW_RESIZE_WIDTH_MASK = 2;
inline constexpr std::int32_t UICOM_ALLOW_RESIZE_HEIGHT_MASK = 4;
inline constexpr std::int32_t UICOM_ALLOW_RESIZE_BOTH_MASK = 6;

// ---- Records ----------------------------------------------------------------
struct TILE__tile_s;

// The placement request, filled from the dialog header when a dialog is
// placed; the whole request is also handed to the windowing layer.
struct TILE_flags_t {
  bool input_field = false;
  bool is_gt = false;
  bool manage = false; // read by the dialog stack only
  TILE_dialog_style_t style = TILE_OLD_STYLE;
  std::int32_t visibility = 0;
  std::int32_t parent_kind = 0;
  std::int32_t num_property_pages = 0;
  std::int32_t tabs_per_row_hint = 0;
  TILE_index_t tile = TILE_null_tile; // filled in by TILE_ask_next
  bool bottom_attached = false;
  TILE_index_t requested_tile = TILE_null_tile;
  std::int32_t dialog_class = 0;
};
// A parent kind of this value marks a parented dialog.
inline constexpr std::int32_t TILE_PARENT_KIND_PARENTED = 2;

// One tile-dialog record. The windowing layer writes the native handle when
// it creates the window and may use the words reserved for it.
struct TILE__dialog_info_s {
  void *handle;
  std::int32_t layer_words[4];
  std::int32_t num_property_pages;
  std::int32_t layer_word;
  std::int32_t tabs_per_row_hint;
  TILE__tile_s *tile; // survives freeing: a reused record brings its tile back
  std::int32_t allow_resize;
  bool is_gt;
  bool mapped;
  bool free;
  bool pos_persistent;
  bool input_field;
  bool parented;
  bool bottom_attached;
  TILE_index_t requested_tile;
};

// The tile callback and the input-field callback of a tile dialog.
using TILE_tile_cb_t = int (*)(TILE_dialog_index_t tile_dialog, void *client_data);
using TILE_gwif_cb_t = void (*)(TILE_dialog_index_t tile_dialog, void *client_data);

inline constexpr std::uint8_t TILE_MAX_PLACEMENT_COUNT = 127;

// An area geometry as the dialog manager hands it out.
struct TILE_geometry_t {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};

// A value the windowing layer gives for a dialog's extent, kept by the caller
// across a change and handed back to restore it.
using TILE_extent_t = std::int64_t;

// ---- Tile-dialog table ------------------------------------------------------
// Used only by the tile manager; answers the new index, or the null index
// when the table cannot grow.
KVUI_EXPORT TILE_dialog_index_t TILE_create_dialog(void *parent, TILE_flags_t *request);
KVUI_EXPORT int TILE_free_dialog(TILE_dialog_index_t tile_dialog, bool flag);
KVUI_EXPORT bool TILE_is_dialog_free(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT bool TILE_is_dialog_shown(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT TILE__tile_s *TILE_ask_dialog_tile(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT TILE_index_t TILE_ask_tile_location(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void TILE_set_property_page_number(TILE_dialog_index_t tile_dialog, int count);
KVUI_EXPORT int TILE_ask_property_page_number(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void TILE_set_dialog_allow_resize(TILE_dialog_index_t tile_dialog, int mask);
KVUI_EXPORT int TILE_ask_dialog_allow_resize(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void TILE_set_pos_persistent(TILE_dialog_index_t tile_dialog, bool on);
KVUI_EXPORT bool TILE_ask_pos_persistent(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void *TILE_ask_dialog_handle(TILE_dialog_index_t tile_dialog);

// ---- Operations on the native window ("TILEDialog") --------------------------
KVUI_EXPORT bool TILE_are_widgets_managed(TILE_dialog_index_t tile_dialog, std::uint8_t mask);
KVUI_EXPORT void TILE_manage_widgets(TILE_dialog_index_t tile_dialog, std::uint8_t mask);
KVUI_EXPORT void TILE_unmanage_widgets(TILE_dialog_index_t tile_dialog, std::uint8_t mask);
KVUI_EXPORT bool TILE_ask_widgets_sensitivity(TILE_dialog_index_t tile_dialog, std::uint8_t mask);
KVUI_EXPORT void TILE_set_widgets_sensitivity(TILE_dialog_index_t tile_dialog, std::uint8_t mask,
                                              bool sensitive);
KVUI_EXPORT void TILE_set_dialog_resize_policy(TILE_dialog_index_t tile_dialog, bool resize);
KVUI_EXPORT bool TILE_ask_dialog_resize_policy(TILE_dialog_index_t tile_dialog);
// Not passed on for input-field or parented dialogs.
KVUI_EXPORT void TILE_set_dialog_title(TILE_dialog_index_t tile_dialog, const char *title);
KVUI_EXPORT void TILE_set_input_focus(TILE_dialog_index_t tile_dialog, bool focus);
KVUI_EXPORT void TILE_set_dialog_modal(TILE_dialog_index_t tile_dialog, bool modal, bool flag);
KVUI_EXPORT void TILE_restore_dialog_extent(TILE_dialog_index_t tile_dialog, TILE_extent_t extent);
KVUI_EXPORT TILE_extent_t TILE_ask_dialog_extent(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT int TILE_ask_dialog_width(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void TILE_set_dialog_width(TILE_dialog_index_t tile_dialog, int width);
KVUI_EXPORT void TILE_position_persistent_dialog(TILE_dialog_index_t tile_dialog, int x, int y);
KVUI_EXPORT void TILE_ask_dialog_coords(TILE_dialog_index_t tile_dialog, std::int16_t *x,
                                        std::int16_t *y, std::int32_t *width,
                                        std::int32_t *height);
KVUI_EXPORT void TILE_set_active_property_page(TILE_dialog_index_t tile_dialog, int page, int flag);
KVUI_EXPORT int TILE_ask_active_property_page(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void TILE_set_item_sensitivity(TILE_dialog_index_t tile_dialog, int page,
                                           bool sensitive);
KVUI_EXPORT bool TILE_ask_item_sensitivity(TILE_dialog_index_t tile_dialog, int page);
KVUI_EXPORT void TILE_set_item_visibility(TILE_dialog_index_t tile_dialog, int page, bool visible);
KVUI_EXPORT bool TILE_ask_item_visibility(TILE_dialog_index_t tile_dialog, int page);
KVUI_EXPORT void TILE_set_dialog_height(TILE_dialog_index_t tile_dialog, int height);
KVUI_EXPORT std::uint16_t TILE_ask_dialog_inner_height(TILE_dialog_index_t tile_dialog);
// An input-field dialog is shown in the graphics window of device `extra`
// (the current graphics window for 0 or less); the windowing layer gets 0
// for the extra value then.
KVUI_EXPORT int TILE_show_persistent_dialog(TILE_dialog_index_t tile_dialog, int placement_kind,
                                            int x, int y, int extra, bool flag);
KVUI_EXPORT void TILE_set_item_label(TILE_dialog_index_t tile_dialog, int page, const char *label);
KVUI_EXPORT void TILE_set_gwif_callbacks(TILE_dialog_index_t tile_dialog, TILE_gwif_cb_t callback,
                                         void *client_data);
KVUI_EXPORT void TILE_set_traversal_on_gwif(TILE_dialog_index_t tile_dialog, bool on);
// The input-field geometry and view test, for the graphics-window input fields.
KVUI_EXPORT void DLG_gwif_ask_geometry(TILE_dialog_index_t tile_dialog, int flag, std::int32_t *x,
                                       std::int32_t *y, std::int32_t *width,
                                       std::int32_t *height);
KVUI_EXPORT bool TILE_is_gwif_in_view(TILE_dialog_index_t tile_dialog, void *view);

// ---- Tile areas --------------------------------------------------------------
KVUI_EXPORT TILE_area_t TILE_ask_tile_to_area(TILE_index_t tile);
// Plain field accessors of the tile-area table (tile types 0 to 6). The
// windowing layer sets up the defaults and current positions through them.
KVUI_ENTRY std::int16_t TILE__ask_area_default_x(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_default_x(TILE_index_t tile, std::int16_t x);
KVUI_ENTRY std::int16_t TILE__ask_area_default_y(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_default_y(TILE_index_t tile, std::int16_t y);
KVUI_ENTRY std::int16_t TILE__ask_area_user_x(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_user_x(TILE_index_t tile, std::int16_t x);
KVUI_ENTRY std::int16_t TILE__ask_area_user_y(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_user_y(TILE_index_t tile, std::int16_t y);
KVUI_ENTRY std::int16_t TILE__ask_area_current_x(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_current_x(TILE_index_t tile, std::int16_t x);
KVUI_ENTRY std::int16_t TILE__ask_area_current_y(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_current_y(TILE_index_t tile, std::int16_t y);
KVUI_ENTRY std::int32_t TILE__ask_area_opWidth(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_opWidth(TILE_index_t tile, std::int32_t width);
KVUI_ENTRY std::int32_t TILE__ask_area_opHeight(TILE_index_t tile);
KVUI_ENTRY void TILE__set_area_opHeight(TILE_index_t tile, std::int32_t height);

KVUI_EXPORT void TILE_ask_DA1_coords(std::int16_t *x, std::int16_t *y);
KVUI_EXPORT void TILE_ask_DA2_coords(std::int16_t *x, std::int16_t *y);
KVUI_EXPORT void TILE_ask_area_geometry(TILE_index_t tile, bool use_defaults,
                                        TILE_geometry_t *geometry);
// `tile` may be null; a live tile dialog in it is placed again.
KVUI_EXPORT void TILE_set_area_geometry(TILE__tile_s *tile, TILE_index_t type,
                                        const TILE_geometry_t *geometry);
KVUI_EXPORT void TILE_place_dialog_in_area(TILE_dialog_index_t tile_dialog, TILE_index_t type);
KVUI_EXPORT void TILE_reset_area_user_positions();
KVUI_EXPORT void TILE_init_area_defaults(int x, int y, int height, int width, int standard_extent);

// ---- Tile manager --------------------------------------------------------------
KVUI_EXPORT void TILE_init_tile_manager(std::int16_t x, std::int16_t y, std::uint16_t width,
                                        std::uint16_t height);
// Gives the tile for the next dialog of `type`; a null *tile_dialog gets a
// new tile dialog. Null when no tile can be given.
KVUI_EXPORT TILE__tile_s *TILE_ask_next(TILE_index_t type, TILE_owner_e_t owner,
                                        TILE_dialog_index_t *tile_dialog, TILE_flags_t *request);
KVUI_EXPORT TILE_area_t TILE_ask_dialog_area(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void TILE_ask_dialog_area_size(std::uint16_t *width, std::uint16_t *height);

KVUI_EXPORT TILE_index_t TILE_ask_tile_type(TILE__tile_s *tile);
KVUI_EXPORT TILE_dialog_index_t TILE_ask_tile_dialog(TILE__tile_s *tile);
KVUI_EXPORT TILE_owner_e_t TILE_ask_tile_owner(TILE__tile_s *tile);
KVUI_EXPORT TILE_dialog_style_t TILE_ask_tile_style(TILE__tile_s *tile);

