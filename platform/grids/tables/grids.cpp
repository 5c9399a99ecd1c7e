// The tables of the model in place, built from the model file's table
// lines when the model changes and kept here while the user edits them.
#include "grids/grids.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "datakeep/undo.h"
#include "modeldoc/model/grid_words.h"

// Holds only the current section. Since build replaces the whole state, the current section falls
// back to 0 when the model changes.
struct TABNOT_root_s {
  GRIDS_tag_t current_section = 0;
};

namespace {

using gridwords::row_kind_e;
using gridwords::table_kind_e;

// master is 0 for a master or plain cell; span_rows and span_cols matter only on a master.
struct cell_s {
  GRIDS_tag_t row = 0, col = 0, section = 0;
  int span_rows = 1, span_cols = 1;
  GRIDS_tag_t master = 0; // a shadow cell's master
  std::vector<int> fit;
  bool sheet = false, private_sheet = false, cleared = false;
};
// index is the row's place in its section's rows, and cells holds one cell tag per column, shadow
// cells included. removed marks a parts-list row taken out; such a row stays in the section's
// lists.
struct row_s {
  GRIDS_tag_t section = 0;
  int index = 0;
  double height = 0; // journaled
  gridwords::row_s given;
  std::vector<GRIDS_tag_t> cells; // by column
  bool removed = false;
};
struct col_s {
  GRIDS_tag_t section = 0;
  int index = 0;
  double width = 0; // journaled
  std::vector<int> fit;
};
// matrix holds the x axis, the y axis and their cross product as the normal.
struct section_s {
  GRIDS_tag_t table = 0;
  double origin[3] = {0, 0, 0}; // journaled
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  gridwords::section_s given;
  std::vector<GRIDS_tag_t> rows, cols;
  // Running offsets of the shown rows (bottoms, deeper and deeper) and of
  // the columns (right edges), rebuilt after a size edit or a roll-back.
  std::vector<GRIDS_tag_t> shown_rows;
  std::vector<double> row_bottoms, col_rights;
  // The value of layout_stamp() when the offsets were last rebuilt. It is 0 in a fresh section, so
  // the first query lays it out.
  unsigned layout_stamp = 0;
};
struct table_s {
  table_kind_e kind = table_kind_e::note;
  bool is_default = false;
  std::vector<GRIDS_tag_t> sections;
};

// generation starts at ~0u, so the first call to tables() builds from the store.
struct state_s {
  unsigned generation = ~0u;
  std::unordered_map<GRIDS_tag_t, table_s> tables;
  std::unordered_map<GRIDS_tag_t, section_s> sections;
  std::unordered_map<GRIDS_tag_t, row_s> rows;
  std::unordered_map<GRIDS_tag_t, col_s> cols;
  std::unordered_map<GRIDS_tag_t, cell_s> cells;
  std::unordered_map<GRIDS_tag_t, std::vector<GRIDS_tag_t>> rows_of_component;
  std::unordered_set<GRIDS_tag_t> delete_log, update_log, edit_log;
  TABNOT_root_s root;
  unsigned edits = 0; // size edits made, for the running offsets
  std::vector<std::string> log;
  int pdm_suspended = 0;
};
// The single state for the model in place. Every public call reaches it through tables(), which
// may replace it.
state_s g;

// Builds a new state from the store and swaps it in at the end, dropping the old model's logs,
// removed rows, size edits and pdm counter. The steps go tables, sections, columns, rows, cells,
// since each one indexes what the earlier steps made.
void build(const gridwords::store_s &store) {
  state_s fresh;
  fresh.generation = store.generation;
  // edits continues from the old count, so a stamp taken before the rebuild cannot match one taken
  // after.
  fresh.edits = g.edits + 1;
  for (const auto &t : store.tables)
    fresh.tables[t.tag] = table_s{t.kind, t.is_default, {}};
  for (const auto &s : store.sections) {
    section_s &rec = fresh.sections[s.tag];
    rec.table = s.table;
    rec.given = s;
    std::copy(s.origin, s.origin + 3, rec.origin);
    std::copy(s.axes, s.axes + 6, rec.matrix);
    const double *x = s.axes, *y = s.axes + 3;
    // The third matrix row is the normal, x × y.
    rec.matrix[6] = x[1] * y[2] - x[2] * y[1];
    rec.matrix[7] = x[2] * y[0] - x[0] * y[2];
    rec.matrix[8] = x[0] * y[1] - x[1] * y[0];
    fresh.tables[s.table].sections.push_back(s.tag);
  }
  for (const auto &c : store.columns) {
    section_s &sec = fresh.sections[c.section];
    // A column's index is its place in the store's column order within its section.
    fresh.cols[c.tag] = col_s{c.section, static_cast<int>(sec.cols.size()), c.width, c.fit_methods};
    sec.cols.push_back(c.tag);
  }
  for (const auto &r : store.rows) {
    section_s &sec = fresh.sections[r.section];
    row_s &row = fresh.rows[r.tag];
    // Rows must come after all columns of their section. Cell tags are first_cell, first_cell + 1,
    // and so on, one per column known at this point.
    row = row_s{r.section, static_cast<int>(sec.rows.size()), r.height, r, {}, false};
    sec.rows.push_back(r.tag);
    for (std::size_t i = 0; i < sec.cols.size(); ++i) {
      const GRIDS_tag_t cell = r.first_cell + static_cast<GRIDS_tag_t>(i);
      row.cells.push_back(cell);
      cell_s &rec = fresh.cells[cell];
      rec.row = r.tag;
      rec.col = sec.cols[i];
      rec.section = r.section;
    }
    if (r.component != 0)
      fresh.rows_of_component[r.component].push_back(r.tag);
  }
  for (const auto &c : store.cells) {
    // Each cell line must name a cell made by a row above; at() throws otherwise.
    cell_s &cell = fresh.cells.at(c.tag);
    cell.fit = c.fit_methods;
    cell.sheet = c.sheet;
    cell.private_sheet = c.private_sheet;
    cell.span_rows = c.span_rows;
    cell.span_cols = c.span_cols;
    const section_s &sec = fresh.sections.at(cell.section);
    const int r0 = fresh.rows.at(cell.row).index, c0 = fresh.cols.at(cell.col).index;
    // Every place a master spans, other than its own top-left one, becomes its shadow. Example: a
    // 2 by 2 master at row 1, column 3 marks the cells at (1,4), (2,3) and (2,4).
    for (int i = 0; i < c.span_rows; ++i)
      for (int j = 0; j < c.span_cols; ++j)
        if (i != 0 || j != 0)
          fresh.cells.at(fresh.rows.at(sec.rows[r0 + i]).cells[c0 + j]).master = c.tag;
  }
  g = std::move(fresh);
}

// The model's tables, rebuilt when another model came.
state_s &tables() {
  const gridwords::store_s &store = gridwords::current();
  // A change of the store's generation discards everything held here, size edits and logs
  // included.
  if (store.generation != g.generation)
    build(store);
  return g;
}

// Pointer to the mapped value, or nullptr when the tag is absent. The pointer lasts until the next
// rebuild.
template <typename Map> auto *lookup(Map &map, GRIDS_tag_t tag) {
  const auto it = map.find(tag);
  return it == map.end() ? nullptr : &it->second;
}

// Changes after every size edit or row removal, and after each undo roll-back. A roll-back
// restores journaled sizes without touching edits, so it needs its own term.
unsigned layout_stamp() { return tables().edits * 1000003u + static_cast<unsigned>(UNDO_ask_rollback_count()); }

// Recomputes a section's running offsets only when the stamp has moved; null for an unknown
// section. Example: heights 2, 4 (hidden) and 3 give shown_rows of the first and third rows with
// bottoms 2 and 5. Widths 1 and 2 give col_rights 1 and 3.
section_s *laid_out(GRIDS_tag_t tag) {
  state_s &t = tables();
  section_s *sec = lookup(t.sections, tag);
  if (sec == nullptr || sec->layout_stamp == layout_stamp())
    return sec;
  sec->shown_rows.clear();
  sec->row_bottoms.clear();
  double depth = 0;
  for (GRIDS_tag_t r : sec->rows) {
    const row_s &row = t.rows.at(r);
    if (row.given.hidden || row.removed)
      continue;
    depth += row.height;
    sec->shown_rows.push_back(r);
    sec->row_bottoms.push_back(depth);
  }
  sec->col_rights.clear();
  double x = 0;
  for (GRIDS_tag_t c : sec->cols) {
    x += t.cols.at(c).width;
    sec->col_rights.push_back(x);
  }
  sec->layout_stamp = layout_stamp();
  return sec;
}

// Every line goes to the current model's log, after any rebuild.
void note(const std::string &line) { tables().log.push_back(line); }
// Flags and codes are written in lower-case hexadecimal, e.g. 0x201.
std::string hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}
// Returned by reference for an unknown section, so it must outlive the call.
const std::vector<GRIDS_tag_t> NONE;

// The callback handed out by TABNOT_ask_interactive_fns; it only records the switch in the log.
void interactive(int on) { note("interactive " + std::to_string(on)); }

} // namespace

// Tries the kinds in turn: table, section, row, column, cell; the table's kind then picks the
// variant. A shadow cell answers TABNOT_shadow_cell_c, and a sheet cell TABNOT_ss_cell_c, whatever
// its table.
GRIDS_class_t GRIDS_ask_class(GRIDS_tag_t object) {
  state_s &t = tables();
  if (const table_s *table = lookup(t.tables, object))
    return table->kind == table_kind_e::parts ? PLIST_c
           : table->kind == table_kind_e::gear ? TOL_FEAT_spline_gear_table_c
                                                : TABNOT_c;
  if (t.sections.count(object) != 0)
    return TABNOT_section_c;
  auto kind_of = [&](GRIDS_tag_t section) { return t.tables.at(t.sections.at(section).table).kind; };
  if (const row_s *row = lookup(t.rows, object)) {
    switch (kind_of(row->section)) {
    case table_kind_e::parts:
      return PLIST_row_c;
    case table_kind_e::gear:
      // Gear rows split by their given kind: user rows, header rows and the rest.
      return row->given.kind == row_kind_e::user     ? TOL_FEAT_spline_gear_urow_c
             : row->given.kind == row_kind_e::header ? TOL_FEAT_spline_gear_hrow_c
                                                      : TOL_FEAT_spline_gear_row_c;
    default:
      return TABNOT_row_c;
    }
  }
  if (const col_s *col = lookup(t.cols, object))
    return kind_of(col->section) == table_kind_e::parts  ? PLIST_col_c
           : kind_of(col->section) == table_kind_e::gear ? TOL_FEAT_spline_gear_col_c
                                                          : TABNOT_col_c;
  if (const cell_s *cell = lookup(t.cells, object)) {
    if (cell->master != 0)
      return TABNOT_shadow_cell_c;
    if (cell->sheet)
      return TABNOT_ss_cell_c;
    return kind_of(cell->section) == table_kind_e::parts  ? PLIST_cell_c
           : kind_of(cell->section) == table_kind_e::gear ? TOL_FEAT_spline_gear_cell_c
                                                           : TABNOT_cell_c;
  }
  return GRIDS_NO_CLASS;
}

bool GRIDS_class_is_under(GRIDS_class_t inner, GRIDS_class_t outer) {
  // Each class's parent. TABNOT_c, TABNOT_section_c and TABNOT_array_c have none, so a walk ends
  // there.
  static const std::unordered_map<int, GRIDS_class_t> parent = {
      {PLIST_c, TABNOT_c},
      {TOL_FEAT_spline_gear_table_c, TABNOT_c},
      {TABNOT_row_c, TABNOT_array_c},
      {TABNOT_col_c, TABNOT_array_c},
      {PLIST_row_c, TABNOT_row_c},
      {TOL_FEAT_spline_gear_row_c, TABNOT_row_c},
      {TOL_FEAT_spline_gear_urow_c, TOL_FEAT_spline_gear_row_c},
      {TOL_FEAT_spline_gear_hrow_c, TOL_FEAT_spline_gear_row_c},
      {PLIST_col_c, TABNOT_col_c},
      {TOL_FEAT_spline_gear_col_c, TABNOT_col_c},
      {TABNOT_shadow_cell_c, TABNOT_cell_c},
      {TABNOT_ss_cell_c, TABNOT_cell_c},
      {PLIST_cell_c, TABNOT_cell_c},
      {TOL_FEAT_spline_gear_cell_c, TABNOT_cell_c},
  };
  // Walks up from inner, and a class counts as under itself. Example: a gear user row goes to gear
  // row, then TABNOT_row_c, then TABNOT_array_c. It lies under all three but not under TABNOT_c.
  for (GRIDS_class_t c = inner; c != GRIDS_NO_CLASS;) {
    if (c == outer)
      return true;
    const auto it = parent.find(c);
    c = it == parent.end() ? GRIDS_NO_CLASS : it->second;
  }
  return false;
}

bool GRIDS_is_of_class(GRIDS_tag_t object, GRIDS_class_t owner_class) {
  const GRIDS_class_t own = GRIDS_ask_class(object);
  // Anything not in a table answers false, even when asked about GRIDS_NO_CLASS.
  return own != GRIDS_NO_CLASS && GRIDS_class_is_under(own, owner_class);
}

TABNOT_root_s *TABNOT_ask_module_root() {
  state_s &t = tables();
  // The root exists whenever the model holds a table.
  return t.tables.empty() ? nullptr : &t.root;
}
GRIDS_tag_t TABNOT_ask_current_section(const TABNOT_root_s *root) {
  return root != nullptr ? root->current_section : 0;
}
void TABNOT_set_current_section(TABNOT_root_s *root, GRIDS_tag_t section) {
  if (root != nullptr)
    root->current_section = tables().sections.count(section) != 0 ? section : 0;
}

GRIDS_tag_t TABNOT_ask_table_of_section(GRIDS_tag_t section) {
  const section_s *sec = lookup(tables().sections, section);
  return sec != nullptr ? sec->table : 0;
}
std::vector<GRIDS_tag_t> TABNOT_ask_sections_of_table(GRIDS_tag_t table) {
  const table_s *t = lookup(tables().tables, table);
  // A copy, so it stays valid across rebuilds, unlike the references TABNOT_ask_rows returns.
  return t != nullptr ? t->sections : std::vector<GRIDS_tag_t>{};
}
GRIDS_tag_t TABNOT_ask_section_of(GRIDS_tag_t object) {
  state_s &t = tables();
  if (t.sections.count(object) != 0)
    return object;
  if (const row_s *r = lookup(t.rows, object))
    return r->section;
  if (const col_s *c = lookup(t.cols, object))
    return c->section;
  if (const cell_s *c = lookup(t.cells, object))
    return c->section;
  return 0;
}
bool TABNOT_ask_section_prefs(GRIDS_tag_t section, TABNOT_section_prefs_s *prefs) {
  const section_s *sec = lookup(tables().sections, section);
  if (sec == nullptr || prefs == nullptr)
    return false;
  std::copy(sec->origin, sec->origin + 3, prefs->origin);
  std::copy(sec->matrix, sec->matrix + 9, prefs->matrix);
  prefs->header_rows = sec->given.header_rows;
  prefs->header_location = sec->given.header_location;
  prefs->header_offset = sec->given.header_offset;
  prefs->rows_upwards = sec->given.upwards;
  return true;
}
void TABNOT_set_section_origin(GRIDS_tag_t section, const double origin[3]) {
  section_s *sec = lookup(tables().sections, section);
  if (sec == nullptr)
    return;
  // Journals the old origin before overwriting it, so an undo roll-back restores it. The origin
  // plays no part in the running offsets, so edits is not bumped.
  UNDO_save_bytes(sec->origin, sizeof sec->origin);
  std::copy(origin, origin + 3, sec->origin);
}

// The reference points into the current state and lasts until the next rebuild.
const std::vector<GRIDS_tag_t> &TABNOT_ask_rows(GRIDS_tag_t section) {
  const section_s *sec = lookup(tables().sections, section);
  return sec != nullptr ? sec->rows : NONE;
}
const std::vector<GRIDS_tag_t> &TABNOT_ask_cols(GRIDS_tag_t section) {
  const section_s *sec = lookup(tables().sections, section);
  return sec != nullptr ? sec->cols : NONE;
}
int TABNOT_ask_index(GRIDS_tag_t row_or_col) {
  state_s &t = tables();
  if (const row_s *r = lookup(t.rows, row_or_col))
    return r->index;
  if (const col_s *c = lookup(t.cols, row_or_col))
    return c->index;
  return -1;
}
double TABNOT_ask_row_height(GRIDS_tag_t row) {
  const row_s *r = lookup(tables().rows, row);
  return r != nullptr ? r->height : 0;
}
double TABNOT_ask_col_width(GRIDS_tag_t col) {
  const col_s *c = lookup(tables().cols, col);
  return c != nullptr ? c->width : 0;
}

namespace {
// The place of a shown row among its section's shown rows (-1 none).
int shown_place(const section_s &sec, GRIDS_tag_t row) {
  const int index = TABNOT_ask_index(row);
  // Shown rows keep the section's order, so their indexes are sorted.
  const auto it = std::lower_bound(sec.shown_rows.begin(), sec.shown_rows.end(), index,
                                   [](GRIDS_tag_t r, int i) { return TABNOT_ask_index(r) < i; });
  // The final tag check rejects a hidden row, whose search lands on the next shown row instead.
  return it != sec.shown_rows.end() && *it == row ? static_cast<int>(it - sec.shown_rows.begin()) : -1;
}
} // namespace

bool TABNOT_ask_row_extent(GRIDS_tag_t row, double *top_depth, double *bottom_depth) {
  const row_s *r = lookup(tables().rows, row);
  if (r == nullptr)
    return false;
  // Any known row's section exists, since build made both.
  const section_s &sec = *laid_out(r->section);
  const int place = shown_place(sec, row);
  double bottom = 0;
  if (place >= 0) {
    bottom = sec.row_bottoms[place];
  } else { // a hidden row sits, without room, under the shown row before it
    // A hidden or removed row takes the bottom of the nearest shown row above it, with top and
    // bottom equal; with none above, both are 0. Example with the offsets from laid_out: the
    // hidden second row gets 2 and 2.
    for (int i = r->index - 1; i >= 0 && place < 0; --i)
      if (const int p = shown_place(sec, sec.rows[i]); p >= 0) {
        bottom = sec.row_bottoms[p];
        break;
      }
  }
  *top_depth = place >= 0 ? bottom - r->height : bottom;
  *bottom_depth = bottom;
  return true;
}
bool TABNOT_ask_col_extent(GRIDS_tag_t col, double *left, double *right) {
  const col_s *c = lookup(tables().cols, col);
  if (c == nullptr)
    return false;
  // col_rights holds every column, so a column's index reads its right edge directly.
  const section_s &sec = *laid_out(c->section);
  *right = sec.col_rights[c->index];
  *left = *right - c->width;
  return true;
}
GRIDS_tag_t TABNOT_find_row_at_depth(GRIDS_tag_t section, double depth) {
  const section_s *sec = laid_out(section);
  if (sec == nullptr || sec->shown_rows.empty())
    return 0;
  // The match must be strictly deeper. With bottoms 2 and 5, depth 2 finds the second shown row,
  // depth 1.9 the first, and depth 7 the last.
  const auto it = std::upper_bound(sec->row_bottoms.begin(), sec->row_bottoms.end(), depth);
  return it == sec->row_bottoms.end() ? sec->shown_rows.back() : sec->shown_rows[it - sec->row_bottoms.begin()];
}
GRIDS_tag_t TABNOT_find_col_at(GRIDS_tag_t section, double x) {
  const section_s *sec = laid_out(section);
  if (sec == nullptr || sec->cols.empty())
    return 0;
  const auto it = std::upper_bound(sec->col_rights.begin(), sec->col_rights.end(), x);
  return it == sec->col_rights.end() ? sec->cols.back() : sec->cols[it - sec->col_rights.begin()];
}
namespace {
// 0 for a hidden or removed row, and past either end of the shown rows.
GRIDS_tag_t shown_neighbour(GRIDS_tag_t row, int step) {
  const row_s *r = lookup(tables().rows, row);
  if (r == nullptr)
    return 0;
  const section_s &sec = *laid_out(r->section);
  const int place = shown_place(sec, row);
  const int next = place + step;
  return place >= 0 && next >= 0 && next < static_cast<int>(sec.shown_rows.size()) ? sec.shown_rows[next] : 0;
}
// Columns are never hidden, so neighbours are plain index steps.
GRIDS_tag_t col_neighbour(GRIDS_tag_t col, int step) {
  const col_s *c = lookup(tables().cols, col);
  if (c == nullptr)
    return 0;
  const auto &cols = tables().sections.at(c->section).cols;
  const int next = c->index + step;
  return next >= 0 && next < static_cast<int>(cols.size()) ? cols[next] : 0;
}
} // namespace
GRIDS_tag_t TABNOT_ask_row_above(GRIDS_tag_t row) { return shown_neighbour(row, -1); }
GRIDS_tag_t TABNOT_ask_row_below(GRIDS_tag_t row) { return shown_neighbour(row, +1); }
GRIDS_tag_t TABNOT_ask_col_left(GRIDS_tag_t col) { return col_neighbour(col, -1); }
GRIDS_tag_t TABNOT_ask_col_right(GRIDS_tag_t col) { return col_neighbour(col, +1); }

// Stable sort by index; the section argument is not consulted. Rows of several sections interleave
// by index, and unknown tags, with index -1, come first. Columns sort the same way, which
// TABNOT_col_order_cols relies on.
void TABNOT_row_order_rows_in_section(GRIDS_tag_t, std::vector<GRIDS_tag_t> *rows) {
  std::stable_sort(rows->begin(), rows->end(),
                   [](GRIDS_tag_t a, GRIDS_tag_t b) { return TABNOT_ask_index(a) < TABNOT_ask_index(b); });
}
void TABNOT_col_order_cols(std::vector<GRIDS_tag_t> *cols) { TABNOT_row_order_rows_in_section(0, cols); }

double TABNOT_ask_row_reference(GRIDS_tag_t row) {
  double top = 0, bottom = 0;
  // An unknown row answers 0.
  TABNOT_ask_row_extent(row, &top, &bottom);
  return bottom;
}
void TABNOT_set_row_height(GRIDS_tag_t row, double height) {
  row_s *r = lookup(tables().rows, row);
  // Refuses negative and NaN heights; !(height >= 0) is true for NaN.
  if (r == nullptr || !(height >= 0))
    return;
  // Journal, then write, then bump edits so the running offsets are rebuilt on the next query.
  UNDO_save_bytes(&r->height, sizeof r->height);
  r->height = height;
  ++g.edits;
}
void TABNOT_set_col_width(GRIDS_tag_t col, double width) {
  col_s *c = lookup(tables().cols, col);
  if (c == nullptr || !(width >= 0))
    return;
  UNDO_save_bytes(&c->width, sizeof c->width);
  c->width = width;
  ++g.edits;
}

GRIDS_tag_t TABNOT_ask_cell_at_row_col(GRIDS_tag_t section, GRIDS_tag_t row, GRIDS_tag_t col) {
  state_s &t = tables();
  const row_s *r = lookup(t.rows, row);
  const col_s *c = lookup(t.cols, col);
  if (r == nullptr || c == nullptr || r->section != section || c->section != section)
    return 0;
  // Covered places of a merged cell answer their shadow cell, since r->cells holds every place.
  return r->cells[c->index];
}
GRIDS_tag_t TABNOT_ask_master_cell(GRIDS_tag_t cell) {
  const cell_s *c = lookup(tables().cells, cell);
  if (c == nullptr)
    return 0;
  return c->master != 0 ? c->master : cell;
}
bool TABNOT_ask_cell_row_col(GRIDS_tag_t cell, GRIDS_tag_t *row, GRIDS_tag_t *col) {
  const cell_s *c = lookup(tables().cells, cell);
  if (c == nullptr)
    return false;
  *row = c->row;
  *col = c->col;
  return true;
}
void TABNOT_ask_cell_span(GRIDS_tag_t cell, int *rows, int *cols) {
  // A shadow cell, or an unknown one, answers 1 and 1.
  const cell_s *c = lookup(tables().cells, cell);
  *rows = c != nullptr && c->master == 0 ? c->span_rows : 1;
  *cols = c != nullptr && c->master == 0 ? c->span_cols : 1;
}
bool TABNOT_is_merged(GRIDS_tag_t cell) {
  const cell_s *c = lookup(tables().cells, cell);
  // True for a master spanning more than one place and for each of its shadows.
  return c != nullptr && (c->master != 0 || c->span_rows > 1 || c->span_cols > 1);
}
bool TABNOT_is_a_private_ss(GRIDS_tag_t cell) {
  const cell_s *c = lookup(tables().cells, cell);
  return c != nullptr && c->sheet && c->private_sheet;
}
void TABNOT_clear_cell(GRIDS_tag_t cell) {
  if (cell_s *c = lookup(tables().cells, cell)) {
    // Only marks the cell; nothing is journaled.
    c->cleared = true;
    note("clear " + std::to_string(cell));
  }
}
bool TABNOT_is_cell_cleared(GRIDS_tag_t cell) {
  const cell_s *c = lookup(tables().cells, cell);
  return c != nullptr && c->cleared;
}
std::vector<int> TABNOT_ask_fit_methods(GRIDS_tag_t cell_or_col) {
  state_s &t = tables();
  if (const cell_s *c = lookup(t.cells, cell_or_col))
    return c->fit;
  if (const col_s *c = lookup(t.cols, cell_or_col))
    return c->fit;
  // Empty for a tag that is neither a cell nor a column.
  return {};
}
void TABNOT_set_fit_methods(GRIDS_tag_t cell_or_col, const std::vector<int> &methods) {
  state_s &t = tables();
  if (cell_s *c = lookup(t.cells, cell_or_col))
    c->fit = methods;
  else if (col_s *c = lookup(t.cols, cell_or_col))
    c->fit = methods;
}

bool PLIST_ask_row_info(GRIDS_tag_t row, PLIST_row_info_s *info) {
  const row_s *r = lookup(tables().rows, row);
  if (r == nullptr || info == nullptr)
    return false;
  *info = {r->given.hidden, r->given.flagged, r->given.parent, r->given.linked, r->given.component, r->given.layer};
  return true;
}
std::vector<GRIDS_tag_t> PLIST_ask_rows_referencing(GRIDS_tag_t component) {
  state_s &t = tables();
  const auto it = t.rows_of_component.find(component);
  // Keeps the build order of rows, leaving out removed rows and rows not of a parts list.
  std::vector<GRIDS_tag_t> rows;
  if (it != t.rows_of_component.end())
    for (GRIDS_tag_t r : it->second)
      if (!t.rows.at(r).removed && GRIDS_is_of_class(r, PLIST_row_c))
        rows.push_back(r);
  return rows;
}
GRIDS_tag_t PLIST_ask_default_plist() {
  // The first default table met in the map, whose order is unspecified; 0 when there is none.
  for (const auto &[tag, table] : tables().tables)
    if (table.is_default)
      return tag;
  return 0;
}
bool PLIST_should_ignore_layer0_plist() { return false; }
bool PLIST_remove_row(GRIDS_tag_t row) {
  row_s *r = lookup(tables().rows, row);
  if (r == nullptr || !GRIDS_is_of_class(row, PLIST_row_c) || r->removed)
    return false;
  // The row stays in its section's list and keeps its index. Bumping edits makes laid_out drop it
  // from the shown rows.
  r->removed = true;
  ++g.edits;
  note("remove-row " + std::to_string(row));
  return true;
}
bool PLIST_pdm_callbacks_active() { return false; }
// A nesting counter: each suspend is undone by one resume.
void PLIST_suspend_pdm_callbacks() { ++tables().pdm_suspended; }
void PLIST_resume_pdm_callbacks() { --tables().pdm_suspended; }

void TABNOT_update(GRIDS_tag_t table, int flags) { note("update " + std::to_string(table) + " " + hex(flags)); }
void TABNOT_display(GRIDS_tag_t table) { note("display " + std::to_string(table)); }
void TABNOT_log(GRIDS_tag_t table, int code) { note("log " + std::to_string(table) + " " + hex(code)); }
void TABNOT_log_for_edit_operation(GRIDS_tag_t object) {
  tables().edit_log.insert(object);
  note("edit-log " + std::to_string(object));
}
void TABNOT_log_for_delete(GRIDS_tag_t object) {
  tables().delete_log.insert(object);
  note("delete-log " + std::to_string(object));
}
// Erasing an object that is not logged does nothing.
void TABNOT_take_off_delete_log(GRIDS_tag_t object) { tables().delete_log.erase(object); }
bool TABNOT_is_logged_for_delete(GRIDS_tag_t object) { return tables().delete_log.count(object) != 0; }
// Leaves the delete log alone.
void TABNOT_unlog(GRIDS_tag_t object) {
  tables().update_log.erase(object);
  tables().edit_log.erase(object);
}
void TABNOT_log_for_update(GRIDS_tag_t object) {
  tables().update_log.insert(object);
  note("update-log " + std::to_string(object));
}
bool TABNOT_array_takes_section(GRIDS_tag_t row_or_col) {
  state_s &t = tables();
  const GRIDS_tag_t section = TABNOT_ask_section_of(row_or_col);
  const section_s *sec = lookup(t.sections, section);
  if (sec == nullptr)
    return false;
  // A tag in the rows map is tested against the section's rows, anything else against its columns.
  const auto &same_kind = t.rows.count(row_or_col) != 0 ? sec->rows : sec->cols;
  return std::all_of(same_kind.begin(), same_kind.end(), [&](GRIDS_tag_t other) {
    const row_s *r = lookup(t.rows, other);
    // True when every other one of the same kind is delete-logged or a removed row. A section
    // whose only row is this one answers true.
    return other == row_or_col || t.delete_log.count(other) != 0 || (r != nullptr && r->removed);
  });
}
void TABNOT_determine_section_position_update_status(GRIDS_tag_t table) {
  note("position-status " + std::to_string(table));
}
void TABNOT_update_section_position_full_update(GRIDS_tag_t table) {
  note("position-update " + std::to_string(table));
}
TABNOT_interactive_fn_t TABNOT_ask_interactive_fns() { return interactive; }
const std::vector<std::string> &GRIDS_ask_log() { return tables().log; }
void GRIDS_clear_log() { tables().log.clear(); }
