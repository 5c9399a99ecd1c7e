// The selection user interface: the selection toolbar, selection intent and
// tabular-note selection, as far as the selection model calls on them.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel.h>
#include <vector>

// Brings the selection toolbar in line with a context (null: no context).
KVUI_EXPORT void SEL_update_toolbar(KVUI_selection_s *context, int a, int b, int c, int d);
// Whether selection intent lets an inherited object with tool data go to a
// context (it lets every one go).
KVUI_EXPORT bool UI_SC_qualify_inherited_object(SEL_selected_object_s *object,
                                                KVUI_selection_s *context);
// Lets the active selection-intent rule adjust the candidate list of a
// select or deselect gesture.
KVUI_EXPORT void UI_SC_modify_sel_candidate_list(KVUI_selection_s *context, SEL_list_s *candidates,
                                                 void *appl_data);
// Frees selection intent's pool (reason 3 only: the persistent list was
// cleared), unless UI_SC_skip_free_all asked it not to.
KVUI_EXPORT void UI_SC_free_all(int code);
// Tells the macro engine that the selection preferences were set.
KVUI_EXPORT void SEL_set_macro_sel_prefs_flag();
KVUI_EXPORT int SEL__ask_macro_sel_prefs_count();
// Brings the edge-highlight toggle buttons in line with the window options.
KVUI_EXPORT void SEL_process_edge_highlight_button();
// Registers the selection error messages (codes 930000 to 934999).
KVUI_EXPORT void SEL_register_error_table();
// Replaces an object of the context's selected list by its parent one
// level up: the first group that owns it, else the user-defined object that
// owns it, else its owning feature. The parent's record is written to
// `parent`, whose identifier stays 0 when there is none (the list is then
// unchanged).
KVUI_EXPORT void SEL_up_one_level(KVUI_selection_s *context, const SEL_selected_object_s *object,
                                  SEL_selected_object_s *parent);
// Tabular-note selection: the gesture callback the global context hands its
// gestures to, and the drag filter that accepts only tabular notes.
KVUI_EXPORT int SEL_tabnot_gesture_cb(DLG_cb_data_s *dialog, void *appl_data,
                                      KVUI_DIALOG_PICK_CB_s *pick);
// The hint, when asked for, is 2 over a section's handle, else 1.
KVUI_EXPORT bool SEL_tabnot_drag_filter_cb(KVUI_selection_s *context, tag_t object, int *cursor_hint = nullptr);

// The class selection dialog on a context: the user picks in the graphics
// window while it is up. Returns 3 when it closes with OK and objects on
// the context's selected list (with `allow_inherit`, 3 at once when the
// persistent selection holds objects, which the context then inherits),
// otherwise the dialog's response. The sixth switch is taken as given.
KVUI_EXPORT int select_class(const char *prompt, const char *title, KVUI_selection_s *context,
                             int flags, bool allow_inherit, bool sixth);

// ---- Mode buttons of the selection toolbar ----
// The mode-button ids of the current and the previous toolbar level (the
// position of a button is its mode); a toolbar showing its mode buttons
// pushes a level, and pops it when it goes.
KVUI_EXPORT std::vector<int> SEL_ask_mode_button_ids();
KVUI_EXPORT std::vector<int> SEL_ask_last_mode_button_ids();
KVUI_EXPORT void SEL_push_mode_button_ids(const int *ids, int count);
KVUI_EXPORT void SEL_pop_mode_button_ids();
// Tell the selection toolbar that global selection started or ended, and
// copy its filter choices into the selection context.
KVUI_EXPORT void SEL_inform_toolbar_on_gs_state(int a, int b, int c);
// Refreshes the selection toolbar's filter controls from the current (0)
// or the persistent (1) context: 0 when the toolbar is busy or the context
// has no toolbar filter, -1 when not applicable, else the refresh's result.
KVUI_EXPORT int SEL_update_toolbar_filters(int flag);
// Has the toolbar hand the current mode's filter procedure to the global
// filter (SEL_set_global_filter_proc).
KVUI_EXPORT void SEL_install_current_mode_filter();
// Makes the type, detailed-type, layer, category and attribute items of the
// detailed-filter dialog insensitive.
KVUI_EXPORT void SEL_dfil_ui_desensitize_items();
// The standard procedures of a selection mode (0 to 4) the toolbar keeps: a
// type-filter list procedure, a button procedure and the selected-object
// filter procedure. A null procedure keeps the one registered before.
inline constexpr int SEL_MODE_TYPE_MAX_ENTRIES = 32;
inline constexpr int SEL_MODE_TYPE_LABEL_SIZE = 64;
// The selection toolbar's type-filter list of a mode: its entries and the
// one chosen.
struct SEL_mode_type_toolbar_data_t {
  int count;
  char labels[SEL_MODE_TYPE_MAX_ENTRIES][SEL_MODE_TYPE_LABEL_SIZE];
  int current;
};
using SEL_mode_type_list_fn_t = bool (*)(SEL_mode_type_toolbar_data_t *data);
using SEL_mode_button_fn_t = void (*)(int button_index, SEL_mode_type_toolbar_data_t *data);
KVUI_EXPORT void SEL_register_standard_mode_procs(int mode, SEL_mode_type_list_fn_t type_list,
                                                  SEL_mode_button_fn_t button,
                                                  SEL_filter_fn_t filter);
KVUI_EXPORT void SEL_ask_standard_mode_procs(int mode, SEL_mode_type_list_fn_t *type_list,
                                             SEL_mode_button_fn_t *button,
                                             SEL_filter_fn_t *filter);
// The selected index of the toolbar's scope box (0 the whole assembly, 1 the
// work part), and the user choosing one.
KVUI_EXPORT int SEL_ask_scope_filter_index();
// The selected index of the toolbar's type-filter box, and setting it (the
// two switches say whether the filter is applied and the box redrawn).
KVUI_EXPORT int SEL_ask_type_filter_index();
KVUI_EXPORT void SEL_set_type_filter_index(int index, int apply, int redraw);
KVUI_EXPORT void SEL_set_scope_filter_index(int index);

// ---- A selection mode's own type list ----
// The own type list of a standard mode (0 to 4), as its populate procedure
// left it; null for any other mode.
KVUI_EXPORT const SEL_mode_type_toolbar_data_t *SEL_ask_mode_type_toolbar_data(int mode);
// Repopulates the current mode's own list and chooses its chosen entry
// again (only while the user's selection is the active one and a mode is
// set); the type filter counts as unchanged afterwards.
KVUI_EXPORT void SEL_reset_custom_type_list();
// An entry of the type list chosen: in a mode with its own list, the mode's
// procedure takes it and the type filter counts as changed.
KVUI_EXPORT void SEL_type_filter_select(int position);

// ---- Flexible priority on the main menubar ----
// Makes each flexible-priority button of the main menubar (2136 to 2144)
// available exactly when its category belongs to the current set.
KVUI_EXPORT void SEL_update_flex_pri_buttons();

// ---- Tabular-note element selection ----
// What is selected inside a table, or under the cursor.
enum UI_TABNOT_element_type_t : int {
  UI_TABNOT_NONE = 0,
  UI_TABNOT_CELL = 1,
  UI_TABNOT_ROW_GRID_LINE = 2,
  UI_TABNOT_COL_GRID_LINE = 3,
  UI_TABNOT_ROW = 4,
  UI_TABNOT_COL = 5,
  UI_TABNOT_SECTION = 6,
  UI_TABNOT_TABLE = 7,
};
// What the application's callback is handed after a finished selection.
struct SEL_tabnot_data_s {
  UI_TABNOT_element_type_t element_type;
  tag_t anchor;
  tag_t current_section;
};
using SEL_tabnot_cb_t = int (*)(SEL_tabnot_data_s *data, void *appl_data);
// Starts element selection in a section (type 0 does nothing), and ends it.
KVUI_EXPORT void SEL_tabnot_initialize(KVUI_selection_s *context, tag_t section,
                                       UI_TABNOT_element_type_t type, SEL_tabnot_cb_t callback,
                                       void *data);
KVUI_EXPORT void SEL_tabnot_cleanup();
KVUI_EXPORT void SEL_tabnot_terminate();
KVUI_EXPORT bool SEL_tabnot_is_tabnot_select();
KVUI_EXPORT UI_TABNOT_element_type_t SEL_tabnot_ask_type();
// The selected objects of a class of the tables library (0 any) on a
// context (null: the current, else the persistent one): a section stands
// for its table when tables are asked for, a shadow cell for its master;
// each once.
KVUI_EXPORT std::vector<tag_t> SEL_tabnot_ask_objects_of_sel(int owner_class, KVUI_selection_s *context);
KVUI_EXPORT std::vector<tag_t> SEL_tabnot_ask_objects(int owner_class);
KVUI_EXPORT tag_t SEL_tabnot_ask_section();
KVUI_EXPORT tag_t SEL_tabnot_ask_table();
// The selected objects of the class, or else those the user picks with
// class selection (none when the user does not accept).
KVUI_EXPORT std::vector<tag_t> SEL_tabnot_acquire_objects(const char *cue, const char *title,
                                                          int owner_class);
KVUI_EXPORT void SEL_tabnot_add(tag_t object);
KVUI_EXPORT void SEL_tabnot_remove(tag_t object);
KVUI_EXPORT void SEL_tabnot_reset(bool keep_none);
// Conversions between element kinds for the application's menu commands.
KVUI_EXPORT void SEL_tabnot_rows_from_cells();
KVUI_EXPORT void SEL_tabnot_cols_from_cells();
KVUI_EXPORT void SEL_tabnot_cells_from_rows();
KVUI_EXPORT void SEL_tabnot_cells_from_cols();
KVUI_EXPORT void SEL_tabnot_rows_from_section();
KVUI_EXPORT void SEL_tabnot_cols_from_section();
KVUI_EXPORT void SEL_tabnot_cells_from_section();
KVUI_EXPORT void SEL_tabnot_section_from_cells();
KVUI_EXPORT void SEL_tabnot_section_from_rows();
KVUI_EXPORT void SEL_tabnot_section_from_cols();
KVUI_EXPORT void SEL_tabnot_repair();
#if KVUI_CURRENT_API()
// False while the module adds an element, and for the current section while
// elements are selected in it.
KVUI_EXPORT bool SEL_tabnot_okay_to_highlight(tag_t section);
// The picked components become the rows of parts lists that reference them.
KVUI_EXPORT void SEL_tabnot_parts_list_rows();
KVUI_EXPORT int SEL_tabnot_dialog_gesture_cb(DLG_cb_data_s *dialog, void *appl_data,
                                             KVUI_DIALOG_PICK_CB_s *pick);
#endif
// The element of a section under a screen position: its kind (0 none) and
// the element (a row or column for a grid line, none for a table's first
// line). `current` 0 lets any kind be hit; a context's type filter says
// which kinds may be.
struct SEL_tabnot_hit_s {
  UI_TABNOT_element_type_t type;
  tag_t element;
};
KVUI_EXPORT SEL_tabnot_hit_s SEL_tabnot_find_element_at_point(tag_t section, KVUI_selection_s *context,
                                                              const double position[2],
                                                              UI_TABNOT_element_type_t current);
// Redraws the feedback of the context's selection.
KVUI_EXPORT void SEL_tabnot_do_highlight(KVUI_selection_s *context);
// Before an edit removes the auto-size fit of the given rows or columns:
// false when the user refused.
KVUI_EXPORT bool SEL_tabnot_check_for_autosize(int count, const tag_t *rows_or_cols, tag_t section);
// Deletes a cell, row, column or section the way the tables want it.
KVUI_EXPORT bool SEL_tabnot_delete_table_elements(tag_t object);
