// List values played from a macro file: a dialog of a selection box, a
// single and a multiple selection list and value items, opened by the
// played file (its BEG_ block), whose values the application asks as a
// text with its index and as a selection, then ended. The file is outside
// input, so no count, position or text may crash the player, overrun a
// list, hang a loop or leave the playback, a suspension or a callback
// level behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_lists.h>
#include <kvui/macro_loop.h>
#include <kvui/mt.h>
#include <kvui/mt_support.h>
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/values/macro_item_values.h"
#include "session_reset.h"
#include "macro_runs.h"
#include "session_runs.h"

namespace {

constexpr int ROUNDS = 3;
const char *const ROWS[] = {"Steel", "Wood", "Glass", "Brass", "Wood"};
constexpr int ROW_COUNT = 5;

struct dialog_values_s {
  int single = -1;
  int multiple = 0;
  int count = 0;
  char name[133] = "";
  DLG_cb_data_s *handle = nullptr;
};

int keep_and_fill(DLG_cb_data_s *handle, void *client, void *) {
  auto *values = static_cast<dialog_values_s *>(client);
  values->handle = handle;
  for (int item = 0; item < 3; ++item) {
    mtInsertListItems(handle, item, 0, const_cast<char **>(ROWS), ROW_COUNT, false);
    DESC_set_dynamic_layout(handle->index, item, item != 1);
  }
  return 1;
}

MT_item_s item_of(MT_TYPE type, void *data, const char *label) {
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = type;
  item.data = data;
  item.label = label;
  return item;
}

void ask_values(dialog_values_s &values) {
  if (values.handle == nullptr)
    return;
  for (int item = 0; item < 5; ++item) {
    KVUI_value_cb_s value{};
    value.reason = KVUI_ACTIVATE_REASON;
    mtAskItemValue(values.handle, item, &value);
  }
  KVUI_value_cb_s value{};
  value.integer_value = 1;
  MACRO_set_value_list(values.handle->index, "Wood", &value, nullptr,
                       DESC_ask_dialog_descriptor(values.handle, 0));
}

void list_dialog() {
  // A played end can close the dialog before its queued action runs: the
  // action then meets the next dialog, so the values outlive the call.
  static dialog_values_s values;
  values = dialog_values_s{};
  std::vector<MT_item_s> items = {item_of(MT_LIST_SELECTION_BOX, values.name, "Box"),
                                  item_of(MT_LIST_SINGLE_SELECT, &values.single, nullptr),
                                  item_of(MT_LIST_MULTIPLE_SELECT, &values.multiple, nullptr),
                                  item_of(MT_INTEGER, &values.count, "Count"),
                                  item_of(MT_STRING, values.name, "Name")};
  MT_item_s keeper;
  MT_initialize_item(&keeper);
  keeper.type = MT_DIALOG_POST_CONSTRUCTOR;
  keeper.proc1 = keep_and_fill;
  keeper.data1 = &values;
  items.push_back(keeper);
  HL_queue_call([] { ask_values(values); }, "ask the lists");
  HL_queue_press(HL_NAV_OK);
  mtDialogExtended("Lists", "Lists", static_cast<int>(items.size()), items.data(), nullptr);
}

// The block readers of each list kind over the file's next lines.
void read_block_lists(std::uint8_t choice) {
  const int types[] = {KVUI_LIST_SELECTION_BOX, KVUI_LIST_SINGLE_SELECT, KVUI_LIST_MULTIPLE_SELECT};
  MACRO_list_data_s list{};
  MACRO_read_list_lines(types[choice % 3], choice % 7, &list);
  MACRO__free_list_data(&list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  kvui::kept_session &session = fuzz::kept_session(fuzz::macro_playback_touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  const std::uint8_t choice = data[0];
  const std::string path = (fuzz::scratch_dir() / "lists.macro").string();
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  if (MACRO__start_playback(path.c_str())) {
    for (int round = 0; round < ROUNDS && MACRO_isPlayback(); ++round) {
      if (((choice >> 2) + round) % 2 == 0)
        fuzz::run_session(list_dialog);
      else
        read_block_lists(static_cast<std::uint8_t>(choice + round));
    }
  }
  MACRO_abort_playback();
  fuzz::check_playback_idle();
  fuzz::end_input();
  return 0;
}
