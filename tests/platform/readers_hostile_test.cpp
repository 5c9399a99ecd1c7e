// The system's readers of outside files (model, colour, site-defaults and
// macro files, companion libraries) given what is not a file they can
// read: a pipe, a folder, a device, a line of megabytes. Each refuses it at
// once in its own words and keeps what it had loaded.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "journal/jam.h"
#include "basesvc/session/ldr.h"
#include "headless/headless.h"
#include "hostile_files.h"
#include "kvui/macro.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/usrt.h"
#include "modeldoc/model/model.h"
#include "modeltools/color.h"
#include "quiln/quiln.h"
#include "session_fixture.h"
#include "sitedefaults/cd.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary directory holding a FIFO named pipe and a directory named folder;
// not_files builds a fresh set of non-file paths for each reader.
class ReadersTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(hostile::make_fifo(pipe()));
    fs::create_directory(dir_.path() / "folder");
  }
  fs::path pipe() const { return dir_.path() / "pipe"; }
  // The things that are not files a reader may be given, named `name`.
  std::vector<fs::path> not_files(const std::string &name) const {
    std::vector<fs::path> paths;
    fs::create_directory(dir_.path() / "folder" / name);
    paths.push_back(dir_.path() / "folder" / name);
    // A symlink to the pipe, under the reader's own file name.
    fs::create_symlink(pipe(), dir_.path() / name);
    paths.push_back(dir_.path() / name);
    // A zero device is added only when the helper manages to make one, so the list has two or
    // three paths.
    if (hostile::make_zero_device(dir_.path() / ("zero-" + name)))
      paths.push_back(dir_.path() / ("zero-" + name));
    return paths;
  }
  // A file of one short line and then one line of `size` bytes of zeros.
  fs::path one_huge_line(const std::string &name, const std::string &first, std::uintmax_t size) const {
    // Writes the short first line, then resize_file pads the file with zero bytes up to size,
    // leaving one line of about 16 MiB with no newline.
    const fs::path path = dir_.write(name, first + "\n");
    fs::resize_file(path, size);
    return path;
  }

  temp_dir dir_;
};

TEST_F(ReadersTest, AModelFileThatCannotBeReadKeepsTheLoadedModel) {
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1\nobject 10 type=3\n", &error), 0) << error;
  for (const fs::path &path : not_files("model.kvm")) {
    SCOPED_TRACE(path.string());
    int result = 0;
    // Each call runs inside hostile::returns_without_waiting, together with the pipe, and must
    // come back from it.
    EXPECT_TRUE(hostile::returns_without_waiting(pipe(), [&] { result = MODEL_load_file(path.c_str(), &error); }));
    // A refused read returns 1 and keeps the one object loaded earlier.
    EXPECT_EQ(result, 1);
    EXPECT_NE(error.find("File " + path.string() + " could not be read: it is"), std::string::npos) << error;
    EXPECT_EQ(MODEL_ask_object_count(), 1);
  }
  const fs::path long_line = one_huge_line("long.kvm", "part 1", std::uintmax_t{16} << 20);
  EXPECT_EQ(MODEL_load_file(long_line.c_str(), &error), 1);
  EXPECT_EQ(error, "File " + long_line.string() + ", line 2: the line is longer than 4096 characters");
  EXPECT_EQ(MODEL_ask_object_count(), 1);
}

TEST_F(ReadersTest, AColourFileThatCannotBeReadLeavesThePaletteAlone) {
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const COLOR_clr_data_t before = palette;
  for (const fs::path &path : not_files("colours.cdf")) {
    SCOPED_TRACE(path.string());
    int result = 0;
    EXPECT_TRUE(hostile::returns_without_waiting(pipe(), [&] { result = COLOR_read_file(path.c_str(), &palette); }));
    EXPECT_EQ(result, COLOR_ERR_OPEN);
    EXPECT_NE(std::string(COLOR_ask_last_error()).find(path.string() + " could not be read"), std::string::npos)
        << COLOR_ask_last_error();
  }
  const fs::path long_line = one_huge_line("long.cdf", COLOR_CDF_HEADER, std::uintmax_t{16} << 20);
  EXPECT_EQ(COLOR_read_file(long_line.c_str(), &palette), COLOR_ERR_OPEN);
  EXPECT_NE(std::string(COLOR_ask_last_error()).find(", line 2: the line is longer than"), std::string::npos);
  // After every refusal the palette must be byte for byte the copy taken before.
  EXPECT_EQ(std::memcmp(&palette, &before, sizeof palette), 0);
}

TEST_F(ReadersTest, AColourFileIsSavedThroughItsLink) {
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const fs::path real = dir_.write("real.cdf", "old\n");
  fs::create_symlink(real, dir_.path() / "link.cdf");
  // Saving through the symlink writes to its target and leaves the link in place; the target then
  // reads back as a palette.
  ASSERT_EQ(COLOR_save_file((dir_.path() / "link.cdf").c_str(), &palette), 0) << COLOR_ask_last_error();
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.cdf"));
  COLOR_clr_data_t read;
  EXPECT_EQ(COLOR_read_file(real.c_str(), &read), 0) << COLOR_ask_last_error();
  // Saving onto the FIFO is refused with COLOR_ERR_WRITE, and the path is still a FIFO afterwards.
  EXPECT_EQ(COLOR_save_file(pipe().c_str(), &palette), COLOR_ERR_WRITE);
  EXPECT_TRUE(fs::is_fifo(pipe()));
}

TEST_F(ReadersTest, ASiteDefaultsFileHoldsWholeOrNotAtAll) {
  const fs::path bad_fifth = dir_.write("site.defaults", "a: 1\nb: 2\nc: 3\nd: 4\nno colon\nf: 6\n");
  // The fifth line has no colon, so the load returns 5. Neither the lines before it (a, d) nor the
  // one after it (f) take effect.
  EXPECT_EQ(CD_load_defaults_file(bad_fifth.c_str()), 5);
  for (const char *name : {"a", "d", "f"})
    EXPECT_EQ(cdUIgetDefault(name, nullptr, 0), 0) << name << ": nothing of the file holds";

  const fs::path long_line = one_huge_line("long.defaults", "a: 1", std::uintmax_t{16} << 20);
  // The oversized second line gives 2, and the valid first line does not take effect.
  EXPECT_EQ(CD_load_defaults_file(long_line.c_str()), 2);
  EXPECT_EQ(cdUIgetDefault("a", nullptr, 0), 0);
  for (const fs::path &path : not_files("other.defaults")) {
    int result = 0;
    EXPECT_TRUE(hostile::returns_without_waiting(pipe(), [&] { result = CD_load_defaults_file(path.c_str()); }));
    // Paths that are not files return -1.
    EXPECT_EQ(result, -1) << path;
  }
  // A good file is still accepted afterwards and sets a to 1.
  EXPECT_EQ(CD_load_defaults_file(dir_.write("good.defaults", "a: 1\n").c_str()), 0);
  EXPECT_EQ(cdUIgetDefault("a", nullptr, 0), 1);
}

TEST_F(ReadersTest, AMacroFileThatIsNotAFileIsNotPlayed) {
  // A name that cannot be played is looked for in the macro folder too,
  // made in the temporary directory: the test's own.
  setenv("TMPDIR", dir_.path().c_str(), 1);
  for (const fs::path &path : not_files("run.macro")) {
    SCOPED_TRACE(path.string());
    bool started = true;
    EXPECT_TRUE(hostile::returns_without_waiting(pipe(), [&] { started = MACRO__start_playback(path.c_str()); }));
    EXPECT_FALSE(started);
    EXPECT_TRUE(logged("File " + path.string() + " could not be read: it is")) << log();
  }
}

TEST_F(ReadersTest, ACompanionLibraryThatIsNotAFileIsNotLoaded) {
  const std::string folder = dir_.path().string();
  // The companion folder variable is kept and then restored or unset at the end, so later tests
  // find it as it was.
  const char *old = std::getenv(LDR_COMPANION_DIR_VARIABLE);
  const std::string kept = old != nullptr ? old : "";
  setenv(LDR_COMPANION_DIR_VARIABLE, folder.c_str(), 1);
  // One name is a symlink to the pipe and the other a directory, both ending in .so.
  fs::create_symlink(pipe(), dir_.path() / "piped.so");
  fs::create_directory(dir_.path() / "folded.so");
  for (const char *name : {"piped", "folded"}) {
    void *handle = nullptr;
    EXPECT_TRUE(hostile::returns_without_waiting(pipe(), [&] { handle = LDR_load_image(name); }));
    EXPECT_EQ(handle, nullptr) << name;
    EXPECT_TRUE(logged("Companion library " + folder + "/" + name + ".so not loaded: File ")) << log();
  }
  if (old != nullptr)
    setenv(LDR_COMPANION_DIR_VARIABLE, kept.c_str(), 1);
  else
    unsetenv(LDR_COMPANION_DIR_VARIABLE);
}

// Readers that hand a file on by name (user tools, journals, programs, the
// host's script): each looks at what the name stands for first.
TEST_F(ReadersTest, FilesReadByNameRefuseWhatIsNotAFile) {
  // Each reader is wrapped as a predicate that is true when it refused the path. The journal's
  // string is freed before the check, which only compares the pointer with null.
  struct reader_s {
    const char *name;
    std::function<bool(const char *)> refuses;
  } readers[] = {
      {"tool.usrt", [](const char *path) { return USRT_replace_tool(1, path, true, nullptr) < 0; }},
      {"journal", [](const char *path) {
         char *text = JAM_read_file_as_string(path);
         JAM_free_string(text);
         return text == nullptr;
       }},
      {"program", [](const char *path) { return QLX_run_quiln_program(path) == QUILN_RUN_UNREADABLE; }},
      {"script.kvs", [](const char *path) {
         std::string error;
         return !HL_load_script_file(path, &error) && error.find(" could not be read: it is") != std::string::npos;
       }},
  };
  for (const reader_s &reader : readers) {
    for (const fs::path &path : not_files(reader.name)) {
      SCOPED_TRACE(path.string());
      bool refused = false;
      EXPECT_TRUE(hostile::returns_without_waiting(pipe(), [&] { refused = reader.refuses(path.c_str()); }));
      EXPECT_TRUE(refused);
    }
  }
  // None of the refusals left an action queued.
  EXPECT_EQ(HL_pending_actions(), 0u);
}

TEST_F(ReadersTest, AScriptLargerThanItsLimitIsRefusedUnread) {
  const fs::path script = dir_.write("huge.kvs", "echo one\n");
  // The script is made one byte larger than HL_SCRIPT_MAX_SIZE. It is refused by its size, with
  // the limit stated in the error, and nothing is queued.
  fs::resize_file(script, HL_SCRIPT_MAX_SIZE + 1);
  std::string error;
  EXPECT_FALSE(HL_load_script_file(script.c_str(), &error));
  EXPECT_EQ(error, "File " + script.string() + " could not be read: it is larger than " +
                       std::to_string(HL_SCRIPT_MAX_SIZE) + " bytes");
  EXPECT_EQ(HL_pending_actions(), 0u);
}

} // namespace
