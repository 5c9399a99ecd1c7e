// What the pieces of macro recording and playback share among themselves.
#pragma once
#include <string>
#include <vector>

#include <kvui/mt_boxes.h>

struct MACRO_file_s;
struct DSS_MACRO_pback_data_s;

namespace kvui::macro {

// A box of the engine, shown with recording suspended; its answer.
int show_box(const char *title, const char *const *lines, int count, KVUI_MESSAGE_BOX_TYPE type,
             const MT_BUTTONS_t *buttons);
// Whether the host asked for an unattended run (batch and command line).
bool is_unattended();
bool is_batch_run();

// Writes the playback banner of the file into the system log.
void write_playback_banner(const MACRO_file_s *file);

// The physical lines of a played file by its handle, for the translation
// of older files: start again from the first line (false when the file
// cannot be read again), and the next line (false at the end, or after a
// line the file's reader refuses, *why then saying why).
bool rewind_played_file(int handle);
bool read_played_line(int handle, std::string *line, std::string *why);

// The file being recorded, kept apart from the stack of played files.
bool open_record_file(char *name, MACRO_file_s **file);
// Closes the recorded file: it takes its name only when every line was
// written and it reached the disk whole; otherwise the file it would have
// replaced stays as it was. Answers why it could not be saved when the
// user has not been told yet ("" when it was saved or was told of).
std::string close_record_file(MACRO_file_s *file);

// ---- Pieces other parts of the engine own ----
// The "Selection Parameters" and "Display Parameters" lines of the
// session's current settings.
std::vector<std::string> current_dss_header_lines();
// Applies a file's header settings to the session, and puts back those in
// force before a playback.
void apply_dss_header(const DSS_MACRO_pback_data_s *data);
void terminate_dss_playback();
// Whether translated copies of older files are kept.
bool is_save_translated();
// Offers a recorded line to the custom-dialog recorder.
void offer_custom_line(const char *line);
// The queued extension lines: run, dropped, or whether a line starts with
// an active extension keyword (which queues it).
void run_queued_extension_lines();
void drop_queued_extension_lines();
bool queue_extension_line(const std::string &line);
void shutdown_timers();
// User entry.
void end_user_entry();
void reset_user_entry_state();
// Whether a macro line is a user entry's prompt line.
bool is_user_entry_prompt(const std::string &line);
// Custom-dialog registrations.
void arm_custom_dialogs(bool on);
void reset_custom_dialogs();
// The pick-point display during playback.
void set_disp_point_off();
// Shows a played position (view coordinates) while the display is on.
void show_played_point(int view, const double values[3]);
// Rewinds every dialog and writes "RESET".
void play_reset_action();
// Reads the "Playback Resize" setting, shows it on its menubar toggle and
// has it stored again when the session ends.
void start_resize_setting();
// The macro buttons of user entry, pauses and timers.
void press_entry_or_insert_button(int id);
// Has the display tell the engine of graphics-window resizes and of the
// user's changes of the display preferences.
void start_display_hooks();

} // namespace kvui::macro

// ---- Start-up steps of the module ----
// The site's pause length and user-entry instructions, and whether
// translated files are kept.
void MACRO_read_customer_defaults();
// Reads "Playback Resize" while the setting is off, and logs the setting.
void MACRO__read_resize_registry();
// Readies the custom-dialog registry once the module is up.
void MACRO_custom_init_registry(bool module_initialised);

// ---- Played positions, confirmations and dialog names ----
// While on (off at every playback start), the positions played for CPOS
// lines are shown as a marker in their view.
void MACRO__set_disp_point_on();
void MACRO__set_disp_point_off();
// Plays a CONFIRMATION line: its index goes to the quick pick or the
// confirmation dialog that is up. A line without an index, a line while
// neither is up, and an index neither -3 nor of a candidate are
// synchronisation errors that end the playback. True when the choice was
// taken (the confirmation then ends as the user's choice would end it).
bool MACRO__play_confirmation(const char *line);
// The dialog name of the DIALOG_BEGIN line last played (empty before one).
const char *MACRO__ask_recorded_dialog_name();
