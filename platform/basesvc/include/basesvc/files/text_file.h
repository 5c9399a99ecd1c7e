// Opening the system's outside files for reading. Every reader of a file
// that comes from outside the program (menu, model, colour, macro and
// site-defaults files, companion libraries) opens it here:
// - only a regular file is opened, and the open never waits: a pipe or a
//   device node is refused before a byte is read;
// - a file larger than the reader's size limit is refused;
// - a line is read no further than the reader's line limit, so one huge
//   line is refused after limit + 1 characters, never taken whole.
// A refusal carries an error code of the file library and a message in the
// system's words that names the file (and the line, for a line fault).
#pragma once
#include <cstddef>
#include <memory>
#include <string>

// The size limit of every text file the system reads.
inline constexpr std::size_t CFI_TEXT_SIZE_MAX = std::size_t{64} << 20;
// Line limits (characters, without the line end).
inline constexpr std::size_t CFI_MENU_LINE_MAX = 135;  // menu and toolbar files
inline constexpr std::size_t CFI_MODEL_LINE_MAX = 4096; // model files
inline constexpr std::size_t CFI_TEXT_LINE_MAX = 4096;  // files whose format gives no limit

// Error codes of the file library.
inline constexpr int CFI_ERR_CANNOT_OPEN = 1020001; // the system's reason is in the message
inline constexpr int CFI_ERR_NOT_REGULAR = 1020002;
inline constexpr int CFI_ERR_TOO_LARGE = 1020003;
inline constexpr int CFI_ERR_LINE_TOO_LONG = 1020004;
inline constexpr int CFI_ERR_CANNOT_READ = 1020005;
// Not an error: the file has no more lines.
inline constexpr int CFI_END_OF_FILE = -1;

struct CFI_text_limits_s {
  std::size_t max_size = CFI_TEXT_SIZE_MAX; // bytes
  std::size_t max_line = CFI_TEXT_LINE_MAX; // characters of one line
};

// Opens `path` read-only when it is a regular file of at most `max_size`
// bytes: 0 and the descriptor in *fd (the caller closes it), or an error
// code with *message set (*fd -1).
int CFI_open_regular_file(const char *path, std::size_t max_size, int *fd, std::string *message);

// Reads a whole regular file of at most `max_size` bytes into *data: 0, or
// an error code with *message set (*data empty).
int CFI_read_whole_file(const char *path, std::size_t max_size, std::string *data, std::string *message);

struct CFI_text_file_s;

// Opens a text file for reading line by line: 0 and *file, or an error code
// with *message set (*file null).
int CFI_open_text_file(const char *path, const CFI_text_limits_s &limits, CFI_text_file_s **file,
                       std::string *message);
// The next line without its line end ("\n" or "\r\n"): 0 with *line set,
// CFI_END_OF_FILE after the last line, or an error code with *message set
// (a line longer than the limit, a file grown past its size limit, a read
// that failed). After an error the file gives no more lines.
int CFI_read_text_line(CFI_text_file_s *file, std::string *line, std::string *message);
// Lines read so far (the number of the line last read or refused).
int CFI_ask_text_line_number(const CFI_text_file_s *file);
void CFI_close_text_file(CFI_text_file_s *file);

struct CFI_text_file_closer_s {
  void operator()(CFI_text_file_s *file) const { CFI_close_text_file(file); }
};
using CFI_text_file_t = std::unique_ptr<CFI_text_file_s, CFI_text_file_closer_s>;
