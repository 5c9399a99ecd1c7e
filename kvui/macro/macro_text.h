// Texts inside macro lines: names a user chose may hold what would end or
// split a line ('!', blanks, quotes, line ends), so they are written
// percent-escaped and read back whole.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kvui::macro {

// The longest text a line carries.
inline constexpr std::size_t MAX_TEXT = 4096;

// '%', '!', quotes, blanks and control characters become %XX.
std::string escape(const char *text);
// A recorded text back to what it was; nothing for a bad escape, an
// embedded NUL or a text too long.
std::optional<std::string> unescape(std::string_view text);

} // namespace kvui::macro
