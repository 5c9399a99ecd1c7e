// The macro dialog stack and the indentation of nested dialog lines.
#include "kvui/macro/dialogs/macro_dialog_stack.h"

#include "basesvc/error.h"
#include "kvui/base/session_state.h"

namespace kvui::macro::dialogs {

namespace {

constexpr int MAX_INDENTATION = 8;
constexpr const char *INDENT_RESET = "Macro: Indent logic must be reset.\n";

struct state_s {
  std::vector<level_s> levels;
  int indentation = 0;
  bool response_saved = false;
  int saved_response[2] = {0, 0};
};
state_s s;
const kvui::session_registration registration{"macro dialog stack", [] { s = state_s{}; }};

} // namespace

int indentation() { return s.indentation; }

void raise_indentation() {
  if (s.indentation >= MAX_INDENTATION) {
    ERROR_lprintf("%s", INDENT_RESET);
    s.indentation = 0;
    return;
  }
  ++s.indentation;
}

void lower_indentation() {
  if (s.indentation > 0)
    --s.indentation;
}

void reset_indentation() { s.indentation = 0; }

std::vector<level_s> &stack() { return s.levels; }

int top_dialog() { return s.levels.empty() ? -1 : s.levels.back().dialog; }

void save_response(const int pair[2]) {
  s.response_saved = true;
  s.saved_response[0] = pair[0];
  s.saved_response[1] = pair[1];
}

bool take_saved_response(int pair[2]) {
  if (!s.response_saved)
    return false;
  s.response_saved = false;
  pair[0] = s.saved_response[0];
  pair[1] = s.saved_response[1];
  return true;
}

void forget_saved_response() { s.response_saved = false; }

} // namespace kvui::macro::dialogs
