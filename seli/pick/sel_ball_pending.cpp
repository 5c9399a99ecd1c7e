// Stands for the selection ball until the pick code that measures with it
// lands: the ball's type and its size in both units.
#include "kvui/base/session_state.h"
#include <kvui/sel_ball.h>

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double START_SIZE_INCHES = 0.22;

struct state_s {
  int type = SEL_BALL_INCHES;
  double inches = START_SIZE_INCHES;
  double mm = START_SIZE_INCHES * MM_PER_INCH;
};
state_s s;
const kvui::session_registration reg{"selection ball", [] { s = state_s{}; }};

} // namespace

void SEL_set_ball(int type, double size) {
  s.type = type;
  if (type == SEL_BALL_INCHES) {
    s.inches = size;
    s.mm = size * MM_PER_INCH;
  } else {
    s.inches = size / MM_PER_INCH;
    s.mm = size;
  }
}

void SEL_ask_ball(int *type, double *size) {
  if (type != nullptr)
    *type = s.type;
  if (size != nullptr)
    *size = s.type == SEL_BALL_MM ? s.mm : s.inches;
}
