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
  COLOR_clr_data_t before = palette;
  const int status = COLOR_read_file(input_file().c_str(), &palette);
  if (status != 0 && std::memcmp(&palette, &before, sizeof palette) != 0)
    std::abort(); // a refused file changed the palette
  for (const COLOR_entry_t &entry : palette.entries)
    if (std::strlen(entry.name) > static_cast<std::size_t>(COLOR_NAME_LENGTH))
      std::abort();
  return 0;
}
