// The profiles' files: reading every source at start-up in a fixed order,
// writing the user's profile file at the end of the session, single files
// on request, and resetting an application's profile.
#include <kvui/amx_registry.h>
#include <kvui/amx_roles.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"
#include "commonkit/dir.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/registry/amx_registry_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

using namespace kvui::amx;

namespace {

constexpr const char *USER_PROFILE_DIR_VARIABLE = "KVII_USER_PROFILE_DIR";
constexpr const char *LOAD_RWS_VARIABLE = "KVII_LOAD_RWS";
constexpr const char *LOAD_SYSTEM_MTX_VARIABLE = "KVII_LOAD_SYSTEM_MTX";
constexpr const char *APPLICATION_DIRS = "$KVOPEN_APPLICATION_DIR";
constexpr const char *MENU_DIRS = "$KVII_DEFAULT_MENU_DIR";
constexpr const char *USER_PROFILE_FILE = "user.mtx";
constexpr const char *MASTER_PROFILE_FILE = "master.dtx";
constexpr const char *UNREADABLE_SUFFIX = ".unreadable";
// Values are matched exactly, so Off or false switch nothing off.
constexpr const char *SWITCHED_OFF[] = {"no", "NO", "off", "OFF", "0"};

// Session state, reset to these defaults by the session registration below.
struct state_s {
  bool environment_read = false;
  bool read_registry_workspace = true;
  bool read_system_files = true;
  // Cleared by first_profile_load so that the repository is built once per session.
  bool first_load = true;
  std::string user_profile_dir;
  // A user's profile file that was there but could not be read, kept
  // aside before the end of the session writes a new one.
  std::string unreadable_user_file;
  // Counts of AMX_read_profiles and AMX_write_profiles calls, read by the test functions at the
  // end.
  int reads = 0;
  int writes = 0;
};
state_s s;
// On a session reset s returns to its defaults; the digest records its current state.
const kvui::session_registration reg{"profile files", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool switched_on(const char *variable) {
  // An unset variable counts as on.
  const char *value = ENV_translate_variable(variable);
  if (value == nullptr)
    return true;
  for (const char *off : SWITCHED_OFF)
    if (std::strcmp(value, off) == 0)
      return false;
  return true;
}

bool writable_directory(const char *path) {
  // The error code keeps std::filesystem from throwing; a null, empty or unwritable path gives
  // false.
  std::error_code error;
  return path != nullptr && *path != '\0' && std::filesystem::is_directory(path, error) &&
         ::access(path, W_OK) == 0;
}

bool regular_file(const std::string &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

struct master_search_s {
  std::string found;
};

int find_master(const char *directory, void *data) {
  // Called once per directory: keeps the master.dtx path of the directory that has one and returns
  // 1 once it is found.
  auto *search = static_cast<master_search_s *>(data);
  const std::string path = std::string(directory) + "/" + MASTER_PROFILE_FILE;
  if (!regular_file(path))
    return 0;
  search->found = path;
  return 1;
}

int read_system_file(const char *path, void *) {
  // Each .mtx found in the system directories is read as system content; the read result is
  // ignored and 0 is returned.
  AMX__read_profile_xml(nullptr, path, AMX_ORIGIN_INTERNAL);
  return 0;
}

void read_user_file(const std::string &path) {
  // Only a path of the .mtx type is read. A failed read of a file that exists is remembered; a
  // missing file is not.
  if (CFI_get_file_type(path.c_str()) != CFI_MTX_TYPE)
    return;
  const bool present = regular_file(path);
  if (!AMX__read_profile_xml(nullptr, path.c_str(), AMX_ORIGIN_CUSTOM) && present)
    s.unreadable_user_file = path;
}

// The file that could not be read is renamed, so that writing the new one
// loses nothing the user may still want.
void set_aside_unreadable(const std::string &path) {
  // Acts only for the remembered path, and at most once, because the record is cleared first; a
  // file that is gone by then is left alone.
  if (s.unreadable_user_file != path)
    return;
  s.unreadable_user_file.clear();
  if (!regular_file(path))
    return;
  std::string aside, why;
  if (CFI_set_aside_file(path.c_str(), UNREADABLE_SUFFIX, &aside, &why) == 0)
    ERROR_lprintf("Velk could not read %s at start-up; it is kept as %s\n", path.c_str(), aside.c_str());
  else
    ERROR_lprintf("Velk could not read %s at start-up and cannot keep it aside (%s)\n", path.c_str(), why.c_str());
}

AMX__action_manager_s &manager() { return state().manager; }


void apply_if(AMX__content_s *content) {
  if (content != nullptr)
    AMX__apply_content(content);
}

} // namespace

namespace kvui::amx {

// The user's bars and commands follow the session again; a refresh keeps
// every entry, so the content never ends empty here.
void refresh_custom_create_repository() {
  AMX__content_s *content = state().manager.repository[AMX_REPOSITORY_CUSTOM_CREATE];
  // Rebuilt only when it holds some action or bar; an empty or missing repository is left as it
  // is.
  if (content != nullptr && (!content->actions.empty() || !content->bars.empty()))
    AMX__build_content(content, AMX_CONTENT_CREATE, AMX_ORIGIN_CUSTOM, true);
}

// The first profile load of a session makes the repository's bars and
// commands and adds the default role's.
void first_profile_load() {
  // Runs once per session: system creation content is applied, then user creation content, then
  // the default role's create and edit content is merged in.
  if (!s.first_load)
    return;
  AMX__role_s *role = AMX__ask_default_role();
  apply_if(manager().repository[AMX_REPOSITORY_INTERNAL_CREATE]);
  apply_if(manager().repository[AMX_REPOSITORY_CUSTOM_CREATE]);
  if (role != nullptr)
    for (AMX__content_s *content :
         {role->repository[AMX_REPOSITORY_CUSTOM_CREATE], role->repository[AMX_REPOSITORY_CUSTOM_EDIT]})
      if (content != nullptr)
        AMX__merge_into_repository(content);
  s.first_load = false;
}

} // namespace kvui::amx

const char *AMX_ask_user_profile_dir() {
  // The directory named by the variable wins, else the application folder, and each must be a
  // writable directory. The returned pointer points into s and changes on the next call.
  const char *named = ENV_translate_variable(USER_PROFILE_DIR_VARIABLE);
  if (writable_directory(named)) {
    s.user_profile_dir = named;
    return s.user_profile_dir.c_str();
  }
  const char *folder = DIR_ask_velk_application_folder();
  if (writable_directory(folder)) {
    s.user_profile_dir = folder;
    return s.user_profile_dir.c_str();
  }
  return nullptr;
}

std::string AMX__ask_user_profile_file() {
  const char *directory = AMX_ask_user_profile_dir();
  // Without a usable directory the bare file name is returned, so it is relative to the working
  // directory.
  if (directory == nullptr)
    return USER_PROFILE_FILE;
  return std::string(directory) + "/" + USER_PROFILE_FILE;
}

// Read order: preferences, master file, registry workspace, system .mtx files from the menu and
// then the application directories, and the user's file last.
void AMX_read_profiles() {
  ++s.reads;
  const std::string user_file = AMX__ask_user_profile_file();
  // The two switches are read from the environment once per session.
  if (!s.environment_read) {
    s.environment_read = true;
    s.read_registry_workspace = switched_on(LOAD_RWS_VARIABLE);
    s.read_system_files = switched_on(LOAD_SYSTEM_MTX_VARIABLE);
  }
  AMX__read_ui_preferences();
  master_search_s master;
  // The master file is looked for in the application directories, and in the menu directories only
  // when that walk returns 0.
  if (DIR_walk_directory(APPLICATION_DIRS, CFI_DIRECTORY_TYPE, true, find_master, nullptr, &master) == 0)
    DIR_walk_directory(MENU_DIRS, CFI_DIRECTORY_TYPE, true, find_master, nullptr, &master);
  if (!master.found.empty())
    AMX__read_profile_xml(nullptr, master.found.c_str(), AMX_ORIGIN_INTERNAL);
  if (s.read_registry_workspace)
    AMX__read_registry_workspace();
  if (s.read_system_files) {
    DIR_walk_directory(MENU_DIRS, CFI_MTX_TYPE, false, nullptr, read_system_file, nullptr);
    DIR_walk_directory(APPLICATION_DIRS, CFI_MTX_TYPE, false, nullptr, read_system_file, nullptr);
  }
  read_user_file(user_file);
}

void AMX_write_profiles() {
  ++s.writes;
  const std::string user_file = AMX__ask_user_profile_file();
  // The top application's profile is stored before writing, and an unreadable user file is set
  // aside before the new file replaces it.
  if (const char *application = AMX_ask_top_application())
    AMX_store_profile(application);
  set_aside_unreadable(user_file);
  AMX_write_profile_to_file(nullptr, user_file.c_str());
  AMX__write_ui_preferences();
}

bool AMX_write_profile_to_file(const char *application, const char *path) {
  if (!ERROR_check(path != nullptr, "filename") || path == nullptr)
    return false;
  // The file type decides the writer: .mtx refreshes the user's creation repository first, .rws
  // exports a registry workspace, and any other type is logged and refused.
  switch (CFI_get_file_type(path)) {
  case CFI_MTX_TYPE:
    refresh_custom_create_repository();
    return AMX__write_profile_xml(application, path);
  case CFI_RWS_TYPE:
    return AMX__export_registry_workspace(application, path);
  default:
    // Said in every run: a file the user named is not written.
    ERROR_lprintf("Velk writes profiles only to .mtx and .rws files; %s is not written\n", path);
    ERROR_check(false, "cfi_file_type == CFI_MTX_TYPE || cfi_file_type == CFI_RWS_TYPE");
    return false;
  }
}

void AMX_read_profile_from_file(const char *application, const char *path) {
  if (!ERROR_check(path != nullptr, "filename") || path == nullptr)
    return;
  // Only .mtx files are read, always as user content.
  if (CFI_get_file_type(path) != CFI_MTX_TYPE) {
    ERROR_check(false, "cfi_file_type == CFI_MTX_TYPE");
    return;
  }
  AMX__read_profile_xml(application, path, AMX_ORIGIN_CUSTOM);
}

void AMX_reset_profile(const char *application) {
  AMX__profile_s *profile = AMX__ask_profile(application);
  if (profile == nullptr)
    return;
  AMX__role_s *role = AMX__ask_default_role();
  // The layout is held during the reset, and its earlier hold state is restored at the end.
  const bool was_held = AMX__hold_layout(true);
  // The user's keys stay bound; the user's items leave the bars.
  profile->custom_content = AMX__build_content(profile->custom_content, AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  // The user's accelerators are cleared and the content unloaded before the layout and content are
  // freed and set to null.
  if (profile->custom_content != nullptr) {
    AMX__clear_content_accelerators(profile->custom_content);
    AMX__unload_content(profile->custom_content);
  }
  AMX__free_layout(profile->custom_layout);
  profile->custom_layout = nullptr;
  AMX__free_content(profile->custom_content);
  profile->custom_content = nullptr;
  AMX__update_repository_bars();
  // Iterates over a copy of the lists; only non-user lists with a widget are reset.
  const std::vector<AMX__action_list_s *> lists(manager().lists.begin(), manager().lists.end());
  for (AMX__action_list_s *list : lists)
    if (list->widget != nullptr && list->origin != AMX_ORIGIN_CUSTOM)
      AMX__reset_action_list(list, true, false);
  AMX__hide_custom_toolbars();
  // As in first_profile_load, the default role's create and edit content goes back into the
  // repository; then the profile is seeded from that role and loaded again.
  if (role != nullptr)
    for (AMX__content_s *content :
         {role->repository[AMX_REPOSITORY_CUSTOM_CREATE], role->repository[AMX_REPOSITORY_CUSTOM_EDIT]})
      if (content != nullptr)
        AMX__merge_into_repository(content);
  AMX__seed_profile_from_default_role(application);
  set_application_changed();
  AMX_load_profile(application);
  refresh_customize_dialog();
  AMX__hold_layout(was_held);
}

void AMX_reset_current_application_profile() {
  if (const char *application = AMX_ask_top_application())
    AMX_reset_profile(application);
}

// Test counters; the reset function clears both.
int AMX__ask_profile_writes_for_tests() { return s.writes; }
int AMX__ask_profile_reads_for_tests() { return s.reads; }
void AMX__reset_profile_reads_for_tests() {
  s.reads = 0;
  s.writes = 0;
}
