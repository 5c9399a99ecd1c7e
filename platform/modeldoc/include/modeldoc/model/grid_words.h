// The tables a model file gives (tabular notes, parts lists and gear
// tables) as the reader found them: plain records that the tables library
// builds its tables from. Lines:
//   table <tag> kind=note|parts|gear [default]
//   section <tag> table=<tag> origin=x,y,z [axes=x1,x2,x3,y1,y2,y3]
//           [header=<rows>] [location=1..4] [offset=<d>] [upwards]
//   column <tag> section=<tag> width=<w> [fit=<m>,...]
//   row <tag> section=<tag> height=<h> cells=<first cell tag> [hidden]
//       [flagged] [parent=<row>] [linked=<row>] [component=<tag>]
//       [layer=<n>] [kind=user|header]
//   cell <tag> [span=<rows>,<cols>] [fit=<m>,...] [sheet] [private]
// A section is an object of type 165 of the model; rows and columns run
// in the order given; a row's cells take the tags from its first cell tag
// on, one per column of its section.
#pragma once
#include <cstdint>
#include <vector>

namespace gridwords {

using tag_t = std::uint32_t;

enum class table_kind_e { note, parts, gear };
enum class row_kind_e { plain, user, header };

struct table_s {
  int line = 0; // the model-file line that gave it
  tag_t tag = 0;
  table_kind_e kind = table_kind_e::note;
  bool is_default = false; // the part's default parts list
};
struct section_s {
  int line = 0; // the model-file line that gave it
  tag_t tag = 0, table = 0;
  double origin[3] = {0, 0, 0};
  double axes[6] = {1, 0, 0, 0, 1, 0}; // x axis, then y axis
  int header_rows = 0;
  int header_location = 1; // 1 top, 2 top (columns from the right), 3 bottom, 4 bottom (from the right)
  double header_offset = 0;
  bool upwards = false; // a parts list whose rows run upwards
};
struct column_s {
  int line = 0; // the model-file line that gave it
  tag_t tag = 0, section = 0;
  double width = 0;
  std::vector<int> fit_methods;
};
struct row_s {
  int line = 0; // the model-file line that gave it
  tag_t tag = 0, section = 0, first_cell = 0;
  double height = 0;
  bool hidden = false, flagged = false;
  tag_t parent = 0, linked = 0, component = 0;
  int layer = 1;
  row_kind_e kind = row_kind_e::plain;
};
struct cell_s {
  int line = 0; // the model-file line that gave it
  tag_t tag = 0;
  int span_rows = 1, span_cols = 1;
  std::vector<int> fit_methods;
  bool sheet = false, private_sheet = false;
};
struct store_s {
  std::vector<table_s> tables;
  std::vector<section_s> sections;
  std::vector<column_s> columns;
  std::vector<row_s> rows;
  std::vector<cell_s> cells;
  unsigned generation = 0; // a new number at every load
};

// The tables of the model in place.
const store_s &current();

} // namespace gridwords
