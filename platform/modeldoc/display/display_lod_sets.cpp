// The regeneration that draws objects again at full detail.
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/facet_drawing.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/geometry/body_facets.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "winlayer/graphics/cgpx.h"

#include <algorithm>
#include <vector>

// plotting and lod_allowed are copied from the global settings when the context is built. Later
// changes to the globals do not reach contexts that already exist, though DSS_REGEN_set_plotting
// can change one context.
struct DSS_REGEN_context_s {
  DISPLAY_lod_tag_t view = 0;
  int view_sequence = 0;
  int code = 0;
  bool plotting = MDPCOM_is_MDPPLT();
  bool lod_allowed = DSS_REGEN_ask_global_lod_allowed();
};

namespace {

// These flag bits, including the level bits, are cleared from an object's record before it is
// drawn again in full.
constexpr std::uint32_t REDRAWN_BITS = 0x1000 | 0x2000 | 0x4000 | DSS_IIF_LEVEL_MASK;
// The partition values are handed to DSS_GO_open_body to say how a body is drawn in the view.
constexpr std::uint32_t PARTITION_WIREFRAME = 0x40000001;
constexpr std::uint32_t PARTITION_SHADED = 0x80000002;
constexpr std::uint32_t PARTITION_STUDIO = 0x20000004;
constexpr int SURFACE_SHADED = 2, SURFACE_STUDIO = 4;

struct state_s {
  int redrawn = 0;
  int render_asks = 0;
  bool plotting = false;
  bool lod_allowed = true;
};
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

// How a view draws its solids: shaded, or studio on a studio device, when
// its surface data says so, else wireframe.
std::uint32_t partition_of(int view) {
  // A kind the surface data call leaves at 0, or any kind other than shaded or studio, gives
  // wireframe. Studio also needs a studio device; without one it falls back to wireframe.
  int kind = 0;
  ES_ask_view_surface_data(static_cast<DISPLAY_lod_tag_t>(view), &kind);
  if (kind == SURFACE_SHADED)
    return PARTITION_SHADED;
  if (kind == SURFACE_STUDIO && DSS_DVC_is_studio())
    return PARTITION_STUDIO;
  return PARTITION_WIREFRAME;
}

// An occurrence draws its prototype's loops. When it has a transform, each point goes through the
// top three rows of that 4x4 matrix; otherwise the object's offset is added.
void draw_edges(DISPLAY_lod_tag_t body) {
  const solids::store_s &store = MODEL_ask_solid_bodies();
  const DISPLAY_lod_tag_t prototype = OCC_is_occurrence(body) ? OCC_ask_prototype(body) : body;
  double place[16];
  // placed is true only for an occurrence whose transform could be fetched.
  const bool placed = prototype != body && OCC_ask_transform_of_occurrence(body, place);
  double offset[3];
  MODEL_ask_object_offset(body, offset);
  auto at = [&](const double p[3], double out[3]) {
    for (int r = 0; r < 3; ++r)
      out[r] = placed ? place[4 * r] * p[0] + place[4 * r + 1] * p[1] + place[4 * r + 2] * p[2] + place[4 * r + 3]
                      : p[r] + offset[r];
  };
  // Edges already drawn are kept here, so an edge shared by two loops is drawn once. The search is
  // linear, so the cost grows with the square of the edge count.
  std::vector<std::uint32_t> drawn;
  for (const solids::loop_s &loop : store.loops) {
    // at() throws if the loop's face has no body entry.
    if (store.face_body.at(loop.face) != prototype)
      continue;
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const solids::vertex_s &v = loop.vertices[i];
      if (std::find(drawn.begin(), drawn.end(), v.edge) != drawn.end())
        continue;
      drawn.push_back(v.edge);
      double from[3], to[3];
      at(v.point, from);
      // Each vertex's edge runs to the next vertex, and the last wraps to the first: with n=4, i=3
      // ends at vertex 0.
      at(loop.vertices[(i + 1) % n].point, to);
      DSS_LINE_draw_line(from, to);
    }
  }
}

void draw_facets(FACET_topology_t topology) {
  FACET_for_each_facet(
      topology,
      [](FACET_topology_t t, int facet, void *) {
        const int count = FACET_ask_num_verts_in_facet(t, facet);
        // Each buffer holds 3*count doubles and is read as count points of three coordinates.
        std::vector<double> vertices(static_cast<std::size_t>(3 * count)), normals(vertices.size());
        auto *v = reinterpret_cast<double(*)[3]>(vertices.data());
        auto *n = reinterpret_cast<double(*)[3]>(normals.data());
        FACET_ask_vertices_of_facet(t, facet, v);
        FACET_ask_normals_of_facet(t, facet, n);
        // Triangles carry a flag per side saying whether it lies on a model edge. Other facets are
        // drawn as plain polygons without those flags.
        if (count == 3) {
          const bool edges[3] = {FACET_is_facet_edge_edge(t, facet, 0), FACET_is_facet_edge_edge(t, facet, 1),
                                 FACET_is_facet_edge_edge(t, facet, 2)};
          DSS_FACET_triangle(v, n, edges);
        } else {
          DSS_FACET_polygon(count, v, n);
        }
        return false;
      },
      nullptr);
}

// A solid body with loops drawn in full in the regeneration's view: its
// edges in a wireframe view, else its facets (kept afterwards only when
// the faceting parameters say so). False for any other object.
bool draw_body(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  // A body with no faces is not drawn and gives false. Every other path gives true, even when the
  // body could not be opened or faceted.
  if (FACET_ask_faces_of_body(object).empty())
    return false;
  const std::uint32_t partition = partition_of(context->view_sequence);
  if (partition == PARTITION_WIREFRAME) {
    if (!DSS_GO_open_body(context, object, partition))
      return true;
    draw_edges(object);
    DSS_GO_close_body();
    return true;
  }
  // A topology of 0 means faceting gave nothing to draw.
  const FACET_topology_t topology = FACET_facet_solid(object);
  if (topology == 0 || !DSS_GO_open_body(context, object, partition))
    return true;
  draw_facets(topology);
  DSS_GO_close_body();
  // Facets made for this drawing are deleted afterwards unless the faceting parameters keep them.
  FACET_faceting_parms_s parms{};
  FACET_ask_faceting_parms(&parms);
  if (!parms.keep_facets)
    FACET_delete_facets_of_solid(object);
  return true;
}

} // namespace

// The context is allocated on the heap. The caller releases it with DSS_REGEN_end or
// DSS_REGEN_delete_context.
DSS_REGEN_context_s *DSS_REGEN_begin(DISPLAY_lod_tag_t view, int view_sequence, int code) {
  auto *context = new DSS_REGEN_context_s;
  context->view = view;
  context->view_sequence = view_sequence;
  context->code = code;
  return context;
}

void DSS_REGEN_begin_in_view(DSS_REGEN_context_s *context) {
  if (context != nullptr)
    DSS_PRIM__begin_view(context->view_sequence);
}
// Ending always switches the primitives back to view 0, whatever the context is.
void DSS_REGEN_end_in_view(DSS_REGEN_context_s *) { DSS_PRIM__begin_view(0); }
void DSS_REGEN_end(DSS_REGEN_context_s *context) { delete context; }

// The render ask is counted before the level-of-detail hook gets a chance. An object the hook
// draws, or one with no record in the view's index, is neither redrawn nor counted. Otherwise the
// redrawn bits are cleared, the record is stored back, the body is drawn, the redraw is counted
// and a workstation update is flagged, in that order.
void DSS_REGEN_draw_full_detail(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  if (context == nullptr)
    return;
  // Level of detail draws the object itself when it chooses to (its
  // render operation answers true); the display draws it in full otherwise.
  ++st().render_asks;
  const DSS_LOD__register_fn_s *lod = DSS_LOD__ask_registered_functions();
  if (lod != nullptr && lod->render != nullptr && lod->render(context, object, nullptr))
    return;
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(context->view_sequence, object, &r))
    return;
  r.flags &= ~REDRAWN_BITS;
  DSS_IIF_update_record(context->view_sequence, &r);
  draw_body(context, object);
  ++st().redrawn;
  DSS_set_update_ws_needed();
}

// A null array, or a count of 0 or less, draws nothing.
void DSS_REGEN_regenerate_objects(DSS_REGEN_context_s *context, int count, const DISPLAY_lod_tag_t *objects) {
  for (int i = 0; i < count && objects != nullptr; ++i)
    DSS_REGEN_draw_full_detail(context, objects[i]);
}

void DSS_REGEN_process_facet_topo(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  DSS_REGEN_draw_full_detail(context, object);
}

void DSS_update_ws_if_needed() { CGPX_request_update(); }

DSS_REGEN_context_s *DSS_REGEN_initialize_context() { return DSS_REGEN_begin(0, 0, 0); }

// An inactive view is given view sequence 0. Its tag is still kept in the context.
void DSS_REGEN_begin_in_view(int view, DSS_REGEN_context_s *context) {
  if (context == nullptr)
    return;
  context->view = static_cast<DISPLAY_lod_tag_t>(view);
  context->view_sequence = DSS_VIEW_is_active(view) ? view : 0;
  DSS_PRIM__begin_view(context->view_sequence);
}

void DSS_REGEN_delete_context(DSS_REGEN_context_s *context) { delete context; }

int DSS_REGEN_ask_view_sequence(const DSS_REGEN_context_s *context) {
  return context != nullptr ? context->view_sequence : 0;
}
DISPLAY_lod_tag_t DSS_REGEN_ask_view(const DSS_REGEN_context_s *context) {
  return context != nullptr ? context->view : 0;
}
// A null context answers false for both questions.
bool DSS_REGEN_is_plotting(const DSS_REGEN_context_s *context) { return context != nullptr && context->plotting; }
bool DSS_REGEN_allows_lod(const DSS_REGEN_context_s *context) { return context != nullptr && context->lod_allowed; }
void DSS_REGEN_set_plotting(DSS_REGEN_context_s *context, bool plotting, bool lod_allowed) {
  if (context == nullptr)
    return;
  context->plotting = plotting;
  context->lod_allowed = lod_allowed;
}

// These global flags start as not plotting and LOD allowed, and change only through the test
// setter or a reset.
bool MDPCOM_is_MDPPLT() { return st().plotting; }
bool DSS_REGEN_ask_global_lod_allowed() { return st().lod_allowed; }
void DSS_REGEN__set_global_for_tests(bool plotting, bool lod_allowed) {
  st().plotting = plotting;
  st().lod_allowed = lod_allowed;
}

int DSS_REGEN__ask_redrawn_count() { return st().redrawn; }
int DSS_REGEN__ask_render_asks() { return st().render_asks; }

// Resetting also restores the globals, but existing contexts keep the values they copied.
void DISPLAY__reset_lod_sets_for_tests() { st() = state_s{}; }
