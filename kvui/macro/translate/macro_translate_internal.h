// What the passes of the translation share: the lines of the pass's input,
// the writer of its output and the one way a pass fails.
#pragma once
#include <string>
#include <string_view>

namespace kvui::macro::translate {

// One scratch buffer of the file manager.
struct buffer_s {
  int handle = -1; // -1 when closed
  int lines_read = 0;
  int lines_written = 0;
  int most_written = 0;
};

// The input and output of the pass being run.
class pass_io {
public:
  pass_io(const char *name, int file_handle, buffer_s *input, buffer_s *output)
      : name_(name), file_handle_(file_handle), input_(input), output_(output) {}

  // The next line of the input; false at its end, or when the pass failed.
  bool read(std::string *line);
  // Writes one line of the result; false (the pass failed) when the buffer
  // refuses it.
  bool write(std::string_view line);
  // Ends the pass with a failure: logs why, naming the line last read.
  // Always false.
  bool fail(const char *why);
  bool failed() const { return failed_; }

private:
  const char *name_;
  int file_handle_; // the macro file itself, read by the first pass; else -1
  buffer_s *input_;
  buffer_s *output_;
  int line_number_ = 0; // of the line last read
  std::string last_line_;
  bool failed_ = false;
};

// The passes, in the order they run.
bool change_version(pass_io &io);
bool fix_dialog(pass_io &io);
bool fix_item(pass_io &io);
bool fix_set_value(pass_io &io);
bool simple_changes(pass_io &io);
bool class_selection(pass_io &io);
bool select_by(pass_io &io);

// Line tests the passes share.
bool begins(std::string_view line, std::string_view start);
bool holds(std::string_view line, std::string_view text);
// The whole number after the line's first word, when it reads as one.
bool number_after_keyword(std::string_view line, int *value);

} // namespace kvui::macro::translate
