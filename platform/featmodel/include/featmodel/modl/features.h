// The modelling layer's answers that selection intent relies on: the
// modelling tolerances, the feature behind an entity and what kind of
// feature it is, parts not fully loaded, and the reference objects that
// stand for faces and edges. A model file gives them:
//
//   frec <feature> type=<n> curve|group|suppressed ...  (a feature record's kinds)
//   featcurves <feature> <curve> ...   (the curves a feature made)
//   partial <part> ...                 (parts not fully loaded)
//   tolerances <distance> <angle>      (the modelling tolerances, both above 0)
#pragma once
#include <cstdint>

using MODL_tag_t = std::uint32_t;

// The modelling distance tolerance (model units) and angular tolerance
// (degrees).
double MODL_ask_distance_tol();
double MODL_ask_angular_tol();

// The feature that made an entity (a curve, point or face; a feature is its
// own), 0 for none.
MODL_tag_t MODL_ask_feature_of_rm_entity(MODL_tag_t entity);
// 1 when the candidate existed before the feature was made (it may be
// used by it), else 0.
int MODL_check_eid_time_stamp(MODL_tag_t feature, MODL_tag_t candidate, int option);
bool FREC_is_a_feat_frec(MODL_tag_t tag);
bool FREC_is_curve_frec(MODL_tag_t feature);
bool FSET_frec_is_a_group(MODL_tag_t feature);
bool SUP_is_feature_suppressed(MODL_tag_t feature);

// Whether the part holding an object (or the part itself) is fully loaded.
bool PART_is_fully_loaded(MODL_tag_t part);
bool PART_is_object_fully_loaded(MODL_tag_t object);

// ---- References ---------------------------------------------------------------------
// The reference of a face or edge (made on first asking, then the same
// one), 0 for anything else; the displayed face or edge of a reference.
MODL_tag_t MOD_UI_ask_ref_of_disp_entity(MODL_tag_t entity);
MODL_tag_t MOD_UI_disp_entity_of_ref(MODL_tag_t reference);
bool MOD_UI_is_edge_reference(MODL_tag_t reference);
// The body a face or edge reference targets, and its face or edge there.
MODL_tag_t EREF_ask_top_target_of_eref(MODL_tag_t reference);
MODL_tag_t EREF_ask_edge_of_eref_1(MODL_tag_t reference);
MODL_tag_t FREF_ask_top_target_of_fref(MODL_tag_t reference);
MODL_tag_t FREF_ask_face_of_fref_1(MODL_tag_t reference);
// The face of a face reference on its top target, 0 when it has none.
MODL_tag_t FREF_ask_face_on_top_target(MODL_tag_t reference);
