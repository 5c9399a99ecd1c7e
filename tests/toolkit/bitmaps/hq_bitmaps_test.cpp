// High-quality bitmaps: the index over the search places, single files and
// archives made by this project's writer, damaged archives, path names and
// the archive lock.
#include <kvui/kvui_bitmap.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/memory/sm.h"
#include "bitmap_archive_writer.h"
#include "example_icons.h"
#include <fstream>
#include <iterator>
#include <kvui/evt.h>
#include "session_fixture.h"
#include "temp_dir.h"

namespace {

std::vector<unsigned char> bytes_of(const std::string &text) { return {text.begin(), text.end()}; }

// Each case gets its own root folder holding three search places: path (the bitmap path variable),
// app (the application folder) and root, whose bitmaps are found under root/bitmaps, as the first
// case shows.
class BitmapTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    setenv(KVUI_BITMAP_PATH_VARIABLE, (root.path() / "path").c_str(), 1);
    setenv(KVUI_APPLICATION_DIR_VARIABLE, (root.path() / "app").c_str(), 1);
    setenv(KVUI_ROOT_DIR_VARIABLE, (root.path() / "root").c_str(), 1);
  }
  void TearDown() override {
    // Unlocks the archives so that no case leaves an archive lock behind for the next one.
    KVUI_lock_bitmap_archives(false);
    for (const char *v : {KVUI_BITMAP_PATH_VARIABLE, KVUI_APPLICATION_DIR_VARIABLE, KVUI_ROOT_DIR_VARIABLE})
      unsetenv(v);
    SessionTest::TearDown();
  }
  void archive(const std::string &relative, const std::vector<bitmap_archive_entry_s> &entries) {
    write_raw(relative, make_bitmap_archive(entries));
  }
  void write_raw(const std::string &relative, const std::vector<unsigned char> &bytes) {
    root.write(relative, std::string(bytes.begin(), bytes.end()));
  }
  // The bitmap's bytes as text, or "<none>".
  static std::string load(const char *name) {
    int length = -1;
    unsigned char *bytes = nullptr;
    if (!KVUI_load_high_quality_bitmap(name, &length, &bytes))
      return "<none>";
    // Built with the returned length, so a bitmap holding zero bytes is kept whole.
    std::string text(reinterpret_cast<char *>(bytes), static_cast<std::size_t>(length));
    // The loaded buffer belongs to the caller and is given back through SM_free.
    SM_free(bytes);
    return text;
  }
  temp_dir root;
};

// The names found are open, close, save and print: four, since "save" is in both archives but
// counts once. The file in app beats the archived "open", and a.bma on the path beats b.bma under
// root/bitmaps for "save".
TEST_F(BitmapTest, FilesComeBeforeArchivesAndTheFirstArchiveKeepsAName) {
  root.write("app/open.bmp", "file open");
  root.write("root/bitmaps/close.bmp", "file close");
  archive("path/a.bma", {{"open", bytes_of("archived open")}, {"save", bytes_of("first save")}});
  archive("root/bitmaps/b.bma", {{"save", bytes_of("second save")}, {"print", bytes_of(std::string(5000, 'p'))}});
  EXPECT_EQ(load("open"), "file open");
  EXPECT_EQ(load("close"), "file close");
  EXPECT_EQ(load("save"), "first save");
  EXPECT_EQ(load("print"), std::string(5000, 'p'));
  EXPECT_EQ(load("missing"), "<none>");
  // One line for five loads: the first load builds the index and the four after it reuse it.
  EXPECT_EQ(logged_times("Found 4 bitmaps in "), 1) << "the index is built once";
}

// The session may change the search path: the index follows it, and is
// built again only then.
TEST_F(BitmapTest, TheIndexFollowsAChangedSearchPath) {
  root.write("path/first.bmp", "one");
  root.write("other/second.bmp", "two");
  EXPECT_EQ(load("first"), "one");
  setenv(KVUI_BITMAP_PATH_VARIABLE, (root.path() / "other").c_str(), 1);
  EXPECT_EQ(load("second"), "two");
  // Gone, because the rebuilt index covers only the "other" folder.
  EXPECT_EQ(load("first"), "<none>");
  EXPECT_EQ(load("second"), "two");
  // Each search path holds one bitmap, and each is indexed once, so the count line appears twice.
  EXPECT_EQ(logged_times("Found 1 bitmaps in "), 2) << "built once per search path";
}

TEST_F(BitmapTest, AnEmptyArchiveIsValidAndContributesNothing) {
  archive("path/empty.bma", {});
  archive("app/one.bma", {{"one", bytes_of("1")}});
  EXPECT_EQ(load("one"), "1");
  EXPECT_TRUE(logged("Found 1 bitmaps in "));
  EXPECT_FALSE(logged("is damaged"));
}

TEST_F(BitmapTest, DamagedArchivesAreRefusedWholeWithALineNamingThem) {
  const std::vector<bitmap_archive_entry_s> two = {{"alpha", bytes_of("AAAA")}, {"beta", bytes_of("BBBB")}};
  const std::vector<unsigned char> good = make_bitmap_archive(two);
  struct damage_s {
    const char *file;
    std::vector<unsigned char> bytes;
    const char *line;
  };
  std::vector<damage_s> cases;
  // Copies the good archive and overwrites the 32-bit field at `offset` with `value`; offsets 0, 4
  // and 8 are the magic, version and count fields the expected lines name.
  auto with = [&good](std::size_t offset, std::int32_t value) {
    std::vector<unsigned char> b = good;
    put_archive_int(b, offset, value);
    return b;
  };
  cases.push_back({"magic.bma", with(0, 0x10323412), "bad magic (0x10323412)"});
  cases.push_back({"version.bma", with(4, 2), "bad version number (2)"});
  cases.push_back({"count.bma", with(8, 0x8000), "bad bitmap count (32768)"});
  cases.push_back({"negative.bma", with(8, -1), "bad bitmap count (-1)"});
  // Eight bytes stop before the count field, so the header itself cannot be read.
  cases.push_back({"short.bma", std::vector<unsigned char>(good.begin(), good.begin() + 8), "read header failed"});
  cases.push_back({"index.bma", std::vector<unsigned char>(good.begin(), good.begin() + 30),
                   "failed to read the full index table"});
  cases.push_back({"huge.bma", with(bitmap_archive_row_offset(0) + 8, 0x7FFFFFFF), "bad index row 0"});
  cases.push_back({"beyond.bma", with(bitmap_archive_row_offset(2) + 4, 1 << 30), "bad index row 1"});
  // Within the size cap, but more than deflate can make of the row's bytes.
  cases.push_back({"claims.bma", with(bitmap_archive_row_offset(1) + 8, 64 << 20), "bad index row 1"});
  cases.push_back({"backwards.bma", with(bitmap_archive_row_offset(1) + 4, 0), "bad index row"});
  cases.push_back({"name.bma", with(bitmap_archive_row_offset(1), 1 << 20), "failed to read name for bitmap 0"});
  // All eleven go into one search place, so a single index build meets every one of them.
  for (const auto &c : cases)
    write_raw(std::string("path/") + c.file, c.bytes);
  // Every archive holds "alpha" and none loads it, so a damaged row refuses the whole archive,
  // even where only a later row is bad.
  EXPECT_EQ(load("alpha"), "<none>");
  for (const auto &c : cases) {
    EXPECT_TRUE(logged(c.line)) << c.file;
    EXPECT_TRUE(logged(std::string("'") + (root.path() / "path" / c.file).string() + "' is damaged")) << c.file;
  }
  EXPECT_TRUE(logged("Found 0 bitmaps in "));
}

// Deflate packs a run of one byte about a thousand to one: such a bitmap
// is no claim beyond its bytes and loads whole.
TEST_F(BitmapTest, AHighlyPackedBitmapLoadsWhole) {
  // 1 << 20 is 1,048,576 bytes of 'z'.
  const std::string plain(1 << 20, 'z');
  write_raw("path/packed.bma", make_bitmap_archive({{"packed", bytes_of(plain)}}));
  EXPECT_EQ(load("packed"), plain);
}

TEST_F(BitmapTest, ABitmapThatUnpacksShortOrCorruptFailsItsLoadOnly) {
  std::vector<unsigned char> b =
      make_bitmap_archive({{"short", bytes_of("12345")}, {"bad", bytes_of("abcdef")}, {"good", bytes_of("ok")}});
  // "short" claims one byte more than its data unpacks to.
  put_archive_int(b, bitmap_archive_row_offset(0) + 8, 6);
  // "bad"'s compressed bytes are overwritten.
  const std::size_t at = bitmap_archive_row_offset(1) + 4;
  // Reads the big-endian data offset stored at row +4; bytes 00 00 01 2C, for example, give 300.
  const std::size_t bad_data = std::size_t{b[at]} << 24 | std::size_t{b[at + 1]} << 16 | b[at + 2] << 8 | b[at + 3];
  // XOR with 0x5A changes each of the six bytes from that offset onward.
  for (std::size_t i = bad_data; i < bad_data + 6; ++i)
    b[i] ^= 0x5A;
  write_raw("path/mixed.bma", b);
  EXPECT_EQ(load("short"), "<none>");
  EXPECT_TRUE(logged("failed to uncompress bitmap bytes from archive file for short"));
  // "good" still loads, so a bitmap that fails to unpack fails only its own load and leaves the
  // rest of its archive usable.
  EXPECT_EQ(load("good"), "ok");
}

TEST_F(BitmapTest, PathNamesAreReadOnlyInsideTheSearchPlaces) {
  root.write("app/sub/deep.bmp", "deep");
  root.write("secret.txt", "secret");
  setenv("KVUI_TEST_SUB", "sub", 1);
  EXPECT_EQ(load("sub/deep.bmp"), "deep");
  // The environment name is expanded and the backslash is taken as a separator, which gives the
  // same file as the line above.
  EXPECT_EQ(load("$KVUI_TEST_SUB\\deep.bmp"), "deep") << "backslashes and environment names";
  // An absolute path is accepted when it lies inside a search place.
  EXPECT_EQ(load((root.path() / "app" / "sub" / "deep.bmp").c_str()), "deep");
  // Each of the four refused names here resolves outside every search place, whether it gets there
  // by "..", by an absolute path or by a system file.
  EXPECT_EQ(load("../secret.txt"), "<none>");
  EXPECT_EQ(load("sub/../../secret.txt"), "<none>");
  EXPECT_EQ(load((root.path() / "secret.txt").c_str()), "<none>");
  EXPECT_EQ(load("/etc/passwd"), "<none>");
  EXPECT_TRUE(logged("lies outside the bitmap search places"));
  unsetenv("KVUI_TEST_SUB");
}

TEST_F(BitmapTest, ArchivesStayOpenWhileLockedAndCloseWhenTheLoopIsIdle) {
  archive("path/icons.bma", {{"a", bytes_of("A")}, {"b", bytes_of("B")}});
  EXPECT_EQ(load("a"), "A");
  // The answer is read here as whether the archives were already locked before this call.
  EXPECT_TRUE(KVUI_lock_bitmap_archives(true)) << "the first load locked the archives";
  // Removing the file shows whether the archive is still open.
  std::filesystem::remove(root.path() / "path" / "icons.bma");
  EXPECT_EQ(load("b"), "B") << "read through the handle kept open";
  // Runs the idle work procedures, which is where the archives get closed.
  EVT__dispatch_workproc_cbs(); // the loop is idle: the archives close
  EXPECT_FALSE(KVUI_lock_bitmap_archives(false));
  // With the handle closed and the file gone, the archive cannot be opened again.
  EXPECT_EQ(load("a"), "<none>");
  EXPECT_TRUE(logged("[read_bitmap_from_archive] failed to open archive file for a"));
}

TEST_F(BitmapTest, UserUndoReasonsAreRegisteredOnce) {
  // Zero before the reasons are added: nothing has registered them yet.
  EXPECT_EQ(KVUI_UNDO_ask_pre_user_undo_reason(), 0);
  KVUI_UNDO_add_callback_reasons();
  const int pre = KVUI_UNDO_ask_pre_user_undo_reason();
  EXPECT_EQ(pre, CALLBACK_ask_reason_number("KVII: user undo"));
  EXPECT_EQ(KVUI_UNDO_ask_post_user_undo_reason(), CALLBACK_ask_reason_number("KVII: post user undo"));
  // A second call must add no new reasons, so the reason number stays the same.
  KVUI_UNDO_add_callback_reasons();
  EXPECT_EQ(KVUI_UNDO_ask_pre_user_undo_reason(), pre);
}

} // namespace

namespace {

TEST_F(BitmapTest, TheExamplesArchiveIsTheWritersAndLoadsWhole) {
  // A missing file reads as an empty byte vector, so the comparison below fails rather than the
  // test stopping.
  const std::string bundled = std::string(KVUI_EXAMPLES_DIR) + "/bitmaps/toolbar.bma";
  std::ifstream in(bundled, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The four icons are 258, 514, 770 and 1026 bytes: "BM" followed by 256 × (i + 1) bytes.
  EXPECT_EQ(bytes, make_bitmap_archive(example_icons()));
  // Replaces the search path SetUp gave, so each icon is loaded from the bundled archive itself.
  setenv(KVUI_BITMAP_PATH_VARIABLE, (std::string(KVUI_EXAMPLES_DIR) + "/bitmaps").c_str(), 1);
  for (const auto &icon : example_icons())
    EXPECT_EQ(load(icon.name.c_str()), std::string(icon.bytes.begin(), icon.bytes.end()));
}

} // namespace
