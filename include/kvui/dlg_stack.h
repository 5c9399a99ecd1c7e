// The dialog stack and the services over the live dialogs.
//
// Dialogs stand in screen tiles, and the tiles in use form a stack: one
// entry per dialog level, from the top-level dialog of the first dialog area
// down to the dialogs opened beneath it, the special-function levels,
// selection confirmation and the debug level. Session modes switch the
// current tile through the level changes below, each checked against a fixed
// transition table.
//
// Beside the stack: the current and top dialog, the navigation buttons
// (OK, Apply, Back, Cancel), changes to the items of a running dialog, the
// pending response (a response given to an item of the top dialog while
// dialogs are open above it, replayed once they are cancelled), pop-up
// buttons, the status-message cache, and the reset and shutdown of the
// dialog manager.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/tile.h>

struct KVUI_descriptor_s;
struct KVUI_dialog_header_s;
struct KVUI_selection_s;
struct DLG_cb_data_s;

// =============================================================================
// Dialog stack
// =============================================================================
// Entries are added this many at a time.
inline constexpr int DLG_STACK_GROWTH = 4;

// Called with 0 when selection confirmation begins and 1 when it ends,
// unless the level beneath is a special-function level.
using DLG_set_special_fn_t = void (*)(int on);
// The selection model's attention procedure, called after every reset of the
// stack and after a coax-back.
using DLG_attn_procedure_t = void (*)();

// ---- Start and reset ----
KVUI_EXPORT void DLG_manager_init(std::int16_t x, std::int16_t y, std::uint16_t width,
                                  std::uint16_t height);
KVUI_EXPORT void DLG_manager_reset();
KVUI_EXPORT void DLG_reset_thread();
KVUI_EXPORT void DLG_enter_task_environment();
KVUI_EXPORT void DLG_exit_task_environment();

// ---- Level changes ----
KVUI_EXPORT void DLG_set_current_to_top();
KVUI_EXPORT void DLG_set_top();
KVUI_EXPORT void DLG_continue_from_top();
KVUI_EXPORT void DLG_begin_special();
KVUI_EXPORT void DLG_begin_extra_special();
#if KVUI_CURRENT_API()
KVUI_EXPORT void DLG_begin_debug();
KVUI_EXPORT void DLG_end_debug();
#endif
KVUI_EXPORT void DLG_begin_confirm_selection(DLG_set_special_fn_t set_special);
// Answers whether the tile before was null or top. `flag` is not read.
KVUI_EXPORT bool DLG_begin_user_exit(int flag);
KVUI_EXPORT void DLG_begin_exception();
KVUI_EXPORT void DLG_end_special();
KVUI_EXPORT void DLG_end_extra_special();
KVUI_EXPORT void DLG_end_exception();
KVUI_EXPORT void DLG_end_confirm_selection(DLG_set_special_fn_t set_special);
KVUI_EXPORT void DLG_end_user_exit(bool end_level, bool release_owner);
KVUI_EXPORT void DLG_set_persistent();
KVUI_EXPORT void DLG_unset_persistent();

// ---- Placement and levels of dialogs ----
// Places a dialog: decides its level and has the tile manager give it a
// tile. *tile_dialog is the dialog's tile dialog (the null index for a new
// one) and receives the one it stands in. Answers the tile dialog the new
// dialog replaces in place, or TILE_NULL_DIALOG_INDEX.
KVUI_EXPORT TILE_dialog_index_t DLG_ask_next(TILE_dialog_index_t *tile_dialog,
                                             TILE_flags_t *request);
KVUI_EXPORT void DLG_pop_dialog_stack();
KVUI_EXPORT void DLG_manage_current_tile();
KVUI_EXPORT void DLG_unmanage_current_tile();
KVUI_EXPORT bool DLG_dismiss_da2_dialog();
KVUI_EXPORT void DLG_dismiss_if_dead_da2();
// `response` is the two-int response array of the top dialog's run: it
// receives the pending pair, or -3 (Cancel) in its first int when the stack
// has not come back to the top. Answers 0 when no pending response is set or
// paused, else 1.
KVUI_EXPORT int DLG_coax_back(int *response);
KVUI_EXPORT bool DLG_will_manage_dialog(TILE_dialog_index_t tile_dialog,
                                        TILE_dialog_index_t prior_tile_dialog, bool was_cached);
KVUI_EXPORT void DLG_set_obey_manage(bool on);
KVUI_EXPORT bool DLG_obey_managed();

// ---- Queries ----
KVUI_EXPORT TILE_index_t DLG_ask_current_tile();
KVUI_EXPORT bool DLG_ask_current_mapped();
KVUI_EXPORT bool DLG_is_stack_empty();
KVUI_EXPORT TILE_dialog_index_t DLG_ask_prior_tile_dialog(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT TILE_dialog_index_t DLG_ask_top_dialog();
KVUI_EXPORT bool DLG_is_da2_active();
KVUI_EXPORT bool DLG_ask_thread_if_da2();
KVUI_EXPORT bool DLG_ask_longjump_safe();
KVUI_EXPORT TILE_owner_e_t DLG_is_qj_dialog();
KVUI_EXPORT bool DLG_set_qj_dialog(bool set, TILE_owner_e_t owner);

// ---- Dialog areas ----
KVUI_EXPORT void DLG_set_da1_sensitivity(bool on);
// Answers whether DA1 was shown, -1 without a top entry.
KVUI_EXPORT int DLG_set_da1_visibility(bool on);
KVUI_EXPORT void DLG_set_da2_vis(bool on);
KVUI_EXPORT void DLG_ask_area_geometry(TILE_area_t area, bool use_defaults,
                                       TILE_geometry_t *geometry);
KVUI_EXPORT void DLG_set_area_geometry(TILE_area_t area, const TILE_geometry_t *geometry);
KVUI_EXPORT void DLG_reset_layout();

// =============================================================================
// Live dialogs
// =============================================================================
KVUI_EXPORT int DLG_ask_current();
KVUI_EXPORT int DLG_find_top();
KVUI_EXPORT bool DLG_is_dialog_active(int dialog);
KVUI_EXPORT bool DLG_is_active_descriptor(const KVUI_descriptor_s *descriptor);
KVUI_EXPORT TILE__tile_s *DLG_ask_tile(int dialog);
KVUI_EXPORT void DLG_flash_dialog(int dialog);
KVUI_EXPORT bool DLG_ask_area(TILE_area_t *area, int dialog);
KVUI_EXPORT bool DLG_ask_persistent_dialog_index(unsigned dialog_id, bool input_field, int *dialog);
inline constexpr const char *DLG_DIALOG_WIDTH_PERCENT_DEFAULT = "KV_dialogWidthPercent";
inline constexpr int DLG_DEFAULT_DIALOG_WIDTH_PERCENT = 100;
inline constexpr int DLG_MIN_DIALOG_WIDTH_PERCENT = 25;
inline constexpr int DLG_MAX_DIALOG_WIDTH_PERCENT = 1000;
KVUI_EXPORT int DLG_ask_dialog_width_percent();
// The callback data of the text item that has the focus; *item its number.
KVUI_EXPORT DLG_cb_data_s *DLG_ask_text_with_focus(int *item);
KVUI_EXPORT void DLG_reconfig_composite_tile_dialog(TILE_dialog_index_t tile_dialog);
KVUI_EXPORT void DLG_reconstruct_all_active_dialogs();

// ---- Property pages of a live dialog ----
KVUI_EXPORT int DLG_ask_active_property_page(int dialog);
KVUI_EXPORT void DLG_set_active_property_page(int dialog, int mt_item, int flag);
KVUI_EXPORT const char *DLG_ask_property_page_title(int dialog, int mt_item);
KVUI_EXPORT bool DLG_ask_property_page_sensitivity(int dialog, int mt_item);

// =============================================================================
// Navigation buttons
// =============================================================================
inline constexpr int DLG_OK_BUTTON_INDEX = 0;
inline constexpr int DLG_APPLY_BUTTON_INDEX = 1;
inline constexpr int DLG_BACK_BUTTON_INDEX = 2;
inline constexpr int DLG_CANCEL_BUTTON_INDEX = 3;
inline constexpr int DLG_NUM_NAV_BUTTONS = 4;
// The header mask bit of a button (OK 1, Apply 2, Back 4, Cancel 8); 0 for
// a number that is no button.
KVUI_EXPORT std::uint8_t DLG_nav_button_mask(int button);
// The navigation style in which Esc asks the native Cancel button only.
inline constexpr int DLG_NAV_STYLE_NATIVE_ESC = 4;

// Responses of a dialog run.
inline constexpr int DLG_RESPONSE_OK = -2;
inline constexpr int DLG_RESPONSE_CANCEL = -3;
inline constexpr int DLG_RESPONSE_BACK = -4;
inline constexpr int DLG_RESPONSE_APPLY = -5; // macro recording only

KVUI_EXPORT bool DLG_is_nav_vis(int dialog, int button);
KVUI_EXPORT void DLG_set_nav_vis(int dialog, int button, bool on);
KVUI_EXPORT void DLG_set_nav_sens(int dialog, int button, bool on);
KVUI_EXPORT bool DLG_is_nav_sens(int dialog, int button);
KVUI_EXPORT bool DLG_ask_nav_sens(int dialog, int button);
KVUI_EXPORT bool DLG_is_nav_active(int dialog, int button);
// DLG_NULL_DIALOG brings the buttons up to date for no dialog.
KVUI_EXPORT void DLG_do_nav_update_cb(int dialog);
// `on` other than 0 or 1 is noted and counts as true.
KVUI_EXPORT void DLG_change_nav_button_sensitivity(DLG_cb_data_s *data, int button, int on);
KVUI_EXPORT bool DLG_is_current_dialog_nav_vis(int button);
KVUI_EXPORT bool DLG_is_current_dialog_nav_sens(int button);
KVUI_EXPORT bool DLG_could_dispatch_esc();
KVUI_EXPORT void DLG_dispatch_current_dialog_nav_cb(int button);

// =============================================================================
// Items of a running dialog
// =============================================================================
KVUI_EXPORT bool DLG_validate_all_input_data(int dialog);
KVUI_EXPORT void DLG_set_default_action(DLG_cb_data_s *data, int item, int type);
// `on` other than 0 or 1 is noted and counts as true.
KVUI_EXPORT void DLG_change_item_sensitivity(DLG_cb_data_s *data, int item, int on);
KVUI_EXPORT void DLG_change_item_visibility(DLG_cb_data_s *data, int item, int on);
KVUI_EXPORT void DLG_change_item_label(DLG_cb_data_s *data, int item, const char *label);

// =============================================================================
// Pending responses
// =============================================================================
// A pending pair is (item index in the top dialog's descriptor array, value).
inline constexpr int NO_PENDING_RESPONSE = -1;
KVUI_EXPORT void DLG_set_pending(const int pair[2]);
KVUI_EXPORT void DLG_ask_pending(int pair[2]);
KVUI_EXPORT void DLG_cancel_pending();
// Set: an item is pending and not paused.
KVUI_EXPORT bool DLG_is_pending();
KVUI_EXPORT void DLG_set_pending_paused(int pause);
KVUI_EXPORT bool DLG_is_pending_paused();
KVUI_EXPORT bool DLG_set_pending_response(const int pair[2]);
KVUI_EXPORT void kvUI__setPendingResponse(int value, KVUI_descriptor_s *descriptor);

// =============================================================================
// Pop-up buttons
// =============================================================================
KVUI_EXPORT void DLG_add_popup_list(KVUI_dialog_header_s *header, int key);
KVUI_EXPORT void DLG_remove_popup_list(KVUI_dialog_header_s *header, int key);
KVUI_EXPORT void DLG_set_curr_popup_list_vis(bool on);
KVUI_EXPORT void DLG_set_change_kv_application(bool on);

// =============================================================================
// Status-message cache
// =============================================================================
// Only the status area (UI_STATUS_AREA of mt_boxes.h) is cached; the prompt
// area and area 2 are ignored.
KVUI_EXPORT void DLG_set_cache_message(int area, const char *text);
// A persistent copy the caller frees (SM_free); null when there has never
// been a message.
KVUI_EXPORT char *DLG_ask_cache_message(int area, bool *not_cached);

// =============================================================================
// Reset and shutdown
// =============================================================================
KVUI_EXPORT void DLG_reset();
KVUI_EXPORT void DLG_shutdown();

