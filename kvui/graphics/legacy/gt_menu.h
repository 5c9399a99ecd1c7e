// The legacy menu of buttons, shared by the routines that show one.
#pragma once
#include <kvui/gt.h>
#include <kvui/mt.h>

namespace kvui::gt {

struct menu_request_s {
  const C_MSG_PTR *cue = nullptr;
  const C_MSG_PTR *menu = nullptr;
  int default_item = 0; // 1-based, 0 none
  int *flags = nullptr;
  bool nav_buttons = true;
  bool at_top = false;
  KVUI_cb_fn_t header = nullptr; // called with the dialog before it is created
  void *header_data = nullptr;
  bool shown = false; // set once the dialog has been constructed
};

// One button per menu line: 5 plus the index of the button pressed, k + 4
// for OK with a default item k, else the navigation's response.
int menu_response(menu_request_s &request);

} // namespace kvui::gt
