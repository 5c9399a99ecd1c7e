// Macro lines of the ready-made boxes (file, directory, prompt and message
// boxes), of work layers and generic boxes, and the plain line writer.
//
//   FILE_BOX <response>, <file name>  <filter>  <user entry> ! <comment>
//      SET_VALUE: <value> ! FSB item          (one per extra item with a value)
//   DIRECTORY_DIALOG <response>, <directory> ! <comment>
//   PROMPT_DIALOG <response> <count>, PROMPT_TEXT <prompt>, PROMPT_ENTRY <entry>
//   MESSAGE_BOX <response>, <text> / MESSAGE_BOX <response>,<toggle> <text>
//      MESSAGE_TEXT  <text>
//   MESSAGE_GENERAL <identifier> <message>
//   WORK_LAYER "<layer>"
//
// A box that has no name to give writes two blanks in its place. A file or
// directory name holding "!" or a double quote cannot be written (the
// comment would cut it): recording it is a record error.
#pragma once
#include <cstddef>
#include <kvui/kvui_export.h>

struct MT_item_s;
struct KVUI_descriptor_s;

// Writes a line as MACRO_log_printf does, with two blanks per indentation
// level.
KVUI_EXPORT void MACRO_print_line(const char *format, ...) __attribute__((format(printf, 1, 2)));

// What the macro asks of an item beyond its value (through the windowing
// layer's "MACRO_MISC"): whether the item, or its option `option` (below
// 0: the item itself), is sensitive; the current choice of an option menu,
// radio box, tool palette, option toggle or button layout, or of a
// selection-steps item the current step ("STEP_FILTER": its filter). False
// (value 0) for an item without a choice.
KVUI_EXPORT bool MACRO_is_item_sensitive(KVUI_descriptor_s *item, int option);
KVUI_EXPORT bool MACRO_ask_item_choice(KVUI_descriptor_s *item, const char *text, int *value);
// While the macro plays a recorded choice of the item, that choice is its
// current one (-1: none).
KVUI_EXPORT void MACRO_set_played_choice(KVUI_descriptor_s *item, int option);

// For a function that macros cannot record or play back: asks the user
// whether to skip it and go on (true: the caller skips it) or to stop the
// recording or playback (false). False when neither runs.
KVUI_EXPORT bool MACRO_cancel_if_active();

KVUI_EXPORT void MACRO_record_work_layer(const char *layer);
KVUI_EXPORT void MACRO_rec_generic_box(const char *message, const char *identifier);
// In playback: the message recorded for the identifier (into a buffer of
// `size` characters). False outside playback and for a line that does not
// give it (a synchronisation error).
KVUI_EXPORT bool MACRO_pb_generic_box(char *message, int size, const char *identifier);

// Directory dialog. Playback fills a buffer of `size` characters; false
// outside playback, without a line, or for a line without a directory.
KVUI_EXPORT void MACRO_record_directory_dialog(int response, const char *directory,
                                               const char *comment);
KVUI_EXPORT bool MACRO_pb_directory_dialog(int *response, char *directory, int size,
                                           const char *comment);

// File box: the answer and one SET_VALUE line per extra item that is
// neither an action button nor a filter-change callback. Playback fills
// the file name and filter buffers (MT_FILE_NAME_SIZE, MT_FILTER_SIZE) and
// the items' variables; *user_entry says that the user answers the box
// himself.
KVUI_EXPORT void MACRO_record_file_box(int response, const char *file, const char *filter,
                                       int count, const MT_item_s *items, const char *comment);
KVUI_EXPORT bool MACRO_pb_file_box(int *response, char *file, char *filter, int count,
                                   MT_item_s *items, int *user_entry, const char *comment);

// A file box with action buttons among its extra items (an extended box)
// brackets its answer:
//   FILE_DIALOG_BEGIN <user entry>, ! filebox with tools_data
//   FILE_DIALOG_UPDATE <filter index>        (the user chose another filter)
//   FILE_DIALOG_ACTIVATE_BUTTONS <item>      (Return on an action button)
//   FILE_DIALOG_ACTIVATE_PULLDOWN
//   FILE_DIALOG_END
//   FILE_BOX ...                             (as above, with its SET_VALUE lines)
// Begin writes its line and answers false while recording; in playback it
// reads its line and plays the box's lines up to FILE_DIALOG_END, answering
// true (*user_entry: the user answers the box himself), or reports the
// synchronisation error and answers false. End writes or reads
// FILE_DIALOG_END and the FILE_BOX line; with *user_entry set in playback
// the recorded answer is passed over and the user's own is written.
KVUI_EXPORT bool MACRO_file_dialog_begin(int *user_entry);
KVUI_EXPORT void MACRO_record_file_dialog_update(int number);
KVUI_EXPORT void MACRO_record_file_dialog_buttons(int number);
// While a file box runs in playback: 0 the next line is no file-dialog line,
// 1 a line was played, 2 FILE_DIALOG_END is next (left unread).
KVUI_EXPORT int MACRO_pb_file_dialog_event();
KVUI_EXPORT bool MACRO_file_dialog_end(int *response, char *file, char *filter, int count,
                                       MT_item_s *items, int *user_entry, const char *comment);

// Prompt dialog. Entries are wide texts; playback fills `count` buffers of
// max_length + 1 characters each.
KVUI_EXPORT void MACRO_record_prompt_dialog(int response, int count, const char *const *prompts,
                                            const wchar_t *const *entries);
KVUI_EXPORT bool MACRO_pb_prompt_dialog(int *response, int count, const char *const *prompts,
                                        int max_length, wchar_t *const *entries);

// Message boxes: in playback the recorded answer replaces *response (and
// the toggle's state) and true is answered; otherwise the box's answer is
// recorded (false in playback when the macro gives no answer).
KVUI_EXPORT bool MACRO_message_box(int *response, const char *const *texts, int count);
KVUI_EXPORT bool MACRO_message_box_with_toggle(int *response, int *toggle,
                                               const char *const *texts, int count);
// True when an unattended run plays and the next line is no message line:
// the box is then answered without being shown.
KVUI_EXPORT bool MACRO_pb_skip_message_box();

// Positions picked in the graphics window (points in its device
// coordinates, third value 0):
//   CPOS <x>,<y>,<z>                  (the view's own coordinates)
//   CPOS_WV <view list index>,<x>,<y>,<z>
// Recording writes the line, or with `text` hands the numbers out as a
// persistent text instead (the caller frees it). A view without a list
// index cannot be recorded: a record error. Playback reads the numbers from
// `text` when given, else from the next line; outside playback it answers
// true and leaves the point as it is.
KVUI_EXPORT bool MACRO_record_cpos(int view, const double point[3], char **text);
KVUI_EXPORT bool MACRO_record_cpos_wv(int view, const double point[3], char **text);
KVUI_EXPORT bool MACRO_pb_cpos(int view, double point[3], const char *text);
KVUI_EXPORT bool MACRO_pb_cpos_wv(int *view, double point[3], const char *text);
// Plays the position (in playback) and writes its line.
KVUI_EXPORT void MACRO_cpos(int view, double point[3]);
KVUI_EXPORT void MACRO_cpos_wv(int *view, double point[3]);

// A gesture of the graphics window:
//   CURSOR_EVENT <view list index> <action>,<button>,<gesture> ! <description>
KVUI_EXPORT void MACRO_record_cursor_event(int view, int action, int modifiers, int user_gesture);
