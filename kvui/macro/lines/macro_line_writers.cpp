// The two line writers every kind of macro line goes through: the text is
// formatted, indented by the nesting of dialogs and handed to the
// recording.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include "kvui/base/reports.h"
#include "kvui/macro/lines/macro_line_io.h"

namespace {

namespace text {
constexpr const char *CANNOT_RECORD = "Macro is not able to record line.format = %s\n";
constexpr const char *CANNOT_PRINT = "Macros is not able to record line.format = %s\n";
} // namespace text

// Blanks per indentation level of each writer.
constexpr int LOG_BLANKS_PER_LEVEL = 1;
constexpr int PRINT_BLANKS_PER_LEVEL = 2;

// The formatted text, or false when the format cannot be formatted.
bool format_line(const char *format, std::va_list args, std::string *out) {
  std::va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0)
    return false;
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  if (std::vsnprintf(buffer.data(), buffer.size(), format, args) != length)
    return false;
  out->assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

void write_indented(int blanks_per_level, const char *error_text, const char *format,
                    std::va_list args) {
  std::string body;
  if (format == nullptr || !format_line(format, args, &body)) {
    if (kvui::checking())
      ERROR_internal(kvui::format(error_text, format != nullptr ? format : "").c_str());
    return;
  }
  const auto blanks = static_cast<std::size_t>(kvui::macro::lines::indentation() * blanks_per_level);
  kvui::macro::lines::record(std::string(blanks, ' ') + body);
}

} // namespace

void MACRO_log_printf(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  write_indented(LOG_BLANKS_PER_LEVEL, text::CANNOT_RECORD, format, args);
  va_end(args);
}

// The line is built whole, whatever its length.
void MACRO_print_line(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  write_indented(PRINT_BLANKS_PER_LEVEL, text::CANNOT_PRINT, format, args);
  va_end(args);
}
