// Rectifying every candidate of a snap pick: a thousand curves under the
// ball in one place, ten thousand in another. Each candidate costs what it
// costs among a thousand ("growth", at most 2 a tenfold): nothing is walked
// per candidate that grows with the others under the ball. Ten thousand is
// the largest size: far more curves than a ball ever holds, and each
// candidate is rectified in turn. The baseline computes the same points
// plainly for each candidate: its ends, its midpoint, where it meets the
// next and the nearest point on it, and keeps the nearest ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "session_reset.h"
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>

namespace {

constexpr int FEW = 1000;
constexpr int MANY = 10000;
constexpr tag_t FIRST_OF_FEW = 100;
constexpr tag_t FIRST_OF_MANY = 10000;

// A thousand lines crossing near (100, 100) and ten thousand near
// (600, 600).
void load_model() {
  std::string text = "part 1\nview 1 0 0 1000 800 work\n";
  auto add = [&text](tag_t tag, double x, double y, int i) {
    text += "object " + std::to_string(tag) + " type=3 line=" + std::to_string(x - 50) + "," +
            std::to_string(y - 50 + i * 0.01) + ",0," + std::to_string(x + 50) + "," + std::to_string(y + 50) +
            ",0 box=1:" + std::to_string(x - 50) + "," + std::to_string(y - 50) + "," + std::to_string(x + 50) +
            "," + std::to_string(y + 50) + "\n";
  };
  for (int i = 0; i < FEW; ++i)
    add(FIRST_OF_FEW + static_cast<tag_t>(i), 100, 100, i);
  for (int i = 0; i < MANY; ++i)
    add(FIRST_OF_MANY + static_cast<tag_t>(i), 600, 600, i);
  std::string error;
  MODEL_load_text(text.c_str(), &error);
}

// Rectifies the n candidates of one pick, each with the next as its second
// object, as the engine does.
void rectify_candidates(int n) {
  const tag_t first = n == FEW ? FIRST_OF_FEW : FIRST_OF_MANY;
  const double at = n == FEW ? 100 : 600;
  const double cursor[3] = {at, at, 0};
  for (int i = 0; i < n; ++i) {
    INFER_PT_data_s *record = INFER_PT_create_data();
    SEL_selected_object_s object{}, next{};
    object.eid = first + static_cast<tag_t>(i);
    object.view = 1;
    next.eid = i + 1 < n ? object.eid + 1 : NULL_TAG;
    INFER_PT_set_snap_objects(record, &object, &next);
    INFER_PT_set_vdc_pos(record, cursor, DISPLAY_ask_tag_of_vseq(1));
    INFER_PT_set_methods_mask(record, INFER_PT_METHOD_ENDP | INFER_PT_METHOD_MIDP | INFER_PT_METHOD_INTX |
                                          INFER_PT_METHOD_CURV);
    INFER_PT_rectify_pos(&record);
    INFER_PT_free_data(record);
  }
}

struct point_s {
  double x, y;
};

// The line of candidate i near (at, at), as the model has it.
void line_of(double at, int i, point_s *a, point_s *b) {
  *a = {at - 50, at - 50 + i * 0.01};
  *b = {at + 50, at + 50};
}

double dist_sq(point_s p, point_s q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y); }

// The baseline: the nearest of the snap points of each candidate.
void plain_candidates(int n) {
  const double at = n == FEW ? 100 : 600;
  const point_s cursor{at, at};
  double best = 1e300;
  for (int i = 0; i < n; ++i) {
    point_s a, b, c, d;
    line_of(at, i, &a, &b);
    best = std::min({best, dist_sq(cursor, a), dist_sq(cursor, b),
                     dist_sq(cursor, {(a.x + b.x) / 2, (a.y + b.y) / 2})});
    if (i + 1 < n) {
      line_of(at, i + 1, &c, &d);
      const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
      if (den != 0) {
        const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
        best = std::min(best, dist_sq(cursor, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
      }
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((cursor.x - a.x) * dx + (cursor.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, dist_sq(cursor, {a.x + t * dx, a.y + t * dy}));
  }
  benchmark::DoNotOptimize(best);
}

void BM_snap_rectify_growth(benchmark::State &state) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
  load_model();
  bench::paired_growth(state, FEW, MANY, rectify_candidates, plain_candidates);
  ERROR_take_captured_log();
}

} // namespace

BENCHMARK(BM_snap_rectify_growth)->Unit(benchmark::kMillisecond)->Iterations(5);
