// A point pick meets what lies under it after the display moved, refiled,
// turned or removed objects of a pick map large enough to have split into
// cells: the walk tests entries on the boxes the map filed them with, so
// those must follow every change.
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_ball.h>
#include <kvui/sel_pickmap.h>

namespace {

// Points 10 units apart on a 30 x 30 grid of view 1: enough entries for
// the map to split its cells several times. Tag 1000 + 30 * row + column.
constexpr int SIDE = 30;
constexpr double STEP = 10, ORIGIN = 100;

tag_t at_grid(int row, int column) { return static_cast<tag_t>(1000 + SIDE * row + column); }
double grid_x(int column) { return ORIGIN + STEP * column; }
double grid_y(int row) { return ORIGIN + STEP * row; }

std::string grid_model() {
  std::string text = "part 1 work root\nview 1 0 0 1000 800 work\n";
  for (int row = 0; row < SIDE; ++row)
    for (int column = 0; column < SIDE; ++column) {
      const std::string x = std::to_string(grid_x(column)), y = std::to_string(grid_y(row));
      text += "object " + std::to_string(at_grid(row, column)) + " type=2 point=" + x + "," + y + ",0 box=1:" +
              x + "," + y + "," + x + "," + y + "\n";
    }
  return text;
}

class PickMapBoxesTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(grid_model().c_str());
    start();
    GIT_init_context(&context_, nullptr);
    SEL_enable_all_std_types(&context_.filter);
    context_.view = 1;
    SEL_set_ball(SEL_BALL_INCHES, 4 * DSS_ask_screen_inches_per_pixel()); // 2 view units
    met(grid_x(0), grid_y(0)); // the first pick builds the map
  }
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SelectionTest::TearDown();
  }
  // What the walk meets around a point, in the order met.
  std::vector<tag_t> met(double x, double y) {
    std::vector<tag_t> found;
    const double at[3] = {x, y, 0};
    SEL__pick_list_s list{-1, &found};
    SEL__multi_list(at, &context_, &list,
                    [](SEL__pick_s *p, tag_t object, tag_t) {
                      static_cast<std::vector<tag_t> *>(p->list_data)->push_back(object);
                      return true;
                    },
                    SEL__box_bounds_test);
    return found;
  }
  KVUI_selection_s context_{};
};

using tags_t = std::vector<tag_t>;

TEST_F(PickMapBoxesTest, TheMapHasSplitAndAPickMeetsOnlyThePointUnderIt) {
  const SEL_idmap_s *map = SEL_ask_map_of_view(0);
  ASSERT_NE(map, nullptr);
  EXPECT_GT(map->max_level, 2);
  for (const auto &[row, column] : {std::pair{0, 0}, {7, 23}, {29, 29}, {15, 0}})
    EXPECT_EQ(met(grid_x(column), grid_y(row)), tags_t{at_grid(row, column)}) << row << "," << column;
}

TEST_F(PickMapBoxesTest, APickFollowsWhatTheDisplayChanged) {
  // A point moved half a step right, another given a box far away, a third
  // deleted: each is met where it is now, and nowhere else.
  const tag_t moved = at_grid(3, 4), boxed = at_grid(20, 20), deleted = at_grid(10, 10);
  ASSERT_TRUE(DSS_move_object(moved, STEP / 2, 0));
  const double far[4] = {900, 700, 900, 700};
  ASSERT_TRUE(DSS_IIF_set_box(1, boxed, far));
  ASSERT_TRUE(MODEL_delete_object(deleted));

  EXPECT_EQ(met(grid_x(4) + STEP / 2, grid_y(3)), tags_t{moved});
  EXPECT_EQ(met(grid_x(4), grid_y(3)), tags_t{});
  EXPECT_EQ(met(900, 700), tags_t{boxed});
  EXPECT_EQ(met(grid_x(20), grid_y(20)), tags_t{});
  EXPECT_EQ(met(grid_x(10), grid_y(10)), tags_t{});
  EXPECT_EQ(met(grid_x(11), grid_y(10)), tags_t{at_grid(10, 11)});
}

TEST_F(PickMapBoxesTest, APickInATurnedViewMeetsThePointWhereTheTurnPutIt) {
  // The view turns by 90 degrees about the centre of its bounds; the map is
  // rebuilt at the next pick and every point is found at its new place.
  double before[4];
  ASSERT_TRUE(DSS_IIF_lookup_box(1, at_grid(2, 5), before));
  ASSERT_TRUE(DSS_VIEW_rotate(1));
  double after[4];
  ASSERT_TRUE(DSS_IIF_lookup_box(1, at_grid(2, 5), after));
  ASSERT_FALSE(after[0] == before[0] && after[1] == before[1]);
  EXPECT_EQ(met(after[0], after[1]), tags_t{at_grid(2, 5)});
}


// A model of more views than a layout usually has, side by side, one point
// in each: a pick finds the point of whichever view it is made in, the last
// views included, whatever view the context names.
constexpr int MANY_VIEWS = 20;
constexpr double VIEW_WIDTH = 100;

class ManyViewsTest : public SelectionTest {
protected:
  static tag_t point_of(int view) { return static_cast<tag_t>(500 + view); }
  static double centre_x(int view) { return (view - 1) * VIEW_WIDTH + VIEW_WIDTH / 2; }
  void SetUp() override {
    SelectionTest::SetUp();
    std::string text = "part 1 work root\n";
    for (int v = 1; v <= MANY_VIEWS; ++v)
      text += "view " + std::to_string(v) + " " + std::to_string((v - 1) * VIEW_WIDTH) + " 0 " +
              std::to_string(v * VIEW_WIDTH) + " 100" + (v == 1 ? " work" : "") + "\n";
    for (int v = 1; v <= MANY_VIEWS; ++v) {
      const std::string x = std::to_string(centre_x(v));
      text += "object " + std::to_string(point_of(v)) + " type=2 point=" + x + ",50,0 box=" +
              std::to_string(v) + ":" + x + ",50," + x + ",50\n";
    }
    load(text.c_str());
    start();
    GIT_init_context(&context_, nullptr);
    SEL_enable_all_std_types(&context_.filter);
    SEL_set_ball(SEL_BALL_INCHES, 4 * DSS_ask_screen_inches_per_pixel());
  }
  void TearDown() override {
    SEL__free_context_lists(&context_);
    SelectionTest::TearDown();
  }
  KVUI_selection_s context_{};
};

TEST_F(ManyViewsTest, APickIsSearchedInEveryViewOfTheLayout) {
  for (const int context_view : {1, MANY_VIEWS})
    for (const int view : {1, 16, 17, MANY_VIEWS}) {
      context_.view = context_view;
      std::vector<tag_t> found;
      const double at[3] = {centre_x(view), 50, 0};
      SEL__pick_list_s list{-1, &found};
      ASSERT_TRUE(SEL__multi_list(at, &context_, &list,
                                  [](SEL__pick_s *p, tag_t object, tag_t) {
                                    static_cast<std::vector<tag_t> *>(p->list_data)->push_back(object);
                                    return true;
                                  },
                                  SEL__box_bounds_test));
      EXPECT_EQ(found, tags_t{point_of(view)}) << "context view " << context_view << ", view " << view;
    }
}

} // namespace
