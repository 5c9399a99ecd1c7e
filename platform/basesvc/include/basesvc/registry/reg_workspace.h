// Registry workspaces: named sets of registry values read from workspace
// files ("*.rws"), such as the site's defaults shipped with the
// applications. While a workspace is current, an ask that finds nothing in
// the user's registry answers from it; stores always go to the user's
// registry. A workspace file has the registry file's text form:
//   KVUI registry 1
//   ["HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\current\\Layout"]
//   "Save Layout"=int:1
//   KVUI registry end
#pragma once
#include <string>

struct REG_workspace_s;

enum REG_workspace_status_t {
  // The file could not be read (missing, not a regular file, too large).
  REG_WORKSPACE_UNREADABLE = 1555010,
  // The file is not a workspace file; the workspace keeps what it had.
  REG_WORKSPACE_CORRUPT = 1555011,
  REG_WORKSPACE_NONE = 1555012,
};

// A new, empty workspace kept for the session. `kind` is kept with it.
REG_workspace_s *REG_create_workspace(const char *name, int kind);
// Adds the values of a workspace file (a value read again replaces the
// earlier one). A bad file is refused whole with a log line naming the
// file and the line; nothing it holds is taken.
int REG_load_workspace(REG_workspace_s *workspace, const char *file);
// Makes `workspace` current (null: the user's registry alone) and answers
// the one current before.
REG_workspace_s *REG_set_current_workspace(REG_workspace_s *workspace);
REG_workspace_s *REG_ask_current_workspace();
const char *REG_ask_workspace_name(const REG_workspace_s *workspace);
int REG_ask_workspace_kind(const REG_workspace_s *workspace);
// Number of values the workspace holds.
int REG_ask_workspace_size(const REG_workspace_s *workspace);

// Writes the current workspace (or, with none current, the user's
// registry) in its text form, one line per call of `output`; with a null
// `output` the lines go to the system log. `all` is kept for callers that
// pass it; every value is written.
using REG_output_fn_t = void (*)(const char *line, void *data);
int REG_output_registry(bool all, REG_output_fn_t output, void *data);

// Reloading on ask is held off between these (they nest).
void REG_suspend_reload_on_ask();
void REG_resume_reload_on_ask();
bool REG_is_reload_on_ask_suspended();

// Values kept in a workspace to be written to a target file (a registry
// workspace file): stores, deletion of every value of a key, and the
// writing of the file (a new file beside it, synced, renamed over it).
// Keys are written as for the registry ("@@@" for the release). Each
// answers REG_OK or the registry's status for a bad key or value;
// REG_WORKSPACE_NONE for a workspace that is not (or no longer) one.
int REG_workspace_store_int(REG_workspace_s *workspace, const char *target_file, const char *key,
                            const char *value, int number);
int REG_workspace_store_string(REG_workspace_s *workspace, const char *target_file, const char *key,
                               const char *value, const char *text);
int REG_workspace_delete_values(REG_workspace_s *workspace, const char *target_file, const char *key);
// REG_WRITE_FAILED (with a log line naming the file and the reason) when
// the file could not be written; the old file is then whole.
int REG_write_workspace(REG_workspace_s *workspace, const char *target_file);
// Forgets the workspace (the current one stops being current).
int REG_delete_workspace(REG_workspace_s *workspace);

// Forgets every workspace (session reset).
void REG__reset_workspaces();
// The parser of workspace files, for the fuzz target: false, with
// "line N: reason" in *error, when the text is refused.
bool REG__parse_workspace_text(const std::string &text, std::string *error);
