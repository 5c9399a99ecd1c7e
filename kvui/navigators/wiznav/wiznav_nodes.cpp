// The wizard navigator's nodes: the root, named after the wizard, and one
// child per object the wizard describes. A child's check box shows whether
// its object is shown, its selection and highlight are the object's, its
// context menu is the wizard's, and editing its text renames the object.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/nat.h"
#include "commonkit/kv_string.h"
#include "kvui/navigators/wiznav/wiznav_internal.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include <kvui/mt_tree.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>

namespace wiznav {
namespace {

// Label of the extra command that opens the item's text for editing.
constexpr const char *RENAME = "Rename";
// Menu flag 4: the engine's mark of an entry that serves every selected
// object.
constexpr std::uint32_t MENU_FOR_ALL_SELECTED = 0x4;
// Icon names for the three states a child item can show; state_icon_name hands out copies of them.
constexpr const char *UNCHECKED_ICON = "checkbox_unchecked_sc";
constexpr const char *CHECKED_ICON = "checkbox_redcheck_sc";
constexpr const char *ARROW_ICON = "arrowright_sc";

// Attribute ids are looked up per class, as in the application.
OM_id_t root_attribute(const char *name) { return OM_special_lookup_attribute(WIZNAV_root_node_c, name); }
OM_id_t child_attribute(const char *name) { return OM_special_lookup_attribute(WIZNAV_child_node_c, name); }

// The record pointer stored on the node at creation. The record lives in the wizard data given to
// startup.
WIZ_wiznav_data_s *data_of_root(TL_object_t root) {
  return static_cast<WIZ_wiznav_data_s *>(OM_ask_pointer(root, root_attribute("wiznav_data")));
}
WIZ_wiznav_child_node_data_s *data_of_child(TL_object_t child) {
  return static_cast<WIZ_wiznav_child_node_data_s *>(OM_ask_pointer(child, child_attribute("wiznav_child_data")));
}
TL_object_t root_of_child(TL_object_t child) {
  // The root node id is stored as a pointer attribute and converted back here.
  return static_cast<TL_object_t>(reinterpret_cast<std::uintptr_t>(OM_ask_pointer(child, child_attribute("root_node"))));
}
// Both kinds of node keep their object under the schema's one "object_tag" id.
std::uint32_t root_object(TL_object_t root) { return OM_ask_tag(root, ATT_object_tag__WIZNAV9178); }
std::uint32_t child_object(TL_object_t child) { return OM_ask_tag(child, ATT_object_tag__WIZNAV9178); }

// Gives 0 for a null tree.
TL_object_t app_of(TL_tree_list_s *tree) { return tree != nullptr ? tree->ops->get_application(tree) : 0; }

// Whether another item among the item's siblings is selected.
bool sibling_selected(TL_tree_list_s *tree, TL_item_t item) {
  // Walks the item's siblings, or the roots when it has no parent, ignoring the item itself. When
  // another sibling is selected, the default action, hover highlight and rename do nothing.
  const TL_tree_ops_s &ops = *tree->ops;
  const TL_item_t parent = ops.parent(tree, item);
  TL_item_t first = parent != TL_NULL_ITEM ? ops.first_child(tree, parent) : ops.first_root(tree);
  for (TL_item_t c = first; c != TL_NULL_ITEM; c = ops.next_sibling(tree, c))
    if (c != item && ops.get_state(tree, c, TL_STATE_SELECTED) != 0)
      return true;
  return false;
}

// Selecting and highlighting are done only for objects in the work part.
bool in_work_part(std::uint32_t object) { return PART_ask_part_of_object(object) == PART_ask_work_part(); }

void set_check(TL_tree_list_s *tree, TL_item_t item, int state) {
  tree->ops->set_state(tree, item, TL_check_state_bits(state), TL_STATE_CHECK_MASK);
}
// The check box of a displayable object: checked while it is shown.
void show_blank_state(TL_tree_list_s *tree, TL_item_t item, std::uint32_t object) {
  // A shown object gives TL_CHECK_ON and a blanked one gives TL_CHECK_OFF.
  set_check(tree, item, ES_is_blanked(object) ? TL_CHECK_OFF : TL_CHECK_ON);
}

SEL_selected_object_s record_of(std::uint32_t object) {
  SEL_selected_object_s record{};
  SEL_initialize_selected_object_full(&record, object);
  return record;
}

// The icons of the dialog that shows the navigator.
void *root_icon(TL_object_t node, TL_tree_list_s *, const char *name) {
  // Icons come from the dialog in the wizard data. A node without data asks with a null dialog.
  const WIZ_wiznav_data_s *data = data_of_root(node);
  return MT_ask_tree_icon(data != nullptr ? data->dialog_data : nullptr, name);
}
void *child_icon(TL_object_t node, TL_tree_list_s *tree, const char *name) {
  // A child asks through its root node's data.
  return root_icon(root_of_child(node), tree, name);
}

// ---- WIZNAV_root_node ----

bool root_has_children(TL_object_t node) {
  const WIZ_wiznav_data_s *data = data_of_root(node);
  return data != nullptr && data->n_children > 0;
}

// Makes one child node per record and inserts each last under the root item, so children keep
// record order. The item is stored in the record, or TL_NULL_ITEM when the node could not be made.
void root_create_children(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  WIZ_wiznav_data_s *data = data_of_root(node);
  const TL_object_t app = app_of(tree);
  for (int i = 0; data != nullptr && i < data->n_children; ++i) {
    WIZ_wiznav_child_node_data_s &child = data->children[i];
    const TL_object_t made = create_child_node(&child, node, app);
    child.item = made != 0 ? tree->ops->insert_item(tree, item, TL_ITEM_LAST, made) : TL_NULL_ITEM;
  }
}

void root_on_insert(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  const WIZ_wiznav_data_s *data = data_of_root(node);
  if (data == nullptr)
    return;
  // The root's text is the record's name, or empty when the name is null, and the root opens
  // expanded.
  tree->ops->set_text(tree, item, 0, data->root_name != nullptr ? data->root_name : "");
  tree->ops->set_icon(tree, item, data->root_image);
  tree->ops->expand(tree, item, TL_EXPAND);
}

// Deleting the root item takes the navigator down. The macro handler is detached from the tree and
// deleted, the tree forgets the application, the root's link is dropped and the application is
// deleted. The record's root, item, application and handler are then zeroed, so a later create_app
// makes a new root node, and finally the node itself is deleted.
void root_on_delete(TL_object_t node, TL_tree_list_s *tree, TL_item_t) {
  const TL_object_t app = app_of(tree);
  const WIZNAV_app_ops_s *ops = app_ops(app);
  const TL_object_t handler = tree->ops->get_macro_handler(tree);
  tree->ops->set_macro_handler(tree, 0);
  if (ops != nullptr) {
    ops->DeleteMacroHandler(app, handler);
    tree->ops->set_application(tree, 0);
    ops->RemoveNodeLink(app, node);
    OM_delete_instance(app);
  }
  if (WIZ_wiznav_data_s *data = data_of_root(node)) {
    data->root_node = 0;
    data->root_item = TL_NULL_ITEM;
    data->application = 0;
    data->macro_handler = 0;
  }
  OM_delete_instance(node);
}

void root_default_action(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  if (root_has_children(node))
    tree->ops->expand(tree, item, TL_TOGGLE);
}

TL_menu_entry_s *root_context_menu(TL_object_t node, TL_tree_list_s *, TL_item_t) {
  const WIZ_wiznav_data_s *data = data_of_root(node);
  if (data == nullptr || data->n_root_menu_entries <= 0 || data->root_menu_entries == nullptr)
    return nullptr;
  // build_menu keeps definition order, so menu entry i matches definition i. Entries meant for
  // several objects are greyed on the root.
  TL_menu_entry_s *menu = build_menu(data->n_root_menu_entries, data->root_menu_entries, false, 0);
  for (int i = 0; i < data->n_root_menu_entries; ++i)
    if (data->root_menu_entries[i].several_objects)
      menu[i].flags |= TL_MENU_ENTRY_INSENSITIVE;
  return menu;
}

void root_menu_command(TL_object_t node, TL_tree_list_s *, TL_item_t, int command, int value) {
  const WIZ_wiznav_data_s *data = data_of_root(node);
  // The command must be an entry index. Its callback gets the dialog data as an integer and the
  // menu value.
  if (data == nullptr || command < 0 || command >= data->n_root_menu_entries)
    return;
  if (const WIZ_menu_command_cb_t cb = data->root_menu_entries[command].callback)
    cb(reinterpret_cast<std::uintptr_t>(data->dialog_data), value);
}

// The menu lives in the shared state until the next build, so there is nothing to free.
void free_menu(TL_object_t, TL_menu_entry_s *) {}

WIZ_wiznav_data_s *get_wiznav_data(TL_object_t node) { return data_of_root(node); }

// ---- WIZNAV_child_node ----

bool child_has_children(TL_object_t node) {
  const WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  return child != nullptr && child->n_children > 0;
}

// Grandchildren are each inserted first under the item, so they appear in reverse record order:
// records a, b, c show as c, b, a. Every one is bound to the same root node.
void child_create_children(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  const TL_object_t root = root_of_child(node);
  const TL_object_t app = app_of(tree);
  for (int i = 0; child != nullptr && i < child->n_children; ++i) {
    WIZ_wiznav_child_node_data_s &grandchild = child->children[i];
    const TL_object_t made = create_child_node(&grandchild, root, app);
    grandchild.item = made != 0 ? tree->ops->insert_item(tree, item, TL_ITEM_FIRST, made) : TL_NULL_ITEM;
  }
}

void child_on_insert(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child == nullptr)
    return;
  // A record's inserted hook replaces the default look entirely.
  if (child->hooks.inserted != nullptr) {
    child->hooks.inserted(child, tree, item);
    return;
  }
  tree->ops->set_text(tree, item, 0, child->name != nullptr ? child->name : "");
  tree->ops->set_icon(tree, item, child->image);
  const std::uint32_t object = child_object(node);
  // A displayable object gets a check box showing its blank state. Otherwise the arrow state is
  // used when the record asks for it, and no state is set when it does not.
  if (RM_is_displayable_entity(object))
    show_blank_state(tree, item, object);
  else if (child->arrow)
    set_check(tree, item, WIZNAV_ARROW_STATE);
  tree->ops->expand(tree, item, TL_EXPAND);
}

// Unlike the insert hook, the deleted hook does not replace the default. The record forgets its
// item, the application drops its link and the node is deleted afterwards.
void child_on_delete(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child != nullptr && child->hooks.deleted != nullptr)
    child->hooks.deleted(child, tree, item);
  if (child != nullptr)
    child->item = TL_NULL_ITEM;
  const TL_object_t app = app_of(tree);
  if (const WIZNAV_app_ops_s *ops = app_ops(app))
    ops->RemoveNodeLink(app, node);
  OM_delete_instance(node);
}

// The engine reports the check state of the box the user clicked: the red
// check (the object shown) blanks the object, the unchecked box shows it
// again. The box then shows what the object is.
void child_state_change(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int state) {
  WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child != nullptr && child->hooks.check_state_changed != nullptr) {
    child->hooks.check_state_changed(child, tree, item, state);
    return;
  }
  const std::uint32_t object = child_object(node);
  // Non-displayable objects, and any state other than on or off (such as the arrow), are ignored.
  if (!RM_is_displayable_entity(object) || (state != TL_CHECK_ON && state != TL_CHECK_OFF))
    return;
  // The engine reports the state the box shows after the click: a box the
  // user cleared blanks its object, a box checked again shows it.
  {
    // The working indicator stays on only for the blank or unblank.
    working busy;
    if (state == TL_CHECK_OFF) {
      DSS_ATTR_blank_objects(1, &object);
    } else {
      DSS_ATTR_unblank_objects(1, &object);
      // An unblanked object that is still on the selection list and in the work part is
      // highlighted again.
      if (PSCM_is_on_list(true, object) && in_work_part(object))
        DSS_HILT_highlight_object(object);
    }
  }
  trace("wizard object %u %s", object, state == TL_CHECK_OFF ? "blanked" : "unblanked");
  // The box is set afterwards from the object's real blank state, so it matches the object
  // whatever the blank call did.
  show_blank_state(tree, item, object);
}

// Whether the selected siblings and the item would mix displayable objects
// and others.
bool selection_mixes(TL_tree_list_s *tree, TL_item_t item, bool displayable) {
  // Gives true when another selected sibling differs in whether its object is displayable. For
  // example, it is true when a displayable load is being selected while a non-displayable sibling
  // is selected.
  const TL_tree_ops_s &ops = *tree->ops;
  const TL_item_t parent = ops.parent(tree, item);
  for (TL_item_t c = parent != TL_NULL_ITEM ? ops.first_child(tree, parent) : ops.first_root(tree);
       c != TL_NULL_ITEM; c = ops.next_sibling(tree, c))
    if (c != item && ops.get_state(tree, c, TL_STATE_SELECTED) != 0 &&
        RM_is_displayable_entity(object_of_node(ops.get_node(tree, c))) != displayable)
      return true;
  return false;
}

void child_on_select(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column, bool selected) {
  WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child != nullptr && child->hooks.selected != nullptr) {
    child->hooks.selected(child, tree, item, selected);
    return;
  }
  (void)column;
  const std::uint32_t object = child_object(node);
  const bool displayable = RM_is_displayable_entity(object);
  // A selection that would mix the two kinds is undone by clearing the item's selected bit.
  if (selected && selection_mixes(tree, item, displayable)) {
    tree->ops->set_state(tree, item, 0, TL_STATE_SELECTED);
    return;
  }
  // Only displayable objects take part in the model selection.
  if (!displayable)
    return;
  working busy;
  SEL_selected_object_s record = record_of(object);
  if (selected) {
    // Selecting replaces the model's dynamic selection, and only a work-part object is then added
    // and highlighted. Deselecting removes and unhighlights the object whatever its part.
    SEL_clear_mdyn_selection();
    if (in_work_part(object)) {
      PSCM_object_selected(&record);
      SEL_highlight_single(&record);
    }
  } else {
    PSCM_object_deselected(&record);
    SEL_unhighlight_single(&record);
  }
}

void child_on_highlight(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int, bool highlighted) {
  WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child != nullptr && child->hooks.highlighted != nullptr) {
    child->hooks.highlighted(child, tree, item, highlighted);
    return;
  }
  const std::uint32_t object = child_object(node);
  // The hover highlight applies only to a lone, unselected item whose object is displayable and in
  // the work part, so it does not override the selection highlight.
  if (sibling_selected(tree, item) || tree->ops->get_state(tree, item, TL_STATE_SELECTED) != 0 ||
      !RM_is_displayable_entity(object) || !in_work_part(object))
    return;
  working busy;
  if (highlighted)
    DSS_HILT_highlight_object(object);
  else
    DSS_HILT_unhighlight_object(object);
}

void child_default_action(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  // Nothing happens while a sibling is selected, and an item with children toggles open. Otherwise
  // the first entry marked default and not for several objects runs its callback with the object
  // and 0, and any later default entries are not reached.
  if (sibling_selected(tree, item))
    return;
  if (child_has_children(node)) {
    tree->ops->expand(tree, item, TL_TOGGLE);
    return;
  }
  const WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child == nullptr)
    return;
  working busy;
  for (int i = 0; i < child->n_menu_entries; ++i) {
    const WIZ_menu_entry_def_s &entry = child->menu_entries[i];
    if (entry.is_default && !entry.several_objects) {
      if (entry.callback != nullptr)
        entry.callback(child_object(node), 0);
      return;
    }
  }
}

// Returns a fresh SM copy of the icon name, or null for any other state.
char *state_icon_name(TL_object_t, int state) {
  switch (state) {
  case TL_CHECK_OFF:
    return SM_string_copy(UNCHECKED_ICON);
  case TL_CHECK_ON:
    return SM_string_copy(CHECKED_ICON);
  case WIZNAV_ARROW_STATE:
    return SM_string_copy(ARROW_ICON);
  default:
    return nullptr;
  }
}

// The number of the "Rename" command: one above the last entry's.
int rename_command(const WIZ_wiznav_child_node_data_s &child) {
  // For example, entries with commands 0, 1 and 2 give 3, and no entries give 0.
  return child.n_menu_entries > 0 ? child.menu_entries[child.n_menu_entries - 1].command + 1 : 0;
}

TL_menu_entry_s *child_context_menu(TL_object_t node, TL_tree_list_s *tree, TL_item_t item) {
  // An unselected item is selected before its menu is built.
  if (tree->ops->get_state(tree, item, TL_STATE_SELECTED) == 0)
    tree->ops->select(tree, item, false);
  const WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  // There is no menu when the record has neither entries nor rename.
  if (child == nullptr || ((child->n_menu_entries <= 0 || child->menu_entries == nullptr) && !child->rename))
    return nullptr;
  // A null entry array counts as no entries, so rename alone still gives a menu.
  const int count = child->menu_entries != nullptr ? std::max(child->n_menu_entries, 0) : 0;
  TL_menu_entry_s *menu = build_menu(count, child->menu_entries, child->rename, rename_command(*child));
  // With more than one wizard object selected, the command 0 entry is flagged for all selected
  // objects, and commands 1 to count-1 are hidden, as is rename. With one or none selected,
  // entries for several objects are greyed. For example, with count 3, commands 0 to 2 and two
  // objects selected, only the command 0 entry stays visible.
  if (WIZNAV__pscm_get_all_wiz_objects(nullptr) > 1) {
    for (int i = 0; i < count; ++i) {
      if (menu[i].command == 0)
        menu[i].flags |= MENU_FOR_ALL_SELECTED;
      else if (menu[i].command >= 1 && menu[i].command < count)
        menu[i].flags |= TL_MENU_ENTRY_HIDDEN;
    }
    if (child->rename)
      menu[count].flags |= TL_MENU_ENTRY_HIDDEN;
  } else {
    for (int i = 0; i < count; ++i)
      if (child->menu_entries[i].several_objects)
        menu[i].flags |= TL_MENU_ENTRY_INSENSITIVE;
  }
  return menu;
}

void child_menu_command(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int command, int value) {
  const WIZ_wiznav_child_node_data_s *child = data_of_child(node);
  if (child == nullptr)
    return;
  working busy;
  // Rename is tested first because its number lies past the entries. It opens column 0 for
  // editing.
  if (child->rename && command == rename_command(*child)) {
    tree->ops->begin_edit(tree, item, 0);
    return;
  }
  // Commands are the entries' indices; another number names no entry.
  if (command < 0 || command >= child->n_menu_entries || child->menu_entries == nullptr)
    return;
  // The callback gets the object tag and the menu value.
  if (const WIZ_menu_command_cb_t cb = child->menu_entries[command].callback)
    cb(child_object(node), value);
}

TL_edit_answer_s child_begin_edit(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column) {
  // Editing is allowed only in column 0, for a lone item whose tag is a model object.
  if (sibling_selected(tree, item) || column != 0 || !RM_is_rm_object(child_object(node)))
    return {TL_EDIT_NO, nullptr};
  return {TL_EDIT_YES, nullptr};
}

TL_edit_answer_s child_end_edit(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column,
                                const char *text) {
  const std::uint32_t object = child_object(node);
  if (sibling_selected(tree, item) || column != 0 || object == 0 || text == nullptr)
    return {TL_EDIT_REFUSED, nullptr};
  // A writable copy, because the blanks are removed in place.
  std::vector<char> name(text, text + std::strlen(text) + 1);
  KV_STRING_remove_blanks(name.data());
  // A name made only of blanks is refused.
  if (name[0] == '\0')
    return {TL_EDIT_REFUSED, nullptr};
  // Any old name is removed before the new one is added.
  if (ES_is_entity_named(object))
    ES_remove_entity_name(object);
  if (!ES_add_entity_name(object, name.data()))
    return {TL_EDIT_REFUSED, nullptr};
  // The item shows the name as the object now has it.
  tree->ops->set_text(tree, item, 0, name.data());
  trace("wizard object %u renamed %s", object, name.data());
  // The item's text has already been set above, and the answer carries no text.
  return {TL_EDIT_UNCHANGED, nullptr};
}

WIZ_wiznav_child_node_data_s *get_child_data(TL_object_t node) { return data_of_child(node); }

// Makes the class's descriptor table sized for T under its parent. It is null when that fails, and
// the caller then skips filling it.
template <typename T> T *node_table(OM_id_t cls) {
  return static_cast<T *>(OM_init_class_descriptor(cls, OM_ask_class_parent(cls), sizeof(T)));
}

} // namespace

// Gives 0 for any object of neither node class.
std::uint32_t object_of_node(TL_object_t node) {
  if (OM_check_ptr_class(node, WIZNAV_child_node_c))
    return child_object(node);
  if (OM_check_ptr_class(node, WIZNAV_root_node_c))
    return root_object(node);
  return 0;
}

void init_node_tables() {
  // Root items get no state-change, select, highlight or text-edit handlers; those are set only
  // for child items.
  if (auto *root = node_table<WIZNAV_root_node_ops_s>(WIZNAV_root_node_c)) {
    root->base.ItemHasChildren = root_has_children;
    root->base.CreateChildren = root_create_children;
    root->base.OnInsert = root_on_insert;
    root->base.OnDelete = root_on_delete;
    root->base.GetIcon = root_icon;
    root->base.OnDefaultAction = root_default_action;
    root->base.GetContextMenu = root_context_menu;
    root->base.OnMenuCommand = root_menu_command;
    root->base.FreeContextMenu = free_menu;
    root->GetWiznavData = get_wiznav_data;
    root->GetObjectTag = root_object;
  }
  if (auto *child = node_table<WIZNAV_child_node_ops_s>(WIZNAV_child_node_c)) {
    child->base.ItemHasChildren = child_has_children;
    child->base.CreateChildren = child_create_children;
    child->base.OnInsert = child_on_insert;
    child->base.OnDelete = child_on_delete;
    child->base.OnStateChange = child_state_change;
    child->base.OnSelect = child_on_select;
    child->base.OnHighlight = child_on_highlight;
    child->base.OnDefaultAction = child_default_action;
    child->base.GetIcon = child_icon;
    child->base.GetStateIconName = state_icon_name;
    child->base.GetContextMenu = child_context_menu;
    child->base.OnMenuCommand = child_menu_command;
    child->base.FreeContextMenu = free_menu;
    child->base.OnBeginEditText = child_begin_edit;
    child->base.OnEndEditText = child_end_edit;
    child->GetChildData = get_child_data;
    child->GetObjectTag = child_object;
  }
}

TL_object_t create_root_node(WIZ_wiznav_data_s *data, TL_object_t app) {
  const TL_object_t node = OM_create_object_of_class(WIZNAV_root_node_c);
  if (node == 0)
    return 0;
  // The record and object tag are set before the node is linked into the application's node list.
  OM_set_pointer(node, root_attribute("wiznav_data"), data);
  OM_set_tag(node, ATT_object_tag__WIZNAV9178, data->root_object_tag);
  if (const WIZNAV_app_ops_s *ops = app_ops(app))
    ops->AddNodeLink(app, node);
  return node;
}

TL_object_t create_child_node(WIZ_wiznav_child_node_data_s *child, TL_object_t root, TL_object_t app) {
  const TL_object_t node = OM_create_object_of_class(WIZNAV_child_node_c);
  if (node == 0)
    return 0;
  OM_set_pointer(node, child_attribute("wiznav_child_data"), child);
  // The root id is stored as a pointer attribute, and root_of_child reads it back.
  OM_set_pointer(node, child_attribute("root_node"), reinterpret_cast<void *>(static_cast<std::uintptr_t>(root)));
  OM_set_tag(node, ATT_object_tag__WIZNAV9178, child->object_tag);
  if (const WIZNAV_app_ops_s *ops = app_ops(app))
    ops->AddNodeLink(app, node);
  return node;
}

// Rebuilds the one shared menu. menu_texts reserves count + 1 strings, so adding the rename label
// never reallocates it and moves the earlier strings the entries point to. Button and cascade
// titles are translated, other kinds are copied as given, and an entry without a title uses its
// text. The returned array stays valid until the next build.
TL_menu_entry_s *build_menu(int count, const WIZ_menu_entry_def_s *entries, bool rename, int rename_cmd) {
  state_s &s = state();
  s.menu.clear();
  s.menu_texts.clear();
  s.menu_texts.reserve(static_cast<std::size_t>(count) + 1);
  auto label = [&](const char *title, int kind) -> char * {
    if (title == nullptr)
      return nullptr;
    const bool translate = kind == TL_MENU_ENTRY_BUTTON || kind == TL_MENU_ENTRY_CASCADE;
    const char *shown = translate ? nat110(title) : title;
    s.menu_texts.emplace_back(shown != nullptr ? shown : title);
    return s.menu_texts.back().data();
  };
  for (int i = 0; i < count; ++i) {
    const WIZ_menu_entry_def_s &e = entries[i];
    const char *title = e.title != nullptr ? e.title : e.text;
    s.menu.push_back({e.kind, e.flags | TL_MENU_ENTRY_TRANSLATED, e.command, label(title, e.kind), e.sub_menu});
  }
  if (rename)
    s.menu.push_back({TL_MENU_ENTRY_BUTTON, TL_MENU_ENTRY_TRANSLATED, rename_cmd, label(RENAME, TL_MENU_ENTRY_BUTTON),
                      nullptr});
  // The end entry closes the array after the definitions and the optional rename.
  s.menu.push_back({TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr});
  TL_menu_load(s.menu.data(), nullptr);
  return s.menu.data();
}

} // namespace wiznav
