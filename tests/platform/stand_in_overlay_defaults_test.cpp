// The customer-defaults and 2-D overlay stand-ins, and the display
// library's filled polygons drawn on the overlay, as their callers use them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sitedefaults/cd.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "rendersvc/dss_prim.h"
#include "winlayer/graphics/aw2d.h"

namespace {

// Adds nothing to SessionTest, so each test here runs with whatever session that fixture sets up.
class StandIns : public SessionTest {};

// Writes text to a file called name in one temporary directory and answers the file's path. The
// directory is a function-local static, made on the first call and shared by every later call in
// the process.
std::string write_file(const std::string &name, const std::string &text) {
  static const temp_dir dir;
  return dir.write(name, text).string();
}

TEST_F(StandIns, SiteDefaultsFileIsReadWholeOrNotAtAll) {
  const std::string bad =
      write_file("bad.defaults", "# site\nKV_dialogBarDecimalPlaces: 4\nKV_lineFont0 :  DASHED \nno colon here\nKV_late: 1\n");
  EXPECT_EQ(CD_load_defaults_file(bad.c_str()), 4);
  int places = 0;
  EXPECT_EQ(CD_ask_int_default("KV_dialogBarDecimalPlaces", &places), 0) << "the lines before the bad one do not hold";
  const std::string path =
      write_file("site.defaults", "# site\nKV_dialogBarDecimalPlaces: 4\nKV_lineFont0 :  DASHED \n\nKV_late: 1\n");
  EXPECT_EQ(CD_load_defaults_file(path.c_str()), 0);
  EXPECT_EQ(CD_ask_int_default("KV_dialogBarDecimalPlaces", &places), 1);
  EXPECT_EQ(places, 4);
  char font[8];
  int length = 0;
  // With index 0, lfd030 answers the value of KV_lineFont0 with the spaces around it dropped. "
  // DASHED " comes back as six characters, which fit the eight-byte buffer with their terminator.
  EXPECT_EQ(lfd030(0, font, sizeof font, &length), 0);
  EXPECT_STREQ(font, "DASHED");
  EXPECT_EQ(length, 6);
  // This key is asked with no buffer and a length of 0, and the answer 1 shows that the file's
  // last line was read too.
  EXPECT_EQ(cdUIgetDefault("KV_late", nullptr, 0), 1);
  EXPECT_EQ(CD_load_defaults_file("/dev/null"), -1); // not a regular file
  // A missing path answers -1, like the non-regular file above, and not a positive line number as
  // a malformed file does.
  EXPECT_EQ(CD_load_defaults_file((path + ".missing").c_str()), -1);
}

// 2147483648 is one more than the largest 32-bit int, so the int question answers 0 and leaves n
// at 7.
TEST_F(StandIns, TypedQuestionsRefuseWhatIsNotTheirType) {
  CD_set_default("big", "2147483648");
  CD_set_default("reals", "1.5 -2 x");
  int n = 7;
  EXPECT_EQ(CD_ask_int_default("big", &n), 0);
  EXPECT_EQ(n, 7);
  double d = 0;
  // Words of the value are counted from 0. Index 1 of "1.5 -2 x" is -2, and index 2 is x, which is
  // no number, so that question answers 0.
  EXPECT_EQ(CD_ask_real_default("reals", 1, &d), 1);
  EXPECT_EQ(d, -2);
  EXPECT_EQ(CD_ask_real_default("reals", 2, &d), 0);
  char dir[257];
  // With no default set for it, directory number 5 answers non-zero.
  EXPECT_NE(CD_ask_default_dir(5, dir), 0);
  // Without a site default the macro directory is a folder of the
  // temporary directory (the test's own, which takes it away).
  const temp_dir tmp;
  // The last argument 1 makes setenv replace any TMPDIR already set.
  setenv("TMPDIR", tmp.path().c_str(), 1);
  EXPECT_EQ(CD_ask_default_dir(CD_MACRO_DIRECTORY, dir), 0);
  // The fallback is the folder kvui-macros directly under TMPDIR.
  EXPECT_EQ(std::string(dir), (tmp.path() / "kvui-macros").string());
  // A site default named KV_defaultDir followed by a number supplies that directory, and it comes
  // back exactly as set.
  CD_set_default("KV_defaultDir4", "/site/macros");
  EXPECT_EQ(CD_ask_default_dir(4, dir), 0);
  EXPECT_STREQ(dir, "/site/macros");
}

// What is drawn between start and stop is gathered apart and becomes the shown picture only at
// stop. Deleting the context takes its shown picture away.
TEST_F(StandIns, OverlayShowsWhatTheLastStartStopPairDrew) {
  int widget = 0;
  // The context is tied to the widget's address, and AW2D__ask_shown_picture finds the picture by
  // that same address.
  AW2D__context_s *context = AW2D_create_context(&widget);
  ASSERT_NE(context, nullptr);
  AW2D_start(context);
  AW2D_set_color(context, 1, 0, 0);
  AW2D_begin_line(context);
  const double a[3] = {0, 0, 0}, b[3] = {10, 5, 0};
  AW2D_pos_real_3d(context, a);
  AW2D_pos_real_3d(context, b);
  AW2D_end_line(context);
  EXPECT_TRUE(AW2D__ask_shown_picture(&widget)->lines.empty()); // still running
  AW2D_stop(context);
  // After stop, the shown picture holds the one line, in the colour set before begin_line, with
  // both positions given.
  const AW2D_picture_s *shown = AW2D__ask_shown_picture(&widget);
  ASSERT_EQ(shown->lines.size(), 1u);
  EXPECT_EQ(shown->lines[0].colour, (AW2D_rgb_t{1, 0, 0}));
  EXPECT_EQ(shown->lines[0].points.size(), 2u);
  AW2D_delete_context(context);
  // Once the context is deleted, the lookup by its widget answers null.
  EXPECT_EQ(AW2D__ask_shown_picture(&widget), nullptr);
  EXPECT_EQ(AW2D_start(context), 1); // a deleted context is refused
}

// Polygon regions go to the context most recently started and not yet stopped. The region records
// how many lines that context already held, so it lies over them.
TEST_F(StandIns, PolygonRegionsFillTheContextBeingDrawnOverWhatWasDrawnBefore) {
  int outer_widget = 0, inner_widget = 0;
  AW2D__context_s *outer = AW2D_create_context(&outer_widget);
  AW2D__context_s *inner = AW2D_create_context(&inner_widget);
  const double square[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  EXPECT_EQ(DSS_PRIM_draw_polygon_region(4, square, 1, 1), 1) << "no context is being drawn";

  AW2D_start(outer);
  AW2D_set_color(outer, 0, 0, 1);
  AW2D_begin_line(outer);
  AW2D_pos_real_3d(outer, square[0]);
  AW2D_pos_real_3d(outer, square[2]);
  AW2D_end_line(outer);
  // Starting inner while outer is running makes inner the target of polygon regions until inner
  // stops.
  AW2D_start(inner); // drawn while the outer one is being drawn
  AW2D_set_color(inner, 1, 0, 0);
  // Four vertices with fill style 1 and edge style 1 are accepted, and the region takes inner's
  // current colour, red.
  EXPECT_EQ(DSS_PRIM_draw_polygon_region(4, square, 1, 1), 0);
  AW2D_stop(inner);
  // Once inner stops, regions go to outer again. Three of the square's vertices make a triangle,
  // and that triangle is the one region outer shows later.
  EXPECT_EQ(DSS_PRIM_draw_polygon_region(3, square, 1, 1), 0) << "back to the outer context";
  // Each row is drawn while outer is current and refused with 1: fewer than three vertices, fill
  // style 0, or edge style 2. Only fill style 1 with edge style 1 passes in this test.
  struct refused_s {
    const char *what;
    int count, fill_style, edge_style;
  };
  for (const refused_s &r : {refused_s{"two vertices", 2, 1, 1}, refused_s{"a hollow style", 4, 0, 1},
                             refused_s{"another edge style", 4, 1, 2}}) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(DSS_PRIM_draw_polygon_region(r.count, square, r.fill_style, r.edge_style), 1);
  }
  AW2D_stop(outer);

  const AW2D_picture_s *inner_shown = AW2D__ask_shown_picture(&inner_widget);
  ASSERT_EQ(inner_shown->regions.size(), 1u);
  EXPECT_EQ(inner_shown->regions[0].colour, (AW2D_rgb_t{1, 0, 0}));
  EXPECT_EQ(inner_shown->regions[0].points.size(), 4u);
  const AW2D_picture_s *outer_shown = AW2D__ask_shown_picture(&outer_widget);
  ASSERT_EQ(outer_shown->regions.size(), 1u);
  EXPECT_EQ(outer_shown->regions[0].colour, (AW2D_rgb_t{0, 0, 1}));
  // The triangle's third vertex is square[2], answered as a vector of its three coordinates.
  EXPECT_EQ(outer_shown->regions[0].points[2], (std::vector<double>{4, 4, 0}));
  // lines_before is the count of lines already on the context when the region came, here the one
  // blue line.
  EXPECT_EQ(outer_shown->regions[0].lines_before, 1u) << "the line lies under the region";

  // Outer is deleted while it is still running, which leaves no context being drawn.
  AW2D_start(outer);
  AW2D_delete_context(outer);
  EXPECT_EQ(DSS_PRIM_draw_polygon_region(4, square, 1, 1), 1) << "a deleted context is not drawn";
  AW2D_delete_context(inner);
}

} // namespace
