// Operations on live action lists: titles, visibility and availability,
// bar placement, destruction and the reset of a bar to what the profile
// sources describe.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/amx_customize.h>
#include "kvui/customize/dialogs/amx_customize_internal.h"

using namespace kvui::amx;

namespace {

// Only toolbars and the list named VIEW_POPUP_MENU have their visibility changes reported to the
// customize dialog.
bool customize_watches(const AMX__action_list_s *list) {
  return is_toolbar(list) || names(list, VIEW_POPUP_MENU);
}

// A bar is shown natively only while it is both available and visible, so clearing either flag
// hides it without losing the other.
void show_natively(AMX__action_list_s *list) {
  native_void(&AMX_manager_table_s::show_list, list->widget, list->available && list->visible);
}

} // namespace

void AMX__set_action_list_title(AMX__action_list_s *list, const char *title) {
  if (!has_widget(list) || title == nullptr)
    return;
  // The native layer is handed the list's own copy of the title, not the caller's string.
  replace_string(list->title, title);
  native_void(&AMX_manager_table_s::set_list_title, list->widget, static_cast<const char *>(list->title));
}

void AMX__set_action_list_customizable(AMX__action_list_s *list, bool on) {
  if (list == nullptr || list->customizable == on)
    return;
  list->customizable = on;
  if (list->widget != nullptr)
    native_void(&AMX_manager_table_s::set_list_customizable, list->widget, on);
}

// Returns the visibility from before the call. Under a hold, a toolbar's request goes to the
// pending records, and list->visible takes what the native layer reports as shown, so the bar
// keeps its place. When the hold ends, apply_pending calls this again with the hold already off,
// and the recorded state is applied.
bool AMX__set_action_list_visibility(AMX__action_list_s *list, bool visible) {
  if (!has_widget(list))
    return false;
  const bool previous = list->visible;
  const bool held = AMX__is_layout_held() && is_toolbar(list);
  if (visible == previous) {
    // A request that undoes one held back replaces it, so a
    // hide and a show within one hold end with the bar shown.
    if (held && has_pending(list))
      record_pending_visibility(list, visible);
    return previous;
  }
  bool shown = visible;
  if (held) {
    // The bar stays as it is on screen until the hold ends.
    record_pending_visibility(list, visible);
    // A native layer that cannot answer counts as not shown.
    shown = native(&AMX_manager_table_s::ask_list_shown, false, list->widget);
  }
  list->visible = shown;
  show_natively(list);
  if (customize_watches(list))
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_VISIBILITY);
  return previous;
}

bool AMX__show_action_list(AMX__action_list_s *list, bool visible) {
  return AMX__set_action_list_visibility(list, visible);
}

bool AMX__ask_action_list_visibility(AMX__action_list_s *list) { return has_widget(list) && list->visible; }

// A list without a widget reports true. Making a list unavailable stores its visibility, except
// while application UI is in progress. Making it available again brings the stored value back when
// there is one.
bool AMX__set_action_list_available(AMX__action_list_s *list, bool available) {
  if (!has_widget(list))
    return true;
  const bool previous = list->available;
  if (available == previous)
    return previous;
  list->available = available;
  if (available) {
    bool stored = false;
    // When nothing was stored, the list keeps its current visible flag.
    if (stored_visibility(list, &stored))
      list->visible = stored;
  } else if (!application_ui_in_progress()) {
    store_visibility(list, list->visible);
  }
  show_natively(list);
  return previous;
}

// Writes the visibility the list actually ended with back into info->visible, so the caller's
// struct changes.
void AMX__set_bar_info(AMX__action_list_s *list, AMX__bar_info_s *info) {
  if (!has_widget(list) || info == nullptr)
    return;
  const bool previous = list->visible;
  AMX__bar_info_s request = *info;
  if (AMX__is_layout_held() && is_toolbar(list)) {
    AMX__bar_info_s current;
    native_void(&AMX_manager_table_s::ask_bar_info, list->widget, &current);
    // The full request is recorded first, so the pending copy keeps the wanted visibility and
    // position while the request applied now is changed. For example, a docked bar asked to float:
    // pending holds the float request, and now the bar is made hidden.
    record_pending_bar_info(list, request);
    request.visible = current.visible;
    // A bar already floating keeps its current float spot and width until the hold ends.
    if (request.position == AMX_DOCK_FLOAT) {
      if (current.position == AMX_DOCK_FLOAT) {
        request.float_x = current.float_x;
        request.float_y = current.float_y;
        request.width = current.width;
      } else {
        // A bar that starts floating appears when the hold ends.
        request.visible = false;
      }
    }
  }
  list->visible = request.visible;
  list->text_below_icons = request.text_below_icons;
  AMX__bar_info_s shown = request;
  // The native layer gets only the combined state; list->visible keeps the request's own
  // visibility.
  shown.visible = list->available && list->visible;
  native_void(&AMX_manager_table_s::set_bar_info, list->widget, static_cast<const AMX__bar_info_s *>(&shown));
  info->visible = list->visible;
  if (list->visible != previous && customize_watches(list))
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_VISIBILITY);
}

void AMX__ask_bar_info(AMX__action_list_s *list, AMX__bar_info_s *info) {
  if (!has_widget(list) || info == nullptr)
    return;
  native_void(&AMX_manager_table_s::ask_bar_info, list->widget, info);
  // Text below icons comes from the list's field, not from the native answer.
  info->text_below_icons = list->text_below_icons;
}

bool AMX__set_text_below_icons(AMX__action_list_s *list, bool on) {
  if (!has_widget(list))
    return false;
  const bool previous = list->text_below_icons;
  if (previous != on) {
    list->text_below_icons = on;
    native_void(&AMX_manager_table_s::set_text_below_icons, list->widget, on);
  }
  return previous;
}

bool AMX__ask_text_below_icons(AMX__action_list_s *list) { return has_widget(list) && list->text_below_icons; }

void *AMX__set_action_list_data(AMX__action_list_s *list, void *data) {
  if (list == nullptr)
    return nullptr;
  void *previous = list->client_data;
  list->client_data = data;
  return previous;
}

void *AMX__ask_action_list_data(AMX__action_list_s *list) { return list != nullptr ? list->client_data : nullptr; }

bool AMX__set_action_list_reset_callback(AMX__action_list_s *list, AMX_list_reset_cb_t callback, void *data) {
  if (list == nullptr)
    return false;
  // Expects the list to have no reset callback yet.
  ERROR_check(list->reset_cb == nullptr, "action_list->reset_cb == NULL");
  list->reset_cb = callback;
  list->reset_data = data;
  return true;
}

AMX__action_s *AMX__popup_action_list(AMX__action_list_s *list, void *parent, int x, int y, int a, int b,
                                      int c, int d) {
  if (!has_widget(list))
    return nullptr;
  // The native popup returns the chosen widget, or null by default. It is mapped back to an action
  // through the widget index, and is null when no action has that widget.
  void *chosen = native(&AMX_manager_table_s::popup_list, static_cast<void *>(nullptr), list->widget, parent, x,
                        y, a, b, c, d);
  return AMX__find_action_by_widget(chosen);
}

AMX__action_list_s *AMX__destroy_action_list(AMX__action_list_s *list) {
  if (list == nullptr)
    return nullptr;
  // A popup list is opened by the action of the same name. That action's cascade link is cleared
  // on both sides, so it no longer names the list.
  if (list->type == AMX_LIST_POPUPMENU || list->type == AMX_LIST_POPUPBAR) {
    AMX__action_s *opener = AMX__find_action_by_name(list->name);
    if (opener != nullptr && opener->cascade_list != nullptr && opener->widget != nullptr) {
      opener->cascade_list = nullptr;
      native_void(&AMX_manager_table_s::set_cascade_list, opener->widget, static_cast<void *>(nullptr));
    }
  }
  // The menubar is never destroyed. It is returned unchanged, while every other path returns null.
  if (list == state().menubar)
    return list;
  if (is_toolbar(list)) {
    // Code-made toolbars are recorded before they go, unless application UI is in progress. Their
    // pending hold records are dropped so that apply_pending never reaches a freed list.
    if (list->origin == AMX_ORIGIN_CODE && !application_ui_in_progress())
      record_code_toolbar(list);
    drop_pending(list);
  }
  // Unregistered before being freed, so lookups by name or widget no longer find it.
  AMX__unregister_action_list(list);
  // Items go with their list; their native widgets go with the list's.
  for (AMX__action_item_s *item : list->items)
    item->widget = nullptr;
  if (list->widget != nullptr) {
    native_void(&AMX_manager_table_s::destroy_list, list->widget);
    list->widget = nullptr;
  }
  AMX__free_action_list(list);
  return nullptr;
}

void AMX__reset_action_list(AMX__action_list_s *list, bool restore, bool recursive) {
  // Lists of custom origin are left as they are.
  if (list == nullptr || list->origin == AMX_ORIGIN_CUSTOM)
    return;
  // Cascades may open each other; a list already being reset is not
  // entered again.
  static std::vector<AMX__action_list_s *> resetting;
  if (std::find(resetting.begin(), resetting.end(), list) != resetting.end())
    return;
  resetting.push_back(list);
  // Pops this list off the stack on every return after the push.
  struct pop_s {
    ~pop_s() { resetting.pop_back(); }
  } pop;
  // The hold lasts for the whole reset, so all bar changes are applied together. At the end the
  // hold is set to the value this call returned.
  const bool was_held = AMX__hold_layout(true);
  // Goes from the back, so a removal shifts only items already visited.
  for (std::size_t i = list->items.size(); i-- > 0;)
    if (list->items[i]->origin == AMX_ORIGIN_CUSTOM)
      AMX__remove_action_item(list->items[i]);
  if (recursive) {
    for (std::size_t i = 0; i < list->items.size(); ++i) {
      AMX__action_s *action = list->items[i]->action;
      // Only cascade and substitute-dropdown actions are followed, and a cascade back to this list
      // is skipped. The static stack stops longer cycles.
      if (action != nullptr && action->cascade_list != nullptr && action->cascade_list != list &&
          (action->type == AMX_ACTION_CASCADE || action->type == AMX_ACTION_SUBSTDROPDOWN))
        AMX__reset_action_list(action->cascade_list, restore, recursive);
    }
  }
  if (list->reset_cb != nullptr) {
    // The reset callback is told that style, title and image are the kinds of change to restore.
    const std::uint32_t marks = AMX_ITEM_CHANGED_STYLE | AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_IMAGE;
    std::uint32_t remaining = marks;
    list->reset_cb(list, nullptr, restore ? 1 : 0, nullptr, marks, &remaining, list->reset_data);
  }
  // Contents are reapplied after the custom items have gone and the cascades have been reset.
  apply_contents_for_reset(list);
  AMX__hold_layout(was_held);
}
