// The command-model action behind each button id: one per id, shared by
// all its items, made when the first item needs it. Bars that name a
// button before any menu file defines it get a placeholder action of that
// name, which the button adopts once it is defined, so the bar and the
// menus end up sharing one command.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/sm_ui.h>
#include <kvui/amx.h>
#include <kvui/mb.h>
#include <kvui/ui_jam.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

// Actions whose button requires the journal states carry a journal mark.
constexpr int JOURNAL_MARK_FULL = 0x1;
constexpr int JOURNAL_MARK_PARTIAL = 0x2;
// What a placeholder shows until its button comes.
constexpr const char *BROKEN_IMAGE = "broken_image";
// The placeholder list grows by half its size, by this many records at
// least, so that many placeholders do not copy the list over and over.
constexpr std::size_t PENDING_STEP = 100;

struct pending_s {
  bool in_use = false;
  AMX__action_s *action = nullptr;
  std::string name;
};

struct state_s {
  std::vector<pending_s> pending;
  std::unordered_map<std::string, std::size_t> pending_by_name;
};
state_s s;

const kvui::session_registration reg{"menubar placeholder actions", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Asked for by the journal's indicator setting, and always shown in
// checking runs.
bool shows_journal_marks() { return UI_JAM_show_indicators() || ERROR_ask_checking_level() > 0; }

void set_journal_mark(const button_obj_s &object) {
  if (object.action == nullptr || !shows_journal_marks())
    return;
  int bits = 0;
  for (int state : object.data.required) {
    if (state == KVSTATE_JOURNALED)
      bits |= JOURNAL_MARK_FULL;
    if (state == KVSTATE_JOURNALED_PARTIALLY)
      bits |= JOURNAL_MARK_PARTIAL;
  }
  AMX__set_action_journal_indicator(object.action, bits);
}

AMX__action_s *take_pending(const std::string &name) {
  const auto found = s.pending_by_name.find(name);
  if (found == s.pending_by_name.end())
    return nullptr;
  pending_s &record = s.pending[found->second];
  AMX__action_s *action = record.action;
  record = pending_s{};
  s.pending_by_name.erase(found);
  return action;
}

AMX__action_s *new_action_of_kind(int kind, const char *name) {
  switch (kind) {
  case MB_TYPE_CASCADE:
    return AMX__create_cascade_action(name);
  case MB_TYPE_TOGGLE:
    return AMX__create_toggle_action(name);
  case MB_TYPE_BUTTON:
  case MB_TYPE_APPLICATION:
    return AMX__create_button_action(name);
  default:
    ERROR_check(false, "button type a, b, c or e");
    return nullptr;
  }
}

bool is_action_kind(int kind) {
  return kind == MB_TYPE_CASCADE || kind == MB_TYPE_BUTTON || kind == MB_TYPE_TOGGLE;
}

// A bar may have named a toggle button as a push entry before the button
// was defined, or a push button as a toggle: the placeholder the button
// takes over takes the button's type, so that the bar shows a toggle's tick.
AMX__action_s *take_pending_as(const std::string &name, char type) {
  AMX__action_s *action = take_pending(name);
  if (action != nullptr && (type == MB_TYPE_BUTTON || type == MB_TYPE_TOGGLE))
    AMX__change_action_type(action, type == MB_TYPE_TOGGLE ? AMX_ACTION_TOGGLE : AMX_ACTION_BUTTON);
  return action;
}

// The action a bar asks for by the name of a button no menu defines yet.
AMX__action_s *MB__ask_pending_action(const std::string &name, int kind) {
  AMX__action_s *action = new_action_of_kind(kind, name.c_str());
  if (action == nullptr)
    return nullptr;
  AMX__set_action_title(action, name.c_str());
  if (kind == MB_TYPE_CASCADE)
    AMX__set_action_available(action, false, false);
  else
    AMX__set_action_image(action, BROKEN_IMAGE);
  AMX__set_action_sensitivity(action, false);
  if (s.pending.size() == s.pending.capacity())
    s.pending.reserve(s.pending.size() + std::max(PENDING_STEP, s.pending.size() / 2));
  s.pending.push_back(pending_s{true, action, name});
  s.pending_by_name.emplace(name, s.pending.size() - 1);
  return action;
}

// A defined button asked for by name: its object gets an action of the kind.
AMX__action_s *MB__ask_button_action_for_id(int id, const std::string &name, int kind) {
  button_obj_s &object = MB__new_button_obj(id);
  if (object.action != nullptr)
    return object.action;
  if (object.data.name.empty()) {
    object.data.name = name;
    object.link();
    index_object_name(object);
  }
  // A bar that named the button before it was defined holds a placeholder:
  // the button takes it over, so that bar and button share one command.
  // Otherwise the action is the button's, shared with its menu items: of
  // the button's own type when the button has one (a toolbar names a
  // toggle button with a push entry).
  const char type = object.has_attributes ? object.attributes.type : 0;
  object.action = take_pending_as(name, type);
  if (object.action == nullptr)
    object.action = new_action_of_kind(is_action_kind(type) || type == MB_TYPE_APPLICATION ? type : kind,
                                       name.c_str());
  if (object.action == nullptr)
    return nullptr;
  if (!object.action_available)
    AMX__set_action_available(object.action, false, false);
  if (kind != MB_TYPE_CASCADE)
    AMX__set_action_sensitivity(object.action, false);
  return object.action;
}

} // namespace

void kvui::menus::reset_pending_actions() { s = state_s{}; }

AMX__action_s *kvui::menus::MB__ensure_action(MB_button_instance_s *instance, bool create, bool *created,
                                          bool **set_up) {
  if (created != nullptr)
    *created = false;
  button_obj_s *object = instance != nullptr ? MB__ask_instance_button_obj(instance) : nullptr;
  if (object == nullptr)
    return nullptr;
  if (set_up != nullptr)
    *set_up = &object->action_set_up;
  if (object->action != nullptr) {
    if (create)
      set_journal_mark(*object);
    return object->action;
  }
  if (!create)
    return nullptr;
  const char type = object->attributes.type;
  if (AMX__action_s *adopted = take_pending_as(object->data.name, type)) {
    object->action = adopted;
    object->action_set_up = false;
    if (type == MB_TYPE_CASCADE)
      AMX__set_action_available(adopted, true, false);
  } else {
    object->action = new_action_of_kind(type, object->data.name.c_str());
    if (object->action == nullptr)
      return nullptr;
    object->action_set_up = false;
    if (!instance->mnemonic_label.empty())
      AMX__set_action_title(object->action, instance->mnemonic_label.c_str());
  }
  if (!object->action_available)
    AMX__set_action_available(object->action, false, false);
  if (created != nullptr)
    *created = true;
  set_journal_mark(*object);
  return object->action;
}

AMX__action_s *MB_ask_action_by_name(const char *name, int kind) {
  if (name == nullptr || !is_action_kind(kind))
    return nullptr;
  if (const button_obj_s *object = MB__find_button_obj_by_name(name);
      object != nullptr && object->action != nullptr)
    return object->action;
  int id = 0;
  if (MB_is_defined_button(name, &id))
    return MB__ask_button_action_for_id(id, name, kind);
  if (const auto found = s.pending_by_name.find(name); found != s.pending_by_name.end())
    return s.pending[found->second].action;
  return MB__ask_pending_action(name, kind);
}
