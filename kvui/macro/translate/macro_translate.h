// Translation of macro files of versions 1.0 and 1.1 into the line syntax
// of version 2.90: seven passes, each reading every line of the previous
// result from one scratch buffer of the file manager and writing the next
// result into the other.
#pragma once

// The characters of one line of a scratch buffer (its record size).
inline constexpr int MACRO_TRANSLATE_RECORD = 542;
// The most select-by entries of one dialog, and the most item lines that
// may stand after one DIALOG_BEGIN line.
inline constexpr int MACRO_TRANSLATE_MAX_ENTRIES = 50;
inline constexpr int MACRO_TRANSLATE_MAX_ITEM_LINES = 101;

// Translates the played file `handle` (the file stack's handle of the file
// `path`, read from its first line). True when every pass succeeded: then
// *unit is the file manager's scratch unit that holds the translation
// (rewound; the caller closes it), *lines its number of lines, and
// `saved` (of `saved_size` characters) the path of the saved copy when the
// setting asks for one and it was made, else "". False, with every buffer
// closed and a system-log line saying why, when the file cannot be
// translated.
bool MACRO__translate_file(const char *path, int handle, int *unit, int *lines, char *saved, int saved_size);
