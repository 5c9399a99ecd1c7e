// The drag path: the pointer positions of a drag whose context asked for
// them, handed on as drag-path gestures one eighth of an inch apart on the
// screen however fast the pointer moved, so that the objects the path
// crosses are found. Sampling runs in short time slices from a time-out.
#include <algorithm>
#include <cmath>
#include <vector>

#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/sel.h>

#include "basesvc/session/clock.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_timeout_handle.h"
#include "kvui/graphics/events/git_trace.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/window_sys.h"

namespace {

constexpr const char *TOKEN = "GIT all actions";
constexpr double STEP_INCH = 0.125;
constexpr double LONGEST_INCH = 0.375;
constexpr double SLICE_SECONDS = 0.02;
constexpr unsigned FIRST_SLICE_MS = 20;
constexpr unsigned NEXT_SLICE_MS = 2;
constexpr int EVENTS_PER_SAMPLING = 75;
constexpr int DEVICE_TO_VDC = 5;

struct point_s {
  double x = 0, y = 0;
};

struct state_s {
  std::vector<point_s> points; // the last one is the tail
  std::size_t head = 0;
  unsigned generation = 0;     // a new path began
  int events = 0;
  KVUI_selection_s *context = nullptr;
  EVT_registered_timeout_s *timer = nullptr;
};
state_s s;
const kvui::session_registration reg{"drag path", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s.head); }};

bool points_left() { return !s.points.empty() && s.head + 1 < s.points.size(); }

// One inch of screen in virtual device units of the window; 0 when the
// screen or the window cannot say.
double inch_in_vdc(int window) {
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) ||
      !(screen.width_inches > 0) || !(screen.height_inches > 0))
    return 0;
  double v[3] = {screen.width_pixels / screen.width_inches,
                 screen.height_pixels / screen.height_inches, 0};
  if (!DSS_DVC_map_device_vector(window, DEVICE_TO_VDC, v, v))
    return 0;
  return std::sqrt((v[0] * v[0] + v[1] * v[1]) * 0.5);
}

struct clock_s {
  explicit clock_s(bool on) : id(on ? CLOCK_create_timer(true) : CLOCK_null_timer) {}
  ~clock_s() {
    if (id != CLOCK_null_timer)
      CLOCK_delete_timer(id);
  }
  clock_s(const clock_s &) = delete;
  clock_s &operator=(const clock_s &) = delete;
  bool slice_over() const {
    if (id == CLOCK_null_timer)
      return false;
    const double elapsed = CLOCK_read_timer(id, false).real;
    if (elapsed <= SLICE_SECONDS)
      return false;
    git::trace(TOKEN, "\nprocess_drag_path(): Elapsed time = %f; Quitting!\n", elapsed);
    return true;
  }
  CLOCK_timer_id_t id;
};

double distance(point_s a, point_s b) { return std::hypot(b.x - a.x, b.y - a.y); }

unsigned dp_timeout(void *) {
  s.timer = nullptr;
  git::trace(TOKEN, "\ndp_timeout(): head=%d; tail=%d.\n", static_cast<int>(s.head),
             static_cast<int>(s.points.size()) - 1);
  bool result = true;
  if (points_left())
    result = SEL_is_live_context(s.context) && git::process_drag_path(s.context, true);
  if (points_left() && result) {
    git::trace(TOKEN, "\n.....dp_timeout(): Restarting timer.\n");
    git::rearm_timeout(s.timer, dp_timeout, nullptr, NEXT_SLICE_MS);
    return 0;
  }
  git::trace(TOKEN, "\n.....dp_timeout(): head=%d; tail=%d; stay_in_loop=%s; About to FREE DP!\n",
             static_cast<int>(s.head), static_cast<int>(s.points.size()) - 1,
             result ? "TRUE" : "FALSE");
  // The next drag event goes on from where sampling ended.
  const bool keep = result && s.head < s.points.size();
  const point_s last = keep ? s.points[s.head] : point_s{};
  s.points.clear();
  s.head = 0;
  if (keep)
    s.points.push_back(last);
  return 0;
}

} // namespace

namespace git {

void start_drag_path(KVUI_selection_s *c) {
  s.points.clear();
  s.points.push_back({c->point[0], c->point[1]});
  s.head = 0;
  s.events = 0;
  s.context = c;
  ++s.generation;
}

bool drag_path_event(KVUI_selection_s *c, int code) {
  const GIT__ACTION &a = c->action_info;
  const int window = a.window;
  s.points.push_back({a.pos1[0], a.pos1[1]});
  s.context = c;
  if (++s.events >= EVENTS_PER_SAMPLING) {
    s.events = 0;
    if (!GIT_process_user_gesture(c, window, 0, a.action, code, GIT_U_PRE_POS, a.pos2, a.pos1))
      return false;
    return SEL_is_live_context(c) && process_drag_path(c, true);
  }
  rearm_timeout(s.timer, dp_timeout, nullptr, FIRST_SLICE_MS);
  return GIT_process_user_gesture(c, window, 0, a.action, code, GIT_U_PRE_POS, a.pos2, a.pos1);
}

bool process_drag_path(KVUI_selection_s *c, bool use_clock) {
  trace(TOKEN, "\nprocess_drag_path(use_clock = %s)\n", use_clock ? "TRUE" : "FALSE");
  if (c == nullptr || !points_left())
    return true;
  const double inch = inch_in_vdc(c->action_info.window);
  const double step = inch * STEP_INCH;
  const double longest = inch * LONGEST_INCH;
  // Without a usable spacing no sample can be taken: the points are spent
  // rather than waited on for ever.
  if (!std::isfinite(step) || !(step > 0)) {
    s.head = s.points.size() - 1;
    return true;
  }
  const clock_s clock(use_clock);
  const unsigned generation = s.generation;
  bool result = true;
  while (points_left()) {
    const std::size_t tail = s.points.size() - 1;
    const point_s p = s.points[s.head];
    std::size_t j = s.head + 1;
    while (j < tail && distance(p, s.points[j]) < step)
      ++j;
    point_s q = s.points[j];
    double d = distance(p, q);
    s.head = j;
    if (d > longest) {
      q = {p.x + (q.x - p.x) * longest / d, p.y + (q.y - p.y) * longest / d};
      d = longest;
      s.head = j - 1;
      s.points[s.head] = q;
    }
    const int n = std::max(1, static_cast<int>(d / step + 0.5));
    double previous[3] = {p.x, p.y, 0};
    for (int k = 0; k < n && result; ++k) {
      const double t = static_cast<double>(k + 1) / n;
      double next[3] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, 0};
      if (k == n - 1) {
        next[0] = q.x;
        next[1] = q.y;
      }
      result = GIT_process_user_gesture(c, c->action_info.window, 0, GIT_A_drag, c->modifiers,
                                        GIT_U_DRAG_PATH, previous, next);
      // The client may have ended its context, or begun a new path in a
      // loop of its own: this walk has nothing left to read then.
      if (s.generation != generation || !SEL_is_live_context(c))
        return result;
      previous[0] = next[0];
      previous[1] = next[1];
    }
    if (!result || clock.slice_over())
      break;
  }
  return result;
}

const void *drag_path_timer() { return s.timer; }
std::size_t drag_path_points() { return s.points.size(); }

} // namespace git
