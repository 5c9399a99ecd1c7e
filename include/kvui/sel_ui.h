// The selection user interface: the selection toolbar, selection intent and
// tabular-note selection, as far as the selection model calls on them.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <cstdint>
#include <string>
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
// Registers the selection error messages (codes 930000 to 934999).
KVUI_EXPORT void SEL_register_error_table();
// Replaces a selected object of the context's list by what owns it one
// level up: its single group, else its parent component, else a
// user-defined object it belongs to whose class may be picked (the user
// confirms one on site). The replacement's record is written to
// `replacement`, whose identifier stays 0 when there is none (the list is
// then unchanged).
KVUI_EXPORT void SEL_up_one_level(KVUI_selection_s *context, const SEL_selected_object_s *object,
                                  SEL_selected_object_s *replacement);
// Tabular-note selection: the gesture callback the global context hands its
// gestures to, and the drag filter that accepts only tabular notes.
KVUI_EXPORT int SEL_tabnot_gesture_cb(DLG_cb_data_s *dialog, void *appl_data,
                                      KVUI_DIALOG_PICK_CB_s *pick);
// The hint, when asked for, is 2 over a section's handle, else 1.
KVUI_EXPORT bool SEL_tabnot_drag_filter_cb(KVUI_selection_s *context, tag_t object, int *cursor_hint = nullptr);

// The class selection dialog on a context: the user picks in the graphics
// window while it is up, in its short form in the dialog bar unless the
// full dialog is forced. Returns 3 for OK, 2 for Cancel, 1 for Back (with
// `allow_inherit`, 3 at once when the context inherits the persistent
// selection). Flags: 0x1 OK with nothing selected, 0x2 the context's
// objects are kept (a copy is saved), 0x4 Cancel gives the copy back.
KVUI_EXPORT int select_class(const char *prompt, const char *title, KVUI_selection_s *context,
                             int flags, bool allow_inherit, bool force);
// The gesture callback class selection installs on its context.
KVUI_EXPORT int classSelection_CB(DLG_cb_data_s *dialog, void *appl_data, KVUI_DIALOG_PICK_CB_s *pick);

// Refreshes the selection toolbar's filter controls from the current (0)
// or the persistent (1) context: 0 when the toolbar is busy or the context
// has no toolbar filter, -1 when not applicable, else the refresh's result.
KVUI_EXPORT int SEL_update_toolbar_filters(int flag);
// Makes the open Detailed Filtering dialog's five Reset buttons insensitive.
KVUI_EXPORT void SEL_dfil_ui_desensitize_items();
// The selected index of the toolbar's scope box (0 the whole assembly, 1 the
// work part), and the user choosing one.
KVUI_EXPORT int SEL_ask_scope_filter_index();
// The entry last chosen in the toolbar's type box (0 when none; with
// `by_row`, the row behind it plus 1), with the number of entries; and
// choosing one, by entry or by row plus 1, at once or (deferred) at the next
// filter change of the context current now.
KVUI_EXPORT int SEL_ask_type_filter_index(int by_row = 0, int *count_out = nullptr);
KVUI_EXPORT void SEL_set_type_filter_index(int value, int by_row, int deferred);
KVUI_EXPORT void SEL_set_scope_filter_index(int index);
// An entry of the type list chosen: in a mode with its own list, the mode's
// procedure takes it and the type filter counts as changed.
KVUI_EXPORT void SEL_type_filter_select(int position);

// ==== Selection toolbar: state object, modes, levels and buttons ====
struct STATE_MGR_obj_s;
struct TBR_combobox_s;
struct TBR_optionmenu_s;
struct UICOM_toolbar_combobox_cb_data_t;
struct MB_callback_info_t;

// The states of the toolbar's state object; a condition list names them.
enum SEL_toolbar_state_t : int {
  SEL_NULL_STATE = 0,
  SEL_NO_SELECTION = 1,
  SEL_IN_CLASS_SEL_DLG_STATE = 2,
  SEL_IN_SINGLE_SELECTION_STATE = 3,
  SEL_IN_MULTI_SELECTION_STATE = 4,
  SEL_IN_DIALOG_SELECTION_STATE = 5,
  SEL_IN_FEATURE_OBJECTS_STATE = 6,
  SEL_IN_COMPONENTS_OBJECTS_STATE = 7,
  SEL_IN_COMBO_OBJECTS_STATE = 8,
  SEL_IN_GENERAL_OBJECTS_STATE = 9,
  SEL_NO_OBJECTS_SELECTED_STATE = 10,
  SEL_DESELECT_ALL_STATE = 11,
  SEL_IN_UP_ONE_LEVEL_STATE = 12,
  SEL_IN_RESET_STATE = 13,
  SEL_IN_NAME_SELECTION_STATE = 14,
  SEL_IN_NO_TYPE_FILTERING = 15,
  SEL_IN_LAYERS_EDIT_MODE_STATE = 16,
  SEL_NO_PART_OPEN = 17,
  SEL_IN_CHAINING = 18,
  SEL_IN_POLYGON = 19,
  SEL_IN_CUSTOM_TYPE_FILTER_STATE = 20,
  SEL_NO_DETAILED_TYPE_FILTERING = 21,
  SEL_IN_MULTI_DESELECTION_STATE = 22,
  SEL_IN_NO_FILTERING = 23,
  SEL_IN_GIT_ALLOW_CHAINING_STATE = 24,
  SEL_IN_CLASS_SEL_GWIF_STATE = 25,
  SEL_FLEX_PRI_STATE = 26,
};
inline constexpr int SEL_TOOLBAR_STATE_COUNT = 27;
inline constexpr int SEL_TOOLBAR_ITEM_COUNT = 39;
inline constexpr const char *SEL_TOOLBAR_STATE_OBJ_NAME = "Selection Toolbar";

// What a registered toolbar item is.
enum SEL_toolbar_item_kind_t : std::int32_t {
  SEL_TOOLBAR_COMBO_BOX = 1,
  SEL_TOOLBAR_MENUBAR_BUTTON = 2,
  SEL_TOOLBAR_DIALOG_ITEM = 3,
  SEL_TOOLBAR_OPTION_MENU = 4,
};

// One item that follows the toolbar's states: unavailable while any
// condition of its list holds.
struct SEL_toolbar_item_s {
  std::int32_t kind;          // SEL_toolbar_item_kind_t
  std::int32_t button_id;     // a main-menubar button
  TBR_combobox_s *combobox;   // a toolbar combo box
  TBR_optionmenu_s *optionmenu;
  std::int32_t dialog_item;   // an item of the Detailed Filtering dialog
  const int *conditions;      // ended by 0; -2 negates the next state, -1 joins two
  const char *name;
};

// Main-menubar buttons of the selection toolbar.
inline constexpr int SEL_BUTTON_GENERAL_OBJECTS = 2084;
inline constexpr int SEL_BUTTON_FEATURE_OBJECTS = 2085;
inline constexpr int SEL_BUTTON_COMPONENTS_OBJECTS = 2086;
inline constexpr int SEL_BUTTON_RESTORE_GLOBAL = 2087;
inline constexpr int SEL_BUTTON_DESELECT_ALL = 2088;
inline constexpr int SEL_BUTTON_UP_ONE_LEVEL = 2089;
inline constexpr int SEL_BUTTON_FIT_VIEW = 2090;
inline constexpr int SEL_BUTTON_FIND_IN_NAV = 2091;
inline constexpr int SEL_BUTTON_SELECT_ALL = 2092;
inline constexpr int SEL_BUTTON_RESET = 2093;
inline constexpr int SEL_BUTTON_COLOR_FILTER = 2094;
inline constexpr int SEL_BUTTON_CLASS_SELECTION = 2095;
inline constexpr int SEL_BUTTON_SHADED_EDGE_HIGHLIGHT = 2096;
inline constexpr int SEL_BUTTON_ANALYSIS_EDGE_HIGHLIGHT = 2097;
inline constexpr int SEL_BUTTON_HIDDEN_GEOMETRY_HIGHLIGHT = 2098;
inline constexpr int SEL_BUTTON_THICK_WIDTH_HIGHLIGHT = 2099;
inline constexpr int SEL_BUTTON_CONSTRAINTS_OBJECTS = 2119;
inline constexpr int SEL_BUTTON_SKETCH_OBJECTS = 2120;
inline constexpr int SEL_BUTTON_CHAINING = 2124;
inline constexpr int SEL_BUTTON_POLYGON = 2125;
inline constexpr int SEL_BUTTON_DETAILED_FILTERING = 2126;
inline constexpr int SEL_BUTTON_ALL_BUT_SELECTED = 2127;
inline constexpr int SEL_BUTTON_SELECTION_LIST = 2128;
inline constexpr int SEL_BUTTON_ATTRIBUTE = 2132;
inline constexpr int SEL_BUTTON_FLEX_PRI_TOGGLE = 2135;

// The persistent context's selection modes: none, the four standard ones,
// then the application modes 4 to 7.
inline constexpr int SEL_MODE_NONE = -1;
inline constexpr int SEL_STD_MODE_COUNT = 4;
inline constexpr int SEL_STD_MODE_BUTTON_COUNT = 3;
inline constexpr int SEL_EXTENDED_MODE_COUNT = 4;
inline constexpr int SEL_FIRST_APP_MODE = 4;
inline constexpr int SEL_MODE_SLOTS = SEL_FIRST_APP_MODE + SEL_EXTENDED_MODE_COUNT;
inline constexpr int SEL_TOOLBAR_LEVELS = 4;
inline constexpr int SEL_LEVEL_MAX_BUTTONS = 32;
inline constexpr int SEL_TOOLBAR_FILE_SIZE = 128;
inline constexpr const char *SEL_STD_TOOLBAR_FILE = "kv_selection.tbr";

// The type combo box's list of a mode, filled by the mode's populate
// procedure: its labels (the procedure's, read while the mode is current)
// and the entry shown as chosen.
struct SEL_mode_type_toolbar_data_t {
  const char **labels;
  std::int32_t label_count;    // above 0
  std::int32_t selected_index; // 0 to label_count - 1
};
using SEL_mode_populate_fn_t = bool (*)(SEL_mode_type_toolbar_data_t *data);
using SEL_mode_selected_fn_t = void (*)(int index, SEL_mode_type_toolbar_data_t *data);
using SEL_mode_filter_fn_t = SEL_filter_fn_t;
// Kept for the callers that name the procedures by their older names.
using SEL_mode_type_list_fn_t = SEL_mode_populate_fn_t;
using SEL_mode_button_fn_t = SEL_mode_selected_fn_t;

// -- The state object --
// Makes the state object with its 39 items once (later calls do nothing);
// the combo boxes are those the filters registered (null: not shown).
KVUI_EXPORT void SEL_create_toolbar_state_obj(TBR_combobox_s *type_filter = nullptr,
                                              TBR_combobox_s *scope = nullptr,
                                              TBR_combobox_s *layer_filter = nullptr,
                                              TBR_combobox_s *name_selection = nullptr);
// Null before it is made.
KVUI_EXPORT STATE_MGR_obj_s *SEL_ask_toolbar_state_obj();
KVUI_EXPORT void *SEL_ask_toolbar_item_conditions(void *item, void *data);
KVUI_EXPORT const char *SEL_ask_toolbar_item_name(void *item);
// The registered items in registration order (0 before the object exists).
KVUI_EXPORT int SEL_ask_toolbar_items(void *const **items);
KVUI_EXPORT void SEL_toolbar_item_availability_cb(STATE_MGR_obj_s *state_object, void *item,
                                                  int available, void *data);
// The state monitor of the toolbar's state object (a menubar button callback).
KVUI_EXPORT int SEL_toolbar_debug(int button, void *data, MB_callback_info_t *info);
// Leaves and enters again every state that is on, so that every item is
// told its availability again.
KVUI_EXPORT void SEL_refresh_toolbar_states();
// The class selection dialog comes up (ends chaining and a running polygon
// first) or goes.
KVUI_EXPORT void SEL_set_class_dialog_state(bool on);
KVUI_EXPORT void SEL_set_class_gwif_state(bool on);
// The update pass of the toolbar: the type combo box's update procedure
// (its arguments are not read).
KVUI_EXPORT void SEL_type_filter_update_cb(TBR_combobox_s *combobox = nullptr, void *client_data = nullptr,
                                           UICOM_toolbar_combobox_cb_data_t *call_data = nullptr);
// An entry of the type combo box is chosen (the call data's position).
KVUI_EXPORT void SEL_type_filter_activate_cb(TBR_combobox_s *combobox, void *client_data,
                                             UICOM_toolbar_combobox_cb_data_t *call_data);
KVUI_EXPORT void SEL_update_mode_states();
// The part library's root part changed.
KVUI_EXPORT void SEL_toolbar_root_part_cb();
// The reset button is offered while some filter-changed bit is set.
KVUI_EXPORT void SEL_update_reset_state(KVUI_selection_s *context);
// Whether a state of the toolbar is on (false before the state object exists).
KVUI_EXPORT bool SEL_is_toolbar_state_on(int state);
// The toolbar looks at the persistent context's modes again at its next
// update pass.
KVUI_EXPORT void SEL_set_toolbar_refresh_pending();

// -- Modes --
KVUI_EXPORT void SEL_register_standard_mode_procs(int mode, SEL_mode_populate_fn_t populate,
                                                  SEL_mode_selected_fn_t selected,
                                                  SEL_mode_filter_fn_t filter);
KVUI_EXPORT void SEL_ask_standard_mode_procs(int mode, SEL_mode_populate_fn_t *populate,
                                             SEL_mode_selected_fn_t *selected,
                                             SEL_mode_filter_fn_t *filter);
// `index` is the application mode less 4 (0 to 3).
KVUI_EXPORT void SEL_ask_extended_mode_procs(int index, SEL_mode_populate_fn_t *populate,
                                             SEL_mode_selected_fn_t *selected,
                                             SEL_mode_filter_fn_t *filter);
// The list of a mode (0 to 7) as its populate procedure left it; null for
// another mode.
KVUI_EXPORT const SEL_mode_type_toolbar_data_t *SEL_ask_mode_type_toolbar_data(int mode);
// Has the selection model use the current mode's filter procedure.
KVUI_EXPORT void SEL_install_current_mode_filter();
// Brings the mode part of the toolbar in step with the persistent context.
KVUI_EXPORT void SEL_inform_toolbar_on_gs_state(int reset_attributes, int keep_list, int force);
// Fills the current mode's own list again and chooses its chosen entry.
KVUI_EXPORT void SEL_reset_custom_type_list();

// -- Levels --
// Level 0: three mode buttons and the standard buttons.
KVUI_EXPORT void SEL_define_sel_buttons(const int *mode_button_ids, int mode_count,
                                        const int *standard_button_ids, int standard_count);
// Pushes a level showing the level-0 buttons named in `button_ids`.
KVUI_EXPORT void SEL_show_selection_toolbar(const char *toolbar_file, const int *button_ids,
                                            int count, bool load);
KVUI_EXPORT void SEL_show_std_selection_toolbar();
KVUI_EXPORT void SEL_restore_selection_toolbar();
// The current level (-1 before the first push).
KVUI_EXPORT int SEL_ask_toolbar_level();
using SEL_app_mode_setup_fn_t = void (*)(KVUI_selection_s *context);
KVUI_EXPORT void SEL_register_app_mode_buttons(const int *button_ids,
                                               const SEL_app_mode_setup_fn_t *setup,
                                               const SEL_mode_populate_fn_t *populate,
                                               const SEL_mode_selected_fn_t *selected,
                                               const SEL_mode_filter_fn_t *filter, int count);
// The mode-slot count of the current level (of the level below it) and its
// mode-button array (slot = mode; 0 where the level shows no button).
KVUI_EXPORT int SEL_ask_mode_button_ids(const int **ids);
KVUI_EXPORT int SEL_ask_last_mode_button_ids(const int **ids);

// -- Buttons --
KVUI_EXPORT void SEL_update_flex_pri_buttons();
KVUI_EXPORT void SEL_process_edge_highlight_button();
// Returns the previous bits.
KVUI_EXPORT std::uint32_t SEL_disable_toolbar_items(KVUI_selection_s *context, std::uint32_t bits);
KVUI_EXPORT void SEL_toolbar_layer(bool editing);
// Layers are to be reset when their editing ends.
KVUI_EXPORT void SEL_must_reset_layers();
KVUI_EXPORT bool SEL_deselect_objects_if_in_gs();
KVUI_EXPORT int SEL_restore_global_button(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_deselect_all_button(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_up_one_level_button(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_select_all_button(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_toolbar_chaining(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_toolbar_polygon(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_toolbar_detailed_filtering(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_toolbar_all_but_selected(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_toolbar_selection_list(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_toolbar_add_dependent_features(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_user_attributes_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_shaded_edge_highlight_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_analysis_edge_highlight_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_hidden_geometry_highlight_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_highlight_with_thick_width_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_debug_ss_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_debug_cs_cb(int button, void *data, MB_callback_info_t *info);
// Whether the class selection dialog is always shown in full (flipped by
// SEL_debug_cs_cb).
KVUI_EXPORT bool SEL_ask_force_class_dialog();

// Dialogs the toolbar's toggles open and close.
KVUI_EXPORT void SEL_open_detailed_filtering_dialog();
KVUI_EXPORT void SEL_close_detailed_filtering_dialog();
KVUI_EXPORT void SEL_open_attribute_filter_dialog();
KVUI_EXPORT void SEL_close_attribute_filter_dialog();
KVUI_EXPORT void SEL_set_attribute_filter_reset(bool keep);
KVUI_EXPORT void SEL_set_attribute_filter_sensitivity(bool on);
// ==== end of the selection toolbar's block ====

// ---- Selection filter dialogs ----
// With false enters, with true leaves the toolbar's state of no detailed
// type filtering.
KVUI_EXPORT void SEL_dfil_ui_set_state(bool details);
// Rebuilds the detailed-type kinds of the open Detailed Filtering dialog
// from the current context and loads the first kind's list.
KVUI_EXPORT void SEL_dfil_ui_update_detail_types();
// An inherit pick ended: the Inherit toggle goes off unless kept.
KVUI_EXPORT void SEL_dfil_ui_clear_inherit_toggle(bool keep);
// A selection ended: the attribute-filter dialogs forget the records they
// were adding entries to.
KVUI_EXPORT void SEL_clear_attribute_filter_data();
// The modal "Selection Methods" dialog on a context (cue null: "Choose
// method"); the Type button serves only with `type_button` 1, the rectangle
// method is offered when asked. It edits a copy of the context's filters
// and writes it back only on OK: -2 accepted, -4 Back, -3 a step cancelled.
KVUI_EXPORT int SEL_edit_filters(KVUI_selection_s *context, const char *cue, int type_button,
                                 int with_rectangle);

// ---- Type rows, select-by dialogs and the toolbar's filter boxes ----
// One row of a type-filter list: the kind of object it names (an entity
// type, a subtype, an object-manager class, a composite entry or a
// non-modelling type), its label and its marks. A list ends with a row of
// kind SEL_ROW_END. Rows built for a context own their label.
inline constexpr int SEL_ROW_ENTITY_TYPE = 0;
inline constexpr int SEL_ROW_SUBTYPE = 1;
inline constexpr int SEL_ROW_CLASS = 2;
inline constexpr int SEL_ROW_COMPOSITE = 3;
inline constexpr int SEL_ROW_NONRM = 4;
inline constexpr int SEL_ROW_END = -1;
struct SEL_type_row_s {
  std::int32_t kind;
  std::int32_t number;
  char *label;
  std::int32_t offered;  // shown: the reference filter enables it
  std::int32_t chosen;   // the filter enables it, or the user chose it
  std::int32_t applied;  // the chosen state last written to the filter
  std::int32_t detailed; // has a select-by dialog of its own
};
// The labels of the toolbar's type box, each with the index of its row.
// The selection toolbar's filter state of a context: the filter-changed
// bits (SEL_FILTER_CHANGED_), the mode filter changed while class selection
// was up, the backup of the type filter with a copy of the full filter (its
// attribute search left out), the colour and layer sets reset puts back,
// and the type entry chosen (0 "Any" when shown, -1 none). The type rows,
// their count, their labels and whether they are set up are the context's
// dfil tables[1], word_before_count, tables[0] and count.
struct SEL_toolbar_filter_state_s {
  std::uint8_t changed_bits;
  bool mode_filter_in_class_selection;
  bool backup_taken;
  std::int32_t selected_type_index;
  std::uint32_t backup[SEL_FILTER_BIT_WORDS];
  SEL_full_filter_s saved_full_filter;
  std::uint32_t default_colours[7];
  std::uint32_t default_layers[17];
};
// The state of a context (made when first asked for; null for null).
KVUI_EXPORT SEL_toolbar_filter_state_s *SEL_ask_toolbar_filter_state(const KVUI_selection_s *context);
struct SEL_type_filter_labels_s {
  std::int32_t count;
  char **labels;
  std::int32_t *row_of;
  bool has_any; // the first label is "Any"
};
inline constexpr int SEL_STANDARD_TYPE_ROWS = 56;
// The type data state of a context: not set up yet, set up.
inline constexpr std::int32_t SEL_TYPE_DATA_NOT_SET_UP = 1000;
inline constexpr std::int32_t SEL_TYPE_DATA_SET_UP = 2000;
inline constexpr const char *SEL_TYPE_ANY_LABEL = "Any";

KVUI_EXPORT void SEL_build_type_filter_list(KVUI_selection_s *context, SEL_type_filter_labels_s *labels,
                                            SEL_type_row_s **rows, int *row_count);
KVUI_EXPORT void sel_populate_tbr_info(int row_count, SEL_type_filter_labels_s *labels,
                                       const SEL_type_row_s *rows);
KVUI_EXPORT void SEL_mark_enabled_type_rows(KVUI_selection_s *context, SEL_type_row_s *rows);
KVUI_EXPORT void SEL_mark_enabled_type_items(KVUI_selection_s *context, SEL_type_row_s *rows);
// For each row, whether the context's type filter enables it; false for a
// missing context, count or rows.
KVUI_EXPORT bool SEL_ask_type_list_enabled(KVUI_selection_s *context, int count, bool enabled[],
                                           const SEL_type_row_s *rows);
// Writes the rows' chosen states into the context's type filter.
KVUI_EXPORT void SEL_apply_type_list_to_filter(KVUI_selection_s *context, SEL_type_row_s *rows);
// The entity types, subtypes or classes of a filter kind (0 to 14); the
// count, 0 for any other kind. `values` holds at least 20.
inline constexpr int SEL_FILTER_KIND_MAX_VALUES = 20;
KVUI_EXPORT int SEL_ask_filter_kind_types(int *values, int kind);
// Frees a labels record's contents and, when given, a row list with its labels.
KVUI_EXPORT void SEL_free_type_filter_list(SEL_type_filter_labels_s *labels, SEL_type_row_s *rows);
// The name of the display-object row (copied; null takes the row away).
KVUI_EXPORT void SEL_add_display_object_type(const char *name);
// The tags of a list whose type and subtype match one of `count` pairs
// (every tag with count 0); the number stored. The caller frees *tags
// with SM_free.
KVUI_EXPORT int SEL_extract_objects(SEL_list_s *list, int count, const int *types, const int *subtypes,
                                    tag_t **tags);
// The context's own rows and labels, as the toolbar keeps them (null until
// the toolbar has made them for the context).
KVUI_EXPORT SEL_type_row_s *SEL_ask_context_type_rows(const KVUI_selection_s *context, int *row_count);
KVUI_EXPORT SEL_type_filter_labels_s *SEL_ask_context_type_labels(const KVUI_selection_s *context);

// Select by Type and the select-by dialogs: the dialog's response (-2 OK,
// -3 Cancel, -4 Back).
KVUI_EXPORT int SEL_select_by_type(KVUI_selection_s *context, const char *cue);
KVUI_EXPORT int SEL_select_by_curve(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_boundary(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_dimension(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_symbol(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_face(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_edge(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_datum(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_route(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_facet(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_force(KVUI_selection_s *context);
KVUI_EXPORT int SEL_select_by_analysis(KVUI_selection_s *context);
inline constexpr const char *SEL_MUST_CHOOSE_TYPE = "Must choose at least one type";

// The global selection mask: twenty words, entity types from word 0 and
// selection subtypes from word 15.
inline constexpr int SEL_GLOBAL_MASK_WORDS = 20;
inline constexpr int SEL_GLOBAL_MASK_SUBTYPE_WORD = 15;
inline constexpr int SEL_GLOBAL_MASK_LAST_TYPE = 479;
inline constexpr int SEL_GLOBAL_MASK_LAST_SUBTYPE = 159;
KVUI_EXPORT void SEL_clear_global_mask();
KVUI_EXPORT void SEL_ask_global_mask(std::uint32_t mask[SEL_GLOBAL_MASK_WORDS]);
KVUI_EXPORT void SEL_set_global_mask(const std::uint32_t mask[SEL_GLOBAL_MASK_WORDS]);
KVUI_EXPORT bool SEL_ask_global_bit_by_normal_type(int type);
KVUI_EXPORT void SEL_set_global_bit_by_normal_type(int type, bool on);
KVUI_EXPORT bool SEL_ask_global_bit_by_sel_subtype(int subtype);
KVUI_EXPORT void SEL_set_global_bit_by_sel_subtype(int subtype, bool on);
KVUI_EXPORT void sel_ftn_no_faces();

// Selection settings kept around a macro playback.
struct SEL_macro_settings_s {
  double ball_size;
  std::int32_t ball_units;
  std::int32_t confirmation;
  std::int32_t collect_all;
};
// The selection settings of one playback: those saved when it started and
// the selection parameters of the macro's header (null or without
// selection parameters: the macro has none).
struct DSS_MACRO_pback_data_s;
struct SEL_macro_playback_s {
  SEL_macro_settings_s saved;
  const DSS_MACRO_pback_data_s *header;
};
KVUI_EXPORT void SEL_save_macro_selection_settings(SEL_macro_settings_s *settings);
KVUI_EXPORT void SEL_apply_macro_default_selection(SEL_macro_playback_s *playback);
KVUI_EXPORT void SEL_apply_macro_selection_header(const SEL_macro_playback_s *playback);
KVUI_EXPORT void SEL_restore_macro_selection_settings(const SEL_macro_playback_s *playback);

// ---- The toolbar's filter boxes ----
inline constexpr std::uint8_t SEL_FILTER_CHANGED_COLOUR = 0x01;
inline constexpr std::uint8_t SEL_FILTER_CHANGED_LAYER = 0x02;
inline constexpr std::uint8_t SEL_FILTER_CHANGED_TYPE = 0x04;
inline constexpr std::uint8_t SEL_FILTER_CHANGED_DISPLAY = 0x08;
inline constexpr std::uint8_t SEL_FILTER_CHANGED_ATTRIBUTE = 0x10;
inline constexpr std::uint8_t SEL_FILTER_CHANGED_OTHER = 0x20;
inline constexpr int SEL_FIRST_LAYER = 1;
inline constexpr int SEL_LAST_LAYER = 256;
// The longest name the name box takes.
inline constexpr std::size_t SEL_NAME_SELECTION_MAX = 132;
inline constexpr const char *SEL_COLOR_FILTER_BOX_ID = "Toolbar_Color_Filter";

struct TBR_combobox_s;
struct UICOM_toolbar_combobox_cb_data_t;
struct STATE_MGR_obj_s;
// Registers the four combo boxes (once) and the toolbar's state object.
KVUI_EXPORT void SEL_create_and_init_tb_filters();
KVUI_EXPORT void SEL_reset_type_filter_combo(KVUI_selection_s *context);
KVUI_EXPORT bool sel__set_filter_type_as_selected(KVUI_selection_s *context, bool from_index);
KVUI_EXPORT void SEL_type_filter_init_cb(TBR_combobox_s *combobox, KVUI_selection_s *context);
KVUI_EXPORT TBR_combobox_s *SEL_ask_layer_combobox();
// Reset (button 2093), the colour filter (button 2094) and class
// selection (button 2095) on the current context.
KVUI_EXPORT int SEL_reset_filter_callback(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_color_filter_callback(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_class_selection_callback(int button, void *data, MB_callback_info_t *info);
// Applies a recorded colour-filter line ("<reason> Color: <groups>"); false
// when it changes nothing (Cancel, no text, no "Color: ", bad groups).
KVUI_EXPORT bool SEL_play_color_filter_line(KVUI_selection_s *context, const char *line);
// The colour line recorded for a choice of colours (reason -2 OK).
KVUI_EXPORT std::string SEL_color_filter_line(int reason, const int *colours, int count);
// An entry of the layer box chosen: 0 all layers, else the layer its text
// names (a whole number 1 to 256; anything else is refused, false).
KVUI_EXPORT bool SEL_choose_layer_filter_entry(KVUI_selection_s *context, int position, const char *text);
// A name typed into the name box: selects by it and keeps it in the
// history of ten; true when something was selected.
KVUI_EXPORT bool SEL_select_by_toolbar_name(const char *text);
KVUI_EXPORT std::vector<std::string> SEL_ask_name_selection_history();
KVUI_EXPORT void SEL_forget_name_selection_history();
// A deferred type-filter request made for a context that goes is dropped.
KVUI_EXPORT void SEL_forget_type_filter_request(KVUI_selection_s *context);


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
// Registers the module once with the persistent selection's client
// manager, with the record the application supplies; the client's index
// (-2 when the manager refused it).
struct PSCM_registration_s;
KVUI_EXPORT int SEL_tabnot_register_client(const PSCM_registration_s *registration);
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
