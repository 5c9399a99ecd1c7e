// What the profile, layout, repository and accelerator files of the
// command model share.
#pragma once
#include <memory>
#include <cstdint>

#include <kvui/amx_profiles.h>

namespace kvui::amx {

// The accelerator table goes with the session.
void free_accelerators();
// A user's global key leaves the repository contents that keep it.
void remove_repository_accelerator(AMX__action_s *action, const char *text);
// The keys the system's contents give, applied again after a reset (all:
// also the repository's).
void apply_default_accelerators(bool all);
// Every profile's custom content drops its keys.
void clear_profile_accelerators();
// The keyboard shortcuts dialog: shown again after a reset changed keys;
// whether the user has keys of their own (its Reset button follows it).
void refresh_keyboard_dialog();
void set_user_accelerators_exist(bool exist);
bool user_accelerators_exist();
// The user's items on a system bar, recorded into an edit content.
void record_list_into(AMX__content_s *content, AMX__action_list_s *list);
// The marks an item's layout restores, taken off the request.
void reset_item_from_layout(AMX__layout_s *layout, AMX__action_item_s *item, std::uint32_t *marks);
// The visibility a held bar is meant to have once the hold ends.
bool pending_visibility(AMX__action_list_s *list, bool *visible);
// The application stack's changed state, cleared once a profile is loaded.
void clear_application_changed();
// The current application's profile, when there is a current application.
AMX__profile_s *current_profile(bool make);
// The repository's edit info of an action, taken off on an action reset.
void clear_repository_edits(AMX__action_s *action, std::uint32_t marks, std::uint32_t param_marks);
void free_repository();
// One info or bar of a content made live, one bar's items applied, and a
// pop-up list attached to the cascade or drop-down of its name.
AMX__action_s *make_info_live(AMX__content_s *content, AMX__action_info_s *info);
AMX__action_list_s *make_bar_live(AMX__content_s *content, AMX__bar_content_s *bar);
void apply_bar(AMX__content_s *content, AMX__bar_content_s *bar);
void attach_list_to_opener(AMX__action_list_s *list);
void free_profiles();
// Copies what the user changed on a live item into its info, marking each
// field that holds, and remembers the item.
void note_item_changes(AMX__item_info_s *info, AMX__action_item_s *item);
// A new item info named `name` at the end of a bar of a content or a layout,
// which the caller then adds to the bar's index.
template <class Bar> AMX__item_info_s *push_item_info(Bar *bar, std::string_view name, int type) {
  auto info = std::make_unique<AMX__item_info_s>();
  info->name = name;
  info->type = type;
  AMX__item_info_s *raw = info.get();
  bar->items.push_back(std::move(info));
  return raw;
}
// The same, entered in the bar's index.
template <class Bar> AMX__item_info_s *append_item_info(Bar *bar, const char *name, int type) {
  AMX__item_info_s *raw = push_item_info(bar, name, type);
  bar->item_index.add(raw);
  return raw;
}
// The bar's first item info of the name matching the type, else a new one
// at its end.
template <class Bar> AMX__item_info_s *find_or_append_item_info(Bar *bar, const char *name, int type) {
  return bar->item_index.find_or_add(name, type, [&] { return push_item_info(bar, name, type); });
}

// ---- Profile files and roles ----
// The application stack changed (the next profile load rebuilds the bars).
void set_application_changed();
// The first profile load of the session applies the repository and the
// default role's.
void first_profile_load();
// The user's own toolbars, refreshed from the session before a role or
// profile file is written.
void refresh_custom_create_repository();

// The function told a role file's path once Role Properties wrote it.
using workspace_cb_t = void (*)(const char *path);
workspace_cb_t workspace_callback();

} // namespace kvui::amx
