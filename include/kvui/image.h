// Images of the graphics window written to files, and the export dialog
// that asks for one.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Export formats.
inline constexpr int IMAGE_FORMAT_JPEG = 3;
inline constexpr int IMAGE_FORMAT_TIFF = 4;
inline constexpr int IMAGE_FORMAT_GIF = 6;
inline constexpr int IMAGE_FORMAT_XWD = 7;
inline constexpr int IMAGE_FILE_NAME_SIZE = 260;

struct IMAGE_data_s {
  char file_name[IMAGE_FILE_NAME_SIZE];
  std::int32_t format;
  bool white_background;
};

// Writes an image of the graphics window; 1 when it was written, else 0.
KVUI_EXPORT int IMAGE_create_image(IMAGE_data_s *request);
// Runs the export dialog for a format; answers 1.
KVUI_EXPORT int IMAGE_export_operation(int format);
