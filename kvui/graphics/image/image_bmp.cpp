// BMP files as the Windows platform writes them: a 14-byte file header,
// a 44-byte picture header, then 24-bit rows from the bottom up, blue,
// green, red, each padded with zero bytes to a multiple of 4. The file is
// written beside its name and renamed over it once complete, so a failed
// write leaves an old file of the name whole.
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/files/file_replace.h"
#include "kvui/graphics/image/image_internal.h"

namespace kvui::image {
namespace {

constexpr std::uint16_t SIGNATURE = 19778; // "BM"
constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t PICTURE_HEADER_SIZE = 44; // a 40-byte header and 4 zero bytes
constexpr std::uint32_t PIXEL_OFFSET = FILE_HEADER_SIZE + PICTURE_HEADER_SIZE;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint16_t PLANES = 1;
constexpr std::uint16_t BITS_PER_PIXEL = 24;
constexpr std::size_t ROW_ALIGNMENT = 4;

void put16(std::vector<unsigned char> &out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char> &out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
}

bool write_all(int fd, const unsigned char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

int write_windows_bmp(const char *file_name, int width, int height, const unsigned char *rgb) {
  if (file_name == nullptr || rgb == nullptr || width < 1 || height < 1)
    return 0;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
  const std::size_t pixel_bytes = stride * static_cast<std::size_t>(height);
  if (pixel_bytes > UINT32_MAX - PIXEL_OFFSET)
    return 0;
  std::vector<unsigned char> header;
  header.reserve(PIXEL_OFFSET);
  put16(header, SIGNATURE);
  put32(header, static_cast<std::uint32_t>(pixel_bytes) + PIXEL_OFFSET);
  put16(header, 0);
  put16(header, 0);
  put32(header, PIXEL_OFFSET);
  put32(header, INFO_HEADER_SIZE);
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height)); // positive: rows from the bottom up
  put16(header, PLANES);
  put16(header, BITS_PER_PIXEL);
  header.resize(PIXEL_OFFSET, 0); // no compression, no sizes, no colour table
  CFI_replacement_s replacement;
  if (CFI_begin_replacement(file_name, &replacement, nullptr) != 0) {
    set_failure_reason(replacement.reason);
    return 0;
  }
  bool ok = write_all(replacement.fd, header.data(), header.size());
  std::vector<unsigned char> row(stride, 0);
  for (int y = height - 1; ok && y >= 0; --y) {
    const unsigned char *from = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      row[3 * static_cast<std::size_t>(x)] = from[3 * x + 2];
      row[3 * static_cast<std::size_t>(x) + 1] = from[3 * x + 1];
      row[3 * static_cast<std::size_t>(x) + 2] = from[3 * x];
    }
    ok = write_all(replacement.fd, row.data(), row.size());
  }
  if (!ok) {
    set_failure_reason(std::string("writing the new file: ") + std::strerror(errno));
    CFI_abandon_replacement(&replacement, false);
    return 0;
  }
  if (CFI_finish_replacement(&replacement, false, nullptr) != 0) {
    set_failure_reason(replacement.reason);
    return 0;
  }
  return 1;
}

} // namespace kvui::image
