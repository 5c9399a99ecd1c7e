// Points of kinematic objects from the model file's "attach" lines: a
// joint between two links stands at the second link's point when it has
// one, else at its own.
#include "kinematics/kinematics.h"

#include "modeldoc/geometry/analysis_objects.h"

bool es8601_(std::uint32_t object, std::uint32_t second, double point[3]) {
  if (second != 0 && ANALYSIS_ask_attach_point(second, point))
    return true;
  return ANALYSIS_ask_attach_point(object, point);
}

bool es9724_(std::uint32_t object, double point[3]) { return ANALYSIS_ask_attach_point(object, point); }
