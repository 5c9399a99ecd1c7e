// Pick maps: filing, splitting, removal, rebuild and update, as the display
// feeds them and as the traversal reads them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modeldoc/display/display_index.h"
#include "../sel_fixture.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include <kvui/sel_pickmap.h>

namespace {

// The view sequence used for filing; map() reads slot VIEW - 1 for it.
constexpr int VIEW = 1;

// Where a tag is filed: every cell that holds it.
void cells_holding(SEL_idmap_cell_s *cell, tag_t tag, std::vector<SEL_idmap_cell_s *> *out) {
  for (int i = 0; i < cell->n_children; ++i)
    cells_holding(&cell->children[i], tag, out);
  for (int i = 0; i < cell->n_entries; ++i)
    if (cell->entries[i] == tag)
      out->push_back(cell);
}

void all_tags(const SEL_idmap_cell_s *cell, std::vector<tag_t> *out) {
  for (int i = 0; i < cell->n_children; ++i)
    all_tags(&cell->children[i], out);
  out->insert(out->end(), cell->entries, cell->entries + cell->n_entries);
}

// A part with one view and objects given as "<tag> x0,y0,x1,y1".
std::string model(const std::vector<std::pair<int, std::string>> &objects) {
  // A 2000-unit square view around the origin, so every box in these tests lies well inside it.
  std::string text = "part 900000\nview 1 -1000 -1000 1000 1000 work\n";
  for (const auto &[tag, box] : objects)
    text += "object " + std::to_string(tag) + " type=3 box=1:" + box + "\n";
  return text;
}

// 64 small boxes in each quadrant of the square 0..100: a split of this set
// cuts at (50, 50).
std::vector<std::pair<int, std::string>> quadrant_boxes(int first_tag) {
  // Each 8 by 8 block of unit boxes starts at 0 or 92 in x and y. Together they fill 0..100,
  // centred on (50, 50). Tags rise through left above, right above, left below, then right below.
  std::vector<std::pair<int, std::string>> objects;
  const double corners[4][2] = {{0, 92}, {92, 92}, {0, 0}, {92, 0}};
  int tag = first_tag;
  for (const auto &c : corners)
    for (int i = 0; i < 64; ++i) {
      const double x = c[0] + (i % 8), y = c[1] + (i / 8);
      objects.emplace_back(tag++, std::to_string(x) + "," + std::to_string(y) + "," +
                                      std::to_string(x + 1) + "," + std::to_string(y + 1));
    }
  return objects;
}

class PickMapTest : public SelectionTest {
protected:
  void load_and_start(const std::vector<std::pair<int, std::string>> &objects) {
    load(model(objects).c_str());
    start();
  }
  static SEL_idmap_s *map() { return SEL_ask_map_of_view(VIEW - 1); }
  // The single cell holding tag, or null; the test fails if more than one cell holds it.
  static SEL_idmap_cell_s *where(tag_t tag) {
    std::vector<SEL_idmap_cell_s *> cells;
    cells_holding(map()->root, tag, &cells);
    EXPECT_LE(cells.size(), 1u) << "tag " << tag << " filed twice";
    return cells.empty() ? nullptr : cells.front();
  }
  // Which quadrant of the root a cell is (0 to 3), -1 the root itself.
  static int quadrant(const SEL_idmap_cell_s *cell) {
    SEL_idmap_cell_s *root = map()->root;
    if (cell == root)
      return -1;
    // Pointer difference from the first child gives 0 to 3 for a direct child of the root; -2
    // means the root has no children.
    return root->children != nullptr ? static_cast<int>(cell - root->children) : -2;
  }
  static int file(tag_t tag, double x0, double y0, double x1, double y1) {
    const double box[4] = {x0, y0, x1, y1};
    // The same box is passed for both box arguments, with false as the flag.
    return SEL_add_to_map_of_view(VIEW, tag, false, box, box);
  }
};

// Dropping the last box leaves 255 entries in the root. The 256th, at 97..98 by 7..8, splits the
// root into four children around (50, 50), each widened by SEL_MAP_CHILD_MARGIN. Each child holds
// 64 boxes at level 2, the root's array is freed, and the root is flagged not to split.
TEST_F(PickMapTest, TheTwoHundredFiftySixthEntrySplitsTheCellAroundTheCentreOfItsBoxes) {
  auto objects = quadrant_boxes(1);
  objects.pop_back();
  load_and_start(objects);
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(map()->n_entries, 255);
  EXPECT_EQ(map()->root->n_children, 0) << "255 entries do not split";
  EXPECT_EQ(map()->n_cells, 1);

  std::string error;
  ASSERT_TRUE(MODEL_add_object_line("256 type=3 box=1:97,7,98,8", &error)) << error;
  SEL_idmap_cell_s *root = map()->root;
  ASSERT_EQ(root->n_children, 4);
  EXPECT_EQ(map()->n_cells, 5);
  EXPECT_EQ(map()->max_level, 2);
  EXPECT_EQ(map()->n_entries, 256);
  EXPECT_EQ(root->n_entries, 0);
  EXPECT_EQ(root->entries, nullptr) << "an emptied array is freed";
  EXPECT_NE(root->flags & SEL_CELL_NO_SPLIT, 0);
  EXPECT_DOUBLE_EQ(root->children[0].bounds[2], 50 + SEL_MAP_CHILD_MARGIN);
  EXPECT_DOUBLE_EQ(root->children[0].bounds[1], 50 - SEL_MAP_CHILD_MARGIN);
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(root->children[q].n_entries, 64);
    EXPECT_EQ(root->children[q].flags >> SEL_CELL_LEVEL_SHIFT, 2);
  }
  EXPECT_EQ(quadrant(where(1)), 0) << "left above";
  EXPECT_EQ(quadrant(where(256)), 3) << "right below";
}

TEST_F(PickMapTest, ABoxIsFiledInTheDeepestCellWhoseChildrenDoNotShareIt) {
  load_and_start(quadrant_boxes(1)); // split at (50, 50)
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double box[4];
    int quadrant; // -1 the root
    const char *why;
  } cases[] = {
      {{10, 60, 20, 70}, 0, "left above"},
      {{60, 60, 70, 70}, 1, "right above"},
      {{10, 10, 20, 20}, 2, "left below"},
      {{60, 10, 70, 20}, 3, "right below"},
      {{40, 40, 60, 60}, -1, "straddles both lines"},
      {{10, 40, 20, 60}, -1, "straddles the horizontal line"},
      {{49.9999995, 60, 49.9999999, 70}, -1, "within the children's overlap"},
      {{-500, 60, 20, 70}, 0, "far left but in one child"},
      {{1e38, 1e38, 2e38, 2e38}, -1, "beyond the root"},
      {{nan, 60, 20, 70}, -1, "not a number"},
      {{20, 70, 10, 60}, -1, "reversed"},
  };
  // Tags 1001 and up are filed, one per case. Boxes that cross x or y 50 stay at the root, as do
  // boxes inside the children's margin overlap, boxes beyond the root, and boxes with a NaN or
  // reversed corners. A box reaching far left but into only one child goes to that child.
  tag_t tag = 1000;
  for (const auto &c : cases) {
    ASSERT_EQ(file(++tag, c.box[0], c.box[1], c.box[2], c.box[3]), SEL_MAP_FILED) << c.why;
    EXPECT_EQ(quadrant(where(tag)), c.quadrant) << c.why;
  }
  EXPECT_EQ(map()->n_entries, 256 + static_cast<int>(std::size(cases)));
}

// Object 999, the 256th entry, gets an all-NaN box. The root still splits around the other 255
// boxes, but 999 stays at the root, whose array drops to 64 slots.
TEST_F(PickMapTest, ABoxWithoutANumberStaysAtTheRootAndSetsNoSplitPoint) {
  auto objects = quadrant_boxes(1);
  objects.pop_back();
  std::string text = model(objects) + "object 999 type=3\n";
  load(text.c_str());
  start();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double box[4] = {nan, nan, nan, nan};
  ASSERT_TRUE(DSS_IIF_set_box(VIEW, 999, box)); // the 256th entry
  SEL_idmap_cell_s *root = map()->root;
  ASSERT_EQ(root->n_children, 4);
  EXPECT_EQ(quadrant(where(999)), -1);
  EXPECT_EQ(root->n_entries, 1);
  EXPECT_EQ(root->capacity, 64) << "the parent's array shrinks to the first size above its count";
  // The split point comes from the other boxes: 0..100 x 0..100 around 50.
  EXPECT_TRUE(std::isfinite(root->children[0].bounds[2]));
  EXPECT_NEAR(root->children[0].bounds[2], 50 + SEL_MAP_CHILD_MARGIN, 1e-9);
}

TEST_F(PickMapTest, ACellWhoseEntriesAllStraddleKeepsThemAndSplitsAgainOnlyPastItsLimitKeepingItsChildren) {
  // 200 boxes in the quadrants and 56 across the centre: the split keeps
  // the 56 in the root, which may not split again for a long while.
  auto objects = quadrant_boxes(1);
  // The first 200 boxes are 64 left above, 64 right above, 64 left below and 8 right below. With
  // the 56 straddlers that makes 256, enough for a split.
  objects.resize(200);
  for (int i = 0; i < 56; ++i)
    objects.emplace_back(201 + i, "40,40,60,60");
  load_and_start(objects);
  SEL_idmap_cell_s *root = map()->root;
  ASSERT_EQ(root->n_children, 4);
  EXPECT_EQ(root->n_entries, 56);
  EXPECT_NE(root->flags & SEL_CELL_NO_SPLIT, 0);
  // Straddlers pile up in the root past 16383 slots; the cell then splits
  // again, and what its children hold stays filed.
  std::string error;
  // 16384 - 56 = 16328 more straddlers. The pointer offset of 7 skips "object " in each built
  // line, leaving the tag-first form add_object_line takes.
  const int more = 16384 - 56;
  for (int i = 0; i < more; ++i)
    ASSERT_TRUE(MODEL_add_object_line(
        ("object " + std::to_string(1000 + i) + " type=3 box=1:45,45,55,55").c_str() + 7, &error))
        << error;
  EXPECT_EQ(map()->n_entries, 256 + more);
  EXPECT_EQ(map()->n_cells, 5) << "the children are kept, not made again";
  std::vector<tag_t> filed;
  all_tags(map()->root, &filed);
  EXPECT_EQ(static_cast<int>(filed.size()), 256 + more);
  int below = 0;
  for (int q = 0; q < 4; ++q)
    below += root->children[q].n_entries;
  EXPECT_EQ(below, 200);
}

TEST_F(PickMapTest, RemovalFindsATagWhereverItIsFiled) {
  load_and_start(quadrant_boxes(1));
  const int before = map()->n_entries;

  SEL_delete_from_map_of_view(VIEW, 7777);
  EXPECT_EQ(map()->n_entries, before) << "a tag not filed changes no count";

  // A moved object is filed under its new box only.
  ASSERT_TRUE(DSS_move_object(1, 80, -80)); // left above to right below
  EXPECT_EQ(quadrant(where(1)), 3);
  EXPECT_EQ(map()->n_entries, before);

  // An object the display no longer shows still leaves the map.
  ASSERT_EQ(file(5000, 10, 10, 11, 11), SEL_MAP_FILED);
  SEL_delete_from_map_of_view(VIEW, 5000);
  EXPECT_EQ(where(5000), nullptr);
  EXPECT_EQ(map()->n_entries, before);

  // The display's deletion takes it out of the map first.
  ASSERT_TRUE(MODEL_delete_object(2));
  EXPECT_EQ(where(2), nullptr);
  EXPECT_EQ(map()->n_entries, before - 1);
}

TEST_F(PickMapTest, RemovalShrinksTheCellsArrayInStepsOfSixtyFour) {
  // 200 identical small boxes stay below the split size, so all sit in the root.
  load_and_start({});
  for (tag_t tag = 1; tag <= 200; ++tag)
    ASSERT_EQ(file(tag, 0, 0, 1, 1), SEL_MAP_FILED);
  SEL_idmap_cell_s *root = map()->root;
  EXPECT_EQ(root->capacity, 256) << "doubles from 32, up to the split size";
  const struct {
    int down_to;
    int capacity;
  } steps[] = {{192, 256}, {191, 192}, {128, 192}, {127, 128}, {63, 64}, {1, 64}, {0, 0}};
  tag_t next = 1;
  for (const auto &step : steps) {
    while (root->n_entries > step.down_to)
      SEL_delete_from_view_map_quiet(VIEW, next++);
    EXPECT_EQ(root->capacity, step.capacity) << "at " << step.down_to;
    if (root->n_entries > 0) {
      EXPECT_EQ(root->entries[0], next) << "the following entries move down";
    }
  }
}

// At checking level 1, filing tag 1 again moves it to its new box in quadrant 3 without changing
// the count, and logs one "already in". At level 0 the same refiling logs nothing more.
TEST_F(PickMapTest, ASecondFilingWithoutReplaceFilesTheObjectOnceAndIsReportedWhenChecking) {
  load_and_start(quadrant_boxes(1));
  ERROR_set_checking_level(1);
  const int before = map()->n_entries;
  ASSERT_EQ(file(1, 60, 10, 61, 11), SEL_MAP_FILED);
  EXPECT_EQ(map()->n_entries, before);
  EXPECT_EQ(quadrant(where(1)), 3) << "filed under its new box";
  EXPECT_EQ(logged_times("already in"), 1);
  ERROR_set_checking_level(0);
  ASSERT_EQ(file(1, 10, 60, 11, 61), SEL_MAP_FILED);
  EXPECT_EQ(logged_times("already in"), 1) << "reported only when checking";
}

// Sequences of 0 and below are refused, as is view 2, which has no map. Slots -1, -2 and
// 1999999999 give null. A map for sequence 2000000000 takes slot 1999999999, counts under 1024
// bytes, and leaves the slot empty once deleted.
TEST_F(PickMapTest, ViewSequencesBelowOneHaveNoMapAndAHighOneCostsOneMap) {
  load_and_start({});
  const double box[4] = {0, 0, 1, 1};
  for (int vseq : {0, -1, -2000000000})
    EXPECT_EQ(SEL_add_to_map_of_view(vseq, 5, false, box, box), SEL_MAP_NO_MAP) << vseq;
  EXPECT_EQ(SEL_add_to_map_of_view(2, 5, false, box, box), SEL_MAP_NO_MAP) << "a view without a map";
  for (int slot : {-1, -2, 1999999999})
    EXPECT_EQ(SEL_ask_map_of_view(slot), nullptr) << slot;
  EXPECT_EQ(SEL_ask_top_cell_of_map(-1), nullptr);

  SEL_init_map_for_view(2000000000);
  SEL_idmap_s *high = SEL_ask_map_of_view(1999999999);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(high->vseq, 2000000000);
  EXPECT_LT(high->n_bytes, 1024);
  EXPECT_EQ(SEL_add_to_map_of_view(2000000000, 5, false, box, box), SEL_MAP_FILED);
  SEL_delete_map_of_view(2000000000);
  EXPECT_EQ(SEL_ask_map_of_view(1999999999), nullptr);
}

TEST_F(PickMapTest, ARebuiltMapHoldsTheDisplayIndexLessHiddenRecords) {
  load_and_start(quadrant_boxes(1));
  // Tags 3 and 4 are flagged hidden and left out of the rebuilt map. Tag 5, flagged skip, stays,
  // giving 254 entries.
  ASSERT_TRUE(DSS_IIF_set_flags(VIEW, 3, DSS_IIF_HIDDEN));
  ASSERT_TRUE(DSS_IIF_set_flags(VIEW, 4, DSS_IIF_HIDDEN_TOO));
  ASSERT_TRUE(DSS_IIF_set_flags(VIEW, 5, DSS_IIF_SKIP));
  SEL_rebuild_map(VIEW);
  std::vector<tag_t> filed;
  all_tags(map()->root, &filed);
  std::sort(filed.begin(), filed.end());
  std::vector<tag_t> expected;
  for (tag_t tag = 1; tag <= 256; ++tag)
    if (tag != 3 && tag != 4)
      expected.push_back(tag);
  EXPECT_EQ(filed, expected);
  EXPECT_EQ(map()->n_entries, 254);
}

TEST_F(PickMapTest, ATurnedViewsMapIsBuiltAgainWhenBroughtUpToDate) {
  load_and_start(quadrant_boxes(1));
  ASSERT_TRUE(DSS_VIEW_rotate(VIEW)); // about (0, 0): (x, y) -> (-y, x)
  EXPECT_EQ(quadrant(where(1)), 0) << "until the next pick the map is as it was";
  // The update sees the rotation flag, refiles the turned boxes, and clears the flag. Object 1
  // then sits in a cell reaching to x -91 and beyond.
  SEL_update_pickmap_as_needed(0, VIEW);
  EXPECT_FALSE(DSS_VIEW_ask_rotation_flag(VIEW));
  // Object 1 at (0..1, 90..91) now lies at (-91..-90, 0..1).
  SEL_idmap_cell_s *cell = where(1);
  ASSERT_NE(cell, nullptr);
  EXPECT_LE(cell->bounds[0], -91);
  EXPECT_GE(cell->bounds[2], -90);
  EXPECT_EQ(map()->n_entries, 256);
}

TEST_F(PickMapTest, UpdateAsNeededRefilesObjectsMarkedOutOfDateAndFixedDatumsAfterAScaleChange) {
  load("part 900000\nview 1 -1000 -1000 1000 1000 work\n"
       "object 1 type=3 box=1:0,0,1,1\n"
       "object 2 type=197 fixed box=1:0,0,1,1\n"
       "object 3 type=197 box=1:0,0,1,1\n");
  start();
  // Marking object 1 out of date makes the update refile it once and empty the out-of-date list.
  // After the scale change, the call with the view tag and -1 refiles only object 2, the datum
  // marked fixed, and clears the scale flag.
  DSS_VIEW_mark_out_of_date(VIEW, 1);
  SEL_update_pickmap_as_needed(0, VIEW);
  EXPECT_EQ(DSS_OCTR__ask_update_count(), 1);
  EXPECT_TRUE(DSS_VIEW_ask_out_of_date(VIEW).empty());
  DSS_VIEW_set_scale_changed(VIEW);
  SEL_update_pickmap_as_needed(static_cast<tag_t>(VIEW), -1);
  EXPECT_EQ(DSS_OCTR__ask_update_count(), 2) << "the fixed datum plane, not the other";
  EXPECT_FALSE(DSS_VIEW_ask_scale_flag(VIEW));
  EXPECT_EQ(map()->n_entries, 3);
}

TEST_F(PickMapTest, MapMemoryComesFromTheSelectionMapAreaAndIsCountedPerMap) {
  load_and_start(quadrant_boxes(1));
  const int with_split = map()->n_bytes;
  EXPECT_GT(with_split, static_cast<int>(4 * sizeof(SEL_idmap_cell_s)));
  for (tag_t tag = 1; tag <= 256; ++tag)
    SEL_delete_from_map_of_view(VIEW, tag);
  EXPECT_EQ(map()->n_entries, 0);
  // Once all 256 tags leave, only the map record, the root and its four children are counted.
  EXPECT_EQ(map()->n_bytes,
            static_cast<int>(sizeof(SEL_idmap_s) + 5 * sizeof(SEL_idmap_cell_s)))
      << "every entry array freed; the record, the root and its children remain";
}

// What a map holds, cell by cell in walk order: bounds, flags, capacity,
// entries and the boxes they were filed under.
std::vector<double> shape_of(const SEL_idmap_s *map, const SEL_idmap_cell_s *cell) {
  // Flattens a cell and its subtree: bounds, flags, child count, capacity, entries and filed
  // boxes, then each child in order. Equal vectors mean equal layout, content and order.
  std::vector<double> out(cell->bounds, cell->bounds + 4);
  out.insert(out.end(), {double(cell->flags), double(cell->n_children), double(cell->capacity)});
  out.insert(out.end(), cell->entries, cell->entries + cell->n_entries);
  if (const auto *boxes = sel::filed_boxes(map, cell))
    for (const auto &box : *boxes)
      out.insert(out.end(), box.begin(), box.end());
  for (int i = 0; i < cell->n_children; ++i) {
    const std::vector<double> child = shape_of(map, &cell->children[i]);
    out.insert(out.end(), child.begin(), child.end());
  }
  return out;
}

TEST_F(PickMapTest, ARestoredCopyIsTheMapAsCopiedAndKnowsWhereEachTagIsFiled) {
  load_and_start(quadrant_boxes(1));
  ASSERT_EQ(file(900, -5, -5, 200, 200), SEL_MAP_FILED); // stays at the root
  const std::vector<double> shape = shape_of(map(), map()->root);
  // The counters are copied by value before the map changes.
  const SEL_idmap_s counts = *map();
  const sel::map_copy_t copy = sel::copy_pick_map(VIEW);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(sel::copy_pick_map(2), nullptr) << "a view without a map";

  // The map changes meanwhile: entries leave, move and come.
  for (tag_t tag = 1; tag <= 40; ++tag)
    SEL_delete_from_map_of_view(VIEW, tag);
  ASSERT_TRUE(DSS_move_object(100, 80, -80));
  ASSERT_EQ(file(901, 1, 1, 2, 2), SEL_MAP_FILED);

  // Restoring brings back the copied shape and counters, so 901, filed after the copy, is gone.
  ASSERT_TRUE(sel::restore_pick_map(*copy));
  EXPECT_EQ(shape_of(map(), map()->root), shape);
  EXPECT_EQ(map()->n_cells, counts.n_cells);
  EXPECT_EQ(map()->n_entries, counts.n_entries);
  EXPECT_EQ(map()->max_level, counts.max_level);
  EXPECT_EQ(map()->n_bytes, counts.n_bytes);
  EXPECT_EQ(where(901), nullptr);

  // The restored map finds its tags in its own cells: a removal takes the
  // entry out, a second filing moves it rather than filing it twice.
  SEL_idmap_cell_s *of_one = where(1);
  ASSERT_NE(of_one, nullptr);
  SEL_delete_from_map_of_view(VIEW, 1);
  EXPECT_EQ(where(1), nullptr);
  EXPECT_EQ(map()->n_entries, counts.n_entries - 1);
  // In the copy, 900 sat at the root. Filing it at 1..2 moves it into left below without adding an
  // entry, because the restored map looks it up in its own cells.
  ASSERT_EQ(file(900, 1, 1, 2, 2), SEL_MAP_FILED);
  EXPECT_EQ(quadrant(where(900)), 2);
  EXPECT_EQ(map()->n_entries, counts.n_entries - 1);
}

} // namespace
