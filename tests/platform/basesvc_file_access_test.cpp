// Opening outside files for reading, and replacing files whole, as the
// readers and writers of the system use them: what is not a regular file
// is refused without waiting, sizes and lines stay within their limits,
// and a save writes through a link, never replaces anything but a file,
// and goes only where opening the name for writing would.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <initializer_list>
#include <linux/capability.h>
#include <map>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <vector>

#include "basesvc/files/file_replace.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/text_file.h"
#include "basesvc/registry/reg_workspace.h"
#include "basesvc/session/race_points.h"
#include "basesvc_fixture.h"
#include "hostile_files.h"

namespace {

class FileAccessTest : public BasesvcTest {
protected:
  void TearDown() override {
    FM__reset_for_tests();
    BasesvcTest::TearDown();
  }

  // Every line of a file through the open helper, or the code that ended it.
  int read_lines(const fs::path &path, CFI_text_limits_s limits, std::vector<std::string> *lines,
                 std::string *message) {
    CFI_text_file_s *opened = nullptr;
    if (const int code = CFI_open_text_file(path.c_str(), limits, &opened, message); code != 0)
      return code;
    const CFI_text_file_t file(opened);
    std::string line;
    int got = 0;
    while ((got = CFI_read_text_line(file.get(), &line, message)) == 0)
      lines->push_back(line);
    return got == CFI_END_OF_FILE ? 0 : got;
  }
};

TEST_F(FileAccessTest, OnlyRegularFilesAreOpenedAndNothingWaitsOnAPipe) {
  write_file(dir_ / "plain.txt", "one\r\ntwo\nthree");
  fs::create_symlink("plain.txt", dir_ / "link.txt");
  fs::create_directory(dir_ / "folder");
  ASSERT_TRUE(hostile::make_fifo(dir_ / "pipe"));
  const bool device = hostile::make_zero_device(dir_ / "zero");

  std::vector<std::string> lines;
  std::string message;
  EXPECT_EQ(read_lines(dir_ / "link.txt", {}, &lines, &message), 0) << "a link to a file is read";
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

  struct refused_s {
    const char *name;
    int code;
    const char *reason;
  };
  std::vector<refused_s> cases = {{"folder", CFI_ERR_NOT_REGULAR, "it is a directory"},
                                  {"pipe", CFI_ERR_NOT_REGULAR, "it is not a regular file"},
                                  {"absent", CFI_ERR_CANNOT_OPEN, "No such file or directory"}};
  if (device)
    cases.push_back({"zero", CFI_ERR_NOT_REGULAR, "it is not a regular file"});
  for (const refused_s &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / c.name;
    int code = 0;
    EXPECT_TRUE(hostile::returns_without_waiting(
        dir_ / "pipe", [&] { code = read_lines(path, {}, &lines, &message); }));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, "File " + path.string() + " could not be read: " + c.reason);
    int fd = 0;
    EXPECT_EQ(CFI_open_regular_file(path.c_str(), CFI_TEXT_SIZE_MAX, &fd, &message), c.code);
    EXPECT_EQ(fd, -1);
  }
}

TEST_F(FileAccessTest, LinesAndFilesStayWithinTheirLimits) {
  const std::string limit_line(135, 'x');
  struct case_s {
    const char *what;
    std::string text;
    CFI_text_limits_s limits;
    int code;
    std::string message; // after "File <path>"
    std::size_t lines_before;
  };
  const CFI_text_limits_s menu{CFI_TEXT_SIZE_MAX, CFI_MENU_LINE_MAX};
  const case_s cases[] = {
      {"lines at the limit", limit_line + "\n" + limit_line + "\r\n" + limit_line, menu, 0, "", 3},
      {"one character more", "ok\n" + limit_line + "y\n", menu, CFI_ERR_LINE_TOO_LONG,
       ", line 2: the line is longer than 135 characters", 1},
      {"a long last line", "ok\n" + limit_line + "yy", menu, CFI_ERR_LINE_TOO_LONG,
       ", line 2: the line is longer than 135 characters", 1},
      {"a file past its size", std::string(100, 'z'), {99, 200}, CFI_ERR_TOO_LARGE,
       " could not be read: it is larger than 99 bytes", 0},
      {"an empty file", "", menu, 0, "", 0},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = dir_ / "lines.txt";
    write_file(path, c.text);
    std::vector<std::string> lines;
    std::string message;
    EXPECT_EQ(read_lines(path, c.limits, &lines, &message), c.code);
    EXPECT_EQ(lines.size(), c.lines_before);
    if (c.code != 0) {
      EXPECT_EQ(message, "File " + path.string() + c.message);
    }
  }
}

TEST_F(FileAccessTest, AHugeLineIsRefusedWithoutBeingTakenWhole) {
  // 48 MiB of one line (a sparse file: it costs no disk).
  const fs::path path = dir_ / "one-line.txt";
  write_file(path, "first\n");
  fs::resize_file(path, std::uintmax_t{48} << 20);
  std::vector<std::string> lines;
  std::string message;
  EXPECT_EQ(read_lines(path, {CFI_TEXT_SIZE_MAX, CFI_MODEL_LINE_MAX}, &lines, &message),
            CFI_ERR_LINE_TOO_LONG);
  EXPECT_EQ(lines, std::vector<std::string>{"first"});
  EXPECT_EQ(message, "File " + path.string() + ", line 2: the line is longer than 4096 characters");
}

TEST_F(FileAccessTest, ASaveWritesThroughALinkAndRefusesWhatIsNotAFile) {
  write_file(dir_ / "real.txt", "old\n");
  fs::create_directory(dir_ / "elsewhere");
  fs::create_symlink("../real.txt", dir_ / "elsewhere" / "link.txt");
  ASSERT_TRUE(hostile::make_fifo(dir_ / "pipe"));

  int unit = fm1010((dir_ / "elsewhere" / "link.txt").c_str(), FM_ACCESS_WRITE, 0);
  ASSERT_GT(unit, 0) << FM_ask_last_failure();
  ASSERT_EQ(fm1210(unit, "new"), FM_OK);
  ASSERT_EQ(fm1400(unit, 0), FM_OK);
  EXPECT_TRUE(fs::is_symlink(dir_ / "elsewhere" / "link.txt")) << "the link stays a link";
  EXPECT_EQ(read_file(dir_ / "real.txt"), "new\n") << "the file it names is replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "elsewhere"), fs::directory_iterator()), 1)
      << "no new file is left beside the link";

  // A link whose target ends in "/" names a folder: opening it for
  // writing refuses it, and so does a save.
  fs::create_symlink("real.txt/", dir_ / "slash.txt");
  fs::create_symlink("made.txt/", dir_ / "made-link.txt");
  for (const char *name : {"slash.txt", "made-link.txt", "real.txt/"}) {
    SCOPED_TRACE(name);
    std::string message;
    EXPECT_EQ(CFI_replace_file((dir_ / name).c_str(), "through the slash\n", &message), CFI_ERR_NOT_SAVED);
    EXPECT_EQ(message, (dir_ / name).string() + " could not be saved: Is a directory");
  }
  EXPECT_EQ(read_file(dir_ / "real.txt"), "new\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "made.txt")));

  for (const char *name : {"pipe", "elsewhere"}) {
    SCOPED_TRACE(name);
    const fs::path path = dir_ / name;
    const auto kind = fs::status(path).type();
    EXPECT_EQ(fm1010(path.c_str(), FM_ACCESS_WRITE, 0), FM_ERR_OPEN);
    const std::string reason = fs::is_directory(path) ? "it is a directory" : "it is not a regular file";
    EXPECT_EQ(std::string(FM_ask_last_failure()), path.string() + " could not be saved: " + reason);
    EXPECT_EQ(fs::status(path).type(), kind) << "the node stays as it was";
  }
  std::string message;
  EXPECT_EQ(CFI_replace_file((dir_ / "pipe").c_str(), "text", &message), CFI_ERR_NOT_A_FILE);
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
}

TEST_F(FileAccessTest, AFailedSaveKeepsTheOldFileWhole) {
  write_file(dir_ / "kept.txt", "old text\n");
  const int unit = fm1010((dir_ / "kept.txt").c_str(), FM_ACCESS_WRITE, 0);
  ASSERT_GT(unit, 0);
  ASSERT_EQ(fm1210(unit, "half of the new"), FM_OK);
  EXPECT_EQ(fm1400(unit, 1), FM_OK) << "the writer drops what it wrote";
  EXPECT_EQ(read_file(dir_ / "kept.txt"), "old text\n");

  // The folder may not take a new file: nothing is written, the old one stays.
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
  if (::access(dir_.c_str(), W_OK) == 0)
    GTEST_SKIP() << "this user writes in any folder";
  std::string message;
  EXPECT_EQ(CFI_replace_file((dir_ / "kept.txt").c_str(), "new", &message), CFI_ERR_NOT_SAVED);
  EXPECT_NE(message.find("could not be saved: creating a new file beside it: Permission denied"),
            std::string::npos)
      << message;
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(read_file(dir_ / "kept.txt"), "old text\n");
}

// What a save answered: its code and message.
struct saved_s {
  int code = -1;
  std::string message;
};

// What the test does, in its own process, when the save reaches one of
// its race points (named by `where`).
using at_race_point_fn_t = std::function<void(const std::string &where)>;

const at_race_point_fn_t *g_in_process = nullptr;
int g_request_fd = -1; // a saver of another user's asks the test through these
int g_answer_fd = -1;

void ask_the_test(const char *where) {
  const std::string line = std::string(where) + "\n";
  char done = 0;
  if (::write(g_request_fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
    (void)::read(g_answer_fd, &done, 1);
}

// Runs `at_point` for each race point the child names, until it ends.
void serve_race_points(int requests, int answers, const at_race_point_fn_t &at_point) {
  std::FILE *in = ::fdopen(requests, "r");
  char *line = nullptr;
  std::size_t capacity = 0;
  for (ssize_t length = 0; (length = ::getline(&line, &capacity, in)) > 0;) {
    at_point(std::string(line, static_cast<std::size_t>(length - 1)));
    (void)::write(answers, "k", 1);
  }
  std::free(line);
  std::fclose(in);
  ::close(answers);
}

// Reads what a child sent down `from` until it closes it, then waits for
// the child: false unless it exited with status 0 (*status says how it ended).
bool answer_and_end(pid_t child, int from, std::string *answer, int *status) {
  char buffer[512];
  for (ssize_t got = 0; (got = ::read(from, buffer, sizeof buffer)) > 0;)
    answer->append(buffer, static_cast<std::size_t>(got));
  ::close(from);
  *status = 0;
  return child >= 0 && ::waitpid(child, status, 0) == child && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Saves `text` over `path` as the user `user` (null: as this process),
// calling `at_point` (when given) at each race point of the save. Another
// user saves in a child process that takes that user's identity, so the
// test keeps its own; false when it cannot be taken.
bool save_as(const char *user, const fs::path &path, const std::string &text, saved_s *saved,
             const at_race_point_fn_t &at_point = {}) {
  if (user == nullptr) {
    g_in_process = &at_point;
    if (at_point)
      BASE__set_race_point_for_tests([](const char *where) { (*g_in_process)(where); });
    saved->code = CFI_replace_file(path.c_str(), text, &saved->message);
    BASE__set_race_point_for_tests(nullptr);
    g_in_process = nullptr;
    return true;
  }
  uid_t uid = 0;
  gid_t gid = 0;
  int pipe_ends[2], requests[2], answers[2];
  if (::geteuid() != 0 || !hostile::user_ids(user, &uid, &gid) || ::pipe(pipe_ends) != 0 || ::pipe(requests) != 0 ||
      ::pipe(answers) != 0)
    return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    ::close(requests[0]);
    ::close(answers[1]);
    g_request_fd = requests[1];
    g_answer_fd = answers[0];
    if (at_point)
      BASE__set_race_point_for_tests(ask_the_test);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
      ::_exit(1);
    std::string message;
    const std::string answer = std::to_string(CFI_replace_file(path.c_str(), text, &message)) + "\n" + message;
    const bool sent = ::write(pipe_ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  ::close(requests[1]);
  ::close(answers[0]);
  serve_race_points(requests[0], answers[1], at_point);
  std::string answer;
  int status = 0;
  if (!answer_and_end(child, pipe_ends[0], &answer, &status))
    return false;
  const std::size_t line_end = answer.find('\n');
  saved->code = std::stoi(answer.substr(0, line_end));
  saved->message = answer.substr(line_end + 1);
  return true;
}

std::vector<std::string> names_in(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Shared folders as on a multi-user machine, the users nobody and daemon
// beside the superuser: a save goes only where opening the name for
// writing would go, whether or not the system guards its shared folders'
// links itself.
TEST_F(FileAccessTest, ASaveGoesOnlyWhereOpeningTheNameForWritingWould) {
  uid_t nobody = 0, daemon = 0;
  gid_t nobody_group = 0, daemon_group = 0;
  if (::geteuid() != 0 || !hostile::user_ids("nobody", &nobody, &nobody_group) ||
      !hostile::user_ids("daemon", &daemon, &daemon_group))
    GTEST_SKIP() << "needs the superuser and the users nobody and daemon";
  struct owner_s {
    uid_t uid;
    gid_t gid;
  };
  const owner_s as_nobody{nobody, nobody_group}, as_daemon{daemon, daemon_group}, as_root{0, 0};
  const auto make = [](const fs::path &path, mode_t mode, owner_s owner, const char *text = nullptr) {
    if (text != nullptr)
      write_file(path, text);
    else
      fs::create_directory(path);
    ASSERT_EQ(::chown(path.c_str(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  };
  const auto link = [](const fs::path &path, const fs::path &to, owner_s owner) {
    ASSERT_EQ(::symlink(to.c_str(), path.c_str()), 0);
    ASSERT_EQ(::lchown(path.c_str(), owner.uid, owner.gid), 0);
  };
  fs::permissions(dir_, fs::perms::all); // every user reaches the folders below

  struct case_s {
    const char *what;
    const char *saver; // null: the superuser
    std::function<void(const fs::path &)> setup; // "shared" (1777), "open" (777), "home" (nobody's)
    const char *name;                            // saved
    const char *file;                            // what the name leads to
    bool saved;
    owner_s file_owner; // after the save
    mode_t file_mode;   // after the save
  };
  const case_s cases[] = {
      {"a link another user planted in a shared folder", "nobody",
       [&](const fs::path &d) { link(d / "shared" / "mill.cls", d / "home" / "notes.txt", as_daemon); },
       "shared/mill.cls", "home/notes.txt", false, as_nobody, 0644},
      {"a planted link to a folder on the way", "nobody",
       [&](const fs::path &d) { link(d / "shared" / "project", d / "home", as_daemon); }, "shared/project/notes.txt",
       "home/notes.txt", false, as_nobody, 0644},
      {"the user's own link in the shared folder", "nobody",
       [&](const fs::path &d) { link(d / "shared" / "mill.cls", d / "home" / "notes.txt", as_nobody); },
       "shared/mill.cls", "home/notes.txt", true, as_nobody, 0644},
      {"a link of the shared folder's owner", "nobody",
       [&](const fs::path &d) { link(d / "shared" / "mill.cls", d / "home" / "notes.txt", as_root); },
       "shared/mill.cls", "home/notes.txt", true, as_nobody, 0644},
      {"the user's own link in the user's own folder", "nobody",
       [&](const fs::path &d) { link(d / "home" / "link.txt", "notes.txt", as_nobody); }, "home/link.txt",
       "home/notes.txt", true, as_nobody, 0644},
      {"the user's own read-only file", "nobody",
       [&](const fs::path &d) { make(d / "home" / "read-only.txt", 0444, as_nobody, "old\n"); },
       "home/read-only.txt", "home/read-only.txt", false, as_nobody, 0444},
      {"another user's file in an open folder", "nobody",
       [&](const fs::path &d) { make(d / "open" / "tool", 04755, as_daemon, "old\n"); }, "open/tool", "open/tool",
       false, as_daemon, 04755},
      {"the superuser's save of another user's file", nullptr,
       [&](const fs::path &d) { make(d / "open" / "tool", 04755, as_daemon, "old\n"); }, "open/tool", "open/tool",
       true, as_daemon, 04755},
      {"the superuser's own read-only file", nullptr,
       [&](const fs::path &d) { make(d / "open" / "read-only.txt", 0444, as_root, "old\n"); },
       "open/read-only.txt", "open/read-only.txt", true, as_root, 0444},
      {"the superuser's save of a file nobody may read or write", nullptr,
       [&](const fs::path &d) { make(d / "open" / "sealed.txt", 0000, as_daemon, "old\n"); }, "open/sealed.txt",
       "open/sealed.txt", true, as_daemon, 0000},
  };
  int number = 0;
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path d = dir_ / ("case" + std::to_string(++number));
    make(d, 0755, as_root);
    make(d / "shared", 01777, as_root);
    make(d / "open", 0777, as_root);
    make(d / "home", 0755, as_nobody);
    make(d / "home" / "notes.txt", 0644, as_nobody, "old\n");
    c.setup(d);
    const auto before = std::vector{names_in(d / "shared"), names_in(d / "open"), names_in(d / "home")};
    const bool was_link = fs::is_symlink(d / c.name);

    // Once made, the new file is never set-id before its owner is given.
    bool set_id_too_soon = false;
    const auto watch_new_files = [&](const std::string &where) {
      if (where != "file_replace.made")
        return;
      for (const char *folder : {"shared", "open", "home"})
        for (const auto &entry : fs::directory_iterator(d / folder))
          if (entry.path().filename().string().starts_with(".kvui-") &&
              (fs::symlink_status(entry).permissions() & (fs::perms::set_uid | fs::perms::set_gid)) != fs::perms::none)
            set_id_too_soon = true;
    };
    saved_s saved;
    ASSERT_TRUE(save_as(c.saver, d / c.name, "new\n", &saved, watch_new_files)) << "the user could not be taken";
    EXPECT_FALSE(set_id_too_soon);
    if (c.saved) {
      EXPECT_EQ(saved.code, 0) << saved.message;
    } else {
      EXPECT_EQ(saved.code, CFI_ERR_NOT_SAVED);
      EXPECT_EQ(saved.message, (d / c.name).string() + " could not be saved: Permission denied");
    }
    EXPECT_EQ(read_file(d / c.file), c.saved ? "new\n" : "old\n");
    EXPECT_EQ(fs::is_symlink(d / c.name), was_link) << "a link stays a link";
    struct stat facts {};
    ASSERT_EQ(::stat((d / c.file).c_str(), &facts), 0);
    EXPECT_EQ(facts.st_uid, c.file_owner.uid);
    EXPECT_EQ(facts.st_gid, c.file_owner.gid);
    EXPECT_EQ(facts.st_mode & 07777, c.file_mode);
    EXPECT_EQ((std::vector{names_in(d / "shared"), names_in(d / "open"), names_in(d / "home")}), before)
        << "nothing new is left in any folder";
  }
}

// Another user swaps the folder a save walked through for a link to the
// saver's own folder (a rename that exchanges the two, as such a user
// would run in a loop) between the walk and the new file's making: the
// save still goes to the folder the walk found, and nowhere else.
TEST_F(FileAccessTest, AFolderSwappedForALinkAfterTheWalkLeadsNoSaveElsewhere) {
  uid_t nobody = 0, daemon = 0;
  gid_t nobody_group = 0, daemon_group = 0;
  if (::geteuid() != 0 || !hostile::user_ids("nobody", &nobody, &nobody_group) ||
      !hostile::user_ids("daemon", &daemon, &daemon_group))
    GTEST_SKIP() << "needs the superuser and the users nobody and daemon";
  fs::permissions(dir_, fs::perms::all);
  const fs::path shared = dir_ / "shared", home = dir_ / "home";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), nobody, nobody_group), 0);
  write_file(home / "mill.cls", "nobody's own\n");
  ASSERT_EQ(::chown((home / "mill.cls").c_str(), nobody, nobody_group), 0);
  fs::create_directory(shared / "proj");
  fs::permissions(shared / "proj", fs::perms::all);
  ASSERT_EQ(::chown((shared / "proj").c_str(), daemon, daemon_group), 0);
  write_file(shared / "proj" / "mill.cls", "daemon's\n");
  fs::permissions(shared / "proj" / "mill.cls", fs::perms::all);
  ASSERT_EQ(::symlink(home.c_str(), (shared / "swap").c_str()), 0);
  ASSERT_EQ(::lchown((shared / "swap").c_str(), daemon, daemon_group), 0);

  bool swapped = false;
  const auto swap_the_folder = [&](const std::string &where) {
    if (where == "file_replace.creating" && !swapped)
      swapped = ::renameat2(AT_FDCWD, (shared / "proj").c_str(), AT_FDCWD, (shared / "swap").c_str(),
                            RENAME_EXCHANGE) == 0;
  };
  saved_s saved;
  ASSERT_TRUE(save_as("nobody", shared / "proj" / "mill.cls", "new\n", &saved, swap_the_folder));
  ASSERT_TRUE(swapped);
  ASSERT_TRUE(fs::is_symlink(shared / "proj"));
  EXPECT_EQ(saved.code, 0) << saved.message;
  EXPECT_EQ(read_file(shared / "swap" / "mill.cls"), "new\n") << "in the folder the walk found";
  EXPECT_EQ(read_file(home / "mill.cls"), "nobody's own\n");
  EXPECT_EQ(names_in(home), std::vector<std::string>{"mill.cls"});
  EXPECT_EQ(names_in(shared / "swap"), std::vector<std::string>{"mill.cls"});
}

// A save finishes in the folder it found when it began: a relative name
// whose working directory changed meanwhile (the host changes it around
// its file boxes and exports), and a folder so long that the new file's
// whole path would not fit in PATH_MAX though the name given does.
TEST_F(FileAccessTest, ASaveEndsInTheFolderItFoundWhateverTheWorkingDirectoryAndTheFoldersLength) {
  struct working_directory_s {
    fs::path before = fs::current_path();
    ~working_directory_s() { fs::current_path(before); }
  } kept;
  fs::create_directory(dir_ / "first");
  fs::create_directory(dir_ / "second");
  fs::current_path(dir_ / "first");
  CFI_replacement_s replacement;
  std::string message;
  ASSERT_EQ(CFI_begin_replacement("drawing.txt", &replacement, &message), 0) << message;
  ASSERT_EQ(::write(replacement.fd, "new\n", 4), 4);
  fs::current_path(dir_ / "second");
  EXPECT_EQ(CFI_finish_replacement(&replacement, false, &message), 0) << message;
  EXPECT_EQ(read_file(dir_ / "first" / "drawing.txt"), "new\n");
  EXPECT_EQ(names_in(dir_ / "first"), std::vector<std::string>{"drawing.txt"});
  EXPECT_TRUE(fs::is_empty(dir_ / "second"));

  constexpr std::size_t LONGEST_PATH = PATH_MAX - 1, PART = 200;
  const std::string leaf = "f";
  fs::path deep = dir_;
  while (LONGEST_PATH - deep.string().size() - 2 - leaf.size() > PART + 1)
    deep /= std::string(PART, 'd');
  deep /= std::string(LONGEST_PATH - deep.string().size() - 2 - leaf.size(), 'e');
  fs::create_directories(deep);
  const fs::path file = deep / leaf;
  ASSERT_EQ(file.string().size(), LONGEST_PATH);
  EXPECT_EQ(CFI_replace_file(file.c_str(), "long\n", &message), 0) << message;
  EXPECT_EQ(read_file(file), "long\n");
  EXPECT_EQ(names_in(deep), std::vector<std::string>{leaf});
}

// An access control list as the file system keeps it (the attribute
// "system.posix_acl_access", or "system.posix_acl_default" on a folder):
// entries of a tag, permissions and a user or group.
enum acl_tag_t : std::uint16_t { ACL_OWNER = 0x01, ACL_USER = 0x02, ACL_GROUP = 0x04, ACL_MASK = 0x10, ACL_OTHER = 0x20 };
struct acl_entry_s {
  acl_tag_t tag;
  std::uint16_t permissions; // 4 read, 2 write, 1 search
  std::uint32_t id = UINT32_MAX;
};
std::string access_list(std::initializer_list<acl_entry_s> entries) {
  constexpr std::uint32_t VERSION = 2;
  std::string bytes(reinterpret_cast<const char *>(&VERSION), sizeof VERSION);
  for (const acl_entry_s &entry : entries) {
    const std::uint16_t tag = entry.tag;
    bytes.append(reinterpret_cast<const char *>(&tag), sizeof tag);
    bytes.append(reinterpret_cast<const char *>(&entry.permissions), sizeof entry.permissions);
    bytes.append(reinterpret_cast<const char *>(&entry.id), sizeof entry.id);
  }
  return bytes;
}

// An attribute's value, or "(none)".
std::string attribute(const fs::path &path, const char *name) {
  char value[512];
  const ssize_t length = ::getxattr(path.c_str(), name, value, sizeof value);
  return length < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(length));
}

// Whether `user` may open the file for reading, asked in a child that
// takes the user's identity.
bool readable_by(uid_t uid, gid_t gid, const fs::path &path) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
      ::_exit(2);
    ::_exit(::open(path.c_str(), O_RDONLY) >= 0 ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A save never gives anyone access that the old file's access control
// list denied: the list is carried to the new file, and so are the
// extended attributes a user may set; a file that had no list gets none,
// not even the one the folder's default would give a new file.
TEST_F(FileAccessTest, ASaveKeepsTheAccessControlListAndTheUsersAttributes) {
  uid_t nobody = 0;
  gid_t nobody_group = 0;
  if (::geteuid() != 0 || !hostile::user_ids("nobody", &nobody, &nobody_group))
    GTEST_SKIP() << "needs the superuser and the user nobody";
  fs::permissions(dir_, fs::perms::all);
  const fs::path shut = dir_ / "shut.txt";
  write_file(shut, "old\n");
  fs::permissions(shut, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  const std::string shut_out = access_list({{ACL_OWNER, 6},
                                            {ACL_USER, 0, nobody},
                                            {ACL_GROUP, 4},
                                            {ACL_MASK, 4},
                                            {ACL_OTHER, 4}});
  if (::setxattr(shut.c_str(), "system.posix_acl_access", shut_out.data(), shut_out.size(), 0) != 0)
    GTEST_SKIP() << "the test folder's file system keeps no access control lists: " << std::strerror(errno);
  ASSERT_EQ(::setxattr(shut.c_str(), "user.origin", "drawing office", 14, 0), 0) << std::strerror(errno);
  ASSERT_FALSE(readable_by(nobody, nobody_group, shut));

  // A folder whose default list lets nobody read, and a file in it
  // without a list of its own that others may not read.
  const fs::path folder = dir_ / "shared-default";
  fs::create_directory(folder);
  const fs::path unlisted = folder / "unlisted.txt";
  write_file(unlisted, "old\n");
  fs::permissions(unlisted, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string let_in = access_list({{ACL_OWNER, 7},
                                          {ACL_USER, 6, nobody},
                                          {ACL_GROUP, 5},
                                          {ACL_MASK, 7},
                                          {ACL_OTHER, 5}});
  ASSERT_EQ(::setxattr(folder.c_str(), "system.posix_acl_default", let_in.data(), let_in.size(), 0), 0);
  ASSERT_FALSE(readable_by(nobody, nobody_group, unlisted));

  for (const fs::path &path : {shut, unlisted}) {
    SCOPED_TRACE(path.filename().string());
    const std::string list = attribute(path, "system.posix_acl_access");
    const auto mode = fs::status(path).permissions();
    std::string message;
    ASSERT_EQ(CFI_replace_file(path.c_str(), "new\n", &message), 0) << message;
    EXPECT_EQ(read_file(path), "new\n");
    EXPECT_FALSE(readable_by(nobody, nobody_group, path)) << "nobody reads it now";
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), list);
    EXPECT_EQ(fs::status(path).permissions(), mode);
  }
  EXPECT_EQ(attribute(shut, "user.origin"), "drawing office");
}

// Appending and the system log reach their file the way a save does: a
// link another user planted in a shared folder is not followed.
TEST_F(FileAccessTest, AppendingAndTheNamedLogFollowNoLinkAnotherUserPlanted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  hostile::unsaveable_s planted;
  if (!hostile::make_unsaveable_name(dir_, "session.log", &planted))
    GTEST_SKIP() << "the superuser needs the users nobody and daemon for a link it may not follow";
  const std::string name = planted.name.string();
  // The log is opened once per process, by the first line logged: in a
  // fresh one, which runs the test from its start.
  const std::string tmp = dir_.string();
  EXPECT_EXIT(
      {
        setenv("KVUI_SYSLOG", name.c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        ERROR_lprintf("a line of the session\n");
        const bool elsewhere = ERROR_ask_system_log() != name;
        std::exit(elsewhere && read_file(planted.kept) == "kept\n" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "KVUI_SYSLOG file \".*session.log\" cannot be opened \\(Permission denied\\)");
  EXPECT_EQ(fm1010(name.c_str(), FM_ACCESS_APPEND, 0), FM_ERR_OPEN);
  EXPECT_EQ(std::string(FM_ask_last_failure()), "\"" + name + "\" cannot be opened: Permission denied");
  EXPECT_EQ(read_file(planted.kept), "kept\n");
}

// A read-only file of the user's own is not replaced; the superuser,
// who may open it for writing, replaces it.
TEST_F(FileAccessTest, AReadOnlyFileIsReplacedOnlyByWhoMayWriteIt) {
  const fs::path path = dir_ / "read-only.txt";
  write_file(path, "old\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string message;
  const int code = CFI_replace_file(path.c_str(), "new\n", &message);
  if (::geteuid() == 0) {
    EXPECT_EQ(code, 0) << message;
    EXPECT_EQ(read_file(path), "new\n");
  } else {
    EXPECT_EQ(code, CFI_ERR_NOT_SAVED);
    EXPECT_EQ(message, path.string() + " could not be saved: Permission denied");
    EXPECT_EQ(read_file(path), "old\n");
  }
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"read-only.txt"}));
}

// Any name the file system takes can be saved, and names made beforehand
// beside it (as the names of a predictable scheme would be) do not stop a
// save: the new file's name is short, of fixed length and not to be guessed.
TEST_F(FileAccessTest, AnyNameTheFileSystemTakesIsSavedWhateverStandsBesideIt) {
  const std::string longest(NAME_MAX, 'n');
  for (int number = 1; number <= 1000; ++number) // the pid-and-counter names a save might pick
    write_file(dir_ / (longest.substr(0, 5) + ".kvui-new-" + std::to_string(::getpid()) + "-" + std::to_string(number)),
               "");
  const std::size_t made = names_in(dir_).size();
  for (const std::string &leaf : {longest.substr(0, 5), longest, std::string("a")}) {
    SCOPED_TRACE(leaf.size());
    std::string message;
    EXPECT_EQ(CFI_replace_file((dir_ / leaf).c_str(), "first\n", &message), 0) << message;
    EXPECT_EQ(CFI_replace_file((dir_ / leaf).c_str(), "second\n", &message), 0) << message;
    EXPECT_EQ(read_file(dir_ / leaf), "second\n");
  }
  EXPECT_EQ(names_in(dir_).size(), made + 3) << "only the saved files are new";

  CFI_replacement_s first, second;
  std::string message;
  ASSERT_EQ(CFI_begin_replacement((dir_ / longest).c_str(), &first, &message), 0) << message;
  ASSERT_EQ(CFI_begin_replacement((dir_ / "a").c_str(), &second, &message), 0) << message;
  EXPECT_EQ(fs::path(first.temporary).parent_path(), dir_) << "beside the file";
  EXPECT_EQ(fs::path(first.temporary).filename().string().size(), fs::path(second.temporary).filename().string().size());
  EXPECT_NE(fs::path(first.temporary).filename(), fs::path(second.temporary).filename());
  EXPECT_EQ(fs::path(first.temporary).filename().string().find(std::to_string(::getpid())), std::string::npos);
  CFI_abandon_replacement(&first, false);
  CFI_abandon_replacement(&second, false);
  EXPECT_EQ(names_in(dir_).size(), made + 3);
}

TEST_F(FileAccessTest, ReadingAndAppendingRefuseAPipe) {
  ASSERT_TRUE(hostile::make_fifo(dir_ / "pipe"));
  const fs::path pipe = dir_ / "pipe";
  int read_unit = 0, append_unit = 0;
  EXPECT_TRUE(hostile::returns_without_waiting(pipe, [&] {
    read_unit = fm1010(pipe.c_str(), FM_ACCESS_READ, 0);
    append_unit = fm1010(pipe.c_str(), FM_ACCESS_APPEND, 0);
  }));
  EXPECT_EQ(read_unit, FM_ERR_OPEN);
  EXPECT_EQ(append_unit, FM_ERR_OPEN);
}

TEST_F(FileAccessTest, TheRegistryIsWrittenThroughItsLink) {
  const fs::path real = dir_ / "kept" / "real.reg";
  fs::create_directory(dir_ / "kept");
  const fs::path link = dir_ / "registry-link.reg";
  fs::create_symlink(real, link);
  ScopedEnv env("KVUI_REGISTRY", link.c_str());
  REG__reload_for_tests();
  const char *key = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout";
  ASSERT_EQ(REG_store_int(key, "Save Layout", 7), REG_OK);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(read_file(real).find("Save Layout"), std::string::npos) << read_file(real);

  REG__reload_for_tests();
  int number = 0;
  EXPECT_EQ(REG_ask_int(key, "Save Layout", 0, &number), REG_OK);
  EXPECT_EQ(number, 7);
}

// Where /proc is not mounted (a chroot, a container without it) a save
// reads the old file's attributes through a descriptor of its own. A child
// of the test takes a mount namespace of its own, lays an empty file
// system over /proc and saves there: each case must be saved or refused
// exactly as it is with /proc in place.

// Writes `text` to a file of /proc (a user namespace's maps).
bool write_to_proc(const char *path, const std::string &text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0)
    ::close(fd);
  return written;
}

// Hides /proc from this process, a child of the test: a mount namespace of
// its own, private so that nothing mounted in it reaches the test's, with
// an empty file system over /proc. Any other user than the superuser takes
// a user namespace too, its own ids mapped to themselves, and gives up the
// capabilities it has there once the mount is made, so that it saves as
// the user it is. "" or why it cannot.
std::string hide_proc() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
    return std::string("this process may not take a namespace of its own: ") + std::strerror(errno);
  if (uid != 0 && !(write_to_proc("/proc/self/setgroups", "deny") &&
                    write_to_proc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                    write_to_proc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")))
    return std::string("the user namespace's ids cannot be mapped: ") + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
    return std::string("/proc cannot be hidden: ") + std::strerror(errno);
  if (uid != 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capset, &header, none) != 0)
      return std::string("the namespace's capabilities cannot be given up: ") + std::strerror(errno);
  }
  return ::access("/proc/self/fd/0", F_OK) == 0 ? "/proc is still there" : "";
}

// How a child of the test ended: it ran the work and sent its answer, or
// it could not hide /proc or take the user (the text says why), or it
// failed otherwise.
enum class child_end_t { ran, could_not_begin, failed };
struct child_answer_s {
  child_end_t end = child_end_t::failed;
  std::string text;
};

// Runs `work` in a child of the test, /proc hidden when asked, as the user
// `uid` (taken once /proc is hidden: only the superuser may hide it as
// itself); what `work` answered.
child_answer_s answer_of_child(bool without_proc, uid_t uid, gid_t gid, const std::function<std::string()> &work) {
  int ends[2];
  if (::pipe(ends) != 0)
    return {child_end_t::failed, std::string("no pipe: ") + std::strerror(errno)};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string why = without_proc ? hide_proc() : "";
    if (why.empty() && uid != ::geteuid() &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0))
      why = std::string("the user cannot be taken: ") + std::strerror(errno);
    const std::string answer = why.empty() ? "ran\n" + work() : "not\n" + why;
    const bool sent = ::write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(ends[1]);
  std::string answer;
  int status = 0;
  if (!answer_and_end(child, ends[0], &answer, &status))
    return {child_end_t::failed, "the child ended with status " + std::to_string(status)};
  const std::size_t line_end = answer.find('\n');
  return {answer.starts_with("ran\n") ? child_end_t::ran : child_end_t::could_not_begin, answer.substr(line_end + 1)};
}

// The user whose own files a test saves, as the superuser takes it
// (nobody) or as this process is; false when there is none to take.
bool unprivileged_user(uid_t *uid, gid_t *gid) {
  if (::geteuid() == 0)
    return hostile::user_ids("nobody", uid, gid);
  *uid = ::geteuid();
  *gid = ::getegid();
  return true;
}

TEST_F(FileAccessTest, WithoutProcASaveIsTakenOrRefusedAsWithIt) {
  uid_t user = 0;
  gid_t user_group = 0;
  if (!unprivileged_user(&user, &user_group))
    GTEST_SKIP() << "the superuser needs the user nobody to save as";
  const bool superuser = ::geteuid() == 0;
  fs::permissions(dir_, fs::perms::all);
  enum class list_t { none, owner_writes_only, shuts_the_user_out };
  struct case_s {
    const char *name;
    bool by_superuser; // else by the user, its own file
    mode_t mode;
    list_t list;
    bool attribute; // "user.origin"
    const char *outcome; // "saved" or the reason it is refused
  };
  const case_s cases[] = {
      {"rw-r--r--.txt", false, 0644, list_t::none, false, "saved"},
      {"rw-------.txt", false, 0600, list_t::none, false, "saved"},
      {"-w-------.txt", false, 0200, list_t::none, false, "saved"},
      {"-w--w----.txt", false, 0220, list_t::none, false, "saved"},
      {"owner-writes-only.txt", false, 0600, list_t::owner_writes_only, false, "saved"},
      {"attributed.txt", false, 0644, list_t::none, true, "saved"},
      // Reading a user attribute takes leave to read the file.
      {"write-only-attributed.txt", false, 0200, list_t::none, true,
       "its extended attribute user.origin cannot be kept: Permission denied"},
      {"shut-out.txt", true, 0644, list_t::shuts_the_user_out, true, "saved"},
      {"superusers-write-only.txt", true, 0200, list_t::none, true, "saved"},
  };
  const std::string owner_writes_only = access_list({{ACL_OWNER, 2}, {ACL_GROUP, 4}, {ACL_MASK, 4}, {ACL_OTHER, 0}});
  const std::string shuts_the_user_out =
      access_list({{ACL_OWNER, 6}, {ACL_USER, 0, user}, {ACL_GROUP, 4}, {ACL_MASK, 4}, {ACL_OTHER, 4}});
  constexpr std::size_t OLD_SIZE = 9, NEW_SIZE = 4; // "old text\n", "new\n"

  for (const bool without_proc : {false, true}) {
    SCOPED_TRACE(without_proc ? "without /proc" : "with /proc");
    const fs::path folder = dir_ / (without_proc ? "without-proc" : "with-proc");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), user, user_group), 0);
    struct before_s {
      struct stat facts {};
      std::string list, attribute;
    };
    std::map<std::string, before_s> before;
    for (const case_s &c : cases) {
      if (c.by_superuser && !superuser)
        continue;
      const fs::path path = folder / c.name;
      write_file(path, "old text\n");
      if (c.attribute) {
        ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "drawing office", 14, 0), 0) << std::strerror(errno);
      }
      if (!c.by_superuser) {
        ASSERT_EQ(::chown(path.c_str(), user, user_group), 0);
      }
      ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
      if (c.list != list_t::none) {
        const std::string &list = c.list == list_t::owner_writes_only ? owner_writes_only : shuts_the_user_out;
        if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
          GTEST_SKIP() << "the test folder's file system keeps no access control lists: " << std::strerror(errno);
      }
      before_s &was = before[c.name];
      ASSERT_EQ(::stat(path.c_str(), &was.facts), 0);
      was.list = attribute(path, "system.posix_acl_access");
      was.attribute = attribute(path, "user.origin");
    }

    std::map<std::string, std::string> outcomes;
    for (const bool by_superuser : {false, true}) {
      if (by_superuser && !superuser)
        continue;
      const child_answer_s answer = answer_of_child(
          without_proc, by_superuser ? 0 : user, by_superuser ? 0 : user_group, [&] {
            std::string lines;
            for (const case_s &c : cases) {
              if (c.by_superuser != by_superuser)
                continue;
              std::string message, outcome = "saved";
              if (CFI_replace_file((folder / c.name).c_str(), "new\n", &message) != 0) {
                const std::string refused = " could not be saved: ";
                const std::size_t at = message.find(refused);
                outcome = at == std::string::npos ? message : message.substr(at + refused.size());
              }
              lines += std::string(c.name) + "\t" + outcome + "\n";
            }
            return lines;
          });
      if (answer.end == child_end_t::could_not_begin)
        GTEST_SKIP() << answer.text;
      ASSERT_EQ(answer.end, child_end_t::ran) << answer.text;
      for (std::size_t at = 0, end = 0; (end = answer.text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = answer.text.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        outcomes[line.substr(0, tab)] = line.substr(tab + 1);
      }
    }

    for (const case_s &c : cases) {
      if (c.by_superuser && !superuser)
        continue;
      SCOPED_TRACE(c.name);
      const fs::path path = folder / c.name;
      EXPECT_EQ(outcomes[c.name], c.outcome);
      const before_s &was = before[c.name];
      struct stat facts {};
      ASSERT_EQ(::stat(path.c_str(), &facts), 0);
      EXPECT_EQ(static_cast<std::size_t>(facts.st_size), outcomes[c.name] == "saved" ? NEW_SIZE : OLD_SIZE);
      EXPECT_EQ(facts.st_mode, was.facts.st_mode);
      EXPECT_EQ(facts.st_uid, was.facts.st_uid);
      EXPECT_EQ(attribute(path, "system.posix_acl_access"), was.list);
      EXPECT_EQ(attribute(path, "user.origin"), was.attribute);
    }
    std::vector<std::string> names;
    for (const auto &[name, was] : before)
      names.push_back(name);
    EXPECT_EQ(names_in(folder), names) << "no new file is left beside them";
  }
}

// A session that saves its layout twice, as the host does: every value
// into the user's registry, each store replacing the registry file, then
// the layout's workspace file; the second round replaces both files.
TEST_F(FileAccessTest, WithoutProcTheRegistryAndALayoutAreSavedAgain) {
  const char *key = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout";
  for (const bool without_proc : {false, true}) {
    SCOPED_TRACE(without_proc ? "without /proc" : "with /proc");
    const fs::path folder = dir_ / (without_proc ? "without-proc" : "with-proc");
    fs::create_directory(folder);
    const fs::path registry = folder / "registry.reg", layout = folder / "layout.rws";
    forget_log(); // the child answers with what it logs itself
    const child_answer_s answer = answer_of_child(without_proc, ::geteuid(), ::getegid(), [&] {
      setenv("KVUI_REGISTRY", registry.c_str(), 1);
      REG__reload_for_tests();
      std::string statuses;
      for (int round = 1; round <= 2; ++round) {
        for (const char *value : {"Save Layout", "Rows", "Columns"})
          statuses += std::to_string(REG_store_int(key, value, round)) + " ";
        REG_workspace_s *workspace = REG_create_workspace("layout", 0);
        REG_workspace_store_int(workspace, layout.c_str(), key, "Rows", round);
        statuses += std::to_string(REG_write_workspace(workspace, layout.c_str())) + "\n";
        REG_delete_workspace(workspace);
      }
      return statuses + ERROR_take_captured_log();
    });
    if (answer.end == child_end_t::could_not_begin)
      GTEST_SKIP() << answer.text;
    ASSERT_EQ(answer.end, child_end_t::ran) << answer.text;
    EXPECT_EQ(answer.text, "0 0 0 0\n0 0 0 0\n") << "every save is taken and nothing is logged";
    const std::string text = read_file(registry);
    for (const char *line : {"\"Save Layout\"=int:2", "\"Rows\"=int:2", "\"Columns\"=int:2"})
      EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_NE(read_file(layout).find("\"Rows\"=int:2"), std::string::npos) << read_file(layout);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"layout.rws", "registry.reg"}));
  }
}

} // namespace
