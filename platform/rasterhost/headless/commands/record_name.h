// A widget's name where it fits in the widget's own record, or a mark that
// the widget keeps it elsewhere. The names an application gives its
// commands fit, so making and destroying a command costs the allocator
// nothing; and since the name owns nothing, destroying the record that
// holds it reads none of its bytes.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace hl::commands {

class record_name {
public:
  static constexpr std::size_t LONGEST = 30;

  // Keeps the text when it fits; else only the mark that it does not.
  void set(std::string_view text) {
    if (text.size() > LONGEST) {
      size_ = ELSEWHERE;
      return;
    }
    if (!text.empty())
      std::memcpy(text_, text.data(), text.size());
    size_ = static_cast<unsigned char>(text.size());
  }
  bool elsewhere() const { return size_ == ELSEWHERE; }
  // The name kept here (not elsewhere).
  std::string_view view() const { return {text_, size_}; }

private:
  static constexpr unsigned char ELSEWHERE = 0xFF;
  static_assert(LONGEST < ELSEWHERE);

  char text_[LONGEST + 1] = {};
  unsigned char size_ = 0; // the length of a name kept here, or ELSEWHERE
};
static_assert(sizeof(record_name) == 32);

} // namespace hl::commands
