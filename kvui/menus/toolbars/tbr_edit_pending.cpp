// Stands in for the toolbar edit-control fields until they are built: the
// text and sensitivity that the fields of each edit id would show.
#include <kvui/tbr.h>
#include <kvui/mt_toolbar.h>

#include <cstdio>
#include <source_location>
#include <string>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

// Edit ids the toolbar store keeps fields for.
constexpr int EDIT_ID_LIMIT = 1;
// Longest text a field is given.
constexpr std::size_t FIELD_TEXT_LENGTH = 99;

struct field_s {
  std::string text;
  bool sensitive = true;
};
struct state_s {
  field_s fields[EDIT_ID_LIMIT];
};
state_s s;
const kvui::session_registration reg{"toolbar edit fields", [] { s = state_s{}; }};

field_s *field(int edit_id) { return edit_id >= 0 && edit_id < EDIT_ID_LIMIT ? &s.fields[edit_id] : nullptr; }

} // namespace

void TBR__set_edit_sens(int edit_id, bool sensitive) {
  if (field_s *f = field(edit_id))
    f->sensitive = sensitive;
}

void TBR__set_edit_value(int edit_id, int data_type, const MT_ec_value_t *value) {
  field_s *f = field(edit_id);
  if (f == nullptr || value == nullptr)
    return;
  char text[FIELD_TEXT_LENGTH + 1];
  switch (data_type) {
  case 1:
    std::snprintf(text, sizeof text, "%d", value->int_val);
    break;
  case 2:
    std::snprintf(text, sizeof text, "%f", value->real_val);
    break;
  case 3:
    std::snprintf(text, sizeof text, "%s", value->string_val != nullptr ? value->string_val : "");
    break;
  default:
    kvui::report(std::source_location::current(), "Unknown value type");
    return;
  }
  f->text = text;
}

const char *TBR__ask_edit_text(int edit_id) {
  const field_s *f = field(edit_id);
  return f != nullptr ? f->text.c_str() : nullptr;
}

bool TBR__ask_edit_sens(int edit_id) {
  const field_s *f = field(edit_id);
  return f != nullptr && f->sensitive;
}
