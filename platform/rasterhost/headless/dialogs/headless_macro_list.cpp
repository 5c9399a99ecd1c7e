// The headless "MACRO_LIST" table: a list item's selection recorded as
// macro lines, compared with recorded entries or set to them, a selection
// box's text set, and an entry found by its text. Entries are found by
// text through an index of each list's rows, made when first asked and
// made again when a text is missing from it or it no longer matches the
// rows.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/memory/sm.h"
#include "dialogs/headless_desc_internal.h"
#include "headless_internal.h"
#include "winlayer/macro/macro_list_table.h"
#include "winlayer/graphics/uip.h"
#include <kvui/macro_lists.h>

namespace hl::desc {
namespace {

constexpr const char *SELECTION = "SELECTION";
constexpr const char *COMMENT = " ";
// Indexes kept at most; older ones are dropped all at once.
constexpr std::size_t MAX_INDEXES = 64;

// The first row of each text of one list.
struct row_index_s {
  std::unordered_map<std::string, int> rows;
};
std::unordered_map<const HL_desc_widget_s *, row_index_s> g_indexes;

void build_index(const HL_desc_widget_s &w, row_index_s &index) {
  index.rows.clear();
  index.rows.reserve(w.items.size());
  for (std::size_t row = 0; row < w.items.size(); ++row)
    index.rows.emplace(w.items[row], static_cast<int>(row));
}

// The row of `text`; -1 when the list has none.
int row_of_text(const HL_desc_widget_s &w, const std::string &text) {
  if (g_indexes.size() > MAX_INDEXES && g_indexes.find(&w) == g_indexes.end())
    g_indexes.clear();
  row_index_s &index = g_indexes[&w];
  const auto valid = [&](int row) {
    return row >= 0 && static_cast<std::size_t>(row) < w.items.size() &&
           w.items[static_cast<std::size_t>(row)] == text;
  };
  if (const auto found = index.rows.find(text); found != index.rows.end() && valid(found->second))
    return found->second;
  build_index(w, index);
  const auto found = index.rows.find(text);
  return found != index.rows.end() ? found->second : -1;
}

// The row of a recorded entry: by its text for a list of dynamic layout
// (by its position when it has none), else by its position.
int row_of_entry(const HL_desc_widget_s &w, const MACRO_list_data_s &list, int i, bool by_text) {
  const char *text = list.texts != nullptr ? list.texts[i] : nullptr;
  if (by_text && text != nullptr)
    return row_of_text(w, text);
  const int row = list.positions != nullptr ? list.positions[i] : -1;
  return row >= 0 && static_cast<std::size_t>(row) < w.items.size() ? row : -1;
}

void record(KVUI_descriptor_s *item) {
  HL_desc_widget_s *w = widget_of(item);
  using record_fn_t = void (*)(DLG_cb_data_s *, int, int, const int *, char **, const char *);
  using cb_data_fn_t = DLG_cb_data_s *(*)(KVUI_descriptor_s *);
  auto record_list = entry<record_fn_t>("MACRO_record_ask_value_list");
  auto cb_data = entry<cb_data_fn_t>("DESC_ask_cb_data");
  if (w == nullptr || record_list == nullptr || cb_data == nullptr)
    return;
  std::vector<int> positions(w->selected.begin(), w->selected.end());
  std::vector<std::string> texts;
  for (int row : w->selected)
    texts.push_back(w->items[static_cast<std::size_t>(row)]);
  std::vector<char *> pointers;
  for (std::string &text : texts)
    pointers.push_back(text.data());
  record_list(cb_data(item), w->mt_index, static_cast<int>(positions.size()), positions.data(),
              pointers.data(), COMMENT);
  if (item->type != KVUI_LIST_SELECTION_BOX)
    return;
  using format_fn_t = const char *(*)();
  using log_fn_t = void (*)(const char *, ...);
  auto selection_format = entry<format_fn_t>("MACRO__ask_selection_format");
  auto log = entry<log_fn_t>("MACRO_log_printf");
  if (selection_format != nullptr && log != nullptr)
    log(selection_format(), SELECTION, '"', w->value.c_str(), '"');
}

bool compare_or_select(KVUI_descriptor_s *item, bool by_text, int mode, MACRO_list_data_s *list) {
  HL_desc_widget_s *w = widget_of(item);
  if (w == nullptr || list == nullptr)
    return false;
  std::vector<int> rows;
  for (int i = 0; i < list->count; ++i) {
    const int row = row_of_entry(*w, *list, i, by_text);
    if (row < 0)
      return false;
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (item->type != KVUI_LIST_MULTIPLE_SELECT && rows.size() > 1)
    rows.resize(1);
  if (mode == MACRO_LIST_COMPARE)
    return rows == w->selected;
  w->selected = std::move(rows);
  return true;
}

void set_selection_text(KVUI_descriptor_s *item, const char *text) {
  if (HL_desc_widget_s *w = widget_of(item); w != nullptr && text != nullptr)
    w->value = text;
}

bool find_entry(KVUI_descriptor_s *item, const char *text, int *index) {
  HL_desc_widget_s *w = widget_of(item);
  if (w == nullptr || text == nullptr)
    return false;
  const int row = row_of_text(*w, text);
  if (row < 0)
    return false;
  if (index != nullptr)
    *index = row;
  return true;
}

MACRO_list_table_s &table() {
  static MACRO_list_table_s t{.record = record,
                              .compare_or_select = compare_or_select,
                              .set_selection_text = set_selection_text,
                              .find_entry = find_entry};
  return t;
}

} // namespace
} // namespace hl::desc

void HL_install_macro_list() {
  hl::desc::g_indexes.clear();
  UIP_register_interface(MACRO_LIST_TABLE, &hl::desc::table());
}
