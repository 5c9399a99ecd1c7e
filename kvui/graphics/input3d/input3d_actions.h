// The device maker's action library as the device's driver uses it.
#pragma once

// Loads the library named by INPUT3D_ACTION_LIBRARY_VARIABLE, once: nothing
// when it is loaded already or the variable is unset. Failures are logged
// and leave the device's buttons to the built-in functions.
void input3d_load_action_library();
bool input3d_action_library_loaded();
// A device button offered to the library: false when none is loaded (the
// built-in functions then serve presses); otherwise the action it names is
// queued to run at the event loop's next turn, and true.
bool input3d_action_button(int button, bool pressed);

// Test support: the library unloaded, its record and queue freed.
void input3d__reset_actions_for_tests();
