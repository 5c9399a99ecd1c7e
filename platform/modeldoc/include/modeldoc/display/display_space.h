// Transforms between the spaces of a view: virtual device coordinates of
// the screen and model coordinates, from the view's orientation,
// translation, scale and viewport; and the views a window shows.
#pragma once
#include <cstdint>

inline constexpr int DSS_SPACE_VDC = 3;
inline constexpr int DSS_SPACE_MODEL = 6;
// Directions of dssSpace_xform: from the record's first space to its
// second, or back.
inline constexpr int DSS_SPACE_BACKWARD = 0;
inline constexpr int DSS_SPACE_FORWARD = 1;

struct dssSpace_xform_s {
  std::uint32_t view;
  int from_space, to_space;
  double matrix[9]; // rows X, Y, Z
  double translation[3];
  double scale;
  double x_offset, y_offset;
  bool valid; // the view could map points when the record was made
};

// Makes a record between two spaces (only DSS_SPACE_VDC and
// DSS_SPACE_MODEL, in either order) for a view; false and an invalid
// record for other spaces or a view without a usable viewport.
bool dssSpace_make_xform(std::uint32_t view, int from_space, int to_space, dssSpace_xform_s *xform);
// Brings a record up to a view as it stands now (the same spaces).
bool dssSpace_update_xform(dssSpace_xform_s *xform, std::uint32_t view);
// Transforms a point (the depth of a screen point is 0); false for an
// invalid record or a result that is not finite.
bool dssSpace_xform(const dssSpace_xform_s *xform, int direction, const double in[3],
                    double out[3]);

// The layout shown in a window (0 when none); the work view of the layout
// that shows a view when that layout has its work view expanded (0
// otherwise).
int DSS_DVC_ask_layout_for_device(int window);
std::uint32_t DISPLAY_ask_expanded_work_view(std::uint32_t view);
