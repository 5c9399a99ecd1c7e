// The macro file being played back, one instruction line at a time, for
// the players of the line kinds.
#pragma once
#include <string>

namespace kvui::macro {

// A copy of the next instruction line, whole (comment included); false
// when no macro file plays or it has no more lines (which ends its
// playback).
bool peek_line(std::string *line);
// Whether the playing macro file has another instruction line (asking
// ends nothing).
bool has_next_line();
// Takes the next instruction line, whole; false as for peek_line.
bool read_line(std::string *line);
// The number in its file of the line last peeked, or else of the line
// last read; 0 before any.
int line_number();

// Why a playback ended.
enum class end_reason { aborted = 0, finished = 1, out_of_step = 2 };
void end_playback(end_reason reason);

// Keeps a recorded line (for a test that captures them).
void keep_recorded_line(const std::string &line);

// The playback state behind MACRO_isPlayback.
void set_playing(bool playing);

} // namespace kvui::macro
