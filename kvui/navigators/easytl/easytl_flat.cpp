// The flat list: a listbox easy tree list whose rows are named by the
// caller's identifiers, its events turned into the list's callbacks.
#include <map>
#include <memory>
#include <unordered_map>

#include "kvui/base/session_state.h"
#include "kvui/navigators/easytl/easytl_internal.h"
#include "kvui/navigators/kvtl_internal.h"

// The record behind each flat-list handle. The record is owned by s.lists, keyed by its own
// address, so every entry point first checks a handle with live.
struct EASYTL_list_s {
  TL_object_t app = 0;
  const EASYTL_app_ops_s *ops = nullptr; // the class's, asked when made
  EASYTL_activate_fn_t activate = nullptr;
  EASYTL_activate_fn_t select = nullptr;
  EASYTL_event_fn_t event = nullptr;
  void *client_data = nullptr;
  int columns = 1;
  // A row's place is the number of rows already recorded when it was added. For example, adding
  // rows 7 and then 3 gives 7 -> 0 and 3 -> 1.
  std::unordered_map<int, int> position_of; // row identifier -> its place from 0
  int scrolled_to = 0;
  bool focus = false;
  EASYTL_notify_s last_notify{};
  int quiet = 0; // while above 0 the list's own changes call no callback
};

namespace {

// The session reset replaces this state, which destroys every list record it still owns.
struct state_s {
  std::map<const EASYTL_list_s *, std::unique_ptr<EASYTL_list_s>> lists;
};
state_s s;
const kvui::session_registration reg{"easy tree-list flat lists", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Gives back the owned record for a handle, or null if that handle was never made or has been
// deleted. Callers therefore ignore stale handles.
EASYTL_list_s *live(const void *list) {
  const auto found = s.lists.find(static_cast<const EASYTL_list_s *>(list));
  return found != s.lists.end() ? found->second.get() : nullptr;
}

// The class's operations, registering the schema when they are missing.

struct quiet_s {
  // Raises quiet for the guard's lifetime so that the list's own calls into the application fire
  // no callbacks. The destructor lowers quiet only if the list is still registered, because the
  // wrapped call may have deleted it.
  EASYTL_list_s *list;
  explicit quiet_s(EASYTL_list_s *l) : list(l) { ++list->quiet; }
  ~quiet_s() {
    if (live(list) != nullptr)
      --list->quiet;
  }
};

// Receives the application's events. The data is looked up as a list handle, and the event is
// dropped when that list is gone or quiet.
void on_event(TL_object_t, int tag, int code, void *data) {
  EASYTL_list_s *list = live(data);
  if (list == nullptr || list->quiet > 0)
    return;
  switch (code) {
  case EASYTL_NODE_SELECTED:
    if (list->select != nullptr)
      list->select(list, tag, list->client_data);
    // The select callback may have deleted the list, so the list is looked up again before the
    // click event is sent.
    if (live(data) != nullptr && list->event != nullptr)
      list->event(list, tag, EASYTL_EVENT_CLICK, list->client_data);
    return;
  case EASYTL_NODE_HIGHLIGHTED:
    if (list->event != nullptr)
      list->event(list, tag, EASYTL_EVENT_SELECT, list->client_data);
    return;
  case EASYTL_NODE_DEFAULT_ACTION:
    if (list->activate != nullptr)
      list->activate(list, tag, list->client_data);
    return;
  // These notifications pass their own code through as the event code, with tag 0.
  case EASYTL_NOTIFY_305:
  case EASYTL_NOTIFY_402:
  case EASYTL_NOTIFY_403:
    if (list->event != nullptr)
      list->event(list, 0, code, list->client_data);
    return;
  default: return;
  }
}

} // namespace

// The methods are installed only when registering the schema returns nonzero.
void EASYTL_init_schema(int) {
  Arborschema_initialize();
  if (EASYTL_register_schema() != 0)
    EASYTL__install_methods();
}

// Returns null when there is no tree, no operation table, or the application cannot be created.
EASYTL_list_s *EASYTL_create_list(TL_tree_list_s *tree, const char *identifier, const char *first_title,
                                  EASYTL_activate_fn_t activate, EASYTL_activate_fn_t select, EASYTL_event_fn_t event,
                                  void *client_data) {
  const EASYTL_app_ops_s *table = tree != nullptr ? EASYTL_ask_app_ops() : nullptr;
  if (tree == nullptr || table == nullptr)
    return nullptr;
  auto list = std::make_unique<EASYTL_list_s>();
  list->activate = activate;
  list->select = select;
  list->event = event;
  list->client_data = client_data;
  list->ops = table;
  EASYTL_list_s *made = list.get();
  // The record is registered before Create, so that events fired during creation already find the
  // list through live.
  s.lists[made] = std::move(list);
  EASYTL_options_s options{};
  // The identifier option is set only when an identifier is given.
  options.flags[0] = EASYTL_OPTION_EVENT | (identifier != nullptr ? EASYTL_OPTION_IDENTIFIER : 0);
  options.event = on_event;
  options.identifier = identifier;
  // A null title becomes an empty string. The record's address goes in as the data that on_event
  // later looks up.
  made->app = table->Create(tree, first_title != nullptr ? first_title : "", true, nullptr, &options, made);
  if (made->app == 0) {
    s.lists.erase(made);
    return nullptr;
  }
  return made;
}

// Before the record is destroyed, a live application is told its tree is gone so that it detaches
// as it would on tree teardown.
void EASYTL_delete_list(EASYTL_list_s *list) {
  EASYTL_list_s *l = live(list);
  if (l == nullptr)
    return;
  // The application leaves its tree as it does when the tree goes.
  if (easytl::is_live(l->app))
    if (const EASYTL_app_ops_s *table = l->ops; table->base.engine.OnNotify != nullptr)
      table->base.engine.OnNotify(l->app, TL_NOTIFY_TREE_GONE, 0);
  s.lists.erase(l);
}

TL_object_t EASYTL_ask_list_app(const EASYTL_list_s *list) {
  const EASYTL_list_s *l = live(list);
  return l != nullptr ? l->app : 0;
}

// Returns the index of the new column. Because columns starts at 1, the first added column gets 1
// and the second gets 2. It returns -1 for a dead list or application.
int EASYTL_add_column(EASYTL_list_s *list, const char *title, int width) {
  EASYTL_list_s *l = live(list);
  const EASYTL_app_ops_s *table = l != nullptr ? l->ops : nullptr;
  if (l == nullptr || table == nullptr || !easytl::is_live(l->app))
    return -1;
  table->AddColumnWithWidth(l->app, title, width);
  return l->columns++;
}

// Only the alignment part of the format is read, and only right alignment changes anything. Other
// alignments leave the column as it is.
void EASYTL_set_column_format(EASYTL_list_s *list, int column, const EASYTL_column_format_s *format) {
  EASYTL_list_s *l = live(list);
  const EASYTL_app_ops_s *table = l != nullptr ? l->ops : nullptr;
  if (l == nullptr || table == nullptr || format == nullptr || (format->mask & EASYTL_FORMAT_ALIGNMENT) == 0)
    return;
  if (format->alignment == EASYTL_ALIGN_RIGHT)
    table->SetColumnFlagA(l->app, column);
}

// Deleting the nodes fires no callbacks. The positions and the scroll place start over from 0.
void EASYTL_remove_all_rows(EASYTL_list_s *list) {
  EASYTL_list_s *l = live(list);
  const EASYTL_app_ops_s *table = l != nullptr ? l->ops : nullptr;
  if (l == nullptr || table == nullptr)
    return;
  quiet_s quiet(l);
  table->DeleteAllNodes(l->app);
  l->position_of.clear();
  l->scrolled_to = 0;
}

// A row identifier that is already present is ignored. A position is recorded only if the node was
// actually added.
void EASYTL_add_row(EASYTL_list_s *list, int parent, int row, const char *text, const char *icon) {
  EASYTL_list_s *l = live(list);
  const EASYTL_app_ops_s *table = l != nullptr ? l->ops : nullptr;
  if (l == nullptr || table == nullptr || l->position_of.count(row) != 0)
    return;
  quiet_s quiet(l);
  const TL_item_t item = table->AddNode(l->app, parent, row, text != nullptr ? text : "", 0);
  if (item == TL_NULL_ITEM)
    return;
  const int position = static_cast<int>(l->position_of.size());
  l->position_of[row] = position;
  if (icon != nullptr)
    if (TL_tree_list_s *tree = table->AskTree(l->app))
      tree->ops->set_icon(tree, item, icon);
}

void EASYTL_set_cell_text(EASYTL_list_s *list, int row, int column, const char *text) {
  if (EASYTL_list_s *l = live(list); l != nullptr)
    l->ops->SetCellText(l->app, row, column, text != nullptr ? text : "");
}

// The selection is made quietly, so the select and click callbacks do not fire for it.
void EASYTL_set_row_selected(EASYTL_list_s *list, int row, bool selected) {
  EASYTL_list_s *l = live(list);
  const EASYTL_app_ops_s *table = l != nullptr ? l->ops : nullptr;
  if (l == nullptr || table == nullptr)
    return;
  quiet_s quiet(l);
  table->SelectItem(l->app, row, selected);
}

// Returns -1 for an unknown list or a row that was never added.
int EASYTL_ask_row_position(const EASYTL_list_s *list, int row) {
  const EASYTL_list_s *l = live(list);
  if (l == nullptr)
    return -1;
  const auto found = l->position_of.find(row);
  return found != l->position_of.end() ? found->second : -1;
}

// Only stores the position; negative positions are ignored.
void EASYTL_scroll_to(EASYTL_list_s *list, int position) {
  if (EASYTL_list_s *l = live(list); l != nullptr && position >= 0)
    l->scrolled_to = position;
}

void EASYTL_set_focus(EASYTL_list_s *list) {
  if (EASYTL_list_s *l = live(list))
    l->focus = true;
}

// Keeps a copy of the latest notification, replacing the previous one.
void EASYTL_notify(EASYTL_list_s *list, const EASYTL_notify_s *notify) {
  if (EASYTL_list_s *l = live(list); l != nullptr && notify != nullptr)
    l->last_notify = *notify;
}
