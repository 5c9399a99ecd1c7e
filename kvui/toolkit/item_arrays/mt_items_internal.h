// What the toolkit's item, attribute and builder files share inside the
// library: the item-type table, the texts of their reports, the builder's
// entry for other toolkit dialogs and small helpers.
#pragma once
#include <cstdarg>
#include <source_location>

#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include <kvui/mt.h>

namespace kvui::mt {

// ---- The item types the current release added ----------------------------------
// The exported header names them for the current release's callers only; the
// library's own table and builder name them through these in both releases.
// The earlier release's MT_NUM_TYPES ends before them, so there they are
// refused as invalid types before any use. mt_items_current.cpp checks that
// these agree with the exported names.
namespace added_type {
inline constexpr int PULL_DOWN = 60;
inline constexpr int COMPONENT = 61;
inline constexpr int OPTION_TOGGLE = 62;
inline constexpr int ACTIONLISTVIEW = 63;
inline constexpr int KEY_STRING = 64;
inline constexpr int FILE_FILTER_CHANGED_CB = 65;
inline constexpr int THUMBNAIL_LIST = 66;
inline constexpr int BEGIN_BLOCK = 67;
inline constexpr int END_BLOCK = 68;
} // namespace added_type

// ---- The item-type table --------------------------------------------------------
// Arguments of mtVaAddItems, one letter each, in order:
//   d data, l label, p pixmap, o options, h is_hot, 1 proc1, a data1, s size,
//   S steps, n num_steps, t steps_data.
struct type_info_s {
  const char *name;
  KVUI_DESCRIPTOR_TYPE desc_type; // KVUI_NULL_DESCRIPTOR: none
  bool dialog_level;              // a dialog setting or callback, no descriptor
  int reason;                     // of a callback item; KVUI_NULL_REASON for others
  const char *va_arguments;
};
// One entry per type of the current release, indexed by MT_TYPE.
extern const type_info_s type_table[];
// Null for a value outside 0 .. MT_NUM_TYPES - 1 (component types too).
// Asked for every item of every dialog built, hence inline.
inline const type_info_s *type_info(int type) {
  return type >= 0 && type < MT_NUM_TYPES ? &type_table[type] : nullptr;
}
inline bool is_component_type(int type) {
  // Bit 31 clear: a negative value is no type at all.
  return !kvui::earlier_release && type > 0 && (type & MT_COMPONENT_TYPE_BIT) != 0;
}
// Types the dialog builder refuses as items of a dialog.
inline bool is_builder_invalid_type(int type) {
  switch (type) {
  case MT_DIALOG_BAR_TRACKING:
  case MT_DIALOG_BAR_VALUE_CHANGED:
  case added_type::FILE_FILTER_CHANGED_CB:
  case added_type::BEGIN_BLOCK:
  case added_type::END_BLOCK:
    return true;
  default:
    return type_info(type) == nullptr;
  }
}

// ---- Report texts ---------------------------------------------------------------
inline constexpr const char *MSG_VALID_TYPE_ITEM = "MT_IS_VALID_TYPE(item->type)";
inline constexpr const char *MSG_VALID_TYPE = "MT_IS_VALID_TYPE(item_type)";
inline constexpr const char *MSG_TYPE_UNKNOWN = "** Type unknown to debug **";
inline constexpr const char *MSG_TYPE_TABLE_OLD =
    "\nmt_debug: file needs updating to your MT_item type changes";
inline constexpr const char *MSG_COMPONENT_NOT_REGISTERED =
    "MT component type 0x%x is not registered: component types are not available";
inline constexpr const char *MSG_COMPONENTS_NOT_AVAILABLE =
    "MT component item %d cannot be built: components are not available";
inline constexpr const char *MSG_BL_NUM_OPTIONS =
    "Invalid number of options (%d) supplied to button layout";
inline constexpr const char *MSG_BL_NO_LABELS = "No labels supplied to button layout";
inline constexpr const char *MSG_BL_NUM_COLUMNS =
    "Invalid number of columns (%d).  supplied to button layout";
inline constexpr const char *MSG_BL_BORDER =
    "The border facility has been withdrawn. Please set this variable to FALSE";
inline constexpr const char *MSG_LIST_PROCS_TYPE =
    "Incorrect or uninitialized type (%d) sent to MT_add_list_procs.";
inline constexpr const char *MSG_LIST_POST_OK_SINGLE =
    "You can only attach post_ok_procs to multiple selection lists.";
inline constexpr const char *MSG_LIST_POST_OK_MACROS =
    "List post_ok_procs cause problems with Macros. Please refrain from using them. Instead, use "
    "the dialog's OK callback.";
inline constexpr const char *MSG_APPLY_RENAMED =
    "It is no longer allowed to rename the Apply button.  Please specify NULL to the label "
    "argument.";
inline constexpr const char *DEFAULT_STEPS_LABEL = "Selection Steps";
inline constexpr const char *APPLY_LABEL = "Apply";

// Element attributes.
inline constexpr const char *MSG_NULL_ITEM_FOR_DEFAULTS =
    "NULL passed in for the item type somedefault element attributes will be ambiguous";
inline constexpr const char *MSG_TOO_MANY_GROUP_ITEMS =
    "You have reached the maximum item count (%d)for adding attributes (max is %d)";
inline constexpr const char *MSG_CALLED_TWICE =
    "Calling mtVaAddExtendedAttributes more than once before mtDialogExtended() may cause some "
    "memory overwrites.";
inline constexpr const char *MSG_TOO_MANY_RECORDS =
    "You are trying to add too many items to an MT dialog (max is %d)";
inline constexpr const char *MSG_TOO_MANY_STATIC_CALLBACKS =
    "You are trying to add too many callbacks into the static MT callback array (max is "
    "%d)\nUse your own callback array";
inline constexpr const char *MSG_CALLER_ARRAYS_FULL =
    "The attribute arrays supplied to mtVaAddExtendedAttributes are full (%d records, %d "
    "callbacks)";
inline constexpr const char *MSG_BAD_LAUNCH_REASON = "Invalid reason to launch a dialog";
inline constexpr const char *MSG_TOO_MANY_LAUNCH_REASONS =
    "Only two reasons can launch a dialog from one item";
inline constexpr const char *MSG_FULLY_CONSTRAINED =
    "Item is fully constrained and centered. Right constraint has been dropped.\n";
inline constexpr const char *MSG_ELEMENT_NOT_INITIALISED =
    "You have not used mtSetDefaultElementAttributes to \nInitialize your "
    "MT_element_attributes_s structure";
inline constexpr const char *MSG_NO_ATTRIBUTE_AREA =
    "No memory in the MT item attributes area for element attributes";

// ---- Reports --------------------------------------------------------------------
using kvui::checking;
using kvui::note_checking;
using kvui::report_checking;

// ---- Element attributes -----------------------------------------------------------
// Applies an item's attributes to the descriptor at `position` of the dialog
// under construction.
void apply_element_attributes(int dialog, int position, const MT_element_attributes_s *attributes);
// The static callback array starts again at its first entry.
void reset_static_callback_position();
// Whether the item has attribute callbacks (a list with at least one entry).
bool has_attribute_callbacks(const MT_element_attributes_s *attributes);
// The number of entries of a list before its null reason.
int callback_count(const KVUI_cb_list_s *list);

// ---- The builder -------------------------------------------------------------------
struct build_request_s {
  KVUI_DIALOG_CLASS dialog_class = KVUI_DIALOG_CLASS_TOOLKIT;
  const char *cue = nullptr;
  const char *title = nullptr;
  int count = 0;
  MT_item_s *items = nullptr;
  MT_attributes_s *attributes = nullptr; // never null here
  MT_formwright_prepare_fn_t prepare = nullptr;
  void *prepare_data = nullptr;
  // Element attributes are refused (mtDialog, mtDialogTop, mtListBox).
  bool strip_element_attributes = false;
  // The frame of the application's call: item data below it (and above the
  // builder) lies in a frame that has returned.
  const void *stack_marker = nullptr;
};
// Builds (and for a modal dialog runs) the dialog; answers the response.
// *dialog receives the dialog index when asked for (DLG_NULL_DIALOG when
// nothing was built).
int build_dialog(const build_request_s &request, int *dialog);

// Clears the element attributes of every item that has them (noted).
void strip_element_attributes(MT_item_s *items, int count);
// Dialog timing: the descriptors of a dialog being built.
void count_timing_descriptors(bool input_field, int descriptors);

// ---- Debugging switches --------------------------------------------------------------
struct debug_s {
  bool trace = false;
  bool dump_items = false;
  bool dump_attributes = false;
  bool loop = false;
  int loop_start = 1;
};
debug_s &debug();
void dump_item(const MT_item_s *item);
void dump_element_attributes(const MT_element_attributes_s *attributes);

// ---- What the builder asks outside the toolkit (mt_build_services.cpp) ------------
// Whether the session is at module top, and moving to and from it.
void set_module_top();
void unset_module_top();
// After a dialog run beneath the running top dialog: a dead DA2 dialog is
// dismissed and the module-top states come back, as after a launching
// callback.
void return_to_running_top();
// A global function of the command loop runs, the special-function tile is
// current or an extra-special operation runs: dialogs cannot go to the top.
bool top_dialogs_forbidden();
// The quick-pick list is being opened.
bool quick_pick_opening();
// The file-box state holds (dialogs are then modal).
bool in_file_box();
// The dialog-builder tool is active.
bool formwright_active();
// The builder tool's own answer (the current release's: mt_items_current.cpp;
// the earlier release has no such tool).
bool component_formwright_active();
// The working indicator.
void set_working_indicator(bool on);
// Macro recording or playback is running.
bool macro_recording_or_playback();
// The user is asked whether to continue into a custom dialog; true to go on.
bool confirm_custom_dialog();
// The selection context of a cursor item, set to its defaults; null when the
// session has none.
KVUI_selection_s *cursor_selection_context();
// The picked point of a cursor item's run, written to its data; false when
// no point was picked.
bool write_cursor_result(KVUI_selection_s *selection, void *cursor_data);
// The dialog's background bitmap.
void set_dialog_background(int dialog, const char *pixmap);
void forget_dialog_backgrounds();
// The step definitions of a selection-steps item.
void set_selection_steps_options(KVUI_descriptor_s *desc, UICOM_step_definition_s *steps,
                                 int num_steps, void *steps_data);
// The status line shows `text`.
void show_status(const char *text);
} // namespace kvui::mt
