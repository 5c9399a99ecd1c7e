// State objects: their named states, the objects that follow them through
// condition lists, and the questions the state monitor asks.
#include "bootstate/state_mgr.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The longest condition list read: a list without its ending 0 stops here.
constexpr int LONGEST_LIST = 1024;

// One followed object: the client data handed back to apply_fn, its condition list as read when it
// was added, and the availability last passed to apply_fn.
struct object_s {
  void *object;
  void *data;
  std::vector<int> tokens; // the condition list without its ending 0
  bool available;
};

} // namespace

// Entries of objects and where must agree: where maps each object to its current index, and
// reindex rebuilds both lookup tables whenever indices shift. The vectors on, names and on_state
// all have state_count entries. asked_tokens and asked_objects hold the arrays handed out by the
// two ask functions, so those arrays stay valid until the same ask runs again on this object or
// the object is deleted.
struct STATE_MGR_obj_s {
  std::string name;
  std::vector<std::string> names; // index = state; 0 unused
  std::vector<bool> on;
  STATE_MGR_states_fn_t states_fn;
  STATE_MGR_apply_fn_t apply_fn;
  STATE_MGR_name_fn_t name_fn = nullptr;
  STATE_MGR_changed_fn_t changed_fn = nullptr;
  std::vector<object_s> objects;                 // in the order added
  std::unordered_map<void *, std::size_t> where; // object -> its index in objects
  std::vector<std::vector<std::size_t>> on_state; // state -> objects whose list names it
  std::vector<int> asked_tokens;
  std::vector<void *> asked_objects;
  long change_calls = 0;
};

namespace {

// The set of objects made by STATE_MGR_create and not yet deleted. It is allocated once and never
// destroyed, so it can still be checked while statics are being torn down.
std::set<const STATE_MGR_obj_s *> &live() {
  static auto *all = new std::set<const STATE_MGR_obj_s *>;
  return *all;
}

// Every public entry goes through this, so a null, deleted or foreign pointer is refused rather
// than read.
bool known(const STATE_MGR_obj_s *s) { return s != nullptr && live().contains(s); }

// Valid states run from 1 to state_count - 1.
bool valid_state(const STATE_MGR_obj_s *s, int state) {
  return known(s) && state > 0 && state < static_cast<int>(s->on.size());
}

// A token outside that range counts as off, so a negated unknown token holds.
bool is_on(const STATE_MGR_obj_s *s, int state) {
  return state > 0 && state < static_cast<int>(s->on.size()) && s->on[static_cast<std::size_t>(state)];
}

// A null list gives an empty vector, and reading stops at 1024 tokens if no ending 0 comes first.
std::vector<int> read_list(const STATE_MGR_obj_s *s, void *object, void *data) {
  std::vector<int> out;
  const auto *list = static_cast<const int *>(s->states_fn(object, data));
  for (int i = 0; list != nullptr && i < LONGEST_LIST && list[i] != 0; ++i)
    out.push_back(list[i]);
  return out;
}

// Whether some condition of the list holds. A condition is a state,
// optionally negated, joined to the next by AND.
bool any_condition_holds(const STATE_MGR_obj_s *s, const std::vector<int> &tokens) {
  // Example: with A on and B and C off, the list {A, AND, NOT, B, C} gives A true, then true AND
  // (NOT B) stays true, and C then opens a new condition, so true is answered there.
  bool condition = true;  // the conjunction read so far
  bool started = false;   // a state has been read into it
  bool negate = false;
  bool joined = false;    // the next state joins the condition being read
  for (int token : tokens) {
    if (token == STATE_MGR_NOT) {
      negate = true;
      continue;
    }
    if (token == STATE_MGR_AND) {
      joined = true;
      continue;
    }
    const bool holds = is_on(s, token) != negate;
    // A state with no AND before it closes the conjunction read so far, and a conjunction that
    // held answers at once.
    if (started && !joined) {
      if (condition)
        return true;
      condition = holds;
    } else {
      // The first state starts the conjunction even when an AND came before it.
      condition = started ? condition && holds : holds;
    }
    started = true;
    negate = joined = false;
  }
  // An empty list, or one holding only NOT and AND tokens, has no condition and answers false.
  return started && condition;
}

// Only in-range states are indexed, and each one only once, so a state named twice in a list still
// lists the object once.
void index_object(STATE_MGR_obj_s *s, std::size_t at) {
  std::vector<int> states;
  for (int token : s->objects[at].tokens)
    if (token > 0 && token < static_cast<int>(s->on.size()))
      states.push_back(token);
  std::sort(states.begin(), states.end());
  states.erase(std::unique(states.begin(), states.end()), states.end());
  for (int state : states)
    s->on_state[static_cast<std::size_t>(state)].push_back(at);
}

// Needed after an erase: every later object moves down one index, so both maps are rebuilt from
// the objects' order.
void reindex(STATE_MGR_obj_s *s) {
  for (auto &list : s->on_state)
    list.clear();
  s->where.clear();
  for (std::size_t i = 0; i < s->objects.size(); ++i) {
    s->where[s->objects[i].object] = i;
    index_object(s, i);
  }
}

// A null or already-followed object is refused. The object is indexed before apply_fn runs, so a
// callback that asks about its state already sees it. An object is available when none of its
// list's conditions holds.
bool add(STATE_MGR_obj_s *s, void *object, void *data) {
  if (object == nullptr || s->where.contains(object))
    return false;
  const std::size_t at = s->objects.size();
  s->objects.push_back(object_s{object, data, read_list(s, object, data), true});
  s->where[object] = at;
  index_object(s, at);
  object_s &added = s->objects[at];
  added.available = !any_condition_holds(s, added.tokens);
  s->apply_fn(s, object, added.available ? 1 : 0, data);
  return true;
}

bool change(STATE_MGR_obj_s *s, int state, bool on) {
  if (!valid_state(s, state))
    return false;
  // Counted for each valid request, including those that change nothing.
  ++s->change_calls;
  // A request that sets a state to the value it already has calls neither apply_fn nor changed_fn.
  if (s->on[static_cast<std::size_t>(state)] == on)
    return true;
  s->on[static_cast<std::size_t>(state)] = on;
  // The objects to look at are decided first: an apply function may add
  // or remove objects, and those added already have their availability.
  std::vector<void *> affected;
  for (std::size_t at : s->on_state[static_cast<std::size_t>(state)])
    affected.push_back(s->objects[at].object);
  // The objects are found again by pointer because apply_fn may have removed an object, which
  // shifts indices through reindex.
  for (void *object : affected) {
    const auto found = s->where.find(object);
    if (found == s->where.end())
      continue;
    object_s &entry = s->objects[found->second];
    const bool available = !any_condition_holds(s, entry.tokens);
    // apply_fn is called only for objects whose availability actually flips.
    if (available == entry.available)
      continue;
    entry.available = available;
    s->apply_fn(s, entry.object, available ? 1 : 0, entry.data);
  }
  // Called once for each effective change, even if no object flipped.
  if (s->changed_fn != nullptr)
    s->changed_fn(s);
  return true;
}

} // namespace

STATE_MGR_obj_s *STATE_MGR_create(const char *name, int object_count, void *const *objects,
                                  int state_count, const char *const *state_names,
                                  void *client_data, STATE_MGR_states_fn_t states_fn,
                                  STATE_MGR_apply_fn_t apply_fn, STATE_MGR_changed_fn_t changed_fn) {
  // state_count must be at least 2 because state 0 is unused, which leaves at least one state.
  if (states_fn == nullptr || apply_fn == nullptr || state_count < 2 || object_count < 0 ||
      (object_count > 0 && objects == nullptr))
    return nullptr;
  auto *s = new STATE_MGR_obj_s{};
  s->name = name != nullptr ? name : "";
  s->states_fn = states_fn;
  s->apply_fn = apply_fn;
  s->changed_fn = changed_fn;
  s->on.assign(static_cast<std::size_t>(state_count), false);
  s->names.resize(static_cast<std::size_t>(state_count));
  s->on_state.resize(static_cast<std::size_t>(state_count));
  // state_names[0] is never read, and a null name is kept as "".
  for (int i = 1; state_names != nullptr && i < state_count; ++i)
    s->names[static_cast<std::size_t>(i)] = state_names[i] != nullptr ? state_names[i] : "";
  // Registered before the objects are added so that apply_fn callbacks made by add pass the
  // known() check.
  live().insert(s);
  // All states start off, so each object's first availability is worked out with nothing on. Null
  // or repeated entries are skipped without an error.
  for (int i = 0; i < object_count; ++i)
    add(s, objects[i], client_data);
  return s;
}

// A pointer not in the set is ignored.
void STATE_MGR_delete(STATE_MGR_obj_s *s) {
  if (known(s)) {
    live().erase(s);
    delete s;
  }
}

const char *STATE_MGR_ask_name(const STATE_MGR_obj_s *s) { return known(s) ? s->name.c_str() : ""; }

int STATE_MGR_ask_state_count(const STATE_MGR_obj_s *s) {
  return known(s) ? static_cast<int>(s->on.size()) : 0;
}

const char *STATE_MGR_ask_state_name(const STATE_MGR_obj_s *s, int state) {
  return valid_state(s, state) ? s->names[static_cast<std::size_t>(state)].c_str() : nullptr;
}

bool STATE_MGR_add_object(STATE_MGR_obj_s *s, void *object, void *data) {
  return known(s) && add(s, object, data);
}

// Removal calls no callback, and the remaining objects keep their order.
void STATE_MGR_remove_object(STATE_MGR_obj_s *s, void *object) {
  if (!known(s) || !s->where.contains(object))
    return;
  std::erase_if(s->objects, [object](const object_s &entry) { return entry.object == object; });
  reindex(s);
}

int STATE_MGR_ask_object_count(const STATE_MGR_obj_s *s) {
  return known(s) ? static_cast<int>(s->objects.size()) : 0;
}

bool STATE_MGR_is_object_available(const STATE_MGR_obj_s *s, void *object) {
  if (!known(s))
    return false;
  const auto found = s->where.find(object);
  return found != s->where.end() && s->objects[found->second].available;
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

// Objects are searched in the order they were added, and the first whose name matches is answered.
// Without a name function nothing is found.
void *STATE_MGR_ask_object_by_name(const STATE_MGR_obj_s *s, const char *name) {
  if (!known(s) || s->name_fn == nullptr || name == nullptr)
    return nullptr;
  for (const object_s &entry : s->objects) {
    const char *own = s->name_fn(entry.object);
    if (own != nullptr && std::string(own) == name)
      return entry.object;
  }
  return nullptr;
}

int STATE_MGR_ask_states_on_object(STATE_MGR_obj_s *s, void *object, const int **tokens) {
  // The out pointer is cleared first, so it is null on every early return.
  if (tokens != nullptr)
    *tokens = nullptr;
  if (!known(s) || !s->where.contains(object))
    return 0;
  // A copy is kept so the returned pointer does not move when the objects vector grows.
  s->asked_tokens = s->objects[s->where[object]].tokens;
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
  // Every object whose list names the state, in the order it was added.
  for (std::size_t at : s->on_state[static_cast<std::size_t>(state)])
    s->asked_objects.push_back(s->objects[at].object);
  if (objects != nullptr)
    *objects = s->asked_objects.data();
  return static_cast<int>(s->asked_objects.size());
}

long STATE_MGR__ask_change_calls(const STATE_MGR_obj_s *s) { return known(s) ? s->change_calls : 0; }

// Deletes every live object, so any pointer still held afterwards fails known().
void BOOTSTATE_reset_session() {
  for (const STATE_MGR_obj_s *s : live())
    delete s;
  live().clear();
}
