// A shown tree exported as an HTML page: what a browser would show, read
// back through libxml2's HTML parser, and the files beside the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <libxml/xmlstring.h>

#include "basesvc/memory/sm.h"
#include "basesvc/session/callback.h"
#include "export_fake_tree.h"
#include "export_page_reader.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "picture/picture.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/dlg.h>
#include <kvui/kvtl.h>
#include <kvui/kvtl_export.h>
#include <kvui/mt_boxes.h>

namespace export_html {

namespace fs = std::filesystem;
using export_fake::fake_tree;
using kvui::tree_export::column_s;
using export_page::page_s;
using export_page::read_page;
using export_page::row_s;

// A bitmap file of the toolkit: 24-bit, 4 x 4 pixels of one colour.
void write_bitmap(const fs::path &file, unsigned char red) {
  // Each pixel takes three bytes, so the pixel data is 12 x 4 = 48 bytes with no row padding to
  // add.
  constexpr int side = 4;
  constexpr int row_bytes = side * 3; // already a multiple of 4
  constexpr int pixels = row_bytes * side;
  std::string b = "BM";
  // BMP header fields are little-endian: le32 and le16 append a value's bytes low byte first, so
  // 102 is written as 66 00 00 00.
  auto le32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto le16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  // The 14-byte file header comes first. It holds the total size 14 + 40 + 48 = 102, then the two
  // reserved 16-bit words written as one zero, then the offset 54 where the pixels begin.
  le32(14 + 40 + pixels);
  le32(0);
  le32(14 + 40);
  // The 40-byte info header follows. It holds its own size, width and height 4, one plane, 24 bits
  // per pixel, no compression and the pixel byte count. Then come the horizontal and vertical
  // resolution in pixels per metre and two zero palette counts.
  le32(40);
  le32(side);
  le32(side);
  le16(1);
  le16(24);
  le32(0);
  le32(pixels);
  le32(2835);
  le32(2835);
  le32(0);
  le32(0);
  // BMP stores each pixel as blue, green, red, so every pixel gets blue 0x20, green 0x40 and the
  // given red.
  for (int i = 0; i < side * side; ++i) {
    b.push_back(0x20);
    b.push_back(0x40);
    b.push_back(static_cast<char>(red));
  }
  // The bytes include zeros, and operator<< on a std::string writes size() characters, so the
  // whole header reaches the file.
  std::ofstream(file, std::ios::binary) << b;
}

// g_opened and g_browser_answer are the fake browser's log and reply. SetUp resets both, and a
// test sets the reply to 0 to make the export report that no browser started.
std::vector<std::string> g_opened;
int g_browser_answer = 1;
int browser(const char *path) {
  g_opened.push_back(path != nullptr ? path : "(null)");
  return g_browser_answer;
}

class ExportHtmlTest : public SessionTest {
protected:
  // The session comes up first, then the dialog manager and UI state, and only then the
  // environment variables and bitmaps that the export reads.
  void SetUp() override {
    SessionTest::SetUp();
    DLG_manager_init(10, 20, 800, 600);
    MT__set_ui_up(true);
    // TMPDIR points at the test's own temporary directory, so every page directory the export
    // makes lands inside it. KVII_BITMAP_PATH points at the bitmaps written next, whose GIF forms
    // appear beside the page.
    setenv("TMPDIR", temporary_.path().c_str(), 1);
    setenv("KVII_BITMAP_PATH", bitmaps_.path().c_str(), 1);
    // These are the two check-box bitmaps and two icons the tests use by name; each is a 4 x 4
    // bitmap with red 0x80.
    for (const char *name : {"checkbox_unchecked", "checkbox_redcheck", "body_icon", "datum_icon"})
      write_bitmap(bitmaps_.path() / (std::string(name) + ".bmp"), 0x80);
    g_opened.clear();
    g_browser_answer = 1;
    // The log is cleared before registration, so each test starts with no page opened.
    EASYTL_NAV_register_browser_fn(browser);
  }

  // Writes the page; its path ("" when none was written).
  std::string compose(const fake_tree &tree, const char *title = "Parts") {
    // compose_html hands back an allocated path or leaves it null; the copy is taken before
    // SM_free releases it.
    char *path = nullptr;
    kvui::tree_export::compose_html(tree, title, &path);
    std::string out = path != nullptr ? path : "";
    SM_free(path);
    return out;
  }

  // This fires the callbacks listed under the termination reason, as the session does at exit. The
  // tests use it to make the export remove its directory.
  void terminate() { CALLBACK_call_list(CALLBACK_add_reason("KVII: terminate"), nullptr); }

  // temporary_ receives TMPDIR's page directories, bitmaps_ the toolkit bitmaps.
  temp_dir temporary_;
  temp_dir bitmaps_;
};

// This takes the first cell's text of each row, or "" for a row with no cells, so a row without
// cells still shows up in a comparison.
std::vector<std::string> texts_of(const page_s &page) {
  std::vector<std::string> texts;
  for (const row_s &row : page.rows)
    texts.push_back(row.cells.empty() ? "" : row.cells[0]);
  return texts;
}

TEST_F(ExportHtmlTest, PageParsesAndShowsEveryShownCellWithItsGifImages) {
  // Columns are given as {title, shown, third flag}. The third column is not shown, so neither its
  // title nor its texts reach the page.
  fake_tree tree({{"Name", true, false}, {"Kind", true, false}, {"Secret", false, false}});
  const int part = tree.add(-1, {"Part <1/2>", "assembly", "hidden column"});
  const int body = tree.add(part, {"Body: a&b", "solid", "x"});
  tree.at(body).icon = "body_icon";
  // Check 2 and check 1 select checkbox_redcheck and checkbox_unchecked; both are asserted below
  // as the image just before each icon.
  tree.at(body).check = 2;
  // The trailing false adds the sketch collapsed, so its child is left off the page.
  const int sketch = tree.add(part, {"Sketch \"q\"", std::nullopt, "y"}, false);
  tree.at(sketch).icon = "body_icon";
  tree.at(sketch).check = 1;
  tree.add(sketch, {"Inside a collapsed sketch", "curve", "z"});
  const int datum = tree.add(-1, {"Datum", "plane", "w"});
  tree.at(datum).icon = "datum_icon";

  const std::string path = compose(tree);
  ASSERT_FALSE(path.empty());
  const page_s page = read_page(path);
  EXPECT_FALSE(page.parse_error);
  EXPECT_EQ(page.titles, (std::vector<std::string>{"Name", "Kind"}));
  // Rows follow shown items depth first: Part, its children Body and Sketch, then the second root
  // Datum. The markup characters come back as plain text once parsed.
  EXPECT_EQ(texts_of(page), (std::vector<std::string>{"Part <1/2>", "Body: a&b", "Sketch \"q\"", "Datum"}));
  EXPECT_EQ(page.rows[1].cells, (std::vector<std::string>{"Body: a&b", "solid"}));
  // A cell given as std::nullopt reads back as an empty cell, not as a missing one.
  EXPECT_EQ(page.rows[2].cells, (std::vector<std::string>{"Sketch \"q\"", ""}));
  EXPECT_EQ(page.text.find("hidden column"), std::string::npos);
  EXPECT_EQ(page.text.find("Inside a collapsed sketch"), std::string::npos);

  // Image srcs are bare file names, resolved against the page's directory.
  const fs::path directory = fs::path(path).parent_path();
  ASSERT_FALSE(page.images.empty());
  for (const std::string &src : page.images) {
    PICTURE_image_s image;
    std::string message;
    ASSERT_TRUE(PICTURE_read_file((directory / src).c_str(), &image, &message)) << src << ": " << message;
    EXPECT_EQ(image.format, "GIF") << src;
  }
  // Two items with one icon: one file, two images.
  EXPECT_EQ(std::count(page.images.begin(), page.images.end(), "body_icon.gif"), 2);
  // In the first cell the icon comes last and the check box just before it.
  EXPECT_EQ(page.rows[1].images.back(), "body_icon.gif");
  EXPECT_EQ(page.rows[1].images[page.rows[1].images.size() - 2], "checkbox_redcheck.gif");
  EXPECT_EQ(page.rows[2].images[page.rows[2].images.size() - 2], "checkbox_unchecked.gif");
}

// The connector images of each row, as names without ".gif".
std::vector<std::vector<std::string>> connectors(const page_s &page) {
  // Connector images are named tree_gif_<shape>.gif. substr drops the 9-character prefix and, with
  // size - 13, the 4-character suffix, so "tree_gif_bent.gif" (17 chars) gives substr(9, 4) =
  // "bent". Icons and check boxes are skipped.
  std::vector<std::vector<std::string>> out;
  for (const row_s &row : page.rows) {
    std::vector<std::string> names;
    for (const std::string &src : row.images)
      if (src.rfind("tree_gif_", 0) == 0)
        names.push_back(src.substr(9, src.size() - 13));
    out.push_back(names);
  }
  return out;
}

// A connector case holds a label for failure messages, whether root rows get lines, a builder for
// the fake tree, and the expected shapes row by row.
struct connector_case_s {
  const char *name;
  bool lines_at_root;
  void (*build)(fake_tree &tree);
  std::vector<std::vector<std::string>> expected;
};

// Each row lists its connectors left to right, one per level above the item plus its own. With
// lines at root off, a root row has none and its children one. A collapsed parent shows a plus and
// an expanded one a minus; below a last sibling the column is space, not vertical.
const connector_case_s CONNECTOR_CASES[] = {
    {"only root, a collapsed parent", true,
     [](fake_tree &t) {
       const int root = t.add(-1, {"Root"}, false);
       t.add(root, {"Child"});
     },
     {{"horizontal_plus"}}},
    {"only root, children not made yet", true,
     [](fake_tree &t) { t.at(t.add(-1, {"Root"}, false)).node_has_children = true; },
     {{"horizontal_plus"}}},
    {"lines at root off", false,
     [](fake_tree &t) {
       const int root = t.add(-1, {"Root"});
       t.add(root, {"A"});
       t.add(root, {"B"});
     },
     {{}, {"tshape"}, {"bent"}}},
    {"two roots and a nested branch", true,
     [](fake_tree &t) {
       const int r1 = t.add(-1, {"R1"});
       const int a = t.add(r1, {"A"});
       t.add(a, {"C"});
       t.add(r1, {"B"});
       // R2 is the last root, so the columns under it are space where R1's are vertical.
       const int r2 = t.add(-1, {"R2"});
       const int d = t.add(r2, {"D"});
       t.add(d, {"E"});
     },
     {{"bent_down_minus"},
      {"vertical", "tshape_minus"},
      {"vertical", "vertical", "bent"},
      {"vertical", "bent"},
      {"bent_minus"},
      {"space", "bent_minus"},
      {"space", "space", "bent"}}},
};

TEST_F(ExportHtmlTest, EachRowShowsTheConnectorsOfItsPlaceInTheTree) {
  for (const connector_case_s &c : CONNECTOR_CASES) {
    // Each case builds a fresh one-column tree, so no case sees another's items.
    fake_tree tree(export_fake::text_columns(1));
    tree.lines = c.lines_at_root;
    c.build(tree);
    const page_s page = read_page(compose(tree));
    EXPECT_FALSE(page.parse_error) << c.name;
    EXPECT_EQ(connectors(page), c.expected) << c.name;
  }
}

TEST_F(ExportHtmlTest, TextsAreEscapedWhereTheyStandAndColumnTitlesAreWrittenAsGiven) {
  // The column title holds markup that is written unescaped, while the cell text and the page
  // title are escaped.
  fake_tree tree({{"<i>Name</i>", true, false}});
  tree.add(-1, {"<a/b> \\ c:d"});
  const page_s page = read_page(compose(tree, "Parts \"x\" <y>"));
  EXPECT_FALSE(page.parse_error);
  // In a cell, angle brackets, slash, backslash and colon become entities, and a no-break space
  // follows the text.
  EXPECT_NE(page.text.find("&lt;a&#47;b&gt; &#92; c&#58;d&nbsp;"), std::string::npos);
  EXPECT_NE(page.text.find("<b><i>Name</i>&nbsp;&nbsp;</b>"), std::string::npos);
  // The page title goes into a meta content attribute with quotes and angle brackets escaped;
  // parsing gives back the raw title.
  EXPECT_NE(page.text.find("content=\"Parts &quot;x&quot; &lt;y&gt;\""), std::string::npos);
  EXPECT_EQ(page.meta_title, "Parts \"x\" <y>");
  EXPECT_EQ(texts_of(page), (std::vector<std::string>{"<a/b> \\ c:d"}));
}

// No control character but tab, line feed and carriage return, in one byte
// or as a C1 control in two.
bool holds_controls(const std::string &page) {
  // The check runs over the raw page bytes. It flags single-byte controls other than tab, LF and
  // CR, plus DEL, and also the two-byte sequences C2 80 to C2 9F that encode the C1 controls.
  for (std::size_t i = 0; i < page.size(); ++i) {
    const auto c = static_cast<unsigned char>(page[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
      return true;
    if (c == 0xC2 && i + 1 < page.size() && static_cast<unsigned char>(page[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

TEST_F(ExportHtmlTest, ThePageIsUtf8AndBytesThatAreNotTextAreReplaced) {
  const std::string bad = "\xEF\xBF\xBD"; // U+FFFD
  // Each case pairs a cell's bytes with the text expected after parsing. Each control character,
  // and each byte that is not part of a whole UTF-8 character, becomes one U+FFFD, so "e", C0, AF
  // gives e plus two.
  const struct {
    const char *what;
    std::string cell;
    std::string shown;
  } cases[] = {
      {"escape", "a\x1b[31mred", "a" + bad + "[31mred"},
      {"bell, backspace, start of heading, delete", "b\x07\x08\x01\x7f", "b" + bad + bad + bad + bad},
      {"bytes that begin nothing", "c\xff\xfe", "c" + bad + bad},
      {"a character cut short", "d\xe2\x82 d", "d" + bad + " d"},
      {"an overlong slash", "e\xc0\xaf", "e" + bad + bad},
      {"a surrogate", "f\xed\xa0\x80", "f" + bad + bad + bad},
      {"a C1 control", "g\xc2\x85", "g" + bad},
      {"whole characters", "caf\xc3\xa9 \xe2\x88\x91 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x88\x91 \xf0\x9f\x98\x80"},
  };
  // The column title and the page title carry bad bytes too, so the replacement is checked in
  // titles and in the meta value as well as in cells.
  fake_tree tree({{"Name\x07", true, false}});
  for (const auto &c : cases)
    tree.add(-1, {c.cell});
  const page_s page = read_page(compose(tree, "Parts\x1b\xff"));
  EXPECT_FALSE(page.parse_error);
  EXPECT_NE(page.text.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
            std::string::npos);
  // xmlCheckUTF8 answers 1 only when the whole string is well-formed UTF-8.
  EXPECT_EQ(xmlCheckUTF8(reinterpret_cast<const xmlChar *>(page.text.c_str())), 1) << "the page is UTF-8";
  EXPECT_FALSE(holds_controls(page.text));
  const std::vector<std::string> texts = texts_of(page);
  // Replacement drops no row: there is one row per case, in order.
  ASSERT_EQ(texts.size(), std::size(cases));
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(texts[i], cases[i].shown) << cases[i].what;
  EXPECT_EQ(page.meta_title, "Parts" + bad + bad);
  EXPECT_EQ(page.titles, std::vector<std::string>{"Name" + bad});
}

// A return of 0 means the file is missing, since stat then fails. The test expects a rewritten
// glyph to carry a new inode, and that is how it tells a rewritten file from a kept one.
ino_t inode_of(const fs::path &file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ExportHtmlTest, ALaterPageReusesTheDirectoryAndRewritesGlyphsOnlyWhenOneIsGone) {
  fake_tree tree(export_fake::text_columns(2));
  tree.add(-1, {"Only", "1"});
  const fs::path first = compose(tree);
  const fs::path directory = first.parent_path();
  struct stat info {};
  ASSERT_EQ(::stat(directory.c_str(), &info), 0);
  // The page directory is private to its owner: mode 0700.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const ino_t space = inode_of(directory / "tree_gif_space.gif");
  ASSERT_NE(space, 0u);

  // A second page lands in the same directory under a new name, and the glyphs already there are
  // left untouched.
  const fs::path second = compose(tree);
  EXPECT_EQ(second.parent_path(), directory);
  EXPECT_NE(second, first);
  EXPECT_EQ(inode_of(directory / "tree_gif_space.gif"), space);

  // With one glyph gone, composing rewrites the glyph set, so even the space glyph, which was not
  // removed, gets a new inode.
  fs::remove(directory / "tree_gif_bent.gif");
  compose(tree);
  EXPECT_TRUE(fs::exists(directory / "tree_gif_bent.gif"));
  EXPECT_NE(inode_of(directory / "tree_gif_space.gif"), space);
}

// Whether a glyph's pixel is black (else white) at row r, column c.
bool black_at(const PICTURE_image_s &image, int r, int c) {
  // Pixels are packed RGB, row-major, at (r * width + c) * 3. Row 8, column 5 of a 16-wide glyph
  // starts at (128 + 5) * 3 = 399.
  const std::size_t at = (static_cast<std::size_t>(r) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(c)) * 3;
  return image.rgb[at] == 0 && image.rgb[at + 1] == 0 && image.rgb[at + 2] == 0;
}

TEST_F(ExportHtmlTest, ConnectorGlyphsAreDrawnFromTheirStrokes) {
  fake_tree tree(export_fake::text_columns(1));
  tree.add(-1, {"Only"});
  const fs::path directory = fs::path(compose(tree)).parent_path();
  // Each glyph is 16 x 24. The black points sample its strokes, and the white points sit beside or
  // between them.
  const struct {
    const char *glyph;
    std::vector<std::pair<int, int>> black, white;
  } cases[] = {
      {"tree_gif_tshape", {{0, 5}, {6, 5}, {8, 5}, {8, 15}, {10, 5}, {22, 5}}, {{1, 5}, {8, 6}, {23, 5}, {8, 4}}},
      {"tree_gif_bent_plus",
       {{0, 5}, {2, 5}, {4, 2}, {4, 8}, {5, 1}, {11, 9}, {8, 3}, {8, 7}, {6, 5}, {10, 5}, {8, 11}, {8, 15}},
       {{4, 1}, {4, 9}, {12, 9}, {6, 4}, {14, 5}, {8, 12}, {8, 10}}},
      {"tree_gif_vertical", {{0, 5}, {12, 5}, {22, 5}}, {{1, 5}, {8, 6}, {23, 5}}},
  };
  for (const auto &c : cases) {
    PICTURE_image_s image;
    std::string message;
    ASSERT_TRUE(PICTURE_read_file((directory / (std::string(c.glyph) + ".gif")).c_str(), &image, &message)) << message;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 24);
    for (const auto &[r, col] : c.black)
      EXPECT_TRUE(black_at(image, r, col)) << c.glyph << " " << r << "," << col;
    for (const auto &[r, col] : c.white)
      EXPECT_FALSE(black_at(image, r, col)) << c.glyph << " " << r << "," << col;
  }
}

TEST_F(ExportHtmlTest, HiddenItemsAreGreyedUnlessTheEnvironmentSaysNo) {
  const struct {
    const char *value; // null: unset
    bool greyed;
  } cases[] = {{nullptr, true}, {"NO", false}, {"0", false}, {"yes", true}};
  for (const auto &c : cases) {
    // Each case starts a fresh session and registers the fake browser again, as SetUp did, before
    // setting the variable.
    kvui_test_reset_session();
    EASYTL_NAV_register_browser_fn(browser);
    if (c.value != nullptr)
      setenv("KVII_PARTNAV_GRAY_HIDDEN_FEATURES", c.value, 1);
    else
      unsetenv("KVII_PARTNAV_GRAY_HIDDEN_FEATURES");
    fake_tree tree(export_fake::text_columns(2));
    const int hidden = tree.add(-1, {"Hidden body", "kept"});
    // Check 5 with check_bitmap checkbox_vis_unchecked is the hidden state this test uses. The
    // bitmap name reaches the page as a .gif src.
    tree.at(hidden).check = 5;
    tree.at(hidden).check_bitmap = "checkbox_vis_unchecked";
    const page_s page = read_page(compose(tree));
    // An item counts as greyed when its first-cell text is wrapped in a #CCCCCC font element.
    const bool greyed = page.text.find("<font color=\"#CCCCCC\">Hidden body&nbsp;</font>") != std::string::npos;
    EXPECT_EQ(greyed, c.greyed) << (c.value ? c.value : "unset");
    EXPECT_NE(page.text.find("checkbox_vis_unchecked.gif"), std::string::npos);
  }
}

TEST_F(ExportHtmlTest, TerminationRemovesTheDirectoryWithoutFollowingLinks) {
  fake_tree tree(export_fake::text_columns(1));
  tree.add(-1, {"Only"});
  const fs::path directory = fs::path(compose(tree)).parent_path();
  // This file lies outside the page directory and is reached through both a file link and a
  // directory link placed inside it.
  const fs::path outside = temporary_.write("outside/keep.txt", "kept");
  fs::create_symlink(outside, directory / "link_to_file");
  fs::create_directory_symlink(outside.parent_path(), directory / "link_to_directory");

  terminate();
  // symlink_status looks at the name itself, so a leftover link would also count as present.
  EXPECT_FALSE(fs::exists(fs::symlink_status(directory)));
  EXPECT_TRUE(fs::exists(outside));

  // A directory name that has come to stand for a link is left alone.
  const fs::path again = fs::path(compose(tree)).parent_path();
  ASSERT_NE(again, directory);
  // The real directory is moved away and a directory link takes its name. Termination must neither
  // delete through that link nor remove it.
  fs::rename(again, temporary_.path() / "moved");
  fs::create_directory_symlink(outside.parent_path(), again);
  terminate();
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::is_symlink(again));
}

TEST_F(ExportHtmlTest, TheBrowserOpensThePageOrABoxSaysWhereItIs) {
  fake_tree tree(export_fake::text_columns(1));
  tree.add(-1, {"Only"});
  // With the browser answering 1, output_html writes the page, opens it once and shows no box.
  kvui::tree_export::output_html(tree, "Parts");
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_TRUE(fs::exists(g_opened[0]));
  EXPECT_TRUE(HL_ask_shown_boxes().empty());

  g_browser_answer = 0;
  // The queued OK is the answer for the one box expected next.
  HL_queue_answer("OK");
  kvui::tree_export::output_html(tree, "Parts");
  ASSERT_EQ(g_opened.size(), 2u);
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Browser");
  // The box gives the page path that the browser was handed.
  EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Unable to start browser.", "Exported file is " + g_opened[1]}));
}

TEST_F(ExportHtmlTest, NoPageMeansNoBrowser) {
  // TMPDIR names a directory that does not exist, so no page can be made and the browser is never
  // called.
  setenv("TMPDIR", (temporary_.path() / "missing").c_str(), 1);
  fake_tree tree(export_fake::text_columns(1));
  tree.add(-1, {"Only"});
  kvui::tree_export::output_html(tree, "Parts");
  EXPECT_TRUE(g_opened.empty());
  EXPECT_TRUE(logged("Failed to merge temporary filespec."));
}

TEST_F(ExportHtmlTest, AnAbortEndsTheTableAtTheNextItemAndSaysSo) {
  fake_tree tree(export_fake::text_columns(1));
  const int first = tree.add(-1, {"First"});
  tree.add(first, {"Never shown"});
  tree.add(-1, {"Second"});
  // abort_at makes the fake raise an abort after First is written, so neither its child nor the
  // second root is written.
  tree.abort_at = first;
  const page_s page = read_page(compose(tree));
  EXPECT_FALSE(page.parse_error);
  ASSERT_EQ(page.rows.size(), 2u);
  EXPECT_EQ(page.rows[0].cells[0], "First");
  // The last row begins with "*** ", marking the table as cut short.
  EXPECT_EQ(page.rows[1].cells[0].rfind("*** ", 0), 0u);
  // This clears the abort the fake raised.
  ABORT_clear_abort();
}

TEST_F(ExportHtmlTest, WideAndDeepTreesAreWrittenWhole) {
  // 20000 roots and a 300-deep chain under the last one test size and depth together; the row
  // count 20300 shows that nothing was dropped.
  constexpr int siblings = 20000;
  constexpr int depth = 300;
  fake_tree tree(export_fake::text_columns(1));
  for (int i = 0; i < siblings; ++i)
    tree.add(-1, {"Sibling " + std::to_string(i)});
  int parent = tree.roots.back();
  for (int level = 1; level <= depth; ++level)
    parent = tree.add(parent, {"Level " + std::to_string(level)});
  const page_s page = read_page(compose(tree));
  EXPECT_FALSE(page.parse_error);
  ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(siblings + depth));
  EXPECT_EQ(page.rows.back().cells[0], "Level 300");
  // The deepest row carries one connector per level, 301 images for depth 300. Its leftmost is
  // space because the chain hangs under the last root, which has no sibling below it.
  EXPECT_EQ(page.rows.back().images.size(), static_cast<std::size_t>(depth + 1));
  EXPECT_EQ(page.rows.back().images.front(), "tree_gif_space.gif");
}

TEST_F(ExportHtmlTest, AnEngineTreeExportsThroughThePublicEntries) {
  // An engine tree with no columns or items still exports through the EASYTL_NAV entries, into the
  // directory EASYTL_NAV_ask_html_directory reports.
  TL_tree_list_s *tree = TL_create_tree();
  char *path = nullptr;
  EASYTL_NAV_compose_html(tree, "Engine", &path);
  ASSERT_NE(path, nullptr);
  const page_s page = read_page(path);
  EXPECT_FALSE(page.parse_error);
  EXPECT_EQ(page.meta_title, "Engine");
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(EASYTL_NAV_ask_html_directory()));
  SM_free(path);
  EASYTL_NAV_output_html(tree, "Engine");
  EXPECT_EQ(g_opened.size(), 1u);
  TL_delete_tree(tree);

  const char *gif = nullptr;
  EXPECT_TRUE(EASYTL_NAV_find_gif("tree_gif_space", &gif));
  EXPECT_STREQ(gif, "tree_gif_space.gif");
  // The first ask for an unseen name answers false, yet the next ask for it answers true with the
  // name plus .gif.
  EXPECT_FALSE(EASYTL_NAV_find_gif("new_icon", &gif));
  EXPECT_TRUE(EASYTL_NAV_find_gif("new_icon", &gif));
  EXPECT_STREQ(gif, "new_icon.gif");

  // A reset directory is forgotten, not removed: the next page makes another.
  const std::string first = EASYTL_NAV_ask_html_directory();
  EASYTL_NAV_reset_html_directory();
  EXPECT_NE(std::string(EASYTL_NAV_ask_html_directory()), first);
  EXPECT_TRUE(fs::is_directory(first));
}

} // namespace export_html
