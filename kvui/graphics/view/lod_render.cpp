// Drawing an object as its box: the display library asks before it draws a
// solid or faceted body whether level of detail draws it instead. A body
// with many faces becomes a box of the "Representation" setting; a body
// whose projected box covers a small share of the view becomes a small
// box, or nothing. In a wireframe view a box is its twelve edges, else its
// six faces as strips. Boxes are deleted again when the object comes back.
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/view/lod_internal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/facet_drawing.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/geometry/body_facets.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/entity_types.h"
#include "mxkernel/kernel.h"
#include "quiln/quiln.h"
#include "rendersvc/dvc.h"
#include <kvui/dss_lod.h>

namespace {

// Face count from which a body becomes a candidate for the "Representation" box.
constexpr int DEFAULT_MAX_FACES = 10;
constexpr long LEAST_MAX_FACES = 1;
// Stopping at INT_MAX − 1 keeps the max_faces() + 1 in face_count inside int.
constexpr long MOST_MAX_FACES = INT_MAX - 1L;
constexpr const char *MAX_FACES_VARIABLE = "KVII_MAX_FACES_FOR_FULL_DETAIL_REP";
constexpr const char *FAST_FACETS_VARIABLE = "KVII_USE_CACHED_FACETS_SOLID_DISPLAY";
constexpr const char *TOKEN_FAST_FACETS = "DSS_LOD - fast facets";

constexpr int TYPE_FACETED_BODY = 139;
constexpr int SUBTYPE_BODY = 0;
constexpr int SUBTYPE_FACE = 2;
constexpr int SUBTYPE_NOT_FACETED = 3;
constexpr int SURFACE_PLAIN = 0;
constexpr int RENDERING_FACETED = 6;

// Labels of the primitives deleted before a box is drawn.
constexpr int DELETE_WIREFRAME = 16668;
constexpr int DELETE_STUDIO = 1024;
constexpr int DELETE_SHADED = 512;
constexpr int DELETE_KIND_1_OR_2 = 0x8002;
constexpr int DELETE_KIND_3_SOLID = 0x40;
constexpr int DELETE_STUDIO_MORE = 0x2080;
// 0x700 is 256 + 512 + 1024, the three mode labels of lod_internal.h. It tests whether any mode
// still has primitives.
constexpr int MODE_LABELS = 0x700;
constexpr int LABEL_STUDIO_BOX_FACE = 1152;
constexpr int STRIP_MODE_STUDIO = 7;
constexpr int STRIP_MODE = 1;

constexpr int LEAST_COLOUR = 1, MOST_COLOUR = 216;
constexpr int LEAST_FONT = 1, MOST_FONT = 7, PLAIN_FONT = 1;
constexpr int LEAST_WIDTH = 0, MOST_WIDTH = 2, PLAIN_WIDTH = 0;

constexpr double UNIT_TOLERANCE = 1e-10;
constexpr double BOX_START = 1e10;
constexpr double W_LEAST = 1e-12;

constexpr std::uint32_t BOX_BITS = DSS_LOD_REC_BOX | DSS_LOD_REC_BOX_SELECT;

// The twelve edges and the six faces of a box by its corners (0-3 round
// one face, corner i+4 opposite corner i); face f is opposite face 5 - f.
constexpr int EDGES[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                              {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
constexpr int FACES[6][4] = {{6, 5, 4, 7}, {6, 7, 3, 2}, {6, 2, 1, 5}, {0, 3, 7, 4}, {0, 4, 5, 1}, {0, 1, 2, 3}};
// Each face's outward normal: which edge from corner 0 (to corner 1, 4 or
// 3) it follows, and in which sense.
struct face_normal_s {
  int corner;
  double sense;
};
// With corner i+4 opposite corner i, face 0 (corners 4 to 7) points along corner 0→4 and face 5
// (corners 0 to 3) against it. Each pair of opposite faces uses one edge with opposite senses.
constexpr face_normal_s FACE_NORMALS[6] = {{4, 1}, {3, 1}, {1, 1}, {1, -1}, {3, -1}, {4, -1}};

// Each value is read once and then cached. The session registration restores the defaults.
struct state_s {
  bool max_faces_known = false;
  int max_faces = DEFAULT_MAX_FACES;
  bool fast_facets_known = false;
  bool fast_facets = false;
  bool fast_facets_token = false;
};
state_s s;
const kvui::session_registration reg{"level-of-detail rendering", [] { s = state_s{}; }};

// The face count at which a body is drawn as a box. The variable must be
// wholly a number from 1 to INT_MAX - 1; anything else leaves the default.
int max_faces() {
  if (s.max_faces_known)
    return s.max_faces;
  s.max_faces_known = true;
  const char *text = ENV_translate_variable(MAX_FACES_VARIABLE);
  if (text == nullptr)
    return s.max_faces;
  char *end = nullptr;
  errno = 0;
  // Example: "25" is used as 25, while "25x", "0" or a number past INT_MAX − 1 keeps 10 and adds a
  // note. Checking errno catches strtol's out-of-range results.
  const long value = std::strtol(text, &end, 10);
  const bool whole = end != text && *end == '\0' && errno == 0;
  if (whole && value >= LEAST_MAX_FACES && value <= MOST_MAX_FACES) {
    s.max_faces = static_cast<int>(value);
  } else {
    kvui::note("%s is \"%s\", not a face count from %ld to %ld; %d faces are used", MAX_FACES_VARIABLE, text,
               LEAST_MAX_FACES, MOST_MAX_FACES, DEFAULT_MAX_FACES);
  }
  return s.max_faces;
}

void keep_facets() {
  FACET_faceting_parms_s parms{};
  FACET_ask_faceting_parms(&parms);
  // Parameters are set only when keeping facets is off, so a call with it already on changes
  // nothing.
  if (!parms.keep_facets) {
    parms.keep_facets = true;
    FACET_set_faceting_parms(&parms);
  }
}

void apply_fast_facets(bool on) {
  s.fast_facets = on;
  if (on)
    keep_facets();
}

bool fast_facets_on() {
  if (!s.fast_facets_known) {
    s.fast_facets_known = true;
    const char *text = ENV_translate_variable(FAST_FACETS_VARIABLE);
    // Any value whose first character is not '0' turns fast facets on, for example "1". A "0"
    // leaves them off.
    apply_fast_facets(text != nullptr && text[0] != '0');
    if (kvui::checking())
      ERROR_lprintf("DSS_LOD: %ssing faceted body facets to render solids when available\n",
                    s.fast_facets ? "U" : "Not u");
  }
  return s.fast_facets;
}

bool tracing_fast_facets() { return kvui::checking() && RDEBUG_ask_flag(TOKEN_FAST_FACETS, RDEBUG_FLAG_ON); }

void type_of(MODEL_tag_t object, int *type, int *subtype) {
  *type = *subtype = 0;
  RM_ask_entity_type_and_subtype(object, type, subtype);
}

// ---- Fast facets: a solid drawn from the facets cached for it ----

// What drawing one solid from its facets needs.
struct facet_render_s {
  DSS_REGEN_context_s *context = nullptr;
  const DSS_LOD_view_data_s *data = nullptr;
  bool share = false;
  double transform[16] = {};
  // Multiplies every vertex drawn, and is stored in each face record that got facets.
  double vertex_scale = 1;
  FACET_topology_t topology = 0, prototype_topology = 0;
  MODEL_tag_t body = 0;
  MODEL_tag_t face = 0; // the face open, 0 for none
  // Whether the open face got any facet. close_face marks only such faces.
  bool face_has_facets = false;
  // Whether anything was drawn at all. This is what fast_facets returns.
  bool drawn = false;
};

bool is_solid_face(MODEL_tag_t face) {
  int type = 0, subtype = 0;
  type_of(face, &type, &subtype);
  return type == RM_SOLID_TYPE && subtype == SUBTYPE_FACE;
}

void draw_facet(facet_render_s &r, FACET_topology_t topology, int facet) {
  const int count = FACET_ask_num_verts_in_facet(topology, facet);
  // Facets with fewer than three vertices are skipped and mark nothing as drawn.
  if (count < 3)
    return;
  // Most facets are triangles and quadrilaterals.
  constexpr int LOCAL_VERTICES = 4;
  double local_vertices[LOCAL_VERTICES][3], local_normals[LOCAL_VERTICES][3];
  std::vector<std::array<double, 3>> more_vertices, more_normals;
  double(*vertices)[3] = local_vertices;
  double(*normals)[3] = local_normals;
  // Longer facets use vectors, whose std::array elements are handed to the FACET calls as rows of
  // three doubles.
  if (count > LOCAL_VERTICES) {
    more_vertices.resize(static_cast<std::size_t>(count));
    more_normals.resize(static_cast<std::size_t>(count));
    vertices = reinterpret_cast<double(*)[3]>(more_vertices.data());
    normals = reinterpret_cast<double(*)[3]>(more_normals.data());
  }
  FACET_ask_vertices_of_facet(topology, facet, vertices);
  FACET_ask_normals_of_facet(topology, facet, normals);
  // Only vertices are scaled; the normals are left as they are.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k)
      vertices[i][k] *= r.vertex_scale;
  if (count == 3) {
    // Triangles also pass what FACET_is_facet_edge_edge reports for each of their three sides.
    // Larger polygons pass nothing of the kind.
    const bool edges[3] = {FACET_is_facet_edge_edge(topology, facet, 0), FACET_is_facet_edge_edge(topology, facet, 1),
                           FACET_is_facet_edge_edge(topology, facet, 2)};
    DSS_FACET_triangle(vertices, normals, edges);
  } else {
    DSS_FACET_polygon(count, vertices, normals);
  }
  r.face_has_facets = r.drawn = true;
}

void open_face(facet_render_s &r, MODEL_tag_t face) {
  DSS_GO_open_face(face);
  r.face = face;
  r.face_has_facets = false;
}

// A face that had facets is marked in its record with the vertex scale.
void close_face(facet_render_s &r) {
  if (r.face == 0)
    return;
  DSS_GO_close_face();
  DSS_IIF_record_s record{};
  const int view_sequence = r.data->view_sequence;
  // The face's record gets the cached-facets flag and the scale only when facets were drawn under
  // it and a record exists.
  if (r.face_has_facets && DSS_IIF_lookup_subtype(view_sequence, r.body, r.face, &record)) {
    record.flags |= DSS_IIF_CACHED_FACETS;
    record.vertex_scale = static_cast<float>(r.vertex_scale);
    DSS_IIF_update_subtype(view_sequence, r.body, &record);
  }
  r.face = 0;
}

// A face of the body as the object drawn names it: its occurrence's for an
// occurrence.
MODEL_tag_t face_of_body(MODEL_tag_t body, MODEL_tag_t face) {
  return OCC_is_occurrence(body) ? OCC_find_occurrence(OCC_ask_part_occurrence(body), face) : face;
}

// A prototype's face drawn once for every occurrence and placed for this one.
void draw_shared_face(facet_render_s &r, MODEL_tag_t prototype_face) {
  open_face(r, face_of_body(r.body, prototype_face));
  const std::vector<int> facets = FACET_ask_facets_of_face(r.prototype_topology, prototype_face);
  // A prototype face's shareable facets are identified and drawn only the first time. Every call,
  // the first included, places them with r.transform for this occurrence.
  if (!DSS_FACET_ask_shareable_facets_exist(r.prototype_topology, prototype_face)) {
    DSS_FACET_identify_shareable_facets(r.prototype_topology, prototype_face);
    for (int facet : facets)
      draw_facet(r, r.prototype_topology, facet);
  }
  DSS_FACET_share_facets(r.prototype_topology, prototype_face, r.transform);
  // Drawn is judged by the facet count rather than by draw_facet, because later occurrences draw
  // nothing themselves.
  r.face_has_facets = !facets.empty();
  r.drawn = r.drawn || r.face_has_facets;
  close_face(r);
}

// Every facet of the topology in order, each under its face.
bool draw_each_facet(FACET_topology_t topology, int facet, void *data) {
  auto &r = *static_cast<facet_render_s *>(data);
  const int face_id = FACET_ask_face_id_of_facet(topology, facet);
  const MODEL_tag_t tag = FACET_ask_tag_of_face_id(topology, face_id);
  // Facets whose face is not a solid face are traced and skipped. The callback returns false for
  // every facet.
  const MODEL_tag_t face = is_solid_face(tag) ? face_of_body(r.body, tag) : 0;
  if (face == 0) {
    if (tracing_fast_facets())
      ERROR_trace("DSS_LOD: unable to render face_id %d for topol %u which resolves to (%p, %u)\n", face_id, topology,
                  static_cast<void *>(nullptr), tag);
    return false;
  }
  // Facets of one face run under a single open face. A change of face closes the previous one, so
  // its record is marked first.
  if (face != r.face) {
    close_face(r);
    open_face(r, face);
  }
  draw_facet(r, topology, facet);
  return false;
}

// Closes the face and body open also when drawing raises.
class open_body {
public:
  explicit open_body(facet_render_s &r) : r_(r) {}
  ~open_body() {
    close_face(r_);
    DSS_GO_close_body();
  }
  // Copies are deleted because each copy would close the face and body again.
  open_body(const open_body &) = delete;
  open_body &operator=(const open_body &) = delete;

private:
  facet_render_s &r_;
};

void draw_solid(facet_render_s &r, MODEL_tag_t object, int subtype) {
  // A body that will not open draws nothing and leaves r.drawn false.
  if (!DSS_GO_open_body(r.context, object, r.data->partition_attributes))
    return;
  const open_body opened(r);
  if (subtype == SUBTYPE_FACE) {
    // For a face object the facets come from the prototype face when it is an occurrence, but the
    // face opened is the object itself.
    const MODEL_tag_t face = OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
    if (r.share) {
      draw_shared_face(r, face);
      return;
    }
    open_face(r, object);
    for (int facet : FACET_ask_facets_of_face(r.topology, face))
      draw_facet(r, r.topology, facet);
    return;
  }
  if (r.share) {
    std::vector<MODEL_tag_t> faces;
    PX_body_ask_faces_sm(r.body, &faces);
    for (MODEL_tag_t face : faces)
      draw_shared_face(r, face);
    return;
  }
  FACET_for_each_facet(r.topology, draw_each_facet, &r);
}

double vertex_scale_of(const facet_render_s &r) {
  double view_tolerance = 0, topology_tolerance = 0;
  double ratio = 1;
  if (DSS_REND_ask_faceting_options(r.data->view_sequence, 1, &view_tolerance) &&
      FACET_ask_parms_of_topology(r.topology, &topology_tolerance) && std::isfinite(view_tolerance) &&
      std::isfinite(topology_tolerance) && view_tolerance > 0 && topology_tolerance > 0)
    ratio = view_tolerance / topology_tolerance;
  double factors[2] = {1, 1};
  PART_ask_mx_scale_factors(r.body, factors);
  // Example: view tolerance 0.02 and topology tolerance 0.01 give ratio 2, and with regeneration
  // scale 1 and a first part factor of 1.5 the scale is 3. A tolerance that is missing, non-finite
  // or not positive leaves ratio 1.
  return ratio * DSS_REGEN_ask_scale(r.context) * factors[0];
}

// An occurrence of a part shown more than once shares its prototype's
// facets, placed by its transform, when they belong to the prototype's part.
void decide_sharing(facet_render_s &r, MODEL_tag_t object) {
  // Only occurrences whose part occurrence's prototype has more than one reference can share.
  if (!OCC_is_occurrence(r.body) || OCC_ask_ref_count_of_part_occ_proto(OCC_ask_part_occurrence(r.body)) <= 1)
    return;
  const MODEL_tag_t owner = r.prototype_topology != 0 ? FACET_ask_body_of_topology(r.prototype_topology) : 0;
  // Sharing is chosen when there is no prototype topology, or when its body lies in a part other
  // than the occurrence's. The occurrence's own topology then stands in as the prototype, and its
  // transform is taken. Otherwise the solid is drawn unshared.
  if (r.prototype_topology == 0 || PART_ask_part_of_object(owner) != OCC_ask_part_of_occurrence(object)) {
    r.share = true;
    OCC_ask_transform_of_occurrence(r.body, r.transform);
    if (r.prototype_topology == 0)
      r.prototype_topology = r.topology;
    return;
  }
  if (tracing_fast_facets())
    ERROR_trace("DSS_LOD: can't share facets of proto_topol %u for solid %u\n", r.prototype_topology, r.body);
}

bool qualifies_for_fast_facets(const DSS_LOD_view_data_s *data) {
  // Non-wireframe drafting member views always qualify. Other views need surface kind 2 or a plain
  // faceted shaded rendering, plus level of detail on.
  if (VIEW_is_nonwireframe_drafting_member(data->view))
    return true;
  int kind = SURFACE_PLAIN;
  ES_ask_view_surface_data(data->view, &kind);
  const bool shaded_faceted = DSS_DVC_is_shading() && kind == SURFACE_PLAIN &&
                              VIEW_ask_rendering_style(data->view) == RENDERING_FACETED;
  return (data->surface_kind_2 || shaded_faceted) && data->level_of_detail_on;
}

// A solid drawn from the facets its faceted body keeps, instead of being
// faceted again; false leaves it to the display's normal drawing.
bool fast_facets(MODEL_tag_t object, DSS_REGEN_context_s *context, const DSS_LOD_view_data_s *data) {
  if (!fast_facets_on())
    return false;
  // The debug token is registered at first use.
  if (!s.fast_facets_token) {
    s.fast_facets_token = true;
    RDEBUG_register_token(TOKEN_FAST_FACETS);
  }
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  // Only solids qualify, as bodies or faces but not SUBTYPE_NOT_FACETED, with view data for a
  // qualifying view. Anything else returns false and gets normal drawing.
  if (type != RM_SOLID_TYPE || subtype == SUBTYPE_NOT_FACETED || data == nullptr || !qualifies_for_fast_facets(data))
    return false;
  facet_render_s r;
  r.context = context;
  r.data = data;
  // For a face, the body that owns it supplies the topology.
  r.body = subtype == SUBTYPE_FACE ? OCC_get_body_of_face_or_edge(object) : object;
  const char *failure = nullptr;
  if (!FACET_solid_has_facet(r.body, &r.topology)) {
    failure = "         topology is not available\n";
  } else if (FACET_is_topology_out_of_date(r.topology)) {
    failure = "         topology is not up to date\n";
  } else {
    // An occurrence also needs its prototype's facets, up to date, before anything is drawn.
    if (OCC_is_occurrence(r.body) &&
        (!FACET_solid_has_facet(OCC_ask_prototype(r.body), &r.prototype_topology) ||
         FACET_is_topology_out_of_date(r.prototype_topology))) {
      if (tracing_fast_facets())
        ERROR_trace("DSS_LOD: Unable to render facets from topology %u for solid %u - proto not available\n",
                    r.topology, r.body);
      return false;
    }
    if (context == nullptr) {
      if (tracing_fast_facets())
        ERROR_trace("DSS_LOD: Expected a valid context to render solid %u from topology %u\n", r.body, r.topology);
      return false;
    }
    // The scale must be known before decide_sharing and draw_solid, since every facet drawn is
    // multiplied by it.
    r.vertex_scale = vertex_scale_of(r);
    decide_sharing(r, object);
    draw_solid(r, object, subtype);
    if (!r.drawn)
      failure = "         was not able to render from the topology properly\n";
  }
  if (tracing_fast_facets()) {
    ERROR_trace("DSS_LOD: %sble to render facets from topology %u for solid %u\n", r.drawn ? "A" : "Una", r.topology,
                r.body);
    if (failure != nullptr)
      ERROR_trace("%s", failure);
  }
  return r.drawn;
}

enum candidate_e { NOT_CANDIDATE, SMALL_ONLY, FULL_CANDIDATE };

int face_count(MODEL_tag_t object, int type) {
  // Types other than solids and faceted bodies, and sheet bodies, return max + 1, which always
  // reaches the limit. With the default 10, a 12-face solid reaches it and a 6-face solid does
  // not.
  const int beyond = max_faces() + 1;
  if (type == TYPE_FACETED_BODY)
    return FACET_ask_num_faces(object);
  if (type != RM_SOLID_TYPE || ES_solid_is_a_sheet_body(object))
    return beyond;
  return PX_body_ask_faces_sm(object, nullptr);
}

bool lod_allowed(DSS_REGEN_context_s *context) {
  // With a context, plotting or a context that disallows it rules level of detail out. Without a
  // context, MDPCOM_is_MDPPLT and the global setting decide.
  if (context != nullptr)
    return !DSS_REGEN_is_plotting(context) && DSS_REGEN_allows_lod(context);
  return !MDPCOM_is_MDPPLT() && DSS_REGEN_ask_global_lod_allowed();
}

candidate_e candidate(DSS_REGEN_context_s *context, MODEL_tag_t object, DSS_LOD_view_data_s *data) {
  if (!data->level_of_detail_on || (!data->small_objects_on && !data->representation_on))
    return NOT_CANDIDATE;
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  // Only solid bodies and faceted bodies are considered, and an object with full-detail priority
  // is never boxed.
  if (!((type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY) || type == TYPE_FACETED_BODY) ||
      DISPLAY_has_full_detail_priority(object, data->always_render))
    return NOT_CANDIDATE;
  if (!lod_allowed(context)) {
    // Clearing the flag in the view data stops level of detail for every later object drawn with
    // this data, at the first test.
    data->level_of_detail_on = false;
    return NOT_CANDIDATE;
  }
  if (face_count(object, type) >= max_faces())
    return FULL_CANDIDATE;
  // Below the face limit, only the small-object rule can still box the object.
  return data->small_objects_on ? SMALL_ONLY : NOT_CANDIDATE;
}

// The area of the box's corners projected by the view matrix.
double projected_area(const double corners[8][3], const double m[16]) {
  // Gives the area of the screen rectangle around the projected corners, not of their outline. For
  // example, x from −2 to 3 and y from 1 to 5 give 5 × 4 = 20. BOX_START seeds the minimum and
  // maximum.
  double box[4] = {BOX_START, BOX_START, -BOX_START, -BOX_START};
  for (int i = 0; i < 8; ++i) {
    const double *p = corners[i];
    double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
    if (std::fabs(w) < W_LEAST)
      w = w >= 0 ? W_LEAST : -W_LEAST;
    const double x = (m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3]) / w;
    const double y = (m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7]) / w;
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
  }
  return (box[2] - box[0]) * (box[3] - box[1]);
}

// Unit vector from corner 0 to corner `to`, times sense. An edge of near-zero length gives a zero
// normal.
void unit_edge(const double corners[8][3], int to, double sense, double out[3]) {
  double v[3];
  for (int k = 0; k < 3; ++k)
    v[k] = corners[to][k] - corners[0][k];
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k)
    out[k] = length > UNIT_TOLERANCE ? sense * v[k] / length : 0;
}

void draw_box(const double corners[8][3], std::uint32_t flags, const DSS_LOD_view_data_s &d) {
  // An invisible small object draws nothing.
  if ((flags & DSS_LOD_REC_SMALL) && d.small_object_representation == DSS_LOD_INVISIBLE)
    return;
  if (d.wireframe) {
    for (const auto &edge : EDGES)
      DSS_LINE_draw_line(corners[edge[0]], corners[edge[1]]);
    return;
  }
  if (d.studio)
    DSS_LABEL_set_primitive_label(LABEL_STUDIO_BOX_FACE);
  for (int f = 0; f < 6; ++f) {
    // Round the face a b c d; the strip a b d c covers it with two triangles.
    const int *c = FACES[f];
    const double strip[4][3] = {{corners[c[0]][0], corners[c[0]][1], corners[c[0]][2]},
                                {corners[c[1]][0], corners[c[1]][1], corners[c[1]][2]},
                                {corners[c[3]][0], corners[c[3]][1], corners[c[3]][2]},
                                {corners[c[2]][0], corners[c[2]][1], corners[c[2]][2]}};
    double normal[3];
    unit_edge(corners, FACE_NORMALS[f].corner, FACE_NORMALS[f].sense, normal);
    DSS_FACET_tri_strip(4, strip, normal, d.studio ? STRIP_MODE_STUDIO : STRIP_MODE);
  }
  if (d.studio)
    DSS_LABEL_set_primitive_label(0);
}

int mode_label(bool wireframe, bool studio) {
  return wireframe ? dss_lod::LABEL_WIREFRAME : studio ? dss_lod::LABEL_STUDIO : dss_lod::LABEL_SHADED;
}

// Deletes only the primitives of the current mode. The box bits are cleared once no mode label
// remains, so a box still present in another mode keeps the record marked.
void delete_lod_primitives(MODEL_tag_t object, int view_sequence, bool wireframe, bool studio) {
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(view_sequence, object, &r))
    return;
  const int label = mode_label(wireframe, studio);
  if (DSS_LABEL_ask_labels_of_address(r.address) & label) {
    CGP_delete_entity_primitives(r.address, label, 0);
    DSS_set_update_ws_needed();
  }
  if ((DSS_LABEL_ask_labels_of_address(r.address) & MODE_LABELS) == 0 && (r.flags & BOX_BITS) != 0) {
    r.flags &= ~BOX_BITS;
    DSS_IIF_update_record(view_sequence, &r);
  }
}

// The labels of an object's primitives deleted before its box is drawn.
int deletion_mask(MODEL_tag_t object, bool solid, const DSS_LOD_view_data_s &d) {
  // The base labels follow the view's mode. Surface kinds and studio add more.
  int mask = d.wireframe ? DELETE_WIREFRAME : d.studio ? DELETE_STUDIO : DELETE_SHADED;
  if (d.surface_kind_1 && (solid || ES_read_shaded(object)))
    mask |= DELETE_KIND_1_OR_2;
  if (d.surface_kind_3 && solid)
    mask |= DELETE_KIND_3_SOLID;
  if (d.surface_kind_2)
    mask |= DELETE_KIND_1_OR_2;
  if (d.studio)
    mask |= DELETE_STUDIO_MORE;
  return mask;
}

// Deletes the object's current primitives; true when it had some, and
// then its primitives are open for edit.
// A solid whose primitives are all gone loses the records of its faces.
void delete_primitives(MODEL_tag_t object, std::int32_t address, bool solid, const DSS_LOD_view_data_s &d) {
  CGP_delete_entity_primitives(address, deletion_mask(object, solid, d), 0);
  if (solid && !CGP_ask_has_primitives(address))
    DSS_DEL_remove_iif_subtypes(d.view_sequence, object);
  DSS_set_update_ws_needed();
}

// Returns false and changes nothing when the object has no primitives. Otherwise the object is
// left open for edit, which the caller ends with DSS_end_disp_in_view.
bool delete_current_primitives(MODEL_tag_t object, bool solid, const DSS_LOD_view_data_s &d) {
  const std::int32_t address = DSS_IIF_ask_cgp_address(d.view_sequence, object);
  if (!CGP_ask_has_primitives(address))
    return false;
  delete_primitives(object, address, solid, d);
  DSS_edit_object_in_view(address, 1);
  DSS_insert_partition();
  DSS_REGEN_change_partition_disp(d.partition_attributes);
  return true;
}

// A display attribute outside its range is replaced, and in a checking
// run reported with the object.
int mended(int value, int least, int most, int replacement, MODEL_tag_t object, const char *invalid,
           const char *object_line, const char *note) {
  // Example: a colour of 0 or 217 becomes the body colour option, a font of 9 becomes 1, and a
  // width of 3 becomes 0.
  if (value >= least && value <= most)
    return value;
  if (kvui::checking()) {
    ERROR_lprintf(invalid, value);
    ERROR_lprintf(object_line, object);
    kvui::note("%s", note);
  }
  return replacement;
}

// render calls this after deleting the old primitives and before drawing, so the box is drawn with
// the object's own display values.
void load_attributes(MODEL_tag_t object, int type, int subtype) {
  RM_display_data_s data{};
  RM_ask_display_data(object, &data);
  MDPCOM_set_ENTEID(object);
  MDPCOM_set_ENTTYP(type);
  MDPCOM_set_SUBTYP(subtype);
  MDPCOM_set_MDPATN(ES_is_highlit(object) ? 1 : 0);
  MDPCOM_set_MDDEPT(data.depth);
  MDPCOM_set_MDVMOD(data.view_mode);
  MDPCOM_set_MDPCOL(mended(data.colour, LEAST_COLOUR, MOST_COLOUR, DSS_OPT__ask_bdycol(), object,
                           "+++ Invalid Color: %d\n", "+++ Object %u\n",
                           "Displaying an object with an invalid color."));
  MDPCOM_set_MDPFNT(mended(data.font, LEAST_FONT, MOST_FONT, PLAIN_FONT, object, "+++ Invalid Font: %d\n",
                           "+++ Object: %u\n", "Displaying an object with an invalid font."));
  MDPCOM_set_MDPDEN(mended(data.width, LEAST_WIDTH, MOST_WIDTH, PLAIN_WIDTH, object, "+++ Invalid Width: %d\n",
                           "+++ Object: %u\n", "Displaying an object with an invalid width."));
  MDPCOM_set_MDPLAY(data.layer);
}

// A regeneration of the work view of its own when the display asked
// outside one; ended and deleted also when drawing raises.
class own_context {
public:
  // A given context is used as it is. Only when none is given does it make one, begun in the work
  // view.
  explicit own_context(DSS_REGEN_context_s *given) : context_(given) {
    if (context_ != nullptr)
      return;
    context_ = owned_ = DSS_REGEN_initialize_context();
    DSS_REGEN_begin_in_view(DSS_VIEW_ask_work_view(), owned_);
  }
  // Only an owned context is ended and deleted; a given one stays the caller's.
  ~own_context() {
    if (owned_ == nullptr)
      return;
    DSS_REGEN_end_in_view(owned_);
    DSS_REGEN_delete_context(owned_);
  }
  own_context(const own_context &) = delete;
  own_context &operator=(const own_context &) = delete;
  DSS_REGEN_context_s *get() const { return context_; }
  bool owned() const { return owned_ != nullptr; }

private:
  DSS_REGEN_context_s *context_;
  DSS_REGEN_context_s *owned_ = nullptr;
};

// Examples: a small object with an invisible small representation gets only DSS_LOD_REC_SMALL. A
// representation of DSS_LOD_BOX sets DSS_LOD_REC_BOX whatever the size. Box-select-detail sets
// DSS_LOD_REC_BOX_SELECT instead.
std::uint32_t box_flags(const DSS_LOD_view_data_s &d, bool small) {
  std::uint32_t flags = small ? DSS_LOD_REC_SMALL : 0;
  const int sor = d.small_object_representation;
  // A small object drawn as nothing carries no box bit: it would be asked
  // for and picked as a box the user does not see.
  if ((!d.representation_on && sor == DSS_LOD_FULL_DETAIL) || (small && sor == DSS_LOD_INVISIBLE))
    return flags;
  if (d.representation == DSS_LOD_BOX || (small && sor == DSS_LOD_BOX))
    flags |= DSS_LOD_REC_BOX;
  else if (d.representation == DSS_LOD_BOX_SELECT_DETAIL || (small && sor == DSS_LOD_BOX_SELECT_DETAIL))
    flags |= DSS_LOD_REC_BOX_SELECT;
  return flags;
}

bool render(DSS_REGEN_context_s *given, MODEL_tag_t object, DSS_LOD_view_data_s *data) {
  // Batch sessions never box.
  if (data == nullptr || QUILN_in_batch())
    return false;
  const candidate_e c = candidate(given, object, data);
  const DSS_LOD_view_data_s &d = *data;
  // A non-candidate loses any box left in this view's mode, and may still be drawn from cached
  // facets.
  if (c == NOT_CANDIDATE) {
    if (d.level_of_detail_on)
      delete_lod_primitives(object, d.view_sequence, d.wireframe, d.studio);
    return fast_facets(object, given, data);
  }
  // A candidate is drawn from cached facets whenever possible, before any box.
  if (fast_facets(object, given, data))
    return true;
  double corners[8][3];
  if (!DSS_LOD_ask_object_box(object, corners))
    return false;
  bool small = false;
  // Example: a size_sensitivity of 0.01 and a clipping_area of 10000 set a threshold of 100. A box
  // projecting to 80 is small; one of 150 is large and is boxed only as a full candidate with
  // Representation on. With small objects off, small stays false.
  if (d.small_objects_on) {
    if (projected_area(corners, d.view_matrix) > d.size_sensitivity * d.clipping_area) {
      if (c != FULL_CANDIDATE || !d.representation_on) {
        if (d.level_of_detail_on)
          delete_lod_primitives(object, d.view_sequence, d.wireframe, d.studio);
        return false;
      }
    } else {
      small = true;
    }
  }
  const std::uint32_t flags = box_flags(d, small);
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  const bool solid = type == RM_SOLID_TYPE;

  own_context context(given);
  // existed picks the path. Existing primitives are edited in place; otherwise a solid starts its
  // own partition display and other objects change the partition.
  const bool existed = delete_current_primitives(object, solid, d);
  load_attributes(object, type, subtype);
  const bool partition_started = !existed && solid;
  if (partition_started)
    DSS_REGEN_start_partition_disp(context.get(), d.partition_attributes);
  else if (!existed)
    DSS_REGEN_change_partition_disp(d.partition_attributes);
  DSS_IIF_set_common_bits(flags);
  draw_box(corners, flags, d);
  DSS_set_update_ws_needed();
  if (partition_started)
    DSS_REGEN_end_partition_disp(context.get());
  if (existed)
    DSS_end_disp_in_view();
  // Boxes of small objects are not marked for update.
  if ((flags & DSS_LOD_REC_SMALL) == 0)
    dss_lod::mark_for_update(DSS_REGEN_ask_view(context.get()), DSS_REGEN_ask_view_sequence(context.get()), object);
  // When an object was edited inside a caller's context, its record also gains the flags directly.
  if (existed && !context.owned()) {
    DSS_IIF_record_s r{};
    if (DSS_IIF_lookup_in_iif(d.view_sequence, object, &r)) {
      r.flags |= flags;
      DSS_IIF_update_record(d.view_sequence, &r);
    }
  }
  // True tells the display that level of detail drew the object.
  return true;
}

} // namespace

namespace dss_lod {

bool render_with_lod(void *regeneration_context, MODEL_tag_t object, DSS_LOD_view_data_s *data) {
  // Entry point handed to the display library; it casts the regeneration context and defers to
  // render.
  return render(static_cast<DSS_REGEN_context_s *>(regeneration_context), object, data);
}

bool fast_facets_in_force() { return fast_facets_on(); }

void delete_lod_primitives(MODEL_tag_t object, int view_sequence) {
  // The view data is built only to learn the view's wireframe and studio modes, and is freed
  // straight after.
  DSS_LOD_view_data_s *data = create_view_data(static_cast<MODEL_tag_t>(DISPLAY_ask_tag_of_active_vseq(view_sequence)));
  const bool wireframe = data->wireframe, studio = data->studio;
  SM_free(data);
  ::delete_lod_primitives(object, view_sequence, wireframe, studio);
}

void draw_one_box(MODEL_tag_t object, const DSS_LOD_view_data_s &d, bool solid) {
  // Batch sessions draw no box here, as in render.
  if (QUILN_in_batch())
    return;
  const std::int32_t address = DSS_IIF_ask_cgp_address(d.view_sequence, object);
  if (CGP_ask_has_primitives(address))
    delete_primitives(object, address, solid, d);
  double corners[8][3];
  // Existing primitives are deleted even when nothing follows, so an invisible small object ends
  // up with none.
  if (d.small_object_representation == DSS_LOD_INVISIBLE || !DSS_LOD_ask_object_box(object, corners))
    return;
  // Always flagged small, as this draws for the small-object rule.
  std::uint32_t flags = DSS_LOD_REC_SMALL;
  if (d.small_object_representation == DSS_LOD_BOX)
    flags |= DSS_LOD_REC_BOX;
  else if (d.small_object_representation == DSS_LOD_BOX_SELECT_DETAIL)
    flags |= DSS_LOD_REC_BOX_SELECT;
  // When the object opens for edit, the box goes into its existing display and the label is reset
  // after it.
  if (DSS_edit_object_in_view(address, 1)) {
    DSS_insert_partition();
    DSS_REGEN_change_partition_disp(d.partition_attributes);
    draw_box(corners, flags, d);
    DSS_LABEL_set_primitive_label(0);
    DSS_end_disp_in_view();
    return;
  }
  // An object without primitives gets its first ones in the view.
  own_context context(nullptr);
  DSS_REGEN_begin_in_view(d.view_sequence, context.get());
  MDPCOM_set_ENTEID(object);
  DSS_REGEN_start_partition_disp(context.get(), d.partition_attributes);
  draw_box(corners, flags, d);
  DSS_LABEL_set_primitive_label(0);
  DSS_REGEN_end_partition_disp(context.get());
}

} // namespace dss_lod

bool DSS_LOD_set_fast_facets(bool on) {
  // fast_facets_on is called first so the variable is read now if it has not been yet, and a later
  // first read cannot overwrite the value set here. The state before the call is returned.
  const bool previous = fast_facets_on();
  apply_fast_facets(on);
  if (kvui::checking() && RDEBUG_ask_flag(TOKEN_FAST_FACETS, RDEBUG_FLAG_ON))
    ERROR_lprintf("DSS_LOD: Fast facet state set to %s\n", on ? "ON" : "OFF");
  return previous;
}
