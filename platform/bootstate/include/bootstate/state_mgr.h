// libbootstate: state objects for components that run their own sets of
// named states (the selection toolbar is one). A state object keeps its
// states (numbered 1 to count - 1, each on or off, each with a name) and the
// objects that follow them. Each object has a state list, asked through the
// object function given at creation: tokens ended by 0, a state number, -1
// NOT before a state, -2 AND between states; consecutive terms are
// alternatives, and the object is on when one term holds. Entering or
// leaving a state applies the new state of every object whose list names
// it, then tells the changed-objects function.
#pragma once

struct STATE_MGR_obj_s;

// The object's state list (the second argument is not read).
using STATE_MGR_states_fn_t = void *(*)(void *object, void *unused);
// Applies a state to an object: on 1, off 0; `data` is what the object was
// added with.
using STATE_MGR_apply_fn_t = void (*)(STATE_MGR_obj_s *state_object, void *object, int on,
                                      void *data);
// The name of an object, null when it has none.
using STATE_MGR_name_fn_t = const char *(*)(void *object);
using STATE_MGR_changed_fn_t = void (*)(STATE_MGR_obj_s *state_object);

inline constexpr int STATE_MGR_NOT = -1;
inline constexpr int STATE_MGR_AND = -2;
// The coding STATE_MGR_ask_states_on_object answers in.
inline constexpr int STATE_MGR_ASKED_NOT = -2;
inline constexpr int STATE_MGR_ASKED_AND = -1;

// Null when a function is missing or the count is below 2.
STATE_MGR_obj_s *STATE_MGR_create(int state_count, const char *const *state_names,
                                  STATE_MGR_states_fn_t states_fn, STATE_MGR_apply_fn_t apply_fn);
void STATE_MGR_delete(STATE_MGR_obj_s *state_object);
int STATE_MGR_ask_state_count(const STATE_MGR_obj_s *state_object);
// Null for a state outside 1 to count - 1.
const char *STATE_MGR_ask_state_name(const STATE_MGR_obj_s *state_object, int state);

// Adds an object and applies its present state to it; false when it is
// there already or an argument is missing.
bool STATE_MGR_add_object(STATE_MGR_obj_s *state_object, void *object, void *data);
void STATE_MGR_remove_object(STATE_MGR_obj_s *state_object, void *object);
int STATE_MGR_ask_object_count(const STATE_MGR_obj_s *state_object);

// False for a state outside 1 to count - 1 (nothing changes).
bool STATE_MGR_enter_state(STATE_MGR_obj_s *state_object, int state);
bool STATE_MGR_exit_state(STATE_MGR_obj_s *state_object, int state);
bool STATE_MGR_is_state_on(const STATE_MGR_obj_s *state_object, int state);

void STATE_MGR_set_named_objs_fn(STATE_MGR_obj_s *state_object, STATE_MGR_name_fn_t fn);
void STATE_MGR_set_changed_objs_fn(STATE_MGR_obj_s *state_object, STATE_MGR_changed_fn_t fn);

// The object of that name, null when none (or no name function is set).
void *STATE_MGR_ask_object_by_name(const STATE_MGR_obj_s *state_object, const char *name);
// The object's state list in the asked coding (-2 NOT, -1 AND), without the
// ending 0; the array stays the state object's until its next ask.
int STATE_MGR_ask_states_on_object(STATE_MGR_obj_s *state_object, void *object,
                                   const int **tokens);
// The objects whose state list names the state, in the order they were
// added; the array stays the state object's until its next ask.
int STATE_MGR_ask_named_objects_on_state(STATE_MGR_obj_s *state_object, int state,
                                         void *const **objects);

// Every state object back to none (tests and hosts at the start of a session).
void BOOTSTATE_reset_session();
