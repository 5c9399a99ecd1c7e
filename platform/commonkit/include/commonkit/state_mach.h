// The state-machine file reader: reads a keyword file line by line, follows
// the transition rules of a machine definition and calls the handler of
// each state it enters; handlers read the rest of their line through the
// token operations.
//
// Line syntax. A line is a keyword followed by value words separated by
// blanks; a word in double quotes may hold blanks (the quotes stay part of
// the word). "!" outside quotes starts a comment; blank lines and comment
// lines are skipped. An option with values is written NAME=value,value; a
// flag option is a bare word anywhere among the values. A line longer than
// STATE_MACH_LINE_MAX characters, a line with an unclosed quote and a line
// holding a zero byte are refused: the read ends with an error that names
// the file and the line.
#pragma once
#include <string>

inline constexpr int STATE_MACH_LINE_MAX = 135;
// The read ended on a line it cannot pass, or outside a final state.
inline constexpr int STATE_MACH_ERROR_SYNTAX = 1485030;
// The file could not be opened or read.
inline constexpr int STATE_MACH_ERROR_UNREADABLE = 1485031;

struct STATE_MACH_reader_s;

// A handler answers 0 to go on; any other value ends the read with it.
using STATE_MACH_handler_t = int (*)(STATE_MACH_reader_s *reader, const char *keyword, int state,
                                     void *data);

struct STATE_MACH_state_s {
  const char *name;
  STATE_MACH_handler_t handler; // may be null
};

// A rule without keyword (null) is the state's default: taken when none of
// the state's keyword rules matches; the line is then matched again in the
// new state. The first default of a state is the one taken.
struct STATE_MACH_rule_s {
  int state;
  const char *keyword;
  int next;
};

struct STATE_MACH_option_s {
  int id;
  const char *name;
};

struct STATE_MACH_machine_s {
  const char *name;
  int version;
  int start;
  const int *finals;
  int final_count;
  const STATE_MACH_state_s *states;
  int state_count;
  const STATE_MACH_rule_s *rules;
  int rule_count;
};

// 0 when the whole file was read and ended in a final state; else the
// handler's result or a STATE_MACH_ERROR_*.
int STATE_MACH_read_file(const char *path, int type, const STATE_MACH_machine_s *machine,
                         void *data);
// The same over text held in memory; `name` names it in messages.
int STATE_MACH_read_text(const char *name, const char *text, const STATE_MACH_machine_s *machine,
                         void *data);

// The next value word of the line (false when none is left); the text
// lives until the next line.
bool STATE_MACH_get_token(STATE_MACH_reader_s *reader, const char **token);
// The words left to take, as written (one pair of enclosing quotes
// removed), "" when none.
const char *STATE_MACH_get_token_text(STATE_MACH_reader_s *reader);
// The first word of the line that is an option of the table is taken off;
// its id, or 0 when none stands on the line.
int STATE_MACH_get_valid_option(STATE_MACH_reader_s *reader, const STATE_MACH_option_s *options,
                                int count);
// NAME=v1,v2 on the line: taken off, its values joined by ',' into
// *values; false when the option does not stand on the line.
bool STATE_MACH_get_option_w_values(STATE_MACH_reader_s *reader, const char *name,
                                    std::string *values);
// The next word through a value table: its id, false for a word outside
// the table (the word is taken all the same) or no word.
bool STATE_MACH_get_valid_token(STATE_MACH_reader_s *reader, const STATE_MACH_option_s *values,
                                int count, int *id);
// Whether the flag option stands on the line; it is taken off.
bool STATE_MACH_extract_option(STATE_MACH_reader_s *reader, const char *option);
void STATE_MACH_set_version(STATE_MACH_reader_s *reader, int version);
int STATE_MACH_ask_version(const STATE_MACH_reader_s *reader);

// Reports a message about the current line (with the file and the line)
// to the user and goes on.
void STATE_MACH_display_syntax_error(STATE_MACH_reader_s *reader, const char *message);
// The same, to the system log only.
void STATE_MACH_write_error_to_syslog(STATE_MACH_reader_s *reader, const char *message);
const char *STATE_MACH_ask_file_name(const STATE_MACH_reader_s *reader);
int STATE_MACH_ask_line_number(const STATE_MACH_reader_s *reader);

// Where displayed messages go (the user interface installs its own); by
// default they are written to the system log.
using STATE_MACH_display_fn_t = void (*)(const char *text);
void STATE_MACH_set_display_function(STATE_MACH_display_fn_t display);
