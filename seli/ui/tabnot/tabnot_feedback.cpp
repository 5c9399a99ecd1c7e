// What the user sees of tabular-note element selection: outlines of the
// selected or preselected cells, rows and columns, the section's handle,
// its header and parts-list marks, and the prompt and status texts.
#include "tabnot_internal.h"

#include <algorithm>
#include <array>

#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include <kvui/git_context.h>
#include <kvui/mt_boxes.h>

namespace tabnot {
namespace {

// The view list given to every delete by label in this file.
constexpr int ALL_VIEWS[2] = {0, -1};
// The geometry kind passed to every temporary polyline.
constexpr int GEOMETRY_KIND = 4;
constexpr double OUTLINE_OFFSET = 0.02; // of the range's first row height
constexpr double HEADER_SHIFTS[] = {0.02, 0.01, -0.01, -0.02}; // of U
constexpr double TICK = 0.0625;         // of U
constexpr double FLAGGED_TICK = 0.125;  // of U
constexpr double LINK_STEP = 0.1;       // of the row's height
constexpr double SYMBOL = 0.09375;      // of U
constexpr const char *CONTEXT_MENU_PROMPT = "Press MB3 for context menu";

// A polyline in the section's axes, drawn in the work view under a label.
void polyline(tag_t section, int label, int colour, std::initializer_list<std::array<double, 2>> points) {
  // Each point is mapped by to_model into three model coordinates.
  std::vector<double> model;
  model.reserve(points.size() * 3);
  for (const auto &p : points) {
    double m[3];
    to_model(section, p[0], p[1], m);
    model.insert(model.end(), m, m + 3);
  }
  // Protection and the override label are set before the draw and undone after it. Everything
  // drawn therefore carries the label that the erases delete by.
  DSS_TEMP_set_protect_status(true);
  DSS_TEMP_set_predefined_override_label(label);
  DSS_TEMP_display_polyline(work_view(), static_cast<int>(points.size()), model.data(), GEOMETRY_KIND, colour, 0, 0);
  DSS_TEMP_end_override_label();
  DSS_TEMP_set_protect_status(false);
}

void rectangle(tag_t section, int label, int colour, double x0, double y0, double x1, double y1) {
  // Five points: the first corner is repeated to close the outline.
  polyline(section, label, colour, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

void set_prompt(const char *text) { KVUI_set_message(UI_PROMPT_AREA, text, false, true); }
void set_status(const char *text) { KVUI_set_message(UI_STATUS_AREA, text, false, true); }

// The corner cells of an element range of a kind.
std::pair<tag_t, tag_t> corner_cells(UI_TABNOT_element_type_t type, tag_t first, tag_t last) {
  // Row types map to the cell at the first row's first column and the cell at the last row's last
  // column. Column types work the same way with the first and last rows. Cells pass through
  // unchanged. A section with no rows or columns gives two nulls, which callers take as nothing to
  // outline.
  const tag_t section = TABNOT_ask_section_of(first);
  const auto &rows = TABNOT_ask_rows(section);
  const auto &cols = TABNOT_ask_cols(section);
  if (rows.empty() || cols.empty())
    return {NULL_TAG, NULL_TAG};
  switch (type) {
  case UI_TABNOT_ROW:
  case UI_TABNOT_ROW_GRID_LINE:
    return {TABNOT_ask_cell_at_row_col(section, first, cols.front()),
            TABNOT_ask_cell_at_row_col(section, last, cols.back())};
  case UI_TABNOT_COL:
  case UI_TABNOT_COL_GRID_LINE:
    return {TABNOT_ask_cell_at_row_col(section, rows.front(), first),
            TABNOT_ask_cell_at_row_col(section, rows.back(), last)};
  default:
    return {first, last};
  }
}

const char *status_text(UI_TABNOT_element_type_t type, tag_t element) {
  const tag_t table = TABNOT_ask_table_of_section(TABNOT_ask_section_of(element));
  // by picks the text's column: 0 for a parts list, 1 for a spline/gear table and 2 for any other
  // table. The element type picks the row, with sections and other types taking the last row.
  const int by = GRIDS_is_of_class(table, PLIST_c) ? 0 : GRIDS_is_of_class(table, TOL_FEAT_spline_gear_table_c) ? 1 : 2;
  static constexpr const char *TEXTS[4][3] = {
      {"Parts List Cell selected", "Spline/Gear Table Cell selected", "Tabular Note Cell selected"},
      {"Parts List Row selected", "Spline/Gear Table Row selected", "Tabular Note Row selected"},
      {"Parts List Column selected", "Spline/Gear Table Column selected", "Tabular Note Column selected"},
      {"Parts List selected", "Spline/Gear Table selected", "Tabular Note selected"},
  };
  switch (type) {
  case UI_TABNOT_CELL: return TEXTS[0][by];
  case UI_TABNOT_ROW: case UI_TABNOT_ROW_GRID_LINE: return TEXTS[1][by];
  case UI_TABNOT_COL: case UI_TABNOT_COL_GRID_LINE: return TEXTS[2][by];
  default: return TEXTS[3][by];
  }
}

// The hover's erase: the outline and handle go, the marks stay when the
// outline about to be drawn brings the same ones.
void erase_feedback_for_outline(tag_t section, int colour) {
  // The marks are kept only when the colour is the selection colour and they are already shown for
  // this section in it. Any other case erases all three labels.
  const state_s &s = state();
  if (colour != SELECTION_COLOUR || s.marks_section != section || s.marks_colour != colour) {
    erase_feedback();
    return;
  }
  for (int label : {LABEL_OUTLINE, LABEL_HANDLE})
    DSS_TEMP_delete_by_label(label, ALL_VIEWS);
}

} // namespace

void erase_feedback() {
  for (int label : {LABEL_OUTLINE, LABEL_HANDLE, LABEL_MARKS})
    DSS_TEMP_delete_by_label(label, ALL_VIEWS);
  // Clearing the marks' section makes the next header_marks call draw them again.
  state().marks_section = NULL_TAG;
}

void hilight_in_display(tag_t section, int mode) { DSS_HILT_hilight_in_display(section, mode, work_view()); }

void outline_range(tag_t section, const std::vector<tag_t> &cells, int colour) {
  if (cells.empty())
    return;
  // Each cell adds its master cell's row and column and the far corner of its span, clamped to the
  // table's last row and column. Example: a master cell at row index 3 spanning 2 rows adds
  // indices 3 and 4, and in a table of 4 rows the 4 becomes 3. Cells without a row and column are
  // skipped.
  std::vector<tag_t> rows, cols;
  for (tag_t cell : cells) {
    tag_t row = NULL_TAG, col = NULL_TAG;
    if (!TABNOT_ask_cell_row_col(TABNOT_ask_master_cell(cell), &row, &col))
      continue;
    int span_rows = 1, span_cols = 1;
    TABNOT_ask_cell_span(TABNOT_ask_master_cell(cell), &span_rows, &span_cols);
    rows.push_back(row);
    cols.push_back(col);
    // A merged cell's far corner.
    const auto &all_rows = TABNOT_ask_rows(section);
    const auto &all_cols = TABNOT_ask_cols(section);
    rows.push_back(all_rows[std::min<std::size_t>(all_rows.size() - 1, TABNOT_ask_index(row) + span_rows - 1)]);
    cols.push_back(all_cols[std::min<std::size_t>(all_cols.size() - 1, TABNOT_ask_index(col) + span_cols - 1)]);
  }
  if (rows.empty())
    return;
  // After ordering, the front and back are the outline's outermost rows and columns.
  TABNOT_row_order_rows_in_section(section, &rows);
  TABNOT_col_order_cols(&cols);
  double top = 0, bottom = 0, unused = 0, left = 0, right = 0;
  TABNOT_ask_row_extent(rows.front(), &top, &unused);
  TABNOT_ask_row_extent(rows.back(), &unused, &bottom);
  TABNOT_ask_col_extent(cols.front(), &left, &unused);
  TABNOT_ask_col_extent(cols.back(), &unused, &right);
  // Example: a first row 5 high gives d = 0.1. One rectangle grows by 0.1 and the other shrinks by
  // 0.1, drawing a double outline. Row extents are negated to give the section's y.
  const double d = OUTLINE_OFFSET * TABNOT_ask_row_height(rows.front());
  for (double grow : {d, -d})
    rectangle(section, LABEL_OUTLINE, colour, left - grow, -top + grow, right + grow, -bottom - grow);
  // The handle is always drawn; header marks are drawn only for the selection colour.
  section_handle(section, colour);
  if (colour == SELECTION_COLOUR)
    header_marks(section, colour);
}

void section_handle(tag_t section, int colour) {
  // No handle is drawn when the pick length or the view scale is not positive.
  const double u = pick_length(), scale = view_scale();
  if (u <= 0 || scale <= 0)
    return;
  TABNOT_section_prefs_s prefs{};
  TABNOT_ask_section_prefs(section, &prefs);
  // The handle's side: u = 4 and scale 2 give m = 0.25. The handle is a square to the left of x =
  // 0, rising from the header offset, with a horizontal and a vertical stroke forming a plus
  // inside it.
  const double m = u / 8 / scale;
  const double y0 = prefs.header_offset;
  polyline(section, LABEL_HANDLE, colour, {{0, y0}, {-m, y0}, {-m, y0 + m}, {0, y0 + m}, {0, y0}});
  polyline(section, LABEL_HANDLE, colour, {{-m / 4, y0 + m / 2}, {-3 * m / 4, y0 + m / 2}});
  polyline(section, LABEL_HANDLE, colour, {{-m / 2, y0 + m / 4}, {-m / 2, y0 + 3 * m / 4}});
}

void header_marks(tag_t section, int colour) {
  state_s &s = state();
  if (s.marks_section == section && s.marks_colour == colour)
    return; // label 22 shows them already
  // Marks already shown for another section or colour are removed first.
  if (s.marks_section != NULL_TAG)
    DSS_TEMP_delete_by_label(LABEL_MARKS, ALL_VIEWS);
  // The section and colour are recorded before the checks below. A section without header rows
  // therefore counts as marked and is not tried again until erase_feedback.
  s.marks_section = section;
  s.marks_colour = colour;
  TABNOT_section_prefs_s prefs{};
  if (!TABNOT_ask_section_prefs(section, &prefs) || prefs.header_rows <= 0)
    return;
  const auto &rows = TABNOT_ask_rows(section);
  const auto &cols = TABNOT_ask_cols(section);
  if (rows.empty() || cols.empty())
    return;
  const double u = pick_length();
  double left = 0, right = 0, unused = 0;
  TABNOT_ask_col_extent(cols.front(), &left, &unused);
  TABNOT_ask_col_extent(cols.back(), &unused, &right);
  // Locations of 3 and up put the header at the bottom. The line is the header's inner edge. For a
  // top header of 2 rows it is the second row's bottom; for a 2-row bottom header in 10 rows it is
  // the top of row index 8.
  const bool at_bottom = prefs.header_location >= 3;
  double top = 0, bottom = 0;
  const int n = static_cast<int>(rows.size());
  TABNOT_ask_row_extent(at_bottom ? rows[n - prefs.header_rows] : rows[prefs.header_rows - 1], &top, &bottom);
  const double line = -(at_bottom ? top : bottom) + prefs.header_offset;
  // Four lines, shifted by 0.02, 0.01, -0.01 and -0.02 of U around that edge.
  for (double shift : HEADER_SHIFTS)
    polyline(section, LABEL_MARKS, colour, {{left, line + shift * u}, {right, line + shift * u}});
  if (!GRIDS_is_of_class(TABNOT_ask_table_of_section(section), PLIST_c))
    return;
  // Parts lists only: each row that is not hidden and is flagged, has a parent or is linked gets a
  // tick left of the table. The tick is twice as long when the row is flagged.
  for (tag_t row : rows) {
    PLIST_row_info_s info{};
    if (!PLIST_ask_row_info(row, &info) || info.hidden ||
        (!info.flagged && info.parent == NULL_TAG && info.linked == NULL_TAG))
      continue;
    TABNOT_ask_row_extent(row, &top, &bottom);
    const double mid = -(top + bottom) / 2;
    const double tick = (info.flagged ? FLAGGED_TICK : TICK) * u;
    polyline(section, LABEL_MARKS, colour, {{left - tick, mid}, {left, mid}});
    // A link is drawn only to a row in this section. It is a vertical line to the linked row's
    // middle plus a short stroke offset a tenth of a row height toward it.
    if (info.linked != NULL_TAG && TABNOT_ask_section_of(info.linked) == section) {
      double ltop = 0, lbottom = 0;
      TABNOT_ask_row_extent(info.linked, &ltop, &lbottom);
      const double lmid = -(ltop + lbottom) / 2, x = left - TICK * u;
      const double step = LINK_STEP * TABNOT_ask_row_height(row) * (lmid < mid ? -1 : 1);
      polyline(section, LABEL_MARKS, colour, {{x, mid}, {x, lmid}});
      polyline(section, LABEL_MARKS, colour, {{x, mid + step}, {left, mid + step}});
    }
    // The flagged symbol: a square of side a, left of the long tick, with a zigzag through its
    // middle.
    if (info.flagged) {
      const double a = SYMBOL * u, x = left - FLAGGED_TICK * u - a;
      polyline(section, LABEL_MARKS, colour, {{x, mid - a / 2}, {x + a, mid - a / 2}, {x + a, mid + a / 2}, {x, mid + a / 2}, {x, mid - a / 2}});
      polyline(section, LABEL_MARKS, colour,
               {{x, mid}, {x + a / 4, mid + a / 4}, {x + a / 2, mid}, {x + 3 * a / 4, mid - a / 4}, {x + a, mid},
                {x + 3 * a / 4, mid + a / 4}, {x + a / 2, mid}, {x + a / 4, mid - a / 4}});
    }
  }
}

void show_status_for(UI_TABNOT_element_type_t type, tag_t element) { set_status(status_text(type, element)); }

void element_feedback(UI_TABNOT_element_type_t type, tag_t first, tag_t last, int colour) {
  // The prompt is blanked while the outline is drawn and then set to the context-menu text.
  set_prompt("");
  const tag_t section = TABNOT_ask_section_of(first);
  const auto [a, b] = corner_cells(type, first, last);
  if (a != NULL_TAG && b != NULL_TAG)
    outline_range(section, range(UI_TABNOT_CELL, a, b), colour);
  set_prompt(CONTEXT_MENU_PROMPT);
  show_status_for(type, first);
}

void show_section_selected(tag_t section) {
  set_status(status_text(UI_TABNOT_SECTION, section));
  set_prompt(CONTEXT_MENU_PROMPT);
  DSS_HILT_highlight_object(section);
  section_handle(section, SELECTION_COLOUR);
  header_marks(section, SELECTION_COLOUR);
}

void preselection_feedback(KVUI_selection_s *ctx, const double position[2], bool elements_selected) {
  state_s &s = state();
  const tag_t section = current_section();
  const SEL_tabnot_hit_s hit = SEL_tabnot_find_element_at_point(section, ctx, position, UI_TABNOT_NONE);
  // A miss, or the same element as last time, leaves the feedback as it is. A new hit is recorded
  // before anything is drawn.
  if (hit.type == UI_TABNOT_NONE || (hit.type == s.presel_type && hit.element == s.presel_element))
    return;
  s.presel_type = hit.type;
  s.presel_element = hit.element;
  // The section is set back to normal highlight and the cursor to default, and then each hit type
  // draws its own feedback.
  hilight_in_display(section, HILITE_NORMAL);
  if (ctx != nullptr)
    GIT_set_cursor(ctx, GIT_CSR_default);
  const int colour = DSS_HILT_ask_pre_sel_color();
  switch (hit.type) {
  case UI_TABNOT_CELL:
  case UI_TABNOT_ROW:
  case UI_TABNOT_COL:
    // With elements already selected, cells, rows and columns draw no hover outline, so the
    // selection's outline stays. The section case behaves the same way.
    if (!elements_selected) {
      erase_feedback_for_outline(section, colour);
      const auto [a, b] = corner_cells(hit.type, hit.element, hit.element);
      outline_range(section, range(UI_TABNOT_CELL, a, b), colour);
      set_prompt("");
    }
    break;
  // Grid lines change only the cursor and the prompt; no outline is drawn.
  case UI_TABNOT_ROW_GRID_LINE:
    if (ctx != nullptr)
      GIT_set_cursor(ctx, CURSOR_ROW_RESIZE);
    set_prompt("Drag grid line to resize row");
    break;
  case UI_TABNOT_COL_GRID_LINE:
    if (ctx != nullptr)
      GIT_set_cursor(ctx, CURSOR_COLUMN_RESIZE);
    set_prompt("Drag grid line to resize column");
    break;
  default:
    if (!elements_selected) {
      erase_feedback();
      hilight_in_display(section, HILITE_PRESELECTED);
      section_handle(section, colour);
      set_prompt("");
    }
    break;
  }
}

} // namespace tabnot

using namespace tabnot;

// Redraws the selection's feedback from scratch. Cells take priority over rows, and rows over
// columns. Only the first and last element of the chosen kind are used, outlined as one range.
// With no elements, each selected section is highlighted and the current section gets its handle
// and marks.
void SEL_tabnot_do_highlight(KVUI_selection_s *ctx) {
  erase_feedback();
  if (ctx == nullptr)
    return;
  const auto sections = selected_of_class(ctx, TABNOT_section_c);
  auto elements = selected_of_class(ctx, TABNOT_cell_c);
  UI_TABNOT_element_type_t type = UI_TABNOT_CELL;
  if (elements.empty()) {
    elements = selected_of_class(ctx, TABNOT_row_c);
    type = UI_TABNOT_ROW;
  }
  if (elements.empty()) {
    elements = selected_of_class(ctx, TABNOT_col_c);
    type = UI_TABNOT_COL;
  }
  if (elements.empty()) {
    for (tag_t section : sections)
      DSS_HILT_highlight_object(section);
    if (const tag_t section = current_section(); section != NULL_TAG) {
      section_handle(section, SELECTION_COLOUR);
      header_marks(section, SELECTION_COLOUR);
    }
    return;
  }
  element_feedback(type, elements.front(), elements.back(), SELECTION_COLOUR);
}
