// The preview component (type MT_PREVIEW): a picture in a drawing area, or
// "No preview available" when there is none. Its value is the record below.
#pragma once
#include <cstdint>

// A picture: width by height pixels of the graphics device's layout. A width
// or height of 0 or less, or no pixels, means that there is no picture.
struct MT_preview_data_s {
  std::int32_t width;
  std::int32_t height;
  const unsigned char *pixels;
};
