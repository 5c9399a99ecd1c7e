// Dialog headers, the header table, the dialog lists and cached dialogs.
//
// Every dialog the dialog manager shows is one header, named by its index in
// the header table. The table grows in chunks of four headers that never
// move, so a header pointer stays valid for the whole session.
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>

struct KVUI_descriptor_s;
struct KVUI_cb_list_s;
struct KVUI_selection_s;
namespace Tarvex::UITools {
class DESCControlParent;
}

// ---- Dialog indices and identifiers ------------------------------------------
inline constexpr int DLG_NULL_DIALOG = -1;
// Stands for the dialog bar in calls that accept either.
inline constexpr int DLG_DIALOG_BAR = -20;
inline constexpr unsigned DLG_NULL_DIALOG_ID = 0;
inline constexpr std::int16_t DLG_NULL_DESC_POOL = -1;
// Headers are added to the table this many at a time.
inline constexpr int DLG_HEADER_GROWTH = 4;

// Dialog identifiers with a meaning for the dialog manager.
inline constexpr unsigned DLG_FORMWRIGHT_DYNAMIC_DIALOG_ID = 6200;
inline constexpr unsigned DLG_LAST_UNCHECKED_TEXT_DIALOG_ID = 6203;
// Dialogs cached without limit on the permanent cache list.
inline constexpr unsigned DLG_PERMANENT_DIALOG_IDS[] = {4980};
inline constexpr unsigned DLG_DEFAULT_MAX_TEMP_CACHE_ELEMS = 10;

enum KVUI_DIALOG_CLASS : int {
  KVUI_DIALOG_CLASS_LAUNCHING = -7,
  KVUI_DIALOG_CLASS_FORMWRIGHT = -6,
  KVUI_DIALOG_CLASS_TOOLKIT = -5,
  KVUI_DIALOG_CLASS_PERSISTENT = -4, // also graphics-window input fields
  KVUI_DIALOG_CLASS_GT_TOOL = -3,    // graphics-tool dialogs: -3, 1 and 2
  KVUI_DIALOG_CLASS_CUSTOM = -2,
  KVUI_DIALOG_CLASS_ORDINARY = 0,
  KVUI_DIALOG_CLASS_GT_TOOL_1 = 1,
  KVUI_DIALOG_CLASS_GT_TOOL_2 = 2,
};

enum DLG_header_status_t : int {
  DLG_HEADER_FREE = 0,
  DLG_HEADER_ACTIVE = 1,
  DLG_HEADER_CACHED = 2,
  DLG_num_header_status = 3,
};

// ---- Navigation buttons in the header masks -----------------------------------
inline constexpr std::uint8_t DLG_NAV_OK_MASK = 1;
inline constexpr std::uint8_t DLG_NAV_APPLY_MASK = 2;
inline constexpr std::uint8_t DLG_NAV_BACK_MASK = 4;
inline constexpr std::uint8_t DLG_NAV_CANCEL_MASK = 8;
inline constexpr std::uint8_t DLG_DEFAULT_NAV_SENS = 15;
inline constexpr std::uint8_t DLG_DEFAULT_NAV_VIS = 13; // OK, Back, Cancel
inline constexpr int DLG_NAV_BTN_STYLE_NONE = -1;
inline constexpr int DLG_NAV_BTN_STYLE_MAX = 6;

// ---- Accelerators ------------------------------------------------------------
struct UICOM_accelerator_data_s {
  std::uint8_t in_use;
  int id;
  char text[4]; // upper-cased mnemonic letter, or up to three key-text chars
  int key;      // 0 for a mnemonic
  unsigned modifiers;
  int mt_item;  // -1 none
  void *data;
};
// accel_flags bits
inline constexpr std::uint8_t DLG_NO_ITEM_ACCELERATORS = 1;
inline constexpr std::uint8_t DLG_NO_DIALOG_ACCELERATORS = 2;

// ---- Callback data -----------------------------------------------------------
inline constexpr int DLG_DIALOG_DATA = 1;
inline constexpr int DLG_DIALOG_BAR_DATA = 2;

struct DLG_cb_data_s {
  int type;  // DLG_DIALOG_DATA or DLG_DIALOG_BAR_DATA
  int index; // dialog index or dialog-bar index
  KVUI_descriptor_s *descriptor; // null for dialog-level callbacks
};

// The callback signature every dialog and item callback has; the panic
// callback of a header is one of them.
using DLG_panic_cb_t = int (*)(DLG_cb_data_s *cb_data, void *client_data, void *call_data);

// One node of a header's pop-up button list (newest first, no duplicates).
struct DLG_popup_node_s {
  int key;
  DLG_popup_node_s *next;
};

// ---- The header ---------------------------------------------------------------
// The part of the header a builder fills through the pointer that
// allocation hands back.
struct KVUI_dialog_attributes_s {
  char *prompt;             // owned, persistent copy
  const char *title;
  char **property_titles;   // owned, one entry per property page
  const char *caller_text;  // kept as given
  int translate_labels;     // 1 by default
  int attribute_word;       // 3; not read by the dialog manager
  int attribute_words[2];   // 0
  const char *name;
  std::uint8_t has_item_texts; // items own their extra_text and name blocks
  int last_attribute_word;  // 0
};

struct KVUI_dialog_header_s {
  KVUI_dialog_attributes_s attributes;
  KVUI_selection_s *selection;
  KVUI_DIALOG_CLASS dialog_class;
  int property_page_number;
  int *property_page_indexes;  // owned, property_page_number + 1 entries
  int default_page;
  KVUI_descriptor_s *descriptors;
  KVUI_cb_list_s *callback_list; // owned
  DLG_cb_data_s *cb_data;        // owned
  DLG_panic_cb_t panic_cb;
  void *panic_data;
  DLG_header_status_t status;
  unsigned dialog_id;
  std::int16_t tile_dialog;      // TILE_NULL_DIALOG_INDEX when none
  std::int16_t nextAvailable;    // item count
  std::int16_t desc_control_pos; // DLG_NULL_DESC_POOL when none
  std::uint8_t relaxed;
  std::uint8_t rebuilding;
  std::uint8_t was_cached;
  std::uint8_t constructing;
  std::uint8_t top;
  std::uint8_t has_nav_buttons;
  int nav_btn_style;
  std::uint8_t can_cache;
  std::uint8_t stranded;
  std::uint8_t safe;
  int dialog_vis;
  std::uint8_t visibility;
  std::uint8_t nav_sens;
  std::uint8_t nav_vis;
  void *default_action;
  int default_action_type; // KVUI_DESCRIPTOR_TYPE
  DLG_cb_data_s *dialog_bar_data;
  DLG_popup_node_s *popup_list;
  int reserved_word;       // 0
  std::uint8_t iti;
  std::uint8_t iti_failed;
  int parent_kind;
  std::uint8_t modal;
  std::uint8_t fix_position;
  std::uint8_t input_field;
  std::uint8_t static_gwif;
  std::uint8_t is_uicomponent;
  std::uint8_t option_byte; // 1
  int tabs_per_row_hint;
  std::uint8_t ok_sens_in_default_action;
  int reserved_word2;       // -1
  int steps_mt_index;
  int resize_policy;
  int dialog_accel_count;
  UICOM_accelerator_data_s *dialog_accels; // persistent
  int item_accel_count;
  UICOM_accelerator_data_s *item_accels;   // persistent
  std::uint8_t accel_flags;
  int requested_tile;       // TILE_index_t
  void *client_data;
  std::uint8_t quick_pick;
  std::uint8_t initial_focus;
  Tarvex::UITools::DESCControlParent *control_parent; // owned
  std::uint8_t header_option;
  std::uint8_t being_destroyed;
};

// ---- Dialog lists -------------------------------------------------------------
struct DLG_list_elem_s {
  int dialog;         // DLG_NULL_DIALOG when new
  unsigned dialog_id;
  DLG_list_elem_s *prev;
  DLG_list_elem_s *next;
};

enum DLG_list_t : int {
  DLG_FREE_LIST = 0,
  DLG_ACTIVE_LIST = 1,
  DLG_PERMANENT_CACHE_LIST = 2,
  DLG_TEMPORARY_CACHE_LIST = 3,
  DLG_REBUILD_LIST = 4,
};

enum DLG_show_lists_flag_t : int {
  DLG_SHOW_LISTS_ALLOCATE = 0,    // end of every allocation
  DLG_SHOW_LISTS_RESET_START = 1,
  DLG_SHOW_LISTS_RESET_FINISH = 2,
};

// Answers true to stop a walk.
using DLG_list_walk_fn_t = bool (*)(DLG_list_elem_s *elem, int dialog, unsigned dialog_id,
                                    void *user_data);

// =============================================================================
// Headers
// =============================================================================
// Table access. Out-of-range indices answer null in every run.
KVUI_EXPORT KVUI_dialog_header_s *DLG_ask_header(int dialog);
KVUI_EXPORT int DLG_ask_header_dialog(const KVUI_dialog_header_s *header);
KVUI_EXPORT DLG_header_status_t DLG_ask_header_status(const KVUI_dialog_header_s *header);
KVUI_EXPORT int DLG_ask_num_headers();
KVUI_EXPORT KVUI_descriptor_s *DLG_ask_descriptor(int dialog, int desc_num);
KVUI_EXPORT void DLG_ask_descriptors(int dialog, KVUI_descriptor_s **descriptors, int *count);
KVUI_EXPORT std::int16_t DLG_ask_tile_dialog(int dialog);
KVUI_EXPORT unsigned DLG_ask_dialog_id(int dialog);
KVUI_EXPORT KVUI_DIALOG_CLASS DLG_ask_dialog_class(int dialog);
KVUI_EXPORT bool DLG_is_top(int dialog);
KVUI_EXPORT DLG_cb_data_s *DLG_ask_cb_data(int dialog);
KVUI_EXPORT const char *DLG_ask_name(int dialog);
KVUI_EXPORT const char *DLG_ask_title(int dialog);
KVUI_EXPORT const char *DLG_ask_prompt(int dialog);
KVUI_EXPORT void DLG_set_dialog_prompt(int dialog, const char *prompt);

// Single fields.
KVUI_EXPORT void DLG_set_relaxed(int dialog, bool on);
KVUI_EXPORT bool DLG_is_relaxed(int dialog);
KVUI_EXPORT bool DLG_is_dialog_rebuilding(int dialog);
KVUI_EXPORT bool DLG_header_was_cached(int dialog);
KVUI_EXPORT void DLG_set_dialog_stranded(int dialog, bool on);
KVUI_EXPORT bool DLG_is_dialog_stranded(int dialog);
KVUI_EXPORT bool DLG_is_stranded(const KVUI_dialog_header_s *header);
KVUI_EXPORT void DLG_set_safe(KVUI_dialog_header_s *header, bool on);
KVUI_EXPORT bool DLG_is_safe(const KVUI_dialog_header_s *header);
KVUI_EXPORT void DLG_set_input_field(KVUI_dialog_header_s *header, bool on);
KVUI_EXPORT bool DLG_ask_input_field(int dialog);
KVUI_EXPORT void DLG_set_static_gwif(KVUI_dialog_header_s *header, bool on);
KVUI_EXPORT void DLG_set_resize_policy(KVUI_dialog_header_s *header, int policy);
KVUI_EXPORT int DLG_ask_resize_policy(int dialog);
KVUI_EXPORT void DLG_set_iti(KVUI_dialog_header_s *header, bool on);
KVUI_EXPORT bool DLG_ask_iti(int dialog);
KVUI_EXPORT void DLG_set_iti_failed(int dialog, bool failed);
KVUI_EXPORT void DLG_set_visibility(KVUI_dialog_header_s *header, bool on);
// Returns the previous value.
KVUI_EXPORT int DLG_set_header_dialog_vis(int dialog, int dialog_vis);
KVUI_EXPORT int DLG_ask_header_dialog_vis(int dialog);
KVUI_EXPORT void DLG_set_header_nav_sens(int dialog, std::uint8_t mask, bool on);
KVUI_EXPORT std::uint8_t DLG_ask_header_nav_sens(int dialog);
KVUI_EXPORT void DLG_set_header_nav_vis(int dialog, std::uint8_t mask, bool on);
KVUI_EXPORT std::uint8_t DLG_ask_header_nav_vis(int dialog);
KVUI_EXPORT void DLG_set_header_nav_btn_style(int dialog, int style);
KVUI_EXPORT int DLG_ask_header_nav_btn_style(int dialog);
KVUI_EXPORT void DLG_set_header_has_nav_buttons(int dialog, bool on);
KVUI_EXPORT bool DLG_ask_header_has_nav_buttons(int dialog);
KVUI_EXPORT void DLG_set_ok_sens_in_default_action(int dialog, bool on);
KVUI_EXPORT bool DLG_ask_ok_sens_in_default_action(int dialog);
KVUI_EXPORT void DLG_set_header_default_action(int dialog, void *item, int type);
KVUI_EXPORT void *DLG_ask_header_default_action(int dialog, int *type);
KVUI_EXPORT void DLG_set_dialog_bar_data(int dialog, DLG_cb_data_s *bar_data);
KVUI_EXPORT DLG_cb_data_s *DLG_ask_dialog_bar_data(int dialog);
KVUI_EXPORT void DLG_set_parent(int dialog, int parent_kind);
KVUI_EXPORT void DLG_set_modal(int dialog, bool on);
KVUI_EXPORT bool DLG_ask_header_modal(int dialog);
KVUI_EXPORT void DLG_set_fix_position(int dialog, bool on);
KVUI_EXPORT bool DLG_is_fix_position(int dialog);
KVUI_EXPORT void DLG_set_is_uicomponent(int dialog, bool on);
KVUI_EXPORT bool DLG_ask_header_dialog_is_uicomp(int dialog);
KVUI_EXPORT void DLG_set_quick_pick(KVUI_dialog_header_s *header, bool on);
KVUI_EXPORT void DLG_set_requested_tile(int dialog, int tile);
KVUI_EXPORT void DLG_set_dialog_client_data(int dialog, void *client_data);
KVUI_EXPORT void *DLG_ask_dialog_client_data(int dialog);
KVUI_EXPORT void DLG_set_initial_focus(int dialog, bool on);
KVUI_EXPORT bool DLG_ask_initial_focus(int dialog);
KVUI_EXPORT void DLG_set_header_option(int dialog, std::uint8_t option);
KVUI_EXPORT void DLG_set_tabs_per_row_hint(int dialog, int hint);
KVUI_EXPORT void DLG_set_default_property_page_index(int dialog, int mt_item);
KVUI_EXPORT void DLG_set_steps_mt_index(int dialog, int mt_item);
KVUI_EXPORT int DLG_ask_steps_mt_index(int dialog);
KVUI_EXPORT void DLG_set_selection_data(int dialog, KVUI_selection_s *selection);
KVUI_EXPORT KVUI_selection_s *DLG_ask_selection_data(int dialog);
KVUI_EXPORT void DLG_set_panic_cb(int dialog, DLG_panic_cb_t callback, void *data);
KVUI_EXPORT void DLG_remove_panic_cb(int dialog);

// Class and identifier tests.
KVUI_EXPORT bool DLG_is_dialog_launching(int dialog);
KVUI_EXPORT bool DLG_is_formwright_dialog(int dialog);
KVUI_EXPORT bool DLG_is_persistent(int dialog);
KVUI_EXPORT bool DLG_is_formwright_dynamic_dialog(int dialog);
KVUI_EXPORT bool DLG_should_check_for_ascii(int dialog);
KVUI_EXPORT bool DLG_should_check_for_number(int dialog);
KVUI_EXPORT bool DLG_should_record_dialog(int dialog);

// Property pages: entry p of the index array is the descriptor index at
// which page p ends (exclusive).
KVUI_EXPORT void DLG_set_property_page_number(int dialog, int number);
KVUI_EXPORT int DLG_ask_property_page_number(int dialog);
KVUI_EXPORT void DLG_set_property_page_item_range(int dialog, int page, int end);
KVUI_EXPORT void DLG_ask_property_page_item_range(int dialog, int page, int *start, int *end);
KVUI_EXPORT int DLG_ask_page_index_for_descriptor(int dialog, int desc_num);
KVUI_EXPORT int DLG_ask_page_index_for_item_number(int dialog, int mt_item);
KVUI_EXPORT int DLG_ask_item_number_for_page_index(int dialog, int page);

// Accelerators.
KVUI_EXPORT void DLG_init_accelerator_data(UICOM_accelerator_data_s *record, int id);
// Returns the id, or -1 when neither a mnemonic nor a key is given.
KVUI_EXPORT int DLG_set_accelerator_data(UICOM_accelerator_data_s *record, int id, int mt_item,
                                         const char *text, int key, unsigned modifiers,
                                         void *data);
KVUI_EXPORT int DLG_ask_accelerator_mt_item(const UICOM_accelerator_data_s *records, int count,
                                            const UICOM_accelerator_data_s *probe, void **data);
KVUI_EXPORT int DLG_ask_accelerator_id(const UICOM_accelerator_data_s *records, int count,
                                       const UICOM_accelerator_data_s *probe);

// Other.
KVUI_EXPORT void DLG_update_application_vars(int dialog);
KVUI_EXPORT void DLG_begin_header_destroy(int dialog);
KVUI_EXPORT void DLG_deactivate_dialog(int dialog, bool clear_tile_callback);
KVUI_EXPORT void DLG_print_dialog_headers();

// =============================================================================
// Lists
// =============================================================================
KVUI_EXPORT bool DLG_is_dialog_cached(unsigned dialog_id);
KVUI_EXPORT KVUI_dialog_header_s *DLG_ask_cached_dialog(unsigned dialog_id);
KVUI_EXPORT void DLG_remove_all_cached_list_elem(unsigned dialog_id);
KVUI_EXPORT void DLG_set_max_num_temp_list_elems(unsigned n);
KVUI_EXPORT unsigned DLG_ask_max_num_temp_list_elems();
KVUI_EXPORT void DLG_print_lists(bool to_stdout, bool validate);
KVUI_EXPORT void DLG_set_show_lists(DLG_show_lists_flag_t flag, bool on);
KVUI_EXPORT bool DLG_ask_show_lists(DLG_show_lists_flag_t flag);
KVUI_EXPORT void DLG_show_lists(const char *text, DLG_show_lists_flag_t flag);

// The dialog stack, active dialogs and navigation; creation, dialog-level
// callbacks and the modal run; the parts of a graphics window dialogs
// cover, and graphics-window input fields. A host's view of the dialog
// manager is this header.
#include <kvui/dlg_stack.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_covered.h>
#include <kvui/dlg_gwif.h>
