// What the tree-list macro files share: the texts of a line (fields,
// their encoding, joined texts, integers and item paths) and the macro
// object's own operations.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <kvui/kvtl_schemas.h>

namespace kvui::tree_macro {

// Fields of a line are joined by this separator.
inline constexpr std::string_view FIELD_SEPARATOR = " * ";
// A line's text is written in pieces of at most this many characters;
// a piece that goes on ends with CONTINUED, the next begins with MORE.
inline constexpr std::size_t PIECE_LENGTH = 195;
inline constexpr char CONTINUED = '\\';
inline constexpr char MORE = '+';
// The most text a line of several pieces may gather before it is refused.
inline constexpr std::size_t MAX_LINE_LENGTH = 65536;
// The longest integer text: ten characters, a leading "-" included.
inline constexpr std::size_t MAX_INTEGER_LENGTH = 10;

// Each "!", "#", "*", '"' and '\' escaped with "#", so that no field holds
// the separator, the macro file's comment mark, a quote that would hide it
// or a trailing continuation mark; decoding takes any "#x" back to x.
std::string encode_field(std::string_view field);
std::string decode_field(std::string_view field);
std::string join_fields(std::span<const std::string> fields);
std::vector<std::string> split_fields(std::string_view text);

// Several texts in one field: "%" doubled, texts separated by "% ".
std::string join_texts(std::span<const std::string> texts);
bool split_texts(std::string_view field, std::vector<std::string> *texts);

// Digits with an optional leading "-", at most ten characters, within the
// range of an int.
bool integer_of_text(std::string_view text, int *value);

// "(2 1 3)": at least three characters, digits and blanks between the
// parentheses, each run of digits a position within the range of an int.
bool parse_path(std::string_view text, std::vector<int> *positions);
std::string format_path(std::span<const int> positions);

// The macro object's operations (its class's table).
const KVTL_macro_ops_s *macro_ops(TL_object_t macro);
// The macro object's reader of one piece of a line (with its trailing
// blank, as the macro engine hands it over): true when the line played
// or more pieces follow.
bool read_custom_line(TL_object_t macro, const char *text, const char *comment);

} // namespace kvui::tree_macro

// The operation tables of the macro classes, stored in their classes.
void KVTL__init_macro_tables();
