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
KVUI_EXPORT bool SEL_tabnot_drag_filter_cb(KVUI_selection_s *context, tag_t object);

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

// ---- Selection filter dialogs: Detailed Filtering ----
struct STATE_MGR_obj_s;
// The selection toolbar's state object (null before it is made); leaving
// and re-entering every state that is on re-applies availability; the class
// selection dialog's state (2) on or off.
KVUI_EXPORT STATE_MGR_obj_s *SEL_ask_toolbar_state_obj();
KVUI_EXPORT void SEL_refresh_toolbar_states();
KVUI_EXPORT void SEL_set_class_dialog_state(bool on);
// The type box shows "Any" while the context's type filter is its maximal
// filter, else no entry.
KVUI_EXPORT void SEL_reset_type_filter_combo(KVUI_selection_s *context);
// The persistent Detailed Filtering dialog (the toolbar's toggle 2126 opens
// and closes it): it shows the current context's filters on four pages and
// applies each change at once.
KVUI_EXPORT void SEL_open_detailed_filtering_dialog();
KVUI_EXPORT void SEL_close_detailed_filtering_dialog();
// With false enters, with true leaves the toolbar's state of no detailed
// type filtering.
KVUI_EXPORT void SEL_dfil_ui_set_state(bool details);
// Rebuilds the detailed-type kinds of the open dialog from the current
// context and loads the first kind's list.
KVUI_EXPORT void SEL_dfil_ui_update_detail_types();
// An inherit pick ended: the Inherit toggle goes off unless kept.
KVUI_EXPORT void SEL_dfil_ui_clear_inherit_toggle(bool keep);
// Makes the open dialog's five Reset buttons insensitive.
KVUI_EXPORT void SEL_dfil_ui_desensitize_items();

// ---- Selection filter dialogs: Selection Methods and Attribute Filter ----
// The modal "Selection Methods" dialog on a context (cue null: "Choose
// method"); the Type button serves only with `type_button` 1, the rectangle
// method is offered when asked. It edits a copy of the context's filters
// and writes it back only on OK: -2 accepted, -4 Back, -3 a step cancelled.
KVUI_EXPORT int SEL_edit_filters(KVUI_selection_s *context, const char *cue, int type_button,
                                 int with_rectangle);
// The Select by Type dialog on a context's type filter: its response.
KVUI_EXPORT int SEL_select_by_type(KVUI_selection_s *context, const char *cue);
// With false frees the current context's attribute-filter entries; the
// persistent attribute dialog's Reset is sensitive exactly when true.
KVUI_EXPORT void SEL_set_attribute_filter_reset(bool flag);
#if KVUI_CURRENT_API()
// The persistent "Attribute Filter" dialog of the toolbar's toggle 2132, on
// the persistent context's attribute filter; closing sets the toggle off;
// the toolbar switches its fields on and off.
KVUI_EXPORT void SEL_open_attribute_filter_dialog();
KVUI_EXPORT void SEL_close_attribute_filter_dialog();
KVUI_EXPORT void SEL_set_attribute_filter_sensitivity(bool on);
#endif
