// The selection area: one named area for the scratch data of a pick.
#include "basesvc/memory/sm.h"

namespace {
constexpr const char *SELECTION_AREA_NAME = "selection";
constexpr int SELECTION_AREA_GRANULE = 4096;
SM_area_id_t g_area = SM_null_area_id;
} // namespace

SM_area_id_t SM_ask_selection_area() {
  if (!SM_is_valid_area(g_area))
    g_area = SM_create_area(SELECTION_AREA_NAME, SELECTION_AREA_GRANULE);
  return g_area;
}

void SM_free_selection_area() {
  if (SM_is_valid_area(g_area))
    SM_free_area(g_area);
  g_area = SM_null_area_id;
}
