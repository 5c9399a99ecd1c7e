// Keyboard accelerators: the session table that answers a key press, the
// records each action keeps, and the key each action's widget shows. An
// application binding wins over a global one; a binding to the
// suppressed-keys action hides the binding of its scope.
#include <kvui/amx_accel.h>

#include <algorithm>
#include <deque>
#include <cstring>
#include <string_view>

#include <kvui/desc.h>
#include <kvui/mb.h>
#include <kvui/ui_te.h>

#include "basesvc/errors/error.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/menus/menus_internal.h"

using namespace kvui::amx;

namespace {

constexpr std::size_t FIRST_TABLE_SIZE = 40;
constexpr int SCOPES = 2;

struct binding_s {
  AMX__action_s *actions[SCOPES] = {}; // by scope
  bool locked = false;
  AMX_accel_filter_t filter = nullptr;
};

struct accel_state_s {
  // Every text ever bound, with its binding. An entry stays once made, so
  // its text never moves and the open table below views it: a key press is
  // a hash and a probe, then the one entry.
  std::deque<std::pair<std::string, binding_s>> bindings;
  name_table_t<binding_s *> table;
  bool made = false;
  AMX__action_s *suppressed = nullptr;
  // The text of the key being pressed, kept between presses so that a
  // press composes it without allocating.
  std::string pressed;
};
accel_state_s s;

bool valid_scope(int scope) { return scope == AMX_ACCEL_GLOBAL || scope == AMX_ACCEL_APPLICATION; }

binding_s *entry(std::string_view text) {
  binding_s **found = s.table.find(text);
  return found != nullptr ? *found : nullptr;
}
binding_s *entry(const char *text) { return text != nullptr ? entry(std::string_view(text)) : nullptr; }
binding_s *entry(const std::string &text) { return entry(std::string_view(text)); }

bool effective(const AMX__action_s *action) { return action != nullptr && action != s.suppressed; }

void make_table() {
  if (s.suppressed == nullptr) {
    s.suppressed = AMX__create_button_action(AMX_SUPPRESSED_KEYS_ACTION);
    AMX__set_action_sensitivity(s.suppressed, false);
  }
  if (!s.made) {
    s.table.reserve(FIRST_TABLE_SIZE);
    s.made = true;
  }
}

// The modifier words of each combination of the flags, in their order.
constexpr std::string_view MODIFIER_WORDS[] = {"",           "Ctrl+",           "Alt+",
                                               "Ctrl+Alt+",  "Shift+",          "Ctrl+Shift+",
                                               "Alt+Shift+", "Ctrl+Alt+Shift+"};
constexpr int MODIFIER_FLAGS = AMX_ACCEL_CTRL | AMX_ACCEL_ALT | AMX_ACCEL_SHIFT;

// The modifier words in their order, then the key; copied by hand into the
// string's own room, since a key press is the hottest path of the table.
void compose(const char *key, int flags, std::string &out) {
  const std::string_view words = MODIFIER_WORDS[flags & MODIFIER_FLAGS];
  const std::size_t key_length = std::strlen(key);
  out.resize(words.size() + key_length);
  char *at = out.data();
  std::memcpy(at, words.data(), words.size());
  std::memcpy(at + words.size(), key, key_length);
}

auto find_record(AMX__action_s *action, std::string_view text, int scope) {
  return std::find_if(action->accelerators.begin(), action->accelerators.end(),
                      [&](const AMX__accel_s &a) { return a.scope == scope && a.text == text; });
}

// A record goes at the end of the action's array, of origin 0.
AMX__accel_s &AMX__new_accel(AMX__action_s *action, const char *text, int scope) {
  return action->accelerators.emplace_back(AMX__accel_s{text, scope, AMX_ORIGIN_CODE});
}

// The later records move up.
void AMX__free_accel(AMX__action_s *action, AMX__array_t<AMX__accel_s>::iterator record) {
  action->accelerators.erase(record);
}

bool takes_keys(const AMX__action_s *action) {
  return action->type == AMX_ACTION_BUTTON || action->type == AMX_ACTION_TOGGLE ||
         action->type == AMX_ACTION_USRCMD;
}

// Removes the action's records that `drop` chooses, last first.
template <class Drop> bool remove_records(AMX__action_s *action, Drop drop) {
  bool any = false;
  for (std::size_t i = action->accelerators.size(); i-- > 0;) {
    if (i >= action->accelerators.size())
      continue;
    const AMX__accel_s record = action->accelerators[i];
    if (!drop(record))
      continue;
    AMX__remove_accelerator(action, record.text.c_str(), record.scope);
    any = true;
  }
  return any;
}

} // namespace

namespace kvui::amx {
void free_accelerators() { s = accel_state_s{}; }
} // namespace kvui::amx

std::string AMX__compose_accelerator_text(const char *key, int flags) {
  std::string text;
  if (key != nullptr)
    compose(key, flags, text);
  return text;
}

std::string AMX__accelerator_display_text(const char *text) {
  if (text == nullptr)
    return {};
  std::string shown;
  std::string_view rest(text);
  for (;;) {
    const std::size_t plus = rest.find('+');
    const std::string_view token = rest.substr(0, plus);
    if (token == "Ctrl" || token == "Alt" || token == "Shift") {
      shown += DESC_translate_string(std::string(token).c_str());
      shown += '+';
    } else {
      shown += token;
    }
    if (plus == std::string_view::npos)
      break;
    rest.remove_prefix(plus + 1);
  }
  return shown;
}

AMX__action_s *AMX__ask_action_by_accelerator(int flags, const char *key) {
  if (key == nullptr || s.table.size() == 0)
    return nullptr;
  compose(key, flags, s.pressed);
  const binding_s *binding = entry(s.pressed);
  if (binding == nullptr)
    return nullptr;
  if (binding->filter != nullptr && !binding->filter(0, key, flags))
    return nullptr;
  if (effective(binding->actions[AMX_ACCEL_APPLICATION]))
    return binding->actions[AMX_ACCEL_APPLICATION];
  if (effective(binding->actions[AMX_ACCEL_GLOBAL]))
    return binding->actions[AMX_ACCEL_GLOBAL];
  return nullptr;
}

AMX__action_s *AMX__find_action_by_accelerator_text(const char *text, int *scope) {
  const binding_s *binding = entry(text);
  if (binding == nullptr)
    return nullptr;
  for (int candidate : {AMX_ACCEL_APPLICATION, AMX_ACCEL_GLOBAL})
    if (effective(binding->actions[candidate])) {
      if (scope != nullptr)
        *scope = candidate;
      return binding->actions[candidate];
    }
  return nullptr;
}

bool AMX__bind_accelerator(const char *text, AMX__action_s *action, int scope) {
  if (!ERROR_check(text != nullptr && action != nullptr, "accel_name && action") || text == nullptr ||
      action == nullptr || !valid_scope(scope))
    return false;
  make_table();
  binding_s *binding = entry(text);
  if (binding != nullptr) {
    if (binding->locked)
      return false;
    AMX__action_s *holder = binding->actions[scope];
    if (holder != nullptr && holder != action) {
      AMX__remove_accelerator(holder, text, scope);
      binding = entry(text);
      // Removing unbinds and unlocks; the entry itself stays.
      binding->actions[scope] = nullptr;
    }
  } else {
    auto &[kept_text, made] = s.bindings.emplace_back(text, binding_s{});
    binding = &made;
    s.table.try_emplace(std::string_view(kept_text), binding);
  }
  binding->actions[scope] = action;
  binding->filter = nullptr;
  if (scope == AMX_ACCEL_APPLICATION)
    AMX__update_accelerator_text(binding->actions[AMX_ACCEL_GLOBAL]);
  return true;
}

void AMX__unbind_accelerator(const char *text, AMX__action_s *action, int scope) {
  binding_s *binding = valid_scope(scope) ? entry(text) : nullptr;
  if (binding == nullptr || action == nullptr || binding->actions[scope] != action)
    return;
  binding->actions[scope] = nullptr;
  binding->locked = false;
  if (scope == AMX_ACCEL_APPLICATION)
    AMX__update_accelerator_text(binding->actions[AMX_ACCEL_GLOBAL]);
}

namespace {
[[gnu::noinline]] void unbind_all(AMX__action_s *action) {
  for (const AMX__accel_s &record : action->accelerators)
    AMX__unbind_accelerator(record.text.c_str(), action, record.scope);
  if (action == s.suppressed)
    s.suppressed = nullptr;
}
} // namespace

// Most commands have no accelerators: every destroy asks, so that answer
// costs no more than the two checks.
void AMX__unbind_all_accelerators(AMX__action_s *action) {
  if (action != nullptr && (!action->accelerators.empty() || action == s.suppressed))
    unbind_all(action);
}

AMX__accel_s *AMX__find_accel(AMX__action_s *action, const char *text, int scope) {
  if (action == nullptr || text == nullptr)
    return nullptr;
  auto found = find_record(action, text, scope);
  return found == action->accelerators.end() ? nullptr : &*found;
}

bool AMX__add_accelerator(AMX__action_s *action, const char *text, int scope) {
  return AMX__add_accelerator_with_origin(action, text, AMX_ORIGIN_CODE, scope);
}

bool AMX__add_accelerator_with_origin(AMX__action_s *action, const char *text, int origin, int scope) {
  if (!ERROR_check(text != nullptr && action != nullptr, "accel && action") || text == nullptr ||
      action == nullptr || action->widget == nullptr || !valid_scope(scope))
    return false;
  if (AMX__accel_s *record = AMX__find_accel(action, text, scope)) {
    if (record->origin != origin)
      return false;
    const bool bound = AMX__bind_accelerator(text, action, scope);
    AMX__update_accelerator_text(action);
    return bound;
  }
  AMX__new_accel(action, text, scope).origin = origin;
  if (AMX__bind_accelerator(text, action, scope)) {
    AMX__update_accelerator_text(action);
    return true;
  }
  auto found = find_record(action, text, scope);
  if (found != action->accelerators.end())
    AMX__free_accel(action, found);
  return false;
}

void AMX__remove_accelerator(AMX__action_s *action, const char *text, int scope) {
  if (action == nullptr || action->widget == nullptr || text == nullptr)
    return;
  auto found = find_record(action, text, scope);
  if (found == action->accelerators.end())
    return;
  const std::string kept = text; // the text may be the record's own
  if (found->scope == AMX_ACCEL_GLOBAL && found->origin == AMX_ORIGIN_CUSTOM)
    remove_repository_accelerator(action, kept.c_str());
  found = find_record(action, kept, scope);
  if (found != action->accelerators.end())
    AMX__free_accel(action, found);
  AMX__unbind_accelerator(kept.c_str(), action, scope);
  AMX__update_accelerator_text(action);
}

bool AMX__ask_accelerator_binding(const AMX__accel_s *record, const AMX__action_s *action, bool *locked,
                                  AMX__action_s **override_action) {
  if (override_action != nullptr)
    *override_action = nullptr;
  const binding_s *binding = record != nullptr ? entry(record->text) : nullptr;
  if (binding == nullptr || !valid_scope(record->scope))
    return false;
  if (locked != nullptr)
    *locked = binding->locked;
  if (record->scope == AMX_ACCEL_GLOBAL && override_action != nullptr &&
      effective(binding->actions[AMX_ACCEL_APPLICATION]))
    *override_action = binding->actions[AMX_ACCEL_APPLICATION];
  return binding->actions[record->scope] == action;
}

void AMX__update_accelerator_text(AMX__action_s *action) {
  if (action == nullptr || action->widget == nullptr)
    return;
  for (const AMX__accel_s &record : action->accelerators) {
    AMX__action_s *over = nullptr;
    if (AMX__ask_accelerator_binding(&record, action, nullptr, &over) && over == nullptr) {
      AMX__update_accelerator_text(action, AMX__accelerator_display_text(record.text.c_str()).c_str());
      return;
    }
  }
  AMX__update_accelerator_text(action, nullptr);
}

void AMX__set_accelerator_filter(const char *text, AMX_accel_filter_t filter) {
  if (binding_s *binding = entry(text)) {
    binding->filter = filter;
    binding->locked = true;
  }
}

void AMX__lock_accelerator(const char *text, bool on) {
  if (binding_s *binding = entry(text))
    binding->locked = on;
}

void AMX__reset_application_accelerators() {
  // Copied: removing may destroy nothing, but the table is walked safely.
  std::vector<AMX__action_s *> actions(AMX__get_action_manager()->actions.begin(),
                                       AMX__get_action_manager()->actions.end());
  bool changed = false;
  for (AMX__action_s *action : actions)
    if (takes_keys(action))
      changed = remove_records(action, [](const AMX__accel_s &a) {
                  return a.origin == AMX_ORIGIN_CUSTOM && a.scope == AMX_ACCEL_APPLICATION;
                }) || changed;
  // A task environment's keys may have taken texts the menubar's entries
  // had; they get them back before the contents apply theirs.
  if (UI_APP_is_task_environment())
    MB__update_accelerator_texts();
  apply_default_accelerators(false);
  if (changed)
    refresh_keyboard_dialog();
}

void AMX__reset_all_accelerators() {
  std::vector<AMX__action_s *> actions(AMX__get_action_manager()->actions.begin(),
                                       AMX__get_action_manager()->actions.end());
  bool changed = false;
  for (AMX__action_s *action : actions)
    if (takes_keys(action))
      changed = remove_records(action, [](const AMX__accel_s &a) { return a.origin == AMX_ORIGIN_CUSTOM; }) || changed;
  clear_profile_accelerators();
  MB__update_accelerator_texts(); // keys the user took go back to their menu entries
  apply_default_accelerators(true);
  if (changed)
    refresh_keyboard_dialog();
  set_user_accelerators_exist(false); // no user keys are left
}
