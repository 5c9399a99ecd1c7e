// The pick tests of large drawn objects: a tool path of 10^5 motion events
// against one of 10^3, and an annotation of 10^5 pieces against one of
// 10^3, each beside a plain loop measuring the same segments ("ratio"). The
// growth counter is the cost per event (per piece) of the large object over
// that of the small one, in thread CPU time: a pick stays flat per event
// and per piece as objects grow.
#include "bench_pair.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "basesvc/memory/sm.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "seli/pick/sel_pick_internal.h"
#include "session_reset.h"
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

namespace {

constexpr int SMALL_PATH = 1000;
constexpr int LARGE_PATH = 100000;
constexpr int SMALL_NOTE = 1000;
constexpr int LARGE_NOTE = 100000;
constexpr int WORDS_PER_LINE = 50;
constexpr MODEL_tag_t PATH_TAGS[2] = {7, 8};
constexpr MODEL_tag_t NOTE_TAGS[2] = {5, 6};

// Every move runs across the pick, so that none is passed over by its box.
void add_path(std::string &text, MODEL_tag_t tag, int events) {
  const std::string t = std::to_string(tag);
  text += "object " + t + " type=126\ntoolpath " + t + " start=0,0,0\n";
  for (int i = 0; i < events; ++i)
    text += "event " + t + (i % 2 == 0 ? " tip=10,0,0\n" : " tip=0,0.5,0\n");
}

// One-segment lines stacked above the pick.
void add_note(std::string &text, MODEL_tag_t tag, int pieces) {
  const std::string t = std::to_string(tag);
  text += "object " + t + " type=25 subtype=3\n";
  for (int i = 0; i < pieces; i += WORDS_PER_LINE) {
    text += "annotation " + t;
    for (int k = i; k < pieces && k < i + WORDS_PER_LINE; ++k) {
      const std::string y = std::to_string(1 + k);
      text += " line=0," + y + ",10," + y;
    }
    text += "\n";
  }
}

// The squared distance from `p` to the segment from `a` to `b`.
double segment_dist_sq(const double p[2], const double a[2], const double b[2]) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length_sq = dx * dx + dy * dy;
  double t = length_sq > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length_sq : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
  return ex * ex + ey * ey;
}

void load_model() {
  std::string text = "part 1\nview 1 0 0 100 100 trans=0,0,0\n";
  add_path(text, PATH_TAGS[0], SMALL_PATH);
  add_path(text, PATH_TAGS[1], LARGE_PATH);
  add_note(text, NOTE_TAGS[0], SMALL_NOTE);
  add_note(text, NOTE_TAGS[1], LARGE_NOTE);
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0 || !DSS_VIEW_load_entsel(1))
    std::abort();
}

void BM_ToolPathPerEvent(benchmark::State &state) {
  kvui_test_reset_session();
  load_model();
  SEL_selected_object_s candidate{};
  SEL_initialize_selected_object(&candidate, PATH_TAGS[0], 126, 0);
  SEL_z_check_s zc{};
  zc.candidate = &candidate;
  const double pick[2] = {5, 0.1};
  // The baseline: the nearest of the path's moves, each a segment from the
  // tip before it.
  auto plain_path = [&](int events) {
    double best = 1e300;
    double from[2] = {0, 0};
    for (int i = 0; i < events; ++i) {
      const double to[2] = {i % 2 == 0 ? 10.0 : 0.0, i % 2 == 0 ? 0.0 : 0.5};
      best = std::min(best, segment_dist_sq(pick, from, to));
      from[0] = to[0];
      from[1] = to[1];
    }
    benchmark::DoNotOptimize(best);
  };
  bench::paired_growth(
      state, SMALL_PATH, LARGE_PATH,
      [&](int events) {
        double dist = 0, nearest[2];
        void *cell = nullptr;
        benchmark::DoNotOptimize(SEL__dist_sq_to_tool_path(
            events == SMALL_PATH ? PATH_TAGS[0] : PATH_TAGS[1], pick, &zc, &dist, nearest, &cell));
        SM_free_selection_area();
      },
      plain_path);
  MODEL__reset_for_tests();
}
BENCHMARK(BM_ToolPathPerEvent)->Unit(benchmark::kMillisecond);

void BM_AnnotationPerPiece(benchmark::State &state) {
  kvui_test_reset_session();
  load_model();
  SEL_selected_object_s candidate{};
  SEL_initialize_selected_object(&candidate, NOTE_TAGS[0], 25, 3);
  SEL_z_check_s zc{};
  zc.candidate = &candidate;
  const double pick[2] = {5, 0};
  // The baseline: the nearest of the note's one-segment lines.
  auto plain_note = [&](int pieces) {
    double best = 1e300;
    for (int k = 0; k < pieces; ++k) {
      const double y = 1 + k;
      const double a[2] = {0, y}, b[2] = {10, y};
      best = std::min(best, segment_dist_sq(pick, a, b));
    }
    benchmark::DoNotOptimize(best);
  };
  bench::paired_growth(
      state, SMALL_NOTE, LARGE_NOTE,
      [&](int pieces) {
        double dist = 0, nearest[2];
        benchmark::DoNotOptimize(SEL_dist_sq_to_annotation(
            nullptr, pieces == SMALL_NOTE ? NOTE_TAGS[0] : NOTE_TAGS[1], pick, &zc, 1, &dist, nearest));
      },
      plain_note);
  MODEL__reset_for_tests();
}
BENCHMARK(BM_AnnotationPerPiece)->Unit(benchmark::kMillisecond);

} // namespace
