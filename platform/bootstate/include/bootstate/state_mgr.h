// libbootstate: state objects for components that run their own sets of
// named states (the selection toolbar is one). A state object keeps its
// states (numbered 1 to count - 1, each on or off, each with a name) and the
// objects that follow them. Each object has a condition list, asked through
// the conditions function given at creation: tokens ended by 0; a state
// number is a condition that holds while the state is on; -2 before a state
// negates it (holds while the state is off); -1 between two conditions joins
// them into one that holds only while both hold. An object is unavailable
// while any condition of its list holds and available otherwise; the apply
// function is called with the object's availability when it is added and
// then exactly when that availability changes.
//
// Every function tolerates a null or unknown handle: it does nothing and
// answers false, 0 or null.
#pragma once

struct STATE_MGR_obj_s;

// The object's condition list (tokens ended by 0); `data` is the client
// data the object was registered with.
using STATE_MGR_states_fn_t = void *(*)(void *object, void *data);
// Applies availability to an object: available 1, unavailable 0; `data` is
// the client data the object was registered with.
using STATE_MGR_apply_fn_t = void (*)(STATE_MGR_obj_s *state_object, void *object, int available,
                                      void *data);
// The name of an object, null when it has none.
using STATE_MGR_name_fn_t = const char *(*)(void *object);
// Called after each state change that reached the objects.
using STATE_MGR_changed_fn_t = void (*)(STATE_MGR_obj_s *state_object);

inline constexpr int STATE_MGR_NOT = -2;
inline constexpr int STATE_MGR_AND = -1;
// The coding STATE_MGR_ask_states_on_object answers in: the same as the
// lists are written in.
inline constexpr int STATE_MGR_ASKED_NOT = STATE_MGR_NOT;
inline constexpr int STATE_MGR_ASKED_AND = STATE_MGR_AND;

// Makes a state object named `name` with `state_count` states (names indexed
// by state; entry 0 is not read) and the `object_count` objects of
// `objects`, each registered with `client_data` and given its present
// availability. `changed_fn` (may be null) is called after every state
// change. Null when a function is missing, the state count is below 2 or
// objects are named without an array.
STATE_MGR_obj_s *STATE_MGR_create(const char *name, int object_count, void *const *objects,
                                  int state_count, const char *const *state_names,
                                  void *client_data, STATE_MGR_states_fn_t states_fn,
                                  STATE_MGR_apply_fn_t apply_fn, STATE_MGR_changed_fn_t changed_fn);
void STATE_MGR_delete(STATE_MGR_obj_s *state_object);
// The name the object was created with ("" for a null handle).
const char *STATE_MGR_ask_name(const STATE_MGR_obj_s *state_object);
int STATE_MGR_ask_state_count(const STATE_MGR_obj_s *state_object);
// Null for a state outside 1 to count - 1.
const char *STATE_MGR_ask_state_name(const STATE_MGR_obj_s *state_object, int state);

// Adds an object and applies its present availability to it; false when it
// is there already or an argument is missing. Its condition list is read
// once, here: the lists are constant.
bool STATE_MGR_add_object(STATE_MGR_obj_s *state_object, void *object, void *data);
void STATE_MGR_remove_object(STATE_MGR_obj_s *state_object, void *object);
int STATE_MGR_ask_object_count(const STATE_MGR_obj_s *state_object);
// Whether no condition of the object's list holds now (false for an object
// the state object does not have).
bool STATE_MGR_is_object_available(const STATE_MGR_obj_s *state_object, void *object);

// False for a state outside 1 to count - 1 (nothing changes). Entering a
// state that is on, or leaving one that is off, changes nothing.
bool STATE_MGR_enter_state(STATE_MGR_obj_s *state_object, int state);
bool STATE_MGR_exit_state(STATE_MGR_obj_s *state_object, int state);
bool STATE_MGR_is_state_on(const STATE_MGR_obj_s *state_object, int state);

void STATE_MGR_set_named_objs_fn(STATE_MGR_obj_s *state_object, STATE_MGR_name_fn_t fn);
void STATE_MGR_set_changed_objs_fn(STATE_MGR_obj_s *state_object, STATE_MGR_changed_fn_t fn);

// The object of that name, null when none (or no name function is set).
void *STATE_MGR_ask_object_by_name(const STATE_MGR_obj_s *state_object, const char *name);
// The object's condition list (-2 NOT, -1 AND), without the ending 0; the
// array stays the state object's until its next ask.
int STATE_MGR_ask_states_on_object(STATE_MGR_obj_s *state_object, void *object,
                                   const int **tokens);
// The objects whose condition list names the state, in the order they were
// added; the array stays the state object's until its next ask.
int STATE_MGR_ask_named_objects_on_state(STATE_MGR_obj_s *state_object, int state,
                                         void *const **objects);

// How many enter and exit calls the state object has had (tests and
// benchmarks count the calls a caller makes).
long STATE_MGR__ask_change_calls(const STATE_MGR_obj_s *state_object);

// Every state object back to none (tests and hosts at the start of a session).
void BOOTSTATE_reset_session();
