// The customer-defaults and 2-D overlay stand-ins, as their callers use them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "sitedefaults/cd.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "winlayer/aw2d.h"

namespace {

class StandIns : public SessionTest {};

std::string write_file(const std::string &name, const std::string &text) {
  static const temp_dir dir;
  return dir.write(name, text).string();
}

TEST_F(StandIns, SiteDefaultsFileIsReadUpToItsFirstBadLine) {
  const std::string path =
      write_file("site.defaults", "# site\nKV_dialogBarDecimalPlaces: 4\nKV_lineFont0 :  DASHED \nno colon here\nKV_late: 1\n");
  EXPECT_EQ(CD_load_defaults_file(path.c_str()), 4);
  int places = 0;
  EXPECT_EQ(CD_ask_int_default("KV_dialogBarDecimalPlaces", &places), 1);
  EXPECT_EQ(places, 4);
  char font[8];
  int length = 0;
  EXPECT_EQ(lfd030(0, font, sizeof font, &length), 0);
  EXPECT_STREQ(font, "DASHED");
  EXPECT_EQ(length, 6);
  EXPECT_EQ(cdUIgetDefault("KV_late", nullptr, 0), 0);
  EXPECT_EQ(CD_load_defaults_file("/dev/null"), -1); // not a regular file
  EXPECT_EQ(CD_load_defaults_file((path + ".missing").c_str()), -1);
}

TEST_F(StandIns, TypedQuestionsRefuseWhatIsNotTheirType) {
  CD_set_default("big", "2147483648");
  CD_set_default("reals", "1.5 -2 x");
  int n = 7;
  EXPECT_EQ(CD_ask_int_default("big", &n), 0);
  EXPECT_EQ(n, 7);
  double d = 0;
  EXPECT_EQ(CD_ask_real_default("reals", 1, &d), 1);
  EXPECT_EQ(d, -2);
  EXPECT_EQ(CD_ask_real_default("reals", 2, &d), 0);
  char dir[257];
  EXPECT_NE(CD_ask_default_dir(4, dir), 0);
  CD_set_default("KV_defaultDir4", "/site/macros");
  EXPECT_EQ(CD_ask_default_dir(4, dir), 0);
  EXPECT_STREQ(dir, "/site/macros");
}

TEST_F(StandIns, OverlayShowsWhatTheLastStartStopPairDrew) {
  int widget = 0;
  AW2D__context_s *context = AW2D_create_context(&widget);
  ASSERT_NE(context, nullptr);
  AW2D_start(context);
  AW2D_set_color(context, 1, 0, 0);
  AW2D_begin_line(context);
  const double a[3] = {0, 0, 0}, b[3] = {10, 5, 0};
  AW2D_pos_real_3d(context, a);
  AW2D_pos_real_3d(context, b);
  AW2D_end_line(context);
  EXPECT_TRUE(AW2D__ask_shown_picture(&widget)->lines.empty()); // not yet stopped
  AW2D_stop(context);
  const AW2D_picture_s *shown = AW2D__ask_shown_picture(&widget);
  ASSERT_EQ(shown->lines.size(), 1u);
  EXPECT_EQ(shown->lines[0].colour, (AW2D_rgb_t{1, 0, 0}));
  EXPECT_EQ(shown->lines[0].points.size(), 2u);
  AW2D_delete_context(context);
  EXPECT_EQ(AW2D__ask_shown_picture(&widget), nullptr);
  EXPECT_EQ(AW2D_start(context), 1); // a deleted context is refused
}

} // namespace
