// How the model keeps the display's octree in step with what it shows.
#pragma once
#include <cstdint>

// Files an object under its model box, or (null) takes it out.
void DISPLAY__file_in_octree(std::uint32_t object, const double box[6]);
void DISPLAY__clear_octree();
