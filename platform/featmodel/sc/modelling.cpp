// The modelling tolerances, features and references as the model file
// gives them (feature records, their curves, parts not fully loaded).
#include "featmodel/modl/features.h"
#include "sc_internal.h"

#include <unordered_map>

#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/model.h"

namespace {

constexpr double DEFAULT_DISTANCE_TOLERANCE = 0.01; // model units
constexpr double DEFAULT_ANGULAR_TOLERANCE = 0.5;   // degrees

// Looks the tag up among the solid bodies' feature records and gives null for any tag that is not
// a feature, so each FREC_, FSET_ and SUP_ predicate below answers false for it.
const solids::frec_s *frec_of(MODL_tag_t feature) {
  const auto &frecs = MODEL_ask_solid_bodies().frecs;
  const auto at = frecs.find(feature);
  return at != frecs.end() ? &at->second : nullptr;
}

// Two maps kept in step: each face or edge maps to its reference tag, and each reference tag maps
// back to its entity. `change` is the model change count the maps were filled under.
struct references_s {
  std::unordered_map<MODL_tag_t, MODL_tag_t> of_entity;
  std::unordered_map<MODL_tag_t, MODL_tag_t> entity_of;
  unsigned change = 0;
};
references_s g_refs;

// References name faces and edges of the model in place: a new model
// forgets them.
references_s &refs() {
  // Any change to the model since the maps were filled empties both maps. A reference made before
  // the change then resolves to 0, and asking again for the same entity draws a fresh tag.
  if (g_refs.change != MODEL_ask_change_count()) {
    g_refs = references_s{};
    g_refs.change = MODEL_ask_change_count();
  }
  return g_refs;
}

MODL_tag_t entity_of_ref(MODL_tag_t reference) {
  const auto &r = refs().entity_of;
  const auto at = r.find(reference);
  // An unknown reference gives 0, and so does one whose entity is no longer alive.
  return at != r.end() && OM_is_object_alive(at->second) ? at->second : 0;
}

} // namespace

double MODL_ask_distance_tol() {
  const auto &t = MODEL_ask_solid_bodies().tolerances;
  return t.given ? t.distance : DEFAULT_DISTANCE_TOLERANCE;
}

double MODL_ask_angular_tol() {
  const auto &t = MODEL_ask_solid_bodies().tolerances;
  return t.given ? t.angle : DEFAULT_ANGULAR_TOLERANCE;
}

// Tries, in order: the entity is itself a feature, the feature behind a curve, the first feature
// record of a face, and then the display lookup. Tag 0 gives 0, and so does a face with no feature
// records.
MODL_tag_t MODL_ask_feature_of_rm_entity(MODL_tag_t entity) {
  if (entity == 0)
    return 0;
  if (frec_of(entity) != nullptr)
    return entity;
  if (const MODL_tag_t feature = scm::feature_of_curve(entity); feature != 0)
    return feature;
  if (scm::is_face(entity)) {
    const std::vector<std::uint32_t> frecs = CM_ask_frecs_of_face(entity);
    return frecs.empty() ? 0 : frecs.front();
  }
  return MOD_UI_ask_frec_of_disp_entity(entity);
}

int MODL_check_eid_time_stamp(MODL_tag_t feature, MODL_tag_t candidate, int) {
  // Tags grow as objects are made: an older object may be used by the feature.
  return feature != 0 && candidate != 0 && candidate < feature ? 1 : 0;
}

bool FREC_is_a_feat_frec(MODL_tag_t tag) { return frec_of(tag) != nullptr; }
bool FREC_is_curve_frec(MODL_tag_t feature) {
  const solids::frec_s *f = frec_of(feature);
  return f != nullptr && f->curve;
}
bool FSET_frec_is_a_group(MODL_tag_t feature) {
  const solids::frec_s *f = frec_of(feature);
  return f != nullptr && f->group;
}
bool SUP_is_feature_suppressed(MODL_tag_t feature) {
  const solids::frec_s *f = frec_of(feature);
  return f != nullptr && f->suppressed;
}

bool PART_is_fully_loaded(MODL_tag_t part) {
  // A part counts as fully loaded unless it is listed among the partial parts; tag 0 never does.
  return part != 0 && MODEL_ask_solid_bodies().partial.count(part) == 0;
}

bool PART_is_object_fully_loaded(MODL_tag_t object) {
  const MODL_tag_t part = PART_ask_part_of_object(object);
  return part != 0 && PART_is_fully_loaded(part);
}

// Only faces and edges get references. The first ask for an entity draws a tag from next_tag and
// records it in both maps. Later asks return that same tag until the model changes or the
// references are reset.
MODL_tag_t MOD_UI_ask_ref_of_disp_entity(MODL_tag_t entity) {
  if (!scm::is_face(entity) && !scm::is_edge(entity))
    return 0;
  references_s &r = refs();
  if (const auto at = r.of_entity.find(entity); at != r.of_entity.end())
    return at->second;
  const MODL_tag_t reference = scm::next_tag();
  r.of_entity.emplace(entity, reference);
  r.entity_of.emplace(reference, entity);
  return reference;
}

MODL_tag_t MOD_UI_disp_entity_of_ref(MODL_tag_t reference) { return entity_of_ref(reference); }

bool MOD_UI_is_edge_reference(MODL_tag_t reference) { return scm::is_edge(entity_of_ref(reference)); }

// The top target of an edge reference is the edge's body. It is 0 when the reference does not
// resolve to an edge.
MODL_tag_t EREF_ask_top_target_of_eref(MODL_tag_t reference) {
  const MODL_tag_t edge = entity_of_ref(reference);
  return scm::is_edge(edge) ? scm::body_of(edge) : 0;
}
MODL_tag_t EREF_ask_edge_of_eref_1(MODL_tag_t reference) {
  const MODL_tag_t edge = entity_of_ref(reference);
  return scm::is_edge(edge) ? edge : 0;
}
MODL_tag_t FREF_ask_top_target_of_fref(MODL_tag_t reference) {
  const MODL_tag_t face = entity_of_ref(reference);
  return scm::is_face(face) ? scm::body_of(face) : 0;
}
MODL_tag_t FREF_ask_face_of_fref_1(MODL_tag_t reference) {
  const MODL_tag_t face = entity_of_ref(reference);
  return scm::is_face(face) ? face : 0;
}
MODL_tag_t FREF_ask_face_on_top_target(MODL_tag_t reference) { return FREF_ask_face_of_fref_1(reference); }

// Leaves change at 0, so the next refs() call empties the maps again and stamps the current change
// count unless that count is 0.
void scm::reset_references() { g_refs = references_s{}; }
