// The plain baselines' reading of a model text: its "object" lines, each
// split into words, and the number after a word's '='.
#pragma once
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <vector>

namespace bench {

// The number after the word's '=' (the whole word when it has none).
template <typename T = int> T number_after(std::string_view word) {
  T value{};
  const auto eq = word.find('=');
  const std::string_view digits = eq == std::string_view::npos ? word : word.substr(eq + 1);
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// Calls `object(words)` for each line of `text` that starts "object <tag>",
// the words split at blanks.
template <typename Object> void for_each_object_line(std::string_view text, Object object) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    words.clear();
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t stop = std::min(line.find(' ', i), line.size());
      if (stop > i)
        words.push_back(line.substr(i, stop - i));
      i = stop + 1;
    }
    if (words.size() >= 2 && words[0] == "object")
      object(words);
  }
}

} // namespace bench
