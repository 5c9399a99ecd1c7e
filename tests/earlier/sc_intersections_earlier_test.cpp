// In the earlier release the library finds where a section's chain stops
// at intersections itself: from the pick on the seed it walks the chain
// both ways and reports the first curve crossing each side, with the
// crossing point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "modeldoc/model/point_collection.h"
#include <kvui/sel_intent_earlier.h>

namespace {

class ScIntersectionsEarlierTest : public SelectionTest {
protected:
  static constexpr tag_t INTERSECTIONS_BODY = 300;
  // A straight curve at z 0 filed in view 1 and the display's octree.
  static std::string line_of(int tag, double x0, double y0, double x1, double y1, const char *extra = "") {
    auto n = [](double v) { return std::to_string(v); };
    const std::string lo_x = n(std::min(x0, x1)), hi_x = n(std::max(x0, x1));
    const std::string lo_y = n(std::min(y0, y1)), hi_y = n(std::max(y0, y1));
    return "object " + std::to_string(tag) + " type=3 line=" + n(x0) + "," + n(y0) + ",0," + n(x1) + "," + n(y1) +
           ",0 box3=" + lo_x + "," + lo_y + ",0," + hi_x + "," + hi_y + ",0 box=1:" + lo_x + "," + lo_y + "," +
           hi_x + "," + hi_y + " " + extra + "\n";
  }

  // 10-12 run along y 0 from 0 to 300, crossed by 20 at x 50 and 21 at x
  // 250; 22 (another part) and 23 cross 11. 30 is a circle crossed once,
  // by 31. 40 runs along y 300 and 41 lies on it from x 50 to 150. 60-64
  // a lasso: 60 leads to the loop 61-64. 70 runs at z 0 into the box body
  // 300 (x 1000 to 1100), crossing its bottom edge along y at x 1000.
  void SetUp() override {
    SelectionTest::SetUp();
    std::string m = "part 1 work\npart 2\nview 1 -1000 -1000 2000 2000 work\n";
    m += line_of(10, 0, 0, 100, 0);
    m += line_of(11, 100, 0, 200, 0);
    m += line_of(12, 200, 0, 300, 0);
    m += line_of(20, 50, -10, 50, 10);
    m += line_of(21, 250, -10, 250, 10);
    m += line_of(22, 150, -10, 150, 10, "part=2");
    m += line_of(23, 120, -10, 120, 10);
    m += "object 30 type=5 arc=0,6.283185307179586,500,0,0,50 box3=450,-50,0,550,50,0 box=1:450,-50,550,50\n";
    m += line_of(31, 500, -100, 500, -20);
    m += line_of(40, 0, 300, 100, 300);
    m += line_of(41, 50, 300, 150, 300);
    m += line_of(60, 0, 600, 100, 600);
    m += line_of(61, 100, 600, 200, 600);
    m += line_of(62, 200, 600, 200, 700);
    m += line_of(63, 200, 700, 100, 700);
    m += line_of(64, 100, 700, 100, 600);
    m += line_of(70, 950, 50, 1050, 50);
    m += solids_fixture::box(INTERSECTIONS_BODY, 1000, 0, 0, 100, 100, 100, "box3=1000,0,0,1100,100,100");
    load(m.c_str());
    start();
  }

  struct ends_s {
    int result = -1;
    tag_t start = NULL_TAG, end = NULL_TAG;
    double start_point[3] = {}, end_point[3] = {};
  };

  static ends_s discover(const std::vector<tag_t> &members, tag_t seed, double x, double y,
                         UI_SC_intersection_filter_fn_t filter = nullptr, void *data = nullptr) {
    ends_s out;
    const std::vector<std::uint8_t> reversed(members.size(), 0);
    const double pick[3] = {x, y, 0};
    tag_t start_again = 99, end_again = 99;
    out.result = UI_SC_discover_intersections(static_cast<int>(members.size()), members.data(), reversed.data(), seed,
                                              pick, 0.01, filter, data, &out.start, &out.end, &start_again,
                                              &end_again, out.start_point, out.end_point);
    EXPECT_EQ(start_again, out.start);
    EXPECT_EQ(end_again, out.end);
    return out;
  }

  static double gap(const double p[3], double x, double y) { return std::hypot(p[0] - x, p[1] - y, p[2]); }
};

TEST_F(ScIntersectionsEarlierTest, EachSideStopsAtTheFirstCurveCrossingIt) {
  struct row_s {
    std::vector<tag_t> members;
    tag_t seed;
    double x, y;
    tag_t start, end;
    double start_x, end_x; // where on y 0 (unchecked for no connector)
    const char *why;
  } rows[] = {
      {{10, 11, 12, 23}, 11, 160, 0, 20, 21, 50, 250,
       "crossed on each side along the neighbours: 22 is of another part, 23 a member of the chain"},
      {{10, 11, 12}, 11, 160, 0, 23, 21, 120, 250, "23 crosses the seed before the pick"},
      {{10, 11, 12}, 11, 110, 0, 20, 23, 50, 120, "a crossing of the seed after the pick ends that side"},
      {{10, 11, 12}, 10, 10, 0, NULL_TAG, 20, 0, 50, "nothing before the pick: that side stays open"},
      {{10, 11, 12}, 12, 290, 0, 21, NULL_TAG, 250, 0, "nothing after the pick either"},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    const ends_s ends = discover(row.members, row.seed, row.x, row.y);
    EXPECT_EQ(ends.result, 0);
    EXPECT_EQ(ends.start, row.start);
    EXPECT_EQ(ends.end, row.end);
    if (row.start != NULL_TAG) {
      EXPECT_LT(gap(ends.start_point, row.start_x, 0), 1e-6);
    }
    if (row.end != NULL_TAG) {
      EXPECT_LT(gap(ends.end_point, row.end_x, 0), 1e-6);
    }
  }
}

TEST_F(ScIntersectionsEarlierTest, AClosedSeedCrossedOnceWrapsRoundToTheSameCurve) {
  const ends_s ends = discover({30}, 30, 550, 0);
  EXPECT_EQ(ends.start, 31u);
  EXPECT_EQ(ends.end, 31u);
  EXPECT_LT(gap(ends.start_point, 500, -50), 1e-6);
  EXPECT_LT(gap(ends.end_point, 500, -50), 1e-6);
}

TEST_F(ScIntersectionsEarlierTest, ACurveRunningAlongTheChainCrossesAtTheEndsOfTheSharedStretch) {
  // 41 shares x 50 to 100 with 40: those two ends stand for it.
  const ends_s inside = discover({40}, 40, 75, 300);
  EXPECT_EQ(inside.start, 41u);
  EXPECT_EQ(inside.end, 41u);
  EXPECT_LT(gap(inside.start_point, 50, 300), 1e-6);
  EXPECT_LT(gap(inside.end_point, 100, 300), 1e-6);
  const ends_s before = discover({40}, 40, 10, 300);
  EXPECT_EQ(before.start, NULL_TAG);
  EXPECT_EQ(before.end, 41u);
  EXPECT_LT(gap(before.end_point, 50, 300), 1e-6);
}

TEST_F(ScIntersectionsEarlierTest, TheFilterDecidesWhichCrossingsCount) {
  struct refusal_s {
    tag_t refused;
    std::vector<tag_t> asked;
  } refusal{20, {}};
  auto filter = [](tag_t member, tag_t candidate, const double *, void *data) {
    auto *r = static_cast<refusal_s *>(data);
    EXPECT_EQ(member, candidate);
    r->asked.push_back(candidate);
    return candidate != r->refused;
  };
  const ends_s ends = discover({10, 11, 12, 23}, 11, 160, 0, filter, &refusal);
  EXPECT_EQ(ends.start, NULL_TAG) << "20 refused: nothing else crosses the start side";
  EXPECT_EQ(ends.end, 21u);
  EXPECT_NE(std::find(refusal.asked.begin(), refusal.asked.end(), 20u), refusal.asked.end());
}

TEST_F(ScIntersectionsEarlierTest, AWalkRoundALoopOfTheChainEnds) {
  // From 60 the walk enters the loop 61-64 and comes back to 61, filed
  // before the seed: it searches each member once and stops there.
  const ends_s ends = discover({61, 62, 63, 64, 60}, 60, 50, 600);
  EXPECT_EQ(ends.result, 0);
  EXPECT_EQ(ends.start, NULL_TAG);
  EXPECT_EQ(ends.end, NULL_TAG);
}

TEST_F(ScIntersectionsEarlierTest, ABadToleranceIsTheErrorOfFilingTheChain) {
  const std::vector<tag_t> members{10, 11};
  const std::uint8_t reversed[2] = {0, 0};
  const double pick[3] = {50, 0, 0};
  tag_t connectors[4] = {1, 1, 1, 1};
  double points[2][3];
  EXPECT_NE(UI_SC_discover_intersections(2, members.data(), reversed, 10, pick, NAN, nullptr, nullptr, &connectors[0],
                                         &connectors[1], &connectors[2], &connectors[3], points[0], points[1]),
            0);
  EXPECT_EQ(connectors[0], NULL_TAG);
  EXPECT_EQ(connectors[1], NULL_TAG);
}

TEST_F(ScIntersectionsEarlierTest, ABodyStopsTheChainWhereOneOfItsEdgesCrossesIt) {
  const ends_s ends = discover({70}, 70, 960, 50);
  EXPECT_EQ(ends.start, NULL_TAG);
  EXPECT_EQ(ends.end, INTERSECTIONS_BODY + solids_fixture::DA);
  EXPECT_LT(gap(ends.end_point, 1000, 50), 1e-6);
}

// The point where a chain stops is the crossing of its two curves: it has
// coordinates, the crossing nearest its help point.
TEST_F(ScIntersectionsEarlierTest, AnIntersectionPointHasTheCoordinatesWhereItsCurvesCross) {
  const struct {
    const char *what;
    tag_t first, second;
    double help[3];
    bool meet;
    double at[3];
  } cases[] = {
      {"two lines crossing", 10, 20, {40, 0, 0}, true, {50, 0, 0}},
      {"a line crossing the chain's middle", 11, 23, {0, 0, 0}, true, {120, 0, 0}},
      {"a circle and a line", 30, 31, {500, -60, 0}, true, {500, -50, 0}},
      {"lines that never meet", 10, 21, {0, 0, 0}, false, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    tag_t point = NULL_TAG;
    ASSERT_EQ(JA_POINT_COLLECTION_create_point_intersect_curve_curve(PART_ask_work_part(), c.first, c.second, 0,
                                                                     c.help, 1, &point),
              0);
    double at[3] = {-1, -1, -1};
    ASSERT_EQ(JA_POINT_ask_coordinates(point, at), c.meet);
    if (c.meet) {
      EXPECT_NEAR(std::hypot(at[0] - c.at[0], at[1] - c.at[1], at[2] - c.at[2]), 0, 1e-6);
    }
  }
}

} // namespace
