// Services beside the dialog builder: support for dialogs that are
// user-interface components, launching a dialog once the dialog stack
// allows it, and dialog bars built from items.
#pragma once
#include <cstdint>

#include <kvui/dbar.h>
#include <kvui/dlg_run.h>
#include <kvui/kvui_export.h>
#include <kvui/mt.h>

// ---- Component support -----------------------------------------------------------
// The earlier release has none of these.
#if KVUI_CURRENT_API()
using MT_activation_fn_t = void (*)(void *data);
// Runs func(data) once the dialog's own modal loop is the current loop.
// False (noted in checking runs) unless the dialog is active and current.
KVUI_EXPORT bool MT_register_dialog_activation_cb(void *dialog_data, MT_activation_fn_t func,
                                                  void *data);
KVUI_EXPORT void MT_set_dialog_client_data(void *dialog_data, void *data);
KVUI_EXPORT void *MT_ask_dialog_client_data(void *dialog_data);
KVUI_EXPORT void MT_set_dialog_item_initial_focus(void *dialog_data, bool flag);
KVUI_EXPORT bool MT_is_item_vis(void *dialog_data, int item);
#endif

// ---- Launching a dialog -------------------------------------------------------------
// Type 3 may need the stack rewound out of the special mode first; type 5
// runs inside the special or extra-special mode.
inline constexpr int MT_LAUNCH_AFTER_REWIND = 3;
inline constexpr int MT_LAUNCH_IN_SPECIAL = 5;
// MT_launch_dialog's answers.
inline constexpr int MT_LAUNCH_SCHEDULED = 0;
inline constexpr int MT_LAUNCH_REFUSED = 1; // a rewind or another launch is pending
inline constexpr int MT_LAUNCH_NO_FUNCTION = 3;
inline constexpr int MT_LAUNCH_BAD_TYPE = 4;

using MT_launch_dialog_fn_t = void (*)(void *data, int type);
using MT_launch_refused_fn_t = void (*)(void *data, int type, int reason);
struct MT_launch_dialog_init_t {
  MT_launch_dialog_fn_t dialog_func;
  MT_launch_refused_fn_t refused_func;
  void *data;
  std::int32_t type;
  void *callback; // null
};
KVUI_EXPORT void MT_init_launch_dialog(MT_launch_dialog_init_t *init, MT_launch_dialog_fn_t dialog_func,
                                       MT_launch_refused_fn_t refused_func, void *data, int type);
// A launch waiting for the event loop is not replaced: a second launch
// before it ran answers MT_LAUNCH_REFUSED and schedules nothing.
KVUI_EXPORT int MT_launch_dialog(const MT_launch_dialog_init_t *init);

// ---- Dialog bars --------------------------------------------------------------------
KVUI_EXPORT void MT_init_dialog_bar_attributes(UICOM_attributes_s *attr);
// Answers the bar's handle, null when nothing was built.
KVUI_EXPORT DLG_cb_data_s *MT_create_dialog_bar(UICOM_attributes_s *attr, int count, MT_item_s *items);
KVUI_EXPORT void MT_show_dialog_bar_items(DLG_cb_data_s *bar_data, int count,
                                          const std::uint8_t *visible);

// ---- Privileged settings ----------------------------------------------------------------
// Whether a dialog may be shown in dialog area 2 now; *should_wrap whether
// it should be wrapped.
KVUI_EXPORT bool MT_is_safe_to_display_da2(bool *should_wrap);
KVUI_EXPORT bool MT_ask_edu_safe_state(int *safe_tile);
KVUI_EXPORT void MT_set_do_validation(bool flag);
KVUI_EXPORT void MT_set_iti_do_validation(bool flag);
KVUI_EXPORT bool MT_ask_iti_do_validation();
// The native widget of a drawing-area item.
KVUI_EXPORT void *MT_ask_widget_id(void *dialog_data, int item);
KVUI_EXPORT bool MT_is_cancel_user_action();
KVUI_EXPORT void MT_activate_dialog(void *dialog_data, DLG_activate_fn_t func, void *data);

// ---- List operations (forwarded to the descriptor layer) --------------------------------
// Positions count from 1; 0 stands for the end of the list. The `iti`
// forms take international text; the set-item forms answer true.
KVUI_EXPORT bool mtDeleteAllListItems(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT bool mtDeleteFromListItem(DLG_cb_data_s *dialog_data, int item, int position, int count);
KVUI_EXPORT bool mtDeselectAllListItems(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT bool mtDeselectFromListItem(DLG_cb_data_s *dialog_data, int item, int position,
                                        int count);
KVUI_EXPORT bool mtInsertListItems(DLG_cb_data_s *dialog_data, int item, int position,
                                   char **labels, int count, bool selected);
KVUI_EXPORT bool MT_insert_iti_list_items(DLG_cb_data_s *dialog_data, int item, int position,
                                          char **labels, int count, bool selected);
KVUI_EXPORT bool MT_insert_list_item(DLG_cb_data_s *dialog_data, int item, int position,
                                     const char *label, bool selected);
KVUI_EXPORT bool mtQueryList(DLG_cb_data_s *dialog_data, int item, char ***items, int *count,
                             char ***selected, int **positions, int *selected_count);
KVUI_EXPORT bool MT_query_iti_list(DLG_cb_data_s *dialog_data, int item, char ***items, int *count,
                                   char ***selected, int **positions, int *selected_count);
KVUI_EXPORT bool mtFreeListQuery(DLG_cb_data_s *dialog_data, int item, char **items, int count,
                                 char **selected, int *positions, int selected_count);
KVUI_EXPORT bool MT_free_list_iti_query(DLG_cb_data_s *dialog_data, int item, char **items,
                                        int count, char **selected, int *positions,
                                        int selected_count);
KVUI_EXPORT bool mtReplaceListPosition(DLG_cb_data_s *dialog_data, int item, int position,
                                       const char *text);
KVUI_EXPORT bool MT_replace_iti_list_position(DLG_cb_data_s *dialog_data, int item, int position,
                                              const char *text);
KVUI_EXPORT bool mtSelectAllListItems(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT bool mtSelectFromListItem(DLG_cb_data_s *dialog_data, int item, int position,
                                      int notify);
KVUI_EXPORT bool mtSetListItem(DLG_cb_data_s *dialog_data, int item, const char *text);
KVUI_EXPORT bool MT_set_iti_list_item(DLG_cb_data_s *dialog_data, int item, const char *text);
KVUI_EXPORT bool mtSetListPosition(DLG_cb_data_s *dialog_data, int item, int position);
KVUI_EXPORT int MT_ask_list_item_to_top(DLG_cb_data_s *dialog_data, int item, int position,
                                        int flag);
KVUI_EXPORT bool MT_make_visible_in_list(DLG_cb_data_s *dialog_data, int item, int position,
                                         int flag, bool flag2);
KVUI_EXPORT bool MT_is_item_in_list(DLG_cb_data_s *dialog_data, int item, const char *text,
                                    int *position);
// A persistent copy the caller frees (SM_free); null outside the list.
KVUI_EXPORT char *MT_ask_list_item(DLG_cb_data_s *dialog_data, int item, int position);
KVUI_EXPORT int MT_ask_list_items(DLG_cb_data_s *dialog_data, int item, char ***items);
KVUI_EXPORT void MT_free_list_items(int count, char **items);
KVUI_EXPORT int MT_ask_list_count(DLG_cb_data_s *dialog_data, int item);
#if KVUI_CURRENT_API()
KVUI_EXPORT int MT_ask_list_position(DLG_cb_data_s *dialog_data, int item);
#endif

// ---- The windowing layer's bitmap, browser and resource-bar services --------------------
// Forwarded unchanged; without the service each answers false, 0 or null.
KVUI_EXPORT bool MT_ask_if_bitmap_exist(const char *name);
// Whether missing bitmaps are reported; answers the previous setting.
KVUI_EXPORT bool MT_show_bitmap_errors(bool on);
// 0 small, 1 normal.
KVUI_EXPORT void MT_set_bitmap_size(int size);
KVUI_EXPORT int MT_ask_bitmap_size();
// Directories joined by ':' searched before the layer's own places.
KVUI_EXPORT void MT_set_bitmap_search_path(const char *path);
KVUI_EXPORT void MT_unset_bitmap_search_path();

// The browser's settings are written to the registry at the end of the session.
KVUI_EXPORT void MT_reset_browser_registry();
KVUI_EXPORT const char *MT_ask_browser_home_page();
KVUI_EXPORT void MT_set_browser_home_page(const char *url);
KVUI_EXPORT bool MT_is_browser_available();
KVUI_EXPORT bool MT_display_url(const char *url);
// Web browsers by name.
KVUI_EXPORT bool MT_register_web_browser(const char *name);
KVUI_EXPORT void MT_unregister_web_browser(const char *name);
KVUI_EXPORT bool MT_set_web_browser_url(const char *name, const char *url);
KVUI_EXPORT bool MT_activate_web_browser(const char *name);
KVUI_EXPORT const char *MT_ask_web_browser_home_page(const char *name);
KVUI_EXPORT bool MT_set_web_browser_home_page(const char *name, const char *url);

// The resource bar's settings are written to the registry at the end of the session.
KVUI_EXPORT void MT_reset_resource_bar_registry();
KVUI_EXPORT int MT_ask_resource_bar_dock_side();
KVUI_EXPORT void MT_set_resource_bar_dock_side(int side);
KVUI_EXPORT int MT_ask_resource_bar_icon_size();
KVUI_EXPORT void MT_set_resource_bar_icon_size(int size);
KVUI_EXPORT bool MT_ask_resource_bar_auto_flyout();
KVUI_EXPORT void MT_set_resource_bar_auto_flyout(bool on);
#if KVUI_CURRENT_API()
KVUI_EXPORT bool MT_ask_resource_bar_visibility();
KVUI_EXPORT void MT_set_resource_bar_visibility(bool shown);
#endif
// Navigators and palette windows by name with their native handle, and the
// resource bar's tabs by name.
KVUI_EXPORT bool MT_register_navigator(const char *name, void *handle);
KVUI_EXPORT bool MT_register_palette_window(const char *name, void *handle);
KVUI_EXPORT void MT_unregister_palette_window(const char *name);
KVUI_EXPORT void MT_show_arrow_menu(const char *name);
KVUI_EXPORT bool MT_activate_resource_bar_tab(const char *name);
