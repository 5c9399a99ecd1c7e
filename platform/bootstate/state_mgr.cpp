// State objects: their named states, the objects that follow them, and the
// questions the state monitor asks.
#include "bootstate/state_mgr.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct STATE_MGR_obj_s {
  std::vector<std::string> names; // index = state; 0 unused
  std::vector<bool> on;
  STATE_MGR_states_fn_t states_fn;
  STATE_MGR_apply_fn_t apply_fn;
  STATE_MGR_name_fn_t name_fn = nullptr;
  STATE_MGR_changed_fn_t changed_fn = nullptr;
  std::vector<void *> objects;                 // in the order added
  std::unordered_map<void *, void *> data;     // object -> its data
  std::vector<int> asked_tokens;
  std::vector<void *> asked_objects;
};

namespace {

std::set<STATE_MGR_obj_s *> &live() {
  static auto *all = new std::set<STATE_MGR_obj_s *>;
  return *all;
}

bool known(const STATE_MGR_obj_s *s) {
  return s != nullptr && live().contains(const_cast<STATE_MGR_obj_s *>(s));
}

bool valid_state(const STATE_MGR_obj_s *s, int state) {
  return known(s) && state > 0 && state < static_cast<int>(s->on.size());
}

// The object's tokens up to the ending 0 (at most a sane number of them).
std::vector<int> tokens_of(const STATE_MGR_obj_s *s, void *object) {
  constexpr int LONGEST = 1024;
  std::vector<int> out;
  const auto *list = static_cast<const int *>(s->states_fn(object, nullptr));
  for (int i = 0; list != nullptr && i < LONGEST && list[i] != 0; ++i)
    out.push_back(list[i]);
  return out;
}

bool is_on(const STATE_MGR_obj_s *s, int state) {
  return state > 0 && state < static_cast<int>(s->on.size()) && s->on[state];
}

// Terms are alternatives; within a term, factors joined by AND.
bool evaluate(const STATE_MGR_obj_s *s, const std::vector<int> &tokens) {
  if (tokens.empty())
    return true;
  bool any = false, term = true, negate = false, and_next = false;
  bool in_term = false;
  for (int token : tokens) {
    if (token == STATE_MGR_NOT) {
      negate = true;
      continue;
    }
    if (token == STATE_MGR_AND) {
      and_next = true;
      continue;
    }
    const bool factor = is_on(s, token) != negate;
    if (in_term && !and_next) {
      any = any || term;
      term = factor;
    } else {
      term = in_term ? term && factor : factor;
    }
    in_term = true;
    negate = and_next = false;
  }
  return any || (in_term && term);
}

bool names_state(const std::vector<int> &tokens, int state) {
  for (int token : tokens)
    if (token == state)
      return true;
  return false;
}

void apply(STATE_MGR_obj_s *s, void *object) {
  s->apply_fn(s, object, evaluate(s, tokens_of(s, object)) ? 1 : 0, s->data[object]);
}

bool change(STATE_MGR_obj_s *s, int state, bool on) {
  if (!valid_state(s, state))
    return false;
  if (s->on[state] == on)
    return true;
  s->on[state] = on;
  // A copy: an apply function may add or remove objects.
  const std::vector<void *> objects = s->objects;
  for (void *object : objects)
    if (s->data.contains(object) && names_state(tokens_of(s, object), state))
      apply(s, object);
  if (s->changed_fn != nullptr)
    s->changed_fn(s);
  return true;
}

} // namespace

STATE_MGR_obj_s *STATE_MGR_create(int state_count, const char *const *state_names,
                                  STATE_MGR_states_fn_t states_fn, STATE_MGR_apply_fn_t apply_fn) {
  if (states_fn == nullptr || apply_fn == nullptr || state_count < 2)
    return nullptr;
  auto *s = new STATE_MGR_obj_s{};
  s->states_fn = states_fn;
  s->apply_fn = apply_fn;
  s->on.assign(static_cast<std::size_t>(state_count), false);
  s->names.resize(static_cast<std::size_t>(state_count));
  for (int i = 1; state_names != nullptr && i < state_count; ++i)
    s->names[static_cast<std::size_t>(i)] = state_names[i] != nullptr ? state_names[i] : "";
  live().insert(s);
  return s;
}

void STATE_MGR_delete(STATE_MGR_obj_s *s) {
  if (known(s)) {
    live().erase(s);
    delete s;
  }
}

int STATE_MGR_ask_state_count(const STATE_MGR_obj_s *s) {
  return known(s) ? static_cast<int>(s->on.size()) : 0;
}

const char *STATE_MGR_ask_state_name(const STATE_MGR_obj_s *s, int state) {
  return valid_state(s, state) ? s->names[static_cast<std::size_t>(state)].c_str() : nullptr;
}

bool STATE_MGR_add_object(STATE_MGR_obj_s *s, void *object, void *data) {
  if (!known(s) || object == nullptr || s->data.contains(object))
    return false;
  s->objects.push_back(object);
  s->data[object] = data;
  apply(s, object);
  return true;
}

void STATE_MGR_remove_object(STATE_MGR_obj_s *s, void *object) {
  if (!known(s) || !s->data.erase(object))
    return;
  std::erase(s->objects, object);
}

int STATE_MGR_ask_object_count(const STATE_MGR_obj_s *s) {
  return known(s) ? static_cast<int>(s->objects.size()) : 0;
}

bool STATE_MGR_enter_state(STATE_MGR_obj_s *s, int state) { return change(s, state, true); }
bool STATE_MGR_exit_state(STATE_MGR_obj_s *s, int state) { return change(s, state, false); }
bool STATE_MGR_is_state_on(const STATE_MGR_obj_s *s, int state) {
  return valid_state(s, state) && s->on[static_cast<std::size_t>(state)];
}

void STATE_MGR_set_named_objs_fn(STATE_MGR_obj_s *s, STATE_MGR_name_fn_t fn) {
  if (known(s))
    s->name_fn = fn;
}

void STATE_MGR_set_changed_objs_fn(STATE_MGR_obj_s *s, STATE_MGR_changed_fn_t fn) {
  if (known(s))
    s->changed_fn = fn;
}

void *STATE_MGR_ask_object_by_name(const STATE_MGR_obj_s *s, const char *name) {
  if (!known(s) || s->name_fn == nullptr || name == nullptr)
    return nullptr;
  for (void *object : s->objects) {
    const char *own = s->name_fn(object);
    if (own != nullptr && std::string(own) == name)
      return object;
  }
  return nullptr;
}

int STATE_MGR_ask_states_on_object(STATE_MGR_obj_s *s, void *object, const int **tokens) {
  if (tokens != nullptr)
    *tokens = nullptr;
  if (!known(s) || !s->data.contains(object))
    return 0;
  s->asked_tokens = tokens_of(s, object);
  for (int &token : s->asked_tokens)
    if (token == STATE_MGR_NOT)
      token = STATE_MGR_ASKED_NOT;
    else if (token == STATE_MGR_AND)
      token = STATE_MGR_ASKED_AND;
  if (tokens != nullptr)
    *tokens = s->asked_tokens.data();
  return static_cast<int>(s->asked_tokens.size());
}

int STATE_MGR_ask_named_objects_on_state(STATE_MGR_obj_s *s, int state, void *const **objects) {
  if (objects != nullptr)
    *objects = nullptr;
  if (!valid_state(s, state))
    return 0;
  s->asked_objects.clear();
  for (void *object : s->objects)
    if (names_state(tokens_of(s, object), state))
      s->asked_objects.push_back(object);
  if (objects != nullptr)
    *objects = s->asked_objects.data();
  return static_cast<int>(s->asked_objects.size());
}

void BOOTSTATE_reset_session() {
  for (STATE_MGR_obj_s *s : live())
    delete s;
  live().clear();
}
