// The tool tree list on a dialog's tree control as the customization
// dialogs use it: nodes numbered by the caller, its events turned into the
// node callback, and what the engine shows of a node set through its tree.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/easytl/easytl_internal.h"
#include "kvui/navigators/kvtl_internal.h"
#include <kvui/mt_tree.h>
#include <kvui/tooltl.h>

// Wraps a tool tree-list application on a dialog's tree control behind a handle, TOOLTL_app_s,
// through which callers address nodes by integer numbers. Handles are owned by the session state
// map, keyed by their own address. The calls that act on a handle find it through live(), which
// also requires the application object to be alive, so calls on a destroyed or reset handle do
// nothing and return defaults. Node work goes through the tool application's ops table, or
// straight to the tree's item ops when an item is needed. Application events reach the caller's
// callback through on_event only for selection and check changes, and only while the handle is not
// quiet; quiet_s keeps the wrapper's own inserts, removals and selections from reaching it.
struct TOOLTL_app_s {
  // The tool application made by Create; a failed Create leaves it 0 and the handle is dropped.
  TL_object_t app = 0;
  const TOOLTL_app_ops_s *ops = nullptr; // the class's, asked when made
  // A null callback makes on_event drop every event.
  TOOLTL_node_cb_t cb = nullptr;
  void *client_data = nullptr;
  // The highest number inserted since creation or the last removal. TOOLTL_append_node numbers
  // from it, and TOOLTL_ask_node_count reports it.
  int last_node = TOOLTL_ROOT;
  int columns = 0; // columns the caller added; the first takes over the list's own
  int quiet = 0;   // while above 0 the list's own changes call no callback
};

namespace {

// Message for ERROR_check when the dialog item has no tree control.
constexpr const char *NO_TREE = "tree != NULL";
constexpr const char *NO_SCHEMA = "The tool tree-list schema is not registered";
// Width of the single column a checklist is created with.
constexpr int CHECKLIST_COLUMN_WIDTH = 200;

struct state_s {
  // Keyed by the handle's own address so a caller's pointer finds its owner; erasing an entry
  // destroys the handle.
  std::unordered_map<const TOOLTL_app_s *, std::unique_ptr<TOOLTL_app_s>> apps;
};
state_s s;
// A reset destroys every handle, and later calls with an old handle find nothing.
const kvui::session_registration reg{"tool tree-list operations", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// The flat application, when it is alive and its list too.
TOOLTL_app_s *live(const void *app) {
  const auto found = s.apps.find(static_cast<const TOOLTL_app_s *>(app));
  return found != s.apps.end() && easytl::is_live(found->second->app) ? found->second.get() : nullptr;
}


// Counts up for its scope so nested quiet sections stack. The destructor first checks that the
// handle is still in the map, because the handle's memory goes with its map entry.
struct quiet_s {
  TOOLTL_app_s *app;
  explicit quiet_s(TOOLTL_app_s *a) : app(a) { ++app->quiet; }
  ~quiet_s() {
    if (s.apps.count(app) != 0)
      --app->quiet;
  }
};

// `data` is the handle given to Create. Any code other than selection and check changes is
// ignored.
void on_event(TL_object_t, int tag, int code, void *data) {
  TOOLTL_app_s *app = live(data);
  if (app == nullptr || app->quiet > 0 || app->cb == nullptr)
    return;
  if (code == TOOLTL_EVENT_SELECTED || code == TOOLTL_EVENT_DESELECTED || code == TOOLTL_EVENT_CHECKED ||
      code == TOOLTL_EVENT_UNCHECKED)
    app->cb(app, tag, code, app->client_data);
}

// Calls fn(table, app) for a live application.
template <typename Fn> void with(TOOLTL_app_s *app, Fn fn) {
  if (TOOLTL_app_s *a = live(app))
    fn(*a->ops, *a);
}

// Calls fn(tree, item) for a node that has an item.
template <typename Fn> void with_item(TOOLTL_app_s *app, int node, Fn fn) {
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    TL_tree_list_s *tree = table.AskTree(a.app);
    const TL_item_t item = table.ItemOfObject(a.app, node);
    if (tree != nullptr && item != TL_NULL_ITEM)
      fn(tree, item);
  });
}

} // namespace

// Installs methods only when registration succeeds. The class is looked up either way and may be
// absent.
OM_class_s *TOOLTL_init_schema() {
  Arborschema_initialize();
  if (TOOLTL_register_schema() != 0)
    TOOLTL__install_methods();
  return OM_lookup_class(TOOLTL_APP_CLASS);
}

TOOLTL_app_s *TOOLTL_create_app(DLG_cb_data_s *dialog, int item, const char *identifier, const char *title,
                                TOOLTL_node_cb_t cb, void *client_data) {
  // The schema must be registered first, as TOOLTL_init_schema does.
  if (OM_lookup_class(TOOLTL_NODE_CLASS) == nullptr) {
    ERROR_internal(NO_SCHEMA);
    return nullptr;
  }
  TL_tree_list_s *tree = MT_ask_tree_control(dialog, item);
  const TOOLTL_app_ops_s *table = TOOLTL_ask_app_ops();
  // The tree is tested again after ERROR_check, so a failed check never goes on with a null tree.
  if (!ERROR_check(tree != nullptr, NO_TREE) || tree == nullptr || table == nullptr)
    return nullptr;
  auto app = std::make_unique<TOOLTL_app_s>();
  app->cb = cb;
  app->client_data = client_data;
  app->ops = table;
  EASYTL_options_s options{};
  // Events are always routed to on_event; the identifier is passed only when one is given.
  options.flags[0] = EASYTL_OPTION_EVENT | (identifier != nullptr ? EASYTL_OPTION_IDENTIFIER : 0);
  options.event = on_event;
  options.identifier = identifier;
  // The handle is the data Create receives, and on_event later finds the handle by it.
  app->app = table->Create(tree, title != nullptr ? title : "", false, nullptr, &options, app.get());
  // On failure the handle has not entered the map yet, so unique_ptr frees it here.
  if (app->app == 0)
    return nullptr;
  TOOLTL_app_s *made = app.get();
  s.apps.emplace(made, std::move(app));
  return made;
}

// The title doubles as identifier and column title. Its column takes over the list's first column
// at width 200. If creation fails, the add does nothing and null is returned.
TOOLTL_app_s *TOOLTL_create_app_checklist(DLG_cb_data_s *dialog, int item, const char *column_title,
                                          TOOLTL_node_cb_t cb, void *client_data) {
  TOOLTL_app_s *app = TOOLTL_create_app(dialog, item, column_title, column_title, cb, client_data);
  TOOLTL_add_column(app, column_title, CHECKLIST_COLUMN_WIDTH);
  return app;
}

// An unknown handle is ignored. Erasing the entry at the end frees the handle, so the pointer must
// not be used afterwards.
void TOOLTL_destroy_app(TOOLTL_app_s *app) {
  const auto found = s.apps.find(app);
  if (found == s.apps.end())
    return;
  // The application leaves its tree as it does when the tree goes.
  const TL_object_t list = found->second->app;
  if (easytl::is_live(list))
    found->second->ops->base.engine.OnNotify(list, TL_NOTIFY_TREE_GONE, 0);
  s.apps.erase(app);
}

// Returns 0 when the handle is not live.
TL_object_t TOOLTL_ask_app(const TOOLTL_app_s *app) {
  const TOOLTL_app_s *a = live(app);
  return a != nullptr ? a->app : 0;
}

// Returns the new column's index, or -1 for a handle that is not live. The first call retitles
// column 0 and returns 0; the second adds a column and returns 1.
int TOOLTL_add_column(TOOLTL_app_s *app, const char *title, int width) {
  int column = -1;
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    if (a.columns == 0) {
      // The list's own first column, titled with its name, becomes this one.
      TL_tree_list_s *tree = table.AskTree(a.app);
      const TL_column_info_s info{TL_COLUMN_TITLE | TL_COLUMN_WIDTH, title, width, false, false};
      tree->ops->set_column_info(tree, 0, &info);
    } else {
      table.AddColumnWithWidth(a.app, title, width);
    }
    column = a.columns++;
  });
  return column;
}

void TOOLTL_set_column_width(TOOLTL_app_s *app, int column, int width) {
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) { table.SetColumnWidth(a.app, column, width); });
}

// Refuses numbers at or below TOOLTL_ROOT, a number already present, and a parent, other than the
// root, that is not present. Quiet keeps the insert from reaching the callback.
bool TOOLTL_insert_node(TOOLTL_app_s *app, int parent, int node, const char *text) {
  bool done = false;
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    if (node <= TOOLTL_ROOT || table.ItemOfObject(a.app, node) != TL_NULL_ITEM ||
        (parent != TOOLTL_ROOT && table.ItemOfObject(a.app, parent) == TL_NULL_ITEM))
      return;
    quiet_s quiet(&a);
    done = table.AddNode(a.app, parent, node, text != nullptr ? text : "", 0) != TL_NULL_ITEM;
    // last_node only grows: inserting 10 and then 5 leaves it at 10.
    if (done)
      a.last_node = std::max(a.last_node, node);
  });
  return done;
}

// After nodes 3 and 7, the next append is 8. Returns TOOLTL_ROOT when the handle is not live or
// the insert fails.
int TOOLTL_append_node(TOOLTL_app_s *app, int parent, const char *text) {
  TOOLTL_app_s *a = live(app);
  if (a == nullptr)
    return TOOLTL_ROOT;
  const int node = a->last_node + 1;
  return TOOLTL_insert_node(a, parent, node, text) ? node : TOOLTL_ROOT;
}

// This is the highest number inserted, not how many nodes exist: a list holding only node 7 gives
// 7.
int TOOLTL_ask_node_count(const TOOLTL_app_s *app) {
  const TOOLTL_app_s *a = live(app);
  return a == nullptr ? 0 : a->last_node;
}

void TOOLTL_remove_all_nodes(TOOLTL_app_s *app) {
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    quiet_s quiet(&a);
    table.DeleteAllNodes(a.app);
    // Numbering restarts, so the next append gives TOOLTL_ROOT + 1.
    a.last_node = TOOLTL_ROOT;
  });
}

void TOOLTL_set_cell_text(TOOLTL_app_s *app, int node, int column, const char *text) {
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    table.SetCellText(a.app, node, column, text != nullptr ? text : "");
  });
}

void TOOLTL_set_node_text(TOOLTL_app_s *app, int node, const char *text) {
  with(app, [&](const TOOLTL_app_ops_s &, TOOLTL_app_s &a) {
    // Going through the node's SetName updates both the node's name attribute and its item's
    // column 0.
    const TL_object_t n = easytl::node_of(a.app, node);
    if (const auto *node_ops = static_cast<const EASYTL_node_ops_s *>(OM_ask_object_table(n)))
      node_ops->SetName(n, text != nullptr ? text : "");
  });
}

void TOOLTL_set_node_icon(TOOLTL_app_s *app, int node, const char *bitmap) {
  with_item(app, node, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->set_icon(tree, item, bitmap); });
}

// Nothing happens for a null array or a count of 0 or less.
void TOOLTL_set_state_icons(TOOLTL_app_s *app, const char *const *bitmaps, int count) {
  if (bitmaps == nullptr || count <= 0)
    return;
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    // The first bitmap is state 1's: state 0 keeps its icon.
    const char *names[EASYTL_CHECK_STATES] = {};
    // For example, two bitmaps a and b give three states {current state-0 icon, a, b}, as long as
    // EASYTL_CHECK_STATES allows; extra bitmaps are dropped.
    const int states = std::min(count + 1, EASYTL_CHECK_STATES);
    names[0] = table.AskCheckmarkIcon(a.app, 0);
    for (int state = 1; state < states; ++state)
      names[state] = bitmaps[state - 1];
    table.SetCheckmarkIcons(a.app, states, names);
  });
}

void TOOLTL_set_check_state(TOOLTL_app_s *app, int node, int state) {
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) { table.SetCheckState(a.app, node, state); });
}

int TOOLTL_ask_check_state(TOOLTL_app_s *app, int node) {
  int state = 0;
  with_item(app, node, [&](TL_tree_list_s *tree, TL_item_t item) {
    // The check state sits in the masked bits, shifted down to a plain number. An unknown node
    // gives 0.
    state = static_cast<int>(tree->ops->get_state(tree, item, TL_STATE_CHECK_MASK) >> TL_STATE_CHECK_SHIFT);
  });
  return state;
}

void TOOLTL_set_node_text_colour(TOOLTL_app_s *app, int node, const char *colour) {
  with_item(app, node, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->set_text_colour(tree, item, colour); });
}

void TOOLTL_select_node(TOOLTL_app_s *app, int node) {
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    // Quiet keeps a selection made by the caller from calling the caller back.
    quiet_s quiet(&a);
    if (node == TOOLTL_ROOT) {
      // TOOLTL_ROOT clears the selection by selecting no item.
      if (TL_tree_list_s *tree = table.AskTree(a.app))
        tree->ops->select(tree, TL_NULL_ITEM, false);
      return;
    }
    table.SelectItem(a.app, node, true);
  });
}

int TOOLTL_ask_selected_node(TOOLTL_app_s *app) {
  int node = TOOLTL_ROOT;
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) {
    int count = 0;
    int *tags = nullptr;
    table.AskSelectedObjects(a.app, &count, &tags);
    // Only the first selected tag is returned, and TOOLTL_ROOT when none is selected. The tag
    // array is freed in both cases.
    if (count > 0)
      node = tags[0];
    SM_free(tags);
  });
  return node;
}

void TOOLTL_collapse_node(TOOLTL_app_s *app, int node) {
  // Expand with 0 collapses the node.
  with(app, [&](const TOOLTL_app_ops_s &table, TOOLTL_app_s &a) { table.Expand(a.app, node, 0); });
}
