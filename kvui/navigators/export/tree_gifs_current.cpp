// The GIF images of an exported page: the fourteen connector glyphs drawn
// here, and the application's named bitmaps converted by the windowing
// layer.
#include <kvui/kvtl_export.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/files/listing.h"
#include "basesvc/memory/sm.h"
#include "kvui/navigators/export/export_internal.h"
#include "picture/picture.h"
#include "winlayer/graphics/bitmap_gif_table.h"
#include "winlayer/graphics/uip.h"

namespace kvui::tree_export {
namespace {

// Each glyph is GLYPH_ROWS scanlines of GLYPH_COLUMNS one-byte pixels, 24 by 16. The colour map
// has MAP_ENTRIES entries, although drawn glyphs only use values 0 and 1.
constexpr int GLYPH_ROWS = 24;
constexpr int GLYPH_COLUMNS = 16;
constexpr int MAP_ENTRIES = 256;
// Buffer size for merged paths. merge also requires the result to fit in GIF_image_s::file_name.
constexpr int PATH_SIZE = 4096;
// Background colour handed to the converter of the application's named bitmaps.
constexpr const char *BACKGROUND = "#ffffff";
// Names of images that are only named, never drawn.
constexpr std::string_view UNDRAWN_PREFIX = "ZZZZZ";

namespace text {
constexpr const char *NOT_WRITTEN = "Unable to write gif file %s.\n";
constexpr const char *NO_MERGE = "Failed to merge gif filespec.";
constexpr const char *IMAGE_LINE = "          <img border=0 src=\"";
constexpr const char *IMAGE_LINE_END = "\">\n";
} // namespace text

using glyph_t = std::array<std::array<std::uint8_t, GLYPH_COLUMNS>, GLYPH_ROWS>;

// The strokes glyphs are made of.
enum stroke_t : unsigned {
  // Vertical strokes are dotted, because they set every second row of column LINE_COLUMN. The
  // short stubs stop clear of the box, which is drawn from row 4 to row 12.
  FULL_VERTICAL = 1u << 0,
  UPPER_STUB = 1u << 1,
  SHORT_UPPER_STUB = 1u << 2,
  LOWER_STUB = 1u << 3,
  SHORT_LOWER_STUB = 1u << 4,
  HORIZONTAL = 1u << 5,
  SHORT_HORIZONTAL = 1u << 6,
  BOX = 1u << 7,
  MINUS = 1u << 8,
  PLUS = 1u << 9,
};

struct glyph_s {
  const char *name;
  unsigned strokes;
};

// In the order they are written.
constexpr std::array<glyph_s, 14> GLYPHS{{
    {GIF_SPACE, 0},
    {"tree_gif_bent_down_minus", BOX | MINUS | SHORT_HORIZONTAL | SHORT_LOWER_STUB},
    {"tree_gif_bent_down_plus", BOX | PLUS | SHORT_HORIZONTAL | SHORT_LOWER_STUB},
    {"tree_gif_bent_down", HORIZONTAL | LOWER_STUB},
    {"tree_gif_horizontal_minus", BOX | MINUS | SHORT_HORIZONTAL},
    {"tree_gif_horizontal_plus", BOX | PLUS | SHORT_HORIZONTAL},
    {"tree_gif_horizontal", HORIZONTAL},
    {"tree_gif_bent_minus", SHORT_UPPER_STUB | BOX | MINUS | SHORT_HORIZONTAL},
    {"tree_gif_bent_plus", SHORT_UPPER_STUB | BOX | PLUS | SHORT_HORIZONTAL},
    {"tree_gif_bent", UPPER_STUB | HORIZONTAL},
    {"tree_gif_tshape_minus", SHORT_UPPER_STUB | BOX | MINUS | SHORT_HORIZONTAL | SHORT_LOWER_STUB},
    {"tree_gif_tshape_plus", SHORT_UPPER_STUB | BOX | PLUS | SHORT_HORIZONTAL | SHORT_LOWER_STUB},
    {"tree_gif_tshape", UPPER_STUB | HORIZONTAL | LOWER_STUB},
    {GIF_VERTICAL, FULL_VERTICAL},
}};

constexpr int LINE_COLUMN = 5;
constexpr int LINE_ROW = 8;

void column_rows(glyph_t &g, int first, int last, int step) {
  for (int r = first; r <= last; r += step)
    g[r][LINE_COLUMN] = 1;
}
void row_columns(glyph_t &g, int row, int first, int last, int step) {
  for (int c = first; c <= last; c += step)
    g[row][c] = 1;
}

// Strokes are ORed onto an all-zero grid, so combinations simply overlay. Example for
// bent-down-plus: box in rows 4-12 and columns 1-9, bar on row 8 in columns 3-7, upright in column
// 5 rows 6-10, short horizontal on row 8 at columns 11, 13 and 15, and lower stub in column 5 rows
// 14-22.
glyph_t draw(unsigned strokes) {
  glyph_t g{};
  if (strokes & FULL_VERTICAL)
    column_rows(g, 0, 22, 2);
  if (strokes & UPPER_STUB)
    column_rows(g, 0, 6, 2);
  if (strokes & SHORT_UPPER_STUB)
    column_rows(g, 0, 2, 2);
  // LOWER_STUB starts at row 10, just under the horizontal at LINE_ROW 8. SHORT_LOWER_STUB starts
  // at 14, below the box's bottom edge at row 12.
  if (strokes & LOWER_STUB)
    column_rows(g, 10, 22, 2);
  if (strokes & SHORT_LOWER_STUB)
    column_rows(g, 14, 22, 2);
  if (strokes & HORIZONTAL)
    row_columns(g, LINE_ROW, 5, 15, 2);
  if (strokes & SHORT_HORIZONTAL)
    row_columns(g, LINE_ROW, 11, 15, 2);
  // The box corners stay blank: the top and bottom edges span columns 2-8, and the sides are
  // columns 1 and 9 over rows 5-11.
  if (strokes & BOX) {
    row_columns(g, 4, 2, 8, 1);
    row_columns(g, 12, 2, 8, 1);
    for (int r = 5; r <= 11; ++r)
      g[r][1] = g[r][9] = 1;
  }
  // MINUS and PLUS both draw the bar. PLUS then adds column 5 at rows 6, 7, 9 and 10, which
  // together with row 8 from the bar makes a solid upright over rows 6-10.
  if (strokes & (MINUS | PLUS))
    row_columns(g, LINE_ROW, 3, 7, 1);
  if (strokes & PLUS)
    for (int r : {6, 7, 9, 10})
      g[r][LINE_COLUMN] = 1;
  return g;
}

// Entry 0 white (the background), entry 1 black; the rest black too, as
// no pixel names them.
struct glyph_map_s {
  // Zero-initialised, so every entry starts black; only entry 0 is then made white.
  std::array<unsigned char, MAP_ENTRIES> red{}, green{}, blue{};
  glyph_map_s() { red[0] = green[0] = blue[0] = 0xFF; }
};

const BITMAP2GIF_table_s *bitmap_table() {
  // The static is initialised once, so the interface is queried on the first call only, and a null
  // answer is kept as well.
  static const auto *table = static_cast<const BITMAP2GIF_table_s *>(UIP_query_interface(BITMAP2GIF_TABLE));
  return table;
}

// A bitmap name that makes a file name inside the directory and nowhere
// else.
bool plain_file_name(std::string_view name) {
  // Rejects either kind of separator and the two dot names, so merging the name with the directory
  // cannot leave it.
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name != "." && name != "..";
}

// True only when the merge succeeds and the path is shorter than the image record's file_name
// field, which leaves room for its terminator.
bool merge(const char *gif_name, char *path) {
  return CFI_merge_filespec(state().directory.c_str(), gif_name, 0, path, PATH_SIZE) == 0 &&
         std::strlen(path) < sizeof GIF_image_s::file_name;
}

void write_glyph(const glyph_s &glyph, const glyph_map_s &map) {
  const char *gif_name = nullptr;
  // A true answer skips this glyph altogether. Otherwise gif_name is the file name that gets
  // merged with the directory.
  if (EASYTL_NAV_find_gif(glyph.name, &gif_name))
    return;
  char path[PATH_SIZE];
  if (!merge(gif_name, path)) {
    ERROR_internal(text::NO_MERGE);
    return;
  }
  GIF_image_s *image = GIFAllocImage(GLYPH_ROWS, GLYPH_COLUMNS, MAP_ENTRIES, map.red.data(), map.green.data(),
                                     map.blue.data(), path);
  // When the header write fails, the image is still deleted before returning.
  if (GIFWriteImage(image) != 1) {
    ERROR_note(text::NOT_WRITTEN, path);
    GIFDeleteImage(image);
    return;
  }
  // Written top to bottom, one 16-byte scanline per glyph row.
  const glyph_t pixels = draw(glyph.strokes);
  for (const auto &row : pixels)
    GIFWriteNextScanline(image, row.data());
  if (GIFDeleteImage(image) != 1)
    ERROR_note(text::NOT_WRITTEN, path);
}

} // namespace

void EASYTL_NAV__write_tree_gifs() {
  const glyph_map_s map;
  for (const glyph_s &glyph : GLYPHS)
    write_glyph(glyph, map);
}

bool EASYTL_NAV__write_bitmap_gif(const std::string &path, const char *bitmap) {
  const BITMAP2GIF_table_s *table = bitmap_table();
  if (table == nullptr || table->convert == nullptr)
    return false;
  unsigned char *rows = nullptr;
  // The converter returns the image and fills rows with its pixels: height rows of width bytes
  // each. rows is freed on every path, including when no image comes back.
  GIF_image_s *image = table->convert(path.c_str(), bitmap, BACKGROUND, &rows);
  if (image == nullptr) {
    SM_free(rows);
    return false;
  }
  // Once an image exists it is deleted below whatever happens here. The delete is tested before
  // ok, so short-circuiting never skips it.
  bool ok = GIFWriteImage(image) == 1;
  if (ok) {
    const unsigned char *row = rows;
    // Stops at the first scanline that fails to write.
    for (int r = 0; r < image->height && ok; ++r, row += image->width)
      ok = GIFWriteNextScanline(image, row) == 1;
  }
  // The writer ends the file (whole or not at all) and frees the record.
  ok = GIFDeleteImage(image) == 1 && ok;
  SM_free(rows);
  return ok;
}

void EASYTL_NAV__output_image(const char *bitmap, std::string *out) {
  // A null or empty bitmap name produces no tag.
  if (bitmap == nullptr || *bitmap == '\0')
    return;
  const std::string_view name(bitmap);
  const char *gif_name = nullptr;
  const bool known = EASYTL_NAV_find_gif(bitmap, &gif_name);
  // Conversion is tried only when the lookup answers false and the name lacks UNDRAWN_PREFIX. A
  // failure is logged, but the tag below is still written.
  if (!known && !name.starts_with(UNDRAWN_PREFIX)) {
    char path[PATH_SIZE];
    if (!plain_file_name(gif_name) || !merge(gif_name, path) || !EASYTL_NAV__write_bitmap_gif(path, bitmap))
      ERROR_note(text::NOT_WRITTEN, gif_name);
  }
  // The tag names gif_name escaped for HTML, so a quote in the name cannot end the src attribute
  // early.
  out->append(text::IMAGE_LINE);
  EASYTL_NAV__escape_html_into(gif_name, out);
  out->append(text::IMAGE_LINE_END);
}

} // namespace kvui::tree_export
