// Items: an action's or a separator's place on a bar, made, moved, shown
// and restyled on the record first and then natively.
#include "kvui/customize/actions/amx_actions_internal.h"

#include "basesvc/errors/error.h"

using namespace kvui::amx;

namespace {

// An item counts as live only while it has a widget.
bool live(const AMX__action_item_s *item) { return has_widget(item); }

// Forwards to the native slot only for a live item; the record changes in the callers happen
// either way.
template <typename Slot, typename... Args> void pass(AMX__action_item_s *item, Slot slot, Args... args) {
  if (live(item))
    native_void(slot, item->widget, args...);
}

// A new item's widget attaches the record, so that the native side can
// answer which item a widget belongs to.
AMX__action_item_s *place(AMX__action_item_s *item, AMX__action_list_s *list, void *widget, int index) {
  // When the native side made no widget, the record is freed and null returned. Otherwise the
  // record is inserted at index before the widget attaches it.
  if (widget == nullptr) {
    AMX__free_action_item(item);
    return nullptr;
  }
  item->widget = widget;
  AMX__insert_item(list, item, index);
  native_void(&AMX_manager_table_s::attach_item_record, widget, item);
  return item;
}

} // namespace

AMX__action_item_s *AMX__add_action_item(const char *name, AMX__action_list_s *list, AMX__action_s *action,
                                         int index) {
  // Both the list and the action must already have widgets.
  if (name == nullptr || !has_widget(list) || !has_widget(action))
    return nullptr;
  AMX__action_item_s *item = AMX__new_action_item(action);
  if (item == nullptr)
    return nullptr;
  void *widget = native(&AMX_manager_table_s::add_action_item, static_cast<void *>(nullptr), name, list->widget,
                        action->widget, index);
  return place(item, list, widget, index);
}

AMX__action_item_s *AMX__add_separator_item(AMX__action_list_s *list, int index) {
  if (!has_widget(list))
    return nullptr;
  AMX__action_item_s *item = AMX__new_separator_item();
  void *widget =
      native(&AMX_manager_table_s::add_separator_item, static_cast<void *>(nullptr), list->widget, index);
  return place(item, list, widget, index);
}

void AMX__remove_action_item(AMX__action_item_s *item) {
  if (item != nullptr)
    remove_item_record(item);
}

int AMX__move_action_item(AMX__action_item_s *item, int index) {
  // Returns the resulting index; 0 when the item has no widget or parent, or when its list holds
  // at most one item.
  if (!live(item) || item->parent == nullptr)
    return 0;
  AMX__action_list_s *list = item->parent;
  if (item->index == index)
    return index;
  if (list->items.size() <= 1)
    return 0;
  AMX__unlink_item(item);
  // -1 means the end, counted after unlinking. Example: in a list of 4, size is 3 after unlinking,
  // so the item goes to 3, the last place.
  const int target = index == -1 ? static_cast<int>(list->items.size()) : index;
  const int used = native(&AMX_manager_table_s::move_item, target, item->widget, target);
  // The item is inserted at the position the native side returns.
  return AMX__insert_item(list, item, used);
}

// Returns the previous visibility; the native call happens only on a change.
bool AMX__set_item_visibility(AMX__action_item_s *item, bool visible) {
  if (!live(item))
    return false;
  const bool previous = item->visible;
  if (previous != visible) {
    item->visible = visible;
    native_void(&AMX_manager_table_s::set_item_visibility, item->widget, visible);
  }
  return previous;
}

bool AMX__ask_item_visibility(AMX__action_item_s *item) { return live(item) && item->visible; }

void AMX__set_item_title(AMX__action_item_s *item, const char *title) {
  if (!live(item))
    return;
  replace_string(item->title, title);
  // The stored copy, not the caller's string, is passed on.
  native_void(&AMX_manager_table_s::set_item_title, item->widget, static_cast<const char *>(item->title));
}

void AMX__set_item_image(AMX__action_item_s *item, const char *image) {
  if (!live(item))
    return;
  replace_string(item->image, image);
  native_void(&AMX_manager_table_s::set_item_image, item->widget, static_cast<const char *>(item->image));
}

int AMX__set_item_style(AMX__action_item_s *item, int style) {
  // A null item gives the default style; for an item without a widget the record still changes and
  // only the native call is skipped.
  if (item == nullptr)
    return AMX_ITEM_STYLE_DEFAULT;
  const int previous = item->style;
  if (previous != style) {
    item->style = style;
    pass(item, &AMX_manager_table_s::set_item_style, style);
  }
  return previous;
}

void AMX__set_item_folded(AMX__action_item_s *item, bool folded) {
  if (!live(item))
    return;
  item->folded = folded;
  native_void(&AMX_manager_table_s::set_item_folded, item->widget, folded);
}

void AMX__set_item_default(AMX__action_item_s *item, bool on) { pass(item, &AMX_manager_table_s::set_item_default, on); }
void AMX__set_item_fixed_width(AMX__action_item_s *item, bool on) {
  pass(item, &AMX_manager_table_s::set_item_fixed_width, on);
}
void AMX__set_item_stretch(AMX__action_item_s *item, bool on) { pass(item, &AMX_manager_table_s::set_item_stretch, on); }
int AMX__set_item_width(AMX__action_item_s *item, int width) {
  // 16 is returned when the item has no widget.
  if (!live(item))
    return 16;
  return native(&AMX_manager_table_s::set_item_width, 16, item->widget, width);
}

// Swaps the client pointer and returns the old one; nothing is freed here.
void *AMX__set_item_data(AMX__action_item_s *item, void *record) {
  if (item == nullptr)
    return nullptr;
  void *previous = item->client;
  item->client = record;
  return previous;
}

AMX__action_s *AMX__ask_item_action(AMX__action_item_s *item) { return live(item) ? item->action : nullptr; }

void AMX__mark_item_changed(AMX__action_item_s *item, int kind) {
  // Only kind 2 sets the visibility mark; every other kind is ignored.
  if (item != nullptr && kind == 2)
    item->changed |= AMX_ITEM_CHANGED_VISIBILITY;
}

void AMX__reset_item(AMX__action_item_s *item, std::uint32_t marks) {
  if (item == nullptr)
    return;
  // Marks goes by pointer and may change; the list's reset callback runs only if some marks remain
  // and a callback is set, getting its own copy in remaining.
  reset_item_from_contents(item, &marks);
  AMX__action_list_s *list = item->parent;
  if (marks != 0 && list != nullptr && list->reset_cb != nullptr) {
    std::uint32_t remaining = marks;
    list->reset_cb(list, item, 0, &item, marks, &remaining, list->reset_data);
  }
}
