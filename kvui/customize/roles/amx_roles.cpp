// Roles: the default role that seeds the repository and reset profiles,
// loading a role file into the session, and a role made of the session.
#include <kvui/amx_accel.h>
#include <kvui/amx_roles.h>
#include <kvui/layui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/session/clock.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "commonkit/dir.h"
#include "commonkit/stub.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"
#include "kvui/toolkit/window_layout/layui_internal.h"

using namespace kvui::amx;

namespace {

// Translated at the first default-role search; when it translates to null, DEFAULT_ROLE_FILE is
// searched for instead.
constexpr const char *DEFAULT_ROLE_VARIABLE = "KVII_DEFAULT_ROLE";
constexpr const char *DEFAULT_ROLE_FILE = "essentials.mtx";
// AMX__ask_default_role searches the start-up directories first and the menu directories only when
// no start-up directory held the role file.
constexpr const char *STARTUP_DIRS = "$KVOPEN_STARTUP_DIR";
constexpr const char *MENU_DIRS = "$KVII_DEFAULT_MENU_DIR";
constexpr const char *ROLES_FOLDER = "roles";
// Key, title and text of the question AMX_load_workspace asks before reading a role; a declined
// answer returns before the file is opened.
constexpr const char *CONFIRM_KEY = "Role_WarnUserAboutPossibleCustomizationLoose";
constexpr const char *CONFIRM_TITLE = "Load Role";
constexpr const char *CONFIRM_TEXT =
    "This action can overwrite the menu and toolbar customization that has been stored in your user.mtx "
    "file.\nRefer to on-line Help documentation for further information.\n";
// Prefix of the generated name of a role made from the session without a name.
constexpr const char *ROLE_NAME_PREFIX = "WORKSPACE";
// The number of fields the clock pattern in AMX__unique_name must fill; when fewer are filled, the
// name falls back to the prefix and a random number.
constexpr int TIME_PARTS = 6;

// default_read makes the default-role search run once per session, even when it finds nothing;
// default_role is owned here; workspace_cb is only stored and handed back.
struct state_s {
  bool default_read = false;
  AMX__role_s *default_role = nullptr;
  AMX_workspace_cb_t workspace_cb = nullptr;
};
state_s s;

// The default role goes with the session, and with the process when it
// ends without a session reset.
struct held_default_s {
  // Frees the default role at process end; after a session reset s.default_role is null and
  // AMX__free_role returns at once.
  ~held_default_s() { AMX__free_role(s.default_role); }
};
held_default_s g_held;
// At session reset the default role is freed and the state cleared, so the next
// AMX__ask_default_role searches again.
const kvui::session_registration reg{"roles", [] {
                                       AMX__free_role(s.default_role);
                                       s = state_s{};
                                     }};

struct role_search_s {
  std::string file;
  std::string found;
};

// Callback of DIR_walk_directory: answers 1 and records the path when directory/roles/file is a
// regular file; a filesystem error counts as not found, with no exception.
int find_role(const char *directory, void *data) {
  auto *search = static_cast<role_search_s *>(data);
  const std::string path = std::string(directory) + "/" + ROLES_FOLDER + "/" + search->file;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return 0;
  search->found = path;
  return 1;
}

AMX__action_manager_s &manager() { return state().manager; }

// Replaces only the custom content and layout, freeing the target's old ones first; a null source
// part leaves the target's part null, and internal parts are untouched.
void copy_profile_into(AMX__profile_s *target, const AMX__profile_s *source) {
  AMX__free_content(target->custom_content);
  AMX__free_layout(target->custom_layout);
  target->custom_content = source->custom_content != nullptr ? AMX__copy_content(source->custom_content) : nullptr;
  target->custom_layout = source->custom_layout != nullptr ? AMX__copy_layout(source->custom_layout) : nullptr;
}

// Only the custom-create and custom-edit repositories of the role are merged; null ones are
// skipped.
void merge_role_repository(const AMX__role_s *role) {
  for (AMX__content_s *content :
       {role->repository[AMX_REPOSITORY_CUSTOM_CREATE], role->repository[AMX_REPOSITORY_CUSTOM_EDIT]})
    if (content != nullptr)
      AMX__merge_into_repository(content);
}

// An application list names an application when one of its comma-separated
// names is that name whole; no list, or an empty one, names every one.
bool list_names(const char *list, const std::string &application) {
  if (list == nullptr || *list == '\0')
    return true;
  std::string_view rest = list;
  // Example: list "a,bc" against "b": "a" fails, the rest becomes "bc", no comma is left, "bc"
  // fails, so the answer is false; a part must match whole.
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == application)
      return true;
    if (comma == std::string_view::npos)
      break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

// A name is taken when an action or an action list already bears it.
bool name_taken(const std::string &name) {
  return AMX__find_action_by_name(name.c_str()) != nullptr || AMX__find_action_list_by_name(name.c_str()) != nullptr;
}

} // namespace

// The caller owns the role and frees it with AMX__free_role; a null name gives an empty one.
AMX__role_s *AMX__new_role(const char *name) {
  auto *role = new AMX__role_s;
  role->name = name != nullptr ? name : "";
  return role;
}

// Frees all four parts of each profile, every repository entry, and the role; null is ignored.
void AMX__free_role(AMX__role_s *role) {
  if (role == nullptr)
    return;
  for (AMX__profile_s *profile : role->profiles) {
    AMX__free_content(profile->internal_content);
    AMX__free_content(profile->custom_content);
    AMX__free_layout(profile->internal_layout);
    AMX__free_layout(profile->custom_layout);
    delete profile;
  }
  for (AMX__content_s *content : role->repository)
    AMX__free_content(content);
  delete role;
}

// The first profile whose name equals the application exactly; null role or application gives
// null.
AMX__profile_s *AMX__find_role_profile(const AMX__role_s *role, const char *application) {
  if (role == nullptr || application == nullptr)
    return nullptr;
  for (AMX__profile_s *profile : role->profiles)
    if (profile->name == application)
      return profile;
  return nullptr;
}

// Finds the profile or appends an empty one, owned by the role.
AMX__profile_s *AMX__ask_role_profile(AMX__role_s *role, const char *application) {
  if (role == nullptr || application == nullptr)
    return nullptr;
  if (AMX__profile_s *profile = AMX__find_role_profile(role, application))
    return profile;
  auto *profile = new AMX__profile_s;
  profile->name = application;
  role->profiles.push_back(profile);
  return profile;
}

// After the first call the cached result is answered, even null, until a session reset clears
// default_read.
AMX__role_s *AMX__ask_default_role() {
  if (s.default_read)
    return s.default_role;
  s.default_read = true;
  const char *named = ENV_translate_variable(DEFAULT_ROLE_VARIABLE);
  role_search_s search{named != nullptr ? named : DEFAULT_ROLE_FILE, {}};
  if (DIR_walk_directory(STARTUP_DIRS, CFI_DIRECTORY_TYPE, true, find_role, nullptr, &search) == 0)
    DIR_walk_directory(MENU_DIRS, CFI_DIRECTORY_TYPE, true, find_role, nullptr, &search);
  if (search.found.empty())
    return nullptr;
  // A role that fails to read leaves default_role null, and it is not retried this session.
  s.default_role = AMX__read_role_xml(search.found.c_str());
  if (s.default_role != nullptr)
    ERROR_lprintf("DEFAULT_ROLE::LOAD - Default Role from %s file was loaded successfully\n", search.found.c_str());
  return s.default_role;
}

// Fills only the custom content and layout the application's profile lacks; parts it already has
// are kept, and the role keeps its own copies.
void AMX__seed_profile_from_default_role(const char *application) {
  AMX__role_s *role = AMX__ask_default_role();
  if (role == nullptr || application == nullptr)
    return;
  AMX__profile_s *profile = AMX__ask_profile(application);
  const AMX__profile_s *seed = AMX__find_role_profile(role, application);
  if (profile == nullptr || seed == nullptr)
    return;
  if (profile->custom_content == nullptr && seed->custom_content != nullptr)
    profile->custom_content = AMX__copy_content(seed->custom_content);
  if (profile->custom_layout == nullptr && seed->custom_layout != nullptr)
    profile->custom_layout = AMX__copy_layout(seed->custom_layout);
}

// Confirms, reads, applies and frees the role in that order; a declined question or an unreadable
// file changes nothing.
void AMX_load_workspace(const char *path) {
  if (path == nullptr)
    return;
  if (MT_user_controlled_message(CONFIRM_KEY, CONFIRM_TITLE, CONFIRM_TEXT) == MT_USER_MESSAGE_DECLINED)
    return;
  AMX__role_s *role = AMX__read_role_xml(path);
  if (role == nullptr)
    return;
  AMX__apply_role(role);
  AMX__free_role(role);
  ERROR_lprintf("ROLE::LOAD - Role from %s file was loaded successfully\n", path);
  // Only the current release keeps the last role in the registry.
  if constexpr (!kvui::earlier_release)
    kvui::layui::remember_last_role(path);
}

// The layout is held while profiles change and its former hold state is restored on every return;
// with no top application nothing, not even the repository, is applied.
void AMX__apply_role(AMX__role_s *role) {
  if (role == nullptr)
    return;
  const bool was_held = AMX__hold_layout(true);
  const char *top = AMX_ask_top_application();
  if (top == nullptr) {
    AMX__hold_layout(was_held);
    return;
  }
  // The top application's name is copied before any profile changes; the comparisons below use
  // this copy.
  const std::string current = top;
  merge_role_repository(role);
  // Unnamed profiles are skipped; unknown applications get a new profile, other applications are
  // overwritten, and the current one is reset, stripped of custom toolbars, overwritten, marked
  // changed and reloaded so its display follows the role.
  for (const AMX__profile_s *source : role->profiles) {
    if (source->name.empty())
      continue;
    AMX__profile_s *profile = AMX__find_profile(source->name.c_str());
    if (profile == nullptr) {
      copy_profile_into(AMX__ask_profile(source->name.c_str()), source);
    } else if (profile->name != current) {
      copy_profile_into(profile, source);
    } else {
      AMX__reset_application_accelerators();
      AMX_reset_profile(current.c_str());
      AMX__hide_custom_toolbars();
      copy_profile_into(profile, source);
      set_application_changed();
      AMX_load_profile(current.c_str());
    }
  }
  refresh_customize_dialog();
  AMX__hold_layout(was_held);
}

// Copies the custom parts of each session profile the applications list names, the title when
// given, and the custom-create and custom-edit repositories; a null name gets a unique WORKSPACE
// name, and the caller owns the role.
AMX__role_s *AMX__make_role_from_session(const char *name, const char *title, const char *applications) {
  AMX__role_s *role = AMX__new_role(name != nullptr ? name : AMX__unique_name(ROLE_NAME_PREFIX).c_str());
  for (const AMX__profile_s *profile : manager().profiles) {
    if (!list_names(applications, profile->name))
      continue;
    AMX__profile_s *copy = AMX__ask_role_profile(role, profile->name.c_str());
    copy_profile_into(copy, profile);
  }
  if (title != nullptr)
    role->title = title;
  for (AMX_repository_e which : {AMX_REPOSITORY_CUSTOM_CREATE, AMX_REPOSITORY_CUSTOM_EDIT})
    if (const AMX__content_s *content = manager().repository[which])
      role->repository[which] = AMX__copy_content(content);
  return role;
}

void AMX__hide_custom_toolbars() {
  // The loop runs over a copy of the manager's lists, so the visibility calls cannot disturb it if
  // they change that container.
  const std::vector<AMX__action_list_s *> lists(manager().lists.begin(), manager().lists.end());
  for (AMX__action_list_s *list : lists)
    if (list->type == AMX_LIST_TOOLBAR && list->origin == AMX_ORIGIN_CUSTOM)
      AMX__set_action_list_visibility(list, false);
}

// Example: clock text "aa/bb/cccc dd:ee:ff", prefix WORKSPACE and random 42 give
// "WORKSPACE_aa_bb_cccc_dd_ee_ff_42"; the loop repeats until the name is unused.
std::string AMX__unique_name(const char *prefix) {
  const char *start = prefix != nullptr ? prefix : "";
  for (;;) {
    const std::string now = CLOCK_ask_date_time_text(CLOCK_FORM_DATE_TIME, CLOCK_PRECISION_SECONDS);
    // Each field takes at most four characters and the terminator, so eight bytes suffice.
    char parts[TIME_PARTS][8] = {};
    const int random = static_cast<int>(RAND_lrand48());
    std::string name;
    if (std::sscanf(now.c_str(), "%2s/%2s/%4s %2s:%2s:%2s", parts[0], parts[1], parts[2], parts[3], parts[4],
                    parts[5]) == TIME_PARTS)
      name = kvui::format("%s_%s_%s_%s_%s_%s_%s_%d", start, parts[0], parts[1], parts[2], parts[3], parts[4],
                          parts[5], random);
    else
      name = kvui::format("%s_%d", start, random);
    // Two names made in one second differ by their random numbers; one
    // that is already borne is made again.
    if (!name_taken(name))
      return name;
  }
}

// A null callback is stored too and handed back by workspace_callback.
void AMX_set_workspace_callback(AMX_workspace_cb_t callback) { s.workspace_cb = callback; }

namespace kvui::amx {

std::string unique_name(const char *prefix) { return AMX__unique_name(prefix); }

AMX_workspace_cb_t workspace_callback() { return s.workspace_cb; }

} // namespace kvui::amx
