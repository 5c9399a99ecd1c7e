// The statistics file's lines, shared by the statistics module and its
// readers' tests.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kvui::earlier {

// One entry line: "<count>\t<total>\t<average>\t<key>"; tabs and blanks
// separate the numbers alike, and the key is the rest of the line from its
// first word on (it may hold blanks).
// The longest key a statistics file holds: a longer key is neither read
// nor written, so that every line written is read back whole.
inline constexpr std::size_t STATS_KEY_MAX = 1024;
struct stats_line_s {
  int use_count;
  int total;
  std::string key;
};
// The entry of a line, or none for a line that is not one (a field
// missing or out of range, no key or one too long, a count below 1).
std::optional<stats_line_s> parse_stats_line(std::string line);

// Whether a user name can name a file in the statistics directory.
bool is_plain_file_name(const std::string &name);
// "<KVII_UI_STATS_DIR>/<user>.stat", or none without the directory or
// with a user name that is no plain file name (noted in the system log).
std::optional<std::string> stats_file_name();

// Reads the user's statistics file into the table (made when there is
// none), as the first started key does.
void read_stats_file();
// Takes the lines of a statistics file into the table: "Date" lines are
// kept in order, entry lines become entries, other lines are dropped.
void read_stats_lines(const std::vector<std::string> &lines);
// The statistics file as MACRO_stats_dump writes it.
std::string stats_file_text();
// The kept "Date" lines.
std::vector<std::string> stats_date_lines();

} // namespace kvui::earlier
