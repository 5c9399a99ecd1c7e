// The writers of the raster formats: the window rendered by the graphics
// library, then PNG through the image-file library's libpng operations,
// JPEG and GIF through its records, TIFF through libtiff.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <tiffio.h>

#include "basesvc/registry/env.h"
#include "basesvc/files/file_replace.h"
#include "kvui/graphics/image/image_internal.h"
#include "picture/picture.h"
#include "rendersvc/cgp_raster.h"
#include "rendersvc/dss_xcb.h"
#include "winlayer/window_sys.h"

namespace kvui::image {
namespace {

constexpr double WHITE = 1.0;
constexpr int BITS_PER_SAMPLE = 8;
constexpr int SAMPLES_PER_PIXEL = 3;
constexpr int SCALE_MODE = 0;
constexpr int SCALE_QUALITY = 247;
constexpr int MAP_SIZE = 256;

std::size_t row_bytes(int width) { return static_cast<std::size_t>(width) * SAMPLES_PER_PIXEL; }

// libtiff's first error on a file, with the system's error at that moment:
// libtiff reports a failed allocation or write through the file's error
// handler while errno still says why. The handlers are the file's own, so
// the host's libtiff handlers stay as the host set them.
struct tiff_errors_s {
  bool raised = false;
  int system_error = 0;
};

int note_tiff_error(TIFF *, void *data, const char *, const char *, va_list) {
  auto *errors = static_cast<tiff_errors_s *>(data);
  if (!errors->raised) {
    errors->raised = true;
    errors->system_error = errno;
  }
  return 1; // handled here: nothing goes to the process's handlers
}

int ignore_tiff_warning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

// The new file's descriptor as a TIFF written with the errors' handlers;
// null when libtiff cannot take it (errno then says why).
TIFF *open_tiff(int fd, const char *name, tiff_errors_s *errors) {
  TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
  if (options == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options, note_tiff_error, errors);
  TIFFOpenOptionsSetWarningHandlerExtR(options, ignore_tiff_warning, nullptr);
  errno = 0;
  TIFF *tif = TIFFFdOpenExt(fd, name, "w", options);
  TIFFOpenOptionsFree(options);
  if (tif == nullptr && errors->system_error != 0)
    errno = errors->system_error;
  return tif;
}

// The system's reason for an error it gave, "" for none.
std::string system_reason(int error) { return error != 0 ? std::strerror(error) : ""; }

// A failure of the image-file library's writer: its reason, where the file
// itself failed, goes with the failure's status.
int file_failed() {
  set_failure_reason(PICTURE_ask_last_failure());
  return 0;
}

// The screen's pixels per inch along each axis; 0 where its size is 0.
void screen_resolution(float *x, float *y) {
  WINDOW_SYS_screen_dimensions_s d{};
  *x = *y = 0;
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &d))
    return;
  if (d.width_inches > 0)
    *x = static_cast<float>(d.width_pixels / d.width_inches);
  if (d.height_inches > 0)
    *y = static_cast<float>(d.height_pixels / d.height_inches);
}

} // namespace

raster_s::~raster_s() { reset(); }

void raster_s::reset() {
  CGP_free_raster_image(pixels);
  pixels = nullptr;
  width = height = 0;
}

bool render(const IMAGE_data_s &request, raster_s *raster) {
  raster->reset();
  CGP_raster_request_s r;
  r.device = DSS_DVC_ask_current_device();
  if (request.whole_window == 0) {
    // An area passes its position even at the window's left or top edge,
    // so that it is exported from where it was dragged.
    r.flags |= CGP_RASTER_SIZE | CGP_RASTER_POSITION;
    r.width = request.area_width;
    r.height = request.area_height;
    r.x = request.area_x;
    r.y = request.area_y;
  }
  if (request.white_background != 0) {
    r.flags |= CGP_RASTER_BACKGROUND;
    r.background[0] = r.background[1] = r.background[2] = WHITE;
  }
  unsigned char *pixels = nullptr;
  int width = 0, height = 0;
  errno = 0;
  if (CGP_create_raster_image(&r, &width, &height, &pixels) != 0 || pixels == nullptr || width < 1 || height < 1) {
    // A window too large for the memory left says so.
    if (errno == ENOMEM)
      set_failure_reason(std::strerror(ENOMEM));
    CGP_free_raster_image(pixels);
    return false;
  }
  raster->pixels = pixels;
  raster->width = width;
  raster->height = height;
  return true;
}

int write_png(const IMAGE_data_s &request) {
  const PNG_ops_s *ops = PNG_load_image();
  if (ops == nullptr)
    return 0;
  raster_s raster;
  if (!render(request, &raster))
    return 0;
  png_struct_def *png = nullptr;
  png_info_def *info = nullptr;
  if (PNG_init_write(request.file_name, &png, &info) != 1)
    return file_failed();
  std::vector<unsigned char *> rows(static_cast<std::size_t>(raster.height));
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = raster.pixels + y * row_bytes(raster.width);
  const bool ok =
      ops->png_set_IHDR(png, info, static_cast<std::uint32_t>(raster.width), static_cast<std::uint32_t>(raster.height),
                        BITS_PER_SAMPLE, PNG_COLOUR_TYPE_RGB, PNG_NO_INTERLACE, PNG_DEFAULT_COMPRESSION,
                        PNG_DEFAULT_FILTER) == 1 &&
      ops->png_set_rows(png, info, rows.data()) == 1 &&
      ops->png_write_png(png, info, PNG_NO_TRANSFORMS, nullptr) == 1;
  if (!ok) {
    raster.reset();
    rows.clear();
    PNG_terminate_write(png, info, 1);
    return file_failed();
  }
  return PNG_terminate_write(png, info, 0) == 1 ? 1 : file_failed();
}

int write_jpeg(const IMAGE_data_s &request) {
  raster_s raster;
  if (!render(request, &raster))
    return 0;
  JPEG_image_s *image = JPEGAllocImage();
  image->width = raster.width;
  image->height = raster.height;
  std::memcpy(image->file_name, request.file_name, sizeof image->file_name);
  if (JPEGWriteImage(image) != 1) {
    JPEGDeleteImage(image);
    return file_failed();
  }
  for (int y = 0; y < raster.height; ++y)
    if (JPEGWriteNextScanline(image, raster.pixels + static_cast<std::size_t>(y) * row_bytes(raster.width)) != 1)
      break;
  return JPEGDeleteImage(image) == 1 ? 1 : file_failed();
}

int write_gif(const IMAGE_data_s &request) {
  raster_s raster;
  if (!render(request, &raster))
    return 0;
  std::vector<unsigned char> indices(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
  unsigned char red[MAP_SIZE], green[MAP_SIZE], blue[MAP_SIZE];
  if (IMAGE_convert_24_to_8_bit(raster.pixels, raster.width, raster.height, indices.data(), red, green, blue) != 1)
    return 0;
  const int width = raster.width, height = raster.height;
  raster.reset();
  GIF_image_s *image = GIFAllocImage(height, width, MAP_SIZE, red, green, blue, request.file_name);
  if (GIFWriteImage(image) != 1) {
    GIFDeleteImage(image);
    return file_failed();
  }
  for (int y = 0; y < height; ++y)
    if (GIFWriteNextScanline(image, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)) != 1)
      break;
  return GIFDeleteImage(image) == 1 ? 1 : file_failed();
}

int write_tiff_raster(const IMAGE_data_s &request, int width, int height, const unsigned char *rgb) {
  if (rgb == nullptr || width < 1 || height < 1)
    return 0;
  // Made before the new file, so that running out of memory here leaves
  // nothing beside the name.
  const std::string software = std::string(ENV_ask_version(false)) + " Image";
  CFI_replacement_s replacement;
  if (CFI_begin_replacement(request.file_name, &replacement, nullptr) != 0) {
    set_failure_reason(replacement.reason);
    return 0;
  }
  tiff_errors_s errors;
  TIFF *tif = open_tiff(replacement.fd, request.file_name, &errors);
  if (tif == nullptr) {
    set_failure_reason(system_reason(errno));
    CFI_abandon_replacement(&replacement, false);
    return 0;
  }
  float x_resolution = 0, y_resolution = 0;
  screen_resolution(&x_resolution, &y_resolution);
  bool ok = TIFFSetField(tif, TIFFTAG_SOFTWARE, software.c_str()) == 1 &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, SAMPLES_PER_PIXEL) == 1 &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, BITS_PER_SAMPLE) == 1 &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION,
                         request.format == IMAGE_FORMAT_COMPRESSED_TIFF ? COMPRESSION_LZW : COMPRESSION_NONE) == 1 &&
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1;
  // A screen that reports no size gives no resolution rather than a
  // division by zero.
  if (ok && x_resolution > 0)
    ok = TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(x_resolution)) == 1;
  if (ok && y_resolution > 0)
    ok = TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(y_resolution)) == 1;
  ok = ok && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height) == 1 && TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width) == 1 &&
       TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height) == 1;
  const tmsize_t bytes = static_cast<tmsize_t>(row_bytes(width) * static_cast<std::size_t>(height));
  // errno cleared, so that the error libtiff raises carries only its own.
  errno = 0;
  ok = ok && TIFFWriteEncodedStrip(tif, 0, const_cast<unsigned char *>(rgb), bytes) == bytes;
  ok = ok && TIFFFlush(tif) == 1;
  TIFFClose(tif); // closes the new file
  if (!ok) {
    set_failure_reason(system_reason(errors.system_error));
    CFI_abandon_replacement(&replacement, true);
    return 0;
  }
  if (CFI_finish_replacement(&replacement, true, nullptr) != 0) {
    set_failure_reason(replacement.reason);
    return 0;
  }
  return 1;
}

int write_tiff(const IMAGE_data_s &request) {
  raster_s raster;
  if (!render(request, &raster))
    return 0;
  return write_tiff_raster(request, raster.width, raster.height, raster.pixels);
}

} // namespace kvui::image

int IMAGE_write_pixels_to_TIFF_file(IMAGE_data_s *request, int width, int) {
  using namespace kvui::image;
  if (request == nullptr || width < 1 || width > CGP_RASTER_MAX_SIDE)
    return 0;
  raster_s raster;
  if (!render(*request, &raster))
    return 0;
  const auto new_height = static_cast<int>(static_cast<double>(raster.height) / raster.width * width);
  if (new_height < 1 || new_height > CGP_RASTER_MAX_SIDE)
    return 0;
  unsigned char *scaled = nullptr;
  if (CGP_scale_raster_image(SCALE_MODE, raster.width, raster.height, raster.pixels, SCALE_QUALITY, width, new_height,
                             &scaled) != 0 ||
      scaled == nullptr)
    return 0;
  raster.reset();
  const int written = write_tiff_raster(*request, width, new_height, scaled);
  CGP_free_raster_image(scaled);
  return written;
}
