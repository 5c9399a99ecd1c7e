// GIF files through giflib: a screen of the image's size with its colour
// map, one image, rows of 8-bit indices from the top.
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "picture/picture.h"
#include "picture_internal.h"

namespace {

// GIF stores each dimension in 16 bits.
constexpr int LARGEST_SIDE = 65535;
constexpr int MAP_SIZE = 256;
constexpr int BITS_PER_PIXEL = 8;

// Holds one file's state between GIFWriteImage, each scanline and GIFDeleteImage. `rows` counts
// the lines written, and `failed` stops any further lines.
struct writer_s {
  picture::output_s out;
  GifFileType *gif = nullptr;
  std::vector<GifByteType> row;
  int rows = 0;
  bool failed = false;
};

// This is giflib's output callback. It gets the output record back through UserData, and on a
// short write it records errno and returns 0 so giflib sees a failure.
int write_bytes(GifFileType *gif, const GifByteType *bytes, int length) {
  auto *out = static_cast<picture::output_s *>(gif->UserData);
  if (length < 0 || std::fwrite(bytes, 1, static_cast<std::size_t>(length), out->stream) !=
                        static_cast<std::size_t>(length)) {
    picture::write_failed(out);
    return 0;
  }
  return length;
}

bool start(writer_s *w, const GIF_image_s &image) {
  int error = 0;
  // `&w->out` becomes the handle's UserData, which write_bytes casts back.
  w->gif = EGifOpen(&w->out, write_bytes, &error);
  if (w->gif == nullptr)
    return false;
  ColorMapObject *map = GifMakeMapObject(MAP_SIZE, nullptr);
  if (map == nullptr)
    return false;
  // The map always has 256 entries; those past `colours` are black.
  for (int i = 0; i < MAP_SIZE; ++i) {
    const bool given = i < image.colours;
    map->Colors[i].Red = given ? image.red[i] : 0;
    map->Colors[i].Green = given ? image.green[i] : 0;
    map->Colors[i].Blue = given ? image.blue[i] : 0;
  }
  // The image descriptor is written only when the screen descriptor succeeds. The map is freed
  // either way.
  const bool ok = EGifPutScreenDesc(w->gif, image.width, image.height, BITS_PER_PIXEL, 0, map) == GIF_OK &&
                  EGifPutImageDesc(w->gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
  GifFreeMapObject(map);
  w->row.resize(static_cast<std::size_t>(image.width));
  return ok;
}

// Clearing `gif` makes a second close do nothing. A failing close marks the write as failed, so
// the file is not placed.
void close(writer_s *w) {
  if (w->gif == nullptr)
    return;
  int error = 0;
  if (EGifCloseFile(w->gif, &error) != GIF_OK)
    w->failed = true;
  w->gif = nullptr;
}

} // namespace

GIF_image_s *GIFAllocImage(int height, int width, int colours, const unsigned char *red,
                           const unsigned char *green, const unsigned char *blue, const char *file_name) {
  // Only the plane pointers are stored, so the planes must stay valid until GIFWriteImage reads
  // them.
  auto *image = new GIF_image_s;
  image->height = height;
  image->width = width;
  image->colours = colours;
  image->red = red;
  image->green = green;
  image->blue = blue;
  if (file_name != nullptr) {
    // Names longer than 259 characters are truncated, and the buffer always ends in a terminator.
    std::strncpy(image->file_name, file_name, sizeof image->file_name - 1);
    image->file_name[sizeof image->file_name - 1] = '\0';
  }
  return image;
}

int GIFWriteImage(GIF_image_s *image) {
  // A record that already has a writer is refused, so a file cannot be started twice.
  if (image == nullptr || image->writer != nullptr || image->width < 1 || image->height < 1 ||
      image->width > LARGEST_SIDE || image->height > LARGEST_SIDE || image->colours < 1 ||
      image->colours > MAP_SIZE || image->red == nullptr || image->green == nullptr || image->blue == nullptr)
    return 0;
  auto *w = new writer_s;
  if (!picture::begin(image->file_name, &w->out)) {
    delete w;
    return 0;
  }
  // On a failed start the handle is closed and the new file is dropped, leaving any old file of
  // that name unchanged.
  if (!start(w, *image)) {
    close(w);
    picture::finish(&w->out, false);
    delete w;
    return 0;
  }
  image->writer = w;
  return 1;
}

int GIFWriteNextScanline(GIF_image_s *image, const unsigned char *row) {
  auto *w = image != nullptr ? static_cast<writer_s *>(image->writer) : nullptr;
  if (w == nullptr || w->failed || row == nullptr || w->rows >= image->height)
    return 0;
  // Copies exactly `width` bytes into the writer's own buffer, which giflib takes as a non-const
  // pointer.
  std::memcpy(w->row.data(), row, w->row.size());
  if (EGifPutLine(w->gif, w->row.data(), image->width) != GIF_OK) {
    w->failed = true;
    return 0;
  }
  ++w->rows;
  return 1;
}

int GIFDeleteImage(GIF_image_s *image) {
  if (image == nullptr)
    return 0;
  auto *w = static_cast<writer_s *>(image->writer);
  int written = 0;
  if (w != nullptr) {
    // The file counts only when every row was written. `failed` is checked again after close()
    // because closing can fail too.
    const bool complete = !w->failed && w->rows == image->height;
    close(w);
    written = picture::finish(&w->out, complete && !w->failed) ? 1 : 0;
    delete w;
  }
  delete image;
  return written;
}
