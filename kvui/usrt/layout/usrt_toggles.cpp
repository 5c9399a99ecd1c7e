// The tool toggles another dialog embeds: one per loaded tool, sorted by
// title, each showing or hiding its tool; the rows of unused numbers are
// blank and invisible.
#include <algorithm>
#include <array>
#include <string>

#include "kvui/base/session_state.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/desc.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>

namespace {

constexpr int ROWS = USRT_TOGGLE_COUNT;
// The tool index of a row without a tool.
constexpr int NO_TOOL = ROWS;
constexpr const char *BLANK_LABEL = "                                ";

struct row_s {
  int tool = NO_TOOL; // index into the found tools
  bool visible = false;
  std::string label = BLANK_LABEL;
};

struct state_s {
  std::array<row_s, ROWS> rows;
  // The shown marks of the tools found, then one value that the toggles of
  // unused rows are bound to.
  std::array<int, ROWS + 1> values{};
  std::array<USRT__tool_s *, ROWS> tools{};
  std::array<int, ROWS> numbers{}; // the table number of each tool found
  int first_item = 0;
};
state_s s;
const kvui::session_registration reg{"user tools toggles", [] { s = state_s{}; }};

void rebuild_rows() {
  s.rows.fill(row_s{});
  s.values.fill(0);
  s.tools.fill(nullptr);
  const int size = std::min(USRT__ask_table_size(), ROWS);
  int found = 0;
  for (int number = 0; number < size; ++number) {
    USRT__tool_s *tool = USRT_ask_tool_record(number);
    if (tool == nullptr)
      continue;
    s.rows[static_cast<std::size_t>(number)] = {found, true, tool->title != nullptr ? tool->title : ""};
    s.values[static_cast<std::size_t>(found)] = tool->shown ? 1 : 0;
    s.tools[static_cast<std::size_t>(found)] = tool;
    s.numbers[static_cast<std::size_t>(found)] = number;
    ++found;
  }
  std::stable_sort(s.rows.begin(), s.rows.begin() + size,
                   [](const row_s &a, const row_s &b) { return a.label < b.label; });
}

int *value_of(const row_s &row) { return &s.values[static_cast<std::size_t>(row.tool)]; }

int toggle_cb(DLG_cb_data_s *, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  if (value == nullptr)
    return 1;
  const int row = value->item_index - s.first_item;
  if (row < 0 || row >= ROWS)
    return 1;
  const int found = s.rows[static_cast<std::size_t>(row)].tool;
  if (found < 0 || found >= ROWS)
    return 1;
  // The tool must still be the one the toggles were made for.
  USRT__tool_s *tool = s.tools[static_cast<std::size_t>(found)];
  if (tool == nullptr || USRT_ask_tool_record(s.numbers[static_cast<std::size_t>(found)]) != tool)
    return 1;
  const bool show = value->integer_value != 0;
  USRT_map_tool(tool->file, show);
  tool->shown = show;
  s.values[static_cast<std::size_t>(found)] = show ? 1 : 0;
  return 1;
}

} // namespace

void USRT_add_utd_toggles(MT_item_s *items, int first) {
  if (items == nullptr)
    return;
  rebuild_rows();
  s.first_item = first;
  for (int j = 0; j < ROWS; ++j) {
    const row_s &row = s.rows[static_cast<std::size_t>(j)];
    MT_item_s &item = items[first + j];
    MT_initialize_item(&item);
    item.type = MT_TOGGLE_BUTTON;
    item.label = row.label.c_str();
    item.data = value_of(row);
    item.is_hot = MT_COLD;
    const KVUI_cb_list_s callbacks[] = {{KVUI_VALUE_CHANGED_REASON, toggle_cb, nullptr, 0, 1},
                                        {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
    MT_set_item_callbacks(&item, callbacks);
    if (item.attribs != nullptr)
      item.attribs->visibility = row.visible;
  }
}

int USRT_load_toolbar_cb(DLG_cb_data_s *dialog, void *, void *) {
  USRT__run_load_tool_box();
  rebuild_rows();
  for (int j = 0; j < ROWS; ++j) {
    const row_s &row = s.rows[static_cast<std::size_t>(j)];
    const int item = s.first_item + j;
    mtChangeItemLabel(dialog, item, row.label.c_str());
    mtChangeItemVisibility(dialog, item, row.visible ? 1 : 0);
    mtSetItemValue(dialog, item, value_of(row));
  }
  return 1;
}
