// The toolkit layer: dialogs described by applications as arrays of typed
// items, their dialog and element attributes, and the builder that turns
// such an array into a dialog of the dialog manager and runs it.
//
// The application owns the item array and everything the items point to.
// The builder reads them while it builds; the dialog manager keeps pointers
// to the items' value variables while the dialog lives, so item data must
// outlive the dialog.
#pragma once
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/kvui_export.h>
#include <kvui/mt_boxes.h>

struct UICOM_step_definition_s;

// =============================================================================
// Item types
// =============================================================================
// The value is also the index into the table of item-type names.
enum MT_TYPE : std::int32_t {
  MT_NULL_ITEM = 0,
  MT_INTEGER = 1,
  MT_REAL = 2,
  MT_STRING = 3,
  MT_WIDE_STRING = 4,
  MT_LABEL = 5,
  MT_SEPARATOR = 6,
  MT_TOGGLE_BUTTON = 7,
  MT_OPTION_MENU = 8,
  MT_RADIO_BOX = 9,
  MT_ACTION_BUTTON = 10,
  MT_CURSOR = 11,
  MT_TOOL_PALETTE = 12,
  MT_LIST_SINGLE_SELECT = 13,
  MT_LIST_MULTIPLE_SELECT = 14,
  MT_LIST_SELECTION_BOX = 15,
  MT_DIALOG_PIXMAP = 16,
  MT_SCALE = 17,
  MT_APPLY = 18,
  MT_PIXMAP = 19,
  MT_EXTENDED_CURSOR = 20,
  MT_NAV_SENSITIVITY = 21,
  MT_DIALOG_CONSTRUCTOR = 22,
  MT_DIALOG_DESTRUCTOR = 23,
  MT_DIALOG_MAPPER = 24,
  MT_PANIC = 25,
  MT_OK = 26,
  MT_BACK = 27,
  MT_DIALOG_SPECIAL_CB = 28,
  MT_MENU = 29,
  MT_DIALOG_FILE_OP_CB = 30,
  MT_DIALOG_POST_CONSTRUCTOR = 31,
  MT_DIALOG_MENU_OP_CB = 32,
  MT_DIALOG_EXCEPTION_CB = 33,
  MT_BUTTON_LAYOUT = 34,
  MT_CANCEL = 35,
  MT_BEGIN_SCROLLED_WINDOW = 36,
  MT_END_SCROLLED_WINDOW = 37,
  MT_DIALOG_BAR_TRACKING = 38,
  MT_MULTI_LINE_TEXT = 39,
  MT_DRAWING_AREA = 40,
  MT_DIALOG_BAR_VALUE_CHANGED = 41,
  MT_COMBO_BOX = 42,
  MT_TREE_CONTROL = 43,
  MT_BEGIN_PROPERTY_PAGE = 44,
  MT_END_PROPERTY_PAGE = 45,
  MT_PROPERTY_PAGE_SWITCH_CB = 46,
  MT_COLOR_TOOL = 47,
  MT_BEGIN_ROW_COLUMN = 48,
  MT_END_ROW_COLUMN = 49,
  MT_DIALOG_FOCUS_CB = 50,
  MT_SELECTION_STEPS = 51,
  MT_ITEM_SENSITIVITY_CB = 52,
  MT_ITEM_VISIBILITY_CB = 53,
  MT_DIALOG_KEYBOARD_CB = 54,
  MT_BEGIN_TAB_CONTROL = 55,
  MT_END_TAB_CONTROL = 56,
  MT_GRAPHICS_WINDOW = 57,
  MT_BEGIN_GROUP = 58,
  MT_END_GROUP = 59,
#if KVUI_CURRENT_API()
  MT_PULL_DOWN = 60,
  MT_COMPONENT = 61,
  MT_OPTION_TOGGLE = 62,
  MT_ACTIONLISTVIEW = 63,
  MT_KEY_STRING = 64,
  MT_FILE_FILTER_CHANGED_CB = 65,
  MT_THUMBNAIL_LIST = 66,
  MT_BEGIN_BLOCK = 67,
  MT_END_BLOCK = 68,
#endif
};
#if KVUI_EARLIER_API()
inline constexpr int MT_NUM_TYPES = 60;
#elif KVUI_CURRENT_API()
inline constexpr int MT_NUM_TYPES = 69;
#endif
// A type with this bit set is a component type registered at run time (the
// bit plus the registration index).
inline constexpr std::int32_t MT_COMPONENT_TYPE_BIT = 0x40000000;
// `is_hot` of an item that does not call back on every change.
inline constexpr std::int32_t MT_COLD = 0;

// Whether `type` is an item type: 0 to MT_NUM_TYPES - 1, or a component type.
KVUI_EXPORT bool MT_is_valid_type(int type);
// The name of an item type ("MT_REAL", ...). A type beyond the table yields
// "** Type unknown to debug **".
KVUI_EXPORT const char *MT_ask_type_name(int type);

// =============================================================================
// Items
// =============================================================================
struct MT_element_attributes_s;

// One item of a dialog description (sixteen words, in this order).
struct MT_item_s {
  MT_TYPE type;
  void *data;         // the application's variable or object behind the item
  const char *label;  // label or caption
  const char *pixmap; // bitmap name; the dialog background of MT_DIALOG_PIXMAP
  void *options;      // the type's option record (below)
  MT_element_attributes_s *attribs; // null when the item has none
  KVUI_cb_fn_t proc1; // dialog-level callback; load procedure of a list
  void *data1;
  KVUI_cb_fn_t proc2; // post-OK procedure of a multiple-selection list
  void *data2;
  std::int32_t is_hot; // 1 hot, MT_COLD
  std::int32_t size;   // span of a scrolled window or row-column group
  UICOM_step_definition_s *steps;
  std::int32_t num_steps; // -1 unset
  void *steps_data;
  void *future; // reserved, always null
};

// Options of option menus, radio boxes, tool palettes, menus, option
// toggles and combo boxes.
struct MT_options_s {
  std::int32_t num_options;
  const char *const *labels;
  const char *const *bitmaps; // null: no bitmaps
};

// The options of MT_NAV_SENSITIVITY: 1 makes the button sensitive, any other
// value insensitive.
struct MT_nav_sensitivity_s {
  std::int32_t ok;
  std::int32_t apply;
  std::int32_t back;
  std::int32_t cancel;
};

// The four procedures of a list box (mtListBox).
struct MT_LIST_PROCS {
  KVUI_cb_fn_t load_proc;
  void *load_data;
  KVUI_cb_fn_t post_ok_proc;
  void *post_ok_data;
};

// Every field 0 or null, `num_steps` -1.
KVUI_EXPORT void MT_initialize_item(MT_item_s *item);
KVUI_EXPORT void MT_init_options_def(MT_options_s *options);
// One option text "a", layout type 0, one column.
inline constexpr const char *MT_BUTTON_LAYOUT_DEFAULT_TEXT = "a";
KVUI_EXPORT void MT_init_button_layout_opt_def(UICOM_button_layout_options_t *options);
// Stores the arguments (a column count of 0 or less becomes 2; `border` has
// no effect).
KVUI_EXPORT void MT_init_button_layout_options(UICOM_button_layout_options_t *options,
                                               int num_options, char **labels, int layout_type,
                                               int num_columns, char *text, bool border);
// The load procedure and, when given, the post-OK procedure of a list item.
KVUI_EXPORT void MT_add_list_procs(MT_item_s *item, KVUI_cb_fn_t load_proc, void *load_data,
                                   KVUI_cb_fn_t post_ok_proc, void *post_ok_data);
// The same with a load procedure that delivers international texts.
KVUI_EXPORT void MT_add_list_procs_iti(MT_item_s *item, KVUI_cb_fn_t load_proc, void *load_data,
                                       KVUI_cb_fn_t post_ok_proc, void *post_ok_data);
// Make the item an MT_OK or MT_CANCEL callback item.
KVUI_EXPORT void MT_add_ok_proc(MT_item_s *item, KVUI_cb_fn_t proc, void *data);
KVUI_EXPORT void MT_add_cancel_proc(MT_item_s *item, KVUI_cb_fn_t proc, void *data);
// Fills items from groups (type, MT_item_s *, the type's arguments...)
// ended by MT_NULL_ITEM. The arguments of each type, in order:
//   MT_INTEGER, MT_REAL, MT_STRING, MT_WIDE_STRING, MT_LIST_SELECTION_BOX,
//   MT_KEY_STRING: data, label
//   MT_LABEL, MT_MULTI_LINE_TEXT, MT_BEGIN_PROPERTY_PAGE, MT_BEGIN_GROUP: label
//   MT_TOGGLE_BUTTON: data, label, pixmap, is_hot
//   MT_OPTION_MENU, MT_RADIO_BOX, MT_TOOL_PALETTE, MT_COMBO_BOX,
//   MT_OPTION_TOGGLE: data, options, label, is_hot
//   MT_MENU: data, options, is_hot
//   MT_ACTION_BUTTON: label, pixmap
//   MT_CURSOR, MT_EXTENDED_CURSOR, MT_LIST_SINGLE_SELECT, MT_COLOR_TOOL,
//   MT_COMPONENT: data
//   MT_DIALOG_PIXMAP, MT_PIXMAP: pixmap
//   MT_SCALE, MT_BUTTON_LAYOUT: data, options
//   MT_APPLY: proc1, data1, label
//   MT_NAV_SENSITIVITY: options
//   callback items: proc1, data1
//   MT_BEGIN_SCROLLED_WINDOW, MT_BEGIN_ROW_COLUMN: size (int)
//   MT_SELECTION_STEPS: data, steps, num_steps (int), options, pixmap, label,
//   steps_data
//   MT_PULL_DOWN: pixmap, label, data
//   every other type: nothing
// A component type registered at run time is not read: the call stops there
// with an internal error (the rest of the list is not read).
KVUI_EXPORT void mtVaAddItems(int type, ...);

// =============================================================================
// Dialog attributes
// =============================================================================
inline constexpr std::int32_t MT_ATTRIBUTES_INIT_CHECK = 42;

struct MT_attributes_s {
  unsigned dialog_id;      // 0 none; a cached dialog needs one
  bool cached;             // dialog_id != 0
  bool atTop;              // false
  bool has_nav_buttons;    // true
  std::int32_t nav_button_style; // -1
  bool relaxed;            // false
  bool safe;               // false
  bool visible;            // true
  bool can_launch_dialog;  // false
  bool input_field;        // false
  bool static_gwif;        // false
  std::int32_t init_check; // MT_ATTRIBUTES_INIT_CHECK
  bool iti;                // false
  DLG_cb_data_s *dialog_bar; // null
  std::int32_t parent;     // 0; 1 or 2 force the dialog out of the cache
  bool modal;              // false
  bool fix_position;       // false
  bool header_flag;        // true
  std::int32_t default_page;  // -1
  std::int32_t tabs_per_row;  // 0
  bool ok_sens_in_default_action; // true
  std::int32_t resize_policy;     // 1
  std::int32_t dialog_vis;        // 0
  std::int32_t tile_request;      // -1
  bool is_uicomponent;            // false
};

KVUI_EXPORT void MT_init_attributes(MT_attributes_s *attributes, unsigned dialog_id);
KVUI_EXPORT void mtSetDefaultAttributes(MT_attributes_s *attributes);

// =============================================================================
// Element attributes
// =============================================================================
inline constexpr std::int32_t MT_ELEMENT_ATTRIBUTES_INIT_CHECK = 23;

// Form-mask bits.
inline constexpr std::uint16_t MT_ATTACH_CENTERED = 0x01;
inline constexpr std::uint16_t MT_ATTACH_TOP_FORM = 0x02;
inline constexpr std::uint16_t MT_ATTACH_LEFT_FORM = 0x04;
inline constexpr std::uint16_t MT_ATTACH_RIGHT_FORM = 0x10;
inline constexpr std::uint16_t MT_ATTACH_BOTTOM_FORM = 0x20;

// The per-item layout and behaviour attributes; applications fill the record
// directly, so every width is exact. Defaults are those of the initialiser.
struct MT_element_attributes_s {
  std::uint16_t form_mask;    // MT_ATTACH_* bits; 0
  std::int16_t top_item;      // -1 none
  std::int16_t left_item;     // -1
  std::int16_t right_item;    // -1
  std::int16_t bottom_item;   // -1
  std::int16_t top_offset;    // 0
  std::int16_t left_offset;   // 0
  std::int16_t right_offset;  // 0
  std::int16_t bottom_offset; // 0
  KVUI_cb_list_s *callbacks;  // ended by KVUI_NULL_REASON; null
  // A scale's increment; with a resize policy above 2 the item number of the
  // master of the item's group.
  std::int32_t scale_increment; // DESC_UNSET_INCREMENT
  std::int32_t span;            // -1
  std::int32_t max_string_length; // -1
  std::int32_t init_check;      // MT_ELEMENT_ATTRIBUTES_INIT_CHECK
  double reserved_reals[3];     // 1.0, 20.0, 20.0; not applied
  std::int16_t width;           // 0
  std::int16_t height;          // 0
  std::int32_t border_thickness; // -1
  bool default_attachments;     // true
  bool visibility;              // true
  bool sensitivity;             // true
  bool translate;               // true
  bool dynamic_layout;          // false
  bool password;                // false
  bool reserved_flag;           // not set, not read
  bool fixed_font;              // false
  std::int32_t orientation;     // 1 for an MT_SEPARATOR item, else 0
  std::int32_t text_alignment;  // 0
  std::int32_t resize_policy;   // 0
  std::int32_t packing;         // 0
  std::int32_t launch_reasons[2]; // KVUI_NO_LAUNCH_REASON
  std::int16_t base_width;      // 0
  std::int16_t base_height;     // 0
  bool tablike;                 // false
  bool indicator_off;           // false
  bool display_background;      // false
  bool use_rgb;                 // false
  bool text_option;             // false
  bool word_wrap;               // false
  std::int32_t margin;          // -1
  bool no_separator;            // false
  bool allocated;               // in the "MT item attributes area"
  std::int32_t peer_index;      // -1
  std::int32_t pair_value[2];   // 0, -1; kept, not applied
  bool item_flags[2];           // false, false
  bool pull_down_flag;          // true
  std::int32_t equal_height_index; // -1
  std::int32_t equal_width_index;  // -1
  std::int16_t layout_values[2][3]; // {-1, 0, 0}, {-1, 0, 0}
  void *ext_field;              // reserved
  std::int32_t reserved_words[2];
};

// The keys of mtVaAddExtendedAttributes; "flag" values set the field when 1.
enum MT_ELEMENT_KEY : int {
  MT_KEY_END = 0,
  MT_KEY_DEFAULT_ATTACHMENTS = 1, // flag
  MT_KEY_VISIBILITY = 2,          // flag
  MT_KEY_SENSITIVITY = 3,         // flag
  MT_KEY_SCALE_INCREMENT = 4,     // int
  MT_KEY_CALLBACKS = 5,           // (reason, callback, data)... 0
  MT_KEY_SPAN = 6,                // int
  MT_KEY_TRANSLATE = 7,           // flag
  MT_KEY_ATTACH_ITEM = 8,         // side, item
  MT_KEY_ATTACH_FORM = 9,         // side
  MT_KEY_OFFSET = 10,             // side, offset
  MT_KEY_CENTERED = 11,
  MT_KEY_DYNAMIC_LAYOUT = 12,     // flag
  MT_KEY_PASSWORD = 13,
  MT_KEY_NO_EFFECT = 14,
  MT_KEY_ORIENTATION = 15,        // int
  MT_KEY_PIXMAP = 16,             // text: the item's pixmap
  MT_KEY_WIDTH = 17,              // int
  MT_KEY_BORDER_THICKNESS = 18,   // int
  MT_KEY_HEIGHT = 19,             // int
  MT_KEY_LAUNCH_REASONS = 20,     // reasons... 0
  MT_KEY_FIXED_FONT = 21,
  MT_KEY_TEXT_ALIGNMENT = 22,     // int
  MT_KEY_BASE_WIDTH = 23,         // int
  MT_KEY_BASE_HEIGHT = 24,        // int
  MT_KEY_TABLIKE = 25,
  MT_KEY_INDICATOR_OFF = 26,
  MT_KEY_RESIZE_POLICY = 27,      // int
  MT_KEY_PACKING = 28,            // int
  MT_KEY_DISPLAY_BACKGROUND = 29,
  MT_KEY_USE_RGB = 30,
  MT_KEY_MARGIN = 31,             // int
  MT_KEY_NO_SEPARATOR = 32,       // flag
  MT_KEY_MAX_STRING_LENGTH = 33,  // int
  MT_KEY_GROUP_MASTER = 34,       // int (same field as MT_KEY_SCALE_INCREMENT)
  MT_KEY_PEER_INDEX = 35,         // int
  MT_KEY_TEXT_OPTION = 36,
  MT_KEY_PAIR_VALUE = 37,         // int, int
  MT_KEY_WORD_WRAP = 38,
  MT_KEY_ITEM_FLAG_1 = 39,        // flag
  MT_KEY_ITEM_FLAG_2 = 40,        // flag
  MT_KEY_PULL_DOWN_FLAG = 41,     // flag
  MT_KEY_EQUAL_HEIGHT_INDEX = 42, // int
  MT_KEY_EQUAL_WIDTH_INDEX = 43,  // int
  MT_KEY_LAYOUT_VALUE_2_2 = 44,   // int: second triple, second value
  MT_KEY_LAYOUT_VALUE_2_3 = 45,   // int: second triple, third value
  MT_KEY_LAYOUT_VALUE_1_2 = 46,   // int: first triple, second value
  MT_KEY_LAYOUT_VALUE_1_3 = 47,   // int: first triple, third value
  MT_KEY_LAYOUT_VALUE_1_1 = 48,   // int: first triple, first value
  MT_KEY_LAYOUT_VALUE_2_1 = 49,   // int: second triple, first value
};
// Sides of MT_KEY_ATTACH_ITEM, MT_KEY_ATTACH_FORM and MT_KEY_OFFSET.
enum MT_SIDE : int { MT_SIDE_TOP = 1, MT_SIDE_LEFT = 2, MT_SIDE_RIGHT = 3, MT_SIDE_BOTTOM = 4 };

// First arguments of mtVaAddExtendedAttributes with a meaning of their own.
// ELEMENT_ALLOCATE, count, items...: every record and callback list is
// allocated in the "MT item attributes area" and stays valid for the session.
inline constexpr int ELEMENT_ALLOCATE = -2;
// ELEMENT_CALLER_ARRAYS, records, number of records, callbacks, number of
// callback entries, count, items...: the caller's arrays are used; what does
// not fit in them is refused.
inline constexpr int ELEMENT_CALLER_ARRAYS = -1;
// Capacities of the library's own arrays.
inline constexpr int MT_MAX_ATTRIBUTE_RECORDS = 400;
inline constexpr int MT_MAX_STATIC_CALLBACKS = 150;
// Most items of one group.
inline constexpr int MT_MAX_ATTRIBUTE_ITEMS = 50;

// The defaults; the orientation depends on the item (null is noted).
KVUI_EXPORT void MT_init_element_attributes(MT_element_attributes_s *attributes,
                                            const MT_item_s *item);
KVUI_EXPORT void mtSetDefaultElementAttributes(MT_element_attributes_s *attributes);
// Groups (count, items..., key, values..., 0) until a count of 0; see the
// first arguments above. The result carries no meaning.
KVUI_EXPORT int mtVaAddExtendedAttributes(int count, ...);
// Gives the item its own copy of `list` (up to and including the null
// reason) in the attribute area, replacing an earlier copy.
KVUI_EXPORT void MT_set_item_callbacks(MT_item_s *item, const KVUI_cb_list_s *list);
// A copy of the item's list with its terminator (persistent memory, the
// caller frees it with SM_free) and its number of entries; null and 0 when
// the item has no list.
KVUI_EXPORT void MT_ask_item_callbacks(const MT_item_s *item, KVUI_cb_list_s **list, int *count);

// The attachment view of an item. Sides: -1 attached to the form, else an
// item number; -4 and -2 leave a value alone when setting.
struct UICOM_attachment_s {
  std::int16_t centered;
  std::int16_t top;
  std::int16_t left;
  std::int16_t right;
  std::int16_t top_offset;
  std::int16_t left_offset;
  std::int16_t right_offset;
};
inline constexpr std::int16_t UICOM_ATTACH_FORM = -1;
inline constexpr std::int16_t UICOM_ATTACH_UNSET = -2;
inline constexpr std::int16_t UICOM_ATTACH_FREE_SIDE = -3;
inline constexpr std::int16_t UICOM_ATTACH_KEEP = -4;

KVUI_EXPORT void MT_set_item_attachments(MT_item_s *item, const UICOM_attachment_s *attachment);
KVUI_EXPORT void MT_ask_item_attachments(const MT_item_s *item, UICOM_attachment_s *attachment);

// =============================================================================
// Building and running dialogs
// =============================================================================
// Responses of a run.
inline constexpr int MT_OK_RESPONSE = -2;
inline constexpr int MT_CANCEL_RESPONSE = -3;
inline constexpr int MT_BACK_RESPONSE = -4;
// The answer of a build that was refused before anything was built.
inline constexpr int MT_REFUSED_RESPONSE = MT_CANCEL_RESPONSE;
// Most dialog-level callbacks and property pages of one dialog.
#if KVUI_EARLIER_API()
inline constexpr int MT_MAX_DIALOG_CALLBACKS = 11;
#elif KVUI_CURRENT_API()
inline constexpr int MT_MAX_DIALOG_CALLBACKS = 14;
#endif
inline constexpr int MT_MAX_PROPERTY_PAGES = 15;
// Navigation-button styles with button sets of their own.
inline constexpr int MT_NAV_STYLE_OK_CANCEL_BACK_HIDDEN = 3; // hides Apply and Back
inline constexpr int MT_NAV_STYLE_BACK_ONLY = 4;             // shows only Back
inline constexpr int MT_NAV_STYLE_OK_CANCEL = 6;             // shows OK and Cancel

// Each builds the dialog and, for a modal run, answers the user's response
// (-2 OK, -3 Cancel, -4 Back, or what the dialog manager passes through).
// `cue` is the prompt text, `title` the dialog's title; the item array must
// hold `count` items.
KVUI_EXPORT int mtDialog(const char *cue, const char *title, int count, MT_item_s *items);
KVUI_EXPORT int mtDialogTop(const char *cue, const char *title, int count, MT_item_s *items,
                            bool has_nav_buttons);
// list_type 0 single selection, 1 multiple selection, 2 selection box.
KVUI_EXPORT int mtListBox(const char *cue, const char *title, int list_type, const char *label,
                          const MT_LIST_PROCS *procs, void *list_data);
// Null attributes mean the defaults.
KVUI_EXPORT int mtDialogExtended(const char *cue, const char *title, int count,
                                 MT_item_s *items, MT_attributes_s *attributes);
// Dialogs of the dialog-builder tool: `prepare(dialog handle, client_data)`
// runs after the header is set up and before any item is built.
using MT_formwright_prepare_fn_t = void (*)(DLG_cb_data_s *dialog_data, void *client_data);
KVUI_EXPORT int MT_create_formwright_dialog(const char *cue, const char *title, int count,
                                            MT_item_s *items, MT_attributes_s *attributes,
                                            MT_formwright_prepare_fn_t prepare,
                                            void *client_data);
// A dialog without items whose callbacks are the caller's list.
KVUI_EXPORT int MT_create_custom_dialog(const char *cue, const char *title, int num_callbacks,
                                        KVUI_cb_list_s *callback_list,
                                        KVUI_selection_s *selection,
                                        MT_attributes_s *attributes);
// A ready-made callback: ends the modal run with OK and answers 1.
KVUI_EXPORT int mtEndDialogCB(DLG_cb_data_s *dialog_data, void *client_data, void *call_data);

// The identifier of the live dialog behind a handle (0 none).
KVUI_EXPORT unsigned MT_ask_dialog_id(DLG_cb_data_s *dialog_data);
#if KVUI_CURRENT_API()
KVUI_EXPORT bool MT_ask_dialog_active(DLG_cb_data_s *dialog_data);
#endif
// Removes every cached instance of the identifier.
KVUI_EXPORT void MT_delete_cached_dialog(unsigned dialog_id);
KVUI_EXPORT void MT_dispatch_panic_cbs(int value, int flag);
// Updates the sensitivity and visibility of the dialog's items.
KVUI_EXPORT void MT_control_menu(DLG_cb_data_s *dialog_data);

// The menubar's panic callback: one callback and its data.
KVUI_EXPORT void MT_set_menubar_panic(DLG_panic_cb_t callback, void *data);
// False (outputs untouched) when none is stored.
KVUI_EXPORT bool MT_ask_menubar_panic(DLG_panic_cb_t *callback, void **data);

// Debugging switches: a trace line per built item with dumps of its fields
// and element attributes; and an incremental build of the next
// mtDialogExtended, first `start` items and then one more each time.
KVUI_EXPORT void MT_set_item_debug(bool trace, bool dump_items, bool dump_attributes);
KVUI_EXPORT void MT_set_loop_debug(bool on, int start);


// Run-time access to the items and dialogs built from item arrays.
#include <kvui/mt_runtime.h>
#include <kvui/mt_init.h>
#include <kvui/component.h>

// The rest of the family, read after what its headers build on: a host
// includes this header alone.
#include <kvui/mt_file.h>
#include <kvui/mt_gwif.h>
#include <kvui/mt_message_manage.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_preview.h>
#include <kvui/mt_steps.h>
#include <kvui/mt_support.h>
#include <kvui/mt_toolbar.h>
#include <kvui/mt_tree.h>
