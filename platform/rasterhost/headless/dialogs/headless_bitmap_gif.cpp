// The headless "BITMAP2GIF" table: a named bitmap's file read as pixels and
// reduced to a colour map of 256 entries for the GIF writer.
#include <cstring>
#include <string>

#include "basesvc/memory/sm.h"
#include "headless_internal.h"
#include "picture/picture.h"
#include "winlayer/graphics/bitmap_gif_table.h"
#include "winlayer/graphics/uip.h"

namespace {

constexpr int MAP_ENTRIES = 256;
// Icons and check marks are small; a larger picture is no bitmap of theirs.
constexpr int LARGEST_SIDE = 1024;
constexpr std::size_t COLOUR_LENGTH = 7; // "#rrggbb"

bool is_colour(const char *text) {
  if (text == nullptr || std::strlen(text) != COLOUR_LENGTH || text[0] != '#')
    return false;
  for (std::size_t i = 1; i < COLOUR_LENGTH; ++i)
    if (std::strchr("0123456789abcdefABCDEF", text[i]) == nullptr)
      return false;
  return true;
}

GIF_image_s *convert(const char *gif_path, const char *name, const char *background, unsigned char **pixel_rows) {
  if (pixel_rows == nullptr)
    return nullptr;
  *pixel_rows = nullptr;
  // A bitmap of whole pixels leaves nothing to the background; one that
  // is no colour still makes the request a bad one.
  if (gif_path == nullptr || std::strlen(gif_path) >= sizeof GIF_image_s::file_name || !is_colour(background))
    return nullptr;
  const std::string file = hl::bitmap_file(name);
  if (file.empty())
    return nullptr;
  PICTURE_image_s picture;
  std::string message;
  if (!PICTURE_read_file(file.c_str(), &picture, &message) || picture.width < 1 || picture.height < 1 ||
      picture.width > LARGEST_SIDE || picture.height > LARGEST_SIDE)
    return nullptr;
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  auto *block = static_cast<unsigned char *>(SM_alloc(pixels + 3 * MAP_ENTRIES));
  if (block == nullptr)
    return nullptr;
  unsigned char *red = block + pixels;
  unsigned char *green = red + MAP_ENTRIES;
  unsigned char *blue = green + MAP_ENTRIES;
  if (IMAGE_convert_24_to_8_bit(picture.rgb.data(), picture.width, picture.height, block, red, green, blue) != 1) {
    SM_free(block);
    return nullptr;
  }
  *pixel_rows = block;
  return GIFAllocImage(picture.height, picture.width, MAP_ENTRIES, red, green, blue, gif_path);
}

BITMAP2GIF_table_s g_table{.convert = convert};

} // namespace

void hl::install_bitmap_gif() { UIP_register_interface(BITMAP2GIF_TABLE, &g_table); }
