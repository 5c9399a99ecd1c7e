// The State Monitor of a state object: its states and whether they are set,
// the states an object follows, and the objects that follow a state.
#include <memory>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/session/states/state_monitor_internal.h"
#include <kvui/state_monitor.h>

namespace kvui::sm {
namespace {

// Shown for an object whose name function returns null.
constexpr const char *UNNAMED = "Un-named object";

class object_source_s final : public monitor_source_s {
public:
  // The state names are copied, with a null name becoming an empty string, so the monitor does not
  // depend on the caller's array after this call.
  object_source_s(STATE_MGR_obj_s *state_object, int state_count, const char *const *names,
                  void **objects, int object_count, STATE_MGR_name_fn_t name_fn)
      : state_object_(state_object), state_count_(state_count),
        objects_(objects, objects + object_count), name_fn_(name_fn) {
    for (int state = 0; state < state_count; ++state)
      names_.emplace_back(names[state] != nullptr ? names[state] : "");
  }

  STATE_MGR_obj_s *state_object() const { return state_object_; }

  // State 0 is left off the first page, though the label still counts against state_count. For
  // example, with 4 states the page lists states 1 to 3 and reads "n of 4 set states".
  int last_state() const override { return state_count_ - 1; }
  int first_finder_state() const override { return 1; }
  std::string state_name(int state) const override {
    return state >= 0 && state < state_count_ ? names_[static_cast<std::size_t>(state)]
                                              : std::string();
  }
  bool is_on(int state) const override { return STATE_MGR_is_state_on(state_object_, state); }
  int label_total() const override { return state_count_; }
  bool has_find_field() const override { return false; }
  const char *name_label() const override { return "Object Name"; }

  // Unlike the menubar's list, the state manager returns its own token count here, so the tokens
  // need no terminator.
  bool terms_of(const std::string &name, std::vector<monitor_term_s> *terms) const override {
    void *object = STATE_MGR_ask_object_by_name(state_object_, name.c_str());
    if (object == nullptr)
      return false;
    const int *tokens = nullptr;
    const int count = STATE_MGR_ask_states_on_object(state_object_, object, &tokens);
    *terms = read_terms(tokens, count, STATE_MGR_ASKED_NOT, STATE_MGR_ASKED_AND,
                        [this](int state) { return state_name(state); });
    return true;
  }

  int finder_count() const override { return 1; }
  const char *finder_title(int) const override { return "Find Objects on state"; }
  // There is only one finder, so the finder index is not needed. A null object list gives no
  // names.
  std::vector<std::string> names_on_state(int, int state) const override {
    void *const *objects = nullptr;
    const int count = STATE_MGR_ask_named_objects_on_state(state_object_, state, &objects);
    std::vector<std::string> names;
    for (int i = 0; objects != nullptr && i < count; ++i) {
      const char *name = name_fn_(objects[i]);
      names.emplace_back(name != nullptr ? name : UNNAMED);
    }
    return names;
  }

private:
  STATE_MGR_obj_s *state_object_;
  int state_count_;
  std::vector<std::string> names_;
  std::vector<void *> objects_; // kept as the caller gave them
  STATE_MGR_name_fn_t name_fn_;
};

// `source` does not own its object; it points at the current monitor's source and is kept to check
// which state object later updates come from.
struct state_s {
  std::unique_ptr<monitor_s> monitor;
  object_source_s *source = nullptr; // the monitor's
  retired_monitors_s retired;
};
state_s s;
const kvui::session_registration reg{"state object monitor", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// True only when there is a current monitor and its dialog is still active.
bool is_open() { return s.monitor != nullptr && s.monitor->is_open(); }

} // namespace
} // namespace kvui::sm

using namespace kvui::sm;

void STATE_build_state_dialog(STATE_MGR_obj_s *state_object, int state_count,
                              const char *const *state_names, void **objects, int object_count,
                              STATE_MGR_name_fn_t fn) {
  // Each check refuses the call: the monitor would read through what is
  // missing.
  if (!ERROR_check(fn != nullptr, "fn != NULL") ||
      !ERROR_check(state_count > 0, "state_count > 0") ||
      !ERROR_check(object_count > 0, "object_count > 0") ||
      !ERROR_check(state_names != nullptr, "state_names") ||
      !ERROR_check(objects != nullptr, "objects") ||
      !ERROR_check(state_object != nullptr, "pStateMgr"))
    return;
  // One monitor at a time: a new one replaces the open one.
  if (s.monitor != nullptr)
    s.monitor->close();
  // The old monitor, closed or null, is moved to the retired list instead of being freed.
  s.retired.keep(std::move(s.monitor));
  auto source = std::make_unique<object_source_s>(state_object, state_count, state_names, objects,
                                                  object_count, fn);
  s.source = source.get();
  s.monitor = std::make_unique<monitor_s>(std::move(source));
  // The name function and the update hook are registered with the state object, so its changes
  // reach STATE_update_state_dialog, which restarts the monitor's refresh.
  STATE_MGR_set_named_objs_fn(state_object, fn);
  STATE_MGR_set_changed_objs_fn(state_object, STATE_update_state_dialog);
  s.monitor->open(true, 0);
}

void STATE_update_state_dialog(STATE_MGR_obj_s *state_object) {
  if (!is_open())
    return;
  // A mismatched state object is reported but still restarts the refresh.
  ERROR_check(state_object == s.source->state_object(), "pStateMgr == STATE_pStateMgr");
  s.monitor->rearm();
}

// Null unless the object monitor's dialog is active.
void *STATE__ask_object_monitor() { return is_open() ? s.monitor->handle() : nullptr; }

void *STATE__ask_menubar_monitor() {
  const monitor_s *m = menubar_monitor();
  return m != nullptr && m->is_open() ? m->handle() : nullptr;
}

// The handle is compared against both monitors; a null handle, or one belonging to neither, gives
// 0.
int STATE__ask_monitor_refreshes(void *monitor_dialog) {
  for (const monitor_s *m : {menubar_monitor(), s.monitor.get()})
    if (m != nullptr && monitor_dialog != nullptr && m->handle() == monitor_dialog)
      return m->refreshes();
  return 0;
}
