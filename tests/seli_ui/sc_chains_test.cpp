// Chain discovery as the curve rules use it: connected, tangent and
// straightest chains through a small wireframe found through the display's
// octree, where a chain stops (branches, its own members, a crossing), the
// rules that reproduce it, and the stretch between two picks.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../platform/featmodel_fixture.h"
#include "../seli_model/sel_fixture.h"
#include "basesvc/memory/sm.h"
#include <kvui/sel_intent.h>
#include <kvui/sel_intent_sections.h>

namespace {

// A straight curve from (x0, y0) to (x1, y1) at z 0, filed in view 1 and
// in the display's octree.
std::string chain_line(int tag, double x0, double y0, double x1, double y1) {
  auto n = [](double v) { return std::to_string(v); };
  const std::string lo_x = n(std::min(x0, x1)), hi_x = n(std::max(x0, x1));
  const std::string lo_y = n(std::min(y0, y1)), hi_y = n(std::max(y0, y1));
  return "object " + std::to_string(tag) + " type=3 line=" + n(x0) + "," + n(y0) + ",0," + n(x1) + "," + n(y1) +
         ",0 box3=" + lo_x + "," + lo_y + ",0," + hi_x + "," + hi_y + ",0 box=1:" + lo_x + "," + lo_y + "," + hi_x +
         "," + hi_y + "\n";
}

// 10 runs to a T at (100, 0): 11 straight on, 12 up; 13 turns a little
// from 11's end. 14 is a full circle. 20..23 a square. 40, 41 nearly
// straight, 42 turns square from 41. 50..53 turn back and cross 50. 60
// runs into arc 61 (a quarter turn about (600, 700)), which leaves into 62;
// 63 runs straight on from 62.
std::string chain_model() {
  std::string m = "part 1\nview 1 -1000 -1000 2000 2000 work\n";
  m += chain_line(10, 0, 0, 100, 0);
  m += chain_line(11, 100, 0, 200, 0);
  m += chain_line(12, 100, 0, 100, 100);
  m += chain_line(13, 200, 0, 300, 50);
  m += "object 14 type=5 arc=0,6.283185307179586,500,500,0,50 box3=450,450,0,550,550,0 box=1:450,450,550,550\n";
  m += chain_line(20, 600, 0, 700, 0);
  m += chain_line(21, 700, 0, 700, 100);
  m += chain_line(22, 700, 100, 600, 100);
  m += chain_line(23, 600, 100, 600, 0);
  m += chain_line(40, 0, 300, 100, 300);
  m += chain_line(41, 100, 300, 200, 301);
  m += chain_line(42, 200, 301, 200, 400);
  m += chain_line(50, 0, 600, 100, 600);
  m += chain_line(51, 100, 600, 100, 700);
  m += chain_line(52, 100, 700, 50, 700);
  m += chain_line(53, 50, 700, 50, 550);
  m += chain_line(60, 500, 650, 600, 650);
  m += "object 61 type=5 arc=4.71238898038469,6.283185307179586,600,700,0,50 box3=600,650,0,650,700,0 "
       "box=1:600,650,650,700\n";
  m += chain_line(62, 650, 700, 650, 760);
  m += chain_line(63, 650, 760, 650, 800);
  return m;
}

constexpr double CHAIN_TOLERANCE = 0.01;
constexpr double ANGLE_TOLERANCE = 5; // degrees

struct chain_result_s {
  int result = -1;
  std::vector<tag_t> members;
  bool closed = false;
  std::vector<int> rule_kinds;
  std::vector<int> rule_sizes;
};

class ScChainTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(chain_model().c_str());
    start();
  }

  static chain_result_s discover(tag_t seed, int type, UI_SC_chain_filter_fn_t filter = nullptr,
                                 void *data = nullptr, double angle = ANGLE_TOLERANCE) {
    chain_result_s out;
    int count = 0, n_rules = 0;
    tag_t *entities = nullptr;
    std::uint8_t closed = 0;
    UI_SC_chain_rule_s *rules = nullptr;
    out.result = UI_SC_discover_chains(seed, type, true, CHAIN_TOLERANCE, angle, filter, data, &count,
                                       &entities, &closed, &n_rules, &rules);
    out.members.assign(entities, entities + count);
    out.closed = closed != 0;
    for (int i = 0; i < n_rules; ++i) {
      out.rule_kinds.push_back(rules[i].rule->rule_kinds[0]);
      out.rule_sizes.push_back(rules[i].n_entities);
    }
    SM_free(entities);
    UI_SC_free_chain_rules(n_rules, rules);
    return out;
  }

  static std::set<tag_t> as_set(const std::vector<tag_t> &tags) { return {tags.begin(), tags.end()}; }
};

TEST_F(ScChainTest, EachChainTypeStopsWhereItShould) {
  struct row_s {
    tag_t seed;
    int type;
    std::set<tag_t> members;
    bool closed;
    const char *why;
  } rows[] = {
      {10, UI_SC_CHAIN_CONNECTED, {10}, false, "a T-junction has two candidates: the connected chain stops"},
      {10, UI_SC_CHAIN_STRAIGHTEST, {10, 11, 13}, false, "the straightest branch runs on through the T"},
      {20, UI_SC_CHAIN_CONNECTED, {20, 21, 22, 23}, true, "a loop ends when its last gap closes"},
      {22, UI_SC_CHAIN_TANGENT, {22}, false, "square corners are no tangent continuation"},
      {40, UI_SC_CHAIN_TANGENT, {40, 41}, false, "within the angle the tangent chain goes on, not round 42's corner"},
      {40, UI_SC_CHAIN_CONNECTED, {40, 41, 42}, false, "the connected chain takes the corner too"},
      {50, UI_SC_CHAIN_CONNECTED, {50, 51, 52, 53}, false, "without a record a chain may cross itself"},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    const chain_result_s chain = discover(row.seed, row.type);
    EXPECT_EQ(as_set(chain.members), row.members);
    EXPECT_EQ(chain.members.size(), row.members.size()) << "each member once";
    EXPECT_EQ(chain.closed, row.closed);
    ASSERT_FALSE(chain.rule_kinds.empty());
  }
}

TEST_F(ScChainTest, ATangentChainRunsThroughAnArcTangentToItsLines) {
  // The toolbar's own angle, tighter than the turn of a sixteenth of the
  // quarter arc: only the curves' true tangents at the junctions pass.
  constexpr double TIGHT_ANGLE = 0.5;
  const std::set<tag_t> all{60, 61, 62, 63};
  for (tag_t seed : {60, 61, 62, 63}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(as_set(discover(seed, UI_SC_CHAIN_TANGENT, nullptr, nullptr, TIGHT_ANGLE).members), all);
    EXPECT_EQ(as_set(discover(seed, UI_SC_CHAIN_CONNECTED, nullptr, nullptr, TIGHT_ANGLE).members), all);
    EXPECT_EQ(as_set(discover(seed, UI_SC_CHAIN_STRAIGHTEST, nullptr, nullptr, TIGHT_ANGLE).members), all);
  }
}

TEST_F(ScChainTest, AChainIsListedInOrderWithOneRuleForItsStretch) {
  const chain_result_s chain = discover(11, UI_SC_CHAIN_STRAIGHTEST);
  // Extended both ways from the seed, then sorted end to end.
  const std::vector<tag_t> forward{10, 11, 13}, backward{13, 11, 10};
  EXPECT_TRUE(chain.members == forward || chain.members == backward);
  // Curves without a feature are taken one by one: a single-curve rule.
  ASSERT_EQ(chain.rule_kinds.size(), 1u);
  EXPECT_EQ(chain.rule_kinds[0], 20);
  EXPECT_EQ(chain.rule_sizes[0], 3);
}

TEST_F(ScChainTest, AClosedSeedComesAloneAndARejectedSeedGivesNothing) {
  const chain_result_s circle = discover(14, UI_SC_CHAIN_CONNECTED);
  EXPECT_EQ(circle.members, std::vector<tag_t>{14});
  EXPECT_TRUE(circle.closed);
  EXPECT_EQ(circle.rule_kinds, std::vector<int>{20});
  EXPECT_EQ(circle.result, 0);

  auto reject_seed = [](tag_t candidate, void *) { return candidate != 10; };
  const chain_result_s rejected = discover(10, UI_SC_CHAIN_STRAIGHTEST, reject_seed);
  EXPECT_EQ(rejected.result, 0);
  EXPECT_TRUE(rejected.members.empty());
  EXPECT_TRUE(rejected.rule_kinds.empty());

  // A candidate the filter rejects is no continuation.
  auto reject_11 = [](tag_t candidate, void *) { return candidate != 11; };
  EXPECT_EQ(as_set(discover(10, UI_SC_CHAIN_CONNECTED, reject_11).members), (std::set<tag_t>{10, 12}));
}

TEST_F(ScChainTest, ARecordThatForbidsCrossingEndsTheChainBeforeIt) {
  UI_SC_tbr_data_s record{};
  record.sorted_collector = 0;
  auto accept_all = [](tag_t, void *) { return true; };
  EXPECT_EQ(as_set(discover(50, UI_SC_CHAIN_CONNECTED, accept_all, &record).members),
            (std::set<tag_t>{50, 51, 52}));
  record.sorted_collector = 1;
  EXPECT_EQ(as_set(discover(50, UI_SC_CHAIN_CONNECTED, accept_all, &record).members),
            (std::set<tag_t>{50, 51, 52, 53}));
}

TEST_F(ScChainTest, ChainBetweenLeavesTheStartFromItsEndFarFromThePick) {
  const tag_t chain[] = {10, 11, 13};
  struct row_s {
    double pick_x;
    tag_t end;
    std::vector<tag_t> stretch;
    double moved_x;
    const char *why;
  } rows[] = {
      {110, 13, {11, 13}, 200, "picked near its start, the walk runs through the start's end"},
      {190, 10, {11, 10}, 100, "picked near its end, the walk runs back through its start"},
      {110, 0, {11, 13}, 200, "without an end entity the walk runs to the chain's end"},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    double pick[3] = {row.pick_x, 0, 0};
    tag_t *stretch = nullptr;
    int count = 0;
    UI_SC_trim_chain_between(11, row.end, pick, chain, 3, CHAIN_TOLERANCE, false, &stretch, &count);
    EXPECT_EQ(std::vector<tag_t>(stretch, stretch + count), row.stretch);
    EXPECT_DOUBLE_EQ(pick[0], row.moved_x);
    SM_free(stretch);
  }
  // Round a closed chain the walk wraps.
  const tag_t square[] = {20, 21, 22, 23};
  double pick[3] = {610, 0, 0};
  tag_t *stretch = nullptr;
  int count = 0;
  UI_SC_trim_chain_between(20, 23, pick, square, 4, CHAIN_TOLERANCE, true, &stretch, &count);
  EXPECT_EQ(std::vector<tag_t>(stretch, stretch + count), (std::vector<tag_t>{20, 21, 22, 23}));
  SM_free(stretch);
}

// A sheet whose fillet is bounded by two quarter arcs turning opposite ways
// about its axis: the tangent chain of edges runs over either arc.
class ScEdgeChainTest : public ScChainTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load((featmodel_fixture::HEADER + featmodel_fixture::filleted_sheet()).c_str());
    start();
  }
};

TEST_F(ScEdgeChainTest, ATangentChainOfEdgesCrossesEitherArcOfAFillet) {
  using namespace featmodel_fixture;
  struct row_s {
    tag_t seed;
    std::set<tag_t> members;
  } rows[] = {
      {FLOOR_FRONT, {FLOOR_FRONT, ARC_FRONT, WALL_FRONT}},
      {WALL_FRONT, {FLOOR_FRONT, ARC_FRONT, WALL_FRONT}},
      {FLOOR_BACK, {FLOOR_BACK, ARC_BACK, WALL_BACK}},
      {WALL_BACK, {FLOOR_BACK, ARC_BACK, WALL_BACK}},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.seed);
    const chain_result_s chain = discover(row.seed, UI_SC_CHAIN_TANGENT);
    EXPECT_EQ(as_set(chain.members), row.members);
    // The stretch was collected as the seed's tangent edges: one rule for it.
    EXPECT_EQ(chain.rule_kinds, std::vector<int>{2});
    EXPECT_EQ(chain.rule_sizes, std::vector<int>{3});
  }
}

} // namespace
