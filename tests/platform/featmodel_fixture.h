// Model-file text of small topologies for the selection-intent rules: a
// box (solids_fixture), a sheet with a filleted bend, and a chain of wires
// made by one curve feature.
#pragma once
#include <limits>
#include <string>

#include "../seli_pick/solids_fixture.h"

namespace featmodel_fixture {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

inline const std::string HEADER = "part 1 work root\nview 1 0 0 1000 800 work\n";

// The box: body 10, faces 11-16, edges 17-28 (solids_fixture's order).
inline constexpr int BOX = 10;
inline std::string box() { return solids_fixture::box(BOX, 0, 0, 0, 100, 100, 100); }

// A sheet: a flat floor (101, z = 0, x 0..10), a quarter-round fillet of
// radius 5 about the line x = 10, z = 5 (102) and an upright wall (103,
// x = 15, z 5..15), all y 0..10. Floor and wall belong to feature 200,
// the fillet to feature 201.
inline constexpr int SHEET = 100, FLOOR = 101, FILLET = 102, WALL = 103;
inline constexpr int FLOOR_FRONT = 111, FLOOR_FILLET = 112, FLOOR_BACK = 113, FLOOR_LEFT = 114;
inline constexpr int ARC_BACK = 115, FILLET_WALL = 116, ARC_FRONT = 117;
inline constexpr int WALL_FRONT = 118, WALL_TOP = 119, WALL_BACK = 120;
inline constexpr int BLOCK_FEATURE = 200, BLEND_FEATURE = 201;
inline std::string filleted_sheet() {
  std::string s = "object 100 type=70 subtype=0 box=1:0,0,15,10\n"
                  "object 101 type=70 subtype=2 form=22\nobject 102 type=70 subtype=2 form=23\n"
                  "object 103 type=70 subtype=2 form=22\n";
  for (int e = 111; e <= 120; ++e)
    s += "object " + std::to_string(e) + " type=70 subtype=3 form=" + (e == 115 || e == 117 ? "3" : "2") + "\n";
  s += "object 200 type=205\nobject 201 type=205\n"
       "body 100 sheet\n"
       "loop 101 100 0,0,0:111 10,0,0:112 10,10,0:113 0,10,0:114\n"
       "surface 102 cylinder 10,0,5 0,1,0 5\n"
       "loop 102 100 10,0,0:112 10,10,0:115 15,10,5:116 15,0,5:117\n"
       "loop 103 100 15,0,5:118 15,0,15:119 15,10,15:120 15,10,5:116\n"
       "frec 200 type=1\nfrec 201 type=2\n"
       "facefrecs 101 200\nfacefrecs 102 201\nfacefrecs 103 200\n";
  return s;
}

// Wires of curve feature 600: 501 and 502 run on along x, 503 turns up at
// 502's end, 504 lies apart. Line 505 belongs to no feature.
inline constexpr int WIRE_FEATURE = 600, RUN = 501, RUN_ON = 502, TURN = 503, APART = 504, LOOSE = 505;
inline std::string wires() {
  return "object 501 type=3 line=0,0,0,10,0,0\n"
         "object 502 type=3 line=10,0,0,20,0,0\n"
         "object 503 type=3 line=20,0,0,20,10,0\n"
         "object 504 type=3 line=30,5,0,40,5,0\n"
         "object 505 type=3 line=0,0,0,0,-10,0\n"
         "object 600 type=205\n"
         "frec 600 type=3 curve\n"
         "featcurves 600 501 502 503 504\n";
}

} // namespace featmodel_fixture
