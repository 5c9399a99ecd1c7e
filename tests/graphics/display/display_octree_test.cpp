// The display's octree of its objects' model boxes, the frustum of each
// view, its records' flag word and primitive addresses, and frames that
// take time on the session's clock by the level each object is drawn at.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/display/view_table.h"
#include "session_fixture.h"
#include <kvui/evt.h>

namespace {

using tags_t = std::set<OCTR_tag_t>;

// A set hides duplicates, so the size check is what catches a query returning the same tag twice.
tags_t as_set(const std::vector<OCTR_tag_t> &v) {
  tags_t s(v.begin(), v.end());
  EXPECT_EQ(s.size(), v.size()) << "an object answered twice";
  return s;
}

// Distance from a point to a box stored as min x, y, z then max x, y, z: on each axis the gap is
// the larger of below-min and above-max, zero inside. Example: point (0,0,0) and box x 3..4, y
// -1..1, z -1..1 give gaps 3, 0, 0 and a distance of 3.
double point_box_dist(const double p[3], const double b[6]) {
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const double d = std::max({b[i] - p[i], 0.0, p[i] - b[i + 3]});
    d2 += d * d;
  }
  return std::sqrt(d2);
}

// A box is outside when, for some plane, even its corner farthest along the plane's normal gives a
// negative n·x + d; taking the max coordinate for a non-negative normal component and the min
// otherwise picks that corner. The test is conservative: a box that passes every plane counts as
// inside even if it misses the frustum near a corner, and the tree's answers are expected to match
// exactly this.
bool outside(const OCTR_frustum_s &f, const double b[6]) {
  for (const auto &pl : f.planes) {
    double far = pl[3];
    for (int i = 0; i < 3; ++i)
      far += pl[i] * (pl[i] >= 0 ? b[i + 3] : b[i]);
    if (far < 0)
      return true;
  }
  return false;
}

// Filter that accepts odd tags; the user pointer is ignored.
bool odd_tag(OCTR_tag_t tag, void *) { return tag % 2 == 1; }

// Lets unique_ptr free trees with OCTR_delete, so an ASSERT that returns early still releases the
// tree.
struct octree_deleter_s {
  void operator()(OCTR_octree_s *o) const { OCTR_delete(o); }
};

// Boxes of all sizes, some far away (the tree must grow to hold them),
// then moves and removals: every query agrees with a scan of the boxes.
TEST(OctreeTest, QueriesAgreeWithAScanAfterAddsMovesAndRemovals) {
  std::unique_ptr<OCTR_octree_s, octree_deleter_s> tree(OCTR_create());
  std::mt19937 random(7);
  // Centres fall in -500..500 times the spread; sides are 0..40, except every 50th tag, whose
  // sides are up to twenty times longer (up to 800).
  std::uniform_real_distribution<double> where(-500, 500), size(0, 40);
  std::map<OCTR_tag_t, std::array<double, 6>> boxes;
  auto place = [&](OCTR_tag_t tag, double spread) {
    std::array<double, 6> b;
    for (int i = 0; i < 3; ++i) {
      b[i] = where(random) * spread;
      b[i + 3] = b[i] + (tag % 50 == 0 ? size(random) * 20 : size(random));
    }
    ASSERT_TRUE(OCTR_add_object(tree.get(), tag, b.data()));
    boxes[tag] = b;
  };
  // Tags 1401 to 1500 use spread 8, putting centres as far as ±4000, which the tree must grow to
  // hold.
  for (OCTR_tag_t tag = 1; tag <= 1500; ++tag)
    place(tag, tag > 1400 ? 8 : 1);
  // Adding an existing tag again is a move; overwriting the map entry keeps the scan in step with
  // the tree.
  for (OCTR_tag_t tag = 1; tag <= 1500; tag += 7)
    place(tag, 1); // moved
  // Tag 3 is among those removed, so removing it once more must fail, and the count must equal
  // what the map holds.
  for (OCTR_tag_t tag = 3; tag <= 1500; tag += 11) {
    ASSERT_TRUE(OCTR_remove_object(tree.get(), tag));
    boxes.erase(tag);
  }
  EXPECT_FALSE(OCTR_remove_object(tree.get(), 3));
  ASSERT_EQ(OCTR_ask_object_count(tree.get()), static_cast<int>(boxes.size()));

  const double point[3] = {30, -20, 10};
  const double radius = 120;
  // Box from (-200,-150,-100) to (250,100,300) whose frustum the queries below are run against.
  double cut[6] = {-200, -150, -100, 250, 100, 300};
  OCTR_frustum_s frustum;
  ASSERT_TRUE(OCTR_frustum_of_box(cut, &frustum));

  tags_t near, far, in, out, odd_in;
  OCTR_tag_t nearest = 0;
  double nearest_d = HUGE_VAL;
  // Reference scan over the remaining boxes; the map iterates in tag order, so the strict
  // less-than keeps the lower tag when two odd tags inside the frustum are equally near.
  for (const auto &[tag, b] : boxes) {
    const double d = point_box_dist(point, b.data());
    (d <= radius ? near : far).insert(tag);
    (outside(frustum, b.data()) ? out : in).insert(tag);
    if (!outside(frustum, b.data()) && tag % 2 == 1 && d < nearest_d) {
      nearest_d = d;
      nearest = tag;
    }
    if (!outside(frustum, b.data()) && tag % 2 == 1 && d <= radius)
      odd_in.insert(tag);
  }
  // Guards against the sets being empty, which would let the equality checks pass without testing
  // anything.
  ASSERT_FALSE(near.empty());
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(as_set(OCTR_ask_point_neighbors(tree.get(), point, radius)), near);
  EXPECT_EQ(as_set(OCTR_ask_objects_outside_sphere(tree.get(), point, radius, nullptr, nullptr)), far);
  EXPECT_EQ(as_set(OCTR_ask_filter_objects_outside_frustum(tree.get(), &frustum, nullptr, nullptr)), out);
  EXPECT_EQ(as_set(OCTR_ask_objects_in_frustum_filtered(tree.get(), &frustum, nullptr, nullptr)), in);
  EXPECT_EQ(as_set(OCTR_ask_point_neighbors_filtered(tree.get(), point, radius, &frustum, odd_tag, nullptr)),
            odd_in);
  EXPECT_EQ(OCTR_ask_nearest_with_filter(tree.get(), point, &frustum, odd_tag, nullptr), nearest);

  // The model bounds must enclose every remaining box on every axis.
  double model[6];
  ASSERT_TRUE(OCTR_ask_model_bounds(tree.get(), model));
  for (const auto &[tag, b] : boxes)
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(model[i], b[i]);
      EXPECT_GE(model[i + 3], b[i + 3]);
    }
  // The scan takes the first remaining tag and collects every other box whose extent, grown by 5
  // on each axis, still overlaps it.
  const OCTR_tag_t some = boxes.begin()->first;
  const auto &sb = boxes.begin()->second;
  tags_t touching;
  for (const auto &[tag, b] : boxes) {
    bool apart = false;
    for (int i = 0; i < 3; ++i)
      apart = apart || b[i + 3] < sb[i] - 5 || sb[i + 3] + 5 < b[i];
    if (!apart && tag != some)
      touching.insert(tag);
  }
  // Within 5 on every axis is within 5 x sqrt(3): the scan's set is a
  // subset, and everything answered is within that distance.
  const tags_t neighbours = as_set(OCTR_ask_object_neighbors_filtered(tree.get(), some, 5, nullptr, nullptr));
  // An object is never its own neighbour.
  EXPECT_EQ(neighbours.count(some), 0u);
  for (OCTR_tag_t tag : neighbours)
    EXPECT_TRUE(touching.count(tag)) << tag;
}

TEST(OctreeTest, RefusesBadBoxesAndAnswersNothingWhenEmpty) {
  std::unique_ptr<OCTR_octree_s, octree_deleter_s> tree(OCTR_create());
  // The first box has min x 1 above max x 0; the second has an infinite max x. Both must be
  // refused, leaving the tree empty.
  const double reversed[6] = {1, 0, 0, 0, 1, 1};
  const double not_finite[6] = {0, 0, 0, HUGE_VAL, 1, 1};
  EXPECT_FALSE(OCTR_add_object(tree.get(), 5, reversed));
  EXPECT_FALSE(OCTR_add_object(tree.get(), 5, not_finite));
  double box[6];
  // With nothing filed there are no bounds, the nearest answer is tag 0 and even a radius of 1e9
  // finds nothing.
  EXPECT_FALSE(OCTR_ask_model_bounds(tree.get(), box));
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(OCTR_ask_nearest_with_filter(tree.get(), p, nullptr, nullptr, nullptr), 0u);
  EXPECT_TRUE(OCTR_ask_point_neighbors(tree.get(), p, 1e9).empty());
  // Two objects at the same distance: the lower tag.
  const double a[6] = {1, 0, 0, 2, 1, 1}, b[6] = {-2, 0, 0, -1, 1, 1};
  OCTR_add_object(tree.get(), 9, a);
  OCTR_add_object(tree.get(), 4, b);
  EXPECT_EQ(OCTR_ask_nearest_with_filter(tree.get(), p, nullptr, nullptr, nullptr), 4u);
  // A point a float cannot hold, or no number, is near nothing, however wide the radius.
  EXPECT_EQ(OCTR_ask_point_neighbors(tree.get(), p, 10).size(), 2u);
  // 1e39 and -1e300 lie beyond float range and NaN is no number; none of them is near anything
  // even with an infinite radius.
  for (double beyond : {1e39, -1e300, std::nan("")}) {
    const double far[3] = {0, beyond, 0};
    EXPECT_TRUE(OCTR_ask_point_neighbors(tree.get(), far, HUGE_VAL).empty()) << beyond;
  }
}

// View 1 shows x 0..1000, y 0..800 at scale 1 and clips in depth between
// 50 (front) and -50 (back). Objects 10-12 are inside, 13 to the right,
// 14 behind the back clip, 15 has no model box, 16 is in no view.
constexpr const char *DISPLAY_OCTREE_MODEL = "part 1 work root\n"
                              "view 1 0 0 1000 800 work front=50 back=-50\n"
                              "view 2 0 0 1000 800\n"
                              "object 10 type=70 box=1:10,10,20,20 box3=10,10,0,20,20,10 faces=50\n"
                              "object 11 type=70 box=1:100,100,120,120 box3=100,100,0,120,120,10\n"
                              "object 12 type=70 box=1:500,500,520,520 box3=500,500,0,520,520,10 lod=1:box\n"
                              "object 13 type=70 box=1:1100,10,1120,20 box3=1100,10,0,1120,20,10\n"
                              "object 14 type=70 box=1:10,10,20,20 box3=10,10,-90,20,20,-60\n"
                              "object 15 type=3 box=1:10,10,20,20\n"
                              "object 16 type=70 box3=0,0,0,1,1,1\n";

// Flags per view kept with the objects as they are added, moved, removed
// and their flags change: the flagged queries agree with a scan, and the
// filter is asked only about objects that meet the condition.
TEST(OctreeTest, FlaggedQueriesAgreeWithAScanAsFlagsChange) {
  std::unique_ptr<OCTR_octree_s, octree_deleter_s> tree(OCTR_create());
  std::mt19937 random(11);
  std::uniform_real_distribution<double> where(-500, 500), size(0, 30);
  std::uniform_int_distribution<int> bits(0, 7);
  // Eight equally likely draws map to flag words: three give 0, three include 0x800, and 0x400 and
  // 0x8000 appear alone once each, with 0x8000 also combined with 0x800.
  constexpr std::uint32_t BIT_FOR[8] = {0, 0, 0, 0x400, 0x800, 0x800, 0x8000, 0x800 | 0x8000};
  std::map<OCTR_tag_t, std::array<double, 6>> boxes;
  std::map<std::pair<int, OCTR_tag_t>, std::uint32_t> flags;
  auto place = [&](OCTR_tag_t tag, double spread) {
    std::array<double, 6> b;
    for (int i = 0; i < 3; ++i) {
      b[i] = where(random) * spread;
      b[i + 3] = b[i] + size(random);
    }
    ASSERT_TRUE(OCTR_add_object(tree.get(), tag, b.data()));
    boxes[tag] = b;
  };
  // Gives the object a random flag word in each of views 1 and 2, mirrored in the map keyed by
  // view and tag.
  auto flag = [&](OCTR_tag_t tag) {
    for (int view : {1, 2}) {
      const std::uint32_t f = BIT_FOR[bits(random)];
      ASSERT_TRUE(OCTR_set_object_flags(tree.get(), tag, view, f));
      flags[{view, tag}] = f;
    }
  };
  for (OCTR_tag_t tag = 1; tag <= 2000; ++tag) {
    place(tag, 1);
    flag(tag);
  }
  // Tags divisible by 3 move with spread 4, as far as ±2000.
  for (OCTR_tag_t tag = 1; tag <= 2000; tag += 5)
    place(tag, tag % 3 == 0 ? 4 : 1); // moved, some far enough to grow the tree
  for (OCTR_tag_t tag = 2; tag <= 2000; tag += 9)
    flag(tag);
  // Tag 4 is the first removed, so setting its flags must fail.
  for (OCTR_tag_t tag = 4; tag <= 2000; tag += 13) {
    ASSERT_TRUE(OCTR_remove_object(tree.get(), tag));
    boxes.erase(tag);
  }
  EXPECT_FALSE(OCTR_set_object_flags(tree.get(), 4, 1, 0x800)) << "not in the tree";
  // Re-adding tag 4 must start with no flags, while the map still holds its old words; resetting
  // both map entries keeps the scan in step.
  OCTR_tag_t reused = 4;
  place(reused, 1);
  EXPECT_EQ(OCTR_ask_object_flags(tree.get(), reused, 1), 0u) << "a new filing starts without flags";
  flags[{1, reused}] = flags[{2, reused}] = 0;

  double cut[6] = {-250, -300, -200, 200, 150, 350};
  OCTR_frustum_s frustum;
  ASSERT_TRUE(OCTR_frustum_of_box(cut, &frustum));
  // View 3 was never flagged, so the scan reads 0 for every object in that view.
  const OCTR_flag_condition_s conditions[] = {
      {1, 0x800, 0, 0},        {1, 0, 0x400 | 0x800 | 0x8000, 0}, {2, 0x800 | 0x8000, 0, 0}, {2, 0, 0x800, 0},
      {3, 0x800, 0, 0},        {3, 0, 0x800, 0},                  {1, 0, 0x8000, 0x400 | 0x800},
      {2, 0, 0, 0x400 | 0x8000}};
  const double point[3] = {40, -60, 20};
  for (const OCTR_flag_condition_s &want : conditions) {
    tags_t in, out;
    OCTR_tag_t nearest = 0;
    double nearest_d = HUGE_VAL;
    for (const auto &[tag, b] : boxes) {
      const std::uint32_t f = flags[{want.view, tag}];
      // An object meets the condition when it has all required bits, none of the refused ones,
      // and, if any is non-zero, at least one bit of any. Example with required 0, refused 0x8000
      // and any 0x400|0x800: 0x800 passes, 0x8800 is refused and 0 lacks any.
      if ((f & want.required) != want.required || (f & want.refused) != 0 || (want.any != 0 && (f & want.any) == 0))
        continue;
      (outside(frustum, b.data()) ? out : in).insert(tag);
      const double d = point_box_dist(point, b.data());
      if (!outside(frustum, b.data()) && d < nearest_d) {
        nearest_d = d;
        nearest = tag;
      }
    }
    int asked = 0;
    // Counts each filter call and accepts every object; the count must equal the inside set's
    // size, so the filter is asked only about objects that meet the condition and lie in the
    // frustum.
    auto count = [](OCTR_tag_t, void *n) {
      ++*static_cast<int *>(n);
      return true;
    };
    const std::string name = "view " + std::to_string(want.view) + " required " + std::to_string(want.required) +
                             " refused " + std::to_string(want.refused);
    EXPECT_EQ(as_set(OCTR_ask_flagged_objects_in_frustum(tree.get(), &frustum, &want, count, &asked)), in) << name;
    EXPECT_EQ(asked, static_cast<int>(in.size())) << name;
    EXPECT_EQ(as_set(OCTR_ask_flagged_objects_outside_frustum(tree.get(), &frustum, &want, nullptr, nullptr)), out)
        << name;
    EXPECT_EQ(OCTR_ask_nearest_flagged(tree.get(), point, &frustum, &want, nullptr, nullptr), nearest) << name;
  }
  // Flags cleared everywhere: nothing is required-bit flagged any more.
  for (const auto &[tag, b] : boxes)
    for (int view : {1, 2})
      OCTR_set_object_flags(tree.get(), tag, view, 0);
  const OCTR_flag_condition_s culled{1, 0x800, 0, 0};
  EXPECT_TRUE(OCTR_ask_flagged_objects_in_frustum(tree.get(), &frustum, &culled, nullptr, nullptr).empty());
}

class DisplayOctreeTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(DISPLAY_OCTREE_MODEL, &error), 0) << error;
  }
  // Builds the view's frustum and asks the display's octree which objects fall outside it; EXPECT
  // rather than ASSERT lets an unknown view report a failure and still run the query.
  static tags_t outside_view(int view) {
    OCTR_frustum_s f;
    EXPECT_TRUE(DSS_OCTR_ask_view_frustum(view, &f));
    return as_set(OCTR_ask_filter_objects_outside_frustum(DISPLAY_ask_octree(), &f, nullptr, nullptr));
  }
};

TEST_F(DisplayOctreeTest, HoldsTheShownObjectsAsTheyComeMoveAndGo) {
  OCTR_octree_s *tree = DISPLAY_ask_octree();
  // Objects 10 to 14 are counted: 15 has no model box and 16 is in no view.
  EXPECT_EQ(OCTR_ask_object_count(tree), 5) << "objects with a model box that a view shows";
  std::string error;
  // Object 20 is shown only in view 2, yet its model box still enters the shared tree.
  ASSERT_TRUE(MODEL_add_object_line("20 type=70 box=2:0,0,5,5 box3=2000,0,0,2005,5,5", &error)) << error;
  double box[6];
  ASSERT_TRUE(OCTR_ask_object_bounds(tree, 20, box));
  EXPECT_EQ(box[0], 2000);
  ASSERT_TRUE(DSS_move_object(11, 1000, 0));
  ASSERT_TRUE(OCTR_ask_object_bounds(tree, 11, box));
  EXPECT_EQ(box[0], 1100) << "the model box moves with the object";
  // After the move, 11 starts at x 1100, past view 1's x range like 13; 14 lies behind the back
  // clip and 20 sits at x 2000.
  EXPECT_EQ(outside_view(1), (tags_t{11, 13, 14, 20}));
  ASSERT_TRUE(MODEL_delete_object(11));
  EXPECT_FALSE(OCTR_ask_object_bounds(tree, 11, box));
  // View 1 was 13's only view, so removing it from that view's index drops it from the tree.
  ASSERT_TRUE(DSS_IIF_delete_from_iif(1, 13));
  EXPECT_FALSE(OCTR_ask_object_bounds(tree, 13, box)) << "shown in no view any more";
  MODEL_clear();
  EXPECT_EQ(OCTR_ask_object_count(tree), 0);
}

// Flags reach view 1's entry in the octree both through set_flags and through a lookup, change and
// update of the record; moving 11 keeps its flags, and clearing 11 and deleting 13 leaves none.
TEST_F(DisplayOctreeTest, TheOctreeKeepsEachViewsRecordFlags) {
  OCTR_octree_s *tree = DISPLAY_ask_octree();
  const OCTR_flag_condition_s culled{1, 0x800, 0, 0};
  OCTR_frustum_s everything;
  const double all[6] = {-1e6, -1e6, -1e6, 1e6, 1e6, 1e6};
  ASSERT_TRUE(OCTR_frustum_of_box(all, &everything));
  auto culled_now = [&] { return as_set(OCTR_ask_flagged_objects_in_frustum(tree, &everything, &culled, nullptr, nullptr)); };
  EXPECT_TRUE(culled_now().empty());
  ASSERT_TRUE(DSS_IIF_set_flags(1, 11, 0x800));
  DSS_IIF_record_s r{};
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 13, &r));
  r.flags |= 0x800;
  ASSERT_TRUE(DSS_IIF_update_record(1, &r));
  EXPECT_EQ(culled_now(), (tags_t{11, 13}));
  ASSERT_TRUE(DSS_move_object(11, 1000, 0));
  EXPECT_EQ(culled_now(), (tags_t{11, 13})) << "flags move with the object";
  ASSERT_TRUE(DSS_IIF_set_flags(1, 11, 0));
  ASSERT_TRUE(DSS_IIF_delete_from_iif(1, 13));
  EXPECT_TRUE(culled_now().empty());
}

TEST_F(DisplayOctreeTest, AViewsFrustumFollowsItsClippingDepthsAndMatrix) {
  // View 1 clips depth at 50 and -50, so 14, at z -90..-60, falls outside; view 2 has no clipping
  // and keeps it.
  EXPECT_EQ(outside_view(1), (tags_t{13, 14}));
  EXPECT_EQ(outside_view(2), (tags_t{13})) << "no depth clipping: the frustum spans the model";
  double front[3], back[3];
  ASSERT_TRUE(DSS_OCTR_ask_front_point(1, front));
  ASSERT_TRUE(DSS_OCTR_ask_back_point(1, back));
  // The front point is the centre of the 1000 by 800 window at the front depth: (500, 400, 50).
  EXPECT_DOUBLE_EQ(front[2], 50);
  EXPECT_DOUBLE_EQ(back[2], -50);
  EXPECT_DOUBLE_EQ(front[0], 500);
  EXPECT_DOUBLE_EQ(front[1], 400);
  OCTR_frustum_s f;
  double bounds[6];
  ASSERT_TRUE(DSS_OCTR_ask_view_frustum(1, &f));
  ASSERT_TRUE(DSS_OCTR_ask_frustum_bounds(&f, bounds));
  EXPECT_DOUBLE_EQ(bounds[3], 1000);
  EXPECT_DOUBLE_EQ(bounds[4], 800);
  // Nearest to the front point inside the frustum.
  EXPECT_EQ(OCTR_ask_nearest_with_filter(DISPLAY_ask_octree(), front, &f, nullptr, nullptr), 12u);
  // View 9 does not exist, so no frustum is built.
  EXPECT_FALSE(DSS_OCTR_ask_view_frustum(9, &f));
}

TEST_F(DisplayOctreeTest, ScaledAndTranslatedViewsCullWhatLeavesTheirClipping) {
  std::string error;
  // Twice the scale: the view shows model x 0..500, y 0..400.
  ASSERT_EQ(MODEL_load_text("part 1 work root\nview 1 0 0 1000 800 work scale=2\n"
                            "object 10 type=70 box=1:0,0,1,1 box3=10,10,0,20,20,10\n"
                            "object 11 type=70 box=1:0,0,1,1 box3=490,10,0,510,20,10\n"
                            "object 12 type=70 box=1:0,0,1,1 box3=600,10,0,620,20,10\n",
                            &error),
            0)
      << error;
  // At scale 2 the view reaches x 500: 11, spanning 490..510, overlaps and stays, while 12 at
  // 600..620 is outside.
  EXPECT_EQ(outside_view(1), (tags_t{12}));
}

// In this model 10 and 11 are in view 1 with distinct primitive addresses, 10 has none in view 2,
// and six objects have a view 1 box.
TEST_F(DisplayOctreeTest, RecordsCarryLevelsAndPrimitiveAddresses) {
  DSS_IIF_record_s a{}, b{};
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 10, &a));
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 11, &b));
  EXPECT_NE(a.address, DSS_NO_PRIMITIVES);
  EXPECT_NE(a.address, b.address);
  EXPECT_EQ(DSS_IIF_ask_cgp_address(1, 10), a.address);
  EXPECT_EQ(DSS_IIF_ask_cgp_address(2, 10), DSS_NO_PRIMITIVES);
  EXPECT_EQ(DSS_IIF_ask_entity_count(1, 1, 0), 6);
  // The level is packed into the flag word beside the reduced bit; changing the level leaves the
  // other bits alone and reads back as set.
  a.flags = DSS_IIF_with_level(a.flags | DSS_IIF_REDUCED, DSS_LEVEL_BOX);
  ASSERT_TRUE(DSS_IIF_update_record(1, &a));
  DSS_IIF_record_s again{};
  ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 10, &again));
  EXPECT_EQ(DSS_IIF_ask_level(again.flags), DSS_LEVEL_BOX);
  EXPECT_TRUE(again.flags & DSS_IIF_REDUCED);
  EXPECT_EQ(DSS_IIF_ask_level(DSS_IIF_with_level(again.flags, DSS_LEVEL_HIDDEN)), DSS_LEVEL_HIDDEN);
  // Object 16 is in no view, so updating its record must fail.
  DSS_IIF_record_s missing{16, 0, {}};
  EXPECT_FALSE(DSS_IIF_update_record(1, &missing));
}

// Holds the session clock's milliseconds at the moment the time-out fires.
unsigned due_at_ms = 0;
unsigned note_due(void *) {
  due_at_ms = static_cast<unsigned>(HL_now_ms());
  return 0;
}

TEST_F(DisplayOctreeTest, AFrameTakesTimeByTheLevelEachObjectIsDrawnAt) {
  struct row_s {
    const char *what;
    OCTR_tag_t object;
    int level;
    std::uint64_t cost_us; // the frame's cost with the object at that level
  };
  // Full detail: 10 (50 faces), 11, 13, 14, 15 (1 face each); 12 is a box.
  constexpr std::uint64_t BASE = 54 * DSS_FRAME_FACE_US + DSS_FRAME_BOX_US;
  const row_s rows[] = {
      {"as loaded", 0, 0, BASE},
      {"10 as a box", 10, DSS_LEVEL_BOX, BASE - 50 * DSS_FRAME_FACE_US + DSS_FRAME_BOX_US},
      {"10 hidden", 10, DSS_LEVEL_HIDDEN, BASE - 50 * DSS_FRAME_FACE_US},
      {"11 hidden", 11, DSS_LEVEL_HIDDEN, BASE - DSS_FRAME_FACE_US},
  };
  for (const row_s &row : rows) {
    // The model is reloaded for every row so a level set in one row does not carry into the next.
    ASSERT_EQ(MODEL_load_text(DISPLAY_OCTREE_MODEL, nullptr), 0);
    if (row.object != 0) {
      DSS_IIF_record_s r{};
      ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, row.object, &r));
      r.flags = DSS_IIF_with_level(r.flags, row.level);
      ASSERT_TRUE(DSS_IIF_update_record(1, &r));
    }
    const std::uint64_t before = HL_now_us();
    DSS_VIEW_frame_s frame{};
    ASSERT_TRUE(DSS_VIEW_render_frame(1, &frame));
    EXPECT_EQ(frame.cost_us, row.cost_us) << row.what;
    // The session clock advances by exactly the frame's cost, so the frame's own figure and the
    // clock must agree.
    EXPECT_EQ(HL_now_us() - before, row.cost_us) << row.what;
  }
  // A time-out falling due while a frame draws fires at the loop's next
  // turn, not inside the frame.
  due_at_ms = 0;
  // A 1 ms time-out falls due while the frame draws, which takes longer than 1 ms; it must wait
  // for HL_run_pending and fire at the clock time after the frame.
  EVT_add_timeout(note_due, nullptr, 1);
  DSS_VIEW_render_frame(1, nullptr);
  EXPECT_EQ(due_at_ms, 0u);
  const auto after_frame = static_cast<unsigned>(HL_now_ms());
  ASSERT_GT(after_frame, 1u);
  HL_run_pending();
  EXPECT_EQ(due_at_ms, after_frame) << "fired late, once the frame was done";
  EXPECT_FALSE(DSS_VIEW_render_frame(9, nullptr));
}

// Records the order of the view table's calls; the pre-frame call also records the view tag.
std::vector<std::string> g_slots;
void pre_frame(DSS_VIEW_tag_t view) { g_slots.push_back("16 view " + std::to_string(view)); }
void post_frame() { g_slots.push_back("17"); }

TEST_F(DisplayOctreeTest, AFrameCallsTheViewTableAroundItsDrawing) {
  g_slots.clear();
  DSS_VIEW__registrations_s table{};
  table.pre_render_frame = pre_frame;
  table.post_render_frame = post_frame;
  DSS_VIEW__register_functions(&table);
  DSS_VIEW_render_frame(1, nullptr);
  EXPECT_EQ(g_slots, (std::vector<std::string>{"16 view 1", "17"}));
  // Clearing the table afterwards stops later tests calling into these recorders.
  DSS_VIEW__register_functions(nullptr);
}

} // namespace

namespace {

// Adding 12 twice keeps one entry, and the set flattens in first-insertion order; sets are kept
// apart by their first two arguments, so 11 added to (2, 2) is not in (1, 1).
TEST_F(DisplayOctreeTest, UpdateSetsAndPriorityListsKeepTheirObjects) {
  DISPLAY_add_to_lod_update_set(1, 1, 12);
  DISPLAY_add_to_lod_update_set(1, 1, 10);
  DISPLAY_add_to_lod_update_set(1, 1, 12);
  DISPLAY_add_to_lod_update_set(2, 2, 11);
  EXPECT_EQ(DISPLAY_sizeof_lod_update_set(1, 1), 2);
  EXPECT_EQ(DISPLAY_flatten_lod_update_set(1, 1), (std::vector<std::uint32_t>{12, 10}));
  EXPECT_TRUE(DISPLAY_remove_from_lod_update_set(1, 1, 12));
  EXPECT_FALSE(DISPLAY_remove_from_lod_update_set(1, 1, 12));
  EXPECT_FALSE(DISPLAY_is_member_of_lod_update_set(1, 1, 11)) << "sets are kept per view";
  DISPLAY_remove_all_from_lod_update_set(1, 1);
  EXPECT_EQ(DISPLAY_sizeof_lod_update_set(1, 1), 0);
  EXPECT_EQ(DISPLAY_sizeof_lod_update_set(2, 2), 1);

  std::string error;
  // 30 is created with ff priority and 31 with full-detail priority; 31 counts as ff priority only
  // when the full-detail link is followed.
  ASSERT_TRUE(MODEL_add_object_line("30 type=70 box=1:0,0,1,1 ffpriority", &error)) << error;
  ASSERT_TRUE(MODEL_add_object_line("31 type=70 box=1:0,0,1,1 fullpriority", &error)) << error;
  EXPECT_EQ(DISPLAY_ask_ff_priority_list(), (std::vector<std::uint32_t>{30}));
  EXPECT_TRUE(DISPLAY_has_ff_priority(31, true)) << "through the full-detail link";
  EXPECT_FALSE(DISPLAY_has_ff_priority(31, false));
  DISPLAY_set_ff_priority(10);
  DISPLAY_unset_ff_priority(30);
  EXPECT_EQ(DISPLAY_ask_ff_priority_list(), (std::vector<std::uint32_t>{10}));
  EXPECT_EQ(DISPLAY_ask_full_detail_priority_list(), (std::vector<std::uint32_t>{31}));
}

} // namespace
