// The object dispatcher's cases for drawn object kinds: annotations and
// their boxes, frames, tables and groups, text objects, facet bodies, tool
// paths, routing objects, cable joints, tolerance features, simulation
// geometry and objects of registered distance. Each case hands the request's pick to the kind's
// test.
#include "dist_dispatch.h"
#include "pick_objects_internal.h"
#include "lod_pick.h"

#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "seli/pick/sel_pick_internal.h"

#include <algorithm>

namespace sel_objects {
namespace {

// FACET_SOLID_SUBTYPE and FACET_TOPOLOGY_SUBTYPE are compared with candidate->subtype.
// CABLE_JOINT_SUBTYPE is compared with the subtype read from the object itself.
constexpr int FACET_SOLID_SUBTYPE = 41;
constexpr int CABLE_JOINT_SUBTYPE = 25;
constexpr int FACET_TOPOLOGY_SUBTYPE = 1;
constexpr int SIMULATION_EDGE_SUBTYPE = 10;

// The request's object transform, or null.
const MTX4_s *transform_of(const SEL_dist_request_s *r, MTX4_s *room) {
  // Returns room, filled in, when the object has a transform, so callers keep the storage on their
  // own stack.
  return SEL__request_ask_transform(r, room) ? room : nullptr;
}

bool case_text_object(SEL_dist_request_s *r) {
  // The frame guard stays held for the whole text measurement.
  const SEL__entsel_frame_guard keep_frame;
  MTX4_s room{};
  return SEL__dist_sq_to_text_object(r->candidate, transform_of(r, &room), r->pick, r->z_check,
                                     &r->distance, r->nearest);
}

bool case_annotation(SEL_dist_request_s *r) {
  MTX4_s room{};
  // A non-null result holds 16 values that are copied into room; null means the object has no
  // transform in this view.
  const double *shown = DISP_OBJ_is_transformed_in_view(
      r->object, static_cast<std::uint32_t>(DISPLAY_ask_tag_of_active_vseq(entsel.view)));
  if (shown != nullptr)
    std::copy_n(shown, 16, room.m);
  return SEL_dist_sq_to_annotation(shown != nullptr ? &room : nullptr, r->object, r->pick_point,
                                   r->z_check, entsel.view, &r->distance, r->nearest);
}

bool facet_face(SEL_dist_request_s *r, tag_t body) {
  const tag_t own = r->candidate->eid;
  // The candidate's eid is swapped to the body for the face search and restored afterwards. The
  // hit data that the search stores stays with the candidate.
  r->candidate->eid = body;
  const bool hit = SEL__facet_face_pick(r->candidate, r->pick_point, r->z_check, entsel.view,
                                        r->pick->aperture, r->pick->unit_on_screen, &r->distance,
                                        r->nearest);
  r->candidate->eid = own;
  return hit;
}

bool case_drafting_annotation(SEL_dist_request_s *r) {
  // A facet solid whose facet model exists is measured on that model's faces; every other drafting
  // annotation is measured as an annotation.
  if (r->candidate->subtype == FACET_SOLID_SUBTYPE) {
    const tag_t model = DMV_facet_ask_facet_model_of_solid(r->object);
    if (model != 0)
      return facet_face(r, model);
  }
  return case_annotation(r);
}

bool case_cable_joint(SEL_dist_request_s *r) {
  int type = 0, subtype = 0;
  // The subtype is read from the object rather than from the candidate record.
  RM_ask_entity_type_and_subtype(r->object, &type, &subtype);
  if (subtype != CABLE_JOINT_SUBTYPE)
    return SEL__dist_sq_to_bounds_center(r->pick, r->nearest, r->z_check, &r->distance);
  return SEL__dist_sq_to_cable_joint(r->object, r->pick_point, r->z_check, &r->distance,
                                     r->nearest);
}

bool case_tool_path(SEL_dist_request_s *r) {
  void *cell = nullptr;
  const bool hit = SEL__dist_sq_to_tool_path(r->object, r->pick_point, r->z_check, &r->distance,
                                             r->nearest, &cell);
  // The tool-path cell becomes the candidate's data only on a hit.
  if (hit)
    r->candidate->appl_data = cell;
  return hit;
}

// Whether the section bounds of the depth record apply to the candidate.
bool sections_apply(const SEL_z_check_s *zc) {
  if (zc == nullptr || (zc->flags & SEL_ZCHECK_SECTIONS) == 0)
    return false;
  // Section bounds apply unless the depth record is transient and its current candidate is exempt
  // from sectioning.
  return !((zc->flags & SEL_ZCHECK_TRANSIENT) != 0 && zc->candidate != nullptr &&
           zc->candidate->eid != 0 && DSS_ATTR_ask_exempt_from_sectioning(zc->candidate->eid));
}

bool case_facet_body(SEL_dist_request_s *r) {
  // The checks run in order: a reduced-detail body is picked on its box, a facet topology by
  // sampled vertices, and anything else by its faces.
  if (r->pick != nullptr && SEL__lod_applies(r->pick->vseq, r->object))
    return SEL__lod_dist_sq(r->pick, r->z_check, &r->distance, r->nearest);
  if (r->candidate->subtype == FACET_TOPOLOGY_SUBTYPE)
    return SEL__dist_sq_to_facet_topology(r->object, r->pick_point, r->z_check, entsel.view,
                                          &r->distance, r->nearest);
  if (!facet_face(r, r->object))
    return false;
  // Without sections a face hit stands as it is. With sections, the hit point kept by the face
  // pick must also lie inside them.
  if (!sections_apply(r->z_check))
    return true;
  double point[3];
  return SEL__facet_hit_point(r->candidate->appl_data, point) &&
         SEL__check_abs_point_depth(r->z_check, point);
}

bool case_annotation_group(SEL_dist_request_s *r) {
  MTX4_s room{};
  return SEL__dist_sq_to_annot_group(transform_of(r, &room), r->object, r->pick_point, r->z_check,
                                     entsel.view, &r->distance, r->nearest);
}

bool case_registered(SEL_dist_request_s *r) {
  return SEL__registered_dist_sq(r->object, r->z_check, r->pick_point, entsel.view, r->nearest,
                                 &r->distance);
}

bool case_tabular_note(SEL_dist_request_s *r) {
  // No transform is passed for a tabular note.
  return SEL__dist_sq_to_tabular_note(nullptr, r->object, r->z_check, r->pick_point, r->nearest,
                                      &r->distance);
}

bool case_annotation_box(SEL_dist_request_s *r) {
  MTX4_s room{};
  return SEL__dist_sq_to_annot_box(r->object, transform_of(r, &room), r->z_check, r->pick_point,
                                   r->nearest, &r->distance);
}

bool case_annotation_3d_box(SEL_dist_request_s *r) {
  MTX4_s room{};
  return SEL__dist_sq_to_annot_3d_box(transform_of(r, &room), r->object, r->z_check,
                                      r->pick_point, r->nearest, &r->distance);
}

bool case_routing(SEL_dist_request_s *r) {
  return SEL__dist_sq_to_routing(r->object, r->candidate->type, r->pick_point, r->z_check,
                                 &r->distance, r->nearest);
}

bool case_tolerance_feature(SEL_dist_request_s *r) {
  return TOL_FEAT_distance_sq(r->object, r->z_check, r->pick_point, entsel.view, r->nearest,
                              &r->distance);
}

bool case_fcf(SEL_dist_request_s *r) {
  MTX4_s room{};
  return SEL_dist_sq_to_fcf(transform_of(r, &room), r->object, r->z_check, r->pick_point,
                            r->nearest, &r->distance);
}

// A simulation edge is drawn as the line or arc it lies on, so a pick near
// any of its points reaches it (and with it its end points and midpoint);
// faces and bodies are measured at their bounds centre.
bool case_simulation_geometry(SEL_dist_request_s *r) {
  // Only the edge subtype is measured on its geometry; every other subtype is measured at its
  // bounds centre.
  if (r->candidate->subtype != SIMULATION_EDGE_SUBTYPE)
    return SEL__dist_sq_to_bounds_center(r->pick, r->nearest, r->z_check, &r->distance);
  MTX4_s transform{};
  const bool moved = SEL__request_ask_transform(r, &transform);
  double ends[2][3];
  // Line data is tried first, with both ends moved by the object transform when there is one.
  if (ES_ask_coordinates_of_line(r->object, ends[0], ends[1])) {
    if (moved)
      SEL_transform_pos(&transform, 2, ends);
    return SEL_dist_sq_to_line(ends[0], ends[1], r->pick_point, r->z_check, &r->distance, r->nearest);
  }
  double data[6];
  // Arc data is used only when the object has no transform, and otherwise the edge is measured at
  // its bounds centre.
  if (moved || !ES_ask_data_of_arc(r->object, data))
    return SEL__dist_sq_to_bounds_center(r->pick, r->nearest, r->z_check, &r->distance);
  // The arc is measured in its own frame, taken out again on every way out.
  const SEL__entsel_frame_guard frame_guard;
  // If b703 fails, the result is no hit, and the guard still restores the frame.
  if (!b703(r->object))
    return false;
  const SEL_arc_data_s arc{data[0], data[1], {data[2], data[3], data[4]}, data[5]};
  bool at_center = false;
  // The distance is reset to SEL_DIST_START, so the caller's starting value does not take part in
  // the arc measurement.
  r->distance = SEL_DIST_START;
  return SEL_dist_sq_to_arc(r->object, nullptr, nullptr, r->pick_point, &arc, r->z_check, false, &r->distance,
                            r->nearest, &at_center);
}

// Each entry pairs entity types with their case. The routing entry gives four types a single case,
// which receives the type from the candidate.
const SEL__dist_case_registrar cases[] = {
    {{13}, case_text_object},
    {{25}, case_drafting_annotation},
    {{26}, case_annotation},
    {{31}, case_simulation_geometry},
    {{86}, case_cable_joint},
    {{126}, case_tool_path},
    {{139}, case_facet_body},
    {{148}, case_annotation_group},
    {{158}, case_registered},
    {{165}, case_tabular_note},
    {{177}, case_annotation_box},
    {{247}, case_annotation_3d_box},
    {{220, 221, 222, 225}, case_routing},
    {{248}, case_tolerance_feature},
    {{254}, case_fcf},
};

} // namespace
} // namespace sel_objects
