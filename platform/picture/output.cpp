#include "picture_internal.h"

#include <unistd.h>

namespace picture {

bool begin(const char *file_name, output_s *out) {
  std::string message;
  if (file_name == nullptr || file_name[0] == '\0' ||
      CFI_begin_replacement(file_name, &out->replacement, &message) != 0)
    return false;
  out->stream = fdopen(out->replacement.fd, "wb");
  if (out->stream == nullptr) {
    CFI_abandon_replacement(&out->replacement, false);
    return false;
  }
  out->failed = false;
  return true;
}

bool finish(output_s *out, bool ok) {
  if (out->stream == nullptr)
    return false;
  bool good = ok && !out->failed && std::fflush(out->stream) == 0 && std::ferror(out->stream) == 0 &&
              fsync(fileno(out->stream)) == 0;
  const bool closed = std::fclose(out->stream) == 0;
  out->stream = nullptr;
  good = good && closed;
  if (!good) {
    CFI_abandon_replacement(&out->replacement, true);
    return false;
  }
  std::string message;
  return CFI_finish_replacement(&out->replacement, true, &message) == 0;
}

} // namespace picture
