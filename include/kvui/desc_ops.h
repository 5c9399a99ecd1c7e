// What happens to dialog items once their widgets exist: the item callbacks
// the windowing layer calls when the user changes an item, and their
// dispatch to the application's callbacks (through the Dispatcher, which can
// switch each reason off); the item operations forwarded to the windowing
// layer ("DESCUtil"); the per-type item methods ("DESCMethod"); the contents
// of list items ("DESCList"); and the descriptor-side questions about groups,
// attachments, text lengths and the callback data of an item.
#pragma once
#include <bitset>
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/kvui_export.h>

struct DYN_POP_manager_list_s;

// =============================================================================
// Records
// =============================================================================
// The lines of a multi-line text item.
struct UICOM_multi_line_text_t {
  char **lines;
  TEXT_s **wide_lines;
  std::int32_t count;
};

// The caller's view of an item's form attachments (with the toolkit items).
struct UICOM_attachment_s;

// Call data of a tab switch (reason 31). The windowing layer gives page
// numbers; the item's callback sees the toolkit item indices of the pages.
struct KVUI_property_page_switch_cb_t {
  std::int32_t reason;
  std::int32_t item_index;
  std::int32_t word; // cleared
  std::int32_t activated_page;
  std::int32_t deactivated_page;
};

// Call data of the spin buttons of REAL and INTEGER items (reason 44).
struct KVUI_spin_cb_t {
  std::int32_t reason;
  std::int32_t item_index;
  std::int32_t mt_type;
  double value;              // 0 for INTEGER items
  std::int32_t integer_value; // the value truncated toward zero for INTEGER items
  std::uint8_t up;           // false: a step down
};

// Call data of an autocomplete request.
struct KVUI_autocomplete_cb_t {
  std::int32_t reason;
  std::int32_t item_index;
  std::int32_t mt_type;
  TEXT_s *text;
};

// Call data of the construction callback (reason 4).
struct KVUI_construct_cb_t {
  std::int32_t reason;
  std::int32_t mt_type;
  std::int32_t item_index;
  std::int32_t words[2];
};

// An event in a graphics-window item; dispatched with its own reason.
struct KVUI_mgw_cb_t {
  std::int32_t reason;
  std::int32_t item_index;
  std::int32_t x, y;
  std::int32_t button;
  std::int32_t key;
};

// An event in a drawing area; dispatched with its own reason. For reason 40
// a callback answering non-zero may fill the pop-up list, which is then
// shown at (x, y).
struct KVUI_drawing_area_cb_t {
  std::int32_t reason;
  std::int32_t item_index;
  std::int32_t x, y;
  std::int32_t width, height;
  std::int32_t key;
  DYN_POP_manager_list_s *popup_list;
};

// Call data of a text modification the callback may refuse (reason 30).
struct KVUI_text_verify_cb_t {
  std::int32_t reason;
  std::int32_t item_index;
  std::int32_t start, end;
  const char *text;
  std::uint8_t doit; // cleared by a callback that refuses the text
};

// =============================================================================
// The Dispatcher (the earlier release calls callbacks directly)
// =============================================================================
#if KVUI_CURRENT_API()
namespace Tarvex::UI::Tools {

// Calls the application's item callbacks, one switch per reason 0 to 47,
// all on at creation. One object for the session, created on first use.
class KVUI_EXPORT Dispatcher {
public:
  using switches_t = std::bitset<KVUI_NUM_CB_REASONS>;

  static Dispatcher &Instance();
  virtual ~Dispatcher();

  // Calls `callback` when the reason's switch is on; a switched-off reason is
  // skipped silently. A reason outside 0 to 47 raises std::out_of_range.
  void Dispatch(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data, void *client_data,
                void *call_data);
  // Both take reasons 0 to 47 (others raise std::out_of_range). Set answers
  // the previous setting.
  bool SetFlag(int reason, bool on);
  bool AskFlag(int reason) const;
  switches_t Switches() const { return switches_; }
  void SetSwitches(switches_t switches) { switches_ = switches; }

private:
  Dispatcher();
  switches_t switches_;
};

} // namespace Tarvex::UI::Tools

// Exported for the application; nothing inside the library switches a
// reason off. Reasons 0 to 47.
KVUI_EXPORT bool KVUI_set_dispatch_flag(int reason, bool on);
KVUI_EXPORT bool KVUI_ask_dispatch_flag(int reason);
#endif

// =============================================================================
// Item callbacks the windowing layer calls (found by name)
// =============================================================================
KVUI_ENTRY void DESC_activate_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data);
KVUI_ENTRY void DESC_value_changed_cb(void *native_context, KVUI_descriptor_s *desc,
                                      void *call_data);
KVUI_ENTRY void DESC_drag_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data);
KVUI_ENTRY void DESC_default_action_cb(void *native_context, KVUI_descriptor_s *desc,
                                       void *call_data);
KVUI_ENTRY bool DESC_key_cb(KVUI_descriptor_s *desc, int key, int key2);
KVUI_ENTRY void DESC_switch_cb(KVUI_descriptor_s *desc, KVUI_property_page_switch_cb_t *data);
KVUI_ENTRY void DESC_spin_cb(KVUI_descriptor_s *desc, double *value, bool up);
KVUI_ENTRY void DESC_autocomplete_cb(KVUI_descriptor_s *desc, TEXT_s **text, int reason);
KVUI_ENTRY void DESC_scale_value_changed_cb(void *native_context, KVUI_descriptor_s *desc,
                                            void *call_data);
KVUI_ENTRY bool DESC_dispatch_mgw_cb(void *native_context, int unused, int reason,
                                     KVUI_descriptor_s *desc, KVUI_mgw_cb_t *event);
KVUI_ENTRY void DESC_dispatch_drawing_area_cb(int unused, KVUI_descriptor_s *desc,
                                              KVUI_drawing_area_cb_t *event);
KVUI_ENTRY void DESC__constructor_cb(KVUI_descriptor_s *desc);
KVUI_ENTRY void DESC_ask_text_extended_result(KVUI_descriptor_s *desc,
                                              KVUI_text_verify_cb_t *verify);

// Standard item callbacks applications put in callback lists: a button or a
// hot toggle that ends the current modal loop with the item as response, and
// their variants that make the item the pending response when a dialog tile
// is current.
KVUI_EXPORT int DESC_default_button_cb(DLG_cb_data_s *cb_data, void *client_data, void *call_data);
KVUI_EXPORT int DESC_default_da1_button_cb(DLG_cb_data_s *cb_data, void *client_data,
                                           void *call_data);
KVUI_EXPORT int DESC_default_toggle_cb(DLG_cb_data_s *cb_data, void *client_data, void *call_data);
KVUI_EXPORT int DESC_default_da1_toggle_cb(DLG_cb_data_s *cb_data, void *client_data,
                                           void *call_data);

// =============================================================================
// Dispatch
// =============================================================================
KVUI_EXPORT bool DESC_safe_to_dispatch(void *native_context, KVUI_descriptor_s *desc);
// True when the callback ran (or waits for a rewind).
KVUI_EXPORT bool DESC_dispatch_extended_cb(void *native_context, KVUI_descriptor_s *desc,
                                           void *call_data, int reason);
KVUI_EXPORT bool DESC_dispatch_default_callback(KVUI_descriptor_s *desc);
// Generates an item event without the windowing layer (macro playback,
// programmatic activation). The second argument is not read.
KVUI_EXPORT void DESC_simulate_callback(void *native_context, int unused, KVUI_descriptor_s *desc,
                                        int value, int key, int key2, int reason);
KVUI_EXPORT void DESC_step_update_cb(void *native_context, KVUI_descriptor_s *desc,
                                     void *call_data);
KVUI_EXPORT void DESC_step_filter_cb(void *native_context, KVUI_descriptor_s *desc,
                                     void *call_data);
KVUI_EXPORT bool DESC_is_in_da2_dialog_launching_cb();
KVUI_EXPORT void DESC_reset_da2_dialog_launching_cb_id();
KVUI_EXPORT void DESC_register_tree_event_handler();

// =============================================================================
// Item operations ("DESCUtil")
// =============================================================================
KVUI_EXPORT void DESC_do_first_traversal(KVUI_descriptor_s *descriptors, int num_descriptors);
KVUI_EXPORT int DESC_ask_cursor_position(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_insert_text(KVUI_descriptor_s *desc, const char *text, int position);
KVUI_EXPORT void DESC_insert_text_iti(KVUI_descriptor_s *desc, TEXT_s *text, int position);
KVUI_EXPORT bool DESC_change_pixmap_within_item(KVUI_descriptor_s *desc, const char *pixmap,
                                                int option);
KVUI_EXPORT void DESC_change_label_within_item(KVUI_descriptor_s *desc, const char *label,
                                               int option);
KVUI_EXPORT void DESC_change_option_menu_options(KVUI_descriptor_s *desc, int count, char **labels,
                                                 char **pixmaps);
KVUI_EXPORT void DESC_change_option_menu_labels(KVUI_descriptor_s *desc, char **labels);
KVUI_EXPORT void DESC_set_scale_precision(KVUI_descriptor_s *desc, int decimals);
KVUI_EXPORT void DESC_set_scale_value_limits(KVUI_descriptor_s *desc, double value, double minimum,
                                             double maximum);
// Leaves the scale's value as it is.
KVUI_EXPORT void DESC_set_scale_limits(KVUI_descriptor_s *desc, double minimum, double maximum);
KVUI_EXPORT void DESC_set_scale_labels(KVUI_descriptor_s *desc, const char *min_label,
                                       const char *max_label);
KVUI_EXPORT void DESC_set_scale_page_increment(KVUI_descriptor_s *desc, double increment);
KVUI_EXPORT void DESC_set_button_layout_labels(KVUI_descriptor_s *desc, int count, char **labels,
                                               int value);
KVUI_EXPORT void DESC_traverse_scroll_win_item(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_unset_last_choice();
KVUI_EXPORT void DESC_reset_last_saved_choice();
KVUI_EXPORT void DESC_reset_last_choice();
KVUI_EXPORT void DESC_change_pixmap(KVUI_descriptor_s *desc, const char *pixmap);
KVUI_EXPORT bool DESC_change_option_menu_sens(DLG_cb_data_s *cb_data, int item, int option,
                                              bool sensitive);
KVUI_EXPORT bool DESC_change_option_menu_vis(KVUI_descriptor_s *desc, int option, bool visible);
KVUI_EXPORT bool DESC_change_sens_within_item(DLG_cb_data_s *cb_data, int item, int part,
                                              bool sensitive, bool *out);
KVUI_EXPORT bool DESC_ask_sens_within_item(DLG_cb_data_s *cb_data, int item, int part);
KVUI_EXPORT bool DESC_change_vis_within_item(DLG_cb_data_s *cb_data, int item, int part,
                                             bool visible);
KVUI_EXPORT bool DESC_change_vis_of_components(DLG_cb_data_s *cb_data, int item, int first,
                                               int second, bool visible);
KVUI_EXPORT void DESC_set_focus(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_cursor_position(KVUI_descriptor_s *desc, int position);
KVUI_EXPORT bool DESC_ask_sens(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_highlight_item(KVUI_descriptor_s *desc, int option, bool flag);
KVUI_EXPORT void DESC_ask_multi_line_text(KVUI_descriptor_s *desc,
                                          UICOM_multi_line_text_t *multi_line_text);
KVUI_EXPORT void DESC_set_multi_line_text(KVUI_descriptor_s *desc,
                                          UICOM_multi_line_text_t *multi_line_text, bool flag);
KVUI_EXPORT bool DESC_set_current_choice(KVUI_descriptor_s *desc, int choice);
KVUI_EXPORT void DESC_text_cut(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_text_copy(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_text_paste(KVUI_descriptor_s *desc);
// A persistent copy the caller frees (SM_free); null without a selection.
KVUI_EXPORT char *DESC_text_ask_selection(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_text_set_selection(KVUI_descriptor_s *desc, int start, int end);
KVUI_EXPORT void DESC_text_set_editable(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_text_show_cursor(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_ring_bell();
KVUI_EXPORT void DESC_set_opt_num_columns(KVUI_descriptor_s *desc, int columns);
KVUI_EXPORT void DESC_change_combo_list(KVUI_descriptor_s *desc, char **labels, int count);
KVUI_EXPORT void DESC_set_do_validation(bool flag1, bool flag2);
KVUI_EXPORT void DESC_format_int(KVUI_descriptor_s *desc, int value);
KVUI_EXPORT void DESC_format_real(KVUI_descriptor_s *desc, double value);
KVUI_EXPORT bool DESC_text_ask_selection_pos(KVUI_descriptor_s *desc, int *start, int *end);
KVUI_EXPORT TEXT_s *DESC_text_ask_selection_iti(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_text_insert_pos(KVUI_descriptor_s *desc, int position);
KVUI_EXPORT void DESC_change_base_width(KVUI_descriptor_s *desc, int width);
KVUI_EXPORT void DESC_change_base_height(KVUI_descriptor_s *desc, int height);
// The count; *colours a persistent array the caller frees (SM_free).
KVUI_EXPORT int DESC_ask_selected_colors(KVUI_descriptor_s *desc, int **colours);
KVUI_EXPORT void DESC_set_selected_colors(KVUI_descriptor_s *desc, int *colours, int count);
KVUI_EXPORT void DESC_show_value_has_changed(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_focus_to_graphics(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_locked_style(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT bool DESC_set_spin_vis(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT bool DESC_ask_spin_vis(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_spin_range(KVUI_descriptor_s *desc, double minimum, double maximum);
KVUI_EXPORT void DESC_set_spin_increment(KVUI_descriptor_s *desc, double increment);
KVUI_EXPORT void DESC_set_spin_precision(KVUI_descriptor_s *desc, int num_decimals);
KVUI_EXPORT bool DESC_set_spin_wrap(KVUI_descriptor_s *desc, bool flag);
// The stored flag; asks no windowing layer.
KVUI_EXPORT bool DESC_ask_spin_wrap(const KVUI_descriptor_s *desc);
KVUI_EXPORT void *DESC_ask_graphics_item_handle(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_reconfig_composite_item(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_reconstruct_dialog(KVUI_descriptor_s *desc, int value);
KVUI_EXPORT void DESC_set_active_tab(KVUI_descriptor_s *tab_control, KVUI_descriptor_s *page);
KVUI_EXPORT void DESC_disconnect_graphics_item(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_show_autocomplete_options(KVUI_descriptor_s *desc, int count,
                                                TEXT_s **options);
KVUI_EXPORT void DESC_ask_primary_position(KVUI_descriptor_s *desc, int *x, int *y, bool flag1,
                                           bool flag2);
KVUI_EXPORT void DESC_set_text_read_only(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_free_native_parms(KVUI_descriptor_s *desc);
KVUI_EXPORT int DESC_action_list_view_op(KVUI_descriptor_s *desc, int operation);

// =============================================================================
// Descriptor-side operations
// =============================================================================
KVUI_EXPORT bool DESC_ask_vis(KVUI_descriptor_s *desc);
// The longest text the item takes; -1 unlimited.
KVUI_EXPORT int DESC_ask_desc_max_len(const KVUI_descriptor_s *desc);
// The row-column (scrolled window) the item lies in, null when none. The
// walk does not count nesting: an item that follows a nested group's end
// inside an outer one is in none.
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_begin_rowcolumn(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_item_in_rowcolumn(const KVUI_descriptor_s *desc,
                                           KVUI_descriptor_s **begin);
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_begin_scroll_window(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_item_in_scroll_window(const KVUI_descriptor_s *desc);
KVUI_EXPORT KVUI_descriptor_s *DESC_find_matching_desc(const KVUI_descriptor_s *desc, bool forward,
                                                       int matching_type, int same_type);
KVUI_EXPORT KVUI_descriptor_s *DESC_get_end_descriptor(const KVUI_descriptor_s *desc);
KVUI_EXPORT KVUI_descriptor_s *DESC_get_begin_descriptor(const KVUI_descriptor_s *desc);
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_descriptor_from_index(int dialog, int mt_index);
KVUI_EXPORT bool DESC_does_dialog_have_group(int dialog);
// The callback data of the item (its dialog bar's, or its dialog's), set to
// name this descriptor.
KVUI_ENTRY DLG_cb_data_s *DESC_ask_cb_data(KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_ask_iti(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_update_desc_attachlist(KVUI_descriptor_s *desc,
                                             const UICOM_attachment_s *attachments);
KVUI_EXPORT void DESC_set_bottom_attachment(KVUI_descriptor_s *desc, int item, int offset);
KVUI_EXPORT void DESC_ask_attachments(const KVUI_descriptor_s *desc,
                                      UICOM_attachment_s *attachments);
KVUI_EXPORT void DESC_set_focus_in_tab_page(KVUI_descriptor_s *tab_control, int page);

// Layout notifications: the item's layout control is told before and after
// a change of the item's size, attachments or visibility (nothing happens
// for an item without a control).
KVUI_EXPORT void DESC_size_changing(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_size_changed(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_attachments_changing(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_attachments_changed(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_visibility_changing(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_visibility_changed(KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_dialog_item_size_changing(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT void DESC_dialog_item_size_changed(DLG_cb_data_s *cb_data, int item);

// =============================================================================
// Item methods ("DESCMethod")
// =============================================================================
// The value's form depends on the type: int (INTEGER, TOGGLE, RADIO, option
// and list items: the choice or position), double (REAL, SCALE), char
// (STRING and other text items), TEXT_s (WIDE_TEXT), KVUI_value_cb_s (option
// toggles: a record whose extra_data holds the words).
KVUI_EXPORT void DESC_do_set_sens_method(KVUI_descriptor_s *descriptor, bool sensitive);
KVUI_EXPORT void DESC_do_set_vis_method(KVUI_descriptor_s *descriptor, bool visible);
KVUI_EXPORT void DESC_do_set_value_method(KVUI_descriptor_s *descriptor, const void *value);
// Reads the widget's value into `value` (may be null) and, when
// `update_variable` is set, into the application's variable.
KVUI_EXPORT void DESC_do_ask_value_method(KVUI_descriptor_s *descriptor, bool update_variable,
                                          KVUI_value_cb_s *value);
// Shows the application variable's value in the widget.
KVUI_EXPORT void DESC_do_update_method(KVUI_descriptor_s *descriptor);
KVUI_EXPORT bool DESC_do_accel_method(void **handle, void *data, KVUI_descriptor_s *descriptor,
                                      int *value, bool *handled);
KVUI_EXPORT void DESC_do_set_label_method(KVUI_descriptor_s *descriptor, const char *label);
KVUI_EXPORT void DESC_do_set_tip_method(KVUI_descriptor_s *descriptor, const char *tip, bool flag);
KVUI_EXPORT void DESC_do_ask_widgets_method(KVUI_descriptor_s *descriptor, void ***widgets,
                                            int *count);
KVUI_EXPORT void DESC_do_set_mark_method(KVUI_descriptor_s *descriptor, bool marked);
KVUI_EXPORT bool DESC_do_ask_vis_method(KVUI_descriptor_s *desc);
// Reads every item's value back into its application variable.
KVUI_EXPORT void DESC_update_application_vars(KVUI_descriptor_s *descs, int num_descs);

// =============================================================================
// List items ("DESCList"); the list is named by callback data and item
// =============================================================================
// Positions count from 1; 0 stands for the end of the list. Texts a query
// returns are freed with the matching free operation.
KVUI_EXPORT bool DESC_insert_list_items(DLG_cb_data_s *cb_data, int item, int position,
                                        char **labels, int count, bool flag1, bool flag2);
KVUI_EXPORT bool DESC_delete_from_list_item(DLG_cb_data_s *cb_data, int item, int position,
                                            int count);
KVUI_EXPORT bool DESC_delete_all_list_items(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT bool DESC_select_from_list_item(DLG_cb_data_s *cb_data, int item, int position,
                                            int notify);
KVUI_EXPORT bool DESC_select_all_list_items(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT bool DESC_deselect_from_list_item(DLG_cb_data_s *cb_data, int item, int position,
                                              int count);
KVUI_EXPORT bool DESC_deselect_all_list_items(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT bool DESC_set_list_item(DLG_cb_data_s *cb_data, int item, const char *text,
                                    bool flag);
KVUI_EXPORT bool DESC_set_list_position(DLG_cb_data_s *cb_data, int item, int position);
KVUI_EXPORT bool DESC_replace_list_position(DLG_cb_data_s *cb_data, int item, int position,
                                            const char *text, bool flag);
KVUI_EXPORT bool DESC_query_list(DLG_cb_data_s *cb_data, int item, char ***items, int *count,
                                 char ***selected, int **positions, int *selected_count,
                                 bool flag);
KVUI_EXPORT bool DESC_free_list_query(DLG_cb_data_s *cb_data, int item, char **items, int count,
                                      char **selected, int *positions, int selected_count);
KVUI_EXPORT bool DESC_free_list_iti_query(DLG_cb_data_s *cb_data, int item, char **items,
                                          int count, char **selected, int *positions,
                                          int selected_count);
// A persistent copy the caller frees (SM_free); null outside the list.
KVUI_EXPORT char *DESC_ask_list_item(DLG_cb_data_s *cb_data, int item, int position);
// The count; *items freed with DESC_free_list_items.
KVUI_EXPORT int DESC_ask_list_items(DLG_cb_data_s *cb_data, int item, char ***items);
KVUI_EXPORT int DESC_ask_list_item_to_top(DLG_cb_data_s *cb_data, int item, int position,
                                          int flag);
KVUI_EXPORT int DESC_ask_list_count(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT bool DESC_is_item_in_list(DLG_cb_data_s *cb_data, int item, const char *text,
                                      int *position);
KVUI_EXPORT bool DESC_make_visible_in_list(DLG_cb_data_s *cb_data, int item, int position,
                                           int flag, bool flag2);
KVUI_EXPORT void DESC_free_list_items(int count, char **items);
#if KVUI_CURRENT_API()
KVUI_EXPORT int DESC_ask_list_position(DLG_cb_data_s *cb_data, int item);
#endif


#if KVUI_EARLIER_API()
// ---- Groups of items (the earlier release) ----
// Begin-group items ('$', KVUI_BEGIN_GROUP) open a group and end-group items
// ('%') close it; a group's number is its begin item's place in the
// dialog's items. An equal-height group has resize policy 3, or is named as
// master by another group of policy 3.
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_begin_group_items(KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_item_in_group(KVUI_descriptor_s *desc, KVUI_descriptor_s **begin);
KVUI_EXPORT bool DESC_is_equal_height_group(KVUI_descriptor_s *desc);
KVUI_EXPORT KVUI_descriptor_s *DESC_get_master_group_descriptor(int dialog, int group_number);
// 1 when a circular dependency was found and the group set to grow only.
KVUI_EXPORT int DESC_group_check_equal_height_dependency(KVUI_descriptor_s *group);
inline constexpr int DESC_GROW_ONLY_POLICY = 2;
KVUI_EXPORT void DESC_do_dynamic_attachments(KVUI_descriptor_s *descs, int count, int dialog, int width,
                                             int height, bool grow_only);
KVUI_EXPORT void DESC_do_bottom_attachment();
#endif
