// Small session pieces of the earlier release: the title's tool-path file
// name and the terse-report viewer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basesvc/errors/autolog.h"
#include "headless/headless_files.h"
#include "machining/toolpath.h"
#include "session_fixture.h"
#include <kvui/autolog.h>
#include <kvui/ui_title.h>

namespace earlier_session_pieces_test {

// TearDown clears the active tool-path file and the current terse report, and removes the scratch
// directory, so no case carries state into the next.
class EarlierSessionPiecesTest : public SessionTest {
protected:
  void TearDown() override {
    CLSF_reset();
    AUTOLOG_set_current_terse_report(nullptr);
    std::error_code ignored;
    // The error_code overload keeps a missing scratch directory from throwing.
    std::filesystem::remove_all(scratch_, ignored);
    SessionTest::TearDown();
  }

  // The process id keeps separate test processes out of each other's scratch directories.
  std::filesystem::path scratch_ =
      std::filesystem::temp_directory_path() / ("kvui-terse-" + std::to_string(::getpid()));
};

TEST_F(EarlierSessionPiecesTest, TheTitleNamesTheActiveToolPathFileWithoutItsDirectory) {
  // Cases cover no active file, both '/' and '\\' separators, a bare name, and truncation: size 4
  // leaves "op4" plus its terminator.
  const struct {
    const char *path;
    int size;
    bool active;
    const char *name;
  } cases[] = {
      {nullptr, 64, false, ""},
      {"/parts/mill/op10.cls", 64, true, "op10.cls"},
      {"C:\\cam\\op20.cls", 64, true, "op20.cls"},
      {"op30.cls", 64, true, "op30.cls"},
      {"/parts/op40.cls", 4, true, "op4"}, // cut to the buffer
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path != nullptr ? c.path : "none");
    CLSF_set_active_file(c.path);
    EXPECT_EQ(cui_clsfActiveCheck(), c.active);
    // Prefilled, so a call that wrote nothing would fail the comparison.
    char name[64] = "left over";
    cui_get_clsf_name(name, c.size);
    EXPECT_STREQ(name, c.name);
  }
  // The reset leaves no active file and the tool-path state at CLSF_STATE_NONE.
  cui_clsf_reset();
  EXPECT_FALSE(cui_clsfActiveCheck());
  EXPECT_EQ(CLSF_ask_state(), CLSF_STATE_NONE);
}

TEST_F(EarlierSessionPiecesTest, TheTerseReportIsListedLineByLineToItsEnd) {
  std::filesystem::create_directories(scratch_);
  const std::filesystem::path report = scratch_ / "terse.txt";
  // Three lines, each listed without its newline.
  std::ofstream(report) << "Error 1485018\nStack:\n  frame 1\n";
  AUTOLOG_set_current_terse_report(report.c_str());
  UI_AUTOLOG_view_terse_report();
  EXPECT_EQ(HL_ask_listing().lines, (std::vector<std::string>{"Error 1485018", "Stack:", "  frame 1"}));
}

TEST_F(EarlierSessionPiecesTest, AReportThatCannotBeReadIsLoggedAndNothingListed) {
  std::filesystem::create_directories(scratch_);
  // Both a missing file and a directory cannot be read as a report.
  for (const std::filesystem::path &path : {scratch_ / "missing.txt", scratch_}) {
    SCOPED_TRACE(path.string());
    // Counted before the call, so only the log entries made by this view are compared.
    const int lines_before = logged_times(path.string());
    AUTOLOG_set_current_terse_report(path.c_str());
    UI_AUTOLOG_view_terse_report();
    EXPECT_TRUE(HL_ask_listing().lines.empty());
    EXPECT_GT(logged_times(path.string()), lines_before);
  }
}

} // namespace earlier_session_pieces_test
