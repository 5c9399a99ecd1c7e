// The sorting services' connection map: the end points of a chain's
// members, so that a walk along the chain finds the member that meets
// another at a point without passing over the whole chain.
#pragma once
#include <vector>

#include "featmodel/sc/rules.h"

struct SC_sort_connection_map_s;

// A new, empty map; freed by SC_sort__delete_connection_map.
int SC_sort__create_connection_map(SC_sort_connection_map_s **map);
void SC_sort__delete_connection_map(SC_sort_connection_map_s *map);
// Files a member under its two end points (start, end: six numbers), each
// matching points within `tolerance` of it. 0, or SC_ERR_BAD_VALUE for a
// tolerance or point that is not finite (nothing filed then).
int SC_sort__add_to_connection_map(SC_sort_connection_map_s *map, const double points[6], SC_tag_t member,
                                   double tolerance);
// The members with an end point within its tolerance of `point`, in the
// order they were filed, each once.
std::vector<SC_tag_t> SC_sort__ask_connected(const SC_sort_connection_map_s *map, const double point[3]);
