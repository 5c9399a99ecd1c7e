// The display library's stub registries: the user interface hands over its
// legacy terminal-style routines, blank and unblank, message boxes, status
// line, display refresh, view temporary-data clearing, the rectangle-
// selection method and (sessions with a user interface) the progress meter.
#pragma once
#include "basesvc/session/stub_registry.h"
#include <cstdint>

struct C_MSG_PTR;
struct MT_BUTTONS_t;
enum KVUI_MESSAGE_BOX_TYPE : int;

// Legacy routines, all arguments by reference.
using STUB_gt101_fn_t = void (*)(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item,
                                 int *flags, int *response);
using STUB_gt103_fn_t = void (*)(const C_MSG_PTR *message, int *max_length, int *unused,
                                 int *flags, int *response, int *length, char *name, int *last);
using STUB_gt104_fn_t = void (*)(const C_MSG_PTR *cue, int *max_length, int *unused, int *flags,
                                 int *response, int *length, char *text, int *last);
using STUB_gt200_fn_t = void (*)(int *code);
using STUB_gt201_fn_t = void (*)(const C_MSG_PTR *message);
using STUB_gt314l_fn_t = void (*)(int *list_type);
using STUB_gt315_fn_t = void (*)(int *status);

// Message boxes: (title, lines, count, box flag, kind, buttons or null) and
// (title, lines, count, kind, buttons or null, box flag) -> the response.
using STUB_mtMessageDialog_fn_t = int (*)(const char *title, const char *const *lines, int count,
                                          bool flag, KVUI_MESSAGE_BOX_TYPE type,
                                          const MT_BUTTONS_t *buttons);
using STUB_mtMessageListDialog_fn_t = int (*)(const char *title, const char *const *lines,
                                              int count, KVUI_MESSAGE_BOX_TYPE type,
                                              const MT_BUTTONS_t *buttons, bool flag);
using STUB_mtStatusArea_fn_t = void (*)(const char *text);
using STUB_mtStatusAreaImmediate_fn_t = void (*)(const char *text);

using STUB_DSS_refresh_display_fn_t = void (*)();
// (view tag, clear mode)
using STUB_DSS_VIEW_clear_temp_data_fn_t = void (*)(std::uint32_t view_tag, int mode);
using STUB_SEL_ask_rectangle_method_fn_t = int (*)();

// Progress meter; the identifier is passed by address.
using STUB_MT_ask_progress_cue_context_fn_t = int (*)();
using STUB_MT_create_progress_bar_fn_t = bool (*)(int kind, bool show, int *id);
using STUB_MT_is_progress_bar_active_fn_t = bool (*)(int *id);
using STUB_MT_show_progress_bar_fn_t = void (*)(int *id);
using STUB_MT_delete_progress_bar_fn_t = void (*)(int *id);
using STUB_MT_set_progress_range_fn_t = void (*)(int *id, int minimum, int maximum);
using STUB_MT_set_progress_pos_fn_t = void (*)(int *id, int position);
using STUB_MT_set_progress_text_fn_t = void (*)(int *id, const char *text, bool translate);

// Each registration stores the function (null forgets it); each ask answers
// what is stored, null when nothing is.
void STUB_register_gt101_fp(STUB_gt101_fn_t fn);
void STUB_register_gt103_fp(STUB_gt103_fn_t fn);
void STUB_register_gt104_fp(STUB_gt104_fn_t fn);
void STUB_register_gt200_fp(STUB_gt200_fn_t fn);
void STUB_register_gt201_fp(STUB_gt201_fn_t fn);
void STUB_register_gt314l_fp(STUB_gt314l_fn_t fn);
void STUB_register_gt315_fp(STUB_gt315_fn_t fn);
void STUB_register_mtMessageDialog_fp(STUB_mtMessageDialog_fn_t fn);
void STUB_register_mtMessageListDialog_fp(STUB_mtMessageListDialog_fn_t fn);
void STUB_register_mtStatusArea_fp(STUB_mtStatusArea_fn_t fn);
void STUB_register_mtStatusAreaImmediate_fp(STUB_mtStatusAreaImmediate_fn_t fn);
void STUB_register_DSS_refresh_display_fp(STUB_DSS_refresh_display_fn_t fn);
void STUB_register_DSS_VIEW_clear_temp_data_fp(STUB_DSS_VIEW_clear_temp_data_fn_t fn);
void STUB_register_SEL_ask_rectangle_method_fp(STUB_SEL_ask_rectangle_method_fn_t fn);
void STUB_register_MT_ask_progress_cue_context_fp(STUB_MT_ask_progress_cue_context_fn_t fn);
void STUB_register_MT_create_progress_bar_fp(STUB_MT_create_progress_bar_fn_t fn);
void STUB_register_MT_is_progress_bar_active_fp(STUB_MT_is_progress_bar_active_fn_t fn);
void STUB_register_MT_show_progress_bar_fp(STUB_MT_show_progress_bar_fn_t fn);
void STUB_register_MT_delete_progress_bar_fp(STUB_MT_delete_progress_bar_fn_t fn);
void STUB_register_MT_set_progress_range_fp(STUB_MT_set_progress_range_fn_t fn);
void STUB_register_MT_set_progress_pos_fp(STUB_MT_set_progress_pos_fn_t fn);
void STUB_register_MT_set_progress_text_fp(STUB_MT_set_progress_text_fn_t fn);

STUB_gt101_fn_t STUB_ask_gt101_fp();
STUB_gt103_fn_t STUB_ask_gt103_fp();
STUB_gt104_fn_t STUB_ask_gt104_fp();
STUB_gt200_fn_t STUB_ask_gt200_fp();
STUB_gt201_fn_t STUB_ask_gt201_fp();
STUB_gt314l_fn_t STUB_ask_gt314l_fp();
STUB_gt315_fn_t STUB_ask_gt315_fp();
STUB_mtMessageDialog_fn_t STUB_ask_mtMessageDialog_fp();
STUB_mtMessageListDialog_fn_t STUB_ask_mtMessageListDialog_fp();
STUB_mtStatusArea_fn_t STUB_ask_mtStatusArea_fp();
STUB_mtStatusAreaImmediate_fn_t STUB_ask_mtStatusAreaImmediate_fp();
STUB_DSS_refresh_display_fn_t STUB_ask_DSS_refresh_display_fp();
STUB_DSS_VIEW_clear_temp_data_fn_t STUB_ask_DSS_VIEW_clear_temp_data_fp();
STUB_SEL_ask_rectangle_method_fn_t STUB_ask_SEL_ask_rectangle_method_fp();
STUB_MT_ask_progress_cue_context_fn_t STUB_ask_MT_ask_progress_cue_context_fp();
STUB_MT_create_progress_bar_fn_t STUB_ask_MT_create_progress_bar_fp();
STUB_MT_is_progress_bar_active_fn_t STUB_ask_MT_is_progress_bar_active_fp();
STUB_MT_show_progress_bar_fn_t STUB_ask_MT_show_progress_bar_fp();
STUB_MT_delete_progress_bar_fn_t STUB_ask_MT_delete_progress_bar_fp();
STUB_MT_set_progress_range_fn_t STUB_ask_MT_set_progress_range_fp();
STUB_MT_set_progress_pos_fn_t STUB_ask_MT_set_progress_pos_fp();
STUB_MT_set_progress_text_fn_t STUB_ask_MT_set_progress_text_fp();

// The selection model's rectangle-selection method, answered through the
// function handed over by STUB_register_SEL_ask_rectangle_method_fp; -1 while
// none has been handed over.
int SEL_ask_rectangle_method();

// Test support. The observer is told the name of each registry as it
// receives a function ("gt101", "mtStatusArea", ...), so a test can see the
// order of the hand-over across libraries. Reset forgets every stored
// function.
void STUB__set_rendersvc_observer_for_tests(STUB_registration_observer_fn_t observer);
void STUB__reset_rendersvc_for_tests();

// Forgets every registration, the display state and the temporary data, as
// in a new process (tests and fuzz targets, between sessions).
void RENDERSVC_reset_session();
