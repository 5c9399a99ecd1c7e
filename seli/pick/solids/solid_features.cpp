// Feature candidates of the faces a pick ray hit: the feature records that
// own each face and the threads and surface regions on it, each standing as
// what its class offers, a hidden member of a feature set as the outermost
// set that is not hidden, a control set as its control feature; beside them
// the meta features of the body's reference; filtered by the feature types
// the filter admits.
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids_internal.h"
#include "seli/pick/solids/client_guard.h"

#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "modeldoc/model/feature_sets.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "mxkernel/kernel.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr int FEATURE = 205;
constexpr int MANUFACTURING_FEATURE = 111;
constexpr int ALL_MANUFACTURING_FEATURES = 0;
constexpr int EVERY_FEATURE_TYPE = 89; // class bit admitting every feature type
constexpr int NEVER_OFFERED_TYPE = 59;
constexpr int OFFERED_LAST_TYPE = 62;
// A face owned by a feature of this type offers only its own records, not
// the meta features of its body's reference.
constexpr int OWNER_ONLY_TYPE = 72;
// Records of this type never bring the body reference's features.
constexpr int NO_BODY_FEATURES_TYPE = 73;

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

// What a record of the face stands as: the record its class offers in its
// place, a hidden member's outermost shown set, a control set's control
// feature.
tag_t standing_record(tag_t record) {
  if (FREC_class_offers_other(record))
    if (const tag_t offered_instead = FREC_class_ask_offered(record); offered_instead != NULL_TAG)
      record = offered_instead;
  record = outermost_shown(record);
  if (CFS_is_a_control_fset(record))
    if (const tag_t control = FREC_ask_control_frec(record); control != NULL_TAG)
      record = control;
  return record;
}

// The meta features of the body's reference that may stand beside the
// face's own record, latest first.
std::vector<tag_t> body_meta_features(tag_t body, tag_t record) {
  std::vector<std::uint32_t> features = BREF_ask_all_frecs_of_bref(BREF_ask_bref_of_target(body));
  FREC_sort_frecs(&features);
  std::vector<tag_t> out;
  for (auto feature = features.rbegin(); feature != features.rend(); ++feature)
    if (*feature != record && !SUP_ask_suppress_frec(*feature) && FREC_is_a_meta_frec(*feature))
      out.push_back(*feature);
  return out;
}

void consider_feature(KVUI_selection_s *context, tag_t feature, const SEL__face_hit_s &hit,
                      std::vector<collected_s> *first, std::vector<collected_s> *last) {
  const int type = FREC_ask_feature_type(feature);
  if (type < 0 || UDF_ask_is_sel_udf_component(feature) || !admitted(context, type))
    return;
  SEL__collect_feature(context, CM_ask_eid_of_object(feature), type, hit, first, last);
}

void collect_face_features(KVUI_selection_s *context, tag_t body, tag_t face, const SEL__face_hit_s &hit,
                           std::vector<collected_s> *first, std::vector<collected_s> *last) {
  const bool solid_body = KI_enbyty(MK_FACE_ask_body(hit.face)) == KI_CLASS_BODY;
  std::vector<std::uint32_t> records = CM_ask_frecs_of_face(face);
  const bool has_owner_only_type = std::any_of(records.begin(), records.end(), [](std::uint32_t record) {
    return FREC_ask_feature_type(record) == OWNER_ONLY_TYPE;
  });
  for (const auto &more : {THD_ask_threads_on_face(face), SURF_REG_ask_frecs_on_face(face)})
    records.insert(records.end(), more.begin(), more.end());
  for (const std::uint32_t listed : records) {
    const tag_t record = standing_record(listed);
    if (solid_body && FREC_ask_feature_type(record) != NO_BODY_FEATURES_TYPE) {
      consider_feature(context, record, hit, first, last);
      if (!has_owner_only_type)
        for (const tag_t feature : body_meta_features(body, record))
          consider_feature(context, feature, hit, first, last);
      continue;
    }
    consider_feature(context, record, hit, first, last);
  }
}

void SEL__collect_face_features(KVUI_selection_s *context, tag_t body, tag_t face, const SEL__face_hit_s &hit,
                                std::vector<collected_s> *first, std::vector<collected_s> *last) {
  std::vector<collected_s> face_first, face_last;
  try {
    collect_face_features(context, body, face, hit, &face_first, &face_last);
  } catch (...) {
    // A feature library that fails offers nothing of this face; checking
    // runs see the failure.
    if (kvui::checking())
      throw;
    return;
  }
  first->insert(first->end(), face_first.begin(), face_first.end());
  last->insert(last->end(), face_last.begin(), face_last.end());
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
      SEL__collect_face_features(context, data->bodies[static_cast<std::size_t>(hit.target)], face, hit,
                                 &first, &last);
  first.insert(first.end(), last.begin(), last.end());
  for (const collected_s &c : first) {
    int triple[3] = {FEATURE, 0, c.type};
    if (c.type < 0) // the filter replaced the feature by an object of another kind
      SEL_ask_entity_type_and_subtype(c.object, &triple[0], &triple[1]);
    SEL__add_solid_candidate(c.object, data, context, c.hit->point, 0, triple);
  }
}
