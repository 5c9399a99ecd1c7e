// The construction model's answers about the feature records of faces and
// bodies, as the model file's "frec", "facefrecs", "facethreads",
// "faceregions" and "bref" lines give them, and the
// manufacturing features' answers, as its "ncfeat" lines give them.
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/solid_bodies.h"

#include <algorithm>

namespace {

// Looks the feature up in the current model's records; null when the file gave it no "frec" line,
// which every answer below reads as no record.
const solids::frec_s *frec_of(std::uint32_t feature) {
  const auto &frecs = MODEL_ask_solid_bodies().frecs;
  const auto at = frecs.find(feature);
  return at == frecs.end() ? nullptr : &at->second;
}

// A copy of the list kept under `key`, or an empty list when none is kept.
std::vector<std::uint32_t> listed(const solids::frec_lists_s &lists, std::uint32_t key) {
  const auto at = lists.lists.find(key);
  return at == lists.lists.end() ? std::vector<std::uint32_t>{} : at->second;
}

// An occurrence answers for the object it shows, so lists keyed by prototype serve every
// occurrence of it.
std::uint32_t prototype_of(std::uint32_t object) {
  return OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
}

} // namespace

std::vector<std::uint32_t> CM_ask_frecs_of_face(std::uint32_t face) {
  return listed(MODEL_ask_solid_bodies().face_frecs, prototype_of(face));
}

std::vector<std::uint32_t> THD_ask_threads_on_face(std::uint32_t face) {
  return listed(MODEL_ask_solid_bodies().face_threads, prototype_of(face));
}

std::vector<std::uint32_t> SURF_REG_ask_frecs_on_face(std::uint32_t face) {
  return listed(MODEL_ask_solid_bodies().face_regions, prototype_of(face));
}

// A record offers another only when its class_stands_for is nonzero; 0 is read as none.
bool FREC_class_offers_other(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr && frec->class_stands_for != 0;
}

std::uint32_t FREC_class_ask_offered(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr ? frec->class_stands_for : 0;
}

// A feature counts as a control set exactly when it has a nonzero control record.
bool CFS_is_a_control_fset(std::uint32_t feature) { return FREC_ask_control_frec(feature) != 0; }

std::uint32_t FREC_ask_control_frec(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr ? frec->control : 0;
}

bool SUP_ask_suppress_frec(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr && frec->suppressed;
}

bool FREC_is_a_meta_frec(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr && frec->meta;
}

bool UDF_ask_is_sel_udf_component(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr && frec->udf_component;
}

// Answers with the prototype's own tag when a reference is listed under it, else 0, so an
// occurrence gets its prototype's tag.
std::uint32_t BREF_ask_bref_of_target(std::uint32_t body) {
  const std::uint32_t prototype = prototype_of(body);
  // A body's reference is named by the body itself.
  return MODEL_ask_solid_bodies().body_refs.lists.count(prototype) != 0 ? prototype : 0;
}

std::vector<std::uint32_t> BREF_ask_all_frecs_of_bref(std::uint32_t bref) {
  return listed(MODEL_ask_solid_bodies().body_refs, bref);
}

int FREC_ask_feature_type(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec == nullptr ? -1 : frec->type;
}

std::uint32_t CM_ask_eid_of_object(std::uint32_t feature) { return feature; }

// Needs both the "hidden" word and a feature set from the object's "fset=" word; a hidden feature
// in no set is not a hidden member.
bool FSET_frec_is_a_hidden_member(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr && frec->hidden && MOD_UI_ask_fset_of_feature(feature) != 0;
}

std::uint32_t FSET_frec_ask_group_of_member(std::uint32_t feature) { return MOD_UI_ask_fset_of_feature(feature); }

// Any kind other than 0 gets an empty list, since only the whole list is kept.
std::vector<std::uint32_t> MFM_get_ncfeats(int kind) {
  std::vector<std::uint32_t> out;
  if (kind != 0)
    return out;
  for (const solids::store_s::ncfeat_s &feat : MODEL_ask_solid_bodies().ncfeats)
    out.push_back(feat.feature);
  return out;
}

// Only the first ncfeat entry with this feature is searched; a face of an occurrence is compared
// as its prototype, and an unknown feature gives false.
bool MFM_ncfeat_contains_face(std::uint32_t feature, std::uint32_t face) {
  const std::uint32_t prototype = OCC_is_occurrence(face) ? OCC_ask_prototype(face) : face;
  for (const solids::store_s::ncfeat_s &feat : MODEL_ask_solid_bodies().ncfeats)
    if (feat.feature == feature)
      return std::find(feat.faces.begin(), feat.faces.end(), prototype) != feat.faces.end();
  return false;
}
