// What the pieces of image export share: the format tables, the platform
// hooks, and the raster of the graphics window the writers are handed.
#pragma once
#include <string>

#include <kvui/image.h>

namespace kvui::image {

struct format_s {
  const char *pattern;   // the file box's pattern
  const char *title;     // the file box's and the dialog's title
  const char *label;     // the text field's label
  const char *extension; // appended to a name that lacks it; "" none
};
// Indexed by the format code; null for a code out of range.
const format_s *format_of(int code);

// A raster of the window: width x height x 3 bytes, rows from the top,
// freed with the record.
struct raster_s {
  int width = 0;
  int height = 0;
  unsigned char *pixels = nullptr;
  raster_s() = default;
  raster_s(const raster_s &) = delete;
  raster_s &operator=(const raster_s &) = delete;
  ~raster_s();
  void reset();
};
// Renders the request's window or area: false when the graphics library
// gives no raster.
bool render(const IMAGE_data_s &request, raster_s *raster);

// The writers: 1 written, else 0 (nothing left under the name but an old
// file of its own).
int write_png(const IMAGE_data_s &request);
int write_jpeg(const IMAGE_data_s &request);
int write_tiff(const IMAGE_data_s &request);
int write_gif(const IMAGE_data_s &request);
int write_bmp(const IMAGE_data_s &request);
// The TIFF of a raster at the request's format (4 uncompressed, 5 LZW).
int write_tiff_raster(const IMAGE_data_s &request, int width, int height, const unsigned char *rgb);

// The Windows platform's BMP writer: 24-bit rows from the bottom up.
int write_windows_bmp(const char *file_name, int width, int height, const unsigned char *rgb);

// Why the export's file failed, kept by a writer for the failure's status
// ("Permission denied", "it is a directory", ...; "" when not known).
void set_failure_reason(const std::string &reason);

// The platform's hooks (null until IMAGE_init_for_windows).
IMAGE_bmp_writer_t bmp_writer();
IMAGE_finish_hook_t finish_hook();

} // namespace kvui::image
