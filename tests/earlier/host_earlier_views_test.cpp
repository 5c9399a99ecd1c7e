// The earlier release's view, unblank and overlay lines in its host, as a
// person runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "../host/host_runs.h"

namespace {

// Runs the earlier host on view scripts, either the shipped examples or short scripts written per
// test.
class EarlierHostViewLines : public testing::Test {
protected:
  // Maps a file name into the examples' earlier folder.
  static std::string example(const std::string &name) {
    return std::string(KVUI_EXAMPLES_DIR) + "/earlier/" + name;
  }
  // Caps each host run at 60 seconds and merges stderr into the output that is searched.
  static host_run_s run(const std::string &script) {
    return run_shell(isolated("timeout 60 " + std::string(KVUI_HOST_EARLIER_PROGRAM) + " " + script + " 2>&1"));
  }
  // A script of the given lines beside the examples (its model path is theirs).
  std::string script_of(const std::string &lines) {
    // The process id and the test name make the script path distinct per test process and per
    // test. Calling this again within one test rewrites the same file.
    script_ = std::filesystem::temp_directory_path() /
              ("kvui-earlier-views-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".kvs");
    // Every written script first loads selection-model.kvm from the examples folder and ends with
    // quit. Only the middle lines differ between scripts.
    std::ofstream(script_) << "model " << KVUI_EXAMPLES_DIR << "/selection-model.kvm\n" << lines << "quit\n";
    return script_.string();
  }
  // An empty path means script_of was never called, so there is nothing to remove.
  void TearDown() override {
    if (!script_.empty())
      std::filesystem::remove(script_);
  }
  std::filesystem::path script_;
};

// The frame count rises by one with each view change. A failed turn, a restore, and "nothing to
// restore" are expected in between.
TEST_F(EarlierHostViewLines, ViewsZoomScaleTurnMoveAndComeBack) {
  const host_run_s r = run(example("views.kvs"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(in_order(
      r.output, {"host: view 1 scale 1 orientation 1 0 0 0 1 0 0 0 1 translation -500 -400 0 frames 0",
                 "host: view 1 scale 4 orientation 1 0 0 0 1 0 0 0 1 translation -400 -300 0 frames 1",
                 "host: view 1 scale 8 ", "frames 2", "host: view 1 scale 1 ", "frames 3",
                 "host: view 1 scale 1 orientation 0 -1 0 1 0 0 0 0 1 ", "frames 4",
                 "host: view 1: the view was not turned", "translation -410 -295 0 frames 5",
                 "host: view 1 restored",
                 "host: view 1 scale 1 orientation 1 0 0 0 1 0 0 0 1 translation -500 -400 0 frames 6",
                 "host: view 1: nothing to restore", "host: view 1 restored",
                 "translation -500 -400 0 frames 15", "session ended"}))
      << r.output;
}

TEST_F(EarlierHostViewLines, ADragErasesWireframeThatIsRepairedAfterTheIdleDelay) {
  const host_run_s r = run(example("repair.kvs"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(in_order(r.output, {"  wireframe erased: 12 ", "  wireframe repaired: 0 in 0 repairs",
                                  "  wireframe erased: 0", "  wireframe repaired: 12 in 1 repairs"}))
      << r.output;
}

// The drag selects objects that "blank selected" then blanks. Unblanking tags 10 and 11 lists
// them, and "unblank all" reports a count of 1.
TEST_F(EarlierHostViewLines, SeveralTagsOrAllAreUnblankedAndBadLinesAreRefused) {
  const host_run_s r = run(script_of("drag graphics 50 50 350 320\nblank selected\nunblank 10 11\nunblank all\n"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(in_order(r.output, {"blanked:", "unblanked: 10 11", "unblanked: all (1)"})) << r.output;

  struct case_s {
    const char *line;
    const char *error;
  };
  // Each line breaks one rule and must fail with the matching usage text. The cases are: three
  // corners where four are needed, an unknown scale kind, a NaN value, a rotation missing its
  // angle, two offsets where three are needed, and a non-tag word.
  const case_s cases[] = {
      {"view 1 zoom 1 2 3\n", "view <vsn> zoom needs <x1> <y1> <x2> <y2> [animated]"},
      {"view 1 scale sideways 2\n", "view <vsn> scale needs relative|absolute <value>"},
      {"view 1 scale relative nan\n", "view <vsn> scale needs relative|absolute <value>"},
      {"view 1 rotate-axis 0 0 0 0 0 1\n", "rotate-axis needs <x> <y> <z> <dx> <dy> <dz> <degrees>"},
      {"view 1 translate 1 2\n", "view <vsn> translate needs <dx> <dy> <dz>"},
      {"unblank 10 x\n", "unblank needs object tags or \"all\""},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.line);
    const host_run_s bad = run(script_of(c.line));
    // Only a non-zero status is required here, not a particular code.
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find(c.error), std::string::npos) << bad.output;
  }
}

} // namespace
