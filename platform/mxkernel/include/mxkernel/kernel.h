// The modelling kernel as the pick geometry reaches it: solid and sheet
// bodies of planar and cylindrical faces (faces, loops, edges, vertices,
// surfaces) built from the model's bodies, kernel transforms, ray fire, entity pick near a ray, closest
// points, and the part utilities that map kernel entities to the model's
// objects and back.
//
// Kernel lengths are model lengths times the model-to-kernel factor
// (MK_ask_scale_factors). Every query that takes targets takes, for each
// target body, a kernel transform (0: none) that places it; points handed
// back are placed points in kernel units.
//
// The kernel is rebuilt from the model whenever the model changes (a model
// file loaded, an object deleted): kernel tags of the old model answer as
// unknown entities.
#pragma once
#include <cstdint>
#include <vector>

using MK_tag_t = std::uint32_t;   // kernel entity: body, face, loop, edge, vertex, transform
using MK_model_tag_t = std::uint32_t; // the model's object tags

// ---- Error codes of the kernel's answers -----------------------------------------
inline constexpr int KI_OK = 0;
inline constexpr int KI_ERR_BAD_TAG = 820001;       // no such entity (or of the wrong class)
inline constexpr int KI_ERR_BAD_VALUE = 820002;     // a non-finite or degenerate argument
inline constexpr int KI_ERR_NOT_OWNER = 820003;     // the caller may not delete this entity
inline constexpr int KI_ERR_SAMPLING = 820022;      // a sample point could not be taken

// ---- Entity classes (KI_enbyty) ----------------------------------------------------
inline constexpr int KI_CLASS_NONE = 0;
inline constexpr int KI_CLASS_BODY = 5602;
inline constexpr int KI_CLASS_FACE = 5603;
inline constexpr int KI_CLASS_LOOP = 5604;
inline constexpr int KI_CLASS_EDGE = 5605;
inline constexpr int KI_CLASS_VERTEX = 5606;
inline constexpr int KI_CLASS_TRANSFORM = 5607;
int KI_enbyty(MK_tag_t entity);

// ---- Adjacency (KI_idcoen, KI_idcoen_sm) --------------------------------------------
inline constexpr int KI_ADJ_VERTICES = 5001; // of an edge: its two vertices, start first
inline constexpr int KI_ADJ_EDGES = 5002;    // of a loop: its edges in loop order; of a face or body: all; of a vertex: those meeting there
inline constexpr int KI_ADJ_LOOPS = 5003;    // of a face: outer loop first; of an edge: the loops it lies in
inline constexpr int KI_ADJ_FACES = 5004;    // of an edge: the one or two faces it bounds; of a body: all
// The entities of a kind next to an entity, empty for an unknown entity or
// a kind it has none of.
std::vector<MK_tag_t> KI_idcoen(MK_tag_t entity, int kind);
std::vector<MK_tag_t> KI_idcoen_sm(MK_tag_t entity, int kind);
// A vertex's point (kernel units, unplaced); false for an unknown vertex.
bool KI_idpofv(MK_tag_t vertex, double point[3]);
// An edge's two vertices (start, end), a loop's face, an edge's or face's body.
bool PX_edge_ask_vertices(MK_tag_t edge, MK_tag_t vertices[2]);
// An edge's curve: a straight line, start to end, or (round a cylindrical
// face) an arc.
inline constexpr int PX_CURVE_LINE = 3001;
int PX_curve_ask_type(MK_tag_t edge); // 0 for an unknown edge
// A straight edge's ends; false for an arc.
bool MK_EDGE_ask_line(MK_tag_t edge, double start[3], double end[3]);
bool PX_edge_is_closed(MK_tag_t edge);
MK_tag_t MK_FACE_ask_body(MK_tag_t face);
MK_tag_t MK_EDGE_ask_body(MK_tag_t edge);
MK_tag_t MK_LOOP_ask_face(MK_tag_t loop);
// A planar face's plane: a point on it and its unit normal (pointing out of
// the body for a solid); false for a curved face.
inline constexpr int KI_SURFACE_PLANE = 4001;
bool MK_FACE_ask_plane(MK_tag_t face, double point[3], double normal[3]);
// A body's kind and its box (kernel units, unplaced: x0, y0, z0, x1, y1, z1).
bool MK_BODY_is_sheet(MK_tag_t body);
bool PX_ask_box_of_solid(MK_tag_t body, double box[6]);

// ---- Surfaces and curved faces -----------------------------------------------------------
inline constexpr int KI_CLASS_SURFACE = 5608;
inline constexpr int KI_SURFACE_CYLINDER = 4002;
inline constexpr int PX_CURVE_ARC = 3002;
// A face's surface, an entity of its own; 0 for an unknown face.
MK_tag_t MK_FACE_ask_surf(MK_tag_t face);
// A surface's kind and data (kernel units, unplaced): a plane (4001) gives
// a point on it and its unit normal (6 values), a cylinder (4002) a point
// on its axis, its unit axis and its radius (7 values). KI_ERR_BAD_TAG for
// no surface.
inline constexpr int KI_SURFACE_DATA_MAX = 7;
int KI_outsur(MK_tag_t surface, int *kind, double data[KI_SURFACE_DATA_MAX]);
// An arc edge's centre, the unit axis it turns about from its start to its
// end (the shorter way) and its radius; false for a straight edge.
bool MK_EDGE_ask_arc(MK_tag_t edge, double centre[3], double axis[3], double *radius);
// Surface parameters (u, v): on a plane, lengths along two axes of the
// plane from its point; on a cylinder, the angle in radians about its axis
// and the height along it. Whether the face holds each of `n` pairs (its
// boundary counts as in); KI_ERR_BAD_TAG for no face, KI_ERR_BAD_VALUE for
// a non-finite pair (no answer then).
int MK_FACE_contains_vectors(MK_tag_t face, int n, const double (*uv)[2], bool *answers);

// ---- Transforms ---------------------------------------------------------------------
// A kernel transform is a 4x4 matrix, row by row, applied to column points
// (x' = m[0] x + m[1] y + m[2] z + m[3], ...). A transform the caller makes
// is the caller's to delete; one owned by an occurrence is never deleted by
// a caller (KI_delent refuses with KI_ERR_NOT_OWNER).
int pxform(const double rotation[9], const double translation[3], double scale, MK_tag_t *out);
int KI_cretfm(const double matrix[16], MK_tag_t *out);
int KI_outran(MK_tag_t transform, double matrix[16]);
int KI_delent(MK_tag_t entity);
// How many transforms exist now (those of occurrences included).
int MK_ask_transform_count();
// The placement of a body occurrence as a kernel transform (kernel units),
// owned by the occurrence; 0 when it has none (placed where its body is).
MK_tag_t PX_transform_of_occurrence(MK_model_tag_t occurrence);

// ---- Model objects and kernel entities ------------------------------------------------
// Model length to kernel length and back.
void MK_ask_scale_factors(double *kernel_to_model, double *model_to_kernel);
// The kernel body of a solid body, or of a body occurrence its prototype's; 0 for none.
MK_tag_t es7010_occ(MK_model_tag_t body);
// The kernel entity of a face or edge object (its prototype's for an occurrence); 0 for none.
MK_tag_t pxtag(MK_model_tag_t object);
// The model object of a kernel body, face or edge (the prototype); 0 for none.
MK_model_tag_t pxlook(MK_tag_t entity);
// The object standing for a kernel entity in a body: the entity's own object
// for a body that is no occurrence, else the occurrence of it held by the
// body's part occurrence; 0 for none. The checking form returns 0 for an
// entity of another body.
MK_model_tag_t OCC_solid_occ_of_mtag_no_checking(MK_model_tag_t body, MK_tag_t entity);
// Makes sure the part occurrence holds the occurrence of a prototype object
// and gives it; 0 when the part occurrence shows no such object. (Model
// files make every occurrence they hold as they load.)
MK_model_tag_t OCC_establish_occurrence(MK_model_tag_t part_occurrence, MK_model_tag_t object);
MK_model_tag_t occ_solid_occ_of_mtag(MK_model_tag_t body, MK_tag_t entity);
// The body object a face or edge object lies on (its occurrence's for an occurrence).
MK_model_tag_t ES_solid_ask_body(MK_model_tag_t face_or_edge);
bool ES_solid_is_a_sheet_body(MK_model_tag_t body);
// Maps a kernel point of a body occurrence into the assembly's space. The
// kernel's answers are placed already (each target by its transform), so
// the point stays as it is; the caller changes its units.
void OCC_transform_mantix_point(MK_model_tag_t occurrence, double point[3], double model_to_kernel);

// ---- Faces and edges of model objects (model units, unplaced) ------------------------
// The kernel entity of a face or edge object, as pxtag.
MK_tag_t PX_ask_mtag_of_kv_eid(MK_model_tag_t object);
// The face objects an edge object bounds (the prototype's faces for an
// occurrence), empty for no edge.
std::vector<MK_model_tag_t> PX_edge_ask_faces_sm(MK_model_tag_t edge);
// Where the unbounded line through `point` along `direction` meets the
// face's surface, itself unbounded: the points in order along the line. A
// line along a plane or along a cylinder's axis meets none. False for no
// face or a zero or non-finite argument.
bool PX_intersect_face_and_unbounded_line(MK_model_tag_t face, const double point[3],
                                          const double direction[3], std::vector<double> *points);
// The point of the face's surface nearest a point and its surface
// parameters there (kernel parameters, for MK_FACE_contains_vectors); false
// for no face or a non-finite point.
bool PX_get_near_pt_on_face_srf(MK_model_tag_t face, const double point[3], double nearest[3], double uv[2]);

// Where a line through `point` along `direction` (model units; the line is
// unbounded both ways) meets a face: one hit per point on the face,
// ordered along the direction, each a list of reals of the data manager
// (u, v, then the point x, y, z; read with KI_gtrlli, deleted by the
// caller with KI_delete_list), u and v the surface parameters of
// PX_get_near_pt_on_face_srf. KI_OK with no hits when the line misses it;
// KI_ERR_NO_SOLUTION when the line lies on the surface (in the plane, or
// along a cylinder on its side), whose points are no single hits;
// KI_ERR_BAD_TAG for no face; KI_ERR_BAD_VALUE for a zero or non-finite
// argument.
inline constexpr int KI_ERR_NO_SOLUTION = 993;
int PX_int_face_srf_and_line(MK_model_tag_t face, const double point[3], const double direction[3],
                             std::vector<int> *hits);
// The point of a face's surface at parameters (model units); false for no
// face or non-finite parameters.
bool PX_ask_face_srf_point(MK_model_tag_t face, const double uv[2], double point[3]);
// The range of parameters the face's boundary spans (u from, u to, v from,
// v to), a cylinder's angles taken on from its first vertex without a
// jump; false for no face.
bool PX_ask_face_parm_box(MK_model_tag_t face, double box[4]);

// ---- Ray fire --------------------------------------------------------------------------
// The faces a ray meets, nearest its origin first (points placed, kernel
// units; target indices from 1). Only points at or ahead of the origin
// count. A ray lying in a face's plane, or along a cylindrical face's axis,
// does not pierce that face; a ray through an edge or a vertex meets each
// face there once; a ray may meet a cylindrical face twice. `intersections`
// 0 keeps every face met, n > 0 the first n.
struct KI_ray_hits_s {
  std::vector<double> points; // 3 per hit
  std::vector<MK_tag_t> faces;
  std::vector<int> indices;   // 1-based target index
  int count() const { return static_cast<int>(faces.size()); }
};
int KI_rayfir(const std::vector<MK_tag_t> &targets, const std::vector<MK_tag_t> &transforms,
              int intersections, const double origin[3], const double ray[3], KI_ray_hits_s *out);

// ---- Entity pick ---------------------------------------------------------------------
// Edges within `radius` of the ray's line (kernel units): the edge, its
// target (from 1), its distance from the ray, and its point nearest the
// ray (placed). Ordered by distance from the ray, then along the ray. The
// two option tokens say which entities are picked and how; these bodies
// answer edges for the tokens the pick geometry passes.
inline constexpr int KI_PICK_EDGES_NEAR_RAY = 13691;
inline constexpr int KI_PICK_ALL_WITHIN = 5002;
struct KI_pick_hit_s {
  MK_tag_t entity;
  int index;
  double distance; // from the ray
  double point[3];
};
int KI_picken(const std::vector<MK_tag_t> &targets, const std::vector<MK_tag_t> &transforms,
              const double origin[3], const double ray[3], double radius, int token1, int token2,
              std::vector<KI_pick_hit_s> *out);
// The point of an entity (face or edge, placed by `transform`, 0 none)
// nearest a point; an error for an unknown entity or a non-finite point.
int KI_clpten(MK_tag_t entity, MK_tag_t transform, const double point[3], double nearest[3],
              double *distance);
// The kernel's error handling of hit lists (code, value); kept for the
// callers, which set it before a closest-point query.
void KI_error_vset_hit_list(int code, int value);

// Test support.
void MK__reset_for_tests();
