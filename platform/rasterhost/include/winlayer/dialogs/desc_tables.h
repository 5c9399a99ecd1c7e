// The windowing layer's item tables: creation of a dialog's native widgets
// ("DESCCreate") and the item operations on them ("DESCUtil"). Member N is
// slot N; unused slots stay as reserved members so numbers never shift.
#pragma once
#include <cstdint>

#include <kvui/desc.h>

// Only declared here; slots 31 and 32 take it by pointer alone.
struct UICOM_multi_line_text_t;

// Three slots. Unlike the util, method and list tables, it has no slot-count constant.
struct DESC_create_table_s {
  void (*create_dialog_descriptors)(int dialog, TILE_dialog_index_t tile_dialog, bool flag1,
                                    bool flag2);                            // 0
  bool (*is_configure_self)(KVUI_DIALOG_CLASS dialog_class);                // 1
  void (*set_reconfigure_data)();                                           // 2
};

// 78 members, matching DESC_UTIL_NUM_SLOTS; the reserved member at slot 76 keeps
// after_value_change at slot 77. No assert in this header ties the two together.
struct DESC_util_table_s {
  // descs is an array of count descriptors, handled as one group.
  void (*do_first_traversal)(KVUI_descriptor_s *descs, int count);                     // 0
  int (*ask_cursor_position)(KVUI_descriptor_s *desc);                                 // 1
  void (*insert_text)(KVUI_descriptor_s *desc, const char *text, int position);        // 2
  // The _iti slots mirror plain ones with TEXT_s in place of char strings: slot 3 mirrors slot 2,
  // and slot 50 mirrors slot 39.
  void (*insert_text_iti)(KVUI_descriptor_s *desc, TEXT_s *text, int position);        // 3
  bool (*change_pixmap_within_item)(KVUI_descriptor_s *desc, const char *pixmap,
                                    int option);                                       // 4
  void (*change_label_within_item)(KVUI_descriptor_s *desc, const char *label,
                                   int option);                                        // 5
  // labels and pixmaps are parallel arrays of count entries each.
  void (*change_option_menu_options)(KVUI_descriptor_s *desc, int count, char **labels,
                                     char **pixmaps);                                  // 6
  void (*change_option_menu_labels)(KVUI_descriptor_s *desc, char **labels);           // 7
  void (*set_scale_precision)(KVUI_descriptor_s *desc, int decimals);                  // 8
  // The value, its minimum and its maximum are set in a single call.
  void (*set_scale_value_limits)(KVUI_descriptor_s *desc, double value, double minimum,
                                 double maximum);                                      // 9
  void (*set_scale_labels)(KVUI_descriptor_s *desc, const char *min_label,
                           const char *max_label);                                     // 10
  void (*set_scale_page_increment)(KVUI_descriptor_s *desc, double increment);         // 11
  void (*set_button_layout_labels)(KVUI_descriptor_s *desc, int count, char **labels,
                                   int value);                                         // 12
  void (*button_layout_activate)(void *native_context, KVUI_descriptor_s *desc);       // 13
  void (*traverse_scroll_win_item)(KVUI_descriptor_s *desc);                           // 14
  void (*unset_last_choice)();                                                         // 15
  void (*reset_last_saved_choice)();                                                   // 16
  void (*reset_last_choice)();                                                         // 17
  // The earlier release's attachments of a dialog's items: the items, their
  // count, the dialog, its new width and height, and whether it grows only.
  void (*do_dynamic_attachments)(KVUI_descriptor_s *descs, int count, int dialog, int width, int height,
                                 bool grow_only);                                      // 18
  bool (*is_event_for_item)(void *native_context, KVUI_descriptor_s *desc);            // 19
  void (*change_pixmap)(KVUI_descriptor_s *desc, const char *pixmap);                  // 20
  // Slots 21 and 23 to 26 name the item by the dialog's callback data and an item number, not by
  // its descriptor, in the same way as the list table.
  bool (*change_option_menu_sens)(DLG_cb_data_s *cb_data, int item, int option,
                                  bool sensitive);                                     // 21
  bool (*change_option_menu_vis)(KVUI_descriptor_s *desc, int option, bool visible);   // 22
  // Besides its bool answer, change_sens_within_item writes a second bool through out.
  bool (*change_sens_within_item)(DLG_cb_data_s *cb_data, int item, int part,
                                  bool sensitive, bool *out);                          // 23
  bool (*ask_sens_within_item)(DLG_cb_data_s *cb_data, int item, int part);            // 24
  bool (*change_vis_within_item)(DLG_cb_data_s *cb_data, int item, int part,
                                 bool visible);                                        // 25
  bool (*change_vis_of_components)(DLG_cb_data_s *cb_data, int item, int first,
                                   int second, bool visible);                          // 26
  void (*set_focus)(KVUI_descriptor_s *desc, bool flag);                               // 27
  void (*set_cursor_position)(KVUI_descriptor_s *desc, int position);                  // 28
  bool (*ask_sens)(KVUI_descriptor_s *desc);                                           // 29
  void (*highlight_item)(KVUI_descriptor_s *desc, int option, bool flag);              // 30
  // `iti`: the item's dialog (or component) uses international text.
  void (*ask_multi_line_text)(KVUI_descriptor_s *desc, UICOM_multi_line_text_t *text,
                              bool iti);                                               // 31
  void (*set_multi_line_text)(KVUI_descriptor_s *desc, UICOM_multi_line_text_t *text,
                              bool flag, bool iti);                                    // 32
  bool (*set_current_choice)(KVUI_descriptor_s *desc, int choice);                     // 33
  bool (*validate_number)(KVUI_descriptor_s *desc, bool is_integer, bool flag);        // 34
  bool (*validate_text)(KVUI_descriptor_s *desc, bool flag);                           // 35
  void (*text_cut)(KVUI_descriptor_s *desc);                                           // 36
  void (*text_copy)(KVUI_descriptor_s *desc);                                          // 37
  void (*text_paste)(KVUI_descriptor_s *desc);                                         // 38
  char *(*text_ask_selection)(KVUI_descriptor_s *desc);                                // 39
  void (*text_set_selection)(KVUI_descriptor_s *desc, int start, int end);             // 40
  void (*text_set_editable)(KVUI_descriptor_s *desc, bool flag);                       // 41
  void (*text_show_cursor)(KVUI_descriptor_s *desc);                                   // 42
  void (*ring_bell)();                                                                 // 43
  void (*set_opt_num_columns)(KVUI_descriptor_s *desc, int columns);                   // 44
  void (*change_combo_list)(KVUI_descriptor_s *desc, char **labels, int count);        // 45
  void (*set_do_validation)(bool flag1, bool flag2);                                   // 46
  void (*format_int)(KVUI_descriptor_s *desc, int value);                              // 47
  void (*format_real)(KVUI_descriptor_s *desc, double value);                          // 48
  // Writes the selection's start and end through the pointers; the bool tells whether they were
  // written.
  bool (*text_ask_selection_pos)(KVUI_descriptor_s *desc, int *start, int *end);       // 49
  TEXT_s *(*text_ask_selection_iti)(KVUI_descriptor_s *desc);                          // 50
  void (*set_text_insert_pos)(KVUI_descriptor_s *desc, int position);                  // 51
  void (*change_base_width)(KVUI_descriptor_s *desc, int width);                       // 52
  void (*change_base_height)(KVUI_descriptor_s *desc, int height);                     // 53
  // The int answered goes with the colour array written through colours; set_selected_colors takes
  // an array and its count in the same shape.
  int (*ask_selected_colors)(KVUI_descriptor_s *desc, int **colours);                  // 54
  void (*set_selected_colors)(KVUI_descriptor_s *desc, int *colours, int count);       // 55
  // The earlier release: the last dialog laid out keeps its bottom attached.
  void (*do_bottom_attachment)();                                                      // 56
  void (*show_value_has_changed)(KVUI_descriptor_s *desc, bool flag);                  // 57
  void (*set_focus_to_graphics)(KVUI_descriptor_s *desc);                              // 58
  void (*set_locked_style)(KVUI_descriptor_s *desc, bool flag);                        // 59
  // Slots 60 to 65 control an item's spin part: its visibility, range, increment, precision and
  // wrap.
  bool (*set_spin_vis)(KVUI_descriptor_s *desc, bool flag);                            // 60
  bool (*ask_spin_vis)(KVUI_descriptor_s *desc);                                       // 61
  void (*set_spin_range)(KVUI_descriptor_s *desc, double minimum, double maximum);     // 62
  void (*set_spin_increment)(KVUI_descriptor_s *desc, double increment);               // 63
  void (*set_spin_precision)(KVUI_descriptor_s *desc, int decimals);                   // 64
  bool (*set_spin_wrap)(KVUI_descriptor_s *desc, bool flag);                           // 65
  // Slot 70 is the one that disconnects the graphics item whose handle slot 66 answers.
  void *(*ask_graphics_item_handle)(KVUI_descriptor_s *desc);                          // 66
  void (*reconfig_composite_item)(KVUI_descriptor_s *desc);                            // 67
  void (*reconstruct_dialog)(KVUI_descriptor_s *desc, int value);                      // 68
  // Takes the tab control's descriptor and the position of the page to show.
  void (*set_active_tab)(KVUI_descriptor_s *tab_control, int page_position);           // 69
  void (*disconnect_graphics_item)(KVUI_descriptor_s *desc);                           // 70
  void (*show_autocomplete_options)(KVUI_descriptor_s *desc, int count,
                                    TEXT_s **options);                                 // 71
  void (*ask_primary_position)(KVUI_descriptor_s *desc, int *x, int *y, bool flag1,
                               bool flag2);                                            // 72
  void (*set_text_read_only)(KVUI_descriptor_s *desc, bool flag);                      // 73
  void (*free_native_parms)(KVUI_descriptor_s *desc);                                  // 74
  // The operation is either DESC_ACTION_LIST_VIEW_SHOW_LIST or a sub-item number from 0.
  int (*action_list_view_op)(KVUI_descriptor_s *desc, int operation);                  // 75
  // reserved76 only keeps after_value_change at slot 77.
  void (*reserved76)();                                                                // 76
  // Like slots 13 and 19, it is given the native context and not a descriptor.
  void (*after_value_change)(void *native_context);                                    // 77
};

// The operation of slot 75 that shows the list whose native widget the
// descriptor's list handle holds; operations from 0 name sub-items.
inline constexpr int DESC_ACTION_LIST_VIEW_SHOW_LIST = -1;

// Registry keys under which the two tables are looked up.
inline constexpr const char *DESC_CREATE_TABLE = "DESCCreate";
inline constexpr const char *DESC_UTIL_TABLE = "DESCUtil";
// 78 counts slots 0 to 77, reserved76 included.
inline constexpr int DESC_UTIL_NUM_SLOTS = 78;

// The per-type item methods.
struct DESC_method_table_s {
  // The per-type methods; ask_vis at slot 10 answers what set_vis at slot 1 sets.
  void (*set_sens)(KVUI_descriptor_s *desc, bool sensitive);                        // 0
  void (*set_vis)(KVUI_descriptor_s *desc, bool visible);                           // 1
  void (*set_value)(KVUI_descriptor_s *desc, const void *value);                    // 2
  // update_variable chooses whether reading the value also updates the item's bound variable; the
  // result goes into the caller's KVUI_value_cb_s.
  void (*ask_value)(KVUI_descriptor_s *desc, bool update_variable,
                    KVUI_value_cb_s *value);                                        // 3
  void (*update)(KVUI_descriptor_s *desc);                                          // 4
  // accel reports through handled and value as well as through its bool answer.
  bool (*accel)(void **handle, void *data, KVUI_descriptor_s *desc, int *value,
                bool *handled);                                                     // 5
  void (*set_label)(KVUI_descriptor_s *desc, const char *label);                    // 6
  void (*set_tip)(KVUI_descriptor_s *desc, const char *tip, bool flag);             // 7
  // Writes an array of widgets and its length through the two out-parameters.
  void (*ask_widgets)(KVUI_descriptor_s *desc, void ***widgets, int *count);        // 8
  void (*set_mark)(KVUI_descriptor_s *desc, bool marked);                           // 9
  bool (*ask_vis)(KVUI_descriptor_s *desc);                                         // 10
};

// With this declaration any file can hold pointers to the list table, while its members exist only
// when one of the API macros is true.
struct DESC_list_table_s;
// Its shape differs between the releases: only a file compiled per release
// sees it.
#if KVUI_CURRENT_API() || KVUI_EARLIER_API()
// The contents of list items; every operation names the list by the
// dialog's callback data and the item.
struct DESC_list_table_s {
  // Inserts count labels at position in the list named by cb_data and item.
  bool (*insert_items)(DLG_cb_data_s *cb_data, int item, int position, char **labels, int count,
                       bool flag1, bool flag2);                                     // 0
  bool (*delete_items)(DLG_cb_data_s *cb_data, int item, int position, int count);  // 1
  bool (*delete_all)(DLG_cb_data_s *cb_data, int item);                             // 2
  bool (*select)(DLG_cb_data_s *cb_data, int item, int position, int notify);       // 3
  bool (*select_all)(DLG_cb_data_s *cb_data, int item);                             // 4
  bool (*deselect)(DLG_cb_data_s *cb_data, int item, int position, int count);      // 5
  bool (*deselect_all)(DLG_cb_data_s *cb_data, int item);                           // 6
  bool (*set_item)(DLG_cb_data_s *cb_data, int item, const char *text, bool flag);  // 7
  bool (*set_position)(DLG_cb_data_s *cb_data, int item, int position);             // 8
  bool (*replace_position)(DLG_cb_data_s *cb_data, int item, int position, const char *text,
                           bool flag);                                              // 9
  // Writes the items and their count, the selected strings, their positions and the selected count
  // through out-parameters; slot 11, and slot 12 in the same shape, take those same arrays and
  // counts back.
  bool (*query)(DLG_cb_data_s *cb_data, int item, char ***items, int *count, char ***selected,
                int **positions, int *selected_count, bool flag);                   // 10
  bool (*free_query)(DLG_cb_data_s *cb_data, int item, char **items, int count,
                     char **selected, int *positions, int selected_count);          // 11
  bool (*free_iti_query)(DLG_cb_data_s *cb_data, int item, char **items, int count,
                         char **selected, int *positions, int selected_count);      // 12
  char *(*ask_item)(DLG_cb_data_s *cb_data, int item, int position);                // 13
  // Answers the count and writes the array of items; free_items at slot 19 takes that count and
  // array back, with no dialog or item.
  int (*ask_items)(DLG_cb_data_s *cb_data, int item, char ***items);                // 14
  int (*ask_item_to_top)(DLG_cb_data_s *cb_data, int item, int position, int flag); // 15
  int (*ask_count)(DLG_cb_data_s *cb_data, int item);                               // 16
  bool (*is_item_in_list)(DLG_cb_data_s *cb_data, int item, const char *text,
                          int *position);                                           // 17
  bool (*make_visible)(DLG_cb_data_s *cb_data, int item, int position, int flag,
                       bool flag2);                                                 // 18
  void (*free_items)(int count, char **items);                                      // 19
#if KVUI_CURRENT_API()
  // Exists only under the current API, so that table has 21 slots against 20 for the earlier one.
  int (*ask_position)(DLG_cb_data_s *cb_data, int item);                            // 20
#endif
};
#endif

// Registry keys for the method and list tables.
inline constexpr const char *DESC_METHOD_TABLE = "DESCMethod";
inline constexpr const char *DESC_LIST_TABLE = "DESCList";
// 11 counts the members of DESC_method_table_s, slots 0 to 10.
inline constexpr int DESC_METHOD_NUM_SLOTS = 11;
#if KVUI_EARLIER_API()
// Slot 20, ask_position, is not compiled for the earlier API, which leaves slots 0 to 19.
inline constexpr int DESC_LIST_NUM_SLOTS = 20;
#elif KVUI_CURRENT_API()
// Slots 0 to 20, ask_position included.
inline constexpr int DESC_LIST_NUM_SLOTS = 21;
#endif
