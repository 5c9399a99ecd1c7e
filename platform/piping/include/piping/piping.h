// The routing library: the attachment points of route objects.
#pragma once
#include <cstdint>

// The attachment point of a route object (types 220 and 225); false, the
// point untouched, for an object without one.
bool ROUTE_ask_object_attn_point(std::uint32_t object, double point[3]);
