// The macro handler of a window of trees: each tree registered under its
// application's name, every event the engine reports turned into a line of
// fields (event name, item path, column, data), and a line played back as
// the same event on the tree of that name.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/navigators/kvtl_internal.h"
#include "kvui/navigators/kvtl_macro_internal.h"
#include <kvui/macro_control.h>

namespace {

namespace text {
// Message texts for playback errors, shown through the macro's ShowMacroError, and for checking
// reports. Those with % conversions are filled in by kvui::format or kvui::report with an event
// name, a format number or a pointer.
constexpr const char *HALTED = "Macro playback halted.";
constexpr const char *NO_TREE = "No active %s tree.";
constexpr const char *NO_NODE = "Unable to find node specified in path.";
constexpr const char *FEW = "Macro line has insufficient parameters.";
constexpr const char *MANY = "Macro line format is overloaded.";
constexpr const char *UNKNOWN_EVENT = "Unknown arborlist macro event %s.";
constexpr const char *BAD_COLUMN = "Macro line column data is corrupt.";
constexpr const char *BAD_DATA = "Macro line data is corrupt.";
constexpr const char *NEEDS_ITEM = "Macro format %d should have an item defined, not NULL.";
constexpr const char *NO_ITEM = "Macro format %d should not have an item &%p defined.";
constexpr const char *NEEDS_COLUMN = "Macro format %d should have a column defined.";
constexpr const char *NO_COLUMN = "Macro format %d should not have a column defined.";
constexpr const char *NEEDS_DATA = "Macro format %d should have data, not NULL";
constexpr const char *NO_DATA = "Macro format %d should not be passing in data &%p";
constexpr const char *RESERVED = "Popup menu id %d is reserved by the arborlist, do not use";
constexpr const char *UNSUPPORTED = "Unsupported macro record for arborlist event type %d";
} // namespace text

// Recording refuses this menu command id. A menu command whose text is not an integer, or equals
// this value, is reported as reserved and never written. A menu command event with no data is
// recorded with this value.
constexpr int RESERVED_COMMAND = -1;

// What an event of each type carries.
enum class part_t { NONE, REQUIRED, OPTIONAL };

// One row per event type. It holds the name that starts the event's macro line and the format
// number used in checking reports. It says whether an event must, may or must not carry an item, a
// column and data. It also gives the range of field counts play_line accepts.
struct event_row_s {
  const char *name;
  int format;
  part_t item;
  part_t column;
  part_t data;
  // For example, TL_SELECT needs exactly 4 fields: name, item path, column, flag. TL_MENU_COMMAND
  // takes 2 to 4, because its item and column may be left out.
  int fewest_fields; // the event name included
  int most_fields;
};

// By event type.
constexpr std::array<event_row_s, 8> EVENTS{{
    {"TL_SELECT", 0, part_t::REQUIRED, part_t::REQUIRED, part_t::REQUIRED, 4, 4},
    {"TL_EXPAND", 4, part_t::REQUIRED, part_t::NONE, part_t::REQUIRED, 3, 3},
    {"TL_MENU_COMMAND", 1, part_t::OPTIONAL, part_t::OPTIONAL, part_t::OPTIONAL, 2, 4},
    {"TL_DEFAULT_ACTION", 5, part_t::REQUIRED, part_t::REQUIRED, part_t::NONE, 3, 3},
    {"TL_EDIT_TEXT", 2, part_t::REQUIRED, part_t::REQUIRED, part_t::REQUIRED, 4, 4},
    {"TL_COLUMN_SORT", 6, part_t::NONE, part_t::REQUIRED, part_t::NONE, 2, 2},
    {"TL_STATE_CHANGE", 7, part_t::REQUIRED, part_t::NONE, part_t::NONE, 2, 2},
    {"TL_DRAG_AND_DROP", 3, part_t::REQUIRED, part_t::REQUIRED, part_t::REQUIRED, 7, 7},
}};

// Returns null for a type outside the table, so record_event reports it rather than indexing past
// the end. record_line and play_line index EVENTS by type directly, so the row order must follow
// the TL_MACRO_* numbering.
const event_row_s *event_row(int type) {
  return type >= 0 && type < static_cast<int>(EVENTS.size()) ? &EVENTS[static_cast<std::size_t>(type)] : nullptr;
}

// ---- Process-wide: every handler ----

struct state_s {
  // Read through all_handlers, which makes it again when it is null, as after a session reset, or
  // when its tag no longer leads to a set.
  OM_set_s *handlers = nullptr; // every live handler, a root object
};
// The session reset puts s back to its empty state, and the session digest covers its bytes. The
// set itself lives with the object manager.
state_s s;
const kvui::session_registration reg{"tree-list macro handlers", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The bytes of s are saved to undo before the pointer changes, so undoing the step brings back the
// former pointer. The new set is registered as a root object before it is stored.
OM_set_s *all_handlers() {
  if (s.handlers == nullptr || OM_ask_set_of_tag(OM_ask_set_tag(s.handlers)) == nullptr) {
    OM_set_s *made = OM_create_set(nullptr);
    OM_create_root_object(made, nullptr);
    UNDO_save_bytes(&s, sizeof s);
    s.handlers = made;
  }
  return s.handlers;
}

// ---- Active trees, keyed by their name ----

const char *identifier_of(TL_object_t active) { return OM_ask_string(active, ATT_identifier__KVTL4821); }

// Equality callback of the name-keyed set: it returns 0 on a match and 1 otherwise. A member with
// no identifier never matches any key.
int match_name(const void *key, OM_tag_t member) {
  const char *name = identifier_of(member);
  return name != nullptr && std::strcmp(static_cast<const char *>(key), name) == 0 ? 0 : 1;
}
// Must hash the same text key_of yields for a member; otherwise a name inserted under one hash
// would be looked up under another.
std::uint32_t hash_name(const void *key) { return OM_hash_string(static_cast<const char *>(key)); }
// A member with no identifier is hashed under an empty key. match_name still never finds it by
// name.
const void *key_of(OM_tag_t member) {
  const char *name = identifier_of(member);
  return name != nullptr ? name : "";
}

// Null until init_handler has stored the set tag. register_tree uses this to tell that a handler
// is not ready yet.
OM_set_s *active_trees(TL_object_t handler) {
  return OM_ask_set_of_tag(OM_ask_tag(handler, ATT_active_tree_set__KVTL6786));
}

TL_tree_list_s *tree_of_active(TL_object_t active) {
  return static_cast<TL_tree_list_s *>(OM_ask_pointer(active, ATT_tree__KVTL9162));
}

// The name a tree is registered under, or null.
const char *tree_name(TL_object_t handler, const TL_tree_list_s *tree) {
  // The set is keyed by name, not by tree, so this walks every member. The callback returns false
  // to stop at the first active tree that holds this tree pointer. If one tree were registered
  // under two names, the name met first would be returned.
  struct search_s {
    const TL_tree_list_s *tree;
    const char *name;
  } search{tree, nullptr};
  OM_for_all_in_set(
      active_trees(handler),
      [](OM_tag_t member, void *data) {
        auto *found = static_cast<search_s *>(data);
        if (tree_of_active(member) != found->tree)
          return true;
        found->name = identifier_of(member);
        return false;
      },
      &search);
  return search.name;
}

// Null for an object outside the handler class. The recording and playing paths call through this
// table rather than directly, so entries replaced in the table take effect on both paths.
const KVTL_macro_handler_ops_s *handler_ops(TL_object_t handler) {
  return OM_check_ptr_class(handler, KVTL_macro_handler_c)
             ? static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(handler))
             : nullptr;
}

// Shown only when there is a macro with a ShowMacroError operation; otherwise the message is
// dropped.
void show_error(const char *title, const char *message) {
  const TL_object_t macro = KVTL_get_macro();
  if (const KVTL_macro_ops_s *ops = kvui::tree_macro::macro_ops(macro); ops != nullptr && ops->ShowMacroError)
    ops->ShowMacroError(macro, title, message);
}

// The result is SM memory owned by the caller; record_line, for example, frees its comment with
// SM_free.
char *copy(const std::string &text) { return SM_string_copy(text.c_str()); }

// ---- Initialisation and clean-up ----

// The handler's part of the clean-up, set again whenever a handler is made
// ready: the object manager may have forgotten its methods since the
// table was made.
int clean_up(OM_tag_t handler, OM_id_t descriptor);

// Called from creation, or by register_tree on a handler's first tree. It sets the clean-up method
// first, then makes the name-keyed set and stores its tag on the handler. Last, it adds the
// handler to the process-wide set.
void init_handler(TL_object_t handler) {
  OM_set_descriptor_method(KVTL_macro_handler_c, OM_METHOD_CLEAN_UP_REFERENCES, clean_up);
  OM_set_s *set = OM_create_2hash_set(match_name, hash_name, key_of);
  OM_set_tag(handler, ATT_active_tree_set__KVTL6786, OM_ask_set_tag(set));
  OM_insert_into_set(all_handlers(), handler);
}

// The handler's part of the clean-up: out of the set of handlers, its
// active trees deleted with their set.
int clean_up(OM_tag_t handler, OM_id_t descriptor) {
  // s.handlers may be null after a session reset, hence the check. Only the active-tree objects
  // are deleted, not the trees they point at. The set is flattened first, so deleting members does
  // not disturb the walk. The method is then passed on to the parent class.
  if (s.handlers != nullptr)
    OM_delete_from_set(s.handlers, handler);
  if (OM_set_s *set = active_trees(handler)) {
    for (OM_tag_t active : OM_flatten_set(set))
      OM_delete_instance(active);
    OM_delete_set(set);
  }
  return OM_pass_method(handler, OM_METHOD_CLEAN_UP_REFERENCES, descriptor);
}

// ---- Registration ----

void register_tree(TL_object_t handler, const char *name, TL_tree_list_s *tree) {
  // A handler made without its class's create operation is made ready on
  // its first tree.
  if (active_trees(handler) == nullptr && tree != nullptr)
    init_handler(handler);
  // With a tree, the name's entry is made, or repointed if it exists. Registering the same name
  // twice leaves one entry, pointing at the second tree. With a null tree, the entry is removed.
  OM_set_s *set = active_trees(handler);
  // Nothing happens for a null name. Nothing happens for an unready handler given a null tree,
  // because its set is still missing.
  if (name == nullptr || set == nullptr)
    return;
  const TL_object_t active = OM_lookup_in_set(set, name);
  if (tree != nullptr) {
    if (active != 0) {
      OM_set_pointer(active, ATT_tree__KVTL9162, tree);
    } else {
      OM_object_s *made = OM_create_object(OM_ask_class_of_class_id(KVTL_active_tree_c));
      const TL_object_t tag = OM_ask_object_tag(made);
      OM_set_string(tag, ATT_identifier__KVTL4821, name);
      OM_set_pointer(tag, ATT_tree__KVTL9162, tree);
      // Creation is ended before insertion, so the set hashes a finished object whose identifier
      // is already set.
      OM_end_creation(tag);
      OM_insert_into_set(set, tag);
    }
  } else if (active != 0) {
    OM_delete_from_set(set, active);
    OM_delete_instance(active);
  }
  // The macro is told on every call: with the handler when a tree is registered, with 0 when the
  // name is removed.
  const TL_object_t macro = KVTL_get_macro();
  if (const KVTL_macro_ops_s *ops = kvui::tree_macro::macro_ops(macro))
    ops->RegisterHandler(macro, name, tree != nullptr ? handler : 0);
}

// Null for an unknown name, so play_line reports no active tree.
TL_tree_list_s *find_tree(TL_object_t handler, const char *name) {
  if (name == nullptr)
    return nullptr;
  const TL_object_t active = OM_lookup_in_set(active_trees(handler), name);
  return active != 0 ? tree_of_active(active) : nullptr;
}

// ---- Texts of fields ----

char *text_of_integer(TL_object_t, int value) { return copy(std::to_string(value)); }
// Written as "1" or "0"; flag_of_text reads any non-zero integer back as true.
char *text_of_flag(TL_object_t, bool flag) { return copy(flag ? "1" : "0"); }
char *text_of_column(TL_object_t, int column) { return copy(std::to_string(column)); }

// Fails on null text or a null out-pointer; otherwise the parse result decides.
bool integer_of_text(TL_object_t, const char *text, int *value) {
  return text != nullptr && value != nullptr && kvui::tree_macro::integer_of_text(text, value);
}
bool flag_of_text(TL_object_t handler, const char *text, bool *flag) {
  int value = 0;
  if (flag == nullptr || !integer_of_text(handler, text, &value))
    return false;
  *flag = value != 0;
  return true;
}
// A column is never written below 0 (no column is no field).
bool column_of_text(TL_object_t handler, const char *text, int *column) {
  int value = 0;
  if (column == nullptr || !integer_of_text(handler, text, &value) || value < 0)
    return false;
  *column = value;
  return true;
}

// Null entries become empty fields, and a null array gives an empty join.
char *join_texts(TL_object_t, const char *const *texts, int count) {
  std::vector<std::string> all;
  for (int i = 0; i < count && texts != nullptr; ++i)
    all.emplace_back(texts[i] != nullptr ? texts[i] : "");
  return copy(kvui::tree_macro::join_texts(all));
}

// Both the array and each string are SM memory, owned by the caller. Nothing is allocated when
// splitting fails.
bool split_texts(TL_object_t, const char *field, char ***texts, int *count) {
  std::vector<std::string> parts;
  if (field == nullptr || texts == nullptr || count == nullptr || !kvui::tree_macro::split_texts(field, &parts))
    return false;
  *texts = static_cast<char **>(SM_alloc(parts.size() * sizeof(char *)));
  for (std::size_t i = 0; i < parts.size(); ++i)
    (*texts)[i] = copy(parts[i]);
  *count = static_cast<int>(parts.size());
  return true;
}

// ---- Item paths ----

// The item's place among its siblings, from 1.
int position_of(TL_tree_list_s *tree, TL_item_t item) {
  // The fallback counts steps back to the first sibling. For a third sibling the loop visits it
  // and two previous siblings, giving 3.
  if (tree->ops->sibling_position != nullptr)
    return tree->ops->sibling_position(tree, item);
  int position = 0;
  for (TL_item_t at = item; at != TL_NULL_ITEM; at = tree->ops->previous_sibling(tree, at))
    ++position;
  return position;
}

// Collected from the item up to a root, then reversed so the root level comes first. For the
// second child of the first root, the walk yields 2 then 1, and the result is {1, 2}.
std::vector<int> positions_of(TL_tree_list_s *tree, TL_item_t item) {
  std::vector<int> positions;
  for (TL_item_t at = item; at != TL_NULL_ITEM; at = tree->ops->parent(tree, at))
    positions.push_back(position_of(tree, at));
  return {positions.rbegin(), positions.rend()};
}

// Returns -1 with nothing allocated when an input is missing. Otherwise it returns the depth, and
// the caller owns the SM array.
int path_of_item(TL_object_t, TL_tree_list_s *tree, TL_item_t item, int **positions) {
  if (tree == nullptr || tree->ops == nullptr || item == TL_NULL_ITEM || positions == nullptr)
    return -1;
  const std::vector<int> found = positions_of(tree, item);
  *positions = static_cast<int *>(SM_alloc(found.size() * sizeof(int)));
  std::copy(found.begin(), found.end(), *positions);
  return static_cast<int>(found.size());
}

// A negative count formats as an empty path.
char *format_path(TL_object_t, const int *positions, int count) {
  return copy(kvui::tree_macro::format_path({positions, static_cast<std::size_t>(count > 0 ? count : 0)}));
}

// Returns -1 on failure with nothing allocated; otherwise it returns the count, and the caller
// owns the array.
int parse_path(TL_object_t, const char *text, int **positions) {
  std::vector<int> found;
  if (text == nullptr || positions == nullptr || !kvui::tree_macro::parse_path(text, &found))
    return -1;
  *positions = static_cast<int *>(SM_alloc(found.size() * sizeof(int)));
  std::copy(found.begin(), found.end(), *positions);
  return static_cast<int>(found.size());
}

// From the first root item: at each level to the sibling at the position
// (a position below 1 stays at the first), then down to the first child.
TL_item_t walk_path(TL_object_t, TL_tree_list_s *tree, const int *positions, int count) {
  if (tree == nullptr || tree->ops == nullptr || positions == nullptr || count < 1)
    return TL_NULL_ITEM;
  TL_item_t parent = TL_ITEM_ROOT;
  TL_item_t item = TL_NULL_ITEM;
  for (int level = 0; level < count; ++level) {
    // Sibling_at, when the tree has it, gets the clamped position. For {1, 2} the fallback takes
    // the first root, then that root's first child, then one next_sibling: its second child.
    const int position = std::max(positions[level], 1);
    if (tree->ops->sibling_at != nullptr) {
      item = tree->ops->sibling_at(tree, parent, position);
    } else {
      item = parent == TL_ITEM_ROOT ? tree->ops->first_root(tree) : tree->ops->first_child(tree, parent);
      for (int k = 1; k < position && item != TL_NULL_ITEM; ++k)
        item = tree->ops->next_sibling(tree, item);
    }
    if (item == TL_NULL_ITEM)
      return TL_NULL_ITEM;
    parent = item;
  }
  return item;
}

// Every failure here shows the NO_NODE error. Callers such as read_fields need only test for
// TL_NULL_ITEM.
TL_item_t item_of_path(TL_object_t handler, TL_tree_list_s *tree, const char *path) {
  std::vector<int> positions;
  TL_item_t item = TL_NULL_ITEM;
  if (path != nullptr && kvui::tree_macro::parse_path(path, &positions))
    item = walk_path(handler, tree, positions.data(), static_cast<int>(positions.size()));
  if (item == TL_NULL_ITEM)
    show_error(text::HALTED, text::NO_NODE);
  return item;
}

// ---- Writing ----

void write_line(TL_object_t handler, TL_tree_list_s *tree, int count, const char *const *fields,
                const char *comment) {
  // A tree with no registered name writes nothing.
  const char *name = tree_name(handler, tree);
  if (name == nullptr)
    return;
  const TL_object_t macro = KVTL_get_macro();
  if (const KVTL_macro_ops_s *ops = kvui::tree_macro::macro_ops(macro))
    ops->WriteTreeLine(macro, name, count, fields, comment);
}

// With an item, the comment is that item's cell text, using column 0 when there is no column.
// Without an item, as for a column sort, it is the column's title. The result is null when neither
// is found, and the caller frees it.
char *make_comment(TL_object_t, TL_tree_list_s *tree, TL_item_t item, int column) {
  if (tree == nullptr || tree->ops == nullptr)
    return nullptr;
  if (item != TL_NULL_ITEM) {
    const char *cell = tree->ops->get_text(tree, item, column == TL_NO_COLUMN ? 0 : column);
    return cell != nullptr ? SM_string_copy(cell) : nullptr;
  }
  if (column != TL_NO_COLUMN) {
    TL_column_info_s info{TL_COLUMN_TITLE, nullptr, 0, false, false};
    if (tree->ops->get_column_info(tree, column, &info) && info.title != nullptr)
      return SM_string_copy(info.title);
  }
  return nullptr;
}

// Writes the event's line: its name, the item's path when there is an
// item, the column when there is one, then the data fields.
void record_line(TL_object_t handler, int type, TL_tree_list_s *tree, TL_item_t item, int column,
                 std::vector<std::string> data) {
  // Events of unregistered trees are dropped before any text is built.
  if (tree == nullptr || tree->ops == nullptr || tree_name(handler, tree) == nullptr)
    return;
  // A TL_SELECT on the second child of the first root in column 1, selected, becomes the fields:
  // name, path of {1, 2}, "1", "1".
  std::vector<std::string> fields{EVENTS[static_cast<std::size_t>(type)].name};
  if (item != TL_NULL_ITEM)
    fields.push_back(kvui::tree_macro::format_path(positions_of(tree, item)));
  if (column != TL_NO_COLUMN)
    fields.push_back(std::to_string(column));
  for (std::string &d : data)
    fields.push_back(std::move(d));
  // The pointers refer into fields, which outlives the WriteLine call below.
  std::vector<const char *> texts;
  for (const std::string &f : fields)
    texts.push_back(f.c_str());
  const KVTL_macro_handler_ops_s *ops = handler_ops(handler);
  // The comment is made and freed around the write; SM_free receives null when make_comment found
  // no text.
  char *comment = ops->MakeComment(handler, tree, item, column);
  ops->WriteLine(handler, tree, static_cast<int>(texts.size()), texts.data(), comment);
  SM_free(comment);
}

void record_select(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column, bool selected) {
  // Only the flag reaches the line; the column and the item path come from the event itself.
  record_line(handler, TL_MACRO_SELECT, tree, item, column, {selected ? "1" : "0"});
}
void record_expand(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, bool expanded) {
  record_line(handler, TL_MACRO_EXPAND, tree, item, TL_NO_COLUMN, {expanded ? "1" : "0"});
}
void record_menu_command(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column, int command) {
  record_line(handler, TL_MACRO_MENU_COMMAND, tree, item, column, {std::to_string(command)});
}
void record_default_action(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column) {
  record_line(handler, TL_MACRO_DEFAULT_ACTION, tree, item, column, {});
}
void record_edit_text(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column, const char *text) {
  record_line(handler, TL_MACRO_EDIT_TEXT, tree, item, column, {text != nullptr ? text : ""});
}
void record_column_sort(TL_object_t handler, TL_tree_list_s *tree, int column) {
  record_line(handler, TL_MACRO_COLUMN_SORT, tree, TL_NULL_ITEM, column, {});
}
void record_state_change(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item) {
  record_line(handler, TL_MACRO_STATE_CHANGE, tree, item, TL_NO_COLUMN, {});
}
void record_drag_and_drop(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column,
                          const TL_drop_s *drop) {
  // Nothing is recorded without a drop target. The data fields are the target's path, the target
  // column, the effect and the keys, which makes 7 fields with name, path and column.
  if (drop == nullptr || tree == nullptr || tree->ops == nullptr || drop->target == TL_NULL_ITEM)
    return;
  record_line(handler, TL_MACRO_DRAG_AND_DROP, tree, item, column,
              {kvui::tree_macro::format_path(positions_of(tree, drop->target)), std::to_string(drop->column),
               std::to_string(drop->effect), std::to_string(drop->keys)});
}

// With checking on, what the event carries is checked against its format.
bool carries_what_its_format_says(const event_row_s &row, TL_item_t item, int column, const void *data) {
  // With checking off every event passes, and the format rules are not enforced.
  if (!kvui::checking())
    return true;
  const auto where = std::source_location::current();
  bool ok = true;
  const auto check = [&](part_t rule, bool present, const char *needs, const char *refuses, const void *shown) {
    if (rule == part_t::REQUIRED && !present) {
      kvui::report(where, needs, row.format);
      ok = false;
    } else if (rule == part_t::NONE && present) {
      kvui::report(where, refuses, row.format, shown);
      ok = false;
    }
  };
  // The item is passed as a pointer so the refusal message can show it through %p.
  check(row.item, item != TL_NULL_ITEM, text::NEEDS_ITEM, text::NO_ITEM, reinterpret_cast<const void *>(item));
  // The column is checked outside the lambda because its messages take no pointer. An OPTIONAL
  // column passes either way.
  if (row.column == part_t::REQUIRED && column == TL_NO_COLUMN) {
    kvui::report(where, text::NEEDS_COLUMN, row.format);
    ok = false;
  } else if (row.column == part_t::NONE && column != TL_NO_COLUMN) {
    kvui::report(where, text::NO_COLUMN, row.format);
    ok = false;
  }
  // Each rule is checked even after an earlier one failed, so all mismatches are reported
  // together.
  check(row.data, data != nullptr, text::NEEDS_DATA, text::NO_DATA, data);
  return ok;
}

// The engine reports every event of a tree here.
void record_event(TL_object_t handler, int type, TL_tree_list_s *tree, TL_item_t item, int column,
                  const void *data) {
  // The steps run in a fixed order: the tree must be registered, the type must have a row, and the
  // parts must fit the format. Only then is the event dispatched through the table.
  if (tree == nullptr || tree_name(handler, tree) == nullptr)
    return;
  const event_row_s *row = event_row(type);
  if (row == nullptr) {
    kvui::report(std::source_location::current(), text::UNSUPPORTED, type);
    return;
  }
  if (!carries_what_its_format_says(*row, item, column, data))
    return;
  const KVTL_macro_handler_ops_s *ops = handler_ops(handler);
  const auto *data_text = static_cast<const char *>(data);
  // Any data other than "0" counts as true, so "2" records as selected. Null data counts as false.
  const bool flag = data_text != nullptr && std::strcmp(data_text, "0") != 0;
  switch (type) {
  case TL_MACRO_SELECT:
    ops->RecordSelect(handler, tree, item, column, flag);
    break;
  case TL_MACRO_EXPAND:
    ops->RecordExpand(handler, tree, item, flag);
    break;
  case TL_MACRO_MENU_COMMAND: {
    // Data "7" records command 7. Text that is not an integer, or -1, is reported as reserved and
    // not written. With no data, the command stays RESERVED_COMMAND and is recorded.
    int command = RESERVED_COMMAND;
    if (data_text != nullptr && (!kvui::tree_macro::integer_of_text(data_text, &command) || command == RESERVED_COMMAND)) {
      kvui::report(std::source_location::current(), text::RESERVED, command);
      return;
    }
    ops->RecordMenuCommand(handler, tree, item, column, command);
    break;
  }
  case TL_MACRO_DEFAULT_ACTION:
    ops->RecordDefaultAction(handler, tree, item, column);
    break;
  case TL_MACRO_EDIT_TEXT:
    ops->RecordEditText(handler, tree, item, column, data_text);
    break;
  case TL_MACRO_COLUMN_SORT:
    ops->RecordColumnSort(handler, tree, column);
    break;
  case TL_MACRO_STATE_CHANGE:
    ops->RecordStateChange(handler, tree, item);
    break;
  case TL_MACRO_DRAG_AND_DROP:
    ops->RecordDragAndDrop(handler, tree, item, column, static_cast<const TL_drop_s *>(data));
    break;
  }
}

// ---- Playing ----

int event_type(const char *name) {
  // The index of the matching row is the type, or -1 when no name matches.
  for (std::size_t t = 0; t < EVENTS.size(); ++t)
    if (std::strcmp(EVENTS[t].name, name) == 0)
      return static_cast<int>(t);
  return -1;
}

// What a line asks of its tree, read from its fields.
struct event_s {
  // Filled by read_fields and passed to play_event as the item, the column and a data pointer.
  TL_item_t item = TL_NULL_ITEM;
  int column = TL_NO_COLUMN;
  std::string text; // the data as text
  TL_drop_s drop{};
  // Tells play_line to pass text as data; without it the data stays null.
  bool has_data = false;
};

// Reads the line's fields (after the event name) into the event; false
// after the error was shown.
bool read_fields(TL_object_t handler, TL_tree_list_s *tree, int type, int count, const char *const *fields,
                 event_s *event) {
  // play_line has already checked the field count and that no field is null, so the fixed indexes
  // below stay in range. && stops at the first field that fails. Each reader shows its own error,
  // and ItemOfPath shows the error for a bad path.
  const KVTL_macro_handler_ops_s *ops = handler_ops(handler);
  const auto item = [&](const char *path, TL_item_t *out) {
    *out = ops->ItemOfPath(handler, tree, path);
    return *out != TL_NULL_ITEM;
  };
  const auto column = [&](const char *field, int *out) {
    if (ops->ColumnOfText(handler, field, out))
      return true;
    show_error(text::BAD_COLUMN, nullptr);
    return false;
  };
  const auto integer = [&](const char *field, int *out) {
    if (ops->IntegerOfText(handler, field, out))
      return true;
    show_error(text::BAD_DATA, nullptr);
    return false;
  };
  const auto flag = [&](const char *field) {
    bool on = false;
    if (!ops->FlagOfText(handler, field, &on)) {
      show_error(text::BAD_DATA, nullptr);
      return false;
    }
    event->text = on ? "1" : "0";
    event->has_data = true;
    return true;
  };
  switch (type) {
  case TL_MACRO_SELECT:
    return item(fields[1], &event->item) && column(fields[2], &event->column) && flag(fields[3]);
  case TL_MACRO_EDIT_TEXT:
    // The text is taken as written, with no parse, and is stored before the item and column are
    // read.
    event->text = fields[3];
    event->has_data = true;
    return item(fields[1], &event->item) && column(fields[2], &event->column);
  case TL_MACRO_MENU_COMMAND: {
    // Read from the end: the command, then the column, then the item.
    int command = 0;
    // With 2 fields the command is fields[1]. With 3, the column is fields[1] and the command
    // fields[2]. With 4, the item path is fields[1], the column fields[2] and the command
    // fields[3].
    if (!integer(fields[count - 1], &command))
      return false;
    event->text = std::to_string(command);
    event->has_data = true;
    if (count >= 3 && !column(fields[count - 2], &event->column))
      return false;
    return count < 4 || item(fields[1], &event->item);
  }
  case TL_MACRO_DRAG_AND_DROP:
    // has_data is set, but play_line passes the drop itself as data, not the text.
    event->has_data = true;
    return item(fields[1], &event->item) && column(fields[2], &event->column) &&
           item(fields[3], &event->drop.target) && column(fields[4], &event->drop.column) &&
           integer(fields[5], &event->drop.effect) && integer(fields[6], &event->drop.keys);
  case TL_MACRO_EXPAND:
    return item(fields[1], &event->item) && flag(fields[2]);
  case TL_MACRO_DEFAULT_ACTION:
    return item(fields[1], &event->item) && column(fields[2], &event->column);
  case TL_MACRO_COLUMN_SORT:
    return column(fields[1], &event->column);
  case TL_MACRO_STATE_CHANGE:
    return item(fields[1], &event->item);
  default:
    return false;
  }
}

// The checks run in order: field count, tree, event name, field range, null fields, playback
// state, then field parsing. Each failure shows its error, except the menu command outside
// playback, and stops before play_event.
bool play_line(TL_object_t handler, const char *name, int count, const char *const *fields, const char *comment) {
  // A recording that runs while the macro plays gets the line again.
  if (const TL_object_t macro = KVTL_get_macro(); const KVTL_macro_ops_s *ops = kvui::tree_macro::macro_ops(macro))
    ops->WriteTreeLine(macro, name, count, fields, comment);
  if (count < 2 || fields == nullptr) {
    show_error(text::FEW, nullptr);
    return false;
  }
  const KVTL_macro_handler_ops_s *ops = handler_ops(handler);
  TL_tree_list_s *tree = ops->FindTree(handler, name);
  if (tree == nullptr || tree->ops == nullptr) {
    show_error(text::HALTED, kvui::format(text::NO_TREE, name != nullptr ? name : "").c_str());
    return false;
  }
  const int type = fields[0] != nullptr ? event_type(fields[0]) : -1;
  if (type < 0) {
    show_error(kvui::format(text::UNKNOWN_EVENT, fields[0] != nullptr ? fields[0] : "").c_str(), nullptr);
    return false;
  }
  const event_row_s &row = EVENTS[static_cast<std::size_t>(type)];
  // For example, a TL_EXPAND line with 4 fields is overloaded, and one with 2 has too few.
  if (count > row.most_fields) {
    show_error(text::MANY, nullptr);
    return false;
  }
  if (count < row.fewest_fields) {
    show_error(text::FEW, nullptr);
    return false;
  }
  // A null field anywhere is treated as corrupt data before any parsing.
  for (int i = 0; i < count; ++i)
    if (fields[i] == nullptr) {
      show_error(text::BAD_DATA, nullptr);
      return false;
    }
  // A menu command runs only while a macro plays it.
  if (type == TL_MACRO_MENU_COMMAND && !MACRO_isPlayback())
    return false;
  event_s event;
  if (!read_fields(handler, tree, type, count, fields, &event))
    return false;
  // A drag and drop passes its drop. An event with data passes its text. Any other event passes
  // null.
  const void *data = nullptr;
  if (type == TL_MACRO_DRAG_AND_DROP)
    data = &event.drop;
  else if (event.has_data)
    data = event.text.c_str();
  // play_event returns a message on failure, which is shown as the error title; null means the
  // event was played.
  if (const char *why = tree->ops->play_event(tree, type, event.item, event.column, data)) {
    show_error(why, nullptr);
    return false;
  }
  return true;
}

} // namespace

// Returns 0 when the schema cannot start, or when the object made is not of the handler class.
// Class 0 means the handler class itself. The handler is made ready before creation ends.
TL_object_t KVTL__create_macro_handler(TL_class_id_t cls) {
  if (KVTL_init_schema() == 0)
    return 0;
  if (cls == 0)
    cls = KVTL_macro_handler_c;
  OM_object_s *made = OM_create_object(OM_ask_class_of_class_id(cls));
  const TL_object_t handler = OM_ask_object_tag(made);
  if (handler == 0 || !OM_check_ptr_class(handler, KVTL_macro_handler_c))
    return 0;
  init_handler(handler);
  OM_end_creation(handler);
  return handler;
}

// Nothing happens for an object outside the handler class or a table without RegisterTree.
void KVTL__register_tree(TL_object_t handler, const char *name, TL_tree_list_s *tree) {
  if (const KVTL_macro_handler_ops_s *ops = handler_ops(handler); ops != nullptr && ops->RegisterTree != nullptr)
    ops->RegisterTree(handler, name, tree);
}

// A null tree makes register_tree remove the name's entry and tell the macro 0.
void KVTL__unregister_tree(TL_object_t handler, const char *name) { KVTL__register_tree(handler, name, nullptr); }

// The descriptor is initialised under the handler class's parent; nothing is set when that fails.
// Entries left out of the initialiser are null, which KVTL__register_tree and show_error test for.
void KVTL__init_macro_handler_table() {
  auto *ops = static_cast<KVTL_macro_handler_ops_s *>(OM_init_class_descriptor(
      KVTL_macro_handler_c, OM_ask_class_parent(KVTL_macro_handler_c), sizeof(KVTL_macro_handler_ops_s)));
  if (ops == nullptr)
    return;
  *ops = KVTL_macro_handler_ops_s{
      .engine = {.RecordEvent = record_event},
      .RegisterTree = register_tree,
      .WriteLine = write_line,
      .PlayLine = play_line,
      .MakeComment = make_comment,
      .RecordSelect = record_select,
      .RecordExpand = record_expand,
      .RecordMenuCommand = record_menu_command,
      .RecordDefaultAction = record_default_action,
      .RecordEditText = record_edit_text,
      .RecordColumnSort = record_column_sort,
      .RecordStateChange = record_state_change,
      .RecordDragAndDrop = record_drag_and_drop,
      .PathOfItem = path_of_item,
      .ItemOfPath = item_of_path,
      .FormatPath = format_path,
      .ParsePath = parse_path,
      .WalkPath = walk_path,
      .JoinTexts = join_texts,
      .SplitTexts = split_texts,
      .TextOfInteger = text_of_integer,
      .TextOfFlag = text_of_flag,
      .TextOfColumn = text_of_column,
      .IntegerOfText = integer_of_text,
      .FlagOfText = flag_of_text,
      .ColumnOfText = column_of_text,
      .FindTree = find_tree,
  };
}
