// The nodes of the easy and tool tree lists: one per item, named by the
// caller's object tag; each user action on its item goes to the
// application's event callback.
#include <cstring>

#include "basesvc/memory/sm.h"
#include "kvui/navigators/easytl/easytl_internal.h"
#include "kvui/navigators/kvtl_internal.h"
#include "rendersvc/stub.h"
#include <kvui/mt_tree.h>
#include <kvui/tooltl.h>

namespace easytl {

namespace {

// Implements the node methods of the easy and tool tree lists, installs them into each kind's node
// class table, and provides the entry points that install a kind's node and application methods
// and return its application table. Each method looks up the node's kind or application. It then
// updates the tree through tree->ops, turns the engine call into a report() event, calls a
// callback from the application's record, or hands off to the menu code. OnInsert stores the item
// and the application tag on the node, and GetItem and SetName read that item back.
// OnBeginEditText decides whether an edit may start; OnEndEditText passes the typed text to the
// end_edit callback.
const kind_s *kind(TL_object_t node) { return kind_of_node(node); }

void OnInsert(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  const kind_s *k = kind(node);
  if (k == nullptr)
    return;
  // The item handle is kept as a pointer attribute; GetItem and SetName cast it back.
  OM_set_pointer(node, *k->item, reinterpret_cast<void *>(item));
  OM_set_tag(node, *k->app, tree->ops->get_application(tree));
  tree->ops->set_text(tree, item, 0, OM_ask_string(node, *k->name));
  // A parent that has never been expanded is opened when it gets a child. Once it has been
  // expanded, later inserts leave the user's collapsing alone.
  const TL_item_t parent = tree->ops->parent(tree, item);
  if (parent != TL_NULL_ITEM && tree->ops->get_state(tree, parent, TL_STATE_EXPANDED_ONCE) == 0)
    tree->ops->expand(tree, parent, TL_EXPAND);
}

void OnDelete(TL_object_t node, TL_tree_list_s *, TL_item_t) {
  const TL_object_t app = app_of_node(node);
  // The node leaves its application's node set before its instance is deleted. If the
  // application's kind is unknown, the node is only deleted.
  if (const kind_s *k = kind_of_app(app))
    OM_delete_from_set(OM_ask_set_of_tag(OM_ask_tag(app, *k->nodes)), node);
  OM_delete_instance(node);
}

void OnStateChange(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int state) {
  // `state` is the state being left: off turns on, and any other state, partial included, turns
  // off. The mask keeps the item's other state bits.
  const int now = state == TL_CHECK_OFF ? TL_CHECK_ON : TL_CHECK_OFF;
  tree->ops->set_state(tree, item, TL_check_state_bits(now), TL_STATE_CHECK_MASK);
  report(app_of_node(node), tag_of_node(node), now == TL_CHECK_ON ? EASYTL_NODE_CHECKED : EASYTL_NODE_UNCHECKED);
}

void OnSelect(TL_object_t node, TL_tree_list_s *, TL_item_t, int, bool selected) {
  report(app_of_node(node), tag_of_node(node), selected ? EASYTL_NODE_SELECTED : EASYTL_NODE_DESELECTED);
}

void OnHighlight(TL_object_t node, TL_tree_list_s *, TL_item_t, int, bool highlighted) {
  report(app_of_node(node), tag_of_node(node), highlighted ? EASYTL_NODE_HIGHLIGHTED : EASYTL_NODE_UNHIGHLIGHTED);
}

// The tree list's default action, such as a double click, is reported as its own event.
void OnDefaultAction(TL_object_t node, TL_tree_list_s *, TL_item_t) {
  report(app_of_node(node), tag_of_node(node), EASYTL_NODE_DEFAULT_ACTION);
}

// Icons come from the dialog that shows the tree; a tree of no dialog has
// none.
void *GetIcon(TL_object_t, TL_tree_list_s *tree, const char *name) {
  // Only the user data is asked for. Its presence decides whether an icon is looked up, but the
  // lookup is given no dialog.
  TL_tree_attributes_s attributes{TL_TREE_USER_DATA, false, nullptr};
  tree->ops->get_attributes(tree, &attributes);
  return attributes.user_data != nullptr ? MT_ask_tree_icon(nullptr, name) : nullptr;
}

TL_menu_entry_s *GetContextMenu(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  // Right-clicking an unselected item selects it first, so a builder's menu, made from the
  // selected items, includes it.
  if (tree->ops->get_state(tree, item, TL_STATE_SELECTED) == 0)
    tree->ops->select(tree, item, false);
  const TL_object_t app = app_of_node(node);
  // An application that is no longer live gives no menu.
  return OM_is_live_object(app) ? build_node_menu(app) : nullptr;
}

void OnMenuCommand(TL_object_t node, TL_tree_list_s *, TL_item_t, int command, int) {
  run_node_command(app_of_node(node), command, node);
}

// The engine returns here each menu it got from GetContextMenu.
void FreeContextMenu(TL_object_t, TL_menu_entry_s *menu) { free_menu(menu); }

TL_edit_answer_s OnBeginEditText(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column) {
  const TL_object_t app = app_of_node(node);
  const kind_s *k = kind(node);
  const app_record_s *record = record_of(app);
  // Without the node's kind or the application's record, nothing can be edited.
  if (k == nullptr || record == nullptr)
    return {TL_EDIT_NO, nullptr};
  const EASYTL_callbacks_s &cb = record->callbacks;
  char *text = nullptr;
  // A missing begin_edit counts as consent. On refusal, any text the callback set is freed here.
  if (cb.begin_edit != nullptr && !cb.begin_edit(app, tag_of_node(node), column, &text, cb.data, node, tree, item)) {
    SM_free(text);
    return {TL_EDIT_NO, nullptr};
  }
  // Editing is refused when no end_edit could accept the result or the node's flags mark it
  // read-only.
  if (cb.end_edit == nullptr || (OM_ask_int(node, *k->flags) & EASYTL_NODE_READ_ONLY) != 0) {
    SM_free(text);
    return {TL_EDIT_NO, nullptr};
  }
  if (STUB_mtStatusArea_fn_t show = STUB_ask_mtStatusArea_fp(); show != nullptr && cb.status_text != nullptr)
    show(cb.status_text);
  // Text set by begin_edit starts the edit box, and ownership passes with the answer. Otherwise a
  // plain yes lets the cell's current text be edited.
  return text != nullptr ? TL_edit_answer_s{TL_EDIT_TEXT, text} : TL_edit_answer_s{TL_EDIT_YES, nullptr};
}

// An accepted text shows as the callback leaves it: a text the callback
// did not change is handed back as it was typed, so that the cell shows it.
TL_edit_answer_s OnEndEditText(TL_object_t node, TL_tree_list_s *, TL_item_t, int column, const char *text) {
  // Empty text is refused before any callback sees it.
  if (text == nullptr || *text == '\0')
    return {TL_EDIT_REFUSED, nullptr};
  const TL_object_t app = app_of_node(node);
  const app_record_s *record = record_of(app);
  if (record == nullptr || record->callbacks.end_edit == nullptr)
    return {TL_EDIT_REFUSED, nullptr};
  char *edited = SM_string_copy(text);
  // end_edit gets the address of a fresh copy and may replace or clear it. On refusal, whatever
  // the pointer then holds is freed.
  if (!record->callbacks.end_edit(app, tag_of_node(node), column, &edited, record->callbacks.data, node)) {
    SM_free(edited);
    return {TL_EDIT_REFUSED, nullptr};
  }
  // For example, if the callback sets edited to null and returns true, the cell gets a new copy of
  // the typed text.
  if (edited == nullptr)
    return {TL_EDIT_TEXT, SM_string_copy(text)};
  return {TL_EDIT_TEXT, edited};
}

// Returns 0 when the application has no record or no item_request callback; otherwise returns the
// callback's result.
int OnItemRequest(TL_object_t node, TL_tree_list_s *, TL_item_t, int value) {
  const TL_object_t app = app_of_node(node);
  const app_record_s *record = record_of(app);
  if (record == nullptr || record->callbacks.item_request == nullptr)
    return 0;
  return record->callbacks.item_request(app, tag_of_node(node), value, record->callbacks.data, node);
}

// The application's own checkmark icon for states in [0, EASYTL_CHECK_STATES) wins, as a fresh SM
// copy. A missing or empty name falls back to the base node class's method.
char *GetStateIconName(TL_object_t node, int state) {
  const TL_object_t app = app_of_node(node);
  const kind_s *k = kind_of_app(app);
  if (k != nullptr && state >= 0 && state < EASYTL_CHECK_STATES) {
    const char *name = OM_ask_string_elem(app, *k->checkmark_icons, state);
    if (name != nullptr && *name != '\0')
      return SM_string_copy(name);
  }
  const auto *base = static_cast<const KVTL_node_ops_s *>(OM_ask_descriptor_table(KVTL_node_c));
  return base != nullptr && base->GetStateIconName != nullptr ? base->GetStateIconName(node, state) : nullptr;
}

int GetObjectTag(TL_object_t node) { return tag_of_node(node); }

// A null name is stored as empty. The item's column 0 is updated only once the node has been
// inserted into a tree.
void SetName(TL_object_t node, const char *name) {
  const kind_s *k = kind(node);
  if (k == nullptr)
    return;
  OM_set_string(node, *k->name, name != nullptr ? name : "");
  const TL_object_t app = app_of_node(node);
  TL_tree_list_s *tree = tree_of(app);
  const auto item = reinterpret_cast<TL_item_t>(OM_ask_pointer(node, *k->item));
  if (tree != nullptr && item != TL_NULL_ITEM)
    tree->ops->set_text(tree, item, 0, name);
}

// A node of unknown kind gives TL_NULL_ITEM.
TL_item_t GetItem(TL_object_t node) {
  const kind_s *k = kind(node);
  return k != nullptr ? reinterpret_cast<TL_item_t>(OM_ask_pointer(node, *k->item)) : TL_NULL_ITEM;
}

} // namespace

void install_node_methods(const kind_s &k) {
  const OM_id_t cls = *k.node_class;
  // A class id of 0 means the kind's node class is not registered, so nothing is installed.
  if (cls == 0)
    return;
  // Made anew from the base class's table each time: the table may be
  // smaller than the node's until it is first filled.
  auto *table = static_cast<EASYTL_node_ops_s *>(
      OM_init_class_descriptor(cls, OM_ask_class_parent(cls), sizeof(EASYTL_node_ops_s)));
  if (table == nullptr)
    return;
  KVTL_node_ops_s &base = table->base;
  // The first fourteen slots are the base tree-list node methods, and the last three are the easy
  // kind's own.
  base.OnInsert = OnInsert;
  base.OnDelete = OnDelete;
  base.OnStateChange = OnStateChange;
  base.OnSelect = OnSelect;
  base.OnHighlight = OnHighlight;
  base.OnDefaultAction = OnDefaultAction;
  base.GetIcon = GetIcon;
  base.GetContextMenu = GetContextMenu;
  base.OnMenuCommand = OnMenuCommand;
  base.FreeContextMenu = FreeContextMenu;
  base.OnBeginEditText = OnBeginEditText;
  base.OnEndEditText = OnEndEditText;
  base.OnItemRequest = OnItemRequest;
  base.GetStateIconName = GetStateIconName;
  table->GetObjectTag = GetObjectTag;
  table->SetName = SetName;
  table->GetItem = GetItem;
}

} // namespace easytl

// ---- The classes' operations, registered with their schemas ----

void EASYTL__install_methods() {
  // The node methods go in before the application methods for the same kind.
  easytl::install_node_methods(easytl::EASY);
  easytl::install_app_methods(easytl::EASY);
}

void TOOLTL__install_methods() {
  easytl::install_node_methods(easytl::TOOL);
  easytl::install_app_methods(easytl::TOOL);
}

// Registers the schema on each call and returns null when registration reports 0. Because the
// methods are reinstalled into a table made anew, the table returned is the freshly filled one.
const EASYTL_app_ops_s *EASYTL_ask_app_ops() {
  Arborschema_initialize();
  if (EASYTL_register_schema() == 0)
    return nullptr;
  EASYTL__install_methods();
  return static_cast<const EASYTL_app_ops_s *>(OM_ask_descriptor_table(OM_ask_class_descriptor(EASYTL_app_c)));
}

// The tool kind's counterpart of EASYTL_ask_app_ops, with the same steps and the same null result
// on a failed registration.
const TOOLTL_app_ops_s *TOOLTL_ask_app_ops() {
  Arborschema_initialize();
  if (TOOLTL_register_schema() == 0)
    return nullptr;
  TOOLTL__install_methods();
  return static_cast<const TOOLTL_app_ops_s *>(OM_ask_descriptor_table(OM_ask_class_descriptor(TOOLTL_app_c)));
}
