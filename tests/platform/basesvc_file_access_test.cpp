// Opening outside files for reading, and replacing files whole, as the
// readers and writers of the system use them: what is not a regular file
// is refused without waiting, sizes and lines stay within their limits,
// and a save writes through a link, never replaces anything but a file,
// and goes only where opening the name for writing would.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "basesvc/files/file_replace.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/text_file.h"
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

// Saves `text` over `path` as the user `user` (null: as this process).
// Another user saves in a child process that takes that user's identity,
// so the test keeps its own; false when it cannot be taken.
bool save_as(const char *user, const fs::path &path, const std::string &text, saved_s *saved) {
  if (user == nullptr) {
    saved->code = CFI_replace_file(path.c_str(), text, &saved->message);
    return true;
  }
  uid_t uid = 0;
  gid_t gid = 0;
  int pipe_ends[2];
  if (::geteuid() != 0 || !hostile::user_ids(user, &uid, &gid) || ::pipe(pipe_ends) != 0)
    return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
      ::_exit(1);
    std::string message;
    const std::string answer = std::to_string(CFI_replace_file(path.c_str(), text, &message)) + "\n" + message;
    const bool sent = ::write(pipe_ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t got = 0; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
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

    saved_s saved;
    ASSERT_TRUE(save_as(c.saver, d / c.name, "new\n", &saved)) << "the user could not be taken";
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
  EXPECT_EQ(first.temporary.find(std::to_string(::getpid())), std::string::npos);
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

} // namespace
