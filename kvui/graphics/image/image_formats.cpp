/*
 * Maps each image format code to its file box pattern, titles, field label and appended extension.
 * format_of gives null outside the table.
 */
#include "kvui/graphics/image/image_internal.h"

namespace kvui::image {
namespace {

// Rows are indexed by format code. Both TIFF codes share one pattern and extension.
constexpr format_s FORMATS[IMAGE_FORMAT_COUNT] = {
    {"*", "", "", ""},
    {"*", "Image File", "Image File", ""},
    {"*.png", "PNG Image File", "PNG File", ".png"},
    {"*.jpg", "JPEG Image File", "JPEG File", ".jpg"},
    {"*.tif", "TIFF Image File", "TIFF File", ".tif"},
    {"*.tif", "Compressed TIFF File", "TIFF File", ".tif"},
    {"*.gif", "GIF Image File", "GIF File", ".gif"},
    {"*.bmp", "BMP Image File", "BMP File", ".bmp"},
    {"*.xpm", "XPM Image File", "XPM File", ".xpm"},
};

} // namespace

const format_s *format_of(int code) {
  return code >= 0 && code < IMAGE_FORMAT_COUNT ? &FORMATS[code] : nullptr;
}

} // namespace kvui::image
