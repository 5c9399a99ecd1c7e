// The record of commands chosen in menus ("velk_mru.txt") and the folding
// of menu entries it drives, as a user meets them across sessions.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <array>
#include <ctime>

#include "basesvc/session/clock.h"
#include "kvui/base/session_state.h"
#include "headless/headless_boxes.h"
#include "headless/headless_menubars.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "menu_fixture.h"
#include <kvui/mt_boxes.h>

namespace {

// The File menu: Open is used often, Export and Print are marked FOLDED.
constexpr const char *FOLDING_FILE = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Folding
TOP_MENU
  CASCADE_BUTTON F_FILE
  LABEL &File
END_OF_TOP_MENU
MENU F_FILE
  BUTTON F_OPEN
  LABEL &Open
  ACTIONS f_action
  BUTTON F_EXPORT FOLDED
  LABEL &Export
  ACTIONS f_action
  CASCADE_BUTTON F_MORE
  LABEL &More
END_OF_MENU
MENU F_MORE
  BUTTON F_PRINT FOLDED
  LABEL &Print
  ACTIONS f_action
END_OF_MENU
)";

// Seconds on the fake clock. It is installed in SetUp, so session lengths come from
// end_session_after and not from real time.
double g_now = 0;
double fake_clock() { return g_now; }

// Fixture that runs menu sessions against a record kept in the test directory, with a clock under
// the test's control.
class UsageRecordTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    // With the UI marked up, message boxes appear, and the reset test answers its box through
    // HL_queue_answer.
    MT__set_ui_up(true);
    setenv("KVII_VELK_MRU_DIR", dir_.c_str(), 1);
    // The switches are cleared so every test starts with recording and folding on unless it sets
    // them.
    for (const char *name : {"KVII_NO_VELK_MRU", "KVII_NO_FOLDED_MENUS", "KVII_MRU_FOLD_UNUSED_TIME",
                             "KVII_MRU_SESSION_TIME"})
      unsetenv(name);
    g_now = 1000;
    CLOCK__set_sources_for_tests(fake_clock, nullptr);
    static const MB_action_t actions[] = {{"f_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    // action_ is static, so its run count is reset for each test.
    action_ = counted_action_s{};
  }
  void TearDown() override {
    CLOCK__set_sources_for_tests(nullptr, nullptr);
    for (const char *name : {"KVII_VELK_MRU_DIR", "KVII_NO_VELK_MRU", "KVII_NO_FOLDED_MENUS",
                             "KVII_MRU_FOLD_UNUSED_TIME", "KVII_MRU_SESSION_TIME"})
      unsetenv(name);
    MenuTest::TearDown();
  }

  // Ends this session and starts the next one with the record as it was
  // left and the environment the next session is given.
  void next_session(const std::vector<std::pair<const char *, const char *>> &environment = {}) {
    // The record is read before TearDown and written back after SetUp. The variables are set last
    // because SetUp clears them.
    const std::string kept = std::filesystem::exists(dir_ / "velk_mru.txt") ? record() : "";
    TearDown();
    SetUp();
    if (!kept.empty())
      write("velk_mru.txt", kept);
    for (const auto &[name, value] : environment)
      setenv(name, value, 1);
  }
  // The menus are built natively so HL_choose_menu_entry and HL_menu_lines can work on them.
  void build_menus() {
    MB_menubar_data_s *menubar = create(FOLDING_FILE);
    ASSERT_NE(menubar, nullptr);
    MB_set_main_menubar(menubar);
    MB_build_native_menus(menubar);
  }
  void choose(const std::string &path) {
    std::string error;
    EXPECT_TRUE(HL_choose_menu_entry(path, &error)) << path << ": " << error;
  }
  std::string record() const {
    std::ifstream in(dir_ / "velk_mru.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The fake clock advances by minutes × 60 seconds before the record is written. For example, 75
  // minutes adds 4500 seconds, which is written as 01h15m.
  void end_session_after(double minutes) {
    g_now += minutes * 60;
    MB_mru_dump();
  }
  // The Date cell comes from the real calendar date, not the fake clock, so new columns are
  // expected to carry today's date.
  static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
  }
  // The head is padded to 40 characters and followed by one space and the rest. For example,
  // "Date" gets 36 spaces, then " " and the dates.
  static std::string line(const std::string &head, const std::string &rest) {
    std::string out = head;
    out.resize(40, ' ');
    return out + " " + rest + "\n";
  }

  static inline counted_action_s action_;
};

TEST_F(UsageRecordTest, AFirstSessionWritesDateSessionAndOneLinePerUsedButton) {
  build_menus();
  choose("File > Open");
  choose("File > Open");
  // Open was chosen twice, so F_OPEN's first column holds 2.
  end_session_after(75);
  EXPECT_EQ(record(), line("Date", today() + " " + "  ") + line("Session", "01h15m   " "  ") +
                          line("F_OPEN", "2        "));
}

TEST_F(UsageRecordTest, AShortSessionAddsToTheLastColumnAndALongOneAddsAColumn) {
  const std::string earlier = line("Date", "12/01/26 11/30/26 ") + line("Session", "02h00m   00h30m   ") +
                              line("F_OPEN", "3        1        ") + line("F_OLD", "0        4        ");
  // With no KVII_MRU_SESSION_TIME set, a 5-minute session adds its use to the newest column:
  // F_OPEN goes from 3 to 4 and Session stays 02h00m. A 130-minute session instead adds a new
  // column at the front with today's date and 02h10m. F_OPEN gets 1 in that column and F_OLD gets
  // 0. A threshold of 15 makes 10 minutes short, and a threshold of 5 makes it long.
  const struct {
    const char *session_time; // KVII_MRU_SESSION_TIME
    double minutes;
    std::string expected;
  } cases[] = {
      {nullptr, 5, line("Date", "12/01/26 11/30/26 ") +
                       line("Session", "02h00m   00h30m   ") + line("F_OPEN", "4        1        ") +
                       line("F_OLD", "0        4        ")},
      {nullptr, 130, line("Date", today() + " 12/01/26 11/30/26 ") +
                         line("Session", "02h10m   02h00m   00h30m   ") +
                         line("F_OPEN", "1        3        1        ") +
                         line("F_OLD", "0        0        4        ")},
      {"15", 10, line("Date", "12/01/26 11/30/26 ") + line("Session", "02h00m   00h30m   ") +
                     line("F_OPEN", "4        1        ") + line("F_OLD", "0        4        ")},
      {"5", 10, line("Date", today() + " 12/01/26 11/30/26 ") +
                    line("Session", "00h10m   02h00m   00h30m   ") +
                    line("F_OPEN", "1        3        1        ") +
                    line("F_OLD", "0        0        4        ")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " minutes");
    // Each case starts a fresh session with the earlier record, so the cases do not add up.
    next_session();
    write("velk_mru.txt", earlier);
    if (c.session_time != nullptr)
      setenv("KVII_MRU_SESSION_TIME", c.session_time, 1);
    build_menus();
    choose("File > Open");
    end_session_after(c.minutes);
    EXPECT_EQ(record(), c.expected);
  }
}

TEST_F(UsageRecordTest, BadLinesAreSkippedAndLoggedWithFileAndLine) {
  write("velk_mru.txt", line("Date", "12/01/26 ") + line("Session", "00h30m   ") +
                            "F_OPEN 1 2 3 4 5 6 7 8 9 10 11 12\n"
                            "F_EXPORT 1 two 3\n"
                            "F_PRINT 4294967296\n"
                            "\n"
                            "F_MORE 7\n" +
                            std::string("F_\0ZERO 2\n", 10) + std::string(4000, 'L') + " 5\n");
  long unused = 0;
  EXPECT_TRUE(MB__mru_known("F_OPEN", &unused));
  EXPECT_EQ(unused, 3000) << "twelve numbers are read as ten columns";
  EXPECT_TRUE(MB__mru_known("F_MORE", nullptr));
  EXPECT_FALSE(MB__mru_known("F_EXPORT", nullptr));
  EXPECT_FALSE(MB__mru_known("F_PRINT", nullptr));
  const std::string path = (dir_ / "velk_mru.txt").string();
  EXPECT_TRUE(logged(path + ", line 4: \"two\"")) << log();
  EXPECT_TRUE(logged(path + ", line 5: \"4294967296\"")) << log();
  // Names that could not be written back as they were read.
  EXPECT_TRUE(logged(path + ", line 8: the command name")) << log();
  EXPECT_TRUE(logged(path + ", line 9: the command name")) << log();
  EXPECT_FALSE(MB__mru_known(std::string(4000, 'L').c_str(), nullptr));
}

TEST_F(UsageRecordTest, LongNamesAndWideCountsAreWrittenBackAsTheyWereRead) {
  // The 100-character name is longer than the 40-character pad. It must still be written back
  // whole, together with the cells that reach the 32-bit limits.
  const std::string name(100, 'N');
  const std::string earlier = line("Date", "12/01/26 11/30/26 ") + line("Session", "02h00m   00h30m   ") +
                              name + " 1234567890 2147483647 -2147483648\n" + "F_WIDE 123456789 7\n";
  write("velk_mru.txt", earlier);
  EXPECT_TRUE(MB__mru_known(name.c_str(), nullptr));
  end_session_after(5);
  EXPECT_EQ(record(), line("Date", "12/01/26 11/30/26 ") + line("Session", "02h00m   00h30m   ") +
                          name + " 1234567890 2147483647 -2147483648 \n" + line("F_WIDE", "123456789 7        0        "))
      << "every cell is followed by a space, the name is kept whole";
}

TEST_F(UsageRecordTest, FoldedEntriesWaitUntilUsedAndAKnownEntryUnfoldsItsMenus) {
  build_menus();
  // "... more" stands for entries that are folded away. F_EXPORT and F_PRINT are folded because
  // the record does not know them.
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Open", "  More", "    ... more",
                                                          "  ... more"}));
  choose("File > More > Print");
  EXPECT_EQ(action_.runs, 1);
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Open", "  More", "    Print",
                                                          "  ... more"}))
      << "the chosen entry unfolds at once";
  EXPECT_TRUE(MB__mru_known("F_PRINT", nullptr)) << "and counts as a use";
  // 90 minutes makes this a long session, so the use of F_PRINT is written to the record before
  // the next session reads it.
  end_session_after(90);

  // The next session knows Print: it and its menu stay unfolded.
  next_session();
  build_menus();
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Open", "  More", "    Print",
                                                          "  ... more"}));
}

TEST_F(UsageRecordTest, ARecordOfManySessionsFoldsEveryEntryItDoesNotKnow) {
  setenv("KVII_MRU_FOLD_UNUSED_TIME", "500", 1);
  write("velk_mru.txt", line("Date", "12/01/26 11/30/26 ") + line("Session", "02h00m   00h30m   ") +
                            line("F_EXPORT", "1        0        "));
  build_menus();
  // Only F_EXPORT is known, so Export shows while the unknown Open and More fold.
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Export", "  ... more"}))
      << "two sessions (600) pass the unused time of 500: Open and More fold too";
}

TEST_F(UsageRecordTest, SwitchedOffNothingIsReadOrWrittenAndFoldingCanBeOff) {
  write("velk_mru.txt", line("F_EXPORT", "1        "));
  setenv("KVII_NO_VELK_MRU", "1", 1);
  build_menus();
  choose("File > Open");
  // With KVII_NO_VELK_MRU set, the record is not read, so F_EXPORT stays unknown.
  EXPECT_FALSE(MB__mru_known("F_EXPORT", nullptr));
  end_session_after(90);
  EXPECT_EQ(record(), line("F_EXPORT", "1        ")) << "the file is left alone";
  EXPECT_TRUE(logged("Unable to locate file: velk_mru.txt.")) << log();

  next_session({{"KVII_NO_FOLDED_MENUS", "1"}});
  // With KVII_NO_FOLDED_MENUS set, MRU is reported unavailable and every entry shows unfolded.
  EXPECT_FALSE(MB_ask_mru_avail());
  build_menus();
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Open", "  Export", "  More",
                                                          "    Print"}));
}

TEST_F(UsageRecordTest, ResetAsksFirstThenForgetsTheRecordAndRefoldsTheMenus) {
  write("velk_mru.txt", line("Date", "12/01/26 ") + line("Session", "00h30m   ") +
                            line("F_EXPORT", "1        "));
  build_menus();
  // Answering No keeps both the record and what was learned from it.
  HL_queue_answer("No");
  EXPECT_FALSE(MB_mru_reset());
  EXPECT_TRUE(MB__mru_known("F_EXPORT", nullptr));
  EXPECT_FALSE(record().empty());

  HL_queue_answer("Yes");
  // Answering Yes deletes the file and forgets its commands. The menus fold back as in a first
  // session.
  MB_clear_mru_state();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "velk_mru.txt"));
  EXPECT_FALSE(MB__mru_known("F_EXPORT", nullptr));
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Open", "  More", "    ... more",
                                                          "  ... more"}));
}

TEST_F(UsageRecordTest, AFailedWriteIsLoggedWithTheRealFile) {
  build_menus();
  choose("File > Open");
  // A directory at the record's path makes the write fail. The log must name that full path, and
  // the directory must be left in place.
  std::filesystem::create_directory(dir_ / "velk_mru.txt");
  end_session_after(90);
  EXPECT_TRUE(logged("Unable to open file: " + (dir_ / "velk_mru.txt").string())) << log();
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "velk_mru.txt"));
}

} // namespace
