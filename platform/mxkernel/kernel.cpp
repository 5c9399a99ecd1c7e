// The modelling kernel's bodies, built from the model's body lines whenever
// the model has changed since they were last built.
#include "mxkernel/kernel.h"
#include "kernel_internal.h"

#include "modeldoc/model/model.h"
#include "modeldoc/geometry/solid_bodies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace mxk {

// Declared ahead so build can call it; defined below in mxk itself, not in the unnamed namespace.
void face_cylinder(const kernel_s &k, entity_s &face, const solids::surface_s &surface);

namespace {

constexpr double KERNEL_TO_MODEL = 1000.0; // kernel lengths are a thousandth of the model's
constexpr double MODEL_TO_KERNEL = 1.0 / KERNEL_TO_MODEL;
// A tag holds the entity's index plus one in its low 24 bits and the build's generation above
// them.
constexpr unsigned GENERATION_SHIFT = 24;
// Generations cycle through 200 values, stored as 1 to 200.
constexpr unsigned GENERATIONS = 200;

kernel_s g_kernel;

// Neither field can be 0, so no tag is 0. Generation 1, index 0 gives (2 << 24) | 1 = 33554433.
// The index must stay below 2^24 - 1 to fit its field.
MK_tag_t make_tag(unsigned generation, std::size_t index) {
  return static_cast<MK_tag_t>((generation % GENERATIONS + 1) << GENERATION_SHIFT) |
         static_cast<MK_tag_t>(index + 1);
}

// Appends the entity and stamps its tag from its index; entities refer to each other by these
// indices, valid only within one build.
std::size_t add(kernel_s &k, entity_s e) {
  k.entities.push_back(std::move(e));
  const std::size_t index = k.entities.size() - 1;
  k.entities.back().tag = make_tag(k.generation, index);
  return index;
}

using point_key_t = std::tuple<double, double, double>;

// Rebuilds every entity in three passes: bodies, then faces, loops, edges and vertices as the
// store's loops first name them, then one surface per face. Each kernel() call that sees a model
// change runs it, dropping all earlier entities.
void build(kernel_s &k) {
  const solids::store_s &store = MODEL_ask_solid_bodies();
  k.entities.clear();
  k.of_object.clear();
  // Occurrence transforms are forgotten along with the entities they placed.
  forget_occurrence_transforms();
  std::map<std::uint32_t, std::size_t> body_at;
  for (const auto &[tag, body] : store.bodies) {
    entity_s e{};
    e.kind = KI_CLASS_BODY;
    e.object = tag;
    e.sheet = body.sheet;
    body_at[tag] = add(k, e);
    k.of_object[tag] = body_at[tag];
  }
  std::map<std::uint32_t, std::size_t> face_at;
  // Vertices are shared by exact model coordinates within one body, so loops meeting at a corner
  // use one vertex; bodies never share.
  std::map<std::pair<std::size_t, point_key_t>, std::size_t> vertex_at;
  // Finds or makes a body's vertex at a model point, stored in kernel units and listed on the
  // body.
  auto vertex = [&](std::size_t body, const double p[3]) {
    const auto key = std::make_pair(body, point_key_t{p[0], p[1], p[2]});
    if (const auto at = vertex_at.find(key); at != vertex_at.end())
      return at->second;
    entity_s e{};
    e.kind = KI_CLASS_VERTEX;
    e.body = body;
    for (int i = 0; i < 3; ++i)
      e.point[i] = p[i] * MODEL_TO_KERNEL;
    const std::size_t index = add(k, e);
    k.entities[body].vertices.push_back(index);
    vertex_at.emplace(key, index);
    return index;
  };
  // A face's first loop in store order becomes loops.front(), which face_plane and face_cylinder
  // take as the outer loop.
  for (const solids::loop_s &loop : store.loops) {
    // at() throws for a loop whose face has no body, or whose body the store lacks.
    const std::size_t body = body_at.at(store.face_body.at(loop.face));
    auto face = face_at.find(loop.face);
    if (face == face_at.end()) {
      entity_s e{};
      e.kind = KI_CLASS_FACE;
      e.object = loop.face;
      e.body = body;
      face = face_at.emplace(loop.face, add(k, e)).first;
      k.of_object[loop.face] = face->second;
      k.entities[body].faces.push_back(face->second);
    }
    entity_s l{};
    l.kind = KI_CLASS_LOOP;
    l.body = body;
    l.face = face->second;
    const std::size_t loop_index = add(k, l);
    k.entities[face->second].loops.push_back(loop_index);
    const std::size_t n = loop.vertices.size();
    // Vertex i starts the edge v.edge, which runs to vertex i + 1.
    for (std::size_t i = 0; i < n; ++i) {
      const solids::vertex_s &v = loop.vertices[i];
      std::size_t edge = 0;
      // An edge already made by a neighbouring face's loop is reused with the ends that loop gave
      // it.
      if (const auto at = k.of_object.find(v.edge); at != k.of_object.end()) {
        edge = at->second;
      } else {
        entity_s e{};
        e.kind = KI_CLASS_EDGE;
        e.object = v.edge;
        e.body = body;
        e.ends[0] = vertex(body, v.point);
        // The last vertex wraps to the first: with n = 4, i = 3 ends at vertex 0.
        e.ends[1] = vertex(body, loop.vertices[(i + 1) % n].point);
        if (v.arc) {
          e.arc = true;
          for (int c = 0; c < 3; ++c) {
            e.centre[c] = v.centre[c] * MODEL_TO_KERNEL;
            // The axis is a direction and stays unscaled; the radius is the start point's distance
            // from the centre, scaled.
            e.axis[c] = v.axis[c];
          }
          e.radius = std::hypot(v.point[0] - v.centre[0], v.point[1] - v.centre[1], v.point[2] - v.centre[2]) *
                     MODEL_TO_KERNEL;
        }
        edge = add(k, e);
        k.entities[e.ends[0]].edges.push_back(edge);
        // An edge whose ends coincide is listed once at that vertex.
        if (e.ends[1] != e.ends[0])
          k.entities[e.ends[1]].edges.push_back(edge);
        k.of_object[v.edge] = edge;
        k.entities[body].edges.push_back(edge);
      }
      k.entities[loop_index].edges.push_back(edge);
      auto &edge_loops = k.entities[edge].loops;
      // Loops and faces are listed once per edge even if a loop passes the edge again.
      if (std::find(edge_loops.begin(), edge_loops.end(), loop_index) == edge_loops.end())
        edge_loops.push_back(loop_index);
      auto &faces = k.entities[edge].faces;
      if (std::find(faces.begin(), faces.end(), face->second) == faces.end())
        faces.push_back(face->second);
    }
  }
  // Counted before the loop so the surfaces appended inside are not visited; the face is reached
  // by index after add, since add may reallocate.
  const std::size_t count = k.entities.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (k.entities[i].kind != KI_CLASS_FACE)
      continue;
    // A face with an entry in store.surfaces is cylindrical; every other face is planar.
    if (const auto curved = store.surfaces.find(k.entities[i].object); curved != store.surfaces.end())
      face_cylinder(k, k.entities[i], curved->second);
    else
      face_plane(k, k.entities[i]);
    entity_s surface{};
    surface.kind = KI_CLASS_SURFACE;
    surface.body = k.entities[i].body;
    // Face and surface point at each other by index.
    surface.surface_entity = i;
    const std::size_t at = add(k, surface);
    k.entities[i].surface_entity = at;
  }
}

} // namespace

// Newell's normal of the outer loop and its first vertex.
void face_plane(const kernel_s &k, entity_s &face) {
  // Uses the outer loop only; inner loops do not change the plane.
  const entity_s &outer = k.entities[face.loops.front()];
  std::vector<const double *> points;
  loop_points(k, outer, &points);
  double n[3] = {0, 0, 0};
  // Newell's sum: the square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives n = (0, 0, 2), twice the
  // area, so the normal is (0, 0, 1) for a loop turning anticlockwise seen from +z.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double *a = points[i];
    const double *b = points[(i + 1) % points.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  const double length = std::hypot(n[0], n[1], n[2]);
  for (int i = 0; i < 3; ++i) {
    face.normal[i] = n[i] / length;
    face.point[i] = points.front()[i];
  }
  // The plane's parameter axes: along its first edge, and across it.
  const double *a = points[0], *b = points[1];
  const double run = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  for (int i = 0; i < 3; ++i)
    face.reference[i] = (b[i] - a[i]) / run;
  // across = normal × reference; normal (0, 0, 1), reference (1, 0, 0) gives (0, 1, 0), so u, v
  // and the normal form a right-handed frame.
  face.across[0] = face.normal[1] * face.reference[2] - face.normal[2] * face.reference[1];
  face.across[1] = face.normal[2] * face.reference[0] - face.normal[0] * face.reference[2];
  face.across[2] = face.normal[0] * face.reference[1] - face.normal[1] * face.reference[0];
}

// A cylindrical face: its axis, radius and angle 0 at its outer loop's
// first vertex.
void face_cylinder(const kernel_s &k, entity_s &face, const solids::surface_s &surface) {
  face.surface = KI_SURFACE_CYLINDER;
  for (int i = 0; i < 3; ++i) {
    face.point[i] = surface.point[i] * MODEL_TO_KERNEL;
    face.axis[i] = surface.axis[i];
  }
  face.radius = surface.radius * MODEL_TO_KERNEL;
  std::vector<const double *> points;
  loop_points(k, k.entities[face.loops.front()], &points);
  const double *p = points.front();
  // The first vertex's offset from the axis point, with its height along the unit axis removed,
  // gives the radial direction of angle 0.
  const double d[3] = {p[0] - face.point[0], p[1] - face.point[1], p[2] - face.point[2]};
  const double height = d[0] * face.axis[0] + d[1] * face.axis[1] + d[2] * face.axis[2];
  double radial[3];
  for (int i = 0; i < 3; ++i)
    radial[i] = d[i] - height * face.axis[i];
  const double r = std::hypot(radial[0], radial[1], radial[2]);
  for (int i = 0; i < 3; ++i)
    face.reference[i] = radial[i] / r;
  // across = axis × reference points toward angle a quarter turn.
  face.across[0] = face.axis[1] * face.reference[2] - face.axis[2] * face.reference[1];
  face.across[1] = face.axis[2] * face.reference[0] - face.axis[0] * face.reference[2];
  face.across[2] = face.axis[0] * face.reference[1] - face.axis[1] * face.reference[0];
}

// The loop's vertices in loop order: each edge's end shared with the next.
void loop_points(const kernel_s &k, const entity_s &loop, std::vector<const double *> *out) {
  out->clear();
  const std::size_t n = loop.edges.size();
  for (std::size_t i = 0; i < n; ++i) {
    const entity_s &edge = k.entities[loop.edges[i]];
    const entity_s &next = k.entities[loop.edges[(i + 1) % n]];
    // The start of this edge in loop order is the end it does not share with the next edge.
    const std::size_t shared =
        (edge.ends[1] == next.ends[0] || edge.ends[1] == next.ends[1]) ? edge.ends[1] : edge.ends[0];
    const std::size_t start = shared == edge.ends[1] ? edge.ends[0] : edge.ends[1];
    out->push_back(k.entities[start].point);
  }
}

kernel_s &kernel() {
  // A new generation before each build gives every entity a new tag, so tags of the old build fail
  // find's check. Pointers and references into entities do not survive a rebuild.
  const unsigned now = MODEL_ask_change_count();
  if (!g_kernel.built || g_kernel.model_change != now) {
    g_kernel.generation += 1;
    build(g_kernel);
    g_kernel.built = true;
    g_kernel.model_change = now;
  }
  return g_kernel;
}

const entity_s *find(MK_tag_t tag, int kind) {
  kernel_s &k = kernel();
  // Low 24 bits minus one is the index; (2 << 24) | 5 gives index 4, accepted only if entity 4
  // carries that exact tag, which rejects other generations.
  const std::size_t index = (tag & ((1u << GENERATION_SHIFT) - 1)) - 1;
  if (tag == 0 || index >= k.entities.size() || k.entities[index].tag != tag)
    return nullptr;
  const entity_s &e = k.entities[index];
  // KI_CLASS_NONE accepts any kind.
  return kind == KI_CLASS_NONE || e.kind == kind ? &e : nullptr;
}

} // namespace mxk

using mxk::find;
using mxk::kernel;

void MK_ask_scale_factors(double *kernel_to_model, double *model_to_kernel) {
  *kernel_to_model = mxk::KERNEL_TO_MODEL;
  *model_to_kernel = mxk::MODEL_TO_KERNEL;
}

// Known entities answer their kind; a tag that is no entity may still be a transform.
int KI_enbyty(MK_tag_t entity) {
  if (const auto *e = find(entity, KI_CLASS_NONE))
    return e->kind;
  return mxk::is_transform(entity) ? KI_CLASS_TRANSFORM : KI_CLASS_NONE;
}

namespace {
// Indices of the current build to their tags, in the same order.
std::vector<MK_tag_t> tags_of(const std::vector<std::size_t> &indices) {
  std::vector<MK_tag_t> out;
  out.reserve(indices.size());
  for (std::size_t i : indices)
    out.push_back(mxk::kernel().entities[i].tag);
  return out;
}
} // namespace

// Answers per the header, plus a body's vertices. A face's edges are its loops' edges joined in
// loop order, outer loop first, so an edge appears once per loop using it.
std::vector<MK_tag_t> KI_idcoen(MK_tag_t entity, int kind) {
  const mxk::entity_s *e = find(entity, KI_CLASS_NONE);
  if (e == nullptr)
    return {};
  switch (kind) {
  case KI_ADJ_VERTICES:
    return e->kind == KI_CLASS_EDGE ? tags_of({e->ends[0], e->ends[1]})
           : e->kind == KI_CLASS_BODY ? tags_of(e->vertices) : std::vector<MK_tag_t>{};
  case KI_ADJ_EDGES:
    if (e->kind == KI_CLASS_LOOP || e->kind == KI_CLASS_BODY || e->kind == KI_CLASS_VERTEX)
      return tags_of(e->edges);
    if (e->kind == KI_CLASS_FACE) {
      std::vector<std::size_t> all;
      for (std::size_t l : e->loops)
        for (std::size_t x : kernel().entities[l].edges)
          all.push_back(x);
      return tags_of(all);
    }
    return {};
  case KI_ADJ_LOOPS:
    return e->kind == KI_CLASS_FACE || e->kind == KI_CLASS_EDGE ? tags_of(e->loops)
                                                                 : std::vector<MK_tag_t>{};
  case KI_ADJ_FACES:
    return e->kind == KI_CLASS_EDGE || e->kind == KI_CLASS_BODY ? tags_of(e->faces)
                                                                 : std::vector<MK_tag_t>{};
  default:
    return {};
  }
}

std::vector<MK_tag_t> KI_idcoen_sm(MK_tag_t entity, int kind) { return KI_idcoen(entity, kind); }

bool KI_idpofv(MK_tag_t vertex, double point[3]) {
  const auto *v = find(vertex, KI_CLASS_VERTEX);
  if (v == nullptr)
    return false;
  // Kernel units, unplaced.
  std::copy(v->point, v->point + 3, point);
  return true;
}

bool PX_edge_ask_vertices(MK_tag_t edge, MK_tag_t vertices[2]) {
  const auto *e = find(edge, KI_CLASS_EDGE);
  if (e == nullptr)
    return false;
  vertices[0] = kernel().entities[e->ends[0]].tag;
  vertices[1] = kernel().entities[e->ends[1]].tag;
  return true;
}

int PX_curve_ask_type(MK_tag_t edge) {
  const auto *e = find(edge, KI_CLASS_EDGE);
  return e == nullptr ? 0 : e->arc ? PX_CURVE_ARC : PX_CURVE_LINE;
}

bool MK_EDGE_ask_line(MK_tag_t edge, double start[3], double end[3]) {
  const auto *e = find(edge, KI_CLASS_EDGE);
  if (e == nullptr || e->arc)
    return false;
  std::copy_n(kernel().entities[e->ends[0]].point, 3, start);
  std::copy_n(kernel().entities[e->ends[1]].point, 3, end);
  return true;
}

bool PX_edge_is_closed(MK_tag_t) { return false; } // lines and arcs under half a turn never close

namespace {
// 0 when the entity is unknown or not of the kind asked.
MK_tag_t body_of(MK_tag_t entity, int kind) {
  const auto *e = find(entity, kind);
  return e == nullptr ? 0 : kernel().entities[e->body].tag;
}
} // namespace

MK_tag_t MK_FACE_ask_body(MK_tag_t face) { return body_of(face, KI_CLASS_FACE); }
MK_tag_t MK_EDGE_ask_body(MK_tag_t edge) { return body_of(edge, KI_CLASS_EDGE); }
MK_tag_t MK_LOOP_ask_face(MK_tag_t loop) {
  const auto *e = find(loop, KI_CLASS_LOOP);
  return e == nullptr ? 0 : kernel().entities[e->face].tag;
}

bool MK_FACE_ask_plane(MK_tag_t face, double point[3], double normal[3]) {
  const auto *e = find(face, KI_CLASS_FACE);
  if (e == nullptr || e->surface != KI_SURFACE_PLANE)
    return false;
  std::copy_n(e->point, 3, point);
  std::copy_n(e->normal, 3, normal);
  return true;
}

bool MK_BODY_is_sheet(MK_tag_t body) {
  const auto *e = find(body, KI_CLASS_BODY);
  return e != nullptr && e->sheet;
}

// False for a body without vertices, so the ±HUGE_VAL start never comes back as a box.
bool PX_ask_box_of_solid(MK_tag_t body, double box[6]) {
  const auto *e = find(body, KI_CLASS_BODY);
  if (e == nullptr || e->vertices.empty())
    return false;
  for (int i = 0; i < 3; ++i) {
    box[i] = HUGE_VAL;
    box[i + 3] = -HUGE_VAL;
  }
  auto take = [&](const double p[3]) {
    for (int i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], p[i]);
      box[i + 3] = std::max(box[i + 3], p[i]);
    }
  };
  for (std::size_t v : e->vertices)
    take(kernel().entities[v].point);
  // An arc bulges past its ends: its point furthest along each axis, either
  // way, is the arc's point nearest a point far out that way.
  for (std::size_t x : e->edges) {
    const mxk::entity_s &edge = kernel().entities[x];
    if (!edge.arc)
      continue;
    mxk::arc_s arc{};
    mxk::place_arc(edge, 0, &arc);
    for (int i = 0; i < 6; ++i) {
      double far[3];
      std::copy_n(arc.centre, 3, far);
      // Six far points at twice the radius from the centre: i 0 to 2 along +x, +y, +z, i 3 to 5
      // along -x, -y, -z; e.g. i = 4 moves the centre 2r toward -y.
      far[i % 3] += (i < 3 ? 2 : -2) * arc.radius;
      double p[3];
      mxk::arc_nearest_point(arc, far, p);
      take(p);
    }
  }
  return true;
}

// ---- Model objects ------------------------------------------------------------------

MK_tag_t es7010_occ(MK_model_tag_t body) {
  // An occurrence answers its prototype's kernel body; 0 unless the object maps to a body entity.
  const MK_model_tag_t prototype = OCC_is_occurrence(body) ? OCC_ask_prototype(body) : body;
  const auto &k = kernel();
  const auto at = k.of_object.find(prototype);
  return at == k.of_object.end() || k.entities[at->second].kind != KI_CLASS_BODY ? 0
                                                                                 : k.entities[at->second].tag;
}

// Any kind of entity; 0 when the object, or its prototype, has none.
MK_tag_t pxtag(MK_model_tag_t object) {
  const MK_model_tag_t prototype = OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
  const auto &k = kernel();
  const auto at = k.of_object.find(prototype);
  return at == k.of_object.end() ? 0 : k.entities[at->second].tag;
}

MK_model_tag_t pxlook(MK_tag_t entity) {
  const auto *e = find(entity, KI_CLASS_NONE);
  return e == nullptr ? 0 : e->object;
}

// A body that is no occurrence gives the entity's own object as it stands.
MK_model_tag_t OCC_solid_occ_of_mtag_no_checking(MK_model_tag_t body, MK_tag_t entity) {
  const MK_model_tag_t object = pxlook(entity);
  if (object == 0 || !OCC_is_occurrence(body))
    return object;
  return OCC_find_occurrence(OCC_ask_part_occurrence(body), object);
}

// Looks up the occurrence the part occurrence already holds; 0 when either tag is 0 or the first
// is no part occurrence.
MK_model_tag_t OCC_establish_occurrence(MK_model_tag_t part_occurrence, MK_model_tag_t object) {
  if (part_occurrence == 0 || object == 0 || !OCC_is_part_occurrence(part_occurrence))
    return 0;
  return OCC_find_occurrence(part_occurrence, object);
}

MK_model_tag_t occ_solid_occ_of_mtag(MK_model_tag_t body, MK_tag_t entity) {
  const auto *e = find(entity, KI_CLASS_NONE);
  if (e == nullptr)
    return 0;
  // A body entity is its own body; any other entity is compared by the body it was built on.
  const MK_tag_t own_body = e->kind == KI_CLASS_BODY ? e->tag : kernel().entities[e->body].tag;
  if (own_body != es7010_occ(body))
    return 0;
  return OCC_solid_occ_of_mtag_no_checking(body, entity);
}

// Only faces and edges answer; an occurrence gets its body's occurrence within the same part
// occurrence.
MK_model_tag_t ES_solid_ask_body(MK_model_tag_t face_or_edge) {
  const MK_tag_t entity = pxtag(face_or_edge);
  const auto *e = find(entity, KI_CLASS_NONE);
  if (e == nullptr || (e->kind != KI_CLASS_FACE && e->kind != KI_CLASS_EDGE))
    return 0;
  const MK_model_tag_t body = kernel().entities[e->body].object;
  if (!OCC_is_occurrence(face_or_edge))
    return body;
  return OCC_find_occurrence(OCC_ask_part_occurrence(face_or_edge), body);
}

bool ES_solid_is_a_sheet_body(MK_model_tag_t body) { return MK_BODY_is_sheet(es7010_occ(body)); }

void OCC_transform_mantix_point(MK_model_tag_t, double[3], double) {}

// Clearing built forces a rebuild on the next kernel() call even with no model change; the
// generation still advances, so old tags stay unknown.
void MK__reset_for_tests() {
  mxk::g_kernel.built = false;
  mxk::reset_transforms();
}
