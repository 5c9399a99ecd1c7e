// The list position slot, which only the current release's "DESCList"
// table has.
#include "kvui/session/descriptors/desc_ops_internal.h"

using namespace kvui::desc_ops;

int DESC_ask_list_position(DLG_cb_data_s *cb_data, int item) {
  auto fn = lists().ask_position;
  return fn ? fn(cb_data, item) : 0;
}
