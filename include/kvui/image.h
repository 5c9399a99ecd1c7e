// Images of the graphics window written to files, and the export dialog
// that asks for one.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Export formats.
inline constexpr int IMAGE_FORMAT_GENERIC = 0;
inline constexpr int IMAGE_FORMAT_IMAGE = 1;
inline constexpr int IMAGE_FORMAT_PNG = 2;
inline constexpr int IMAGE_FORMAT_JPEG = 3;
inline constexpr int IMAGE_FORMAT_TIFF = 4;
inline constexpr int IMAGE_FORMAT_COMPRESSED_TIFF = 5;
inline constexpr int IMAGE_FORMAT_GIF = 6;
inline constexpr int IMAGE_FORMAT_BMP = 7;
inline constexpr int IMAGE_FORMAT_XWD = 7; // the older export's name for the same format
inline constexpr int IMAGE_FORMAT_XPM = 8;
inline constexpr int IMAGE_FORMAT_COUNT = 9;
inline constexpr int IMAGE_FILE_NAME_SIZE = 260;
// The longest name the output check accepts.
inline constexpr int IMAGE_FILE_NAME_MAX = 256;

// An export request: the whole window, or the area given by the last four
// fields (device pixels of the area's top left corner and its size).
struct IMAGE_data_s {
  char file_name[IMAGE_FILE_NAME_SIZE];
  std::int32_t format;
  std::int32_t white_background;
  std::int32_t whole_window = 1;
  std::int32_t area_x = 0;
  std::int32_t area_y = 0;
  std::int32_t area_width = 0;
  std::int32_t area_height = 0;
};

// Writes an image of the graphics window; 1 when it was written, else 0.
KVUI_EXPORT int IMAGE_create_image(IMAGE_data_s *request);
// Writes the window rescaled to `width` pixels across (the height follows
// the window's proportions) as a TIFF file of the request's format (4 or
// 5); `height` is not used. 1 when it was written, else 0.
KVUI_EXPORT int IMAGE_write_pixels_to_TIFF_file(IMAGE_data_s *request, int width, int height);

// The platform's writers, installed by the host: the BMP writer (file
// name, then the raster) and the hook every export ends with (format code
// + 10, file name). Before they are installed BMP exports fail and the
// hook answers 1.
using IMAGE_bmp_writer_t = int (*)(const char *file_name, int width, int height, const unsigned char *rgb);
using IMAGE_finish_hook_t = int (*)(int code, const char *file_name);
KVUI_EXPORT void IMAGE_init_for_windows();

// The export dialog for a format code; answers 1.
KVUI_EXPORT int IMAGE_export_operation(int format);
// The menu's entry points: PNG, JPEG, compressed TIFF, GIF and BMP.
KVUI_EXPORT void IMAGE_export_png();
KVUI_EXPORT void IMAGE_export_jpeg();
KVUI_EXPORT void IMAGE_export_tiff();
KVUI_EXPORT void IMAGE_export_gif();
KVUI_EXPORT void IMAGE_export_bmp();
// True only while an entry point enters the extra-special dialog mode.
KVUI_EXPORT bool IMAGE_ask_extra_special();
