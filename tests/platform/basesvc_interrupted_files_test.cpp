// New files when a signal ends the session: every writer's new file that
// would replace a file at its close is removed, and a unit kept when the
// session is interrupted is put in place up to its last whole line,
// whatever thread the signal lands on and whatever a close on another
// thread is doing. Each case ends in a new process that runs it again from
// its start (the system log's writer thread may run in this one, and a
// fork copies no thread but its caller) in the same folder, and sends
// itself the signal.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#include "basesvc/files/file_replace.h"
#include "basesvc/files/fm.h"
#include "basesvc/session/race_points.h"
#include "basesvc_fixture.h"

namespace {

class InterruptedFilesTest : public BasesvcTest {
protected:
  InterruptedFilesTest() : BasesvcTest(folder_shared_with_death_tests_t{}) {}
};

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

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "line " + std::to_string(i) + "\n";
  return text;
}

// A kept unit (named relative to the test's folder, the working directory
// then changed), a plain replacing unit and a writer that replaces a file
// itself, as the image exports do, each given `lines` lines; then `signal`.
[[noreturn]] void write_then_end(const fs::path &dir, int lines, int signal) {
  if (chdir(dir.c_str()) != 0)
    std::_Exit(2);
  const int kept_unit = fm1010("kept.txt", FM_ACCESS_WRITE, 0);
  const int other_unit = fm1010((dir / "other.txt").c_str(), FM_ACCESS_WRITE, 0);
  CFI_replacement_s export_file;
  if (kept_unit <= 0 || other_unit <= 0 || FM_keep_when_interrupted(kept_unit) != FM_OK ||
      CFI_begin_replacement((dir / "export.bmp").c_str(), &export_file, nullptr) != 0 || chdir("/") != 0)
    std::_Exit(2);
  for (int i = 1; i <= lines; ++i) {
    const std::string line = "line " + std::to_string(i);
    if (fm1210(kept_unit, line.c_str()) != FM_OK || fm1210(other_unit, line.c_str()) != FM_OK ||
        write(export_file.fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      std::_Exit(3);
  }
  kill(getpid(), signal);
  std::_Exit(4);
}

// Skipped per signal: a job started in the background ignores SIGINT, one
// under nohup SIGHUP; such a signal ends nothing.
TEST_F(InterruptedFilesTest, ASignalPutsAKeptUnitInPlaceAndRemovesEveryOtherNewFile) {
  constexpr int LINES = 500;
  int ending = 0;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    if (ignored(signal))
      continue;
    ++ending;
    write_file(dir_ / "kept.txt", "old kept\n");
    write_file(dir_ / "other.txt", "old other\n");
    write_file(dir_ / "export.bmp", "old export\n");
    EXPECT_EXIT(write_then_end(dir_, LINES, signal), testing::KilledBySignal(signal), "");
    EXPECT_EQ(read_file(dir_ / "kept.txt"), numbered_lines(LINES));
    EXPECT_EQ(read_file(dir_ / "other.txt"), "old other\n");
    EXPECT_EQ(read_file(dir_ / "export.bmp"), "old export\n");
    EXPECT_EQ(folder_names_but_registry(dir_), (std::vector<std::string>{"export.bmp", "kept.txt", "other.txt"}));
  }
  if (ending == 0)
    GTEST_SKIP() << "SIGTERM, SIGINT and SIGHUP are all ignored by this process";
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
  for (int i = 0; i < 10000 && status == FM_OK; ++i)
    status = fm1210(unit, "a line of the kept unit that the disk cannot hold whole");
  if (status != FM_ERR_WRITE)
    std::_Exit(3);
  kill(getpid(), SIGTERM);
  std::_Exit(4);
}

TEST_F(InterruptedFilesTest, AKeptUnitWithAGapLeavesTheOldFile) {
  const fs::path kept = dir_ / "kept.txt";
  write_file(kept, "old kept\n");
  EXPECT_EXIT(write_past_the_disk_then_end(kept), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(read_file(kept), "old kept\n");
  EXPECT_EQ(folder_names_but_registry(dir_), std::vector<std::string>{"kept.txt"});
}

// ---- A signal in the middle of a line, or of another thread's close ----

std::atomic<bool> g_end_at_next_block{false};

void end_when_a_block_is_written(const char *where) {
  if (std::string_view(where) == "new_files.block_written" && g_end_at_next_block.exchange(false))
    kill(getpid(), SIGTERM);
}

// Whole lines, then a line longer than the block the lines are gathered
// in: the signal comes once its first part is in the file.
[[noreturn]] void end_in_the_middle_of_a_line(const fs::path &kept, int lines) {
  BASE__set_race_point_for_tests(end_when_a_block_is_written);
  const int unit = fm1010(kept.c_str(), FM_ACCESS_WRITE, 0);
  if (unit <= 0 || FM_keep_when_interrupted(unit) != FM_OK)
    std::_Exit(2);
  for (int i = 1; i <= lines; ++i)
    if (fm1210(unit, ("line " + std::to_string(i)).c_str()) != FM_OK)
      std::_Exit(3);
  g_end_at_next_block = true;
  fm1210(unit, std::string(std::size_t{200} << 10, 'x').c_str());
  std::_Exit(4);
}

TEST_F(InterruptedFilesTest, ASignalInTheMiddleOfALineKeepsTheWholeLinesBeforeIt) {
  if (ignored(SIGTERM))
    GTEST_SKIP() << "SIGTERM is ignored by this process";
  constexpr int LINES = 300;
  const fs::path kept = dir_ / "kept.txt";
  write_file(kept, "old kept\n");
  EXPECT_EXIT(end_in_the_middle_of_a_line(kept, LINES), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(read_file(kept), numbered_lines(LINES));
  EXPECT_EQ(folder_names_but_registry(dir_), std::vector<std::string>{"kept.txt"});
}

// Another thread closes the kept unit while the signal's work runs on the
// main thread: either the ending work meets the close halfway (it waits
// for the close, which puts the file in place), or the close meets the
// ending work halfway (it leaves the file and its descriptor to it, and
// the thread goes on to open another file, which the ending work must
// never touch).
enum class meeting_t { ending_work_meets_close, close_meets_ending_work };

std::atomic<int> g_stage{0}; // 1: the first side is in the middle, 2: the other side is done

void wait_for_stage(int stage) {
  const timespec step{0, 1000000};
  for (int i = 0; i < 5000 && g_stage.load() < stage; ++i)
    nanosleep(&step, nullptr);
}

void meet_in_the_close(const char *where) {
  if (std::string_view(where) != "file_replace.renaming")
    return;
  g_stage = 1;
  const timespec pause{0, 100000000}; // the signal comes meanwhile
  nanosleep(&pause, nullptr);
}

void meet_in_the_ending_work(const char *where) {
  if (std::string_view(where) != "new_files.settling")
    return;
  g_stage = 1;
  wait_for_stage(2);
}

[[noreturn]] void close_on_another_thread(const fs::path &dir, int lines, meeting_t meeting) {
  const fs::path unrelated = dir / "unrelated.txt";
  const int unit = fm1010((dir / "kept.txt").c_str(), FM_ACCESS_WRITE, 0);
  if (unit <= 0 || FM_keep_when_interrupted(unit) != FM_OK)
    std::_Exit(2);
  for (int i = 1; i <= lines; ++i)
    if (fm1210(unit, ("line " + std::to_string(i)).c_str()) != FM_OK)
      std::_Exit(3);
  const bool close_first = meeting == meeting_t::ending_work_meets_close;
  BASE__set_race_point_for_tests(close_first ? meet_in_the_close : meet_in_the_ending_work);
  std::thread closer([&] {
    if (!close_first)
      wait_for_stage(1);
    fm1400(unit, 0);
    // The descriptor the close would have freed is the lowest free one.
    if (open(unrelated.c_str(), O_RDWR) < 0)
      std::_Exit(5);
    g_stage = 2;
    pause();
  });
  if (close_first)
    wait_for_stage(1);
  raise(SIGTERM);
  std::_Exit(4);
}

TEST_F(InterruptedFilesTest, ACloseOnAnotherThreadAndTheSignalsWorkNeverMeetHalfway) {
  if (ignored(SIGTERM))
    GTEST_SKIP() << "SIGTERM is ignored by this process";
  constexpr int LINES = 200;
  for (meeting_t meeting : {meeting_t::ending_work_meets_close, meeting_t::close_meets_ending_work}) {
    SCOPED_TRACE(meeting == meeting_t::ending_work_meets_close ? "the close first" : "the ending work first");
    write_file(dir_ / "kept.txt", "old kept\n");
    write_file(dir_ / "unrelated.txt", std::string(1000, 'u'));
    EXPECT_EXIT(close_on_another_thread(dir_, LINES, meeting), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(read_file(dir_ / "kept.txt"), numbered_lines(LINES));
    EXPECT_EQ(read_file(dir_ / "unrelated.txt"), std::string(1000, 'u'));
    EXPECT_EQ(folder_names_but_registry(dir_), (std::vector<std::string>{"kept.txt", "unrelated.txt"}));
  }
}

// ---- Saves begun on other threads while the signal's work runs ----

// The ending work has passed the place of a finished save and is putting
// away another save's new file when a thread begins a save (it takes the
// place behind the ending work): that save is refused.
void begin_a_save_meanwhile(const char *where) {
  if (std::string_view(where) != "new_files.settling" || g_stage.exchange(1) != 0)
    return;
  wait_for_stage(2);
}

[[noreturn]] void save_behind_the_ending_work(const fs::path &dir) {
  CFI_replacement_s finished;
  CFI_replacement_s held;
  if (CFI_begin_replacement((dir / "finished.txt").c_str(), &finished, nullptr) != 0 ||
      CFI_begin_replacement((dir / "held.txt").c_str(), &held, nullptr) != 0 ||
      write(finished.fd, "new finished\n", 13) != 13 || write(held.fd, "new held\n", 9) != 9 ||
      CFI_finish_replacement(&finished, false, nullptr) != 0)
    std::_Exit(2);
  std::thread saver([&] {
    wait_for_stage(1);
    CFI_replacement_s late;
    std::string message;
    if (CFI_begin_replacement((dir / "late.txt").c_str(), &late, &message) == 0)
      (void)!write(late.fd, "new late\n", 9);
    (void)!write(STDERR_FILENO, message.data(), message.size());
    g_stage = 2;
    pause();
  });
  BASE__set_race_point_for_tests(begin_a_save_meanwhile);
  raise(SIGTERM);
  std::_Exit(4);
}

TEST_F(InterruptedFilesTest, ASaveBegunBehindTheSignalsWorkIsRefused) {
  if (ignored(SIGTERM))
    GTEST_SKIP() << "SIGTERM is ignored by this process";
  for (const char *name : {"finished.txt", "held.txt", "late.txt"})
    write_file(dir_ / name, "old\n");
  EXPECT_EXIT(save_behind_the_ending_work(dir_), testing::KilledBySignal(SIGTERM),
              "late\\.txt could not be saved: the session is ending");
  EXPECT_EQ(read_file(dir_ / "finished.txt"), "new finished\n");
  EXPECT_EQ(read_file(dir_ / "held.txt"), "old\n");
  EXPECT_EQ(read_file(dir_ / "late.txt"), "old\n");
  EXPECT_EQ(folder_names_but_registry(dir_), (std::vector<std::string>{"finished.txt", "held.txt", "late.txt"}));
}

// Threads that save a file of their own over and over (an autosave) when
// the signal comes: each one's next save after the ending work has begun
// is refused, or its new file is gone when the process ends. The process
// ends only once each has tried one (a file made then waits for the end);
// every file holds its old content or one save's whole.
constexpr int SAVERS = 4;
constexpr std::size_t SAVED_BYTES = std::size_t{256} << 10;
std::atomic<bool> g_ending_begun{false};
std::atomic<int> g_saves_done{0};
std::atomic<int> g_tried_after_ending{0};
thread_local bool t_trying_after_ending = false;

void end_once_every_saver_tried_again(const char *where) {
  const std::string_view at(where);
  if (at == "ending work begins") {
    g_ending_begun = true;
  } else if (at == "file_replace.made" && t_trying_after_ending) {
    ++g_tried_after_ending;
    const timespec pause{1, 0};
    nanosleep(&pause, nullptr);
  } else if (at == "ending work done") {
    const timespec step{0, 1000000};
    for (int i = 0; i < 2000 && g_tried_after_ending.load() < SAVERS; ++i)
      nanosleep(&step, nullptr);
  }
}

fs::path saved_file(const fs::path &dir, int saver) { return dir / ("saved" + std::to_string(saver) + ".txt"); }

[[noreturn]] void save_on_threads_then_end(const fs::path &dir) {
  BASE__set_race_point_for_tests(end_once_every_saver_tried_again);
  std::vector<std::thread> savers;
  for (int saver = 0; saver < SAVERS; ++saver)
    savers.emplace_back([&dir, saver] {
      for (int round = 0;; ++round) {
        t_trying_after_ending = g_ending_begun.load();
        const std::string text(SAVED_BYTES, static_cast<char>('a' + round % 26));
        if (CFI_replace_file(saved_file(dir, saver).c_str(), text, nullptr) == 0)
          ++g_saves_done;
        else if (t_trying_after_ending)
          break;
      }
      ++g_tried_after_ending;
      pause();
    });
  const timespec step{0, 1000000};
  for (int i = 0; i < 5000 && g_saves_done.load() < 2 * SAVERS; ++i)
    nanosleep(&step, nullptr);
  raise(SIGTERM);
  std::_Exit(4);
}

TEST_F(InterruptedFilesTest, SavesOnOtherThreadsLeaveNoNewFileWhenASignalEndsTheSession) {
  if (ignored(SIGTERM))
    GTEST_SKIP() << "SIGTERM is ignored by this process";
  std::vector<std::string> names;
  for (int saver = 0; saver < SAVERS; ++saver) {
    write_file(saved_file(dir_, saver), "old\n");
    names.push_back(saved_file(dir_, saver).filename().string());
  }
  EXPECT_EXIT(save_on_threads_then_end(dir_), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(folder_names_but_registry(dir_), names);
  for (int saver = 0; saver < SAVERS; ++saver) {
    const std::string text = read_file(saved_file(dir_, saver));
    const bool whole =
        text == "old\n" || (text.size() == SAVED_BYTES && text.find_first_not_of(text[0]) == std::string::npos);
    EXPECT_TRUE(whole) << saved_file(dir_, saver) << ": " << text.size() << " bytes";
  }
}

} // namespace
