// The tab layout: every page of a tab control gets the whole rectangle.
#include <algorithm>

#include "kvui/session/uitools/uitools_texts.h"
#include <kvui/uitools.h>

namespace Tarvex::UITools {

using namespace kvui::uitools;

void DESCTabLayout::LayoutControls(Rect *rect) {
  // All pages get the same full rectangle and overlap; the tab control decides which one shows.
  for (DESCControl *c : GetControls()) {
    Rect bounds = *rect;
    c->SetBounds(&bounds);
  }
}

void DESCTabLayout::ComputePreferredBounds(Rect *rect) {
  // Width and height are maximised separately, so the result can be wider than one page and taller
  // than another.
  int width = 0;
  int height = 0;
  for (DESCControl *c : GetControls()) {
    width = std::max(width, c->GetPreferredWidth());
    height = std::max(height, c->GetPreferredHeight());
  }
  *rect = Rect(0, 0, width, height);
}

void DESCTabLayout::LargestSize(bool (DESCControl::*limit)(Rect *), int refused, Rect *rect) {
  int largestWidth = 0;
  int largestHeight = 0;
  for (DESCControl *c : GetControls()) {
    int width = c->GetPreferredWidth();
    int height = c->GetPreferredHeight();
    int horizontal = 0;
    int vertical = 0;
    // Only a stretching direction uses the limit rectangle. When the getter returns false, that
    // direction takes the refused size instead.
    if (c->GetStretchFactors(&horizontal, &vertical) && (horizontal != 0 || vertical != 0)) {
      Rect limits;
      const bool given = (c->*limit)(&limits);
      // Example: a page that stretches horizontally and has no maximum gives UNLIMITED_SIZE as its
      // width for ComputeMaximumBounds.
      if (horizontal != 0)
        width = given ? limits.Width() : refused;
      if (vertical != 0)
        height = given ? limits.Height() : refused;
    }
    largestWidth = std::max(largestWidth, width);
    largestHeight = std::max(largestHeight, height);
  }
  *rect = Rect(0, 0, largestWidth, largestHeight);
}

// The minimum of a stretching page without a minimum rectangle counts as 0 in that direction.
void DESCTabLayout::ComputeMinimumBounds(Rect *rect) { LargestSize(&DESCControl::GetMinRect, 0, rect); }

void DESCTabLayout::ComputeMaximumBounds(Rect *rect) {
  LargestSize(&DESCControl::GetMaxRect, UNLIMITED_SIZE, rect);
}

} // namespace Tarvex::UITools
