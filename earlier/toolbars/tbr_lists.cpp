// The earlier release's toolbar lists: the applications whose toolbars are
// on top, the toolbars waiting to be shown while showing is suspended, those
// made unavailable or whose hiding waited meanwhile, hiding and showing all,
// and the availability and visibility of one toolbar.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "earlier/toolbars/tbr_controls_earlier.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>

namespace {

using namespace kvui::earlier_toolbars;
namespace tb = kvui::toolbars;

// application_ids is a stack of application names with the top last; current and sub_application
// hold the names last set.
struct state_s {
  std::vector<std::string> application_ids; // the last is on top
  std::string current;
  bool has_current = false;
  std::string sub_application;
  std::vector<TBR__toolbar_s *> pending;     // shown when showing resumes
  std::vector<TBR__toolbar_s *> unavailable; // made unavailable while suspended
  std::vector<TBR__toolbar_s *> hidden;      // hiding suspended
  bool hide_all = false;
};
state_s s;
const kvui::session_registration reg{"earlier toolbar lists", [] { s = state_s{}; }};

bool listed(const std::vector<TBR__toolbar_s *> &list, const TBR__toolbar_s *toolbar) {
  return std::find(list.begin(), list.end(), toolbar) != list.end();
}

void add_once(std::vector<TBR__toolbar_s *> &list, TBR__toolbar_s *toolbar) {
  if (!listed(list, toolbar))
    list.push_back(toolbar);
}

// Moves name to the top and removes its earlier place: [a,b,c] with make_top("a") becomes [b,c,a].
void make_top(const std::string &name) {
  std::erase(s.application_ids, name);
  s.application_ids.push_back(name);
}

// Each loaded toolbar the application remembers is shown or hidden as it
// was when the application last had it.
void show_as_remembered() {
  // Excluded and unavailable toolbars, and toolbars without a set entry in the top application,
  // are left as they are.
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    bool shown = false;
    if (!is_excluded(toolbar) && (toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0 &&
        TBR__layout_ask_visibility(toolbar, &shown))
      TBR__list_set_toolbar_vis(toolbar, shown);
  }
}

// The application switch: the name goes on top and its layouts apply.
void switch_to(const std::string &name) {
  // The layouts apply first, so item state is in place before visibility changes. While showing is
  // suspended, visibility is left for the resume to handle.
  make_top(name);
  TBR__layout_apply_application(top_layouts(), false);
  if (!showing_suspended())
    show_as_remembered();
}

} // namespace

namespace kvui::earlier_toolbars {

bool showing_suspended() { return TBR__is_suspend_show_toolbar(); }

// A null toolbar counts as excluded, so callers need no separate null check.
bool is_excluded(const TBR__toolbar_s *toolbar) {
  return toolbar == nullptr || (toolbar->type & TBR__LAYOUT_EXCLUDED_TYPES) != 0;
}

TBR_application_layouts_s *top_layouts() {
  const char *top = TBR__ask_top_appID();
  // With no id on the stack, the default application name is used, and its record is created on
  // the first call.
  return TBR__layout_application(top != nullptr ? top : TBR_LAYOUT_DEFAULT_APPLICATION);
}

} // namespace kvui::earlier_toolbars

// ---- Application ids ----
const char *TBR__find_first_appID() { return s.application_ids.empty() ? nullptr : s.application_ids.front().c_str(); }

const char *TBR__find_next_appID(const char *application) {
  // Returns the name after application in stack order, matching by pointer or by text. The top
  // name and an unknown name give null.
  for (std::size_t i = 0; i + 1 < s.application_ids.size(); ++i)
    if (s.application_ids[i].c_str() == application || s.application_ids[i] == application)
      return s.application_ids[i + 1].c_str();
  return nullptr;
}

const char *TBR__ask_top_appID() { return s.application_ids.empty() ? nullptr : s.application_ids.back().c_str(); }

// ---- Application state ----
const char *MT_get_appname() { return s.has_current ? s.current.c_str() : nullptr; }

// The name is copied, put on top and switched to; null is ignored.
void MT_set_appname(const char *name) {
  if (name == nullptr)
    return;
  s.current = name;
  s.has_current = true;
  switch_to(s.current);
}

// Only one sub-application name is held; setting another replaces it without removing the old one
// from the stack.
void MT_set_subapp_name(const char *name) {
  if (name == nullptr)
    return;
  s.sub_application = name;
  switch_to(s.sub_application);
}

void MT_unset_subapp_name(const char *name) {
  // Only the name currently held is unset: it leaves the stack, then the main application is
  // switched back on top.
  if (name == nullptr || s.sub_application != name)
    return;
  std::erase(s.application_ids, s.sub_application);
  s.sub_application.clear();
  if (s.has_current)
    switch_to(s.current);
}

void MT_write_appstate(const char *name) { TBR__layout_capture_application(name, 0); }

void MT_suspend_init_appstate() {
  // The check expects showing not yet suspended, and suspension happens only if it is not. The
  // pending list is then handed to native_show_pending.
  ERROR_check(!showing_suspended(), "suspend_show != 1");
  if (!showing_suspended())
    TBR_suspend_application_toolbars();
  native_suspend_showing(true);
  native_show_pending(s.pending, 0);
}

void MT_resume_init_appstate() {
  // Order matters: the top layouts apply, and pending toolbars with an action list are flagged
  // bar-made before native_resume_application. Then the menu toggles follow, pending empties,
  // showing resumes, unavailable flags clear and an idle sync is requested.
  ERROR_check(showing_suspended(), "suspend_show != 0");
  ERROR_check(s.has_current, "cur_appname");
  if (showing_suspended())
    TBR_resume_application_toolbars();
  TBR__layout_apply_application(top_layouts(), false);
  for (TBR__toolbar_s *toolbar : s.pending)
    if (toolbar->action_list != nullptr)
      toolbar->flags |= TBR__FLAG_BAR_MADE;
  native_resume_application(s.pending, s.has_current ? s.current.c_str() : nullptr);
  for (TBR__toolbar_s *toolbar : s.pending)
    menu_toggle_follow(toolbar);
  s.pending.clear();
  native_suspend_showing(false);
  TBR__list_clear_unavailable();
  TBR__request_idle_sync();
}

void MT_reset_current_application_layout() {
  const char *top = TBR__ask_top_appID();
  if (top == nullptr)
    return;
  // Drops every entry of the top application and rebuilds them with create set, so stored state is
  // replaced by present state with shown 0.
  TBR__layout_free_application(top);
  TBR__layout_apply_application(top_layouts(), true);
  native_resume_application(s.pending, s.has_current ? s.current.c_str() : nullptr);
}

void MT_suspend_hide_toolbar_app(const char *) { MT_suspend_hide_toolbar(); }
void MT_resume_hide_toolbar_app(const char *) {
  // Hiding resumes first, then toolbars in hidden that are still loaded are shown and the list
  // empties.
  MT_resume_hide_toolbar();
  TBR__list_resume_hidden();
}
void MT_suspend_show_toolbar_app(const char *) { MT_suspend_show_toolbar(); }
void MT_resume_show_toolbar_app(const char *) { MT_resume_show_toolbar(); }

// ---- Hiding and showing all ----
void MT_hide_all_toolbars() { TBR__list_hide_all(); }
void MT_show_all_toolbars() { TBR__list_show_all(); }

void TBR__list_hide_all() {
  // hide_all alternates with show-all; a second hide with no show between notes the mismatch and
  // does nothing.
  if (s.hide_all) {
    kvui::note("%s", MT_HIDE_SHOW_ALL_OUT_OF_SYNC);
    return;
  }
  s.hide_all = true;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    if (is_excluded(toolbar))
      continue;
    TBR__list_set_toolbar_vis(toolbar, false);
    // The flag marks which toolbars show-all restores, and it makes layout capture skip them.
    toolbar->flags |= TBR__FLAG_HIDDEN_BY_HIDE_ALL;
  }
}

void TBR__list_show_all() {
  if (!s.hide_all) {
    kvui::note("%s", MT_HIDE_SHOW_ALL_OUT_OF_SYNC);
    return;
  }
  s.hide_all = false;
  std::vector<TBR__toolbar_s *> shown;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i) {
    TBR__toolbar_s *toolbar = list->tool_list[i];
    // Only toolbars carrying the hide-all flag are considered, and the flag is cleared on each of
    // them.
    if (is_excluded(toolbar) || (toolbar->flags & TBR__FLAG_HIDDEN_BY_HIDE_ALL) == 0)
      continue;
    toolbar->flags &= ~TBR__FLAG_HIDDEN_BY_HIDE_ALL;
    // stored starts true, so an available toolbar with no set entry is shown. One whose entry says
    // hidden stays hidden.
    bool stored = true;
    if ((toolbar->flags & TBR__FLAG_UNAVAILABLE) == 0 &&
        (!TBR__layout_ask_visibility(toolbar, &stored) || stored))
      shown.push_back(toolbar);
  }
  native_show_pending(shown, 1);
  for (TBR__toolbar_s *toolbar : shown)
    menu_toggle_follow(toolbar);
}

void TBR__list_resume_hidden() {
  // Toolbars unloaded in the meantime are skipped.
  for (TBR__toolbar_s *toolbar : s.hidden)
    if (TBR__is_loaded_toolbar(toolbar))
      TBR__list_set_toolbar_vis(toolbar, true);
  s.hidden.clear();
}

void TBR__list_clear_unavailable() {
  // Clears the created-not-shown flag on each toolbar made unavailable while showing was
  // suspended.
  for (TBR__toolbar_s *toolbar : s.unavailable)
    toolbar->flags &= ~TBR__FLAG_CREATED_NOT_SHOWN;
  s.unavailable.clear();
}

// ---- One toolbar ----
void TBR__native_show(TBR__toolbar_s *toolbar, bool shown) {
  if (toolbar != nullptr)
    native_show(toolbar, shown);
}

bool TBR__native_is_shown(TBR__toolbar_s *toolbar) { return toolbar != nullptr && native_is_shown(toolbar); }

void TBR__list_set_toolbar_vis(TBR__toolbar_s *toolbar, bool shown) {
  if (toolbar == nullptr)
    return;
  TBR__set_toolbar_vis(toolbar, shown);
  // The menu toggle follows only after the visibility change.
  menu_toggle_follow(toolbar);
}

// Returns whether the toolbar was shown before the call. Making it available clears the flag and
// shows it as stored, if stored. Making it unavailable records that shown state in the layout, or
// queues the toolbar while suspended, then hides it. The availability record and menu toggle
// follow either way.
bool TBR__list_toolbar_available(TBR__toolbar_s *toolbar, bool available, bool skip_record) {
  if (toolbar == nullptr)
    return false;
  const bool before = native_is_shown(toolbar);
  if (available) {
    toolbar->flags &= ~TBR__FLAG_UNAVAILABLE;
    bool shown = false;
    if (TBR__layout_ask_visibility(toolbar, &shown))
      native_show(toolbar, shown);
  } else {
    if (showing_suspended()) {
      if (!listed(s.unavailable, toolbar))
        s.unavailable.push_back(toolbar);
    } else {
      TBR__layout_set_visibility(toolbar, before);
    }
    native_show(toolbar, false);
  }
  TBR__set_toolbar_availability(toolbar, available, skip_record);
  menu_toggle_available(toolbar, available);
  return before;
}

TBR__toolbar_s *TBR__list_load_toolbar(const char *path, bool show, int load_kind) {
  try {
    return TBR__load_toolbar_from_path(path, show, load_kind);
  } catch (ERROR_exception_s &) {
    if (showing_suspended()) {
      native_show_pending({}, 0);
      s.pending.clear();
    }
    throw;
  }
}

// Order: native creation, controls, the current application name, layout attach (applying or
// making an entry), then visibility. shown stays true when no set entry exists. While suspended
// the toolbar waits in pending; under hide-all it is flagged instead of shown.
void TBR__list_toolbar_entered(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr || is_excluded(toolbar))
    return;
  native_create(toolbar);
  controls_entered(toolbar);
  ERROR_check(toolbar->application == nullptr, "tool_def->appID == NULL");
  if (toolbar->application == nullptr && s.has_current)
    toolbar->application = tb::copy(s.current);
  TBR__layout_attach_toolbar(toolbar);
  bool shown = true;
  TBR__layout_ask_visibility(toolbar, &shown);
  if (showing_suspended()) {
    add_once(s.pending, toolbar);
  } else if (s.hide_all) {
    toolbar->flags |= TBR__FLAG_HIDDEN_BY_HIDE_ALL;
  } else {
    native_show(toolbar, shown);
  }
  bind_menu_toggle(toolbar);
  TBR__request_idle_sync();
}

void TBR__list_toolbar_leaving(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr || is_excluded(toolbar))
    return;
  // The layout captures and detaches before the toolbar leaves the lists and controls and stops
  // being managed natively.
  TBR__layout_capture_toolbar(toolbar, true);
  TBR__layout_detach_toolbar(toolbar);
  TBR__list_forget_toolbar(toolbar);
  controls_leaving(toolbar);
  native_manage(toolbar, false);
}

void TBR__list_forget_toolbar(TBR__toolbar_s *toolbar) {
  // Drops every reference the lists hold, the menu toggle included.
  unbind_menu_toggle(toolbar);
  std::erase(s.pending, toolbar);
  std::erase(s.unavailable, toolbar);
  std::erase(s.hidden, toolbar);
}
