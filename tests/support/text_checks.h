// Checks on captured text (the system log, a host's output).
#pragma once
#include <string>

// How often `part` stands in `text`, overlapping runs counted.
inline int occurrences(const std::string &text, const std::string &part) {
  if (part.empty())
    return 0;
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}
