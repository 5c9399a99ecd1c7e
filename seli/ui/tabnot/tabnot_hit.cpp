// What of a section lies under a screen position (a cell, row, column,
// grid line or the section's handle), and the ranges of elements between
// the first pick and the last.
#include "tabnot_internal.h"

#include <algorithm>
#include <unordered_set>

#include "modeldoc/model/model.h"
#include <kvui/uipos.h>

namespace tabnot {
namespace {

// A first row 8 high gives an edge band of 2, within which a pick means a whole row, column or
// grid line rather than a cell.
constexpr double BAND_FRACTION = 0.25;      // of the first row's height or first column's width
constexpr double LINE_TOLERANCE_PARTS = 32; // of U / S
// h = u / 8 / scale plus the header offset; with u 16 and scale 2 the handle reaches 1 past the
// corner before that offset.
constexpr double HANDLE_PARTS = 8;          // of U / S
// Caps the line tolerance at an eighth of the row's height or the column's width, so a thin row
// still has an inside.
constexpr double LINE_TOLERANCE_OF_SIZE = 0.125;

struct allowed_s {
  bool cells = true, rows = true, cols = true;
};

// With no context every kind is allowed; otherwise each of cells, rows and columns is tested
// against the context's filter.
allowed_s allowed_kinds(KVUI_selection_s *ctx) {
  allowed_s a;
  if (ctx == nullptr)
    return a;
  const bool tests[3] = {true, false, false};
  const int cell[3] = {CELL_TYPE, CELL_SUBTYPE, 0};
  const int row[3] = {TABULAR_NOTE_TYPE, ROW_SUBTYPE, 0};
  const int col[3] = {TABULAR_NOTE_TYPE, COLUMN_SUBTYPE, 0};
  a.cells = SEL_test_type(&ctx->filter, cell, tests) != 0;
  a.rows = SEL_test_type(&ctx->filter, row, tests) != 0;
  a.cols = SEL_test_type(&ctx->filter, col, tests) != 0;
  return a;
}

bool takes(UI_TABNOT_element_type_t current, UI_TABNOT_element_type_t kind) {
  // No current kind takes any kind; otherwise only the same kind is taken.
  return current == UI_TABNOT_NONE || current == kind;
}

// A grid line whose two neighbouring cells are one merged cell is inside
// that cell.
SEL_tabnot_hit_s inside_merged(tag_t section, SEL_tabnot_hit_s hit, tag_t row, tag_t col) {
  // A row line compares the cells above and below it in the hit column, a column line the cells
  // left and right of it in the hit row; the last row or column has no neighbour and stays a line.
  tag_t a = NULL_TAG, b = NULL_TAG;
  if (hit.type == UI_TABNOT_ROW_GRID_LINE && hit.element != NULL_TAG) {
    const tag_t below = TABNOT_ask_row_below(hit.element);
    a = TABNOT_ask_cell_at_row_col(section, hit.element, col);
    b = below != NULL_TAG ? TABNOT_ask_cell_at_row_col(section, below, col) : NULL_TAG;
  } else if (hit.type == UI_TABNOT_COL_GRID_LINE && hit.element != NULL_TAG) {
    const tag_t right = TABNOT_ask_col_right(hit.element);
    a = TABNOT_ask_cell_at_row_col(section, row, hit.element);
    b = right != NULL_TAG ? TABNOT_ask_cell_at_row_col(section, row, right) : NULL_TAG;
  }
  if (a != NULL_TAG && b != NULL_TAG && TABNOT_ask_master_cell(a) == TABNOT_ask_master_cell(b))
    return {UI_TABNOT_CELL, TABNOT_ask_master_cell(a)};
  return hit;
}

} // namespace

// The section-axes point of a screen position, false when it cannot be
// had.
bool position_in_section(tag_t section, const double position[2], double *x, double *y) {
  TABNOT_section_prefs_s prefs{};
  if (!TABNOT_ask_section_prefs(section, &prefs))
    return false;
  int view = 0;
  double model[3] = {0, 0, 0};
  // Projects the screen position onto the section's plane through its origin and matrix, then
  // to_section turns the model point into section axes.
  UIPOS_project_onto_plane(position, work_view(), false, prefs.origin, prefs.matrix, &view, model);
  to_section(section, model, x, y);
  return true;
}

} // namespace tabnot

using namespace tabnot;

// y runs downward as negated depth. Order: the handle corner, then the top, bottom, left and right
// edge bands of the row and column under the point, then the inside. Within the line tolerance of
// an edge the hit is a grid line; elsewhere in a band on the table's outer edge it is the whole
// column or row. current restricts which kinds may be taken.
SEL_tabnot_hit_s SEL_tabnot_find_element_at_point(tag_t section, KVUI_selection_s *ctx, const double position[2],
                                                  UI_TABNOT_element_type_t current) {
  const SEL_tabnot_hit_s none{UI_TABNOT_NONE, NULL_TAG};
  const double u = pick_length(), scale = view_scale();
  // Without a scale or a pick length nothing can be measured, and a
  // section without rows or columns has nothing to hit.
  if (position == nullptr || u <= 0 || scale <= 0 || TABNOT_ask_rows(section).empty() ||
      TABNOT_ask_cols(section).empty())
    return none;
  double x = 0, y = 0;
  if (!position_in_section(section, position, &x, &y))
    return none;
  TABNOT_section_prefs_s prefs{};
  TABNOT_ask_section_prefs(section, &prefs);
  const tag_t first_row = TABNOT_find_row_at_depth(section, -1e300);
  const tag_t first_col = TABNOT_ask_cols(section).front();
  if (first_row == NULL_TAG)
    return none;
  // Both bands come from the first row and column, so every row and column has edge bands of the
  // same size.
  const double rb = BAND_FRACTION * TABNOT_ask_row_height(first_row);
  const double cb = BAND_FRACTION * TABNOT_ask_col_width(first_col);
  const double t = u / LINE_TOLERANCE_PARTS / scale;
  const double h = u / HANDLE_PARTS / scale + prefs.header_offset;
  const allowed_s may = allowed_kinds(ctx);

  // Handle corner: x from -h to cb and y from -rb to h. With rb 2, cb 3 and h 1, the point (0.5,
  // -1) hits the section.
  if ((current == UI_TABNOT_NONE || current == UI_TABNOT_SECTION) && x >= -h && x <= cb && y >= -rb && y <= h)
    return {UI_TABNOT_SECTION, section};

  const tag_t row = TABNOT_find_row_at_depth(section, -y);
  const tag_t col = TABNOT_find_col_at(section, x);
  double top_depth = 0, bottom_depth = 0, left = 0, right = 0;
  TABNOT_ask_row_extent(row, &top_depth, &bottom_depth);
  TABNOT_ask_col_extent(col, &left, &right);
  const double top = -top_depth, bottom = -bottom_depth;
  const double rt = std::min(t, LINE_TOLERANCE_OF_SIZE * TABNOT_ask_row_height(row));
  const double ct = std::min(t, LINE_TOLERANCE_OF_SIZE * TABNOT_ask_col_width(col));
  const tag_t above = TABNOT_ask_row_above(row), below = TABNOT_ask_row_below(row);
  const tag_t col_left = TABNOT_ask_col_left(col), col_right = TABNOT_ask_col_right(col);

  SEL_tabnot_hit_s hit = none;
  auto take = [&](UI_TABNOT_element_type_t kind, tag_t element) {
    if (!takes(current, kind))
      return false;
    hit = {kind, element};
    return true;
  };
  bool found = false;
  // With rt 0.25 and rb 2, a point 0.1 inside the top edge hits the line above this row; a point 1
  // inside it on the table's top row hits the whole column.
  if (y > top - rb) {
    if (may.rows && y > top - rt)
      found = take(UI_TABNOT_ROW_GRID_LINE, above);
    else if (above == NULL_TAG && may.cols)
      found = take(UI_TABNOT_COL, col);
  }
  if (!found && y < bottom + rb) {
    if (may.rows && y < bottom + rt)
      found = take(UI_TABNOT_ROW_GRID_LINE, row);
    else if (below == NULL_TAG && may.cols)
      found = take(UI_TABNOT_COL, col);
  }
  if (!found && x < left + cb) {
    if (may.cols && x < left + ct)
      found = take(UI_TABNOT_COL_GRID_LINE, col_left);
    else if (col_left == NULL_TAG && may.rows)
      found = take(UI_TABNOT_ROW, row);
  }
  if (!found && x > right - cb) {
    if (may.cols && x > right - ct)
      found = take(UI_TABNOT_COL_GRID_LINE, col);
    else if (col_right == NULL_TAG && may.rows)
      found = take(UI_TABNOT_ROW, row);
  }
  // The inside keeps a current row or column kind; otherwise it gives the cell, as its merged
  // master cell.
  if (!found) {
    if (current == UI_TABNOT_ROW && may.rows)
      hit = {UI_TABNOT_ROW, row};
    else if (current == UI_TABNOT_COL && may.cols)
      hit = {UI_TABNOT_COL, col};
    else if (current == UI_TABNOT_NONE || (current == UI_TABNOT_CELL && may.cells))
      hit = {UI_TABNOT_CELL, TABNOT_ask_master_cell(TABNOT_ask_cell_at_row_col(section, row, col))};
    return hit;
  }
  // A grid line between two parts of one merged cell becomes that cell, but only when cells are
  // allowed.
  return may.cells ? inside_merged(section, hit, row, col) : hit;
}

namespace tabnot {

// A NULL_TAG end takes the other end's value; with both NULL_TAG the range is empty. Ends in
// different sections also give an empty range.
std::vector<tag_t> range(UI_TABNOT_element_type_t type, tag_t from, tag_t to) {
  if (from == NULL_TAG)
    from = to;
  if (to == NULL_TAG)
    to = from;
  std::vector<tag_t> out;
  if (from == NULL_TAG)
    return out;
  const tag_t section = TABNOT_ask_section_of(from);
  switch (type) {
  case UI_TABNOT_CELL: {
    const auto &rows = TABNOT_ask_rows(section);
    const auto &cols = TABNOT_ask_cols(section);
    tag_t ra = NULL_TAG, ca = NULL_TAG, rb = NULL_TAG, cb = NULL_TAG;
    if (!TABNOT_ask_cell_row_col(from, &ra, &ca) || !TABNOT_ask_cell_row_col(to, &rb, &cb) ||
        TABNOT_ask_section_of(to) != section)
      return out;
    int r0 = std::min(TABNOT_ask_index(ra), TABNOT_ask_index(rb));
    int r1 = std::max(TABNOT_ask_index(ra), TABNOT_ask_index(rb));
    int c0 = std::min(TABNOT_ask_index(ca), TABNOT_ask_index(cb));
    int c1 = std::max(TABNOT_ask_index(ca), TABNOT_ask_index(cb));
    // Grow until every merged cell that touches the rectangle lies inside.
    for (bool grown = true; grown;) {
      grown = false;
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const tag_t master = TABNOT_ask_master_cell(TABNOT_ask_cell_at_row_col(section, rows[r], cols[c]));
          tag_t mr = NULL_TAG, mc = NULL_TAG;
          int span_rows = 1, span_cols = 1;
          TABNOT_ask_cell_row_col(master, &mr, &mc);
          TABNOT_ask_cell_span(master, &span_rows, &span_cols);
          const int mr0 = TABNOT_ask_index(mr), mc0 = TABNOT_ask_index(mc);
          const int nr0 = std::min(r0, mr0), nr1 = std::max(r1, mr0 + span_rows - 1);
          const int nc0 = std::min(c0, mc0), nc1 = std::max(c1, mc0 + span_cols - 1);
          if (nr0 != r0 || nr1 != r1 || nc0 != c0 || nc1 != c1) {
            r0 = nr0, r1 = nr1, c0 = nc0, c1 = nc1;
            grown = true;
          }
        }
    }
    // A merged cell covers several grid positions but is listed once, at its first position in row
    // order.
    std::unordered_set<tag_t> seen;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (const tag_t cell = TABNOT_ask_master_cell(TABNOT_ask_cell_at_row_col(section, rows[r], cols[c]));
            seen.insert(cell).second)
          out.push_back(cell);
    return out;
  }
  case UI_TABNOT_ROW_GRID_LINE:
  case UI_TABNOT_ROW:
  case UI_TABNOT_COL_GRID_LINE:
  case UI_TABNOT_COL: {
    const bool rows = type == UI_TABNOT_ROW || type == UI_TABNOT_ROW_GRID_LINE;
    const auto &all = rows ? TABNOT_ask_rows(section) : TABNOT_ask_cols(section);
    const int a = TABNOT_ask_index(from), b = TABNOT_ask_index(to);
    if (a < 0 || b < 0 || TABNOT_ask_section_of(to) != section)
      return out;
    // Inclusive in either order, so row 5 to row 2 lists rows 2 to 5; hidden rows are skipped.
    for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
      PLIST_row_info_s info{};
      if (rows && PLIST_ask_row_info(all[i], &info) && info.hidden && GRIDS_is_of_class(all[i], PLIST_row_c))
        continue;
      out.push_back(all[i]);
    }
    return out;
  }
  case UI_TABNOT_TABLE:
    // The table comes from the current section, not from the ends passed in.
    if (const tag_t table = TABNOT_ask_table_of_section(current_section()); table != NULL_TAG)
      out.push_back(table);
    return out;
  case UI_TABNOT_SECTION:
    out.push_back(section);
    return out;
  default:
    return out;
  }
}

} // namespace tabnot
