// Decompression through zlib.
#include "basesvc/files/zip.h"

#include <zlib.h>

int Z_uncompress(unsigned char *destination, std::size_t *destination_length, const unsigned char *source,
                 std::size_t source_length) {
  if (destination_length == nullptr || (destination == nullptr && *destination_length != 0) ||
      (source == nullptr && source_length != 0))
    return Z_STREAM_ERROR;
  uLongf made = static_cast<uLongf>(*destination_length);
  // zlib reads nothing from a null source when the length is 0, but it
  // wants a valid pointer.
  static const unsigned char nothing = 0;
  unsigned char dummy = 0;
  const int status = uncompress(destination != nullptr ? destination : &dummy, &made,
                                source != nullptr ? source : &nothing, static_cast<uLong>(source_length));
  if (status == Z_OK)
    *destination_length = made;
  return status == Z_OK ? Z_UNCOMPRESS_OK : status;
}
