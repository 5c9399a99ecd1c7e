// What the colour palette page's files share: the page's state (working and
// saved palettes, the CDF in use, the selected colour) and the small steps
// its callbacks are made of.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "kvui/toolkit/colour/colour_internal.h"
#include "modeldoc/display/view_table.h"
#include "rendersvc/background.h"
#include <kvui/dlg.h>
#include <kvui/uico.h>

struct VISPREF__data_ui_t {
  UICO_alternate_palette_s *alternate_palette; // null: the part's palette
};

namespace kvui::colour::page {

// The graphics window's background as the "Edit Background" dialog edits
// it; the plain colour is the working palette's background entry.
struct background_s {
  std::uint32_t part = 0; // the displayed part
  int shaded_type = DISPLAY_BACKGROUND_PLAIN;
  int wire_type = DISPLAY_BACKGROUND_PLAIN;
  DISPLAY_graduate_data_s graduate{};
  bool modified = false;
};

struct page_s {
  COLOR_clr_data_t working;
  COLOR_clr_data_t saved;    // as at creation or the last apply
  bool modified = false;     // working differs from saved
  std::string cdf_name;      // "" for a built-in palette
  UICO_alternate_palette_s *alternate = nullptr;
  bool override_mode = false;
  int selected = -1;         // the cube's selected colour
  int last_shown = -1;
  bool edit_selected = false;
  AW2D__context_s *cube = nullptr;
  AW2D__context_s *quick = nullptr;
  background_s background;
};
page_s &state();

// The favourite square of each colour turned round: the colour of each
// square, 0 where none.
std::array<int, COLOR_QUICK_COUNT> quick_colours(const COLOR_clr_data_t &palette);

void set_button(DLG_cb_data_s *dialog, int button, bool sensitive);
void show_info(DLG_cb_data_s *dialog, int colour);
// The working palette changed: undo and (with a CDF name) save are offered.
void mark_modified(DLG_cb_data_s *dialog);
void redraw(DLG_cb_data_s *dialog);
void free_page_contexts();
// The toggle, label and buttons of override mode.
void show_override(DLG_cb_data_s *dialog, bool on);
void show_cdf_name(DLG_cb_data_s *dialog, const char *name);
// Loads the working palette as a new page does.
void load_working(DLG_cb_data_s *dialog);
// Makes the working palette the override with the CDF name.
void set_override_again();

// Boxes in the system's words.
void error_box(const char *title, std::initializer_list<const char *> lines);

// The file box for a CDF name: existing files only or new files only.
enum name_mode_t { EXISTING_FILES_ONLY = 1, NEW_FILES_ONLY = 2 };
struct cdf_choice_s {
  std::string name;
  bool override_toggle = false;
};
std::optional<cdf_choice_s> ask_cdf_name(name_mode_t mode, bool with_toggle);

void edit_colour(DLG_cb_data_s *dialog, int colour);

// Hands the palette's colours to the displayed part's graphics device
// (nothing when no part is displayed).
void load_device_colours(const COLOR_clr_data_t &palette);
// The session's own colours back on the graphics device.
void load_session_colours();
// A modified working palette becomes the saved and the session palette.
void commit_palette(DLG_cb_data_s *dialog);
// The "Edit Background" dialog over the page for the displayed part; -2
// when the user kept the changes, else -3.
int edit_background(DLG_cb_data_s *dialog, std::uint32_t part);

} // namespace kvui::colour::page
