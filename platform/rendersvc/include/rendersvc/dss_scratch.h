// The display's scratch file: objects gathered for a display operation
// (blank, show only, and the like), each with the mode it was added with.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Adds an object (a second add of the same object keeps the first mode).
void DSS_SCRATCH_add_object_to_file(std::uint32_t object, int mode);
const std::vector<std::pair<std::uint32_t, int>> &DSS_SCRATCH_ask_objects();
void DSS_SCRATCH_clear_file();
// The scratch file as the legacy routines know it: its id (1 while it
// holds objects, 0 when empty) and its object count.
int DSS_SCRATCH_ask_wf_id();
int DSS_SCRATCH_ask_wf_ent_cnt();
