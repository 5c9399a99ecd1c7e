// Stands in for the main menubar's toggle buttons until the main menubar is built: the states set are kept by button id.
#include <map>

#include "kvui/base/session_state.h"
#include <kvui/mb.h>

namespace {

struct state_s {
  std::map<int, bool> toggles;
};
state_s s;

const kvui::session_registration reg{"main menubar toggles", [] { s = state_s{}; }};

} // namespace

bool MB_main_set_toggle_state(int button, bool on) {
  s.toggles[button] = on;
  return true;
}

bool MB_main_ask_toggle_state(int button, bool *on) {
  const auto found = s.toggles.find(button);
  if (found == s.toggles.end())
    return false;
  if (on != nullptr)
    *on = found->second;
  return true;
}
