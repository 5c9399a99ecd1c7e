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

// Shutdown operations.
void stop_pause();

// The words after the keyword's two words ("TIMER START ..."), null when
// the line has nothing more.
const char *after_two_words(const std::string &line);

// An integer read strictly from the start of `text` (blanks skipped): it
// must fit an int; false for anything else, never a wrapped value.
bool read_number(const char *&text, int *value);

} // namespace kvui::macro::extensions
