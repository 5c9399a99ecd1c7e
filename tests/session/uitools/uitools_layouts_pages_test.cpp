// The property-page and tab layouts: pages that share one rectangle.
#include "uitools_support.h"

using namespace uitools_test;

namespace {

// Fixture whose parent lays out its fake controls with a property-page or tab layout instead of
// the form layout, chosen by the make_layout hook the parent calls when it first needs a layout.
class UitoolsPagesLayout : public LayoutTest {
protected:
  // Items 0 and 1 on page 0, item 2 on page 1; item 3, when there is one,
  // on no page.
  void make_pages(std::vector<item_s> items) {
    make(std::move(items));
    DLG_set_property_page_number(dialog, 2);
    // By the comment above, each range stops before the given item: page 0 ends before item 2 and
    // page 1 before item 3, so a fourth item falls outside every page.
    DLG_set_property_page_item_range(dialog, 0, 2);
    DLG_set_property_page_item_range(dialog, 1, 3);
    // The hook gets the dialog number because the page layout reads the page setup from the dialog
    // itself.
    parent->make_layout = [](int d, const DESCControlVector &children) -> DESCLayout * {
      return new DESCPropertyPageLayout(d, children);
    };
  }

  void make_tabs(std::vector<item_s> items) {
    make(std::move(items));
    parent->make_layout = [](int, const DESCControlVector &children) -> DESCLayout * {
      return new DESCTabLayout(children);
    };
  }
};

// Page 0 needs 200 by 100 (with its margins of 2), page 1 150 by 180.
TEST_F(UitoolsPagesLayout, PagesShareTheDialogsRectangle) {
  // Page 0: 196 + 2 * 2 = 200 wide, 2 + 47 + 2 + 47 + 2 = 100 high; page 1: 146 + 4 = 150 by 176 +
  // 4 = 180; the pages share one rectangle, so each side is the larger of the two, 200 by 180.
  make_pages({{KVUI_LABEL, 196, 47}, {KVUI_LABEL, 196, 47}, {KVUI_LABEL, 146, 176}});
  Rect preferred;
  parent->ComputePreferredBounds(&preferred);
  EXPECT_EQ(preferred, Rect(0, 0, 200, 180));

  // DoLayout narrows the 300 by 300 form to the preferred size, and layout() hands that rectangle
  // back.
  EXPECT_EQ(layout(Rect(0, 0, 300, 300)), Rect(0, 0, 200, 180));
  EXPECT_EQ(controls[0]->bounds, Rect(2, 2, 198, 49));
  // The second item starts 2 below the first item's bottom: 49 + 2 = 51.
  EXPECT_EQ(controls[1]->bounds, Rect(2, 51, 198, 98)); // stacked within its own page
  EXPECT_EQ(controls[2]->bounds, Rect(2, 2, 148, 178)); // page 1 starts at the top again
}

TEST_F(UitoolsPagesLayout, ChangeReachesThePageOfTheControl) {
  make_pages({{KVUI_LABEL, 196, 47}, {KVUI_LABEL, 196, 47}, {KVUI_LABEL, 146, 176}});
  Rect preferred;
  // Computing once beforehand means the layout already exists when the size change is reported to
  // it.
  parent->ComputePreferredBounds(&preferred);
  controls[2]->set_height(296);
  controls[2]->OnSizeChanged();
  parent->ComputePreferredBounds(&preferred);
  // Item 2 now needs 296 + 4 = 300 high; the width stays 200 from page 0.
  EXPECT_EQ(preferred, Rect(0, 0, 200, 300));
}

TEST_F(UitoolsPagesLayout, ControlOnNoPageIsReported) {
  make_pages({{KVUI_LABEL, 10, 10}, {KVUI_LABEL, 10, 10}, {KVUI_LABEL, 10, 10},
              {KVUI_LABEL, 300, 10}});
  checking(1);
  Rect preferred;
  parent->ComputePreferredBounds(&preferred);
  // 10 + 2 * 2 = 14: the 300-wide fourth item plays no part in any page's width.
  EXPECT_EQ(preferred.Width(), 14); // the fourth item is on no page
  // A change to the item on no page makes the page layout find no layout for it, which the
  // assertion below records.
  controls[3]->OnSizeChanged();
  EXPECT_TRUE(logged("*** Assertion failed: layout != NULL ("));
}

TEST_F(UitoolsPagesLayout, DialogWithoutPagesIsReported) {
  make({{KVUI_LABEL, 10, 10}});
  checking(1);
  // Built straight on a dialog for which no page count was ever set.
  DESCPropertyPageLayout pages(dialog, parent->children());
  EXPECT_TRUE(logged("*** Assertion failed: numPropertyPages > 0 ("));
  Rect r(1, 2, 3, 4);
  pages.ComputePreferredBounds(&r);
  // The bounds are overwritten with a null rectangle, not left as the 1, 2, 3, 4 passed in.
  EXPECT_TRUE(r.IsRectNull());
}

TEST_F(UitoolsPagesLayout, EveryTabPageGetsTheWholeRectangle) {
  make_tabs({{KVUI_LABEL, 50, 20}, {KVUI_LABEL, 30, 60}, {KVUI_LABEL, 40, 10}});
  controls[2]->visible = false;
  Rect preferred;
  parent->ComputePreferredBounds(&preferred);
  EXPECT_EQ(preferred, Rect(0, 0, 50, 60));
  // Unlike the page layout, the tab layout returns the form unchanged and gives every control,
  // hidden ones too, the whole of it.
  EXPECT_EQ(layout(Rect(5, 6, 105, 86)), Rect(5, 6, 105, 86));
  for (const FakeControl *c : controls)
    EXPECT_EQ(c->bounds, Rect(5, 6, 105, 86));
}

// One row of the tab-limit table; refuse makes the stretching control's GetMinRect and GetMaxRect
// return false, and -1 heights fall back to the base control's limits.
struct tab_limit_case_s {
  const char *what;
  bool refuse;
  int min_height, max_height; // what the stretching page reports
  Rect minimum, maximum;
};

// Page 1 stretches vertically; page 0 does not.
TEST_F(UitoolsPagesLayout, TabLimitsAskOnlyStretchingPages) {
  // The minimum height is 20, not 15, because page 0 does not stretch and holds its preferred 20;
  // widths stay at page 0's 50 either way.
  const tab_limit_case_s cases[] = {
      {"limits given", false, 15, 500, Rect(0, 0, 50, 20), Rect(0, 0, 50, 500)},
      {"limits refused", true, -1, -1, Rect(0, 0, 50, 20), Rect(0, 0, 50, 10000)},
  };
  make_tabs({{KVUI_LABEL, 50, 20}, {KVUI_LABEL, 30, 60}});
  controls[1]->stretch_v = 1;
  for (const tab_limit_case_s &t : cases) {
    SCOPED_TRACE(t.what);
    controls[1]->refuse_limits = t.refuse;
    controls[1]->min_height = t.min_height;
    controls[1]->max_height = t.max_height;
    Rect minimum, maximum;
    parent->ComputeMinimumBounds(&minimum);
    parent->ComputeMaximumBounds(&maximum);
    EXPECT_EQ(minimum, t.minimum);
    EXPECT_EQ(maximum, t.maximum);
  }
}

} // namespace
