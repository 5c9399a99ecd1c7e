// Rectangle and polygon selection by method and object kind: what an area
// takes of points, lines, arcs, groups and sketches inside, outside and
// across it, duplicates, highlighting, deselection and refused polygons.
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "area_fixture.h"
#include "live_heap.h"
#include "modeldoc/display/hilite.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/sel_prefs.h>

namespace {

// Around the rectangle (100,100)-(300,300) of view 1.
constexpr const char *AREA_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 name=inside_line line=120,120,0,200,120,0
object 11 type=3 name=crossing_line line=250,150,0,400,150,0
object 12 type=3 name=outside_line line=500,500,0,600,500,0
object 13 type=3 name=line_beside_a_corner line=290,330,0,330,290,0
object 14 type=5 name=inside_arc arc=0,6.283185307179586,200,200,0,20
object 15 type=2 name=inside_point point=150,250,0
object 30 type=15 name=half_inside_group box=1:130,195,650,205
object 31 type=3 group=30 line=130,200,0,160,200,0
object 32 type=3 group=30 line=600,200,0,650,200,0
object 40 type=15 name=inside_group box=1:130,255,220,265
object 41 type=3 group=40 line=130,260,0,170,260,0
object 42 type=3 group=40 line=180,260,0,220,260,0
object 50 type=134 name=inside_sketch box=1:230,225,260,245
object 51 type=3 sketch=50 line=230,230,0,260,230,0
object 52 type=3 sketch=50 line=230,240,0,260,240,0
)";

using tags_t = std::vector<tag_t>;

TEST(AreaCellTests, MethodsDecideCellsInsideOverlappingAndDisjoint) {
  SEL__pick_s pick{};
  const double area[4] = {100, 100, 300, 300};
  pick.view_box[0] = 0, pick.view_box[1] = 0, pick.view_box[2] = 1000, pick.view_box[3] = 800;
  const double inside[4] = {150, 150, 200, 200}, across[4] = {250, 250, 350, 350},
               away[4] = {500, 500, 600, 600}, off_view[4] = {2000, 2000, 2100, 2100},
               touching_side[4] = {100, 150, 200, 200};
  struct row_s {
    int method;
    int inside, across, away, off_view, touching_side;
  };
  const row_s rows[] = {
      {5, 2, 1, 0, 0, 1},  {6, 0, 1, 2, 0, 1},  {7, 0, 1, 0, 0, 1}, {8, 2, 1, 0, 0, 1},
      {9, 0, 1, 2, 0, 1},
  };
  for (const row_s &r : rows) {
    pick.method = r.method;
    EXPECT_EQ(SEL__rectangle_cell_test(&pick, area, inside), r.inside) << r.method;
    EXPECT_EQ(SEL__rectangle_cell_test(&pick, area, across), r.across) << r.method;
    EXPECT_EQ(SEL__rectangle_cell_test(&pick, area, away), r.away) << r.method;
    EXPECT_EQ(SEL__rectangle_cell_test(&pick, area, off_view), r.off_view) << r.method;
    EXPECT_EQ(SEL__rectangle_cell_test(&pick, area, touching_side), r.touching_side) << r.method;
  }
  // A polygon's box never takes a cell whole: its objects are tested.
  const int polygon_away[] = {0, 2, 0, 0, 2};
  for (int m = 10; m <= 14; ++m) {
    pick.method = m;
    EXPECT_EQ(SEL__polygon_cell_test(&pick, area, inside), 1) << m;
    EXPECT_EQ(SEL__polygon_cell_test(&pick, area, away), polygon_away[m - 10]) << m;
  }
}

using AreaMethodsTest = AreaTest;

TEST_F(AreaMethodsTest, EachRectangleMethodTakesItsObjectsByKind) {
  begin(AREA_MODEL);
  struct row_s {
    int r;
    tags_t taken;
  };
  const row_s rows[] = {
      // Inside: a group or sketch only when all of it is; 31 alone is inside.
      {0, {10, 14, 15, 31, 40, 41, 42, 50, 51, 52}},
      // Outside: a line whose box overlaps the rectangle but not the line.
      {1, {12, 13, 32}},
      // Crossing: nothing wholly inside, the half-inside group refused.
      {2, {11}},
      {3, {10, 11, 14, 15, 31, 40, 41, 42, 50, 51, 52}},
      {4, {11, 12, 13, 32}},
  };
  for (const row_s &row : rows) {
    clear();
    rectangle(row.r, 100, 100, 300, 300);
    EXPECT_EQ(selected(), row.taken) << "rectangle method " << row.r;
  }
}

TEST_F(AreaMethodsTest, ObjectsAreListedOnceFlaggedAndHighlightedInOneSeries) {
  begin(AREA_MODEL);
  SEL_selected_object_s already = object(10);
  SEL_add_to_list(&context_->selected_list, &already);
  const int series = DSS_HILT_ask_counts().series;
  ASSERT_TRUE(rectangle(0, 100, 100, 300, 300));
  const tags_t all = tags(&context_->selected_list);
  EXPECT_EQ(std::count(all.begin(), all.end(), 10), 1) << "a listed object is not listed again";
  EXPECT_EQ(std::count(all.begin(), all.end(), 41), 1) << "a member and its group's member once";
  EXPECT_EQ(DSS_HILT_ask_counts().series, series + 1);
  SEL_selected_object_s *record = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&context_->selected_list, 14, &record));
  EXPECT_NE(record->int_flag & SEL_OBJ_POLYGON, 0);
  EXPECT_TRUE(ES_is_highlit(14));
  EXPECT_FALSE(ES_is_highlit(10)) << "only what this selection added is highlighted";

  // Nothing new: false, and nothing highlighted again.
  EXPECT_FALSE(rectangle(0, 100, 100, 300, 300));
}

TEST_F(AreaMethodsTest, DeselectionRemovesWhatTheRectangleTakes) {
  begin(AREA_MODEL);
  SEL_process_all_selection(context_, 1);
  const std::size_t everything = selected().size();
  ASSERT_GT(everything, 10u);
  EXPECT_TRUE(rectangle(0, 100, 100, 300, 300, true));
  const tags_t left = selected();
  for (tag_t gone : {10, 14, 15, 40, 41, 42, 50})
    EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0) << gone;
  for (tag_t kept : {11, 12, 13, 32})
    EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1) << kept;
  EXPECT_FALSE(ES_is_highlit(14));
  clear();
  EXPECT_FALSE(rectangle(0, 100, 100, 300, 300, true)) << "nothing selected: nothing to do";
}

// Select-all makes room for the whole view at once: it must list, order and
// highlight exactly what a rectangle over the whole view under the same
// method does, whatever the list held before (empty, short, long enough for
// its tag index, or long enough that the room made moves the records), and
// the list must keep finding and growing afterwards.
TEST_F(AreaMethodsTest, SelectAllListsAndHighlightsWhatAWholeViewRectangleDoes) {
  begin(AREA_MODEL);
  double view[4];
  ASSERT_TRUE(DSS_VIEW_ask_bounds(1, view));
  constexpr tag_t FIRST_HELD = 5000;
  auto hold = [&](int from, int count) {
    for (int i = from; i < from + count; ++i) {
      SEL_selected_object_s record = object(FIRST_HELD + static_cast<tag_t>(i));
      SEL_add_to_list(&context_->selected_list, &record);
    }
  };
  auto highlighted = [] {
    tags_t lit;
    for (tag_t t : {10, 11, 12, 13, 14, 15, 30, 31, 32, 40, 41, 42, 50, 51, 52})
      if (ES_is_highlit(t))
        lit.push_back(t);
    return lit;
  };
  constexpr int INSIDE_OR_CROSSING = 3; // the method select-all uses
  for (const int held : {0, 1, 47, 48, 300}) {
    clear();
    hold(0, held);
    ASSERT_TRUE(rectangle(INSIDE_OR_CROSSING, view[0], view[1], view[2], view[3])) << held;
    const tags_t by_rectangle = tags(&context_->selected_list);
    const tags_t lit_by_rectangle = highlighted();
    ASSERT_FALSE(lit_by_rectangle.empty());

    clear();
    ASSERT_TRUE(highlighted().empty());
    hold(0, held);
    ASSERT_EQ(SEL_process_all_selection(context_, 1), 1) << held;
    const tags_t by_select_all = tags(&context_->selected_list);
    EXPECT_EQ(by_select_all, by_rectangle) << "same records in the same order, " << held << " held";
    EXPECT_EQ(highlighted(), lit_by_rectangle) << held;

    // Every record is found where it lies, and the list grows past the
    // room it made.
    constexpr int MORE = 400;
    hold(held, MORE);
    const tags_t grown = tags(&context_->selected_list);
    ASSERT_EQ(grown.size(), by_select_all.size() + MORE) << held;
    for (tag_t t : grown) {
      SEL_selected_object_s *record = nullptr;
      ASSERT_TRUE(SEL_find_in_list(&context_->selected_list, t, &record)) << t;
      EXPECT_EQ(record->eid, t);
    }
  }
}

// Select-all over a view of many objects of which the filter takes one: the
// list holds room for what it takes, not for every object the view shows.
TEST_F(AreaMethodsTest, SelectAllHoldsRoomForWhatItTakesNotForTheWholeView) {
  constexpr int LINES = 20000;
  std::string text = "part 1\nview 1 0 0 1000 800 work\nobject 10 type=2 point=150,250,0\n";
  for (int i = 0; i < LINES; ++i) {
    const int x = 100 + i % 700, y = 100 + i / 700 * 20;
    text += "object " + std::to_string(100 + i) + " type=3 line=" + std::to_string(x) + "," +
            std::to_string(y) + ",0," + std::to_string(x + 5) + "," + std::to_string(y) + ",0\n";
  }
  begin(text.c_str(), {2});
  // The view's map is built at the first selection; the second one shows
  // what a selection itself keeps.
  ASSERT_EQ(SEL_process_all_selection(context_, 1), 1);
  clear();
  const std::size_t before = live_heap_bytes();
  ASSERT_EQ(SEL_process_all_selection(context_, 1), 1);
  EXPECT_EQ(selected(), tags_t{10});
  const std::size_t kept = live_heap_bytes() - before;
  EXPECT_LT(kept, LINES * sizeof(SEL_selected_object_s) / 20) << kept << " bytes kept";
}

TEST_F(AreaMethodsTest, PolygonsTakeByTheirOutlineNotTheirBox) {
  begin(AREA_MODEL);
  // A triangle over the lower left half of the rectangle.
  const std::vector<std::array<double, 3>> triangle = {{100, 100, 0}, {300, 100, 0}, {100, 300, 0}};
  EXPECT_EQ(polygon(3, triangle), 1);
  const tags_t inside_or_crossing = selected();
  EXPECT_EQ(std::count(inside_or_crossing.begin(), inside_or_crossing.end(), 10), 1);
  EXPECT_EQ(std::count(inside_or_crossing.begin(), inside_or_crossing.end(), 14), 1) << "the arc crosses";
  EXPECT_EQ(std::count(inside_or_crossing.begin(), inside_or_crossing.end(), 51), 0) << "in the box, not the triangle";
  clear();
  EXPECT_EQ(polygon(0, triangle), 1);
  const tags_t inside = selected();
  EXPECT_EQ(std::count(inside.begin(), inside.end(), 14), 0);
  EXPECT_EQ(std::count(inside.begin(), inside.end(), 10), 1);
  // A sketch under crossing is decided by its own box alone.
  clear();
  EXPECT_EQ(polygon(2, {{240, 200, 0}, {280, 200, 0}, {280, 280, 0}}), 1);
  const tags_t crossing = selected();
  EXPECT_EQ(std::count(crossing.begin(), crossing.end(), 50), 1);
}

TEST_F(AreaMethodsTest, PolygonsThatEncloseNothingAreRefused) {
  begin(AREA_MODEL);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<std::array<double, 3>>> bad = {
      {{100, 100, 0}, {300, 300, 0}},                                       // two points
      {{100, 100, 0}, {200, 200, 0}, {300, 300, 0}},                       // on one line
      {{100, 100, 0}, {100, 100, 0}, {100, 100, 0}},                       // one point repeated
      {{100, 100, 0}, {300, 300, 0}, {300, 100, 0}, {100, 300, 0}},         // a bow tie
      {{100, 100, 0}, {400, 120, 0}, {300, 100, 0}, {120, 300, 0}},         // crossing, uneven
      {{100, 100, 0}, {300, 100, 0}, {nan, 300, 0}},                       // not a number
      {{100, 100, 0}, {300, 100, 0}, {200, 300, 0}, {300, 100, 0}},         // a corner comes back
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(polygon(3, bad[i]), 0) << "polygon " << i;
    EXPECT_TRUE(selected().empty()) << "polygon " << i;
  }
  // A closing copy of the first point is no repeat.
  EXPECT_EQ(polygon(3, {{100, 100, 0}, {300, 100, 0}, {100, 300, 0}, {100, 100, 0}}), 1);
}

// A container whose area test fails part-way through a selection.
bool failing_area_test(tag_t, SEL__pick_s *, SEL_filter_s *, SEL__area_test_context_s *, SEL_CON_report_fn_t) {
  throw std::runtime_error("container failed");
}

TEST_F(AreaMethodsTest, AFailedSelectionLeavesTheListAsItWas) {
  begin(std::string(AREA_MODEL).append("object 90 type=31 subtype=9 box=1:280,280,290,290\n").c_str(),
        {2, 3, 5, 15, 31, 70, 134});
  SEL_selected_object_s before = object(12);
  SEL_add_to_list(&context_->selected_list, &before);
  const int id = SEL_CON_register_ctx(31, 9, nullptr, nullptr, nullptr, failing_area_test);
  EXPECT_THROW(rectangle(0, 100, 100, 300, 300), std::runtime_error);
  EXPECT_EQ(selected(), (tags_t{12}));
  SEL_CON_unregister_container_ctx(id);
}

} // namespace

namespace {

int g_method_told = -1;
void tell_method(int method) { g_method_told = method; }

// The customer default is read strictly at start-up.
TEST_F(AreaMethodsTest, TheRectangleMethodDefaultOutsideZeroToFourGivesThreeWithAMessage) {
  begin(AREA_MODEL);
  SEL__set_class_select_method(tell_method);
  const struct {
    const char *value;
    int method;
    bool message;
  } rows[] = {{"0", 0, false}, {"4", 4, false}, {"5", 3, true}, {"-1", 3, true}, {"2x", 3, false}};
  for (const auto &row : rows) {
    CD_set_default("KV_selRectangleMethod", row.value);
    const int before = logged_times("not a rectangle method from 0 to 4");
    SEL_read_selection_preferences();
    EXPECT_EQ(g_method_told, row.method) << row.value;
    EXPECT_EQ(logged_times("not a rectangle method from 0 to 4") - before, row.message ? 1 : 0) << row.value;
  }
  CD_clear_default("KV_selRectangleMethod");
  SEL__set_class_select_method(nullptr);
}

} // namespace
