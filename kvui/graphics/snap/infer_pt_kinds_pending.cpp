// Stands for the snap tests of drafting annotations, simulation geometry
// and tolerance features until they land: these kinds find no point.
#include "kvui/graphics/snap/infer_pt_kinds.h"

namespace infer_pt {

bool snap_tolerance_feature(const snap_inputs_s &) { return false; }
bool snap_annotation(const snap_inputs_s &) { return false; }
bool snap_simulation(const snap_inputs_s &) { return false; }

} // namespace infer_pt
