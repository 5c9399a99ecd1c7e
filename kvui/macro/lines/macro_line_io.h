// What the line writers and the box players need of the macro files: a
// finished line handed to the recording, the played file's next line, and
// the played file's version.
#pragma once
#include <string>
#include <string_view>

namespace kvui::macro::lines {

// Hands a finished line to the recording (the system-log echo and, while
// recording, the macro file).
void record(const std::string &line);
// Takes the next line of the played macro, its "!" comment cut off
// outside double quotes; false when none is left.
bool read(std::string *line);
// The next line of the played macro, its comment cut off, without taking
// it; false when none is left.
bool peek(std::string *line);
// The version the played file's header gives.
double file_version();
// The indentation level of nested dialog lines (0 to 8).
int indentation();

// A fault that stops the recording: the lines go to the user.
void record_error(const char *first, const char *second);
// Stops the recording (as its Start/Stop button does).
void abort_recording();
// Whether user entry for file dialogs is on (the user then answers file
// boxes himself in playback).
bool user_entry_for_file_dialogs();
// Whether an unattended benchmark run plays (both of its flags set).
bool unattended_run();
// Whether the played file is a system log.
bool syslog_playback();

// Set when the graphics window did not accept a gesture a CURSOR_EVENT
// line played; a DIALOG_END line of a pick is accepted only then.
bool cursor_failed();
void set_cursor_failed(bool failed);
// The playback level (lines of levels 5 and below skip ASK_ITEM lines at
// a dialog's begin).
int playback_level();

// Whether `line` holds `word` outside double-quoted text: a name in quotes
// never reads as a keyword.
bool contains_outside_quotes(std::string_view line, std::string_view word);
// Whether the line's first word begins with `keyword`.
bool begins_with(std::string_view line, std::string_view keyword);

} // namespace kvui::macro::lines
