// Profiles: what the command model keeps for one application while another
// is active. Entering an application applies its contents and layouts to
// the bars; leaving it takes the user's changes back from the bars into its
// profile and takes its contents and its own keys off again.
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>

#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

using namespace kvui::amx;

namespace {

// The fields a system list's reset callback is asked to rebuild: style, title and image.
constexpr std::uint32_t REBUILD_MARKS = AMX_ITEM_CHANGED_STYLE | AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_IMAGE;

// The session's manager; every profile list and lookup in this file goes through it.
AMX__action_manager_s &manager() { return state().manager; }

void free_profile(AMX__profile_s *profile);

// The profiles this module made, freed also when the process ends without
// a session reset (the manager's table itself is gone by then).
struct held_profiles_s {
  std::vector<AMX__profile_s *> profiles;
  ~held_profiles_s() {
    for (AMX__profile_s *profile : profiles)
      free_profile(profile);
  }
};
held_profiles_s g_held;

// Frees all four records and then the profile itself; the caller must then remove the pointer from
// every list that holds it.
void free_profile(AMX__profile_s *profile) {
  AMX__free_content(profile->internal_content);
  AMX__free_content(profile->custom_content);
  AMX__free_layout(profile->internal_layout);
  AMX__free_layout(profile->custom_layout);
  delete profile;
}

// Every system bar loses what contents put on it and is refilled by its
// owner, so that the application's contents can be applied afresh.
void rebuild_lists() {
  // Walks a copy, so changes that item removal or callbacks make to manager().lists do not disturb
  // the loop. Null lists, lists without a widget and user-made lists are skipped.
  const std::vector<AMX__action_list_s *> lists(manager().lists.begin(), manager().lists.end());
  for (AMX__action_list_s *list : lists) {
    if (list == nullptr || list->widget == nullptr || list->origin == AMX_ORIGIN_CUSTOM)
      continue;
    AMX__remove_items_by_origin(list, true, true);
    if (list->reset_cb != nullptr) {
      // The callback receives the marks both as a value and through this pointer; what it writes
      // back is not read.
      std::uint32_t remaining = REBUILD_MARKS;
      list->reset_cb(list, nullptr, 1, nullptr, REBUILD_MARKS, &remaining, list->reset_data);
    }
  }
}

void apply_if(AMX__content_s *content) {
  if (content != nullptr)
    AMX__apply_content(content);
}

void apply_keys_if(AMX__content_s *content) {
  if (content != nullptr)
    AMX__apply_content_accelerators(content);
}

} // namespace

namespace kvui::amx {

// Each profile is freed once; then the manager list, the name index and g_held are all emptied, so
// no stale pointer stays behind.
void free_profiles() {
  for (AMX__profile_s *profile : manager().profiles)
    free_profile(profile);
  manager().profiles.clear();
  state().profiles_by_name = {};
  g_held.profiles.clear();
}

void free_customization() {
  free_profiles();
  free_repository();
  free_accelerators();
}

// Null when no application is on top; make chooses between creating an empty profile and a plain
// lookup.
AMX__profile_s *current_profile(bool make) {
  const char *application = top_application();
  if (application == nullptr)
    return nullptr;
  return make ? AMX__ask_profile(application) : AMX__find_profile(application);
}

// Only custom contents lose their keys; internal contents keep theirs.
void clear_profile_accelerators() {
  for (AMX__profile_s *profile : manager().profiles)
    if (profile->custom_content != nullptr)
      AMX__clear_content_accelerators(profile->custom_content);
}

// The current profile is only looked up, never created; with no profile, only the repository keys,
// when all is true, are applied.
void apply_default_accelerators(bool all) {
  if (all) {
    apply_keys_if(AMX__get_action_manager()->repository[AMX_REPOSITORY_INTERNAL_CREATE]);
    apply_keys_if(AMX__get_action_manager()->repository[AMX_REPOSITORY_INTERNAL_EDIT]);
  }
  if (AMX__profile_s *profile = current_profile(false))
    apply_keys_if(profile->internal_content);
}

void load_application_profile(const char *application) { AMX_load_profile(application); }
void store_application_profile(const char *application) { AMX_store_profile(application); }
void unload_application_profile(const char *application) { AMX_unload_profile(application); }

void record_code_toolbar(AMX__action_list_s *list) { AMX__record_code_toolbar(list); }

// A list's reset asks the system's edit contents and the application's
// internal content and layout, in that order.
void apply_contents_for_reset(AMX__action_list_s *list) {
  // Null slots are skipped. Without a current profile only the repository is applied, and the
  // internal layout is applied with no custom layout.
  const auto &repository = AMX__get_action_manager()->repository;
  for (AMX__content_s *content : {repository[AMX_REPOSITORY_INTERNAL_EDIT], repository[AMX_REPOSITORY_CUSTOM_EDIT]})
    if (content != nullptr)
      AMX__apply_bar_content_to_list(content, list, true);
  AMX__profile_s *profile = current_profile(false);
  if (profile == nullptr)
    return;
  if (profile->internal_content != nullptr)
    AMX__apply_bar_content_to_list(profile->internal_content, list, true);
  if (profile->internal_layout != nullptr)
    AMX__apply_layout_to_list(list, nullptr, profile->internal_layout);
}

void reset_action_from_contents(AMX__action_s *action, std::uint32_t *marks, std::uint32_t *param_marks) {
  const auto &repository = AMX__get_action_manager()->repository;
  AMX__profile_s *profile = current_profile(false);
  // Sources in order of priority: the profile's internal content, custom edit, custom create,
  // internal edit, internal create.
  AMX__content_s *sources[] = {profile != nullptr ? profile->internal_content : nullptr,
                               repository[AMX_REPOSITORY_CUSTOM_EDIT], repository[AMX_REPOSITORY_CUSTOM_CREATE],
                               repository[AMX_REPOSITORY_INTERNAL_EDIT],
                               repository[AMX_REPOSITORY_INTERNAL_CREATE]};
  for (AMX__content_s *content : sources) {
    // Stops as soon as both masks are empty, for example when an earlier source restored
    // everything asked for.
    if (*marks == 0 && *param_marks == 0)
      return;
    if (content == nullptr)
      continue;
    // The content receives the current masks and may write narrowed ones through the pointers;
    // true means it restored everything, so both masks are cleared.
    if (AMX__reset_action_from_content(content, action, *marks, *param_marks, marks, param_marks)) {
      *marks = 0;
      *param_marks = 0;
      return;
    }
  }
}

void reset_item_from_contents(AMX__action_item_s *item, std::uint32_t *marks) {
  const auto &repository = AMX__get_action_manager()->repository;
  AMX__profile_s *profile = current_profile(false);
  // The profile's internal layout takes its marks off first; the contents are asked only for what
  // remains.
  if (profile != nullptr)
    reset_item_from_layout(profile->internal_layout, item, marks);
  AMX__content_s *sources[] = {profile != nullptr ? profile->internal_content : nullptr,
                               repository[AMX_REPOSITORY_CUSTOM_EDIT], repository[AMX_REPOSITORY_CUSTOM_CREATE],
                               repository[AMX_REPOSITORY_INTERNAL_EDIT],
                               repository[AMX_REPOSITORY_INTERNAL_CREATE]};
  for (AMX__content_s *content : sources) {
    if (*marks == 0)
      return;
    // Same order as for actions; a true result clears the remaining marks and ends the search.
    if (content != nullptr && AMX__reset_item_from_content(content, item, *marks, marks)) {
      *marks = 0;
      return;
    }
  }
}

void clear_custom_action_edits(AMX__action_s *action, std::uint32_t marks, std::uint32_t param_marks) {
  clear_repository_edits(action, marks, param_marks);
}

} // namespace kvui::amx

AMX__profile_s *AMX__find_profile(const char *application) {
  // Null gives null; otherwise the name index decides, with no scan of the profile list.
  if (application == nullptr)
    return nullptr;
  AMX__profile_s *const *found = state().profiles_by_name.find(application);
  return found != nullptr ? *found : nullptr;
}

AMX__profile_s *AMX__ask_profile(const char *application) {
  // A null application is reported and gives null.
  if (!ERROR_check(application != nullptr, "profile") || application == nullptr)
    return nullptr;
  if (AMX__profile_s *profile = AMX__find_profile(application))
    return profile;
  // A new empty profile is entered in the manager list, in the name index keyed by its own name
  // string, and in g_held.
  auto *profile = new AMX__profile_s();
  profile->name = application;
  manager().profiles.push_back(profile);
  state().profiles_by_name.try_emplace(profile->name, profile);
  g_held.profiles.push_back(profile);
  return profile;
}

void AMX_load_profile(const char *application) {
  AMX__profile_s *profile = AMX__ask_profile(application);
  if (profile == nullptr)
    return;
  // Layout is held for the whole load, and the previous hold state is restored at the end, so
  // nested loads do not release it early.
  const bool was_held = AMX__hold_layout(true);
  first_profile_load();
  if (top_application() != nullptr)
    AMX__update_repository_bars();
  // Contents are reapplied only after the stack changed. Lists are rebuilt first; then system
  // internal edit, the profile's internal content, custom edit and the profile's custom content
  // are applied, with later ones applied on top.
  if (AMX__application_changed()) {
    rebuild_lists();
    const auto &repository = AMX__get_action_manager()->repository;
    apply_if(repository[AMX_REPOSITORY_INTERNAL_EDIT]);
    apply_if(profile->internal_content);
    apply_if(repository[AMX_REPOSITORY_CUSTOM_EDIT]);
    apply_if(profile->custom_content);
    clear_application_changed();
  }
  // Layouts are applied on every load when either exists, even when the contents were left as they
  // were.
  if (profile->custom_layout != nullptr || profile->internal_layout != nullptr)
    AMX__apply_layouts(profile->custom_layout, profile->internal_layout);
  AMX__hold_layout(was_held);
}

void AMX_store_profile(const char *application) {
  AMX__profile_s *profile = AMX__ask_profile(application);
  if (profile == nullptr)
    return;
  // Each builder is given the existing record, possibly null, and returns the record to keep,
  // which replaces the old pointer.
  profile->custom_layout = AMX__build_layout(profile->custom_layout);
  profile->custom_content = AMX__build_content(profile->custom_content, AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
}

void AMX_unload_profile(const char *application) {
  AMX__profile_s *profile = AMX__ask_profile(application);
  if (profile == nullptr)
    return;
  if (profile->custom_content != nullptr)
    AMX__unload_content(profile->custom_content);
  if (profile->internal_content != nullptr)
    AMX__unload_content(profile->internal_content);
  // The application's own keys leave with it.
  const std::vector<AMX__action_s *> actions(manager().actions.begin(), manager().actions.end());
  for (AMX__action_s *action : actions)
    for (std::size_t i = action->accelerators.size(); i-- > 0;) {
      // Guards against a removal that took away more than one entry.
      if (i >= action->accelerators.size())
        continue;
      // Copied, because removing the accelerator can change the vector that holds the element.
      const AMX__accel_s record = action->accelerators[i];
      // Only keys made by the program for application scope are removed; user keys and global keys
      // stay.
      if (record.origin == AMX_ORIGIN_CODE && record.scope == AMX_ACCEL_APPLICATION)
        AMX__remove_accelerator(action, record.text.c_str(), record.scope);
    }
}

void AMX__record_code_toolbar(AMX__action_list_s *list) {
  // Creates the current application's profile when needed; with no application or no list nothing
  // is recorded.
  AMX__profile_s *profile = current_profile(true);
  if (profile == nullptr || list == nullptr)
    return;
  if (profile->custom_content == nullptr)
    profile->custom_content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  record_list_into(profile->custom_content, list);
  if (profile->custom_layout == nullptr)
    profile->custom_layout = AMX__new_layout();
  AMX__store_list_layout(profile->custom_layout, list);
  // The records go with the list.
  if (AMX__bar_content_s *bar = AMX__find_bar_content(profile->custom_content, list->name, list->type)) {
    // Links to the live list and its items are cleared, so the stored records refer to nothing
    // once the toolbar is gone.
    bar->list = nullptr;
    for (auto &info : bar->items)
      info->item = nullptr;
  }
  if (AMX__bar_layout_s *bar = AMX__find_bar_layout(profile->custom_layout, list->name, list->type)) {
    bar->list = nullptr;
    for (auto &info : bar->items)
      info->item = nullptr;
  }
}
