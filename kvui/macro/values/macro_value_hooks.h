// What the value hooks share: the head of a value line, whether a dialog
// is recorded, whether a hook takes its line from the played macro, and
// the values the macro sets itself held off the recording.
#pragma once
#include <string>

#include <kvui/macro_control.h>
#include "kvui/macro/control/macro_control_internal.h"

struct KVUI_descriptor_s;

namespace kvui::macro::values {

inline constexpr const char *ITEM = "ITEM";
inline constexpr int DIALOG_BAR = -20;
// Up to this playback level a line of another item is passed over.
inline constexpr int LENIENT_LEVEL = 7;
// From this playback level a wrong type or value is an error.
inline constexpr int STRICT_LEVEL = 8;

// The item number, sensitivity, code and dialog id of a value line.
struct line_head_s {
  int number;
  int sensitive;
  const char *code;
  unsigned dialog_id;
};

bool is_recorded(int dialog);
// False (reported) for a type without a code.
bool head_of(KVUI_descriptor_s *item, int option, line_head_s *head);
// The comment of a value line: the current choice's name, the item's
// name or a blank.
std::string comment_of(const KVUI_descriptor_s *item, int choice);
// Whether a hook takes its line from the played macro now.
bool plays_lines();
// Whether the played file is of version 2.9, and whether its lines carry
// dialog ids.
bool old_file();
bool lines_with_dialog_ids();
// The prefix of value lines ("ASK_", or an item block's).
const char *prefix();
// Raised while an item block records a dialog's values, so that the hooks
// read no line of the played macro.
void hold_reading(bool on);
// The step window's way of taking a played line (the hooks read their
// lines while playback is held too).
bool take_line(std::string *line);
bool next_line(std::string *line);

// Raised for a scope: values the macro sets are not recorded as the user's.
struct value_suppression_s {
  value_suppression_s() { MACRO__suppress_value_record(true); }
  value_suppression_s(const value_suppression_s &) = delete;
  value_suppression_s &operator=(const value_suppression_s &) = delete;
  ~value_suppression_s() { MACRO__suppress_value_record(false); }
};

} // namespace kvui::macro::values
