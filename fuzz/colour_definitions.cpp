// Colour definition files are outside input: a damaged file must be
// refused with its status and leave the palette it was read into as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "modeltools/color.h"

namespace {
// One in-memory file per process, rewritten for each input: a file on disk
// would cost more than the reading under test.
int input_fd() {
  static const int fd = memfd_create("kvui-fuzz-cdf", 0);
  return fd;
}
const std::string &input_path() {
  static const std::string path = "/proc/self/fd/" + std::to_string(input_fd());
  return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (input_fd() < 0 || ftruncate(input_fd(), 0) != 0 ||
      pwrite(input_fd(), data, size, 0) != static_cast<ssize_t>(size))
    return 0;
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const COLOR_clr_data_t before = palette;
  const int status = COLOR_read_file(input_path().c_str(), &palette);
  for (int i = 0; status != 0 && i < COLOR_PALETTE_SIZE; ++i) {
    const COLOR_entry_t &a = palette.entries[i], &b = before.entries[i];
    // A refused file must leave the palette as it was.
    if (a.favourite != b.favourite || a.red != b.red || a.green != b.green || a.blue != b.blue ||
        std::strcmp(a.name, b.name) != 0)
      std::abort();
  }
  for (const COLOR_entry_t &entry : palette.entries)
    if (std::strlen(entry.name) > static_cast<std::size_t>(COLOR_NAME_LENGTH))
      std::abort();
  return 0;
}
