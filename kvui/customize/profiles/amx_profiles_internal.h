// What the profile, layout, repository and accelerator files of the
// command model share.
#pragma once
#include <memory>
#include <cstdint>

#include <kvui/amx_profiles.h>
#include <kvui/amx.h>
#include "kvui/customize/profiles/amx_content_internal.h"

// ---- Start-up read of customization ------------------------------------------------
// Set whenever the stack changes or an application is pushed again; cleared
// when its user-interface start ends.
bool AMX__application_changed();
bool AMX__ask_suspend_ui_init();
bool AMX__ask_suspend_ui_exit();
// Whether the application draws high-quality bitmaps (KVII_BITMAP_QUALITY:
// "HIGH" or unset for all, "STANDARD" for none, "APPLICATION" for a fixed
// list of applications).
bool AMX__bitmap_quality(const char *name);

struct AMX__bar_layout_s {
  std::string name;
  int type = -1; // list type; -1 matches any
  AMX__bar_info_s info;
  std::vector<std::unique_ptr<AMX__item_info_s>> items;
  AMX__named_index_s<AMX__item_info_s> item_index;
  AMX__action_list_s *list = nullptr; // the live list last taken from or applied to
};

struct AMX__layout_s {
  std::vector<std::unique_ptr<AMX__action_info_s>> actions;
  AMX__named_index_s<AMX__action_info_s> action_index;
  std::vector<std::unique_ptr<AMX__bar_layout_s>> bars;
  AMX__named_index_s<AMX__bar_layout_s> bar_index;
};

// ---- Layout records ----
AMX__layout_s *AMX__new_layout();
void AMX__free_layout(AMX__layout_s *layout);
AMX__layout_s *AMX__copy_layout(const AMX__layout_s *layout);
AMX__bar_layout_s *AMX__new_bar_layout(AMX__layout_s *layout, const char *name, int type);
AMX__bar_layout_s *AMX__find_bar_layout(const AMX__layout_s *layout, const char *name, int type);
AMX__bar_layout_s *AMX__find_or_add_bar_layout(AMX__layout_s *layout, const char *name, int type);
AMX__item_info_s *AMX__new_item_layout(AMX__bar_layout_s *bar, const char *name, int type);
AMX__item_info_s *AMX__find_item_layout(const AMX__bar_layout_s *bar, const char *name, int type);
AMX__item_info_s *AMX__find_or_add_item_layout(AMX__bar_layout_s *bar, const char *name, int type);

// ---- Layouts and the live bars ----
// Takes the list's placement (the visibility it is meant to have) and, for
// a list of the system, its items' changes into the layout.
void AMX__store_list_layout(AMX__layout_s *layout, AMX__action_list_s *list);
// Takes every bar into the layout (made when null), keeping the layouts of
// toolbars that do not stand now.
AMX__layout_s *AMX__build_layout(AMX__layout_s *layout);
bool AMX__apply_layout_to_list(AMX__action_list_s *list, AMX__layout_s *custom_layout,
                               AMX__layout_s *default_layout);
bool AMX__ask_layout_bar_info(AMX__layout_s *custom_layout, AMX__layout_s *default_layout,
                              AMX__bar_info_s *info, const AMX__action_list_s *list);
// Applies both layouts to every bar and places the bars, rows and columns
// renumbered per dock position.
void AMX__apply_layouts(AMX__layout_s *custom_layout, AMX__layout_s *default_layout);
void AMX__set_preferred_bar_info(AMX__action_list_s *list, AMX__bar_info_s *preferred);
bool AMX__ask_stored_visibility(const AMX__action_list_s *list, bool *visible);
void AMX__store_visibility(const AMX__action_list_s *list, bool visible);

// ---- Profiles ----
struct AMX__profile_s {
  std::string name; // the application
  AMX__content_s *internal_content = nullptr;
  AMX__content_s *custom_content = nullptr;
  AMX__layout_s *internal_layout = nullptr;
  AMX__layout_s *custom_layout = nullptr;
};
// The application's profile; made empty when there is none.
AMX__profile_s *AMX__ask_profile(const char *application);
AMX__profile_s *AMX__find_profile(const char *application);
// A program-made toolbar that goes keeps the user's changes in the
// current application's profile.
void AMX__record_code_toolbar(AMX__action_list_s *list);

// ---- The site's permission ----
// False only when the site's default KV_allowMenubarCustomization is
// defined and false ("0", "false", "no" or "off").
bool AMX__is_menubar_customization_allowed();
// Whether the list is the menubar or one of its menus while the site
// forbids menubar customization: no edit or drop may change it.
bool AMX__is_locked_menubar_list(const AMX__action_list_s *list);

// ---- Save Layout ----
// The name a layout file is offered under: the task environment's, else
// the current application's menu file's, else the application's, in small
// letters; empty without any.
std::string AMX__default_layout_file_name();
// The file a typed name saves to: kept when it ends in ".rws" or ".mtx",
// else ".rws" is added. False for an empty name, and (after an error box)
// for one longer than a file name may be: it is never cut.
bool AMX__layout_file_name(const char *typed, std::string *name);

// ---- Quick customization ----
// The pop-up through which the user shows and hides the items of one bar
// (the previous one is destroyed first); null when none could be made.
AMX__action_list_s *AMX__open_bar_quick_customization(AMX__action_list_s *list);

// ---- Repository ----
AMX__content_s *AMX__ask_repository_content(AMX_repository_e which);
AMX__action_s *AMX__create_repository_action(const char *name, int type, int origin);
AMX__action_list_s *AMX__create_repository_list(const char *name, int type, int origin);
void AMX__delete_repository_action(AMX__action_s *action);
void AMX__delete_repository_list(AMX__action_list_s *list);
AMX__bar_content_s *AMX__find_repository_bar(const AMX__action_list_s *list);
// Whether a repository bar is offered in the current application: its list
// of applications ("A,B," or "A,B") names it as a whole name, or is empty.
bool AMX__bar_shown_in_application(const AMX__bar_content_s *bar);
void AMX__set_bar_applications(AMX__action_list_s *list, const char *text);
// Repository bars are available exactly in the applications they name.
void AMX__update_repository_bars();
AMX__action_s *AMX__create_my_menu(const char *id, int origin);
AMX__action_s *AMX__create_my_dropdown(const char *id, int origin);
AMX__action_s *AMX__create_my_usrcmd(const char *id, int origin);
void AMX__delete_my_command(AMX__action_s *action);
// The user's edits of an existing action, kept in the edit repository
// content of the origin.
void AMX__set_repository_title(AMX__action_s *action, const char *title, int origin);
void AMX__set_repository_dropdown_show_as_menu(AMX__action_s *action, bool on, int origin);
void AMX__set_repository_dropdown_columns(AMX__action_s *action, int columns, int origin);
void AMX__set_repository_usrcmd_kind(AMX__action_s *action, int kind, int origin);
void AMX__set_repository_usrcmd_command(AMX__action_s *action, const char *command, int origin);
void AMX__merge_into_repository(AMX__content_s *content);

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
