// The state of one item block in playback, shared by the block's player
// and its discrepancy report: the recorded items as read, the dialog's
// recordable items as they stand, and the line the block failed on.
#pragma once
#include <string>
#include <vector>

#include <kvui/macro_lists.h>
#include "kvui/macro/values/macro_item_values.h"

struct KVUI_descriptor_s;

namespace kvui::macro::values {

struct recorded_item_s {
  KVUI_descriptor_s *item = nullptr; // the live item it was matched with
  MACRO_list_data_s list{};          // list items only
  int type = -1;
  int number = -1;
  MACRO_value_form_t form = MACRO_FORM_NONE;
  MACRO_item_value_s value;
  bool sensitive = false;
  int live_number = -1;
  int live_type = -1;
  bool live_sensitive = false;
  MACRO_item_value_s live; // filled by the compare-and-apply handler
};

struct live_item_s {
  KVUI_descriptor_s *item;
  int number;
  int type;
};

struct block_s {
  std::vector<recorded_item_s> recorded;
  std::vector<live_item_s> live;
  int noted_line = 0;
};

// Item errors of a block.
enum item_error_t : int {
  ITEM_MISMATCH = 0,
  ITEM_ENDED_DIALOG = 1,
  ITEM_COUNT = 2,
  ITEM_SENSITIVITY = 3,
  ITEM_READ = 4,
  ITEM_REFUSED = 5,
  ITEM_OPTION_RANGE = 6,
};

// The report in the listing window of a block whose dialog no longer
// matches its recording; `marked` is the position of the item at fault.
void write_discrepancy_report(const block_s &block, int marked, int error);

} // namespace kvui::macro::values
