// The headless "RadialPopup" and "DynamicPopup" tables: the radial pop-up's
// eight sectors around the point where it was built, and the earlier
// release's dynamic pop-up list.
#pragma once
#include <string>

void HL_install_popups();
void HL_reset_popups();

// Eight 45-degree sectors clockwise from the top; the centre (inside
// HL_RADIAL_INNER) and beyond HL_RADIAL_OUTER pixels answer 8.
inline constexpr int HL_RADIAL_INNER = 20;
inline constexpr int HL_RADIAL_OUTER = 200;
inline constexpr int HL_RADIAL_NONE = 8;

struct HL_radial_state_s {
  bool built = false;      // a radial pop-up exists
  bool displayed = false;  // and is shown
  int x = 0, y = 0;        // where it was built
  int highlighted = HL_RADIAL_NONE;
  std::string labels[8];   // "-" where a sector holds nothing
};
HL_radial_state_s HL_ask_radial_popup();
// The sector of (x, y) around a radial pop-up built at (cx, cy).
int HL_radial_sector(int cx, int cy, int x, int y);
// The position `distance` pixels from (cx, cy) into the middle of a sector.
void HL_radial_point(int cx, int cy, int sector, int distance, int *x, int *y);
