// Usage statistics: counts and times per key, the user's statistics file
// read at the first started key and written back at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "basesvc/session/clock.h"
#include "basesvc/text/text.h"
#include "earlier/macro/macro_stats_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/macro_stats.h>

namespace {

// Each test runs on a clock it drives itself: fake_clock returns clock_seconds, and use() advances
// it between start and stop, so every timed span is an exact whole number of seconds.
class UsageStatisticsTest : public SessionTest {
protected:
  // Static, because fake_clock is handed over as a plain function and can reach no object; SetUp
  // puts it back to 1000 so no test sees another test's advance.
  static inline double clock_seconds = 1000.0;
  static double fake_clock() { return clock_seconds; }

  temp_dir dir_;

  void SetUp() override {
    SessionTest::SetUp();
    clock_seconds = 1000.0;
    CLOCK__set_sources_for_tests(fake_clock, nullptr);
    // The statistics directory starts unset, so nothing is read or written until a test calls
    // use_stats_dir.
    unsetenv(MACRO_STATS_DIR_VARIABLE);
  }
  void TearDown() override {
    unsetenv(MACRO_STATS_DIR_VARIABLE);
    CLOCK__set_sources_for_tests(nullptr, nullptr);
    SessionTest::TearDown();
  }
  void use_stats_dir() { setenv(MACRO_STATS_DIR_VARIABLE, dir_.path().c_str(), 1); }
  // The file name is the user name plus the statistics extension, inside the temporary directory
  // that use_stats_dir exports.
  std::filesystem::path stats_file() const {
    return dir_.path() / (std::string(MACH_ask_username()) + MACRO_STATS_FILE_EXTENSION);
  }
  std::string written() const {
    std::ifstream in(stats_file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // One start and stop pair with the clock moved by seconds in between: the key gains one use and
  // exactly that many seconds.
  void use(const char *key, double seconds) {
    MACRO_stats_start_timing(key);
    clock_seconds += seconds;
    MACRO_stats_stop_timing(key);
  }
  // A snapshot of the live table as key to (use count, whole seconds). The lambda captures
  // nothing, so it can serve as the plain callback, and the map reaches it through the data
  // pointer.
  static std::map<std::string, std::pair<int, int>> table() {
    std::map<std::string, std::pair<int, int>> out;
    MACRO_stats_ask_entries(
        [](const MACRO_stats_entry_t &e, void *data) {
          (*static_cast<std::map<std::string, std::pair<int, int>> *>(data))[e.key] = {e.use_count,
                                                                                      e.total_seconds};
          return true;
        },
        &out);
    return out;
  }
};

// Worked average: uses of 2, 3 and 4 seconds give count 3, total 9 and average 9 / 3 = 3.000000.
// These are written as count, total, average and key split by tabs, after a leading Date line.
TEST_F(UsageStatisticsTest, ThreeUsesOfTwoThreeAndFourSecondsAverageThree) {
  use_stats_dir();
  use("Export Options", 2);
  use("Export Options", 3);
  use("Export Options", 4);
  // Started and never stopped: counted, but with no time it is not written.
  MACRO_stats_start_timing("Never Closed");
  EXPECT_EQ(MACRO_stats_dump(), 0);
  const std::string text = written();
  EXPECT_EQ(text.rfind("Date ", 0), 0u) << text;
  EXPECT_NE(text.find("\n3\t9\t3.000000\tExport Options\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Never Closed"), std::string::npos) << text;
}

// With the directory unset, the old file's 5 uses and 50 seconds are not merged in. The key holds
// only this session's 1 use and 7 seconds, and dump leaves the file's text unchanged.
TEST_F(UsageStatisticsTest, WithoutTheDirectoryNothingIsReadOrWrittenButTimingCounts) {
  dir_.write(stats_file().filename().string(), "5\t50\t10.000000\tExport Options\n");
  use("Export Options", 7);
  EXPECT_EQ(table()["Export Options"], std::make_pair(1, 7));
  EXPECT_EQ(MACRO_stats_dump(), 0);
  EXPECT_EQ(written(), "5\t50\t10.000000\tExport Options\n");
}

// Clock: MODELING starts at 1000, then 30 and 1 seconds pass, so switching to DRAFTING at 1031
// gives MODELING 31 seconds. With the file's 1 use and 60 seconds that makes 2 uses, 91 seconds
// and an average of 45.5. Export Options goes from 3 and 9 to 4 and 10, average 2.5.
TEST_F(UsageStatisticsTest, EarlierDatesComeFirstAndCountsGoOn) {
  dir_.write(stats_file().filename().string(),
             "Date Mon Dec  7 09:12:03 2026 - Mon Dec  7 17:40:55 2026\n"
             "3\t9\t3.000000\tExport Options\n"
             "Date Tue Dec  8 08:00:00 2026 - Tue Dec  8 12:00:00 2026\n"
             "1\t60\t60.000000\tApplication: MODELING\n");
  use_stats_dir();
  MACRO_stats_set_application("MODELING", false, false);
  clock_seconds += 30;
  use("Export Options", 1);
  MACRO_stats_set_application("DRAFTING", false, false);
  // The same application again changes nothing.
  MACRO_stats_set_application("DRAFTING", true, false);
  clock_seconds += 5;
  EXPECT_EQ(table()["Application: MODELING"], std::make_pair(2, 91));
  // DRAFTING has run 5 seconds, but a running span is added only when it stops, so the table still
  // holds 0.
  EXPECT_EQ(table()["Application: DRAFTING"], std::make_pair(1, 0));
  MACRO_stats_dump();
  const std::string text = written();
  EXPECT_EQ(text.rfind("Date Mon Dec  7 09:12:03 2026 - Mon Dec  7 17:40:55 2026\n"
                       "Date Tue Dec  8 08:00:00 2026 - Tue Dec  8 12:00:00 2026\nDate ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\n4\t10\t2.500000\tExport Options\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n2\t91\t45.500000\tApplication: MODELING\n"), std::string::npos) << text;
  // The dump ends the application's timing.
  EXPECT_NE(text.find("\n1\t5\t5.000000\tApplication: DRAFTING\n"), std::string::npos) << text;
}

// The cases pin these rules down: fields split on tabs or blanks, and the key keeps its inner and
// trailing blanks. The count must be at least 1 and fit an int, while the total may be negative. A
// number glued to text is refused, and so is a line lacking the average or the key.
TEST_F(UsageStatisticsTest, EntryLinesAreParsedWithinBounds) {
  struct case_s {
    const char *line;
    bool taken;
    int count;
    int total;
    const char *key;
  };
  const case_s cases[] = {
      {"3\t9\t3.000000\tExport Options", true, 3, 9, "Export Options"},
      {"3 9 3.0   Key with  blanks  ", true, 3, 9, "Key with  blanks  "},
      {"1\t-5\t-5.0\tNegative total", true, 1, -5, "Negative total"},
      {"0\t10\t0.0\tNo uses", false, 0, 0, ""},
      {"-2\t10\t-5.0\tBelow one", false, 0, 0, ""},
      {"3\t9\t3.0\t", false, 0, 0, ""},
      {"3\t9\tKey", false, 0, 0, ""},
      {"3\t9", false, 0, 0, ""},
      {"99999999999\t9\t1.0\tToo many", false, 0, 0, ""},
      {"2147483647\t2147483647\t1.0\tLargest", true, 2147483647, 2147483647, "Largest"},
      {"3x\t9\t3.0\tGlued", false, 0, 0, ""},
      {"3\t9\t3.0Glued key", false, 0, 0, ""},
      {"", false, 0, 0, ""},
  };
  for (const case_s &c : cases) {
    const auto parsed = kvui::earlier::parse_stats_line(c.line);
    ASSERT_EQ(parsed.has_value(), c.taken) << c.line;
    if (!parsed)
      continue;
    EXPECT_EQ(parsed->use_count, c.count) << c.line;
    EXPECT_EQ(parsed->total, c.total) << c.line;
    EXPECT_EQ(parsed->key, c.key) << c.line;
  }
  // A key is text: one with a NUL byte, or longer than a line written
  // back could hold, is no entry.
  EXPECT_FALSE(kvui::earlier::parse_stats_line(std::string("3\t9\t3.0\tNUL\0key", 15)));
  // One character over STATS_KEY_MAX is refused; exactly STATS_KEY_MAX, on the next line, is
  // taken.
  EXPECT_FALSE(kvui::earlier::parse_stats_line("3\t9\t3.0\t" + std::string(kvui::earlier::STATS_KEY_MAX + 1, 'k')));
  EXPECT_TRUE(kvui::earlier::parse_stats_line("3\t9\t3.0\t" + std::string(kvui::earlier::STATS_KEY_MAX, 'k')));
}

// An empty name, a dot name, either slash or a newline makes a user name unfit for a file name;
// inner dots are allowed.
TEST_F(UsageStatisticsTest, OnlyAPlainUserNameNamesAFile) {
  const std::pair<const char *, bool> cases[] = {
      {"ada", true},       {"ada.lovelace", true}, {"", false},     {".", false},
      {"..", false},       {"../ada", false},      {"a/b", false},  {"a\\b", false},
      {"ada\n", false},
  };
  for (const auto &[name, plain] : cases)
    EXPECT_EQ(kvui::earlier::is_plain_file_name(name), plain) << name;
}

TEST_F(UsageStatisticsTest, AFileThatCannotBeReadOrWrittenIsSkipped) {
  // The statistics "file" is a directory: nothing is read, nothing written,
  // and the session goes on counting.
  std::filesystem::create_directories(stats_file());
  use_stats_dir();
  use("Export Options", 2);
  EXPECT_EQ(MACRO_stats_dump(), 0);
  // Dump still returns 0, and the directory standing where the file would be is left as it was.
  EXPECT_TRUE(std::filesystem::is_directory(stats_file()));
  EXPECT_EQ(table()["Export Options"], std::make_pair(1, 2));
}

} // namespace
