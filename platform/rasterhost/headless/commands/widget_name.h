// The name of a command widget. The names an application gives its
// commands fit in the widget's own record, so making and destroying a
// command costs the allocator nothing; only a longer name has a block of
// its own.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace hl::commands {

class widget_name {
public:
  // The longest name kept in the record (with its terminating null).
  static constexpr std::size_t INLINE_LENGTH = 30;

  widget_name() { clear_inline(); }
  widget_name(std::string_view text) { adopt(text); }
  widget_name(const widget_name &other) : widget_name(other.view()) {}
  widget_name(widget_name &&other) noexcept { take(other); }
  widget_name &operator=(const widget_name &other) {
    if (this != &other)
      *this = other.view();
    return *this;
  }
  widget_name &operator=(widget_name &&other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  widget_name &operator=(std::string_view text) {
    // The text may be part of this name: copy it before freeing.
    widget_name copy(text);
    return *this = std::move(copy);
  }
  ~widget_name() { release(); }

  std::string_view view() const {
    if (!is_far())
      return {bytes_, tag_};
    const far_s far = far_text();
    return {far.text, far.size};
  }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  const char *c_str() const { return is_far() ? far_text().text : bytes_; }
  bool empty() const { return !is_far() && tag_ == 0; }

  friend bool operator==(const widget_name &name, std::string_view text) { return name.view() == text; }

private:
  static constexpr unsigned char FAR = 0xFF;
  static_assert(INLINE_LENGTH < FAR);

  bool is_far() const { return tag_ == FAR; }
  void clear_inline() {
    bytes_[0] = '\0';
    tag_ = 0;
  }
  void adopt(std::string_view text) {
    char *to = bytes_;
    if (text.size() > INLINE_LENGTH) {
      to = new char[text.size() + 1];
      const far_s far{to, text.size()};
      std::memcpy(bytes_, &far, sizeof far);
      tag_ = FAR;
    } else {
      tag_ = static_cast<unsigned char>(text.size());
    }
    if (!text.empty())
      std::memcpy(to, text.data(), text.size());
    to[text.size()] = '\0';
  }
  void take(widget_name &other) {
    std::memcpy(static_cast<void *>(this), static_cast<const void *>(&other), sizeof(widget_name));
    other.clear_inline();
  }
  void release() {
    if (is_far())
      delete[] far_text().text;
  }

  // A longer name's block and length, kept in the bytes of a short one.
  struct far_s {
    char *text;
    std::size_t size;
  };
  static_assert(sizeof(far_s) <= INLINE_LENGTH + 1);
  far_s far_text() const {
    far_s far;
    std::memcpy(&far, bytes_, sizeof far);
    return far;
  }

  alignas(8) char bytes_[INLINE_LENGTH + 1];
  unsigned char tag_; // the length of a name kept here, or FAR
};
static_assert(sizeof(widget_name) == 32);

} // namespace hl::commands
