// Stands in for the toolbar front-end's show and hide until it is built:
// it keeps which toolbar files are shown.
#include <set>
#include <string>

#include "kvui/base/session_state.h"
#include <kvui/mt_toolbar_show.h>

namespace {
struct state_s {
  std::set<std::string> shown;
};
state_s s;
const kvui::session_registration reg{"shown toolbars (pending)", [] { s = state_s{}; }};
} // namespace

void MT_show_toolbar(const char *file, bool show) {
  if (file == nullptr)
    return;
  if (show)
    s.shown.insert(file);
  else
    s.shown.erase(file);
}

bool MT__toolbar_shown_for_tests(const char *file) { return file && s.shown.count(file) != 0; }
