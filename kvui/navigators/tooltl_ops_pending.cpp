// Stands in for the tool tree-list engine until it is built: the
// application on a dialog's tree control and the operations the
// customization dialogs call on it, carried out by the windowing layer's
// tree lists ("KVArborList").
#include <memory>
#include <unordered_map>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/arborlist_tables.h"
#include <kvui/mt_tree.h>
#include <kvui/kvtl_schemas.h>
#include <kvui/tooltl.h>

// One application per dialog tree control. native is the windowing layer's tree list, cb and
// client_data are handed back on each node event, and last_node is the highest node number
// inserted, from which append numbers the next node.
struct TOOLTL_app_s {
  void *native = nullptr;
  TOOLTL_node_cb_t cb = nullptr;
  void *client_data = nullptr;
  int last_node = TOOLTL_ROOT;
};

namespace {

constexpr const char *NO_TREE = "tree != NULL";
constexpr const char *NO_SCHEMA = "The tool tree-list schema is not registered";
// Width given to the single column that the checklist variant adds.
constexpr int CHECKLIST_COLUMN_WIDTH = 200;

// The map's keys are the raw pointers callers hold, so a pointer it never held, or one already
// destroyed, is simply not found.
struct state_s {
  ARBOR_list_table_s *table = nullptr;
  std::unordered_map<const TOOLTL_app_s *, std::unique_ptr<TOOLTL_app_s>> apps;
};
state_s s;
// Registers the state with the session, so a session reset starts again from an empty table
// pointer and an empty map.
const kvui::session_registration reg{"tool tree-list operations", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Every native call goes through this tree-list slot table.
ARBOR_list_table_s *table() { return kvui::window_table(s.table, ARBOR_LIST_TABLE); }

// The application, when it is alive and has its native tree.
TOOLTL_app_s *live(const TOOLTL_app_s *app) {
  // Looks the application up by pointer value and also requires a native tree. An application that
  // is unknown, destroyed or has no native tree gives null, so no caller dereferences it.
  auto found = s.apps.find(app);
  return found == s.apps.end() || found->second->native == nullptr ? nullptr
                                                                    : found->second.get();
}

// Native event trampoline. The data registered at creation is the application pointer, checked
// again through live(), so an event that arrives after destroy or reset is dropped. The node and
// event are passed on unchanged with the caller's data.
void on_node(void *, int node, int event, void *data) {
  TOOLTL_app_s *app = live(static_cast<TOOLTL_app_s *>(data));
  if (app != nullptr && app->cb != nullptr)
    app->cb(app, node, event, app->client_data);
}

// Calls a void slot on the native tree with the given arguments, and does nothing when the
// application is not live.
template <typename Fn, typename... Args> void native_void(TOOLTL_app_s *app, Fn slot, Args... args) {
  if (TOOLTL_app_s *a = live(app))
    kvui::call_slot_void(table(), slot, a->native, args...);
}

} // namespace

// Initialises the arbor schema first, then registers the tool tree-list schema on top of it, and
// returns the application class as looked up.
OM_class_s *TOOLTL_init_schema() {
  Arborschema_initialize();
  TOOLTL_register_schema();
  return OM_lookup_class(TOOLTL_APP_CLASS);
}

TOOLTL_app_s *TOOLTL_create_app(DLG_cb_data_s *dialog, int item, const char *identifier,
                                const char *title, TOOLTL_node_cb_t cb, void *client_data) {
  // Refuses to build when the node class is not registered, and reports an internal error.
  if (OM_lookup_class(TOOLTL_NODE_CLASS) == nullptr) {
    ERROR_internal(NO_SCHEMA);
    return nullptr;
  }
  TL_tree_list_s *tree = MT_ask_tree_control(dialog, item);
  // ERROR_check reports the failure. The explicit null test stops a null tree from going further,
  // whatever ERROR_check returns.
  if (!ERROR_check(tree != nullptr, NO_TREE) || tree == nullptr)
    return nullptr;
  // The application is made first so that its address can be given to the native create as event
  // data. If creation fails, the unique_ptr frees it and nothing is recorded.
  auto app = std::make_unique<TOOLTL_app_s>();
  app->cb = cb;
  app->client_data = client_data;
  // The null after the slot is the result used when the call cannot be made, as -1, 0 and
  // TOOLTL_ROOT are in the calls below.
  app->native = kvui::call_slot(table(), &ARBOR_list_table_s::create, static_cast<void *>(nullptr),
                                static_cast<void *>(tree), identifier, title, &on_node,
                                static_cast<void *>(app.get()));
  if (app->native == nullptr)
    return nullptr;
  TOOLTL_app_s *made = app.get();
  // Only an application whose tree was created is recorded. The key is the same pointer that is
  // returned, so later calls find it.
  s.apps.emplace(made, std::move(app));
  return made;
}

TOOLTL_app_s *TOOLTL_create_app_checklist(DLG_cb_data_s *dialog, int item, const char *column_title,
                                          TOOLTL_node_cb_t cb, void *client_data) {
  // The column title serves as both identifier and title. When creation fails, app is null and
  // add_column returns -1 without acting.
  TOOLTL_app_s *app = TOOLTL_create_app(dialog, item, column_title, column_title, cb, client_data);
  TOOLTL_add_column(app, column_title, CHECKLIST_COLUMN_WIDTH);
  return app;
}

void TOOLTL_destroy_app(TOOLTL_app_s *app) {
  // An unknown pointer, including one already destroyed, is ignored, so a second destroy does
  // nothing.
  auto found = s.apps.find(app);
  if (found == s.apps.end())
    return;
  kvui::call_slot_void(table(), &ARBOR_list_table_s::destroy, found->second->native);
  // Erasing the entry frees the application. live() no longer finds the pointer afterwards.
  s.apps.erase(found);
}

int TOOLTL_add_column(TOOLTL_app_s *app, const char *title, int width) {
  TOOLTL_app_s *a = live(app);
  // Gives -1 when the application is not live.
  return a == nullptr ? -1
                      : kvui::call_slot(table(), &ARBOR_list_table_s::add_column, -1, a->native,
                                        title, width);
}

void TOOLTL_set_column_width(TOOLTL_app_s *app, int column, int width) {
  native_void(app, &ARBOR_list_table_s::set_column_width, column, width);
}

bool TOOLTL_insert_node(TOOLTL_app_s *app, int parent, int node, const char *text) {
  TOOLTL_app_s *a = live(app);
  if (a == nullptr ||
      !kvui::call_slot(table(), &ARBOR_list_table_s::insert_node, false, a->native, parent, node,
                       text))
    return false;
  // last_node keeps the largest number inserted, not a count. Inserting 7 and then 3 leaves it at
  // 7, so the next append gets 8.
  a->last_node = std::max(a->last_node, node);
  return true;
}

int TOOLTL_append_node(TOOLTL_app_s *app, int parent, const char *text) {
  TOOLTL_app_s *a = live(app);
  if (a == nullptr)
    return TOOLTL_ROOT;
  // Append numbers the node one past the largest so far: after nodes 1 to 4 it uses 5. TOOLTL_ROOT
  // is returned when the insert fails.
  const int node = a->last_node + 1;
  return TOOLTL_insert_node(a, parent, node, text) ? node : TOOLTL_ROOT;
}

int TOOLTL_ask_node_count(const TOOLTL_app_s *app) {
  const TOOLTL_app_s *a = live(app);
  // Reports the largest node number inserted since creation or the last remove_all, and
  // TOOLTL_ROOT when there is none. It does not count the nodes present.
  return a == nullptr ? 0 : a->last_node;
}

void TOOLTL_remove_all_nodes(TOOLTL_app_s *app) {
  // After the native tree is cleared, the numbering restarts from TOOLTL_ROOT, so the next append
  // gets TOOLTL_ROOT + 1.
  native_void(app, &ARBOR_list_table_s::remove_all_nodes);
  if (TOOLTL_app_s *a = live(app))
    a->last_node = TOOLTL_ROOT;
}

void TOOLTL_set_cell_text(TOOLTL_app_s *app, int node, int column, const char *text) {
  native_void(app, &ARBOR_list_table_s::set_cell_text, node, column, text);
}

void TOOLTL_set_node_text(TOOLTL_app_s *app, int node, const char *text) {
  // A node's text is its column 0 cell.
  TOOLTL_set_cell_text(app, node, 0, text);
}

void TOOLTL_set_node_icon(TOOLTL_app_s *app, int node, const char *bitmap) {
  native_void(app, &ARBOR_list_table_s::set_node_icon, node, bitmap);
}

void TOOLTL_set_state_icons(TOOLTL_app_s *app, const char *const *bitmaps, int count) {
  native_void(app, &ARBOR_list_table_s::set_state_icons, bitmaps, count);
}

void TOOLTL_set_check_state(TOOLTL_app_s *app, int node, int state) {
  native_void(app, &ARBOR_list_table_s::set_check_state, node, state);
}

int TOOLTL_ask_check_state(TOOLTL_app_s *app, int node) {
  TOOLTL_app_s *a = live(app);
  // Gives 0 when the application is not live.
  return a == nullptr ? 0
                      : kvui::call_slot(table(), &ARBOR_list_table_s::ask_check_state, 0,
                                        a->native, node);
}

void TOOLTL_set_node_text_colour(TOOLTL_app_s *app, int node, const char *colour) {
  native_void(app, &ARBOR_list_table_s::set_text_colour, node, colour);
}

void TOOLTL_select_node(TOOLTL_app_s *app, int node) {
  native_void(app, &ARBOR_list_table_s::select_node, node);
}

int TOOLTL_ask_selected_node(TOOLTL_app_s *app) {
  TOOLTL_app_s *a = live(app);
  // TOOLTL_ROOT is the answer both when nothing is selected and when the application is not live.
  return a == nullptr ? TOOLTL_ROOT
                      : kvui::call_slot(table(), &ARBOR_list_table_s::ask_selected_node,
                                        TOOLTL_ROOT, a->native);
}

void TOOLTL_collapse_node(TOOLTL_app_s *app, int node) {
  native_void(app, &ARBOR_list_table_s::collapse_node, node, true);
}
