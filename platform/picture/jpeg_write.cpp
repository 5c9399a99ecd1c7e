// JPEG files through libjpeg. Its default error handler ends the process:
// this one jumps back to the set-jump point of the function of this file
// that made the call (a function without objects that have destructors),
// which answers a failure.
#include <csetjmp>
#include <cstring>

#include <cstdio> // libjpeg's header needs FILE first
#include <jpeglib.h>

#include "picture/picture.h"
#include "picture_internal.h"

namespace {

// The manager must stay the first member, because libjpeg hands back a pointer to it and
// error_exit casts that pointer to error_s.
struct error_s {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Holds one file's compressor, its error jump and its output, kept alive from JPEGWriteImage to
// JPEGDeleteImage.
struct writer_s {
  jpeg_compress_struct cinfo;
  error_s error;
  picture::output_s out;
  bool started = false;
  bool failed = false;
  int rows = 0;
};

// Jumps to the point set by whichever of start, write_row or finish_compress made the failing
// call, and that function then returns 0.
[[noreturn]] void error_exit(j_common_ptr cinfo) {
  auto *error = reinterpret_cast<error_s *>(cinfo->err);
  std::longjmp(error->jump, 1);
}

void no_message(j_common_ptr) {}

// Like each function here that calls setjmp, this returns 0 when a libjpeg error jumps back into
// it.
int start(writer_s *w, int width, int height, int quality) {
  if (setjmp(w->error.jump))
    return 0;
  jpeg_create_compress(&w->cinfo);
  jpeg_stdio_dest(&w->cinfo, w->out.stream);
  w->cinfo.image_width = static_cast<JDIMENSION>(width);
  w->cinfo.image_height = static_cast<JDIMENSION>(height);
  w->cinfo.input_components = 3;
  w->cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&w->cinfo);
  // TRUE restricts the quantisation tables to baseline JPEG values.
  jpeg_set_quality(&w->cinfo, quality, TRUE);
  jpeg_start_compress(&w->cinfo, TRUE);
  return 1;
}

int write_row(writer_s *w, const unsigned char *row) {
  if (setjmp(w->error.jump))
    return 0;
  // libjpeg's row type is non-const; the row is only read.
  JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
  return jpeg_write_scanlines(&w->cinfo, rows, 1) == 1 ? 1 : 0;
}

int finish_compress(writer_s *w) {
  if (setjmp(w->error.jump))
    return 0;
  jpeg_finish_compress(&w->cinfo);
  return 1;
}

void destroy(writer_s *w) { jpeg_destroy_compress(&w->cinfo); }

constexpr int LARGEST_SIDE = JPEG_MAX_DIMENSION;

} // namespace

JPEG_image_s *JPEGAllocImage() { return new JPEG_image_s; }

int JPEGWriteImage(JPEG_image_s *image) {
  if (image == nullptr || image->writer != nullptr || image->width < 1 || image->height < 1 ||
      image->width > LARGEST_SIDE || image->height > LARGEST_SIDE ||
      std::memchr(image->file_name, '\0', sizeof image->file_name) == nullptr)
    return 0;
  auto *w = new writer_s;
  // The compressor is zeroed so it holds no stale pointers before jpeg_create_compress, which
  // destroy() may follow if start fails.
  std::memset(&w->cinfo, 0, sizeof w->cinfo);
  // libjpeg needs the error manager set before jpeg_create_compress.
  w->cinfo.err = jpeg_std_error(&w->error.manager);
  w->error.manager.error_exit = error_exit;
  w->error.manager.output_message = no_message;
  if (!picture::begin(image->file_name, &w->out)) {
    delete w;
    return 0;
  }
  // A quality outside 1..100 falls back to 90; for example 0 becomes 90 and 75 stays 75.
  const int quality = image->quality < 1 || image->quality > 100 ? 90 : image->quality;
  if (start(w, image->width, image->height, quality) == 0) {
    destroy(w);
    picture::finish(&w->out, false);
    delete w;
    return 0;
  }
  w->started = true;
  image->writer = w;
  return 1;
}

int JPEGWriteNextScanline(JPEG_image_s *image, const unsigned char *row) {
  auto *w = image != nullptr ? static_cast<writer_s *>(image->writer) : nullptr;
  if (w == nullptr || w->failed || row == nullptr || w->rows >= image->height)
    return 0;
  if (write_row(w, row) == 0) {
    w->failed = true;
    return 0;
  }
  ++w->rows;
  return 1;
}

int JPEGDeleteImage(JPEG_image_s *image) {
  if (image == nullptr)
    return 0;
  auto *w = static_cast<writer_s *>(image->writer);
  int written = 0;
  if (w != nullptr) {
    // Because of short-circuiting, compression is finished only for a complete, unfailed image. An
    // incomplete one is destroyed and its file dropped.
    const bool complete = !w->failed && w->rows == image->height && finish_compress(w) == 1;
    destroy(w);
    written = picture::finish(&w->out, complete) ? 1 : 0;
    delete w;
  }
  delete image;
  return written;
}
