// Writes bitmap archives in the format the library reads: header, index,
// names, zlib data, integers in the machine-independent order. Tests and
// the examples use it for real archives made by this project.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct bitmap_archive_entry_s {
  std::string name;
  std::vector<unsigned char> bytes;
};

// The archive's bytes.
std::vector<unsigned char> make_bitmap_archive(const std::vector<bitmap_archive_entry_s> &entries);
// Writes the archive to `path`; false when the file cannot be written.
bool write_bitmap_archive(const std::string &path, const std::vector<bitmap_archive_entry_s> &entries);

// Byte offsets of the archive's fields, for tests that damage one.
inline constexpr std::size_t BITMAP_ARCHIVE_COUNT_OFFSET = 8;
inline std::size_t bitmap_archive_row_offset(int row) { return 12 + 12 * static_cast<std::size_t>(row); }
// Puts a 32-bit integer at `offset` in the machine-independent order.
void put_archive_int(std::vector<unsigned char> &archive, std::size_t offset, std::int32_t value);
