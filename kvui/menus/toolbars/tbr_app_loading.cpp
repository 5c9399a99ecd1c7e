// Where toolbars come from: an application's toolbars by file name (its
// "application" directories, then the site's menu directory), every
// start-up directory's toolbar files, and a file by its path; and the
// checked operations on a loaded toolbar's availability and visibility.
#include <optional>
#include <string>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "commonkit/kvopen.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/amx.h>
#include <kvui/layui.h>
#include <kvui/tbr.h>

using namespace kvui::toolbars;

namespace {

// The environment variable that names the site's menu directory; default_menu_dir reads it, and
// application toolbars are looked for there after the application directories.
constexpr const char *DEFAULT_MENU_DIR_VARIABLE = "KVII_DEFAULT_MENU_DIR";
constexpr const char *TOOLBAR_PATTERN = "*.tbr";

struct state_s {
  // Stays empty until first asked. After that it holds the variable's translation, or "" when the
  // variable is unset, so the environment is read once until the session state is reset.
  std::optional<std::string> default_menu_dir; // read once
};
state_s s;
const kvui::session_registration reg{"application toolbars", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Returns a reference to the cached string. Callers treat empty() as meaning there is no site menu
// directory.
const std::string &default_menu_dir() {
  if (!s.default_menu_dir) {
    const char *directory = ENV_translate_variable(DEFAULT_MENU_DIR_VARIABLE);
    s.default_menu_dir = directory != nullptr ? directory : "";
  }
  return *s.default_menu_dir;
}

// Passed through the directory walk as its void data: name is the file looked for, and found stays
// empty until a directory holds it.
struct search_s {
  const char *name;
  std::string found;
};

// Runs once per application directory. Once found is set, later directories are passed over, so
// the first directory in walk order wins.
void look_in_directory(const char *directory, void *data) {
  auto *search = static_cast<search_s *>(data);
  if (search->found.empty())
    KVOPEN_find_file_in_dir(directory, search->name, CFI_TOOLBAR_FILE_TYPE, &search->found);
}

// Every public operation on a toolbar id checks here first. An id that is not a loaded toolbar is
// noted with the operation's name, and the operation returns false.
bool valid(const TBR_toolbar_id *toolbar, const char *operation) {
  if (TBR__is_loaded_toolbar(toolbar))
    return true;
  ERROR_note("Invalid Toolbar id passed to %s", operation);
  return false;
}

// A path already loaded as a start-up toolbar is skipped, so running TBR_load_startup_toolbars
// again does not load a file twice. New files are loaded shown.
void load_startup_file(const char *path, void *) {
  if (TBR__is_startup_toolbar_loaded(path))
    return;
  TBR__load_toolbar_from_path(path, true, TBR__LOAD_STARTUP);
}

void load_startup_directory(const char *directory, void *) {
  const std::string pattern = std::string(directory) + "/" + TOOLBAR_PATTERN;
  KVOPEN_walk_directory(pattern.c_str(), load_startup_file, nullptr);
}

} // namespace

// Fills path with the first match, searching the application directories first and then the site
// menu directory. It fails on a null argument, a non-positive size, no match, or a match that does
// not fit together with its terminator. With size 10, a 9-character path fits and a 10-character
// one does not.
bool TBR__find_application_toolbar_file(char *path, int size, const char *file_name) {
  if (path == nullptr || size <= 0 || file_name == nullptr)
    return false;
  search_s search{file_name, {}};
  KVOPEN_process_sub_directory(KVOPEN_APPLICATION_SUB_DIRECTORY, look_in_directory, &search);
  if (search.found.empty() && !default_menu_dir().empty())
    KVOPEN_find_file_in_dir(default_menu_dir().c_str(), file_name, CFI_TOOLBAR_FILE_TYPE, &search.found);
  if (search.found.empty() || search.found.size() >= static_cast<std::size_t>(size))
    return false;
  // std::string::copy writes no terminator, so the next line adds it.
  search.found.copy(path, search.found.size());
  path[search.found.size()] = '\0';
  return true;
}

TBR__toolbar_s *TBR__load_toolbar_from_path(const char *path, bool show, int load_kind) {
  if (path == nullptr)
    return nullptr;
  // A path over TBR__MAX_PATH is refused before any load is tried. The length failure and a failed
  // load write the same log line.
  if (std::string_view(path).size() > static_cast<std::size_t>(TBR__MAX_PATH)) {
    TBR__report_error(TBR__ERR_FILENAME_TOO_LONG, path);
    ERROR_lprintf("$$TBR::LOAD: ERROR trying to load toolbar %s\n", path);
    return nullptr;
  }
  TBR__toolbar_s *toolbar = TBR__load_new_toolbar(path, show, load_kind);
  if (toolbar == nullptr)
    ERROR_lprintf("$$TBR::LOAD: ERROR trying to load toolbar %s\n", path);
  return toolbar;
}

TBR_toolbar_id *TBR_load_application_toolbar(const char *file_name, bool flag) {
  // One char more than TBR__MAX_PATH, so the longest path the loader accepts still fits with its
  // terminator.
  char path[TBR__MAX_PATH + 1];
  if (file_name == nullptr || !TBR__find_application_toolbar_file(path, sizeof path, file_name)) {
    ERROR_lprintf("$$TBR::APP:1: Could not load application toolbar %s\n", file_name != nullptr ? file_name : "");
    return nullptr;
  }
  // A file already loaded, for example as a start-up toolbar, is not loaded again: it is marked as
  // an application toolbar and returned. A second application load of the same file is reported as
  // already loaded and returns null.
  if (TBR__toolbar_s *loaded = TBR__find_toolbar_by_file(path)) {
    if ((loaded->load_kind & TBR__LOADED_AS_APPLICATION) != 0) {
      TBR__report_error(TBR__ERR_ALREADY_LOADED, file_name);
      return nullptr;
    }
    loaded->load_kind |= TBR__LOADED_AS_APPLICATION;
    return loaded;
  }
  TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path, flag, TBR__LOAD_APPLICATION);
  if (toolbar == nullptr) {
    ERROR_lprintf("$$TBR::APP:1: ERROR trying to load application toolbar %s\n", file_name);
    return nullptr;
  }
  // Only a newly loaded toolbar records the application on top. A reused toolbar keeps whatever
  // application it had.
  toolbar->application = copy(AMX_ask_top_application());
  return toolbar;
}

void TBR_load_startup_toolbars() {
  KVOPEN_process_sub_directory(KVOPEN_STARTUP_SUB_DIRECTORY, load_startup_directory, nullptr);
  // Window positions are adjusted once, after every start-up directory has been walked.
  LAYUI_adjust_window_pos(false);
}

// Returns the availability before the call. The setter runs only when the value changes, going
// through the earlier release's hooks when built as that release.
bool TBR_set_toolbar_available(TBR_toolbar_id *toolbar, bool available) {
  if (!valid(toolbar, "TBR_set_toolbar_available"))
    return false;
  const bool previous = TBR__is_toolbar_available(toolbar);
  if (previous != available) {
    if constexpr (kvui::earlier_release)
      earlier_hooks.set_available(toolbar, available, false);
    else
      TBR__set_toolbar_availability(toolbar, available, false);
  }
  return previous;
}

bool TBR_set_toolbar_available_by_name(const char *file_name, bool available) {
  // A name that matches no application toolbar is logged and returns false, just as an invalid id
  // does.
  if (TBR__toolbar_s *toolbar = TBR__find_application_toolbar_by_file_part(file_name))
    return TBR_set_toolbar_available(toolbar, available);
  ERROR_lprintf("$$TBR::AVAILABILITY: Could not find application toolbar %s\n", file_name != nullptr ? file_name : "");
  return false;
}

bool TBR_set_toolbar_vis(TBR_toolbar_id *toolbar, bool vis) {
  if (!valid(toolbar, "TBR_set_toolbar_vis"))
    return false;
  const bool previous = TBR__ask_toolbar_vis(toolbar);
  if (previous != vis) {
    if constexpr (kvui::earlier_release)
      earlier_hooks.set_shown(toolbar, vis);
    else
      TBR__set_toolbar_vis(toolbar, vis);
  }
  return previous;
}

// Unlike TBR_set_toolbar_vis, this returns what the hint setter returns, not the previous
// visibility.
bool TBR_set_toolbar_vis_hint(TBR_toolbar_id *toolbar, bool vis) {
  if (!valid(toolbar, "TBR_set_toolbar_vis"))
    return false;
  return TBR__set_toolbar_vis_hint(toolbar, vis);
}

bool TBR_ask_toolbar_vis(TBR_toolbar_id *toolbar) {
  // An invalid id counts as not visible, after the error is noted.
  return valid(toolbar, "TBR_ask_toolbar_vis") && TBR__ask_toolbar_vis(toolbar);
}
