// What the run and the list dialog of quick pick share.
#pragma once
#include <kvui/ui_qp.h>

struct EASYTL_list_s;

namespace qp {

struct run_s {
  int position[2] = {};
  void *dialog = nullptr; // the persistent list dialog, null until built
  UI_QP_preview_fn_t preview = nullptr;
  void *client_data = nullptr;
  UI_QP_sectors_s *items = nullptr;
  int sector = 0;               // the sector the list shows
  EASYTL_list_s *list = nullptr; // the list object on the dialog's tree control
};

// The current run, null when none.
run_s *current_run();
void set_state(int state);
int state();
void set_prompt(const char *text);
// Whether the next list dialog opens where the last one was.
bool lock_position();

// The list dialog.
void build_dialog(run_s &run);
// Forgets the list object of the run's dialog (the dialog goes).
void drop_dialog(run_s &run);
void preview(const run_s &run, int value);

inline constexpr const char *PROMPT_GRAPHICS = "MB2 to browse objects and MB1 to select object";
inline constexpr const char *PROMPT_LIST = "Move cursor to browse objects and MB1 to select object";

} // namespace qp
