// The shared pick records: the outside pick code learns the filter of a
// pick only from them, so every pick copies its context's filters there.
#include <algorithm>
#include <iterator>

#include "modeldoc/model/pick_records.h"
#include "seli/model/sel_internal.h"

using namespace sel;

void SEL__load_filters_in_common(const SEL_filter_s *filter, const SEL_full_filter_s *full) {
  if (filter != nullptr) {
    std::copy(std::begin(filter->types), std::end(filter->types), acom.types);
    std::uint32_t *rest = std::copy(std::begin(filter->classes), std::end(filter->classes),
                                    acom.classes_and_subtypes);
    std::copy(std::begin(filter->subtypes), std::end(filter->subtypes), rest);
  }
  if (full != nullptr) {
    std::copy(std::begin(full->layers), std::end(full->layers), csblay.layers);
    std::copy(std::begin(full->colours), std::end(full->colours), cfdsel.colours);
    cfdsel.fonts = full->fonts;
    cfdsel.widths = full->widths;
  }
}

void SEL_load_filter_from_common(SEL_filter_s *filter) {
  if (filter == nullptr)
    return;
  std::copy(std::begin(acom.types), std::end(acom.types), filter->types);
  std::copy(acom.classes_and_subtypes, acom.classes_and_subtypes + 4, filter->classes);
  const std::uint32_t *subtypes = acom.classes_and_subtypes + 4;
  for (int code = 1; code <= 120; ++code)
    if ((subtypes[code / 32] >> (code % 32)) & 1u)
      SEL_enable_rm_subtypes(filter, 1, &code);
  auto any_class = [&](int first, int last) {
    for (int bit = first; bit <= last; ++bit)
      if (class_bit(*filter, bit))
        return true;
    return false;
  };
  // An "all forms" bit beside single forms would widen the single forms.
  if (class_bit(*filter, 1) && any_class(2, 9)) {
    const int all_edges[] = {1};
    SEL_disable_om_classes(filter, 1, all_edges);
  }
  if (class_bit(*filter, 20) && any_class(21, 31)) {
    const int all_faces[] = {20};
    SEL_disable_om_classes(filter, 1, all_faces);
  }
  report_filter(filter);
}
