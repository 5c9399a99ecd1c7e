// The shapes of the model's solid and sheet bodies as a model file gives
// them: planar faces bounded by loops of straight edges, cylindrical faces,
// and the placements of body occurrences. The modelling kernel builds its
// bodies from these.
//
//   body <body> solid|sheet
//   loop <face> <body> x,y,z:<edge> x,y,z:<edge> ...   (the first loop of a
//        face is its outer loop; each vertex names the edge to the next one)
//   placement <occurrence> r00,r01,r02,tx,r10,r11,r12,ty,r20,r21,r22,tz
//   frec <feature> type=<feature type> [hidden]   (a hidden member of its
//        feature set, the object's "fset=", stands as that set)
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
  int line = 0;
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
  std::map<std::uint32_t, std::vector<std::uint32_t>> face_frecs;
  std::map<std::uint32_t, int> face_frecs_line;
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

// ---- Manufacturing features --------------------------------------------------------
// The manufacturing features of the model, in file order (kind 0: all of
// them; no other kind is kept here).
std::vector<std::uint32_t> MFM_get_ncfeats(int kind);
// The feature's class answer: whether it contains the face (of its
// prototype for an occurrence).
bool MFM_ncfeat_contains_face(std::uint32_t feature, std::uint32_t face);
