// Route attachment points from the model file's "attach" lines.
#include "piping/piping.h"

#include "modeldoc/geometry/analysis_objects.h"

bool ROUTE_ask_object_attn_point(std::uint32_t object, double point[3]) {
  return ANALYSIS_ask_attach_point(object, point);
}
