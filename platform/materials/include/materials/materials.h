// The materials library: which objects may carry a material.
#pragma once
#include <cstdint>

// Whether the object (a mesh recipe, for kind 3) can have a material.
bool SFMAT_can_object_have_matl(std::uint32_t object, int kind);
