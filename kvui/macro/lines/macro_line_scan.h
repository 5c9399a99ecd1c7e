// Reading the fields of a played macro line: bounded, so that a field
// longer than its place is refused rather than cut or overrun.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kvui::macro::lines {

// The longest word a line's field may hold.
inline constexpr std::size_t MAX_WORD = 4096;

// Blanks and tabs off both ends / off the end.
std::string_view trimmed(std::string_view text);
std::string_view trimmed_end(std::string_view text);

// The next blank-separated word of `rest` (leading blanks skipped), taken
// off its front; empty when none.
std::string_view take_word(std::string_view &rest);
// A whole number at the front of `rest` (leading blanks skipped), taken
// off it; nothing when there is none or it does not fit an int.
std::optional<int> take_int(std::string_view &rest);
// A finite number at the front of `rest`, as take_int.
std::optional<double> take_double(std::string_view &rest);
// `prefix` at the front of `rest` (after blanks), taken off it.
bool take(std::string_view &rest, std::string_view prefix);

// Copies `text` into a buffer of `size` characters; false (the buffer
// untouched) when it does not fit.
bool copy_to(std::string_view text, char *buffer, std::size_t size);

// Reports a synchronisation error of playback and answers false.
bool out_of_step(const char *what, const char *expected, const std::string &found);

} // namespace kvui::macro::lines
