// Stands in for the simple tree-list application until it is built: a list
// object keeps its columns, rows, cells and selection, and calls its
// callbacks when its engine reports a row's activation or an event.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <kvui/easytl.h>

#include "kvui/base/session_state.h"

struct EASYTL_list_s {
  TL_tree_list_s *tree = nullptr;
  EASYTL_activate_fn_t activate = nullptr;
  EASYTL_activate_fn_t select = nullptr;
  EASYTL_event_fn_t event = nullptr;
  void *client_data = nullptr;
  struct column_s {
    std::string title;
    int width = 0;
    EASYTL_column_format_s format{};
  };
  struct row_s {
    int id = 0;
    int parent = EASYTL_NO_PARENT;
    std::string icon;
    std::vector<std::string> cells;
    bool selected = false;
  };
  std::vector<column_s> columns;
  std::vector<row_s> rows;
  std::map<int, std::size_t> position_of; // row identifier -> index in rows
  int scrolled_to = 0;
  bool focus = false;
  EASYTL_notify_s last_notify{};
};

namespace {

struct state_s {
  bool schema_registered = false;
  std::map<const EASYTL_list_s *, std::unique_ptr<EASYTL_list_s>> lists;
};
state_s s;
const kvui::session_registration reg{"simple tree-list application", [] { s = state_s{}; }};

EASYTL_list_s::row_s *find_row(EASYTL_list_s *list, int row) {
  if (list == nullptr)
    return nullptr;
  auto found = list->position_of.find(row);
  return found == list->position_of.end() ? nullptr : &list->rows[found->second];
}

} // namespace

void EASYTL_init_schema(int) { s.schema_registered = true; }

EASYTL_list_s *EASYTL_create_list(TL_tree_list_s *tree, const char *first_title,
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
  list->columns.push_back({first_title != nullptr ? first_title : "", 0, {}});
  EASYTL_list_s *made = list.get();
  s.lists[made] = std::move(list);
  return made;
}

void EASYTL_delete_list(EASYTL_list_s *list) { s.lists.erase(list); }

int EASYTL_add_column(EASYTL_list_s *list, const char *title, int width) {
  if (list == nullptr)
    return -1;
  list->columns.push_back({title != nullptr ? title : "", width, {}});
  for (auto &row : list->rows)
    row.cells.resize(list->columns.size());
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
  list->rows.clear();
  list->position_of.clear();
  list->scrolled_to = 0;
}

void EASYTL_add_row(EASYTL_list_s *list, int parent, int row, const char *text,
                    const char *icon) {
  if (list == nullptr || list->position_of.count(row) != 0)
    return;
  EASYTL_list_s::row_s added;
  added.id = row;
  added.parent = parent;
  added.icon = icon != nullptr ? icon : "";
  added.cells.resize(list->columns.size());
  added.cells[0] = text != nullptr ? text : "";
  list->position_of[row] = list->rows.size();
  list->rows.push_back(std::move(added));
}

void EASYTL_set_cell_text(EASYTL_list_s *list, int row, int column, const char *text) {
  EASYTL_list_s::row_s *found = find_row(list, row);
  if (found == nullptr || column < 0 || column >= static_cast<int>(found->cells.size()))
    return;
  found->cells[static_cast<std::size_t>(column)] = text != nullptr ? text : "";
}

void EASYTL_set_row_selected(EASYTL_list_s *list, int row, bool selected) {
  if (EASYTL_list_s::row_s *found = find_row(list, row))
    found->selected = selected;
}

int EASYTL_ask_row_position(const EASYTL_list_s *list, int row) {
  if (list == nullptr)
    return -1;
  auto found = list->position_of.find(row);
  return found == list->position_of.end() ? -1 : static_cast<int>(found->second);
}

void EASYTL_scroll_to(EASYTL_list_s *list, int position) {
  if (list != nullptr && position >= 0)
    list->scrolled_to = position;
}

void EASYTL_set_focus(EASYTL_list_s *list) {
  if (list != nullptr)
    list->focus = true;
}

void EASYTL_notify(EASYTL_list_s *list, const EASYTL_notify_s *notify) {
  if (list != nullptr && notify != nullptr)
    list->last_notify = *notify;
}
