// The selection ball: its type, its size in both units and the view in
// which a length in the view is measured.
#include <kvui/macro.h>
#include <kvui/sel_ball.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "modeldoc/geometry/geometry.h"

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double INCHES_PER_MM = 0.03937007874015748;

// Zero sizes and no type until a setter runs.
struct state_s {
  int type = 0;
  double inches = 0;
  double mm = 0;
  int view = 0;
};
state_s s;
const kvui::session_registration reg{"selection ball", [] { s = state_s{}; }};

} // namespace

int SEL_set_ball_and_type(int type, double size) {
  s.type = type;
  if (type == SEL_BALL_INCHES) {
    s.inches = size;
    s.mm = size * MM_PER_INCH;
  } else {
    s.inches = size * INCHES_PER_MM;
    s.mm = size;
  }
  return s.type;
}

void SEL_set_ball(int type, double size) { SEL_set_ball_and_type(type, size); }

void SEL_ask_ball_unscaled_in(int *type, double *size, bool inches) {
  if (type != nullptr)
    *type = s.type;
  if (size != nullptr)
    *size = s.type == SEL_BALL_MM && !inches ? s.mm : s.inches;
}

void SEL_ask_ball_unscaled(int *type, double *size) { SEL_ask_ball_unscaled_in(type, size, false); }

void SEL_ask_ball(int *type, double *size) {
  double value = 0;
  SEL_ask_ball_unscaled_in(type, &value, false);
  DSS_MACRO_scale_ball_size(&value);
  if (size != nullptr)
    *size = value;
}

void SEL_set_ball_view(int view) {
  if (view > 0)
    s.view = view;
}

double SEL_ask_ball_in_work_part() {
  double size = s.inches;
  DSS_MACRO_scale_ball_size(&size);
  if (s.view <= 0)
    return size;
  if (DISPLAY_ask_tag_of_active_vseq(s.view) == 0) {
    if (ERROR_ask_checking_level() > 0)
      ERROR_lprintf("\nSEL_ask_ball_in_work_part(): Invalid vsn!!!\n");
    // The view is gone: the work view stands in for it.
    s.view = DSS_VIEW_ask_work_vseq();
  }
  return DSS_ask_length_in_view(static_cast<std::uint32_t>(s.view), size);
}
