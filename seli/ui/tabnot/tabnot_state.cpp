// Tabular-note element selection: the module's state, its life cycle, the
// queries over the selected list, adding and removing elements, and the
// conversions between element kinds that the application's menu commands
// ask for.
#include "tabnot_internal.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "kvui/base/session_state.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>

namespace tabnot {
namespace {

// The one module state; the session registration resets it to defaults and supplies its digest.
state_s s;
const kvui::session_registration reg{"tabular-note selection", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// The selected-list entry of an element, typed as the selection filter
// sees it.
SEL_selected_object_s entry_of(tag_t object, int view) {
  // Rows are 165/2, columns 165/3, cells 218/2, and any other object 165 with subtype 0.
  int type = TABULAR_NOTE_TYPE, subtype = 0;
  if (GRIDS_is_of_class(object, TABNOT_row_c))
    subtype = ROW_SUBTYPE;
  else if (GRIDS_is_of_class(object, TABNOT_col_c))
    subtype = COLUMN_SUBTYPE;
  else if (GRIDS_is_of_class(object, TABNOT_cell_c))
    type = CELL_TYPE, subtype = CELL_SUBTYPE;
  SEL_selected_object_s entry{};
  SEL_initialize_selected_object(&entry, object, type, subtype);
  // The view is stored narrowed to 16 bits.
  entry.view = static_cast<std::int16_t>(view);
  return entry;
}

// Any object the grids library gives a class to counts, so sections and tables are also removed by
// remove_all_elements.
bool is_table_object(tag_t object) { return GRIDS_ask_class(object) != GRIDS_NO_CLASS; }

} // namespace

state_s &state() { return s; }

KVUI_selection_s *context() {
  // While a gesture is being handled, its context wins over the current and persistent ones.
  if (s.gesture_context != nullptr)
    return s.gesture_context;
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  return current != nullptr ? current : SEL_ask_persistent_context();
}
TABNOT_root_s *root() { return TABNOT_ask_module_root(); }
tag_t current_section() { return TABNOT_ask_current_section(root()); }
void set_current_section(tag_t section) { TABNOT_set_current_section(root(), section); }

// The pick length lives in the numerics library's common record; a
// record without a usable one picks nothing.
double pick_length() {
  // A non-finite or non-positive length gives 0.
  const double u = ACOM_ask_record()->tabnote_pick_length;
  return std::isfinite(u) && u > 0 ? u : 0;
}
double view_scale() {
  const int view = work_view();
  // A view number of 0 or less, or a non-finite or non-positive scale, gives 0.
  const double scale = view > 0 ? DSS_VIEW_ask_scale(static_cast<std::uint32_t>(view)) : 0;
  return std::isfinite(scale) && scale > 0 ? scale : 0;
}
int work_view() { return DSS_VIEW_ask_work_view(); }

// Projects the offset from the origin onto matrix rows 0–2 (x) and 3–5 (y), dropping the third
// axis: origin (1,2,0), identity axes, model (4,6,0) gives x 3, y 4.
void to_section(tag_t section, const double model[3], double *x, double *y) {
  TABNOT_section_prefs_s p{};
  TABNOT_ask_section_prefs(section, &p);
  const double d[3] = {model[0] - p.origin[0], model[1] - p.origin[1], model[2] - p.origin[2]};
  *x = d[0] * p.matrix[0] + d[1] * p.matrix[1] + d[2] * p.matrix[2];
  *y = d[0] * p.matrix[3] + d[1] * p.matrix[4] + d[2] * p.matrix[5];
}
void to_model(tag_t section, double x, double y, double model[3]) {
  TABNOT_section_prefs_s p{};
  TABNOT_ask_section_prefs(section, &p);
  // Inverts to_section for points in the section plane when the two axes are unit length and
  // perpendicular.
  for (int i = 0; i < 3; ++i)
    model[i] = p.origin[i] + x * p.matrix[i] + y * p.matrix[3 + i];
}

// Shadow cells count as their master cell, and sections count as their table when the class asked
// for is under TABNOT_c. Duplicates are dropped, keeping first-seen order. GRIDS_NO_CLASS accepts
// every non-null object.
std::vector<tag_t> selected_of_class(KVUI_selection_s *ctx, GRIDS_class_t owner_class) {
  std::vector<tag_t> found;
  if (ctx == nullptr)
    return found;
  std::unordered_set<tag_t> seen;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&ctx->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&ctx->selected_list, &cursor)) {
    tag_t object = cursor->eid;
    if (GRIDS_is_of_class(object, TABNOT_shadow_cell_c))
      object = TABNOT_ask_master_cell(object);
    if (owner_class != GRIDS_NO_CLASS && GRIDS_class_is_under(owner_class, TABNOT_c) &&
        GRIDS_ask_class(object) == TABNOT_section_c)
      object = TABNOT_ask_table_of_section(object);
    if (object == NULL_TAG || (owner_class != GRIDS_NO_CLASS && !GRIDS_is_of_class(object, owner_class)))
      continue;
    if (seen.insert(object).second)
      found.push_back(object);
  }
  return found;
}

// Returns false for no context, a null object or an object already in the list; true once added.
bool add_element(tag_t object) {
  KVUI_selection_s *ctx = context();
  if (ctx == nullptr || object == NULL_TAG)
    return false;
  SEL_selected_object_s *already = nullptr;
  if (SEL_find_in_list(&ctx->selected_list, object, &already))
    return false;
  // The view comes from the context when it has one above 0, otherwise from the work view.
  SEL_selected_object_s entry = entry_of(object, ctx->view > 0 ? ctx->view : work_view());
  // The adding flag is raised only during the add and cleared even when the add throws.
  s.adding = true;
  try {
    if (ctx == SEL_ask_persistent_context())
      SEL_PSCM_add_obj_to_psl(&entry, 2);
    else
      SEL_add_to_list(&ctx->selected_list, &entry);
  } catch (...) {
    s.adding = false;
    throw;
  }
  s.adding = false;
  return true;
}

void remove_all_elements(KVUI_selection_s *ctx) {
  if (ctx == nullptr)
    return;
  // Entries are gathered first and removed in one call after the walk, so the list is not changed
  // while it is walked.
  std::vector<tag_t> gone;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&ctx->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&ctx->selected_list, &cursor))
    if (is_table_object(cursor->eid))
      gone.push_back(cursor->eid);
  if (!gone.empty())
    SEL_find_and_remove_objects_from_list(&ctx->selected_list, static_cast<int>(gone.size()), gone.data());
}

void select_elements(const std::vector<tag_t> &elements) {
  for (tag_t element : elements)
    add_element(element);
}

} // namespace tabnot

using namespace tabnot;

int SEL_tabnot_register_client(const PSCM_registration_s *registration) {
  // The client is registered once; a negative result is not cached, so later calls try again.
  if (s.client < 0)
    s.client = PSCM_client_register(registration);
  return s.client;
}

void SEL_tabnot_initialize(KVUI_selection_s *, tag_t section, UI_TABNOT_element_type_t type,
                           SEL_tabnot_cb_t callback, void *data) {
  // A NONE type leaves the state untouched.
  if (type == UI_TABNOT_NONE)
    return;
  set_current_section(section);
  s.element_type = type;
  // The anchor is cleared so the first pick starts a new range.
  s.anchor = NULL_TAG;
  s.callback = callback;
  s.callback_data = data;
  SEL_tabnot_do_highlight(context());
  s.started = true;
}

void SEL_tabnot_cleanup() {
  // The callback is cleared before ending element selection, then the section, level, type and
  // anchor are reset.
  s.callback = nullptr;
  s.callback_data = nullptr;
  s.started = false;
  end_element_selection(context());
  set_current_section(NULL_TAG);
  s.level = 0;
  s.element_type = UI_TABNOT_NONE;
  s.anchor = NULL_TAG;
}
void SEL_tabnot_terminate() { SEL_tabnot_cleanup(); }
bool SEL_tabnot_is_tabnot_select() { return s.level != 0; }
UI_TABNOT_element_type_t SEL_tabnot_ask_type() { return s.element_type; }

std::vector<tag_t> SEL_tabnot_ask_objects_of_sel(int owner_class, KVUI_selection_s *ctx) {
  return selected_of_class(ctx != nullptr ? ctx : context(), static_cast<GRIDS_class_t>(owner_class));
}
std::vector<tag_t> SEL_tabnot_ask_objects(int owner_class) {
  return selected_of_class(context(), static_cast<GRIDS_class_t>(owner_class));
}
tag_t SEL_tabnot_ask_section() {
  // The first section in list order, or none.
  const auto sections = selected_of_class(context(), TABNOT_section_c);
  return sections.empty() ? NULL_TAG : sections.front();
}
tag_t SEL_tabnot_ask_table() { return TABNOT_ask_table_of_section(SEL_tabnot_ask_section()); }

std::vector<tag_t> SEL_tabnot_acquire_objects(const char *cue, const char *title, int owner_class) {
  const auto cls = static_cast<GRIDS_class_t>(owner_class);
  // Objects of the class already selected are returned without prompting.
  if (auto found = selected_of_class(context(), cls); !found.empty())
    return found;
  SEL_filter_s filter{};
  SEL_clear_filter(&filter);
  // Table, section and array classes enable type 165 in the filter; cell classes enable type 218.
  if (GRIDS_class_is_under(cls, TABNOT_c) || cls == TABNOT_section_c || GRIDS_class_is_under(cls, TABNOT_array_c)) {
    const int types[] = {TABULAR_NOTE_TYPE};
    SEL_enable_rm_types(&filter, 1, types);
  }
  if (GRIDS_class_is_under(cls, TABNOT_cell_c)) {
    const int types[] = {CELL_TYPE};
    SEL_enable_rm_types(&filter, 1, types);
  }
  SEL_filter_s *filters[2] = {&filter, nullptr};
  SEL_list_s picked{};
  SEL_initialize_selection_list(&picked);
  std::vector<tag_t> found;
  // Picked objects are read only when the call returns 3; the picked list is freed in every case.
  if (SEL_select_by_class(cue, title, 0, filters, &picked) == 3) {
    std::unordered_set<tag_t> seen;
    SEL_selected_object_s *cursor = nullptr;
    for (bool more = SEL_find_head_of_list(&picked, &cursor); more && cursor != nullptr;
         more = SEL_find_next_in_list(&picked, &cursor)) {
      tag_t object = cursor->eid;
      if (GRIDS_ask_class(object) == TABNOT_section_c && !GRIDS_is_of_class(object, cls))
        object = TABNOT_ask_table_of_section(object);
      if (GRIDS_is_of_class(object, cls) && seen.insert(object).second)
        found.push_back(object);
    }
  }
  SEL_free_list(&picked, true);
  return found;
}

void SEL_tabnot_add(tag_t object) {
  if (GRIDS_is_of_class(object, TABNOT_cell_c)) {
    // A cell is replaced by its master cell before it is added.
    object = TABNOT_ask_master_cell(object);
    s.element_type = UI_TABNOT_CELL;
  } else if (GRIDS_is_of_class(object, TABNOT_row_c)) {
    s.element_type = UI_TABNOT_ROW;
  } else if (GRIDS_is_of_class(object, TABNOT_col_c)) {
    // A column picked during a column-line drag leaves the element type as it was.
    if (s.drag_line != UI_TABNOT_COL_GRID_LINE)
      s.element_type = UI_TABNOT_COL;
  }
  // Arrays and cells move to level 2; a section added here leaves the level unchanged.
  if (GRIDS_is_of_class(object, TABNOT_array_c) || GRIDS_is_of_class(object, TABNOT_cell_c))
    s.level = 2;
  add_element(object);
}

void SEL_tabnot_remove(tag_t object) {
  if (KVUI_selection_s *ctx = context())
    SEL_find_and_remove_from_list(&ctx->selected_list, object);
}

void SEL_tabnot_reset(bool keep_none) {
  // Every table object is removed first; the current section is re-added as the sole selection
  // only when keep_none is false.
  remove_all_elements(context());
  const tag_t section = current_section();
  if (section != NULL_TAG && !keep_none) {
    add_element(section);
    s.element_type = UI_TABNOT_SECTION;
  } else {
    s.element_type = UI_TABNOT_NONE;
  }
  set_current_section(section);
}

// ---- Conversions ----
namespace {

// Replaces the selection by elements and shows the range they make.
void convert_to(UI_TABNOT_element_type_t type, const std::vector<tag_t> &elements) {
  // Range feedback runs from the first element to the last in the order given, so callers pass
  // ordered lists.
  erase_feedback();
  remove_all_elements(context());
  select_elements(elements);
  s.element_type = type;
  s.level = 2;
  if (!elements.empty())
    element_feedback(type, elements.front(), elements.back(), SELECTION_COLOUR);
}

// Master cells across the row, each merged cell once.
std::vector<tag_t> cells_of_row(tag_t row) {
  const tag_t section = TABNOT_ask_section_of(row);
  std::vector<tag_t> cells;
  std::unordered_set<tag_t> seen;
  for (tag_t col : TABNOT_ask_cols(section))
    if (const tag_t cell = TABNOT_ask_master_cell(TABNOT_ask_cell_at_row_col(section, row, col));
        cell != NULL_TAG && seen.insert(cell).second)
      cells.push_back(cell);
  return cells;
}

std::vector<tag_t> rows_in_order(tag_t section) {
  std::vector<tag_t> rows = TABNOT_ask_rows(section);
  TABNOT_section_prefs_s prefs{};
  // Rows are reversed only for a parts list whose prefs are read and say rows go upwards.
  if (TABNOT_ask_section_prefs(section, &prefs) && prefs.rows_upwards &&
      GRIDS_is_of_class(TABNOT_ask_table_of_section(section), PLIST_c))
    std::reverse(rows.begin(), rows.end());
  return rows;
}

void rows_or_cols_from_cells(bool rows) {
  // Works only while cells are selected; each row or column appears once and is then put in table
  // order.
  if (s.element_type != UI_TABNOT_CELL)
    return;
  std::vector<tag_t> found;
  std::unordered_set<tag_t> seen;
  for (tag_t cell : selected_of_class(context(), TABNOT_cell_c)) {
    tag_t row = NULL_TAG, col = NULL_TAG;
    if (TABNOT_ask_cell_row_col(cell, &row, &col) && seen.insert(rows ? row : col).second)
      found.push_back(rows ? row : col);
  }
  if (rows)
    TABNOT_row_order_rows_in_section(current_section(), &found);
  else
    TABNOT_col_order_cols(&found);
  convert_to(rows ? UI_TABNOT_ROW : UI_TABNOT_COL, found);
}

void section_alone() {
  erase_feedback();
  // Without a current section, the first section in the list is used.
  if (current_section() == NULL_TAG)
    set_current_section(SEL_tabnot_ask_section());
  SEL_tabnot_reset(false);
  if (current_section() != NULL_TAG)
    show_section_selected(current_section());
}

} // namespace

void SEL_tabnot_rows_from_cells() { rows_or_cols_from_cells(true); }
void SEL_tabnot_cols_from_cells() { rows_or_cols_from_cells(false); }

void SEL_tabnot_cells_from_rows() {
  if (s.element_type != UI_TABNOT_ROW)
    return;
  std::vector<tag_t> cells;
  // A merged cell spanning two selected rows occurs twice here, but add_element skips the second.
  for (tag_t row : selected_of_class(context(), TABNOT_row_c))
    for (tag_t cell : cells_of_row(row))
      cells.push_back(cell);
  convert_to(UI_TABNOT_CELL, cells);
}

void SEL_tabnot_cells_from_cols() {
  if (s.element_type != UI_TABNOT_COL)
    return;
  std::vector<tag_t> cells;
  std::unordered_set<tag_t> seen;
  for (tag_t col : selected_of_class(context(), TABNOT_col_c)) {
    const tag_t section = TABNOT_ask_section_of(col);
    for (tag_t row : TABNOT_ask_rows(section))
      if (const tag_t cell = TABNOT_ask_master_cell(TABNOT_ask_cell_at_row_col(section, row, col));
          cell != NULL_TAG && seen.insert(cell).second)
        cells.push_back(cell);
  }
  convert_to(UI_TABNOT_CELL, cells);
}

void SEL_tabnot_rows_from_section() {
  if (s.element_type == UI_TABNOT_SECTION)
    convert_to(UI_TABNOT_ROW, rows_in_order(current_section()));
}
void SEL_tabnot_cols_from_section() {
  if (s.element_type == UI_TABNOT_SECTION)
    convert_to(UI_TABNOT_COL, TABNOT_ask_cols(current_section()));
}
void SEL_tabnot_cells_from_section() {
  if (s.element_type != UI_TABNOT_SECTION)
    return;
  std::vector<tag_t> cells;
  for (tag_t row : rows_in_order(current_section()))
    for (tag_t cell : cells_of_row(row))
      cells.push_back(cell);
  convert_to(UI_TABNOT_CELL, cells);
}
void SEL_tabnot_section_from_cells() { section_alone(); }
void SEL_tabnot_section_from_rows() { section_alone(); }
void SEL_tabnot_section_from_cols() { section_alone(); }

void SEL_tabnot_repair() {
  erase_feedback();
  KVUI_selection_s *ctx = context();
  if (s.element_type == UI_TABNOT_CELL) {
    const auto cells = selected_of_class(ctx, TABNOT_cell_c);
    if (cells.empty())
      return;
    // Corner cells come from the smallest and largest row and column indexes: cells at (2,3) and
    // (4,1) give corners (2,1) and (4,3).
    const bool merged = std::any_of(cells.begin(), cells.end(), [](tag_t c) { return TABNOT_is_merged(c); });
    // The rectangle the cells span: its corner cells by row and column order.
    tag_t first = cells.front(), last = cells.front();
    auto place = [](tag_t cell) {
      tag_t row = NULL_TAG, col = NULL_TAG;
      TABNOT_ask_cell_row_col(cell, &row, &col);
      return std::pair{TABNOT_ask_index(row), TABNOT_ask_index(col)};
    };
    int r0 = place(first).first, c0 = place(first).second, r1 = r0, c1 = c0;
    for (tag_t cell : cells) {
      const auto [r, c] = place(cell);
      r0 = std::min(r0, r), c0 = std::min(c0, c), r1 = std::max(r1, r), c1 = std::max(c1, c);
    }
    const tag_t section = TABNOT_ask_section_of(first);
    const auto &rows = TABNOT_ask_rows(section);
    const auto &cols = TABNOT_ask_cols(section);
    first = TABNOT_ask_cell_at_row_col(section, rows[r0], cols[c0]);
    last = TABNOT_ask_cell_at_row_col(section, rows[r1], cols[c1]);
    // The selection becomes the full rectangle only when some selected cell is merged; otherwise
    // only the feedback changes.
    if (merged) {
      remove_all_elements(ctx);
      select_elements(range(UI_TABNOT_CELL, first, last));
    }
    element_feedback(UI_TABNOT_CELL, first, last, SELECTION_COLOUR);
  } else if (s.element_type == UI_TABNOT_ROW || s.element_type == UI_TABNOT_COL) {
    const GRIDS_class_t cls = s.element_type == UI_TABNOT_ROW ? TABNOT_row_c : TABNOT_col_c;
    std::vector<tag_t> kept;
    for (tag_t element : selected_of_class(ctx, cls)) {
      PLIST_row_info_s info{};
      // An element with no section, or a parts-list row with row info that is logged for delete,
      // is dropped from the selection.
      const bool gone = TABNOT_ask_section_of(element) == NULL_TAG ||
                        (cls == TABNOT_row_c && GRIDS_is_of_class(element, PLIST_row_c) &&
                         PLIST_ask_row_info(element, &info) && TABNOT_is_logged_for_delete(element));
      if (gone)
        SEL_tabnot_remove(element);
      else
        kept.push_back(element);
    }
    // Feedback runs from the first kept element to the last.
    if (!kept.empty())
      element_feedback(s.element_type, kept.front(), kept.back(), SELECTION_COLOUR);
  }
}
