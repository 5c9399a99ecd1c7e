// Facet views and view orientation, from the views' display styles and
// geometry.
#include "modeldoc/display/facet_views.h"

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/lod_display.h"

namespace {
constexpr int WIREFRAME = 0;
}

bool VIEW_ask_facet_view(std::uint32_t view) {
  if (!DSS_VIEW_is_active(static_cast<int>(view)))
    return false;
  int kind = WIREFRAME;
  ES_ask_view_surface_data(view, &kind);
  return kind != WIREFRAME;
}

void VIEW_ask_matrix(std::uint32_t view, double matrix[9]) { DSS_VIEW_ask_3x3(view, matrix); }
