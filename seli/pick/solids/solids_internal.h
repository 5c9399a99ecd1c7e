// What the files of the solid pick share.
#pragma once
#include "seli/pick/solids/solids.h"

namespace solid_pick {

// The view's orientation rows (X, Y, Z: Z towards the eye) and the view
// coordinates of a model point: the orientation applied, no translation.
void view_rows(int view, double rows[9]);
void model_to_view(const double rows[9], const double model[3], double out[3]);
// The view's depth range in view coordinates (lower, upper z): its clip
// limits where clipping is on, else the depth of the model's bodies.
void view_depths(int view, double *lower, double *upper);
// The pick radius in model lengths of the view a candidate was met in.
double model_radius(const SEL__solid_candidate_s &candidate);
// The section and clipping state of the record's view and its bounds; an
// exempt body among `bodies` lets sectioning spare the bodies exempt from it.
void section_state(SEL__data_t *data, const std::vector<tag_t> &bodies);

} // namespace solid_pick

// The passes a release adds after the edge search (its composite-edge and
// mesh passes); the number of hit edges they found that pass as plain
// edges, or -1 when none ran.
int SEL__solid_release_passes(KVUI_selection_s *context, SEL__data_t *data, const double origin[3],
                              const double ray[3], double radius);

// The face pass a release has of its own; false when the release takes the
// faces by the plain pass.
bool SEL__solid_release_face_pass(KVUI_selection_s *context, SEL__data_t *data,
                                  const std::vector<SEL__face_hit_s> &hits);
// Sets the record's view, point and pick box from a candidate as a release
// does it; false when the release leaves it to the plain step.
bool SEL__solid_release_pick_box(SEL__data_t *data, const SEL__solid_candidate_s &candidate);
