// An image of the graphics window written to a file: the name checked and
// given its format's extension, the progress told on the status line and
// in the system log, the format's writer, then the platform's hook.
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/image/image_internal.h"
#include <kvui/mt_boxes.h>

namespace kvui::image {
namespace {

constexpr const char *FILE_ERROR = "File Error";
constexpr const char *IS_DIRECTORY = "Selected file is a directory.";
constexpr const char *NO_WRITE_ACCESS = "No write access";
constexpr const char *GENERATING = "Generating the Image...";
constexpr const char *GENERATED = "Image Generated";
constexpr const char *FAILED = "Operation failed";
constexpr const char *NOT_REGULAR = "it is not a regular file";
constexpr int HOOK_CODE_OFFSET = 10;
constexpr int EXTENSION_LENGTH = 4;

struct state_s {
  IMAGE_bmp_writer_t bmp_writer = nullptr;
  IMAGE_finish_hook_t finish_hook = nullptr;
  std::string reason; // of the export's failed file
};
state_s s;
const session_registration reg{"image export", [] { s = state_s{}; }};

void tell(const std::string &status, const char *file_name) {
  ERROR_lprintf("IMAGE STATUS :  %s\n", status.c_str());
  ERROR_lprintf("                %s\n", file_name);
  KVUI_set_message(UI_STATUS_AREA, "", false, false);
  KVUI_set_message(UI_STATUS_AREA, status.c_str(), false, true);
}

// A failure's status with the reason after it, so that the user sees why.
std::string with_reason(const char *status, const std::string &reason) {
  return reason.empty() ? status : std::string(status) + ": " + reason;
}

// The system's reason a query just answered -1 for (errno, cleared before
// it), or `otherwise` when it set none.
std::string queried_reason(const char *otherwise) {
  return errno != 0 ? std::strerror(errno) : otherwise;
}

// The status text of a name that cannot be written, "" for one that can.
std::string output_problem(const char *name, std::string *expanded) {
  if (std::strlen(name) > static_cast<std::size_t>(IMAGE_FILE_NAME_MAX))
    return with_reason(FILE_ERROR, std::strerror(ENAMETOOLONG));
  char buffer[IMAGE_FILE_NAME_SIZE];
  if (CFI_expand_filename(name, buffer, IMAGE_FILE_NAME_SIZE) != 0)
    return FILE_ERROR;
  *expanded = buffer;
  errno = 0;
  const int exists = CFI_ask_file_exist(buffer);
  if (exists == CFI_FILE_EXISTS) {
    int type = 0;
    errno = 0;
    if (CFI_ask_file_type(buffer, &type) != 0)
      return with_reason(FILE_ERROR, queried_reason(NOT_REGULAR)); // no directory, no regular file
    if (type == CFI_DIRECTORY_TYPE)
      return IS_DIRECTORY;
    errno = 0;
    const int permission = CFI_query_file_permissions(buffer);
    return permission == 0 ? "" : permission > 0 ? NO_WRITE_ACCESS : with_reason(FILE_ERROR, queried_reason(""));
  }
  if (exists != CFI_FILE_MISSING)
    return with_reason(FILE_ERROR, queried_reason(""));
  char directory[IMAGE_FILE_NAME_SIZE];
  if (CFI_ask_directory(buffer, directory, IMAGE_FILE_NAME_SIZE) != 0)
    return FILE_ERROR;
  errno = 0;
  const int permission = CFI_query_file_permissions(directory);
  return permission == 0 ? "" : permission > 0 ? NO_WRITE_ACCESS : with_reason(FILE_ERROR, queried_reason(""));
}

// The name with its format's extension (compared exactly); false when it
// would not fit the request's field.
bool with_extension(std::string *name, int format) {
  const format_s *f = format_of(format);
  if (f == nullptr || f->extension[0] == '\0')
    return true;
  if (name->size() < EXTENSION_LENGTH || name->compare(name->size() - EXTENSION_LENGTH, EXTENSION_LENGTH, f->extension) != 0)
    *name += f->extension;
  return name->size() < static_cast<std::size_t>(IMAGE_FILE_NAME_SIZE);
}

int write(const IMAGE_data_s &request) {
  switch (request.format) {
  case IMAGE_FORMAT_PNG: return write_png(request);
  case IMAGE_FORMAT_JPEG: return write_jpeg(request);
  case IMAGE_FORMAT_TIFF:
  case IMAGE_FORMAT_COMPRESSED_TIFF: return write_tiff(request);
  case IMAGE_FORMAT_GIF: return write_gif(request);
  case IMAGE_FORMAT_BMP: return write_bmp(request);
  default: return -1; // no writer of its own
  }
}

// A window too large for the memory left (a raster of 16000 x 16000 is
// 768 MB, its GIF colour indices a further 256 MB) fails the export with
// the system's reason; the session goes on and nothing is left under the
// name.
int write_within_memory(const IMAGE_data_s &request) {
  try {
    return write(request);
  } catch (const std::bad_alloc &) {
    errno = ENOMEM;
    s.reason = std::strerror(ENOMEM);
    return 0;
  }
}

int finish(int code, const char *file_name) {
  return s.finish_hook != nullptr ? s.finish_hook(code + HOOK_CODE_OFFSET, file_name) : 0;
}

// The hook the Windows platform installs: a format written by its writer
// is done; XPM and the generic codes have no writer there, so they are
// failures rather than a success with no file.
int windows_finish(int code, const char *) {
  const int format = code - HOOK_CODE_OFFSET;
  return format >= IMAGE_FORMAT_PNG && format <= IMAGE_FORMAT_BMP ? 1 : 0;
}

} // namespace

IMAGE_bmp_writer_t bmp_writer() { return s.bmp_writer; }
void set_failure_reason(const std::string &reason) { s.reason = reason; }
IMAGE_finish_hook_t finish_hook() { return s.finish_hook; }

int write_bmp(const IMAGE_data_s &request) {
  if (s.bmp_writer == nullptr)
    return 0;
  raster_s raster;
  if (!render(request, &raster))
    return 0;
  return s.bmp_writer(request.file_name, raster.width, raster.height, raster.pixels) == 1 ? 1 : 0;
}

} // namespace kvui::image

int IMAGE_create_image(IMAGE_data_s *request) {
  using namespace kvui::image;
  if (request == nullptr)
    return 0;
  request->file_name[IMAGE_FILE_NAME_SIZE - 1] = '\0';
  std::string name;
  if (const std::string problem = output_problem(request->file_name, &name); !problem.empty()) {
    tell(problem, request->file_name);
    return 0;
  }
  // The check is of the name as given; a name that takes its extension
  // and then stands for something that cannot be written (a directory of
  // that name, say) fails in its writer, which leaves nothing behind.
  if (!with_extension(&name, request->format)) {
    tell(with_reason(FILE_ERROR, std::strerror(ENAMETOOLONG)), request->file_name);
    return 0;
  }
  std::memcpy(request->file_name, name.c_str(), name.size() + 1);
  tell(GENERATING, request->file_name);
  MT_set_working_indicator(true);
  s.reason.clear();
  const int written = write_within_memory(*request);
  int result = 0;
  if (written < 0)
    result = finish(request->format, request->file_name);
  else if (written == 1)
    result = kvui::image::finish_hook() != nullptr ? finish(request->format, request->file_name) : 1;
  MT_set_working_indicator(false);
  tell(result == 1 ? std::string(GENERATED) : with_reason(FAILED, s.reason), request->file_name);
  return result == 1 ? 1 : 0;
}

void IMAGE_init_for_windows() {
  kvui::image::s.bmp_writer = kvui::image::write_windows_bmp;
  kvui::image::s.finish_hook = kvui::image::windows_finish;
}
