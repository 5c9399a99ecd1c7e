// Model-file text of a sheet body with one cylindrical face: a pipe of
// radius 10 along the x axis from x 0 to 20, open at the back. An angle a
// about the axis places a point at (x, 10 sin a, 10 cos a), angle 0 facing
// the eye of a view looking down z; the face spans -150 to 150 degrees, so
// its two straight edges run along the back, and its ends are arcs from
// -150 to 0 and 0 to 150 degrees at each end. A flat flange (face 32) leaves
// the upper straight edge in the plane z = -8.66.
#pragma once
#include <string>

namespace curved_fixture {

inline constexpr int BODY = 30, PIPE = 31, FLANGE = 32;
inline constexpr int UPPER = 41, LOWER = 42;                  // straight edges along the back
inline constexpr int FAR_UP = 43, FAR_DOWN = 44, NEAR_DOWN = 45, NEAR_UP = 46; // arcs at x 20 and x 0
inline constexpr int FLANGE_FAR = 47, FLANGE_OUT = 48, FLANGE_NEAR = 49;
inline constexpr double BACK_Z = -8.660254037844386; // 10 cos 150 degrees

inline std::string pipe_lines() {
  const std::string z = "-8.660254037844386";
  return "object 30 type=70 subtype=0 name=pipe box=1:0,-10,20,15\n"
         "object 31 type=70 subtype=2 form=23 name=pipe_side\n"
         "object 32 type=70 subtype=2 form=22 name=flange\n"
         "object 41 type=70 subtype=3 form=2 name=upper_back\n"
         "object 42 type=70 subtype=3 form=2 name=lower_back\n"
         "object 43 type=70 subtype=3 form=3 name=far_up\n"
         "object 44 type=70 subtype=3 form=3 name=far_down\n"
         "object 45 type=70 subtype=3 form=3 name=near_down\n"
         "object 46 type=70 subtype=3 form=3 name=near_up\n"
         "object 47 type=70 subtype=3 form=2\n"
         "object 48 type=70 subtype=3 form=2\n"
         "object 49 type=70 subtype=3 form=2\n"
         "body 30 sheet\n"
         "surface 31 cylinder 0,0,0 1,0,0 10\n"
         "loop 31 30 0,5," + z + ":41 20,5," + z + ":43 20,0,10:44 20,-5," + z + ":42 0,-5," + z +
         ":45 0,0,10:46\n"
         "loop 32 30 20,5," + z + ":41 0,5," + z + ":49 0,15," + z + ":48 20,15," + z + ":47\n";
}

} // namespace curved_fixture
