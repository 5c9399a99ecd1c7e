// What the macro engine's pieces ask of the macro files: the stack of
// played files, reading and writing lines, the file header and the
// helpers that take a line apart; and the recorded values of list items.
#pragma once
#include <string>

#include <kvui/macro_files.h>
#include <kvui/macro_lists.h>

// ---- The stack ----------------------------------------------------------------
MACRO_file_s *MACRO__new_file(const char *name);
MACRO_file_s *MACRO__push_nested_header();
// Pops the record only when it is the top; returns the (new) top.
MACRO_file_s *MACRO__pop_file(MACRO_file_s *file);
MACRO_file_s *MACRO__close_file(MACRO_file_s *file);
void MACRO__pop_nested_header();
// Pops every record; each open file is closed once, however many records
// share it.
void MACRO__reset_file_stack();
MACRO_file_s *MACRO__ask_top_file();
int MACRO__ask_file_count();

// ---- Opening, reading and writing ---------------------------------------------
// Opens `name` (a buffer of at least FM_MAX_SPEC characters: for playback a
// name found in the default macro directory is replaced by the joined path)
// for playback or for recording. False, after the user was told why, when
// the file cannot be opened or its header is refused.
bool MACRO__open_file(char *name, int kind, bool for_playback);
// The next macro line of the record; false at the end, for a record without
// an open file, or after a line the reader refuses (too long).
bool MACRO__read_file_line(MACRO_file_s *file, std::string *line);
// Why the last read of a file failed ("" at its end).
const char *MACRO__ask_read_failure();
// Echoes a recorded line in the system log and writes it into the file
// being recorded, both by the current suspension type.
void MACRO__record_line(const char *line);
bool MACRO__record_line_to(MACRO_file_s *file, const char *line);
// Mode 1 writes into the record's file, any other mode echoes to the log.
void MACRO__record_header_line(const char *line, MACRO_file_s *file, int mode);
// Reads a header block from the record's current position (kinds 1 and 2).
bool MACRO__read_file_header(MACRO_file_s *file);

bool MACRO__ask_file_version(double *version);
DSS_MACRO_pback_data_s *MACRO__ask_pback_data();
int MACRO__ask_line_number();
void MACRO__apply_file_header(MACRO_file_s *file);
// The file name part of a path into `out` of `size` characters.
bool MACRO__split_out_filename(const char *path, char *out, int size);
bool MACRO__is_print_out();

// True when the first word of the line begins with the keyword; *rest then
// points at the second word (null when the line has one word).
bool MACRO__is_keyword_line(const char *line, const char *keyword, const char **rest);
// Moves *cursor past the current word and the blanks after it.
void MACRO__skip_word(const char **cursor);
// The text between the first and the last double quote, cut to size - 1;
// empty for a line without a quote; empty and false for an unclosed quote.
bool MACRO__extract_quoted_string(const char *line, char *buffer, int size);
bool MACRO__extract_quoted_string(const char *line, std::string *text);
// The text after the first "=", trimmed; false without "=".
bool MACRO__value_after_equals(const char *line, std::string *value);
// Cuts the line at the first "!" outside double quotes; the comment from
// its first letter or digit ("" when none).
std::string MACRO__cut_comment(std::string *line);
// Whether `word` stands in the line outside double-quoted strings.
bool MACRO__line_contains(const char *line, const char *word);

// ---- Recorded values of list items ----
// Reads `count` lines into new arrays of positions and texts; a line that
// is not a POSITION line, or is missing, leaves its entry without text
// and at position -1.
void MACRO__read_list_values(MACRO_list_data_s *list);
void MACRO__free_list_data(MACRO_list_data_s *list);
