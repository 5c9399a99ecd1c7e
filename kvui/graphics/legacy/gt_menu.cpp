// The legacy menus: the button menu every menu routine shows, and the
// menu of the main dialog area that insists on an answer.
#include "kvui/graphics/legacy/gt_menu.h"

#include <source_location>
#include <string>
#include <vector>

#include "kvui/base/reports.h"
#include "kvui/graphics/legacy/gt_common.h"
#include "quiln/quiln.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/ui_states.h>

namespace kvui::gt {

namespace {

int constructed(DLG_cb_data_s *dialog, void *data, void *call_data) {
  auto *request = static_cast<menu_request_s *>(data);
  request->shown = true;
  return request->header != nullptr ? request->header(dialog, request->header_data, call_data) : 0;
}

// The default item's button is preselected: it has the focus when the menu
// comes up.
int focus_default(DLG_cb_data_s *dialog, void *data, void *) {
  mtSetFocusToItem(dialog, *static_cast<const int *>(data));
  return 0;
}

} // namespace

int menu_response(menu_request_s &request) {
  const texts_s t = texts_of(request.cue, request.flags);
  const std::vector<std::string> labels = menu_lines(request.menu, request.flags);
  std::vector<MT_item_s> items;
  request.shown = false;
  items.push_back(item(MT_DIALOG_CONSTRUCTOR));
  items.back().proc1 = constructed;
  items.back().data1 = &request;
  int default_button = -1;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (static_cast<int>(i) + 1 == request.default_item)
      default_button = static_cast<int>(items.size());
    add_button(items, labels[i], RESULT_BUTTON + static_cast<int>(i));
  }
  if (default_button >= 0 && items[static_cast<std::size_t>(default_button)].type == MT_ACTION_BUTTON) {
    items.push_back(item(MT_DIALOG_POST_CONSTRUCTOR));
    items.back().proc1 = focus_default;
    items.back().data1 = &default_button;
  }
  run_options_s options;
  options.back_sensitive = has_flag(request.flags, FLAG_KEEP_BACK) || request.default_item > 0;
  options.nav_buttons = request.nav_buttons;
  options.at_top = request.at_top;
  const int result = run_dialog(t, items, options);
  if (result >= RESULT_BUTTON)
    return GT_RESPONSE_CHANGED + (result - RESULT_BUTTON);
  if (result == MT_RESPONSE_OK && request.default_item > 0)
    return request.default_item + GT_RESPONSE_ALTERNATE; // the default item k answers k + 4
  return response_of(result);
}

} // namespace kvui::gt

namespace {

using namespace kvui::gt;

constexpr const char *FROM_GT100_CLEARED =
    "The from_gt100 flag is set to FALSE.\n If this is not a DA1 this routine should not be used";

// A menu response the caller takes as an answer; Back, Cancel and OK
// without a default ask again.
bool answered(int response) {
  return response != GT_RESPONSE_BACK && response != GT_RESPONSE_CANCEL && response != GT_RESPONSE_OK_UNCHANGED;
}

// Whether the menu can be shown at all: without a user interface it would
// answer Cancel for ever.
bool can_show() { return !QUILN_in_batch() && MT_is_initialized(); }

} // namespace

void gt100_with_panic(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags, int *response,
                      GT100_DATA_t *data) {
  if (data != nullptr && !data->from_gt100 && kvui::checking()) {
    kvui::report_checking(std::source_location::current(), "%s", FROM_GT100_CLEARED);
    data->from_gt100 = 1;
  }
  menu_request_s request;
  request.cue = cue;
  request.menu = menu;
  request.default_item = default_item != nullptr ? *default_item : 0;
  request.flags = flags;
  request.nav_buttons = data == nullptr || !data->from_gt100;
  request.at_top = true; // each showing returns to module top first
  if (data != nullptr) {
    request.header = data->header;
    request.header_data = data->header_data;
  }
  int answer = GT_RESPONSE_CANCEL;
  while (can_show()) {
    answer = menu_response(request);
    if (!request.shown) { // refused (the session ending, too many dialogs): asking again would never end
      answer = GT_RESPONSE_CANCEL;
      break;
    }
    if (answered(answer)) {
      if (answer >= GT_RESPONSE_CHANGED)
        ++answer; // a menu item i answers 6 + i
      break;
    }
  }
  kvUIunsetModuleTop();
  if (response != nullptr)
    *response = answer;
}
