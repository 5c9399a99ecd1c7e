// Reading bitmap archives: the header and index are checked whole before
// any name is taken, so a truncated, corrupt or hostile archive is refused
// with a log line naming it and contributes nothing.
#include "kvui/toolkit/bitmaps/bitmaps_internal.h"

#include <algorithm>
#include <array>
#include <memory>
#include <limits>

#include "basesvc/errors/error.h"
#include "basesvc/session/mach.h"
#include "basesvc/files/zip.h"
#include <kvui/kvui_bitmap.h>

namespace kvui::bitmaps {
namespace {

constexpr const char *READ_HEADER_FAILED = "[read_archive_header] read header failed\n";
constexpr const char *BAD_MAGIC = "[read_archive_header] bad magic (0x%08x)\n";
constexpr const char *BAD_VERSION = "[read_archive_header] bad version number (%d)\n";
constexpr const char *BAD_COUNT = "[read_archive_header] bad bitmap count (%d)\n";
constexpr const char *INDEX_SHORT = "failed to read the full index table\n";
constexpr const char *NAME_FAILED = "[read_archive_header] failed to read name for bitmap %d\n";
constexpr const char *BAD_ROW = "[read_archive_header] bad index row %d (offsets or length outside the file)\n";
constexpr const char *REFUSED = "[read_archive] archive file '%s' is damaged and was not indexed\n";
constexpr const char *READ_FAILED =
    "[read_bitmap_from_archive] failed to read bitmap bytes from archive file for %s (archive = %s)\n";
constexpr const char *UNCOMPRESS_FAILED =
    "[read_bitmap_from_archive] failed to uncompress bitmap bytes from archive file for %s (archive = %s)\n";

// Deflate makes at most about 1032 bytes of one: a row claiming more from
// its compressed bytes is false, and is refused before anything is sized
// by it.
constexpr std::int64_t DEFLATE_MAX_RATIO = 1032;

struct row_s {
  std::int32_t name_offset, data_offset, length;
};

long file_size(std::FILE *file) {
  if (std::fseek(file, 0, SEEK_END) != 0)
    return -1;
  const long size = std::ftell(file);
  return std::fseek(file, 0, SEEK_SET) == 0 ? size : -1;
}

bool refuse(const char *path) {
  ERROR_lprintf(REFUSED, path);
  return false;
}

// Every row's offsets in order and inside the file; names between the index
// and the first data; lengths within the caps. Answers the first bad row
// (and whether the fault is a name's), or -1.
int first_bad_row(const std::vector<row_s> &rows, long size, std::int64_t names_start, bool &name_fault) {
  const int count = static_cast<int>(rows.size()) - 1;
  if (rows[0].name_offset != names_start || rows[count].name_offset > rows[0].data_offset ||
      rows[0].data_offset > size) {
    name_fault = count > 0 && rows[0].name_offset != names_start;
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    const std::int64_t name_length = std::int64_t{rows[i + 1].name_offset} - rows[i].name_offset;
    if (name_length <= 0 || name_length > KVUI_BITMAP_MAX_NAME) {
      name_fault = true;
      return i;
    }
    const std::int64_t data_length = std::int64_t{rows[i + 1].data_offset} - rows[i].data_offset;
    if (data_length < 0 || rows[i + 1].data_offset > size || rows[i].length < 0 ||
        rows[i].length > KVUI_BITMAP_MAX_SIZE || rows[i].length > data_length * DEFLATE_MAX_RATIO) {
      name_fault = false;
      return i;
    }
  }
  return -1;
}

} // namespace

bool read_archive_index(std::FILE *file, const char *path, std::vector<archive_row_s> &rows) {
  rows.clear();
  const long size = file_size(file);
  std::array<std::int32_t, 3> header{};
  if (size < 0 || std::fread(header.data(), sizeof(std::int32_t), header.size(), file) != header.size()) {
    ERROR_lprintf("%s", READ_HEADER_FAILED);
    return refuse(path);
  }
  MACH_convert_ints(header.data(), header.size());
  const auto [magic, version, count] = header;
  if (magic != KVUI_BITMAP_ARCHIVE_MAGIC) {
    ERROR_lprintf(BAD_MAGIC, static_cast<unsigned>(magic));
    return refuse(path);
  }
  if (version != KVUI_BITMAP_ARCHIVE_VERSION) {
    ERROR_lprintf(BAD_VERSION, version);
    return refuse(path);
  }
  if (count < 0 || count > KVUI_BITMAP_ARCHIVE_MAX_COUNT) {
    ERROR_lprintf(BAD_COUNT, count);
    return refuse(path);
  }
  std::vector<row_s> index(static_cast<std::size_t>(count) + 1);
  const std::size_t words = index.size() * 3;
  // The index must fit in the file before it is read.
  const std::int64_t names_start =
      KVUI_BITMAP_ARCHIVE_HEADER_SIZE + std::int64_t{KVUI_BITMAP_ARCHIVE_ROW_SIZE} * (count + 1);
  if (names_start > size ||
      std::fread(index.data(), sizeof(std::int32_t), words, file) != words) {
    ERROR_lprintf("%s", INDEX_SHORT);
    return refuse(path);
  }
  MACH_convert_ints(reinterpret_cast<std::int32_t *>(index.data()), words);
  bool name_fault = false;
  if (const int bad = first_bad_row(index, size, names_start, name_fault); bad >= 0) {
    ERROR_lprintf(name_fault ? NAME_FAILED : BAD_ROW, bad);
    return refuse(path);
  }
  std::vector<archive_row_s> read(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    archive_row_s &row = read[i];
    row.name.resize(static_cast<std::size_t>(index[i + 1].name_offset - index[i].name_offset));
    // Names follow one another after the index: reading goes on in sequence.
    if (std::fread(row.name.data(), 1, row.name.size(), file) != row.name.size()) {
      ERROR_lprintf(NAME_FAILED, i);
      return refuse(path);
    }
    row.data_offset = index[i].data_offset;
    row.compressed_length = index[i + 1].data_offset - index[i].data_offset;
    row.uncompressed_length = index[i].length;
  }
  rows = std::move(read);
  return true;
}

bool read_archive_bitmap(std::FILE *file, const archive_row_s &row, const char *archive_path,
                         std::vector<unsigned char> &bytes) {
  std::vector<unsigned char> packed(static_cast<std::size_t>(row.compressed_length));
  if (std::fseek(file, row.data_offset, SEEK_SET) != 0 ||
      std::fread(packed.data(), 1, packed.size(), file) != packed.size()) {
    ERROR_lprintf(READ_FAILED, row.name.c_str(), archive_path);
    return false;
  }
  // The row's length is a claim until the data bears it out: the buffer is
  // not cleared in advance, so memory is touched only as far as the data
  // inflates.
  const auto claimed = static_cast<std::size_t>(row.uncompressed_length);
  const auto inflated = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(claimed, 1));
  std::size_t made = claimed;
  if (Z_uncompress(inflated.get(), &made, packed.data(), packed.size()) != Z_UNCOMPRESS_OK || made != claimed) {
    ERROR_lprintf(UNCOMPRESS_FAILED, row.name.c_str(), archive_path);
    bytes.clear();
    return false;
  }
  bytes.assign(inflated.get(), inflated.get() + made);
  return true;
}

} // namespace kvui::bitmaps
