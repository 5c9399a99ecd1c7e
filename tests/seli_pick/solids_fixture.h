// Model-file text of box-shaped bodies for the solid pick: a body's tag t,
// its faces t+1..t+6 (top, bottom, front, right, back, left) and its edges
// t+7..t+18, with its box in view 1.
#pragma once
#include <string>

namespace solids_fixture {

inline constexpr int TOP = 1, BOTTOM = 2, FRONT = 3, RIGHT = 4, BACK = 5, LEFT = 6;
// Edges: bottom AB BC CD DA, top A'B' B'C' C'D' D'A', verticals AA' BB' CC' DD'.
inline constexpr int AB = 7, BC = 8, CD = 9, DA = 10, AB_TOP = 11, BC_TOP = 12, CD_TOP = 13,
                     DA_TOP = 14, A_UP = 15, B_UP = 16, C_UP = 17, D_UP = 18;

inline std::string point(double x, double y, double z, int edge) {
  auto n = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
      s.pop_back();
    return s;
  };
  return " " + n(x) + "," + n(y) + "," + n(z) + ":" + std::to_string(edge);
}

// The object lines and the body lines of a box from (x, y, z) with sides
// (w, h, d); `extra` is added to the body's object line.
inline std::string box(int t, double x, double y, double z, double w, double h, double d,
                       const std::string &extra = "", const char *kind = "solid") {
  const double X = x + w, Y = y + h, Z = z + d;
  std::string s = "object " + std::to_string(t) + " type=70 subtype=0 box=1:" + std::to_string(x) + "," +
                  std::to_string(y) + "," + std::to_string(X) + "," + std::to_string(Y) + " " + extra + "\n";
  for (int f = 1; f <= 6; ++f)
    s += "object " + std::to_string(t + f) + " type=70 subtype=2 form=22\n";
  for (int e = 7; e <= 18; ++e)
    s += "object " + std::to_string(t + e) + " type=70 subtype=3 form=2\n";
  s += "body " + std::to_string(t) + " " + kind + "\n";
  auto loop = [&](int face) { return "loop " + std::to_string(t + face) + " " + std::to_string(t); };
  s += loop(TOP) + point(x, y, Z, t + AB_TOP) + point(X, y, Z, t + BC_TOP) + point(X, Y, Z, t + CD_TOP) +
       point(x, Y, Z, t + DA_TOP) + "\n";
  s += loop(BOTTOM) + point(x, y, z, t + DA) + point(x, Y, z, t + CD) + point(X, Y, z, t + BC) +
       point(X, y, z, t + AB) + "\n";
  s += loop(FRONT) + point(x, y, z, t + AB) + point(X, y, z, t + B_UP) + point(X, y, Z, t + AB_TOP) +
       point(x, y, Z, t + A_UP) + "\n";
  s += loop(RIGHT) + point(X, y, z, t + BC) + point(X, Y, z, t + C_UP) + point(X, Y, Z, t + BC_TOP) +
       point(X, y, Z, t + B_UP) + "\n";
  s += loop(BACK) + point(X, Y, z, t + CD) + point(x, Y, z, t + D_UP) + point(x, Y, Z, t + CD_TOP) +
       point(X, Y, Z, t + C_UP) + "\n";
  s += loop(LEFT) + point(x, Y, z, t + DA) + point(x, y, z, t + A_UP) + point(x, y, Z, t + DA_TOP) +
       point(x, Y, Z, t + D_UP) + "\n";
  return s;
}

} // namespace solids_fixture
