// Rectangles: stored top, bottom, left, right; built left, top, right, bottom.
#include <gtest/gtest.h>

#include <kvui/uitools.h>

using Tarvex::UITools::Rect;

// Width is right minus left (11 - 1 = 10) and height bottom minus top.
TEST(UitoolsRect, ConstructorTakesLeftTopRightBottom) {
  const Rect r(1, 2, 11, 22);
  EXPECT_EQ(r.Left(), 1);
  EXPECT_EQ(r.Top(), 2);
  EXPECT_EQ(r.Right(), 11);
  EXPECT_EQ(r.Bottom(), 22);
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Height(), 20);
}

TEST(UitoolsRect, EmptyNullAndTheInvalidMarker) {
  // Neither empty nor null: that takes zero width or height, or all four sides zero.
  const Rect invalid(0, 0, -1, -1);
  EXPECT_FALSE(invalid.IsRectEmpty());
  EXPECT_FALSE(invalid.IsRectNull());
  EXPECT_TRUE(Rect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_FALSE(Rect(5, 5, 5, 9).IsRectNull());
  // Left 9 lies past right 5, yet only a zero width or height counts as empty.
  EXPECT_FALSE(Rect(9, 0, 5, 4).IsRectEmpty()); // inverted is not empty
  EXPECT_TRUE(Rect().IsRectNull());
  EXPECT_FALSE(Rect(0, 0, 0, 0) == invalid);
}

TEST(UitoolsRect, MovesAndSizes) {
  Rect r(10, 20, 30, 60);
  // Each side moves outward by its own amount: 10 - 1 = 9, 20 - 2 = 18, 30 + 3 = 33 and 60 + 4 =
  // 64; the two-argument form below moves both sides of an axis by the same amount.
  r.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, Rect(9, 18, 33, 64));
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, Rect(10, 20, 30, 60));
  r.InflateRect(5, 6);
  EXPECT_EQ(r, Rect(5, 14, 35, 66));
  r.DeflateRect(5, 6);
  r.OffsetRect(-10, 5);
  EXPECT_EQ(r, Rect(0, 25, 20, 65));
  // MoveToXY keeps the size, 20 by 40, so only the left and top are given.
  r.MoveToXY(100, 200);
  EXPECT_EQ(r, Rect(100, 200, 120, 240));
  r.SetWidth(7);
  r.SetHeight(8);
  EXPECT_EQ(r, Rect(100, 200, 107, 208));
  r.SetRect(1, 2, 3, 4);
  EXPECT_EQ(r, Rect(1, 2, 3, 4));
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());
}

TEST(UitoolsRect, UnionAndIntersection) {
  struct case_s {
    Rect a, b, unite;
    bool union_empty;
    Rect meet;
    bool meet_empty;
  } cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 20, 20), Rect(0, 0, 20, 20), false, Rect(5, 5, 10, 10), false},
      {Rect(3, 3, 3, 9), Rect(7, 7, 7, 8), Rect(7, 7, 7, 8), true, Rect(), true},
      {Rect(3, 3, 3, 9), Rect(1, 1, 4, 4), Rect(1, 1, 4, 4), false, Rect(), true},
      {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(0, 0, 20, 10), false, Rect(), true},
  };
  for (const case_s &c : cases) {
    Rect u(9, 9, 99, 99);
    // The returned flag is whether the result is empty; the 9, 9, 99, 99 start values are always
    // overwritten.
    EXPECT_EQ(u.UnionRect(c.a, c.b), c.union_empty);
    EXPECT_EQ(u, c.unite);
    Rect i(9, 9, 99, 99);
    // Rectangles that only touch at x = 10 meet in nothing, giving the null rectangle.
    EXPECT_EQ(i.IntersectRect(c.a, c.b), c.meet_empty);
    EXPECT_EQ(i, c.meet);
  }
  Rect self(0, 0, 1, 1);
  // The one-argument form unites into the rectangle itself.
  self.UnionRect(Rect(4, 4, 6, 6));
  EXPECT_EQ(self, Rect(0, 0, 6, 6));
}
