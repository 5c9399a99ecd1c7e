// The earlier release's mouse wheel: the view under the cursor is scaled
// about its centre by the display's own view scaling (not journalled),
// 1.25 per notch towards the user, 0.8 per notch away, each delta taken as
// the wheel delivers it.
#include <cmath>

#include <kvui/git_context.h>
#include <kvui/sel_pick.h>
#include <kvui/uipos.h>

#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/zoom/wheel_zoom.h"
#include "modeldoc/display/view_motion.h"
#include "seli/pick/sel_pick_internal.h"
#include "winlayer/graphics/ogp.h"

namespace git {

void process_wheel_event(int device, int delivered_ticks, const double position[3]) {
  SEL__clear_picken_cache();
  // A wider integer: the magnitude of INT_MIN does not fit an int.
  const long long ticks = delivered_ticks;
  if (!wheel::inside_device(device, position))
    return;
  const long long notches = wheel::notches(ticks);
  if (notches == 0)
    return;
  const double scale = std::pow(wheel::factor_for(ticks), static_cast<double>(notches));
  OGP_delete_prims();
  // A scale the display cannot show is brought to its nearest bound.
  DSS_scale_view(UIPOS_ask_view(position), DSS_SCALE_RELATIVE, scale);
  GIT_update_cursor_extensions();
}

} // namespace git
