// The toolkit's toolbar front-end: applications show, hide and suspend
// their toolbars, and use the combo boxes, option menus, edit controls and
// panel toolbars that toolbar files and windows place, through these MT_
// operations. They check names and records and forward to the toolbar
// store (kvui/tbr.h) and, for application state, to the command model.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/tbr.h>

// =============================================================================
// Edit controls
// =============================================================================
inline constexpr int MT_EC_ID_LAST_NUM = 1;
inline constexpr int MT_EC_WORKLAYER = 0;

// Values start at 1, so a data type of 0 matches none of them; the 32-bit underlying type matches
// the int32 data_type fields of MT_ec_value_s and MT_ec_cb_data_t.
enum MT_edit_data_type_t : std::int32_t { MT_EDIT_INTEGER = 1, MT_EDIT_REAL = 2, MT_EDIT_STRING = 3 };

// Reasons the toolbar store dispatches with.
inline constexpr int MT_EC_ACTION_REASON = 2;
inline constexpr int MT_EC_SECOND_REASON = 3;
inline constexpr int MT_EC_THIRD_REASON = 4;
inline constexpr int MT_EC_UPDATE_UI_REASON = 5;
// Longest text a value becomes.
inline constexpr int MT_EC_TEXT_LENGTH = 133;

// Returned by MT_ask_edit_ctrl_attributes as a pointer to const, so callers read these fields but
// do not change them; name, label and tooltip are pointers, not copies of text.
struct MT_ec_attr_t {
  std::int32_t edit_id;
  std::int32_t control_kind;
  std::int32_t data_type;
  const char *name;
  const char *label;
  const char *tooltip;
  std::int32_t reserved;
};

// Only one member holds a value at a time, and nothing in the union records which one; string_val
// holds just a pointer, so the text it names must outlive the value.
union MT_ec_value_t {
  std::int32_t int_val;
  double real_val;
  char *string_val;
};

// data_type says which member of value is live: MT_EDIT_INTEGER for int_val, MT_EDIT_REAL for
// real_val, MT_EDIT_STRING for string_val.
struct MT_ec_value_s {
  std::int32_t word;
  std::int32_t data_type;
  MT_ec_value_t value;
};

using MT_ec_cb_t = void (*)(int edit_id, void *client_data, MT_ec_value_s *value);
using MT_ec_update_ui_cb_t = void (*)(int edit_id, void *client_data);

// MT_register_edit_control takes this record through a pointer to const and does not change it.
struct MT_ec_data_t {
  MT_ec_cb_t init_cb;
  MT_ec_cb_t action_cb;
  // MT_init_edit_control_data has no parameters for second_cb and third_cb, unlike init_cb,
  // action_cb and update_ui_cb.
  MT_ec_cb_t second_cb;
  MT_ec_cb_t third_cb;
  // Typed MT_ec_update_ui_cb_t, so unlike the four MT_ec_cb_t callbacks above it gets only the
  // edit id and client data, with no MT_ec_value_s.
  MT_ec_update_ui_cb_t update_ui_cb;
  void *client_data;
};

// text is a plain char pointer; for MT_ask_edit_ctrl_value the caller frees it, as the comment
// there says.
struct MT_ec_cb_data_t {
  std::int32_t reason;
  std::int32_t data_type;
  char *text;
};

// Takes the callbacks and client data as separate arguments and writes them into data.
KVUI_EXPORT void MT_init_edit_control_data(MT_ec_data_t *data, MT_ec_cb_t init_cb, MT_ec_cb_t action_cb,
                                           MT_ec_update_ui_cb_t update_ui_cb, void *client_data);
KVUI_EXPORT void MT_register_edit_control(int edit_id, const MT_ec_data_t *data);
KVUI_EXPORT const MT_ec_attr_t *MT_ask_edit_ctrl_attributes(int edit_id);
KVUI_EXPORT bool MT_ask_edit_ctrl_registered(const char *name, int *edit_id);
// The union says nothing about its live member, so data_type names it here, in the same way as
// MT_ec_value_s does; for example MT_EDIT_REAL goes with real_val.
KVUI_EXPORT void MT_set_edit_value(int edit_id, int data_type, MT_ec_value_t value);
KVUI_EXPORT void MT_set_edit_sens(int edit_id, bool sensitive);
// Fills cb_data with data type 3 and a persistent text the caller frees.
KVUI_EXPORT void MT_ask_edit_ctrl_value(int edit_id, MT_ec_cb_data_t *cb_data);
// There is no separate reason argument; the reason, data type and text all travel in cb_data.
KVUI_EXPORT void MT_dispatch_edit_ctrl_cb(int edit_id, MT_ec_cb_data_t *cb_data);

// =============================================================================
// Application toolbars
// =============================================================================
inline constexpr int MT_TOOLBAR_NAME_LENGTH = 256;

// Both calls take a toolbar file name and answer the TBR_toolbar_id pointer that the per-toolbar
// calls below take.
KVUI_EXPORT TBR_toolbar_id *MT_show_toolbar(const char *file_name, bool flag);
KVUI_EXPORT TBR_toolbar_id *MT_display_toolbar(const char *file_name, bool flag);
// Finds the toolbar by its file name; MT_set_toolbar_available below does the same for a toolbar
// id that is already known.
KVUI_EXPORT bool MT_set_toolbar_available_by_name(const char *file_name, bool available);
KVUI_EXPORT bool MT_set_toolbar_available(TBR_toolbar_id *toolbar, bool available);
KVUI_EXPORT bool MT_set_toolbar_vis(TBR_toolbar_id *toolbar, bool vis);
KVUI_EXPORT bool MT_ask_toolbar_vis(TBR_toolbar_id *toolbar);
KVUI_EXPORT bool MT_set_toolbar_vis_hint(TBR_toolbar_id *toolbar, bool vis);
KVUI_EXPORT void MT_hide_toolbar(TBR_toolbar_id *toolbar);
KVUI_EXPORT void MT_remove_toolbar(TBR_toolbar_id *toolbar);
KVUI_EXPORT void MT_set_application_toolbars_available(const char *application, bool available);
// The menu this answers is handed back to MT_free_toolbar_as_tl_menu.
KVUI_EXPORT TL_menu_entry_s *MT_ask_toolbar_as_tl_menu(const char *toolbar_name);
KVUI_EXPORT void MT_free_toolbar_as_tl_menu(TL_menu_entry_s *menu);
KVUI_EXPORT void MT_register_toggle_nav_menu_name(const char *name);
KVUI_EXPORT const char *MT_set_button_tooltip(const char *button, const char *tooltip);

// ---- Application state and layout (the command model) ----
KVUI_EXPORT const char *MT_get_appname();
// MT_suspend_init_appstate and MT_resume_init_appstate take no arguments and work as a pair.
KVUI_EXPORT void MT_suspend_init_appstate();
KVUI_EXPORT void MT_resume_init_appstate();
KVUI_EXPORT void MT_reset_current_application_layout();
KVUI_EXPORT void MT_save_current_application_layout(const char *name);
#if KVUI_EARLIER_API()
// The application whose toolbars are on top, and the task environment
// (sub-application) running in it.
KVUI_EXPORT void MT_set_appname(const char *name);
// MT_unset_subapp_name takes the name as well, so the caller says which task environment it is
// removing.
KVUI_EXPORT void MT_set_subapp_name(const char *name);
KVUI_EXPORT void MT_unset_subapp_name(const char *name);
// Captures the state of the application's toolbars into its layouts.
KVUI_EXPORT void MT_write_appstate(const char *name);
// These are the per-application forms, keyed by application name, of the suspend and resume calls
// that take no name below.
KVUI_EXPORT void MT_suspend_hide_toolbar_app(const char *name);
KVUI_EXPORT void MT_resume_hide_toolbar_app(const char *name);
KVUI_EXPORT void MT_suspend_show_toolbar_app(const char *name);
KVUI_EXPORT void MT_resume_show_toolbar_app(const char *name);
#endif

// ---- Suspending and hiding all ----
KVUI_EXPORT void MT_suspend_hide_toolbar();
// MT_is_hide_toolbar_suspended reports the state that MT_suspend_hide_toolbar and this call switch
// on and off.
KVUI_EXPORT void MT_resume_hide_toolbar();
KVUI_EXPORT bool MT_is_hide_toolbar_suspended();
KVUI_EXPORT void MT_suspend_show_toolbar();
KVUI_EXPORT void MT_resume_show_toolbar();
KVUI_EXPORT void MT_hide_all_toolbars();
KVUI_EXPORT void MT_show_all_toolbars();
// Points to a string literal, so the pointer stays valid for the whole program; the text ends in a
// newline, so it is printed as a whole line.
inline constexpr const char *MT_HIDE_SHOW_ALL_OUT_OF_SYNC = "The states of hide all and show all are out of sync\n";

// =============================================================================
// Combo boxes and option menus on toolbars
// =============================================================================
inline constexpr int MT_TOOLBAR_COMBOBOX_MAX_SIZE = 24;

// The TBR_combobox_s pointer that MT_register_toolbar_combobox answers is the handle that every
// later combo box call takes, up to MT_unregister_toolbar_combobox.
KVUI_EXPORT void MT_init_toolbar_combobox_attributes(UICOM_toolbar_combobox_attributes_t *attributes,
                                                     const char *id);
KVUI_EXPORT void MT_init_toolbar_combobox(const UICOM_toolbar_combobox_attributes_t *attributes);
KVUI_EXPORT void MT_init_toolbar_combobox_data(UICOM_toolbar_combobox_data_t *data);
KVUI_EXPORT TBR_combobox_s *MT_register_toolbar_combobox(const char *id, const UICOM_toolbar_combobox_data_t *data);
KVUI_EXPORT void MT_unregister_toolbar_combobox(TBR_combobox_s *combobox);
KVUI_EXPORT void MT_set_toolbar_combobox_sens(TBR_combobox_s *combobox, bool sensitive);
// Reads count entries from items; items is a pointer to const, so its strings are not changed.
KVUI_EXPORT void MT_set_toolbar_combobox_items(TBR_combobox_s *combobox, int count, const char *const *items);
// The _iti forms take their items as untyped pointers, so the compiler cannot check the kind of
// text passed.
KVUI_EXPORT void MT_set_toolbar_combobox_items_iti(TBR_combobox_s *combobox, int count, const void *const *items);
KVUI_EXPORT void MT_insert_toolbar_combobox_items(TBR_combobox_s *combobox, int position, int count,
                                                  const char *const *items);
KVUI_EXPORT void MT_insert_toolbar_combobox_items_iti(TBR_combobox_s *combobox, int position, int count,
                                                      const void *const *items);
KVUI_EXPORT void MT_select_toolbar_combobox_value(TBR_combobox_s *combobox, int index);
// The items to remove are marked by two indexes, first and last, rather than by a position and a
// count.
KVUI_EXPORT void MT_remove_toolbar_combobox_items(TBR_combobox_s *combobox, int first, int last);
KVUI_EXPORT void MT_set_toolbar_combobox_value(TBR_combobox_s *combobox, const char *text);
KVUI_EXPORT void MT_set_toolbar_combobox_value_iti(TBR_combobox_s *combobox, const void *text);
KVUI_EXPORT void MT_change_toolbar_combobox_tooltip(TBR_combobox_s *combobox, const char *tip);
// Takes two flags, available and flag, where the sensitivity call takes just one.
KVUI_EXPORT void MT_set_toolbar_combobox_availability(TBR_combobox_s *combobox, bool available, bool flag);

KVUI_EXPORT void MT_init_toolbar_optionmenu_attributes(UICOM_toolbar_optionmenu_attributes_t *attributes,
                                                       const char *id);
// Unlike MT_init_toolbar_combobox, this takes the attributes without const, so it may write to
// them, and it adds a style argument.
KVUI_EXPORT void MT_init_toolbar_optionmenu(UICOM_toolbar_optionmenu_attributes_t *attributes, int style);
KVUI_EXPORT void MT_init_toolbar_optionmenu_data(UICOM_toolbar_optionmenu_data_t *data);
KVUI_EXPORT TBR_optionmenu_s *MT_register_toolbar_optionmenu(const char *id,
                                                             const UICOM_toolbar_optionmenu_data_t *data);
KVUI_EXPORT void MT_unregister_toolbar_optionmenu(TBR_optionmenu_s *optionmenu);
KVUI_EXPORT void MT_set_toolbar_optionmenu_sens(TBR_optionmenu_s *optionmenu, bool sensitive);
// labels and bitmaps are parallel arrays, each read for count entries, so entry i of each
// describes the same item.
KVUI_EXPORT void MT_set_toolbar_optionmenu_items(TBR_optionmenu_s *optionmenu, int count,
                                                 const char *const *labels, const char *const *bitmaps);
KVUI_EXPORT void MT_insert_toolbar_optionmenu_items(TBR_optionmenu_s *optionmenu, int position, int count,
                                                    const char *const *labels, const char *const *bitmaps);
KVUI_EXPORT void MT_select_toolbar_optionmenu_value(TBR_optionmenu_s *optionmenu, int index);
KVUI_EXPORT void MT_remove_toolbar_optionmenu_items(TBR_optionmenu_s *optionmenu, int first, int last);
// Sensitivity and visibility here apply to the one item at index, not to the whole option menu.
KVUI_EXPORT void MT_set_toolbar_optionmenu_item_sens(TBR_optionmenu_s *optionmenu, int index, bool sensitive);
KVUI_EXPORT void MT_set_toolbar_optionmenu_item_visibility(TBR_optionmenu_s *optionmenu, int index, bool visible);
KVUI_EXPORT void MT_set_toolbar_optionmenu_dimension(TBR_optionmenu_s *optionmenu, int dimension);
KVUI_EXPORT void MT_set_toolbar_optionmenu_availability(TBR_optionmenu_s *optionmenu, bool available, bool flag);

// =============================================================================
// Panel toolbars
// =============================================================================
enum MT_panel_toolbar_pos_t : std::int32_t { MT_PANEL_POS_0 = 0, MT_PANEL_POS_1, MT_PANEL_POS_2, MT_PANEL_POS_3 };

// Answers the same TBR_toolbar_id type as the application toolbars; parent_window is an untyped
// native window handle. MT_panel_toolbar_pos_t is unscoped, so its values pass to position without
// a cast.
KVUI_EXPORT TBR_toolbar_id *MT_create_panel_toolbar(const char *id, void *parent_window, int position);
// The action and sensitivity callbacks are handed to the toolbar store together with client_data.
KVUI_EXPORT void MT_insert_panel_button(TBR_toolbar_id *toolbar, int position, const char *name, const char *label,
                                        const char *bitmap, bool flag, TBR_panel_action_cb_t action_cb,
                                        TBR_panel_sensitivity_cb_t sensitivity_cb, void *client_data);
// Combo boxes and option menus are placed on a panel by name and position only, with no callbacks,
// unlike MT_insert_panel_button.
KVUI_EXPORT void MT_insert_panel_combobox(TBR_toolbar_id *toolbar, int position, const char *name);
KVUI_EXPORT void MT_insert_panel_optionmenu(TBR_toolbar_id *toolbar, int position, const char *name);
