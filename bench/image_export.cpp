// Images of the graphics window at the sizes users export:
// - the PNG writer on a 3840 x 2160 window costs what libpng writing the
//   same raster directly costs ("ratio", the writer's render included), and
//   per pixel what it costs on a 384 x 216 window ("growth");
// - rendering the window's objects into its raster, less the empty
//   window's render, costs per object at 100,000 objects what it costs at
//   1,000 ("growth"), beside a plain loop filling the same boxes and
//   stepping along the same lines in an RGB buffer ("ratio").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <png.h>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "kvui/graphics/image/image_internal.h"
#include "modeldoc/model/model.h"
#include "rendersvc/cgp_raster.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/dvc.h"
#include "session_reset.h"

namespace fs = std::filesystem;

namespace {

constexpr int SCREEN_WIDTH = 3840;
constexpr int SCREEN_HEIGHT = 2160;
constexpr int SMALL_SCREEN_WIDTH = 384;
constexpr int SMALL_SCREEN_HEIGHT = 216;
constexpr int FEW_OBJECTS = 1000;
constexpr int MANY_OBJECTS = 100000;
constexpr int WINDOW_WIDTH = 1000;
constexpr int WINDOW_HEIGHT = 800;

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
}

std::string scratch_file(const char *name) {
  return (fs::temp_directory_path() / ("kvui-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// libpng alone: the same raster, the same header, one call.
bool plain_png(const std::string &file, const std::vector<unsigned char> &rgb, int width, int height) {
  FILE *out = std::fopen(file.c_str(), "wb");
  if (out == nullptr)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgb.data()) + static_cast<std::size_t>(y) * width * 3;
  bool ok = true;
  if (setjmp(png_jmpbuf(png))) {
    ok = false;
  } else {
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  return ok;
}

void BM_png_against_libpng(benchmark::State &state) {
  start_session();
  std::string error;
  MODEL_load_text("part 1\nview 1 0 0 3840 2160 work\n"
                  "object 10 type=15 colour=181 box=1:100,100,1900,1000\n"
                  "object 11 type=3 line=0,1500,0,3839,1500,0 box=1:0,1490,3839,1510\n",
                  &error);
  IMAGE_data_s request{};
  const std::string library_file = scratch_file("window.png");
  const std::string plain_file = scratch_file("plain.png");
  std::snprintf(request.file_name, sizeof request.file_name, "%s", library_file.c_str());
  request.format = IMAGE_FORMAT_PNG;
  // The window at each size and its raster, for libpng alone.
  constexpr int SMALL_PIXELS = SMALL_SCREEN_WIDTH * SMALL_SCREEN_HEIGHT, LARGE_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
  const auto define_window = [](int pixels) {
    if (pixels == SMALL_PIXELS)
      DSS_DVC_define_device(DSS_DVC_ask_current_device(), 0, 0, SMALL_SCREEN_WIDTH, SMALL_SCREEN_HEIGHT);
    else
      DSS_DVC_define_device(DSS_DVC_ask_current_device(), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  };
  std::vector<unsigned char> rgb[2];
  for (const int pixels : {SMALL_PIXELS, LARGE_PIXELS}) {
    define_window(pixels);
    kvui::image::raster_s raster;
    if (!kvui::image::render(request, &raster)) {
      state.SkipWithError("no raster");
      return;
    }
    rgb[pixels == SMALL_PIXELS ? 0 : 1].assign(raster.pixels, raster.pixels + static_cast<std::size_t>(pixels) * 3);
    raster.reset();
  }
  bench::paired_growth(
      state, SMALL_PIXELS, LARGE_PIXELS,
      [&](int pixels) {
        define_window(pixels);
        if (kvui::image::write_png(request) != 1)
          state.SkipWithError("the writer failed");
      },
      [&](int pixels) {
        const bool small = pixels == SMALL_PIXELS;
        if (!plain_png(plain_file, rgb[small ? 0 : 1], small ? SMALL_SCREEN_WIDTH : SCREEN_WIDTH,
                       small ? SMALL_SCREEN_HEIGHT : SCREEN_HEIGHT))
          state.SkipWithError("libpng failed");
      });
  fs::remove(library_file);
  fs::remove(plain_file);
}

// A window of `count` objects: filled boxes and lines spread over it.
void load_objects(int count) {
  std::string error;
  MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n", &error);
  for (int i = 0; i < count; ++i) {
    const int x = (i * 37) % (WINDOW_WIDTH - 20), y = (i * 53) % (WINDOW_HEIGHT - 20);
    const std::string tag = std::to_string(100 + i);
    const std::string line =
        i % 2 == 0 ? tag + " type=15 colour=" + std::to_string(1 + i % 216) + " box=1:" + std::to_string(x) + "," +
                         std::to_string(y) + "," + std::to_string(x + 8) + "," + std::to_string(y + 8)
                   : tag + " type=3 line=" + std::to_string(x) + "," + std::to_string(y) + ",0," +
                         std::to_string(x + 12) + "," + std::to_string(y + 6) + ",0 box=1:" + std::to_string(x) + "," +
                         std::to_string(y) + "," + std::to_string(x + 12) + "," + std::to_string(y + 6);
    MODEL_add_object_line(line.c_str(), &error);
  }
}

double render_ns(int objects, int rounds) {
  load_objects(objects);
  CGP_raster_request_s request;
  request.device = DSS_DVC_ask_current_device();
  double total = 0;
  for (int r = 0; r < rounds; ++r) {
    unsigned char *pixels = nullptr;
    int width = 0, height = 0;
    total += bench::cpu_ns_of([&] { CGP_create_raster_image(&request, &width, &height, &pixels); });
    CGP_free_raster_image(pixels);
  }
  return total / rounds;
}

// The plain floor: the same objects drawn into an RGB buffer of the
// window, each box filled and each line stepped along pixel by pixel.
// The buffer is cleared before the timing, so that no empty render need
// be taken away.
double plain_render_ns(int count, std::vector<unsigned char> *rgb) {
  rgb->assign(static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT * 3, 0);
  return bench::cpu_ns_of([&] {
    const auto put = [&](int x, int y, int colour) {
      unsigned char *p = rgb->data() + (static_cast<std::size_t>(y) * WINDOW_WIDTH + x) * 3;
      p[0] = static_cast<unsigned char>(colour);
      p[1] = static_cast<unsigned char>(colour >> 1);
      p[2] = static_cast<unsigned char>(colour >> 2);
    };
    for (int i = 0; i < count; ++i) {
      const int x = (i * 37) % (WINDOW_WIDTH - 20), y = (i * 53) % (WINDOW_HEIGHT - 20);
      if (i % 2 == 0) {
        for (int dy = 0; dy <= 8; ++dy)
          for (int dx = 0; dx <= 8; ++dx)
            put(x + dx, y + dy, 1 + i % 216);
      } else {
        for (int step = 0; step <= 12; ++step)
          put(x + step, y + step / 2, 255);
      }
    }
    benchmark::DoNotOptimize(rgb->data());
  });
}

void BM_render_objects_growth(benchmark::State &state) {
  start_session();
  constexpr int ROUNDS = 5;
  double few = 0, many = 0, plain_few = 0, plain_many = 0;
  std::vector<unsigned char> rgb;
  for (auto _ : state) {
    const double empty = render_ns(0, ROUNDS);
    few += (render_ns(FEW_OBJECTS, ROUNDS) - empty) / FEW_OBJECTS;
    const double empty_again = render_ns(0, ROUNDS);
    many += (render_ns(MANY_OBJECTS, ROUNDS) - empty_again) / MANY_OBJECTS;
    plain_few += plain_render_ns(FEW_OBJECTS, &rgb) / FEW_OBJECTS;
    plain_many += plain_render_ns(MANY_OBJECTS, &rgb) / MANY_OBJECTS;
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW_OBJECTS, MANY_OBJECTS, few / iterations, many / iterations,
                         plain_few / iterations, plain_many / iterations);
}

} // namespace

BENCHMARK(BM_png_against_libpng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_render_objects_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
