// Profile and role files, and roles: a customization that can be handed
// from user to user, with a title, a bitmap and a description.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include <kvui/kvui_export.h>

struct AMX__profile_s;
struct AMX__content_s;

struct AMX__role_s {
  std::string name; // the file's name attribute, else its path
  std::optional<std::string> title;
  std::optional<std::string> bitmap;
  std::optional<std::string> description; // lines separated by line feeds
  std::vector<AMX__profile_s *> profiles; // owned; only custom content and layout are used
  AMX__content_s *repository[AMX_REPOSITORY_COUNT] = {}; // owned
};

KVUI_EXPORT void AMX__free_role(AMX__role_s *role);

// ---- Profile and role files ----
KVUI_EXPORT bool AMX__write_role_xml(const AMX__role_s *role, const char *path);
// The root's name, title, bitmap and category and the description of a
// role file, read without building the document. Outputs receive new
// strings (null for what is absent; free with std::free) and may be null
// for category and translate.
KVUI_EXPORT bool AMX_ask_workspace_properties(const char *path, char **name, char **title, char **bitmap,
                                              char **category, char **description, bool *translate);

// ---- Profiles ----
// The directory of the user's profile file, or null.
KVUI_EXPORT const char *AMX_ask_user_profile_dir();
KVUI_EXPORT void AMX_reset_profile(const char *application);
// Writes one application's (or, with null, all) profile data to a .mtx
// file, or a registry workspace export to a .rws file; false when nothing
// was written.
KVUI_EXPORT bool AMX_write_profile_to_file(const char *application, const char *path);
// Reads a .mtx file as the user's data.
KVUI_EXPORT void AMX_read_profile_from_file(const char *application, const char *path);

// ---- Roles ----
// Asks the user, then loads the role file.
KVUI_EXPORT void AMX_load_workspace(const char *path);
// Runs the Role Properties dialog for a new role written to `path`, or,
// without a path, asks for the file first; answers the path of the role
// file written (the caller frees it with SM_free), else null.
KVUI_EXPORT char *AMX_create_new_workspace(const char *path, const char *default_name);
// A role of the session's profiles named in `applications` (whole names,
// comma-separated; null or empty: all) and of its repository.
KVUI_EXPORT AMX__role_s *AMX__make_role_from_session(const char *name, const char *title,
                                                      const char *applications);
using AMX_workspace_cb_t = void (*)(const char *path);
KVUI_EXPORT void AMX_set_workspace_callback(AMX_workspace_cb_t callback);
// Runs the Role Properties dialog for an existing role file; true when the
// file was rewritten.
KVUI_EXPORT bool AMX_edit_workspace(const char *path);
