// Picking on solid bodies through the modelling kernel: the bodies a
// nearest search met near the pick are shot with the pick ray, view by
// view, and their faces, edges, bodies, features and true objects become
// candidates as the context's type filter asks.
#pragma once
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

// One body met by the pick-map walk near the pick point.
struct SEL__solid_candidate_s {
  double point[3];  // pick point in the view's coordinates
  double radius;    // the pick's radius when it was met
  double aperture;  // the same on the screen
  double box[4];    // x min, y min, x max, y max
  tag_t body;
  tag_t true_object; // what the pick map held for the body (e.g. its component)
  int view;
};

// The solid candidates of one search, in the order met; each body with its
// true object is recorded once per view (found through an index).
struct SEL__solid_list_s {
  std::vector<SEL__solid_candidate_s> candidates;
  std::unordered_set<std::uint64_t> seen; // body, true object and view, packed
};

// A hit of the kernel pick, or of the wire path for a body drawn as a box.
inline constexpr int SEL_SHAPE_EDGE = 0;
inline constexpr int SEL_SHAPE_FACE = 1;
inline constexpr int SEL_SHAPE_BODY = 2;
inline constexpr int SEL_SHAPE_COMPONENT = 3;
inline constexpr int SEL_SHAPE_OTHER = 4; // features, section lines and the like
inline constexpr double SEL_SHAPE_PIERCED = -1.0; // value of a face the ray pierces
struct SEL__shape_node_s {
  SEL_selected_object_s object;
  int kind;
  double value; // the hit's distance
  double depth; // view z of the hit point: larger is nearer the eye
};
using SEL__shape_chain_t = std::vector<SEL__shape_node_s>;

// Records a body met in the pick's current view; false when the same body
// with the same true object is already recorded for that view.
bool SEL__add_solid_to_list(SEL__solid_list_s *list, const SEL__pick_s *pick, tag_t body,
                            tag_t true_object);
// The kernel pick of every solid candidate, one kernel call per view; hits
// are appended to `chain`. True when any was; `error` gets the kernel's code
// of a failed transform creation (0 when none).
bool SEL__select_solids(KVUI_selection_s *context, const SEL__solid_list_s *list,
                        SEL__shape_chain_t *chain, int *error);

// ---- The kernel pick of one view ---------------------------------------------------
// Face hit: from the ray fire (distance -1) or next to a picked edge (the
// squared model distance of that edge from the ray).
struct SEL__face_hit_s {
  std::uint32_t face; // kernel face
  double point[3];    // model units
  int target;         // 0-based
  double distance;
};
// Edge hit of the entity pick.
struct SEL__edge_hit_s {
  tag_t object;      // the model's edge, as the target body holds it
  double point[3];   // model units (placed)
  double distance;   // from the ray, kernel units
  double along;      // from the ray's origin, kernel units
  int target;        // 0-based
};

// Sectioning and clipping of the view a pick is made in.
inline constexpr std::uint32_t SEL_SOLID_CLIPPED = 1u << 0;
inline constexpr std::uint32_t SEL_SOLID_SECTION_1 = 1u << 1; // plane i: SEL_SOLID_SECTION_1 << i
inline constexpr std::uint32_t SEL_SOLID_SECTIONS = 0x7u << 1;
inline constexpr std::uint32_t SEL_SOLID_TRANSIENT = 1u << 4;

// The solid-pick record of one view: its targets and the transforms made
// for them (which it deletes), the candidates found so far.
struct SEL__data_t {
  std::vector<SEL_selected_object_s> objects;
  std::unordered_set<tag_t> object_tags; // what `objects` holds
  double point[3] = {0, 0, 0};
  std::uint32_t flags = 0;
  double section[3][2][3] = {}; // point and normal to the kept side
  double upper[3] = {0, 0, 0};  // view bounds, view coordinates
  double lower[3] = {0, 0, 0};
  double box[4] = {0, 0, 0, 0};
  double kernel_to_model = 1;
  double model_to_kernel = 1;
  std::vector<tag_t> bodies;
  std::vector<tag_t> true_eids;
  int view = 0;
  std::vector<std::uint32_t> targets;
  std::vector<std::uint32_t> transforms;
  std::vector<std::uint32_t> trans_list; // made for this pick: deleted with the record
  SEL__data_t() = default;
  SEL__data_t(const SEL__data_t &) = delete;
  SEL__data_t &operator=(const SEL__data_t &) = delete;
  ~SEL__data_t();
};

// The pick ray of a view through a point of its coordinates: origin and
// unit direction (pointing away from the eye), kernel units.
void SEL__setup_selection_ray(int view, const double point[3], double ray[3], double origin[3]);
// Kernel ray fire, fired again along the reversed ray when nothing is hit
// forward. Returns the hit count.
struct KI_ray_hits_s;
int SEL__rayfir(const std::vector<std::uint32_t> &targets,
                const std::vector<std::uint32_t> &transforms, int intersections,
                const double origin[3], const double ray[3], KI_ray_hits_s *hits);
// The object standing for a kernel face or edge in a picked body (its
// occurrence when the body is one); false and null when there is none.
bool SEL__kernel_entity_object(tag_t body, std::uint32_t entity, tag_t *object);
// The faces (model objects, as the edge's body holds them) of an edge object.
std::vector<tag_t> SEL__edge_faces(tag_t edge);
// Picks the solids of the record's view into its objects; returns their number.
int SEL__filter_solids(KVUI_selection_s *context, SEL__data_t *data);
// Whether a kernel hit point lies within the view's bounds, sections and clipping.
bool SEL__ask_obj_within_bounds(const SEL__data_t *data, tag_t body, const double point[3]);
// Edge picks: the cached hits of the last identical pick, else the kernel's.
int SEL__picken_in_bounds(const SEL__data_t *data, const double origin[3], const double ray[3],
                          double radius, bool sort, std::vector<SEL__edge_hit_s> *hits);
// Runs of hits equally far from the ray, nearest the eye first.
void SEL__sort_edges_inz(std::vector<SEL__edge_hit_s> *hits);
// Ray fire with the bounds test: the faces the ray pierces (distance -1).
int SEL__rayfir_in_bounds(std::vector<SEL__face_hit_s> *hits, const SEL__data_t *data, int intersections,
                          const double origin[3], const double ray[3]);
// The faces of a pick: those pierced and, when `try_edges` and none is
// pierced or `find_all_faces`, those next to the edges picked near the ray.
int SEL__find_faces(std::vector<SEL__face_hit_s> *hits, const SEL__data_t *data, const double origin[3],
                    const double ray[3], double radius, bool try_edges, bool find_all_faces);
// The features owning the faces hit (of bodies that stand for themselves)
// become candidates, the features of type 62 after the others.
void SEL__select_features(KVUI_selection_s *context, SEL__data_t *data,
                          const std::vector<SEL__face_hit_s> &hits);
// The first manufacturing feature containing each face hit (of bodies
// that stand for themselves) becomes a candidate.
void SEL__select_cam_features(KVUI_selection_s *context, SEL__data_t *data,
                              const std::vector<SEL__face_hit_s> &hits);
// Appends a candidate record to the record's objects (once per object),
// marked as found by the kernel pick; false when refused or already there.
bool SEL__add_solid_candidate(tag_t object, SEL__data_t *data, KVUI_selection_s *context,
                              const double point[3], double distance, const int triple[3]);
