// What the command model's files call of roles and of profile and role
// files: making and reading roles, and reading and writing the files.
#pragma once
#include <kvui/amx_roles.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

AMX__role_s *AMX__new_role(const char *name);
// The role's profile of an application, made empty when it has none.
AMX__profile_s *AMX__ask_role_profile(AMX__role_s *role, const char *application);
AMX__profile_s *AMX__find_role_profile(const AMX__role_s *role, const char *application);

// ---- Profile and role files ----
// Writes every profile (or the named application's) and, when none is
// named, the user's repository. False when the file was not written (the
// old file stays whole and the log says why).
bool AMX__write_profile_xml(const char *application, const char *path);
// Reads a file's profiles (or only the named application's) and its
// repository into the manager as data of `origin` (internal or custom).
// False when the file could not be read or parsed (the log says why).
bool AMX__read_profile_xml(const char *application, const char *path, int origin);
// A role file as a new role, or null.
AMX__role_s *AMX__read_role_xml(const char *path);

// ---- Profiles ----
// The user's profile file: user.mtx in that directory, else the bare name.
std::string AMX__ask_user_profile_file();

// ---- Roles ----
// The default role (KVII_DEFAULT_ROLE, else essentials.mtx, in the roles
// folder of a start-up or menu directory), read at the first call.
AMX__role_s *AMX__ask_default_role();
void AMX__seed_profile_from_default_role(const char *application);
void AMX__apply_role(AMX__role_s *role);
void AMX__hide_custom_toolbars();
// A name unique in time: the prefix, the date and time, a random number.
std::string AMX__unique_name(const char *prefix);
// Lists the current application's commands in the listing window.
void AMX__report_commands();
