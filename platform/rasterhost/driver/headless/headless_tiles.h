// The headless windowing layer's tile dialogs and dialog areas ("TILEDialog"
// and "TILEArea"). A tile dialog that the library creates exists here until
// the library frees it, and keeps what a user would see of it: title, place,
// size, which parts are shown and sensitive, modality, focus and its property
// pages. Tests and the host ask for that state through the functions below.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kvui/tile.h>

// The window decoration the headless layer reports as its two frame sizes:
// a title bar above the dialog's inside and a border around it.
inline constexpr std::int32_t HL_TILE_TITLE_BAR = 24;
inline constexpr std::int32_t HL_TILE_BORDER = 4;

// Registers the headless "TILEDialog" and "TILEArea" tables (replacing any
// others under those names).
void HL_install_tiles();
// Destroys every headless tile dialog, forgets the dialog area, then
// registers the headless tables again.
void HL_reset_tiles();

struct HL_tile_page_s {
  std::string label;
  bool sensitive = true;
  bool visible = true;
};

// What the user would see of one tile dialog.
struct HL_tile_dialog_state_s {
  TILE_dialog_index_t index = TILE_NULL_DIALOG_INDEX;
  void *handle = nullptr;
  void *parent = nullptr;
  TILE_flags_t request{};   // as the library handed it over at creation
  std::string title;
  int x = 0;
  int y = 0;
  int width = 0;           // outer size, decoration included
  int height = 0;
  std::uint8_t managed = 0;   // parts shown (widget-mask bits)
  std::uint8_t sensitive = 0; // parts sensitive (widget-mask bits)
  bool shown = false;         // the whole dialog (bit 1) is on the screen
  bool resizes_itself = true;
  bool focus = false;
  bool modal = false;
  bool modal_flag = false;
  std::vector<HL_tile_page_s> pages;
  int active_page = 0;
  int active_page_flag = 0;
  int placement_count = -1;  // last counter the library told, -1 none
  int placements = 0;        // times placed in its area
  int persistent_kind = -1;  // last persistent placement kind, -1 none
  int persistent_extra = 0;
  bool persistent_flag = false;
  void *graphics_window = nullptr; // window an input field is shown in
  bool gwif_traversal = false;
  bool has_gwif_callback = false;
};

// The state of the tile dialog with this index; false when none exists.
bool HL_ask_tile_dialog(TILE_dialog_index_t index, HL_tile_dialog_state_s *state);
// Number of tile dialogs that exist.
std::size_t HL_tile_dialog_count();
// The dialog that has the keyboard focus, or the null index.
TILE_dialog_index_t HL_tile_focus_dialog();
// The main window: the parent of every tile dialog the layer places.
void *HL_tile_main_window();

// The dialog areas as the library set them up.
struct HL_tile_areas_s {
  bool dialog_area_set = false; // "TILEArea" slot 4 was called
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool defaults_set = false;    // "TILEArea" slot 0 was called
  int standard_extent = 0;
};
HL_tile_areas_s HL_ask_tile_areas();
