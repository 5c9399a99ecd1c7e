// Objects a command makes for a moment (a construction arc to measure
// against): made asleep in a part, so that no view shows them and no pick
// finds them, then logged for deletion (UPDATE_log_entity_to_delete) and
// deleted with the other logged objects without an update.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

inline constexpr int ES_TEMP_BAD_DATA = 1;  // no part, a radius not above 0, a number not finite
inline constexpr int ES_TEMP_NO_ROOM = 2;   // the model holds no free tag or refused the object

// An arc in `part`: the plane of `matrix` (rows X, Y, Z, orthonormal), its
// centre in model space, radius, and start and end angles (radians, from
// the matrix's X towards its Y). Returns 0 with the arc in *arc, else an
// error code above and a null *arc.
int ES_create_arc_in_part_condemn(MODEL_tag_t part, const double matrix[9], const double centre[3], double radius,
                                  double start, double end, MODEL_tag_t *arc);
// The drawing-unit mode (numerics/drawing_units.h) a temporary arc was
// made in, its geometry being in those units; 0 for any other object.
int ES_ask_units_mode(MODEL_tag_t temporary);
// Test support: the mode the last temporary arc was made in (0 before any).
int ES__ask_last_arc_units_mode();
// Whether an object was made asleep and is still there.
bool OM_is_object_asleep(MODEL_tag_t object);
// How many objects made asleep are still there.
int ES_ask_temporary_count();
