// How the model keeps the display's octree in step with what it shows.
#pragma once
#include <cstdint>

// Files an object under its model box, or (null) takes it out.
void DISPLAY__file_in_octree(std::uint32_t object, const double box[6]);
void DISPLAY__clear_octree();
// The object's record flags in a view, as the octree keeps them for its
// flag conditions.
void DISPLAY__set_octree_flags(std::uint32_t object, int view, std::uint32_t flags);
