#include <cstdio>
#include <string>

#include "basesvc/error.h"
#include "dlg_internal.h"

namespace kvui::dlg {

state_s &state() {
  static state_s s;
  return s;
}

list_s &list_of(DLG_list_t kind) { return state().lists[kind]; }

bool checking() { return ERROR_ask_checking_level() > 0; }
bool checking2() { return ERROR_ask_checking_level() >= 2; }

namespace {
std::string vformat(const char *format, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0)
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}
} // namespace

void report(std::source_location where, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  ERROR_internal(text.c_str(), where);
}

void note(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  ERROR_note("%s", text.c_str());
}

} // namespace kvui::dlg

void DLG__reset_for_tests() {
  // The blocks stay with the memory allocator, which tracks them; the dialog
  // manager only forgets them, as other state may still point into them.
  kvui::dlg::state() = kvui::dlg::state_s{};
}
