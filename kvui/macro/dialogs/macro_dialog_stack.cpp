// The macro dialog stack and the indentation of nested dialog lines.
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/dialogs/macro_dialog_stack.h"

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include <kvui/macro_control.h>

namespace kvui::macro::dialogs {

namespace {

constexpr int MAX_INDENTATION = 8;
constexpr const char *INDENT_RESET = "Macro: Indent logic must be reset.\n";

struct state_s {
  std::vector<level_s> levels;
  int indentation = 0;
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

// The saved response is the playback's pending response: the event loop
// and the dialog's end take the same pair.
namespace {
constexpr int PENDING_STORE = 1;
constexpr int PENDING_TAKE = 3;
} // namespace

void save_response(const int pair[2]) {
  int stored[2] = {pair[0], pair[1]};
  int flag = 0;
  MACRO__pending_response(PENDING_STORE, &flag, stored);
}

bool take_saved_response(int pair[2]) { return MACRO__pending_response(PENDING_TAKE, nullptr, pair); }

void forget_saved_response() { MACRO__pending_response(PENDING_TAKE, nullptr, nullptr); }

} // namespace kvui::macro::dialogs
