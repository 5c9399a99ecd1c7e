// What the pieces of tabular-note element selection share: the module's
// one state, the element kinds and the helpers over the tables library.
#pragma once
#include <vector>

#include "grids/grids.h"
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace tabnot {

// Temporary-display labels of the feedback.
inline constexpr int LABEL_OUTLINE = 20; // cells, rows, columns and the size read-out
inline constexpr int LABEL_HANDLE = 21;  // the section handle
inline constexpr int LABEL_MARKS = 22;   // header and parts-list marks
inline constexpr int SELECTION_COLOUR = 0;
// Entity types and subtypes of the selection filter.
inline constexpr int TABULAR_NOTE_TYPE = 165;
inline constexpr int ROW_SUBTYPE = 2;
inline constexpr int COLUMN_SUBTYPE = 3;
inline constexpr int CELL_TYPE = 218;
inline constexpr int CELL_SUBTYPE = 2;
// Cursors and highlight modes.
inline constexpr int CURSOR_COLUMN_RESIZE = 17;
inline constexpr int CURSOR_ROW_RESIZE = 18;
inline constexpr int HILITE_PRESELECTED = 3;
inline constexpr int HILITE_NORMAL = 4;

struct state_s {
  int level = 0; // 0 off, 1 the cursor rests on a section, 2 elements selected
  UI_TABNOT_element_type_t element_type = UI_TABNOT_NONE;
  tag_t anchor = NULL_TAG;
  SEL_tabnot_cb_t callback = nullptr;
  void *callback_data = nullptr;
  bool adding = false;
  bool started = false;
  int client = -2;
  int last_gesture = 0;
  tag_t remembered_section = NULL_TAG; // the current section at the last deselection
  // The element the preselection feedback shows.
  UI_TABNOT_element_type_t presel_type = UI_TABNOT_NONE;
  tag_t presel_element = NULL_TAG;
  // The grid line being dragged (type 2 or 3; its row or column, none for
  // the first line) and the undo mark that makes the drag one step.
  UI_TABNOT_element_type_t drag_line = UI_TABNOT_NONE;
  tag_t drag_element = NULL_TAG;
  int drag_mark = 0;
  bool yes_to_all = false; // the auto-size warning's answer for the session
  // What label 22 shows: the header marks of a section in a colour (none
  // while null). The cursor moving from cell to cell of one table keeps
  // them instead of drawing a parts list's marks again at every move.
  tag_t marks_section = NULL_TAG;
  int marks_colour = 0;
  // The context whose gesture is being handled: its list is the one worked on.
  KVUI_selection_s *gesture_context = nullptr;
};
state_s &state();

// The context calls work on: the current selection context, else the
// persistent one.
KVUI_selection_s *context();
TABNOT_root_s *root();
tag_t current_section();
void set_current_section(tag_t section);

// The tabular-note pick length U and the work view's scale S (0 when the
// view has none that can be used).
double pick_length();
double view_scale();
int work_view();

// The section's axes: a model point into the section's x (right) and y
// (up) relative to its origin, and back.
void to_section(tag_t section, const double model[3], double *x, double *y);
void to_model(tag_t section, double x, double y, double model[3]);

// Selected-list helpers.
std::vector<tag_t> selected_of_class(KVUI_selection_s *ctx, GRIDS_class_t owner_class);
bool add_element(tag_t object);
void remove_all_elements(KVUI_selection_s *ctx);
void select_elements(const std::vector<tag_t> &elements);

// The section-axes point of a screen position (false without one).
bool position_in_section(tag_t section, const double position[2], double *x, double *y);

// The elements of the range from the anchor to an element of a kind.
std::vector<tag_t> range(UI_TABNOT_element_type_t type, tag_t from, tag_t to);

// Feedback. An outline in the selection colour (0) brings the section's
// header and parts-list marks, whether it shows a selection or what the
// cursor rests on.
void erase_feedback();
void element_feedback(UI_TABNOT_element_type_t type, tag_t first, tag_t last, int colour);
void outline_range(tag_t section, const std::vector<tag_t> &cells, int colour);
void section_handle(tag_t section, int colour);
void header_marks(tag_t section, int colour);
void show_section_selected(tag_t section);
void hilight_in_display(tag_t section, int mode);
void show_status_for(UI_TABNOT_element_type_t type, tag_t element);
// Under the cursor of a context's gesture.
void preselection_feedback(KVUI_selection_s *ctx, const double position[2], bool elements_selected);

// Grid-line drags.
void drag_update(KVUI_selection_s *ctx, const double position[2]);
void end_grid_drag(KVUI_selection_s *ctx);

// Ends element selection: private selection off, the section shown
// normally, the feedback erased, level, type and anchor cleared.
void end_element_selection(KVUI_selection_s *ctx);
// Finishes a pick or a drag at a position; the application callback's
// result (0 without one).
int finish_selection(KVUI_selection_s *ctx, const double position[2]);

} // namespace tabnot
