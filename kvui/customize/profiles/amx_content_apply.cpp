// Applying contents to the live session, answering resets from them and
// taking them off again. A content names its actions and bars; applying it
// finds (or makes) the live records and remembers them.
#include <kvui/amx_accel.h>
#include <kvui/amx_content.h>
#include <kvui/desc.h>
#include <kvui/mb.h>

#include <algorithm>

#include "basesvc/errors/error.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

using namespace kvui::amx;

namespace {

// The item marks that a reset from a content can handle. AMX__content_list_reset clears only these
// from an item it sets back to its action's values. In a full apply they change nothing, because
// every check there is passed by `full`.
constexpr std::uint32_t RESET_MARKS = AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_IMAGE | AMX_ITEM_CHANGED_STYLE;
constexpr int PLACEHOLDER_BUTTON = 'b';
constexpr int PLACEHOLDER_TOGGLE = 'c';
constexpr int PLACEHOLDER_CASCADE = 'a';
// The image that an option drop-down placeholder shows while its real action is missing.
constexpr const char *BROKEN_IMAGE = "broken_image";

// A null list counts as not custom, so callers can pass an item's parent without checking it.
bool custom_list(const AMX__action_list_s *list) { return list != nullptr && list->origin == AMX_ORIGIN_CUSTOM; }

// Items whose action is of one of these types keep their style: no apply or reset in this file
// sets it.
bool keeps_own_style(int type) {
  return type == AMX_ACTION_EDIT || type == AMX_ACTION_COMBOBOX || type == AMX_ACTION_SUBSTDROPDOWN ||
         type == AMX_ACTION_OPTIONDROPDOWN;
}

// Only actions of these types receive the content's accelerators. In a drop-down opened by a list,
// the first item whose action is of one of these types becomes the current one.
bool takes_keys(int type) {
  return type == AMX_ACTION_BUTTON || type == AMX_ACTION_TOGGLE || type == AMX_ACTION_USRCMD;
}

// Whether a value the content applies marks the live record as changed:
// what an edit content of a profile applies is the user's; what a create
// content makes is the user's when the content is.
bool marks_changes(const AMX__content_s *content) {
  // For example, an edit content read from a profile marks what it applies, while one from the
  // repository does not. A create content marks only when its origin is custom.
  return content->mode == AMX_CONTENT_EDIT ? !content->is_repository : content->origin == AMX_ORIGIN_CUSTOM;
}

// Passing false clears the bit, so applying a value that is not the user's also removes an earlier
// user mark.
void set_mark(std::uint32_t &marks, std::uint32_t mark, bool on) {
  if (on)
    marks |= mark;
  else
    marks &= ~mark;
}

// ---- One action info ----

AMX__action_s *live_action_for(AMX__content_s *content, AMX__action_info_s *info) {
  // A create content only makes or takes over cascades, drop-downs and user commands. For every
  // other type it answers null. An edit content only finds actions and never makes them.
  const bool create = content->mode == AMX_CONTENT_CREATE;
  const char *name = info->name.c_str();
  AMX__action_s *action = AMX__find_action(name, info->type);
  switch (info->type) {
  case AMX_ACTION_CASCADE:
  case AMX_ACTION_SUBSTDROPDOWN:
    // An edit content uses whatever action exists, which may be none.
    if (!create)
      return action;
    if (action != nullptr) {
      // An existing opener is made available again, so a content that was unloaded and applied
      // anew shows it.
      AMX__set_action_available(action, true, false);
      // A non-custom opener that already opens a list belongs to someone else, so the content
      // leaves it alone.
      if (action->origin != AMX_ORIGIN_CUSTOM && action->cascade_list != nullptr)
        return nullptr;
      return action;
    }
    return info->type == AMX_ACTION_CASCADE ? AMX__create_cascade_action(name)
                                            : AMX__create_substdropdown_action(name);
  case AMX_ACTION_USRCMD:
    if (!create)
      return action;
    if (action == nullptr)
      return AMX__create_usrcmd_action(name);
    // An existing user command is taken over only when it is custom.
    return action->origin == AMX_ORIGIN_CUSTOM ? action : nullptr;
  default:
    return create ? nullptr : action;
  }
}

// Titles for actions that a create content makes without a title of its own. Other types get null.
const char *default_title(int type) {
  switch (type) {
  case AMX_ACTION_CASCADE:
    return "My Menu";
  case AMX_ACTION_SUBSTDROPDOWN:
    return "My DropDown";
  case AMX_ACTION_USRCMD:
    return "User Command";
  default:
    return nullptr;
  }
}

void apply_values(AMX__content_s *content, AMX__action_info_s *info, AMX__action_s *action) {
  const bool create = content->mode == AMX_CONTENT_CREATE;
  const bool mark = marks_changes(content);
  const int type = info->type;
  // Only the three types a create content can make carry values here. Other infos apply nothing
  // beyond their accelerators, which apply_action_info adds.
  if (type != AMX_ACTION_CASCADE && type != AMX_ACTION_SUBSTDROPDOWN && type != AMX_ACTION_USRCMD)
    return;
  if ((info->marks & AMX_ACTION_CHANGED_TITLE) && info->title) {
    AMX__set_action_title(action, info->title->c_str());
    set_mark(action->changed, AMX_ACTION_CHANGED_TITLE, mark);
  } else if (create && action->title == nullptr) {
    AMX__set_action_title(action, DESC_translate_string(default_title(type)));
  }
  // A substitute drop-down never takes an image from its info.
  if (type != AMX_ACTION_SUBSTDROPDOWN && (info->marks & AMX_ACTION_CHANGED_IMAGE) && info->image) {
    AMX__set_action_image(action, info->image->c_str());
    set_mark(action->changed, AMX_ACTION_CHANGED_IMAGE, mark);
  }
  // Created openers start insensitive; attach_to_opener makes them sensitive once a list is
  // attached to them.
  if (create && type != AMX_ACTION_USRCMD)
    AMX__set_action_sensitivity(action, false);
  // Parameters are applied only when the info marks them and the live action has a parameter
  // record to receive them.
  if (!(info->marks & AMX_ACTION_CHANGED_PARAMS) || action->params == nullptr)
    return;
  std::uint32_t *live_marks = nullptr;
  if (type == AMX_ACTION_SUBSTDROPDOWN && info->dropdown) {
    auto *params = static_cast<AMX__dropdown_params_s *>(action->params);
    live_marks = &params->changed;
    if (info->dropdown->marks & AMX_DROPDOWN_CHANGED_SHOW_AS_MENU) {
      AMX__set_dropdown_show_as_menu(action, info->dropdown->show_as_menu);
      set_mark(params->changed, AMX_DROPDOWN_CHANGED_SHOW_AS_MENU, mark);
    }
    if (info->dropdown->marks & AMX_DROPDOWN_CHANGED_COLUMNS) {
      AMX__set_dropdown_columns(action, info->dropdown->columns);
      set_mark(params->changed, AMX_DROPDOWN_CHANGED_COLUMNS, mark);
    }
  } else if (type == AMX_ACTION_USRCMD && info->usrcmd) {
    auto *params = static_cast<AMX__usrcmd_params_s *>(action->params);
    live_marks = &params->changed;
    if (info->usrcmd->marks & AMX_USRCMD_CHANGED_COMMAND && info->usrcmd->command) {
      AMX__set_usrcmd_command(action, info->usrcmd->command->c_str());
      set_mark(params->changed, AMX_USRCMD_CHANGED_COMMAND, mark);
    }
    if (info->usrcmd->marks & AMX_USRCMD_CHANGED_KIND) {
      AMX__set_usrcmd_kind(action, info->usrcmd->kind);
      set_mark(params->changed, AMX_USRCMD_CHANGED_KIND, mark);
    }
  }
  // The action's PARAMS mark follows its parameter marks. It is set only when some parameter mark
  // remains and this content marks changes, so a content that does not mark clears both.
  if (live_marks != nullptr)
    set_mark(action->changed, AMX_ACTION_CHANGED_PARAMS, *live_marks != 0 && mark);
}

void apply_action_info(AMX__content_s *content, AMX__action_info_s *info) {
  // An info of a create content that already holds a live action is skipped, so applying the same
  // content twice makes nothing new.
  if (content->mode == AMX_CONTENT_CREATE && AMX__ask_info_action(info) != nullptr)
    return;
  AMX__action_s *action = live_action_for(content, info);
  if (action == nullptr)
    return;
  apply_values(content, info, action);
  // Accelerators and the content's origin are given only to actions that have a widget. The info
  // records the action in either case.
  if (action->widget != nullptr) {
    if (takes_keys(action->type))
      for (const AMX__accel_s &accel : info->accelerators)
        AMX__add_accelerator_with_origin(action, accel.text.c_str(), content->origin, accel.scope);
    if (content->mode == AMX_CONTENT_CREATE)
      action->origin = content->origin;
  }
  info->action = action;
}

// ---- Items ----

AMX__action_s *placeholder(const AMX__item_info_s *info) {
  const char *name = info->name.c_str();
  AMX__action_s *action = nullptr;
  switch (info->type) {
  case AMX_ACTION_BUTTON:
    return MB_ask_action_by_name(name, PLACEHOLDER_BUTTON);
  case AMX_ACTION_TOGGLE:
    return MB_ask_action_by_name(name, PLACEHOLDER_TOGGLE);
  case AMX_ACTION_CASCADE:
    action = MB_ask_action_by_name(name, PLACEHOLDER_CASCADE);
    AMX__set_action_sensitivity(action, false);
    return action;
  case AMX_ACTION_COMBOBOX:
    action = AMX__create_combobox_action(name);
    AMX__set_action_sensitivity(action, false);
    return action;
  case AMX_ACTION_SUBSTDROPDOWN:
    action = AMX__create_substdropdown_action(name);
    AMX__set_action_available(action, false, false);
    AMX__set_action_sensitivity(action, false);
    return action;
  case AMX_ACTION_OPTIONDROPDOWN:
    action = AMX__create_optiondropdown_action(name);
    AMX__set_action_image(action, BROKEN_IMAGE);
    AMX__set_action_sensitivity(action, false);
    return action;
  default:
    return nullptr;
  }
}

// Adds a new item for the info to the list. The answer is null when no item could be made.
AMX__action_item_s *create_item(AMX__content_s *content, AMX__action_list_s *list, const AMX__item_info_s *info) {
  AMX__action_item_s *item = nullptr;
  if (info->separator) {
    item = AMX__add_separator_item(list, -1);
  } else {
    AMX__action_s *action = AMX__find_action(info->name.c_str(), info->type);
    if (action == nullptr) {
      // Lists whose origin is code get no placeholders, so an item whose action is missing is
      // simply not added there.
      if (list->origin == AMX_ORIGIN_CODE)
        return nullptr;
      action = placeholder(info);
    }
    if (action == nullptr)
      return nullptr;
    item = AMX__add_action_item(info->name.c_str(), list, action, -1);
  }
  if (item == nullptr)
    return nullptr;
  // Items keep the content's origin only for edit contents. Items that a create content makes
  // count as code, so AMX__unload_content skips them and the list they stand on is destroyed
  // instead.
  item->origin = content->mode == AMX_CONTENT_EDIT ? content->origin : AMX_ORIGIN_CODE;
  // On a custom list, or for a custom item, the new item counts as moved and shown by the user
  // from the start.
  if (item->origin == AMX_ORIGIN_CUSTOM || custom_list(list))
    item->changed = AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY;
  return item;
}

// One item info onto a live item: in full when the bar is applied, else
// only the marks to reset.
void apply_item_info(AMX__content_s *content, AMX__action_item_s *item, const AMX__item_info_s *info,
                     int *requested, bool full, std::uint32_t marks) {
  // Changes are marked as the user's only when the list is custom, whatever the content is.
  const bool custom = custom_list(item->parent);
  if (full) {
    // An index of -1 asks for no place. A requested index is handed back to apply_bar_items, which
    // passes it to order_items, and the item is not moved here.
    if ((info->marks & AMX_ITEM_CHANGED_INDEX) && info->index != -1) {
      if (requested != nullptr)
        *requested = info->index;
      if (content->mode == AMX_CONTENT_EDIT && custom)
        item->changed |= AMX_ITEM_CHANGED_INDEX;
    }
    if (info->marks & AMX_ITEM_CHANGED_VISIBILITY) {
      AMX__set_item_visibility(item, info->visible);
      set_mark(item->changed, AMX_ITEM_CHANGED_VISIBILITY, custom);
    }
  }
  // A separator has no title, image or style, so any marks for them are dropped.
  if (item->separator) {
    item->changed &= ~(AMX_ITEM_CHANGED_STYLE | AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_IMAGE);
    return;
  }
  const int type = info->type;
  if (full || (marks & AMX_ITEM_CHANGED_TITLE)) {
    // In a reset on a custom list, the content's own title is not applied again. The item falls
    // back to its action's title, except for drop-downs, option drop-downs and user commands,
    // which are left as they are.
    if ((full || !custom) && (info->marks & AMX_ITEM_CHANGED_TITLE) && info->title) {
      AMX__set_item_title(item, info->title->c_str());
      set_mark(item->changed, AMX_ITEM_CHANGED_TITLE, custom);
    } else if (type != AMX_ACTION_SUBSTDROPDOWN && type != AMX_ACTION_OPTIONDROPDOWN && type != AMX_ACTION_USRCMD) {
      // Without an own title the item shows its action's, and follows it.
      AMX__set_item_title(item, nullptr);
      item->changed &= ~AMX_ITEM_CHANGED_TITLE;
    }
  }
  // Same rule as for titles, except that user command items do lose their own image.
  if (full || (marks & AMX_ITEM_CHANGED_IMAGE)) {
    if ((full || !custom) && (info->marks & AMX_ITEM_CHANGED_IMAGE) && info->image) {
      AMX__set_item_image(item, info->image->c_str());
      set_mark(item->changed, AMX_ITEM_CHANGED_IMAGE, custom);
    } else if (type != AMX_ACTION_SUBSTDROPDOWN && type != AMX_ACTION_OPTIONDROPDOWN) {
      AMX__set_item_image(item, nullptr);
      item->changed &= ~AMX_ITEM_CHANGED_IMAGE;
    }
  }
  // With no action, or with an action that keeps its own style, the style is never touched.
  if (item->action == nullptr || keeps_own_style(item->action->type))
    return;
  if (!full && !(marks & AMX_ITEM_CHANGED_STYLE))
    return;
  // A reset on a custom list always goes back to the default style instead of the content's style.
  if (!full && custom) {
    AMX__set_item_style(item, AMX_ITEM_STYLE_DEFAULT);
    item->changed &= ~AMX_ITEM_CHANGED_STYLE;
  } else if (info->marks & AMX_ITEM_CHANGED_STYLE) {
    AMX__set_item_style(item, info->style);
    set_mark(item->changed, AMX_ITEM_CHANGED_STYLE, custom);
  } else {
    AMX__set_item_style(item, AMX_ITEM_STYLE_DEFAULT);
    item->changed &= ~AMX_ITEM_CHANGED_STYLE;
  }
}

// A live item with the index its info asked for.
struct placed_s {
  AMX__action_item_s *item;
  int index; // -1: none requested
};

// Items that ask for an index go there, lowest first; without any such
// request the bar's items take the order of its infos.
void order_items(AMX__action_list_s *list, std::vector<placed_s> &placed) {
  // When no info asks for an index, the items are moved to positions 0, 1, 2 and so on, in the
  // order of their infos.
  const bool any_index =
      std::any_of(placed.begin(), placed.end(), [](const placed_s &p) { return p.index != -1; });
  if (!any_index) {
    int position = 0;
    for (const placed_s &p : placed)
      AMX__move_action_item(p.item, position++);
    return;
  }
  // Every item that asks for a place is first moved out of the way, so that the moves below start
  // from the same list each time.
  if (placed.size() > 1) {
    for (const placed_s &p : placed)
      if (p.index != -1)
        AMX__move_action_item(p.item, -1);
    // Items with a requested index go first, lowest first, and the others keep their order after
    // them. For example, A(2), B(-1), C(0) sort as C(0), A(2), B(-1). C then moves to 0 and A to
    // 2, while B is not moved.
    std::stable_sort(placed.begin(), placed.end(), [](const placed_s &a, const placed_s &b) {
      if (a.index == -1 || b.index == -1)
        return b.index == -1 && a.index != -1;
      return a.index < b.index;
    });
  }
  for (const placed_s &p : placed) {
    if (p.index == -1)
      continue;
    AMX__move_action_item(p.item, p.index);
    // The INDEX mark survives only on items of code origin that stand on a custom list.
    if (!(custom_list(list) && p.item->origin == AMX_ORIGIN_CODE))
      p.item->changed &= ~AMX_ITEM_CHANGED_INDEX;
  }
}

// The live item an info stands for on the list, found or made; null when
// the info is passed over.
AMX__action_item_s *item_for(AMX__content_s *content, AMX__action_list_s *list, AMX__item_info_s *info) {
  AMX__action_item_s *item = nullptr;
  if (info->separator) {
    // A separator is never found by name: the one this info made is used
    // again while it stands on the list, so that applying twice adds none.
    item = AMX__ask_info_item(info);
    if (item != nullptr && item->parent != list)
      item = nullptr;
  } else if (AMX__action_s *action = AMX__find_action(info->name.c_str(), info->type)) {
    // Only an item of the action that already stands on this list counts.
    item = AMX__find_item_of_action(list, action, false);
  }
  if (item != nullptr) {
    // An edit content takes over the item it found. A found separator is always the one this info
    // made.
    if (content->mode == AMX_CONTENT_EDIT || info->separator) {
      info->item = item;
      return item;
    }
    // A create content never takes over an item it did not make. A repository content keeps its
    // recorded item, which may be null. Any other create content forgets it and passes over the
    // info.
    if (content->is_repository)
      return AMX__ask_info_item(info);
    info->item = nullptr;
    return nullptr;
  }
  info->item = create_item(content, list, info);
  return info->item;
}

// Answers false when the bar has no live list or no items, or when the menubar is locked against
// this content. Otherwise it answers true, even if no item was placed.
bool apply_bar_items(AMX__content_s *content, AMX__bar_content_s *bar, bool use_recorded) {
  AMX__action_list_s *list = AMX__ask_bar_list(bar);
  if (list == nullptr || bar->items.empty())
    return false;
  // Where the site forbids customizing the menubar, the user's files (a
  // profile, a role) change nothing of it: it stays as the system made it.
  if (list->type == AMX_LIST_MENUBAR && content->origin == AMX_ORIGIN_CUSTOM &&
      !AMX__is_menubar_customization_allowed())
    return false;
  std::vector<placed_s> placed;
  for (auto &entry : bar->items) {
    AMX__item_info_s *info = entry.get();
    // With use_recorded set, only the items this content recorded earlier are used, and nothing is
    // searched or made. The reset callback relies on this.
    AMX__action_item_s *item = use_recorded ? AMX__ask_info_item(info) : item_for(content, list, info);
    // A recorded item that has moved to another list is passed over.
    if (item == nullptr || item->parent != list)
      continue;
    int requested = -1;
    apply_item_info(content, item, info, &requested, true, RESET_MARKS);
    placed.push_back(placed_s{item, requested});
  }
  if (!placed.empty())
    order_items(list, placed);
  return true;
}

// A pop-up menu or bar of a create content opens from the cascade or
// drop-down of its name.
void attach_to_opener(AMX__action_list_s *list) {
  // The opener is found by the list's name, with any type.
  AMX__action_s *opener = AMX__find_action(list->name, -1);
  if (opener == nullptr || (opener->type != AMX_ACTION_CASCADE && opener->type != AMX_ACTION_SUBSTDROPDOWN))
    return;
  AMX__set_cascade_list(opener, list);
  AMX__set_action_sensitivity(opener, true);
  // A list with a null or empty title borrows the title of its opener.
  if ((list->title == nullptr || *list->title == '\0') && opener->title != nullptr)
    AMX__set_action_list_title(list, opener->title);
  if (opener->type != AMX_ACTION_SUBSTDROPDOWN)
    return;
  for (AMX__action_item_s *item : list->items)
    if (item->action != nullptr && takes_keys(item->action->type)) {
      AMX__set_dropdown_current_action(opener, item->action, item);
      return;
    }
}

constexpr int NEW_TOOLBAR_X = 300;
constexpr int NEW_TOOLBAR_Y = 200;
constexpr int NEW_TOOLBAR_WIDTH = 200;

// Does nothing when the recorded list is still live or any list already has the bar's name, so
// applying twice makes no second bar.
void create_bar_list(AMX__content_s *content, AMX__bar_content_s *bar) {
  if ((bar->list != nullptr && is_live_list(bar->list, bar->name)) ||
      AMX__find_action_list_by_name(bar->name.c_str()) != nullptr)
    return;
  const char *name = bar->name.c_str();
  AMX__action_list_s *list = nullptr;
  // A new toolbar floats at a fixed place and width. Bar types other than toolbar, pop-up menu and
  // pop-up bar make no list.
  if (bar->type == AMX_LIST_TOOLBAR) {
    list = AMX__create_toolbar(name);
    AMX__bar_info_s info;
    info.position = AMX_DOCK_FLOAT;
    info.float_x = NEW_TOOLBAR_X;
    info.float_y = NEW_TOOLBAR_Y;
    info.width = NEW_TOOLBAR_WIDTH;
    AMX__set_bar_info(list, &info);
  } else if (bar->type == AMX_LIST_POPUPMENU) {
    list = AMX__create_popup_menu(name);
  } else if (bar->type == AMX_LIST_POPUPBAR) {
    list = AMX__create_popup_bar(name);
  }
  if (list == nullptr)
    return;
  list->origin = content->origin;
  // The content becomes the callback's data, so resets of this list reach AMX__content_list_reset
  // with this content.
  AMX__set_action_list_reset_callback(list, AMX__content_list_reset, content);
  if (bar->title)
    AMX__set_action_list_title(list, bar->title->c_str());
  // bar->list is set before the items are applied, so AMX__ask_bar_list inside apply_bar_items
  // finds the new list.
  bar->list = list;
  apply_bar_items(content, bar, false);
  // Attaching comes after the items exist, so that a drop-down can choose its current item among
  // them.
  if (bar->type == AMX_LIST_POPUPMENU || bar->type == AMX_LIST_POPUPBAR)
    attach_to_opener(list);
}

// The info whose last applied item is this item, found by a walk over the bar's infos. The answer
// is null when no info recorded it.
AMX__item_info_s *info_recording(AMX__bar_content_s *bar, const AMX__action_item_s *item) {
  for (auto &info : bar->items)
    if (info->item == item)
      return info.get();
  return nullptr;
}

} // namespace

namespace kvui::amx {
// Answers the live action that the info records afterwards, or null when none was found or made.
AMX__action_s *make_info_live(AMX__content_s *content, AMX__action_info_s *info) {
  apply_action_info(content, info);
  return AMX__ask_info_action(info);
}
AMX__action_list_s *make_bar_live(AMX__content_s *content, AMX__bar_content_s *bar) {
  create_bar_list(content, bar);
  return AMX__ask_bar_list(bar);
}
void apply_bar(AMX__content_s *content, AMX__bar_content_s *bar) { apply_bar_items(content, bar, false); }
void attach_list_to_opener(AMX__action_list_s *list) { attach_to_opener(list); }
} // namespace kvui::amx

void AMX__apply_content(AMX__content_s *content) {
  // The second null test keeps the function from going on with a null content whatever ERROR_check
  // answers.
  if (!ERROR_check(content != nullptr, "content") || content == nullptr)
    return;
  if (content->mode == AMX_CONTENT_CREATE) {
    // Infos are walked from the back because infos whose action could not be made are removed on
    // the way. Actions come before bars, so the items made for the bars find their actions.
    for (std::size_t i = content->actions.size(); i-- > 0;) {
      AMX__action_info_s *info = content->actions[i].get();
      apply_action_info(content, info);
      if (AMX__ask_info_action(info) == nullptr)
        AMX__remove_action_info(content, info);
    }
    for (std::size_t i = 0; i < content->bars.size(); ++i)
      create_bar_list(content, content->bars[i].get());
    return;
  }
  for (std::size_t i = 0; i < content->actions.size(); ++i)
    apply_action_info(content, content->actions[i].get());
  for (std::size_t i = 0; i < content->bars.size(); ++i) {
    AMX__bar_content_s *bar = content->bars[i].get();
    AMX__action_list_s *list = AMX__ask_bar_list(bar);
    // An edit content changes only bars whose live list has a widget, and makes no list.
    if (list != nullptr && list->widget != nullptr)
      apply_bar_items(content, bar, false);
  }
}

bool AMX__apply_bar_content_to_list(AMX__content_s *content, AMX__action_list_s *list, bool use_recorded) {
  if (!ERROR_check(list != nullptr && content != nullptr, "action_list && content") || content == nullptr ||
      list == nullptr)
    return false;
  // The bar is chosen by the list's name and type. Then the bar is bound to this very list, so
  // later resets and unloads find it.
  AMX__bar_content_s *bar = AMX__find_bar_content(content, list->name, list->type);
  if (bar == nullptr || list->widget == nullptr)
    return false;
  bar->list = list;
  return apply_bar_items(content, bar, use_recorded);
}

void AMX__content_list_reset(AMX__action_list_s *list, AMX__action_item_s *item, int, void *,
                             std::uint32_t marks, std::uint32_t *remaining, void *data) {
  auto *content = static_cast<AMX__content_s *>(data);
  if (list == nullptr || content == nullptr)
    return;
  // A reset of a whole custom list is not answered from the content. A reset of one of its items
  // still is.
  if (custom_list(list) && item == nullptr)
    return;
  AMX__bar_content_s *bar = AMX__find_bar_content(content, list->name, list->type);
  // Only the list the bar last applied to is answered, and items the user made are not touched.
  if (bar == nullptr || bar->list != list || (item != nullptr && item->origin == AMX_ORIGIN_CUSTOM))
    return;
  if (item == nullptr) {
    // A whole-list reset applies the bar again through the items it recorded, without making new
    // ones.
    apply_bar_items(content, bar, true);
  } else if (AMX__item_info_s *info = info_recording(bar, item)) {
    apply_item_info(content, item, info, nullptr, false, marks);
  } else if (item->action != nullptr) {
    // An item the content never recorded goes back to its action's title, image and default style,
    // for whichever of these marks were asked.
    if (marks & AMX_ITEM_CHANGED_TITLE)
      AMX__set_item_title(item, nullptr);
    if (marks & AMX_ITEM_CHANGED_IMAGE)
      AMX__set_item_image(item, nullptr);
    if (marks & AMX_ITEM_CHANGED_STYLE)
      AMX__set_item_style(item, AMX_ITEM_STYLE_DEFAULT);
    item->changed &= ~(marks & RESET_MARKS);
  }
  // Reaching this point tells the caller that nothing is left to reset. The early returns above
  // leave `remaining` as it was.
  if (remaining != nullptr)
    *remaining = 0;
}

bool AMX__reset_item_from_content(AMX__content_s *content, AMX__action_item_s *item, std::uint32_t marks,
                                  std::uint32_t *remaining) {
  // `remaining` starts out as every asked mark, so each answer of false before the work below
  // reports nothing done.
  if (remaining != nullptr)
    *remaining = marks;
  if (!ERROR_check(content != nullptr && item != nullptr, "content && item") || content == nullptr ||
      item == nullptr || item->parent == nullptr)
    return false;
  AMX__action_list_s *list = item->parent;
  AMX__bar_content_s *bar = AMX__find_bar_content(content, list->name, list->type);
  AMX__item_info_s *info = bar != nullptr ? info_recording(bar, item) : nullptr;
  if (info == nullptr)
    return false;
  // A create content hands the reset on to the list's own reset callback and answers true.
  if (content->mode == AMX_CONTENT_CREATE) {
    if (list->reset_cb != nullptr)
      list->reset_cb(list, item, 0, &item, marks, remaining, list->reset_data);
    return true;
  }
  std::uint32_t done = 0;
  // Only marks that are both asked for and held by the info are applied. For example, marks
  // TITLE|STYLE against an info holding TITLE and a title string apply the title. `remaining` is
  // then left as STYLE, and the answer is false.
  const std::uint32_t held = marks & info->marks;
  if ((held & AMX_ITEM_CHANGED_INDEX) && info->index != -1) {
    AMX__move_action_item(item, info->index);
    done |= AMX_ITEM_CHANGED_INDEX;
  }
  if (held & AMX_ITEM_CHANGED_VISIBILITY) {
    AMX__set_item_visibility(item, info->visible);
    done |= AMX_ITEM_CHANGED_VISIBILITY;
  }
  if ((held & AMX_ITEM_CHANGED_TITLE) && info->title) {
    AMX__set_item_title(item, info->title->c_str());
    done |= AMX_ITEM_CHANGED_TITLE;
  }
  if ((held & AMX_ITEM_CHANGED_IMAGE) && info->image) {
    AMX__set_item_image(item, info->image->c_str());
    done |= AMX_ITEM_CHANGED_IMAGE;
  }
  // A style is set only on items whose action does not keep its own.
  if ((held & AMX_ITEM_CHANGED_STYLE) && item->action != nullptr && !keeps_own_style(item->action->type)) {
    AMX__set_item_style(item, info->style);
    done |= AMX_ITEM_CHANGED_STYLE;
  }
  item->changed &= ~done;
  if (remaining != nullptr)
    *remaining &= ~done;
  return false;
}

bool AMX__reset_action_from_content(AMX__content_s *content, AMX__action_s *action, std::uint32_t marks,
                                    std::uint32_t param_marks, std::uint32_t *remaining,
                                    std::uint32_t *remaining_params) {
  std::uint32_t left = marks;
  std::uint32_t left_params = param_marks;
  // Every return goes through finish, so the leftover marks are reported even when nothing was
  // found.
  const auto finish = [&](bool answer) {
    if (remaining != nullptr)
      *remaining = left;
    if (remaining_params != nullptr)
      *remaining_params = left_params;
    return answer;
  };
  if (content == nullptr || action == nullptr || action->name == nullptr)
    return finish(false);
  AMX__action_info_s *info = AMX__find_action_info(content, action->name, action->type);
  if (info == nullptr)
    return finish(false);
  if ((marks & AMX_ACTION_CHANGED_TITLE) && (info->marks & AMX_ACTION_CHANGED_TITLE) && info->title) {
    AMX__set_action_title(action, info->title->c_str());
    action->changed &= ~AMX_ACTION_CHANGED_TITLE;
    left &= ~AMX_ACTION_CHANGED_TITLE;
  }
  if ((marks & AMX_ACTION_CHANGED_IMAGE) && (info->marks & AMX_ACTION_CHANGED_IMAGE)) {
    // A held image mark is applied even without an image string, which sets the image to null.
    AMX__set_action_image(action, info->image ? info->image->c_str() : nullptr);
    action->changed &= ~AMX_ACTION_CHANGED_IMAGE;
    left &= ~AMX_ACTION_CHANGED_IMAGE;
  }
  if ((marks & AMX_ACTION_CHANGED_PARAMS) && (info->marks & AMX_ACTION_CHANGED_PARAMS) &&
      action->params != nullptr) {
    std::uint32_t *live = nullptr;
    std::uint32_t applied = 0;
    if (action->type == AMX_ACTION_SUBSTDROPDOWN && info->dropdown) {
      live = &static_cast<AMX__dropdown_params_s *>(action->params)->changed;
      const std::uint32_t held = param_marks & info->dropdown->marks;
      if (held & AMX_DROPDOWN_CHANGED_SHOW_AS_MENU)
        AMX__set_dropdown_show_as_menu(action, info->dropdown->show_as_menu);
      if (held & AMX_DROPDOWN_CHANGED_COLUMNS)
        AMX__set_dropdown_columns(action, info->dropdown->columns);
      applied = held;
    } else if (action->type == AMX_ACTION_USRCMD && info->usrcmd) {
      live = &static_cast<AMX__usrcmd_params_s *>(action->params)->changed;
      const std::uint32_t held = param_marks & info->usrcmd->marks;
      if (held & AMX_USRCMD_CHANGED_KIND)
        AMX__set_usrcmd_kind(action, info->usrcmd->kind);
      if (held & AMX_USRCMD_CHANGED_COMMAND)
        AMX__set_usrcmd_command(action, info->usrcmd->command ? info->usrcmd->command->c_str() : nullptr);
      applied = held;
    }
    if (live != nullptr) {
      *live &= ~applied;
      if (*live == 0)
        action->changed &= ~AMX_ACTION_CHANGED_PARAMS;
      left_params &= ~applied;
      if (left_params == 0)
        left &= ~AMX_ACTION_CHANGED_PARAMS;
    }
  }
  // Only a create content answers true, even if nothing was applied.
  return finish(content->mode == AMX_CONTENT_CREATE);
}

void AMX__remove_items_by_origin(AMX__action_list_s *list, bool internal, bool custom) {
  if (list == nullptr)
    return;
  // The walk goes from the back because each removal shrinks the item vector.
  for (std::size_t i = list->items.size(); i-- > 0;) {
    const int origin = list->items[i]->origin;
    if ((internal && origin == AMX_ORIGIN_INTERNAL) || (custom && origin == AMX_ORIGIN_CUSTOM))
      AMX__remove_action_item(list->items[i]);
  }
}

void AMX__unload_content(AMX__content_s *content) {
  if (!ERROR_check(content != nullptr, "content") || content == nullptr)
    return;
  AMX__hold_layout(true);
  const bool create = content->mode == AMX_CONTENT_CREATE;
  // A create content destroys every action it recorded. An edit content only takes its
  // accelerators back off the actions.
  for (auto &info : content->actions) {
    AMX__action_s *action = AMX__ask_info_action(info.get());
    if (action == nullptr)
      continue;
    if (create) {
      AMX__destroy_action(action);
      info->action = nullptr;
      continue;
    }
    for (const AMX__accel_s &accel : info->accelerators)
      AMX__remove_accelerator(action, accel.text.c_str(), accel.scope);
  }
  for (auto &bar : content->bars) {
    // Only a recorded list that still stands under the bar's name is touched. Otherwise the record
    // is dropped.
    AMX__action_list_s *list = bar->list != nullptr && is_live_list(bar->list, bar->name) ? bar->list : nullptr;
    if (list == nullptr) {
      bar->list = nullptr;
      continue;
    }
    if (create) {
      AMX__destroy_action_list(list);
      bar->list = nullptr;
      continue;
    }
    for (auto &info : bar->items) {
      AMX__action_item_s *item = AMX__ask_info_item(info.get());
      // An edit content removes the items it placed, but never items of code origin, which stay on
      // the list. Every record is then forgotten.
      if (item != nullptr && item->origin != AMX_ORIGIN_CODE)
        AMX__remove_action_item(item);
      info->item = nullptr;
    }
  }
}
