// What the writers of the image-file library share: the new file written
// beside its name.
#pragma once
#include <cstdio>
#include <string>

#include "basesvc/files/file_replace.h"

namespace picture {

// A file being written: the stream on the new file, renamed over its name
// by finish() when nothing failed, else dropped.
struct output_s {
  CFI_replacement_s replacement;
  std::FILE *stream = nullptr;
  bool failed = false;
  int error = 0; // the system's error of the first failed write
};

// A write to the stream failed: the file is dropped at finish(), and the
// system's reason kept.
void write_failed(output_s *out);

// Opens the new file of `file_name`: true, or false (nothing left open).
bool begin(const char *file_name, output_s *out);
// Closes the stream; renames the file into place when `ok` and nothing
// failed, else drops it. True when the file took its name. Where the file
// failed (it could not be made, written or renamed), the reason is kept for
// PICTURE_ask_last_failure.
bool finish(output_s *out, bool ok);

} // namespace picture
