#include <cstdio>

#include "basesvc/error.h"
#include "seli/model/sel_internal.h"

namespace sel {

void raise(int code, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  ERROR_register_message(code, text.c_str());
  ERROR_raise(code);
}

} // namespace sel
