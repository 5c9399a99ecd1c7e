// The current release adds no passes to the solid pick.
#include "seli/pick/solids/solids_internal.h"

int SEL__solid_release_passes(KVUI_selection_s *, SEL__data_t *, const double[3], const double[3], double) {
  return -1;
}
