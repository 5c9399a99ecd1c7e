// The colour palette page: its creation, the clicks in the cube and the
// quick palette, the number and name fields, the override toggle, apply and
// exit. The nine palette buttons are in uico_page_buttons.cpp.
#include "kvui/toolkit/colour/uico_page_internal.h"

#include <cmath>
#include <cstring>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/part_display.h"
#include "rendersvc/dss.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>

namespace kvui::colour::page {
namespace {

constexpr const char *SELECT_PROMPT = "Select Edit Selected Color to modify color";
constexpr const char *ALREADY_QUICK = "The color you have selected already exists in your quick palette.";
constexpr const char *COLOR_ERROR_TITLE = "Color Error";
// UICO_color_id_activate_cb adds the valid range to this as a second line.
constexpr const char *INVALID_ID_TEXT = "Invalid color id.  A valid id must be between";

// All page state lives in this one page_s, which state() hands to other code.
page_s s;
// The contexts are deleted before the reset so they are not lost along with their pointers.
const session_registration reg{"colour palette page", [] {
                                 free_page_contexts();
                                 s = page_s{};
                               }};

// Converts a channel from 0..1 to 0..255, rounding half away from zero: 0.5 becomes 127.5 and then
// 128.
int rounded(double value) { return static_cast<int>(std::lround(value * 255)); }

// Device point (y down) to drawing coordinates (y up).
int hit_area(const std::vector<cell_s> &cells, area_t area, int x, int y) {
  // For a height of 100, device y 0 gives drawing y 99, and y 99 gives 0.
  return hit(cells, x, area_size(area).height - 1 - y);
}

// Keeps the page's selection and the info it shows in step.
void select_colour(DLG_cb_data_s *dialog, int colour) {
  s.selected = colour;
  show_info(dialog, colour);
}

} // namespace

page_s &state() { return s; }

// Square i holds the lowest colour index whose favourite is i. Squares that no colour claims stay
// 0, and favourites outside 0..COLOR_QUICK_COUNT-1, such as -1, are ignored. For example, if
// colours 7 and 20 both have favourite 2, quick[2] is 7.
std::array<int, COLOR_QUICK_COUNT> quick_colours(const COLOR_clr_data_t &palette) {
  std::array<int, COLOR_QUICK_COUNT> quick{};
  for (int c = 1; c <= COLOR_MAX_COLOR; ++c) {
    const int square = palette.entries[c].favourite;
    if (square >= 0 && square < COLOR_QUICK_COUNT && quick[square] == 0)
      quick[square] = c;
  }
  return quick;
}

void set_button(DLG_cb_data_s *dialog, int button, bool sensitive) {
  // The page buttons are sub-items of the single UICO_PAGE_BUTTONS item, addressed by button
  // index.
  mtChangeSensWithinItem(dialog, UICO_PAGE_BUTTONS, button, sensitive, nullptr);
}

void show_info(DLG_cb_data_s *dialog, int colour) {
  // last_shown is recorded even for an out-of-range colour, and the name callback then does
  // nothing.
  s.last_shown = colour;
  // An out-of-range colour clears the RGB label and the name but leaves the number field as it
  // was.
  if (colour < 0 || colour > COLOR_MAX_COLOR) {
    mtChangeItemLabel(dialog, UICO_PAGE_RGB_LABEL, "");
    mtSetItemValue(dialog, UICO_PAGE_NAME, "");
    return;
  }
  const COLOR_entry_t &e = s.working.entries[colour];
  // The values come from the working palette; for example, (1, 0.5, 0) shows as "Red 255 Green 128
  // Blue 0".
  const std::string rgb = format("%s %d %s %d %s %d", "Red", rounded(e.red), "Green", rounded(e.green), "Blue",
                                 rounded(e.blue));
  mtChangeItemLabel(dialog, UICO_PAGE_RGB_LABEL, rgb.c_str());
  mtSetItemValue(dialog, UICO_PAGE_NUMBER, &colour);
  mtSetItemValue(dialog, UICO_PAGE_NAME, e.name);
}

void mark_modified(DLG_cb_data_s *dialog) {
  s.modified = true;
  // Saving the colour definition file needs a file name, so the Save button stays as it was when
  // cdf_name is empty.
  set_button(dialog, UICO_PAGE_UNDO, true);
  if (!s.cdf_name.empty())
    set_button(dialog, UICO_PAGE_SAVE_CDF, true);
}

void redraw(DLG_cb_data_s *) {
  const std::array<int, COLOR_QUICK_COUNT> quick = quick_colours(s.working);
  // Only the selected colour is outlined, in the cube and the quick palette alike.
  const int selected = s.selected;
  const auto outlined = [selected](int colour) { return colour == selected; };
  // A context exists only after its area's first expose; a null one is skipped.
  if (s.cube != nullptr) {
    draw_cells(s.cube, s.working, quick.data(), cube_cells(), false, outlined);
    draw_dashes(s.cube);
    AW2D_stop(s.cube);
  }
  if (s.quick != nullptr) {
    draw_cells(s.quick, s.working, quick.data(), quick_squares(), true, outlined);
    AW2D_stop(s.quick);
  }
}

void free_page_contexts() {
  // Both pointers are nulled afterwards, so the next expose makes new contexts.
  AW2D_delete_context(s.cube);
  AW2D_delete_context(s.quick);
  s.cube = s.quick = nullptr;
}

// The toggle is sensitive only while override is on, so from the page it can be turned off but not
// on. The system and customer palette buttons are off during override, and the customer one is
// also off when no customer default exists.
void show_override(DLG_cb_data_s *dialog, bool on) {
  s.override_mode = on;
  int value = on ? 1 : 0;
  mtSetItemValue(dialog, UICO_PAGE_OVERRIDE, &value);
  mtChangeItemSensitivity(dialog, UICO_PAGE_OVERRIDE, on ? 1 : 0);
  mtChangeItemLabel(dialog, UICO_PAGE_OVERRIDE_LABEL, on ? s.cdf_name.c_str() : "");
  set_button(dialog, UICO_PAGE_SYSTEM_PALETTE, !on);
  set_button(dialog, UICO_PAGE_CUSTOMER_PALETTE, !on && COLOR_ask_customer_default_exists());
}

void show_cdf_name(DLG_cb_data_s *dialog, const char *name) { mtChangeItemLabel(dialog, UICO_PAGE_CDF_LABEL, name); }

void load_working(DLG_cb_data_s *dialog) {
  if (s.alternate != nullptr) {
    // A missing customer palette is reported, and the working copy keeps its previous contents.
    ERROR_check(s.alternate->customer_default_palette != nullptr,
                "alternate_color_palette->customer_default_palette != NULL");
    if (s.alternate->customer_default_palette != nullptr)
      s.working = *s.alternate->customer_default_palette;
    s.cdf_name = s.alternate->name != nullptr ? s.alternate->name : "";
  } else {
    char name[COLOR_PATH_SIZE];
    COLOR_ask_current_cdf(&s.working, name, sizeof name);
    s.cdf_name = name;
  }
  show_cdf_name(dialog, s.cdf_name.c_str());
  // The saved copy then matches the working one, so undo and the modified flag start clean.
  s.saved = s.working;
  s.modified = false;
}

void set_override_again() {
  COLOR_override_data_t data;
  // The override data are rebuilt from the working palette, so the override carries the colours
  // just set.
  COLOR_ask_override_data(&s.working, s.cdf_name.c_str(), &data);
  COLOR_set_override_mode(&data);
}

void load_device_colours(const COLOR_clr_data_t &palette) {
  const PART_tag_t part = PART_ask_display_root_part();
  // With no display root part there is no device to load, and nothing happens.
  if (part == 0)
    return;
  double colours[DSS_DEVICE_COLOURS][3];
  // The first DSS_DEVICE_COLOURS palette entries, including the background 0, go to the device in
  // index order.
  for (int i = 0; i < DSS_DEVICE_COLOURS; ++i) {
    colours[i][0] = palette.entries[i].red;
    colours[i][1] = palette.entries[i].green;
    colours[i][2] = palette.entries[i].blue;
  }
  DSS_DVC_load_colours(part, colours);
}

void load_session_colours() {
  COLOR_clr_data_t current;
  COLOR_ask_current_cdf(&current, nullptr, 0);
  load_device_colours(current);
}

// Does nothing unless the page is modified. Otherwise the saved copy takes the working one, undo
// is turned off and the palette is set for the session, with the override reapplied when it is
// active.
void commit_palette(DLG_cb_data_s *dialog) {
  if (!s.modified)
    return;
  s.saved = s.working;
  s.modified = false;
  set_button(dialog, UICO_PAGE_UNDO, false);
  COLOR_set_color_data(&s.working);
  if (s.override_mode)
    set_override_again();
}

void error_box(const char *title, std::initializer_list<const char *> lines) {
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, lines.begin(), static_cast<int>(lines.size()), false, ERROR_MB, nullptr, &attr);
}

} // namespace kvui::colour::page

using namespace kvui::colour;
using namespace kvui::colour::page;

void UICO_create_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *record) {
  // A null record means the session palette is being edited.
  s.alternate = record != nullptr ? record->alternate_palette : nullptr;
  load_working(dialog);
  // Nothing is selected yet; the first cube expose selects colour 1.
  s.selected = -1;
  show_info(dialog, -1);
  // This button is enabled only while a display root part exists.
  set_button(dialog, UICO_PAGE_MAKE_SESSION, PART_ask_display_root_part() != 0);
  set_button(dialog, UICO_PAGE_SAVE_CDF, false);
  set_button(dialog, UICO_PAGE_UNDO, false);
  mtChangeItemLabel(dialog, UICO_PAGE_OVERRIDE_LABEL, "");
}

void UICO_post_constructor_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  show_cdf_name(dialog, s.cdf_name.c_str());
  set_button(dialog, UICO_PAGE_UNDO, s.modified);
  // The contexts are dropped so the next expose makes new ones from this dialog's widgets.
  free_page_contexts();
  // Override is shown only for the session palette, never while an alternate palette is edited. In
  // override, the current file's name replaces cdf_name.
  const bool in_override = s.alternate == nullptr && COLOR_ask_in_override();
  if (in_override) {
    char name[COLOR_PATH_SIZE];
    COLOR_ask_current_cdf(nullptr, name, sizeof name);
    s.cdf_name = name;
  }
  show_override(dialog, in_override);
  if (s.cdf_name.empty())
    set_button(dialog, UICO_PAGE_SAVE_CDF, false);
  // Shows again the info of the colour shown before; -1 clears it.
  show_info(dialog, s.last_shown);
}

void UICO_destructor_cb(DLG_cb_data_s *, VISPREF__data_ui_t *) { free_page_contexts(); }

void UICO_palette_expose_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  // The first expose of the cube also selects colour 1 when nothing is selected.
  if (s.cube == nullptr) {
    s.cube = area_context(MT_ask_widget_id(dialog, UICO_PAGE_CUBE_AREA), CUBE_AREA);
    if (s.selected < 0)
      select_colour(dialog, 1);
  }
  redraw(dialog);
}

void UICO_quick_palette_expose(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  if (s.quick == nullptr)
    s.quick = area_context(MT_ask_widget_id(dialog, UICO_PAGE_QUICK_AREA), QUICK_AREA);
  redraw(dialog);
}

void UICO_palette_act_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *, int x, int y) {
  mtClearPromptArea();
  const int cell = hit_area(cube_cells(), CUBE_AREA, x, y);
  if (cell >= 0) {
    mtPromptArea(SELECT_PROMPT);
    select_colour(dialog, cube_cells()[cell].colour);
  } else {
    // A click between cells shows the background's info without changing the selection.
    show_info(dialog, 0);
  }
  redraw(dialog);
}

void UICO_quick_palette_act_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *, int x, int y) {
  const int square = hit_area(quick_squares(), QUICK_AREA, x, y);
  if (square < 0)
    return;
  const std::array<int, COLOR_QUICK_COUNT> quick = quick_colours(s.working);
  KVUI_value_cb_s toggle{};
  mtAskItemValue(dialog, UICO_PAGE_QUICK_EDIT, &toggle);
  // With quick edit off, a click selects the colour on that square; an empty square only redraws.
  if (toggle.integer_value == 0) {
    if (quick[square] > 0)
      select_colour(dialog, quick[square]);
    redraw(dialog);
    return;
  }
  const int selected = s.selected;
  const bool valid = selected > 0 && selected <= COLOR_MAX_COLOR;
  ERROR_check(valid, "selected_color_index > 0 && selected_color_index < RM_max_color");
  if (!valid)
    return;
  // With quick edit on, the selected colour is placed on the clicked square. If it is already
  // there, nothing happens. If it is on another square, a warning is shown and nothing changes.
  // Otherwise the square's occupant loses its favourite: for example, with selected colour 40
  // (favourite -1) and square 3 holding 12, colour 12 gets -1 and colour 40 gets 3.
  const int current = s.working.entries[selected].favourite;
  if (current == square)
    return;
  if (current >= 0) {
    const char *lines[] = {ALREADY_QUICK};
    mtMessage(WARNING_MB, lines, 1);
    return;
  }
  if (quick[square] > 0)
    s.working.entries[quick[square]].favourite = -1;
  s.working.entries[selected].favourite = square;
  mark_modified(dialog);
  redraw(dialog);
}

void UICO_color_id_activate_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, UICO_PAGE_NUMBER, &value);
  const int id = value.integer_value;
  // Outside 0..COLOR_MAX_COLOR an error box shows the message with the range as its second line,
  // and nothing is selected.
  if (id < 0 || id > COLOR_MAX_COLOR) {
    const std::string range = kvui::format("%d - %d", 1, COLOR_MAX_COLOR);
    error_box(COLOR_ERROR_TITLE, {INVALID_ID_TEXT, range.c_str()});
    return;
  }
  select_colour(dialog, id);
  redraw(dialog);
}

void UICO_color_label_activate_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, UICO_PAGE_NAME, &value);
  // The name goes to the colour last shown, which need not be the selected one.
  const int colour = s.last_shown;
  if (colour < 0 || colour > COLOR_MAX_COLOR)
    return;
  // An empty field keeps the old name. A longer name is cut to COLOR_NAME_LENGTH characters and to
  // the size of the name buffer.
  if (value.string_value[0] != '\0')
    std::snprintf(s.working.entries[colour].name, sizeof s.working.entries[colour].name, "%.*s", COLOR_NAME_LENGTH,
                  value.string_value);
  mark_modified(dialog);
}

void UICO_vispref_color_override_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *record) {
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, UICO_PAGE_OVERRIDE, &value);
  // Turning override on builds override data from the working palette and takes the override
  // file's name as cdf_name.
  if (value.integer_value != 0) {
    COLOR_override_data_t data;
    COLOR_ask_override_data(&s.working, s.cdf_name.c_str(), &data);
    COLOR_set_override_mode(&data);
    s.cdf_name = data.name;
    mark_modified(dialog);
    show_override(dialog, true);
  } else {
    // Turning override off reloads the page as on creation, so the reloaded palette replaces any
    // unapplied edits.
    COLOR_unset_override_mode();
    UICO_create_cb(dialog, record);
    show_override(dialog, false);
  }
  redraw(dialog);
}

void UICO_apply_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *) {
  const int shown = s.last_shown;
  // A name that was typed but not entered is taken first when it differs from the saved name,
  // which marks the page modified.
  if (shown >= 0 && shown <= COLOR_MAX_COLOR) {
    KVUI_value_cb_s value{};
    mtAskItemValue(dialog, UICO_PAGE_NAME, &value);
    if (value.string_value[0] != '\0' && std::strcmp(value.string_value, s.saved.entries[shown].name) != 0)
      UICO_color_label_activate_cb(dialog, nullptr);
  }
  if (!s.modified)
    return;
  s.saved = s.working;
  s.modified = false;
  set_button(dialog, UICO_PAGE_UNDO, false);
  // For an alternate palette, the edit goes only into the record's palette and sets its changed
  // flag; the session palette is left alone.
  if (s.alternate != nullptr) {
    if (s.alternate->customer_default_palette != nullptr)
      *s.alternate->customer_default_palette = s.working;
    s.alternate->changed = true;
    return;
  }
  // Otherwise the session palette is replaced, and the override data are rebuilt if override is
  // active.
  COLOR_set_color_data(&s.working);
  if (s.override_mode)
    set_override_again();
}

void UICO_exit_cb(DLG_cb_data_s *, VISPREF__data_ui_t *) {
  if (s.alternate != nullptr) {
    // The graphics device may show the alternate palette: the session's
    // colours go back on it.
    load_session_colours();
    DSS_REFRSH_refresh_display();
  }
  // Clears the alternate palette, the contexts, the file name and the shown colour.
  s.alternate = nullptr;
  free_page_contexts();
  s.cdf_name.clear();
  s.last_shown = -1;
}
