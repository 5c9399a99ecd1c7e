// Posted cursor motion: a client asks for a synthetic motion event at a
// point or at the cursor, sent through the event handler 200 ms later.
#include "kvui/graphics/events/git_timeout_handle.h"
#include <cmath>
#include <limits>

#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_trace.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"

namespace {

constexpr const char *TOKEN = "GIT motion";
constexpr unsigned POST_DELAY_MS = 200;

// The one pending post: its time-out handle, the selection context it was posted for, and whether
// that context's point, rather than the live cursor, gives the position.
struct state_s {
  EVT_registered_timeout_s *post_timer = nullptr;
  KVUI_selection_s *context = nullptr;
  bool point_given = false;
};
state_s s;
// A session reset puts the handle and context back to their defaults, and a digest of the record
// can be taken.
const kvui::session_registration reg{"posted cursor motion", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

void remove(EVT_registered_timeout_s *&handle) { git::remove_timeout(handle); }

// A device coordinate cut toward zero; false when it is not a number or
// lies outside the int range.
bool to_int(double v, int *out) {
  // Cutting toward zero gives 12.9 → 12 and -3.7 → -3. NaN and the infinities fail the finiteness
  // test, and 3e9 lies above the int maximum, so it fails too.
  const double t = std::trunc(v);
  if (!std::isfinite(t) || t < std::numeric_limits<int>::min() ||
      t > std::numeric_limits<int>::max())
    return false;
  *out = static_cast<int>(t);
  return true;
}

// Without a given point, the position is read from the cursor in the cursor window. With one, the
// context's VDC point is mapped into g.window's device coordinates. False when either lookup or
// conversion fails, and then no event is sent.
bool position(GIT_physical_gesture_s &g) {
  if (!s.point_given) {
    int p[2];
    if (!git::csr_cursor_position(DSS_DVC_ask_cursor_window(), p))
      return false;
    g.x = p[0];
    g.y = p[1];
    return true;
  }
  const double *point = s.context->point;
  git::trace(TOKEN, "\npost_motion_timeout(): sel->point = %f,%f,%f\n", point[0], point[1],
             point[2]);
  double device[3];
  if (!DSS_DVC_map_device_point(g.window, DSS_DVC_VDC_TO_DEVICE, point, device))
    return false;
  return to_int(device[0], &g.x) && to_int(device[1], &g.y);
}

unsigned post_motion_timeout(void *) {
  git::trace(TOKEN, "\npost_motion_timeout( %p ): ### TOP ###", static_cast<void *>(s.context));
  // A null handle means the post was removed before this run, so nothing is sent. The handle is
  // cleared first, so a later removal finds nothing to remove.
  if (s.post_timer != nullptr) {
    s.post_timer = nullptr;
    // The post is dropped when the current selection context changed after posting. A post made
    // with a null context is sent whatever context is current.
    if (s.context == nullptr || s.context == SEL_ask_current_selection_context()) {
      GIT_physical_gesture_s g{};
      GIT_init_pg_structure(&g);
      g.window = DSS_DVC_ask_current_device();
      if (position(g)) {
        git::forget_motion_position();
        g.evt_type = MOTION;
        git::trace(TOKEN, "### Calling GIT_event_handler() ###");
        GIT_event_handler(&g, nullptr);
        // After dispatch the render timer is armed and the pointer-left timer is killed.
        git::arm_render_timer();
        git::kill_pointer_left_timer();
      }
    }
  }
  git::trace(TOKEN, "\npost_motion_timeout( %p ): ### END ###\n", static_cast<void *>(s.context));
  return 0;
}

} // namespace

namespace git {

void kill_post_motion_timer() { remove(s.post_timer); }

} // namespace git

// Posts nothing and returns false while a macro plays. A new post replaces any pending one: the
// old time-out is removed before the new one is added, so at most one is pending. The point is
// copied into context->point, so the caller's array is not read later. A null context or point
// falls back to the live cursor position when the time-out runs.
bool GIT_post_cursor_motion(KVUI_selection_s *context, const double point[3]) {
  git::trace(TOKEN, "\nGIT_post_cursor_motion( %p ): ### TOP ###", static_cast<void *>(context));
  if (git::macro_playing())
    return false;
  s.context = context;
  s.point_given = false;
  git::end_freeze();
  git::forget_motion_position();
  remove(s.post_timer);
  if (context != nullptr && point != nullptr) {
    for (int i = 0; i < 3; ++i)
      context->point[i] = point[i];
    s.point_given = true;
  }
  s.post_timer = EVT_add_timeout(post_motion_timeout, nullptr, POST_DELAY_MS);
  git::trace(TOKEN, "### END ###");
  return true;
}
