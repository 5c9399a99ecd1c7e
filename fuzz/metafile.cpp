// Metafiles are outside input: any bytes must parse to null or to a record
// whose counts, lists and strings hold together, and free whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kvui/graphics/metafile/kvcgm_internal.h"
#include <kvui/kvcgm.h>

namespace {

void check(bool ok) {
  if (!ok)
    std::abort();
}

void check_points(const KVCGM_point_list_s *list) {
  check(list != nullptr && list->count >= 0 && (list->count == 0 || list->points != nullptr));
  for (std::int32_t i = 0; i < list->count; ++i)
    check(list->points[i] != nullptr);
}

void check_picture(const KVCGM_picture_s *p) {
  check(p != nullptr && p->elements != nullptr && p->elements->count >= 0);
  if (p->name != nullptr)
    check(std::strlen(p->name) < 255);
  for (std::int32_t i = 0; i < p->elements->count; ++i) {
    const KVCGM_element_s *e = p->elements->elements[i];
    check(e != nullptr && e->data != nullptr && e->type >= KVCGM_POLYGON && e->type <= KVCGM_CIRCULAR_ARC_CENTRE);
    if (e->type == KVCGM_POLYLINE || e->type == KVCGM_POLYGON)
      check_points(static_cast<const KVCGM_point_list_s *>(e->data));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Each input starts as a new session would: fixed-point extents.
  KVCGM__reset_fixed_point();
  KVCGM_metafile_s *m = KVCGM_get_metafile_from_stream(data, size);
  if (m == nullptr)
    return 0;
  check(m->font_count >= 0 && m->picture_count >= 0);
  for (std::int32_t i = 0; i < m->font_count; ++i)
    check(m->font_names[i] != nullptr);
  for (std::int32_t i = 0; i < m->picture_count; ++i)
    check_picture(m->pictures[i]);
  KVCGM_free_metafile(m);
  return 0;
}
