// The command model's stack of applications. Every customization is kept
// per application, and the name on top is the current application for all
// of it. Switching applications replaces the top entry; a task environment
// stacks on top and is popped when it ends; the bottom entry, the
// application the session started in, stays for the session.
#include <kvui/amx.h>
#include <kvui/tbr.h>

#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

struct state_s {
  // Bottom first. The names are kept as strings whose storage does not move
  // while they are on the stack, so the walks can hand out their pointers.
  std::vector<std::unique_ptr<std::string>> stack;
  std::string current;
  bool has_current = false;
  bool application_changed = false;
  bool suspend_ui_init = false;
  bool suspend_ui_exit = false;
  bool first_init = true;
};
state_s s;
const kvui::session_registration reg{"application stack", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

void push(const char *name) {
  if (!s.stack.empty() && *s.stack.front() == name)
    return;
  s.stack.push_back(std::make_unique<std::string>(name));
  s.application_changed = true;
}

void pop(const char *name) {
  if (s.stack.empty() || *s.stack.back() != name) {
    kvui::report_checking(std::source_location::current(),
                          "strcmp(stack_appID[used_stack_appID-1],appname)==0");
    return;
  }
  if (s.stack.size() == 1)
    return;
  s.stack.pop_back();
  s.application_changed = true;
}

void make_current(const char *name) {
  s.current = name;
  s.has_current = true;
}

// The previous hold is kept apart from the one the bracket takes, so that a
// hold still pending from earlier work is ended (its changes applied) before
// the application's layout is stored.
void store_current_application() {
  const bool held = AMX__is_layout_held();
  if (held)
    AMX__hold_layout(false);
  TBR_capture_application_layout(s.current.c_str());
  kvui::amx::store_application_profile(s.current.c_str());
  if (held)
    AMX__hold_layout(true);
  kvui::amx::unload_application_profile(s.current.c_str());
}

} // namespace

namespace kvui::amx {
const char *top_application() { return s.stack.empty() ? nullptr : s.stack.back()->c_str(); }
bool application_ui_in_progress() { return s.suspend_ui_init || s.suspend_ui_exit; }
void clear_application_changed() { s.application_changed = false; }
void set_application_changed() { s.application_changed = true; }
} // namespace kvui::amx

const char *AMX_ask_top_application() { return kvui::amx::top_application(); }

void AMX_push_application(const char *name) {
  if (name == nullptr)
    return;
  const bool was_high_quality = AMX__bitmap_quality(s.has_current ? s.current.c_str() : nullptr);
  const bool high_quality = AMX__bitmap_quality(name);
  if (s.has_current && s.current == name) {
    s.application_changed = true;
    return;
  }
  make_current(name);
  if (s.stack.size() > 1) {
    s.stack.pop_back();
    s.application_changed = true;
  }
  push(name);
  if (high_quality != was_high_quality)
    AMX_change_all_icons();
}

void AMX_push_task(const char *name) {
  if (name == nullptr)
    return;
  make_current(name);
  push(name);
}

void AMX_pop_task(const char *name) {
  s.current.clear();
  s.has_current = false;
  if (name != nullptr)
    pop(name);
}

const char *AMX_find_first_application() { return s.stack.empty() ? nullptr : s.stack.front()->c_str(); }

const char *AMX_find_next_application(const char *name) {
  for (std::size_t i = 0; i + 1 < s.stack.size(); ++i)
    if (s.stack[i]->c_str() == name)
      return s.stack[i + 1]->c_str();
  return nullptr;
}

const char *AMX_find_previous_application(const char *name) {
  if (name == nullptr)
    return nullptr;
  for (std::size_t i = 1; i < s.stack.size(); ++i)
    if (*s.stack[i] == name)
      return s.stack[i - 1]->c_str();
  return nullptr;
}

bool AMX__application_changed() { return s.application_changed; }
bool AMX__ask_suspend_ui_init() { return s.suspend_ui_init; }
bool AMX__ask_suspend_ui_exit() { return s.suspend_ui_exit; }

void AMX_suspend_application_ui_init() {
  if (s.suspend_ui_init)
    kvui::report_checking(std::source_location::current(), "!suspend_ui_init");
  s.suspend_ui_init = true;
  AMX__hold_layout(true);
  TBR_suspend_application_toolbars();
}

void AMX_resume_application_ui_init() {
  AMX__hold_layout(true);
  if (s.first_init) {
    TBR_load_startup_toolbars();
    s.first_init = false;
  }
  if (s.has_current)
    kvui::amx::load_application_profile(s.current.c_str());
  s.application_changed = false;
  s.suspend_ui_init = false;
  TBR_resume_application_toolbars();
}

void AMX_suspend_application_ui_exit() {
  if (s.suspend_ui_exit)
    kvui::report_checking(std::source_location::current(), "!suspend_ui_exit");
  if (s.has_current)
    store_current_application();
  s.suspend_ui_exit = true;
  AMX__hold_layout(true);
}

void AMX_resume_application_ui_exit() {
  if (!s.suspend_ui_exit)
    kvui::report_checking(std::source_location::current(), "suspend_ui_exit");
  s.suspend_ui_exit = false;
}
