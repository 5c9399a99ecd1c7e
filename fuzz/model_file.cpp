// The model file reader over arbitrary text: a file is loaded whole or
// refused with a reason, and whatever loads answers every question about
// its objects without looping or reading out of bounds; objects with
// geometry are measured by the pick kernels in every view, and the
// manufacturing lists are listed into a work file.
#include <cstddef>
#include <cstdint>
#include <string>

#include <algorithm>
#include <cmath>
#include <vector>

#include "grids/grids.h"
#include "modeldoc/geometry/annotation_points.h"
#include "modeldoc/model/grid_words.h"
#include "modeldoc/geometry/drawing_curves.h"
#include "basesvc/files/wf.h"
#include "modeldoc/model/feature_sets.h"
#include "modeldoc/model/manufacturing.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/pick_records.h"
#include <kvui/sel_pick.h>
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/geometry/facet_faces.h"
#include "modeldoc/geometry/analysis_objects.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "mxkernel/kernel.h"
#include "datakeep/ki_lists.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "featmodel/surface_point.h"
#include "mxkernel/topology.h"
#include "sampler/arc_curves.h"
#include "sampler/curve_queries.h"
#include "sampler/curves.h"
#include "sampler/sim_geometry.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// Every question the drawing libraries answer about an object's pieces.
void ask_pieces(MODEL_tag_t object) {
  double p[4][3] = {};
  double origin[3] = {};
  ANN_ask_origin(object, origin);
  for (int k = 1; k <= 3; ++k)
    for (int i = 1, n = es2682(object, k); i <= n; ++i) {
      double ends[4];
      for (int j = 1, s = ANN_LINE_ask_segment_count(object, i); k == 1 && j <= s; ++j)
        ANN_LINE_ask_end_points(object, i, j, ends);
      for (int j = 1, s = ANN_ARC_ask_segment_count(object, i); k == 2 && j <= s; ++j)
        ANN_ARC_ask_angles_of_segment(object, i, j, ends);
      ANN_text_block_s block{};
      double height = 0, corners[4][2];
      if (k == 3 && es_ftn_ask_txtbl1_data(object, i, &block, &height))
        DIM__compute_box_corners(&block, corners);
    }
  ANNOT_for_all_leaders(object, [](MODEL_tag_t leader, void *) {
    LEADER_for_all_segments(leader, [](const double *, const double *, void *) {}, nullptr);
  }, nullptr);
  ANNOT_ask_box(object, p);
  for (int position = 4, length = 0; (length = es1321(object, position)) > 0;)
    position += length + 1;
  for (int e = PTHDSP_ask_first_event(object); e >= 0; e = PTHDSP_step(object, e, 1))
    PTHDSP_ask_event(object, e);
  const float *f = nullptr;
  const double *d = nullptr;
  int count = 0;
  FACET_ask_vertices(object, &f, &d, &count);
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  FACET_hit_record_s hit{};
  FACET_find_face_for_selection(object, m, nullptr, nullptr, 1, 1, &hit);
  // What the analysis lines give answers within what they hold.
  for (MODEL_tag_t node : ANALYSIS_ask_polyline_nodes(object))
    ANALYSIS_ask_node(node, p[0]);
  if (const auto *groups = ANALYSIS_ask_arrow_groups(object))
    for (const ANALYSIS_arrow_group_s &g : *groups)
      if (g.vectors.size() != 3 * g.lengths.size() || (!g.bearing.empty() && g.bearing.size() != 6 * g.lengths.size()))
        __builtin_trap();
  if (const ANALYSIS_mesh_s *mesh = ANALYSIS_ask_mesh(object); mesh != nullptr && ANALYSIS_ask_mesh_recipe(mesh->recipe) == nullptr)
    __builtin_trap();
  ANALYSIS_ask_composite_faces(object);
  ANALYSIS_ask_composite_edges_of_base(object);
  ANALYSIS_ask_attach_point(object, p[0]);
  // A body's faces name only vertices it has.
  FACET_FACES_topology_s faces{};
  if (FACET_FACES_ask_topology(object, &faces))
    for (int e = 0; e < faces.facet_starts[faces.facet_count]; ++e)
      if (faces.indices[e] < 0 || faces.indices[e] >= count)
        __builtin_trap();
  ROUTE_port_s port{};
  ROUTE_ask_port(object, &port);
  KMC_ask_cable_jnt_atten_point(object, p);
  TOL_FEAT_ask_box(object, 1, p);
}

// What the modelling library answers about a feature's relations.
void ask_feature(MODEL_tag_t object) {
  MODL_ask_dependents_of_feature(object);
  ISET_ask_master_of_iset(object);
  ISET_ask_child_features(object);
  ISET_ask_iset_of_instance(object);
  FREC_ask_feature_name_with_mark(object);
  FREC_is_browseable(object);
  MODL_is_dual_character_type(object);
}

// What the drawing library answers about a curve of a drawing view.
void ask_drawing_curve(MODEL_tag_t object) {
  if (DEDGE_is_curve_a_dedge(object) && DEDGE_ask_solid(object) == 0)
    __builtin_trap(); // a curve the reader took shows a body
  SL_is_curve_a_sil(object);
  SL_ask_face(object);
  SXE_is_curve_a_sxedge(object);
  SXE_ask_face(object);
  DROP_is_curve_a_drop(object);
  DROP_ask_edge(object);
}

// Measures an object's geometry from a pick near its box: a kernel that
// calls it a hit gives a distance that is a number.
void measure(MODEL_tag_t object, const double pick[2]) {
  SEL_selected_object_s candidate{};
  candidate.eid = object;
  SEL_z_check_s zc{};
  zc.candidate = &candidate;
  double d = SEL_DIST_START, nearest[2] = {0, 0};
  double a[3], b[3], arc[6];
  auto check = [&](bool hit) {
    if (hit && std::isnan(d))
      __builtin_trap();
    d = SEL_DIST_START;
  };
  if (ES_ask_coordinates_of_point(object, a))
    check(SEL_dist_sq_to_point(a, pick, &zc, &d, nearest));
  if (ES_ask_coordinates_of_line(object, a, b))
    check(SEL_dist_sq_to_line(a, b, pick, &zc, &d, nearest));
  if (ES_ask_data_of_arc(object, arc)) {
    const SEL_arc_data_s data{arc[0], arc[1], {arc[2], arc[3], arc[4]}, arc[5]};
    check(SEL_dist_sq_to_arc(0, nullptr, nullptr, pick, &data, &zc, true, &d, nearest, nullptr));
  }
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (ES_is_object_conic(object))
    check(SEL__dist_sq_to_conic(object, subtype, nullptr, &zc, true, &d, nearest, nullptr, pick, nullptr));
  check(SEL_dist_sq_to_spline(object, pick, &zc, &d, nearest));
}

bool finite3(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// What the evaluation library answers about a curve near a point, and
// where it meets the curve visited before it: finite points on a range
// that is one.
void evaluate(MODEL_tag_t curve, MODEL_tag_t previous, const double near[3]) {
  EVC_evaluator_s *e = EVC_initialize(curve);
  if (e == nullptr)
    return;
  double t0 = 0, t1 = 0, t = 0, p[3], q[3], number = 0;
  EVC_ask_curve_limits(e, &t0, &t1);
  if (!(t1 >= t0))
    __builtin_trap();
  const double tilted[16] = {1, 0, 0, 0, 0, 0.8, -0.6, 0, 0, 0.6, 0.8, 0, 0, 0, 0.001, 1};
  t = EVC_ask_parm_of_closest_point_4x4(e, near, tilted);
  EVC_evaluate(e, t, p);
  if (t < t0 || t > t1 || !finite3(p))
    __builtin_trap();
  if (EVC_ask_closest_point(e, near, &t, q) && !finite3(q))
    __builtin_trap();
  EVC_free(e);
  if (!em20(curve, p, q) || !finite3(p) || !finite3(q) || em05(curve) == 0 || em51(curve) < EM_CLASS_LINE)
    __builtin_trap();
  if ((em0220(curve, p) == EM_FOUND || em0221(curve, p) == EM_FOUND ||
       em0240(curve, near, tilted, p, &number) == EM_FOUND) &&
      !finite3(p))
    __builtin_trap();
  const double down_z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (ES_ask_any_arc_centre(curve, down_z, p) && !finite3(p))
    __builtin_trap();
  ANN_UTILS_is_arc_on_end(curve, down_z);
  if (previous != 0 && em10(curve, previous, near, tilted, p) == EM_FOUND && !finite3(p))
    __builtin_trap();
}

// An annotation's control point and where it meets the object before it,
// and a simulation edge's points: finite where they are answered.
void ask_annotation_and_edge(MODEL_tag_t object, MODEL_tag_t previous, const double near[3]) {
  double p[3], q[3], t = 0, m[9];
  ANN_MATRIX_ask_matrix(object, m);
  for (int i = 0, n = ANN_BASE_ask_num_reference_points(object); i < n; ++i)
    if (!ANN_BASE_ask_nth_reference_point(object, i, p))
      __builtin_trap(); // every counted point is there
  if (ANN_BASE_ASSOC_compute_control_point_for_assoc(object, near, p) && !finite3(p))
    __builtin_trap();
  if (previous != 0 && DIM_compute_intersection_for_assoc(object, previous, near, p) && !finite3(p))
    __builtin_trap();
  const double tilted[16] = {1, 0, 0, 0, 0, 0.8, -0.6, 0, 0, 0.6, 0.8, 0, 0, 0, 0.001, 1};
  int quadrant = 0;
  if ((SF_edge_evaluate(object, 0.5, p) && !finite3(p)) || (CAEGEOM_edge_ask_vertices(object, p, q) && !finite3(q)) ||
      (CAEUtilEdge::AskCentre(object, p) && !finite3(p)) ||
      (CAE_POINT_calc_edge_parms(object, near, &t) && !(t >= 0 && t <= 1)))
    __builtin_trap();
  if (CAEUtilEdge::LineClosestPt(object, near, tilted, &t, p) &&
      (!finite3(p) || (CAEUtilEdge::AskQuadrantPoint(object, t, 0.001, q, &quadrant) &&
                       (!finite3(q) || quadrant < 1 || quadrant > 4))))
    __builtin_trap();
  double meeting[1][3];
  if (previous != 0 && CaeEdgeEdgePair(object, previous).AskIntersection(meeting, 1) == 1 && !finite3(meeting[0]))
    __builtin_trap();
}

struct walk_s {
  int count = 0;
  int view = 0;
  MODEL_tag_t previous_curve = 0;
};

bool visit(MODEL_tag_t object, void *data) {
  auto *walk = static_cast<walk_s *>(data);
  ++walk->count;
  double box[4];
  if (MODEL_has_geometry(object) && DSS_IIF_lookup_box(walk->view, object, box) &&
      DSS_VIEW_load_entsel(walk->view)) {
    const double pick[2] = {box[0] / entsel.s + entsel.T[0], box[1] / entsel.s + entsel.T[1]};
    measure(object, pick);
    const double near[3] = {pick[0], pick[1], 0};
    evaluate(object, walk->previous_curve, near);
    ask_annotation_and_edge(object, walk->previous_curve, near);
    if (em51(object) != EM_CLASS_NONE)
      walk->previous_curve = object;
  } else if (!MODEL_has_geometry(object)) {
    const double origin[3] = {0, 0, 0};
    ask_annotation_and_edge(object, walk->previous_curve, origin);
  }
  OCC_is_below(object, ASSY_ask_root_occurrence());
  OCC_ask_part_occurrence(object);
  PART_ask_part_of_object(object);
  GROUP_ask_first_owning_group(object);
  ask_pieces(object);
  return false;
}

// What the kernel answers about a face a ray met: its surface, the surface
// point nearest the ray's origin and whether the face holds it, and where
// the ray's line meets the surface.
void ask_surface(MK_tag_t face, const double origin[3], const double ray[3]) {
  int kind = 0;
  double data[KI_SURFACE_DATA_MAX];
  if (KI_outsur(MK_FACE_ask_surf(face), &kind, data) != KI_OK)
    __builtin_trap(); // every face has a surface
  double kernel_to_model = 0, model_to_kernel = 0;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  const double at[3] = {origin[0] * kernel_to_model, origin[1] * kernel_to_model, origin[2] * kernel_to_model};
  double nearest[3], uv[1][2];
  bool holds = false;
  if (PX_get_near_pt_on_face_srf(pxlook(face), at, nearest, uv[0]))
    MK_FACE_contains_vectors(face, 1, uv, &holds);
  std::vector<int> hits;
  PX_int_face_srf_and_line(pxlook(face), at, ray, &hits);
  for (int hit : hits) {
    double parameters[2], normalized[2], point[3];
    if (KI_gtrlli(hit, 1, 2, parameters) != 0)
      __builtin_trap(); // every hit has its parameters
    if (POINT_normalize_surf_parms(pxlook(face), parameters, normalized) &&
        POINT_calc_surface_point(pxlook(face), normalized, point) && !finite3(point))
      __builtin_trap();
    KI_delete_list(hit);
  }
  std::vector<double> crossings;
  PX_intersect_face_and_unbounded_line(pxlook(face), at, ray, &crossings);
  for (double v : crossings)
    if (!std::isfinite(v))
      __builtin_trap();
}

// The point of an edge nearest a point across a view looking down z.
void ask_edge_point(MODEL_tag_t edge, const double origin[3]) {
  const double down_z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double q[3];
  if (SEL__closest_curve_point(edge, origin, down_z, q) && !(std::isfinite(q[0]) && std::isfinite(q[1])))
    __builtin_trap();
}

// Every body the file gave is shot through its box's middle, down and
// along each axis, and its edges are picked near that ray: the kernel
// answers numbers for whatever shape the reader let through.
void shoot_bodies() {
  for (const auto &[tag, body] : MODEL_ask_solid_bodies().bodies) {
    const MK_tag_t target = es7010_occ(tag);
    double box[6];
    if (target == 0 || !PX_ask_box_of_solid(target, box))
      __builtin_trap(); // a body the reader took is a kernel body
    const double middle[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    for (int axis = 0; axis < 3; ++axis) {
      double ray[3] = {0, 0, 0}, origin[3] = {middle[0], middle[1], middle[2]};
      ray[axis] = -1;
      origin[axis] = box[axis + 3] + 1;
      KI_ray_hits_s hits;
      KI_rayfir({target}, {0}, 0, origin, ray, &hits);
      for (double v : hits.points)
        if (!std::isfinite(v))
          __builtin_trap();
      if (!hits.faces.empty())
        ask_surface(hits.faces.front(), origin, ray);
      std::vector<KI_pick_hit_s> near;
      KI_picken({target}, {0}, origin, ray, 1e-3, KI_PICK_EDGES_NEAR_RAY, KI_PICK_ALL_WITHIN, &near);
      for (const KI_pick_hit_s &h : near)
        if (!std::isfinite(h.distance) || KI_idcoen_sm(h.entity, KI_ADJ_FACES).empty())
          __builtin_trap();
      if (axis == 0 && !near.empty())
        ask_edge_point(pxlook(near.front().entity), origin);
    }
  }
}

} // namespace

// Selection intent's rules over what loaded: every rule collects from the
// topology and the features' curves without failing on a seed of the
// right kind, each member once, and the modelling tolerances are numbers.
void collect_intent() {
  if (!(MODL_ask_distance_tol() > 0) || !(MODL_ask_angular_tol() > 0))
    __builtin_trap();
  auto check = [](int kind, const QJ_SC_input_data_s &in, bool must_succeed) {
    std::vector<SC_tag_t> out;
    const int error = kind >= 20   ? SC_CURVE_find_collected_curves_from_kveids(kind, &in, true, &out)
                      : kind >= 13 ? SC_FACE_find_collected_faces_from_kveids(kind, &in, &out)
                                   : SC_EDGE_find_collected_edges_from_kveids(kind, &in, true, &out);
    if ((must_succeed && error != 0) || (error != 0 && !out.empty()))
      __builtin_trap();
    std::sort(out.begin(), out.end());
    if (std::adjacent_find(out.begin(), out.end()) != out.end())
      __builtin_trap(); // each member once
  };
  const solids::store_s &store = MODEL_ask_solid_bodies();
  for (const auto &[feature, curves] : store.feature_curves.lists) {
    FREC_is_curve_frec(feature);
    FSET_frec_is_a_group(feature);
    SUP_is_feature_suppressed(feature);
    QJ_SC_input_data_s in;
    SC_init_input_data(21, &in);
    in.entities = {1, &feature};
    check(21, in, true);
    SC_init_input_data(23, &in);
    in.feature_chain = {1, feature, curves.front(), false, MODL_ask_distance_tol(), MODL_ask_angular_tol()};
    check(22, in, false);
    check(23, in, false);
  }
  for (const auto &[tag, body] : store.bodies) {
    QJ_SC_input_data_s in;
    SC_init_input_data(17, &in);
    in.body.body = tag;
    check(17, in, true);
    check(4, in, true);
    check(6, in, true);
    const std::vector<MK_tag_t> faces = KI_idcoen(es7010_occ(tag), KI_ADJ_FACES);
    const std::vector<MK_tag_t> edges = KI_idcoen(es7010_occ(tag), KI_ADJ_EDGES);
    if (!faces.empty()) {
      SC_init_input_data(15, &in);
      in.region.seed = pxlook(faces.front());
      in.region.angle_tolerance = 30;
      check(14, in, true);
      check(15, in, true);
      SC_init_input_data(18, &in);
      in.adjacent.face = pxlook(faces.front());
      check(18, in, true);
    }
    if (!edges.empty()) {
      SC_init_input_data(2, &in);
      in.chain = {pxlook(edges.front()), pxlook(edges.back()), true, 30, false};
      check(1, in, true);
      check(2, in, true);
      SC_init_input_data(9, &in);
      in.vertex = {pxlook(edges.front()), false, 30, false};
      check(8, in, true);
      check(9, in, true);
      double box[6];
      if (PX_ask_box_of_solid(es7010_occ(tag), box)) {
        MK_TOPOL_range_result_s r{};
        if (MK_TOPOL_range_vector(box, es7010_occ(tag), 1e-3, MK_RANGE_TOKEN_NEAREST, MK_RANGE_TOKEN_EDGES_VERTICES,
                                  &r) != KI_OK)
          __builtin_trap();
      }
    }
  }
}

// The manufacturing library lists what loaded into a work file: each name
// fits an entry of the legacy list menu, and the file closes.
void list_manufacturing() {
  const int file = wf101("MDFIL   ", 18, 0);
  for (const int kind : {64, MFG_LIST_OPERATIONS, MFG_LIST_SETS, MFG_LIST_TOOLS})
    for (const int second : {0, 2, 3})
      for (const int third : {0, 1}) {
        wf243(file);
        const int status = um081b(file, kind, second, third);
        int value = 0, listed = 0;
        std::string name;
        while (wf214(file, &value, &name)) {
          ++listed;
          if (name.empty() || name.size() > static_cast<std::size_t>(MFG_NAME_MAX) ||
              name.find('*') != std::string::npos)
            __builtin_trap();
        }
        if ((status == MFG_STATUS_LISTED) != (listed > 0))
          __builtin_trap(); // a list is there exactly when the status says so
      }
  if (!wf131(file))
    __builtin_trap();
}

// Every table the file gives answers its rows, columns and cells: the
// running offsets grow, a row or column found at a place holds that place,
// and a merged cell's master covers the cells that point at it.
void ask_tables() {
  for (const gridwords::section_s &given : gridwords::current().sections) {
    const GRIDS_tag_t section = given.tag;
    const auto &rows = TABNOT_ask_rows(section);
    const auto &cols = TABNOT_ask_cols(section);
    double last = 0;
    for (GRIDS_tag_t row : rows) {
      double top = 0, bottom = 0;
      if (!TABNOT_ask_row_extent(row, &top, &bottom) || bottom < top || bottom < last)
        __builtin_trap();
      last = bottom;
      // A shown row is found at its own middle.
      if (bottom > top && TABNOT_find_row_at_depth(section, (top + bottom) / 2) != row)
        __builtin_trap();
    }
    for (GRIDS_tag_t col : cols) {
      double left = 0, right = 0;
      if (!TABNOT_ask_col_extent(col, &left, &right) || right < left)
        __builtin_trap();
      for (GRIDS_tag_t row : rows) {
        const GRIDS_tag_t cell = TABNOT_ask_cell_at_row_col(section, row, col);
        const GRIDS_tag_t master = TABNOT_ask_master_cell(cell);
        GRIDS_tag_t mr = 0, mc = 0;
        int span_rows = 0, span_cols = 0;
        if (cell == 0 || !TABNOT_ask_cell_row_col(master, &mr, &mc))
          __builtin_trap();
        TABNOT_ask_cell_span(master, &span_rows, &span_cols);
        const int r = TABNOT_ask_index(row), c = TABNOT_ask_index(col);
        const int r0 = TABNOT_ask_index(mr), c0 = TABNOT_ask_index(mc);
        if (r < r0 || r >= r0 + span_rows || c < c0 || c >= c0 + span_cols)
          __builtin_trap();
      }
    }
    TABNOT_find_col_at(section, -1);
    TABNOT_find_col_at(section, 1e9);
    TABNOT_find_row_at_depth(section, 1e9);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  MODEL__reset_for_tests();
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0) {
    if (error.empty())
      __builtin_trap(); // a refusal always says why
    return 0;
  }
  shoot_bodies();
  collect_intent();
  walk_s walk;
  for (walk.view = 0; walk.view <= 3; ++walk.view)
    DSS_IIF_cycle_view(walk.view, visit, &walk);
  // Pieces are asked of objects whatever views show them.
  for (MODEL_tag_t tag = 1; tag <= 128; ++tag) {
    ask_pieces(tag);
    ask_feature(tag);
    ask_drawing_curve(tag);
  }
  MODL_ask_features_of_work_part();
  list_manufacturing();
  ask_tables();
  // The work coordinate system and the display objects' applied attributes.
  double origin[3];
  WCS_ask_origin(origin);
  if (!std::isfinite(origin[0] + origin[1] + origin[2]))
    __builtin_trap(); // the reader keeps only finite origins
  const MODEL_tag_t wcs = WCS_ask_display_object();
  if (wcs != 0 && !DISP_OBJ_is_display_object(wcs))
    __builtin_trap();
  WCS_set_selectable(true);
  DISP_OBJ_is_selectable(wcs);
  WCS_set_selectable(false);
  for (MODEL_tag_t tag = 1; tag <= 128; ++tag)
    DISP_OBJ_ask_applied_object_attr(tag, DISP_OBJ_ATTR_APPLIED_DESELECTABLE);
  return 0;
}
