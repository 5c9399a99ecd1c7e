// The time the graphics pipeline's drawing takes, on the session's clock.
#include "headless_internal.h"
#include "winlayer/graphics/cgpx.h"

#include "headless/headless.h"

void CGPX_spend_drawing_time(std::uint64_t us) { hl::spend_clock(us); }

double CGPX_ask_clock_seconds() {
  constexpr double US_PER_SECOND = 1e6;
  return static_cast<double>(HL_now_us()) / US_PER_SECOND;
}
