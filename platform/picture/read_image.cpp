// Image files read back by their content, each through its own library
// (BMP by its headers), into pixels of red, green, blue.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <cstdio> // libjpeg's header needs FILE first
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "basesvc/files/text_file.h"
#include "picture/picture.h"

namespace {

// Images larger than this many pixels are refused.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;

// The product is taken in 64 bits so width×height cannot overflow. The limit is 2^26 pixels:
// 8192×8192 is accepted and 8193×8192 is refused.
bool sized(int width, int height) {
  return width > 0 && height > 0 &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= MAX_PIXELS;
}

// Sets three zeroed bytes per pixel, rows from the top, and records the format name.
void allocate(PICTURE_image_s *image, const char *format, int width, int height) {
  image->format = format;
  image->width = width;
  image->height = height;
  image->rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
}

// The length is given explicitly because a magic such as the TIFF one contains a NUL byte.
bool starts(const std::string &data, const char *magic, std::size_t length) {
  return data.size() >= length && std::memcmp(data.data(), magic, length) == 0;
}

// ---- PNG (libpng's simplified reader keeps its jumps inside) ----
bool read_png(const std::string &data, PICTURE_image_s *image) {
  // libpng's simplified reader needs a zeroed record with its version set before reading begins.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
    return false;
  // Asks libpng to convert every PNG to three bytes per pixel, matching the buffer allocate()
  // makes.
  png.format = PNG_FORMAT_RGB;
  // Dimensions are clamped before the cast so a huge value cannot turn negative; sized() then
  // refuses it.
  if (!sized(static_cast<int>(std::min<png_uint_32>(png.width, INT32_MAX)),
             static_cast<int>(std::min<png_uint_32>(png.height, INT32_MAX)))) {
    png_image_free(&png);
    return false;
  }
  allocate(image, "PNG", static_cast<int>(png.width), static_cast<int>(png.height));
  // A row stride of 0 lets libpng compute rows of width×3 bytes.
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

// ---- JPEG ----
struct jpeg_error_s {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Returns control to the setjmp in jpeg_header or jpeg_rows, whichever made the call.
[[noreturn]] void jpeg_failed(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<jpeg_error_s *>(cinfo->err)->jump, 1); }
void jpeg_quiet(j_common_ptr) {}

// Reads the header: 1, or 0. No object with a destructor lives here.
int jpeg_header(jpeg_decompress_struct *cinfo, jpeg_error_s *error, const std::string *data) {
  // Requests RGB output before decompression starts. The caller still requires exactly three
  // output components.
  if (setjmp(error->jump))
    return 0;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(data->data()), static_cast<unsigned long>(data->size()));
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  return 1;
}

int jpeg_rows(jpeg_decompress_struct *cinfo, jpeg_error_s *error, unsigned char *pixels, int width) {
  if (setjmp(error->jump))
    return 0;
  while (cinfo->output_scanline < cinfo->output_height) {
    // Points libjpeg at the buffer row matching its current scanline, so rows land top to bottom.
    JSAMPROW row = pixels + static_cast<std::size_t>(cinfo->output_scanline) * static_cast<std::size_t>(width) * 3;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
      return 0;
  }
  jpeg_finish_decompress(cinfo);
  return 1;
}

bool read_jpeg(const std::string &data, PICTURE_image_s *image) {
  jpeg_decompress_struct cinfo;
  // Zeroed in the same way as the writer's compressor, before any libjpeg call.
  std::memset(&cinfo, 0, sizeof cinfo);
  jpeg_error_s error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpeg_failed;
  error.manager.output_message = jpeg_quiet;
  // Reading stops at the first failing check, so pixels are read only after a good header and an
  // accepted size.
  bool ok = jpeg_header(&cinfo, &error, &data) == 1 && cinfo.output_components == 3 &&
            sized(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  if (ok) {
    allocate(image, "JPEG", static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    ok = jpeg_rows(&cinfo, &error, image->rgb.data(), image->width) == 1;
  }
  // The decompressor is destroyed on every path, whether or not reading succeeded.
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

// ---- GIF ----
struct memory_s {
  const std::string *data;
  std::size_t at = 0;
};

// This is giflib's input callback. It copies up to `length` bytes from the current position and
// returns fewer at the end of the data, so `at` never passes the size.
int gif_input(GifFileType *gif, GifByteType *to, int length) {
  auto *in = static_cast<memory_s *>(gif->UserData);
  if (length <= 0)
    return 0;
  const std::size_t n = std::min(static_cast<std::size_t>(length), in->data->size() - in->at);
  std::memcpy(to, in->data->data() + in->at, n);
  in->at += n;
  return static_cast<int>(n);
}

bool read_gif(const std::string &data, PICTURE_image_s *image) {
  memory_s in{&data};
  int error = 0;
  GifFileType *gif = DGifOpen(&in, gif_input, &error);
  if (gif == nullptr)
    return false;
  // Reads the whole file, but only its first image is decoded.
  bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
  if (ok) {
    const SavedImage &first = gif->SavedImages[0];
    const GifImageDesc &desc = first.ImageDesc;
    // An image's own colour map takes precedence over the screen's global one; a file with neither
    // is refused.
    const ColorMapObject *map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    ok = map != nullptr && sized(desc.Width, desc.Height) && first.RasterBits != nullptr;
    if (ok) {
      allocate(image, "GIF", desc.Width, desc.Height);
      const std::size_t pixels = static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height);
      for (std::size_t i = 0; i < pixels; ++i) {
        const int index = first.RasterBits[i];
        // An index past the map's colour count rejects the whole file rather than reading outside
        // the map.
        if (index >= map->ColorCount) {
          ok = false;
          break;
        }
        image->rgb[3 * i] = map->Colors[index].Red;
        image->rgb[3 * i + 1] = map->Colors[index].Green;
        image->rgb[3 * i + 2] = map->Colors[index].Blue;
      }
    }
  }
  // Called on every path once the file was opened.
  DGifCloseFile(gif, &error);
  return ok;
}

// ---- TIFF, from memory ----
struct tiff_memory_s {
  const std::string *data;
  toff_t at = 0;
};

// libtiff's read callback: at or past the end of the data it returns 0.
tsize_t tiff_read(thandle_t handle, tdata_t to, tsize_t size) {
  auto *in = static_cast<tiff_memory_s *>(handle);
  if (size <= 0 || in->at >= in->data->size())
    return 0;
  const std::size_t n = std::min(static_cast<std::size_t>(size), static_cast<std::size_t>(in->data->size() - in->at));
  std::memcpy(to, in->data->data() + in->at, n);
  in->at += n;
  return static_cast<tsize_t>(n);
}
// The file is opened read-only, so writes report 0 bytes.
tsize_t tiff_write(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
  auto *in = static_cast<tiff_memory_s *>(handle);
  // SEEK_CUR counts from the current position, SEEK_END from the size and anything else from the
  // start. A position beyond the data makes later reads return 0.
  const toff_t base = whence == SEEK_CUR ? in->at : whence == SEEK_END ? in->data->size() : 0;
  in->at = base + offset;
  return in->at;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t handle) { return static_cast<tiff_memory_s *>(handle)->data->size(); }
// The mode "rm" turns off memory mapping, so these map callbacks do nothing.
int tiff_map(thandle_t, tdata_t *, toff_t *) { return 0; }
void tiff_unmap(thandle_t, tdata_t, toff_t) {}
void tiff_quiet(const char *, const char *, va_list) {}

bool read_tiff(const std::string &data, PICTURE_image_s *image) {
  // These handlers apply process-wide in libtiff, not only to this file.
  TIFFSetErrorHandler(tiff_quiet);
  TIFFSetWarningHandler(tiff_quiet);
  tiff_memory_s in{&data};
  TIFF *tif = TIFFClientOpen("memory", "rm", &in, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size,
                             tiff_map, tiff_unmap);
  if (tif == nullptr)
    return false;
  std::uint32_t width = 0, height = 0;
  bool ok = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 &&
            width <= INT32_MAX && height <= INT32_MAX && sized(static_cast<int>(width), static_cast<int>(height));
  if (ok) {
    // Each entry packs one pixel. ORIENTATION_TOPLEFT puts rows from the top, matching the output
    // buffer.
    std::vector<std::uint32_t> abgr(static_cast<std::size_t>(width) * height);
    ok = TIFFReadRGBAImageOriented(tif, width, height, abgr.data(), ORIENTATION_TOPLEFT, 0) == 1;
    if (ok) {
      allocate(image, "TIFF", static_cast<int>(width), static_cast<int>(height));
      for (std::size_t i = 0; i < abgr.size(); ++i) {
        image->rgb[3 * i] = static_cast<unsigned char>(TIFFGetR(abgr[i]));
        image->rgb[3 * i + 1] = static_cast<unsigned char>(TIFFGetG(abgr[i]));
        image->rgb[3 * i + 2] = static_cast<unsigned char>(TIFFGetB(abgr[i]));
      }
    }
  }
  TIFFClose(tif);
  return ok;
}

// ---- BMP, by its headers: 24 bits, uncompressed ----
constexpr std::size_t BMP_FILE_HEADER = 14;
// The smallest info header accepted; its fields lie at fixed offsets from byte 14.
constexpr std::size_t BMP_INFO_HEADER = 40;
constexpr int BMP_BITS = 24;

// Reads a little-endian 32-bit value. The caller has already checked that 54 bytes are present,
// which covers every offset read here.
std::uint32_t le32(const std::string &d, std::size_t at) {
  const auto *p = reinterpret_cast<const unsigned char *>(d.data()) + at;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::string &d, std::size_t at) {
  const auto *p = reinterpret_cast<const unsigned char *>(d.data()) + at;
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool read_bmp(const std::string &data, PICTURE_image_s *image) {
  if (data.size() < BMP_FILE_HEADER + BMP_INFO_HEADER)
    return false;
  // The fixed BMP header fields: pixel data offset, info header size, width, height, planes, bits
  // per pixel and compression, the last of which must be 0.
  const std::uint32_t offset = le32(data, 10);
  const std::uint32_t header = le32(data, 14);
  const auto width = static_cast<std::int32_t>(le32(data, 18));
  const auto height = static_cast<std::int32_t>(le32(data, 22));
  // INT32_MIN is refused because negating it would overflow.
  if (header < BMP_INFO_HEADER || le16(data, 26) != 1 || le16(data, 28) != BMP_BITS || le32(data, 30) != 0 ||
      height == INT32_MIN || !sized(width, height < 0 ? -height : height))
    return false;
  const int rows = height < 0 ? -height : height;
  // Rows are padded to 4 bytes; for example a width of 5 needs 15 bytes, stored as 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // Counting whole rows by division avoids overflowing stride×rows. For example, 100 bytes of data
  // with a stride of 16 holds at most 6 rows.
  if (offset < BMP_FILE_HEADER + header || offset > data.size() || (data.size() - offset) / stride < static_cast<std::size_t>(rows))
    return false;
  allocate(image, "BMP", width, rows);
  const auto *pixels = reinterpret_cast<const unsigned char *>(data.data()) + offset;
  for (int y = 0; y < rows; ++y) {
    // In a bottom-up file, output row 0 comes from the last stored row.
    const int from = height < 0 ? y : rows - 1 - y; // bottom-up unless the height is negative
    const unsigned char *row = pixels + static_cast<std::size_t>(from) * stride;
    unsigned char *to = image->rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      // BMP stores each pixel as blue, green, red, so the bytes are swapped into red, green, blue
      // order.
      to[3 * x] = row[3 * x + 2];
      to[3 * x + 1] = row[3 * x + 1];
      to[3 * x + 2] = row[3 * x];
    }
  }
  return true;
}

} // namespace

// The format is chosen by the first bytes of the content, never by the file name's extension.
bool PICTURE_read_file(const char *path, PICTURE_image_s *image, std::string *message) {
  std::string data, why;
  // A null image fails without setting a message.
  if (image == nullptr)
    return false;
  *image = PICTURE_image_s{};
  // The whole file is read into memory, up to PICTURE_FILE_SIZE_MAX, and the reader's own reason
  // is passed on.
  if (CFI_read_whole_file(path, PICTURE_FILE_SIZE_MAX, &data, &why) != 0) {
    if (message != nullptr)
      *message = why;
    return false;
  }
  bool ok = false;
  // Content matching none of the magics leaves `ok` false and is reported as unreadable.
  if (starts(data, "\x89PNG", 4))
    ok = read_png(data, image);
  else if (starts(data, "\xff\xd8", 2))
    ok = read_jpeg(data, image);
  else if (starts(data, "GIF8", 4))
    ok = read_gif(data, image);
  else if (starts(data, "II*\0", 4) || starts(data, "MM\0*", 4))
    ok = read_tiff(data, image);
  else if (starts(data, "BM", 2))
    ok = read_bmp(data, image);
  // On failure the image is reset so the caller never sees partly filled pixels.
  if (!ok) {
    *image = PICTURE_image_s{};
    if (message != nullptr)
      *message = std::string(path != nullptr ? path : "") + " is not an image file this system can read";
  }
  return ok;
}
