// Pick geometry: distances from the pick point to objects, the nearest
// object, and rectangle and polygon selection.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

#include <cstdint>

// ==== Pick records and distance kernels: what other libraries call ========
// Object classes of other libraries measure themselves with these kernels,
// through the services table handed to their pick-distance method.

struct MTX3_s; // 9 doubles, row by row; as a frame its rows are X, Y, Z
struct MTX4_s; // 16 doubles, row by row; applied projectively

// The distance rules every pick test keeps: squared distances in pick
// space, searches starting high and keeping strictly smaller values.
inline constexpr double SEL_DIST_START = 1e20;
inline constexpr double SEL_DIST_START_EVENTS = 1e19; // tool paths, annotation groups
inline constexpr double SEL_DIST_EXACT = 1e-10;       // at most this counts as an exact hit
inline constexpr double SEL_W_MIN = 1e-19;            // smallest projective weight used
inline constexpr double SEL_POINT_TOLERANCE = 0.015;  // view length within which a point is hit
inline constexpr double SEL_LINE_TOLERANCE = 0.04;    // view length of a short segment
inline constexpr double SEL_SHORT_CHORD = 0.0001;     // divided by s^2: a chord too short to count
inline constexpr double SEL_RAY_START_DEPTHS = 20;    // kernel picks start this many depths in front
inline constexpr double SEL_UNSET_POINT = -939939939.0;

// Depth-check record of a pick, one per view searched.
inline constexpr int SEL_ZCHECK_CLIP = 0x1;        // front/back clipping in force
inline constexpr int SEL_ZCHECK_SECTION_1 = 0x2;   // section bound i in force: 0x2 << i
inline constexpr int SEL_ZCHECK_SECTIONS = 0x2 | 0x4 | 0x8;
inline constexpr int SEL_ZCHECK_TRANSIENT = 0x10;  // objects with transient sectioning present
struct SEL_z_check_s {
  int flags;
  SEL_selected_object_s *candidate; // the object being measured, null between candidates
  // Each bound: a point on its plane and the normal pointing to the kept side.
  double section_bounds[3][2][3];
  double view_direction[3];         // third row of the view's orientation
  int front_status;                 // 1: front clipping on
  int back_status;                  // 1: back clipping on
  double front_limit;
  double back_limit;
};

// The pick record of one pick-map traversal of one view.
struct SEL__pick_s;
// Whether the segment a-b (view coordinates) lies within what the caller
// takes (non-zero).
using SEL__bounds_test_fn_t = int (*)(SEL__pick_s *pick, const double a[2], const double b[2],
                                      void *bounds_data);
// Files an object the traversal accepted; true when it was added.
using SEL__pick_list_fn_t = bool (*)(SEL__pick_s *pick, tag_t object, tag_t found);
// Bounds code of a box against the search: 0 outside, 1 partly, 2 wholly inside.
using SEL__pick_cell_fn_t = int (*)(SEL__pick_s *pick, const double box[4], const double other[4]);
struct SEL__pick_s {
  double front_clip_limit;
  double back_clip_limit;
  double kernel_to_model;
  double model_to_kernel;
  double point[3];            // pick point in the view's coordinates (z 0)
  double offset_point[2];     // the pick point in pick space: point + entsel's x, y translation
  double area_box[4];         // x min, y min, x max, y max (view coordinates)
  double search_box[4];       // the pick box of the current cell search
  double view_box[4];
  double aperture;            // pick radius
  double aperture_sq;         // start squared distance: (aperture / unit_on_screen)^2
  double unit_on_screen;      // screen length of one view unit
  double object_box[4];       // 2-D bounds of the object under test (view coordinates)
  void *bounds_data;
  SEL__bounds_test_fn_t bounds_test;
  void *list_data;
  SEL__pick_list_fn_t list_fn;
  SEL__pick_cell_fn_t cell_fn;
  KVUI_selection_s *context;
  tag_t best;
  tag_t skip;
  int vseq;                   // view sequence being searched
  int drawing_view;
  tag_t view;                 // the pick view
  int method;                 // 3 point pick, 5 to 14 areas
  int mode;                   // 0 point, 1 rectangle methods 5-9, 2 polygon methods 10-14
  int code;                   // bounds verdict of the object under test
  int front_clip;
  int back_clip;
  SEL_z_check_s z_check;
};

// A view and its active view sequence.
struct SEL_view_data_s {
  tag_t view;
  tag_t vseq;
};

// Applies a matrix to n positions in place, the weight clamped.
KVUI_EXPORT void SEL_transform_pos(const MTX4_s *matrix, int n, double (*positions)[3]);
// Frame-to-model and frame-to-view matrices of an object transformed in a view.
KVUI_EXPORT void SEL_compose_xform_mtx(const MTX3_s *frame, const MTX4_s *object_transform,
                                       const MTX4_s *view_matrix, MTX4_s *frame_to_model,
                                       MTX4_s *frame_to_view);
// The object's transform in the view, false (nothing written) when it has none.
KVUI_EXPORT bool SEL_ask_obj_transform(tag_t object, const SEL_view_data_s *view, MTX4_s *out);

// Distance kernels. The result is the depth check of the point hit; the
// squared distance (pick space) and the nearest point are written as each
// kernel describes.
KVUI_EXPORT bool SEL_dist_sq_to_point(const double model[3], const double pick[2],
                                      SEL_z_check_s *zc, double *distance, double nearest[2]);
KVUI_EXPORT bool SEL_dist_sq_to_line_in_view(const double a[3], const double b[3],
                                             const double pick[2], SEL_z_check_s *zc,
                                             double *distance, double nearest[2]);
KVUI_EXPORT bool SEL_dist_sq_to_line(const double a[3], const double b[3], const double pick[2],
                                     SEL_z_check_s *zc, double *distance, double nearest[2]);
// `distance` is in/out: an edge replaces it only when strictly nearer.
KVUI_EXPORT bool SEL_dist_sq_to_3d_box(const double corners[4][3], const double pick[2],
                                       SEL_z_check_s *zc, double *distance, double nearest[2]);
// Whether the pick lies inside a closed outline of five points (the fifth
// equal to the first).
KVUI_EXPORT bool SEL_is_inside_rectangle(const double pick[2], const double outline[5][3]);
KVUI_EXPORT bool SEL_is_selected_at_center(const SEL_selected_object_s *object);

// Arc data: start and end angle (radians), centre in the arc's frame, radius.
struct SEL_arc_data_s {
  double start_angle;
  double end_angle;
  double center[3];
  double radius;
};
// Curve kernels. Without a screen matrix the curve's frame is in entsel.
KVUI_EXPORT bool SEL_dist_sq_to_arc(tag_t object, const MTX4_s *depth_matrix,
                                    const MTX4_s *screen_matrix, const double pick[2],
                                    const SEL_arc_data_s *arc, SEL_z_check_s *zc,
                                    bool at_center_allowed, double *distance, double nearest[2],
                                    bool *at_center);
KVUI_EXPORT bool SEL_dist_sq_to_spline(tag_t object, const double pick[2], SEL_z_check_s *zc,
                                       double *distance, double nearest[2]);

// ---- The distance request and the services table ----
struct SEL_dist_services_s;
struct SEL_dist_request_s {
  tag_t object;
  SEL__pick_s *pick;
  SEL_selected_object_s *candidate;
  std::uint32_t unused;
  double pick_point[2];
  SEL_z_check_s *z_check;
  std::uint8_t sub_object_option;
  void *reserved[4]; // the object libraries' own
  const SEL_dist_services_s *services;
  std::uint8_t bounds_test;
  double distance;
  double nearest[2];
  std::uint8_t container;
};

// The seventeen services, in a fixed order other libraries rely on.
struct SEL_dist_services_s {
  bool (*dist_sq_to_object)(SEL_dist_request_s *request);
  bool (*dist_sq_to_point)(const double model[3], const double pick[2], SEL_z_check_s *zc,
                           double *distance, double nearest[2]);
  bool (*dist_sq_to_line)(const double a[3], const double b[3], const double pick[2],
                          SEL_z_check_s *zc, double *distance, double nearest[2]);
  bool (*request_dist_sq_to_point)(const double model[3], SEL_dist_request_s *request,
                                   double *distance, double nearest[2]);
  bool (*request_dist_sq_to_line)(const double a[3], const double b[3],
                                  SEL_dist_request_s *request, double *distance,
                                  double nearest[2]);
  bool (*request_dist_sq_to_3d_box)(const double corners[4][3], SEL_dist_request_s *request,
                                    double *distance, double nearest[2]);
  void (*initialize_selected_object)(SEL_selected_object_s *object, tag_t tag, int type,
                                     int subtype);
  tag_t (*ask_view_sequence)(SEL_dist_request_s *request);
  tag_t (*ask_view)(SEL_dist_request_s *request);
  void (*ask_pick_ray)(SEL_dist_request_s *request, double point[3], double direction[3]);
  void (*map_to_pick_space)(SEL_dist_request_s *request, const double model[3], double out[2]);
  double (*ask_pick_tolerance)();
  void (*set_candidate_data)(SEL_dist_request_s *request, void *value);
  bool (*test_type)(SEL_dist_request_s *request, const int triple[3], const bool solid_tests[3]);
  bool (*test_sub_object)(SEL_dist_request_s *request, int flags, tag_t object, tag_t *out);
  bool (*test_nonrm_type)(SEL_dist_request_s *request, int type);
  std::uint32_t (*ask_user_bits)(SEL_dist_request_s *request, unsigned first, unsigned count);
};
// The table handed to every object class's pick-distance method.
KVUI_EXPORT const SEL_dist_services_s *SEL_ask_dist_services();

// ==== end of pick records and distance kernels ==============================

inline constexpr double SEL_PICK_RADIUS = 5.0;

// ---- Chaining ----
// Chain types asked for, chain kinds answered and chain methods.
inline constexpr int SEL_CHAIN_TYPE_ANY = 0;
inline constexpr int SEL_CHAIN_TYPE_CURVES = 1; // solid edges count as curves
inline constexpr int SEL_CHAIN_TYPE_EDGES = 2;
inline constexpr int SEL_CHAIN_KIND_NONE = -1;
inline constexpr int SEL_CHAIN_KIND_CURVE = 1;
inline constexpr int SEL_CHAIN_KIND_EDGE = 2;
inline constexpr int SEL_CHAIN_SIMPLE = 1;    // the straightest continuation
inline constexpr int SEL_CHAIN_WCS = 2;       // the first on the work plane
inline constexpr int SEL_CHAIN_WCS_LEFT = 3;  // the one turning most to the left
inline constexpr int SEL_CHAIN_WCS_RIGHT = 4; // the one turning most to the right
// What a chain of curves answers: something chained, nothing chained.
inline constexpr int SEL_CHAIN_CHAINED = 1;
inline constexpr int SEL_CHAIN_NONE_CHAINED = 17;
// Edge chains only: no face or loop to follow.
inline constexpr int SEL_CHAIN_NO_FACE = 13;

// The chain kind of a selected object for a chain type (SEL_CHAIN_KIND_*);
// a solid of subtype 0 counts as an edge only when allowed.
KVUI_EXPORT int SEL_ask_chain_kind(const SEL_selected_object_s *object, int chain_type,
                                   bool allow_subtype_0);
// Whether the context's type filter lets curves or solid edges be chained.
KVUI_EXPORT bool SEL_filter_allows_chaining(const KVUI_selection_s *context);
// The same for older callers, every argument by reference: the next
// member's tag (0 for none).
KVUI_EXPORT tag_t sel_ftn_next_in_chain(const int *view, const int *selection_mask, const int *method,
                                        const double *tolerance, const tag_t *previous,
                                        const double end[6], int *end_coincident, tag_t *next,
                                        double far_end[6], double parameters[2]);

// ---- Feature selection ----
// Prepares a context for an operation that works on features: sets its
// feature-selection flag and keeps the operation's three procedures.
KVUI_EXPORT void SEL_setup_feature_selection(KVUI_selection_s *context, SEL_feature_list_proc_t list,
                                             SEL_feature_accept_proc_t accept,
                                             SEL_feature_dependents_proc_t dependents);
// Takes over the persistent selection as features: each object is promoted
// to its feature where "KV_searchObjectHierarchy" allows it (0: curves and
// sketches that are features; 1: any object standing for a feature; any
// other value or a value that is no whole number: none), the context's
// acceptance procedure decides, the user is asked when some objects do not
// qualify or more than `required` (when above 0) qualify, and the accepted
// features go to the context's selected list. True after taking (also with
// none) and when nothing qualified but something was refused; *taken the
// number taken. With `clear` the persistent lists are emptied at the end.
KVUI_EXPORT bool SEL_inherit_feature_persistent_list(KVUI_selection_s *context, int required, bool clear,
                                                     int *taken);
// The same with the acceptance procedure given, clearing: the number taken.
KVUI_EXPORT int SEL_inherit_features(KVUI_selection_s *context, int required,
                                     SEL_feature_accept_proc_t accept);
// When the persistent selection is active: the inheritance on a context of
// its own; the taken features in *features (persistent memory the caller
// frees with SM_free, null when none) and their number.
KVUI_EXPORT int SEL_inherit_frecs(SEL_feature_accept_proc_t accept, int required, tag_t **features);
// The "Select Features" dialog for a context prepared with
// SEL_setup_feature_selection: picked features and, while "Add Dependent
// Features" is on, the features that depend on them are listed and kept
// on the context's selected list. The text is not used. The dialog's
// response.
KVUI_EXPORT int SEL_select_features_dialog(const char *text, KVUI_selection_s *context);
// The "Add Dependent Features" setting the next dialog opens with.
KVUI_EXPORT bool SEL_ask_add_dependent_features();

// ---- Arc centres ----
// The same for view macros, which need the picture clean.
KVUI_EXPORT void SEL_macro_remove_edge_cntrs();

// ---- Visibility of a curve point in a faceted view ----
// Whether the point of a solid edge nearest the context's first point (as
// the view shows it) is visible in a view that draws solids by facets: not
// hidden by one of the edge's own faces lying between it and the eye. A
// planar face seen edge-on hides nothing. True for an edge the evaluator
// does not know.
KVUI_EXPORT bool SEL_is_point_on_facet_visible(tag_t edge, int view, KVUI_selection_s *context);

// ---- Pick tests of drawn object kinds ----
// Each measures the squared pick-space distance from the pick position to
// the object and its nearest point; the result is the depth check of what
// was found nearest (or whether anything was), as the object dispatcher
// expects of its cases.
struct SEL__pick_s;
// An annotation drawn from lines, arcs and text blocks (or a user symbol);
// measured at its origin when none of its pieces passes its depth check.
KVUI_EXPORT bool SEL_dist_sq_to_annotation(const MTX4_s *transform, tag_t annotation,
                                           const double pick[2], SEL_z_check_s *zc, tag_t view,
                                           double *dist, double nearest[2]);
// The leaders of an annotation (false, nothing written, when it has none).
KVUI_EXPORT bool SEL_dist_sq_to_annotation_leaders(tag_t annotation, SEL_z_check_s *zc,
                                                   const double pick[2], double nearest[2],
                                                   double *dist);
KVUI_EXPORT bool SEL_dist_sq_to_leader(const MTX4_s *transform, tag_t leader, tag_t occurrence,
                                       SEL_z_check_s *zc, const double pick[2],
                                       double nearest[2], double *dist);
// A feature control frame: its box, then its texts, then its leaders.
KVUI_EXPORT bool SEL_dist_sq_to_fcf(const MTX4_s *transform, tag_t fcf, SEL_z_check_s *zc,
                                    const double pick[2], double nearest[2], double *dist);
// A tolerance feature (type 248).
KVUI_EXPORT bool TOL_FEAT_distance_sq(tag_t feature, SEL_z_check_s *zc, const double pick[2],
                                      tag_t view, double nearest[2], double *dist);

// ---- Views and user-defined objects measured by the dispatcher ----

// What a user-defined object's selection method is handed: the request and
// the services to measure with, and where it leaves its answer.
struct SEL_udo_pick_block_s {
  SEL_dist_request_s *request;
  bool (*dist_sq_to_arc_in_frame)(tag_t object, MTX3_s *frame, const double pick[2],
                                  const SEL_arc_data_s *arc, SEL_z_check_s *zc, bool at_center_allowed,
                                  double *distance, double nearest[2], bool *at_center);
  bool (*dist_sq_to_line)(const double a[3], const double b[3], const double pick[2], SEL_z_check_s *zc,
                          double *distance, double nearest[2]);
  bool (*dist_sq_to_point)(const double model[3], const double pick[2], SEL_z_check_s *zc,
                           double *distance, double nearest[2]);
  bool (*dist_sq_to_flat_box)(const double pick[2], const double corners[4][2], double z,
                              SEL_z_check_s *zc, double *best, double nearest[2], int *inside);
  SEL__pick_s *pick;
  double distance;
  double nearest[2];
  std::uint8_t hit; // 0 until the method says otherwise
};
inline constexpr int SEL_UDO_PICK_VERSION = 2;
struct SEL_udo_pick_record_s {
  int version;
  SEL_udo_pick_block_s *block;
};
