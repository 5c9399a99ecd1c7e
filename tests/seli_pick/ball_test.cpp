// The selection ball in its two units and its view, and the selection
// trace file.
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "basesvc/errors/error.h"
#include "pick_fixture.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_ball.h>

namespace {

class BallTest : public PickTest {};

// Each case gives the size in its own unit. For example 5 mm is 5 / 25.4 inches, and 0.25 inches
// is 6.35 mm. Type 0 reads 25.4 as millimetres, yet SEL_ask_ball answers 1.0 in inches, as every
// type but SEL_BALL_MM does.
TEST_F(BallTest, TheBallIsKeptInBothUnitsAndAnsweredInItsOwn) {
  struct case_s {
    int type;
    double size, inches, mm;
  } cases[] = {
      {SEL_BALL_MM, 5.0, 5.0 / 25.4, 5.0},
      {SEL_BALL_INCHES, 0.25, 0.25, 6.35},
      {0, 25.4, 1.0, 25.4}, // any other type takes millimetres
  };
  for (const auto &c : cases) {
    EXPECT_EQ(SEL_set_ball_and_type(c.type, c.size), c.type);
    int type = -1;
    double size = 0, inches = 0;
    SEL_ask_ball(&type, &size);
    EXPECT_EQ(type, c.type);
    EXPECT_NEAR(size, c.type == SEL_BALL_MM ? c.mm : c.inches, 1e-12);
    SEL_ask_ball_unscaled_in(nullptr, &inches, true);
    EXPECT_NEAR(inches, c.inches, 1e-12);
  }
}

// With view 2 at scale 0.5, the 0.2-inch ball becomes 0.2 / 0.5 = 0.4. Setting view 0 or -3 keeps
// view 2.
TEST_F(BallTest, TheBallIsALengthInItsViewOnlyOnceAViewIsSet) {
  load("part 1\nview 1 0 0 1000 800 work scale=4\nview 2 0 0 1000 800 scale=0.5\n");
  SEL_set_ball(SEL_BALL_INCHES, 0.2);
  EXPECT_DOUBLE_EQ(SEL_ask_ball_in_work_part(), 0.2) << "no ball view: the inch size";
  SEL_set_ball_view(2);
  EXPECT_DOUBLE_EQ(SEL_ask_ball_in_work_part(), 0.4);
  SEL_set_ball_view(0);
  SEL_set_ball_view(-3);
  EXPECT_DOUBLE_EQ(SEL_ask_ball_in_work_part(), 0.4) << "views of 0 or less are not taken";
}

TEST_F(BallTest, TheTraceFileIsOwnerOnlyBoundedAndNeverWrittenThroughALink) {
  const std::filesystem::path log = ERROR_ask_system_log();
  const auto trace = log.parent_path() / "select.trace";
  // The process id in the name keeps test processes running in parallel from sharing one target.
  const auto target = log.parent_path() / (std::to_string(::getpid()) + "-trace-target");
  std::filesystem::remove(trace);
  { std::ofstream(target) << "kept"; }
  std::filesystem::create_symlink(target, trace);
  SEL__log("%s", "through the link");
  std::string kept;
  std::getline(std::ifstream(target), kept);
  // The link and target are removed before the check, so a failed check leaves no link behind for
  // the second half of the test.
  std::filesystem::remove(trace);
  std::filesystem::remove(target);
  EXPECT_EQ(kept, "kept");
  // Without the link the file is made, for its owner alone, and a text is
  // cut at 511 characters.
  SEL__log("%s", std::string(1000, 'x').c_str());
  // The 1000-character text must arrive as exactly 511 bytes in a file readable and writable only
  // by its owner.
  struct stat info {};
  ASSERT_EQ(::stat(trace.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 511);
  std::filesystem::remove(trace);
}

} // namespace
