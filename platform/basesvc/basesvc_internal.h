// Helpers shared by the pieces of the system services; not exported.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

#pragma GCC visibility push(hidden)
namespace basesvc {

// printf into a std::string.
std::string vformat(const char *format, va_list args);
std::string format(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Writes the whole text to `fd`, going on after interrupted writes; false,
// with errno set, when it could not be written whole.
bool write_all(int fd, std::string_view text);

// Writes `text` to the system log exactly as it stands, in one write that
// reaches the file at once (a crash right after loses nothing).
void log_write(std::string_view text);

// Outside text made safe to quote in one log line: control characters become
// '?' and the text is cut at `limit` bytes.
std::string printable(std::string_view text, std::size_t limit = 200);

// Closes a directory listing unit of fm1060: false when the unit is not one.
bool close_listing(int unit);
// Forgets every listing (session reset).
void reset_listings();

// Pieces of ERROR__reset_for_tests.
void reset_log_capture();
void reset_checking_level();
void reset_callback_exception();
void reset_catalogue();

} // namespace basesvc
#pragma GCC visibility pop
