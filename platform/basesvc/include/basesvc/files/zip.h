// Decompression of zlib data (the real zlib).
#pragma once
#include <cstddef>

inline constexpr int Z_UNCOMPRESS_OK = 0;

// Inflates `source` into `destination`, which holds `*destination_length`
// bytes; on success answers 0 and leaves the number of bytes made in
// `*destination_length`. Otherwise answers zlib's (negative) status: data
// that is corrupt or truncated, or that does not fit.
int Z_uncompress(unsigned char *destination, std::size_t *destination_length, const unsigned char *source,
                 std::size_t source_length);
