#include <cstdio>
#include <set>
#include <source_location>
#include <string>
#include <utility>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "seli/model/sel_internal.h"

namespace {

// A selection error whose report carries its text as raised (a tag, a
// number); the catalogue holds the code's pattern, so that raising the
// same error for ever other objects keeps one text, not one per object.
class selection_error_s final : public ERROR_exception_s {
public:
  selection_error_s(int code, const std::string &text, std::source_location where)
      : ERROR_exception_s(code, ERROR_KIND_ERROR, where),
        report_("error " + std::to_string(code) + ": " + text) {}
  const char *what() const noexcept override { return report_.c_str(); }

private:
  std::string report_;
};

struct state_s {
  // The patterns handed to the catalogue: a code may have two (930023),
  // and each goes in once rather than at every change between them.
  std::set<std::pair<int, const char *>> registered;
};
state_s s;
const kvui::session_registration reg{"selection error texts", [] { s = state_s{}; }};

} // namespace

namespace sel {

void raise(int code, const char *format, ...) {
  if (s.registered.emplace(code, format).second)
    ERROR_register_message(code, format);
  std::va_list args;
  va_start(args, format);
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  throw selection_error_s(code, text, std::source_location::current());
}

void raise_text(int code, const char *text) {
  if (s.registered.emplace(code, text).second)
    ERROR_register_message(code, text);
  throw selection_error_s(code, text, std::source_location::current());
}

} // namespace sel
