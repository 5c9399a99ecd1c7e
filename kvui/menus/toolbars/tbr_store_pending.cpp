// Stands in for the toolbar store until it is built: its start, the list of
// loaded toolbars, application toolbar files found by name (the file is
// not read: a loaded toolbar is an empty bar), visibility, availability and
// the removals queued while the front-end suspends hiding.
#include <kvui/tbr.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/env.h"
#include "basesvc/error.h"
#include "basesvc/sm.h"
#include "basesvc/sys.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>
#include <kvui/evt.h>
#include <kvui/mt_init.h>
#include <kvui/mt_toolbar.h>

namespace {

// The directory of the site's menu and toolbar files.
constexpr const char *DEFAULT_MENU_DIR_VARIABLE = "KVII_DEFAULT_MENU_DIR";
// Format passed to ERROR_lprintf when the name is not found as a file in the menu directory; the
// %s gets the caller's name, or an empty string for a null name.
constexpr const char *NOT_LOADED_LINE = "$$TBR::APP:1: Could not load application toolbar %s\n";
// Noted when the path found belongs to a toolbar that is already marked as an application's own.
constexpr const char *ALREADY_LOADED_TEXT = "Application Toolbar is already loaded by  another application";
// Printed by TBR_set_toolbar_available_by_name when no application toolbar carries the given name.
constexpr const char *NO_APP_TOOLBAR_LINE = "$$TBR::AVAILABILITY: Could not find application toolbar %s\n";
// Noted by valid; the %s gets the name of the operation that was handed an unknown toolbar.
constexpr const char *INVALID_TOOLBAR_TEXT = "Invalid Toolbar id passed to %s";

// The two strings come from SM_string_copy in add_toolbar, so they go back through SM_free before
// the record itself is deleted.
struct toolbar_deleter {
  void operator()(TBR_toolbar_id *toolbar) const {
    SM_free(toolbar->file_name);
    SM_free(toolbar->name);
    delete toolbar;
  }
};
using toolbar_ptr = std::unique_ptr<TBR_toolbar_id, toolbar_deleter>;

// owned keeps each toolbar record alive; toolbars is the ordered list of loaded ones that callers
// see; removals holds toolbars queued while hiding is suspended, and an unloaded one is turned to
// null there so the other entries keep their places.
struct state_s {
  bool started = false;
  SM_area_id_t area = SM_null_area_id;
  std::vector<toolbar_ptr> owned;
  std::vector<TBR_toolbar_id *> toolbars;
  std::vector<TBR_toolbar_id *> removals;
  std::vector<std::string> toggle_nav_menu_names;
  // Handed out by TBR__ask_toolbar_list; its pointers aim into the vectors above, so publish_list
  // has to run after every change to them.
  TBR_toolbar_list_s list;
};
state_s s;

// The area stays for the next session: made once per process.
const kvui::session_registration reg{"toolbar store", [] { s = state_s{.area = s.area}; }};

// A push_back or erase can move or shrink a vector's storage, so the pointers and counts are taken
// afresh; after three loads with one queued removal, count is 3 and removal_count is 1.
void publish_list() {
  s.list.toolbars = s.toolbars.data();
  s.list.count = static_cast<std::int16_t>(s.toolbars.size());
  s.list.removals = s.removals.data();
  s.list.removal_count = static_cast<int>(s.removals.size());
}

// Event callback registered by TBR_init_module; it handles nothing and answers false.
bool toolbar_event_cb(void *) { return false; }
void toolbar_termination() {}

// Compares addresses only, never dereferencing, so a pointer to a toolbar already unloaded and
// deleted simply answers false.
bool known(const TBR_toolbar_id *toolbar) {
  return toolbar != nullptr && std::find(s.toolbars.begin(), s.toolbars.end(), toolbar) != s.toolbars.end();
}

// Callers return their own failure value when this answers false.
bool valid(const TBR_toolbar_id *toolbar, const char *operation) {
  if (known(toolbar))
    return true;
  ERROR_note(INVALID_TOOLBAR_TEXT, operation);
  return false;
}

// Gives the full path when the name exists as a regular file under the directory named by the
// environment variable, else an empty string; an unset or empty variable also gives empty, and the
// error_code overload turns filesystem failures into "not found" instead of an exception.
std::string find_application_toolbar_file(const char *file_name) {
  const char *directory = ENV_translate_variable(DEFAULT_MENU_DIR_VARIABLE);
  if (directory == nullptr || *directory == '\0')
    return {};
  std::error_code error;
  const std::filesystem::path path = std::filesystem::path(directory) / file_name;
  return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

// Matches on the stored full path; panel toolbars have no file name and are passed over.
TBR_toolbar_id *find_loaded(const std::string &path) {
  for (TBR_toolbar_id *toolbar : s.toolbars)
    if (toolbar->file_name != nullptr && path == toolbar->file_name)
      return toolbar;
  return nullptr;
}

// The record owns copies of both strings and goes at the end of the loaded list; the returned
// pointer stays valid until TBR__unload_toolbar drops it from owned.
TBR_toolbar_id *add_toolbar(const char *file_name, const char *name, std::int32_t kind,
                            AMX__action_list_s *list) {
  toolbar_ptr toolbar(new TBR_toolbar_id);
  toolbar->file_name = file_name != nullptr ? SM_string_copy(file_name) : nullptr;
  toolbar->name = SM_string_copy(name);
  toolbar->kind = kind;
  toolbar->action_list = list;
  // Taken before the move, since the unique_ptr is empty afterwards.
  TBR_toolbar_id *raw = toolbar.get();
  s.owned.push_back(std::move(toolbar));
  s.toolbars.push_back(raw);
  publish_list();
  return raw;
}

} // namespace

// Leaves the area as the session reset does, so SM_create_area is not called a second time.
void kvui::menus::reset_toolbar_store() { s = state_s{.area = s.area}; }

// A second call returns at once; across sessions the kept area means only the event callback,
// termination function and started flag are set up again.
void TBR_init_module() {
  if (s.started)
    return;
  if (s.area == SM_null_area_id)
    s.area = SM_create_area(TBR_AREA_NAME, TBR_AREA_GRANULE);
  EVT_attribute_t attr;
  EVT_init_attributes(toolbar_event_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  SYS_register_termination_fn(toolbar_termination);
  s.started = true;
  publish_list();
}

bool TBR_is_initialized() { return s.started; }

// Republished first so the counts match the vectors at the moment of the call.
TBR_toolbar_list_s *TBR__ask_toolbar_list() {
  publish_list();
  return &s.list;
}

// A path already held by an application toolbar fails with a note; a loaded toolbar with that path
// that is not an application's is marked as one and returned with its visibility unchanged. Only a
// newly made bar is shown when flag is true.
TBR_toolbar_id *TBR_load_application_toolbar(const char *file_name, bool flag) {
  const std::string path = file_name != nullptr ? find_application_toolbar_file(file_name) : std::string();
  if (path.empty()) {
    ERROR_lprintf(NOT_LOADED_LINE, file_name != nullptr ? file_name : "");
    return nullptr;
  }
  if (TBR_toolbar_id *loaded = find_loaded(path)) {
    if (loaded->application) {
      ERROR_note("%s: %s", ALREADY_LOADED_TEXT, file_name);
      return nullptr;
    }
    loaded->application = true;
    return loaded;
  }
  // The file name stored is the full path, the name the caller's own text, which is what
  // TBR_set_toolbar_available_by_name compares against.
  TBR_toolbar_id *toolbar = add_toolbar(path.c_str(), file_name, 0, AMX__create_toolbar(file_name));
  toolbar->application = true;
  if (flag)
    TBR_set_toolbar_vis(toolbar, true);
  return toolbar;
}

// The first application toolbar whose name equals the caller's wins; a null name never matches and
// prints the not-found line with an empty name.
bool TBR_set_toolbar_available_by_name(const char *file_name, bool available) {
  for (TBR_toolbar_id *toolbar : s.toolbars)
    if (toolbar->application && file_name != nullptr && std::strcmp(toolbar->name, file_name) == 0)
      return TBR_set_toolbar_available(toolbar, available);
  ERROR_lprintf(NO_APP_TOOLBAR_LINE, file_name != nullptr ? file_name : "");
  return false;
}

// Answers the earlier availability, and false for an unknown toolbar, so a false result does not
// tell failure from an earlier false.
bool TBR_set_toolbar_available(TBR_toolbar_id *toolbar, bool available) {
  if (!valid(toolbar, "TBR_set_toolbar_available"))
    return false;
  const bool previous = toolbar->available;
  toolbar->available = available;
  if (toolbar->action_list != nullptr)
    AMX__set_action_list_available(toolbar->action_list, available);
  return previous;
}

bool TBR__is_toolbar_available(TBR_toolbar_id *toolbar) { return known(toolbar) && toolbar->available; }

// Answers the earlier visibility; the action list is told only when the value really changes.
bool TBR_set_toolbar_vis(TBR_toolbar_id *toolbar, bool vis) {
  if (!valid(toolbar, "TBR_set_toolbar_vis"))
    return false;
  const bool previous = toolbar->visible;
  if (previous != vis) {
    toolbar->visible = vis;
    if (toolbar->action_list != nullptr)
      AMX__set_action_list_visibility(toolbar->action_list, vis);
  }
  return previous;
}

bool TBR_ask_toolbar_vis(TBR_toolbar_id *toolbar) {
  return valid(toolbar, "TBR_ask_toolbar_vis") && toolbar->visible;
}

// Only records the hint, answering true for any known toolbar.
bool TBR_set_toolbar_vis_hint(TBR_toolbar_id *toolbar, bool vis) {
  if (!valid(toolbar, "TBR_set_toolbar_vis_hint"))
    return false;
  toolbar->vis_hint = vis;
  return true;
}

// While the front-end suspends hiding, the toolbar is queued once (a second request is dropped)
// and stays loaded; otherwise it is unloaded at once.
void TBR_remove_toolbar(TBR_toolbar_id *toolbar) {
  if (!valid(toolbar, "TBR_remove_toolbar"))
    return;
  if (MT_is_hide_toolbar_suspended()) {
    if (std::find(s.removals.begin(), s.removals.end(), toolbar) == s.removals.end())
      s.removals.push_back(toolbar);
    publish_list();
    return;
  }
  TBR__unload_toolbar(toolbar);
}

// Unknown pointers are ignored; after this the pointer must not be used, since the record is
// deleted.
void TBR__unload_toolbar(TBR_toolbar_id *toolbar) {
  if (!known(toolbar))
    return;
  std::erase(s.toolbars, toolbar);
  // A queued removal of the same toolbar is spent.
  std::replace(s.removals.begin(), s.removals.end(), toolbar, static_cast<TBR_toolbar_id *>(nullptr));
  if (toolbar->action_list != nullptr)
    AMX__destroy_action_list(toolbar->action_list);
  // Erasing from owned runs toolbar_deleter, so this comes after the last use of toolbar.
  std::erase_if(s.owned, [toolbar](const toolbar_ptr &p) { return p.get() == toolbar; });
  // Once every queued place is spent, the queue starts afresh.
  if (std::all_of(s.removals.begin(), s.removals.end(), [](auto *t) { return t == nullptr; }))
    s.removals.clear();
  publish_list();
}

// The name argument is not used; availability goes through TBR_set_toolbar_available, so action
// lists follow too.
void TBR__set_application_toolbars_available(const char *, bool available) {
  // Every loaded toolbar of this store is an application's own.
  for (TBR_toolbar_id *toolbar : s.toolbars)
    if (toolbar->application)
      TBR_set_toolbar_available(toolbar, available);
}

// Nothing is saved.
void TBR_save_application_layout(const char *) {}
// Toolbars are shown as they are made, and no start-up directory is read.
void TBR_suspend_application_toolbars() {}
void TBR_resume_application_toolbars() {}
void TBR_load_startup_toolbars() {}

// No toolbar menu is built: callers get null, and freeing takes any pointer and does nothing.
TL_menu_entry_s *TBR__build_toolbar_menu(const char *) { return nullptr; }
void TBR__free_toolbar_menu(TL_menu_entry_s *) {}

// Names are kept in arrival order, duplicates included; null is ignored.
void TBR__add_toggle_nav_menu_name(const char *name) {
  if (name != nullptr)
    s.toggle_nav_menu_names.emplace_back(name);
}

// With no file name, find_loaded never matches a panel, and application stays unset, so the
// by-name and application-wide calls pass it over.
TBR_toolbar_id *TBR__add_panel_toolbar(const char *id, AMX__action_list_s *list, int kind) {
  // A panel stands inside an application's own window: hiding all toolbars
  // leaves it alone.
  return add_toolbar(nullptr, id, TBR_KIND_KEEP_ON_HIDE_ALL | kind, list);
}
