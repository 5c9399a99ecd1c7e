// The legacy file manager: files opened by name into numbered units and
// written line by line.
#pragma once

// A file specification: a length and at most FM_MAX_SPEC characters.
inline constexpr int FM_MAX_SPEC = 260;

// Access codes of fm1010.
enum FM_access_t : int {
  FM_ACCESS_READ = 1,
  FM_ACCESS_NEW = 2,     // a file made new under a name where no file or link stands
  FM_ACCESS_WRITE = 3,  // a new file; it replaces an existing one when closed
  FM_ACCESS_APPEND = 4,
  FM_ACCESS_PRINTER = 6, // a new print file in the spool directory (name ignored)
  FM_ACCESS_SCRATCH = 7, // a scratch buffer of its own, read and written (name ignored)
};
// What fm1441 sets.
enum FM_setting_t : int {
  FM_SET_RECORD_SIZE = 8, // the most characters of one line (record) of the unit
};
// Statuses (units are 1 or more).
enum FM_status_t : int {
  FM_OK = 0,
  FM_ERR_NAME = -1,      // no name, or too long a name
  FM_ERR_OPEN = -2,      // the file could not be opened
  FM_ERR_ACCESS = -3,    // an access code the file manager does not know
  FM_ERR_UNIT = -4,      // no open unit of that number
  FM_ERR_WRITE = -5,
  FM_ERR_CLOSE = -6,
  FM_ERR_END = -7,       // no more lines
  FM_ERR_RECORD = -8,    // a line longer than the unit's record size
  FM_ERR_EXISTS = -9,    // FM_ACCESS_NEW: the name already stands for a file, a link or anything else
};
// The printer's spool directory is named by KVUI_PRINT_SPOOL (else
// "kvui-spool" in the temporary directory).
inline constexpr const char *FM_PRINT_SPOOL_VARIABLE = "KVUI_PRINT_SPOOL";

// Opens a file; answers its unit (1 or more) or a negative status.
// `record_length` is kept for callers that pass it. Only a regular file is
// read or appended to (a pipe or device node is refused, never waited on);
// a file appended to is reached under the same rule for links as a save.
// A new file (FM_ACCESS_WRITE) replaces the file the name stands for: a
// name that is a link is written through, one that is not a regular file
// (a directory, pipe or device node) is refused.
int fm1010(const char *spec, int access, int record_length);
// A new file (FM_ACCESS_NEW) is made only where its name stands for
// nothing, a link included (never followed); it is written in place, and
// closing it with disposition 1 removes it again.
// A scratch buffer (FM_ACCESS_SCRATCH) is a file of the temporary
// directory that no name reaches and that is gone when its unit closes:
// lines written are read back after a rewind (fm1320), and a rewind before
// writing writes over the earlier lines from the first.
// Sets a unit's setting (FM_SET_RECORD_SIZE: 1 or more characters); a unit
// with a record size refuses a longer line with FM_ERR_RECORD, never cuts it.
int fm1441(int unit, int setting, int value);
// Reads the next line (without its line end) into `buffer` of `size`
// characters; a longer line comes in pieces.
int fm1110(int unit, char *buffer, int size);
// Writes one line.
int fm1210(int unit, const char *line);
// Closes a unit. Disposition 0 keeps the file; 1 deletes it. A new file
// written with FM_ACCESS_WRITE replaces the old one only here, whole.
// When a signal ends the process first (SIGINT, SIGHUP, SIGTERM, ...) the
// new file is removed and the old one stays, unless the unit is kept when
// the session is interrupted (below).
int fm1400(int unit, int disposition);
// Marks a unit opened with FM_ACCESS_WRITE as kept when the session is
// interrupted (a recording): its lines are gathered and written in blocks
// of 64 KiB, and a signal that ends the process puts the file in place of
// the old one as its close would, with every whole line given so far (the
// gathered ones written then), unless a line could not be written (a gap:
// the old file stays). FM_OK, FM_ERR_UNIT, FM_ERR_WRITE, or FM_ERR_ACCESS
// for a unit that replaces nothing or that cannot be kept (no memory is
// left for its block).
int FM_keep_when_interrupted(int unit);
// Whether a file of that name may be created: 1 yes, 0 it exists, or a
// negative status (FM_ERR_NAME for no name or too long a name, FM_ERR_OPEN
// when its directory does not exist).
int fm1500(const char *spec);
// Rewinds a unit to its first line.
int fm1320(int unit);
// Prepares an opened unit for line reads and writes (checks that it is open).
int fm1420(int unit);
// Joins a directory and a name with one "/" into `out` of `size`
// characters; FM_ERR_NAME when either is missing or the result does not fit.
int fm1860(const char *directory, const char *name, char *out, int size);
// The file name of a specification without its directory into `out` of
// `size` characters: FM_OK, or FM_ERR_NAME when the specification is empty,
// ends in a separator or the name does not fit.
int fm1861(const char *spec, char *out, int size);
// The text of a status of the file manager ("Unknown file manager status"
// for any other); the text stays the file manager's.
const char *fm1930(int status);
// The next line of a unit (without its line end), as a new text the caller
// frees with free(); null at the end of the file or for a unit not open.
char *CFI_read_line(int unit);
// Why the last open, line write or close of a file failed, in the system's
// words (naming the file), "" when it did not fail; the text stays the file
// manager's.
const char *FM_ask_last_failure();
// The name of the file open in a unit ("" for none): the print file of a printer unit.
const char *FM_ask_unit_file(int unit);
// How many units are open (scratch buffers among them).
int FM_ask_unit_count();
// Closes every unit, dropping unfinished new files (session reset).
void FM__reset_for_tests();

