// The global records through which the outside pick code learns what a pick
// is made with: the filter words (acom, with the next-object slot and the
// last pick point), the layer words (csblay), the colour, font and width
// words (cfdsel), the geometry of a rectangle or polygon pick (idcom) and the pick-space
// transform of the pick view (entsel).
#pragma once
#include <cstdint>

struct acom_s {
  std::uint32_t types[11];
  std::uint32_t classes_and_subtypes[9];
  std::uint32_t next_object;  // the object a "next object" pick steps past
  std::uint32_t skip_object;  // an object a pick never tests
  double last_pick_point[3];
  double chain_tolerance_sq;  // the square of the chaining tolerance
  int chain_method;           // 1 simple, 2 WCS, 3 WCS-left, 4 WCS-right
  double distance_tolerance;  // the system's distance tolerance
};
inline constexpr double ACOM_DEFAULT_CHAIN_TOLERANCE = 0.0254;
inline constexpr double ACOM_DEFAULT_DISTANCE_TOLERANCE = 0.0254;

struct csblay_s {
  std::uint32_t layers[17];
};

struct cfdsel_s {
  std::uint32_t colours[7];
  std::uint32_t fonts;
  std::uint32_t widths;
};

inline constexpr int IDCOM_MAX_POINTS = 256;
struct idcom_s {
  int kind;             // 1 rectangle, 2 polygon
  double rect[4];       // smaller x, larger x, smaller y, larger y
  int count;
  int method;           // rectangle method + 1 (or the polygon method)
  double points[IDCOM_MAX_POINTS][2];
};

// The pick-space transform of the view being picked in: pick space is model
// space rotated by R and shifted by T (p' = R p + T); under perspective x
// and y are then drawn towards the view's look-to point by 1 / (1 - f z').
struct entsel_s {
  double s = 1;                 // view scale: view length per model length
  double f = 0;                 // perspective factor
  double T[3] = {0, 0, 0};
  double R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::uint32_t vseq = 0;       // view sequence of the pick view
  std::uint32_t view = 0;       // the pick view
  int perspective = 0;          // 1: perspective view
  double pan[2] = {0, 0};       // device offset of a moved view
};


extern acom_s acom;
extern entsel_s entsel;

// A device (display index) coordinate of the pick view to its own view
// coordinate along one axis (0 x, 1 y), and back.
inline double entsel_device_to_view(double device, int axis) {
  return (device - entsel.pan[axis]) / (entsel.s != 0 ? entsel.s : 1);
}
inline double entsel_view_to_device(double view, int axis) {
  return view * (entsel.s != 0 ? entsel.s : 1) + entsel.pan[axis];
}
extern csblay_s csblay;
extern cfdsel_s cfdsel;
extern idcom_s idcom;

// Back to a session's start: no filter, every layer, colour, font and width.
void PICK_RECORDS__reset();
