// PNG files through libpng. libpng reports an error by a long jump to the
// caller's set-jump point: every call into it is made from a function of
// this file that holds no object with a destructor, and the jump lands
// there as a failed answer, never in the caller's frames.
#include <csetjmp>

#include <png.h>

#include "picture/picture.h"
#include "picture_internal.h"

namespace {

// This is libpng's write callback. A short write records errno and raises png_error, which jumps
// back to the setjmp in write_png.
void write_data(png_structp png, png_bytep data, png_size_t length) {
  auto *out = static_cast<picture::output_s *>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, out->stream) != length) {
    picture::write_failed(out);
    png_error(png, "write failed");
  }
}

// A failed flush is only recorded; finish() then drops the file.
void flush_data(png_structp png) {
  auto *out = static_cast<picture::output_s *>(png_get_io_ptr(png));
  if (std::fflush(out->stream) != 0)
    picture::write_failed(out);
}

// Discards libpng's warnings.
void quiet_warning(png_structp, png_const_charp) {}

int set_ihdr(png_struct_def *png, png_info_def *info, std::uint32_t width, std::uint32_t height, int bit_depth,
             int colour_type, int interlace, int compression, int filter) {
  if (png == nullptr || info == nullptr)
    return 0;
  // The jump point is set before the libpng call, so png_error lands here and the function returns
  // 0.
  if (setjmp(png_jmpbuf(png)))
    return 0;
  png_set_IHDR(png, info, width, height, bit_depth, colour_type, interlace, compression, filter);
  return 1;
}

int set_rows(png_struct_def *png, png_info_def *info, unsigned char **rows) {
  if (png == nullptr || info == nullptr || rows == nullptr)
    return 0;
  if (setjmp(png_jmpbuf(png)))
    return 0;
  png_set_rows(png, info, rows);
  return 1;
}

int write_png(png_struct_def *png, png_info_def *info, int transforms, void *params) {
  if (png == nullptr || info == nullptr)
    return 0;
  if (setjmp(png_jmpbuf(png)))
    return 0;
  png_write_png(png, info, transforms, params);
  return 1;
}

// The table PNG_load_image hands out; here it always points to these three wrappers.
constexpr PNG_ops_s OPS{set_ihdr, set_rows, write_png};

} // namespace

const PNG_ops_s *PNG_load_image() { return &OPS; }

int PNG_init_write(const char *file_name, png_struct_def **png, png_info_def **info) {
  if (png == nullptr || info == nullptr)
    return 0;
  *png = nullptr;
  *info = nullptr;
  // The output record is heap-allocated because it becomes libpng's I/O pointer and must live
  // until PNG_terminate_write frees it.
  auto *out = new picture::output_s;
  if (!picture::begin(file_name, out)) {
    delete out;
    return 0;
  }
  // No error function is given, so libpng's own handler takes over and long-jumps to png_jmpbuf.
  png_structp made = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet_warning);
  png_infop made_info = made != nullptr ? png_create_info_struct(made) : nullptr;
  if (made_info == nullptr) {
    png_destroy_write_struct(&made, nullptr);
    picture::finish(out, false);
    delete out;
    return 0;
  }
  png_set_write_fn(made, out, write_data, flush_data);
  *png = made;
  *info = made_info;
  return 1;
}

int PNG_terminate_write(png_struct_def *png, png_info_def *info, int error) {
  if (png == nullptr)
    return 0;
  // The I/O pointer is read before the write struct is destroyed, since destroying it frees the
  // place where the pointer is kept.
  auto *out = static_cast<picture::output_s *>(png_get_io_ptr(png));
  png_structp p = png;
  png_infop i = info;
  png_destroy_write_struct(&p, i != nullptr ? &i : nullptr);
  if (out == nullptr)
    return 0;
  // An error flag of 0 means success, and only then may the file take its name.
  const bool placed = picture::finish(out, error == 0);
  delete out;
  return placed ? 1 : 0;
}
