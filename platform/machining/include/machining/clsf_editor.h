// The machining library's legacy editor of the tool-path source file: one
// buffer holding the text of a file under the file's name, which the
// machining application fills and edits and which is written back to the
// file on request.
#pragma once

// What the editor reports of its buffer.
inline constexpr int ED_BUFFER_HOLDS_TEXT = 1;
inline constexpr int ED_BUFFER_EMPTY = 2;

// Puts a text into the buffer under a file's name (the machining
// application opening or editing a tool-path source file); a null text
// empties it.
void ED_set_buffer(const char *file_name, const char *text);
// The name of the file in the buffer ("" when there is none).
const char *ED_ask_buffer_file_name();
// ED_BUFFER_EMPTY or ED_BUFFER_HOLDS_TEXT.
int ED_ask_buffer_state();
// Writes the buffer to its file, replacing the file whole: 0, or the file
// library's error code (the file is then as it was; the reason is logged).
int ed2010();
// Why the last write of the buffer failed, for its caller to show ("<file>
// could not be saved: Permission denied"); "" after a write that succeeded.
const char *ED_ask_last_failure();
// Empties the buffer and forgets its file (a new session).
void ED_reset();
