// What the mouse wheel's zoom of both releases shares: the position test,
// the factor of a notch and the number of notches of a delta.
#include "kvui/graphics/zoom/wheel_zoom.h"

#include <cstdlib>

#include <kvui/git_context.h>

#include "basesvc/errors/debug.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/events/git_engine.h"

namespace {

constexpr long long NOTCH = 120;        // ticks of one notch of an ordinary wheel
constexpr long long HALF_NOTCH_UP = 30; // a notch counts from three quarters
constexpr double SCALE_PER_NOTCH = 1.25;
constexpr double EDGE = 1e-10;
constexpr double PERCENT = 100;

} // namespace

namespace git::wheel {

bool inside_device(int device, const double position[3]) {
  double low[2], high[2];
  if (position == nullptr || !git::window_bounds(device, low, high))
    return false;
  return low[0] + EDGE <= position[0] && position[0] <= high[0] - EDGE && low[1] + EDGE <= position[1] &&
         position[1] <= high[1] - EDGE;
}

double factor_for(long long ticks) {
  double f = SCALE_PER_NOTCH;
  if (kvui::checking() && RDEBUG_ask_flag("GIT wheel", RDEBUG_FLAG_ON))
    f = 1 + GIT_ask_confirmation_delay() / PERCENT;
  return ticks > 0 ? 1 / f : f;
}

long long notches(long long ticks) { return (std::llabs(ticks) + HALF_NOTCH_UP) / NOTCH; }

} // namespace git::wheel
