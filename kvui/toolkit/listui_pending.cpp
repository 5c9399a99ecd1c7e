// Stands in for the listing window until it is built: it keeps the lines
// written to it and whether it is shown, with a fixed place on the screen.
#include <string>

#include "kvui/base/session_state.h"
#include <kvui/listui.h>

namespace {

struct state_s {
  bool managed = false;
  UICOM_geometry_t geometry{0, 0, 400, 300};
  std::string text;
};
state_s s;
const kvui::session_registration reg{"listing window (pending)", [] { s = state_s{}; }};

} // namespace

bool LISTUI_is_managed() { return s.managed; }

void LISTUI_ask_list_win_geometry(UICOM_geometry_t *geometry) {
  if (geometry != nullptr)
    *geometry = s.geometry;
}

void LISTUI_write_line(const char *text) {
  s.managed = true;
  s.text += text != nullptr ? text : "";
  s.text += '\n';
}

// Test support: the listing's text, and showing it at a place.
std::string LISTUI__text_for_tests() { return s.text; }
void LISTUI__show_for_tests(bool shown, UICOM_geometry_t geometry) {
  s.managed = shown;
  s.geometry = geometry;
}
