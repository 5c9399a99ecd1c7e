// The selection user interface: the selection toolbar, selection intent and
// tabular-note selection, as far as the selection model calls on them.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel.h>
#include <cstdint>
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

// Refreshes the selection toolbar's filter controls from the current (0)
// or the persistent (1) context: 0 when the toolbar is busy or the context
// has no toolbar filter, -1 when not applicable, else the refresh's result.
KVUI_EXPORT int SEL_update_toolbar_filters(int flag);
// Makes the type, detailed-type, layer, category and attribute items of the
// detailed-filter dialog insensitive.
KVUI_EXPORT void SEL_dfil_ui_desensitize_items();
// The selected index of the toolbar's scope box (0 the whole assembly, 1 the
// work part), and the user choosing one.
KVUI_EXPORT int SEL_ask_scope_filter_index();
// The selected index of the toolbar's type-filter box, and setting it (the
// two switches say whether the filter is applied and the box redrawn).
KVUI_EXPORT int SEL_ask_type_filter_index();
KVUI_EXPORT void SEL_set_type_filter_index(int index, int apply, int redraw);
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
