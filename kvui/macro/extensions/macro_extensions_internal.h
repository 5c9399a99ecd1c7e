// The players of the extension lines, and what the extension pieces share.
#pragma once
#include <string>

namespace kvui::macro::extensions {

// Each player gets the whole queued line, its comment cut off.
void play_timer_start(const std::string &line);
void play_timer_stop(const std::string &line);
void play_pause(const std::string &line);
void play_window_resize(const std::string &line);
void play_playback_end(const std::string &line);
void play_user_entry_end(const std::string &line);
void play_sub_select(const std::string &line);
void play_persistent_end(const std::string &line);
void play_focus_change(const std::string &line);
void play_mgw_action(const std::string &line);

// Queues a player of the engine's own (whatever the queue holds), run
// before the next line is consumed: a fault met while a playback starts
// ends it only once the start has finished with its file.
void queue_player(void (*player)(const std::string &line), const std::string &line);

// Shutdown operations.
void stop_pause();

// The words after the keyword's two words ("TIMER START ..."), null when
// the line has nothing more.
const char *after_two_words(const std::string &line);

// An integer read strictly from the start of `text` (blanks skipped): it
// must fit an int; false for anything else, never a wrapped value.
bool read_number(const char *&text, int *value);

} // namespace kvui::macro::extensions

// The "Start Timer" / "Stop Timer" and "Pause" buttons.
void MACRO__timer_button();
void MACRO__pause_button();
// How many lines wait in the extension queue.
int MACRO_ext__ask_queued_count();
