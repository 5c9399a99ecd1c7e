// Metafiles of a scanned outline: 1,000 and 1,000,000 polyline points
// parsed into the reader's record, beside a plain loop that decodes the
// same words and allocates each point with malloc ("ratio"). Per point the
// large file costs what the 1,000-point file does ("growth",
// "growth_per_decade"). The large file is a million points rather than
// 100,000 because a scanned outline is of that size: 125 polylines of the
// longest form, where 100,000 points are thirteen.
//
// Metafiles of many small elements (line widths and types, colours,
// rectangles, short polylines; about five bytes each in the file): per
// element 100,000 cost what 1,000 do ("growth", at most 2), beside a plain
// loop that decodes the same elements into a vector ("ratio"), and the
// record read takes a small multiple of the file's bytes
// ("result_bytes_per_file_byte"); a file of 15,000,000 such elements
// raises the process's peak by a small multiple of its size
// ("peak_bytes_per_file_byte"), and costs per element what one of
// 1,000,000 does, beside the same plain loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <malloc.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "heap_settle.h"
#include "headless/headless.h"
#include "session_reset.h"
#include <kvui/kvcgm.h>

namespace {

constexpr int SMALL = 1000;
constexpr int LARGE = 1000000;
constexpr int POINTS_PER_POLYLINE = 8000; // 32,000 bytes: a long-form length

void put(std::vector<unsigned char> &out, unsigned word) {
  out.push_back(static_cast<unsigned char>(word >> 8));
  out.push_back(static_cast<unsigned char>(word & 0xff));
}

void element(std::vector<unsigned char> &out, int element_class, int id, const std::vector<unsigned char> &params) {
  const unsigned head = static_cast<unsigned>(element_class) << 12 | static_cast<unsigned>(id) << 5;
  if (params.size() < 31) {
    put(out, head | static_cast<unsigned>(params.size()));
  } else {
    put(out, head | 31);
    put(out, static_cast<unsigned>(params.size()));
  }
  out.insert(out.end(), params.begin(), params.end());
  if (params.size() % 2 != 0)
    out.push_back(0);
}

// An integer-VDC metafile of one picture whose polylines hold `points`.
std::vector<unsigned char> metafile(int points) {
  std::vector<unsigned char> out;
  element(out, 0, 1, {4, 's', 'c', 'a', 'n'});
  element(out, 1, 3, {0, 0});
  element(out, 0, 3, {1, 'p'});
  for (int done = 0; done < points;) {
    const int n = std::min(POINTS_PER_POLYLINE, points - done);
    std::vector<unsigned char> params;
    for (int i = 0; i < n; ++i) {
      put(params, static_cast<unsigned>((done + i) % 30000));
      put(params, static_cast<unsigned>((done + i) % 7919));
    }
    element(out, 4, 1, params);
    done += n;
  }
  element(out, 0, 5, {});
  return out;
}

int read(const std::vector<unsigned char> &data) {
  KVCGM_metafile_s *m = KVCGM_get_metafile_from_stream(data.data(), data.size());
  int points = 0;
  if (m != nullptr && m->picture_count == 1)
    for (std::int32_t i = 0; i < m->pictures[0]->elements->count; ++i)
      points += static_cast<KVCGM_point_list_s *>(m->pictures[0]->elements->elements[i]->data)->count;
  KVCGM_free_metafile(m);
  return points;
}

// The same polylines' words decoded plainly, each point a malloc block.
int plain_read(const std::vector<unsigned char> &data, std::vector<void *> &points) {
  std::size_t at = 0;
  while (at + 2 <= data.size()) {
    const unsigned head = static_cast<unsigned>(data[at]) << 8 | data[at + 1];
    at += 2;
    std::size_t length = head & 0x1f;
    if (length == 31) {
      length = static_cast<std::size_t>(data[at]) << 8 | data[at + 1];
      at += 2;
    }
    if ((head >> 12) == 4 && ((head >> 5) & 0x7f) == 1)
      for (std::size_t p = at; p + 4 <= at + length; p += 4) {
        auto *point = static_cast<std::int32_t *>(std::malloc(2 * sizeof(double)));
        point[0] = static_cast<std::int16_t>(data[p] << 8 | data[p + 1]);
        point[2] = static_cast<std::int16_t>(data[p + 2] << 8 | data[p + 3]);
        points.push_back(point);
      }
    at += length + (length & 1);
  }
  const int count = static_cast<int>(points.size());
  for (void *point : points)
    std::free(point);
  points.clear();
  return count;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
}

void BM_metafile_polyline_points(benchmark::State &state) {
  // A million points' record and the plain loop's blocks: pages the
  // allocator would hand back and fault in again each time.
  static const bool held = (bench::hold_heap(std::size_t{128} << 20), true);
  (void)held;
  start_session();
  const std::vector<unsigned char> small = metafile(SMALL), large = metafile(LARGE);
  const auto data_of = [&](int points) -> const std::vector<unsigned char> & {
    return points == SMALL ? small : large;
  };
  std::vector<void *> points;
  points.reserve(LARGE);
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int n) {
        if (read(data_of(n)) != n)
          state.SkipWithError("the points were not read whole");
        bench::settle_heap();
      },
      [&](int n) {
        if (plain_read(data_of(n), points) != n)
          state.SkipWithError("the plain loop missed points");
        bench::settle_heap();
      });
}

// An integer-VDC metafile of one picture of `count` small elements, in a
// repeating mix.
std::vector<unsigned char> small_elements(int count) {
  std::vector<unsigned char> out;
  element(out, 0, 1, {4, 'm', 'a', 'n', 'y'});
  element(out, 1, 3, {0, 0});
  element(out, 0, 3, {1, 'p'});
  for (int i = 0; i < count; ++i) {
    const auto v = static_cast<unsigned char>(i % 200);
    switch (i % 8) {
    case 0: case 2: case 5: element(out, 5, 3, {0, v}); break; // LINE WIDTH
    case 1: case 3: element(out, 5, 2, {0, 1}); break;          // LINE TYPE
    case 4: element(out, 5, 4, {v, 20, 30}); break;             // LINE COLOUR
    case 6: element(out, 4, 11, {0, v, 0, 2, 0, 40, 1, 0}); break; // RECTANGLE
    default: element(out, 4, 1, {0, 1, 0, v, 0, 9, 0, 3}); break;  // POLYLINE of two points
    }
  }
  element(out, 0, 5, {});
  return out;
}

int element_count(const std::vector<unsigned char> &data) {
  KVCGM_metafile_s *m = KVCGM_get_metafile_from_stream(data.data(), data.size());
  const int count = m != nullptr && m->picture_count == 1 ? m->pictures[0]->elements->count : -1;
  KVCGM_free_metafile(m);
  return count;
}

// The plain loop: the same headers walked, each kept element's values
// decoded into one vector entry.
struct plain_element_s {
  int type;
  std::int16_t values[4];
};
int plain_elements(const std::vector<unsigned char> &data, std::vector<plain_element_s> &kept) {
  kept.clear();
  std::size_t at = 0;
  while (at + 2 <= data.size()) {
    const unsigned head = static_cast<unsigned>(data[at]) << 8 | data[at + 1];
    at += 2;
    std::size_t length = head & 0x1f;
    if (length == 31) {
      length = static_cast<std::size_t>(data[at]) << 8 | data[at + 1];
      at += 2;
    }
    const unsigned element_class = head >> 12;
    if (element_class == 4 || element_class == 5) {
      plain_element_s e{static_cast<int>(head >> 5 & 0x7f), {}};
      for (std::size_t p = 0; p + 2 <= length && p < 8; p += 2)
        e.values[p / 2] = static_cast<std::int16_t>(data[at + p] << 8 | data[at + p + 1]);
      kept.push_back(e);
    }
    at += length + (length & 1);
  }
  return static_cast<int>(kept.size());
}

constexpr int ELEMENTS_SMALL = 1000, ELEMENTS_LARGE = 100000;

// What the record of `data` holds of the heap once read, per byte of `data`.
double result_bytes_per_file_byte(const std::vector<unsigned char> &data) {
  malloc_trim(0);
  const struct mallinfo2 before = mallinfo2();
  KVCGM_metafile_s *m = KVCGM_get_metafile_from_stream(data.data(), data.size());
  const struct mallinfo2 after = mallinfo2();
  KVCGM_free_metafile(m);
  const double held = static_cast<double>(after.uordblks + after.hblkhd) -
                      static_cast<double>(before.uordblks + before.hblkhd);
  return held / static_cast<double>(data.size());
}

void BM_metafile_small_elements(benchmark::State &state) {
  // The record of the large file takes some megabytes a read: pages the
  // allocator would hand back and fault in again each time.
  static const bool held = (bench::hold_heap(std::size_t{64} << 20), true);
  (void)held;
  start_session();
  const std::vector<unsigned char> small = small_elements(ELEMENTS_SMALL), large = small_elements(ELEMENTS_LARGE);
  const auto data_of = [&](int count) -> const std::vector<unsigned char> & {
    return count == ELEMENTS_SMALL ? small : large;
  };
  std::vector<plain_element_s> kept;
  bench::paired_growth(
      state, ELEMENTS_SMALL, ELEMENTS_LARGE,
      [&](int count) {
        if (element_count(data_of(count)) != count)
          state.SkipWithError("the elements were not read whole");
        bench::settle_heap();
      },
      [&](int count) {
        if (plain_elements(data_of(count), kept) != count)
          state.SkipWithError("the plain loop missed elements");
        bench::settle_heap();
      });
  state.counters["file_bytes_per_element"] = static_cast<double>(large.size()) / ELEMENTS_LARGE;
  state.counters["result_bytes_per_file_byte"] = result_bytes_per_file_byte(large);
}

// A kilobyte figure of this process's status ("VmRSS", "VmHWM").
double status_kb(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string wanted = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, wanted.size(), wanted) == 0)
      return std::strtod(line.c_str() + wanted.size(), nullptr);
  return 0;
}

// A file of 15,000,000 small elements read once: the most resident memory
// the read adds, per byte of the file ("peak_bytes_per_file_byte"), and
// the time per element beside that of 1,000,000 ("growth", flat is 1),
// each beside the plain loop over the same file. These sizes rather than
// 1,000 and 100,000: the peak is the fault this case watches for, and it
// shows only once the record is some hundreds of megabytes.
void BM_metafile_peak_memory(benchmark::State &state) {
  constexpr int MILLION = 1000000, HUGE_FILE = 15000000;
  start_session();
  const std::vector<unsigned char> one = small_elements(MILLION);
  const std::vector<unsigned char> huge = small_elements(HUGE_FILE);
  // Every run starts from a heap handed back to the system, as the peak of
  // the large read needs: the reads and the plain loop's fresh vector each
  // pay for the pages they take.
  std::vector<plain_element_s> kept;
  const auto cold = [&] {
    std::vector<plain_element_s>().swap(kept);
    malloc_trim(0);
  };
  double peak = 0, one_ns = 0, huge_ns = 0, one_plain_ns = 0, huge_plain_ns = 0;
  for (auto _ : state) {
    cold();
    one_ns += bench::cpu_ns_of([&] {
      if (element_count(one) != MILLION)
        state.SkipWithError("the elements were not read whole");
    });
    cold();
    one_plain_ns += bench::cpu_ns_of([&] {
      if (plain_elements(one, kept) != MILLION)
        state.SkipWithError("the plain loop missed elements");
    });
    cold();
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from what is resident now
    const double before = status_kb("VmRSS");
    huge_ns += bench::cpu_ns_of([&] {
      if (element_count(huge) != HUGE_FILE)
        state.SkipWithError("the elements were not read whole");
    });
    peak = std::max(peak, status_kb("VmHWM") - before);
    cold();
    huge_plain_ns += bench::cpu_ns_of([&] {
      if (plain_elements(huge, kept) != HUGE_FILE)
        state.SkipWithError("the plain loop missed elements");
    });
  }
  const double iterations = static_cast<double>(state.iterations());
  const double one_runs = iterations * MILLION, huge_runs = iterations * HUGE_FILE;
  bench::growth_counters(state, MILLION, HUGE_FILE, one_ns / one_runs, huge_ns / huge_runs,
                         one_plain_ns / one_runs, huge_plain_ns / huge_runs);
  state.counters["file_mb"] = static_cast<double>(huge.size()) / 1e6;
  state.counters["peak_mb"] = peak / 1024;
  state.counters["peak_bytes_per_file_byte"] = peak * 1024 / static_cast<double>(huge.size());
}

} // namespace

BENCHMARK(BM_metafile_small_elements)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_metafile_peak_memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_metafile_polyline_points)->Unit(benchmark::kMillisecond)->Iterations(2);
