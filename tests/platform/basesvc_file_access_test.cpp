// Opening outside files for reading, and replacing files whole, as the
// readers and writers of the system use them: what is not a regular file
// is refused without waiting, sizes and lines stay within their limits,
// and a save writes through a link and never replaces anything but a file.
#include <cstring>
#include <string>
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
