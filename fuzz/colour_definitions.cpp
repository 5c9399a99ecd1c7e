// Colour definition files are outside input: a damaged file must be
// refused with its status and leave the palette it was read into as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "modeltools/color.h"

namespace {
// One file per process, rewritten for each input.
const std::string &input_file() {
  static const std::string path = [] {
    char name[] = "/tmp/kvui-fuzz-cdf-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
      close(fd);
    return std::string(name);
  }();
  return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::FILE *file = std::fopen(input_file().c_str(), "wb");
  if (file == nullptr)
    return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const COLOR_clr_data_t before = palette;
  const int status = COLOR_read_file(input_file().c_str(), &palette);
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
