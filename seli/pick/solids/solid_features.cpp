// Feature candidates of the faces a pick ray hit: the feature records that
// own each face, a hidden member of a feature set standing as the
// outermost set that is not hidden, filtered by the feature types the
// filter admits.
#include "seli/pick/solids/solids_internal.h"
#include "seli/pick/solids/client_guard.h"

#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "modeldoc/model.h"
#include "modeldoc/solid_bodies.h"
#include "mxkernel/kernel.h"

#include <unordered_set>

namespace {

constexpr int FEATURE = 205;
constexpr int MANUFACTURING_FEATURE = 111;
constexpr int ALL_MANUFACTURING_FEATURES = 0;
constexpr int EVERY_FEATURE_TYPE = 89; // class bit admitting every feature type
constexpr int NEVER_OFFERED_TYPE = 59;
constexpr int OFFERED_LAST_TYPE = 62;

bool admitted(const KVUI_selection_s *context, int type) {
  return type != NEVER_OFFERED_TYPE && (SEL__filter_class_bit(&context->filter, EVERY_FEATURE_TYPE) ||
                                        SEL__filter_class_bit(&context->filter, type));
}

// A hidden member stands as its set, and a hidden set as the set above it;
// a chain of sets that comes back on itself stops where it closes.
tag_t outermost_shown(tag_t feature) {
  std::unordered_set<tag_t> seen{feature};
  while (FSET_frec_is_a_hidden_member(feature)) {
    const tag_t group = FSET_frec_ask_group_of_member(feature);
    if (group == NULL_TAG || !seen.insert(group).second)
      break;
    feature = group;
  }
  return feature;
}

// Whether the feature may be offered: the list test and the candidate test
// with its own type (the filter may replace it).
bool offered(KVUI_selection_s *context, tag_t feature, tag_t *object) {
  if (!SEL__test_selected_list_status(context, feature, true))
    return false;
  const kvui::restore_on_exit<std::uint32_t> options(context->sel_options,
                                                     context->sel_options | 1u << SEL_FLAG_NO_VISIB_CHECK);
  const solid_pick::client_guard guard(context);
  return SEL__smdm_test_candidate(context, feature, 0, NULL_TAG, false, object) && *object != NULL_TAG;
}

struct collected_s {
  tag_t object;
  int type;
  const SEL__face_hit_s *hit;
};

// Appends one feature candidate once it may be offered.
void SEL__collect_feature(KVUI_selection_s *context, tag_t feature, int type, const SEL__face_hit_s &hit,
                          std::vector<collected_s> *first, std::vector<collected_s> *last) {
  tag_t object = feature;
  if (!offered(context, feature, &object))
    return;
  const int object_type = object == feature ? type : FREC_ask_feature_type(object);
  (object_type == OFFERED_LAST_TYPE ? last : first)->push_back({object, object_type, &hit});
}

void SEL__collect_face_features(KVUI_selection_s *context, tag_t face, const SEL__face_hit_s &hit,
                                std::vector<collected_s> *first, std::vector<collected_s> *last) {
  for (const std::uint32_t record : CM_ask_frecs_of_face(face)) {
    const tag_t feature = outermost_shown(CM_ask_eid_of_object(record));
    const int type = FREC_ask_feature_type(feature);
    if (type < 0 || !admitted(context, type))
      continue;
    SEL__collect_feature(context, feature, type, hit, first, last);
  }
}

// The face of a hit whose body stands for itself, or null.
tag_t own_face(const SEL__data_t *data, const SEL__face_hit_s &hit) {
  const std::size_t t = static_cast<std::size_t>(hit.target);
  if (data->bodies[t] != data->true_eids[t])
    return NULL_TAG; // a body standing for its component offers the component
  tag_t face = NULL_TAG;
  if (!SEL__kernel_entity_object(data->bodies[t], hit.face, &face) && kvui::checking())
    kvui::report(std::source_location::current(), "Mantix tag %u does not have a KV entity", hit.face);
  return face;
}

// The first manufacturing feature that contains the face.
void collect_cam_feature(KVUI_selection_s *context, tag_t face, const SEL__face_hit_s &hit,
                         std::vector<collected_s> *collected) {
  for (const std::uint32_t feature : MFM_get_ncfeats(ALL_MANUFACTURING_FEATURES)) {
    if (!MFM_ncfeat_contains_face(feature, face))
      continue;
    tag_t object = feature;
    if (offered(context, feature, &object))
      collected->push_back({object, object == feature ? 0 : -1, &hit});
    return;
  }
}

} // namespace

void SEL__select_cam_features(KVUI_selection_s *context, SEL__data_t *data,
                              const std::vector<SEL__face_hit_s> &hits) {
  std::vector<collected_s> collected;
  try {
    for (const SEL__face_hit_s &hit : hits)
      if (const tag_t face = own_face(data, hit); face != NULL_TAG)
        collect_cam_feature(context, face, hit, &collected);
  } catch (...) {
    // A feature library that fails offers nothing of this pick; checking
    // runs see the failure.
    collected.clear();
    if (kvui::checking())
      throw;
  }
  for (const collected_s &c : collected) {
    int triple[3] = {MANUFACTURING_FEATURE, 0, 0};
    if (c.type < 0) // the filter replaced the feature by an object of another kind
      SEL_ask_entity_type_and_subtype(c.object, &triple[0], &triple[1]);
    SEL__add_solid_candidate(c.object, data, context, c.hit->point, 0, triple);
  }
}

void SEL__select_features(KVUI_selection_s *context, SEL__data_t *data,
                          const std::vector<SEL__face_hit_s> &hits) {
  std::vector<collected_s> first, last;
  for (const SEL__face_hit_s &hit : hits)
    if (const tag_t face = own_face(data, hit); face != NULL_TAG)
      SEL__collect_face_features(context, face, hit, &first, &last);
  first.insert(first.end(), last.begin(), last.end());
  for (const collected_s &c : first) {
    int triple[3] = {FEATURE, 0, c.type};
    if (c.type < 0) // the filter replaced the feature by an object of another kind
      SEL_ask_entity_type_and_subtype(c.object, &triple[0], &triple[1]);
    SEL__add_solid_candidate(c.object, data, context, c.hit->point, 0, triple);
  }
}
