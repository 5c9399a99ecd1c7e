// The State Monitor dialogs: which states are set and what depends on them,
// for the menubar states (opened by smUIlistStates) and for a state object
// of libbootstate. Both refresh themselves 250 ms after the states change.
#pragma once
#include <bootstate/state_mgr.h>

#include <kvui/kvui_export.h>

// Opens the monitor of a state object: its states 1 to state_count - 1 by
// name, and the objects that follow them (named through `fn`). Every
// argument is required. The state object's name and changed-objects
// functions become `fn` and STATE_update_state_dialog.
KVUI_EXPORT void STATE_build_state_dialog(STATE_MGR_obj_s *state_object, int state_count,
                                          const char *const *state_names, void **objects,
                                          int object_count, STATE_MGR_name_fn_t fn);
// The object's states changed: an open monitor refreshes 250 ms after the
// last such call.
KVUI_EXPORT void STATE_update_state_dialog(STATE_MGR_obj_s *state_object);

// The open menubar monitor's dialog handle (null when closed), for hosts.
KVUI_EXPORT void *STATE__ask_menubar_monitor();
