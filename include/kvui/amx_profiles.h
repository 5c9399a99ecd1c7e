// Bar layouts, profiles and the repository of the command model. A layout
// says where each bar of an application stands and how its items look; a
// profile keeps, per application, the system's and the user's contents
// and layouts; the repository holds the bars and commands that exist only
// because a profile says so, and the user's edits of existing actions.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_content.h>
#include <kvui/kvui_export.h>

// A value of a stored layout that was not given.
inline constexpr int AMX_LAYOUT_UNSET = -10;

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
KVUI_EXPORT AMX__layout_s *AMX__new_layout();
KVUI_EXPORT void AMX__free_layout(AMX__layout_s *layout);
KVUI_EXPORT AMX__layout_s *AMX__copy_layout(const AMX__layout_s *layout);
KVUI_EXPORT AMX__bar_layout_s *AMX__new_bar_layout(AMX__layout_s *layout, const char *name, int type);
KVUI_EXPORT AMX__bar_layout_s *AMX__find_bar_layout(const AMX__layout_s *layout, const char *name, int type);
KVUI_EXPORT AMX__bar_layout_s *AMX__find_or_add_bar_layout(AMX__layout_s *layout, const char *name, int type);
KVUI_EXPORT AMX__item_info_s *AMX__new_item_layout(AMX__bar_layout_s *bar, const char *name, int type);
KVUI_EXPORT AMX__item_info_s *AMX__find_item_layout(const AMX__bar_layout_s *bar, const char *name, int type);
KVUI_EXPORT AMX__item_info_s *AMX__find_or_add_item_layout(AMX__bar_layout_s *bar, const char *name, int type);

// ---- Layouts and the live bars ----
// Takes the list's placement (the visibility it is meant to have) and, for
// a list of the system, its items' changes into the layout.
KVUI_EXPORT void AMX__store_list_layout(AMX__layout_s *layout, AMX__action_list_s *list);
// Takes every bar into the layout (made when null), keeping the layouts of
// toolbars that do not stand now.
KVUI_EXPORT AMX__layout_s *AMX__build_layout(AMX__layout_s *layout);
KVUI_EXPORT bool AMX__apply_layout_to_list(AMX__action_list_s *list, AMX__layout_s *custom_layout,
                                           AMX__layout_s *default_layout);
KVUI_EXPORT bool AMX__ask_layout_bar_info(AMX__layout_s *custom_layout, AMX__layout_s *default_layout,
                                          AMX__bar_info_s *info, const AMX__action_list_s *list);
// Applies both layouts to every bar and places the bars, rows and columns
// renumbered per dock position.
KVUI_EXPORT void AMX__apply_layouts(AMX__layout_s *custom_layout, AMX__layout_s *default_layout);
KVUI_EXPORT void AMX__set_preferred_bar_info(AMX__action_list_s *list, AMX__bar_info_s *preferred);
KVUI_EXPORT bool AMX__ask_stored_visibility(const AMX__action_list_s *list, bool *visible);
KVUI_EXPORT void AMX__store_visibility(const AMX__action_list_s *list, bool visible);

// ---- Profiles ----
struct AMX__profile_s {
  std::string name; // the application
  AMX__content_s *internal_content = nullptr;
  AMX__content_s *custom_content = nullptr;
  AMX__layout_s *internal_layout = nullptr;
  AMX__layout_s *custom_layout = nullptr;
};
// The application's profile; made empty when there is none.
KVUI_EXPORT AMX__profile_s *AMX__ask_profile(const char *application);
KVUI_EXPORT AMX__profile_s *AMX__find_profile(const char *application);
KVUI_EXPORT void AMX_load_profile(const char *application);
KVUI_EXPORT void AMX_store_profile(const char *application);
KVUI_EXPORT void AMX_unload_profile(const char *application);
// A program-made toolbar that goes keeps the user's changes in the
// current application's profile.
KVUI_EXPORT void AMX__record_code_toolbar(AMX__action_list_s *list);

// ---- The site's permission ----
// False only when the site's default KV_allowMenubarCustomization is
// defined and false ("0", "false", "no" or "off").
KVUI_EXPORT bool AMX__is_menubar_customization_allowed();
// Whether the list is the menubar or one of its menus while the site
// forbids menubar customization: no edit or drop may change it.
KVUI_EXPORT bool AMX__is_locked_menubar_list(const AMX__action_list_s *list);

// ---- Save Layout ----
// The name a layout file is offered under: the task environment's, else
// the current application's menu file's, else the application's, in small
// letters; empty without any.
KVUI_EXPORT std::string AMX__default_layout_file_name();
// The file a typed name saves to: kept when it ends in ".rws" or ".mtx",
// else ".rws" is added. False for an empty name, and (after an error box)
// for one longer than a file name may be: it is never cut.
KVUI_EXPORT bool AMX__layout_file_name(const char *typed, std::string *name);

// ---- Quick customization ----
// The pop-up through which the user shows and hides the items of one bar
// (the previous one is destroyed first); null when none could be made.
KVUI_EXPORT AMX__action_list_s *AMX__open_bar_quick_customization(AMX__action_list_s *list);
// The pop-up the windowing layer shows when the user asks for it over bars
// (their native widgets): a cascade per bar, then the Customize command;
// its native widget, or null.
KVUI_ENTRY void *AMX__open_quick_customization(void **bar_widgets, int count);
// The windowing layer took the pop-up off the screen; it stays until the
// next one is made.
KVUI_ENTRY void AMX__close_quick_customization(void *widget);

// ---- Repository ----
KVUI_EXPORT AMX__content_s *AMX__ask_repository_content(AMX_repository_e which);
KVUI_EXPORT AMX__action_s *AMX__create_repository_action(const char *name, int type, int origin);
KVUI_EXPORT AMX__action_list_s *AMX__create_repository_list(const char *name, int type, int origin);
KVUI_EXPORT void AMX__delete_repository_action(AMX__action_s *action);
KVUI_EXPORT void AMX__delete_repository_list(AMX__action_list_s *list);
KVUI_EXPORT AMX__bar_content_s *AMX__find_repository_bar(const AMX__action_list_s *list);
// Whether a repository bar is offered in the current application: its list
// of applications ("A,B," or "A,B") names it as a whole name, or is empty.
KVUI_EXPORT bool AMX__bar_shown_in_application(const AMX__bar_content_s *bar);
KVUI_EXPORT void AMX__set_bar_applications(AMX__action_list_s *list, const char *text);
// Repository bars are available exactly in the applications they name.
KVUI_EXPORT void AMX__update_repository_bars();
KVUI_EXPORT AMX__action_s *AMX__create_my_menu(const char *id, int origin);
KVUI_EXPORT AMX__action_s *AMX__create_my_dropdown(const char *id, int origin);
KVUI_EXPORT AMX__action_s *AMX__create_my_usrcmd(const char *id, int origin);
KVUI_EXPORT void AMX__delete_my_command(AMX__action_s *action);
// The user's edits of an existing action, kept in the edit repository
// content of the origin.
KVUI_EXPORT void AMX__set_repository_title(AMX__action_s *action, const char *title, int origin);
KVUI_EXPORT void AMX__set_repository_dropdown_show_as_menu(AMX__action_s *action, bool on, int origin);
KVUI_EXPORT void AMX__set_repository_dropdown_columns(AMX__action_s *action, int columns, int origin);
KVUI_EXPORT void AMX__set_repository_usrcmd_kind(AMX__action_s *action, int kind, int origin);
KVUI_EXPORT void AMX__set_repository_usrcmd_command(AMX__action_s *action, const char *command, int origin);
// A user's global key for the action, kept in the repository for saving.
KVUI_EXPORT bool AMX__add_custom_global_accelerator(AMX__action_s *action, const char *text);
KVUI_EXPORT void AMX__merge_into_repository(AMX__content_s *content);
