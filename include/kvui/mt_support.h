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
#if !defined(KVUI_EARLIER_RELEASE)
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
#if !defined(KVUI_EARLIER_RELEASE)
KVUI_EXPORT int MT_ask_list_position(DLG_cb_data_s *dialog_data, int item);
#endif
