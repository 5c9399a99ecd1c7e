// The easy and tool tree-list applications: made on a caller's tree, their
// nodes found by the caller's object tags, the caller's operations on the
// tree, and the application's answers to the engine.
#include <algorithm>
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/easytl/easytl_internal.h"
#include "kvui/navigators/tooltl_internal.h"
#include <kvui/evt.h>
#include <kvui/tooltl.h>

namespace easytl {

namespace {

// Texts for ERROR_internal in can_create and take_options.
constexpr const char *NO_NAME = "You did not supply a name for the tree";
constexpr const char *NO_TREE = "You did not supply an existing TL_tree_list_p_t object";
constexpr const char *NULL_REGISTRY = "The registry identifier cannot be NULL";
constexpr const char *EMPTY_REGISTRY = "The registry identifier cannot be empty";
// Assertion text checked when the style flag is set; a null style then leaves the tree's style
// alone.
constexpr const char *STYLE_GIVEN = "options != NULL && options->tree_list_data != NULL";
// Assertion text for make_node's check that a tag has no node yet in the same application.
constexpr const char *UNIQUE_TAGS =
    "node1 == node2 || INVOKE(node1, GetObjectTag)(node1) != INVOKE(node2, GetObjectTag)(node2)";
// Row setting every new tree gets; an easy caller's row-setting option then overrides it.
constexpr double ROW_SETTING = 4.0;
// Milliseconds EditCellLater waits before edit_later runs.
constexpr unsigned EDIT_DELAY_MS = 100;

struct state_s {
  // Undo-saved before it is replaced, in easy_apps.
  OM_set_s *easy_apps = nullptr; // the live easy applications
};
state_s s;
const kvui::session_registration reg{"easy tree lists", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The set is made anew when none exists or its tag no longer leads back to it; the old pointer is
// saved for undo first, so an undo brings it back.
OM_set_s *easy_apps() {
  if (s.easy_apps != nullptr && OM_ask_set_of_tag(OM_ask_set_tag(s.easy_apps)) == s.easy_apps)
    return s.easy_apps;
  UNDO_save_bytes(&s.easy_apps, sizeof s.easy_apps);
  s.easy_apps = OM_create_set(nullptr);
  OM_create_root_object(s.easy_apps, nullptr);
  return s.easy_apps;
}

// The tool applications' live set is kept by the tool tree-list module.
OM_set_s *tool_apps() { return TOOLTL__ask_app_set(); }

// The nodes' hash set: found by the caller's object tag.
int node_differs(const void *key, OM_tag_t node) {
  // Compare function of the nodes' hash set: 0 means the node's tag equals the int behind the key;
  // a null key never matches.
  return key == nullptr || tag_of_node(node) != *static_cast<const int *>(key) ? 1 : 0;
}
// Hashes the int behind the key, the same value node_key gives for a stored node, so lookups by
// tag and stored nodes land alike.
std::uint32_t tag_hash(const void *key) { return OM_hash_int(*static_cast<const int *>(key)); }
// The key lives in a per-thread static, so the pointer holds only until the next call on the same
// thread.
const void *node_key(OM_tag_t node) {
  static thread_local int key = 0;
  key = tag_of_node(node);
  return &key;
}

// Null for anything that is not an application, so the callers' loops and lookups see no nodes.
OM_set_s *nodes_of(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? OM_ask_set_of_tag(OM_ask_tag(app, *k->nodes)) : nullptr;
}

// The application's part of both cascading clean-ups: out of the set of
// live applications, its nodes deleted, its records freed.
int clean_up(OM_tag_t app, OM_id_t descriptor) {
  // Leaving the live set first makes is_live false from here on, so a pending edit_later does
  // nothing. The nodes attribute is zeroed before its set is deleted, and each freed pointer is
  // cleared on the object.
  if (const kind_s *k = kind_of_app(app)) {
    OM_delete_from_set(k->live_set(), app);
    if (OM_set_s *nodes = nodes_of(app)) {
      for (OM_tag_t node : OM_flatten_set(nodes))
        OM_delete_instance(node);
      OM_set_tag(app, *k->nodes, 0);
      OM_delete_set(nodes);
    }
    if (app_record_s *record = record_of(app)) {
      SM_free(const_cast<char *>(record->callbacks.status_text));
      SM_free(const_cast<char *>(record->callbacks.registry_identifier));
      SM_free(record);
      OM_set_pointer(app, *k->callback_data, nullptr);
    }
    SM_free(OM_ask_pointer(app, *k->fns));
    OM_set_pointer(app, *k->fns, nullptr);
  }
  // Passed on even for an object of neither kind, so the parent class always does its own
  // clean-up.
  return OM_pass_method(app, OM_METHOD_CLEAN_UP_REFERENCES, descriptor);
}

// Only the first flag byte is read here; each set bit copies one option into the application or
// its record, and an unset bit leaves initialise's defaults. For the registry bit, a null or empty
// identifier raises the internal error and stores none.
void take_options(const kind_s &k, TL_object_t app, app_record_s &record, const EASYTL_options_s *options) {
  if (options == nullptr)
    return;
  const std::uint8_t flags = options->flags[0];
  if ((flags & EASYTL_OPTION_IDENTIFIER) != 0 && options->identifier != nullptr)
    OM_set_string(app, *k.identifier, options->identifier);
  if ((flags & EASYTL_OPTION_LONG_NAME) != 0 && options->long_name != nullptr)
    OM_set_string(app, *k.long_name, options->long_name);
  if ((flags & EASYTL_OPTION_EVENT) != 0)
    record.callbacks.event = options->event;
  if ((flags & EASYTL_OPTION_EDIT) != 0) {
    record.callbacks.begin_edit = options->begin_edit;
    record.callbacks.end_edit = options->end_edit;
    record.callbacks.status_text = SM_string_copy(options->status_text);
  }
  if ((flags & EASYTL_OPTION_ITEM_REQUEST) != 0)
    record.callbacks.item_request = options->item_request;
  if ((flags & EASYTL_OPTION_WIDTH) != 0)
    record.callbacks.default_width = options->default_width;
  // A tool application ignores the registry bit.
  if (k.easy && (flags & EASYTL_OPTION_REGISTRY) != 0) {
    if (options->registry_identifier == nullptr)
      ERROR_internal(NULL_REGISTRY);
    else if (*options->registry_identifier == '\0')
      ERROR_internal(EMPTY_REGISTRY);
    else
      record.callbacks.registry_identifier = SM_string_copy(options->registry_identifier);
  }
}

// With the style bit set, the caller's style is used as given; otherwise buttons and lines, with
// lines at the root only when the tree is not a listbox.
void set_style(TL_tree_list_s *tree, bool listbox, const EASYTL_options_s *options) {
  if (options != nullptr && (options->flags[0] & EASYTL_OPTION_STYLE) != 0) {
    if (ERROR_check(options->style != nullptr, STYLE_GIVEN) && options->style != nullptr)
      tree->ops->set_style(tree, options->style);
    return;
  }
  const TL_tree_style_s style{TL_STYLE_BUTTONS | TL_STYLE_LINES | (listbox ? 0u : TL_STYLE_LINES_AT_ROOT), false,
                              false, true};
  tree->ops->set_style(tree, &style);
}

// A delayed edit: the cell, if its application still lives.
struct later_edit_s {
  // Held by value: when the timeout fires, the application is checked again and the cell found
  // afresh by its tag.
  TL_object_t app;
  int tag;
  int column;
};

// The record is freed whether or not the edit could start; a deleted application or a tag without
// an item leaves the tree untouched.
unsigned edit_later(void *data) {
  auto *edit = static_cast<later_edit_s *>(data);
  if (is_live(edit->app)) {
    TL_tree_list_s *tree = tree_of(edit->app);
    const TL_item_t item = item_of(edit->app, edit->tag);
    if (tree != nullptr && item != TL_NULL_ITEM) {
      tree->ops->focus_cell(tree, item, edit->column);
      tree->ops->begin_edit(tree, item, edit->column);
    }
  }
  SM_free(edit);
  return 0;
}

} // namespace

// ---- Kinds ----

const kind_s EASY{true, EASYTL_DEFAULT_IDENTIFIER, &EASYTL_app_c, &EASYTL_node_c,
                  &ATT_object__EASYTL2711, &ATT_name__EASYTL8887, &ATT_flags__EASYTL6355, &ATT_item__EASYTL4115,
                  &ATT_app__EASYTL3849, &ATT_tree__EASYTL9162, &ATT_long_name__EASYTL3402,
                  &ATT_short_name__EASYTL298, &ATT_identifier__EASYTL4821, &ATT_closure__EASYTL6671,
                  &ATT_fns__EASYTL7443, &ATT_context_fns__EASYTL3443, &ATT_nodes__EASYTL9065,
                  &ATT_use_as_listbox__EASYTL4424, &ATT_callback_data__EASYTL2720,
                  &ATT_column_widths__EASYTL3874, &ATT_checkmark_icons__EASYTL2440, easy_apps};
// Laid out as EASY with the tool classes and attributes; with easy false, the registry,
// background-menu and row-setting options and the engine's extra notifications are passed over.
const kind_s TOOL{false, TOOLTL_DEFAULT_IDENTIFIER, &TOOLTL_app_c, &TOOLTL_node_c,
                  &ATT_object__TOOLTL2711, &ATT_name__TOOLTL8887, &ATT_flags__TOOLTL6355, &ATT_item__TOOLTL4115,
                  &ATT_app__TOOLTL3849, &ATT_tree__TOOLTL9162, &ATT_long_name__TOOLTL3402,
                  &ATT_short_name__TOOLTL298, &ATT_identifier__TOOLTL4821, &ATT_closure__TOOLTL6671,
                  &ATT_fns__TOOLTL7443, &ATT_context_fns__TOOLTL3443, &ATT_nodes__TOOLTL9065,
                  &ATT_use_as_listbox__TOOLTL4424, &ATT_callback_data__TOOLTL2720,
                  &ATT_column_widths__TOOLTL3874, &ATT_checkmark_icons__TOOLTL2440, tool_apps};

// A class id still 0 is skipped, so no check is made against a class not yet registered; the easy
// class is tried first.
const kind_s *kind_of_app(TL_object_t app) {
  if (app == 0)
    return nullptr;
  if (EASYTL_app_c != 0 && OM_check_ptr_class(app, EASYTL_app_c))
    return &EASY;
  if (TOOLTL_app_c != 0 && OM_check_ptr_class(app, TOOLTL_app_c))
    return &TOOL;
  return nullptr;
}

const kind_s *kind_of_node(TL_object_t node) {
  if (node == 0)
    return nullptr;
  if (EASYTL_node_c != 0 && OM_check_ptr_class(node, EASYTL_node_c))
    return &EASY;
  if (TOOLTL_node_c != 0 && OM_check_ptr_class(node, TOOLTL_node_c))
    return &TOOL;
  return nullptr;
}

// ---- Helpers ----

TL_tree_list_s *tree_of(TL_object_t app) {
  // Null also when the tree has no operation table, so a caller given a tree can always call
  // through ops.
  const kind_s *k = kind_of_app(app);
  auto *tree = k != nullptr ? static_cast<TL_tree_list_s *>(OM_ask_pointer(app, *k->tree)) : nullptr;
  return tree != nullptr && tree->ops != nullptr ? tree : nullptr;
}

app_record_s *record_of(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? static_cast<app_record_s *>(OM_ask_pointer(app, *k->callback_data)) : nullptr;
}

// Looks the tag up through the hash set's functions; 0 when the tag has no node.
TL_object_t node_of(TL_object_t app, int tag) {
  OM_set_s *nodes = nodes_of(app);
  return nodes != nullptr ? OM_lookup_in_set(nodes, &tag) : 0;
}

// TL_NULL_ITEM when the tag has no node.
TL_item_t item_of(TL_object_t app, int tag) {
  const TL_object_t node = node_of(app, tag);
  const kind_s *k = kind_of_node(node);
  return k != nullptr ? reinterpret_cast<TL_item_t>(OM_ask_pointer(node, *k->item)) : TL_NULL_ITEM;
}

// 0 for anything that is not a node, which is also the "none" answer of NextObject and its kin.
int tag_of_node(TL_object_t node) {
  const kind_s *k = kind_of_node(node);
  return k != nullptr ? static_cast<int>(OM_ask_int(node, *k->object)) : 0;
}

TL_object_t app_of_node(TL_object_t node) {
  const kind_s *k = kind_of_node(node);
  return k != nullptr ? OM_ask_tag(node, *k->app) : 0;
}

bool is_listbox(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr && OM_ask_int(app, *k->use_as_listbox) != 0;
}

// All three must hold: the class, the object still live, and membership of the live set, which
// clean_up leaves first.
bool is_live(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr && OM_is_live_object(app) && OM_is_in_set(k->live_set(), app);
}

// Remembered widths win within the array, then the record's default; e.g. with widths {120, 80},
// column 1 gives 80 and column 2 the default width. No record gives the library default.
int column_width(TL_object_t app, int column) {
  const kind_s *k = kind_of_app(app);
  const app_record_s *record = record_of(app);
  if (k == nullptr || record == nullptr)
    return EASYTL_DEFAULT_COLUMN_WIDTH;
  if (column >= 0 && column < OM_ask_array_length(app, *k->column_widths))
    return OM_ask_int_elem(app, *k->column_widths, column);
  return record->callbacks.default_width;
}

// Nothing happens without an event callback; the caller's data goes back with each report.
void report(TL_object_t app, int tag, int code) {
  const app_record_s *record = record_of(app);
  if (record != nullptr && record->callbacks.event != nullptr)
    record->callbacks.event(app, tag, code, record->callbacks.data);
}

// Depth-first with an explicit stack, the sibling pushed below the child so a whole subtree comes
// before the next sibling: roots A (children A1, A2) and B give A, A1, A2, B.
std::vector<TL_item_t> all_items(TL_tree_list_s *tree) {
  std::vector<TL_item_t> items;
  if (tree == nullptr)
    return items;
  std::vector<TL_item_t> stack{tree->ops->first_root(tree)};
  while (!stack.empty()) {
    const TL_item_t item = stack.back();
    stack.pop_back();
    if (item == TL_NULL_ITEM)
      continue;
    items.push_back(item);
    stack.push_back(tree->ops->next_sibling(tree, item));
    stack.push_back(tree->ops->first_child(tree, item));
  }
  return items;
}

// The items are listed before any is touched, and each step checks that the application is still
// on the same tree, so a change part-way stops further expands.
void expand_all(TL_object_t app, bool open) {
  TL_tree_list_s *tree = tree_of(app);
  for (TL_item_t item : all_items(tree))
    if (tree_of(app) == tree)
      tree->ops->expand(tree, item, open ? TL_EXPAND : TL_COLLAPSE);
}

// ---- Creation ----

namespace {

// A name and a tree to make an application on; else the internal error.
bool can_create(TL_tree_list_s *tree, const char *name) {
  // A null name is reported before a missing tree.
  if (name == nullptr) {
    ERROR_internal(NO_NAME);
    return false;
  }
  if (tree == nullptr || tree->ops == nullptr) {
    ERROR_internal(NO_TREE);
    return false;
  }
  return true;
}

// Gives a new application object its values and puts it on its tree.
void initialise(const kind_s &k, TL_object_t app, TL_tree_list_s *tree, const char *name, bool listbox,
                const EASYTL_menu_block_s *block, const EASYTL_options_s *options, void *data) {
  // Order matters: names, identifier, node set and tree first; then the menu block and record;
  // options and remembered widths; only then the tree is told, and the application joins the live
  // set last, so is_live stays false until it is fully set up.
  OM_set_string(app, *k.long_name, name);
  OM_set_string(app, *k.short_name, name);
  OM_set_string(app, *k.identifier, k.default_identifier);
  OM_set_pointer(app, *k.closure, data);
  // The node set is keyed by object tag through the three functions above.
  OM_set_tag(app, *k.nodes, OM_ask_set_tag(OM_create_2hash_set(node_differs, tag_hash, node_key)));
  OM_set_pointer(app, *k.tree, tree);
  // A zeroed copy, so the caller's block need not outlive the call and a null block leaves every
  // entry empty.
  auto *fns = static_cast<EASYTL_menu_block_s *>(SM_alloc(sizeof(EASYTL_menu_block_s)));
  std::memset(fns, 0, sizeof *fns);
  if (block != nullptr)
    std::memcpy(fns, block, sizeof *fns);
  OM_set_pointer(app, *k.fns, fns);
  auto *record = static_cast<app_record_s *>(SM_alloc(sizeof(app_record_s)));
  std::memset(record, 0, sizeof *record);
  const bool no_background = k.easy && options != nullptr &&
                             (options->flags[1] & EASYTL_OPTION_NO_BACKGROUND_MENU) != 0;
  // EASYTL_NO_MENU in the count marks that no background menu is offered.
  record->background.count = no_background ? EASYTL_NO_MENU : 0;
  // Points into the record, so it stays valid until clean_up frees the record.
  OM_set_pointer(app, *k.context_fns, &record->background);
  OM_set_int(app, *k.use_as_listbox, listbox ? 1 : 0);
  record->callbacks.data = data;
  record->callbacks.default_width = EASYTL_DEFAULT_COLUMN_WIDTH;
  OM_set_pointer(app, *k.callback_data, record);
  take_options(k, app, *record, options);

  // Widths from the registry replace the array wholesale; an empty answer keeps what is there.
  if (k.easy && record->callbacks.registry_identifier != nullptr) {
    const std::vector<int> widths = registry_widths(record->callbacks.registry_identifier);
    if (!widths.empty())
      OM_set_ints(app, *k.column_widths, static_cast<int>(widths.size()), widths.data());
  }
  // Leaves at least one width, the default, so column 0 always has a remembered one.
  if (OM_ask_array_length(app, *k.column_widths) == 0)
    OM_set_ints(app, *k.column_widths, 1, &record->callbacks.default_width);

  tree->ops->set_application(tree, app);
  tree->ops->set_row_setting(tree, ROW_SETTING);
  if (k.easy && options != nullptr && (options->flags[1] & EASYTL_OPTION_ROW_SETTING) != 0)
    tree->ops->set_row_setting(tree, options->row_setting);
  // Counted before the name column is added, so the name column sits at this index and take_off
  // deletes from here to the end.
  record->first_column = tree->ops->column_count(tree);
  tree->ops->add_column(tree, name, column_width(app, 0));
  set_style(tree, listbox, options);
  tree->ops->show(tree, true);
  KVTL_prevent_redraw(tree);
  KVTL_set_macro_handler(tree, app);
  OM_insert_into_set(k.live_set(), app);
}

} // namespace

// 0 both for bad arguments and when the class makes no object; nothing is initialised then.
TL_object_t create(const kind_s &k, TL_tree_list_s *tree, const char *name, bool listbox,
                   const EASYTL_menu_block_s *block, const EASYTL_options_s *options, void *data) {
  if (!can_create(tree, name))
    return 0;
  const TL_object_t app = OM_create_object_of_class(*k.app_class);
  if (app != 0)
    initialise(k, app, tree, name, listbox, block, options, data);
  return app;
}

// Reached as the tool class's initialiser; the arguments arrive as intptr_t in the order
// create_tool passes them, and are checked again since the class can be called without
// create_tool. Creation is ended only after a full initialise.
void initialise_tool_app(OM_object_s *object, std::intptr_t tree, std::intptr_t name, std::intptr_t listbox,
                         std::intptr_t block, std::intptr_t options, std::intptr_t data) {
  const TL_object_t app = OM_ask_object_tag(object);
  auto *list = reinterpret_cast<TL_tree_list_s *>(tree);
  const auto *text = reinterpret_cast<const char *>(name);
  if (app == 0 || !can_create(list, text))
    return;
  initialise(TOOL, app, list, text, listbox != 0, reinterpret_cast<const EASYTL_menu_block_s *>(block),
             reinterpret_cast<const EASYTL_options_s *>(options), reinterpret_cast<void *>(data));
  OM_end_creation(app);
}

// Arguments are checked before any object is made; the object comes through the tool module, whose
// class initialiser is initialise_tool_app.
TL_object_t create_tool(TL_tree_list_s *tree, const char *name, bool listbox, const EASYTL_menu_block_s *block,
                        const EASYTL_options_s *options, void *data) {
  if (!can_create(tree, name))
    return 0;
  OM_object_s *made = TOOLTL__create_app_object(
      reinterpret_cast<std::intptr_t>(tree), reinterpret_cast<std::intptr_t>(name), listbox ? 1 : 0,
      reinterpret_cast<std::intptr_t>(block), reinterpret_cast<std::intptr_t>(options),
      reinterpret_cast<std::intptr_t>(data));
  const TL_object_t app = OM_ask_object_tag(made);
  // An initialiser that did not put the object on the tree leaves no application.
  if (app != 0 && tree_of(app) != tree) {
    OM_delete_instance(app);
    return 0;
  }
  return app;
}

// ---- The caller's operations ----

namespace ops {

namespace {

// A node made for `tag`; 0 (with the assertion) when the tag has one.
TL_object_t make_node(TL_object_t app, int tag, const char *name, int flags) {
  // Tags are unique within one application; a duplicate trips the assertion and gives 0. The node
  // records its tag, name (empty for null), flags and owning application before it joins the set.
  const kind_s *k = kind_of_app(app);
  if (k == nullptr)
    return 0;
  if (!ERROR_check(node_of(app, tag) == 0, UNIQUE_TAGS) || node_of(app, tag) != 0)
    return 0;
  const TL_object_t node = OM_create_object_of_class(*k->node_class);
  OM_set_int(node, *k->object, tag);
  OM_set_string(node, *k->name, name != nullptr ? name : "");
  OM_set_int(node, *k->flags, flags);
  OM_set_tag(node, *k->app, app);
  OM_insert_into_set(nodes_of(app), node);
  return node;
}

// A failed insert takes the node back out of the set and deletes it; the select flag replaces the
// selection rather than adding to it.
TL_item_t placed(TL_object_t app, TL_object_t node, TL_item_t item, int tag, int flags) {
  if (item == TL_NULL_ITEM) {
    OM_delete_from_set(nodes_of(app), node);
    OM_delete_instance(node);
    return TL_NULL_ITEM;
  }
  if ((flags & EASYTL_NODE_SELECT) != 0)
    if (TL_tree_list_s *tree = tree_of(app))
      tree->ops->select(tree, item, false);
  return item;
}

// Accepts column 0 up to the count added through AddColumn: after two AddColumn calls, 0, 1 and 2
// pass and 3 fails.
bool added_column(TL_object_t app, int column) {
  const app_record_s *record = record_of(app);
  return record != nullptr && column >= 0 && column <= record->callbacks.added_columns;
}

// Runs fn only when the application has a tree and the tag an item; otherwise nothing happens and
// callers keep their defaults.
template <typename Fn> void with_item(TL_object_t app, int tag, Fn fn) {
  TL_tree_list_s *tree = tree_of(app);
  const TL_item_t item = item_of(app, tag);
  if (tree != nullptr && item != TL_NULL_ITEM)
    fn(tree, item);
}

// 0 for a null item, which is how NextObject and its kin answer "none".
int tag_of_item(TL_tree_list_s *tree, TL_item_t item) {
  return item != TL_NULL_ITEM ? tag_of_node(tree->ops->get_node(tree, item)) : 0;
}

} // namespace

// A parent of 0 or one without an item puts the node at the root; a listbox with a parent raises
// the internal error and also uses the root.
TL_item_t AddNode(TL_object_t app, int parent, int tag, const char *name, int flags) {
  static constexpr const char *LISTBOX_CHILD = "You said you wanted to use this as a listbox but now you're "
                                               "attempting to add children to things!";
  TL_tree_list_s *tree = tree_of(app);
  if (tree == nullptr)
    return TL_NULL_ITEM;
  TL_item_t under = TL_ITEM_ROOT;
  if (parent != 0 && is_listbox(app))
    ERROR_internal(LISTBOX_CHILD);
  else if (parent != 0 && item_of(app, parent) != TL_NULL_ITEM)
    under = item_of(app, parent);
  const TL_object_t node = make_node(app, tag, name, flags);
  if (node == 0)
    return TL_NULL_ITEM;
  const TL_item_t position = (flags & EASYTL_NODE_SORTED) != 0 ? TL_ITEM_SORT : TL_ITEM_LAST;
  return placed(app, node, tree->ops->insert_item(tree, under, position, node), tag, flags);
}

// Only the tree item is deleted here; this function does not touch the node object.
void DeleteNode(TL_object_t app, int tag) {
  with_item(app, tag, [](TL_tree_list_s *tree, TL_item_t item) { tree->ops->delete_item(tree, item); });
}

// Deletes the first root again and again until none is left, stopping early if the application
// leaves this tree.
void DeleteAllNodes(TL_object_t app) {
  TL_tree_list_s *tree = tree_of(app);
  if (tree == nullptr)
    return;
  KVTL_prevent_redraw(tree);
  for (TL_item_t item = tree->ops->first_root(tree); item != TL_NULL_ITEM && tree_of(app) == tree;
       item = tree->ops->first_root(tree))
    tree->ops->delete_item(tree, item);
}

void SetCellText(TL_object_t app, int tag, int column, const char *text) {
  if (added_column(app, column))
    with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->set_text(tree, item, column, text); });
}

// The new column's index is the count so far plus one, read for its remembered width before the
// count is raised.
void AddColumn(TL_object_t app, const char *title) {
  TL_tree_list_s *tree = tree_of(app);
  app_record_s *record = record_of(app);
  if (tree == nullptr || record == nullptr)
    return;
  const int column = record->callbacks.added_columns + 1;
  tree->ops->add_column(tree, title, column_width(app, column));
  ++record->callbacks.added_columns;
}

// A width is stored only past the remembered ones, at the array's end: with one remembered width,
// the first added column writes element 1, which AddColumn then reads; with three from the
// registry, column 1 keeps its registry width and this width is dropped.
void AddColumnWithWidth(TL_object_t app, const char *title, int width) {
  const kind_s *k = kind_of_app(app);
  const app_record_s *record = record_of(app);
  if (k == nullptr || record == nullptr)
    return;
  const int column = record->callbacks.added_columns + 1;
  const int remembered = OM_ask_array_length(app, *k->column_widths);
  if (column >= remembered)
    OM_set_int_elem(app, *k->column_widths, remembered, width);
  AddColumn(app, title);
}

// Column 0 is never renamed; only 1 to one less than the tree's column count.
void SetColumnTitle(TL_object_t app, const char *title, int column) {
  TL_tree_list_s *tree = tree_of(app);
  if (tree == nullptr || column < 1 || column >= tree->ops->column_count(tree))
    return;
  const TL_column_info_s info{TL_COLUMN_TITLE, title, 0, false, false};
  tree->ops->set_column_info(tree, column, &info);
}

// Both outputs are reset first; with no selection the array stays null, else it is allocated with
// SM_alloc and filled in tree order.
void AskSelectedObjects(TL_object_t app, int *count, int **tags) {
  if (count == nullptr || tags == nullptr)
    return;
  *count = 0;
  *tags = nullptr;
  TL_tree_list_s *tree = tree_of(app);
  std::vector<int> found;
  for (TL_item_t item : all_items(tree))
    if (tree->ops->get_state(tree, item, TL_STATE_SELECTED) != 0)
      found.push_back(tag_of_item(tree, item));
  if (found.empty())
    return;
  *tags = static_cast<int *>(SM_alloc(found.size() * sizeof(int)));
  std::copy(found.begin(), found.end(), *tags);
  *count = static_cast<int>(found.size());
}

void SetCheckState(TL_object_t app, int tag, int state) {
  // Outside 0 to 15 the state would spill into other state bits.
  if (!ERROR_check(state >= 0 && state < EASYTL_CHECK_STATES, "state < 16") || state < 0 ||
      state >= EASYTL_CHECK_STATES)
    return;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    tree->ops->set_state(tree, item, TL_check_state_bits(state), TL_STATE_CHECK_MASK);
  });
}

// Sets the expanded state bit only, without an expand operation on the tree.
void SetItemFlag(TL_object_t app, int tag, bool on) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    tree->ops->set_state(tree, item, on ? TL_STATE_EXPANDED : 0, TL_STATE_EXPANDED);
  });
}

bool AskItemFlag(TL_object_t app, int tag) {
  bool on = false;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    on = tree->ops->get_state(tree, item, TL_STATE_EXPANDED) != 0;
  });
  return on;
}

// The record allocated here is freed by edit_later when the timeout fires.
void EditCellLater(TL_object_t app, int tag, int column) {
  if (tree_of(app) == nullptr)
    return;
  auto *edit = static_cast<later_edit_s *>(SM_alloc(sizeof(later_edit_s)));
  *edit = later_edit_s{app, tag, column};
  EVT_add_timeout(edit_later, edit, EDIT_DELAY_MS);
}

void EditCell(TL_object_t app, int tag, int column) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    tree->ops->focus_cell(tree, item, column);
    tree->ops->begin_edit(tree, item, column);
  });
}

void SetColumnFlagA(TL_object_t app, int column) {
  if (TL_tree_list_s *tree = tree_of(app); tree != nullptr && added_column(app, column))
    tree->ops->set_column_option(tree, column, TL_COLUMN_OPTION_A, true);
}

void SetItemImage(TL_object_t app, int tag, int image) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->set_images(tree, item, image, image); });
}

// Sums remembered widths, not the tree's, of the shown columns among the first count: widths 100,
// 50, 80 with column 1 hidden and count 3 give 180, or 210 with extra.
int AskShownColumnsWidth(TL_object_t app, int count, bool extra) {
  constexpr int EXTRA_WIDTH = 30;
  TL_tree_list_s *tree = tree_of(app);
  if (tree == nullptr)
    return 0;
  int width = 0;
  const int columns = std::min(count, tree->ops->column_count(tree));
  for (int c = 0; c < columns; ++c) {
    TL_column_info_s info{TL_COLUMN_SHOWN, nullptr, 0, false, false};
    if (tree->ops->get_column_info(tree, c, &info) && info.shown)
      width += column_width(app, c);
  }
  return width + (extra ? EXTRA_WIDTH : 0);
}

// Like AskShownColumnsWidth but with no tree needed and hidden columns counted too.
int AskColumnsWidth(TL_object_t app, int count, bool extra) {
  constexpr int EXTRA_WIDTH = 30;
  int width = 0;
  for (int c = 0; c < count; ++c)
    width += column_width(app, c);
  return width + (extra ? EXTRA_WIDTH : 0);
}

// Nothing is written without a registry identifier.
void WriteColumnWidths(TL_object_t app) {
  const app_record_s *record = record_of(app);
  if (TL_tree_list_s *tree = tree_of(app); tree != nullptr && record != nullptr &&
                                           record->callbacks.registry_identifier != nullptr)
    write_registry_widths(tree, record->callbacks.registry_identifier);
}

// Only the low eight bits of the tree's image are answered.
int AskItemImage(TL_object_t app, int tag) {
  constexpr int IMAGE_BITS = 0xFF;
  int image = 0;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { image = tree->ops->get_image(tree, item) & IMAGE_BITS; });
  return image;
}

void SetSelected(TL_object_t app, int tag, bool on) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    tree->ops->set_state(tree, item, on ? TL_STATE_SELECTED : 0, TL_STATE_SELECTED);
  });
}

const EASYTL_menu_block_s *AskNodeMenuFunctions(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? static_cast<const EASYTL_menu_block_s *>(OM_ask_pointer(app, *k->fns)) : nullptr;
}

void SetColumnFlagB(TL_object_t app, int column, bool on) {
  if (TL_tree_list_s *tree = tree_of(app); tree != nullptr && added_column(app, column))
    tree->ops->set_column_option(tree, column, TL_COLUMN_OPTION_B, on);
}

// Sets the tree's column width only; the remembered widths stay as they are.
void SetColumnWidth(TL_object_t app, int column, int width) {
  if (TL_tree_list_s *tree = tree_of(app); tree != nullptr && added_column(app, column)) {
    const TL_column_info_s info{TL_COLUMN_WIDTH, nullptr, width, false, false};
    tree->ops->set_column_info(tree, column, &info);
  }
}

// 0 for no tree, a column not added, or a failed query.
int AskColumnWidth(TL_object_t app, int column) {
  TL_tree_list_s *tree = tree_of(app);
  TL_column_info_s info{TL_COLUMN_WIDTH, nullptr, 0, false, false};
  if (tree == nullptr || !added_column(app, column) || !tree->ops->get_column_info(tree, column, &info))
    return 0;
  return info.width;
}

// Both outputs are reset first; each column's text is copied with SM_string_copy, a missing text
// as an empty string.
void AskRowTexts(TL_object_t app, int tag, int *count, char ***texts) {
  if (count == nullptr || texts == nullptr)
    return;
  *count = 0;
  *texts = nullptr;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    const int columns = tree->ops->column_count(tree);
    if (columns <= 0)
      return;
    *texts = static_cast<char **>(SM_alloc(static_cast<std::size_t>(columns) * sizeof(char *)));
    for (int c = 0; c < columns; ++c) {
      const char *text = tree->ops->get_text(tree, item, c);
      (*texts)[c] = SM_string_copy(text != nullptr ? text : "");
    }
    *count = columns;
  });
}

// Only as many columns as both the count and the tree have are set.
void SetRowTexts(TL_object_t app, int tag, int count, const char *const *texts) {
  if (texts == nullptr)
    return;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    const int columns = std::min(count, tree->ops->column_count(tree));
    for (int c = 0; c < columns; ++c)
      tree->ops->set_text(tree, item, c, texts[c]);
  });
}

bool IsSelected(TL_object_t app, int tag) {
  bool selected = false;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    selected = tree->ops->get_state(tree, item, TL_STATE_SELECTED) != 0;
  });
  return selected;
}

// At most EASYTL_CHECK_STATES names are stored, one per state from 0.
void SetCheckmarkIcons(TL_object_t app, int count, const char *const *names) {
  const kind_s *k = kind_of_app(app);
  if (k == nullptr || names == nullptr)
    return;
  for (int state = 0; state < std::min(count, EASYTL_CHECK_STATES); ++state)
    OM_set_string_elem(app, *k->checkmark_icons, state, names[state]);
}

TL_menu_entry_s *BuildNodeMenu(TL_object_t app) { return build_node_menu(app); }
void FreeMenu(TL_object_t, TL_menu_entry_s *menu) { free_menu(menu); }
void OnNodeMenuCommand(TL_object_t app, int command, TL_object_t node) { run_node_command(app, command, node); }

const EASYTL_callbacks_s *AskCallbacks(TL_object_t app) {
  const app_record_s *record = record_of(app);
  return record != nullptr ? &record->callbacks : nullptr;
}

// Null for a state out of range, after the assertion, or for a non-application.
const char *AskCheckmarkIcon(TL_object_t app, int state) {
  const kind_s *k = kind_of_app(app);
  if (!ERROR_check(state >= 0 && state < EASYTL_CHECK_STATES, "state >= 0 && state < 16") || k == nullptr ||
      state < 0 || state >= EASYTL_CHECK_STATES)
    return nullptr;
  return OM_ask_string_elem(app, *k->checkmark_icons, state);
}

// Only the set membership goes; the node object and any tree item stay.
void RemoveNode(TL_object_t app, TL_object_t node) { OM_delete_from_set(nodes_of(app), node); }

TL_item_t ItemOfObject(TL_object_t app, int tag) { return item_of(app, tag); }

// Turning on replaces the selection; turning off clears only this item's selected bit.
void SelectItem(TL_object_t app, int tag, bool on) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    if (on)
      tree->ops->select(tree, item, false);
    else
      tree->ops->set_state(tree, item, 0, TL_STATE_SELECTED);
  });
}

void SelectItemAdding(TL_object_t app, int tag, bool on) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    if (on)
      tree->ops->select(tree, item, true);
    else
      tree->ops->set_state(tree, item, 0, TL_STATE_SELECTED);
  });
}

void AddToSelection(TL_object_t app, int tag) { SelectItemAdding(app, tag, true); }

// 0 when the item has no next sibling.
int NextObject(TL_object_t app, int tag) {
  int next = 0;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { next = tag_of_item(tree, tree->ops->next_sibling(tree, item)); });
  return next;
}

int PreviousObject(TL_object_t app, int tag) {
  int previous = 0;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) {
    previous = tag_of_item(tree, tree->ops->previous_sibling(tree, item));
  });
  return previous;
}

int ParentObject(TL_object_t app, int tag) {
  int parent = 0;
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { parent = tag_of_item(tree, tree->ops->parent(tree, item)); });
  return parent;
}

// The new node goes under the sibling's parent, or the root: before means after the sibling's
// previous sibling, or first when there is none; after means right after the sibling.
TL_item_t InsertNode(TL_object_t app, int tag, const char *name, int flags, int sibling, int place) {
  TL_tree_list_s *tree = tree_of(app);
  const TL_item_t beside = item_of(app, sibling);
  if (tree == nullptr || beside == TL_NULL_ITEM)
    return TL_NULL_ITEM;
  const TL_object_t node = make_node(app, tag, name, flags);
  if (node == 0)
    return TL_NULL_ITEM;
  const TL_item_t parent = tree->ops->parent(tree, beside);
  const TL_item_t under = parent != TL_NULL_ITEM ? parent : TL_ITEM_ROOT;
  TL_item_t position = TL_NULL_ITEM;
  if (place == EASYTL_BEFORE) {
    const TL_item_t previous = tree->ops->previous_sibling(tree, beside);
    position = previous != TL_NULL_ITEM ? previous : TL_ITEM_FIRST;
  } else if (place == EASYTL_AFTER) {
    position = beside;
  } else {
    return TL_NULL_ITEM; // the node stays without an item
  }
  return placed(app, node, tree->ops->insert_item(tree, under, position, node), tag, flags);
}

TL_tree_list_s *AskTree(TL_object_t app) { return tree_of(app); }

void FocusCell(TL_object_t app, int tag, int column) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->focus_cell(tree, item, column); });
}

void SetColumnFlagC(TL_object_t app, int column, bool on) {
  if (TL_tree_list_s *tree = tree_of(app); tree != nullptr && added_column(app, column)) {
    const TL_column_info_s info{TL_COLUMN_BITMAP, nullptr, 0, false, on};
    tree->ops->set_column_info(tree, column, &info);
  }
}

// Expands or collapses through the tree's expand operation, unlike SetItemFlag.
void Expand(TL_object_t app, int tag, bool on) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->expand(tree, item, on ? TL_EXPAND : TL_COLLAPSE); });
}

// Only a flag of 1 expands; any other value collapses.
void ExpandExactly(TL_object_t app, int tag, int flag) { Expand(app, tag, flag == 1); }

// The caller's pointer itself is stored, replacing the one into the record, so the block is read
// through it later.
void SetContextMenuFunctions(TL_object_t app, EASYTL_menu_block_s *block) {
  if (const kind_s *k = kind_of_app(app))
    OM_set_pointer(app, *k->context_fns, block);
}

void SetItemOption(TL_object_t app, int tag, int value) {
  with_item(app, tag, [&](TL_tree_list_s *tree, TL_item_t item) { tree->ops->set_item_option(tree, item, value); });
}

} // namespace ops

// ---- Leaving the tree ----

namespace {

// Detached from its tree, the application takes away what it put there:
// its rows (each node goes with its item) and, while the tree is still its
// own, the columns it added, so that the tree is as it was before.
void take_off(TL_object_t app, TL_tree_list_s *tree) {
  // All tags are gathered before any item is deleted, so the set is not walked while items go;
  // each deletion checks the application is still on the tree. Columns are removed last to first,
  // down to first_column, only while the tree still names this application.
  std::vector<int> tags;
  if (OM_set_s *nodes = nodes_of(app))
    for (OM_tag_t node : OM_flatten_set(nodes))
      tags.push_back(tag_of_node(node));
  for (int tag : tags)
    if (const TL_item_t item = item_of(app, tag); item != TL_NULL_ITEM && tree_of(app) == tree)
      tree->ops->delete_item(tree, item);
  if (tree->ops->get_application(tree) != app)
    return;
  if (const app_record_s *record = record_of(app); record != nullptr && tree->ops->delete_column != nullptr)
    for (int column = tree->ops->column_count(tree) - 1; column >= record->first_column; --column)
      tree->ops->delete_column(tree, column);
  tree->ops->set_application(tree, 0);
}

} // namespace

// ---- The application's answers to the engine ----

namespace answers {

// Hidden answers true while the application is still on a tree. A gone tree is detached, the tree
// pointer cleared and the application deleted, which runs clean_up. Other codes reach only easy
// applications and are reported with tag 0; of these only 401 answers true.
bool OnNotify(TL_object_t app, int code, std::intptr_t) {
  constexpr int NOTIFY_304 = 304, NOTIFY_305 = 305, NOTIFY_401 = 401, NOTIFY_402 = 402, NOTIFY_403 = 403;
  const kind_s *k = kind_of_app(app);
  if (k == nullptr)
    return false;
  switch (code) {
  case TL_NOTIFY_HIDDEN: return tree_of(app) != nullptr;
  case TL_NOTIFY_TREE_GONE: {
    if (TL_tree_list_s *tree = tree_of(app)) {
      KVTL_clear_macro_handler(tree, app);
      take_off(app, tree);
    }
    // Cleared before the delete so nothing in the clean-up reaches the gone tree.
    OM_set_pointer(app, *k->tree, nullptr);
    OM_delete_instance(app);
    return false;
  }
  default: break;
  }
  if (!k->easy)
    return false;
  switch (code) {
  case NOTIFY_304: report(app, 0, EASYTL_NOTIFY_304); return false;
  case NOTIFY_305: report(app, 0, EASYTL_NOTIFY_305); return false;
  case NOTIFY_401: report(app, 0, EASYTL_NOTIFY_401); return true;
  case NOTIFY_402: report(app, 0, EASYTL_NOTIFY_402); return false;
  case NOTIFY_403: report(app, 0, EASYTL_NOTIFY_403); return false;
  default: return false;
  }
}

TL_menu_entry_s *GetContextMenu(TL_object_t app, TL_tree_list_s *) { return background_menu(app); }

void OnMenuCommand(TL_object_t app, TL_tree_list_s *tree, TL_item_t, int, int command, int) {
  run_background_command(app, tree, command);
}

const char *ShortName(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? OM_ask_string(app, *k->short_name) : nullptr;
}
const char *LongName(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? OM_ask_string(app, *k->long_name) : nullptr;
}
const char *Identifier(TL_object_t app) {
  const kind_s *k = kind_of_app(app);
  return k != nullptr ? OM_ask_string(app, *k->identifier) : nullptr;
}

} // namespace answers

// ---- The classes' tables ----

void install_app_methods(const kind_s &k);

namespace {

TL_object_t easy_create(TL_tree_list_s *tree, const char *name, bool listbox, const EASYTL_menu_block_s *block,
                        const EASYTL_options_s *options, void *data) {
  return create(EASY, tree, name, listbox, block, options, data);
}
TL_object_t tool_create(TL_tree_list_s *tree, const char *name, bool listbox, const EASYTL_menu_block_s *block,
                        const EASYTL_options_s *options, void *data) {
  return create_tool(tree, name, listbox, block, options, data);
}

// The engine and naming answers are the same for both kinds.
void fill_engine_answers(KVTL_app_ops_s &base) {
  base.engine.OnNotify = answers::OnNotify;
  base.engine.GetContextMenu = answers::GetContextMenu;
  base.engine.OnMenuCommand = answers::OnMenuCommand;
  base.ShortName = answers::ShortName;
  base.LongName = answers::LongName;
  base.Identifier = answers::Identifier;
}

// The methods both kinds of tree list take alike; each kind's table adds
// its own.
template <class Table> void fill_shared_methods(Table *table) {
  using namespace ops;
  // Every entry listed here is the same function for both kinds.
  fill_engine_answers(table->base);
  table->AddNode = AddNode;
  table->DeleteNode = DeleteNode;
  table->DeleteAllNodes = DeleteAllNodes;
  table->SetCellText = SetCellText;
  table->AddColumn = AddColumn;
  table->AddColumnWithWidth = AddColumnWithWidth;
  table->AskSelectedObjects = AskSelectedObjects;
  table->SetCheckState = SetCheckState;
  table->SetItemFlag = SetItemFlag;
  table->AskItemFlag = AskItemFlag;
  table->SetColumnFlagA = SetColumnFlagA;
  table->SetItemImage = SetItemImage;
  table->AskItemImage = AskItemImage;
  table->SetSelected = SetSelected;
  table->AskNodeMenuFunctions = AskNodeMenuFunctions;
  table->SetColumnFlagB = SetColumnFlagB;
  table->SetColumnWidth = SetColumnWidth;
  table->AskColumnWidth = AskColumnWidth;
  table->AskRowTexts = AskRowTexts;
  table->SetRowTexts = SetRowTexts;
  table->IsSelected = IsSelected;
  table->SetCheckmarkIcons = SetCheckmarkIcons;
  table->BuildNodeMenu = BuildNodeMenu;
  table->FreeMenu = FreeMenu;
  table->OnNodeMenuCommand = OnNodeMenuCommand;
  table->AskCallbacks = AskCallbacks;
  table->AskCheckmarkIcon = AskCheckmarkIcon;
  table->RemoveNode = RemoveNode;
  table->ItemOfObject = ItemOfObject;
  table->SelectItem = SelectItem;
  table->NextObject = NextObject;
  table->PreviousObject = PreviousObject;
  table->ParentObject = ParentObject;
  table->InsertNode = InsertNode;
  table->AskTree = AskTree;
  table->FocusCell = FocusCell;
  table->SetColumnFlagC = SetColumnFlagC;
  table->SetContextMenuFunctions = SetContextMenuFunctions;
}

} // namespace

// Nothing is installed while the class is unregistered; clean_up is set as the clean-up method for
// both kinds.
void install_app_methods(const kind_s &k) {
  const OM_id_t cls = *k.app_class;
  if (cls == 0)
    return;
  using namespace ops;
  if (k.easy) {
    // Made anew from the base class's table each time: the table may be
    // smaller than the application's until it is first filled.
    auto *table = static_cast<EASYTL_app_ops_s *>(
        OM_init_class_descriptor(cls, OM_ask_class_parent(cls), sizeof(EASYTL_app_ops_s)));
    if (table == nullptr)
      return;
    fill_shared_methods(table);
    table->Create = easy_create;
    table->SetColumnTitle = SetColumnTitle;
    table->EditCellLater = EditCellLater;
    table->AskShownColumnsWidth = AskShownColumnsWidth;
    table->WriteColumnWidths = WriteColumnWidths;
    table->SelectItemAdding = SelectItemAdding;
    table->Expand = Expand;
  } else {
    auto *table = static_cast<TOOLTL_app_ops_s *>(
        OM_init_class_descriptor(cls, OM_ask_class_parent(cls), sizeof(TOOLTL_app_ops_s)));
    if (table == nullptr)
      return;
    fill_shared_methods(table);
    // Create makes its object through the class: the class's initialiser
    // and its two cascading methods are the tool class's own entries.
    OM_class_s *record = OM_ask_class_of_class_id(cls);
    // create_tool's object creation through the tool module reaches initialise_tool_app through
    // this entry.
    OM_set_constructor(record, TOOLTL_APP_INITIALISER, reinterpret_cast<OM_constructor_fn_t>(
                                                           static_cast<TOOLTL_app_initialiser_t>(initialise_tool_app)));
    OM_set_method(record, TOOLTL_APP_METHOD_GROUP, TOOLTL_APP_METHOD_20, TOOLTL__app_method_20);
    OM_set_method(record, TOOLTL_APP_METHOD_GROUP, TOOLTL_APP_METHOD_28, TOOLTL__app_method_28);
    table->Create = tool_create;
    table->EditCell = EditCell;
    table->AskColumnsWidth = AskColumnsWidth;
    table->AddToSelection = AddToSelection;
    table->Expand = ExpandExactly;
    table->SetItemOption = SetItemOption;
  }
  OM_set_descriptor_method(cls, OM_METHOD_CLEAN_UP_REFERENCES, clean_up);
}

} // namespace easytl
