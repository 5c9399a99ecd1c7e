// The 2-D overlay's test pages as a person sees them on the window: each
// page's picture, the messages between pages, and a page that fails.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/graphics/legacy/aw2d_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "rendersvc/dss_prim_lines.h"
#include "session_fixture.h"
#include "winlayer/graphics/aw2d.h"
#include <kvui/aw2d_exerciser.h>
#include <kvui/mt_boxes.h>

namespace {

class Aw2dExerciserTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
  }
  int window_ = 0; // any widget will do
};

TEST_F(Aw2dExerciserTest, ThePagesRunInOrderWithAMessageAfterEach) {
  for (int i = 0; i < 9; ++i)
    HL_queue_answer("OK");
  AW2D__test_exerciser(&window_);
  std::vector<std::string> texts;
  for (const HL_box_state_s &box : HL_ask_shown_boxes())
    texts.push_back(box.lines.empty() ? "" : box.lines.front());
  EXPECT_EQ(texts, (std::vector<std::string>{"Continue...", "Continue...", "Continue...", "Continue...", "Continue...",
                                             "Done.", "Done.", "Done.", "Done."}));
  // Ten pictures: linear_prims_1 draws two. No context outlives the run.
  EXPECT_EQ(AW2D__ask_pictures_drawn(&window_), 10);
  EXPECT_EQ(AW2D__ask_context_count(), 0);
}

TEST_F(Aw2dExerciserTest, EachPagePlacesItsFigureByItsAttributes) {
  AW2D__test_linear_prims_1(&window_);
  std::vector<AW2D_picture_s> p = AW2D__ask_recent_pictures(&window_);
  ASSERT_EQ(p.size(), 2u);
  // The same closed square of trimmed vectors, one polyline each: twice
  // the size in the second context, which is drawn first.
  ASSERT_EQ(p[0].lines.size(), 1u);
  ASSERT_EQ(p[1].lines.size(), 1u);
  ASSERT_EQ(p[0].lines[0].points.size(), 5u);
  EXPECT_EQ(p[0].lines[0].points[2], (std::vector<double>{0.75, 0.75, 3.0}));
  EXPECT_EQ(p[1].lines[0].points[2], (std::vector<double>{0.25, 0.25, 3.0}));
  EXPECT_EQ(p[1].lines[0].points.front(), p[1].lines[0].points.back());

  // Arcs turned by -30 degrees: the half circle starts at -30 degrees.
  AW2D__test_arcs_y_up(&window_);
  const AW2D_picture_s arcs = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(arcs.arcs.size(), 3u);
  EXPECT_DOUBLE_EQ(arcs.arcs[0].radius, 0.0625);
  EXPECT_NEAR(arcs.arcs[2].start, -std::numbers::pi / 6, 1e-12);
  EXPECT_NEAR(arcs.arcs[2].end - arcs.arcs[2].start, std::numbers::pi, 1e-12);
  EXPECT_NEAR(arcs.arcs[1].centre[0], 0.25 * std::cos(-std::numbers::pi / 6), 1e-12);
  EXPECT_EQ(arcs.lines.size(), 2u);

  // Line widths 2, 0, 1, then 3 from the attributes.
  AW2D__test_line_width(&window_);
  std::vector<int> widths;
  const AW2D_picture_s widths_picture = AW2D__ask_recent_pictures(&window_).back();
  for (const AW2D_polyline_s &l : widths_picture.lines)
    widths.push_back(l.width);
  EXPECT_EQ(widths, (std::vector<int>{2, 0, 1, 3}));

  AW2D__test_filled_polygon(&window_);
  const AW2D_picture_s filled = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(filled.regions.size(), 2u);
  EXPECT_EQ(filled.regions[1].points.size(), 5u);
  EXPECT_EQ(filled.regions[0].points[0], (std::vector<double>{-0.25, -0.25, 3.0}));

  AW2D__test_color(&window_);
  const AW2D_picture_s colour = AW2D__ask_recent_pictures(&window_).back();
  EXPECT_EQ(colour.background, (AW2D_rgb_t{0.2, 0.2, 0.4}));
  ASSERT_EQ(colour.lines.size(), 2u);
  EXPECT_EQ(colour.lines[0].colour, (AW2D_rgb_t{1, 0, 0}));
  EXPECT_EQ(colour.lines[1].colour, (AW2D_rgb_t{0, 1, 0}));
  EXPECT_EQ(colour.regions.at(0).colour, (AW2D_rgb_t{0, 0, 1}));
}

TEST_F(Aw2dExerciserTest, FarPositionsAreClippedNotWrapped) {
  AW2D__test_x_short_overflow(&window_);
  const AW2D_picture_s p = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(p.lines.size(), 3u);
  for (const AW2D_polyline_s &l : p.lines) {
    ASSERT_EQ(l.points.size(), 2u);
    EXPECT_EQ(l.width, 2);
    for (const std::vector<double> &point : l.points) {
      EXPECT_GE(point[0], AW2D_DEVICE_MIN);
      EXPECT_LE(point[0], AW2D_DEVICE_MAX);
      EXPECT_GE(point[1], AW2D_DEVICE_MIN);
      EXPECT_LE(point[1], AW2D_DEVICE_MAX);
    }
  }
  // The horizontal line keeps its height and runs from edge to edge.
  EXPECT_EQ(p.lines[0].points[0], (std::vector<double>{AW2D_DEVICE_MIN, 100, 0}));
  EXPECT_EQ(p.lines[0].points[1], (std::vector<double>{AW2D_DEVICE_MAX, 100, 0}));
  // The diagonal stays on its own line.
  EXPECT_DOUBLE_EQ(p.lines[2].points[0][0], p.lines[2].points[0][1]);
  EXPECT_EQ(p.arcs.size(), 1u);

  // A line that leaves the range and comes back is two pieces.
  AW2D__context_s *c = AW2D_create_context(&window_);
  ASSERT_EQ(AW2D_start(c), 0);
  AW2D_begin_line(c);
  for (const double x : {0.0, 100000.0, 10.0})
    AW2D_pos_real_3d(c, std::vector<double>{x, x == 100000.0 ? 0.0 : 5.0, 0}.data());
  AW2D_end_line(c);
  AW2D_stop(c);
  const AW2D_picture_s back = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(back.lines[1].points.back(), (std::vector<double>{10, 5, 0}));
  AW2D_delete_context(c);
}

TEST_F(Aw2dExerciserTest, TextsPositionsAndLineTypes) {
  AW2D__test_text(&window_);
  const AW2D_picture_s texts = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(texts.texts.size(), 18u);
  EXPECT_EQ(texts.texts[2].text, "This is KV!");
  EXPECT_DOUBLE_EQ(texts.texts[0].height, 0.125) << "scale 0.5";
  EXPECT_NEAR(texts.texts[0].angle, std::numbers::pi / 4, 1e-12) << "turned with the context";

  // Device positions come back through the inverse placement: on an
  // untransformed context, y counts up from the widget's bottom.
  AW2D__test_get_pos_from_dc(&window_);
  const AW2D_picture_s positions = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(positions.lines.size(), 1u);
  EXPECT_EQ(positions.lines[0].points[1], (std::vector<double>{4, -3, 0}));
  AW2D_context_attributes_s a;
  a.mask = AW2D_ATTR_ORIGIN | AW2D_ATTR_SCALE;
  a.origin[0] = 10;
  a.scale = 2;
  AW2D__context_s *c = AW2D_create_context(&window_, &a);
  double p[3];
  ASSERT_EQ(AW2D_get_pos_from_dc(c, 14, -6, p), 0);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[1], 3);
  AW2D_delete_context(c);

  // One line through eight positions, a piece per line type 1 to 7.
  AW2D__test_line_type(&window_);
  const AW2D_picture_s types = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(types.lines.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(types.lines[static_cast<std::size_t>(i)].line_type, static_cast<AW2D_line_type_t>(i + 1));
    EXPECT_EQ(types.lines[static_cast<std::size_t>(i)].points.size(), 2u);
  }
}

TEST_F(Aw2dExerciserTest, APageOnTheCallersContextKeepsItAndAFailingPageDeletesItsOwn) {
  AW2D__context_s *c = AW2D_create_context(&window_);
  AW2D__test_linear_prims_2(c);
  const AW2D_picture_s p = AW2D__ask_recent_pictures(&window_).back();
  ASSERT_EQ(p.lines.size(), 4u);
  EXPECT_EQ(p.lines[0].points.size(), 5u);
  EXPECT_EQ(p.lines[1].points.size(), 3u);
  EXPECT_EQ(p.lines[3].points.size(), 5u) << "the buffered points";
  // Turned a quarter: the context's X axis runs up the window.
  EXPECT_NEAR(p.lines[0].points[1][0], 1.4, 1e-12);
  EXPECT_NEAR(p.lines[0].points[1][1], -0.7 + 0.25 * 1.6667, 1e-12);
  EXPECT_EQ(AW2D__ask_context_count(), 1) << "the caller's context stays";
  AW2D_delete_context(c);

  // No window: the page's context cannot be made; the exerciser says
  // "Error." for its own and the first page raises.
  HL_queue_answer("OK");
  EXPECT_THROW(AW2D__test_exerciser(nullptr), ERROR_exception_s);
  ASSERT_FALSE(HL_ask_shown_boxes().empty());
  EXPECT_EQ(HL_ask_shown_boxes().front().lines.at(0), "Error.");
  EXPECT_EQ(AW2D__ask_context_count(), 0);
}

} // namespace
