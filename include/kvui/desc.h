// Item descriptors: one record per item of a dialog or dialog bar, the
// table of descriptor pools through which any descriptor address can be
// validated, building a dialog's descriptors while it is constructed, the
// callback lists of items and the presentation attributes read back by the
// dialog manager, the layout classes and the windowing layer.
#pragma once
#include <cstdint>
#include <cstdio>

#include <kvui/dlg.h>
#include <kvui/kvui_export.h>
#include <kvui/tile.h>

struct TEXT_s;
struct DYN_POP_manager_list_s;
struct UICOM_step_definition_s;
struct UICOM_private_step_definition_s;
namespace Tarvex::UITools {
class DESCControl;
}

// =============================================================================
// Item types
// =============================================================================
enum KVUI_DESCRIPTOR_TYPE : std::int32_t {
  KVUI_NULL_DESCRIPTOR = -1,
  KVUI_REAL = 0,
  KVUI_INTEGER = 1,
  KVUI_STRING = 2,
  KVUI_TOGGLE = 3,
  KVUI_MENU = 4,
  KVUI_LIST_SELECTION_BOX = 5,
  KVUI_SEPARATOR = 6,
  KVUI_LABEL = 7,
  KVUI_ACTION_BUTTON = 8,
  KVUI_TEXT = 9,
  KVUI_WIDE_TEXT = 10,
  KVUI_OPTION_MENU = 11,
  KVUI_RADIO = 12,
  KVUI_LIST_SINGLE_SELECT = 13,
  KVUI_LIST_MULTIPLE_SELECT = 14,
  KVUI_TOOL_PALETTE = 15,
  KVUI_SCALE = 16,
  KVUI_PIXMAP = 17,
  KVUI_GT101 = 18,
  KVUI_BUTTON_LAYOUT = 19,
  KVUI_BEGIN_SCROLLED_WINDOW = 20,
  KVUI_END_SCROLLED_WINDOW = 21,
  KVUI_MULTI_LINE_TEXT = 22,
  KVUI_DRAWING_AREA = 23,
  KVUI_DBAR_REAL = 24,
  KVUI_COMBO_BOX = 25,
  KVUI_TREE_CONTROL = 26,
  KVUI_COLOR_TOOL = 27,
  KVUI_BEGIN_ROW_COLUMN = 28,
  KVUI_END_ROW_COLUMN = 29,
  KVUI_SELECTION_STEPS = 30,
  KVUI_BEGIN_TAB_CONTROL = 31,
  KVUI_END_TAB_CONTROL = 32,
  KVUI_BEGIN_TAB = 33,
  KVUI_END_TAB = 34,
  KVUI_GRAPHICS_WINDOW = 35,
  KVUI_BEGIN_GROUP = 36,
  KVUI_END_GROUP = 37,
  KVUI_PULL_DOWN = 38,
  KVUI_BEGIN_COMPONENT = 39,
  KVUI_END_COMPONENT = 40,
  KVUI_OPTION_TOGGLE = 41,
  KVUI_ACTIONLISTVIEW = 42,
  KVUI_KEY_STRING = 43,
  KVUI_THUMBNAIL_LIST = 44,
  KVUI_BEGIN_BLOCK = 45,
  KVUI_END_BLOCK = 46,
};
inline constexpr int KVUI_FIRST_DESCRIPTOR_TYPE = KVUI_REAL;
inline constexpr int KVUI_LAST_DESCRIPTOR_TYPE = KVUI_END_BLOCK;
// Building a dialog item accepts types up to this one.
inline constexpr int KVUI_LAST_BUILDABLE_TYPE = KVUI_THUMBNAIL_LIST;
// For `DESC_valid_type_chk1`.
inline constexpr bool DESC_ALLOW_NULL = true;

// =============================================================================
// Callback lists and reasons
// =============================================================================
enum KVUI_CB_REASON : std::int32_t {
  KVUI_NULL_REASON = 0,
  KVUI_VALUE_CHANGED_REASON = 1,
  KVUI_DRAG_REASON = 2,
  KVUI_APPLY_REASON = 3,
  KVUI_CONSTRUCT_REASON = 4,
  KVUI_DIALOG_END_REASON = 5,
  KVUI_OK_REASON = 7,
  KVUI_CANCEL_REASON = 8,
  KVUI_BACK_REASON = 9,
  KVUI_FOCUS_IN_REASON = 10,
  KVUI_FOCUS_OUT_REASON = 11,
  KVUI_ACTIVATE_REASON = 13,
  KVUI_PANIC_REASON = 19,
  KVUI_SPECIAL_MODE_REASON = 20,
  KVUI_DEFAULT_ACTION_REASON = 21,
  KVUI_FILE_OPERATION_REASON = 22,
  KVUI_POST_CONSTRUCT_REASON = 23,
  KVUI_EXCEPTION_MODE_REASON = 25,
  KVUI_MODIFY_VERIFY_REASON = 30,
  KVUI_SWITCH_REASON = 31,
  KVUI_DIALOG_ACTIVATION_REASON = 32,
  KVUI_SENSITIVITY_REASON = 33,
  KVUI_VISIBILITY_REASON = 34,
  KVUI_STEP_UPDATE_REASON = 35,
  KVUI_STEP_FILTER_REASON = 36,
  KVUI_STEP_OBJECT_FILTER_REASON = 37,
  KVUI_STEP_SELECTION_REASON = 38,
  KVUI_POPUP_REASON = 40,
  KVUI_ACCELERATOR_REASON = 41,
  KVUI_KEY_REASON = 42,
  KVUI_SPIN_REASON = 44,
};
// Reasons 0 to 47 each have a dispatch switch.
inline constexpr int KVUI_NUM_CB_REASONS = 48;
// A launching-reason slot that holds no reason.
inline constexpr int KVUI_NO_LAUNCH_REASON = -9;

// Every dialog and item callback. The result is ignored for item
// callbacks; navigation callbacks answer non-zero to accept.
using KVUI_cb_fn_t = int (*)(DLG_cb_data_s *cb_data, void *client_data, void *call_data);

// One entry; a list ends with an entry whose reason is KVUI_NULL_REASON.
struct KVUI_cb_list_s {
  std::int32_t reason;
  KVUI_cb_fn_t callback;
  void *client_data;
  std::uint8_t launches_dialog;
  std::uint8_t enabled;
};

inline constexpr int KVUI_VALUE_STRING_LEN = 1024;

// The call data of value callbacks.
struct KVUI_value_cb_s {
  std::int32_t reason;
  std::int32_t mt_type;
  std::int32_t item_index;   // component-relative toolkit item index
  std::int32_t event_value1; // key code; first colour-tool value
  std::int32_t event_value2; // the key's second word; second colour-tool value
  std::uint8_t flag_cleared; // 0 by default
  double real_value;
  std::int32_t integer_value;
  char string_value[KVUI_VALUE_STRING_LEN + 1];
  TEXT_s *text_value;        // freed by the dispatcher after the callback
  std::uint8_t flag_set;     // 1 by default
  void *extra_data;
};

// =============================================================================
// Named attribute values
// =============================================================================
inline constexpr int UICOM_vertical = 0;
inline constexpr int UICOM_horizontal = 1;
inline constexpr int UICOM_pack_none = 0;
inline constexpr int UICOM_pack_tight = 1;
inline constexpr int UICOM_BORDER_ON = -1;
inline constexpr int UICOM_BORDER_OFF = 0;
inline constexpr int UICOM_MAX_CHAR_WIDTH = 100;
inline constexpr int UICOM_MAX_PIXEL_WIDTH = 800;
inline constexpr int UICOM_center = 0;
inline constexpr int UICOM_right = 1;
inline constexpr int UICOM_left = 2;
// The unset increment.
inline constexpr std::int32_t DESC_UNSET_INCREMENT = INT32_MIN;
// On a KVUI_BEGIN_GROUP this resize policy makes an equal-height group.
inline constexpr int DESC_EQUAL_HEIGHT_GROUP_POLICY = 3;
// The bitmap a pull-down shows when it is given none and has no label.
inline constexpr const char *DESC_PULL_DOWN_DEFAULT_PIXMAP = "arrowdown_sc.bmp";

// =============================================================================
// Option records
// =============================================================================
// Spin options of KVUI_REAL and KVUI_INTEGER items.
struct UICOM_spin_options_t {
  double minimum;   // 0
  double maximum;   // 100.0
  double increment; // 1.0
  std::int32_t decimals;
  std::uint8_t wrap;
  std::uint8_t spin_shown;
};

// Options of a KVUI_SCALE. The descriptor keeps its own copies of the labels.
struct UICOM_scale_options_t {
  double minimum; // 0
  double maximum; // 1.0
  char *min_label;
  char *max_label;
  std::int32_t is_horizontal; // 1
  std::int32_t is_real;       // 0
  std::int32_t decimals;
  std::int32_t height;
  std::uint8_t show_limits; // 1
  std::uint8_t show_value;  // 1
};

struct UICOM_button_layout_options_t {
  std::int32_t num_options;
  char **labels;
  char *text;
  std::int32_t layout_type;
  std::int32_t num_columns;
};

// Option menus, option toggles, lists, combo boxes, tool palettes,
// pull-downs and selection steps.
struct KVUI_other_options_s {
  char **labels;
  char **pixmaps;
  int *choice; // the application's choice variable
  std::int32_t numOptions;
  std::int32_t use_pixmaps;
};

struct KVUI_tab_control_options_s {
  std::int32_t num_pages;
  int *page_desc_indices; // descriptor index of each page
  int *page_mt_indices;   // toolkit item index of each page
};

union KVUI_options_u {
  KVUI_other_options_s other;
  UICOM_button_layout_options_t button_layout;
  UICOM_spin_options_t spin;
  UICOM_scale_options_t scale;
  KVUI_tab_control_options_s tab_control;
};

// =============================================================================
// Attachments
// =============================================================================
inline constexpr std::uint8_t KVUI_ATTACH_CENTER = 0x01;
inline constexpr std::uint8_t KVUI_ATTACH_TOP = 0x02;
inline constexpr std::uint8_t KVUI_ATTACH_LEFT = 0x04;
inline constexpr std::uint8_t KVUI_ATTACH_RIGHT = 0x10;
inline constexpr std::uint8_t KVUI_ATTACH_BOTTOM = 0x20;
inline constexpr std::int16_t KVUI_ATTACH_NONE = -1;

struct KVUI_attachments_s {
  std::uint8_t form_mask; // KVUI_ATTACH_* bits: sides attached to the form
  std::uint8_t reserved;  // 0
  std::int16_t top_item, left_item, right_item, bottom_item;         // -1 none
  std::int16_t top_offset, left_offset, right_offset, bottom_offset; // 0
};

// =============================================================================
// Per-type parameter records (`parms`, persistent)
// =============================================================================
// KVUI_OPTION_MENU, KVUI_COMBO_BOX, KVUI_OPTION_TOGGLE.
struct DESC_list_parms_s {
  void *native_list_data; // the windowing layer's; released through "DESCUtil"
  std::int32_t words[2];
};

// Step data of a selection-steps item.
struct UICOM_sel_step_data_s {
  UICOM_step_definition_s *definitions;
  std::int32_t n_steps; // -1 until options are set
  std::uint8_t multi_filter;
  UICOM_private_step_definition_s *private_definitions;
  KVUI_cb_fn_t object_filter_cb;
  void *object_filter_data;
  KVUI_cb_fn_t selection_cb;
  void *selection_data;
  std::int32_t active_step; // -1 none
  void *options_client_data;
};

// KVUI_SELECTION_STEPS.
struct DESC_steps_parms_s {
  std::int32_t words[6];
  UICOM_sel_step_data_s *step_data;
  std::uint8_t no_separator;
};

struct KVUI_descriptor_s;

// KVUI_BEGIN_TAB.
struct DESC_tab_page_parms_s {
  KVUI_descriptor_s *tab_control;
  std::int32_t page_number;
};

// KVUI_BEGIN_GROUP.
struct DESC_group_parms_s {
  void *native_data; // the windowing layer's; released through "DESCUtil"
  std::int32_t master_group_index; // -1 none
  std::int32_t word;
};

// KVUI_PULL_DOWN.
struct DESC_pull_down_parms_s {
  DYN_POP_manager_list_s *popup_list;
};

struct DESC_component_header_s;
// KVUI_BEGIN_COMPONENT.
struct DESC_component_parms_s {
  DESC_component_header_s *header;
  std::int32_t n_mt_items;
  void *mt_items;
};

// =============================================================================
// The descriptor
// =============================================================================
// Blocks the descriptor made itself and frees with itself (the library's own
// bookkeeping; other pointers of the record belong to their givers).
inline constexpr std::uint8_t DESC_OWNS_NAME = 0x01;
inline constexpr std::uint8_t DESC_OWNS_LABELS = 0x02;
inline constexpr std::uint8_t DESC_OWNS_PIXMAPS = 0x04;
inline constexpr std::uint8_t DESC_OWNS_CHOICE = 0x08;
inline constexpr std::uint8_t DESC_OWNS_PIXMAP = 0x10;
inline constexpr std::uint8_t DESC_OWNS_TEXT = 0x20; // a button layout's text

struct KVUI_descriptor_s {
  KVUI_DESCRIPTOR_TYPE type;
  void *parms; // per-type record above, persistent, owned
  Tarvex::UITools::DESCControl *control; // the layout side's
  char *extra_text;
  char *name;
  std::int32_t dialog;     // -20 dialog-bar item, -1 none
  std::int32_t dbar_index; // dialog-bar items only
  std::int32_t mt_index;   // component index + 1 in the high 16 bits, item in the low 16
  std::int32_t peer_index;
  std::int32_t equal_height_index;
  std::int32_t equal_width_index;
  void *data; // the application's value variable; a component's object
  std::int32_t page_index;
  void *widget; // set by the windowing layer
  KVUI_options_u options;
  KVUI_cb_list_s *callbacks; // "UI Tools Area" copy, owned
  std::int32_t increment_value;
  std::int32_t device;
  std::int32_t span;
  std::uint16_t width;
  std::int16_t height;
  std::int32_t border_thickness;
  KVUI_cb_fn_t list_load_proc;
  void *list_load_data;
  KVUI_cb_fn_t list_proc2;
  void *list_data2;
  void *list_handle;
  void *tree_parent;
  KVUI_attachments_s attachments;
  std::uint8_t num_callbacks; // entries including the terminator
  std::uint8_t use_default_attachments;
  std::uint8_t vis;
  std::uint8_t sens;
  std::uint8_t dynamic_layout;
  std::uint8_t auto_trans;
  std::uint8_t hot;
  std::uint8_t password;
  std::uint8_t fixed_font;
  std::uint8_t in_input_field;
  void *aux_block; // owned
  char *pixmap;
  std::int32_t orientation;
  std::int32_t text_alignment;
  std::int32_t resize_policy;
  std::int32_t packing;
  std::int16_t base_width;
  std::int16_t base_height;
  std::uint8_t tablike;
  std::uint8_t indicator_off;
  std::uint8_t display_background;
  std::uint8_t use_rgb;
  std::uint8_t text_option;
  std::uint8_t word_wrap;
  std::int32_t margin;
  std::int32_t max_string_len;
  std::int32_t tab_control_index;
  std::int32_t tab_value;
  std::uint8_t item_flags[2];
  std::uint8_t pull_down_flag;
  void *allocated_mt_attributes;
  void *allocated_mt_callbacks;
  std::uint8_t quick_pick;
  std::int16_t layout_values[2][3];
  std::uint8_t owned; // DESC_OWNS_* bits
};

// =============================================================================
// Pools and allocation
// =============================================================================
// Gives the header `count` fresh null descriptors registered in a pool,
// releasing the array it had.
KVUI_EXPORT void DESC_alloc_descriptors(KVUI_dialog_header_s *header, int count);
// Registers an array of `size` descriptors; answers the pool slot.
KVUI_EXPORT int DESC_add_desc_pool(KVUI_descriptor_s *array, int size);
KVUI_EXPORT void DESC_null_descriptor_pool(KVUI_dialog_header_s *header);
// -1 for a free or unknown slot.
KVUI_EXPORT int DESC_ask_pool_size(int slot);
KVUI_EXPORT int DESC_ask_num_desc_controls();
// Checking runs only; null prints to standard output.
KVUI_EXPORT void DESC_print_desc_controls(std::FILE *stream = nullptr);
KVUI_EXPORT bool DESC_is_valid_descriptor_addr(const KVUI_descriptor_s *desc);
// `n` null descriptors in the "UI Tools Area", in no pool.
KVUI_EXPORT KVUI_descriptor_s *DESC_allocate_descriptors(int n);
KVUI_EXPORT void DESC_init_descriptor(KVUI_descriptor_s *desc, KVUI_DESCRIPTOR_TYPE type);
KVUI_EXPORT void DESC_init_descriptors_app_ptrs(KVUI_descriptor_s *descs, int n);

// =============================================================================
// Building (the dialog header must be under construction)
// =============================================================================
KVUI_EXPORT void DESC_build_simple_descriptor(KVUI_DESCRIPTOR_TYPE type, const char *extra_text,
                                              const char *name, void *data, int dialog,
                                              int mt_index);
KVUI_EXPORT void DESC_add_names_to_descriptor(int dialog, int item, const char *const *labels,
                                              int *choice, int count, bool hot);
KVUI_EXPORT void DESC_add_pixmaps_to_descriptor(int dialog, int item, const char *const *pixmaps,
                                                int *choice, int count, bool hot);
KVUI_EXPORT void DESC_set_scale_options(int dialog, int item, const UICOM_scale_options_t *options);
KVUI_EXPORT void DESC_set_spin_options(int dialog, int item, const UICOM_spin_options_t *options);
KVUI_EXPORT void DESC_set_button_layout_options(int dialog, int item,
                                                const UICOM_button_layout_options_t *options);
KVUI_EXPORT void DESC_set_attachments(int dialog, int item, bool use_default,
                                      const KVUI_attachments_s *attachments);
KVUI_EXPORT void DESC_add_tab_page(int dialog, int tab_control_item, int page_item);
KVUI_EXPORT void DESC_set_dynamic_layout(int dialog, int item, bool flag);
KVUI_EXPORT void DESC_set_translate_text(bool flag);
KVUI_EXPORT bool DESC_translate_text();
KVUI_EXPORT const char *DESC_translate_string(const char *text);
// `item` is the descriptor position in the dialog (or dialog bar).
KVUI_EXPORT void DESC_set_element_span(DLG_cb_data_s *cb_data, int item, int span);
KVUI_EXPORT void DESC_set_max_string_len(DLG_cb_data_s *cb_data, int item, int length);

// Dialog-bar items.
KVUI_EXPORT void DESC_create_dialog_bar_descs(const char *extra_text, const char *name, void *data,
                                              int dialog, int mt_index, KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_build_dialog_bar_desc(KVUI_DESCRIPTOR_TYPE type, const char *extra_text,
                                            const char *name, void *data,
                                            const UICOM_spin_options_t *spin_options,
                                            const char *pixmap, int bar, int mt_index, int item);
KVUI_EXPORT int DESC_ask_dialog_bar_index(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_desc_exist(const KVUI_descriptor_s *desc, int n,
                                    const KVUI_descriptor_s *descs);

// Component halves of toolkit item indices.
KVUI_EXPORT int DESC_ask_cb_item_index(const KVUI_descriptor_s *desc);
KVUI_EXPORT int DESC_convert_mt_item_index(const KVUI_descriptor_s *desc, int index);

// =============================================================================
// Native creation ("DESCCreate")
// =============================================================================
KVUI_EXPORT void DESC_create_dialog_descriptors(int dialog, TILE_dialog_index_t tile_dialog,
                                                bool flag1, bool flag2);
KVUI_EXPORT bool DESC_is_configure_self(KVUI_DIALOG_CLASS dialog_class);
KVUI_EXPORT void DESC_set_reconfigure_data();
// The windowing layer's way to a dialog's items when it creates their
// widgets: the built descriptors of a dialog. False for an unknown dialog.
KVUI_ENTRY bool DESC__ask_dialog_descriptors(int dialog, KVUI_descriptor_s **descs, int *count);

// =============================================================================
// Release
// =============================================================================
// `count` 0 requires null `descs`.
KVUI_EXPORT void DESC_free_descriptors(KVUI_descriptor_s *descs, std::int16_t count);
KVUI_EXPORT void DESC_free_parms_data(KVUI_descriptor_s *desc);

// =============================================================================
// Callback lists
// =============================================================================
KVUI_EXPORT bool DESC_get_callback_parms(const KVUI_cb_list_s *list, int reason,
                                         KVUI_cb_fn_t *callback, void **client_data);
KVUI_EXPORT bool DESC_has_callback(const KVUI_descriptor_s *desc, int reason);
KVUI_EXPORT bool DESC_is_callback_enabled(const KVUI_descriptor_s *desc, int reason);
// Both answer the entry's previous enabled flag (false when there is none).
KVUI_EXPORT bool DESC_enable_callback(KVUI_descriptor_s *desc, int reason);
KVUI_EXPORT bool DESC_disable_callback(KVUI_descriptor_s *desc, int reason);
KVUI_EXPORT bool DESC_is_dialog_launching_cb(const KVUI_descriptor_s *desc, int reason);
KVUI_EXPORT bool DESC_is_cancel_callback(const KVUI_cb_list_s *list);
// Gives the item at descriptor position `item` its own copy of `list`.
// `launching` is null or two reasons whose first entries launch dialogs.
// The application's list is only read.
KVUI_EXPORT void DESC_add_desc_cbs(DLG_cb_data_s *cb_data, int item, const KVUI_cb_list_s *list,
                                   const int *launching);
KVUI_EXPORT void DESC_set_list_cb_procs(int dialog, int item, KVUI_cb_fn_t load_proc,
                                        void *load_data, KVUI_cb_fn_t proc2, void *data2);
KVUI_EXPORT void DESC_set_default_cb_values(const KVUI_descriptor_s *desc, KVUI_value_cb_s *value);

// =============================================================================
// Attributes
// =============================================================================
KVUI_EXPORT void DESC_set_hot(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT bool DESC_is_hot(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_is_password(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT bool DESC_is_password(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_fixed_font(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_tablike(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_indicator_off(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_orientation(KVUI_descriptor_s *desc, int orientation);
KVUI_EXPORT void DESC_set_text_alignment(KVUI_descriptor_s *desc, int alignment);
KVUI_EXPORT void DESC_set_resize_policy(KVUI_descriptor_s *desc, int policy);
KVUI_EXPORT void DESC_set_master_group_index(KVUI_descriptor_s *desc, int index);
KVUI_EXPORT int DESC_ask_master_group_index(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_peer_index(KVUI_descriptor_s *desc, int index);
KVUI_EXPORT void DESC_set_equal_height_index(KVUI_descriptor_s *desc, int index);
KVUI_EXPORT int DESC_ask_equal_height_index(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_equal_width_index(KVUI_descriptor_s *desc, int index);
KVUI_EXPORT int DESC_ask_equal_width_index(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_packing(KVUI_descriptor_s *desc, int packing);
KVUI_EXPORT void DESC_set_page_index(KVUI_descriptor_s *desc, int index);
KVUI_EXPORT int DESC_ask_page_index(const KVUI_descriptor_s *desc);
KVUI_EXPORT void DESC_set_tab_control_index(KVUI_descriptor_s *desc, int index, int value);
KVUI_EXPORT void DESC_set_margin(KVUI_descriptor_s *desc, int margin);
KVUI_EXPORT void DESC_set_border_thickness(KVUI_descriptor_s *desc, int thickness);
KVUI_EXPORT void DESC_set_width(KVUI_descriptor_s *desc, int width);
KVUI_EXPORT void DESC_set_height(KVUI_descriptor_s *desc, int height);
KVUI_EXPORT void DESC_set_base_width(KVUI_descriptor_s *desc, int width);
KVUI_EXPORT void DESC_set_base_height(KVUI_descriptor_s *desc, int height);
KVUI_EXPORT void DESC_set_use_rgb(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_display_background(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_text_item_option(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_word_wrap_flag(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_item_flag_pair(KVUI_descriptor_s *desc, bool first, bool second);
KVUI_EXPORT void DESC_set_pull_down_flag(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_extended_layout_values(KVUI_descriptor_s *desc,
                                                 const std::int16_t values[2][3]);
KVUI_EXPORT void DESC_set_vis(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_sens(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_auto_trans(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_increment_value(KVUI_descriptor_s *desc, int value);
KVUI_EXPORT void DESC_set_no_separator(KVUI_descriptor_s *desc, bool flag);
KVUI_EXPORT void DESC_set_pixmap(int dialog, KVUI_descriptor_s *desc, const char *name);
KVUI_EXPORT void DESC_save_mt_attributes(KVUI_descriptor_s *desc, void *attributes,
                                         void *callbacks);
KVUI_EXPORT bool DESC_ask_dynamic_layout(const KVUI_descriptor_s *desc);
// `item` is a toolkit item number; below 0 the callback data's own item.
KVUI_EXPORT bool DESC_ask_layout_from_data(DLG_cb_data_s *cb_data, int item, bool *out);
KVUI_EXPORT const char *DESC_ask_name(const KVUI_descriptor_s *desc);
KVUI_EXPORT int DESC_ask_mt_item_index(const KVUI_descriptor_s *desc);

// =============================================================================
// Queries
// =============================================================================
KVUI_EXPORT bool DESC_valid_type_chk1(int type, bool allow_null);
KVUI_EXPORT int DESC_ask_mt_type(int type);
KVUI_EXPORT const char *DESC_ask_mt_type_name(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_option_type(const KVUI_descriptor_s *desc);
KVUI_EXPORT int DESC_ask_option_length(const KVUI_descriptor_s *desc);
// Null for an index outside the options or a missing label.
KVUI_EXPORT const char *DESC_ask_option_type_name(const KVUI_descriptor_s *desc, int index);
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_single_descriptor(KVUI_descriptor_s *descs, int count,
                                                          int mt_index);
// `item` is a toolkit item number; below 0 the callback data's own item.
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_dialog_descriptor(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT KVUI_descriptor_s *DESC_get_peer_descriptor(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_in_static_gwif(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_in_dynamic_gwif(const KVUI_descriptor_s *desc);
KVUI_EXPORT bool DESC_is_in_relocatable_gwif(const KVUI_descriptor_s *desc);


// Callback dispatch, item operations, list items and item methods.
#include <kvui/desc_ops.h>

// Components (the descriptor side and the type registry).
#include <kvui/component.h>
#include <kvui/desc_steps.h>
