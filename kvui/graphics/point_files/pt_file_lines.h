// Reading the lines of a point file into numbers.
#pragma once
#include <string>

#include "basesvc/files/text_file.h"

namespace kvui::point_files {

// Results of reading one line of numbers.
enum line_result_t : int {
  LINE_READ = 0,
  LINE_BAD_DATA = 1,       // text where a number was expected (or not finite)
  LINE_WRONG_COUNT = 2,    // set by the readers
  LINE_ZERO_RADIUS = 3,    // set by the readers
  LINE_KEYWORD = 4,        // the line starts with the keyword
  LINE_END_OF_FILE = -23,
  LINE_READ_ERROR = -1,    // the file could not be read on (message kept)
};

inline constexpr int MAX_VALUES = 7;

// An open point file and the number of the line last read.
class point_file_s {
public:
  // Opens the file through the system's one open helper; false with the
  // helper's message.
  bool open(const char *path, std::string *message);
  // Reads lines until one holds something after its comment is removed;
  // converts up to `want` numbers into `values` and their number into
  // *count. With a keyword, a line that starts with it gives LINE_KEYWORD.
  line_result_t read_values(const char *keyword, int want, double values[MAX_VALUES], int *count);
  int line_number() const { return line_number_; }
  const std::string &error_message() const { return error_; }

private:
  CFI_text_file_t file_;
  std::string line_;
  std::string error_;
  int line_number_ = 0;
};

// Converts up to `want` numbers from the start of `text` (comment already
// removed): LINE_READ, or LINE_BAD_DATA when text other than white space
// stands where a number was expected or a number is not finite.
line_result_t convert_values(const char *text, int want, double values[MAX_VALUES], int *count);

} // namespace kvui::point_files
