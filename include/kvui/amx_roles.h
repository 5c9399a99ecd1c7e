// Profile and role files, and roles: a customization that can be handed
// from user to user, with a title, a bitmap and a description.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include <kvui/kvui_export.h>

struct AMX__role_s {
  std::string name; // the file's name attribute, else its path
  std::optional<std::string> title;
  std::optional<std::string> bitmap;
  std::optional<std::string> description; // lines separated by line feeds
  std::vector<AMX__profile_s *> profiles; // owned; only custom content and layout are used
  AMX__content_s *repository[AMX_REPOSITORY_COUNT] = {}; // owned
};

KVUI_EXPORT AMX__role_s *AMX__new_role(const char *name);
KVUI_EXPORT void AMX__free_role(AMX__role_s *role);
// The role's profile of an application, made empty when it has none.
KVUI_EXPORT AMX__profile_s *AMX__ask_role_profile(AMX__role_s *role, const char *application);
KVUI_EXPORT AMX__profile_s *AMX__find_role_profile(const AMX__role_s *role, const char *application);

// ---- Profile and role files ----
// Writes every profile (or the named application's) and, when none is
// named, the user's repository. False when the file was not written (the
// old file stays whole and the log says why).
KVUI_EXPORT bool AMX__write_profile_xml(const char *application, const char *path);
KVUI_EXPORT bool AMX__write_role_xml(const AMX__role_s *role, const char *path);
// Reads a file's profiles (or only the named application's) and its
// repository into the manager as data of `origin` (internal or custom).
// False when the file could not be read or parsed (the log says why).
KVUI_EXPORT bool AMX__read_profile_xml(const char *application, const char *path, int origin);
// A role file as a new role, or null.
KVUI_EXPORT AMX__role_s *AMX__read_role_xml(const char *path);
// The root's name, title, bitmap and category and the description of a
// role file, read without building the document. Outputs receive new
// strings (null for what is absent; free with std::free) and may be null
// for category and translate.
KVUI_EXPORT bool AMX_ask_workspace_properties(const char *path, char **name, char **title, char **bitmap,
                                              char **category, char **description, bool *translate);

// ---- Profiles ----
// The directory of the user's profile file, or null.
KVUI_EXPORT const char *AMX_ask_user_profile_dir();
// The user's profile file: user.mtx in that directory, else the bare name.
KVUI_EXPORT std::string AMX__ask_user_profile_file();
KVUI_EXPORT void AMX_reset_profile(const char *application);
// Writes one application's (or, with null, all) profile data to a .mtx
// file, or a registry workspace export to a .rws file; false when nothing
// was written.
KVUI_EXPORT bool AMX_write_profile_to_file(const char *application, const char *path);
// Reads a .mtx file as the user's data.
KVUI_EXPORT void AMX_read_profile_from_file(const char *application, const char *path);

// ---- Roles ----
// The default role (KVII_DEFAULT_ROLE, else essentials.mtx, in the roles
// folder of a start-up or menu directory), read at the first call.
KVUI_EXPORT AMX__role_s *AMX__ask_default_role();
KVUI_EXPORT void AMX__seed_profile_from_default_role(const char *application);
// Asks the user, then loads the role file.
KVUI_EXPORT void AMX_load_workspace(const char *path);
// Runs the Role Properties dialog for a new role written to `path`, or,
// without a path, asks for the file first; answers the path of the role
// file written (the caller frees it with SM_free), else null.
KVUI_EXPORT char *AMX_create_new_workspace(const char *path, const char *default_name);
KVUI_EXPORT void AMX__apply_role(AMX__role_s *role);
// A role of the session's profiles named in `applications` (whole names,
// comma-separated; null or empty: all) and of its repository.
KVUI_EXPORT AMX__role_s *AMX__make_role_from_session(const char *name, const char *title,
                                                      const char *applications);
KVUI_EXPORT void AMX__hide_custom_toolbars();
// A name unique in time: the prefix, the date and time, a random number.
KVUI_EXPORT std::string AMX__unique_name(const char *prefix);
using AMX_workspace_cb_t = void (*)(const char *path);
KVUI_EXPORT void AMX_set_workspace_callback(AMX_workspace_cb_t callback);
// Lists the current application's commands in the listing window.
KVUI_EXPORT void AMX__report_commands();
