// The form layout: stacking, attachments, stretch, limits, equal sizes,
// centring and the preferred-bounds cache, checked on the rectangles the
// controls are given.
#include <algorithm>
#include <map>

#include "uitools_support.h"

using namespace uitools_test;

using UitoolsFormLayout = LayoutTest;

namespace {
testing::AssertionResult rows_are(const FakeControl *c, int top, int bottom) {
  if (c->bounds.Top() == top && c->bounds.Bottom() == bottom)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rows " << c->bounds.Top() << ".." << c->bounds.Bottom() << ", expected "
                                     << top << ".." << bottom;
}
} // namespace

// A stretches with weight 1 between limits 10 and 1000; B is stacked below.
TEST_F(UitoolsFormLayout, StretchSharesExtraSpaceAlongTheColumn) {
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 30}});
  attach(0, KVUI_ATTACH_TOP);
  controls[0]->stretch_v = 1;
  controls[0]->min_height = 10;
  controls[0]->max_height = 1000;
  Rect preferred;
  parent->ComputePreferredBounds(&preferred);
  EXPECT_EQ(preferred, Rect(0, 0, 14, 56));
  layout(Rect(0, 0, 100, 56));
  EXPECT_TRUE(rows_are(controls[0], 2, 22));
  EXPECT_TRUE(rows_are(controls[1], 24, 54));
  layout(Rect(0, 0, 100, 100));
  EXPECT_TRUE(rows_are(controls[0], 2, 66));
  EXPECT_TRUE(rows_are(controls[1], 68, 98));
}

TEST_F(UitoolsFormLayout, BothSidesOnTheFormFollowTheForm) {
  make({{KVUI_STRING, 50, 20}});
  layout(Rect(0, 0, 200, 100));
  EXPECT_EQ(controls[0]->bounds.Left(), 2);
  EXPECT_EQ(controls[0]->bounds.Right(), 198);
  Rect minimum;
  parent->ComputeMinimumBounds(&minimum);
  EXPECT_EQ(minimum.Width(), 4); // a minimum width of 0 between the margins
}

TEST_F(UitoolsFormLayout, VerticallyCentredOddHeight) {
  make({{KVUI_LABEL, 10, 5}});
  attach(0, Tarvex::UITools::ATTACH_CENTER_VERTICAL);
  layout(Rect(0, 0, 100, 100));
  EXPECT_TRUE(rows_are(controls[0], 48, 52));
}

TEST_F(UitoolsFormLayout, UnknownItemAttachesToTheForm) {
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}});
  attach(1, 0, 57);
  layout(Rect(0, 0, 100, 100));
  EXPECT_TRUE(rows_are(controls[1], 2, 22)); // not stacked below item 0
}

TEST_F(UitoolsFormLayout, HiddenControlIsSkippedByStacking) {
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}});
  controls[1]->visible = false;
  attach(2, 0, 1);
  const Rect used = layout(Rect(0, 0, 100, 100));
  EXPECT_TRUE(rows_are(controls[2], 24, 44));
  EXPECT_EQ(used, Rect(0, 0, 14, 46));
}

TEST_F(UitoolsFormLayout, EqualWidthGroupTakesTheWidest) {
  make({{KVUI_LABEL, 40, 20}, {KVUI_LABEL, 60, 20}});
  item(dialog, 0)->equal_width_index = 1;
  layout(Rect(0, 0, 200, 100));
  EXPECT_EQ(controls[0]->bounds.Width(), 60);
  EXPECT_EQ(controls[1]->bounds.Width(), 60);
}

// Long groups of every shape the links can take: each member ends as wide
// as the widest member of its own group, wherever in the group that is.
TEST_F(UitoolsFormLayout, EqualWidthGroupsOfEveryShapeTakeTheirWidest) {
  constexpr int n = 400;
  struct shape_s {
    const char *name;
    int (*link)(int item);  // the member an item names, or -1
    int (*group)(int item); // which group the item ends in
  } shapes[] = {
      {"chain", [](int i) { return i + 1 < n ? i + 1 : -1; }, [](int) { return 0; }},
      {"ring", [](int i) { return (i + 1) % n; }, [](int) { return 0; }},
      {"star", [](int i) { return i == 0 ? -1 : 0; }, [](int) { return 0; }},
      {"ring reached from below", [](int i) { return i == n - 1 ? n / 2 : i + 1; },
       [](int) { return 0; }},
      {"two interleaved chains", [](int i) { return i + 2 < n ? i + 2 : -1; },
       [](int i) { return i % 2; }},
      {"chains of 20", [](int i) { return i % 20 == 19 ? -1 : i + 1; },
       [](int i) { return i / 20; }},
  };
  const auto width_of = [](int i) { return 20 + (i * 37) % 101; };
  for (const shape_s &shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::vector<item_s> items;
    for (int i = 0; i < n; ++i)
      items.push_back({KVUI_LABEL, width_of(i), 20});
    make(items);
    std::map<int, int> widest;
    for (int i = 0; i < n; ++i) {
      item(dialog, i)->equal_width_index = shape.link(i);
      widest[shape.group(i)] = std::max(widest[shape.group(i)], width_of(i));
    }
    layout(Rect(0, 0, 1000, 23 * n + 10));
    int wrong = 0;
    for (int i = 0; i < n; ++i)
      wrong += controls[i]->bounds.Width() != widest[shape.group(i)];
    EXPECT_EQ(wrong, 0);
    delete parent;
    parent = nullptr;
    controls.clear();
  }
}

TEST_F(UitoolsFormLayout, CentredRowCarriesItsWidth) {
  make({{KVUI_TOOL_PALETTE, 30, 20}});
  layout(Rect(0, 0, 100, 100));
  EXPECT_EQ(controls[0]->bounds.Left(), 35);
  EXPECT_EQ(controls[0]->bounds.Right(), 65);
  EXPECT_TRUE(rows_are(controls[0], 3, 23)); // the palette's own offsets
}

TEST_F(UitoolsFormLayout, MinimumHoldsInASmallForm) {
  make({{KVUI_LABEL, 10, 30}, {KVUI_LABEL, 10, 30}});
  attach(0, KVUI_ATTACH_TOP);
  controls[0]->stretch_v = 1;
  controls[0]->min_height = 25;
  trace("MT_LAYOUT_STRETCHING");
  layout(Rect(0, 0, 100, 50));
  EXPECT_TRUE(rows_are(controls[0], 2, 27));
  EXPECT_TRUE(rows_are(controls[1], 29, 59));
  EXPECT_TRUE(logged("Limiting #0 "));
  EXPECT_TRUE(logged("to mimimum height of 25"));
}

TEST_F(UitoolsFormLayout, DefaultMaximumKeepsThePreferredSize) {
  make({{KVUI_LABEL, 10, 20}});
  attach(0, KVUI_ATTACH_TOP);
  controls[0]->stretch_v = 1;
  layout(Rect(0, 0, 100, 200));
  EXPECT_TRUE(rows_are(controls[0], 2, 22));
}

TEST_F(UitoolsFormLayout, PreferredBoundsAreCached) {
  make({{KVUI_LABEL, 10, 20}});
  trace("MT_LAYOUT_SIZING");
  Rect r;
  parent->ComputePreferredBounds(&r);
  parent->ComputePreferredBounds(&r);
  EXPECT_TRUE(logged("DESCFormLayout::ComputePreferredBounds: computed bounds of 14x24"));
  EXPECT_TRUE(logged("DESCFormLayout::ComputePreferredBounds: using cached bounds of 14x24"));
}

TEST_F(UitoolsFormLayout, NoVisibleControlUsesOnePixel) {
  make({{KVUI_LABEL, 10, 20}});
  controls[0]->visible = false;
  Rect r;
  parent->ComputePreferredBounds(&r);
  EXPECT_TRUE(r.IsRectNull());
  EXPECT_EQ(layout(Rect(5, 7, 100, 100)), Rect(5, 7, 6, 8));
}

TEST_F(UitoolsFormLayout, RefusedSizeIsReadBack) {
  make({{KVUI_LABEL, 10, 20}});
  controls[0]->forced_width = 30;
  trace("MT_LAYOUT_POSITIONING");
  EXPECT_EQ(layout(Rect(0, 0, 100, 100)), Rect(0, 0, 34, 24));
  EXPECT_TRUE(logged("    [Requested width = 10, new width = 30]"));
}

TEST_F(UitoolsFormLayout, DebugTokenWidensEveryDistance) {
  trace("MT_LAYOUT");
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}});
  layout(Rect(0, 0, 100, 100));
  EXPECT_TRUE(rows_are(controls[0], 6, 26));
  EXPECT_TRUE(rows_are(controls[1], 32, 52));
}

TEST_F(UitoolsFormLayout, InputFieldHasNoVerticalSpacing) {
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}});
  header(dialog)->input_field = 1;
  layout(Rect(0, 0, 100, 100));
  EXPECT_TRUE(rows_are(controls[1], 22, 42));
}

// Every control's chain runs through all those above it; a long column
// must come out exactly as a short one would.
TEST_F(UitoolsFormLayout, ALongColumnStacksAndStretchesLikeAShortOne) {
  constexpr int count = 200;
  make(std::vector<item_s>(count, item_s{KVUI_LABEL, 10, 20}));
  attach(0, KVUI_ATTACH_TOP);
  controls[0]->stretch_v = 1;
  controls[0]->min_height = 10;
  controls[0]->max_height = 1000;
  Rect preferred;
  parent->ComputePreferredBounds(&preferred);
  EXPECT_EQ(preferred, Rect(0, 0, 14, 2 + count * 20 + (count - 1) * 2 + 2));
  layout(Rect(0, 0, 100, preferred.Height() + 100));
  EXPECT_TRUE(rows_are(controls[0], 2, 122));
  EXPECT_TRUE(rows_are(controls[1], 124, 144));
  EXPECT_TRUE(rows_are(controls[count - 1], 124 + (count - 2) * 22, 144 + (count - 2) * 22));
}

// A control held between a control above and the form below keeps the
// controls above it from stretching: the extra space is its own.
TEST_F(UitoolsFormLayout, AHeldControlStopsStretchAlongItsChain) {
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}});
  for (FakeControl *c : {controls[0], controls[1]}) {
    c->stretch_v = 1;
    c->max_height = 1000;
  }
  attach(2, KVUI_ATTACH_BOTTOM, 1);
  layout(Rect(0, 0, 100, 200));
  EXPECT_TRUE(rows_are(controls[0], 2, 22));
  EXPECT_TRUE(rows_are(controls[1], 24, 44));
  EXPECT_TRUE(rows_are(controls[2], 46, 198));
}

// Attachments are the application's: two controls attached to each other
// make no sense of the form, but laying it out ends and every control is
// given a rectangle.
TEST_F(UitoolsFormLayout, ARingOfAttachmentsStillLaysOut) {
  make({{KVUI_LABEL, 10, 20}, {KVUI_LABEL, 10, 20}});
  attach(0, 0, 1);
  attach(1, 0, 0);
  Rect preferred;
  parent->ComputePreferredBounds(&preferred);
  EXPECT_GT(preferred.Height(), 0);
  layout(Rect(0, 0, 100, 100));
  for (const FakeControl *c : controls)
    EXPECT_FALSE(c->bounds.IsRectEmpty());
}
