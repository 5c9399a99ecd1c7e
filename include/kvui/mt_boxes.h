// The toolkit layer's common boxes and lines: error, warning, information
// and question boxes, lists of messages, prompt dialogs, modeless messages,
// the working (busy) dialog, messages the user can hide for good, the
// object confirmation dialog, the prompt and status lines and the progress
// meter. The windowing layer draws them through the tables of
// winlayer/dialogs/mt_tables.h; this family decides what is shown and answers.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct C_MSG_PTR;

// =============================================================================
// Responses and kinds
// =============================================================================
// Answers of boxes: the first button answers OK, the second Back, the third
// Cancel, unless the caller gives other responses.
enum MT_response_t : int {
  MT_RESPONSE_OK = -2,
  MT_RESPONSE_CANCEL = -3,
  MT_RESPONSE_BACK = -4,
};

enum KVUI_MESSAGE_BOX_TYPE : int {
  ERROR_MB = 0,
  WARNING_MB = 1,
  INFORMATION_MB = 2,
  QUESTION_MB = 3,
};
// Two more kinds that only the native record carries.
inline constexpr std::int32_t MT_WORKING_MB = 4;
inline constexpr std::int32_t MT_PROMPT_MB = 5;

// Box classes of the native record.
inline constexpr std::int16_t MT_BOX_CLASS_MODELESS = 1; // modeless message, working dialog
inline constexpr std::int16_t MT_BOX_CLASS_PROMPT = 2;
inline constexpr std::int16_t MT_BOX_CLASS_MODAL = 3;

// Where a box stands.
inline constexpr std::int32_t MT_POSITION_CURSOR = 0;
inline constexpr std::int32_t MT_POSITION_DA1 = 4;
inline constexpr std::int32_t MT_POSITION_DA2 = 5;
inline constexpr std::int32_t MT_POSITION_WIP_DEFAULT = 6;

// The buttons of a box as callers give them: which are present, their
// labels (null for the default) and responses (0 for the default).
struct MT_BUTTONS_t {
  std::uint8_t present[3];
  const char *label[3];
  std::int32_t response[3];
};

// =============================================================================
// The record the windowing layer's box tables read
// =============================================================================
struct MT__message_button_s {
  const char *label;
  std::int32_t response;
  std::uint8_t present;
};

struct MT__message_s {
  MT__message_button_s buttons[3];
  const char *title;
  const char *const *lines;
  std::int32_t kind;        // KVUI_MESSAGE_BOX_TYPE, MT_WORKING_MB or MT_PROMPT_MB
  std::int16_t num_lines;
  std::int16_t box_class;   // MT_BOX_CLASS_...
  std::int16_t position;    // MT_POSITION_...
  std::int16_t x;           // positions in dialog area 1 or 2 only
  std::int16_t y;
  std::uint8_t flag;        // the caller's box flag
  std::uint8_t waits;       // 1 for a box that waits for an answer
  std::uint8_t pause;       // macro playback is paused while the box is up
};

// The "Don't display this message again" toggle a hideable message carries;
// the windowing layer leaves the user's choice in `state`.
struct MT__message_toggle_s {
  const char *label;
  std::uint8_t state;
};

// =============================================================================
// Boxes
// =============================================================================
// Options of mtWarningBox and mtInformationBox.
struct MT_MESSAGE_BOX_OPTIONS_t {
  bool pause_during_playback;
  bool show_during_playback;
  std::int32_t playback_response;
  bool flag;
  const MT_BUTTONS_t *buttons;
};
// false, false, 0, true, null.
KVUI_EXPORT void mtMsgBoxDefaultOptions(MT_MESSAGE_BOX_OPTIONS_t *options);

inline constexpr std::int32_t MT_MESSAGE_ATTR_INIT = -401;
struct MT_message_attr_s {
  std::int32_t init_check;
  std::int32_t position; // MT_POSITION_CURSOR, MT_POSITION_DA1 or MT_POSITION_DA2
};
KVUI_EXPORT void MT_init_message_attr(MT_message_attr_s *attr);

// Error (0, "Error"), warning (1, "Warning"), information (2, "Info") with
// OK, or question (3, "Question") with Yes and No. Another type answers 0
// without a box.
KVUI_EXPORT int mtMessage(int type, const char *const *lines, int count);
// A box of any kind but the question with the given buttons; `attr` must be
// initialised by MT_init_message_attr.
KVUI_EXPORT int MT_create_message_dialog(const char *title, const char *const *lines, int count,
                                         bool flag, KVUI_MESSAGE_BOX_TYPE type,
                                         const MT_BUTTONS_t *buttons,
                                         const MT_message_attr_s *attr);
// Ends the waiting box from inside its loop with OK.
KVUI_EXPORT void MT_delete_message_dialog();
// Null options are the defaults.
KVUI_EXPORT int mtWarningBox(const char *title, const char *const *lines, int count,
                             const MT_MESSAGE_BOX_OPTIONS_t *options);
KVUI_EXPORT int mtInformationBox(const char *title, const char *const *lines, int count,
                                 const MT_MESSAGE_BOX_OPTIONS_t *options);
inline constexpr int MT_MESSAGE_LIST_DEFAULT_HEIGHT = 5;
KVUI_EXPORT int MT_message_list_dialog(const char *title, const char *const *lines, int count,
                                       KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons,
                                       int height);
// An error box with the text and the file-system error text of *code.
KVUI_EXPORT int mtCFIErrorDialog(const char *text, const int *code);
KVUI_EXPORT int MT_input_validation_message(const char *label_text, const char *range_msg);
// An information box with one "&Stop" button at `position`.
KVUI_EXPORT int MT_create_animation_message(const char *const *lines, int count, int position);

// ---- Prompt dialogs ----
// Longest answer a prompt can ask for.
inline constexpr int MT_PROMPT_MAX_STRING_LEN = 133;
// Asks `count` texts under `labels`, starting from `defaults` (may be null).
// After OK, *answers is an array of `count` texts of at most `max_length`
// characters each, which the caller frees with MT_delete_prompt_string;
// after any other answer *answers is null.
KVUI_EXPORT int MT_create_prompt_dialog(const char *title, const char *const *labels, int count,
                                        const char *const *defaults, int max_length,
                                        char ***answers);
KVUI_EXPORT void MT_delete_prompt_string(int count, char **answers);

// ---- Modeless messages ----
// Identifier of a message that could not be shown (the interface is not up).
inline constexpr int MT_NONMODAL_NOT_SHOWN = -24;
// Slots the modeless table grows by.
inline constexpr int MT_NONMODAL_TABLE_GROWTH = 4;
KVUI_EXPORT int MT_create_nonmodal_message(const char *title, const char *const *lines, int count,
                                           bool flag, bool has_ok, int position);
KVUI_EXPORT void MT_delete_nonmodal_message(int id);
// Deletes the message whose native handle this is; the windowing layer
// calls it when the user closes a modeless message.
KVUI_ENTRY void MT__delete_nonmodal_msg(void *handle);

// ---- Working dialog ----
// What the user did in the working dialog: nothing yet, or the response of
// the button pressed (MT_WIP_RESP_BUTTON for MT_create_working_dialog's).
enum MT_wip_resp_e_t : int {
  MT_WIP_RESP_NONE = 0,
  MT_WIP_RESP_BUTTON = 1,
};
KVUI_EXPORT void MT_create_working_dialog(const char *title, const char *const *lines, int count,
                                          bool flag, const char *button_label);
KVUI_EXPORT void MT_close_working_dialog();
KVUI_EXPORT MT_wip_resp_e_t MT_ask_working_dialog_response();

// ---- Working indicator, obey-manage, hidden messages ----
// Passes a change to the windowing layer and answers its result; 0 when
// the value is unchanged.
KVUI_EXPORT int MT_set_working_indicator(bool on);
KVUI_EXPORT bool MT_is_working_indicator_on();
KVUI_EXPORT void MT_set_obey_manage(bool flag);
#if KVUI_CURRENT_API()
// Forgets every message the user chose to hide (the earlier release keeps
// none).
KVUI_EXPORT void MT_reset_states_for_all_messages_with_toggle();
#endif

// Where hideable messages keep "%d,%d": the response last given and 1 when
// the message is hidden.
inline constexpr const char *MT_HIDE_MESSAGE_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Hide_message";
inline constexpr const char *MT_HIDE_MESSAGE_DEFAULT = "KVUI_CANCEL,0";

// ---- The interface is up ----
// Whether the first event of the session has been delivered; boxes asked
// for before then are written to the terminal and answered there.
KVUI_EXPORT bool MT_is_initialized();

// =============================================================================
// Object confirmation dialog
// =============================================================================
// Tells the caller which candidate the dialog shows (on) and leaves (off).
using MT_CONF_highlight_fn_t = void (*)(int index, bool on, void *data);
// Runs a confirmation over `count` candidates; the candidates, the three
// values and the highlight callback pass unchanged to the windowing layer.
// Answers the chosen index or MT_RESPONSE_CANCEL.
KVUI_EXPORT int MT_CONF_confirm(int count, const void *candidates, int value1, int value2,
                                int value3, MT_CONF_highlight_fn_t highlight, void *data);
KVUI_EXPORT bool MT_CONF_is_dialog_up();
KVUI_EXPORT void MT_CONF_handle_event(const void *event);
// Macro playback of an answer: 2 when nothing is up, 1 for an index out of
// range, 0 when the index went to the waiting loop. *last_index becomes
// count - 1.
KVUI_EXPORT int MT_CONF_playback_choice(int index, int *last_index);
// The prompt the confirmation shows.
inline constexpr const char *MT_CONF_PROMPT =
    "Esc to cancel, MB1 or right arrow key for next object, MB2 or Return Key to accept";

// =============================================================================
// Prompt and status lines
// =============================================================================
enum UI_MESSAGE_AREA : int {
  UI_PROMPT_AREA = 0,
  UI_STATUS_AREA = 1,
};

KVUI_EXPORT void KVUI_set_message(UI_MESSAGE_AREA area, const char *text, bool translate,
                                  bool immediate);
KVUI_EXPORT void kvUIupdateMessage(UI_MESSAGE_AREA area, const char *text);
KVUI_EXPORT void kvUIupdateMessageVerbatim(UI_MESSAGE_AREA area, const char *text);
KVUI_EXPORT void kvUIrequestImmediateUpdate();
KVUI_EXPORT void mtPromptArea(const char *text);
KVUI_EXPORT void mtClearPromptArea();
// The current text of the prompt or status line ("" when it is clear, null
// for another area); valid until the line changes.
KVUI_EXPORT const char *KVUI_ask_message(UI_MESSAGE_AREA area);
KVUI_EXPORT void KVUI_begin_transient_status();
KVUI_EXPORT void KVUI_end_transient_status();
KVUI_EXPORT void KVUI_set_transient_status_once();
// Restores the current dialog's cached status text shortly afterwards.
#if KVUI_CURRENT_API()
KVUI_EXPORT void KVUI_replace_cached_status_message();
#elif KVUI_EARLIER_API()
// Not offered to callers of the earlier release; the dialog manager uses it.
void KVUI_replace_cached_status_message();
#endif
// Shortest interval of the status timer.
inline constexpr int MT_STATUS_TIMER_MIN_MS = 25;
KVUI_EXPORT void MT_display_status_area_timer(const char *text, int milliseconds, int immediate,
                                              bool transient_once);
KVUI_EXPORT void MT_remove_status_timer();

// ---- Progress meter (one at a time; the identifier is passed by address) ----
inline constexpr int KVUI_NO_PROGRESS_BAR = -1;

// False, with *id set to KVUI_NO_PROGRESS_BAR, when a meter is active; else
// makes a new meter active (range 0 to 100, position 0, no text), sets *id
// to its identifier and answers true.
KVUI_EXPORT bool KVUI_create_progress_bar(bool show, int *id);
KVUI_EXPORT bool KVUI_is_progress_bar_active(int *id);
// The operations below act on the active meter only; another identifier is
// a failed assertion in checking runs and is otherwise ignored.
KVUI_EXPORT void KVUI_show_progress_bar(int *id);
// Ends the meter: both the caller's and the active identifier become
// KVUI_NO_PROGRESS_BAR.
KVUI_EXPORT void KVUI_delete_progress_bar(int *id);
KVUI_EXPORT void KVUI_set_progress_range(int *id, int minimum, int maximum);
KVUI_EXPORT void KVUI_set_progress_pos(int *id, int position);
KVUI_EXPORT void KVUI_set_progress_text(int *id, const char *text, bool translate);

// ---- Legacy message texts ("*" separates lines or menu entries) ----
// Sizes of the caller's buffers, terminator included.
inline constexpr int KVUI_LEGACY_LINE_SIZE = 80;
inline constexpr int KVUI_LEGACY_MAX_LINES = 3;
inline constexpr int KVUI_CUE_SIZE = 133;
inline constexpr int KVUI_MENU_MAX_ENTRIES = 25;
using KVUI_legacy_line_t = char[KVUI_LEGACY_LINE_SIZE];

// Splits into at most three lines; answers how many were filled.
KVUI_EXPORT int kvUIdecodeKVmessage(const C_MSG_PTR *message, bool native, bool alternate,
                                    KVUI_legacy_line_t *lines);
// The cue "text - extra" (translated), fitted to `size`.
KVUI_EXPORT void kvUIbuildCue(char *cue, int size, const char *text, const char *extra);
// The cue (KVUI_CUE_SIZE) from the first two lines; with `alternate` the
// third line goes to `alternate_text` (KVUI_LEGACY_LINE_SIZE).
KVUI_EXPORT void kvUIconvertMessages(const C_MSG_PTR *message, bool native, bool alternate,
                                     char *cue, char *alternate_text);
// Splits a menu text into `count` entries (at most KVUI_MENU_MAX_ENTRIES);
// answers how many entries were made.
KVUI_EXPORT int kvUIconvertMenu(const C_MSG_PTR *message, bool native, int count,
                                KVUI_legacy_line_t *entries);

