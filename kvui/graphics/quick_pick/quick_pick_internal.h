// What the run and the list dialog of quick pick share.
#pragma once
#include <kvui/ui_qp.h>

struct EASYTL_list_s;

// One quick-pick run (one at a time).
struct UI_QP_run_s {
  int position[2] = {};
  void *dialog = nullptr; // the persistent list dialog, null until built
  UI_QP_preview_fn_t preview = nullptr;
  void *client_data = nullptr;
  UI_QP_sectors_s *items = nullptr;
  int sector = 0;               // the sector the list shows
  EASYTL_list_s *list = nullptr; // the list object on the dialog's tree control
};

// The list dialog: built and shown for a run, and a sector's items shown
// in its list (the first one current and previewed).
void UI_QP_build_dialog(UI_QP_run_s *run);
void UI_QP_fill_list(EASYTL_list_s *list, int sector);

// The list dialog's callbacks.
int UI_QP_list_post_constructor(DLG_cb_data_s *dialog, void *run, void *call_data);
int UI_QP_category_cb(DLG_cb_data_s *dialog, void *sector, void *call_data);
void UI_QP_list_activate_cb(EASYTL_list_s *list, int row, void *data);
void UI_QP_list_nop_cb(EASYTL_list_s *list, int row, void *data);
void UI_QP_list_event_cb(EASYTL_list_s *list, int row, int code, void *data);
int UI_QP_cancel_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);

namespace qp {

// The current run, null when none.
UI_QP_run_s *current_run();
void set_state(int state);
int state();
void set_prompt(const char *text);
// Whether the next list dialog opens where the last one was.
bool lock_position();

// Whether an item of the record has the value.
bool has_item(const UI_QP_sectors_s &record, int value);
// After items left the record: the list that shows it shows what is left
// (a current item that went hands over to the next, which is previewed);
// a run left without items ends as cancelled.
void show_after_removal(UI_QP_sectors_s *record, bool current_went);
// Forgets the list object of the run's dialog (the dialog goes).
void drop_dialog(UI_QP_run_s &run);
void preview(const UI_QP_run_s &run, int value);

inline constexpr const char *PROMPT_GRAPHICS = "MB2 to browse objects and MB1 to select object";
inline constexpr const char *PROMPT_LIST = "Move cursor to browse objects and MB1 to select object";

} // namespace qp
