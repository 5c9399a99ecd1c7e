// Bar layouts: where each bar of an application stands and how its items
// look, taken from the live bars and applied to them again (the user's
// layout before the system's), with rows and columns renumbered so that
// stored rows need only be in the right order.
#include <kvui/amx_profiles.h>

#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

using namespace kvui::amx;

namespace {

// Width a bar layout record gets when AMX__new_bar_layout creates it; AMX__store_list_layout and
// AMX__copy_layout overwrite it with real bar info.
constexpr int NEW_BAR_WIDTH = 300;
// Floating x and y that AMX__ask_layout_bar_info hands out when a record holds AMX_LAYOUT_UNSET
// for them.
constexpr int UNSET_FLOAT = 200;
// Width handed out in the same case.
constexpr int UNSET_WIDTH = 200;

// Edit, combo box and the two dropdown action types keep their own style, so a stored style is
// neither applied nor restored for them. An item without an action gives false, so it takes its
// style from the layout.
bool keeps_own_style(const AMX__action_s *action) {
  return action != nullptr &&
         (action->type == AMX_ACTION_EDIT || action->type == AMX_ACTION_COMBOBOX ||
          action->type == AMX_ACTION_SUBSTDROPDOWN || action->type == AMX_ACTION_OPTIONDROPDOWN);
}

// Only menubars, toolbars, popup menus and popup bars are stored by AMX__build_layout; other list
// types, status bars among them, get no record from it.
bool laid_out(int type) {
  return type == AMX_LIST_MENUBAR || type == AMX_LIST_TOOLBAR || type == AMX_LIST_POPUPMENU ||
         type == AMX_LIST_POPUPBAR;
}

// Items without an action use -1 as type, so storing and applying look up the same key of name and
// type.
int action_type(const AMX__action_item_s *item) { return item->action != nullptr ? item->action->type : -1; }

// Items with an empty name get no record, because records are found by name and type; for a named
// item a record is found or added and its changes are noted on it.
void store_item(AMX__bar_layout_s *bar, AMX__action_item_s *item) {
  const std::string name = AMX__item_name(item);
  if (name.empty())
    return;
  AMX__item_info_s *info = AMX__find_or_add_item_layout(bar, name.c_str(), action_type(item));
  note_item_changes(info, item);
}

// One item layout onto its item; from the user's layout each value marks
// the item as changed, so that it is stored again.
void apply_item_layout(AMX__action_item_s *item, AMX__item_info_s *info, bool mark, int *target) {
  // Only the user's layout passes mark true; the system's values are applied without a flag, so a
  // later store does not turn them into user changes.
  const auto changed = [&](std::uint32_t bit) {
    if (mark)
      item->changed |= bit;
  };
  // The index is not applied here: it goes to *target so the caller can move all items of the list
  // together. When both layouts hold an index, the user's is applied second and overwrites the
  // system's.
  if (info->marks & AMX_ITEM_CHANGED_INDEX) {
    *target = info->index;
    changed(AMX_ITEM_CHANGED_INDEX);
  }
  if (info->marks & AMX_ITEM_CHANGED_VISIBILITY) {
    AMX__set_item_visibility(item, info->visible);
    changed(AMX_ITEM_CHANGED_VISIBILITY);
  }
  // A title mark without a stored title changes nothing and sets no flag; the image below works
  // the same way.
  if ((info->marks & AMX_ITEM_CHANGED_TITLE) && info->title) {
    AMX__set_item_title(item, info->title->c_str());
    changed(AMX_ITEM_CHANGED_TITLE);
  }
  if ((info->marks & AMX_ITEM_CHANGED_IMAGE) && info->image) {
    AMX__set_item_image(item, info->image->c_str());
    changed(AMX_ITEM_CHANGED_IMAGE);
  }
  // Style is skipped, and not flagged, for items whose action keeps its own style.
  if ((info->marks & AMX_ITEM_CHANGED_STYLE) && !keeps_own_style(item->action)) {
    AMX__set_item_style(item, info->style);
    changed(AMX_ITEM_CHANGED_STYLE);
  }
  // Links the record to the live item; reset_item_from_layout finds the record again through this
  // pointer.
  info->item = item;
}

// An item and the list position it is to reach.
struct target_s {
  AMX__action_item_s *item;
  int index;
};

using item_order_t = std::vector<AMX__action_item_s *>;

// Where the items end when each targeted item is first moved to the end of
// the list and then, by rising target, moved to its target, one item at a
// time as a single move does it. Only for targets that repeat or fall
// outside the list; `by_target` is sorted.
item_order_t moved_one_by_one(const AMX__action_list_s *list, const std::vector<target_s> &by_target) {
  // Works on a copy of the order; the list and its items are not touched here.
  item_order_t order(list->items.begin(), list->items.end());
  // The target counts after the item is taken out. With [A,B,C], moving A to 2 first gives [B,C],
  // and inserting at 2, the end, gives [B,C,A]. A target of -1 or past the end appends, and an
  // item already at its target stays where it is.
  const auto move = [&order](AMX__action_item_s *item, int index) {
    const auto at = std::find(order.begin(), order.end(), item);
    if (at - order.begin() == index)
      return;
    order.erase(at);
    const bool off_the_end = index < 0 || static_cast<std::size_t>(index) > order.size();
    order.insert(off_the_end ? order.end() : order.begin() + index, item);
  };
  // With two or more targets, every targeted item first goes to the end in list order; a single
  // target is moved straight away. The flags are indexed by each item's index, which must equal
  // its place in the list.
  if (by_target.size() > 1) {
    std::vector<bool> targeted(list->items.size(), false);
    for (const target_s &t : by_target)
      targeted[static_cast<std::size_t>(t.item->index)] = true;
    for (AMX__action_item_s *item : list->items)
      if (targeted[static_cast<std::size_t>(item->index)])
        move(item, -1);
  }
  // Targets are taken in rising order. For equal targets the later one is inserted at the shared
  // place and pushes the earlier one back by one.
  for (const target_s &t : by_target)
    move(t.item, t.index);
  return order;
}

// The items' new order. Targets that are distinct places of the list come
// out of the moves above as each item at its target and the others, in
// their order, in the places left: that is computed directly.
item_order_t new_order(const AMX__action_list_s *list, std::vector<target_s> &targets) {
  // The stable sort keeps items with the same target in list order, the order in which they were
  // gathered.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const target_s &a, const target_s &b) { return a.index < b.index; });
  const std::size_t count = list->items.size();
  // The direct way needs every target inside the list and no two alike. With 4 items, targets {0,
  // 3} qualify, while {2, 2} or {5} go through the moves.
  bool direct = true;
  for (std::size_t i = 0; i < targets.size() && direct; ++i)
    direct = targets[i].index >= 0 && static_cast<std::size_t>(targets[i].index) < count &&
             (i == 0 || targets[i].index != targets[i - 1].index);
  if (!direct)
    return moved_one_by_one(list, targets);
  // Targeted items are put straight into their places first.
  item_order_t order(count, nullptr);
  for (const target_s &t : targets)
    order[static_cast<std::size_t>(t.index)] = t.item;
  // Marks the old places the targeted items leave, using their current index.
  std::vector<bool> targeted(count, false);
  for (const target_s &t : targets)
    targeted[static_cast<std::size_t>(t.item->index)] = true;
  // The other items fill the empty places in their old order. With [A,B,C,D], C to 0 and A to 3,
  // this gives [C,_,_,A] and then [C,B,D,A], as the one-by-one moves would. Because the targets
  // are distinct, the free places equal the untargeted items in number, so the scan always finds
  // one.
  std::size_t next = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (!targeted[i]) {
      while (order[next] != nullptr)
        ++next;
      order[next] = list->items[i];
    }
  return order;
}

// Puts a list's items in a new order at once: the native side moves each
// item front to back into its place (nothing before the first change), and
// the records are renumbered once.
void reorder_items(AMX__action_list_s *list, const item_order_t &order) {
  // order holds the same items as the list, in the same count, as new_order builds it.
  auto &items = list->items;
  // Skips the leading places that already hold the right item; if all of them do, nothing moves
  // and no native call is made.
  std::size_t first = 0;
  while (first < order.size() && order[first] == items[first])
    ++first;
  if (first == order.size())
    return;
  // Widgets are moved in rising place, so each one lands after the ones before it are in place;
  // items without a widget get no native move.
  for (std::size_t i = first; i < order.size(); ++i)
    if (order[i]->widget != nullptr)
      native(&AMX_manager_table_s::move_item, 0, order[i]->widget, static_cast<int>(i));
  // Only the changed tail of the list is rewritten.
  std::copy(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
            items.begin() + static_cast<std::ptrdiff_t>(first));
  // Renumbers from the first change so that each item's index again equals its place, which the
  // targeted flags in new_order and moved_one_by_one rely on.
  for (std::size_t i = first; i < items.size(); ++i)
    items[i]->index = static_cast<int>(i);
}

// Bars in placement order: by position, then row, column and offset; -1
// rows and columns after all others; floating bars equal.
bool placed_before(const AMX__bar_info_s &a, const AMX__bar_info_s &b) {
  // Position decides first.
  if (a.position != b.position)
    return a.position < b.position;
  // Neither of two floating bars comes before the other, so the stable sort leaves them in list
  // order.
  if (a.position == AMX_DOCK_FLOAT)
    return false;
  // A three-way compare in which -1 comes after any other value. Rows 2 and -1 give -1, so the bar
  // in row 2 is placed first.
  const auto unset_last = [](int x, int y) -> int {
    if (x == y)
      return 0;
    if (x == -1)
      return 1;
    if (y == -1)
      return -1;
    return x < y ? -1 : 1;
  };
  // Rows decide before columns, and columns before offset.
  if (int order = unset_last(a.row, b.row))
    return order < 0;
  if (int order = unset_last(a.column, b.column))
    return order < 0;
  return a.offset < b.offset;
}

// A menubar or toolbar with a copy of its bar info, which AMX__apply_layouts sorts and renumbers
// before setting it on the bar.
struct placement_s {
  AMX__action_list_s *list;
  AMX__bar_info_s info;
};

// Gives the current profile's user layout when custom is true and its system layout otherwise;
// nullptr when there is no current profile.
AMX__layout_s *profile_layout(bool custom) {
  AMX__profile_s *profile = current_profile(false);
  if (profile == nullptr)
    return nullptr;
  return custom ? profile->custom_layout : profile->internal_layout;
}

} // namespace

// ---- Records ----

AMX__layout_s *AMX__new_layout() { return new AMX__layout_s(); }
void AMX__free_layout(AMX__layout_s *layout) { delete layout; }

// A deep copy: each action and item record is copied and added to the copy's own index, so lookups
// in the copy find its own records rather than the source's. A null layout gives nullptr.
AMX__layout_s *AMX__copy_layout(const AMX__layout_s *layout) {
  if (layout == nullptr)
    return nullptr;
  AMX__layout_s *copy = AMX__new_layout();
  for (const auto &info : layout->actions) {
    auto action = AMX__copy_action_info(info.get());
    copy->action_index.add(action.get());
    copy->actions.push_back(std::move(action));
  }
  for (const auto &bar : layout->bars) {
    // The copied info on the next line overwrites the new bar's default visibility and width.
    AMX__bar_layout_s *added = AMX__new_bar_layout(copy, bar->name.c_str(), bar->type);
    added->info = bar->info;
    for (const auto &item : bar->items) {
      auto info = AMX__copy_item_info(item.get());
      added->item_index.add(info.get());
      added->items.push_back(std::move(info));
    }
  }
  return copy;
}

AMX__bar_layout_s *AMX__new_bar_layout(AMX__layout_s *layout, const char *name, int type) {
  // The explicit null tests make the result nullptr whatever ERROR_check returns. A record is
  // added even if one of that name and type already exists; AMX__find_or_add_bar_layout reuses an
  // existing one instead.
  if (!ERROR_check(layout != nullptr && name != nullptr, "name != NULL") || layout == nullptr || name == nullptr)
    return nullptr;
  auto bar = std::make_unique<AMX__bar_layout_s>();
  bar->name = name;
  bar->type = type;
  // Only menubars and status bars start visible.
  bar->info.visible = type == AMX_LIST_MENUBAR || type == AMX_LIST_STATUSBAR;
  bar->info.width = NEW_BAR_WIDTH;
  // The layout owns the record; the returned pointer stays valid while the record is in
  // layout->bars.
  AMX__bar_layout_s *raw = bar.get();
  layout->bars.push_back(std::move(bar));
  layout->bar_index.add(raw);
  return raw;
}

AMX__bar_layout_s *AMX__find_bar_layout(const AMX__layout_s *layout, const char *name, int type) {
  // A null layout or name gives nullptr, so callers may pass a profile layout that does not exist.
  return layout != nullptr && name != nullptr ? layout->bar_index.find(name, type) : nullptr;
}

AMX__bar_layout_s *AMX__find_or_add_bar_layout(AMX__layout_s *layout, const char *name, int type) {
  AMX__bar_layout_s *bar = AMX__find_bar_layout(layout, name, type);
  return bar != nullptr ? bar : AMX__new_bar_layout(layout, name, type);
}

AMX__item_info_s *AMX__new_item_layout(AMX__bar_layout_s *bar, const char *name, int type) {
  if (!ERROR_check(bar != nullptr && name != nullptr, "bar != NULL") || bar == nullptr || name == nullptr)
    return nullptr;
  return append_item_info(bar, name, type);
}

AMX__item_info_s *AMX__find_item_layout(const AMX__bar_layout_s *bar, const char *name, int type) {
  return bar != nullptr && name != nullptr ? bar->item_index.find(name, type) : nullptr;
}

AMX__item_info_s *AMX__find_or_add_item_layout(AMX__bar_layout_s *bar, const char *name, int type) {
  if (!ERROR_check(bar != nullptr && name != nullptr, "bar != NULL") || bar == nullptr || name == nullptr)
    return nullptr;
  return find_or_append_item_info(bar, name, type);
}

// ---- Taking layouts from the bars ----

void AMX__store_list_layout(AMX__layout_s *layout, AMX__action_list_s *list) {
  // A null list or a list without a name is ignored silently; only a null layout is reported.
  if (!ERROR_check(layout != nullptr, "layout != NULL") || layout == nullptr || list == nullptr ||
      list->name == nullptr)
    return;
  AMX__bar_layout_s *bar = AMX__find_or_add_bar_layout(layout, list->name, list->type);
  // The record's bar info is refreshed from the live bar on every store.
  AMX__ask_bar_info(list, &bar->info);
  // What the bar is meant to show, not what a held layout shows for now.
  bool meant = list->visible;
  // pending_visibility gets the chance to change meant before it is stored.
  pending_visibility(list, &meant);
  bar->info.visible = meant;
  // Lists of user origin have only their bar info stored. Other lists store a record for each item
  // that has any change flag set; unchanged items add none.
  if (list->origin != AMX_ORIGIN_CUSTOM)
    for (AMX__action_item_s *item : list->items)
      if (item->changed != 0)
        store_item(bar, item);
  // Links the record to its live list.
  bar->list = list;
}

AMX__layout_s *AMX__build_layout(AMX__layout_s *layout) {
  if (layout != nullptr) {
    // Every record is dropped and made again from the live lists below, except toolbar records
    // whose list cannot be found now, which stay as they were.
    std::vector<AMX__bar_layout_s *> gone;
    for (auto &bar : layout->bars)
      if (!(bar->type == AMX_LIST_TOOLBAR && AMX__find_action_list(bar->name.c_str(), bar->type) == nullptr))
        gone.push_back(bar.get());
    // Entries leave the index before the records are erased, because erasing destroys the records
    // the index points to.
    for (AMX__bar_layout_s *bar : gone)
      layout->bar_index.remove(bar);
    std::erase_if(layout->bars, [&](const auto &bar) {
      return std::find(gone.begin(), gone.end(), bar.get()) != gone.end();
    });
  } else {
    // With no layout given, a fresh one is built and returned, and the caller owns it.
    layout = AMX__new_layout();
  }
  // Only named lists of a laid-out type are stored, and a list of user origin only while it is
  // available.
  for (AMX__action_list_s *list : AMX__get_action_manager()->lists)
    if (list->name != nullptr && laid_out(list->type) && (list->origin != AMX_ORIGIN_CUSTOM || list->available))
      AMX__store_list_layout(layout, list);
  return layout;
}

// ---- Applying layouts ----

bool AMX__apply_layout_to_list(AMX__action_list_s *list, AMX__layout_s *custom_layout,
                               AMX__layout_s *default_layout) {
  // Returns false when nothing is applied: the list has no name, or neither layout holds item
  // records for this bar, even if a bar record exists.
  if (list == nullptr || list->name == nullptr)
    return false;
  AMX__bar_layout_s *custom = AMX__find_bar_layout(custom_layout, list->name, list->type);
  AMX__bar_layout_s *fallback = AMX__find_bar_layout(default_layout, list->name, list->type);
  if ((custom == nullptr || custom->items.empty()) && (fallback == nullptr || fallback->items.empty()))
    return false;
  std::vector<target_s> targets;
  targets.reserve(list->items.size());
  // The loop walks a copy of the items, so it does not depend on list->items staying as it is
  // while items are changed.
  const std::vector<AMX__action_item_s *> items(list->items.begin(), list->items.end());
  for (AMX__action_item_s *item : items) {
    const std::string name = AMX__item_name(item);
    // -1 means no stored index. The system's record is applied first and the user's second, so the
    // user's values win wherever both have one.
    int target = -1;
    if (!name.empty()) {
      if (AMX__item_info_s *info = AMX__find_item_layout(fallback, name.c_str(), action_type(item)))
        apply_item_layout(item, info, false, &target);
      if (AMX__item_info_s *info = AMX__find_item_layout(custom, name.c_str(), action_type(item)))
        apply_item_layout(item, info, true, &target);
    }
    if (target != -1)
      targets.push_back(target_s{item, target});
  }
  // One target is moved directly. Several are placed together, because moving them one at a time
  // would shift items already placed: [A,B,C,D] with C to 0 and A to 3 ends as [C,B,D,A].
  if (targets.size() == 1)
    AMX__move_action_item(targets.front().item, targets.front().index);
  else if (targets.size() > 1)
    reorder_items(list, new_order(list, targets));
  return true;
}

bool AMX__ask_layout_bar_info(AMX__layout_s *custom_layout, AMX__layout_s *default_layout, AMX__bar_info_s *info,
                              const AMX__action_list_s *list) {
  if (info == nullptr || list == nullptr || list->name == nullptr)
    return false;
  // The user's bar record, when present, is used whole; the system's record is not consulted for
  // fields the user's record leaves unset.
  const AMX__bar_layout_s *bar = AMX__find_bar_layout(custom_layout, list->name, list->type);
  if (bar == nullptr)
    bar = AMX__find_bar_layout(default_layout, list->name, list->type);
  if (bar == nullptr)
    return false;
  *info = bar->info;
  // Unset fields get usable values: row and column -1, which sort last, offset 0, and 200 for
  // floating place and width.
  const auto given = [](int &value, int unset) {
    if (value == AMX_LAYOUT_UNSET)
      value = unset;
  };
  given(info->row, -1);
  given(info->column, -1);
  given(info->offset, 0);
  given(info->float_x, UNSET_FLOAT);
  given(info->float_y, UNSET_FLOAT);
  given(info->width, UNSET_WIDTH);
  return true;
}

void AMX__apply_layouts(AMX__layout_s *custom_layout, AMX__layout_s *default_layout) {
  // Both layouts null is reported and does nothing; either one may be null on its own.
  if (!ERROR_check(custom_layout != nullptr || default_layout != nullptr,
                   "(layout || def_layout) && action_manager") ||
      (custom_layout == nullptr && default_layout == nullptr))
    return;
  // Works over a copy of the list vector.
  const std::vector<AMX__action_list_s *> lists(AMX__get_action_manager()->lists.begin(),
                                                AMX__get_action_manager()->lists.end());
  std::vector<placement_s> placements;
  for (AMX__action_list_s *list : lists) {
    // Lists without a widget are skipped entirely.
    if (list->widget == nullptr)
      continue;
    AMX__apply_layout_to_list(list, custom_layout, default_layout);
    // Items are applied to every list with a widget, but only menubars and toolbars are placed.
    if (list->type != AMX_LIST_MENUBAR && list->type != AMX_LIST_TOOLBAR)
      continue;
    placement_s placement{list, {}};
    // Starts from the live bar's info, which a stored record then overwrites whole. Without a
    // record the row becomes -1, so the loop below skips the bar and its placement is not set
    // again.
    AMX__ask_bar_info(list, &placement.info);
    if (!AMX__ask_layout_bar_info(custom_layout, default_layout, &placement.info, list)) {
      placement.info.row = -1;
      placement.info.column = -1;
      placement.info.offset = 0;
    }
    placements.push_back(placement);
  }
  // Sorting brings the bars of one dock together in row, column and offset order; the loop below
  // then numbers rows and columns from 0 in that order.
  std::stable_sort(placements.begin(), placements.end(),
                   [](const placement_s &a, const placement_s &b) { return placed_before(a.info, b.info); });
  // Per dock position: the stored row of the last bar placed, the row and column given to it, and
  // whether it was a menubar.
  struct dock_s {
    bool started = false;
    int stored_row = -1;
    int row = 0;
    int column = 0;
    bool after_menubar = false;
  };
  // Positions below AMX_DOCK_FLOAT are docks and index this array; any other docked position is
  // skipped.
  dock_s docks[AMX_DOCK_FLOAT] = {};
  for (placement_s &p : placements) {
    // Floating bars are set with their stored info as it is.
    if (p.info.position == AMX_DOCK_FLOAT) {
      AMX__set_bar_info(p.list, &p.info);
      continue;
    }
    if (p.info.row == -1 || p.info.position < 0 || p.info.position >= AMX_DOCK_FLOAT)
      continue;
    dock_s &dock = docks[p.info.position];
    // The first bar of a dock gets row 0, column 0. A new stored row, or a bar after a menubar,
    // starts the next row; otherwise the bar takes the next column. Stored rows 3, 3, 7 become
    // rows 0, 0, 1 with columns 0, 1, 0, and a toolbar sharing the menubar's stored row still gets
    // its own row.
    if (!dock.started) {
      dock.started = true;
      dock.row = 0;
      dock.column = 0;
    } else if (p.info.row != dock.stored_row || dock.after_menubar) {
      ++dock.row;
      dock.column = 0;
    } else {
      ++dock.column;
    }
    dock.stored_row = p.info.row;
    dock.after_menubar = p.list->type == AMX_LIST_MENUBAR;
    p.info.row = dock.row;
    p.info.column = dock.column;
    AMX__set_bar_info(p.list, &p.info);
  }
}

void AMX__set_preferred_bar_info(AMX__action_list_s *list, AMX__bar_info_s *preferred) {
  // A null list or null preferred info does nothing. With a current profile the list first takes
  // the profile's bar content, system's before user's, then its item layout, and stored bar info
  // replaces preferred; without a stored record preferred stays as given.
  if (!ERROR_check(preferred != nullptr, "preffered_bar_info") || preferred == nullptr || list == nullptr)
    return;
  if (AMX__profile_s *profile = current_profile(true)) {
    if (!application_ui_in_progress())
      AMX__hold_layout(true);
    for (AMX__content_s *content : {profile->internal_content, profile->custom_content})
      if (content != nullptr)
        AMX__apply_bar_content_to_list(content, list, false);
    if (profile->custom_layout != nullptr || profile->internal_layout != nullptr) {
      AMX__apply_layout_to_list(list, profile->custom_layout, profile->internal_layout);
      AMX__ask_layout_bar_info(profile->custom_layout, profile->internal_layout, preferred, list);
    }
  }
  // The bar gets preferred whenever the checks passed, with a profile or without one.
  AMX__set_bar_info(list, preferred);
}

bool AMX__ask_stored_visibility(const AMX__action_list_s *list, bool *visible) {
  // The user's layout is asked first and the system's second; a missing profile or layout finds
  // nothing. With no record, *visible is set to false and false is returned.
  if (!ERROR_check(visible != nullptr, "stored_vis") || visible == nullptr || list == nullptr ||
      list->name == nullptr)
    return false;
  for (AMX__layout_s *layout : {profile_layout(true), profile_layout(false)})
    if (const AMX__bar_layout_s *bar = AMX__find_bar_layout(layout, list->name, list->type)) {
      *visible = bar->info.visible;
      return true;
    }
  *visible = false;
  return false;
}

void AMX__store_visibility(const AMX__action_list_s *list, bool visible) {
  // Nothing is stored while application UI is in progress. The user's layout and the bar record
  // are created if needed, and a new record's other fields keep their defaults.
  if (application_ui_in_progress() || list == nullptr || list->name == nullptr)
    return;
  AMX__profile_s *profile = current_profile(true);
  if (profile == nullptr)
    return;
  if (profile->custom_layout == nullptr)
    profile->custom_layout = AMX__new_layout();
  AMX__find_or_add_bar_layout(profile->custom_layout, list->name, list->type)->info.visible = visible;
}

namespace kvui::amx {

// Thin wrappers over the AMX__ visibility functions.
bool stored_visibility(const AMX__action_list_s *list, bool *visible) {
  return AMX__ask_stored_visibility(list, visible);
}
void store_visibility(const AMX__action_list_s *list, bool visible) { AMX__store_visibility(list, visible); }

// Restores an item's title, image and style from the record that apply_item_layout linked to it,
// only for fields flagged both in *marks and in the record. Restored fields are cleared from
// item->changed and *marks, while the rest stay set so the caller sees what is still changed.
// Visibility and index are not restored, and nothing happens without a bar record.
void reset_item_from_layout(AMX__layout_s *layout, AMX__action_item_s *item, std::uint32_t *marks) {
  if (layout == nullptr || item == nullptr || item->parent == nullptr || item->parent->name == nullptr)
    return;
  AMX__bar_layout_s *bar = AMX__find_bar_layout(layout, item->parent->name, item->parent->type);
  if (bar == nullptr)
    return;
  for (auto &entry : bar->items) {
    AMX__item_info_s *info = entry.get();
    if (info->item != item)
      continue;
    // held is asked and stored together: with *marks holding title and image, and a record holding
    // only title, just the title is considered.
    const std::uint32_t held = *marks & info->marks;
    std::uint32_t done = 0;
    if ((held & AMX_ITEM_CHANGED_TITLE) && info->title) {
      AMX__set_item_title(item, info->title->c_str());
      done |= AMX_ITEM_CHANGED_TITLE;
    }
    if ((held & AMX_ITEM_CHANGED_IMAGE) && info->image) {
      AMX__set_item_image(item, info->image->c_str());
      done |= AMX_ITEM_CHANGED_IMAGE;
    }
    if ((held & AMX_ITEM_CHANGED_STYLE) && !keeps_own_style(item->action)) {
      AMX__set_item_style(item, info->style);
      done |= AMX_ITEM_CHANGED_STYLE;
    }
    item->changed &= ~done;
    *marks &= ~done;
    // Only the first record linked to the item is used.
    return;
  }
}

} // namespace kvui::amx
