// The wizard navigator's start, its records and its application: the
// object that fills the dialog's tree from the wizard's record, follows the
// persistent selection and goes when its root item goes.
#include <cstdarg>
#include <cstring>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/nat.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/kvtl_internal.h"
#include "kvui/navigators/wiznav/wiznav_internal.h"
#include "modeldoc/model/model.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_pscm.h>

namespace wiznav {
namespace {

// The navigator's process-wide state, reset to its defaults when the session resets. The other
// wizard navigator files reach it through state().
state_s s;
const kvui::session_registration reg{"wizard navigator", [] { s = state_s{}; }};

constexpr const char *NAME_COLUMN = "Name";
constexpr int NAME_COLUMN_WIDTH = 300;
constexpr const char *SHORT_NAME = "Wizard";
constexpr const char *LONG_NAME = "Wizard Tree";

// The attribute ids of the application's class (the schema's shared id
// variables name one class's attribute when two classes share a name).
OM_id_t attribute(const char *name) { return OM_special_lookup_attribute(WIZNAV_app_c, name); }

// The tree control stored on the application at creation. It is null once on_notify has cleared it
// because the tree went.
TL_tree_list_s *tree_of(TL_object_t app) {
  return static_cast<TL_tree_list_s *>(OM_ask_pointer(app, attribute("tree")));
}

// Copies the "nodes" int array into a vector. Each element is a node object id stored as an int.
std::vector<TL_object_t> nodes_of(TL_object_t app) {
  const OM_id_t nodes = attribute("nodes");
  std::vector<TL_object_t> found;
  const int n = OM_ask_array_length(app, nodes);
  for (int i = 0; i < n; ++i)
    found.push_back(static_cast<TL_object_t>(OM_ask_int_elem(app, nodes, i)));
  return found;
}

// ---- KVTL_tree_list_application's names ----

const char *short_name(TL_object_t) { return nat110(SHORT_NAME); }
const char *long_name(TL_object_t) { return nat110(LONG_NAME); }
const char *identifier(TL_object_t) { return WIZNAV_IDENTIFIER; }

// ---- Own operations ----

void delete_macro_handler(TL_object_t, TL_object_t handler) {
  // A zero handler means none was made. Otherwise the handler is unregistered under the
  // navigator's identifier before it is deleted.
  if (handler == 0)
    return;
  KVTL__unregister_tree(handler, WIZNAV_IDENTIFIER);
  OM_delete_instance(handler);
}

// Searches only the root items and their direct children, in tree order, comparing each node's
// bound object tag. The first match wins, and deeper items are never found. A tag of 0 or a
// missing tree gives TL_NULL_ITEM.
TL_item_t find_object_item(TL_object_t app, std::uint32_t tag) {
  TL_tree_list_s *tree = tree_of(app);
  if (tree == nullptr || tag == 0)
    return TL_NULL_ITEM;
  const TL_tree_ops_s &ops = *tree->ops;
  for (TL_item_t root = ops.first_root(tree); root != TL_NULL_ITEM; root = ops.next_sibling(tree, root)) {
    if (object_of_node(ops.get_node(tree, root)) == tag)
      return root;
    for (TL_item_t c = ops.first_child(tree, root); c != TL_NULL_ITEM; c = ops.next_sibling(tree, c))
      if (object_of_node(ops.get_node(tree, c)) == tag)
        return c;
  }
  return TL_NULL_ITEM;
}

void delete_object_item(TL_object_t app, std::uint32_t tag) {
  TL_tree_list_s *tree = tree_of(app);
  const TL_item_t item = find_object_item(app, tag);
  if (tree == nullptr || item == TL_NULL_ITEM)
    return;
  // Drawing is suspended around the delete and turned back on afterwards.
  tree->ops->set_drawing(tree, false);
  tree->ops->delete_item(tree, item);
  tree->ops->set_drawing(tree, true);
}

void set_check(TL_tree_list_s *tree, TL_item_t item, bool checked) {
  // Only the check bits of the item's state change; the other bits stay as they are.
  tree->ops->set_state(tree, item, TL_check_state_bits(checked ? TL_CHECK_ON : TL_CHECK_OFF),
                       TL_STATE_CHECK_MASK);
}

// The check box is on while the object is shown, so a blanked object clears it. An object with no
// item is ignored.
void set_object_blanked(TL_object_t app, bool blanked, std::uint32_t tag) {
  TL_tree_list_s *tree = tree_of(app);
  if (const TL_item_t item = find_object_item(app, tag); tree != nullptr && item != TL_NULL_ITEM)
    set_check(tree, item, !blanked);
}

void set_object_selected(TL_object_t app, std::uint32_t tag, bool on) {
  TL_tree_list_s *tree = tree_of(app);
  // Only the selected bit is touched: on sets it and off clears it.
  if (const TL_item_t item = find_object_item(app, tag); tree != nullptr && item != TL_NULL_ITEM)
    tree->ops->set_state(tree, item, on ? TL_STATE_SELECTED : 0, TL_STATE_SELECTED);
}

void select_root_item(TL_object_t app) {
  // Selects the first root item, which is the wizard's root.
  if (TL_tree_list_s *tree = tree_of(app))
    tree->ops->select(tree, tree->ops->first_root(tree), false);
}

void delete_root_item(TL_object_t app) {
  TL_tree_list_s *tree = tree_of(app);
  if (tree == nullptr)
    return;
  if (const TL_item_t root = tree->ops->first_root(tree); root != TL_NULL_ITEM)
    tree->ops->delete_item(tree, root);
}

void add_node_link(TL_object_t app, TL_object_t node) {
  const OM_id_t nodes = attribute("nodes");
  // Appends by writing at the index equal to the current length, one past the last element.
  OM_set_int_elem(app, nodes, OM_ask_array_length(app, nodes), static_cast<int>(node));
}

void remove_node_link(TL_object_t app, TL_object_t node) {
  // Nothing is written when the node was not linked. std::erase removes every copy, so a node
  // linked twice goes entirely, and the array is then rewritten at its new length.
  std::vector<TL_object_t> kept = nodes_of(app);
  if (std::erase(kept, node) == 0)
    return;
  const OM_id_t nodes = attribute("nodes");
  OM_set_array_length(app, nodes, static_cast<int>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i)
    OM_set_int_elem(app, nodes, static_cast<int>(i), static_cast<int>(kept[i]));
}

// A tree that goes takes its navigator with it: the application forgets
// the tree (nothing may reach it any more) and deletes itself.
bool on_notify(TL_object_t app, int code, std::intptr_t value) {
  // Only the tree-gone notice is handled, and any other code returns false. This notice returns
  // true even when the tree that went belongs to another navigator.
  if (code != TL_NOTIFY_TREE_GONE)
    return false;
  if (reinterpret_cast<TL_tree_list_s *>(value) == tree_of(app)) {
    // The tree pointer is cleared before the deletion, so clean-up and any later lookup find no
    // tree.
    OM_set_pointer(app, attribute("tree"), nullptr);
    OM_delete_instance(app);
  }
  return true;
}

// ---- The selection hook ----

void selection_hook(PSCM_notify_reason_e reason, void *data) {
  // The hook acts on the current application only, and stops once that application is deleted.
  const TL_object_t app = s.current_app;
  if (app == 0 || !OM_is_live_object(app))
    return;
  const auto *object = static_cast<const SEL_selected_object_s *>(data);
  trace("wizard hears selection event %d of %u", static_cast<int>(reason), object != nullptr ? object->eid : 0u);
  // Clearing the selection moves the tree's selection back to the root item. An added or removed
  // object sets or clears the selected bit of its item, when the object has one.
  if (reason == PSCM_CLEAR)
    select_root_item(app);
  else if ((reason == PSCM_OBJECT_ADDED || reason == PSCM_OBJECT_REMOVED) && object != nullptr)
    set_object_selected(app, object->eid, reason == PSCM_OBJECT_ADDED);
}

// ---- Clean-up: the application's part of the object manager's clean-up ----

int clean_up(TL_object_t app, OM_id_t descriptor) {
  // Runs when the object manager deletes the application. The close callback is cleared before it
  // is called, so a re-entering delete cannot call it twice; it hears 0 here after hearing 1 at
  // creation. Then the selection client is dropped, the current application is forgotten, and the
  // method is passed on to the parent class.
  if (s.live_apps != nullptr)
    OM_delete_from_set(s.live_apps, app);
  if (s.close_cb != nullptr) {
    const WIZ_close_cb_t close = s.close_cb;
    s.close_cb = nullptr;
    close(reinterpret_cast<void *>(static_cast<std::uintptr_t>(app)), 0);
  }
  if (s.client >= 0) {
    PSCM_client_deregister(s.client);
    s.client = -1;
  }
  if (s.current_app == app)
    s.current_app = 0;
  trace("wizard application %u deleted", app);
  return OM_pass_method(app, OM_METHOD_CLEAN_UP_REFERENCES, descriptor);
}

OM_set_s *live_apps() {
  // The set is made on first need. Its pointer is saved for undo before it changes, so undoing the
  // creation brings back null.
  if (s.live_apps == nullptr) {
    UNDO_save_bytes(&s.live_apps, sizeof s.live_apps);
    s.live_apps = OM_create_set(nullptr);
    OM_create_root_object(s.live_apps, nullptr);
  }
  return s.live_apps;
}

} // namespace

state_s &state() { return s; }

void trace(const char *format, ...) {
  // Nothing is formatted unless the debug token's flag is on.
  if (!RDEBUG_ask_flag(WIZNAV_DEBUG_TOKEN, RDEBUG_FLAG_ON))
    return;
  std::va_list args;
  va_start(args, format);
  kvui::vnote(format, args);
  va_end(args);
}

working::working() { MT_set_working_indicator(true); }
working::~working() { MT_set_working_indicator(false); }

const WIZNAV_app_ops_s *app_ops(TL_object_t app) {
  // Gives null for any object that is not of the application class, so callers test the result
  // before using the table.
  return OM_check_ptr_class(app, WIZNAV_app_c) ? static_cast<const WIZNAV_app_ops_s *>(OM_ask_object_table(app))
                                               : nullptr;
}

void init_app_table() {
  // Fills the class's operation table on each startup. When the descriptor cannot be made, it is
  // null and nothing is set.
  auto *ops = static_cast<WIZNAV_app_ops_s *>(
      OM_init_class_descriptor(WIZNAV_app_c, OM_ask_class_parent(WIZNAV_app_c), sizeof(WIZNAV_app_ops_s)));
  if (ops == nullptr)
    return;
  ops->base.engine.OnNotify = on_notify;
  ops->base.ShortName = short_name;
  ops->base.LongName = long_name;
  ops->base.Identifier = identifier;
  ops->DeleteMacroHandler = delete_macro_handler;
  ops->DeleteObjectItem = delete_object_item;
  ops->SetObjectBlanked = set_object_blanked;
  ops->SetObjectSelected = set_object_selected;
  ops->SelectRootItem = select_root_item;
  ops->DeleteRootItem = delete_root_item;
  ops->FindObjectItem = find_object_item;
  ops->AddNodeLink = add_node_link;
  ops->RemoveNodeLink = remove_node_link;
  // Clean-up is a descriptor method rather than a table entry, so it runs on every deletion of an
  // application, including the one on_notify and root_on_delete make.
  OM_set_descriptor_method(WIZNAV_app_c, OM_METHOD_CLEAN_UP_REFERENCES, clean_up);
}

TL_object_t create_app(WIZ_wiznav_data_s *data) {
  const TL_object_t app = OM_create_object_of_class(WIZNAV_app_c);
  if (app == 0)
    return 0;
  TL_tree_list_s *tree = data->tree;
  data->application = app;
  // The application becomes the current one before anything else, so the selection hook and
  // clean-up refer to it.
  s.current_app = app;
  OM_set_pointer(app, attribute("tree"), tree);
  tree->ops->set_macro_handler(tree, data->macro_handler);
  tree->ops->add_column(tree, nat110(NAME_COLUMN), NAME_COLUMN_WIDTH);
  // A record that already carries a root node keeps it, and no root item is inserted.
  if (data->root_node == 0) {
    data->root_node = create_root_node(data, app);
    if (data->root_node != 0)
      data->root_item = tree->ops->insert_item(tree, TL_ITEM_ROOT, TL_ITEM_LAST, data->root_node);
  }
  tree->ops->set_application(tree, app);
  tree->ops->show(tree, true);
  // The macro handler made at startup is registered for this tree under the navigator's
  // identifier.
  if (data->macro_handler != 0)
    KVTL__register_tree(data->macro_handler, WIZNAV_IDENTIFIER, tree);
  if (data->close_cb != nullptr) {
    // The close callback hears 1 now and 0 from clean_up when the application goes. Only the last
    // callback given is kept.
    data->close_cb(data, 1);
    s.close_cb = data->close_cb;
  }
  if (data->registration != nullptr) {
    // One selection client serves the navigators: a new one replaces it.
    if (s.client >= 0)
      PSCM_client_deregister(s.client);
    // The record's registration gets the selection hook and the notify flag before it is
    // registered.
    data->registration->notify = selection_hook;
    data->registration->flags |= PSCM_REG_NOTIFY;
    s.client = PSCM_client_register(data->registration);
  }
  OM_insert_into_set(live_apps(), app);
  trace("wizard application %u made on tree %p", app, static_cast<void *>(tree));
  return app;
}

} // namespace wiznav

using wiznav::s;

void WIZNAV_initialize() {
  // Runs once per session. The flag is saved for undo before it is set, so undoing returns to the
  // uninitialised state.
  if (s.initialized)
    return;
  Arborschema_initialize();
  TL_initialize();
  WIZNAV_init_schema();
  RDEBUG_register_token(WIZNAV_DEBUG_TOKEN);
  UNDO_save_bytes(&s.initialized, sizeof s.initialized);
  s.initialized = true;
}

void WIZNAV_startup(WIZ_wiznav_data_s *data) {
  // Each precondition is reported by its own message, and startup stops at the first one that
  // fails.
  if (!ERROR_check(data != nullptr, "wiznav_data != NULL") ||
      !ERROR_check(data->tree != nullptr, "wiznav_data->tree != NULL") ||
      !ERROR_check(data->dialog_data != nullptr, "wiznav_data->dialog_data != NULL"))
    return;
  WIZNAV_initialize();
  // Called again for its result: OM_NULL_ID means the schema could not be made, and nothing is
  // built.
  if (WIZNAV_init_schema() == OM_NULL_ID)
    return;
  // The tables are filled before any object exists. The macro handler is made next, because
  // create_app installs it on the tree.
  wiznav::init_app_table();
  wiznav::init_node_tables();
  data->macro_handler = KVTL__create_macro_handler(WIZNAV_macro_handler_c);
  wiznav::create_app(data);
}

void WIZNAV_init_wiznav_data(WIZ_wiznav_data_s *data) {
  if (data == nullptr)
    return;
  // Every field returns to its default except root_image, which is kept.
  const char *image = data->root_image;
  *data = WIZ_wiznav_data_s{};
  data->root_image = image;
}

void WIZNAV_init_wiznav_child_data(WIZ_wiznav_child_node_data_s *child) {
  if (child != nullptr)
    *child = WIZ_wiznav_child_node_data_s{};
}

namespace {

// Frees each entry's text and then the array. A null array frees no texts.
void free_entries(int count, WIZ_menu_entry_def_s *entries) {
  for (int i = 0; entries != nullptr && i < count; ++i)
    SM_free(entries[i].text);
  SM_free(entries);
}

// Depth first, with a stack of its own, so that a deep wizard frees without
// a deep call stack.
void free_children(int count, WIZ_wiznav_child_node_data_s *children) {
  // Each level keeps an array of child records, its length and the index of the next child to
  // visit.
  struct level_s {
    int count;
    WIZ_wiznav_child_node_data_s *children;
    int next;
  };
  std::vector<level_s> stack{{count, children, 0}};
  while (!stack.empty()) {
    level_s &top = stack.back();
    // A finished or null level frees its array and is popped.
    if (top.children == nullptr || top.next >= top.count) {
      SM_free(top.children);
      stack.pop_back();
      continue;
    }
    // next is advanced before the push, because push_back can move the vector, and top is not used
    // after it.
    WIZ_wiznav_child_node_data_s &child = top.children[top.next++];
    // Names and images are freed only when the record owns them.
    if (child.name_owned)
      SM_free(child.name);
    if (child.image_owned)
      SM_free(child.image);
    free_entries(child.n_menu_entries, child.menu_entries);
    // The pointers are cleared so the record holds nothing freed. The grandchildren array is
    // detached and pushed as the next level, which frees it when done. For example, two children
    // where the first has one grandchild are visited as first child, grandchild, second child.
    child.name = child.image = nullptr;
    child.menu_entries = nullptr;
    WIZ_wiznav_child_node_data_s *grandchildren = child.children;
    const int n = child.n_children;
    child.children = nullptr;
    stack.push_back({n, grandchildren, 0});
  }
}

} // namespace

void WIZNAV_free_wiznav_data(WIZ_wiznav_data_s *data) {
  if (data == nullptr)
    return;
  // Frees the whole child tree, the root menu entries and the registration, then zeroes the counts
  // and pointers so the record is left empty.
  free_children(data->n_children, data->children);
  free_entries(data->n_root_menu_entries, data->root_menu_entries);
  SM_free(data->registration);
  data->children = nullptr;
  data->n_children = 0;
  data->root_menu_entries = nullptr;
  data->n_root_menu_entries = 0;
  data->registration = nullptr;
}

SFSW_ui_global_data_t *WIZNAV_ask_SFWS_global_data() { return &s.global; }

namespace {

bool is_wizard_object(std::uint32_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  // Only loads and boundary conditions count as wizard objects; the subtype is read but not used.
  return type == WIZNAV_LOAD_TYPE || type == WIZNAV_BOUNDARY_CONDITION_TYPE;
}

bool collect_wizard_object(unsigned object, void *data) {
  if (is_wizard_object(object))
    static_cast<std::vector<std::uint32_t> *>(data)->push_back(object);
  // Returning true keeps the walk going through every object.
  return true;
}

} // namespace

// Gathers the wizard objects among the selection client's objects; with no client the count is 0.
// When tags is given, it receives a newly SM_alloc'ed copy, or null when nothing was found.
// Passing null only counts.
int WIZNAV__pscm_get_all_wiz_objects(std::uint32_t **tags) {
  std::vector<std::uint32_t> found;
  if (s.client >= 0)
    PSCM_for_all_client_objects(s.client, s.global.all_lists == 0, collect_wizard_object, &found);
  if (tags != nullptr) {
    *tags = nullptr;
    if (!found.empty()) {
      *tags = static_cast<std::uint32_t *>(SM_alloc(found.size() * sizeof(std::uint32_t)));
      std::memcpy(*tags, found.data(), found.size() * sizeof(std::uint32_t));
    }
  }
  return static_cast<int>(found.size());
}

TL_object_t WIZNAV_ask_current_app() { return s.current_app; }
