// The shapes of the model's solid and sheet bodies as a model file gives
// them: planar faces bounded by loops of straight edges, and the placements
// of body occurrences. The modelling kernel builds its bodies from these.
//
//   body <body> solid|sheet
//   loop <face> <body> x,y,z:<edge> x,y,z:<edge> ...   (the first loop of a
//        face is its outer loop; each vertex names the edge to the next one)
//   placement <occurrence> r00,r01,r02,tx,r10,r11,r12,ty,r20,r21,r22,tz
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
struct store_s {
  std::map<std::uint32_t, body_s> bodies;
  std::vector<loop_s> loops;                    // in file order
  std::map<std::uint32_t, std::uint32_t> face_body;
  std::map<std::uint32_t, std::array<double, 12>> placements;
};

} // namespace solids

// The bodies of the model in place, and a number that changes whenever the
// model does (a file loaded, an object deleted, the model cleared).
const solids::store_s &MODEL_ask_solid_bodies();
unsigned MODEL_ask_change_count();
