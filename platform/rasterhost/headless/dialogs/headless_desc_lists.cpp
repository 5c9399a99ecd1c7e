// The headless list contents ("DESCList"). Rows are counted from 1 as the
// library sees them; position 0 stands for the last row (or, when
// inserting, the end of the list).
#include <algorithm>

#include "basesvc/memory/sm.h"
#include "dialogs/headless_desc_internal.h"

namespace hl::desc {
namespace {

// Keeps each list item's rows, selection and top row in its headless widget, and answers the
// library's list calls from them through the table at the end. Each call resolves the item to its
// widget and maps the 1-based position to a 0-based row. It fails when either one is missing. Row
// changes shift or drop the sorted selected rows, reset the per-row option flags and clamp the top
// row, so all three stay in step with the items. Text handed out is copied with the persistent
// allocator, and free_query or free_items release it with the same count.
HL_desc_widget_s *list_of(DLG_cb_data_s *cb_data, int item) {
  return widget_of(resolve_item(cb_data, item));
}

int row_count(const HL_desc_widget_s &w) { return static_cast<int>(w.items.size()); }

// The 0-based row of a position, -1 outside the list.
int row_of(const HL_desc_widget_s &w, int position) {
  // With three rows, position 0 and position 3 both give row 2. Position 4 gives 3, which fails
  // the range check and yields -1, as does any negative position or position 0 on an empty list.
  const int row = position == 0 ? row_count(w) - 1 : position - 1;
  return row >= 0 && row < row_count(w) ? row : -1;
}

// Every row's option flags off. Made afresh rather than assigned: a list
// filled row by row would otherwise walk the flags bit by bit per row.
void clear_option_flags(HL_desc_widget_s &w) {
  w.option_insensitive = std::vector<bool>(w.items.size(), false);
  w.option_hidden = std::vector<bool>(w.items.size(), false);
}

// Keeps the 1-based top row inside the list after rows change: 0 when empty, else clamped to
// 1..count. A top row of 0 becomes 1 once rows arrive, and a top row of 7 on a list cut to 4 rows
// becomes 4.
void keep_top_row(HL_desc_widget_s &w) {
  if (w.items.empty())
    w.top_row = 0;
  else
    w.top_row = std::clamp(w.top_row, 1, row_count(w));
}

// Returns a persistent array of separately copied strings, one per text, or null when there are no
// texts. If the array allocation fails, the loop never runs and null is returned. Release it with
// free_copies and the same count.
char **copies_of(const std::vector<std::string> &texts) {
  if (texts.empty())
    return nullptr;
  auto **copies = static_cast<char **>(SM_calloc_persistent(texts.size(), sizeof(char *)));
  for (std::size_t i = 0; copies != nullptr && i < texts.size(); ++i)
    copies[i] = SM_string_copy(texts[i].c_str());
  return copies;
}

// Frees each string, then the array itself. A null array skips the loop.
void free_copies(int count, char **texts) {
  for (int i = 0; texts != nullptr && i < count; ++i)
    SM_free(texts[i]);
  SM_free(texts);
}

// A selection made as the user makes it, told to the library like a click.
void notify_selection(KVUI_descriptor_s *desc) {
  using value_changed_fn_t = void (*)(void *, KVUI_descriptor_s *, void *);
  // The callback is looked up by name on every call. When the library has no such entry, the
  // selection is kept without telling anyone.
  if (auto changed = entry<value_changed_fn_t>("DESC_value_changed_cb"))
    changed(desc->widget, desc, nullptr);
}

// Fails for an unknown item, a negative count, or rows to add without labels. A count of 0
// succeeds and only resets the flags and the top row. The two trailing flags are ignored.
bool insert_items(DLG_cb_data_s *cb_data, int item, int position, char **labels, int count, bool,
                  bool) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr || count < 0 || (count > 0 && labels == nullptr))
    return false;
  // Position 0, a negative position or one past the end appends. Otherwise rows go before the
  // named row: with 3 rows, position 2 gives at = 1.
  const int at = position <= 0 || position > row_count(*w) ? row_count(*w) : position - 1;
  // Room made first, then filled in place: no row is copied twice.
  w->items.insert(w->items.begin() + at, static_cast<std::size_t>(count), std::string{});
  for (int i = 0; i < count; ++i)
    w->items[static_cast<std::size_t>(at + i)] = text_of(labels[i]);
  // Selected rows at or after the insertion point move down by count, so the same texts stay
  // selected. For example, selected row 1 with two rows inserted at 1 becomes row 3. Sorted order
  // holds because every shifted row moves by the same amount.
  for (int &row : w->selected)
    if (row >= at)
      row += count;
  clear_option_flags(*w);
  keep_top_row(*w);
  return true;
}

bool delete_items(DLG_cb_data_s *cb_data, int item, int position, int count) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  // Position 0 names the last row, so only a count of 1 can succeed with it. Any range reaching
  // past the end is refused as a whole.
  const int first = w ? row_of(*w, position) : -1;
  if (first < 0 || count <= 0 || first + count > row_count(*w))
    return false;
  w->items.erase(w->items.begin() + first, w->items.begin() + first + count);
  std::vector<int> kept;
  // Rows inside the deleted range drop out and later rows move up by count. With rows 1, 3 and 6
  // selected, and first 2 with count 3, row 1 stays, row 3 goes and row 6 becomes 3.
  for (int row : w->selected)
    if (row < first)
      kept.push_back(row);
    else if (row >= first + count)
      kept.push_back(row - count);
  w->selected = kept;
  clear_option_flags(*w);
  keep_top_row(*w);
  return true;
}

bool delete_all(DLG_cb_data_s *cb_data, int item) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr)
    return false;
  // Empties every vector directly and sets the top row to 0, the same state that
  // clear_option_flags and keep_top_row would leave.
  w->items.clear();
  w->selected.clear();
  w->option_insensitive.clear();
  w->option_hidden.clear();
  w->top_row = 0;
  return true;
}

bool select(DLG_cb_data_s *cb_data, int item, int position, int notify) {
  KVUI_descriptor_s *desc = resolve_item(cb_data, item);
  HL_desc_widget_s *w = widget_of(desc);
  const int row = w ? row_of(*w, position) : -1;
  if (row < 0)
    return false;
  // A list that is not multiple-select holds at most one selected row. The earlier row is dropped
  // before the new one goes in.
  if (w->type != KVUI_LIST_MULTIPLE_SELECT)
    w->selected.clear();
  // Kept in order as it grows: a list filled row by row stays linear.
  if (const auto at = std::lower_bound(w->selected.begin(), w->selected.end(), row);
      at == w->selected.end() || *at != row)
    w->selected.insert(at, row);
  if (notify != 0)
    notify_selection(desc);
  return true;
}

// Only multiple-select lists can select everything. Rows are pushed in ascending order, which
// keeps the selection sorted.
bool select_all(DLG_cb_data_s *cb_data, int item) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr || w->type != KVUI_LIST_MULTIPLE_SELECT)
    return false;
  w->selected.clear();
  for (int row = 0; row < row_count(*w); ++row)
    w->selected.push_back(row);
  return true;
}

bool deselect(DLG_cb_data_s *cb_data, int item, int position, int count) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  const int first = w ? row_of(*w, position) : -1;
  if (first < 0)
    return false;
  // A count of 0 or less still clears the named row. Otherwise rows first..first+count-1 are
  // cleared, and a range running past the end just matches fewer rows.
  const int last = first + std::max(count, 1);
  std::erase_if(w->selected, [&](int row) { return row >= first && row < last; });
  return true;
}

bool deselect_all(DLG_cb_data_s *cb_data, int item) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr)
    return false;
  w->selected.clear();
  return true;
}

// Shows the row with this text first.
bool set_item(DLG_cb_data_s *cb_data, int item, const char *text, bool) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr || text == nullptr)
    return false;
  // Compares whole texts exactly. With duplicate texts, the first matching row wins.
  const auto found = std::find(w->items.begin(), w->items.end(), text);
  if (found == w->items.end())
    return false;
  w->top_row = static_cast<int>(found - w->items.begin()) + 1;
  return true;
}

// Stores the row 1-based, as ask_position reports it. Position 0 scrolls to the last row.
bool set_position(DLG_cb_data_s *cb_data, int item, int position) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  const int row = w ? row_of(*w, position) : -1;
  if (row < 0)
    return false;
  w->top_row = row + 1;
  return true;
}

// Only the text changes; the row's selection and option flags stay as they were. The trailing flag
// is ignored.
bool replace_position(DLG_cb_data_s *cb_data, int item, int position, const char *text, bool) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  const int row = w ? row_of(*w, position) : -1;
  if (row < 0 || text == nullptr)
    return false;
  w->items[static_cast<std::size_t>(row)] = text;
  return true;
}

// Any output pointer may be null to skip that output. Item texts, selected texts and positions are
// separate allocations, all released by free_query with the counts reported here.
bool query(DLG_cb_data_s *cb_data, int item, char ***items, int *count, char ***selected,
           int **positions, int *selected_count, bool) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr)
    return false;
  std::vector<std::string> chosen;
  for (int row : w->selected)
    chosen.push_back(w->items[static_cast<std::size_t>(row)]);
  if (items != nullptr)
    *items = copies_of(w->items);
  if (count != nullptr)
    *count = row_count(*w);
  if (selected != nullptr)
    *selected = copies_of(chosen);
  if (selected_count != nullptr)
    *selected_count = static_cast<int>(chosen.size());
  if (positions != nullptr) {
    *positions = w->selected.empty() ? nullptr
                                     : static_cast<int *>(SM_calloc_persistent(
                                           w->selected.size(), sizeof(int)));
    // Turns the sorted 0-based rows into the library's 1-based positions: rows 0 and 2 come back
    // as 1 and 3.
    for (std::size_t i = 0; *positions != nullptr && i < w->selected.size(); ++i)
      (*positions)[i] = w->selected[i] + 1;
  }
  return true;
}

// Also serves as free_iti_query. Only the caller's buffers are freed, so the item arguments are
// unused.
bool free_query(DLG_cb_data_s *, int, char **items, int count, char **selected, int *positions,
                int selected_count) {
  free_copies(count, items);
  free_copies(selected_count, selected);
  SM_free(positions);
  return true;
}

// Returns a fresh copy of the row's text, or null for an unknown item or position. Position 0
// gives the last row.
char *ask_item(DLG_cb_data_s *cb_data, int item, int position) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  const int row = w ? row_of(*w, position) : -1;
  return row < 0 ? nullptr : SM_string_copy(w->items[static_cast<std::size_t>(row)].c_str());
}

// Reports the count even when items is null. An unknown item gives 0 and a null array.
int ask_items(DLG_cb_data_s *cb_data, int item, char ***items) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (items != nullptr)
    *items = w ? copies_of(w->items) : nullptr;
  return w ? row_count(*w) : 0;
}

// Brings a row to the top when one is named; answers the row shown first.
int ask_item_to_top(DLG_cb_data_s *cb_data, int item, int position, int) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (w == nullptr)
    return 0;
  // Unlike set_position, position 0 does not scroll here. A valid position is stored unchanged
  // because it is already 1-based.
  if (position > 0 && row_of(*w, position) >= 0)
    w->top_row = position;
  return w->top_row;
}

int ask_count(DLG_cb_data_s *cb_data, int item) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  return w ? row_count(*w) : 0;
}

// The position is zeroed first so it is defined even on failure. On success it holds the 1-based
// row of the first exact match.
bool is_item_in_list(DLG_cb_data_s *cb_data, int item, const char *text, int *position) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  if (position != nullptr)
    *position = 0;
  if (w == nullptr || text == nullptr)
    return false;
  const auto found = std::find(w->items.begin(), w->items.end(), text);
  if (found == w->items.end())
    return false;
  if (position != nullptr)
    *position = static_cast<int>(found - w->items.begin()) + 1;
  return true;
}

// Every row of a headless list is on the screen once it is at the top.
bool make_visible(DLG_cb_data_s *cb_data, int item, int position, int, bool) {
  return set_position(cb_data, item, position);
}

void free_items(int count, char **items) { free_copies(count, items); }

// Answers the 1-based top row, or 0 for an empty list or an unknown item.
int ask_position(DLG_cb_data_s *cb_data, int item) {
  HL_desc_widget_s *w = list_of(cb_data, item);
  return w ? w->top_row : 0;
}

} // namespace

// The ask_position entry is only filled in when KVUI_CURRENT_API() holds.
const DESC_list_table_s list_table{
    .insert_items = insert_items,
    .delete_items = delete_items,
    .delete_all = delete_all,
    .select = select,
    .select_all = select_all,
    .deselect = deselect,
    .deselect_all = deselect_all,
    .set_item = set_item,
    .set_position = set_position,
    .replace_position = replace_position,
    .query = query,
    .free_query = free_query,
    .free_iti_query = free_query,
    .ask_item = ask_item,
    .ask_items = ask_items,
    .ask_item_to_top = ask_item_to_top,
    .ask_count = ask_count,
    .is_item_in_list = is_item_in_list,
    .make_visible = make_visible,
    .free_items = free_items,
#if KVUI_CURRENT_API()
    .ask_position = ask_position,
#endif
};

} // namespace hl::desc
