// The windowing layer's "UIQuickPick" table: it runs the quick-pick list
// dialog. Member N is slot N.
#pragma once

inline constexpr const char *UI_QP_TABLE = "UIQuickPick";

struct UI_QP_table_s {
  // Runs the dialog's nested event loop; answers the value the loop was
  // ended with.
  int (*run)(int window, void *dialog); // 0
  // Once, after the dialog is shown and before it is managed.
  void (*shown)(void *dialog); // 1
};
