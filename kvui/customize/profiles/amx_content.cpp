// Profile contents: the records, their lookups and copies, and the building
// of a content from what the user changed in the session.
#include <kvui/amx_accel.h>
#include <kvui/amx_content.h>

#include <algorithm>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

using namespace kvui::amx;

namespace {

// Moves the record at address record out of records and returns it; the remove functions drop the
// result, so the record is freed at once. Returns nullptr when records does not hold it.
template <class T> std::unique_ptr<T> take_out(std::vector<std::unique_ptr<T>> &records, const T *record) {
  // Mostly the newest goes: searched from the back.
  for (auto at = records.rbegin(); at != records.rend(); ++at)
    if (at->get() == record) {
      std::unique_ptr<T> taken = std::move(*at);
      // std::next(at).base() is the forward iterator to the same element as the reverse iterator
      // at.
      records.erase(std::next(at).base());
      return taken;
    }
  return nullptr;
}

// Accelerators match by text and scope only; two with the same text and scope but different
// origins count as one.
bool has_accel(const std::vector<AMX__accel_s> &accels, const std::string &text, int scope) {
  return std::any_of(accels.begin(), accels.end(),
                     [&](const AMX__accel_s &a) { return a.scope == scope && a.text == text; });
}

void add_accel_once(std::vector<AMX__accel_s> &accels, const AMX__accel_s &accel) {
  if (!has_accel(accels, accel.text, accel.scope))
    accels.push_back(accel);
}

// Only user-command and substituting-dropdown infos get a parameter record; record_values writes
// parameters only into the one that is present.
void give_params(AMX__action_info_s *info) {
  if (info->type == AMX_ACTION_USRCMD)
    info->usrcmd.emplace();
  else if (info->type == AMX_ACTION_SUBSTDROPDOWN)
    info->dropdown.emplace();
}

// ---- Recording steps of a build ----

bool accelerator_wanted(const AMX__accel_s &accel, bool repository) {
  // A content keeps only the user's accelerators: global ones when it is the repository,
  // application ones otherwise.
  return accel.origin == AMX_ORIGIN_CUSTOM &&
         accel.scope == (repository ? AMX_ACCEL_GLOBAL : AMX_ACCEL_APPLICATION);
}

bool has_wanted_accelerators(const AMX__action_s *action, bool repository) {
  return std::any_of(action->accelerators.begin(), action->accelerators.end(),
                     [repository](const AMX__accel_s &a) { return accelerator_wanted(a, repository); });
}

// A: the user's accelerators of the scope the content keeps.
bool record_accelerators(AMX__action_info_s *info, const AMX__action_s *action, bool repository) {
  // Returns true only when at least one accelerator was added; if all wanted ones are already in
  // the info, it returns false.
  bool recorded = false;
  for (const AMX__accel_s &accel : action->accelerators)
    if (accelerator_wanted(accel, repository) && !has_accel(info->accelerators, accel.text, accel.scope)) {
      // The copy is stored with origin AMX_ORIGIN_CODE, though only accelerators of origin
      // AMX_ORIGIN_CUSTOM get this far.
      info->accelerators.push_back(AMX__accel_s{accel.text, accel.scope, AMX_ORIGIN_CODE});
      recorded = true;
    }
  return recorded;
}

bool has_changed_values(const AMX__action_s *action) {
  return (action->changed & (AMX_ACTION_CHANGED_TITLE | AMX_ACTION_CHANGED_IMAGE | AMX_ACTION_CHANGED_PARAMS)) != 0;
}

// B: accelerators, then the values changed on the action itself.
bool record_values(AMX__action_info_s *info, const AMX__action_s *action, bool repository) {
  bool recorded = record_accelerators(info, action, repository);
  // A title marked as changed but null records nothing; the image follows the same rule.
  if ((action->changed & AMX_ACTION_CHANGED_TITLE) && action->title != nullptr) {
    info->title = action->title;
    info->marks |= AMX_ACTION_CHANGED_TITLE;
    recorded = true;
  }
  if ((action->changed & AMX_ACTION_CHANGED_IMAGE) && action->image != nullptr) {
    info->image = action->image;
    info->marks |= AMX_ACTION_CHANGED_IMAGE;
    recorded = true;
  }
  // Without a parameter change, or without live parameters, the result rests on accelerators,
  // title and image alone.
  if (!(action->changed & AMX_ACTION_CHANGED_PARAMS) || action->params == nullptr)
    return recorded;
  // The live parameters are cast by the action's type, and written only when the info has the
  // matching slot from give_params.
  if (action->type == AMX_ACTION_USRCMD && info->usrcmd) {
    const auto *params = static_cast<const AMX__usrcmd_params_s *>(action->params);
    if (params->changed & AMX_USRCMD_CHANGED_KIND) {
      info->usrcmd->kind = params->kind;
      info->usrcmd->marks |= AMX_USRCMD_CHANGED_KIND;
      info->marks |= AMX_ACTION_CHANGED_PARAMS;
      recorded = true;
    }
    if (params->changed & AMX_USRCMD_CHANGED_COMMAND) {
      // A null command is recorded as an empty optional with its mark still set, so a cleared
      // command is kept as a change.
      info->usrcmd->command = params->command != nullptr ? std::optional<std::string>(params->command) : std::nullopt;
      info->usrcmd->marks |= AMX_USRCMD_CHANGED_COMMAND;
      info->marks |= AMX_ACTION_CHANGED_PARAMS;
      recorded = true;
    }
  } else if (action->type == AMX_ACTION_SUBSTDROPDOWN && info->dropdown) {
    const auto *params = static_cast<const AMX__dropdown_params_s *>(action->params);
    if (params->changed & AMX_DROPDOWN_CHANGED_SHOW_AS_MENU) {
      info->dropdown->show_as_menu = params->show_as_menu;
      info->dropdown->marks |= AMX_DROPDOWN_CHANGED_SHOW_AS_MENU;
      info->marks |= AMX_ACTION_CHANGED_PARAMS;
      recorded = true;
    }
    if (params->changed & AMX_DROPDOWN_CHANGED_COLUMNS) {
      info->dropdown->columns = params->columns;
      info->dropdown->marks |= AMX_DROPDOWN_CHANGED_COLUMNS;
      info->marks |= AMX_ACTION_CHANGED_PARAMS;
      recorded = true;
    }
  }
  return recorded;
}

// D: one item with the values its change marks name.
} // namespace

// What the user changed on a live item, kept in its info: the marks say
// which fields hold.
void kvui::amx::note_item_changes(AMX__item_info_s *info, AMX__action_item_s *item) {
  // separator is copied every time; every other field is copied only under its change mark, and
  // title and image also need a non-null value.
  info->separator = item->separator;
  if (item->changed & AMX_ITEM_CHANGED_INDEX) {
    info->index = item->index;
    info->marks |= AMX_ITEM_CHANGED_INDEX;
  }
  if (item->changed & AMX_ITEM_CHANGED_VISIBILITY) {
    info->visible = item->visible;
    info->marks |= AMX_ITEM_CHANGED_VISIBILITY;
  }
  if (item->changed & AMX_ITEM_CHANGED_STYLE) {
    info->style = item->style;
    info->marks |= AMX_ITEM_CHANGED_STYLE;
  }
  if ((item->changed & AMX_ITEM_CHANGED_TITLE) && item->title != nullptr) {
    info->title = item->title;
    info->marks |= AMX_ITEM_CHANGED_TITLE;
  }
  if ((item->changed & AMX_ITEM_CHANGED_IMAGE) && item->image != nullptr) {
    info->image = item->image;
    info->marks |= AMX_ITEM_CHANGED_IMAGE;
  }
  info->item = item;
}

namespace {

void record_item(AMX__bar_content_s *bar, AMX__action_item_s *item) {
  // Items without a name are skipped; separators are named by index, so index 3 gives "sep_3".
  const std::string name = AMX__item_name(item);
  if (name.empty())
    return;
  // Items without an action, such as separators, are recorded with type -1.
  const int type = item->action != nullptr ? item->action->type : -1;
  AMX__item_info_s *info = AMX__find_or_add_item_info(bar, name.c_str(), type);
  note_item_changes(info, item);
}

// C: the user's items on a bar of the system.
void record_list(AMX__content_s *content, AMX__action_list_s *list) {
  const bool any = std::any_of(list->items.begin(), list->items.end(),
                               [](const AMX__action_item_s *i) { return i->origin == AMX_ORIGIN_CUSTOM; });
  AMX__bar_content_s *bar = AMX__find_bar_content(content, list->name, list->type);
  // A bar with no user items and no record yet is passed over; an existing record is updated even
  // when the bar now has no user items.
  if (!any && bar == nullptr)
    return;
  if (bar == nullptr)
    bar = AMX__new_bar_content(content, list->name, list->type);
  for (AMX__action_item_s *item : list->items)
    if (item->origin == AMX_ORIGIN_CUSTOM)
      record_item(bar, item);
  bar->list = list;
  // The record is dropped only when it ends with no item records at all, counting ones kept from
  // earlier builds.
  if (bar->items.empty())
    AMX__remove_bar_content(content, bar);
}

} // namespace

void kvui::amx::record_list_into(AMX__content_s *content, AMX__action_list_s *list) { record_list(content, list); }

namespace {

bool recorded_list_type(int type) {
  return type == AMX_LIST_MENUBAR || type == AMX_LIST_TOOLBAR || type == AMX_LIST_POPUPMENU ||
         type == AMX_LIST_POPUPBAR;
}

// The edit content of a profile: what the user changed on the system's
// actions and bars.
void fill_edit_content(AMX__content_s *content) {
  const AMX__action_manager_s *manager = AMX__get_action_manager();
  for (AMX__action_s *action : manager->actions) {
    if (action->name == nullptr)
      continue;
    const int type = action->type;
    // The two kinds never overlap: system cascades and dropdowns keep accelerators and changed
    // values, while buttons, toggles and user-made user commands keep only accelerators.
    const bool values = (type == AMX_ACTION_CASCADE || type == AMX_ACTION_SUBSTDROPDOWN) &&
                        action->origin != AMX_ORIGIN_CUSTOM;
    const bool keys = type == AMX_ACTION_BUTTON || type == AMX_ACTION_TOGGLE ||
                      (type == AMX_ACTION_USRCMD && action->origin == AMX_ORIGIN_CUSTOM);
    if (!values && !keys)
      continue;
    // Most actions carry no change: they are passed over without a lookup.
    const bool candidate = has_wanted_accelerators(action, false) || (values && has_changed_values(action));
    if (!candidate)
      continue;
    AMX__action_info_s *existing = AMX__find_action_info(content, action->name, type);
    AMX__action_info_s *info = existing != nullptr ? existing : AMX__new_action_info(content, action->name, type);
    // Accelerators of application scope only, since false marks this as not the repository.
    const bool recorded = values ? record_values(info, action, false) : record_accelerators(info, action, false);
    info->action = action;
    // A new info that recorded nothing is removed again; an existing one stays even when nothing
    // new was recorded.
    if (!recorded && existing == nullptr)
      AMX__remove_action_info(content, info);
  }
  for (AMX__action_list_s *list : manager->lists)
    if (list->name != nullptr && recorded_list_type(list->type) && list->origin != AMX_ORIGIN_CUSTOM)
      record_list(content, list);
}

// A create content follows its live actions and bars again.
void refresh_create_content(AMX__content_s *content) {
  // Infos whose action is still live take its changed values again, with the accelerator scope set
  // by whether the content is the repository.
  for (auto &info : content->actions)
    if (AMX__action_s *action = AMX__ask_info_action(info.get()))
      record_values(info.get(), action, content->is_repository);
  for (auto &bar : content->bars) {
    AMX__action_list_s *list = bar->list;
    if (list == nullptr || !is_live_list(list, bar->name))
      continue;
    // The items are rebuilt from the live list; the index is reset with them, since it points into
    // the discarded records.
    bar->items.clear();
    bar->item_index = {};
    for (AMX__action_item_s *item : list->items) {
      const std::string name = AMX__item_name(item);
      if (name.empty())
        continue;
      AMX__item_info_s *info =
          AMX__new_item_info(bar.get(), name.c_str(), item->action != nullptr ? item->action->type : -1);
      info->separator = item->separator;
      info->visible = item->visible;
      info->index = item->index;
      info->style = item->style;
      // Index and visibility are always marked; title and image only when present, and style only
      // when the live item marks it changed.
      info->marks = AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY;
      if (item->title != nullptr) {
        info->title = item->title;
        info->marks |= AMX_ITEM_CHANGED_TITLE;
      }
      if (item->image != nullptr) {
        info->image = item->image;
        info->marks |= AMX_ITEM_CHANGED_IMAGE;
      }
      if (item->changed & AMX_ITEM_CHANGED_STYLE)
        info->marks |= AMX_ITEM_CHANGED_STYLE;
      info->item = item;
    }
    if (list->title != nullptr)
      bar->title = list->title;
  }
}

} // namespace

// ---- Records ----

AMX__content_s *AMX__new_content(int mode, int origin, bool is_repository) {
  auto *content = new AMX__content_s();
  content->mode = mode;
  content->origin = origin;
  content->is_repository = is_repository;
  return content;
}

void AMX__free_content(AMX__content_s *content) { delete content; }

AMX__action_info_s *AMX__new_action_info(AMX__content_s *content, const char *name, int type) {
  // ERROR_check reports a null argument; the extra null tests make the function return nullptr
  // whatever ERROR_check returns.
  if (!ERROR_check(content != nullptr && name != nullptr, "content && name") || content == nullptr ||
      name == nullptr)
    return nullptr;
  auto info = std::make_unique<AMX__action_info_s>();
  info->name = name;
  info->type = type;
  give_params(info.get());
  // Appending also enters the info in action_index, so the find functions see it.
  return AMX__append_action_info(content, std::move(info));
}

AMX__bar_content_s *AMX__new_bar_content(AMX__content_s *content, const char *name, int type) {
  if (!ERROR_check(content != nullptr && name != nullptr, "content && name") || content == nullptr ||
      name == nullptr)
    return nullptr;
  auto bar = std::make_unique<AMX__bar_content_s>();
  bar->name = name;
  bar->type = type;
  return AMX__append_bar_content(content, std::move(bar));
}

AMX__item_info_s *AMX__new_item_info(AMX__bar_content_s *bar, const char *name, int type) {
  if (!ERROR_check(bar != nullptr && name != nullptr, "bar && name") || bar == nullptr || name == nullptr)
    return nullptr;
  return append_item_info(bar, name, type);
}

AMX__action_info_s *AMX__append_action_info(AMX__content_s *content, std::unique_ptr<AMX__action_info_s> info) {
  if (content == nullptr || info == nullptr)
    return nullptr;
  AMX__action_info_s *raw = info.get();
  content->actions.push_back(std::move(info));
  content->action_index.add(raw);
  return raw;
}

AMX__bar_content_s *AMX__append_bar_content(AMX__content_s *content, std::unique_ptr<AMX__bar_content_s> bar) {
  if (content == nullptr || bar == nullptr)
    return nullptr;
  AMX__bar_content_s *raw = bar.get();
  content->bars.push_back(std::move(bar));
  content->bar_index.add(raw);
  return raw;
}

AMX__action_info_s *AMX__find_action_info(const AMX__content_s *content, const char *name, int type) {
  if (content == nullptr || name == nullptr)
    return nullptr;
  return content->action_index.find(name, type);
}

AMX__bar_content_s *AMX__find_bar_content(const AMX__content_s *content, const char *name, int type) {
  if (content == nullptr || name == nullptr)
    return nullptr;
  return content->bar_index.find(name, type);
}

AMX__item_info_s *AMX__find_item_info(const AMX__bar_content_s *bar, const char *name, int type) {
  if (bar == nullptr || name == nullptr)
    return nullptr;
  return bar->item_index.find(name, type);
}

AMX__action_info_s *AMX__find_or_add_action_info(AMX__content_s *content, const char *name, int type) {
  if (!ERROR_check(content != nullptr && name != nullptr, "content && name") || content == nullptr ||
      name == nullptr)
    return nullptr;
  // The lambda makes, stores and returns a new record with parameters from give_params, so a
  // record added here looks like one from AMX__new_action_info.
  return content->action_index.find_or_add(name, type, [&] {
    auto info = std::make_unique<AMX__action_info_s>();
    info->name = name;
    info->type = type;
    give_params(info.get());
    content->actions.push_back(std::move(info));
    return content->actions.back().get();
  });
}

AMX__bar_content_s *AMX__find_or_add_bar_content(AMX__content_s *content, const char *name, int type) {
  AMX__bar_content_s *bar = AMX__find_bar_content(content, name, type);
  return bar != nullptr ? bar : AMX__new_bar_content(content, name, type);
}

AMX__item_info_s *AMX__find_or_add_item_info(AMX__bar_content_s *bar, const char *name, int type) {
  if (!ERROR_check(bar != nullptr && name != nullptr, "bar && name") || bar == nullptr || name == nullptr)
    return nullptr;
  return find_or_append_item_info(bar, name, type);
}

void AMX__remove_action_info(AMX__content_s *content, AMX__action_info_s *info) {
  if (!ERROR_check(content != nullptr && info != nullptr, "content && action_info") || content == nullptr ||
      info == nullptr)
    return;
  // The index entry goes before the record is freed, so the index never holds a freed pointer.
  content->action_index.remove(info);
  take_out(content->actions, info);
}

void AMX__remove_bar_content(AMX__content_s *content, AMX__bar_content_s *bar) {
  if (!ERROR_check(content != nullptr && bar != nullptr, "content && bar") || content == nullptr ||
      bar == nullptr)
    return;
  content->bar_index.remove(bar);
  take_out(content->bars, bar);
}

void AMX__remove_item_info(AMX__bar_content_s *bar, AMX__item_info_s *info) {
  if (bar == nullptr || info == nullptr)
    return;
  bar->item_index.remove(info);
  take_out(bar->items, info);
}

AMX__action_list_s *AMX__ask_bar_list(AMX__bar_content_s *bar) {
  if (!ERROR_check(bar != nullptr, "bar") || bar == nullptr)
    return nullptr;
  // The cached list is kept while is_live_list confirms it under the bar's name; otherwise it is
  // looked up again by name and type, and the bar takes the found list's type.
  if (bar->list != nullptr && is_live_list(bar->list, bar->name))
    return bar->list;
  bar->list = AMX__find_action_list(bar->name.c_str(), bar->type);
  if (bar->list != nullptr)
    bar->type = bar->list->type;
  return bar->list;
}

AMX__action_s *AMX__ask_info_action(AMX__action_info_s *info) {
  if (info == nullptr || info->action == nullptr)
    return nullptr;
  // A stale pointer is cleared, so later calls return nullptr without testing it again.
  if (!is_live_action(info->action, info->name))
    info->action = nullptr;
  return info->action;
}

AMX__action_item_s *AMX__ask_info_item(AMX__item_info_s *info) {
  if (info == nullptr || info->item == nullptr)
    return nullptr;
  if (!is_live_item(info->item))
    info->item = nullptr;
  return info->item;
}

std::string AMX__item_name(const AMX__action_item_s *item) {
  if (item == nullptr)
    return {};
  // Separators are named from their index: index 4 gives "sep_4".
  if (item->separator)
    return kvui::format("sep_%d", item->index);
  if (item->action == nullptr || item->action->name == nullptr) {
    // An item that is neither a separator nor an action with a name is reported and gets an empty
    // name, which record_item and refresh_create_content skip.
    ERROR_check(false, "false");
    return {};
  }
  return item->action->name;
}

// ---- Copies ----

std::unique_ptr<AMX__item_info_s> AMX__copy_item_info(const AMX__item_info_s *info) {
  if (info == nullptr)
    return nullptr;
  auto copy = std::make_unique<AMX__item_info_s>(*info);
  // Copies point to no live item; AMX__ask_info_item returns nullptr for them.
  copy->item = nullptr;
  return copy;
}

std::unique_ptr<AMX__action_info_s> AMX__copy_action_info(const AMX__action_info_s *info) {
  if (info == nullptr)
    return nullptr;
  auto copy = std::make_unique<AMX__action_info_s>(*info);
  copy->action = nullptr;
  // Duplicates of text and scope are dropped when copying: two global "Ctrl+S" entries become one.
  copy->accelerators.clear();
  for (const AMX__accel_s &accel : info->accelerators)
    add_accel_once(copy->accelerators, accel);
  return copy;
}

std::unique_ptr<AMX__bar_content_s> AMX__copy_bar_content(const AMX__bar_content_s *bar) {
  if (bar == nullptr)
    return nullptr;
  // The live list is not copied; AMX__ask_bar_list finds it again by name. The item index is
  // rebuilt over the copy's own records.
  auto copy = std::make_unique<AMX__bar_content_s>();
  copy->name = bar->name;
  copy->type = bar->type;
  copy->title = bar->title;
  copy->applications = bar->applications;
  for (const auto &info : bar->items) {
    auto item = AMX__copy_item_info(info.get());
    // The index takes the raw pointer before the move; moving the unique_ptr leaves the address
    // unchanged.
    copy->item_index.add(item.get());
    copy->items.push_back(std::move(item));
  }
  return copy;
}

AMX__content_s *AMX__copy_content(const AMX__content_s *content) {
  if (content == nullptr)
    return nullptr;
  // Copies go through the append functions so the new content's indexes are built as well.
  AMX__content_s *copy = AMX__new_content(content->mode, content->origin, content->is_repository);
  for (const auto &info : content->actions)
    AMX__append_action_info(copy, AMX__copy_action_info(info.get()));
  for (const auto &bar : content->bars)
    AMX__append_bar_content(copy, AMX__copy_bar_content(bar.get()));
  return copy;
}

// ---- Building from the session ----

AMX__content_s *AMX__build_content(AMX__content_s *content, int mode, int origin, bool is_repository) {
  if (content == nullptr)
    content = AMX__new_content(mode, origin, is_repository);
  // Edit content: actions are rebuilt from scratch, and the only bars kept are toolbars that have
  // no live list; fill_edit_content then records the rest, but not for the repository.
  if (content->mode == AMX_CONTENT_EDIT) {
    content->actions.clear();
    content->action_index = {};
    // A toolbar that does not stand in this session keeps what the user
    // changed on it.
    std::vector<AMX__bar_content_s *> gone;
    for (auto &bar : content->bars)
      if (!(bar->type == AMX_LIST_TOOLBAR && AMX__ask_bar_list(bar.get()) == nullptr))
        gone.push_back(bar.get());
    for (AMX__bar_content_s *bar : gone)
      AMX__remove_bar_content(content, bar);
    if (!content->is_repository)
      fill_edit_content(content);
  } else {
    refresh_create_content(content);
  }
  // An empty result is freed, including a content passed in, and nullptr is returned, so a caller
  // must not use the pointer it passed.
  if (content->actions.empty() && content->bars.empty()) {
    AMX__free_content(content);
    return nullptr;
  }
  return content;
}

// ---- Accelerators of contents ----

bool AMX__clear_content_accelerators(AMX__content_s *content) {
  if (!ERROR_check(content != nullptr, "content") || content == nullptr)
    return false;
  bool any = false;
  for (auto &info : content->actions) {
    // Every info is cleared; the result is true when any of them held accelerators.
    any = any || !info->accelerators.empty();
    info->accelerators.clear();
  }
  return any;
}

bool AMX__copy_content_accelerators(AMX__content_s *destination, const AMX__content_s *source) {
  if (!ERROR_check(destination != nullptr && source != nullptr, "dst_content && src_content") ||
      destination == nullptr || source == nullptr)
    return false;
  bool any = false;
  for (const auto &info : source->actions) {
    if (info->accelerators.empty())
      continue;
    any = true;
    // Accelerators are merged by action name and type, and an info is added when the destination
    // lacks one; duplicates of text and scope are skipped.
    AMX__action_info_s *target = AMX__find_or_add_action_info(destination, info->name.c_str(), info->type);
    for (const AMX__accel_s &accel : info->accelerators)
      add_accel_once(target->accelerators, accel);
  }
  // True whenever the source had accelerators, even if all were already in the destination.
  return any;
}

bool AMX__apply_content_accelerators(AMX__content_s *content) {
  if (!ERROR_check(content != nullptr, "content") || content == nullptr)
    return false;
  bool any = false;
  for (auto &info : content->actions) {
    if (info->accelerators.empty())
      continue;
    // The live action is tried first, then a lookup by name and type; infos whose action does not
    // exist in this session are skipped.
    AMX__action_s *action = AMX__ask_info_action(info.get());
    if (action == nullptr)
      action = AMX__find_action(info->name.c_str(), info->type);
    if (action == nullptr)
      continue;
    for (const AMX__accel_s &accel : info->accelerators)
      any = AMX__add_accelerator_with_origin(action, accel.text.c_str(), content->origin, accel.scope) || any;
  }
  return any;
}
