// Solids drawn from cached facets: a body opened in a view, its faces
// opened within it (each face a record under the body's), facets drawn
// into the body's primitives, and a prototype's faces kept once for every
// occurrence that places them.
#include "modeldoc/display/facet_drawing.h"

#include <algorithm>
#include <map>

#include "lod_drawing_internal.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/body_facets.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"

namespace {

// The subtype value for faces. Only this subtype consults the model's face-to-body map in
// OCC_get_body_of_face_or_edge.
constexpr int SUBTYPE_FACE = 2;
constexpr int SURFACE_WIREFRAME = 0;

using shared_key_t = std::pair<std::uint32_t, LOD_DRAW_tag_t>; // topology, face
using record_key_t = std::pair<int, LOD_DRAW_tag_t>;            // view, body

// Per-run state: the face open, whether facets are being diverted into a shareable list, the
// shared facets per (topology, face), one face record per face of each (view, body), and a
// faceting tolerance per view.
struct state_s {
  LOD_DRAW_tag_t face = 0; // the face open, 0 for none
  // While set, draw() sends facets to shared[identified] instead of the open object.
  // DSS_GO_close_face and DSS_FACET_share_facets clear it.
  bool identifying = false;
  shared_key_t identified{};
  std::map<shared_key_t, std::vector<DSS_PRIM_record_s>> shared;
  std::map<record_key_t, std::map<LOD_DRAW_tag_t, DSS_IIF_record_s>> subtypes;
  std::map<int, double> tolerances;
};
state_s &st() {
  // The state is allocated once and never deleted, and DSS_FACET__reset_for_tests resets it by
  // assignment.
  static auto *s = new state_s;
  return *s;
}

// A facet goes to the face's shareable facets while they are identified,
// else to the open object.
void draw(DSS_PRIM_record_s p) {
  state_s &s = st();
  if (s.identifying) {
    s.shared[s.identified].push_back(std::move(p));
    return;
  }
  lod_drawing::add(std::move(p));
}

} // namespace

bool DSS_GO_open_body(DSS_REGEN_context_s *context, LOD_DRAW_tag_t object, std::uint32_t partition) {
  const int view = DSS_REGEN_ask_view_sequence(context);
  // Fails when the object has no record in the view's index, and nothing in this file's state
  // changes then.
  if (!lod_drawing::open_object(view, object, partition))
    return false;
  // Removes only the primitives whose label has the current mode's bit. For example, in wireframe
  // the mask is 256, so shaded primitives (512) of the same body survive regeneration.
  CGP_delete_entity_primitives(lod_drawing::open_address(), lod_drawing::current_mode_label(), 0);
  st().face = 0;
  return true;
}

void DSS_GO_close_body() {
  // Closing the face first also ends any identification, so no later facet is diverted into a
  // shared list.
  DSS_GO_close_face();
  lod_drawing::close();
}

void DSS_GO_open_face(LOD_DRAW_tag_t face) {
  state_s &s = st();
  // Any previous face is closed first, which also stops identification left over from that face.
  DSS_GO_close_face();
  const int view = lod_drawing::open_view();
  const LOD_DRAW_tag_t body = lod_drawing::open_tag();
  // With no object open, the face is neither opened nor recorded, and s.face stays 0.
  if (body == 0)
    return;
  s.face = face;
  auto &faces = s.subtypes[{view, body}];
  // A face record is created once per (view, body). Reopening the face keeps the flags and
  // vertex_scale stored through DSS_IIF_update_subtype.
  if (faces.count(face) == 0) {
    DSS_IIF_record_s r{};
    r.tag = face;
    faces[face] = r;
  }
}

void DSS_GO_close_face() {
  state_s &s = st();
  s.face = 0;
  s.identifying = false;
}

void DSS_FACET_triangle(const double vertices[3][3], const double normals[3][3], const bool edges[3]) {
  DSS_PRIM_record_s p = lod_drawing::primitive(DSS_PRIM_TRIANGLE);
  for (int i = 0; i < 3; ++i) {
    p.points.push_back({vertices[i][0], vertices[i][1], vertices[i][2]});
    p.normals.push_back({normals[i][0], normals[i][1], normals[i][2]});
    // Bit i marks edge i. For example, edges {true, false, true} give edge_flags 1 | 4 = 5,
    // starting from the zeroed primitive.
    if (edges[i])
      p.edge_flags |= 1u << i;
  }
  draw(std::move(p));
}

void DSS_FACET_polygon(int count, const double (*vertices)[3], const double (*normals)[3]) {
  DSS_PRIM_record_s p = lod_drawing::primitive(DSS_PRIM_POLYGON);
  // A count of 0 or less still adds a polygon, with no points.
  for (int i = 0; i < count; ++i) {
    p.points.push_back({vertices[i][0], vertices[i][1], vertices[i][2]});
    p.normals.push_back({normals[i][0], normals[i][1], normals[i][2]});
  }
  draw(std::move(p));
}

bool DSS_FACET_ask_shareable_facets_exist(std::uint32_t topology, LOD_DRAW_tag_t face) {
  return st().shared.count({topology, face}) != 0;
}

void DSS_FACET_identify_shareable_facets(std::uint32_t topology, LOD_DRAW_tag_t face) {
  state_s &s = st();
  // Facets of topologies dropped since (their bodies changed) go now.
  std::erase_if(s.shared, [](const auto &kept) { return FACET_is_topology_out_of_date(kept.first.first); });
  // The list for this key is cleared, so identifying a face again replaces its earlier facets
  // instead of appending to them.
  s.identifying = true;
  s.identified = {topology, face};
  s.shared[s.identified].clear();
}

void DSS_FACET_share_facets(std::uint32_t topology, LOD_DRAW_tag_t face, const double transform[16]) {
  // Identification ends here, so the SHARED primitive goes to the open object. It names the facets
  // by topology and face, and they are placed with the 16-value transform.
  st().identifying = false;
  DSS_PRIM_record_s p = lod_drawing::primitive(DSS_PRIM_SHARED);
  p.shared_topology = topology;
  p.shared_face = face;
  std::copy(transform, transform + 16, p.transform.begin());
  lod_drawing::add(std::move(p));
}

std::vector<DSS_PRIM_record_s> DSS_FACET_ask_shared_facets(std::uint32_t topology, LOD_DRAW_tag_t face) {
  const auto it = st().shared.find({topology, face});
  // Returns a copy of the facets, or an empty list for a key never identified or already dropped
  // as out of date.
  return it != st().shared.end() ? it->second : std::vector<DSS_PRIM_record_s>{};
}

bool DSS_IIF_lookup_subtype(int view, LOD_DRAW_tag_t object, LOD_DRAW_tag_t face, DSS_IIF_record_s *record) {
  const auto body = st().subtypes.find({view, object});
  if (body == st().subtypes.end())
    return false;
  const auto it = body->second.find(face);
  if (it == body->second.end())
    return false;
  // A null record just tests whether the face is recorded under that view and body.
  if (record != nullptr)
    *record = it->second;
  return true;
}

bool DSS_IIF_update_subtype(int view, LOD_DRAW_tag_t object, const DSS_IIF_record_s *record) {
  if (record == nullptr)
    return false;
  const auto body = st().subtypes.find({view, object});
  if (body == st().subtypes.end())
    return false;
  const auto it = body->second.find(record->tag);
  if (it == body->second.end())
    return false;
  // Only flags and vertex_scale are taken from the caller. The stored tag and any other fields are
  // kept.
  it->second.flags = record->flags;
  it->second.vertex_scale = record->vertex_scale;
  return true;
}

std::vector<DSS_IIF_record_s> DSS_IIF_ask_subtypes(int view, LOD_DRAW_tag_t object) {
  std::vector<DSS_IIF_record_s> out;
  const auto body = st().subtypes.find({view, object});
  if (body != st().subtypes.end())
    for (const auto &[face, record] : body->second)
      out.push_back(record);
  return out;
}

void DSS_DEL_remove_iif_subtypes(int view, LOD_DRAW_tag_t object) { st().subtypes.erase({view, object}); }

bool DSS_REND_ask_faceting_options(int view, int, double *tolerance) {
  // For an inactive view the result is false and *tolerance is left untouched. An active view with
  // no tolerance set gets FACET_DEFAULT_TOLERANCE. The second argument is ignored.
  if (!DSS_VIEW_is_active(view))
    return false;
  const auto it = st().tolerances.find(view);
  if (tolerance != nullptr)
    *tolerance = it != st().tolerances.end() ? it->second : FACET_DEFAULT_TOLERANCE;
  return true;
}

void DSS_REND__set_faceting_tolerance(int view, double tolerance) { st().tolerances[view] = tolerance; }

double DSS_REGEN_ask_scale(const DSS_REGEN_context_s *) { return 1.0; }

bool VIEW_is_nonwireframe_drafting_member(LOD_DRAW_tag_t view) {
  int kind = SURFACE_WIREFRAME;
  ES_ask_view_surface_data(view, &kind);
  // A view qualifies only when it is a drafting member and its style's surface kind is not
  // wireframe.
  return VIEW_is_drafting_member(view) && kind != SURFACE_WIREFRAME;
}

int OCC_ask_ref_count_of_part_occ_proto(LOD_DRAW_tag_t part_occurrence) {
  if (!OCC_is_part_occurrence(part_occurrence))
    return 0;
  int count = 0;
  // Counts every part occurrence of the occurrence's part, because the callback returns false each
  // time. Anything that is not a part occurrence gives 0.
  OCC_loop_over_part_occurrences(
      OCC_ask_occurrence_part(part_occurrence),
      [](MODEL_tag_t, void *data) {
        ++*static_cast<int *>(data);
        return false;
      },
      &count);
  return count;
}

LOD_DRAW_tag_t OCC_ask_part_of_occurrence(LOD_DRAW_tag_t object) {
  // Non-occurrences and part occurrences resolve directly. Other occurrences take the part of
  // their parent part occurrence, or the root part when that parent is 0.
  if (!OCC_is_occurrence(object) || OCC_is_part_occurrence(object))
    return PART_ask_part_of_object(object);
  const LOD_DRAW_tag_t parent = OCC_ask_parent_part_occurrence(OCC_ask_part_occurrence(object));
  return parent != 0 ? OCC_ask_occurrence_part(parent) : PART_ask_root_part();
}

LOD_DRAW_tag_t OCC_get_body_of_face_or_edge(LOD_DRAW_tag_t face_or_edge) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(face_or_edge, &type, &subtype);
  if (type != RM_SOLID_TYPE)
    return 0;
  const bool occurrence = OCC_is_occurrence(face_or_edge);
  const LOD_DRAW_tag_t prototype = occurrence ? OCC_ask_prototype(face_or_edge) : face_or_edge;
  LOD_DRAW_tag_t body = ES_ask_body_of_topology(prototype);
  const auto &faces = MODEL_ask_solid_bodies().face_body;
  // For faces, the model's face_body entry, when there is one, overrides the body that
  // ES_ask_body_of_topology gave.
  if (const auto it = faces.find(prototype); subtype == SUBTYPE_FACE && it != faces.end())
    body = it->second;
  // A zero body, or a body found for a non-occurrence, is returned unchanged.
  if (body == 0 || !occurrence)
    return body;
  return OCC_find_occurrence(OCC_ask_part_occurrence(face_or_edge), body);
}

void PART_ask_mx_scale_factors(LOD_DRAW_tag_t, double factors[2]) { factors[0] = factors[1] = 1.0; }

void DSS_FACET__reset_for_tests() { st() = state_s{}; }
