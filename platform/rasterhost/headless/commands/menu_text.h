// How the headless menus read and show entry titles.
#pragma once
#include <cstddef>
#include <string>

namespace hl::commands {

// A title as the user reads it: "&File" is "File".
inline std::string without_mnemonic(std::string title) {
  if (const std::size_t mark = title.find('&'); mark != std::string::npos)
    title.erase(mark, 1);
  return title;
}

// A script argument without the spaces around it.
inline std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace hl::commands
