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

// ---- Toolbar errors, until their catalogue is built ----
// The boxes show the lines the reader and the store give; the edit items of
// the toolbars are not kept yet.
#include <kvui/mt_boxes.h>

void TBR__init_edit_items() {}
void TBR__add_edit_item(int, TBR__item_s *, TBR__toolbar_s *) {}
void TBR__remove_edit_item(int, TBR__item_s *, TBR__toolbar_s *) {}
void TBR__register_error_decoder() {}

void TBR__report_error(int code, const char *text) {
  const std::string number = kvui::format("Toolbar error %d", code);
  const char *lines[] = {number.c_str(), text != nullptr ? text : ""};
  mtMessage(ERROR_MB, lines, 2);
}

void TBR__report_syntax_error(TBR__reader_state_s *reader, const char *text) {
  const std::string at_line = kvui::format("Syntax error at line %d in file", reader->line);
  const char *lines[] = {at_line.c_str(), reader->file_name, "", text};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog("Toolbar Syntax Error", lines, 4, true, ERROR_MB, nullptr, &attr);
  reader->result = TBR__ERR_SYNTAX;
}

void TBR__report_expand_error(TBR__reader_state_s *reader) {
  const std::string where = kvui::format("%s %d %s %.132s", "at Line", reader->line, "in File", reader->file_name);
  const char *lines[] = {"Expand Environment Variable Failed", where.c_str()};
  mtMessage(ERROR_MB, lines, 2);
}
