// An item dragged and dropped while the user customizes: moved within its
// bar, copied or moved to another bar, or made from one of the templates
// for new menus, drop-downs and user commands.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <cstring>

#include <kvui/amx_profiles.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

using namespace kvui::amx;

namespace {

// Both drag and drop operations are compared with this value; any other value skips that half of
// the drop.
inline constexpr int OPERATION_ON = 1;

// A list the user made; its items are removed outright rather than hidden.
bool custom(const AMX__action_list_s *list) { return list->origin == AMX_ORIGIN_CUSTOM; }

// Items the user adds belong to the user, except inside the user's own
// bars, which are saved whole.
void mark_new(AMX__action_item_s *item, const AMX__action_list_s *list) {
  // A null item, as returned when adding fails, is ignored. Example: a command dropped on a
  // standard toolbar becomes custom; one dropped on a custom bar keeps its origin, since the whole
  // bar is saved.
  if (item == nullptr)
    return;
  if (!custom(list))
    item->origin = AMX_ORIGIN_CUSTOM;
  item->changed |= AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY;
}

// Removes an item the user may take away for good, else hides it.
void take_away(AMX__action_item_s *item, AMX__action_list_s *list) {
  // Custom items, or any item on a custom bar, are deleted; a standard item on a standard bar is
  // hidden and flagged so that the hiding is recorded.
  if (item->origin == AMX_ORIGIN_CUSTOM || custom(list)) {
    AMX__remove_action_item(item);
    return;
  }
  AMX__set_item_visibility(item, false);
  item->changed |= AMX_ITEM_CHANGED_VISIBILITY;
}

// A template is recognized only when both the type and the exact name match.
bool named(const AMX__action_s *action, const char *name, int type) {
  return action->type == type && std::strcmp(action->name, name) == 0;
}

// Plain command types; copy_item forces text-only style for them when neither the item nor the
// action has an image.
bool shows_text_only(int type) {
  return type == AMX_ACTION_BUTTON || type == AMX_ACTION_TOGGLE || type == AMX_ACTION_ODDBUTTON ||
         type == AMX_ACTION_USRCMD;
}

// For these types a style change is applied but not flagged as changed.
bool keeps_own_style(int type) {
  return type == AMX_ACTION_EDIT || type == AMX_ACTION_COMBOBOX || type == AMX_ACTION_SUBSTDROPDOWN ||
         type == AMX_ACTION_OPTIONDROPDOWN;
}

// Dropped on itself, after itself: a separator goes before it.
void separate_before(AMX__action_item_s *item, AMX__action_list_s *list) {
  // The first item has nothing before it to separate.
  if (item->index == 0)
    return;
  AMX__action_item_s *before = list->items[static_cast<std::size_t>(item->index - 1)];
  // An existing separator is reused, shown again if hidden, instead of adding a second one.
  if (before->separator) {
    if (!before->visible) {
      AMX__set_item_visibility(before, true);
      before->changed |= AMX_ITEM_CHANGED_VISIBILITY;
    }
    return;
  }
  // The new separator takes the item's index, pushing the item one place right.
  mark_new(AMX__add_separator_item(list, item->index), list);
}

void move_within(AMX__action_item_s *item, AMX__action_list_s *list, AMX__action_item_s *target, int index,
                 int location) {
  // Example: target at 3, separator at 4, dragged item at 5, dropped after the target. The item
  // would land where it already is, so the separator is taken away instead and the item ends up
  // right after the target.
  if (item->index == target->index + 2 && location == AMX_DROP_AFTER &&
      list->items[static_cast<std::size_t>(target->index + 1)]->separator) {
    take_away(list->items[static_cast<std::size_t>(target->index + 1)], list);
    return;
  }
  // The drop index counts the item's old place; removing it first shifts later places down.
  // Example: item at 2 dropped after target 5 gives index 6, inserted at 5.
  if (item->index < index)
    --index;
  if (index != item->index) {
    AMX__move_action_item(item, index);
    item->changed |= AMX_ITEM_CHANGED_INDEX;
  }
}

// A new item for the action, looking as the dragged one did.
AMX__action_item_s *copy_item(const AMX__action_item_s *source, AMX__action_s *action, AMX__action_list_s *list,
                              int index) {
  AMX__hold_layout(true);
  AMX__action_item_s *item = AMX__add_action_item(action->name, list, action, index);
  if (item == nullptr)
    return nullptr;
  // The dragged title is copied only if it differs from the action's own; a substitute drop-down
  // never takes it.
  if (source->title != nullptr && !same_text(source->title, action->title) &&
      action->type != AMX_ACTION_SUBSTDROPDOWN) {
    AMX__set_item_title(item, source->title);
    item->changed |= AMX_ITEM_CHANGED_TITLE;
  }
  if (source->image != nullptr && !same_text(source->image, action->image)) {
    AMX__set_item_image(item, source->image);
    item->changed |= AMX_ITEM_CHANGED_IMAGE;
  }
  // The dragged style is kept unless neither item nor action has an image and the type is a plain
  // command.
  int style = source->style;
  if (source->image == nullptr && action->image == nullptr && shows_text_only(action->type))
    style = AMX_ITEM_STYLE_TEXT_ONLY;
  AMX__set_item_style(item, style);
  if (!keeps_own_style(action->type))
    item->changed |= AMX_ITEM_CHANGED_STYLE;
  return item;
}

// A dragged template makes a new command; any other action is shown again
// or copied. `is_new` tells whether a new item was made.
AMX__action_item_s *drop_into(AMX__action_item_s *source, AMX__action_list_s *list, int index, bool *is_new) {
  AMX__action_s *action = source->action;
  AMX__action_s *made = nullptr;
  // Each template makes a fresh custom action under a unique name; menus and drop-downs draw names
  // with "BAR", user commands with "USRCMD".
  if (named(action, "AMX_NEW_CASCADE_ACTION", AMX_ACTION_CASCADE))
    made = create_my_menu(unique_name("BAR").c_str(), AMX_ORIGIN_CUSTOM);
  else if (named(action, "AMX_NEW_SUBSTDROPDOWN_ACTION", AMX_ACTION_SUBSTDROPDOWN))
    made = create_my_dropdown(unique_name("BAR").c_str(), AMX_ORIGIN_CUSTOM);
  else if (named(action, "AMX_USER_COMMAND_ACTION", AMX_ACTION_USRCMD))
    made = create_user_command(unique_name("USRCMD").c_str(), AMX_ORIGIN_CUSTOM);
  else if (AMX__action_item_s *present = AMX__find_item_of_action(list, action, false)) {
    // An action already on the target bar is not duplicated: a hidden item is moved to the drop
    // index and shown; a visible one is returned unchanged, and is_new stays false.
    if (!present->visible) {
      if (present->index != index) {
        AMX__move_action_item(present, index);
        present->changed |= AMX_ITEM_CHANGED_INDEX;
      }
      AMX__set_item_visibility(present, true);
      present->changed |= AMX_ITEM_CHANGED_VISIBILITY;
    }
    return present;
  } else {
    AMX__action_item_s *item = copy_item(source, action, list, index);
    mark_new(item, list);
    *is_new = item != nullptr;
    return item;
  }
  // Creation failed; is_new stays false.
  if (made == nullptr)
    return nullptr;
  AMX__action_item_s *item = AMX__add_action_item(made->name, list, made, index);
  mark_new(item, list);
  *is_new = item != nullptr;
  return item;
}

// The first command dropped into an empty drop-down's bar becomes what the
// drop-down shows.
void make_current_of_dropdown(AMX__action_item_s *item, AMX__action_list_s *list) {
  // Applies only to a popup bar holding exactly one item, the one just dropped, whose action is a
  // button, toggle or user command.
  if (list->type != AMX_LIST_POPUPBAR || list->items.size() != 1 || item->action == nullptr)
    return;
  const int type = item->action->type;
  if (type != AMX_ACTION_BUTTON && type != AMX_ACTION_TOGGLE && type != AMX_ACTION_USRCMD)
    return;
  // The drop-down is found by the bar's own name.
  AMX__action_s *dropdown = AMX__find_action_by_name(list->name);
  if (dropdown != nullptr && dropdown->type == AMX_ACTION_SUBSTDROPDOWN)
    AMX__set_dropdown_current_action(dropdown, item->action, item);
}

// Removes removable separators from both ends, looping so runs of them go too; standard separators
// on a standard bar stay.
void trim_separators(AMX__action_list_s *list) {
  auto removable = [list](const AMX__action_item_s *item) {
    return item->separator && (item->origin == AMX_ORIGIN_CUSTOM || custom(list));
  };
  while (!list->items.empty() && removable(list->items.back()))
    AMX__remove_action_item(list->items.back());
  while (!list->items.empty() && removable(list->items.front()))
    AMX__remove_action_item(list->items.front());
}

} // namespace

// The drop half places the item on the target when drop_operation is on; the drag half then takes
// it from the source when drag_operation is on.
void AMX__on_drop_item(void *source_list_widget, void *source_item_widget, void *target_list_widget,
                       void *target_item_widget, int location, int drag_operation, int drop_operation) {
  AMX__action_list_s *source_list = AMX__find_action_list_by_widget(source_list_widget);
  AMX__action_item_s *source = AMX__find_item_by_widget(source_list, source_item_widget);
  if (source_list == nullptr || source == nullptr)
    return;
  AMX__action_list_s *target_list = AMX__find_action_list_by_widget(target_list_widget);
  // Where the site forbids it, a drop neither changes the menubar nor takes
  // anything from it.
  if (AMX__is_locked_menubar_list(target_list))
    return;
  // With the drag half switched off, the source item stays, so dragging out of a locked menubar
  // copies.
  if (AMX__is_locked_menubar_list(source_list))
    drag_operation = 0;
  bool within = false;
  if (drop_operation == OPERATION_ON && source->action != nullptr && target_list != nullptr) {
    AMX__action_item_s *target = AMX__find_item_by_widget(target_list, target_item_widget);
    // Example: target at 3 gives 4 after it and 3 before it; no target item gives 0.
    const int index = target != nullptr ? target->index + (location == AMX_DROP_AFTER ? 1 : 0) : 0;
    within = target_list == source_list;
    AMX__action_item_s *result = nullptr;
    bool is_new = false;
    // Dropped on itself: only a drop after it does anything, adding or showing a separator before
    // it.
    if (within && target == source) {
      if (location == AMX_DROP_AFTER)
        separate_before(source, source_list);
      result = source;
    } else if (within && target != nullptr) {
      move_within(source, source_list, target, index, location);
      result = source;
    } else {
      result = drop_into(source, target_list, index, &is_new);
    }
    if (result != nullptr && result->widget != nullptr)
      native_void(&AMX_manager_table_s::drop_produced_item, target_list->widget, result->widget);
    if (result != nullptr && is_new)
      make_current_of_dropdown(result, target_list);
  }
  if (drag_operation != OPERATION_ON)
    return;
  // A move within one bar already placed the item, so only drops to another bar take it from its
  // source.
  if (!within)
    take_away(source, source_list);
  // Runs on the source bar even after a move within it, so a move cannot leave separators at its
  // ends.
  trim_separators(source_list);
}
