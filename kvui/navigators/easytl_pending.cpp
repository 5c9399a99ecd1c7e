// Stands in for the simple tree-list application until it is built: a list
// object keeps its columns, rows, cells and selection, shows them through
// the windowing layer's tree lists ("KVArborList"), and calls its callbacks
// when the user selects or chooses a row.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <kvui/easytl.h>
#include <kvui/kvtl_schemas.h>

#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/arborlist_tables.h"

// Keeps a simple tree list as a plain record, EASYTL_list_s, holding its columns, rows, cells,
// selection and a few view values, and mirrors each change to a native tree made through the
// windowing layer's ARBOR list table. Lists are owned by the session state map keyed by their
// address. The native tree's events come back through on_node with the list as data, and live()
// drops those for a deleted list. Rows are addressed by the caller's identifier, mapped to their
// index by position_of, which add_row and remove_all_rows keep in step with rows. Changes reach
// the native tree through tell_native, which skips a list that has no native tree; the scroll
// position, focus and last notification are only recorded.
struct EASYTL_list_s {
  TL_tree_list_s *tree = nullptr;
  void *native = nullptr; // the windowing layer's tree
  // Called when the native tree reports a row activated.
  EASYTL_activate_fn_t activate = nullptr;
  EASYTL_activate_fn_t select = nullptr;
  // Called with EASYTL_EVENT_CLICK when the native tree reports a row selected.
  EASYTL_event_fn_t event = nullptr;
  void *client_data = nullptr;
  struct column_s {
    std::string title;
    int width = 0;
    // Kept on the record only; nothing here sends it to the native tree.
    EASYTL_column_format_s format{};
  };
  struct row_s {
    int id = 0;
    // Stored as given; EASYTL_add_row does not check that the parent exists.
    int parent = EASYTL_NO_PARENT;
    std::string icon;
    // Has one cell per column: EASYTL_add_column grows every row, and a new row is sized to the
    // current column count.
    std::vector<std::string> cells;
    // Set by EASYTL_set_row_selected; a native selection leaves only the clicked row set.
    bool selected = false;
  };
  std::vector<column_s> columns;
  std::vector<row_s> rows;
  // Rows are removed only all at once, so every index stored here stays valid.
  std::map<int, std::size_t> position_of; // row identifier -> index in rows
  int scrolled_to = 0;
  bool focus = false;
  EASYTL_notify_s last_notify{};
};

namespace {

struct state_s {
  // Whether the last EASYTL_init_schema registration returned non-zero.
  bool schema_registered = false;
  std::map<const EASYTL_list_s *, std::unique_ptr<EASYTL_list_s>> lists;
  ARBOR_list_table_s *table = nullptr;
};
state_s s;
// A reset drops every list record.
const kvui::session_registration reg{"simple tree-list application", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

ARBOR_list_table_s *table() { return kvui::window_table(s.table, ARBOR_LIST_TABLE); }

// A null list or one without a native tree makes this a no-op.
template <typename Fn, typename... Args> void tell_native(EASYTL_list_s *list, Fn slot, Args... args) {
  if (list != nullptr && list->native != nullptr)
    kvui::call_slot_void(table(), slot, list->native, args...);
}

// Returns the list only while it is in the map, so callbacks that arrive for a deleted list are
// ignored.
EASYTL_list_s *live(void *data) {
  auto found = s.lists.find(static_cast<const EASYTL_list_s *>(data));
  return found == s.lists.end() ? nullptr : found->second.get();
}

// The user acted on a row of the shown tree.
void on_node(void *, int row, int event, void *data) {
  EASYTL_list_s *list = live(data);
  if (list == nullptr)
    return;
  switch (event) {
  case ARBOR_EVENT_SELECTED:
    // A native selection makes the clicked row the only selected one in the record, matching the
    // native tree's single selection.
    for (auto &r : list->rows)
      r.selected = r.id == row;
    if (list->event != nullptr)
      list->event(list, row, EASYTL_EVENT_CLICK, list->client_data);
    return;
  case ARBOR_EVENT_ACTIVATED:
    if (list->activate != nullptr)
      list->activate(list, row, list->client_data);
    return;
  default: return;
  }
}

EASYTL_list_s::row_s *find_row(EASYTL_list_s *list, int row) {
  if (list == nullptr)
    return nullptr;
  auto found = list->position_of.find(row);
  return found == list->position_of.end() ? nullptr : &list->rows[found->second];
}

} // namespace

// The int argument is not used.
void EASYTL_init_schema(int) {
  Arborschema_initialize();
  s.schema_registered = EASYTL_register_schema() != 0;
}

EASYTL_list_s *EASYTL_create_list(TL_tree_list_s *tree, const char *identifier,
                                  const char *first_title,
                                  EASYTL_activate_fn_t activate, EASYTL_activate_fn_t select,
                                  EASYTL_event_fn_t event, void *client_data) {
  if (tree == nullptr)
    return nullptr;
  auto list = std::make_unique<EASYTL_list_s>();
  list->tree = tree;
  list->activate = activate;
  list->select = select;
  list->event = event;
  list->client_data = client_data;
  // Column 0 takes the first title, empty for null, at width 0.
  list->columns.push_back({first_title != nullptr ? first_title : "", 0, {}});
  EASYTL_list_s *made = list.get();
  // The list enters the map before the native tree is made, so on_node can find it through live()
  // from the start.
  s.lists[made] = std::move(list);
  made->native = kvui::call_slot(table(), &ARBOR_list_table_s::create, static_cast<void *>(nullptr),
                                 static_cast<void *>(tree), identifier, first_title, &on_node,
                                 static_cast<void *>(made));
  // The first column is also added to the native tree, at width 0.
  tell_native(made, &ARBOR_list_table_s::add_column, first_title, 0);
  return made;
}

void EASYTL_delete_list(EASYTL_list_s *list) {
  auto found = s.lists.find(list);
  if (found == s.lists.end())
    return;
  // The native tree is destroyed before its record is erased.
  tell_native(list, &ARBOR_list_table_s::destroy);
  s.lists.erase(found);
}

int EASYTL_add_column(EASYTL_list_s *list, const char *title, int width) {
  if (list == nullptr)
    return -1;
  // For example, the first column added after creation gets index 1, since column 0 holds the
  // first title.
  list->columns.push_back({title != nullptr ? title : "", width, {}});
  for (auto &row : list->rows)
    row.cells.resize(list->columns.size());
  tell_native(list, &ARBOR_list_table_s::add_column, title, width);
  return static_cast<int>(list->columns.size()) - 1;
}

void EASYTL_set_column_format(EASYTL_list_s *list, int column,
                              const EASYTL_column_format_s *format) {
  if (list == nullptr || format == nullptr || column < 0 ||
      column >= static_cast<int>(list->columns.size()))
    return;
  list->columns[static_cast<std::size_t>(column)].format = *format;
}

void EASYTL_remove_all_rows(EASYTL_list_s *list) {
  if (list == nullptr)
    return;
  // The scroll position is reset along with the rows.
  list->rows.clear();
  list->position_of.clear();
  list->scrolled_to = 0;
  tell_native(list, &ARBOR_list_table_s::remove_all_nodes);
}

void EASYTL_add_row(EASYTL_list_s *list, int parent, int row, const char *text,
                    const char *icon) {
  // A row identifier already in use is ignored.
  if (list == nullptr || list->position_of.count(row) != 0)
    return;
  EASYTL_list_s::row_s added;
  added.id = row;
  added.parent = parent;
  added.icon = icon != nullptr ? icon : "";
  added.cells.resize(list->columns.size());
  added.cells[0] = text != nullptr ? text : "";
  // The index is taken before push_back, so it equals the new row's position.
  list->position_of[row] = list->rows.size();
  list->rows.push_back(std::move(added));
  tell_native(list, &ARBOR_list_table_s::insert_node, parent, row, text != nullptr ? text : "");
  // The icon goes to the native tree only when one is given; the record stores an empty name
  // otherwise.
  if (icon != nullptr)
    tell_native(list, &ARBOR_list_table_s::set_node_icon, row, icon);
}

void EASYTL_set_cell_text(EASYTL_list_s *list, int row, int column, const char *text) {
  EASYTL_list_s::row_s *found = find_row(list, row);
  // The column range comes from the row's own cells, which match the column count.
  if (found == nullptr || column < 0 || column >= static_cast<int>(found->cells.size()))
    return;
  found->cells[static_cast<std::size_t>(column)] = text != nullptr ? text : "";
  tell_native(list, &ARBOR_list_table_s::set_cell_text, row, column, text != nullptr ? text : "");
}

// Other rows keep their recorded selected flags, even though the native tree holds one selection.
void EASYTL_set_row_selected(EASYTL_list_s *list, int row, bool selected) {
  EASYTL_list_s::row_s *found = find_row(list, row);
  if (found == nullptr)
    return;
  found->selected = selected;
  // The shown tree selects one row at a time.
  if (selected)
    tell_native(list, &ARBOR_list_table_s::select_node, row);
  else if (list->native != nullptr &&
           kvui::call_slot(table(), &ARBOR_list_table_s::ask_selected_node, 0, list->native) == row)
    tell_native(list, &ARBOR_list_table_s::select_node, EASYTL_NO_PARENT);
}

// Returns the row's index in insertion order, or -1: after adding rows 42 and then 7, row 7 is at
// 1.
int EASYTL_ask_row_position(const EASYTL_list_s *list, int row) {
  if (list == nullptr)
    return -1;
  auto found = list->position_of.find(row);
  return found == list->position_of.end() ? -1 : static_cast<int>(found->second);
}

void EASYTL_scroll_to(EASYTL_list_s *list, int position) {
  // A negative position is ignored; the value is only recorded.
  if (list != nullptr && position >= 0)
    list->scrolled_to = position;
}

void EASYTL_set_focus(EASYTL_list_s *list) {
  // Only sets the flag; nothing here clears it.
  if (list != nullptr)
    list->focus = true;
}

void EASYTL_notify(EASYTL_list_s *list, const EASYTL_notify_s *notify) {
  // Keeps a copy of the latest notification and does nothing else with it.
  if (list != nullptr && notify != nullptr)
    list->last_notify = *notify;
}
