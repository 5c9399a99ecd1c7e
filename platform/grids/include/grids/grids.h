// The tables library: tabular notes, parts lists and gear tables of the
// model in place, each a table of sections that hold rows, columns and
// cells (see modeldoc/model/grid_words.h for the model-file lines). Rows
// run downwards from a section's origin and columns to the right, in the
// section's axes; their sizes are kept as running offsets, so the row or
// column at a position is found by binary search. Size edits are journaled
// for undo; updates, displays and the edit and delete logs are recorded
// for whoever wants to see them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using GRIDS_tag_t = std::uint32_t;

// ---- Classes ------------------------------------------------------------------------
enum GRIDS_class_t : int {
  GRIDS_NO_CLASS = 0,
  TABNOT_c,
  TABNOT_section_c,
  TABNOT_array_c, // a row or a column
  TABNOT_row_c,
  TABNOT_col_c,
  TABNOT_cell_c,
  TABNOT_shadow_cell_c, // the covered part of a merged cell
  TABNOT_ss_cell_c,     // a spreadsheet cell
  PLIST_c,
  PLIST_row_c,
  PLIST_col_c,
  PLIST_cell_c,
  TOL_FEAT_spline_gear_table_c,
  TOL_FEAT_spline_gear_row_c,
  TOL_FEAT_spline_gear_urow_c,
  TOL_FEAT_spline_gear_hrow_c,
  TOL_FEAT_spline_gear_col_c,
  TOL_FEAT_spline_gear_cell_c,
};
// The object's own class (GRIDS_NO_CLASS for anything not of a table).
GRIDS_class_t GRIDS_ask_class(GRIDS_tag_t object);
// Whether the object is of the class or of a class under it.
bool GRIDS_is_of_class(GRIDS_tag_t object, GRIDS_class_t owner_class);
// Whether a class is the class or lies under it.
bool GRIDS_class_is_under(GRIDS_class_t inner, GRIDS_class_t outer);

// ---- The module root: the section under work ---------------------------------------
struct TABNOT_root_s;
// Null when the model holds no table.
TABNOT_root_s *TABNOT_ask_module_root();
GRIDS_tag_t TABNOT_ask_current_section(const TABNOT_root_s *root);
void TABNOT_set_current_section(TABNOT_root_s *root, GRIDS_tag_t section);

// ---- Tables and sections --------------------------------------------------------------
GRIDS_tag_t TABNOT_ask_table_of_section(GRIDS_tag_t section);
std::vector<GRIDS_tag_t> TABNOT_ask_sections_of_table(GRIDS_tag_t table);
// The section of a row, column or cell (a section answers itself).
GRIDS_tag_t TABNOT_ask_section_of(GRIDS_tag_t object);
struct TABNOT_section_prefs_s {
  double origin[3];
  double matrix[9]; // rows: x axis, y axis, normal
  int header_rows;
  int header_location; // 1 to 4; 3 and 4 put the header at the bottom
  double header_offset;
  bool rows_upwards;
};
bool TABNOT_ask_section_prefs(GRIDS_tag_t section, TABNOT_section_prefs_s *prefs);
// Moves the section's origin (journaled).
void TABNOT_set_section_origin(GRIDS_tag_t section, const double origin[3]);

// ---- Rows and columns ------------------------------------------------------------------
// In order, first to last (hidden parts-list rows included).
const std::vector<GRIDS_tag_t> &TABNOT_ask_rows(GRIDS_tag_t section);
const std::vector<GRIDS_tag_t> &TABNOT_ask_cols(GRIDS_tag_t section);
int TABNOT_ask_index(GRIDS_tag_t row_or_col); // -1 for neither
double TABNOT_ask_row_height(GRIDS_tag_t row);
double TABNOT_ask_col_width(GRIDS_tag_t col);
// Where a row lies below the section's origin (a hidden row takes no
// room), and where a column lies right of it.
bool TABNOT_ask_row_extent(GRIDS_tag_t row, double *top_depth, double *bottom_depth);
bool TABNOT_ask_col_extent(GRIDS_tag_t col, double *left, double *right);
// The first shown row whose bottom lies deeper than `depth` (the last
// shown row when none does), and the first column whose right edge lies
// right of `x` (the last when none does); 0 for a section without any.
GRIDS_tag_t TABNOT_find_row_at_depth(GRIDS_tag_t section, double depth);
GRIDS_tag_t TABNOT_find_col_at(GRIDS_tag_t section, double x);
// The shown neighbours of a row (above, below) and a column (left, right); 0 none.
GRIDS_tag_t TABNOT_ask_row_above(GRIDS_tag_t row);
GRIDS_tag_t TABNOT_ask_row_below(GRIDS_tag_t row);
GRIDS_tag_t TABNOT_ask_col_left(GRIDS_tag_t col);
GRIDS_tag_t TABNOT_ask_col_right(GRIDS_tag_t col);
// Puts rows (columns) in their section's order.
void TABNOT_row_order_rows_in_section(GRIDS_tag_t section, std::vector<GRIDS_tag_t> *rows);
void TABNOT_col_order_cols(std::vector<GRIDS_tag_t> *cols);
// The row's reference line: where its bottom lies below the section's
// origin.
double TABNOT_ask_row_reference(GRIDS_tag_t row);
// Size edits, journaled in the undo journal.
void TABNOT_set_row_height(GRIDS_tag_t row, double height);
void TABNOT_set_col_width(GRIDS_tag_t col, double width);

// ---- Cells --------------------------------------------------------------------------------
// The cell at a row and column: a merged cell's covered places answer its
// shadow cells.
GRIDS_tag_t TABNOT_ask_cell_at_row_col(GRIDS_tag_t section, GRIDS_tag_t row, GRIDS_tag_t col);
// The master cell of a shadow cell (any other cell answers itself).
GRIDS_tag_t TABNOT_ask_master_cell(GRIDS_tag_t cell);
bool TABNOT_ask_cell_row_col(GRIDS_tag_t cell, GRIDS_tag_t *row, GRIDS_tag_t *col);
// How many rows and columns a master cell spans (1 and 1 when not merged).
void TABNOT_ask_cell_span(GRIDS_tag_t cell, int *rows, int *cols);
bool TABNOT_is_merged(GRIDS_tag_t cell);
bool TABNOT_is_a_private_ss(GRIDS_tag_t cell);
void TABNOT_clear_cell(GRIDS_tag_t cell);
bool TABNOT_is_cell_cleared(GRIDS_tag_t cell);
// The fit methods of a cell or of a column's preferences (6 auto-size row,
// 7 auto-size column), and storing them back.
std::vector<int> TABNOT_ask_fit_methods(GRIDS_tag_t cell_or_col);
void TABNOT_set_fit_methods(GRIDS_tag_t cell_or_col, const std::vector<int> &methods);

// ---- Parts lists -----------------------------------------------------------------------------
struct PLIST_row_info_s {
  bool hidden, flagged;
  GRIDS_tag_t parent, linked, component;
  int layer;
};
bool PLIST_ask_row_info(GRIDS_tag_t row, PLIST_row_info_s *info);
// The rows of parts lists that reference a component, in the order given.
std::vector<GRIDS_tag_t> PLIST_ask_rows_referencing(GRIDS_tag_t component);
// The part's default parts list (0 none) and whether layer-0 lists count
// as ordinary ones.
GRIDS_tag_t PLIST_ask_default_plist();
bool PLIST_should_ignore_layer0_plist();
// Takes a row out of its parts list; false for anything else.
bool PLIST_remove_row(GRIDS_tag_t row);
// The parts-list callbacks of the product-data-management integration.
bool PLIST_pdm_callbacks_active();
void PLIST_suspend_pdm_callbacks();
void PLIST_resume_pdm_callbacks();

// ---- Update, display and logs ----------------------------------------------------------------
inline constexpr int TABNOT_UPDATE_ROWS = 0x201;
inline constexpr int TABNOT_UPDATE_COLS = 0x204;
inline constexpr int TABNOT_LOG_EDIT = 2655;
inline constexpr int TABNOT_LOG_KEEP_TABLE = 0x10000;
void TABNOT_update(GRIDS_tag_t table, int flags);
void TABNOT_display(GRIDS_tag_t table);
void TABNOT_log(GRIDS_tag_t table, int code);
void TABNOT_log_for_edit_operation(GRIDS_tag_t object);
void TABNOT_log_for_delete(GRIDS_tag_t object);
void TABNOT_take_off_delete_log(GRIDS_tag_t object);
bool TABNOT_is_logged_for_delete(GRIDS_tag_t object);
void TABNOT_unlog(GRIDS_tag_t object);
void TABNOT_log_for_update(GRIDS_tag_t object);
// Whether deleting a row or column takes its whole section with it (every
// other one of its kind is gone or going).
bool TABNOT_array_takes_section(GRIDS_tag_t row_or_col);
void TABNOT_determine_section_position_update_status(GRIDS_tag_t table);
void TABNOT_update_section_position_full_update(GRIDS_tag_t table);
// The application's interactive callback of the tables library.
using TABNOT_interactive_fn_t = void (*)(int on);
TABNOT_interactive_fn_t TABNOT_ask_interactive_fns();
// What the library did, one line each ("update 500 0x201", "display 500",
// "log 500 2655", "delete-log 301", ...), oldest first; cleared with the
// model and by the clear call.
const std::vector<std::string> &GRIDS_ask_log();
void GRIDS_clear_log();
