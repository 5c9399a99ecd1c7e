// Images of the graphics window as the user gets them: files written in
// each format and read back for their size and pixel colours, the names
// refused before anything is written, and the export dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>
#include <vector>

#include <tiffio.h>

#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "headless/headless_graphics.h"
#include "hostile_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/part_display.h"
#include "modeldoc/display/view_motion.h"
#include "picture/picture.h"
#include "rendersvc/cgp_raster.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/git_context.h>
#include <kvui/image.h>
#include <kvui/sel.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>

namespace fs = std::filesystem;

// A case here makes an allocation fail in a child process limited in
// address space: the address sanitizer's malloc then answers null, as the C
// library's does, instead of ending the child with its report.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// One view of 200 x 100 pixels: a black line along y = 20, a blue arc's
// box, a red filled box, a blanked green box, and a box that reaches
// past the view and is cut at its edge.
constexpr const char *IMAGE_EXPORT_MODEL = "part 1\n"
                              "view 1 0 0 200 100 work\n"
                              "object 10 type=3 line=10,20,0,110,20,0 box=1:10,15,110,25\n"
                              "object 11 type=5 colour=4 arc=0,6.283185307179586,150,50,0,20 box=1:130,30,170,70\n"
                              "object 12 type=15 colour=181 box=1:20,60,40,80\n"
                              "object 13 type=15 colour=31 blank box=1:60,60,80,80\n"
                              "object 14 type=15 colour=181 box=1:190,90,260,160\n";

// A colour as three ints, so pixel() can return -1 in each channel for a point outside the decoded
// image, which equals none of the colours below. The defaulted == lets EXPECT_EQ compare whole
// triples.
struct rgb_s {
  int r, g, b;
  bool operator==(const rgb_s &) const = default;
};
// The exact values the lossless formats must hold for the model's background, line, arc and filled
// boxes.
constexpr rgb_s WHITE{255, 255, 255}, BLACK{0, 0, 0}, BLUE{0, 0, 153}, RED{255, 0, 0};

// Reads a dialog item's current value by its label. It is only meaningful inside a queued call
// that runs while the dialog is up.
std::string item_value(const char *label) { return HL_desc_ask_value(HL_desc_find_item(label)); }

// The whole file as bytes. A file that cannot be opened gives an empty string, so before-and-after
// comparisons still run.
std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts from a fresh session with the six-object model loaded and its own temporary
// directory, dir_, for every file it writes.
class ImageExportTest : public SessionTest {
protected:
  // The base session must be set up before the UI flag is raised and the model is loaded. The
  // image module is initialised last. A model that fails to parse stops the test here, with the
  // parser's message.
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
    std::string error;
    ASSERT_EQ(MODEL_load_text(IMAGE_EXPORT_MODEL, &error), 0) << error;
    IMAGE_init_for_windows();
  }

  // The selection model and graphics window 0, for drags.
  static void open_window() {
    // The selection stack is set up before the selection module, then the graphics context, and
    // only then is window 0 opened. Drags in the dialog tests need all of these.
    SEL_stack_init_module();
    SEL_init_module();
    GIT_init_module();
    ASSERT_TRUE(HL_open_graphics_window(0));
  }

  // Builds a request from a zeroed struct, so every field not set here stays 0. snprintf cuts a
  // name longer than the field and always terminates it.
  IMAGE_data_s request(const fs::path &name, int format, bool white = true) const {
    IMAGE_data_s r{};
    std::snprintf(r.file_name, sizeof r.file_name, "%s", name.c_str());
    r.format = format;
    r.white_background = white ? 1 : 0;
    return r;
  }

  // EXPECT rather than ASSERT, so a file that fails to decode records the reader's message and
  // returns the image as left. Later pixel checks then fail on their own instead of ending the
  // test.
  static PICTURE_image_s read(const fs::path &path) {
    PICTURE_image_s image;
    std::string message;
    EXPECT_TRUE(PICTURE_read_file(path.c_str(), &image, &message)) << path << ": " << message;
    return image;
  }

  // Pixels are packed RGB rows of width * 3 bytes, counted in size_t so a large image cannot
  // overflow an int. For example, (30, 70) in a 200-wide image starts at (70 * 200 + 30) * 3 =
  // 42090.
  static rgb_s pixel(const PICTURE_image_s &image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
    if (at + 2 >= image.rgb.size())
      return {-1, -1, -1};
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
  }

  // Each channel must lie within the tolerance on its own. A tolerance of 0 means an exact match.
  static bool near(const rgb_s &a, const rgb_s &b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  temp_dir dir_;
};

// Each name is given without an extension. The writer appends the format's extension and puts the
// name it used back into r.file_name. Compressed TIFF gets its own leaf, "c", so it does not
// overwrite the plain TIFF.
TEST_F(ImageExportTest, EveryFormatWritesTheWindowsPixelsAndReadsBack) {
  struct case_s {
    int format;
    const char *name, *written, *decoded;
    int tolerance; // JPEG's loss; thin lines blur, so they are checked on filled areas only
  } cases[] = {
      {IMAGE_FORMAT_PNG, "w", "w.png", "PNG", 0},
      {IMAGE_FORMAT_JPEG, "w", "w.jpg", "JPEG", 40},
      {IMAGE_FORMAT_TIFF, "w", "w.tif", "TIFF", 0},
      {IMAGE_FORMAT_COMPRESSED_TIFF, "c", "c.tif", "TIFF", 0},
      {IMAGE_FORMAT_GIF, "w", "w.gif", "GIF", 0},
      {IMAGE_FORMAT_BMP, "w", "w.bmp", "BMP", 0},
  };
  for (const case_s &c : cases) {
    IMAGE_data_s r = request(dir_.path() / c.name, c.format);
    // 1 means written. Anything else stops the test, because there would be no file to read back.
    ASSERT_EQ(IMAGE_create_image(&r), 1) << c.written;
    EXPECT_EQ(fs::path(r.file_name), dir_.path() / c.written);
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Image Generated");
    const PICTURE_image_s image = read(dir_.path() / c.written);
    EXPECT_EQ(image.format, c.decoded) << c.written;
    EXPECT_EQ(image.width, 200) << c.written;
    EXPECT_EQ(image.height, 100) << c.written;
    // Three probes sit in filled areas: (30, 70) is inside the red box at 20..40 x 60..80, (70,
    // 70) is inside the blanked box, and (195, 95) is inside the box cut off at the view's corner.
    EXPECT_TRUE(near(pixel(image, 2, 2), WHITE, c.tolerance)) << c.written;
    EXPECT_TRUE(near(pixel(image, 30, 70), RED, c.tolerance)) << c.written;
    EXPECT_TRUE(near(pixel(image, 70, 70), WHITE, c.tolerance)) << c.written << ": blanked objects are not drawn";
    EXPECT_TRUE(near(pixel(image, 195, 95), RED, c.tolerance)) << c.written;
    // The lossless formats are also probed on thin features. (60, 20) lies on the line from x = 10
    // to 110, two rows below it is background, (170, 50) is the arc's rightmost point (centre 150,
    // 50, radius 20), and (150, 50) is its centre.
    if (c.tolerance == 0) {
      EXPECT_EQ(pixel(image, 60, 20), BLACK) << c.written << ": the line";
      EXPECT_EQ(pixel(image, 60, 22), WHITE) << c.written << ": one pixel wide";
      EXPECT_EQ(pixel(image, 170, 50), BLUE) << c.written << ": the arc";
      EXPECT_EQ(pixel(image, 150, 50), WHITE) << c.written << ": the arc is not filled";
    }
  }
  // The log must hold the start line, an indented line with the full written name (checked here
  // for the GIF), and the done line.
  EXPECT_TRUE(logged("IMAGE STATUS :  Generating the Image...\n"));
  EXPECT_TRUE(logged("                " + (dir_.path() / "w.gif").string() + "\n"));
  EXPECT_TRUE(logged("IMAGE STATUS :  Image Generated\n"));
}

TEST_F(ImageExportTest, TheImageShowsTheViewAsItHasMoved) {
  // Panning view 1 by 10 across and 5 down moves the line to x 20..120 at y = 25, the arc's centre
  // to (160, 55), and the red box to 30..50 x 65..85. The probes below sit on those new places.
  ASSERT_TRUE(DSS_VIEW__pan_device(1, 10, 5));
  IMAGE_data_s r = request(dir_.path() / "moved", IMAGE_FORMAT_PNG);
  ASSERT_EQ(IMAGE_create_image(&r), 1);
  const PICTURE_image_s image = read(dir_.path() / "moved.png");
  EXPECT_EQ(pixel(image, 60, 25), BLACK) << "the line, 10 across and 5 down";
  EXPECT_EQ(pixel(image, 115, 25), BLACK) << "the line's far end";
  EXPECT_EQ(pixel(image, 60, 20), WHITE) << "where the line was";
  EXPECT_EQ(pixel(image, 180, 55), BLUE) << "the arc";
  EXPECT_EQ(pixel(image, 35, 80), RED) << "the box";
}

// Each format gets a distinct leaf from its code, so the two TIFFs are separate files.
TEST_F(ImageExportTest, CompressedTiffIsLzwAndPlainTiffIsNot) {
  for (const auto &[format, expected] : {std::pair{IMAGE_FORMAT_TIFF, COMPRESSION_NONE},
                                          std::pair{IMAGE_FORMAT_COMPRESSED_TIFF, COMPRESSION_LZW}}) {
    IMAGE_data_s r = request(dir_.path() / ("t" + std::to_string(format)), format);
    ASSERT_EQ(IMAGE_create_image(&r), 1);
    TIFF *tif = TIFFOpen(r.file_name, "rc"); // as written: no strips chopped on reading
    ASSERT_NE(tif, nullptr);
    std::uint16_t compression = 0, samples = 0, photometric = 0;
    std::uint32_t rows_per_strip = 0;
    char *software = nullptr;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    // Asserted so that software is never null when it is turned into a string below.
    ASSERT_EQ(TIFFGetField(tif, TIFFTAG_SOFTWARE, &software), 1);
    EXPECT_EQ(compression, expected);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    // 100 rows per strip equals the image's height, so the whole 200 x 100 image is a single
    // strip.
    EXPECT_EQ(rows_per_strip, 100u) << format;
    EXPECT_TRUE(std::string(software).ends_with(" Image")) << software;
    TIFFClose(tif);
  }
}

// Every case must fail before writing starts. Each one sets its own status text, which is also
// logged.
TEST_F(ImageExportTest, NamesThatCannotBeWrittenAreRefusedWithTheirTexts) {
  const fs::path sub = dir_.path() / "sub";
  fs::create_directories(sub);
  const fs::path fifo = dir_.path() / "pipe.png";
  // The fifo already ends in ".png", so no extension is added and the check meets a file that is
  // not regular.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The variable is unset, so the name expands an undefined variable whatever the test environment
  // holds.
  unsetenv("KVUI_NO_SUCH_VARIABLE");
  struct case_s {
    std::string name;
    const char *status;
  } cases[] = {
      {std::string(257, 'n'), "File Error: File name too long"},
      {"${KVUI_NO_SUCH_VARIABLE}/x", "File Error"},
      {sub.string(), "Selected file is a directory."},
      {(dir_.path() / "missing" / "x.png").string(), "File Error: No such file or directory"},
      {fifo.string(), "File Error: it is not a regular file"},
      // 256 characters that would need 4 more for the extension.
      {(dir_.path() / std::string(255 - dir_.path().string().size(), 'a')).string(), "File Error: File name too long"},
  };
  for (const case_s &c : cases) {
    IMAGE_data_s r{};
    // A name longer than the field is cut to the field's length less one. The longest names
    // therefore reach the check at the field's full length, which the assertion proves is past
    // IMAGE_FILE_NAME_MAX.
    std::snprintf(r.file_name, sizeof r.file_name, "%s", c.name.substr(0, IMAGE_FILE_NAME_SIZE - 1).c_str());
    if (c.name.size() >= IMAGE_FILE_NAME_SIZE) { // too long for the field: the check sees 259 characters
      ASSERT_GT(std::strlen(r.file_name), static_cast<std::size_t>(IMAGE_FILE_NAME_MAX));
    }
    r.format = IMAGE_FORMAT_PNG;
    EXPECT_EQ(IMAGE_create_image(&r), 0) << c.name;
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), c.status) << c.name;
    EXPECT_TRUE(logged(std::string("IMAGE STATUS :  ") + c.status + "\n")) << c.name;
  }
  // No case reached the writer, because "Generating the Image" is logged only when writing begins.
  EXPECT_FALSE(logged("Generating the Image")) << "nothing was written";
  if (geteuid() != 0) { // the superuser may write anywhere
    // Leaving only read and search on sub means no file can be created in it. Full access is
    // restored afterwards so the temporary directory can be removed.
    fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    IMAGE_data_s r = request(sub / "x", IMAGE_FORMAT_PNG);
    EXPECT_EQ(IMAGE_create_image(&r), 0);
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "No write access");
    fs::permissions(sub, fs::perms::owner_all);
  }
}

// The check is of the name as given: a name that is free until it takes
// its extension passes, and its writer then fails on what stands there.
TEST_F(ImageExportTest, ANameTakenOnceItHasItsExtensionFailsInTheWriter) {
  // The name "taken" names nothing, so it passes the check. With its extension it names a
  // directory, and the writer is the one that fails.
  for (const auto &[format, extension] : {std::pair{IMAGE_FORMAT_PNG, ".png"}, std::pair{IMAGE_FORMAT_JPEG, ".jpg"},
                                          std::pair{IMAGE_FORMAT_TIFF, ".tif"}, std::pair{IMAGE_FORMAT_GIF, ".gif"},
                                          std::pair{IMAGE_FORMAT_BMP, ".bmp"}}) {
    // A fresh directory per format, so exactly one entry (the directory itself) is expected in it.
    const temp_dir dir;
    const fs::path taken = dir.path() / (std::string("taken") + extension);
    fs::create_directories(taken);
    // Counted before the export, so exactly one more start line proves the writer was entered.
    const int generating = logged_times("IMAGE STATUS :  Generating the Image...\n");
    IMAGE_data_s r = request(dir.path() / "taken", format);
    EXPECT_EQ(IMAGE_create_image(&r), 0) << extension;
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Operation failed: it is a directory") << extension;
    EXPECT_EQ(logged_times("IMAGE STATUS :  Generating the Image...\n"), generating + 1) << extension;
    EXPECT_TRUE(logged("                " + taken.string() + "\n")) << extension;
    EXPECT_TRUE(fs::is_directory(taken) && fs::is_empty(taken)) << extension;
    // Only the directory is present, so no partly written or temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << extension << ": nothing written beside it";
  }
  EXPECT_FALSE(logged("Selected file is a directory."));
}

// One entry per writer, with compressed TIFF standing for TIFF. Every extension is four
// characters.
constexpr std::pair<int, const char *> WRITTEN_FORMATS[] = {{IMAGE_FORMAT_PNG, ".png"},
                                                           {IMAGE_FORMAT_JPEG, ".jpg"},
                                                           {IMAGE_FORMAT_COMPRESSED_TIFF, ".tif"},
                                                           {IMAGE_FORMAT_GIF, ".gif"},
                                                           {IMAGE_FORMAT_BMP, ".bmp"}};

// A name the user may not save to (a link another user planted in a
// shared folder, or a read-only file): the failure's status says why, and
// nothing is written anywhere.
TEST_F(ImageExportTest, AnExportThatCannotBeSavedSaysWhy) {
  // Each format is set up in its own directory. If the helper cannot build an unsaveable name, the
  // rest of the test is skipped.
  for (const auto &[format, extension] : WRITTEN_FORMATS) {
    SCOPED_TRACE(extension);
    const temp_dir dir;
    hostile::unsaveable_s unsaveable;
    if (!hostile::make_unsaveable_name(dir.path(), std::string("shot") + extension, &unsaveable))
      GTEST_SKIP() << "the superuser needs the users nobody and daemon for a name it may not save";
    // The bytes of the file the helper marks as kept must be unchanged after the failed export.
    const std::string kept = slurp(unsaveable.kept);
    // Counted recursively, so a file left in any subfolder also shows up.
    const auto files_before = std::distance(fs::recursive_directory_iterator(dir.path()), {});
    IMAGE_data_s r = request(unsaveable.name.parent_path() / "shot", format);
    EXPECT_EQ(IMAGE_create_image(&r), 0);
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Operation failed: Permission denied");
    EXPECT_TRUE(logged("IMAGE STATUS :  Operation failed: Permission denied\n"));
    EXPECT_EQ(slurp(unsaveable.kept), kept);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir.path()), {}), files_before) << "nothing left";
  }
}

// A leaf name as long as the file system takes, its extension included.
// Bytes of address space the process holds now.
std::size_t address_space_in_use() {
  // The first field of /proc/self/statm is the total program size in pages. Multiplying by the
  // page size gives bytes. If the read fails, pages stays 0.
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The status line of an export made in a child process that may take only
// `room` bytes of address space more than it holds; "" when the child could
// not tell.
std::string status_of_export_in(std::size_t room, IMAGE_data_s request) {
  // Any failure to set up the pipe, fork, set the limit or report gives "", which no expected
  // status equals.
  int ends[2];
  if (::pipe(ends) != 0)
    return "";
  const pid_t child = ::fork();
  // In the child, only the soft address-space limit is lowered, to the current use plus room. The
  // hard limit stays as read. _exit ends the child without running exit handlers or flushing stdio
  // buffers inherited from the parent.
  if (child == 0) {
    ::close(ends[0]);
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
      ::_exit(1);
    limit.rlim_cur = address_space_in_use() + room;
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
      ::_exit(1);
    // The return value is ignored. The status text is what the parent compares.
    IMAGE_create_image(&request);
    const char *status = KVUI_ask_message(UI_STATUS_AREA);
    // The child exits 0 only if the whole status reached the pipe.
    const auto length = static_cast<ssize_t>(std::strlen(status));
    ::_exit(::write(ends[1], status, static_cast<std::size_t>(length)) == length ? 0 : 1);
  }
  ::close(ends[1]);
  // The parent has closed its write end, so read returns 0 once the child has exited, and the loop
  // ends. This holds even when fork failed.
  std::string status;
  char buffer[256];
  for (ssize_t got = 0; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    status.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  // A child that was killed (for example by a failed allocation it could not survive) or that
  // exited non-zero gives "".
  int exit_status = 0;
  if (child < 0 || ::waitpid(child, &exit_status, 0) != child || !WIFEXITED(exit_status) ||
      WEXITSTATUS(exit_status) != 0)
    return "";
  return status;
}

// An export that memory cannot hold: the status line gives the system's
// reason in every format, and nothing is left beside the name. An area
// whose raster does not fit fails every format; one whose raster fits but
// not a second raster's worth fails TIFF, whose one strip libtiff gathers
// whole.
TEST_F(ImageExportTest, AnExportThatMemoryCannotHoldSaysSoInEveryFormat) {
  // 320 MiB is 335,544,320 bytes. A 16000-pixel square needs 16000 * 16000 * 3 = 768,000,000 bytes
  // for one raster, which does not fit. An 8000-pixel square needs 192,000,000 bytes: that fits
  // once, but two copies (384,000,000) do not.
  constexpr std::size_t ROOM = std::size_t{320} << 20;
  constexpr int RASTER_TOO_LARGE = 16000; // 768 MB of pixels
  constexpr int STRIP_TOO_LARGE = 8000;   // 192 MB of pixels, and as much again for the strip
  struct case_s {
    int format;
    int side;
  } cases[] = {
      {IMAGE_FORMAT_PNG, RASTER_TOO_LARGE},  {IMAGE_FORMAT_JPEG, RASTER_TOO_LARGE},
      {IMAGE_FORMAT_TIFF, RASTER_TOO_LARGE}, {IMAGE_FORMAT_COMPRESSED_TIFF, RASTER_TOO_LARGE},
      {IMAGE_FORMAT_GIF, RASTER_TOO_LARGE},  {IMAGE_FORMAT_BMP, RASTER_TOO_LARGE},
      {IMAGE_FORMAT_TIFF, STRIP_TOO_LARGE},  {IMAGE_FORMAT_COMPRESSED_TIFF, STRIP_TOO_LARGE},
  };
  for (const case_s &c : cases) {
    IMAGE_data_s r = request(dir_.path() / "large", c.format);
    // The area's origin stays at 0, 0 from the zeroed request. Only its size is set.
    r.whole_window = 0;
    r.area_width = r.area_height = c.side;
    EXPECT_EQ(status_of_export_in(ROOM, r), "Operation failed: Cannot allocate memory")
        << "format " << c.format << ", " << c.side << " pixels square";
    // The export ran in the child, yet the shared directory must still be empty: no partial file
    // remains.
    EXPECT_TRUE(fs::is_empty(dir_.path())) << "format " << c.format;
  }
}

TEST_F(ImageExportTest, ANameAsLongAsTheFileSystemTakesIsWritten) {
  // Relative names now resolve in dir_.
  fs::current_path(dir_.path());
  // NAME_MAX - 4 characters plus a four-character extension is exactly NAME_MAX. With 255 that is
  // 251 n's and ".png".
  const std::string leaf(NAME_MAX - 4, 'n');
  for (const auto &[format, extension] : WRITTEN_FORMATS) {
    SCOPED_TRACE(extension);
    IMAGE_data_s r = request(leaf, format);
    ASSERT_EQ(IMAGE_create_image(&r), 1) << KVUI_ask_message(UI_STATUS_AREA);
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Image Generated");
    EXPECT_EQ(read(dir_.path() / (leaf + extension)).width, 200);
  }
  // One file per format, each under its own extension.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 5);
}

// A matching extension is kept as it is. "b.PNG" differs in case and "png" has no dot, so both
// gain ".png". "c.jpg.png" ends in ".png" and is kept.
TEST_F(ImageExportTest, TheExtensionIsComparedExactly) {
  for (const auto &[given, written] : {std::pair{"a.png", "a.png"}, std::pair{"b.PNG", "b.PNG.png"},
                                       std::pair{"c.jpg.png", "c.jpg.png"}, std::pair{"png", "png.png"}}) {
    IMAGE_data_s r = request(dir_.path() / given, IMAGE_FORMAT_PNG);
    ASSERT_EQ(IMAGE_create_image(&r), 1) << given;
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / written)) << given;
  }
}

TEST_F(ImageExportTest, FormatsWithoutAWriterWriteNothingAndReportFailure) {
  // Each of these formats returns 0 with the bare status and creates no file.
  for (int format : {IMAGE_FORMAT_GENERIC, IMAGE_FORMAT_IMAGE, IMAGE_FORMAT_XPM}) {
    IMAGE_data_s r = request(dir_.path() / "x", format);
    EXPECT_EQ(IMAGE_create_image(&r), 0) << format;
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Operation failed") << format;
  }
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// Probe points are relative to the area. For example, (25, 5) in the area at 0, 60 is window pixel
// (25, 65), inside the red box. (0, 1) in the one-pixel-wide area at 20, 60 is (20, 61), on the
// box's left edge. The last area runs 50 pixels past the window's right edge and 40 past its
// bottom, yet it is written at its full requested size.
TEST_F(ImageExportTest, AnAreaIsExportedFromWhereItLiesEvenAtTheWindowsEdge) {
  struct case_s {
    int x, y, width, height;
    int px, py; // a pixel of the area
    rgb_s colour;
  } cases[] = {
      {0, 0, 40, 30, 15, 20, BLACK},   // the line crosses the corner area at y = 20
      {0, 60, 50, 30, 25, 5, RED},     // x = 0, y below the top
      {20, 60, 1, 3, 0, 1, RED},       // one pixel across
      {150, 40, 100, 100, 45, 55, RED}, // past the window: the box, then background
  };
  for (const case_s &c : cases) {
    IMAGE_data_s r = request(dir_.path() / "area", IMAGE_FORMAT_PNG);
    r.whole_window = 0;
    r.area_x = c.x;
    r.area_y = c.y;
    r.area_width = c.width;
    r.area_height = c.height;
    ASSERT_EQ(IMAGE_create_image(&r), 1);
    const PICTURE_image_s image = read(dir_.path() / "area.png");
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(pixel(image, c.px, c.py), c.colour) << c.x << "," << c.y;
  }
}

// One pixel across and two rows: row 80 is red and row 81 is white. Each 3-byte row is padded to
// 4, giving 58 + 8 = 66 bytes.
TEST_F(ImageExportTest, BmpRowsRunBottomUpPaddedToFourBytes) {
  IMAGE_data_s r = request(dir_.path() / "thin", IMAGE_FORMAT_BMP);
  r.whole_window = 0;
  r.area_x = 25;
  r.area_y = 80; // the red box's last row, then white below it
  r.area_width = 1;
  r.area_height = 2;
  ASSERT_EQ(IMAGE_create_image(&r), 1);
  const std::string bytes = slurp(dir_.path() / "thin.bmp");
  ASSERT_EQ(bytes.size(), 58u + 2 * 4);
  const auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The two signature bytes read little-endian: 'B' (66) + 'M' (77) * 256 = 19778. Only the low
  // byte of each multi-byte field is checked.
  EXPECT_EQ(u8(0) | u8(1) << 8, 19778);
  EXPECT_EQ(u8(2), 66);  // file size
  EXPECT_EQ(u8(10), 58); // pixel offset
  EXPECT_EQ(u8(14), 40); // header size
  EXPECT_EQ(u8(18), 1);  // width
  EXPECT_EQ(u8(22), 2);  // height, positive
  EXPECT_EQ(u8(26), 1);  // planes
  EXPECT_EQ(u8(28), 24); // bits
  // Bottom row first (white), then the top row (red as blue, green, red), each with one zero byte.
  EXPECT_EQ(bytes.substr(58), std::string("\xff\xff\xff\x00\x00\x00\xff\x00", 8));
}

// Compressed TIFF is left out here because it shares the ".tif" file with plain TIFF.
TEST_F(ImageExportTest, AFailedExportLeavesTheOldFileWhole) {
  for (int format : {IMAGE_FORMAT_PNG, IMAGE_FORMAT_JPEG, IMAGE_FORMAT_TIFF, IMAGE_FORMAT_GIF, IMAGE_FORMAT_BMP}) {
    IMAGE_data_s r = request(dir_.path() / "old", format);
    ASSERT_EQ(IMAGE_create_image(&r), 1);
    // After the first export, r.file_name already carries its extension. The second call therefore
    // targets the same file without adding another.
    const std::string before = slurp(r.file_name);
    r.whole_window = 0;
    r.area_width = 0; // no raster
    r.area_height = 10;
    EXPECT_EQ(IMAGE_create_image(&r), 0) << format;
    EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Operation failed");
    EXPECT_EQ(slurp(r.file_name), before) << format;
  }
  // Five old files and nothing else, so no temporary file survived a failed write.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 5) << "no file left beside";
}

TEST_F(ImageExportTest, ARescaledTiffKeepsTheWindowsProportions) {
  IMAGE_data_s r = request(dir_.path() / "small.tif", IMAGE_FORMAT_TIFF);
  // Width 50 with 0 for the height: the height comes from the window's 200 x 100 proportions, so
  // 50 * 100 / 200 = 25.
  ASSERT_EQ(IMAGE_write_pixels_to_TIFF_file(&r, 50, 0), 1);
  const PICTURE_image_s image = read(dir_.path() / "small.tif");
  EXPECT_EQ(image.width, 50);
  EXPECT_EQ(image.height, 25);
  // The red box's middle, (30, 70), scaled by a quarter lands at (7.5, 17.5), and the probe reads
  // (7, 17).
  EXPECT_EQ(pixel(image, 7, 17), RED) << "the red box's middle, a quarter of the size";
  EXPECT_EQ(IMAGE_write_pixels_to_TIFF_file(&r, 0, 0), 0);
  // Width 1 would give a height of 0.5 pixel, so nothing is written.
  EXPECT_EQ(IMAGE_write_pixels_to_TIFF_file(&r, 1, 0), 0) << "a height below one pixel";
}

TEST(ImageRasterTest, RescalingAveragesTheCoveredPixelsToTheExactSize) {
  // A 2 x 2 grey raster, packed RGB, with values 0, 100, 200 and 40.
  const unsigned char raster[] = {0, 0, 0, 100, 100, 100, 200, 200, 200, 40, 40, 40}; // 2 x 2
  unsigned char *scaled = nullptr;
  ASSERT_EQ(CGP_scale_raster_image(0, 2, 2, raster, 247, 1, 1, &scaled), 0);
  // A 1 x 1 result averages all four pixels: (0 + 100 + 200 + 40) / 4 = 85.
  EXPECT_EQ(scaled[0], 85);
  CGP_free_raster_image(scaled);
  ASSERT_EQ(CGP_scale_raster_image(0, 2, 2, raster, 247, 3, 5, &scaled), 0);
  // In a 3 x 5 result, row 4 and column 2 is the bottom right pixel, covered only by the source
  // pixel of 40. It starts at byte (4 * 3 + 2) * 3.
  EXPECT_EQ(scaled[(4 * 3 + 2) * 3], 40) << "the bottom right pixel grown";
  CGP_free_raster_image(scaled);
  EXPECT_NE(CGP_scale_raster_image(0, 2, 2, raster, 247, 0, 5, &scaled), 0);
  // scaled still held the freed pointer before this call, so null proves the failing call reset
  // it.
  EXPECT_EQ(scaled, nullptr);
}

TEST(ImageColourReductionTest, ManyColoursAreCutToAMapOf256CloseToTheOriginal) {
  // x * 4 and y * 4 run 0..252, giving 64 * 64 = 4096 distinct colours. The blue channel is (x +
  // y) * 2.
  constexpr int side = 64; // 4096 colours
  std::vector<unsigned char> rgb;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      rgb.insert(rgb.end(), {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4),
                             static_cast<unsigned char>((x + y) * 2)});
  std::vector<unsigned char> indices(side * side);
  unsigned char red[256], green[256], blue[256];
  ASSERT_EQ(IMAGE_convert_24_to_8_bit(rgb.data(), side, side, indices.data(), red, green, blue), 1);
  double error = 0;
  for (int i = 0; i < side * side; ++i) {
    const int k = indices[static_cast<std::size_t>(i)];
    error += std::abs(red[k] - rgb[3 * i]) + std::abs(green[k] - rgb[3 * i + 1]) + std::abs(blue[k] - rgb[3 * i + 2]);
  }
  // The total absolute error is divided by the 4096 * 3 components to get the mean per channel.
  EXPECT_LT(error / (side * side * 3), 8.0) << "mean error per component";
  const unsigned char two[] = {1, 2, 3, 250, 251, 252};
  unsigned char small[2];
  // Two colours fit the map without merging, so each keeps its exact value.
  ASSERT_EQ(IMAGE_convert_24_to_8_bit(two, 2, 1, small, red, green, blue), 1);
  EXPECT_EQ(red[small[1]], 250) << "few colours are kept exactly";
  // A zero width is refused with 0.
  EXPECT_EQ(IMAGE_convert_24_to_8_bit(two, 0, 1, small, red, green, blue), 0);
}

TEST(ImageReaderTest, DamagedFilesAreRefusedNotRead) {
  temp_dir dir;
  const std::string bmp_header = std::string("BM") + std::string(8, '\0') + std::string("\x3a\0\0\0\x28\0\0\0", 8) +
                                 std::string("\xff\xff\xff\x7f\x01\0\0\0\x01\0\x18\0", 12) + std::string(24, '\0');
  // Each file is only the start of a format: the PNG signature, a JPEG start, a GIF header, a TIFF
  // header, a BMP header followed by 24 zero bytes, and plain text.
  for (const std::string &bytes : {std::string("\x89PNG\r\n\x1a\n", 8), std::string("\xff\xd8\xff\xe0", 4),
                                   std::string("GIF89a\x10\x00", 8), std::string("II*\0\x08\0\0\0", 8), bmp_header,
                                   std::string("plain text")}) {
    const fs::path file = dir.write("bad", bytes);
    PICTURE_image_s image;
    std::string message;
    // Each file is refused, the message names the file, and no pixels are returned.
    EXPECT_FALSE(PICTURE_read_file(file.c_str(), &image, &message)) << bytes.substr(0, 4);
    EXPECT_NE(message.find("bad"), std::string::npos);
    EXPECT_TRUE(image.rgb.empty());
  }
}

// ---- The dialog ----

TEST_F(ImageExportTest, TheDialogOffersTheLeafNameAndWritesOnOkApplyAndDrags) {
  // The root part's file name is where the dialog's default name comes from.
  PART_display_info_s info;
  info.file_name = "/parts/bracket.prt";
  PART_set_display_info(PART_ask_root_part(), info);
  PART_set_display_parts(PART_ask_root_part(), PART_ask_root_part());
  open_window();
  const fs::path target = dir_.path() / "shot.png";
  // The queued steps run in order while IMAGE_export_png holds the dialog open.
  HL_queue_call([] { EXPECT_EQ(HL_dialog_title(HL_desc_top_dialog()), "PNG Image File"); }, "title");
  HL_queue_set_item("PNG File", target.string());
  HL_queue_press(HL_NAV_APPLY);
  // After Apply the whole window is written. The file is removed so the next checks can only see a
  // file written by the drag.
  HL_queue_call([&] { EXPECT_EQ(read(target).width, 200); fs::remove(target); }, "applied");
  // The drag's ends are inclusive: 10..49 gives 40 pixels across and 10..29 gives 20 rows.
  HL_queue_drag_graphics(0, 10, 10, 49, 29);
  HL_queue_call([&] { EXPECT_EQ(read(target).width, 40); EXPECT_EQ(read(target).height, 20); }, "first drag");
  HL_queue_drag_graphics(0, 10, 10, 19, 19);
  HL_queue_call([&] { EXPECT_EQ(read(target).width, 10) << "the second drag replaces the first"; }, "second drag");
  HL_queue_press(HL_NAV_OK);
  // OK writes the whole window again, over the dragged area.
  IMAGE_export_png();
  EXPECT_EQ(read(target).width, 200);
  EXPECT_FALSE(IMAGE_ask_extra_special());
}

TEST_F(ImageExportTest, TheDefaultNameAndTheWhiteBackgroundAreRemembered) {
  PART_display_info_s info;
  info.file_name = "/parts/bracket.prt";
  PART_set_display_info(PART_ask_root_part(), info);
  PART_set_display_parts(PART_ask_root_part(), PART_ask_root_part());
  std::string shown;
  // label is captured by value because the queued call runs after field has returned. shown is
  // captured by reference so the test can read it afterwards.
  const auto field = [&](const char *label) {
    HL_queue_call([&shown, label] { shown = item_value(label); }, "read");
  };
  field("PNG File");
  HL_queue_press(HL_NAV_CANCEL);
  // Cancel writes nothing. The field only showed the default name.
  IMAGE_export_png();
  // The default is the part's leaf name with its extension replaced: "/parts/bracket.prt" becomes
  // "bracket.png".
  EXPECT_EQ(shown, "bracket.png") << "no earlier export: the bare leaf";

  HL_queue_set_item("PNG File", (dir_.path() / "first.png").string());
  HL_queue_set_item("Use White Background", "on");
  HL_queue_press(HL_NAV_OK);
  IMAGE_export_png();
  // The first byte is the red channel of the top left pixel, which is white background.
  EXPECT_EQ(read(dir_.path() / "first.png").rgb[0], 255);

  std::string white;
  HL_queue_call([&] { white = item_value("Use White Background"); }, "jpeg toggle");
  HL_queue_press(HL_NAV_CANCEL);
  IMAGE_export_jpeg();
  // The JPEG dialog keeps its own toggle, unset by the PNG export.
  EXPECT_EQ(white, "0") << "the PNG choice stays with PNG";

  HL_queue_click_item("Browse...");
  HL_queue_type_name((dir_.path() / "browsed.png").string());
  // The name accepted from the browser fills the PNG field. The next dialog also shows the white
  // background remembered from the last PNG export.
  HL_queue_accept();
  field("PNG File");
  HL_queue_call([&] { white = item_value("Use White Background"); }, "png toggle");
  HL_queue_press(HL_NAV_OK);
  IMAGE_export_png();
  EXPECT_EQ(white, "1");
  EXPECT_EQ(shown, (dir_.path() / "browsed.png").string());
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "browsed.png"));
}

} // namespace
