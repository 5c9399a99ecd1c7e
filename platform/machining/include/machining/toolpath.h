// The machining library's tool-path file state, as far as the user
// interface asks it: whether a tool-path file is active, its name, and
// putting the state back to none. The machining application opens and
// closes tool-path files; here a file is made active by its path.
#pragma once

// States of the tool-path file.
inline constexpr int CLSF_STATE_NONE = 0;
inline constexpr int CLSF_STATE_ACTIVE = 3;

// The state of the tool-path file (CLSF_STATE_NONE when none was opened).
int CLSF_ask_state();
// The active file's full path, "" when none is active.
const char *CLSF_ask_active_file();
// Makes the file of that path the active tool-path file; a null or empty
// path closes it.
void CLSF_set_active_file(const char *path);
// Closes the active file and puts the state back to none.
void CLSF_reset();
