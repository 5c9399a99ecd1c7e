// The row-column layout: a grid of cells filled in item order.
#include "uitools_support.h"

using namespace uitools_test;

namespace {

// The four arguments given to DESCRowColLayout after the children: the count, whether cells fill
// across, centring, and the margin around each cell.
struct grid_s {
  unsigned count = 2;
  bool across = true;
  bool centre = false;
  int margin = 0;
};

class UitoolsRowColLayout : public LayoutTest {
protected:
  void make_grid(std::vector<item_s> items, grid_s g) {
    make(std::move(items));
    // g is captured by value, so the layout the parent builds later still sees the grid after
    // make_grid has returned.
    parent->make_layout = [g](int, const DESCControlVector &children) -> DESCLayout * {
      return new DESCRowColLayout(children, g.count, g.across, g.centre, g.margin);
    };
  }

  Rect preferred() {
    Rect r;
    parent->ComputePreferredBounds(&r);
    return r;
  }

  // Toggles: aligned left and never filling their cells.
  static std::vector<item_s> five() {
    // Also read at the end of each case as the widths every control must keep.
    return {{KVUI_TOGGLE, 10, 20}, {KVUI_TOGGLE, 30, 10}, {KVUI_TOGGLE, 20, 15},
            {KVUI_TOGGLE, 5, 5}, {KVUI_TOGGLE, 25, 12}};
  }
};

struct grid_case_s {
  const char *what;
  grid_s grid;
  Rect preferred;
  // Offsets are relative because every case lays out in a rectangle starting at 100, 200.
  int left[5], top[5]; // of each control, in a rectangle starting at 100, 200
};

TEST_F(UitoolsRowColLayout, FiveControlsFillTheGridInItemOrder) {
  // With count 0, one column 30 wide (the widest item) holds all five, and its height is 20 + 10 +
  // 15 + 5 + 12 = 62.
  const grid_case_s cases[] = {
      // columns 25 and 30 wide, rows 20, 15 and 12 high; row 2, column 1 empty
      {"across", {2, true}, Rect(0, 0, 55, 47), {0, 25, 0, 25, 0}, {0, 0, 20, 20, 35}},
      // rows 20 and 10 high, columns 30, 20 and 25 wide, filled top to bottom
      {"down", {2, false}, Rect(0, 0, 75, 30), {0, 0, 30, 30, 50}, {0, 20, 0, 20, 0}},
      {"count 0 is one column", {0, true}, Rect(0, 0, 30, 62), {0, 0, 0, 0, 0},
       {0, 20, 30, 45, 50}},
  };
  for (const grid_case_s &t : cases) {
    SCOPED_TRACE(t.what);
    make_grid(five(), t.grid);
    EXPECT_EQ(preferred(), t.preferred);
    // The row-column layout returns the form it is given unchanged, larger than the preferred
    // size.
    EXPECT_EQ(layout(Rect(100, 200, 400, 400)), Rect(100, 200, 400, 400));
    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(controls[n]->bounds.Left(), 100 + t.left[n]);
      EXPECT_EQ(controls[n]->bounds.Top(), 200 + t.top[n]);
      EXPECT_EQ(controls[n]->bounds.Width(), five()[static_cast<std::size_t>(n)].width);
    }
    // Removes this case's parent before the next make_grid replaces the pointer; nulling it keeps
    // TearDown from deleting it twice, and clearing the vector keeps indices 0 to 4 on the new
    // case's controls.
    delete parent;
    parent = nullptr;
    controls.clear();
  }
}

TEST_F(UitoolsRowColLayout, HiddenControlKeepsItsCell) {
  make_grid({{KVUI_TOGGLE, 10, 20}, {KVUI_TOGGLE, 30, 10}, {KVUI_TOGGLE, 20, 15},
             {KVUI_TOGGLE, 5, 5}},
            {2, true});
  controls[1]->visible = false;
  controls[3]->visible = false;
  // Column 0 holds items 0 and 2, so it is 20 wide; rows are 20 and 15 high, giving 35.
  EXPECT_EQ(preferred(), Rect(0, 0, 20, 35)); // column 1 has width 0
  layout(Rect(0, 0, 100, 100));
  EXPECT_EQ(controls[2]->bounds.Top(), 20); // does not move up
  // Item 3 sits in column 1, which starts where column 0's 20 ends even though column 1 is empty.
  EXPECT_EQ(controls[3]->bounds.Left(), 20);
}

TEST_F(UitoolsRowColLayout, CellMarginSurroundsEveryControl) {
  make_grid({{KVUI_TOGGLE, 40, 20}}, {1, true, false, 3});
  // Margin 3 on every side: 40 + 6 = 46 and 20 + 6 = 26; the control sits at 10 + 3.
  EXPECT_EQ(preferred(), Rect(0, 0, 46, 26));
  layout(Rect(10, 10, 100, 100));
  EXPECT_EQ(controls[0]->bounds, Rect(13, 13, 53, 33));
}

TEST_F(UitoolsRowColLayout, CentreFlagCentresEveryControl) {
  make_grid({{KVUI_STRING, 61, 20}, {KVUI_STRING, 20, 11}}, {1, true, true});
  layout(Rect(0, 0, 100, 100));
  EXPECT_EQ(controls[0]->bounds, Rect(0, 0, 61, 20));
  // Item 1 starts below row 0, which is 20 high.
  EXPECT_EQ(controls[1]->bounds, Rect(20, 20, 40, 31)); // (61 - 20) / 2 truncated
}

// One column 60 wide, set by the toggle; each later item is 20 wide.
TEST_F(UitoolsRowColLayout, ItemTypeDecidesFillAndAlignment) {
  make_grid({{KVUI_TOGGLE, 60, 10},
             {KVUI_STRING, 20, 10},
             {KVUI_LABEL, 20, 10},
             {KVUI_LABEL, 20, 10},
             {KVUI_ACTION_BUTTON, 20, 10},
             {KVUI_ACTION_BUTTON, 20, 10},
             {KVUI_WIDE_TEXT, 20, 10},
             {KVUI_LABEL, 20, 10}},
            {1, true});
  item(dialog, 2)->text_alignment = 2;
  item(dialog, 3)->text_alignment = 1;
  item(dialog, 5)->width = 30; // a button of a given width keeps its own
  item(dialog, 5)->text_alignment = 2;
  item(dialog, 7)->text_alignment = 7; // no such alignment
  checking(1);
  layout(Rect(0, 0, 100, 100));
  const struct {
    int left, right;
  } expected[] = {{0, 60}, {0, 60}, {40, 60}, {20, 40}, {0, 60}, {40, 60}, {0, 60}, {0, 20}};
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(controls[n]->bounds.Left(), expected[n].left);
    EXPECT_EQ(controls[n]->bounds.Right(), expected[n].right);
    EXPECT_EQ(controls[n]->bounds.Height(), 10); // nothing fills the height
  }
  EXPECT_TRUE(logged("*** Assertion failed: false ("));
}

TEST_F(UitoolsRowColLayout, ChangedControlResizesItsCells) {
  make_grid({{KVUI_TOGGLE, 10, 20}, {KVUI_TOGGLE, 10, 20}}, {1, true});
  EXPECT_EQ(preferred(), Rect(0, 0, 10, 40));
  controls[0]->set_height(30);
  // Turning on the sizing token before the change makes the layout log the two messages checked at
  // the end.
  trace("MT_LAYOUT_SIZING");
  controls[0]->OnSizeChanged();
  // Rows grow from 20 + 20 to 30 + 20, so the second control now starts at 30.
  EXPECT_EQ(preferred(), Rect(0, 0, 10, 50));
  layout(Rect(0, 0, 100, 100));
  EXPECT_EQ(controls[1]->bounds.Top(), 30);
  EXPECT_TRUE(logged("DESCRowColLayout::OnControlChanged: control = #0"));
  EXPECT_TRUE(logged("DESCRowColLayout::ComputePreferredBounds: overall bounds are 10x50"));
}

TEST_F(UitoolsRowColLayout, EmptyGridHasEmptyBounds) {
  // An empty grid with a count of 3 overwrites the given bounds with a null rectangle.
  DESCRowColLayout grid(DESCControlVector{}, 3, true, false, 0);
  Rect r(1, 2, 3, 4);
  grid.ComputePreferredBounds(&r);
  EXPECT_TRUE(r.IsRectNull());
}

// A copy has constraints of its own and outlives the original.
TEST_F(UitoolsRowColLayout, CopyOwnsItsConstraints) {
  make({{KVUI_STRING, 20, 10}, {KVUI_TOGGLE, 40, 10}});
  auto *original = new DESCRowColLayout(parent->children(), 1, true, false, 0);
  DESCRowColLayout copy(*original);
  delete original;
  Rect form(0, 0, 100, 100);
  copy.LayoutControls(&form);
  // The string item fills the 40-wide column set by the toggle, though the layout that defined the
  // column is gone.
  EXPECT_EQ(controls[0]->bounds, Rect(0, 0, 40, 10)); // still fills its cell
}

} // namespace
