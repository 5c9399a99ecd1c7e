// Rectifying every candidate of a snap pick: ten curves under the ball in
// one place, a thousand in another. Each candidate costs what it costs
// among ten ("growth"): nothing is walked per candidate that grows with the
// others under the ball.
#include <benchmark/benchmark.h>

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

constexpr int FEW = 10;
constexpr int MANY = 1000;
constexpr tag_t FIRST_OF_FEW = 100;
constexpr tag_t FIRST_OF_MANY = 1000;

// Ten lines crossing near (100, 100) and a thousand near (600, 600).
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

void BM_snap_rectify_growth(benchmark::State &state) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
  load_model();
  bench::growth(state, FEW, MANY, rectify_candidates);
  ERROR_take_captured_log();
}

} // namespace

BENCHMARK(BM_snap_rectify_growth)->Unit(benchmark::kMillisecond)->Iterations(5);
