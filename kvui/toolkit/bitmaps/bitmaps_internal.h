// What the bitmap files share: the archive reader.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kvui::bitmaps {

// One bitmap of an archive's index.
struct archive_row_s {
  std::string name;
  std::int32_t data_offset = 0;
  std::int32_t compressed_length = 0;
  std::int32_t uncompressed_length = 0;
};

// Reads and checks the index of the open archive `file` (named `path` in
// log lines). Every offset and length must lie inside the file, in order,
// and every size within the caps; otherwise the archive is refused whole:
// false, with system-log lines naming the fault and the file. The caller
// switches the byte-order conversion on.
bool read_archive_index(std::FILE *file, const char *path, std::vector<archive_row_s> &rows);

// Reads and unpacks one bitmap of the open archive; false, with a log line
// naming the bitmap and the archive, when the bytes cannot be read or do
// not unpack to exactly the stored length.
bool read_archive_bitmap(std::FILE *file, const archive_row_s &row, const char *archive_path,
                         std::vector<unsigned char> &bytes);

} // namespace kvui::bitmaps
