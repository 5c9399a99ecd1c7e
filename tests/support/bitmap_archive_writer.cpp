/*
 * Builds a bitmap archive in memory: a 12-byte header (magic, version, entry count), an index of
 * 12-byte rows giving each entry's name offset, data offset and uncompressed size, a closing row,
 * then the names back to back, then each entry's zlib-compressed bytes. put_archive_int writes
 * every integer most significant byte first and grows the buffer when needed. make_bitmap_archive
 * first sizes the buffer to hold header, index and names, fills rows and names in place, and
 * appends compressed data at the end; write_bitmap_archive writes the result to a file. Index
 * offsets are absolute byte positions.
 */
#include "bitmap_archive_writer.h"

#include <fstream>
#include <zlib.h>

namespace {
constexpr std::int32_t MAGIC = 0x12343210;
constexpr std::int32_t VERSION = 1;

std::vector<unsigned char> compressed(const std::vector<unsigned char> &bytes) {
  // compressBound gives the largest size compress can produce; compress then lowers size to the
  // bytes written, and the resize trims the rest.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<unsigned char> out(size);
  compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
  out.resize(size);
  return out;
}
} // namespace

void put_archive_int(std::vector<unsigned char> &archive, std::size_t offset, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  if (archive.size() < offset + 4)
    archive.resize(offset + 4);
  // Most significant byte first: 0x01020304 is written as 01, 02, 03, 04.
  archive[offset] = static_cast<unsigned char>(v >> 24);
  archive[offset + 1] = static_cast<unsigned char>(v >> 16);
  archive[offset + 2] = static_cast<unsigned char>(v >> 8);
  archive[offset + 3] = static_cast<unsigned char>(v);
}

std::vector<unsigned char> make_bitmap_archive(const std::vector<bitmap_archive_entry_s> &entries) {
  const auto count = static_cast<std::int32_t>(entries.size());
  std::vector<unsigned char> archive;
  put_archive_int(archive, 0, MAGIC);
  put_archive_int(archive, 4, VERSION);
  put_archive_int(archive, 8, count);
  // The index has count + 1 rows, the extra one closing it: for 2 entries the names start at 12 +
  // 12 * 3 = 48.
  std::size_t names_start = bitmap_archive_row_offset(count + 1);
  std::size_t data_start = names_start;
  for (const auto &entry : entries)
    data_start += entry.name.size();
  // Zero-filled up to the end of the names, so names are copied in place and data is appended
  // after them.
  archive.resize(data_start);
  std::size_t name_at = names_start, data_at = data_start;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::vector<unsigned char> packed = compressed(entries[i].bytes);
    const std::size_t row = bitmap_archive_row_offset(i);
    put_archive_int(archive, row, static_cast<std::int32_t>(name_at));
    put_archive_int(archive, row + 4, static_cast<std::int32_t>(data_at));
    put_archive_int(archive, row + 8, static_cast<std::int32_t>(entries[i].bytes.size()));
    std::copy(entries[i].name.begin(), entries[i].name.end(), archive.begin() + static_cast<long>(name_at));
    name_at += entries[i].name.size();
    archive.insert(archive.end(), packed.begin(), packed.end());
    data_at += packed.size();
  }
  // The closing row marks where the names and data end, so each entry's name and packed lengths
  // are the differences between consecutive rows' offsets.
  const std::size_t closing = bitmap_archive_row_offset(count);
  put_archive_int(archive, closing, static_cast<std::int32_t>(name_at));
  put_archive_int(archive, closing + 4, static_cast<std::int32_t>(data_at));
  put_archive_int(archive, closing + 8, 0);
  return archive;
}

bool write_bitmap_archive(const std::string &path, const std::vector<bitmap_archive_entry_s> &entries) {
  const std::vector<unsigned char> archive = make_bitmap_archive(entries);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(archive.data()), static_cast<std::streamsize>(archive.size()));
  // The stream's state after the write is false when the file could not be opened or written.
  return static_cast<bool>(out);
}
