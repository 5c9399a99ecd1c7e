// Stands in for the native bars of toolbar definitions until they are
// built: a toolbar gets an empty command-model bar named after its file,
// shown unless it was created not shown; items get no command-model items,
// and an item's visibility is its HIDE flag.
#include <string>

#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/amx.h>
#include <kvui/tbr.h>

namespace {
// Each toolbar dock maps to the matching command-model dock; any other value floats the bar.
int dock_position(int dock) {
  switch (dock) {
  case TBR__DOCK_TOP:
    return AMX_DOCK_TOP;
  case TBR__DOCK_BOTTOM:
    return AMX_DOCK_BOTTOM;
  case TBR__DOCK_LEFT:
    return AMX_DOCK_LEFT;
  case TBR__DOCK_RIGHT:
    return AMX_DOCK_RIGHT;
  default:
    return AMX_DOCK_FLOAT;
  }
}
} // namespace

// Palette and list toolbars, and any toolbar that already has a bar, are left alone. A dropdown
// toolbar gets nothing and is not marked as made. A panel gets a panel bar docked as asked. Any
// other toolbar gets a bar named after its file part, shown unless it was created not shown or is
// unavailable.
void TBR__build_toolbar(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr || toolbar->action_list != nullptr ||
      (toolbar->type & (TBR__B_TOOL_TYPE_PALETTE | TBR__B_TOOL_TYPE_LIST)) != 0)
    return;
  if ((toolbar->type & TBR__B_TOOL_TYPE_PANEL) != 0) {
    toolbar->action_list = AMX__create_panel_toolbar(toolbar->title, toolbar->parent_window, toolbar->dock);
  } else if ((toolbar->type & TBR__B_TOOL_TYPE_DROPDOWN) != 0) {
    return;
  } else {
    const std::string name(kvui::toolbars::file_part(toolbar->file_name != nullptr ? toolbar->file_name : ""));
    toolbar->action_list = AMX__create_toolbar(name.c_str());
    // The toolbar is attached as the list's data.
    AMX__set_action_list_data(toolbar->action_list, toolbar);
    AMX__bar_info_s info;
    // The current bar info is read first, so only position and visibility change.
    AMX__ask_bar_info(toolbar->action_list, &info);
    info.position = dock_position(toolbar->dock);
    info.visible = (toolbar->flags & (TBR__FLAG_CREATED_NOT_SHOWN | TBR__FLAG_UNAVAILABLE)) == 0;
    AMX__set_bar_info(toolbar->action_list, &info);
    AMX__set_action_list_visibility(toolbar->action_list, info.visible);
  }
  toolbar->flags |= TBR__FLAG_BAR_MADE;
}

void TBR__add_toolbar_item(TBR__toolbar_s *, TBR__item_s *, int) {}
void TBR__add_toolbar_items(TBR__toolbar_s *) {}

// Clearing the pointer lets TBR__build_toolbar make the bar again.
void TBR__destroy_toolbar_bar(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr || toolbar->action_list == nullptr)
    return;
  AMX__destroy_action_list(toolbar->action_list);
  toolbar->action_list = nullptr;
}

// An unavailable toolbar is never shown or hidden.
void TBR__set_toolbar_vis(TBR__toolbar_s *toolbar, bool visible) {
  if (toolbar->action_list != nullptr && (toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0)
    AMX__set_action_list_visibility(toolbar->action_list, visible);
}

// Returns the visibility before the change, or false when no change was made.
bool TBR__set_toolbar_vis_hint(TBR__toolbar_s *toolbar, bool visible) {
  if (toolbar->action_list == nullptr || (toolbar->flags & TBR__FLAG_UNAVAILABLE) != 0)
    return false;
  const bool previous = AMX__ask_action_list_visibility(toolbar->action_list);
  AMX__set_action_list_visibility(toolbar->action_list, visible);
  return previous;
}

bool TBR__ask_toolbar_vis(TBR__toolbar_s *toolbar) {
  return (toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0 && toolbar->action_list != nullptr &&
         AMX__ask_action_list_visibility(toolbar->action_list);
}

void TBR__set_item_vis(TBR__toolbar_s *, TBR__item_s *, bool) {}
// Visibility comes from the item's HIDE flag alone.
bool TBR__is_item_visible(TBR__toolbar_s *, TBR__item_s *item) { return !kvui::toolbars::item_hidden(item); }
void TBR__remove_toolbar_item_widget(TBR__toolbar_s *, TBR__item_s *item) { item->widget = nullptr; }
