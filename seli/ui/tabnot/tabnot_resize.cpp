// Dragging a row or column grid line: the size follows the cursor, rounded
// by the site's rounding distance and never below its limit, with a
// read-out beside the cursor; the end of the drag updates the table, and
// the drag is one step for undo. Also the warning before an edit removes
// the auto-size fit of cells.
#include "tabnot_internal.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <string>

#include "featmodel/feat.h"
#include "kvui/base/release.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "sitedefaults/cd.h"
#include <kvui/git_context.h>
#include <kvui/mt_boxes.h>

namespace tabnot {
namespace {

// The site default holds one rounding distance per unit system; rounding_distance below picks the
// entry from the work part's units.
constexpr const char *ROUNDING_DEFAULT = "Drafting_tabnoteAutoRoundingDistance";
// A distance at or below this counts as no rounding, so a tiny or zero default leaves sizes
// unrounded.
constexpr double SMALLEST_ROUNDING = 1e-10;
// A fraction of the pick length U: with U = 0.16 the shortest row is 0.005. Columns have no such
// floor.
constexpr double SMALLEST_ROW = 0.03125; // of U
constexpr std::size_t READ_OUT_MAX = 256;
constexpr double READ_OUT_SIZE = 0.125;
constexpr int GEOMETRY_KIND = 4;
constexpr int FIT_AUTO_ROW = 6;
constexpr int FIT_AUTO_COL = 7;

// Where the read-out goes from the cursor, with its justification pair.
struct read_out_place_s {
  // Offset from the cursor in read-out steps of U / 4 / S along the section's x and y; rows use up
  // or down, columns left or right.
  double dx, dy;
  int justification[2];
};
constexpr read_out_place_s READ_OUT_UP{0, 1, {2, 8}};
constexpr read_out_place_s READ_OUT_DOWN{0, -1, {2, 2}};
constexpr read_out_place_s READ_OUT_LEFT{-1, 0, {3, 6}};
constexpr read_out_place_s READ_OUT_RIGHT{1, 0, {1, 4}};

// The site's rounding distance for the work part's units; 0 rounds nothing.
double rounding_distance() {
  const int units = PART_ask_units(PART_ask_work_part());
  // Units code 1 reads entry 2 of the default, code 0 reads entry 1, and any other code reads
  // entry 0.
  const int index = units == 1 ? 2 : units == 0 ? 1 : 0;
  double distance = 0;
  // A failed read or a non-finite value means no rounding rather than an error.
  if (CD_ask_real_default(ROUNDING_DEFAULT, index, &distance) != 1 || !std::isfinite(distance))
    return 0;
  return distance > SMALLEST_ROUNDING ? distance : 0;
}

double rounded(double size) {
  // Earlier releases keep the raw size.
  if constexpr (kvui::earlier_release)
    return size;
  const double d = rounding_distance();
  // Rounds to the nearest multiple: size 1.37 with distance 0.25 gives floor(5.48 + 0.5) = 5, so
  // 1.25.
  return d > 0 ? std::floor(size / d + 0.5) * d : size;
}

// The resized row or column of a drag: the dragged line's own, its
// neighbour when the header lies at the far side, or the first one for the
// section's first line; whether the direction is reversed and whether the
// section's origin moves with it.
struct target_s {
  tag_t element = NULL_TAG;
  tag_t reference = NULL_TAG; // the line's own row or column (none for the first line)
  bool reversed = false;
  bool origin_moves = false;
};

// With no line element the first line of the section is dragged: the first row or column is
// resized in reverse, and the origin follows unless the header is at the far side. Rows count
// header_location 3 and up as far, columns 2 or 4.
target_s resize_target(tag_t section, bool rows, tag_t selected) {
  TABNOT_section_prefs_s prefs{};
  TABNOT_ask_section_prefs(section, &prefs);
  const auto &all = rows ? TABNOT_ask_rows(section) : TABNOT_ask_cols(section);
  const bool far_header = rows ? prefs.header_location >= 3 : prefs.header_location == 2 || prefs.header_location == 4;
  target_s t;
  t.reference = selected;
  if (selected == NULL_TAG) {
    t.element = all.empty() ? NULL_TAG : all.front();
    t.reversed = true;
    t.origin_moves = !far_header;
    return t;
  }
  t.element = selected;
  // With the header at the far side, dragging a line resizes the neighbour below or to the right,
  // in reverse; the last row or column keeps its own.
  if (far_header && !all.empty() && selected != all.back()) {
    t.element = rows ? TABNOT_ask_row_below(selected) : TABNOT_ask_col_right(selected);
    t.reversed = true;
  }
  return t;
}

// Trailing zeros are cut only from text holding a decimal point: "Row Height=1.250000" shows "Row
// Height=1.25" and "2.000000" shows "2".
[[maybe_unused]] void show_read_out(tag_t section, const char *format, double value, double x, double y, const read_out_place_s &place) {
  char text[READ_OUT_MAX + 1];
  std::snprintf(text, sizeof text, format, value);
  std::string shown = text;
  if (shown.find('.') != std::string::npos) {
    while (!shown.empty() && shown.back() == '0')
      shown.pop_back();
    if (!shown.empty() && shown.back() == '.')
      shown.pop_back();
  }
  // The step divides by the view scale; drag_update reaches this only after checking that the
  // scale is above 0.
  const double step = pick_length() / 4 / view_scale();
  double point[3];
  to_model(section, x + place.dx * step, y + place.dy * step, point);
  TABNOT_section_prefs_s prefs{};
  TABNOT_ask_section_prefs(section, &prefs);
  const char *lines[] = {shown.c_str()};
  // The old read-out of label 20 is deleted first so only one read-out shows while the cursor
  // moves.
  DSS_TEMP_delete_by_label(LABEL_OUTLINE, std::array<int, 2>{0, -1}.data());
  DSS_TEMP_set_protect_status(true);
  DSS_TEMP_set_predefined_override_label(LABEL_OUTLINE);
  DSS_TEMP_display_multiline_text(work_view(), 1, lines, point, prefs.matrix, GEOMETRY_KIND, READ_OUT_SIZE,
                                  place.justification, SELECTION_COLOUR);
  DSS_TEMP_end_override_label();
  DSS_TEMP_set_protect_status(false);
}

// Called at every cursor move of a line drag: sets the new size, moves the origin when the first
// line is dragged, shows the read-out, then updates and redraws the table.
void resize(tag_t section, bool rows, double x, double y) {
  state_s &s = state();
  const target_s t = resize_target(section, rows, s.drag_element);
  if (t.element == NULL_TAG)
    return;
  const double u = pick_length();
  const double old = rows ? TABNOT_ask_row_height(t.element) : TABNOT_ask_col_width(t.element);
  const double direction = t.reversed ? -1 : 1;
  double reference = 0;
  // Rows measure from the negated row reference and columns from the right end of the column's
  // extent; the first line measures from the section origin (0).
  if (t.reference != NULL_TAG) {
    double a = 0, b = 0;
    if (rows)
      reference = -TABNOT_ask_row_reference(t.reference);
    else if (TABNOT_ask_col_extent(t.reference, &a, &b))
      reference = b;
  }
  // Rows grow as their lower line goes down, columns as their right line
  // goes right.
  double size = rows ? (reference - y) * direction + old : (x - reference) * direction + old;
  // Worked row: old 1, reference -3, cursor y -3.5, not reversed gives (-3 + 3.5) + 1 = 1.5 before
  // rounding.
  size = rounded(size);
  const double smallest = rows ? u * SMALLEST_ROW : 0;
  // A size below the floor is clamped and then the origin stays put.
  if (size < smallest) {
    size = smallest;
  } else if (t.origin_moves) {
    TABNOT_section_prefs_s prefs{};
    TABNOT_ask_section_prefs(section, &prefs);
    double moved[3];
    // Dragging the first row line up by 0.5: size = old + 0.5, shift = -0.5, so the origin moves
    // up 0.5 and the top line stays under the cursor.
    const double shift = (size - old) * direction;
    if (rows)
      to_model(section, 0, -shift, moved);
    else
      to_model(section, shift, 0, moved);
    TABNOT_set_section_origin(section, moved);
  }
  // The read-out is placed away from the resized element: below or right when reversed or for the
  // first line, otherwise above or left.
  const bool away = t.reversed || t.reference == NULL_TAG;
  if constexpr (!kvui::earlier_release)
    show_read_out(section, rows ? "Row Height=%f" : "Column Width=%f", size, x, y,
                rows ? (away ? READ_OUT_DOWN : READ_OUT_UP) : (away ? READ_OUT_RIGHT : READ_OUT_LEFT));
  if (rows)
    TABNOT_set_row_height(t.element, size);
  else
    TABNOT_set_col_width(t.element, size);
  const tag_t table = TABNOT_ask_table_of_section(section);
  // Parts-list PDM callbacks are suspended only when active, around the update and redraw, and
  // resumed afterwards.
  const bool pdm = !kvui::earlier_release && PLIST_pdm_callbacks_active();
  if (pdm)
    PLIST_suspend_pdm_callbacks();
  TABNOT_update(table, rows ? TABNOT_UPDATE_ROWS : TABNOT_UPDATE_COLS);
  TABNOT_display(table);
  if (pdm)
    PLIST_resume_pdm_callbacks();
}

// Takes a fit method out of a cell's or column's list: false when the
// user said No.
bool remove_fit_method(tag_t object, int method, bool *warned, const char *title, const char *const lines[3]) {
  // Returns true when the method is absent. The warning appears at most once per shared warned
  // flag, and never after Yes to All in this session.
  state_s &s = state();
  std::vector<int> methods = TABNOT_ask_fit_methods(object);
  const auto found = std::find(methods.begin(), methods.end(), method);
  if (found == methods.end())
    return true;
  if (!*warned && !s.yes_to_all) {
    *warned = true;
    MT_BUTTONS_t buttons{{1, 1, 1}, {"Yes", "Yes to All", "No"}, {MT_RESPONSE_OK, MT_RESPONSE_BACK, MT_RESPONSE_CANCEL}};
    MT_MESSAGE_BOX_OPTIONS_t options{};
    mtMsgBoxDefaultOptions(&options);
    options.buttons = &buttons;
    const int answer = mtWarningBox(title, lines, 3, &options);

    // Yes to All is remembered in the state for later edits; any answer other than Yes or Yes to
    // All returns false and removes nothing.
    if (answer == MT_RESPONSE_BACK)
      s.yes_to_all = true;
    else if (answer != MT_RESPONSE_OK)
      return false;
  }
  methods.erase(found);
  TABNOT_set_fit_methods(object, methods);
  return true;
}

} // namespace

// Without a grid line being dragged, shows the range from the anchor to the element under the
// cursor: selection colour at level 2, the preselection colour otherwise. Nothing is drawn without
// an anchor.
void drag_update(KVUI_selection_s *ctx, const double position[2]) {
  state_s &s = state();
  const tag_t section = current_section();
  if (section == NULL_TAG)
    return;
  if (s.drag_line == UI_TABNOT_NONE) {
    const SEL_tabnot_hit_s hit = SEL_tabnot_find_element_at_point(section, ctx, position, s.element_type);
    if (s.anchor != NULL_TAG && hit.type != UI_TABNOT_NONE && hit.element != NULL_TAG) {
      const auto elements = range(hit.type, s.anchor, hit.element);
      erase_feedback();
      if (!elements.empty())
        element_feedback(hit.type, elements.front(), elements.back(),
                         s.level == 2 ? SELECTION_COLOUR : DSS_HILT_ask_pre_sel_color());
    }
    return;
  }
  // The dragged row or column is added again at each move; SEL_tabnot_add keeps the element type
  // unchanged for a column while a column line is dragged.
  if (s.drag_element != NULL_TAG)
    SEL_tabnot_add(s.drag_element);
  double x = 0, y = 0;
  // A view without a usable scale, or a position outside the section, skips the move.
  if (view_scale() <= 0 || !position_in_section(section, position, &x, &y))
    return;
  resize(section, s.drag_line == UI_TABNOT_ROW_GRID_LINE, x, y);
}

// Drag state is cleared before any return, so a later gesture never sees a stale line.
void end_grid_drag(KVUI_selection_s *ctx) {
  state_s &s = state();
  const tag_t section = current_section();
  const UI_TABNOT_element_type_t line = s.drag_line;
  const tag_t selected = s.drag_element;
  s.drag_line = UI_TABNOT_NONE;
  s.drag_element = NULL_TAG;
  if (section == NULL_TAG)
    return;
  const tag_t table = TABNOT_ask_table_of_section(section);
  TABNOT_determine_section_position_update_status(table);
  // A press that began no line drag only takes the section out of the list.
  if (line == UI_TABNOT_NONE && selected == NULL_TAG) {
    SEL_tabnot_remove(section);
    return;
  }
  // Anything other than a column line, including no line with an element, is treated as rows.
  const bool rows = line != UI_TABNOT_COL_GRID_LINE;
  const target_s t = resize_target(section, rows, selected);
  // The answer is not used here: at this point the size has already been set by the drag.
  if (t.element != NULL_TAG)
    SEL_tabnot_check_for_autosize(1, &t.element, section);
  if (ctx != nullptr)
    GIT_set_cursor(ctx, GIT_CSR_default);
  // Back to resting on the section, with the list emptied of table objects and no section entry
  // added.
  s.level = 1;
  SEL_tabnot_reset(true);
  TABNOT_log(table, TABNOT_LOG_EDIT);
  UPDATE_do_update();
  // Only column drags get the full section position update, and not in earlier releases.
  if (!rows && !kvui::earlier_release)
    TABNOT_update_section_position_full_update(table);
  TABNOT_display(table);
  if (ctx != nullptr)
    GIT_set_rub_rectangle(ctx, GIT_3WAY_DEFAULT);
}

} // namespace tabnot

using namespace tabnot;

// Returns true when nothing needs asking or the user agrees, including when count is 0 or the
// array is null. Every element that is neither a row nor a column is skipped.
bool SEL_tabnot_check_for_autosize(int count, const tag_t *rows_or_cols, tag_t section) {
  static const char *const ROW_LINES[3] = {"Some cells in the selected rows have the auto size row fit method set.",
                                           "This operation will cause the auto size row fit method to be removed from these cells.",
                                           "Continue?"};
  static const char *const COL_LINES[3] = {
      "Some cells in the selected columns have the auto size column fit method set.",
      "This operation will cause the auto size column fit method to be removed from these cells.", "Continue?"};
  // Shared across all elements and cells, so one call shows the warning box at most once.
  bool warned = false;
  for (int i = 0; i < count && rows_or_cols != nullptr; ++i) {
    const tag_t element = rows_or_cols[i];
    const bool is_row = GRIDS_is_of_class(element, TABNOT_row_c);
    if (!is_row && !GRIDS_is_of_class(element, TABNOT_col_c))
      continue;
    const int method = is_row ? FIT_AUTO_ROW : FIT_AUTO_COL;
    const char *title = is_row ? "Resize Rows Warning" : "Resize Columns Warning";
    const char *const *lines = is_row ? ROW_LINES : COL_LINES;
    // A parts-list column carries its own fit list, which is checked before its cells.
    if (GRIDS_is_of_class(element, PLIST_col_c) && !remove_fit_method(element, method, &warned, title, lines))
      return false;
    // Without a section, each element's own section is used.
    const tag_t in = section != NULL_TAG ? section : TABNOT_ask_section_of(element);
    const auto &across = is_row ? TABNOT_ask_cols(in) : TABNOT_ask_rows(in);
    for (tag_t other : across) {
      const tag_t cell = is_row ? TABNOT_ask_cell_at_row_col(in, element, other) : TABNOT_ask_cell_at_row_col(in, other, element);
      if (cell == NULL_TAG)
        continue;
      const tag_t master = TABNOT_ask_master_cell(cell);
      // A merged cell's master is stripped as well as the cell. A No stops at once, keeping the
      // removals made before it.
      if (master != cell && !remove_fit_method(master, method, &warned, title, lines))
        return false;
      if (!remove_fit_method(cell, method, &warned, title, lines))
        return false;
    }
  }
  return true;
}
