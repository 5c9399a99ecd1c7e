// The windowing layer's dialog table. Member N is slot N; unused slots stay
// as reserved members so that numbers never shift.
#pragma once
#include <kvui/dlg.h>
#include <kvui/tile.h>

struct DLG_dialog_table_s {
  // Dialog-level work for a reason: KVUI_CONSTRUCT_REASON after placing,
  // KVUI_POST_CONSTRUCT_REASON after building.
  void (*dialog_reason)(int dialog, int reason); // 0
  // The tile callback, as the layer calls it; client data = the dialog's
  // callback data.
  int (*tile_callback)(TILE_dialog_index_t tile_dialog, void *client_data); // 1
  // Navigation buttons: DLG_OK_BUTTON_INDEX .. DLG_CANCEL_BUTTON_INDEX.
  bool (*is_nav_sens)(int dialog, int button);           // 2
  void (*set_nav_sens)(int dialog, int button, bool on); // 3
  bool (*is_nav_vis)(int dialog, int button);            // 4
  void (*set_nav_vis)(int dialog, int button, bool on);  // 5
  // Brings the navigation buttons up to date (dialog, or -1 for none).
  void (*do_nav_update)(int dialog); // 6
  // True when all typed input of the dialog is valid.
  bool (*validate_all_input_data)(int dialog); // 7
  // Builds and shows the native dialog.
  void (*show_dialog)(int dialog, bool is_gt);                            // 8
  void (*set_default_action)(DLG_cb_data_s *cb_data, int item, int type); // 9
  // Told that the dialog's run has ended.
  void (*end_of_run)(int dialog); // 10
  // A dialog to leave out of the areas covering the graphics device, or
  // negative.
  int (*ask_covered_gfx_areas)(int device); // 11
  // Callback data of the text item that has the focus (item number out).
  DLG_cb_data_s *(*ask_text_with_focus)(int *item); // 12
};

inline constexpr const char *DLG_DIALOG_TABLE = "DLGDialog";
inline constexpr int DLG_DIALOG_NUM_SLOTS = 13;
