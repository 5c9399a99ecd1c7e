#include "pt_file_lines.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kvui::point_files {

namespace {

constexpr char COMMENT = '#';

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

const char *skip_space(const char *p) {
  while (*p != '\0' && is_space(*p))
    ++p;
  return p;
}

} // namespace

line_result_t convert_values(const char *text, int want, double values[MAX_VALUES], int *count) {
  *count = 0;
  const char *p = text;
  while (*count < want) {
    p = skip_space(p);
    if (*p == '\0')
      return LINE_READ;
    char *end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p || !std::isfinite(value))
      return LINE_BAD_DATA;
    values[(*count)++] = value;
    p = end;
  }
  return LINE_READ;
}

bool point_file_s::open(const char *path, std::string *message) {
  // A line may be far longer than a card image; it is taken whole up to the
  // limit of every text file, never cut into two lines.
  CFI_text_limits_s limits;
  CFI_text_file_s *file = nullptr;
  if (CFI_open_text_file(path, limits, &file, message) != 0)
    return false;
  file_.reset(file);
  line_number_ = 0;
  return true;
}

line_result_t point_file_s::read_values(const char *keyword, int want, double values[MAX_VALUES],
                                        int *count) {
  *count = 0;
  for (;;) {
    const int code = CFI_read_text_line(file_.get(), &line_, &error_);
    if (code == CFI_END_OF_FILE)
      return LINE_END_OF_FILE;
    ++line_number_;
    if (code != 0)
      return LINE_READ_ERROR;
    const std::size_t comment = line_.find(COMMENT);
    if (comment != std::string::npos)
      line_.resize(comment);
    // A NUL inside the line ends it, as it ends every text the system reads.
    const char *text = skip_space(line_.c_str());
    if (*text == '\0')
      continue;
    if (keyword != nullptr && std::strncmp(text, keyword, std::strlen(keyword)) == 0)
      return LINE_KEYWORD;
    return convert_values(text, want, values, count);
  }
}

} // namespace kvui::point_files
