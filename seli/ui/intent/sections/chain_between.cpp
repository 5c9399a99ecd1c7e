// The stretch of a discovered chain between a picked start and a picked
// end: the walk leaves the start from its end farther from the pick, so
// that a start picked near one end runs on through its other end.
#include <algorithm>
#include <memory>
#include <vector>

#include "basesvc/memory/sm.h"
#include "sampler/curves.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

struct evaluator_deleter_s {
  void operator()(EVC_evaluator_s *evaluator) const { EVC_free(evaluator); }
};
using evaluator_t = std::unique_ptr<EVC_evaluator_s, evaluator_deleter_s>;

// The seed's end that the stretch leaves from: its end parameter when the
// pick lies at or before the middle of its range, else its start. False
// when the seed is no curve or the pick no point.
bool leaving_end(tag_t seed, const double pick[3], double end[3]) {
  const evaluator_t evaluator{EVC_initialize(seed)};
  double t0 = 0, t1 = 0, t = 0, closest[3];
  if (!evaluator || !EVC_ask_curve_limits(evaluator.get(), &t0, &t1) ||
      !EVC_ask_closest_point(evaluator.get(), pick, &t, closest))
    return false;
  EVC_evaluate(evaluator.get(), t <= (t0 + t1) / 2 ? t1 : t0, end);
  return true;
}

// Whether the entity comes within the tolerance of the point.
bool touches(tag_t entity, const double point[3], double tolerance) {
  const evaluator_t evaluator{EVC_initialize(entity)};
  double t = 0, closest[3];
  if (!evaluator || !EVC_ask_closest_point(evaluator.get(), point, &t, closest))
    return false;
  const double d[3] = {closest[0] - point[0], closest[1] - point[1], closest[2] - point[2]};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= tolerance * tolerance;
}

// Entities from the seed at `from`, stepping by `step` (wrapping round a
// cycle when `cyclic`), up to and with the end entity; a walk that comes
// back to the seed stops before taking it twice.
std::vector<tag_t> walk(const tag_t *chain, int count, int from, int step, bool cyclic, tag_t end) {
  std::vector<tag_t> taken{chain[from]};
  if (chain[from] == end)
    return taken;
  for (int i = from + step, steps = 1; steps < count; i += step, ++steps) {
    if (cyclic)
      i = (i + count) % count;
    else if (i < 0 || i >= count)
      break;
    if (chain[i] == chain[from])
      break;
    taken.push_back(chain[i]);
    if (chain[i] == end)
      break;
  }
  return taken;
}

} // namespace

void UI_SC_trim_chain_between(tag_t seed, tag_t end_entity, double pick_point[3], const tag_t *chain,
                              int chain_count, double tolerance, bool closed, tag_t **out_tags,
                              int *out_count) {
  if (out_tags != nullptr)
    *out_tags = nullptr;
  if (out_count != nullptr)
    *out_count = 0;
  if (chain == nullptr || chain_count <= 0 || out_tags == nullptr || out_count == nullptr)
    return;
  std::vector<tag_t> stretch;
  double end[3] = {0, 0, 0};
  const bool has_end = pick_point != nullptr && leaving_end(seed, pick_point, end);
  if (chain_count == 1) {
    stretch.push_back(chain[0]);
  } else {
    const tag_t *found = std::find(chain, chain + chain_count, seed);
    const int at = found == chain + chain_count ? 0 : static_cast<int>(found - chain);
    auto leaves = [&](int i) { return has_end && touches(chain[i], end, tolerance); };
    if (closed) {
      const int next = (at + 1) % chain_count;
      stretch = walk(chain, chain_count, at, leaves(next) ? 1 : -1, true, end_entity);
    } else if (at + 1 < chain_count && leaves(at + 1)) {
      stretch = walk(chain, chain_count, at, 1, false, end_entity);
    } else if (at > 0 && (at + 1 < chain_count || leaves(at - 1))) {
      stretch = walk(chain, chain_count, at, -1, false, end_entity);
    }
  }
  if (has_end)
    std::copy(end, end + 3, pick_point);
  if (stretch.empty())
    return;
  *out_tags = static_cast<tag_t *>(SM_alloc_persistent(stretch.size() * sizeof(tag_t)));
  std::copy(stretch.begin(), stretch.end(), *out_tags);
  *out_count = static_cast<int>(stretch.size());
}
