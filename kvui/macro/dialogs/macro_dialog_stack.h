// The dialogs open in the macro's view, bottom first, and the state the
// dialog lines keep beside them.
#pragma once
#include <vector>

namespace kvui::macro::dialogs {

struct level_s {
  int dialog = -1;
  // Its parent's callback nesting entry was taken off at its begin and is
  // put back at its end.
  bool released_callback = false;
};

// The indentation level of nested dialog lines (0 to 8).
int indentation();
// Raises it after a dialog's begin line (past 8: noted and back to 0);
// lowers it before a dialog's end line (never below 0).
void raise_indentation();
void lower_indentation();
void reset_indentation();

std::vector<level_s> &stack();
// The dialog on top, -1 when none.
int top_dialog();

// A DIALOG_END response pair kept by the end player for the dialog's end.
void save_response(const int pair[2]);
bool take_saved_response(int pair[2]);
void forget_saved_response();

} // namespace kvui::macro::dialogs
