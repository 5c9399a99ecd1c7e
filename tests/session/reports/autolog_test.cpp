// Session metrics and error reports as a session meets them: processor use
// counted every ten minutes, the terse report written when an internal error
// goes unhandled, and the internal-error dialog the user answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "basesvc/errors/autolog.h"
#include "basesvc/session/clock.h"
#include "basesvc/registry/reg.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include <kvui/autolog.h>
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include "kvui/base/test_hooks.h"

// What the listing window shows, a line each.
static std::string listing_text() {
  // Each listing line is followed by a newline; an empty listing gives an empty string.
  std::string text;
  for (const std::string &line : HL_ask_listing().lines)
    text += line + "\n";
  return text;
}

namespace {

namespace fs = std::filesystem;

// Processor-time reading handed to the clock; tests move it only through ten_minutes_using.
double g_cpu = 0;
double cpu() { return g_cpu; }

// Returns -1 whenever REG_ask_int does not answer REG_OK, so -1 stands for a missing Metric1.
int metric1() {
  int value = 0;
  return REG_ask_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC1, -1, &value) == REG_OK ? value : -1;
}

class AutologTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_cpu = 0;
    // Only the processor-time source is replaced here; the first argument is left null.
    CLOCK__set_sources_for_tests(nullptr, cpu);
    MT__set_ui_up(true);
    // The directory name carries the process id, so separate test processes use separate
    // directories. Any leftover from an earlier run is removed first.
    temp_ = fs::temp_directory_path() / ("kvui-autolog-test-" + std::to_string(getpid()));
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    // An empty saved value means TMPDIR was unset, and TearDown unsets it again.
    saved_tmpdir_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // Reports are placed under TMPDIR, as the missing-directory test shows, so every report lands
    // in this test's directory.
    setenv("TMPDIR", temp_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_tmpdir_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    fs::remove_all(temp_);
    SessionTest::TearDown();
  }
  // Ten minutes of session, with `seconds` of processor time used in them.
  void ten_minutes_using(double seconds) {
    // Adds the period's processor seconds, then queues one full interval so the periodic check
    // fires once on HL_run_pending.
    g_cpu += seconds;
    HL_queue_wait(AUTOLOG_CPU_INTERVAL_MS);
    HL_run_pending();
    HL_set_output([](const std::string &) {});
  }
  // Reads the whole file into a string; a file that cannot be opened gives an empty string.
  static std::string read(const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  fs::path temp_;
  std::string saved_tmpdir_;
};

// Per period, usage is the difference in g_cpu: 0.5, 2.0, 1.5 and 0.0 seconds. Only the 2.0 and
// 1.5 periods reach a second. The first of them stores 1+1=2 (a missing value counts as 1), the
// second stores 3, and the idle period leaves 3.
TEST_F(AutologTest, ProcessorUseIsCountedPerTenMinutePeriod) {
  ASSERT_NE(AUTOLOG_init_ui_module(), nullptr);
  ten_minutes_using(0.5);
  EXPECT_EQ(metric1(), -1) << "under a second of processor time counts nothing";
  ten_minutes_using(2.0);
  EXPECT_EQ(metric1(), 2) << "a missing Metric1 reads as 1";
  ten_minutes_using(1.5);
  ten_minutes_using(0.0);
  EXPECT_EQ(metric1(), 3);
}

// Metric1 and Metric2 are seeded before init, and the control id built from them is logged. With
// reporting switched off, no report file is made.
TEST_F(AutologTest, ControlIdIsWrittenToTheLogWhenAnErrorIsReported) {
  REG_store_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC1, 15);
  REG_store_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC2, 3);
  AUTOLOG_init_ui_module();
  AUTOLOG_report_unhandled_error(100, nullptr);
  EXPECT_TRUE(logged("Control ID : A2.5B3V1.0"));
  EXPECT_EQ(AUTOLOG_ask_current_terse_report(), nullptr) << "reporting is off: no report file";
}

// AUTOLOG_set_demo(1) turns reporting on. A symlink placed at the user's predictable report name
// must be neither followed nor written through. The report goes in its own subdirectory with mode
// 0700, and the file itself gets mode 0600.
TEST_F(AutologTest, TerseReportIsWrittenPrivatelyAndNeverAtTheSharedPath) {
  AUTOLOG_set_demo(1);
  AUTOLOG_init_ui_module();
  // Someone plants a link where a predictable report would go.
  const char *user = std::getenv("USER");
  const fs::path planted = temp_ / (std::string(user ? user : "root") + "_terse_report");
  const fs::path target = temp_ / "victim";
  std::ofstream(target) << "keep me";
  fs::create_symlink(target, planted);

  AUTOLOG_report_unhandled_error(123, "frame 1\nframe 2");
  const char *path = AUTOLOG_ask_current_terse_report();
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(AUTOLOG_ask_unhandled_error());
  EXPECT_EQ(read(target.string()), "keep me");
  const fs::path report(path);
  EXPECT_NE(report.parent_path(), temp_);
  // "_terse_report" is 13 characters, so this checks that the file name ends with it.
  EXPECT_EQ(report.filename().string().rfind("_terse_report"), report.filename().string().size() - 13);
  struct stat dir {}, file {};
  ASSERT_EQ(stat(report.parent_path().c_str(), &dir), 0);
  ASSERT_EQ(stat(path, &file), 0);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  const std::string text = read(path);
  // Each expected line is searched for on its own, so neither their order nor other lines are
  // checked.
  for (const char *line : {" Date and Time      : ", " Velk Version         : 1.0\n",
                           " Machine            : ", " Memory             : ",
                           " Control ID         : A0.166667B0V1.0\n", " Error code         : 123\n",
                           "frame 1\nframe 2"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// With TMPDIR naming a directory that does not exist, no report is written and no unhandled error
// is marked.
TEST_F(AutologTest, WithoutATemporaryDirectoryNoReportIsWritten) {
  setenv("TMPDIR", (temp_ / "missing").c_str(), 1);
  AUTOLOG_set_demo(1);
  AUTOLOG_init_ui_module();
  AUTOLOG_report_unhandled_error(123, nullptr);
  EXPECT_EQ(AUTOLOG_ask_current_terse_report(), nullptr);
  EXPECT_FALSE(AUTOLOG_ask_unhandled_error());
}

// Each test starts with a report already written and the switch at 1, so the internal-error dialog
// has something to show.
class ErrorDialogTest : public AutologTest {
protected:
  void SetUp() override {
    AutologTest::SetUp();
    AUTOLOG_set_demo(1);
    AUTOLOG_init_ui_module();
    AUTOLOG_set_switch(1);
    AUTOLOG_report_unhandled_error(123, nullptr);
  }
};

// Send Report logs an attempt and a failure and never claims success. It sets the status bar,
// resets the switch to 0 and clears the unhandled mark, so a second call has nothing to handle.
TEST_F(ErrorDialogTest, SendReportIsALoggedAttemptThatNeverTransmits) {
  HL_queue_click_item("Send Report");
  EXPECT_TRUE(UI_AUTOLOG_handle_unhandled_error());
  EXPECT_TRUE(logged(" +++ Trying to send a report for this error... +++ "));
  EXPECT_TRUE(logged("sending is switched off in this build"));
  EXPECT_TRUE(logged(" +++ Failed to send a report for this error. +++ "));
  EXPECT_FALSE(logged("Successfully sent"));
  EXPECT_EQ(HL_ask_status_bar().status, "Failed to send error report.");
  EXPECT_EQ(AUTOLOG_ask_switch(), 0);
  EXPECT_FALSE(AUTOLOG_ask_unhandled_error());
  // Handled once: nothing is marked any more.
  EXPECT_FALSE(UI_AUTOLOG_handle_unhandled_error());
}

// Click Here shows the report in the listing window. Ticking the box and answering Don't Send sets
// dont_ask, so the same code is not asked about again and the switch stays at 1.
TEST_F(ErrorDialogTest, UserReadsTheReportTicksDontBotherAndDoesNotSend) {
  HL_queue_click_item("Click Here");
  HL_queue_set_item("Don't bother me about this error again", "1");
  HL_queue_click_item("Don't Send");
  EXPECT_TRUE(UI_AUTOLOG_handle_unhandled_error());
  EXPECT_NE(listing_text().find(" Error code         : 123"), std::string::npos);
  EXPECT_TRUE(logged(" +++ A report was not sent for this error. +++ "));
  EXPECT_TRUE(AUTOLOG_ask_dont_ask());
  // The same error again is not asked about.
  AUTOLOG_set_switch(1);
  AUTOLOG_report_unhandled_error(123, nullptr);
  EXPECT_FALSE(UI_AUTOLOG_handle_unhandled_error());
  EXPECT_EQ(AUTOLOG_ask_switch(), 1);
}

// In mode 2 the handler shows no dialog and answers false, yet still logs an attempt to send.
TEST_F(ErrorDialogTest, ModeTwoSendsAtOnceWithoutTheDialog) {
  AUTOLOG_set_demo(2);
  EXPECT_FALSE(UI_AUTOLOG_handle_unhandled_error());
  EXPECT_TRUE(logged(" +++ Trying to send a report for this error... +++ "));
}

// With the same code twice, the box has 5 lines. With a different first code, it gets 3 more lines
// for that first error. Either way the box sets the status bar, the corrupt dialog mode and switch
// 2.
TEST_F(AutologTest, RecoveryFailureBoxListsTheFirstErrorOnlyWhenItDiffers) {
  struct {
    int code, first;
    std::size_t lines;
  } cases[] = {{100, 100, 5}, {100, 200, 8}};
  for (const auto &c : cases) {
    // Queues the answer before each box, so the box is dismissed with OK.
    HL_queue_answer("OK");
    UI_AUTOLOG_display_recovery_failure(c.code, c.first);
    ASSERT_FALSE(HL_ask_shown_boxes().empty());
    const HL_box_state_s box = HL_ask_shown_boxes().back();
    EXPECT_EQ(box.title, "Recovery Failure");
    EXPECT_EQ(box.lines.size(), c.lines);
    EXPECT_EQ(box.lines.front(), "Error recovery failed because:");
    EXPECT_EQ(box.lines.back(), "Restarting Velk is recommended.");
  }
  EXPECT_EQ(HL_ask_status_bar().status, "Error recovery failed");
  EXPECT_EQ(UI_AUTOLOG_ask_dialog_mode(), AUTOLOG_MODE_CORRUPT);
  EXPECT_EQ(AUTOLOG_ask_switch(), 2);
}

int g_browser_answer = 0;
std::string g_address;
int browser(const char *address) {
  g_address = address;
  return g_browser_answer;
}

// A browser answer of 1 shows no box. An answer of 0 shows a "Browser" box whose last line carries
// the same address.
TEST_F(AutologTest, BrowserFailureShowsTheAddress) {
  AUTOLOG_register_browser(browser);
  g_browser_answer = 1;
  AUTOLOG_launch_browser();
  EXPECT_EQ(g_address, AUTOLOG_POLICY_ADDRESS);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
  g_browser_answer = 0;
  HL_queue_answer("OK");
  AUTOLOG_launch_browser();
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].title, "Browser");
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines.back(),
            std::string("Exported file is ") + AUTOLOG_POLICY_ADDRESS);
}

} // namespace
