// The repository: bars and commands that exist only because a profile says
// so (the user's toolbars, "My Menu" cascades, "My Drop-down"s and user
// commands, and the system's own such bars), and the user's edits of
// existing actions, in the manager's four repository contents.
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>
#include <kvui/desc.h>

#include <algorithm>
#include <string_view>

#include "basesvc/errors/error.h"
#include <kvui/amx_customize.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

using namespace kvui::amx;

namespace {

// The manager's slot for one of the four repository contents, returned by reference so callers can
// fill or empty it.
AMX__content_s *&slot(AMX_repository_e which) { return state().manager.repository[which]; }

// The contents made here, freed also when the process ends without a
// session reset (the manager record is gone by then).
struct held_contents_s {
  // One pointer per repository, set together with the manager's slot by
  // AMX__ask_repository_content.
  AMX__content_s *contents[AMX_REPOSITORY_COUNT] = {};
  // At process end, frees whatever is still held. free_repository frees the same contents through
  // the manager and nulls these pointers, so a content is not freed twice.
  ~held_contents_s() {
    for (AMX__content_s *content : contents)
      AMX__free_content(content);
  }
};
held_contents_s g_held;

// Only internal and custom origins have repository contents; every caller turns any other origin
// away with this check.
bool repository_origin(int origin) { return origin == AMX_ORIGIN_INTERNAL || origin == AMX_ORIGIN_CUSTOM; }

// Internal origin maps to the internal create content; any other origin maps to the custom create
// content.
AMX__content_s *create_content(int origin) {
  return AMX__ask_repository_content(origin == AMX_ORIGIN_INTERNAL ? AMX_REPOSITORY_INTERNAL_CREATE
                                                                   : AMX_REPOSITORY_CUSTOM_CREATE);
}

AMX__content_s *edit_content(int origin) {
  return AMX__ask_repository_content(origin == AMX_ORIGIN_INTERNAL ? AMX_REPOSITORY_INTERNAL_EDIT
                                                                   : AMX_REPOSITORY_CUSTOM_EDIT);
}

// Finds or adds the action's record in the edit content of its origin and ties that record to the
// live action. Gives null for a null or nameless action or an origin without a repository.
AMX__action_info_s *edit_info(AMX__action_s *action, int origin) {
  if (action == nullptr || action->name == nullptr || !repository_origin(origin))
    return nullptr;
  AMX__action_info_s *info = AMX__find_or_add_action_info(edit_content(origin), action->name, action->type);
  info->action = action;
  return info;
}

// An application list names an application when one of its comma-separated
// names is that name as a whole.
bool names_application(std::string_view list, std::string_view application) {
  // Takes one comma-separated name at a time and compares it whole. For "a,bc" and "b", "a" fails,
  // the prefix "a," is dropped, and "bc" fails with no comma left, so the answer is false. An
  // empty list names nothing.
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == application)
      return true;
    if (comma == std::string_view::npos)
      break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// Drops every global-scope accelerator with that text from the record; accelerators of other
// scopes stay.
void forget_accelerator(AMX__action_info_s *info, const char *text) {
  if (info == nullptr)
    return;
  std::erase_if(info->accelerators,
                [&](const AMX__accel_s &a) { return a.scope == AMX_ACCEL_GLOBAL && a.text == text; });
}

// Sets or clears one bit of the params' own change mask, then keeps the action's params mark in
// step: set while any bit is left, cleared when none is. With live at 0x3, clearing 0x1 leaves
// 0x2, so the params mark stays.
void set_live_params_mark(AMX__action_s *action, std::uint32_t *live, std::uint32_t mark, bool on) {
  if (on)
    *live |= mark;
  else
    *live &= ~mark;
  if (*live != 0)
    action->changed |= AMX_ACTION_CHANGED_PARAMS;
  else
    action->changed &= ~AMX_ACTION_CHANGED_PARAMS;
}

// Both the action and its list are made through the repository, so each gets a create record. If
// the action cannot be made it is reported and null comes back; if only the list fails, the action
// comes back unlinked. Custom ones refresh the customize dialog's buttons.
AMX__action_s *create_linked(const char *id, int origin, int action_type, int list_type, const char *title) {
  AMX__action_s *action = AMX__create_repository_action(id, action_type, origin);
  AMX__action_list_s *list = AMX__create_repository_list(id, list_type, origin);
  if (!ERROR_check(action != nullptr, action_type == AMX_ACTION_CASCADE ? "cascade_action" : "dropdown_action") ||
      action == nullptr || list == nullptr)
    return action;
  AMX__set_cascade_list(action, list);
  AMX__set_action_sensitivity(action, true);
  AMX__set_action_title(action, DESC_translate_string(title));
  if (origin == AMX_ORIGIN_CUSTOM)
    AMX__update_customize_my_buttons(true, true, true);
  return action;
}

} // namespace

namespace kvui::amx {

// Frees each of the four contents and empties its slot. g_held names the same contents, so its
// pointers are only cleared, which keeps its destructor from freeing them again.
void free_repository() {
  for (AMX__content_s *&content : state().manager.repository) {
    AMX__free_content(content);
    content = nullptr;
  }
  for (AMX__content_s *&content : g_held.contents)
    content = nullptr;
}

// Only the custom create and custom edit contents are searched; internal records keep their
// accelerators.
void remove_repository_accelerator(AMX__action_s *action, const char *text) {
  if (action == nullptr || action->name == nullptr || text == nullptr)
    return;
  for (AMX_repository_e which : {AMX_REPOSITORY_CUSTOM_CREATE, AMX_REPOSITORY_CUSTOM_EDIT})
    if (AMX__content_s *content = slot(which))
      forget_accelerator(AMX__find_action_info(content, action->name, action->type), text);
}

// Undoes stored edits of a drop-down or user command in the custom edit record; other action types
// are left as they are. Each mark taken from the record is set on the live action's changed mask,
// so the action still counts as changed while the record no longer holds the edit.
void clear_repository_edits(AMX__action_s *action, std::uint32_t marks, std::uint32_t param_marks) {
  AMX__content_s *content = slot(AMX_REPOSITORY_CUSTOM_EDIT);
  if (content == nullptr || action == nullptr || action->name == nullptr)
    return;
  AMX__action_info_s *info = AMX__find_action_info(content, action->name, action->type);
  if (info == nullptr)
    return;
  const auto give_up = [&](std::uint32_t mark) {
    if (info->marks & mark) {
      info->marks &= ~mark;
      action->changed |= mark;
    }
  };
  if (action->type == AMX_ACTION_SUBSTDROPDOWN) {
    if (marks & AMX_ACTION_CHANGED_TITLE) {
      info->title.reset();
      give_up(AMX_ACTION_CHANGED_TITLE);
    }
    // Each params bit that is both asked for and recorded moves from the record to the live params
    // mask. The stored values go back to not shown as a menu and one column whichever bits were
    // asked, and the record's params mark goes once no drop-down bit is left.
    if ((marks & AMX_ACTION_CHANGED_PARAMS) && info->dropdown && action->params != nullptr) {
      auto *live = &static_cast<AMX__dropdown_params_s *>(action->params)->changed;
      for (std::uint32_t bit : {AMX_DROPDOWN_CHANGED_SHOW_AS_MENU, AMX_DROPDOWN_CHANGED_COLUMNS})
        if ((param_marks & bit) && (info->dropdown->marks & bit)) {
          info->dropdown->marks &= ~bit;
          set_live_params_mark(action, live, bit, true);
        }
      info->dropdown->show_as_menu = false;
      info->dropdown->columns = 1;
      if (info->dropdown->marks == 0)
        info->marks &= ~AMX_ACTION_CHANGED_PARAMS;
    }
  } else if (action->type == AMX_ACTION_USRCMD) {
    // For a user command, a title reset takes the image along with it.
    if (marks & AMX_ACTION_CHANGED_TITLE) {
      info->title.reset();
      info->image.reset();
      give_up(AMX_ACTION_CHANGED_TITLE);
      give_up(AMX_ACTION_CHANGED_IMAGE);
    }
    // A user command's params are given up only when its kind is among the asked bits. Then both
    // kind and command go, back to kind -1 and no command.
    if ((marks & AMX_ACTION_CHANGED_PARAMS) && (param_marks & AMX_USRCMD_CHANGED_KIND) && info->usrcmd &&
        action->params != nullptr) {
      auto *live = &static_cast<AMX__usrcmd_params_s *>(action->params)->changed;
      for (std::uint32_t bit : {AMX_USRCMD_CHANGED_KIND, AMX_USRCMD_CHANGED_COMMAND})
        if (info->usrcmd->marks & bit) {
          info->usrcmd->marks &= ~bit;
          set_live_params_mark(action, live, bit, true);
        }
      info->usrcmd->kind = -1;
      info->usrcmd->command.reset();
      if (info->usrcmd->marks == 0)
        info->marks &= ~AMX_ACTION_CHANGED_PARAMS;
    }
  }
}

// Each goes through the AMX__ functions below, so what it makes is recorded in the repository.
AMX__action_s *create_my_menu(const char *id, int origin) { return AMX__create_my_menu(id, origin); }
AMX__action_s *create_my_dropdown(const char *id, int origin) { return AMX__create_my_dropdown(id, origin); }
AMX__action_s *create_user_command(const char *id, int origin) { return AMX__create_my_usrcmd(id, origin); }

} // namespace kvui::amx

// Values outside the range give null. A slot is filled on first ask with a new content whose mode
// and origin follow from which: AMX_REPOSITORY_CUSTOM_EDIT gives an edit content of custom origin.
// The same pointer is kept in g_held for freeing at process end.
AMX__content_s *AMX__ask_repository_content(AMX_repository_e which) {
  if (which < 0 || which >= AMX_REPOSITORY_COUNT)
    return nullptr;
  AMX__content_s *&content = slot(which);
  if (content == nullptr) {
    const bool create = which == AMX_REPOSITORY_INTERNAL_CREATE || which == AMX_REPOSITORY_CUSTOM_CREATE;
    const bool internal = which == AMX_REPOSITORY_INTERNAL_CREATE || which == AMX_REPOSITORY_INTERNAL_EDIT;
    content = AMX__new_content(create ? AMX_CONTENT_CREATE : AMX_CONTENT_EDIT,
                               internal ? AMX_ORIGIN_INTERNAL : AMX_ORIGIN_CUSTOM, true);
    g_held.contents[which] = content;
  }
  return content;
}

// An existing create record that already has a live action returns that action. A record whose
// action cannot be made live is removed again, so no record without an action stays.
AMX__action_s *AMX__create_repository_action(const char *name, int type, int origin) {
  if (name == nullptr || !repository_origin(origin))
    return nullptr;
  AMX__content_s *content = create_content(origin);
  AMX__action_info_s *info = AMX__find_or_add_action_info(content, name, type);
  if (AMX__action_s *live = AMX__ask_info_action(info)) {
    ERROR_check(live->origin == origin, "action_info->action->origin == origin");
    return live;
  }
  AMX__action_s *action = make_info_live(content, info);
  if (action == nullptr)
    AMX__remove_action_info(content, info);
  return action;
}

// A bar already live is returned as it is. Otherwise its application list becomes an empty string,
// which AMX__bar_shown_in_application takes as shown everywhere, and the bar is made live.
AMX__action_list_s *AMX__create_repository_list(const char *name, int type, int origin) {
  if (name == nullptr || !repository_origin(origin))
    return nullptr;
  AMX__content_s *content = create_content(origin);
  AMX__bar_content_s *bar = AMX__find_or_add_bar_content(content, name, type);
  if (bar->list != nullptr && AMX__ask_bar_list(bar) == bar->list) {
    ERROR_check(bar->list->origin == origin, "bar->action_list->origin == origin");
    return bar->list;
  }
  bar->applications = std::string();
  return make_bar_live(content, bar);
}

// Deletes only when the record names this very action; a different action of the same name and
// type is left alone.
void AMX__delete_repository_action(AMX__action_s *action) {
  if (action == nullptr || action->name == nullptr || !repository_origin(action->origin))
    return;
  AMX__content_s *content = create_content(action->origin);
  AMX__action_info_s *info = AMX__find_action_info(content, action->name, action->type);
  if (info == nullptr || AMX__ask_info_action(info) != action)
    return;
  AMX__remove_action_info(content, info);
  AMX__destroy_action(action);
}

// The same rule for lists: the record is removed from the create content of the list's origin,
// then the list is destroyed.
void AMX__delete_repository_list(AMX__action_list_s *list) {
  AMX__bar_content_s *bar = AMX__find_repository_bar(list);
  if (bar == nullptr || AMX__ask_bar_list(bar) != list)
    return;
  AMX__remove_bar_content(create_content(list->origin), bar);
  AMX__destroy_action_list(list);
}

// Looks only in the create content of the list's origin; edit contents are never searched.
AMX__bar_content_s *AMX__find_repository_bar(const AMX__action_list_s *list) {
  if (list == nullptr || list->name == nullptr || !repository_origin(list->origin))
    return nullptr;
  const AMX_repository_e which =
      list->origin == AMX_ORIGIN_INTERNAL ? AMX_REPOSITORY_INTERNAL_CREATE : AMX_REPOSITORY_CUSTOM_CREATE;
  return AMX__find_bar_content(slot(which), list->name, list->type);
}

// With no known top application, no bar, or no or an empty application list, the bar is shown
// everywhere.
bool AMX__bar_shown_in_application(const AMX__bar_content_s *bar) {
  const char *application = top_application();
  if (application == nullptr || bar == nullptr || !bar->applications || bar->applications->empty())
    return true;
  return names_application(*bar->applications, application);
}

// Null text removes the application list and makes the list available. The customize dialog hears
// of it only when AMX__set_action_list_available returns something other than the availability
// asked for.
void AMX__set_bar_applications(AMX__action_list_s *list, const char *text) {
  AMX__bar_content_s *bar = AMX__find_repository_bar(list);
  if (bar == nullptr)
    return;
  if (text != nullptr)
    bar->applications = std::string(text);
  else
    bar->applications.reset();
  const bool available = text == nullptr || AMX__bar_shown_in_application(bar);
  if (AMX__set_action_list_available(list, available) != available)
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_AVAILABILITY);
}

// Applies the application filter again to every live bar of both create contents.
void AMX__update_repository_bars() {
  for (AMX_repository_e which : {AMX_REPOSITORY_INTERNAL_CREATE, AMX_REPOSITORY_CUSTOM_CREATE}) {
    AMX__content_s *content = slot(which);
    if (content == nullptr)
      continue;
    for (auto &bar : content->bars)
      if (bar->list != nullptr && AMX__ask_bar_list(bar.get()) != nullptr)
        AMX__set_action_list_available(bar->list, AMX__bar_shown_in_application(bar.get()));
  }
}

AMX__action_s *AMX__create_my_menu(const char *id, int origin) {
  return create_linked(id, origin, AMX_ACTION_CASCADE, AMX_LIST_POPUPMENU, "My Menu");
}

AMX__action_s *AMX__create_my_dropdown(const char *id, int origin) {
  return create_linked(id, origin, AMX_ACTION_SUBSTDROPDOWN, AMX_LIST_POPUPBAR, "My Drop-down");
}

AMX__action_s *AMX__create_my_usrcmd(const char *id, int origin) {
  AMX__action_s *action = AMX__create_repository_action(id, AMX_ACTION_USRCMD, origin);
  if (action != nullptr && origin == AMX_ORIGIN_CUSTOM)
    AMX__update_customize_my_buttons(true, true, true);
  return action;
}

// A cascade's or drop-down's list goes first, while the action still names it, then the action.
void AMX__delete_my_command(AMX__action_s *action) {
  if (action == nullptr)
    return;
  if (AMX__action_list_s *list = action->cascade_list)
    AMX__delete_repository_list(list);
  AMX__delete_repository_action(action);
}

// The title is shown on the live action, but the action's own title mark is cleared: the edit is
// kept in the record, under the record's title mark. A null title is stored as no title.
void AMX__set_repository_title(AMX__action_s *action, const char *title, int origin) {
  AMX__action_info_s *info = edit_info(action, origin);
  if (info == nullptr)
    return;
  AMX__set_action_title(action, title);
  action->changed &= ~AMX_ACTION_CHANGED_TITLE;
  if (title != nullptr)
    info->title = std::string(title);
  else
    info->title.reset();
  info->marks |= AMX_ACTION_CHANGED_TITLE;
}

namespace {
// Shared by the four setters below. It checks the action's type and params, finds the edit record,
// runs set to apply and store the value, then clears the bit from the live params mask, because
// the record now holds that edit, and marks the record's params as changed.
template <class Set> void set_param(AMX__action_s *action, int origin, int type, std::uint32_t bit, Set set) {
  if (action == nullptr || action->type != type || action->params == nullptr)
    return;
  AMX__action_info_s *info = edit_info(action, origin);
  if (info == nullptr)
    return;
  std::uint32_t *live = type == AMX_ACTION_USRCMD ? &static_cast<AMX__usrcmd_params_s *>(action->params)->changed
                                                  : &static_cast<AMX__dropdown_params_s *>(action->params)->changed;
  set(info);
  set_live_params_mark(action, live, bit, false);
  info->marks |= AMX_ACTION_CHANGED_PARAMS;
}
} // namespace

void AMX__set_repository_dropdown_show_as_menu(AMX__action_s *action, bool on, int origin) {
  set_param(action, origin, AMX_ACTION_SUBSTDROPDOWN, AMX_DROPDOWN_CHANGED_SHOW_AS_MENU, [&](AMX__action_info_s *info) {
    AMX__set_dropdown_show_as_menu(action, on);
    info->dropdown->show_as_menu = on;
    info->dropdown->marks |= AMX_DROPDOWN_CHANGED_SHOW_AS_MENU;
  });
}

void AMX__set_repository_dropdown_columns(AMX__action_s *action, int columns, int origin) {
  set_param(action, origin, AMX_ACTION_SUBSTDROPDOWN, AMX_DROPDOWN_CHANGED_COLUMNS, [&](AMX__action_info_s *info) {
    AMX__set_dropdown_columns(action, columns);
    info->dropdown->columns = columns;
    info->dropdown->marks |= AMX_DROPDOWN_CHANGED_COLUMNS;
  });
}

void AMX__set_repository_usrcmd_kind(AMX__action_s *action, int kind, int origin) {
  set_param(action, origin, AMX_ACTION_USRCMD, AMX_USRCMD_CHANGED_KIND, [&](AMX__action_info_s *info) {
    AMX__set_usrcmd_kind(action, kind);
    info->usrcmd->kind = kind;
    info->usrcmd->marks |= AMX_USRCMD_CHANGED_KIND;
  });
}

// A null command is stored as no command, and it is still marked as edited.
void AMX__set_repository_usrcmd_command(AMX__action_s *action, const char *command, int origin) {
  set_param(action, origin, AMX_ACTION_USRCMD, AMX_USRCMD_CHANGED_COMMAND, [&](AMX__action_info_s *info) {
    AMX__set_usrcmd_command(action, command);
    if (command != nullptr)
      info->usrcmd->command = std::string(command);
    else
      info->usrcmd->command.reset();
    info->usrcmd->marks |= AMX_USRCMD_CHANGED_COMMAND;
  });
}

// The accelerator is added to the live action first and recorded only if that succeeds. Custom
// actions record it in custom create, all others in custom edit, and a text already recorded with
// global scope is not added twice.
bool AMX__add_custom_global_accelerator(AMX__action_s *action, const char *text) {
  if (action == nullptr || action->name == nullptr || text == nullptr)
    return false;
  if (!AMX__add_accelerator_with_origin(action, text, AMX_ORIGIN_CUSTOM, AMX_ACCEL_GLOBAL))
    return false;
  AMX__content_s *content = AMX__ask_repository_content(
      action->origin == AMX_ORIGIN_CUSTOM ? AMX_REPOSITORY_CUSTOM_CREATE : AMX_REPOSITORY_CUSTOM_EDIT);
  AMX__action_info_s *info = AMX__find_or_add_action_info(content, action->name, action->type);
  info->action = action;
  if (std::none_of(info->accelerators.begin(), info->accelerators.end(), [&](const AMX__accel_s &a) {
        return a.scope == AMX_ACCEL_GLOBAL && a.text == text;
      }))
    info->accelerators.push_back(AMX__accel_s{text, AMX_ACCEL_GLOBAL, AMX_ORIGIN_CODE});
  return true;
}

// ---- Merging a read repository into the manager's ----

void AMX__update_action_info(AMX__content_s *content, AMX__action_info_s *existing,
                             const AMX__action_info_s *incoming) {
  // Applies only what the incoming record marks and holds; fields not marked keep their current
  // values. Each applied field is set on the live action, marked changed there, and stored with
  // its mark in the existing record. A record without a live action changes nothing.
  if (!ERROR_check(content != nullptr && content->is_repository && existing != nullptr && incoming != nullptr,
                   "content && content->is_repository && action_info && update_action_info") ||
      content == nullptr || existing == nullptr || incoming == nullptr)
    return;
  AMX__action_s *action = AMX__ask_info_action(existing);
  if (action == nullptr)
    return;
  if ((incoming->marks & AMX_ACTION_CHANGED_TITLE) && incoming->title) {
    AMX__set_action_title(action, incoming->title->c_str());
    action->changed |= AMX_ACTION_CHANGED_TITLE;
    existing->title = incoming->title;
    existing->marks |= AMX_ACTION_CHANGED_TITLE;
  }
  // Images are merged only for cascades and user commands.
  if ((action->type == AMX_ACTION_CASCADE || action->type == AMX_ACTION_USRCMD) &&
      (incoming->marks & AMX_ACTION_CHANGED_IMAGE) && incoming->image) {
    AMX__set_action_image(action, incoming->image->c_str());
    action->changed |= AMX_ACTION_CHANGED_IMAGE;
    existing->image = incoming->image;
    existing->marks |= AMX_ACTION_CHANGED_IMAGE;
  }
  // Params are merged only when both records carry the matching params part for the action's type;
  // the incoming params marks are then added to the existing ones.
  if ((incoming->marks & AMX_ACTION_CHANGED_PARAMS) && action->params != nullptr) {
    if (incoming->dropdown && existing->dropdown && action->type == AMX_ACTION_SUBSTDROPDOWN) {
      auto *live = &static_cast<AMX__dropdown_params_s *>(action->params)->changed;
      if (incoming->dropdown->marks & AMX_DROPDOWN_CHANGED_SHOW_AS_MENU) {
        AMX__set_dropdown_show_as_menu(action, incoming->dropdown->show_as_menu);
        set_live_params_mark(action, live, AMX_DROPDOWN_CHANGED_SHOW_AS_MENU, true);
        existing->dropdown->show_as_menu = incoming->dropdown->show_as_menu;
      }
      if (incoming->dropdown->marks & AMX_DROPDOWN_CHANGED_COLUMNS) {
        AMX__set_dropdown_columns(action, incoming->dropdown->columns);
        set_live_params_mark(action, live, AMX_DROPDOWN_CHANGED_COLUMNS, true);
        existing->dropdown->columns = incoming->dropdown->columns;
      }
      existing->dropdown->marks |= incoming->dropdown->marks;
      existing->marks |= AMX_ACTION_CHANGED_PARAMS;
    } else if (incoming->usrcmd && existing->usrcmd && action->type == AMX_ACTION_USRCMD) {
      auto *live = &static_cast<AMX__usrcmd_params_s *>(action->params)->changed;
      if ((incoming->usrcmd->marks & AMX_USRCMD_CHANGED_COMMAND) && incoming->usrcmd->command) {
        AMX__set_usrcmd_command(action, incoming->usrcmd->command->c_str());
        set_live_params_mark(action, live, AMX_USRCMD_CHANGED_COMMAND, true);
        existing->usrcmd->command = incoming->usrcmd->command;
      }
      if (incoming->usrcmd->marks & AMX_USRCMD_CHANGED_KIND) {
        AMX__set_usrcmd_kind(action, incoming->usrcmd->kind);
        set_live_params_mark(action, live, AMX_USRCMD_CHANGED_KIND, true);
        existing->usrcmd->kind = incoming->usrcmd->kind;
      }
      existing->usrcmd->marks |= incoming->usrcmd->marks;
      existing->marks |= AMX_ACTION_CHANGED_PARAMS;
    }
  }
  // Accelerators are merged only for buttons, toggles and user commands. One whose text and scope
  // are already recorded is skipped; each new one is recorded and added to the action with the
  // content's origin.
  if (action->type == AMX_ACTION_BUTTON || action->type == AMX_ACTION_TOGGLE || action->type == AMX_ACTION_USRCMD)
    for (const AMX__accel_s &accel : incoming->accelerators)
      if (std::none_of(existing->accelerators.begin(), existing->accelerators.end(), [&](const AMX__accel_s &a) {
            return a.text == accel.text && a.scope == accel.scope;
          })) {
        existing->accelerators.push_back(accel);
        AMX__add_accelerator_with_origin(action, accel.text.c_str(), content->origin, accel.scope);
      }
}

// Before the record goes, the live action's title is reset from the content; left and left_params
// only receive what remains. The incoming record's copy is then appended and made live.
void AMX__replace_action_info(AMX__content_s *content, AMX__action_info_s *existing,
                              const AMX__action_info_s *incoming) {
  if (content == nullptr || existing == nullptr || incoming == nullptr)
    return;
  if (AMX__action_s *action = AMX__ask_info_action(existing)) {
    std::uint32_t left = 0;
    std::uint32_t left_params = 0;
    AMX__reset_action_from_content(content, action, AMX_ACTION_CHANGED_TITLE, ~0u, &left, &left_params);
  }
  AMX__remove_action_info(content, existing);
  AMX__action_info_s *copy = AMX__append_action_info(content, AMX__copy_action_info(incoming));
  make_info_live(content, copy);
}

// Rebuilds a live bar from the incoming record. The position of a menu bar, toolbar or status bar
// is saved first and restored at the end, and a toolbar is hidden while it is rebuilt. Title and
// application list change only when the incoming record has them.
void AMX__replace_bar_content(AMX__content_s *content, AMX__bar_content_s *existing,
                              const AMX__bar_content_s *incoming) {
  if (!ERROR_check(content != nullptr && existing != nullptr && incoming != nullptr, "content && bar && update_bar") ||
      content == nullptr || existing == nullptr || incoming == nullptr)
    return;
  AMX__action_list_s *list = AMX__ask_bar_list(existing);
  if (list == nullptr || list->widget == nullptr)
    return;
  const bool placed =
      list->type == AMX_LIST_MENUBAR || list->type == AMX_LIST_TOOLBAR || list->type == AMX_LIST_STATUSBAR;
  AMX__bar_info_s info;
  if (placed)
    AMX__ask_bar_info(list, &info);
  if (list->type == AMX_LIST_TOOLBAR)
    AMX__show_action_list(list, false);
  if (incoming->title) {
    existing->title = incoming->title;
    AMX__set_action_list_title(list, incoming->title->c_str());
  }
  if (incoming->applications)
    existing->applications = incoming->applications;
  // Items are removed from the end until none is left, and the record's items and index are
  // rebuilt from copies of the incoming items.
  while (!list->items.empty())
    AMX__remove_action_item(list->items.back());
  existing->items.clear();
  existing->item_index = {};
  for (const auto &item : incoming->items) {
    auto copy = AMX__copy_item_info(item.get());
    existing->item_index.add(copy.get());
    existing->items.push_back(std::move(copy));
  }
  apply_bar(content, existing);
  // A rebuilt pop-up menu or drop-down is attached again to the command that opens it.
  if (list->type == AMX_LIST_POPUPMENU || list->type == AMX_LIST_POPUPBAR)
    attach_list_to_opener(list);
  if (placed)
    AMX__set_bar_info(list, &info);
}

// The bar's items of the given origins go, and the record is replaced by a copy of the incoming
// one that points at the same live list, which then gets the copy's items.
void AMX__replace_edit_bar_content(AMX__content_s *content, AMX__bar_content_s *existing,
                                   const AMX__bar_content_s *incoming) {
  if (content == nullptr || existing == nullptr || incoming == nullptr)
    return;
  AMX__action_list_s *list = AMX__ask_bar_list(existing);
  if (list == nullptr || list->widget == nullptr)
    return;
  AMX__remove_items_by_origin(list, true, true);
  AMX__remove_bar_content(content, existing);
  AMX__bar_content_s *copy = AMX__append_bar_content(content, AMX__copy_bar_content(incoming));
  copy->list = list;
  apply_bar(content, copy);
}

// The list's items of the given origins go. The record's items are applied only when the list has
// a widget.
void AMX__add_edit_bar_content(AMX__content_s *content, AMX__bar_content_s *bar) {
  if (content == nullptr || bar == nullptr)
    return;
  AMX__action_list_s *list = AMX__ask_bar_list(bar);
  if (list == nullptr)
    return;
  AMX__remove_items_by_origin(list, false, true);
  if (list->widget != nullptr)
    apply_bar(content, bar);
}

// A create content merges into custom create: an existing action record is updated field by field
// and an existing bar is rebuilt; new ones are appended and made live. A new record that cannot be
// made live is dropped, and the customize dialog hears of each new toolbar.
void AMX__merge_into_repository(AMX__content_s *content) {
  if (!ERROR_check(content != nullptr, "content") || content == nullptr)
    return;
  if (content->mode == AMX_CONTENT_CREATE) {
    AMX__content_s *target = AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_CREATE);
    for (const auto &info : content->actions) {
      AMX__action_info_s *existing = AMX__find_action_info(target, info->name.c_str(), info->type);
      if (existing != nullptr) {
        AMX__update_action_info(target, existing, info.get());
        continue;
      }
      AMX__action_info_s *copy = AMX__append_action_info(target, AMX__copy_action_info(info.get()));
      if (make_info_live(target, copy) == nullptr)
        AMX__remove_action_info(target, copy);
    }
    for (const auto &bar : content->bars) {
      AMX__bar_content_s *existing = AMX__find_bar_content(target, bar->name.c_str(), bar->type);
      if (existing != nullptr) {
        AMX__replace_bar_content(target, existing, bar.get());
        continue;
      }
      AMX__bar_content_s *copy = AMX__append_bar_content(target, AMX__copy_bar_content(bar.get()));
      AMX__action_list_s *list = make_bar_live(target, copy);
      if (list != nullptr && list->type == AMX_LIST_TOOLBAR)
        AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_ADDED);
    }
  } else if (content->mode == AMX_CONTENT_EDIT) {
    // An edit content merges into custom edit: an existing action record is replaced whole, a new
    // one appended and made live. Existing bars are replaced; new bars are appended and applied to
    // their list.
    AMX__content_s *target = AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_EDIT);
    for (const auto &info : content->actions) {
      AMX__action_info_s *existing = AMX__find_action_info(target, info->name.c_str(), info->type);
      if (existing != nullptr) {
        AMX__replace_action_info(target, existing, info.get());
      } else {
        AMX__action_info_s *copy = AMX__append_action_info(target, AMX__copy_action_info(info.get()));
        make_info_live(target, copy);
      }
    }
    for (const auto &bar : content->bars) {
      AMX__bar_content_s *existing = AMX__find_bar_content(target, bar->name.c_str(), bar->type);
      if (existing != nullptr)
        AMX__replace_edit_bar_content(target, existing, bar.get());
      else
        AMX__add_edit_bar_content(target, AMX__append_bar_content(target, AMX__copy_bar_content(bar.get())));
    }
  }
}
