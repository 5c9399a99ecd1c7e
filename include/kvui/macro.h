// Macro recording and playback: what the rest of the library asks of it.
// A host's view of the macro family: this header includes the family's
// other headers.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_confirmation.h>
#include <kvui/macro_control.h>
#include <kvui/macro_custom.h>
#include <kvui/macro_dialogs.h>
#include <kvui/macro_drop.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>
#include <kvui/macro_lists.h>
#include <kvui/macro_loop.h>
#include <kvui/macro_runs.h>
#include <kvui/macro_settings.h>
#include <kvui/macro_stats.h>
#include <kvui/macro_user_entry.h>
#include <kvui/macro_view.h>

struct KVUI_descriptor_s;
struct KVUI_property_page_switch_cb_t;



// ---- Hooks of the dialog manager ----------------------------------------------

// The recording kind suspended while pending responses and dialog ends run.
inline constexpr int MACRO_SUSPEND_PENDING = 5;
KVUI_EXPORT void MACRO_dialog_begin(int dialog);
KVUI_EXPORT void MACRO_dialog_end(int flag, int *response);
KVUI_EXPORT void MACRO_end_user_entry(int dialog, int flag);
KVUI_EXPORT void MACRO_reset_user_entry_state();
KVUI_EXPORT void MACRO_reset_dialog_stack(bool all);
KVUI_EXPORT void MACRO_reset_dialogs();

// Navigation, Apply, accelerators and page switches.
KVUI_EXPORT void MACRO_record_navigation_button(int dialog, int response);
KVUI_EXPORT void MACRO_pb_navigation_button(int *dialog, int *response);
KVUI_EXPORT void MACRO_set_nav_response_allowed(bool allowed);
KVUI_EXPORT void MACRO_pb_apply_items(int dialog);
KVUI_EXPORT void MACRO_record_key_event(int dialog, int key, const char *text,
                                        unsigned modifiers);
KVUI_EXPORT void MACRO_record_switch_event(int dialog, KVUI_property_page_switch_cb_t *record,
                                           int flag);

// Pending responses.
KVUI_EXPORT void MACRO_record_pending_response(const int *pair, KVUI_descriptor_s *descriptor,
                                               const char *name, const char *title);
KVUI_EXPORT void MACRO_end_pending_response(bool resume);


// ---- Hooks of item dispatch and item operations -------------------------------
// Without the macro subsystem nothing is recorded or replaced: the record
// hooks answer that nothing was recorded and leave their data as given.
struct KVUI_value_cb_s;
struct KVUI_spin_cb_t;
struct KVUI_drawing_area_cb_t;
struct UICOM_multi_line_text_t;
struct DLG_cb_data_s;

// True while the macro engine itself sets an item value.
KVUI_EXPORT bool MACRO_is_value_record_suppressed();
KVUI_EXPORT bool MACRO_record_item_event(int dialog, KVUI_descriptor_s *descriptor,
                                         KVUI_value_cb_s *value);
KVUI_EXPORT void MACRO_record_spin_event(int dialog, KVUI_spin_cb_t *record);
KVUI_EXPORT void MACRO_record_drawing_event(void *native_context, KVUI_descriptor_s *descriptor,
                                            KVUI_drawing_area_cb_t *event);
// A text item's change as its verification callback sees it (the range
// replaced and the text put in its place).
struct KVUI_text_verify_cb_t;
KVUI_EXPORT void MACRO_record_mv_cb(KVUI_descriptor_s *descriptor, KVUI_text_verify_cb_t *verify);
KVUI_EXPORT void MACRO_pb_dyn_pop_lines(KVUI_descriptor_s *descriptor);
// A choice in a dynamic pop-up: kind 0 a toggle (with its state), 1 a
// button; the entry's index and label.
KVUI_EXPORT void MACRO_record_ask_value_dyn_pop(int kind, const char *label, int index, int state);
// The index and (for a toggle) the state of a DYN_POP_TOGGLE or
// DYN_POP_BUTTON line; answers a copy of its keyword (SM_free), or null
// for any other line, which is an internal error of the macro.
KVUI_EXPORT char *MACRO_parse_dyn_pop_line(const char *line, int *index, int *state);
// The choice recorded after a file box's FILE_DIALOG_ACTIVATE_PULLDOWN line,
// carried out in the list its tools pull-down built; a next line of another
// kind is left unread.
struct DYN_POP_manager_list_s;
KVUI_EXPORT void MACRO_pb_dyn_pop_pulldown(DYN_POP_manager_list_s *list);
KVUI_EXPORT void MACRO_record_ask_value_multi_line_text(int dialog, KVUI_descriptor_s *descriptor,
                                                        UICOM_multi_line_text_t *text);
KVUI_EXPORT void MACRO_record_ask_value_colors(int dialog, KVUI_descriptor_s *descriptor,
                                               int *count, int **colours);
// The value hooks of the items' value methods (the dialog index first,
// negative for no dialog): recording writes an ASK_ITEM line with the value
// asked; playback first puts the recorded value into the item and the
// record. The integer hook takes a missing record from the item's data.
KVUI_EXPORT void MACRO_record_ask_value_int(int dialog, KVUI_value_cb_s *value,
                                            KVUI_descriptor_s *descriptor);
KVUI_EXPORT void MACRO_record_ask_value_real(int dialog, KVUI_value_cb_s *value,
                                             KVUI_descriptor_s *descriptor);
KVUI_EXPORT void MACRO_record_ask_value_str(int dialog, KVUI_value_cb_s *value,
                                            KVUI_descriptor_s *descriptor);
// ---- Values of more than one part, and list values ----
#if KVUI_CURRENT_API()
// An option toggle's option and toggle (from the record's extra data, or
// the item's data without a record).
KVUI_EXPORT void MACRO_record_ask_value_option_toggle(int dialog, KVUI_value_cb_s *value,
                                                      KVUI_descriptor_s *descriptor);
#endif
// A selection steps item's step and filter.
KVUI_EXPORT void MACRO_record_ask_value_steps(int dialog, KVUI_value_cb_s *step_value,
                                              KVUI_value_cb_s *filter_value,
                                              KVUI_descriptor_s *descriptor);
// A list item's selection: the count, then a POSITION line per entry.
KVUI_ENTRY void MACRO_record_ask_value_list(DLG_cb_data_s *cb_data, int item, int count,
                                             const int *positions, char **texts,
                                             const char *comment);
// The windowing layer's list code: a list's value asked in playback (the
// recorded entries compared or selected through "MACRO_LIST"), and a
// list's text and index asked in recording and playback (the index -1
// for no text, -2 when playback finds the recorded text no longer in a
// list of dynamic layout).
KVUI_ENTRY void MACRO_query_list(int dialog, KVUI_descriptor_s *descriptor, bool flag);
KVUI_ENTRY void MACRO_set_value_list(int dialog, const char *text, KVUI_value_cb_s *value,
                                      char *buffer, KVUI_descriptor_s *descriptor);
// The item type's code in macro lines ("INTE", "BLO ", ...), the prefix of
// value lines ("ASK_" unless an item block is written) and the formats of
// list value lines.
KVUI_ENTRY const char *MACRO__ask_desc_char_type(int type);
KVUI_ENTRY const char *MACRO__ask_preceding_item();
KVUI_ENTRY const char *MACRO__ask_int_format();
KVUI_ENTRY const char *MACRO__ask_selection_format();
KVUI_ENTRY const char *MACRO__ask_list_pos_format();

// ---- Hooks of message boxes, prompts and confirmations ------------------------
#include <string>

// One line in the macro being recorded, formatted and indented by one blank
// per level of nested dialogs.
KVUI_ENTRY void MACRO_log_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));


// ---- Hooks of the rewinding of open dialogs -------------------------------------
// Writes a CONTEXT_END line to the macro being recorded.
KVUI_EXPORT void MACRO_record_context_end();

// ---- Hooks of the selection model ------------------------------------------------
// A playback handler of a keyword line; it gets the whole line.
using MACRO_keyword_handler_t = void (*)(const char *line);
// Replaces the playback handler of the keyword CONTEXT_END; returns the
// previous one.
KVUI_EXPORT MACRO_keyword_handler_t MACRO_set_context_end_handler(MACRO_keyword_handler_t handler);
// Writes a SUB_SELECT line (the id, and the text when given).
KVUI_EXPORT void MACRO_record_sub_select(int id, const char *text);

// ---- Hooks of the menubar -------------------------------------------------------
// Records a menu choice: "MENU, <state>, <button> <menubar> ! <label> <text>",
// the label being the one the button shows on that menubar (its name when
// it has none).
// The macro buttons' own timer, pause and file-dialog entry presses and two
// standard buttons are never repeated: their lines reach the system log
// only.
KVUI_EXPORT void MACRO_record_menu_event(const char *menubar, const char *button,
                                         const char *text, int toggle_state);
// A choice of the view pop-up menu named `popup_name`, opened at `point`
// of view `view`: "POPUP <name> <view list index>, <x>, <y>, <z>".
KVUI_EXPORT void MACRO_record_popup_event(const char *popup_name, int view, const double point[3]);
// Journaling: whether the journal takes user-interface comments, writing
// one, and replaying a journal file (true when it ran).
KVUI_EXPORT bool UI_JAM_insert_ui_comments();
KVUI_EXPORT void UI_JAM_comment_menu(const char *text);
KVUI_EXPORT void UI_JAM_comment_dialog(const char *name);
KVUI_EXPORT bool UI_JAM_run_journal(const char *path);

// ---- Hooks of user commands -----------------------------------------------------
// The player's buffer for the path of a macro a user command names.
inline constexpr int MACRO_USERTOOL_PATH_SIZE = 260;
// Plays the macro file at the path back; refused (an internal error) while
// a macro is being recorded.
KVUI_EXPORT void MACRO_playback_from_usertool(const char *path);

// ---- Hooks of the toolbar controls ------------------------------------------------
// Writes the text behind the prefix "TBR" to the macro being recorded.
KVUI_EXPORT void MACRO_record_tbr_event(const char *text);
// ---- View macros and the selection ball ----
// While a view macro whose header carries display parameters is played
// back, rescales a selection-ball size by the recorded over the current
// graphics-window size; otherwise leaves it unchanged.
KVUI_EXPORT void DSS_MACRO_scale_ball_size(double *size);

// ---- Confirmations ----------------------------------------------------------------
// Writes a CONFIRMATION line with the chosen index (UI_QP_CANCEL / -3 for
// cancel).
KVUI_EXPORT void MACRO_record_confirmation(int value);
