// The table lines of a model file: tables, their sections, columns, rows
// and cells, checked so that a table the tables library builds from them
// is whole (every reference names what it says, sizes are finite and not
// negative, merged cells stay inside their section and overlap no other).
#include "grid_words_internal.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>

#include "reader_words.h"

namespace gridwords {
namespace {

// The keywords is_statement accepts; read sends every keyword other than the first four to
// read_cell.
constexpr std::string_view STATEMENTS[] = {"table", "section", "column", "row", "cell"};
// The object type check requires of a section's tag.
constexpr int TABULAR_NOTE_TYPE = 165;
// Rows and columns one section may hold, fit methods one list may hold.
constexpr std::size_t MOST_PER_SECTION = 100000;
// A "fit=" list may hold at most this many methods.
constexpr std::size_t MOST_FIT_METHODS = 16;
// The largest width, height or header offset size_word accepts.
constexpr double LARGEST_SIZE = 1e9;
// How far the squared lengths and the dot product of a section's axes may stray from 1 and 0.
constexpr double AXIS_TOLERANCE = 1e-6;

// "key=value" split; false without '='.
bool key_value(std::string_view word, std::string_view *key, std::string_view *value) {
  // On false, key and value are left as they were. In read_table they start empty, so the "kind"
  // comparisons after a failed split all fail.
  const auto eq = word.find('=');
  if (eq == std::string_view::npos)
    return false;
  *key = word.substr(0, eq);
  *value = word.substr(eq + 1);
  return true;
}

// Always returns at least one part. For example, "a,,b" gives three parts with an empty middle,
// and "" gives one empty part.
std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    const auto comma = text.find(',', from);
    // When no comma is left, comma - from covers the rest of the text.
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string_view::npos)
      return parts;
    from = comma + 1;
  }
}

// Needs exactly count comma-separated coordinates. For example, "1,2,3" fills three values, but
// "1,2" or "1,2,3,4" fails.
bool numbers(std::string_view text, double *out, std::size_t count) {
  const auto parts = split_commas(text);
  if (parts.size() != count)
    return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!model_words::coordinate(parts[i], &out[i]))
      return false;
  return true;
}

// A size: finite, not negative, of a size a drawing holds.
bool size_word(std::string_view text, double *out) {
  return model_words::exact_number(text, out) && std::isfinite(*out) && *out >= 0 && *out <= LARGEST_SIZE;
}

// lo and hi are both allowed.
bool small_int(std::string_view text, int lo, int hi, int *out) {
  return model_words::exact_number(text, out) && *out >= lo && *out <= hi;
}

// Clears out first, so a later "fit=" word replaces an earlier one. Each method must be in
// 0..1000.
bool fit_list(std::string_view text, std::vector<int> *out) {
  const auto parts = split_commas(text);
  if (parts.size() > MOST_FIT_METHODS)
    return false;
  out->clear();
  for (std::string_view part : parts) {
    int method = 0;
    if (!small_int(part, 0, 1000, &method))
      return false;
    out->push_back(method);
  }
  return true;
}

std::string bad(std::string_view word) { return "bad word \"" + std::string(word) + "\""; }

// Reads "default" and "kind=note|parts|gear"; when kind is given twice, the last one wins.
std::string read_table(store_s &store, const std::vector<std::string_view> &w, table_s t) {
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string_view key, value;
    if (w[i] == "default")
      t.is_default = true;
    else if (key_value(w[i], &key, &value) && key == "kind" && value == "note")
      t.kind = table_kind_e::note;
    else if (key == "kind" && value == "parts")
      t.kind = table_kind_e::parts;
    else if (key == "kind" && value == "gear")
      t.kind = table_kind_e::gear;
    else
      return bad(w[i]);
  }
  // Tested after every word, so the words may come in any order. For example, "table 7 default
  // kind=parts" is accepted and "table 7 default" is not.
  if (t.is_default && t.kind != table_kind_e::parts)
    return "only a parts list is the default one";
  store.tables.push_back(t);
  return {};
}

// table= and origin= are required. The axes are tested whether or not "axes=" was given, so the
// section_s defaults must also pass.
std::string read_section(store_s &store, const std::vector<std::string_view> &w, section_s s) {
  bool origin = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string_view key, value;
    if (w[i] == "upwards") {
      s.upwards = true;
      continue;
    }
    if (!key_value(w[i], &key, &value))
      return bad(w[i]);
    if (key == "table" && model_words::tag_word(value, &s.table))
      continue;
    if (key == "origin" && numbers(value, s.origin, 3)) {
      origin = true;
      continue;
    }
    if (key == "axes" && numbers(value, s.axes, 6))
      continue;
    // The header row count is compared with the section's actual rows in check.
    if (key == "header" && small_int(value, 0, static_cast<int>(MOST_PER_SECTION), &s.header_rows))
      continue;
    if (key == "location" && small_int(value, 1, 4, &s.header_location))
      continue;
    if (key == "offset" && size_word(value, &s.header_offset))
      continue;
    return bad(w[i]);
  }
  if (s.table == 0 || !origin)
    return "a section needs table=<tag> and origin=x,y,z";
  // x and y are the two axis vectors. Each must have a squared length within AXIS_TOLERANCE of 1,
  // and their dot product must be within it of 0. For example, axes=1,0,0,0,1,0 passes, while
  // 1,0,0,1,1,0 fails with a dot product of 1.
  const double x[3] = {s.axes[0], s.axes[1], s.axes[2]}, y[3] = {s.axes[3], s.axes[4], s.axes[5]};
  const double xx = x[0] * x[0] + x[1] * x[1] + x[2] * x[2], yy = y[0] * y[0] + y[1] * y[1] + y[2] * y[2];
  const double xy = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  if (std::fabs(xx - 1) > AXIS_TOLERANCE || std::fabs(yy - 1) > AXIS_TOLERANCE || std::fabs(xy) > AXIS_TOLERANCE)
    return "a section's axes must be two square unit vectors";
  store.sections.push_back(s);
  return {};
}

// section= and width= are required; a width of 0 is allowed.
std::string read_column(store_s &store, const std::vector<std::string_view> &w, column_s c) {
  bool width = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string_view key, value;
    if (!key_value(w[i], &key, &value))
      return bad(w[i]);
    if (key == "section" && model_words::tag_word(value, &c.section))
      continue;
    if (key == "width" && size_word(value, &c.width)) {
      width = true;
      continue;
    }
    if (key == "fit" && fit_list(value, &c.fit_methods))
      continue;
    return bad(w[i]);
  }
  if (c.section == 0 || !width)
    return "a column needs section=<tag> and width=<size>";
  store.columns.push_back(c);
  return {};
}

std::string read_row(store_s &store, const std::vector<std::string_view> &w, row_s r) {
  bool height = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string_view key, value;
    if (w[i] == "hidden" || w[i] == "flagged") {
      (w[i] == "hidden" ? r.hidden : r.flagged) = true;
      continue;
    }
    if (!key_value(w[i], &key, &value))
      return bad(w[i]);
    if (key == "section" && model_words::tag_word(value, &r.section))
      continue;
    if (key == "cells" && model_words::tag_word(value, &r.first_cell))
      continue;
    if (key == "height" && size_word(value, &r.height)) {
      height = true;
      continue;
    }
    // parent and linked must name other rows and component an existing object; check verifies
    // these once every row has been read.
    if ((key == "parent" && model_words::tag_word(value, &r.parent)) ||
        (key == "linked" && model_words::tag_word(value, &r.linked)) ||
        (key == "component" && model_words::tag_word(value, &r.component)) ||
        (key == "layer" && small_int(value, 0, 256, &r.layer)))
      continue;
    if (key == "kind" && (value == "user" || value == "header")) {
      r.kind = value == "user" ? row_kind_e::user : row_kind_e::header;
      continue;
    }
    return bad(w[i]);
  }
  // cells= gives the tag of the row's first cell. check gives the row one consecutive tag per
  // column of its section, starting there.
  if (r.section == 0 || !height || r.first_cell == 0)
    return "a row needs section=<tag>, height=<size> and cells=<first cell tag>";
  store.rows.push_back(r);
  return {};
}

std::string read_cell(store_s &store, const std::vector<std::string_view> &w, cell_s c) {
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string_view key, value;
    if (w[i] == "sheet" || w[i] == "private") {
      (w[i] == "sheet" ? c.sheet : c.private_sheet) = true;
      continue;
    }
    if (!key_value(w[i], &key, &value))
      return bad(w[i]);
    if (key == "fit" && fit_list(value, &c.fit_methods))
      continue;
    // A span is rows,columns, each 1..MOST_PER_SECTION. A malformed span falls through to bad.
    if (key == "span") {
      const auto parts = split_commas(value);
      const int most = static_cast<int>(MOST_PER_SECTION);
      if (parts.size() == 2 && small_int(parts[0], 1, most, &c.span_rows) &&
          small_int(parts[1], 1, most, &c.span_cols))
        continue;
    }
    return bad(w[i]);
  }
  // A private cell must also be marked "sheet".
  if (c.private_sheet && !c.sheet)
    return "only a spreadsheet cell is private";
  store.cells.push_back(c);
  return {};
}

std::string at(int line, const std::string &why) { return model_words::at_line(line, why); }

} // namespace

bool is_statement(std::string_view keyword) {
  return std::find(std::begin(STATEMENTS), std::end(STATEMENTS), keyword) != std::end(STATEMENTS);
}

std::string read(store_s &store, const std::vector<std::string_view> &w, int line) {
  tag_t tag = 0;
  if (w.size() < 2 || !model_words::tag_word(w[1], &tag))
    return "\"" + std::string(w[0]) + "\" needs a tag above 0";
  // Stamps the line and tag onto whichever record type is built, so each reader starts from a
  // filled record.
  auto made = [&](auto record) {
    record.line = line;
    record.tag = tag;
    return record;
  };
  if (w[0] == "table")
    return read_table(store, w, made(table_s{}));
  if (w[0] == "section")
    return read_section(store, w, made(section_s{}));
  if (w[0] == "column")
    return read_column(store, w, made(column_s{}));
  if (w[0] == "row")
    return read_row(store, w, made(row_s{}));
  return read_cell(store, w, made(cell_s{}));
}

// Checks in order: tables, sections, columns, rows, the cell tags derived from rows, row
// references, merged cells, then header counts. Each stage relies on maps built by the ones before
// it, and the first failure is returned.
std::string check(store_s &store, const std::function<int(tag_t)> &type_of) {
  // Every tag of the table lines names one thing.
  std::unordered_map<tag_t, int> given; // tag -> line
  // Makes a tag usable by only one table line in the whole file.
  auto claim = [&](tag_t tag, int line) -> std::string {
    if (!given.emplace(tag, line).second)
      return at(line, "tag " + std::to_string(tag) + " is given twice");
    return {};
  };
  std::unordered_map<tag_t, const table_s *> tables;
  int defaults = 0;
  for (const table_s &t : store.tables) {
    if (std::string why = claim(t.tag, t.line); !why.empty())
      return why;
    // A table's tag must not already be a model object.
    if (type_of(t.tag) != -1)
      return at(t.line, "tag " + std::to_string(t.tag) + " is given twice");
    tables[t.tag] = &t;
    if (t.is_default && ++defaults > 1)
      return at(t.line, "only one parts list is the default one");
  }
  std::unordered_map<tag_t, int> columns_of, rows_of;
  for (const section_s &s : store.sections) {
    if (std::string why = claim(s.tag, s.line); !why.empty())
      return why;
    if (type_of(s.tag) != TABULAR_NOTE_TYPE)
      return at(s.line, "section " + std::to_string(s.tag) + " is no tabular note (an object of type 165)");
    if (tables.count(s.table) == 0)
      return at(s.line, "no table " + std::to_string(s.table));
    // Zeroed counters also serve as the list of known sections for the column and row checks
    // below.
    columns_of[s.tag] = 0;
    rows_of[s.tag] = 0;
  }
  // A column, row or cell must have a tag new to both the file and the model.
  auto own = [&](tag_t tag, int line) -> std::string {
    if (std::string why = claim(tag, line); !why.empty())
      return why;
    if (type_of(tag) != -1)
      return at(line, "tag " + std::to_string(tag) + " is given twice");
    return {};
  };
  for (const column_s &c : store.columns) {
    if (std::string why = own(c.tag, c.line); !why.empty())
      return why;
    const auto section = columns_of.find(c.section);
    if (section == columns_of.end())
      return at(c.line, "no section " + std::to_string(c.section));
    // Counts the section's columns in file order and refuses the one that passes the cap.
    if (static_cast<std::size_t>(++section->second) > MOST_PER_SECTION)
      return at(c.line, "too many columns");
  }
  std::unordered_map<tag_t, const row_s *> rows;
  for (const row_s &r : store.rows) {
    if (std::string why = own(r.tag, r.line); !why.empty())
      return why;
    const auto section = rows_of.find(r.section);
    if (section == rows_of.end())
      return at(r.line, "no section " + std::to_string(r.section));
    if (static_cast<std::size_t>(++section->second) > MOST_PER_SECTION)
      return at(r.line, "too many rows");
    rows[r.tag] = &r;
  }
  // The cells of each row: one tag per column of its section.
  std::unordered_map<tag_t, std::pair<tag_t, int>> cell_place; // cell -> (row, column index)
  for (const row_s &r : store.rows) {
    // The section was checked above, so this lookup finds its column count; a section with no
    // columns gives its rows no cells.
    const int count = columns_of[r.section];
    // Refuses a row whose first_cell plus column count would pass UINT32_MAX, so the additions
    // below do not wrap.
    if (count > 0 && r.first_cell > UINT32_MAX - static_cast<tag_t>(count))
      return at(r.line, "the row's cell tags run past the largest tag");
    for (int i = 0; i < count; ++i) {
      // For example, first_cell 100 in a section of 3 columns claims cells 100, 101 and 102.
      // Another row whose range reaches those tags is refused as given twice.
      const tag_t cell = r.first_cell + static_cast<tag_t>(i);
      if (std::string why = own(cell, r.line); !why.empty())
        return why;
      cell_place[cell] = {r.tag, i};
    }
  }
  for (const row_s &r : store.rows) {
    // parent and linked are optional (0 for none); when given, each must be a different row of the
    // file.
    for (tag_t other : {r.parent, r.linked}) {
      if (other == 0)
        continue;
      const auto it = rows.find(other);
      if (it == rows.end() || other == r.tag)
        return at(r.line, "no other row " + std::to_string(other));
    }
    if (r.component != 0 && type_of(r.component) == -1)
      return at(r.line, "no object " + std::to_string(r.component));
  }
  // Merged cells: inside their section, overlapping no other merge.
  std::unordered_map<tag_t, int> row_index;
  std::map<tag_t, int> row_count_of;
  // Numbers each row by its position within its section in file order; row_count_of ends as each
  // section's row total.
  for (const row_s &r : store.rows)
    row_index[r.tag] = row_count_of[r.section]++;
  std::set<std::pair<tag_t, std::pair<int, int>>> covered; // (section, (row, column))
  std::set<tag_t> described;
  for (const cell_s &c : store.cells) {
    const auto place = cell_place.find(c.tag);
    if (place == cell_place.end())
      return at(c.line, "no cell " + std::to_string(c.tag));
    if (!described.insert(c.tag).second)
      return at(c.line, "cell " + std::to_string(c.tag) + " is given twice");
    // Unmerged cells are not recorded in covered, so only merged cells are tested against each
    // other.
    if (c.span_rows == 1 && c.span_cols == 1)
      continue;
    const row_s &row = *rows.at(place->second.first);
    const int r0 = row_index[row.tag], c0 = place->second.second;
    // For example, in a section of 4 rows and 3 columns, a cell at row 2, column 1 may span 2x2
    // (2+2=4, 1+2=3), but spanning 3 rows (2+3=5) is refused.
    if (r0 + c.span_rows > row_count_of[row.section] || c0 + c.span_cols > columns_of[row.section])
      return at(c.line, "cell " + std::to_string(c.tag) + " is merged past its section");
    // Multiplies in long long so the product cannot overflow int, and caps it before the loop
    // below puts every covered cell into the set.
    if (static_cast<long long>(c.span_rows) * c.span_cols > static_cast<long long>(MOST_PER_SECTION))
      return at(c.line, "cell " + std::to_string(c.tag) + " merges too many cells");
    for (int i = 0; i < c.span_rows; ++i)
      for (int j = 0; j < c.span_cols; ++j)
        if (!covered.insert({row.section, {r0 + i, c0 + j}}).second)
          return at(c.line, "cell " + std::to_string(c.tag) + " overlaps another merged cell");
  }
  // A section cannot declare more header rows than it has rows.
  for (const section_s &s : store.sections)
    if (s.header_rows > rows_of[s.tag])
      return at(s.line, "section " + std::to_string(s.tag) + " has fewer rows than header rows");
  // A counter shared by every call; each check that succeeds gives the store the next number,
  // starting from 1.
  static unsigned generations = 0;
  store.generation = ++generations;
  return {};
}

} // namespace gridwords
