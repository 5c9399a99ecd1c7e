// New files of the file manager when a signal ends the session: the ones
// that would replace a file at their close are removed, a unit kept when
// the session is interrupted is put in place up to its last whole line.
// Each case runs in a fork of this process that sends itself the signal.
#include <algorithm>
#include <csignal>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#include "basesvc/files/fm.h"
#include "basesvc_fixture.h"

namespace {

using InterruptedFilesTest = BasesvcTest;

// The files of a test's folder but its registry.
std::vector<std::string> folder_names_but_registry(const fs::path &dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "registry.reg")
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool ignored(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
}

// Opens `kept` as a kept unit and `other` as a plain replacing one, writes
// `lines` lines to each, and sends itself `signal`.
[[noreturn]] void write_then_end(const fs::path &kept, const fs::path &other, int lines, int signal) {
  const int kept_unit = fm1010(kept.c_str(), FM_ACCESS_WRITE, 0);
  const int other_unit = fm1010(other.c_str(), FM_ACCESS_WRITE, 0);
  if (kept_unit <= 0 || other_unit <= 0 || FM_keep_when_interrupted(kept_unit) != FM_OK)
    std::_Exit(2);
  for (int i = 1; i <= lines; ++i) {
    const std::string line = "line " + std::to_string(i);
    if (fm1210(kept_unit, line.c_str()) != FM_OK || fm1210(other_unit, line.c_str()) != FM_OK)
      std::_Exit(3);
  }
  kill(getpid(), signal);
  std::_Exit(4);
}

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST_F(InterruptedFilesTest, ASignalPutsAKeptUnitInPlaceAndRemovesTheOtherNewFiles) {
  GTEST_FLAG_SET(death_test_style, "fast");
  constexpr int LINES = 500;
  const fs::path kept = dir_ / "kept.txt", other = dir_ / "other.txt";
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    if (ignored(signal))
      GTEST_SKIP() << sigabbrev_np(signal) << " is ignored by this process (nohup?): it would not end it";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    write_file(kept, "old kept\n");
    write_file(other, "old other\n");
    EXPECT_EXIT(write_then_end(kept, other, LINES, signal), testing::KilledBySignal(signal), "");
    EXPECT_EQ(read_file(kept), numbered_lines(LINES));
    EXPECT_EQ(read_file(other), "old other\n");
    EXPECT_EQ(folder_names_but_registry(dir_), (std::vector<std::string>{"kept.txt", "other.txt"}));
  }
}

// A line that could not be written leaves a gap: the kept unit replaces
// nothing then, and its new file goes. A disk that fills is a file-size
// limit here.
[[noreturn]] void write_past_the_disk_then_end(const fs::path &kept) {
  std::signal(SIGXFSZ, SIG_IGN);
  constexpr rlim_t DISK_BYTES = 1000;
  const rlimit disk{DISK_BYTES, DISK_BYTES};
  setrlimit(RLIMIT_FSIZE, &disk);
  const int unit = fm1010(kept.c_str(), FM_ACCESS_WRITE, 0);
  if (unit <= 0 || FM_keep_when_interrupted(unit) != FM_OK)
    std::_Exit(2);
  int status = FM_OK;
  for (int i = 0; i < 1000 && status == FM_OK; ++i)
    status = fm1210(unit, "a line of the kept unit that the disk cannot hold whole");
  if (status != FM_ERR_WRITE)
    std::_Exit(3);
  kill(getpid(), SIGTERM);
  std::_Exit(4);
}

TEST_F(InterruptedFilesTest, AKeptUnitWithAGapLeavesTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const fs::path kept = dir_ / "kept.txt";
  write_file(kept, "old kept\n");
  EXPECT_EXIT(write_past_the_disk_then_end(kept), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(read_file(kept), "old kept\n");
  EXPECT_EQ(folder_names_but_registry(dir_), std::vector<std::string>{"kept.txt"});
}

} // namespace
