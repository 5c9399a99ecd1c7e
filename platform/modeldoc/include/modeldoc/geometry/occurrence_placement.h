// Where occurrences and the positioning objects of facet bodies place what
// they hold: one 4 x 4 matrix each (row-major, acting on column points).
// Read from the model file:
//   occtransform <tag> <12 or 16 numbers>  the rows of the matrix (with 12,
//                                          the last row is 0,0,0,1)
// A body occurrence placed by the solids' "placement" has that matrix.
//   positioning <facet body> <tag>       the body's positioning object
#pragma once
#include "modeldoc/model/model.h"
#include "numerics/mtx.h"

// The matrix that places an occurrence or a positioning object; the
// identity, and false, for one the model places nowhere.
bool OCC_ask_mx_transform_of_occ(MODEL_tag_t occurrence, MTX4_s *out);
// The transform that applies `inner` first and then `outer`.
void OCC_compose_transforms(const MTX4_s *outer, const MTX4_s *inner, MTX4_s *out);
// The positioning object of a facet body, 0 for none.
MODEL_tag_t FACET_ask_positioning(MODEL_tag_t body);
// A point where the occurrence's matrix puts it taken back into the space
// of the occurrence's prototype; false, and the point unchanged, for an
// occurrence placed nowhere or by a matrix that cannot be undone.
bool OCC_untransform_point(MODEL_tag_t occurrence, const double point[3], double out[3]);
