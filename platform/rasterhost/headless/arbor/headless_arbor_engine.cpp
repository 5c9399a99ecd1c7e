// The headless tree-list engine ("arborlist") and its schema module
// ("arborschema"): trees of items with columns, cells, icons, check states,
// expansion, selection and drawing held back, each act told to the item's
// node, the tree's application and its macro handler through their classes'
// operation tables.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/ldr.h"
#include "headless/headless_arbor_engine.h"
#include <kvui/kvtl.h>

namespace {

// The items of one sibling list in order, with each one's place, made
// again when the tree's structure has changed since: paths of macro lines
// find an item's place and the item at a place without walking siblings.
struct sibling_index_s {
  // All bits set never equals a tree's structure counter, which starts at zero, so a new index is
  // always built on its first use.
  std::uint64_t built = ~std::uint64_t{0};
  std::vector<TL_item_t> items;
};

// Items are never removed from a tree's vector: item n stays items[n - 1], and a deleted item only
// has live set to false, so handles stay stable and are not reused.
struct item_s {
  TL_object_t node = 0;
  TL_item_t parent = TL_NULL_ITEM;
  TL_item_t first_child = TL_NULL_ITEM, last_child = TL_NULL_ITEM;
  TL_item_t next = TL_NULL_ITEM, previous = TL_NULL_ITEM;
  std::vector<std::string> cells;
  std::string icon;
  int image = -1, selected_image = -1;
  std::uint32_t state = 0;
  bool live = true;
  // Set on the first opening, so CreateChildren is asked at most once for each item.
  bool children_made = false;
  bool sorted = false; // placed among its siblings by its first text
  int option = 0;
  std::string colour; // "#rrggbb", empty for the default
  sibling_index_s children_index;
  // Good only while the parent's children_index is current; index_of_level writes it during a
  // rebuild.
  int position = 0; // among its siblings, from 1, as of the parent's index
};

struct column_s {
  std::string title;
  int width = 0;
  bool shown = true;
  bool bitmap = false;
  std::uint32_t options = 0; // TL_COLUMN_OPTION_A, TL_COLUMN_OPTION_B
};

// The tree is itself the TL_tree_list_s handed to the library, so the handle and the engine's
// record are the same pointer and tree_of only checks that it is known.
struct tree_s : TL_tree_list_s {
  int serial = 0;
  TL__tree_state_s window;
  std::vector<column_s> columns;
  std::vector<item_s> items; // item n is items[n - 1]
  TL_item_t first_root = TL_NULL_ITEM, last_root = TL_NULL_ITEM;
  TL_tree_attributes_s attributes{0, false, nullptr};
  TL_object_t application = 0;
  TL_object_t macro_handler = 0;
  bool drawing = true;
  int draws = 0;
  int sorted_column = TL_NO_COLUMN;
  std::string played_error;
  TL_tree_style_s style{0, false, false, false};
  double row_setting = 0.0;
  // Compared with sibling_index_s::built: any link or unlink anywhere in the tree makes every
  // sibling index of that tree out of date.
  std::uint64_t structure = 0; // grows with every item linked or unlinked
  sibling_index_s roots_index;
  // Kept in step with each item's TL_STATE_SELECTED bit by set_selected and set_state, so clearing
  // a selection visits only these items.
  std::set<TL_item_t> selected; // so that a new selection visits only these
  // Set while a recorded event is replayed; record() does nothing then.
  bool playing = false;         // a played event is not recorded again
  // The cell with the keyboard focus, and the cell whose editor is open
  // (the program began the edit; the user's typing ends it).
  TL_item_t focus_item = TL_NULL_ITEM;
  int focus_column = 0;
  TL_item_t editing_item = TL_NULL_ITEM;
  int editing_column = 0;
};

struct state_s {
  std::vector<std::unique_ptr<tree_s>> trees; // in making order
  int next_serial = 1;
  TL_event_handler_t handler = nullptr;
  TL_icon_lookup_t icon_lookup = nullptr;
  int initialized = 0;
};
// The one engine state shared by every table below; HL_reset_arbor_engine replaces it.
state_s s;

// A linear search over the live trees: a pointer that was deleted or never made gives null.
// Callers also use it after calling out to a node or application to learn whether that call
// deleted the tree.
tree_s *tree_of(TL_tree_list_s *tree) {
  for (const auto &t : s.trees)
    if (t.get() == tree)
      return t.get();
  return nullptr;
}

// Null for a null item, for a handle past the end of the vector and for a deleted item.
item_s *item_of(tree_s *t, TL_item_t item) {
  if (t == nullptr || item == TL_NULL_ITEM || item > t->items.size())
    return nullptr;
  item_s &i = t->items[item - 1];
  return i.live ? &i : nullptr;
}

const TL_node_ops_s *node_ops(TL_object_t node) {
  return static_cast<const TL_node_ops_s *>(OM_ask_object_table(node));
}
const TL_app_ops_s *app_ops(TL_object_t app) {
  return static_cast<const TL_app_ops_s *>(OM_ask_object_table(app));
}

// Calls a node operation when the node's class has one.
template <typename Fn, typename... Args> void tell_node(TL_object_t node, Fn TL_node_ops_s::*op, Args... args) {
  const TL_node_ops_s *ops = node_ops(node);
  if (ops != nullptr && ops->*op != nullptr)
    (ops->*op)(node, args...);
}

// Not recorded while playing, and only when the macro handler's table has RecordEvent; the tree is
// passed along with the item and column.
void record(tree_s *t, int type, TL_item_t item, int column, const void *data) {
  if (t->playing)
    return;
  const auto *ops = static_cast<const TL_macro_handler_ops_s *>(OM_ask_object_table(t->macro_handler));
  if (ops != nullptr && ops->RecordEvent != nullptr)
    ops->RecordEvent(t->macro_handler, type, t, item, column, data);
}

// ---- Window and columns ----

void set_parent(TL_tree_list_s *tree, void *parent) {
  if (tree_s *t = tree_of(tree))
    t->window.parent = parent;
}

void place(TL_tree_list_s *tree, int x, int y, int width, int height) {
  if (tree_s *t = tree_of(tree)) {
    t->window.x = x;
    t->window.y = y;
    t->window.width = width;
    t->window.height = height;
  }
}

void show(TL_tree_list_s *tree, bool shown) {
  if (tree_s *t = tree_of(tree))
    t->window.shown = shown;
}

void ask_window(TL_tree_list_s *tree, TL__tree_state_s *state) {
  if (tree_s *t = tree_of(tree); t != nullptr && state != nullptr)
    *state = t->window;
}

int column_count(TL_tree_list_s *tree) {
  const tree_s *t = tree_of(tree);
  return t != nullptr ? static_cast<int>(t->columns.size()) : 0;
}

// A negative width is stored as 0. Items that exist already keep their cell count, so get_text on
// the new column answers null for them until set_text grows their cells.
int add_column(TL_tree_list_s *tree, const char *title, int width) {
  tree_s *t = tree_of(tree);
  if (t == nullptr)
    return -1;
  t->columns.push_back(column_s{title != nullptr ? title : "", std::max(width, 0), true, false});
  return static_cast<int>(t->columns.size()) - 1;
}

column_s *column_of(tree_s *t, int column) {
  if (t == nullptr || column < 0 || column >= static_cast<int>(t->columns.size()))
    return nullptr;
  return &t->columns[static_cast<std::size_t>(column)];
}

// Fills only the fields whose bits are in the mask; the title points into the column's own string
// and holds only until that title is changed or the column deleted.
bool get_column_info(TL_tree_list_s *tree, int column, TL_column_info_s *info) {
  const column_s *c = column_of(tree_of(tree), column);
  if (c == nullptr || info == nullptr)
    return false;
  if (info->mask & TL_COLUMN_TITLE)
    info->title = c->title.c_str();
  if (info->mask & TL_COLUMN_WIDTH)
    info->width = c->width;
  if (info->mask & TL_COLUMN_SHOWN)
    info->shown = c->shown;
  if (info->mask & TL_COLUMN_BITMAP)
    info->bitmap = c->bitmap;
  return true;
}

bool set_column_info(TL_tree_list_s *tree, int column, const TL_column_info_s *info) {
  column_s *c = column_of(tree_of(tree), column);
  if (c == nullptr || info == nullptr)
    return false;
  if (info->mask & TL_COLUMN_TITLE)
    c->title = info->title != nullptr ? info->title : "";
  if (info->mask & TL_COLUMN_WIDTH)
    c->width = std::max(info->width, 0);
  if (info->mask & TL_COLUMN_SHOWN)
    c->shown = info->shown;
  if (info->mask & TL_COLUMN_BITMAP)
    c->bitmap = info->bitmap;
  return true;
}

// The cells of a column go with it; what named a later column by its
// number (sorting, focus, the open editor) follows it down, and what named
// this one forgets it.
void delete_column(TL_tree_list_s *tree, int column) {
  // Deleting column 1 of four: a sort on column 3 moves to 2 and a sort on column 1 becomes
  // TL_NO_COLUMN; a focus or editor on column 1 loses its item, one on column 3 moves to column 2.
  tree_s *t = tree_of(tree);
  if (column_of(t, column) == nullptr)
    return;
  t->columns.erase(t->columns.begin() + column);
  for (item_s &i : t->items)
    if (static_cast<std::size_t>(column) < i.cells.size())
      i.cells.erase(i.cells.begin() + column);
  const auto follow = [column](int &number) {
    if (number > column)
      --number;
    else if (number == column)
      number = TL_NO_COLUMN;
  };
  follow(t->sorted_column);
  if (t->focus_column == column)
    t->focus_item = TL_NULL_ITEM;
  if (t->editing_column == column)
    t->editing_item = TL_NULL_ITEM;
  if (t->focus_column > column)
    --t->focus_column;
  if (t->editing_column > column)
    --t->editing_column;
}

// ---- Items ----

const std::string &first_text(const item_s &i) {
  // A static empty string, so an item with no cells can still hand out a reference.
  static const std::string empty;
  return i.cells.empty() ? empty : i.cells.front();
}

// Links an unlinked item after `after`, or first in the list when `after` is null; TL_ITEM_ROOT
// picks the root list, and a root's parent is stored as the null item. The structure counter
// grows, making every sibling index stale.
void link_after(tree_s *t, TL_item_t parent, TL_item_t after, TL_item_t made) {
  ++t->structure;
  item_s &m = t->items[made - 1];
  item_s *p = parent == TL_ITEM_ROOT ? nullptr : &t->items[parent - 1];
  TL_item_t &first = p != nullptr ? p->first_child : t->first_root;
  TL_item_t &last = p != nullptr ? p->last_child : t->last_root;
  m.parent = p != nullptr ? parent : TL_NULL_ITEM;
  m.previous = after;
  m.next = after != TL_NULL_ITEM ? t->items[after - 1].next : first;
  if (after != TL_NULL_ITEM)
    t->items[after - 1].next = made;
  else
    first = made;
  if (m.next != TL_NULL_ITEM)
    t->items[m.next - 1].previous = made;
  else
    last = made;
}

// Leaves the item's own parent, next, previous and children as they were; link_after overwrites
// the first three when it is linked again, and place_sorted reads the old next before that.
void unlink(tree_s *t, TL_item_t item) {
  ++t->structure;
  item_s &i = t->items[item - 1];
  item_s *p = i.parent != TL_NULL_ITEM ? &t->items[i.parent - 1] : nullptr;
  TL_item_t &first = p != nullptr ? p->first_child : t->first_root;
  TL_item_t &last = p != nullptr ? p->last_child : t->last_root;
  if (i.previous != TL_NULL_ITEM)
    t->items[i.previous - 1].next = i.next;
  else
    first = i.next;
  if (i.next != TL_NULL_ITEM)
    t->items[i.next - 1].previous = i.previous;
  else
    last = i.previous;
}

// TL_ITEM_FIRST and TL_ITEM_SORT put the item first, TL_ITEM_LAST and TL_ITEM_ROOT last, and any
// other value must be a live sibling under the same parent, else nothing is made.
TL_item_t insert_item(TL_tree_list_s *tree, TL_item_t parent, TL_item_t position, TL_object_t node) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || (parent != TL_ITEM_ROOT && item_of(t, parent) == nullptr))
    return TL_NULL_ITEM;
  const TL_item_t last = parent == TL_ITEM_ROOT ? t->last_root : t->items[parent - 1].last_child;
  TL_item_t after = TL_NULL_ITEM;
  if (position == TL_ITEM_FIRST || position == TL_ITEM_SORT) {
    after = TL_NULL_ITEM; // a sorted item finds its place once it has its text
  } else if (position == TL_ITEM_LAST || position == TL_ITEM_ROOT) {
    after = last;
  } else {
    const item_s *sibling = item_of(t, position);
    const TL_item_t its_parent = parent == TL_ITEM_ROOT ? TL_NULL_ITEM : parent;
    if (sibling == nullptr || sibling->parent != its_parent)
      return TL_NULL_ITEM;
    after = position;
  }
  t->items.emplace_back();
  const TL_item_t made = t->items.size();
  t->items.back().node = node;
  // At least one cell, even in a tree with no columns, so the first text always exists.
  t->items.back().cells.resize(std::max<std::size_t>(t->columns.size(), 1));
  link_after(t, parent, after, made);
  // Marked after linking, so the item stays first until set_text gives column 0 its text and
  // place_sorted moves it.
  t->items[made - 1].sorted = position == TL_ITEM_SORT;
  tell_node(node, &TL_node_ops_s::OnInsert, static_cast<TL_tree_list_s *>(t), made);
  return made;
}

// Items made with TL_ITEM_SORT move to their place among their siblings
// when their first text is set.
void place_sorted(tree_s *t, TL_item_t item) {
  // Goes after the last sibling whose first text is not greater, so an equal text goes after its
  // equals. With siblings "a" and "c", the text "b" lands between them. When the item was first,
  // the walk starts at its old next, which unlink left in place.
  item_s &i = t->items[item - 1];
  const TL_item_t first = i.parent == TL_NULL_ITEM ? t->first_root : t->items[i.parent - 1].first_child;
  unlink(t, item);
  TL_item_t after = TL_NULL_ITEM;
  for (TL_item_t c = first == item ? i.next : first; c != TL_NULL_ITEM; c = t->items[c - 1].next) {
    if (first_text(t->items[c - 1]) > first_text(i))
      break;
    after = c;
  }
  link_after(t, i.parent == TL_NULL_ITEM ? TL_ITEM_ROOT : i.parent, after, item);
}

// Only the top item is unlinked; its descendants keep their links but are marked dead. They are
// gathered breadth-first and told in reverse, deepest first, and the loop stops when an OnDelete
// call deleted the whole tree.
void delete_item(TL_tree_list_s *tree, TL_item_t item) {
  tree_s *t = tree_of(tree);
  if (item_of(t, item) == nullptr)
    return;
  // Children first, deepest first, each told before it goes.
  std::vector<TL_item_t> order{item};
  for (std::size_t k = 0; k < order.size(); ++k)
    for (TL_item_t c = t->items[order[k] - 1].first_child; c != TL_NULL_ITEM; c = t->items[c - 1].next)
      order.push_back(c);
  unlink(t, item);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    item_s &i = t->items[*it - 1];
    i.live = false;
    tell_node(i.node, &TL_node_ops_s::OnDelete, static_cast<TL_tree_list_s *>(t), *it);
    if (tree_of(tree) == nullptr)
      return;
  }
}

TL_item_t first_root(TL_tree_list_s *tree) {
  const tree_s *t = tree_of(tree);
  return t != nullptr ? t->first_root : TL_NULL_ITEM;
}

TL_item_t first_child(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->first_child : TL_NULL_ITEM;
}

TL_item_t next_sibling(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->next : TL_NULL_ITEM;
}

TL_item_t previous_sibling(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->previous : TL_NULL_ITEM;
}

TL_item_t parent_of(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->parent : TL_NULL_ITEM;
}

// True for real children, or when the node says it has some that have not been made yet; once
// children_made is set, only real children count.
bool has_children(tree_s *t, TL_item_t item) {
  const item_s &i = t->items[item - 1];
  if (i.first_child != TL_NULL_ITEM)
    return true;
  const TL_node_ops_s *ops = node_ops(i.node);
  return !i.children_made && ops != nullptr && ops->ItemHasChildren != nullptr && ops->ItemHasChildren(i.node);
}

// TL_EXPAND opens, TL_TOGGLE opens only a closed item, and any other code closes.
void expand(TL_tree_list_s *tree, TL_item_t item, int code) {
  tree_s *t = tree_of(tree);
  item_s *i = item_of(t, item);
  if (i == nullptr)
    return;
  const bool open = code == TL_EXPAND || (code == TL_TOGGLE && (i->state & TL_STATE_EXPANDED) == 0);
  // CreateChildren is asked only for an item with no children yet. The item is looked up again
  // afterwards because the callback may delete it or insert items that move the vector's storage.
  if (open && !i->children_made) {
    i->children_made = true;
    if (i->first_child == TL_NULL_ITEM)
      tell_node(i->node, &TL_node_ops_s::CreateChildren, static_cast<TL_tree_list_s *>(t), item);
    i = item_of(t, item);
    if (i == nullptr)
      return;
  }
  // Expanded once either way: a later child leaves the item as it was put.
  i->state |= TL_STATE_EXPANDED_ONCE;
  if (open)
    i->state |= TL_STATE_EXPANDED;
  else
    i->state &= ~TL_STATE_EXPANDED;
}

// Does nothing when the bit already matches, so OnSelect is told only of real changes.
void set_selected(tree_s *t, TL_item_t item, bool selected) {
  item_s &i = t->items[item - 1];
  if (((i.state & TL_STATE_SELECTED) != 0) == selected)
    return;
  if (selected) {
    i.state |= TL_STATE_SELECTED;
    t->selected.insert(item);
  } else {
    i.state &= ~TL_STATE_SELECTED;
    t->selected.erase(item);
  }
  tell_node(i.node, &TL_node_ops_s::OnSelect, static_cast<TL_tree_list_s *>(t), item, 0, selected);
}

// Without adding, every other selected item is cleared first from a copy of the set, since
// OnSelect calls may change the set or delete the tree. The null item with adding false clears the
// whole selection.
void select(TL_tree_list_s *tree, TL_item_t item, bool adding) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || (item != TL_NULL_ITEM && item_of(t, item) == nullptr))
    return;
  if (!adding) {
    const std::vector<TL_item_t> were(t->selected.begin(), t->selected.end());
    for (TL_item_t n : were)
      if (tree_of(tree) != nullptr && n != item && t->items[n - 1].live &&
          (t->items[n - 1].state & TL_STATE_SELECTED) != 0)
        set_selected(t, n, false);
  }
  if (item != TL_NULL_ITEM && tree_of(tree) != nullptr && item_of(t, item) != nullptr)
    set_selected(t, item, true);
}

std::uint32_t get_state(TL_tree_list_s *tree, TL_item_t item, std::uint32_t mask) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->state & mask : 0;
}

// Writes the masked bits directly: the selected set follows, but no node is told and expansion
// makes no children.
void set_state(TL_tree_list_s *tree, TL_item_t item, std::uint32_t state, std::uint32_t mask) {
  item_s *i = item_of(tree_of(tree), item);
  if (i == nullptr)
    return;
  i->state = (i->state & ~mask) | (state & mask);
  if ((mask & TL_STATE_SELECTED) != 0) {
    if ((state & TL_STATE_SELECTED) != 0)
      tree_of(tree)->selected.insert(item);
    else
      tree_of(tree)->selected.erase(item);
  }
}

const char *get_text(TL_tree_list_s *tree, TL_item_t item, int column) {
  const item_s *i = item_of(tree_of(tree), item);
  if (i == nullptr || column < 0 || static_cast<std::size_t>(column) >= i->cells.size())
    return nullptr;
  return i->cells[static_cast<std::size_t>(column)].c_str();
}

// Columns 0 to 1023 are accepted, and the cells grow to hold the column; each new text in column 0
// of a sorted item places it again.
void set_text(TL_tree_list_s *tree, TL_item_t item, int column, const char *text) {
  tree_s *t = tree_of(tree);
  item_s *i = item_of(t, item);
  constexpr int MAX_COLUMNS = 1024;
  if (i == nullptr || column < 0 || column >= MAX_COLUMNS)
    return;
  if (i->cells.size() <= static_cast<std::size_t>(column))
    i->cells.resize(static_cast<std::size_t>(column) + 1);
  i->cells[static_cast<std::size_t>(column)] = text != nullptr ? text : "";
  if (column == 0 && i->sorted)
    place_sorted(t, item);
}

void set_images(TL_tree_list_s *tree, TL_item_t item, int image, int selected_image) {
  if (item_s *i = item_of(tree_of(tree), item)) {
    i->image = image;
    i->selected_image = selected_image;
  }
}

void set_icon(TL_tree_list_s *tree, TL_item_t item, const char *bitmap) {
  if (item_s *i = item_of(tree_of(tree), item))
    i->icon = bitmap != nullptr ? bitmap : "";
}

TL_object_t get_node(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->node : 0;
}

void set_attributes(TL_tree_list_s *tree, const TL_tree_attributes_s *attributes) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || attributes == nullptr)
    return;
  if (attributes->mask & TL_TREE_LINES_AT_ROOT)
    t->attributes.lines_at_root = attributes->lines_at_root;
  if (attributes->mask & TL_TREE_USER_DATA)
    t->attributes.user_data = attributes->user_data;
  t->attributes.mask |= attributes->mask;
}

void get_attributes(TL_tree_list_s *tree, TL_tree_attributes_s *attributes) {
  const tree_s *t = tree_of(tree);
  if (t == nullptr || attributes == nullptr)
    return;
  if (attributes->mask & TL_TREE_LINES_AT_ROOT)
    attributes->lines_at_root = t->attributes.lines_at_root;
  if (attributes->mask & TL_TREE_USER_DATA)
    attributes->user_data = t->attributes.user_data;
}

TL_object_t get_application(TL_tree_list_s *tree) {
  const tree_s *t = tree_of(tree);
  return t != nullptr ? t->application : 0;
}

void set_application(TL_tree_list_s *tree, TL_object_t application) {
  if (tree_s *t = tree_of(tree))
    t->application = application;
}

TL_object_t get_macro_handler(TL_tree_list_s *tree) {
  const tree_s *t = tree_of(tree);
  return t != nullptr ? t->macro_handler : 0;
}

void set_macro_handler(TL_tree_list_s *tree, TL_object_t handler) {
  if (tree_s *t = tree_of(tree))
    t->macro_handler = handler;
}

// Repeating the current setting changes nothing, so draws counts only the times drawing was turned
// back on.
void set_drawing(TL_tree_list_s *tree, bool on) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || t->drawing == on)
    return;
  t->drawing = on;
  if (on)
    ++t->draws; // what changed while held back is drawn once
}

bool is_drawing(TL_tree_list_s *tree) {
  const tree_s *t = tree_of(tree);
  return t != nullptr && t->drawing;
}

// Every level is sorted, collapsed ones included, because each relinked item joins the list of
// parents still to visit. A missing cell sorts as "", and equal texts keep their order. The sort
// is recorded afterwards.
void sort_column(TL_tree_list_s *tree, int column) {
  tree_s *t = tree_of(tree);
  if (column_of(t, column) == nullptr)
    return;
  t->sorted_column = column;
  // Each level's items, stably sorted by the column's texts.
  std::vector<TL_item_t> parents{TL_ITEM_ROOT};
  for (std::size_t k = 0; k < parents.size(); ++k) {
    const TL_item_t parent = parents[k];
    std::vector<TL_item_t> level;
    for (TL_item_t c = parent == TL_ITEM_ROOT ? t->first_root : t->items[parent - 1].first_child;
         c != TL_NULL_ITEM; c = t->items[c - 1].next)
      level.push_back(c);
    const auto text = [&](TL_item_t n) -> std::string {
      const item_s &i = t->items[n - 1];
      return static_cast<std::size_t>(column) < i.cells.size() ? i.cells[static_cast<std::size_t>(column)] : "";
    };
    std::stable_sort(level.begin(), level.end(), [&](TL_item_t a, TL_item_t b) { return text(a) < text(b); });
    TL_item_t after = TL_NULL_ITEM;
    for (TL_item_t n : level) {
      unlink(t, n);
      link_after(t, parent, after, n);
      after = n;
      parents.push_back(n);
    }
  }
  record(t, TL_MACRO_COLUMN_SORT, TL_NULL_ITEM, column, nullptr);
}

void focus_cell(TL_tree_list_s *tree, TL_item_t item, int column) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || item_of(t, item) == nullptr)
    return;
  t->focus_item = item;
  t->focus_column = column;
}

// The cell's editor opens when its node lets it be edited; the user's
// typing ends the edit ("edit").
void begin_edit(TL_tree_list_s *tree, TL_item_t item, int column) {
  tree_s *t = tree_of(tree);
  item_s *i = item_of(t, item);
  if (i == nullptr)
    return;
  const TL_node_ops_s *ops = node_ops(i->node);
  const TL_edit_answer_s begin = ops != nullptr && ops->OnBeginEditText != nullptr
                                     ? ops->OnBeginEditText(i->node, tree, item, column)
                                     : TL_edit_answer_s{TL_EDIT_NO, nullptr};
  SM_free(begin.text);
  if (begin.answer == TL_EDIT_NO || item_of(t, item) == nullptr)
    return;
  t->editing_item = item;
  t->editing_column = column;
}

// ---- What the easy and tool tree lists set besides ----

void set_style(TL_tree_list_s *tree, const TL_tree_style_s *style) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || style == nullptr)
    return;
  if (style->mask & TL_STYLE_BUTTONS)
    t->style.buttons = style->buttons;
  if (style->mask & TL_STYLE_LINES)
    t->style.lines = style->lines;
  // Also copied into the attributes, so get_attributes reports what the style set.
  if (style->mask & TL_STYLE_LINES_AT_ROOT) {
    t->style.lines_at_root = style->lines_at_root;
    t->attributes.lines_at_root = style->lines_at_root;
  }
  t->style.mask |= style->mask;
}

void set_row_setting(TL_tree_list_s *tree, double value) {
  if (tree_s *t = tree_of(tree))
    t->row_setting = value;
}

void set_column_option(TL_tree_list_s *tree, int column, std::uint32_t option, bool on) {
  if (column_s *c = column_of(tree_of(tree), column))
    c->options = on ? c->options | option : c->options & ~option;
}

bool get_column_option(TL_tree_list_s *tree, int column, std::uint32_t option) {
  const column_s *c = column_of(tree_of(tree), column);
  return c != nullptr && (c->options & option) != 0;
}

void set_item_option(TL_tree_list_s *tree, TL_item_t item, int value) {
  if (item_s *i = item_of(tree_of(tree), item))
    i->option = value;
}

int get_image(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr ? i->image : -1;
}

void set_text_colour(TL_tree_list_s *tree, TL_item_t item, const char *colour) {
  if (item_s *i = item_of(tree_of(tree), item))
    i->colour = colour != nullptr ? colour : "";
}

const char *get_icon(TL_tree_list_s *tree, TL_item_t item) {
  const item_s *i = item_of(tree_of(tree), item);
  return i != nullptr && !i->icon.empty() ? i->icon.c_str() : nullptr;
}

const char *play_event(TL_tree_list_s *tree, int type, TL_item_t item, int column, const void *data);
int sibling_position(TL_tree_list_s *tree, TL_item_t item);
TL_item_t sibling_at(TL_tree_list_s *tree, TL_item_t parent, int position);

// The operations table shared by every tree; create_tree points each new tree's ops here.
const TL_tree_ops_s g_tree_ops{
    .set_parent = set_parent,
    .place = place,
    .show = show,
    .ask_window = ask_window,
    .column_count = column_count,
    .add_column = add_column,
    .get_column_info = get_column_info,
    .set_column_info = set_column_info,
    .insert_item = insert_item,
    .delete_item = delete_item,
    .first_root = first_root,
    .first_child = first_child,
    .next_sibling = next_sibling,
    .previous_sibling = previous_sibling,
    .parent = parent_of,
    .expand = expand,
    .select = select,
    .get_state = get_state,
    .set_state = set_state,
    .get_text = get_text,
    .set_text = set_text,
    .set_images = set_images,
    .set_icon = set_icon,
    .get_node = get_node,
    .set_attributes = set_attributes,
    .get_attributes = get_attributes,
    .get_application = get_application,
    .set_application = set_application,
    .get_macro_handler = get_macro_handler,
    .set_macro_handler = set_macro_handler,
    .set_drawing = set_drawing,
    .is_drawing = is_drawing,
    .play_event = play_event,
    .focus_cell = focus_cell,
    .begin_edit = begin_edit,
    .sort_column = sort_column,
    .set_style = set_style,
    .set_row_setting = set_row_setting,
    .set_column_option = set_column_option,
    .get_column_option = get_column_option,
    .set_item_option = set_item_option,
    .get_image = get_image,
    .set_text_colour = set_text_colour,
    .get_icon = get_icon,
    .sibling_position = sibling_position,
    .sibling_at = sibling_at,
    .delete_column = delete_column,
};

// ---- Acts: the user's, and the same played from a macro ----

bool change_check(tree_s *t, TL_item_t item, int state) {
  // States outside 0 to TL_MAX_CHECK_STATE change nothing. The node hears OnStateChange; recording
  // is left to the callers.
  item_s &i = t->items[item - 1];
  if (state < 0 || state > TL_MAX_CHECK_STATE)
    return false;
  i.state = (i.state & ~TL_STATE_CHECK_MASK) | TL_check_state_bits(state);
  tell_node(i.node, &TL_node_ops_s::OnStateChange, static_cast<TL_tree_list_s *>(t), item, state);
  return true;
}

// Null means false; any text but "0" means true, so "1" and "yes" both select by adding or open.
bool flag_of(const void *data) { return data != nullptr && std::strcmp(static_cast<const char *>(data), "0") != 0; }

// A click on the item's check box: checked and unchecked change places,
// any other state becomes checked.
int clicked_check(int state) { return state == TL_CHECK_ON ? TL_CHECK_OFF : TL_CHECK_ON; }

const char *drop(tree_s *t, TL_item_t dragged, int column, const TL_drop_s &where);

const char *play_recorded(tree_s *t, int type, TL_item_t item, int column, const void *data);

// The macro handler wrote the played line already: what the event does is
// not recorded again.
const char *play_event(TL_tree_list_s *tree, int type, TL_item_t item, int column, const void *data) {
  tree_s *t = tree_of(tree);
  if (t == nullptr)
    return "no such tree";
  const bool was_playing = t->playing;
  t->playing = true;
  const char *why = play_recorded(t, type, item, column, data);
  if ((t = tree_of(tree)) != nullptr)
    t->playing = was_playing;
  return why;
}

const char *play_recorded(tree_s *t, int type, TL_item_t item, int column, const void *data) {
  TL_tree_list_s *tree = t;
  // Sorting and menu commands may come without an item, but an item named for them must exist;
  // every other event needs a live item.
  const bool needs_item = type != TL_MACRO_COLUMN_SORT && type != TL_MACRO_MENU_COMMAND;
  if ((needs_item || item != TL_NULL_ITEM) && item_of(t, item) == nullptr)
    return "no such item";
  switch (type) {
  case TL_MACRO_SELECT:
    select(tree, item, flag_of(data));
    return nullptr;
  case TL_MACRO_EXPAND:
    expand(tree, item, flag_of(data) ? TL_EXPAND : TL_COLLAPSE);
    return nullptr;
  case TL_MACRO_DEFAULT_ACTION:
    tell_node(t->items[item - 1].node, &TL_node_ops_s::OnDefaultAction, tree, item);
    return nullptr;
  case TL_MACRO_STATE_CHANGE: {
    // Check state 0 means the item has no check box, so no click is played on it.
    const int now = static_cast<int>((t->items[item - 1].state & TL_STATE_CHECK_MASK) >> TL_STATE_CHECK_SHIFT);
    if (now == 0)
      return "the item has no check box";
    return change_check(t, item, clicked_check(now)) ? nullptr : "check state out of range";
  }
  case TL_MACRO_COLUMN_SORT:
    if (column_of(t, column) == nullptr)
      return "no such column";
    sort_column(tree, column);
    return nullptr;
  case TL_MACRO_MENU_COMMAND: {
    // The command number travels as text; a menu command with no item goes to the application with
    // the recorded column.
    const int command = data != nullptr ? std::atoi(static_cast<const char *>(data)) : 0;
    if (item != TL_NULL_ITEM) {
      tell_node(t->items[item - 1].node, &TL_node_ops_s::OnMenuCommand, tree, item, command, 0);
    } else if (const TL_app_ops_s *ops = app_ops(t->application); ops != nullptr && ops->OnMenuCommand != nullptr) {
      ops->OnMenuCommand(t->application, tree, TL_NULL_ITEM, column, command, 0);
    }
    return nullptr;
  }
  case TL_MACRO_EDIT_TEXT:
    if (data == nullptr)
      return "no text";
    return HL_arbor_end_edit(tree, item, column < 0 ? 0 : column, static_cast<const char *>(data))
               ? nullptr
               : "the edit is refused";
  case TL_MACRO_DRAG_AND_DROP:
    if (data == nullptr)
      return "no drop";
    return drop(t, item, column, *static_cast<const TL_drop_s *>(data));
  default:
    return "unknown event";
  }
}

// ---- Places among siblings ----

sibling_index_s &index_of_level(tree_s *t, TL_item_t parent) {
  // Rebuilt only when the tree's structure changed since the last build. Siblings A, B, C get
  // positions 1, 2 and 3, and the null item and TL_ITEM_ROOT both mean the roots.
  const bool root = parent == TL_NULL_ITEM || parent == TL_ITEM_ROOT;
  sibling_index_s &index = root ? t->roots_index : t->items[parent - 1].children_index;
  if (index.built != t->structure) {
    index.items.clear();
    int place = 0;
    for (TL_item_t c = root ? t->first_root : t->items[parent - 1].first_child; c != TL_NULL_ITEM;
         c = t->items[c - 1].next) {
      index.items.push_back(c);
      t->items[c - 1].position = ++place;
    }
    index.built = t->structure;
  }
  return index;
}

// 0 for an unknown item; otherwise the place written by the index rebuilt for the item's parent.
int sibling_position(TL_tree_list_s *tree, TL_item_t item) {
  tree_s *t = tree_of(tree);
  const item_s *i = item_of(t, item);
  if (i == nullptr)
    return 0;
  index_of_level(t, i->parent);
  return t->items[item - 1].position;
}

// Roots are asked for with TL_ITEM_ROOT only; a position of 0 or past the last sibling gives the
// null item.
TL_item_t sibling_at(TL_tree_list_s *tree, TL_item_t parent, int position) {
  tree_s *t = tree_of(tree);
  if (t == nullptr || position < 1 || (parent != TL_ITEM_ROOT && item_of(t, parent) == nullptr))
    return TL_NULL_ITEM;
  const sibling_index_s &index = index_of_level(t, parent);
  return static_cast<std::size_t>(position) <= index.items.size() ? index.items[static_cast<std::size_t>(position) - 1]
                                                                  : TL_NULL_ITEM;
}

// ---- Drag and drop ----

// The dragged item is dropped on the target: its node decides what the
// drop does. Null when it took the drop, else why not.
const char *drop(tree_s *t, TL_item_t dragged, int column, const TL_drop_s &where) {
  // The drop goes to the target's node: a missing OnDrop counts as refusal, and the dragged item
  // is passed as recorded, without being checked.
  const item_s *target = item_of(t, where.target);
  if (target == nullptr)
    return "no such target";
  const TL_object_t node = target->node;
  const TL_node_ops_s *ops = node_ops(node);
  if (ops == nullptr || ops->OnDrop == nullptr || !ops->OnDrop(node, t, dragged, column, &where))
    return "the target does not take the drop";
  return nullptr;
}

// ---- The engine's table ----

void initialize() { ++s.initialized; }

// Serials count up from 1 and are not given again until a reset.
TL_tree_list_s *create_tree() {
  auto made = std::make_unique<tree_s>();
  made->ops = &g_tree_ops;
  made->serial = s.next_serial++;
  s.trees.push_back(std::move(made));
  return s.trees.back().get();
}

// The application hears TL_NOTIFY_TREE_GONE while the tree still exists; the erase then frees it,
// after which tree_of answers null for that pointer.
void delete_tree(TL_tree_list_s *tree) {
  tree_s *t = tree_of(tree);
  if (t == nullptr)
    return;
  const TL_object_t app = t->application;
  // The application hears its tree go while the tree is still there.
  if (const TL_app_ops_s *ops = app_ops(app); ops != nullptr && ops->OnNotify != nullptr)
    ops->OnNotify(app, TL_NOTIFY_TREE_GONE, reinterpret_cast<std::intptr_t>(tree));
  std::erase_if(s.trees, [tree](const std::unique_ptr<tree_s> &x) { return x.get() == tree; });
}

// Menus need no preparing here: titles are shown as they stand.
void menu_load(TL_menu_entry_s *, void *) {}

// The count is always written; the array is null for no trees, else allocated with SM_alloc and
// filled in making order.
void list_trees(int *count, TL_tree_list_s ***trees) {
  *count = static_cast<int>(s.trees.size());
  *trees = nullptr;
  if (s.trees.empty())
    return;
  *trees = static_cast<TL_tree_list_s **>(SM_alloc(s.trees.size() * sizeof(TL_tree_list_s *)));
  for (std::size_t i = 0; i < s.trees.size(); ++i)
    (*trees)[i] = s.trees[i].get();
}

void set_event_handler(TL_event_handler_t handler) { s.handler = handler; }
void set_icon_lookup(TL_icon_lookup_t lookup) { s.icon_lookup = lookup; }

// A registered handler receives both functions and decides what runs; without one, the engine
// function runs before the completion.
void raise_event(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
  if (event == nullptr)
    return;
  if (s.handler != nullptr) {
    s.handler(event, engine, completion);
    return;
  }
  if (engine != nullptr)
    engine(event);
  if (completion != nullptr)
    completion(event);
}

TL_engine_table_s g_engine{
    .initialize = initialize,
    .create_tree = create_tree,
    .delete_tree = delete_tree,
    .menu_load = menu_load,
    .list_trees = list_trees,
    .set_event_handler = set_event_handler,
    .set_icon_lookup = set_icon_lookup,
    .raise_event = raise_event,
};

// ---- The schema module ----

// Registers schema "TL" and its four base classes, each with its table of
// operations (all null: the engine does without what a class leaves out).
void schema_initialize() {
  // Looks up before creating, so calling it again reuses the schema and classes and leaves their
  // descriptors alone.
  OM_id_t schema = OM_ask_schema(TL_SCHEMA);
  if (schema == OM_NULL_ID)
    schema = OM_create_schema(TL_SCHEMA, 0);
  struct base_s {
    const char *name;
    std::size_t table;
  };
  // The manager class gets a table of one pointer; the other three classes get tables the size of
  // their operation structures.
  const base_s bases[] = {{TL_ITEM_CLASS, sizeof(TL_node_ops_s)},
                          {TL_APPLICATION_CLASS, sizeof(TL_app_ops_s)},
                          {TL_MANAGER_CLASS, sizeof(void *)},
                          {TL_MACRO_HANDLER_CLASS, sizeof(TL_macro_handler_ops_s)}};
  for (const base_s &b : bases) {
    OM_id_t c = OM_special_lookup_class(b.name);
    if (c == OM_NULL_ID)
      c = OM_create_class(schema, b.name, OM_METHODIC_OBJECT_CLASS, 0);
    if (OM_ask_descriptor_table(c) == nullptr)
      OM_init_class_descriptor(c, OM_NULL_ID, b.table);
  }
}

TL_schema_table_s g_schema{.initialize = schema_initialize};

// The int argument is ignored: each entry always answers its one table.
void *engine_entry(int) { return &g_engine; }
void *schema_entry(int) { return &g_schema; }

} // namespace

// Makes both modules available to the loader under their names, then the navigator windows.
void HL_install_arbor_engine() {
  LDR_provide_module(TL_ENGINE_MODULE, TL_ENGINE_ENTRY, engine_entry);
  LDR_provide_module(TL_SCHEMA_MODULE, TL_SCHEMA_ENTRY, schema_entry);
  HL_install_navigator_windows();
}

TL_tree_list_s *HL_arbor_create_tree(TL_object_t application) {
  TL_tree_list_s *tree = create_tree();
  set_application(tree, application);
  return tree;
}

void HL_arbor_delete_tree(TL_tree_list_s *tree) { delete_tree(tree); }

// Drops every tree without notifying its application, restarts serials at 1 and clears the event
// handler; only the icon lookup survives the reset.
void HL_reset_arbor_engine() {
  HL_reset_navigator_windows();
  HL_arbor_forget_named_trees();
  const TL_icon_lookup_t lookup = s.icon_lookup;
  s = state_s{};
  s.icon_lookup = lookup;
}

// ---- What is shown ----

namespace {

constexpr const char *DEFAULT_TEXT_COLOUR = "#000000";

// An item at depth 1 with hidden children and a ticked box reads "  [+] [x] Bolts | 12 {icon}
// <selected>"; check states other than off and on show their number in brackets.
std::string line_of(tree_s *t, TL_item_t n, int depth) {
  item_s &i = t->items[n - 1];
  std::string line(static_cast<std::size_t>(2 * depth), ' ');
  if (has_children(t, n))
    line += (i.state & TL_STATE_EXPANDED) != 0 ? "[-] " : "[+] ";
  const int check = static_cast<int>((i.state & TL_STATE_CHECK_MASK) >> TL_STATE_CHECK_SHIFT);
  if (check == TL_CHECK_OFF)
    line += "[ ] ";
  else if (check == TL_CHECK_ON)
    line += "[x] ";
  else if (check != 0)
    line += "[" + std::to_string(check) + "] ";
  // The shown cells up to the last that holds a text.
  std::vector<const std::string *> shown;
  // Cells beyond the column count are shown, as are cells of shown columns; trailing empty cells
  // are dropped, always keeping the first.
  for (std::size_t c = 0; c < i.cells.size(); ++c)
    if (c >= t->columns.size() || t->columns[c].shown)
      shown.push_back(&i.cells[c]);
  while (shown.size() > 1 && shown.back()->empty())
    shown.pop_back();
  for (std::size_t c = 0; c < shown.size(); ++c)
    line += (c == 0 ? "" : " | ") + *shown[c];
  if (!i.icon.empty())
    line += " {" + i.icon + "}";
  if (!i.colour.empty() && i.colour != DEFAULT_TEXT_COLOUR)
    line += " (" + i.colour + ")";
  if ((i.state & TL_STATE_SELECTED) != 0)
    line += " <selected>";
  // An open editor is shown instead of the focus when both are on the item; column 0 shows no
  // number.
  if (t->editing_item == n)
    line += t->editing_column == 0 ? " <editing>" : " <editing #" + std::to_string(t->editing_column) + ">";
  else if (t->focus_item == n)
    line += t->focus_column == 0 ? " <focus>" : " <focus #" + std::to_string(t->focus_column) + ">";
  return line;
}

void add_lines(tree_s *t, TL_item_t first, int depth, std::vector<std::string> *lines) {
  // Iterative, so that a deep tree shows without a deep stack.
  std::vector<std::pair<TL_item_t, int>> stack{{first, depth}};
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    if (n == TL_NULL_ITEM)
      continue;
    const item_s &i = t->items[n - 1];
    lines->push_back(line_of(t, n, d));
    // The sibling is pushed before the first child, so children print under their parent; a closed
    // item's children are skipped.
    stack.push_back({i.next, d});
    if ((i.state & TL_STATE_EXPANDED) != 0)
      stack.push_back({i.first_child, d + 1});
  }
}

} // namespace

// The first line holds the titles of the shown columns and is "" when none are shown; the items
// follow from the first root.
std::vector<std::string> HL_arbor_lines(TL_tree_list_s *tree) {
  std::vector<std::string> lines;
  tree_s *t = tree_of(tree);
  if (t == nullptr)
    return lines;
  std::string titles;
  for (const column_s &c : t->columns)
    if (c.shown)
      titles += (titles.empty() ? "" : " | ") + c.title;
  lines.push_back(titles);
  add_lines(t, t->first_root, 0, &lines);
  return lines;
}

std::vector<TL_tree_list_s *> HL_arbor_trees() {
  std::vector<TL_tree_list_s *> trees;
  for (const auto &t : s.trees)
    trees.push_back(t.get());
  return trees;
}

// Trailing empty cells are left out, as on the printed line; has_children counts children the node
// promises but has not made.
bool HL_arbor_item(TL_tree_list_s *tree, TL_item_t item, HL_arbor_item_s *out) {
  tree_s *t = tree_of(tree);
  const item_s *i = item_of(t, item);
  if (i == nullptr || out == nullptr)
    return false;
  out->cells = i->cells;
  while (out->cells.size() > 1 && out->cells.back().empty())
    out->cells.pop_back();
  out->check = static_cast<int>((i->state & TL_STATE_CHECK_MASK) >> TL_STATE_CHECK_SHIFT);
  out->icon = i->icon;
  out->colour = i->colour;
  out->selected = (i->state & TL_STATE_SELECTED) != 0;
  out->expanded = (i->state & TL_STATE_EXPANDED) != 0;
  out->expanded_once = (i->state & TL_STATE_EXPANDED_ONCE) != 0;
  out->has_children = has_children(t, item);
  return true;
}

int HL_arbor_draws(TL_tree_list_s *tree) {
  const tree_s *t = tree_of(tree);
  return t != nullptr ? t->draws : 0;
}

// TL_EDIT_TEXT with a text stores the node's text, TL_EDIT_REFUSED fails, TL_EDIT_UNCHANGED
// succeeds without storing, and any other answer stores the typed text. Only a success is
// recorded, with the typed text.
bool HL_arbor_end_edit(TL_tree_list_s *tree, TL_item_t item, int column, const char *text) {
  tree_s *t = tree_of(tree);
  item_s *i = item_of(t, item);
  if (i == nullptr || text == nullptr)
    return false;
  const TL_node_ops_s *ops = node_ops(i->node);
  if (ops == nullptr || ops->OnEndEditText == nullptr)
    return false;
  TL_edit_answer_s answer = ops->OnEndEditText(i->node, tree, item, column, text);
  // The node's call may delete the item, so it is looked up again; the answer's text is freed on
  // that path too.
  if ((i = item_of(t, item)) == nullptr) {
    SM_free(answer.text);
    return false;
  }
  bool done = false;
  if (answer.answer == TL_EDIT_TEXT && answer.text != nullptr) {
    set_text(tree, item, column, answer.text);
    done = true;
  } else if (answer.answer != TL_EDIT_REFUSED && answer.answer != TL_EDIT_UNCHANGED) {
    set_text(tree, item, column, text);
    done = true;
  } else if (answer.answer == TL_EDIT_UNCHANGED) {
    done = true; // the node took the text and shows what it made of it
  }
  SM_free(answer.text);
  if (done)
    record(t, TL_MACRO_EDIT_TEXT, item, column, text);
  return done;
}

// ---- The user's hands ----

namespace {

constexpr const char *PATH_SEPARATOR = " > ";
// Paths with more levels than this are not walked.
constexpr int MAX_PATH_LEVELS = 256;

// Always at least one part: "" gives one empty part, and "a > " gives "a" and "".
std::vector<std::string> split(const std::string &text, const std::string &separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
      return parts;
    start = at + separator.size();
  }
}

// "(2 1 3)": the second root item, its first child, that one's third.
bool positions_of(const std::string &path, std::vector<int> *positions) {
  // Accepts only a bracketed list of numbers split by spaces, each at most nine digits; a tenth
  // digit or any other character fails the whole path. "(2 1 3)" gives 2, 1 and 3.
  if (path.size() < 2 || path.front() != '(' || path.back() != ')')
    return false;
  std::string number;
  const std::string inner = path.substr(1, path.size() - 2) + " ";
  for (char c : inner) {
    if (c >= '0' && c <= '9' && number.size() < 9) {
      number += c;
    } else if (c == ' ' && !number.empty()) {
      positions->push_back(std::stoi(number));
      number.clear();
    } else if (c != ' ') {
      return false;
    }
  }
  return !positions->empty() && positions->size() <= MAX_PATH_LEVELS;
}

// The bracketed form picks by place, "(2 1)" being the second root's first child; any other path
// is matched by first texts, level by level, taking the first sibling with each text.
TL_item_t find_item(tree_s *t, const std::string &path) {
  std::vector<int> positions;
  TL_item_t level = t->first_root;
  TL_item_t found = TL_NULL_ITEM;
  if (positions_of(path, &positions)) {
    for (int p : positions) {
      found = level;
      for (int k = 1; k < p && found != TL_NULL_ITEM; ++k)
        found = t->items[found - 1].next;
      // A place of 0 or past the last sibling finds no item.
      if (found == TL_NULL_ITEM || p < 1)
        return TL_NULL_ITEM;
      level = t->items[found - 1].first_child;
    }
    return found;
  }
  const std::vector<std::string> parts = split(path, PATH_SEPARATOR);
  if (parts.size() > MAX_PATH_LEVELS)
    return TL_NULL_ITEM;
  for (const std::string &part : parts) {
    found = TL_NULL_ITEM;
    for (TL_item_t c = level; c != TL_NULL_ITEM; c = t->items[c - 1].next)
      if (first_text(t->items[c - 1]) == part) {
        found = c;
        break;
      }
    if (found == TL_NULL_ITEM)
      return TL_NULL_ITEM;
    level = t->items[found - 1].first_child;
  }
  return found;
}

// The entry of a menu named by its titles, into sub-menus; null when none.
const TL_menu_entry_s *menu_entry(const TL_menu_entry_s *menu, const std::string &titles) {
  // Hidden entries cannot be named, and the path must end at a button: "Edit > Copy" opens the
  // sub-menu "Edit" and takes its button "Copy".
  const std::vector<std::string> parts = split(titles, PATH_SEPARATOR);
  const TL_menu_entry_s *found = nullptr;
  for (const std::string &part : parts) {
    found = nullptr;
    for (const TL_menu_entry_s *e = menu; e != nullptr && e->type != TL_MENU_ENTRY_END; ++e)
      if (e->label != nullptr && part == e->label && (e->flags & TL_MENU_ENTRY_HIDDEN) == 0) {
        found = e;
        break;
      }
    if (found == nullptr)
      return nullptr;
    menu = found->sub_menu;
  }
  return found != nullptr && found->type == TL_MENU_ENTRY_BUTTON ? found : nullptr;
}

// An item's menu comes from its node and the background's from the application. The command is
// read before the node's menu is freed; an application's menu is not handed back to it.
bool act_menu(tree_s *t, TL_item_t item, const std::string &titles, std::string *why) {
  const TL_object_t app = t->application;
  const TL_app_ops_s *aops = app_ops(app);
  const TL_node_ops_s *nops = item != TL_NULL_ITEM ? node_ops(t->items[item - 1].node) : nullptr;
  const TL_object_t node = item != TL_NULL_ITEM ? t->items[item - 1].node : 0;
  TL_menu_entry_s *menu = nullptr;
  if (item != TL_NULL_ITEM && nops != nullptr && nops->GetContextMenu != nullptr)
    menu = nops->GetContextMenu(node, t, item);
  else if (item == TL_NULL_ITEM && aops != nullptr && aops->GetContextMenu != nullptr)
    menu = aops->GetContextMenu(app, t);
  if (menu == nullptr) {
    *why = "there is no context menu";
    return false;
  }
  const TL_menu_entry_s *entry = menu_entry(menu, titles);
  const bool usable = entry != nullptr && (entry->flags & TL_MENU_ENTRY_INSENSITIVE) == 0;
  const int command = entry != nullptr ? entry->command : 0;
  if (item != TL_NULL_ITEM && nops != nullptr && nops->FreeContextMenu != nullptr)
    nops->FreeContextMenu(node, menu);
  if (!usable) {
    *why = entry == nullptr ? "the menu has no such entry" : "the entry is insensitive";
    return false;
  }
  // Recorded before the command is told, with its number as text, the way play_recorded reads it
  // back.
  record(t, TL_MACRO_MENU_COMMAND, item, 0, std::to_string(command).c_str());
  if (item != TL_NULL_ITEM)
    tell_node(node, &TL_node_ops_s::OnMenuCommand, static_cast<TL_tree_list_s *>(t), item, command, 0);
  else if (aops != nullptr && aops->OnMenuCommand != nullptr)
    aops->OnMenuCommand(app, t, TL_NULL_ITEM, TL_NO_COLUMN, command, 0);
  return true;
}

// Takes "#2 = text" or "= text": up to five digits after "#" pick the column, and the first
// character left that is not a blank must be "=", followed by a space.
bool act_edit(tree_s *t, TL_item_t item, const std::string &rest, std::string *why) {
  // "[#<column>] = <text>"
  int column = 0;
  std::string text = rest;
  if (!text.empty() && text[0] == '#') {
    std::size_t used = 1;
    while (used < text.size() && used < 6 && text[used] >= '0' && text[used] <= '9')
      ++used;
    if (used == 1) {
      *why = "a column is written #<number>";
      return false;
    }
    column = std::stoi(text.substr(1, used - 1));
    text = text.substr(used);
  }
  const std::size_t eq = text.find("= ");
  if (text.find_first_not_of(' ') != text.find('=') || eq == std::string::npos) {
    *why = "an edit is written <path> [#<column>] = <text>";
    return false;
  }
  text = text.substr(eq + 2);
  // The editor the program opened on the cell takes the typing; any other
  // cell is asked first.
  const bool open = t->editing_item == item && t->editing_column == column;
  t->editing_item = TL_NULL_ITEM;
  item_s &i = t->items[item - 1];
  const TL_node_ops_s *ops = node_ops(i.node);
  const TL_edit_answer_s begin = open ? TL_edit_answer_s{TL_EDIT_YES, nullptr}
                                 : ops != nullptr && ops->OnBeginEditText != nullptr
                                     ? ops->OnBeginEditText(i.node, t, item, column)
                                     : TL_edit_answer_s{TL_EDIT_NO, nullptr};
  SM_free(begin.text);
  if (begin.answer == TL_EDIT_NO) {
    *why = "the cell cannot be edited";
    return false;
  }
  if (!HL_arbor_end_edit(t, item, column, text.c_str())) {
    *why = "the edit was refused";
    return false;
  }
  return true;
}

// A column's title wins; else a text of one to four digits is read as the column's number, which
// callers check with column_of.
int column_named(tree_s *t, const std::string &name) {
  for (std::size_t c = 0; c < t->columns.size(); ++c)
    if (t->columns[c].title == name)
      return static_cast<int>(c);
  if (!name.empty() && name.size() < 5 && name.find_first_not_of("0123456789") == std::string::npos)
    return std::stoi(name);
  return TL_NO_COLUMN;
}

// "<path> to <path>": the first item dragged and dropped on the second, as
// a move with no keys held.
bool act_drag(tree_s *t, const std::string &arguments, std::string *why) {
  constexpr const char *TO = " to ";
  const std::size_t at = arguments.find(TO);
  if (at == std::string::npos) {
    *why = "a drag is written <path> to <path>";
    return false;
  }
  const TL_item_t dragged = find_item(t, arguments.substr(0, at));
  const TL_item_t target = find_item(t, arguments.substr(at + std::strlen(TO)));
  if (dragged == TL_NULL_ITEM || target == TL_NULL_ITEM) {
    *why = "the tree has no such item";
    return false;
  }
  if (dragged == target) {
    *why = "an item is not dropped on itself";
    return false;
  }
  const TL_object_t node = t->items[dragged - 1].node;
  if (const TL_node_ops_s *ops = node_ops(node);
      ops != nullptr && ops->OnBeginDrag != nullptr && !ops->OnBeginDrag(node, t, dragged, 0)) {
    *why = "the item cannot be dragged";
    return false;
  }
  const TL_object_t target_node = t->items[target - 1].node;
  const TL_node_ops_s *target_ops = node_ops(target_node);
  if (target_ops == nullptr || target_ops->OnDrop == nullptr) {
    *why = "the target does not take the drop";
    return false;
  }
  const TL_drop_s where{target, 0, TL_DROP_MOVE, 0};
  record(t, TL_MACRO_DRAG_AND_DROP, dragged, 0, &where);
  if (!target_ops->OnDrop(target_node, t, dragged, 0, &where)) {
    *why = "the target does not take the drop";
    return false;
  }
  return true;
}

} // namespace

namespace {

// Keys the tree does not act on itself: it tells its application, which
// answers whether it took the key.
struct key_notice_s {
  const char *key;
  int code;
};
// Each key name the user may type, paired with the code the application receives through OnNotify.
constexpr key_notice_s KEY_NOTICES[] = {
    {"Escape", 304}, {"Return", 305}, {"Tab", 401}, {"Up", 402}, {"Down", 403},
};

// Succeeds for any listed key, even when no application is there to hear it; an unlisted key
// fails.
bool act_key(tree_s *t, const std::string &key, std::string *why) {
  for (const key_notice_s &notice : KEY_NOTICES) {
    if (key != notice.key)
      continue;
    const TL_app_ops_s *ops = t->application != 0 ? app_ops(t->application) : nullptr;
    if (ops != nullptr && ops->OnNotify != nullptr)
      ops->OnNotify(t->application, notice.code, 0);
    return true;
  }
  *why = "a key is Escape, Return, Tab, Up or Down";
  return false;
}

} // namespace

// Key, sort, width and drag take their own arguments; every other verb first finds an item from
// its path.
bool HL_arbor_act(TL_tree_list_s *tree, const std::string &verb, const std::string &arguments,
                  std::string *why) {
  tree_s *t = tree_of(tree);
  if (t == nullptr) {
    *why = "no such tree is shown";
    return false;
  }
  if (verb == "key")
    return act_key(t, arguments, why);
  if (verb == "sort") {
    const int column = column_named(t, arguments);
    if (column_of(t, column) == nullptr) {
      *why = "the tree has no such column";
      return false;
    }
    sort_column(t, column);
    return true;
  }
  // "<column> <pixels>": the user drags the column's border.
  if (verb == "width") {
    // Splits at the last blank, so a title with blanks still works: "Size on disk 120" sets "Size
    // on disk" to 120 pixels.
    const std::size_t at = arguments.rfind(' ');
    const std::string pixels = at != std::string::npos ? arguments.substr(at + 1) : "";
    const int column = at != std::string::npos ? column_named(t, arguments.substr(0, at)) : TL_NO_COLUMN;
    if (column_of(t, column) == nullptr || pixels.empty() || pixels.size() > 4 ||
        pixels.find_first_not_of("0123456789") != std::string::npos) {
      *why = "a width is written <column> <pixels>, pixels 0 to 9999";
      return false;
    }
    column_of(t, column)->width = std::stoi(pixels);
    return true;
  }
  // "<path>" or, for menu and edit, "<path> : ..." and "<path> [#n] = ...".
  std::string path = arguments;
  std::string rest;
  if (verb == "menu") {
    const std::size_t at = arguments.find(" : ");
    if (at == std::string::npos) {
      *why = "a menu entry is written <path>|background : <entry>[ > <entry>]";
      return false;
    }
    path = arguments.substr(0, at);
    rest = arguments.substr(at + 3);
  } else if (verb == "edit") {
    // Splits at " #" when it comes before " = ", else at " = ", keeping the "#" or "=" in the
    // rest: "Parts > Bolts #1 = M8" gives the path "Parts > Bolts" and the rest "#1 = M8".
    const std::size_t at = arguments.find(" #") != std::string::npos && arguments.find(" #") < arguments.find(" = ")
                               ? arguments.find(" #")
                               : arguments.find(" = ");
    if (at == std::string::npos) {
      *why = "an edit is written <path> [#<column>] = <text>";
      return false;
    }
    path = arguments.substr(0, at);
    rest = arguments.substr(at + 1);
  }
  // "background" names no item: its menu comes from the application.
  if (verb == "menu" && path == "background")
    return act_menu(t, TL_NULL_ITEM, rest, why);
  if (verb == "drag")
    return act_drag(t, arguments, why);
  const TL_item_t item = find_item(t, path);
  if (item == TL_NULL_ITEM) {
    *why = "the tree has no such item";
    return false;
  }
  item_s &i = t->items[item - 1];
  const bool selected = (i.state & TL_STATE_SELECTED) != 0;
  const int check = static_cast<int>((i.state & TL_STATE_CHECK_MASK) >> TL_STATE_CHECK_SHIFT);
  if (verb == "select" || verb == "select-add") {
    const bool adding = verb == "select-add";
    record(t, TL_MACRO_SELECT, item, 0, adding ? "1" : "0");
    select(t, item, adding);
    return true;
  }
  if (verb == "expand" || verb == "collapse") {
    const bool open = verb == "expand";
    // Opening an open item, closing a closed one, or opening one without children is refused and
    // not recorded.
    if (((i.state & TL_STATE_EXPANDED) != 0) == open || (open && !has_children(t, item))) {
      *why = open ? "the item does not expand" : "the item is not expanded";
      return false;
    }
    record(t, TL_MACRO_EXPAND, item, TL_NO_COLUMN, open ? "1" : "0");
    expand(t, item, open ? TL_EXPAND : TL_COLLAPSE);
    return true;
  }
  if (verb == "check" || verb == "uncheck") {
    const int wanted = verb == "check" ? TL_CHECK_ON : TL_CHECK_OFF;
    // An item without a check box, or one already in the wanted state, is refused before anything
    // is recorded.
    if (check == 0 || check == wanted) {
      *why = check == 0 ? "the item has no check box" : "the check box shows that already";
      return false;
    }
    record(t, TL_MACRO_STATE_CHANGE, item, TL_NO_COLUMN, nullptr);
    return change_check(t, item, wanted);
  }
  if (verb == "choose") {
    // An unselected item is selected alone first, as a click would; the default action is skipped
    // when that selection deleted the item.
    if (!selected) {
      record(t, TL_MACRO_SELECT, item, 0, "0");
      select(t, item, false);
    }
    if (item_of(t, item) == nullptr)
      return true;
    record(t, TL_MACRO_DEFAULT_ACTION, item, 0, nullptr);
    tell_node(t->items[item - 1].node, &TL_node_ops_s::OnDefaultAction, static_cast<TL_tree_list_s *>(t), item);
    return true;
  }
  if (verb == "hover") {
    // Every other highlighted item is cleared and told first; the hovered item is told only when
    // it was not highlighted already.
    for (TL_item_t n = 1; n <= t->items.size(); ++n)
      if (n != item && t->items[n - 1].live && (t->items[n - 1].state & TL_STATE_HIGHLIGHTED) != 0) {
        t->items[n - 1].state &= ~TL_STATE_HIGHLIGHTED;
        tell_node(t->items[n - 1].node, &TL_node_ops_s::OnHighlight, static_cast<TL_tree_list_s *>(t), n, 0, false);
      }
    if (item_s *h = item_of(t, item); h != nullptr && (h->state & TL_STATE_HIGHLIGHTED) == 0) {
      h->state |= TL_STATE_HIGHLIGHTED;
      tell_node(h->node, &TL_node_ops_s::OnHighlight, static_cast<TL_tree_list_s *>(t), item, 0, true);
    }
    return true;
  }
  if (verb == "menu")
    return act_menu(t, item, rest, why);
  if (verb == "edit")
    return act_edit(t, item, rest, why);
  *why = "unknown action " + verb;
  return false;
}

bool HL_arbor_tree_is_live(TL_tree_list_s *tree) { return tree != nullptr && tree_of(tree) != nullptr; }

// 0 for null and for trees that are not live, since serials start at 1.
int HL_arbor_tree_serial(TL_tree_list_s *tree) {
  const tree_s *t = tree != nullptr ? tree_of(tree) : nullptr;
  return t != nullptr ? t->serial : 0;
}
