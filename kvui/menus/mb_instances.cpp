// Menubar records and their trees of button instances: making instances,
// linking them into menus, finding the instance of an application, and
// walking the trees.
#include <string>

#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>

using namespace kvui::menus;

namespace {

// Applications that run inside another one ('C', 'O', 'V').
constexpr int TASK_LIKE[] = {67, 79, 86};

// Walks depth-first, visiting each instance before its own entries, which get `depth + 1`. A false
// from the visitor ends the whole walk: the false passes up through every enclosing call, so the
// result is true only when every instance was visited.
bool MB__walk_buttons(MB_button_instance_s *first, int depth, MB_walk_visitor_t visitor, void *data) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    if (!visitor(instance, depth, data))
      return false;
    // A false from the entries' walk also stops the remaining siblings at this level.
    if (instance->first_child != nullptr && !MB__walk_buttons(instance->first_child, depth + 1, visitor, data))
      return false;
  }
  return true;
}

// The siblings are visited in any case; an instance the visitor counts
// moves the position on and has its menu walked.
void MB__walk_chain(MB_button_instance_s *first, MB_current_tree_visitor_t visitor, void *data) {
  // Only siblings the visitor answers with 1 move `position` on, and each nested chain starts
  // again at 0. Example: answers 1, 0, 1 for three siblings give them positions 0, 1 and 1, and
  // only the first and third have their entries walked.
  int position = 0;
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    if (visitor(instance, position, data) != 1)
      continue;
    ++position;
    MB__walk_chain(instance->first_child, visitor, data);
  }
}

} // namespace

// Linear scan of the three ids in TASK_LIKE.
bool kvui::menus::is_task_like(int application) {
  for (int id : TASK_LIKE)
    if (application == id)
      return true;
  return false;
}

// An instance matches its own application, every application when it is marked APPLICATION_ALL,
// and, when marked APPLICATION_ANY_RUNTIME, only applications numbered above
// RUNTIME_APPLICATIONS_ABOVE.
bool kvui::menus::instance_belongs(const MB_button_instance_s *instance, int application) {
  return instance->application == application || instance->application == APPLICATION_ALL ||
         (instance->application == APPLICATION_ANY_RUNTIME &&
          application > RUNTIME_APPLICATIONS_ABOVE);
}

MB_button_instance_s *kvui::menus::new_instance(MB_menubar_data_s *menubar, int application) {
  // The instance is made in the menubar's own container and starts unlinked; the caller links it
  // with MB__insert_child, MB__append_child or MB_append_button_instance.
  MB_button_instance_s &instance = menubar->instances.emplace_back();
  instance.menubar = menubar;
  instance.application = application;
  return &instance;
}

MB_button_instance_s *kvui::menus::MB__last_child(MB_button_instance_s *menu) {
  // A null menu and a menu without entries both give null; otherwise the sibling links are
  // followed to the end.
  MB_button_instance_s *child = menu != nullptr ? menu->first_child : nullptr;
  while (child != nullptr && child->next != nullptr)
    child = child->next;
  return child;
}

namespace {

// How deep a menu reaches into its parent's count: one level more than
// its own entries, or none when it has no entries.
int reach(const MB_button_instance_s *menu) {
  // Example: a menu with two entries that have no entries of their own has levels_below 0 and
  // reaches 1 into its parent; one level above it, its parent reaches 2.
  return menu->first_child != nullptr ? menu->levels_below + 1 : 0;
}

// Keeps levels_below as the largest reach among the entries and deepest_entries as how many
// entries have that reach. Example: levels_below 0 with 2 deepest, then an entry reaching 2
// arrives: levels_below becomes 2 and deepest_entries 1. A shallower entry changes nothing.
void count_entry(MB_button_instance_s *menu, int entry_reach) {
  if (entry_reach > menu->levels_below) {
    menu->levels_below = entry_reach;
    menu->deepest_entries = 1;
  } else if (entry_reach == menu->levels_below) {
    ++menu->deepest_entries;
  }
}

// Only when the last of the deepest entries leaves are the others asked.
void recount(MB_button_instance_s *menu) {
  // Rebuilds both counts from the entries still linked; it costs one pass over them.
  menu->levels_below = 0;
  menu->deepest_entries = 0;
  for (const MB_button_instance_s *entry = menu->first_child; entry != nullptr; entry = entry->next)
    count_entry(menu, reach(entry));
}

// Entries shallower than the deepest were never counted, so they change nothing. One of several
// deepest only lowers the count; the last deepest one needs a rescan, because the next level down
// is not known.
void uncount_entry(MB_button_instance_s *menu, int entry_reach) {
  if (entry_reach != menu->levels_below)
    return;
  if (menu->deepest_entries > 1)
    --menu->deepest_entries;
  else
    recount(menu); // the entry is already out of the menu
}

// `menu` reached `before` into its parent; its parents follow its change
// as far as it goes.
void carry_up(MB_button_instance_s *menu, int before) {
  // Climbs level by level and stops at the first menu whose reach did not change. Above it nothing
  // can have changed.
  for (; menu->parent != nullptr; menu = menu->parent) {
    const int after = reach(menu);
    if (after == before)
      return;
    MB_button_instance_s *parent = menu->parent;
    const int parent_before = reach(parent);
    // The menu was the parent's only deepest entry and has become shallower, so the parent's new
    // depth is unknown and must be rescanned. In every other case the menu's old place in the
    // count is removed and its new reach counted.
    if (before == parent->levels_below && parent->deepest_entries <= 1 && after < before) {
      recount(parent);
    } else {
      if (before == parent->levels_below)
        --parent->deepest_entries;
      count_entry(parent, after);
    }
    // The parent's reach before its update becomes `before` for the next level up.
    before = parent_before;
  }
}

} // namespace

// Links `instance` into `menu` right after `after`, or at the front when `after` is null; `after`
// must be an entry of `menu` and `instance` must not be linked anywhere. The menu's depth counts
// are then updated and carried up to its parents.
void kvui::menus::MB__insert_child(MB_button_instance_s *menu, MB_button_instance_s *after,
                               MB_button_instance_s *instance) {
  // Taken before linking, because a first entry changes the menu's reach from 0 to 1.
  const int before = reach(menu);
  instance->parent = menu;
  instance->previous = after;
  if (after != nullptr) {
    instance->next = after->next;
    after->next = instance;
  } else {
    instance->next = menu->first_child;
    menu->first_child = instance;
  }
  if (instance->next != nullptr)
    instance->next->previous = instance;
  // The instance's own entries are already counted, so its reach is known here.
  count_entry(menu, reach(instance));
  carry_up(menu, before);
}

void kvui::menus::MB__append_child(MB_button_instance_s *menu, MB_button_instance_s *instance) {
  // Finding the last entry walks the whole chain.
  MB__insert_child(menu, MB__last_child(menu), instance);
}

int kvui::menus::MB__unlink_instance(MB_button_instance_s *instance) {
  // Once a native item exists, nothing is unlinked and MB_ERROR_BUTTON_CREATED is returned.
  if (instance->native_item != nullptr)
    return MB_ERROR_BUTTON_CREATED;
  MB_button_instance_s *menu = instance->parent;
  // Taken before unlinking, for the same reason as in MB__insert_child.
  const int before = menu != nullptr ? reach(menu) : 0;
  if (instance->parent != nullptr && instance->parent->first_child == instance)
    instance->parent->first_child = instance->next;
  // Handles a top-level instance that heads its menubar's chain as well as a menu entry.
  if (instance->menubar != nullptr && instance->menubar->first == instance)
    instance->menubar->first = instance->next;
  if (instance->previous != nullptr)
    instance->previous->next = instance->next;
  if (instance->next != nullptr)
    instance->next->previous = instance->previous;
  // Cleared so the instance can be linked again later.
  instance->parent = instance->previous = instance->next = nullptr;
  if (menu != nullptr) {
    // The instance keeps its own entries, so its reach is still the one that was counted.
    uncount_entry(menu, reach(instance));
    carry_up(menu, before);
  }
  return MB_RESULT_OK;
}

// Each instance's entries are walked before the instance itself is visited. A true from visiting
// an instance of the chain that `first` starts ends this chain's loop and is returned.
bool kvui::menus::MB__walk_tree(MB_button_instance_s *first,
                                const std::function<bool(MB_button_instance_s *)> &visit) {
  for (MB_button_instance_s *instance = first; instance != nullptr;) {
    MB_button_instance_s *next = instance->next; // the visit may unlink it
    if (instance->first_child != nullptr)
      MB__walk_tree(instance->first_child, visit);
    if (visit(instance))
      return true;
    instance = next;
  }
  return false;
}

// Only a cascade whose action name ends in "_HELP" counts. "FILE_HELP" matches; "HELP" is too
// short to match.
bool kvui::menus::MB__is_help_menu(const MB_button_instance_s *instance) {
  if (instance == nullptr || instance->attributes == nullptr ||
      instance->attributes->type != MB_TYPE_CASCADE || instance->attributes->action_name == nullptr)
    return false;
  const std::string name = instance->attributes->action_name;
  return name.size() >= 5 && name.compare(name.size() - 5, 5, "_HELP") == 0;
}

bool kvui::menus::MB__is_menu_ancestor(const MB_button_instance_s *button,
                                   const MB_button_instance_s *menu) {
  // A button without entries is the ancestor of no other menu.
  if (button == nullptr || button->first_child == nullptr)
    return button == menu;
  // The climb starts at `menu` itself, so a menu counts as its own ancestor.
  for (const MB_button_instance_s *at = menu; at != nullptr; at = at->parent)
    if (at == button)
      return true;
  return false;
}

// Hidden, suppressed, unshown and attribute-less entries and separators are skipped. Any other
// non-cascade entry, or a cascade that is not itself empty, makes the menu non-empty. A menu with
// no entries, or only empty cascades, is empty.
bool kvui::menus::MB__is_empty_menu(const MB_button_instance_s *menu) {
  for (const MB_button_instance_s *child = menu->first_child; child != nullptr;
       child = child->next) {
    if (child->suppressed || !child->shown || child->attributes == nullptr ||
        child->attributes->hidden || child->attributes->type == MB_TYPE_SEPARATOR)
      continue;
    if (child->attributes->type != MB_TYPE_CASCADE || !MB__is_empty_menu(child))
      return false;
  }
  return true;
}

// Returns the first of the button's instances, in the object's order, that passes every filter. A
// null menubar skips the menubar-id check.
MB_button_instance_s *MB__find_button_instance(MB_menubar_data_s *menubar, int id,
                                               int application, bool task_like) {
  const button_obj_s *object = MB__get_button_obj_in(menubar, id);
  if (object == nullptr)
    return nullptr;
  for (MB_button_instance_s *instance : object->instances) {
    if (menubar != nullptr && instance->menubar->id != menubar->id)
      continue;
    if (!instance_belongs(instance, application))
      continue;
    // Inside a task-like application only its own instances count, but
    // for the view pop-up's buttons.
    if (instance->application == APPLICATION_ALL && task_like && is_task_like(application) &&
        (instance->attributes->menubar == nullptr || instance->attributes->menubar->id != MB_VIEW_POPUP))
      continue;
    return instance;
  }
  return nullptr;
}

// This accessor and the ones below give null, or false, for a null argument.
MB_button_instance_s *MB_ask_first_instance(const MB_menubar_data_s *menubar) {
  return menubar != nullptr ? menubar->first : nullptr;
}

MB_button_instance_s *MB_ask_instance_next(const MB_button_instance_s *instance) {
  return instance != nullptr ? instance->next : nullptr;
}

MB_button_instance_s *MB_ask_instance_child(const MB_button_instance_s *instance) {
  return instance != nullptr ? instance->first_child : nullptr;
}

MB_button_instance_s *MB_ask_instance_parent(const MB_button_instance_s *instance) {
  return instance != nullptr ? instance->parent : nullptr;
}

const MB_button_attributes_s *MB_ask_instance_attributes(const MB_button_instance_s *instance) {
  return instance != nullptr ? instance->attributes : nullptr;
}

const char *MB_ask_instance_label(const MB_button_instance_s *instance) {
  // The pointer belongs to the instance's label and may not outlive the next
  // MB__set_instance_label.
  return instance != nullptr ? instance->label.c_str() : nullptr;
}

bool MB_ask_instance_shown(const MB_button_instance_s *instance) {
  return instance != nullptr && instance->shown && !instance->suppressed;
}

void MB_walk_button_tree(MB_button_instance_s *first, MB_walk_visitor_t visitor, void *data) {
  if (visitor != nullptr)
    MB__walk_buttons(first, 0, visitor, data);
}

// Nothing is walked when no menubar has this id or the visitor is null.
void MB_walk_current_button_tree(int menubar_id, MB_current_tree_visitor_t visitor, void *data) {
  const MB_menubar_data_s *menubar = MB_ask_menubar_by_id(menubar_id);
  if (menubar != nullptr && visitor != nullptr)
    MB__walk_chain(menubar->first, visitor, data);
}

void MB_append_button_instance(MB_button_instance_s *menu, MB_button_instance_s *instance) {
  if (instance == nullptr)
    return;
  // Inside a menu the depth counts are kept; top-level instances have none.
  if (menu != nullptr) {
    MB__append_child(menu, instance);
    return;
  }
  MB_menubar_data_s *menubar = instance->menubar;
  MB_button_instance_s *last = menubar->first;
  while (last != nullptr && last->next != nullptr)
    last = last->next;
  instance->parent = nullptr;
  if (last == nullptr) {
    menubar->first = instance;
    instance->previous = instance->next = nullptr;
    return;
  }
  // The help menu stays last.
  MB_button_instance_s *after = MB__is_help_menu(last) ? last->previous : last;
  instance->previous = after;
  instance->next = after != nullptr ? after->next : menubar->first;
  if (after != nullptr)
    after->next = instance;
  else
    menubar->first = instance;
  if (instance->next != nullptr)
    instance->next->previous = instance;
}
