// The image-file library: PNG files written through libpng's operations,
// JPEG and GIF files written a row at a time through records of their own,
// 24-bit pixels reduced to 256 colours, and a reader of the files it
// writes. Every file is written as a new file beside its name and renamed
// over it once complete, so that a failed write leaves an old file whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// libpng's records, as its header declares them.
struct png_struct_def;
struct png_info_def;

// libpng's operations as the writer calls them. Each answers 1, or 0 when
// libpng raised an error (the error stops at this library's boundary).
struct PNG_ops_s {
  int (*png_set_IHDR)(png_struct_def *png, png_info_def *info, std::uint32_t width, std::uint32_t height,
                      int bit_depth, int colour_type, int interlace, int compression, int filter);
  int (*png_set_rows)(png_struct_def *png, png_info_def *info, unsigned char **rows);
  int (*png_write_png)(png_struct_def *png, png_info_def *info, int transforms, void *params);
};
inline constexpr int PNG_COLOUR_TYPE_RGB = 2;
inline constexpr int PNG_NO_INTERLACE = 0;
inline constexpr int PNG_DEFAULT_COMPRESSION = 0;
inline constexpr int PNG_DEFAULT_FILTER = 0;
inline constexpr int PNG_NO_TRANSFORMS = 0;

// The operations; null when libpng cannot be used.
const PNG_ops_s *PNG_load_image();
// Starts a PNG file: 1 with the write and info records, or 0 (nothing made).
int PNG_init_write(const char *file_name, png_struct_def **png, png_info_def **info);
// Ends the file: with error flag 0 the file takes its name, with 1 it is
// dropped (an old file of the name stays); the records are freed. 1 when
// the file took its name.
int PNG_terminate_write(png_struct_def *png, png_info_def *info, int error);

// A JPEG file written a row of 24-bit pixels at a time.
struct JPEG_image_s {
  int width = 0;
  int height = 0;
  char file_name[260] = {};
  int quality = 90;
  void *writer = nullptr; // the library's own
};
JPEG_image_s *JPEGAllocImage();
// Starts the file: 1, or 0 (nothing left open).
int JPEGWriteImage(JPEG_image_s *image);
// One row of width x 3 bytes, from the top: 1, or 0 (the file then fails).
int JPEGWriteNextScanline(JPEG_image_s *image, const unsigned char *row);
// Ends the file (it takes its name only when every row was written) and
// frees the record: 1 when the file was written, else 0.
int JPEGDeleteImage(JPEG_image_s *image);

// A GIF file of 8-bit pixels with a colour map, a row at a time.
struct GIF_image_s {
  int height = 0;
  int width = 0;
  int colours = 256;
  const unsigned char *red = nullptr; // planes of `colours` entries
  const unsigned char *green = nullptr;
  const unsigned char *blue = nullptr;
  char file_name[260] = {};
  void *writer = nullptr; // the library's own
};
// A record with the values given (the planes are read at GIFWriteImage).
GIF_image_s *GIFAllocImage(int height, int width, int colours, const unsigned char *red,
                           const unsigned char *green, const unsigned char *blue, const char *file_name);
int GIFWriteImage(GIF_image_s *image);
int GIFWriteNextScanline(GIF_image_s *image, const unsigned char *row);
int GIFDeleteImage(GIF_image_s *image);

// Why the last file this library wrote failed, where the file itself
// failed ("Permission denied", "creating a new file beside it: File
// exists", "writing the new file: No space left on device"); "" when it
// did not, or failed for another reason.
const char *PICTURE_ask_last_failure();

// Reduces width x height pixels of red, green, blue to indices into a map
// of up to 256 colours (median cut): `indices` holds width x height bytes,
// the map three planes of 256 bytes (unused entries 0). 1, or 0 for an
// empty or missing raster.
int IMAGE_convert_24_to_8_bit(const unsigned char *rgb, int width, int height, unsigned char *indices,
                              unsigned char red[256], unsigned char green[256], unsigned char blue[256]);

// A file read back: its format ("PNG", "JPEG", "TIFF", "GIF", "BMP") and
// pixels as red, green, blue, rows from the top.
struct PICTURE_image_s {
  std::string format;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};
// The size limit of a file read.
inline constexpr std::size_t PICTURE_FILE_SIZE_MAX = std::size_t{256} << 20;
// Reads an image file by its content: true, or false with *message.
bool PICTURE_read_file(const char *path, PICTURE_image_s *image, std::string *message);
