// The toolbar front-end: application toolbars by file name, their
// visibility and availability, hiding and showing all toolbars, the holds
// of hiding and showing, and application state forwarded to the command
// model.
#include <kvui/mt_toolbar.h>

#include <cstring>
#include <source_location>
#include <string_view>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include <kvui/amx.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Two separate holds, and neither counts nesting, so one resume undoes any number of suspends.
struct state_s {
  bool hide_suspended = false;
  bool show_suspended = false;
};
state_s s;
// The reset lambda returns both holds to false, and the digest lambda summarises them.
const kvui::session_registration reg{"toolbar front-end", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The checks of an application toolbar's file name: the store is started,
// the name is present, fits, and names no directory.
bool application_toolbar_name(const char *file_name,
                              std::source_location where = std::source_location::current()) {
  // The checks run in order, and the first failure reports and returns false. The default where
  // argument names the caller's line in each report.
  if (!TBR_is_initialized()) {
    kvui::report(where, "The Toolbar module is not initialized.");
    return false;
  }
  ERROR_check(file_name != nullptr, "file_name != NULL", where);
  if (file_name == nullptr)
    return false;
  const std::string_view name(file_name);
  // Names longer than MT_TOOLBAR_NAME_LENGTH are refused before parsing. This is what lets the two
  // buffers below, each one byte longer for the terminator, hold any part of the name.
  if (name.size() > static_cast<std::size_t>(MT_TOOLBAR_NAME_LENGTH)) {
    kvui::report(where, "Filename :%s too long", file_name);
    return false;
  }
  char directory[MT_TOOLBAR_NAME_LENGTH + 1];
  char file[MT_TOOLBAR_NAME_LENGTH + 1];
  // A parse failure is shown in an error message box, with the decoded error text when there is
  // one and the raw name otherwise.
  if (const int code = CFI_parse_spec(file_name, directory, sizeof directory, file, sizeof file); code != 0) {
    const char *text = ERROR_decode(code);
    const char *lines[] = {text != nullptr ? text : file_name};
    mtMessage(ERROR_MB, lines, 1);
    return false;
  }
  // Any directory part is refused, so an application toolbar is given by file name alone.
  if (directory[0] != '\0') {
    kvui::report(where, "Should not include directoy path for application toolbars");
    return false;
  }
  if (file[0] == '\0') {
    kvui::report(where, "Incorrect filename passed : %s", file_name);
    return false;
  }
  return true;
}

bool toolbar_given(const TBR_toolbar_id *toolbar,
                   std::source_location where = std::source_location::current()) {
  ERROR_check(toolbar != nullptr, "toolbar_id != NULL", where);
  return toolbar != nullptr;
}

} // namespace

// Returns nullptr for a refused name, otherwise the store's result for loading the named toolbar.
TBR_toolbar_id *MT_show_toolbar(const char *file_name, bool flag) {
  if (!application_toolbar_name(file_name))
    return nullptr;
  return TBR_load_application_toolbar(file_name, flag);
}

TBR_toolbar_id *MT_display_toolbar(const char *file_name, bool flag) { return MT_show_toolbar(file_name, flag); }

bool MT_set_toolbar_available_by_name(const char *file_name, bool available) {
  if (!application_toolbar_name(file_name))
    return false;
  return TBR_set_toolbar_available_by_name(file_name, available);
}

bool MT_set_toolbar_available(TBR_toolbar_id *toolbar, bool available) {
  if (!toolbar_given(toolbar))
    return false;
  return TBR_set_toolbar_available(toolbar, available);
}

bool MT_set_toolbar_vis(TBR_toolbar_id *toolbar, bool vis) {
  if (!toolbar_given(toolbar))
    return false;
  return TBR_set_toolbar_vis(toolbar, vis);
}

bool MT_ask_toolbar_vis(TBR_toolbar_id *toolbar) {
  if (!toolbar_given(toolbar))
    return false;
  return TBR_ask_toolbar_vis(toolbar);
}

bool MT_set_toolbar_vis_hint(TBR_toolbar_id *toolbar, bool vis) {
  if (!toolbar_given(toolbar))
    return false;
  // Asking to show a toolbar that is already visible answers true without touching the hint.
  if (vis && TBR_ask_toolbar_vis(toolbar))
    return true;
  return TBR_set_toolbar_vis_hint(toolbar, vis);
}

// Hiding removes the toolbar through TBR_remove_toolbar, and MT_remove_toolbar is the same call.
void MT_hide_toolbar(TBR_toolbar_id *toolbar) {
  if (toolbar_given(toolbar))
    TBR_remove_toolbar(toolbar);
}

void MT_remove_toolbar(TBR_toolbar_id *toolbar) { MT_hide_toolbar(toolbar); }

// No argument is checked here; application and available go straight to the store.
void MT_set_application_toolbars_available(const char *application, bool available) {
  TBR__set_application_toolbars_available(application, available);
}

TL_menu_entry_s *MT_ask_toolbar_as_tl_menu(const char *toolbar_name) { return TBR__build_toolbar_menu(toolbar_name); }
void MT_free_toolbar_as_tl_menu(TL_menu_entry_s *menu) { TBR__free_toolbar_menu(menu); }

void MT_register_toggle_nav_menu_name(const char *name) {
  ERROR_check(name != nullptr, "name != NULL");
  if (name != nullptr)
    TBR__add_toggle_nav_menu_name(name);
}

const char *MT_set_button_tooltip(const char *button, const char *tooltip) {
  return TBR__set_button_tooltip(button, tooltip);
}

// ---- Application layouts ----
void MT_save_current_application_layout(const char *name) { TBR_save_application_layout(name); }

// ---- Holds ----
void MT_suspend_hide_toolbar() {
  // A second suspend without a resume is reported, and the hold is then set again.
  ERROR_check(!s.hide_suspended, "suspend_hide != 1");
  s.hide_suspended = true;
}

void MT_resume_hide_toolbar() {
  ERROR_check(s.hide_suspended, "suspend_hide != 0");
  s.hide_suspended = false;
  // Resuming unloads every non-null entry of the removal list.
  TBR_toolbar_list_s *list = TBR__ask_toolbar_list();
  // Unloading clears each queued place; the queue is read afresh each turn.
  for (int i = 0; i < list->removal_count; ++i) {
    if (TBR_toolbar_id *toolbar = list->removals[i]) {
      // The slot is emptied before the unload, so it no longer names the toolbar whatever the
      // unload does to the list.
      list->removals[i] = nullptr;
      TBR__unload_toolbar(toolbar);
      list = TBR__ask_toolbar_list();
    }
  }
}

bool MT_is_hide_toolbar_suspended() { return s.hide_suspended; }

// The show hold also holds the command model's layout until MT_resume_show_toolbar releases it.
void MT_suspend_show_toolbar() {
  ERROR_check(!s.show_suspended, "suspend_show != 1");
  s.show_suspended = true;
  AMX__hold_layout(true);
}

void MT_resume_show_toolbar() {
  ERROR_check(s.show_suspended, "suspend_show != 0");
  s.show_suspended = false;
  AMX__hold_layout(false);
}

