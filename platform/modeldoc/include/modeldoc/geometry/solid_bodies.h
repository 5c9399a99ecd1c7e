// The shapes of the model's solid and sheet bodies as a model file gives
// them: planar faces bounded by loops of straight edges, cylindrical faces,
// and the placements of body occurrences. The modelling kernel builds its
// bodies from these.
//
//   body <body> solid|sheet
//   loop <face> <body> x,y,z:<edge> x,y,z:<edge> ...   (the first loop of a
//        face is its outer loop; each vertex names the edge to the next one)
//   placement <occurrence> r00,r01,r02,tx,r10,r11,r12,ty,r20,r21,r22,tz
//   frec <feature> type=<feature type> [hidden] [curve] [group] [suppressed]
//        (a hidden member of its feature set, the object's "fset=", stands
//        as that set; a curve feature; a group of features; suppressed)
//   featcurves <feature> <curve> ...   (the curves and points a feature made,
//        each of type 2, 3, 5, 6 or 9 and, where its geometry is given,
//        of some length)
//   partial <part> ...   (parts that are not fully loaded)
//   tolerances <distance> <angle>   (the modelling distance tolerance and
//        angular tolerance in degrees, both finite and above 0)
//   facefrecs <face> <feature> ...   (the feature records owning a face)
//   ncfeat <feature> <face> ...   (a manufacturing feature, an object of
//        type 111, and the faces it contains)
//   surface <face> cylinder <x,y,z> <dx,dy,dz> <radius>   (given before the
//        face's loops: the face lies on the cylinder about that axis; each
//        edge of its loops runs along the axis (a straight edge) or round
//        it at one height (an arc, the shorter way, less than half a turn))
//
// A body is an object of type 70 subtype 0, a face of subtype 2, an edge of
// subtype 3. The reader refuses degenerate and non-planar loops, non-finite
// numbers, an edge met twice with other ends or in two bodies, a solid whose
// shell is open (an edge not bounded by exactly two faces), a placement that
// is not a rotation.
#pragma once
#include <cstdint>
#include <array>
#include <map>
#include <vector>

namespace solids {

struct vertex_s {
  double point[3];
  std::uint32_t edge; // the edge from this vertex to the next
  // ---- curved faces: an edge round a cylinder's axis is an arc about
  // `centre` (on the axis) turning about the unit `axis`
  bool arc = false;
  double centre[3] = {0, 0, 0};
  double axis[3] = {0, 0, 0};
};
struct loop_s {
  std::uint32_t face = 0;
  std::vector<vertex_s> vertices;
  int line = 0;
};
struct body_s {
  bool sheet = false;
  int line = 0;
};
struct frec_s {
  int type = 0;
  bool hidden = false;
  bool meta = false;
  bool suppressed = false;
  bool udf_component = false;        // a selectable component of a user-defined feature
  bool curve = false;                // a curve feature
  bool group = false;                // a group of features
  std::uint32_t control = 0;         // a control feature set's control feature
  std::uint32_t class_stands_for = 0; // what the record's class offers in its place
  int line = 0;
};
// Feature records listed per face or per body, with the line that gave them.
struct frec_lists_s {
  std::map<std::uint32_t, std::vector<std::uint32_t>> lists;
  std::map<std::uint32_t, int> lines;
};
// ---- curved faces
inline constexpr int SURFACE_CYLINDER = 1;
struct surface_s {
  int kind = SURFACE_CYLINDER;
  double point[3] = {0, 0, 0}; // on the axis
  double axis[3] = {0, 0, 1};  // unit
  double radius = 0;
  int line = 0;
};
struct store_s {
  std::map<std::uint32_t, surface_s> surfaces; // curved faces; the others are planar
  std::map<std::uint32_t, frec_s> frecs;
  frec_lists_s face_frecs;   // the records owning a face
  frec_lists_s face_threads; // thread features on a face
  frec_lists_s face_regions; // surface-region features on a face
  frec_lists_s body_refs;    // the features of a body's body reference
  std::map<std::uint32_t, body_s> bodies;
  std::vector<loop_s> loops;                    // in file order
  std::map<std::uint32_t, std::uint32_t> face_body;
  struct ncfeat_s {
    std::uint32_t feature = 0;
    std::vector<std::uint32_t> faces;
    int line = 0;
  };
  std::vector<ncfeat_s> ncfeats; // in file order
  std::map<std::uint32_t, std::array<double, 12>> placements;
  frec_lists_s feature_curves;          // the curves and points a feature made
  std::map<std::uint32_t, int> partial; // parts not fully loaded, with their lines
  struct tolerances_s {
    bool given = false;
    double distance = 0;
    double angle = 0; // degrees
  } tolerances;
};

} // namespace solids

// The bodies of the model in place, and a number that changes whenever the
// model does (a file loaded, an object deleted, the model cleared).
const solids::store_s &MODEL_ask_solid_bodies();
unsigned MODEL_ask_change_count();

// ---- Feature records of faces ------------------------------------------------------
// The feature records owning a face (of its prototype for an occurrence),
// in file order; empty when none.
std::vector<std::uint32_t> CM_ask_frecs_of_face(std::uint32_t face);
// A feature record's type, -1 for no feature record.
int FREC_ask_feature_type(std::uint32_t feature);
// A feature record's object (the record is its own object here).
std::uint32_t CM_ask_eid_of_object(std::uint32_t feature);
// Whether a feature is a hidden member of its feature set, and that set (0 for none).
bool FSET_frec_is_a_hidden_member(std::uint32_t feature);
std::uint32_t FSET_frec_ask_group_of_member(std::uint32_t feature);
// Thread and surface-region features on a face (its prototype's), in file order.
std::vector<std::uint32_t> THD_ask_threads_on_face(std::uint32_t face);
std::vector<std::uint32_t> SURF_REG_ask_frecs_on_face(std::uint32_t face);
// The two questions of a record's class: whether it offers another record
// in its place, and which.
bool FREC_class_offers_other(std::uint32_t feature);
std::uint32_t FREC_class_ask_offered(std::uint32_t feature);
// A control feature set and its control feature (0 for none).
bool CFS_is_a_control_fset(std::uint32_t feature);
std::uint32_t FREC_ask_control_frec(std::uint32_t feature);
bool SUP_ask_suppress_frec(std::uint32_t feature);
bool FREC_is_a_meta_frec(std::uint32_t feature);
bool UDF_ask_is_sel_udf_component(std::uint32_t feature);
// The body reference of a target solid body (its prototype for an
// occurrence; 0 when the model gives it none) and the features it holds,
// in file order.
std::uint32_t BREF_ask_bref_of_target(std::uint32_t body);
std::vector<std::uint32_t> BREF_ask_all_frecs_of_bref(std::uint32_t bref);

// ---- Manufacturing features --------------------------------------------------------
// The manufacturing features of the model, in file order (kind 0: all of
// them; no other kind is kept here).
std::vector<std::uint32_t> MFM_get_ncfeats(int kind);
// The feature's class answer: whether it contains the face (of its
// prototype for an occurrence).
bool MFM_ncfeat_contains_face(std::uint32_t feature, std::uint32_t face);
