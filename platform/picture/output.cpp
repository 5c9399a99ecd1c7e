/*
 * Writes go to a new file made beside the target name, and the first failed write's error is
 * recorded in the output record. At the end the data is flushed, synced and closed, and the file
 * is then either renamed over the target or dropped. begin() must run before any write, and
 * finish() runs once per file. The reason for the latest failure stays in a static string that
 * PICTURE_ask_last_failure hands out.
 */
#include "picture_internal.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "picture/picture.h"

namespace picture {
namespace {

std::string last_failure;

} // namespace

void write_failed(output_s *out) {
  // Only the first failed write's errno is kept; later failures just keep the flag set.
  if (!out->failed)
    out->error = errno;
  out->failed = true;
}

bool begin(const char *file_name, output_s *out) {
  // Cleared at each begin, so a failure reason always refers to the most recent file.
  last_failure.clear();
  if (file_name == nullptr || file_name[0] == '\0') {
    last_failure = "no file is named";
    return false;
  }
  if (CFI_begin_replacement(file_name, &out->replacement, nullptr) != 0) {
    last_failure = out->replacement.reason;
    return false;
  }
  out->stream = fdopen(out->replacement.fd, "wb");
  if (out->stream == nullptr) {
    last_failure = std::strerror(errno);
    CFI_abandon_replacement(&out->replacement, false);
    return false;
  }
  out->failed = false;
  out->error = 0;
  return true;
}

bool finish(output_s *out, bool ok) {
  if (out->stream == nullptr)
    return false;
  int error = out->error;
  // Records errno from the first failing step only, so the earliest cause is the one reported.
  const auto step = [&error](bool done) {
    if (!done && error == 0)
      error = errno;
    return done;
  };
  // The flush comes before the stream's error check, and the fsync before closing, so the data is
  // on disk before any rename.
  bool good = ok && !out->failed && step(std::fflush(out->stream) == 0) && std::ferror(out->stream) == 0 &&
              step(fsync(fileno(out->stream)) == 0);
  // The stream is closed even when earlier steps failed, and clearing it makes a second finish()
  // return false.
  const bool closed = step(std::fclose(out->stream) == 0);
  out->stream = nullptr;
  good = good && closed;
  if (!good) {
    // When the caller passed ok = false and nothing failed at the system level, there is no error
    // and the reason stays as begin() left it.
    if (error != 0)
      last_failure = std::string("writing the new file: ") + std::strerror(error);
    CFI_abandon_replacement(&out->replacement, true);
    return false;
  }
  if (CFI_finish_replacement(&out->replacement, true, nullptr) != 0) {
    last_failure = out->replacement.reason;
    return false;
  }
  return true;
}

} // namespace picture

const char *PICTURE_ask_last_failure() { return picture::last_failure.c_str(); }
