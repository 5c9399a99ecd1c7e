// Rectangle arithmetic of the layout classes.
#include <algorithm>

#include <kvui/uitools.h>

namespace Tarvex::UITools {

void Rect::SetRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  *this = Rect(left, top, right, bottom);
}

// Moves the rectangle without changing its width or height.
void Rect::OffsetRect(std::int32_t dx, std::int32_t dy) {
  m_left += dx;
  m_right += dx;
  m_top += dy;
  m_bottom += dy;
}

bool Rect::IntersectRect(const Rect &a, const Rect &b) {
  const Rect overlap(std::max(a.m_left, b.m_left), std::max(a.m_top, b.m_top),
                     std::min(a.m_right, b.m_right), std::min(a.m_bottom, b.m_bottom));
  // An empty input or a touching-only overlap makes the result empty and returns true. For
  // example, (0,0,10,10) with (5,5,20,20) gives (5,5,10,10) and returns false.
  if (a.IsRectEmpty() || b.IsRectEmpty() || overlap.m_left >= overlap.m_right ||
      overlap.m_top >= overlap.m_bottom) {
    SetRectEmpty();
    return true;
  }
  *this = overlap;
  return false;
}

} // namespace Tarvex::UITools
