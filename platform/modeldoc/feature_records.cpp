// The construction model's answers about the feature records of faces, as
// the model file's "frec" and "facefrecs" lines give them, and the
// manufacturing features' answers, as its "ncfeat" lines give them.
#include "modeldoc/model.h"
#include "modeldoc/solid_bodies.h"

#include <algorithm>

namespace {

// Answers questions about feature records and manufacturing features by reading the model's
// solid-body store: frecs by feature, the feature list of each face, and the ncfeats list. A face
// that is an occurrence is looked up through its prototype. Group membership comes from
// MOD_UI_ask_fset_of_feature, where 0 means no group.
const solids::frec_s *frec_of(std::uint32_t feature) {
  const auto &frecs = MODEL_ask_solid_bodies().frecs;
  const auto at = frecs.find(feature);
  return at == frecs.end() ? nullptr : &at->second;
}

} // namespace

std::vector<std::uint32_t> CM_ask_frecs_of_face(std::uint32_t face) {
  const std::uint32_t prototype = OCC_is_occurrence(face) ? OCC_ask_prototype(face) : face;
  const auto &faces = MODEL_ask_solid_bodies().face_frecs;
  const auto at = faces.find(prototype);
  return at == faces.end() ? std::vector<std::uint32_t>{} : at->second;
}

// Gives -1 for a feature without a record.
int FREC_ask_feature_type(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec == nullptr ? -1 : frec->type;
}

std::uint32_t CM_ask_eid_of_object(std::uint32_t feature) { return feature; }

// Needs a record marked hidden and a group that holds the feature.
bool FSET_frec_is_a_hidden_member(std::uint32_t feature) {
  const solids::frec_s *frec = frec_of(feature);
  return frec != nullptr && frec->hidden && MOD_UI_ask_fset_of_feature(feature) != 0;
}

std::uint32_t FSET_frec_ask_group_of_member(std::uint32_t feature) { return MOD_UI_ask_fset_of_feature(feature); }

// Only kind 0 lists anything: every ncfeat, in store order.
std::vector<std::uint32_t> MFM_get_ncfeats(int kind) {
  std::vector<std::uint32_t> out;
  if (kind != 0)
    return out;
  for (const solids::store_s::ncfeat_s &feat : MODEL_ask_solid_bodies().ncfeats)
    out.push_back(feat.feature);
  return out;
}

bool MFM_ncfeat_contains_face(std::uint32_t feature, std::uint32_t face) {
  const std::uint32_t prototype = OCC_is_occurrence(face) ? OCC_ask_prototype(face) : face;
  // The first ncfeat with this feature decides, and an occurrence's face is matched by its
  // prototype.
  for (const solids::store_s::ncfeat_s &feat : MODEL_ask_solid_bodies().ncfeats)
    if (feat.feature == feature)
      return std::find(feat.faces.begin(), feat.faces.end(), prototype) != feat.faces.end();
  return false;
}
