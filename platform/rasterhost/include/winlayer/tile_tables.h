// The windowing layer's tile tables. Member N is slot N; unused slots stay
// as reserved members so that numbers never shift.
#pragma once
#include <cstdint>

#include <kvui/tile.h>

using TILE_dialog_record_t = TILE__dialog_info_s;

// Slots 0 to 11 and 13 to 15 reach a dialog through its record, while the page-level slots (18 to
// 23, 28) and the input-field slots (29 to 31, 33) take only its index; create_dialog,
// set_dialog_modal and show_persistent_gwif take both.
struct TILE_dialog_table_s {
  // Creates the native window and writes its handle into record->handle.
  void (*create_dialog)(TILE_dialog_index_t index, TILE_dialog_record_t *record, void *parent,
                        TILE_flags_t *request);                                          // 0
  int (*free_dialog)(void *handle, bool flag, TILE_dialog_record_t *record);             // 1
  // Widgets are chosen by the bits of mask; the ask slots (2, 5) answer for the widgets that mask
  // selects, and the set slots (3, 4, 6) change those same widgets.
  bool (*are_widgets_managed)(TILE_dialog_record_t *record, std::uint8_t mask);          // 2
  void (*manage_widgets)(TILE_dialog_record_t *record, std::uint8_t mask);               // 3
  void (*unmanage_widgets)(TILE_dialog_record_t *record, std::uint8_t mask);             // 4
  bool (*ask_widgets_sensitivity)(TILE_dialog_record_t *record, std::uint8_t mask);      // 5
  void (*set_widgets_sensitivity)(TILE_dialog_record_t *record, std::uint8_t mask,
                                  bool sensitive);                                        // 6
  void (*set_dialog_resize_policy)(TILE_dialog_record_t *record, bool resize);           // 7
  bool (*ask_dialog_resize_policy)(TILE_dialog_record_t *record);                        // 8
  void (*set_dialog_title)(TILE_dialog_record_t *record, const char *title);             // 9
  void (*set_input_focus)(TILE_dialog_record_t *record, bool focus);                     // 10
  void (*set_dialog_modal)(TILE_dialog_index_t index, TILE_dialog_record_t *record, bool modal,
                           bool flag);                                                    // 11
  // Takes the value type that ask_dialog_extent returns, so an extent read from a dialog can be
  // given back to it later.
  void (*restore_dialog_extent)(TILE_dialog_record_t *record, TILE_extent_t extent);     // 12
  TILE_extent_t (*ask_dialog_extent)(TILE_dialog_record_t *record);                      // 13
  int (*ask_dialog_width)(TILE_dialog_record_t *record);                                 // 14
  void (*set_dialog_width)(TILE_dialog_record_t *record, int width);                     // 15
  void (*position_persistent_dialog)(TILE_dialog_index_t index, int x, int y);           // 16
  // The outputs have mixed widths: x and y are 16-bit, width and height 32-bit, so callers must
  // pass pointers of exactly these types.
  void (*ask_dialog_coords)(TILE_dialog_record_t *record, std::int16_t *x, std::int16_t *y,
                            std::int32_t *width, std::int32_t *height);                   // 17
  void (*set_active_property_page)(TILE_dialog_index_t index, int page, int flag);       // 18
  int (*ask_active_property_page)(TILE_dialog_index_t index);                            // 19
  void (*set_item_sensitivity)(TILE_dialog_index_t index, int page, bool sensitive);     // 20
  bool (*ask_item_sensitivity)(TILE_dialog_index_t index, int page);                     // 21
  void (*set_item_visibility)(TILE_dialog_index_t index, int page, bool visible);        // 22
  bool (*ask_item_visibility)(TILE_dialog_index_t index, int page);                      // 23
  void (*set_dialog_height)(TILE_dialog_record_t *record, int height);                   // 24
  // Unlike ask_dialog_width, this answers as an unsigned 16-bit value.
  std::uint16_t (*ask_dialog_inner_height)(TILE_dialog_record_t *record);                // 25
  // Keeps slot 26 filled so that show_persistent_dialog stays slot 27 and every later member keeps
  // its number.
  void (*reserved26)(TILE_dialog_index_t index);                                         // 26
  int (*show_persistent_dialog)(TILE_dialog_record_t *record, int placement_kind, int x, int y,
                                int extra, bool flag);                                    // 27
  void (*set_item_label)(TILE_dialog_index_t index, int page, const char *label);        // 28
  void (*set_gwif_callbacks)(TILE_dialog_index_t index, TILE_gwif_cb_t callback,
                             void *client_data);                                          // 29
  void (*set_traversal_on_gwif)(TILE_dialog_index_t index, bool on);                     // 30
  void (*gwif_ask_geometry)(TILE_dialog_index_t index, int flag, std::int32_t *x,
                            std::int32_t *y, std::int32_t *width, std::int32_t *height);  // 31
  // Takes the graphics window it is placed against, besides the placement kind and position that
  // show_persistent_dialog also takes; reserved1 and reserved2 have no named meaning here.
  int (*show_persistent_gwif)(TILE_dialog_record_t *record, TILE_dialog_index_t index,
                              int placement_kind, int x, int y, int reserved1, int reserved2,
                              void *graphics_window, bool flag);                          // 32
  bool (*is_gwif_in_view)(TILE_dialog_index_t index, void *view);                        // 33
};

struct TILE_area_table_s {
  // The order is x, y, height, width, unlike set_dialog_area's x, y, width, height; swapping them
  // passes the wrong size silently, since all are int.
  void (*init_area_defaults)(int x, int y, int height, int width, int standard_extent);   // 0
  void (*place_dialog_in_area)(TILE_dialog_index_t tile_dialog, TILE_index_t type);      // 1
  void (*apply_area_geometry)(TILE_dialog_index_t tile_dialog, TILE_index_t type,
                              int apply);                                                 // 2
  void (*ask_frame_sizes)(std::int32_t *a, std::int32_t *b);                             // 3
  void (*set_dialog_area)(int x, int y, int width, int height);                          // 4
  void (*placement_count)(TILE_dialog_index_t tile_dialog, int counter);                 // 5
  // Takes the same request type as create_dialog and returns a handle of the type create_dialog
  // takes as its parent.
  void *(*ask_parent_handle)(TILE_flags_t *request);                                     // 6
  // Writes 16-bit coordinates, as ask_dialog_coords does for x and y.
  void (*ask_area_coords)(int area, std::int16_t *x, std::int16_t *y);                   // 7
};

// The names the two tables are registered and looked up under in the named-table registry; a
// lookup with any other spelling finds nothing.
inline constexpr const char *TILE_DIALOG_TABLE = "TILEDialog";
inline constexpr const char *TILE_AREA_TABLE = "TILEArea";
