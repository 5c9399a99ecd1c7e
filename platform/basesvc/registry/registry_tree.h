// The registry in memory, and its text form in the registry file.
//
// The file is line oriented:
//   KVUI registry 1                        first line, always
//   ["HKEY_CURRENT_USER\\Software\\Velk"]  a key (its full path, quoted)
//   "Save Layout"=int:1                    values of the key above
//   "Ratio"=double:1.5
//   "Main"=string:"0,800x600+0+0"
//   KVUI registry end                      last line, always
// Quoted texts escape \\ \" \n \r \t and \xHH for every other control
// character, so any text round-trips; empty lines are allowed. A key line is
// written for every key that has values or no subkeys.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#pragma GCC visibility push(hidden)
namespace basesvc::reg {

inline constexpr std::string_view kFirstLine = "KVUI registry 1";
// The last line, written after every key: a file cut short at a line
// boundary lacks it and is known to be cut.
inline constexpr std::string_view kEndLine = "KVUI registry end";
// Limits that keep a file readable and its reading bounded.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;
inline constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyPartLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr char kKeySeparator = '\\';

using Data = std::variant<int, double, std::string>;

struct Value {
  std::string name; // as first written
  Data data;
};

struct Key {
  std::string name; // as first written
  // Both by folded name: names compare without regard to case.
  std::map<std::string, std::unique_ptr<Key>> subkeys;
  std::map<std::string, Value> values;
};

// The name in the form used for comparing (ASCII letters lowered).
std::string fold(std::string_view name);

// Splits a full key path into its parts; false, with the reason, when a part
// is empty or too long or there are too many parts.
bool split_key(std::string_view path, std::vector<std::string> *parts, std::string *why);
// False, with the reason, when a value name is too long.
bool check_value_name(std::string_view name, std::string *why);

// The key at `parts`, made with every missing key on the way when `create`.
Key *walk(Key &root, const std::vector<std::string> &parts, bool create);

// Reads the file's text into `root` (empty on entry). On failure `error`
// holds "line N: reason" and `root` is left partly filled.
bool parse(std::string_view text, Key &root, std::string *error);
// The file's text for the whole registry.
std::string write_text(const Key &root);
// Lengths of the lines write_text makes, to refuse a value that could not
// be read back.
std::size_t key_line_length(const std::vector<std::string> &parts);
std::size_t value_line_length(std::string_view name, const Data &data);

} // namespace basesvc::reg
#pragma GCC visibility pop
