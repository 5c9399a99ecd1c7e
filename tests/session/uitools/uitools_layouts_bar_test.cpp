// The dialog-bar and static input-field layouts, checked on the rectangles
// the controls are given.
#include "uitools_support.h"

using namespace uitools_test;

namespace {

class UitoolsBarLayout : public LayoutTest {
protected:
  // Three items of widths 50, 30 and 40; the second is hidden.
  void make_bar(KVUI_DESCRIPTOR_TYPE type = KVUI_LABEL) {
    make({{type, 50, 20}, {type, 30, 20}, {type, 40, 20}});
    controls[1]->visible = false;
    parent->make_layout = [](int, const DESCControlVector &children) -> DESCLayout * {
      return new DESCDialogBarLayout(children);
    };
  }

  void make_field(std::vector<item_s> items) {
    make(std::move(items));
    header(dialog)->input_field = 1;
    header(dialog)->static_gwif = 1;
    parent->make_layout = [](int d, const DESCControlVector &children) -> DESCLayout * {
      return new DESCStaticGwifLayout(d, children);
    };
  }

  // The row of make_bar() with the given side margin and spacing; the top
  // and bottom margins are 5 less than the side margins.
  // Whether the bar lays its items out in one row with these margins.
  testing::AssertionResult row_is(int margin, int spacing) {
    const int edge = margin - 5;
    Rect preferred;
    parent->ComputePreferredBounds(&preferred);
    if (preferred != Rect(0, 0, 2 * margin + 50 + spacing + 40, 20 + 2 * edge))
      return testing::AssertionFailure() << "preferred bounds";
    layout(Rect(0, 0, 300, 40));
    if (controls[0]->bounds != Rect(margin, edge, margin + 50, 40 - edge))
      return testing::AssertionFailure() << "first item";
    const int third = margin + 50 + spacing;
    if (controls[2]->bounds != Rect(third, edge, third + 40, 40 - edge))
      return testing::AssertionFailure() << "third item";
    // The hidden item sits where the row has reached.
    if (controls[1]->bounds.Left() != third)
      return testing::AssertionFailure() << "hidden item at " << controls[1]->bounds.Left();
    return testing::AssertionSuccess();
  }
};

TEST_F(UitoolsBarLayout, OneRowOfVisibleItemsFillingTheHeight) {
  make_bar();
  EXPECT_TRUE(row_is(10, 2));
}

TEST_F(UitoolsBarLayout, DebugTokenWidensTheBar) {
  trace("MT_LAYOUT");
  make_bar();
  EXPECT_TRUE(row_is(14, 6));
}

// Entry fields are attached to both sides of an ordinary dialog; in a bar
// they keep their preferred widths whatever stretch they ask for.
TEST_F(UitoolsBarLayout, ItemsNeverStretchAlongTheBar) {
  make_bar(KVUI_STRING);
  controls[0]->stretch_h = 1;
  controls[2]->stretch_h = 1;
  layout(Rect(0, 0, 500, 40));
  EXPECT_EQ(controls[0]->bounds, Rect(10, 5, 60, 35));
  EXPECT_EQ(controls[2]->bounds, Rect(62, 5, 102, 35));
  Rect maximum;
  parent->ComputeMaximumBounds(&maximum);
  EXPECT_EQ(maximum.Width(), 112);
}

TEST_F(UitoolsBarLayout, ShownItemJoinsTheRow) {
  make_bar();
  layout(Rect(0, 0, 300, 40));
  controls[1]->visible = true;
  controls[1]->OnVisibilityChanged();
  layout(Rect(0, 0, 300, 40));
  EXPECT_EQ(controls[1]->bounds, Rect(62, 5, 92, 35));
  EXPECT_EQ(controls[2]->bounds, Rect(94, 5, 134, 35));
}

TEST_F(UitoolsBarLayout, StaticFieldCentresTopTiedItemsAndFillsWithSeparators) {
  make_field({{KVUI_LABEL, 30, 21}, {KVUI_SEPARATOR, 4, 10}, {KVUI_LABEL, 20, 21}});
  layout(Rect(0, 0, 200, 40));
  EXPECT_EQ(controls[0]->bounds, Rect(2, 10, 32, 30));
  EXPECT_EQ(controls[1]->bounds, Rect(34, 2, 38, 38));
  EXPECT_EQ(controls[2]->bounds, Rect(40, 10, 60, 30));
}

TEST_F(UitoolsBarLayout, StaticFieldKeepsItemsTiedAtBothEnds) {
  make_field({{KVUI_LABEL, 30, 10}});
  attach(0, KVUI_ATTACH_TOP | KVUI_ATTACH_BOTTOM);
  layout(Rect(0, 0, 200, 40));
  EXPECT_EQ(controls[0]->bounds, Rect(2, 2, 32, 38));
}

} // namespace
