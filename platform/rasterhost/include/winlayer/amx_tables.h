// The windowing layer's table of command widgets ("AMX_MANAGER"): native
// menubars, pop-up menus, toolbars, dialog bars, the status bar, every kind
// of command widget and their items. Member N is slot N; unused slots stay
// as reserved members so that numbers never shift. Widgets are opaque
// handles owned by the windowing layer; strings passed in are borrowed (the
// layer copies what it keeps); strings answered by slots 59 and 60 are
// allocated with the system-services allocator for the caller.
#pragma once
#include <cstddef>

#include <kvui/amx.h>

// TEXT_s is only declared here; slot 61 takes a pointer to a pointer of it, so this header never
// needs its layout.
struct TEXT_s;

// Each member's position is its slot number, so a new entry must take over a reserved member or go
// at the end with AMX_MANAGER_SLOT_COUNT raised; inserting a member anywhere else moves every
// later slot. Reserved members are typed void (*)() so that they take the same room as any other
// function pointer.
struct AMX_manager_table_s {
  // reserved0 and reserved1 only hold slots 0 and 1, so that set_customize_mode sits at slot 2.
  void (*reserved0)();                                                              // 0
  void (*reserved1)();                                                              // 1
  void (*set_customize_mode)(bool on);                                              // 2
  bool (*ask_customize_mode)();                                                     // 3
  void (*set_formwright_state)(bool on);                                            // 4
  // create_menubar and create_status_bar take no name, unlike the makers in slots 7 to 12; all of
  // them answer an opaque handle owned by the windowing layer.
  void *(*create_menubar)();                                                        // 5
  void *(*create_status_bar)();                                                     // 6
  void *(*create_popup_menu)(const char *name);                                     // 7
  void *(*create_popup_bar)(const char *name);                                      // 8
  void *(*create_toolbar)(const char *name);                                        // 9
  void *(*create_view_popup_menu)(const char *name);                                // 10
  // create_panel_toolbar is the one maker among slots 5 to 12 that also takes a parent and a
  // position.
  void *(*create_panel_toolbar)(const char *name, void *parent, int position);      // 11
  void *(*create_dialog_bar)(const char *name);                                     // 12
  void (*set_list_title)(void *list, const char *title);                            // 13
  void (*set_list_customizable)(void *list, bool on);                               // 14
  // destroy_list takes the handles made by slots 5 to 12.
  void (*destroy_list)(void *list);                                                 // 15
  // Pops the list up and answers the widget of the chosen action, or null.
  void *(*popup_list)(void *list, void *parent, int x, int y, int a, int b, int c, int d); // 16
  void (*reserved17)();                                                             // 17
  // set_bar_info reads a caller's AMX__bar_info_s, while ask_bar_info is given a caller's struct
  // to write into.
  void (*set_bar_info)(void *list, const AMX__bar_info_s *info);                    // 18
  void (*ask_bar_info)(void *list, AMX__bar_info_s *info);                          // 19
  void (*show_list)(void *list, bool shown);                                        // 20
  bool (*ask_list_shown)(void *list);                                               // 21
  // Because the old hold state is answered, a caller can nest holds: was = hold_layout(true),
  // change items, then hold_layout(was) puts back whatever was in force before.
  bool (*hold_layout)(bool on); // answers the hold state it had                    // 22
  // Slots 23 to 32 each make one kind of action widget from a name; destroy_action at slot 33
  // takes these handles, as destroy_list takes the handles of list makers.
  void *(*create_button)(const char *name);                                         // 23
  void *(*create_toggle)(const char *name);                                         // 24
  void *(*create_cascade)(const char *name);                                        // 25
  void *(*create_edit)(const char *name);                                           // 26
  void *(*create_combobox)(const char *name);                                       // 27
  void *(*create_substdropdown)(const char *name);                                  // 28
  void *(*create_optiondropdown)(const char *name);                                 // 29
  void *(*create_oddbutton)(const char *name);                                      // 30
  void *(*create_label)(const char *name);                                          // 31
  void *(*create_progress)(const char *name);                                       // 32
  void (*destroy_action)(void *action);                                             // 33
  void (*set_action_title)(void *action, const char *title);                        // 34
  void (*set_accelerator_text)(void *action, const char *text);                     // 35
  void (*set_action_image)(void *action, const char *image);                        // 36
  void (*set_cascade_list)(void *action, void *list);                               // 37
  void (*set_action_sensitivity)(void *action, bool sensitive);                     // 38
  bool (*ask_action_sensitivity)(void *action);                                     // 39
  // The toggle state is an int, not a bool, so it can hold more than two states.
  void (*set_toggle_state)(void *action, int state);                                // 40
  int (*ask_toggle_state)(void *action);                                            // 41
  // Unlike the sensitivity setter at slot 38, this setter answers a bool.
  bool (*set_action_available)(void *action, bool available);                       // 42
  bool (*set_action_customizable)(void *action, bool on); // answers the previous   // 43
  // bits is a set of indicator flags packed into an int.
  void (*set_journal_indicator)(void *action, int bits);                            // 44
  void (*reserved45)();                                                             // 45
  void (*mark_quick_customization)(void *action, int on);                           // 46
  // Registers callback and data for one reason on the action and answers the
  // AMX_callbacks_record_s that holds the registration.
  AMX_callbacks_record_s *(*add_action_callback)(void *action, int reason,
                                                 AMX_action_cb_t callback, void *data); // 47
  void (*reserved48)();                                                             // 48
  void (*reserved49)();                                                             // 49
  void (*set_edit_field_text)(void *action, const char *text);                      // 50
  void (*reserved51)();                                                             // 51
  void (*reserved52)();                                                             // 52
  void (*reserved53)();                                                             // 53
  int (*set_combobox_width)(void *action, int width);                               // 54
  int (*set_combobox_list_size)(void *action, int size);                            // 55
  int (*set_combobox_limit)(void *action, int limit);                               // 56
  void (*set_combobox_editable)(void *action, bool editable);                       // 57
  void (*set_combobox_text)(void *action, const char *text);                        // 58
  // Slot 61 gives the same kind of answer as a TEXT_s written through an out-parameter, not as an
  // allocated char string.
  char *(*ask_combobox_text)(void *action);                                         // 59
  char *(*ask_combobox_item)(void *action, int index);                              // 60
  void (*ask_combobox_text_value)(void *action, TEXT_s **text);                     // 61
  // strings holds count entries. Slot 63 inserts count strings at index, and slot 64 removes a
  // range given by its first and last positions.
  void (*set_combobox_items)(void *action, int count, const char *const *strings);  // 62
  void (*insert_combobox_items)(void *action, int index, int count,
                                const char *const *strings);                        // 63
  void (*remove_combobox_items)(void *action, int first, int last);                 // 64
  bool (*find_combobox_item)(void *action, const char *text, int a, int b);         // 65
  void (*set_cascade_show_as_menu)(void *action, bool on);                          // 66
  void (*set_cascade_columns)(void *action, int columns);                           // 67
  void (*set_dropdown_show_as_menu)(void *action, bool on);                         // 68
  void (*set_dropdown_columns)(void *action, int columns);                          // 69
  // Answers the widget of the action the drop-down showed before.
  void *(*set_dropdown_current_action)(void *dropdown, void *action, void *item);   // 70
  void (*set_optionmenu_dimension)(void *action, int dimension);                    // 71
  void (*select_optionmenu_value)(void *action, int index);                         // 72
  void (*reserved73)();                                                             // 73
  void (*set_optionmenu_items)(void *action, int count, const char *const *labels,
                               const char *const *bitmaps);                         // 74
  void (*set_optionmenu_style)(void *action, bool on);                              // 75
  void (*set_optionmenu_item_sensitivity)(void *action, int index, bool sensitive); // 76
  void (*set_optionmenu_item_visibility)(void *action, int index, bool visible);    // 77
  void (*set_progress_shown)(void *action, bool on);                                // 78
  void (*set_progress_option)(void *action, int option);                            // 79
  void (*set_progress_text)(void *action, const char *text);                        // 80
  void (*set_progress_range)(void *action, int low, int high);                      // 81
  void (*set_progress_value)(void *action, int value);                              // 82
  // Places an action in a list at index and answers the item handle that slots 85 to 99 take;
  // add_separator_item answers such a handle too.
  void *(*add_action_item)(const char *name, void *list, void *action, int index);  // 83
  void *(*add_separator_item)(void *list, int index);                               // 84
  void (*remove_item)(void *item);                                                  // 85
  void (*set_item_visibility)(void *item, bool visible);                            // 86
  void (*reserved87)();                                                             // 87
  void (*set_item_title)(void *item, const char *title); // null: the action's      // 88
  void (*reserved89)();                                                             // 89
  void (*set_item_image)(void *item, const char *image);                            // 90
  void (*set_item_default)(void *item, bool on);                                    // 91
  int (*move_item)(void *item, int index); // answers the index used                // 92
  void (*set_item_folded)(void *item, bool folded);                                 // 93
  // attach_item_record works on an item handle, but ask_item_record at slot 95 is given a widget.
  void (*attach_item_record)(void *item, AMX__action_item_s *record);               // 94
  AMX__action_item_s *(*ask_item_record)(void *widget);                             // 95
  void (*set_item_fixed_width)(void *item, bool on);                                // 96
  void (*set_item_style)(void *item, int style);                                    // 97
  void (*set_item_stretch)(void *item, bool on);                                    // 98
  int (*set_item_width)(void *item, int width);                                     // 99
  // set_all_icons takes no list and so sets the icon options for every command widget at once.
  void (*set_all_icons)(int icon_size, int menu_icon_size, bool coloured,
                        bool high_quality);                                         // 100
  // drop_produced_item names both the list and the item within it.
  void (*drop_produced_item)(void *list, void *item);                               // 101
  void (*set_menu_folding)(bool use_folding, bool use_delay);                       // 102
  void (*set_screen_tips)(bool show, bool show_shortcuts);                          // 103
  void (*set_chevron_option)(bool on);                                              // 104
  void (*set_customize_subdialog_open)(bool open);                                  // 105
  void (*set_text_below_icons)(void *list, bool on);                                // 106
};

// 107 counts the members from slot 0 to slot 106, reserved members included.
inline constexpr std::size_t AMX_MANAGER_SLOT_COUNT = 107;
// The assert stops the build if a member is added or removed without the count changing. It holds
// only while every member is a function pointer of one size and the struct has no padding.
static_assert(sizeof(AMX_manager_table_s) == AMX_MANAGER_SLOT_COUNT * sizeof(void (*)()),
              "one member per slot");

// The key under which the table is registered and looked up.
inline constexpr const char *AMX_MANAGER_TABLE = "AMX_MANAGER";
