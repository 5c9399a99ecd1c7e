// Creating and running dialogs: a builder allocates a dialog, fills its
// items and header, hands over its dialog-level callback list and creates
// it; the dialog manager places it on the dialog stack, has the windowing
// layer build and show it, runs it modally in a nested event loop until its
// navigation callbacks end it, finishes it and hands the response back.
//
// Also here: the callback data every callback receives, the dispatch of the
// dialog-level callbacks (Apply, page switches, sensitivity and visibility
// updates, accelerators, notifications, panic clean-up), callbacks generated
// for macro playback, and the modal state of dialogs.
#pragma once
#include <cstdint>

#include <kvui/dlg.h>
#include <kvui/kvui_export.h>

struct KVUI_descriptor_s;
struct KVUI_selection_s;
struct KVUI_property_page_switch_cb_t;
struct UICOM_accelerator_data_s;
struct DLG_dialog_table_s;

// =============================================================================
// Responses
// =============================================================================
// A run fills two ints: [0] the navigation response (-2 OK, -3 Cancel,
// -4 Back, or the item number a replayed pending response named), [1] 0 or
// the value of that item; -1 in [1] marks a response that leaves no rebuild
// behind. The response codes themselves are DLG_RESPONSE_* of dlg_stack.h.
inline constexpr int DLG_RESPONSE_SIZE = 2;
// The last response after the end of a dialog whose run left no rebuild.
inline constexpr int DLG_NO_REBUILD_RESPONSE = -1;

// The highest dialog identifier a dialog that is not an input field may have.
inline constexpr unsigned MT_LAST_BASE = 7799;

// Rebuild states of the dialog manager.
inline constexpr int DLG_REBUILD_BUILDING_TOP = 10;
inline constexpr int DLG_REBUILD_AFTER_TOP = -12;
inline constexpr int DLG_REBUILD_NONE = -800;
// Dialogs a replayed pending response may rebuild in a row.
inline constexpr int DLG_REPLAY_RETRIES = 16;

// Event loops that may stand one inside another when a modal dialog starts
// its run (the top-level loop and message boxes count). Each loop holds a
// stack of frames; without a bound a dialog opened from every dialog's
// callback would overflow the stack. Well below the depth the stack holds in
// a sanitised build (about 950).
inline constexpr int DLG_MAX_LOOP_DEPTH = 200;
// The system's error raised when a modal dialog would start its run past
// that depth; the dialog is not run and the stack is unwound as after any
// error in a run.
inline constexpr int DLG_ERR_TOO_DEEP = 1480001;
inline constexpr const char *DLG_ERR_TOO_DEEP_TEXT =
    "Too many dialogs are open one inside another; close some before opening another";

// =============================================================================
// Records the dialog-level callbacks receive
// =============================================================================
// Dialog notifications (reasons 20, 22, 24, 25) and panic callbacks (19).
struct KVUI_dialog_notify_cb_t {
  int reason;
  int value;
  int flag;
};
inline constexpr int KVUI_MENU_OPERATION_REASON = 24;

// A dialog accelerator callback (reason 41). The callback answers non-zero
// when it handled the key.
struct KVUI_accelerator_cb_t {
  int reason;
  int id;
  int key;
  const char *text;
  unsigned modifiers;
  std::uint8_t names_item;
  int item; // MT item number, -1 none
};

// Navigation (7, 8, 9), Apply (3), end (5) and activation (32) callbacks get a
// KVUI_value_cb_s whose reason is set. An end callback's record carries the
// navigation response in integer_value and the response array in extra_data;
// an activation notice's carries the identifier in integer_value and the
// flag in event_value1. Navigation callbacks answer non-zero to end the run.

// =============================================================================
// Creation
// =============================================================================
// Answers the dialog index; *attributes receives the header's attributes.
KVUI_EXPORT int DLG_allocate_dialog(unsigned dialog_id, bool can_cache,
                                    KVUI_DIALOG_CLASS dialog_class, const char *prompt,
                                    const char *caller_text, int num_items, int num_pages,
                                    bool is_input_field, KVUI_dialog_attributes_s **attributes);
// `count` entries, the last one the null reason; the entries are copied.
KVUI_EXPORT void DLG_add_dialog_cb_list(int dialog, int count, const KVUI_cb_list_s *list);
// Runs the dialog; `response` is DLG_RESPONSE_SIZE ints.
KVUI_EXPORT void DLG_create_dialog(int dialog, KVUI_selection_s *selection, int *response);

KVUI_EXPORT void DLG_manage_dialog(int dialog, bool flag);
KVUI_EXPORT void DLG_unmanage_dialog(int dialog, bool flag);
KVUI_EXPORT void DLG_set_dialog_vis(int dialog, bool on);
KVUI_EXPORT bool DLG_is_managed_dialog(int dialog);

using DLG_menu_reset_fn_t = void (*)(bool on);
// The first registration wins.
KVUI_EXPORT void DLG_register_menu_reset_cb(DLG_menu_reset_fn_t proc);
KVUI_EXPORT bool KVUI_is_building_timer();
KVUI_EXPORT void KVUI_set_building_timer(bool on);
// True when the descriptor belongs to a graphics-tool dialog (class -3, 1
// or 2), not the dialog bar.
KVUI_EXPORT bool DLG_is_gt_dialog(const KVUI_descriptor_s *descriptor);

// The dialog manager's start-up (answers 1) and reset.
KVUI_EXPORT int DLG_main_init();
KVUI_EXPORT void DLG_main_reset(bool forget);

// Build state, for the rest of the dialog manager and for tests.
KVUI_EXPORT bool DLG_is_in_nav_cb();
KVUI_EXPORT bool DLG_is_at_top();
KVUI_EXPORT int DLG_ask_modal_nesting_count();

// =============================================================================
// Callback data
// =============================================================================
KVUI_EXPORT DLG_cb_data_s *DLG_allocate_cb_data();
KVUI_EXPORT void DLG_free_cb_data(DLG_cb_data_s *data);
KVUI_EXPORT void DLG_set_cb_data(DLG_cb_data_s *data, int type, int index,
                                 KVUI_descriptor_s *descriptor);
KVUI_EXPORT int DLG_ask_cb_data_type(const DLG_cb_data_s *data);
KVUI_EXPORT bool DLG_is_dialog_data(const DLG_cb_data_s *data);
KVUI_EXPORT int DLG_ask_cb_data_dialog(const DLG_cb_data_s *data, int type);
KVUI_EXPORT KVUI_descriptor_s *DLG_ask_cb_data_descriptor(const DLG_cb_data_s *data);
// The active header of dialog data; null otherwise. The windowing layer
// reaches a dialog's header through it.
KVUI_ENTRY KVUI_dialog_header_s *DLG_ask_cb_data_header(const DLG_cb_data_s *data);
// Item `item` (an MT item number) of the callback data's dialog or dialog
// bar; a negative number is the data's own item.
KVUI_EXPORT KVUI_descriptor_s *kvUI__resolveDescriptor(DLG_cb_data_s *data, int item);

// =============================================================================
// Dialog-level dispatch
// =============================================================================
KVUI_EXPORT bool DLG_is_in_dialog_apply_cb();
KVUI_EXPORT bool DLG_is_post_construct_cb();
// The windowing layer's dialog-level work of a reason (constructing, post-
// construct): runs the dialog's own callback and each component's.
KVUI_ENTRY void DLG__dispatch_dialog_cb(int dialog, int reason);
// The windowing layer's Apply button.
KVUI_ENTRY void DLG__dispatch_apply_cb(DLG_cb_data_s *data);
KVUI_ENTRY void DLG__dispatch_page_cb(DLG_cb_data_s *data, KVUI_property_page_switch_cb_t *record);
KVUI_EXPORT void DLG_generate_page_cb(int dialog, KVUI_property_page_switch_cb_t *record);
KVUI_EXPORT void DLG_generate_tab_switch_callback(int dialog,
                                                  KVUI_property_page_switch_cb_t *record);
KVUI_EXPORT void DLG_update_sens_and_vis_cb(DLG_cb_data_s *data, int dialog);
KVUI_EXPORT void DLG_dispatch_item_cb(DLG_cb_data_s *data, int item, int third);
KVUI_EXPORT void DLG_call_cancel_cb();
KVUI_EXPORT void DLG_dispatch_dialog_notify_cbs(int reason, int flag, int value);
KVUI_EXPORT void kvUIdialogMenuOpNotify(int value, int flag);

// Panic clean-up.
KVUI_EXPORT void DLG_dispatch_panic_cbs(int value, int flag);
KVUI_EXPORT void DLG_set_menubar_panic(DLG_panic_cb_t callback, void *data);
KVUI_EXPORT bool DLG_ask_menubar_panic(DLG_panic_cb_t *callback, void **data);

// Runs function(data, client_data) once the dialog stack has been rewound
// to the level of the data's dialog.
using DLG_activate_fn_t = void (*)(DLG_cb_data_s *data, void *client_data);
KVUI_EXPORT void DLG_activate_dialog(DLG_cb_data_s *data, DLG_activate_fn_t function,
                                     void *client_data);

// Macro playback.
KVUI_EXPORT void DLG_generate_callback(int dialog, KVUI_descriptor_s *descriptor, int a, int b,
                                       int c, int reason);
KVUI_EXPORT bool DLG_generate_accel_callback(int dialog, int key, const char *text,
                                             unsigned modifiers);

// =============================================================================
// The modal run
// =============================================================================
// The navigation decision after a return of the dialog's loop (and the
// windowing layer's navigation button of a modeless dialog): answers
// whether the dialog must run again.
KVUI_ENTRY bool DLG__dispatch_navigation_cbs(int dialog, int *response);
KVUI_EXPORT void DLG_set_dialog_modal(int dialog, bool modal, bool flag);
// The topmost persistent modal dialog, DLG_NULL_DIALOG none.
KVUI_EXPORT int DLG_ask_persistent_modal_dialog();
KVUI_EXPORT void DLG_process_cancel_callback(int context);
KVUI_EXPORT bool DLG_is_cancel_user_action();

