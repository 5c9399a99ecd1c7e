// Image export needs the graphics library's raster of the window, which this
// build does not have: every request is refused with a log line, and no file
// is written.
#include "kvui/base/reports.h"
#include <kvui/image.h>

int IMAGE_create_image(IMAGE_data_s *request) {
  if (request == nullptr)
    return 0;
  kvui::note("Image of the graphics window not written to \"%.*s\" (format %d): no raster "
             "available",
             IMAGE_FILE_NAME_SIZE, request->file_name, request->format);
  return 0;
}

int IMAGE_export_operation(int format) {
  kvui::note("Image export (format %d) is not available: no raster of the graphics window",
             format);
  return 1;
}
