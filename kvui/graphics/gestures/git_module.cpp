// The interaction engine's module state: the start-up that reads the
// environment, the pick radii derived from the screen, and the switches
// other subsystems set.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "kvui/graphics/git_internal.h"
#include "winlayer/graphics/ogp.h"
#include "basesvc/session/callback.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/window_sys.h"
#include <kvui/git.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_ball.h>
#include <kvui/ui_qp.h>

namespace git {
namespace {

// The reset frees the event text buffer before it replaces the whole state, so the buffer's
// pointer is never lost while its memory is still held.
module_s s;
const kvui::session_registration reg{"graphics interaction module", [] {
                                       SM_free(s.event_text);
                                       s = module_s{};
                                     }};

// GIT_init_module registers every token here for debug tracing; "GIT_main" is the token this
// file's own trace calls use.
constexpr const char *DEBUG_TOKENS[] = {
    "GIT_main",         "GIT all actions",      "GIT motion",          "GIT_event_handler",
    "GIT prehilite",    "GIT_process_selection", "GIT record csr motion", "GIT GS DBCLICK",
    "GIT Debug Sel BEFORE", "GIT Debug Sel AFTER", "GIT_deselect_all",  "GIT_popup",
    "GIT MB2 Rotate",   "GIT wheel",            "GIT arborlist QP",    "GIT_rub",
    "GIT TCB",          "GIT ogp"};

// GIT_init_module registers this name as a callback reason and keeps the returned id in
// gesture_cb_reason.
constexpr const char *GESTURE_CB_REASON = "GIT_sel_gesture_cb";

// Pick radii in pixels of the screen's diagonal pitch, by pick size.
constexpr double RADIUS_PIXELS[PICK_SIZES] = {5, 11, 14};
// A pick-settings selector equal to this divides the screen width by the divisor; any other
// selector value divides the height.
constexpr int WIDTH_SELECTOR = 1;

// The leading decimal integer of an environment value, as a C reader of
// "%d" takes it; nothing for an unset variable, no number or one that does
// not fit an int.
bool env_int(const char *name, int *out) {
  const char *text = ENV_translate_variable(name);
  if (text == nullptr)
    return false;
  char *end = nullptr;
  // errno is cleared first because strtol only sets it on overflow, so a stale ERANGE from earlier
  // code would otherwise refuse a valid value.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // end == text means no digits were read. For example, "250ms" gives 250, "abc" gives false, and
  // a value past INT_MAX is refused even where long is wider.
  if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return false;
  *out = static_cast<int>(value);
  return true;
}

// The mode starts as normal and is replaced only by the off or reversed value; any other number,
// or no number, keeps normal.
void read_mouse_wheel() {
  s.mouse_wheel = GIT_WHEEL_NORMAL;
  int mode = 0;
  if (env_int("KVII_MOUSE_WHEEL", &mode) && (mode == GIT_WHEEL_OFF || mode == GIT_WHEEL_REVERSED))
    s.mouse_wheel = mode;
}

void read_mb2_hold() {
  int delay = DEFAULT_MB2_HOLD;
  // When the variable is unset or has no number, the default is used.
  if (!env_int("VELK_COR_DELAY", &delay))
    delay = DEFAULT_MB2_HOLD;
  // The setter raises anything below SHORTEST_MB2_HOLD to it, so a negative or tiny environment
  // value still gives a usable delay.
  GIT_set_mb2_hold(delay);
}

void read_quick_pick() {
  // An unset variable or "1" turns quick pick on and "0" turns it off. Any other text leaves
  // whatever setting the state already had.
  const char *text = ENV_translate_variable("KVII_NEW_QP");
  if (text == nullptr || strcasecmp(text, "1") == 0)
    s.use_quick_pick = true;
  else if (strcasecmp(text, "0") == 0)
    s.use_quick_pick = false;
}

// Refuses NaN, infinities, zero and negatives, so every later division and square root gets a
// positive finite operand.
bool usable(double value) { return std::isfinite(value) && value > 0; }

} // namespace

module_s &module() { return s; }

bool pick_radii_computed() { return s.radii_computed; }

} // namespace git

using git::s;

// Called at start-up. The later steps depend on the tracing tokens and on the state and cursor
// modules that the first calls set up.
void GIT_init_module() {
  for (const char *token : git::DEBUG_TOKENS)
    RDEBUG_register_token(token);
  GIT_STATE_init();
  git::csr_start_module();
  GIT_TIP_init();
  OGP_init_module();
  // The buffer is allocated only once; later calls reuse it and only clear it.
  if (s.event_text == nullptr)
    s.event_text = static_cast<char *>(SM_alloc_persistent(git::EVENT_TEXT_SIZE));
  std::memset(s.event_text, 0, git::EVENT_TEXT_SIZE);
  s.deselect_gmod = GIT_GMOD_S;
  s.reselect_gmod = GIT_GMOD_CS;
  s.chain_gmod = GIT_GMOD_SA;
  s.neutral_gmod = GIT_GMOD_A;
  s.gesture_cb_reason = CALLBACK_add_reason(git::GESTURE_CB_REASON);
  s.cached_event_saved = false;
  // The wheel mode is read in both releases. The other settings are read only past the release
  // check.
  git::read_mouse_wheel();
  // The earlier release has no MB2 hold delay, quick-pick switch or
  // function-key dynamics to read.
  if constexpr (kvui::earlier_release)
    return;
  git::read_mb2_hold();
  git::read_quick_pick();
  s.fkey_dynamics = ENV_is_set("KVII_FKEY_DYNAMICS");
}

void GIT_compute_pick_radii() {
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen)) {
    kvui::note("GIT_compute_pick_radii: the screen's dimensions are not known; pick radii kept");
    return;
  }
  double width = screen.width_inches;
  double height = screen.height_inches;
  // The settings are freed right after their two fields are copied, so no path below touches them
  // again.
  if (KVUI_REG_pick_settings_s *settings =
          KVUI_REG_ask_pick_settings(static_cast<int>(PART_ask_root_part()))) {
    const int selector = settings->selector;
    const double divisor = settings->divisor;
    SM_free(settings);
    // A refused divisor leaves the earlier radii and radii_computed unchanged.
    if (!git::usable(divisor)) {
      kvui::note("GIT_compute_pick_radii: pick-settings divisor %g refused; pick radii kept",
                 divisor);
      return;
    }
    (selector == git::WIDTH_SELECTOR ? width : height) /= divisor;
  }
  // The squares are taken in double so that large pixel counts cannot overflow int arithmetic.
  const double pixels_squared = static_cast<double>(screen.width_pixels) * screen.width_pixels +
                                static_cast<double>(screen.height_pixels) * screen.height_pixels;
  if (!git::usable(width) || !git::usable(height) || screen.width_pixels <= 0 ||
      screen.height_pixels <= 0) {
    kvui::note("GIT_compute_pick_radii: screen of %g by %g inches at %d by %d pixels refused; "
               "pick radii kept",
               width, height, screen.width_pixels, screen.height_pixels);
    return;
  }
  // This is the inches per pixel along the diagonal. For example, 20 by 15 inches (25 diagonal) at
  // 2000 by 1500 pixels (2500 diagonal) gives 0.01, so the radii become 0.05, 0.11 and 0.14
  // inches.
  const double inches_per_pixel = std::sqrt((width * width + height * height) / pixels_squared);
  // The flag is set before GIT_set_pick_size is called, because that setter applies a radius only
  // once the radii exist.
  s.radii_computed = true;
  for (int i = 0; i < git::PICK_SIZES; ++i)
    s.pick_radii[static_cast<std::size_t>(i)] = git::RADIUS_PIXELS[i] * inches_per_pixel;
  // Reapplies the stored size so the ball and cursor take the new radii.
  GIT_set_pick_size(s.pick_size);
}

void GIT_set_pick_size(int size) {
  // Sizes run from 1 to PICK_SIZES and index pick_radii as size - 1.
  if (size < 1 || size > git::PICK_SIZES) {
    kvui::note("GIT_set_pick_size: size %d is not 1, 2 or 3; the size stays %d", size,
               s.pick_size);
    return;
  }
  s.pick_size = size;
  // A size set before the radii are computed is kept and applied by GIT_compute_pick_radii.
  if (!s.radii_computed)
    return;
  const double radius = s.pick_radii[static_cast<std::size_t>(size - 1)];
  // The ball is given a diameter, which is twice the radius.
  SEL_set_ball(SEL_BALL_INCHES, 2 * radius);
  GIT_CSR_update_cursor(true);
  git::trace("GIT_main", "\nNew pick radius: # %d = %f inches\n", size, radius);
}

int GIT_ask_pick_size() { return s.pick_size; }

double GIT_ask_pick_radius(int size) {
  // Returns 0 before the radii exist or for a size outside 1..PICK_SIZES.
  if (!s.radii_computed || size < 1 || size > git::PICK_SIZES)
    return 0;
  return s.pick_radii[static_cast<std::size_t>(size - 1)];
}

int GIT_ask_sel_gesture_cb_reason() { return s.gesture_cb_reason; }
void GIT_set_crosshairs(bool on) { s.crosshairs = on; }
bool GIT_ask_crosshairs() { return s.crosshairs; }
void GIT_set_confirmation_delay(int delay) {
  // Clamps the delay into 0..LONGEST_CONFIRMATION_DELAY. For example, -5 gives 0.
  s.confirmation_delay = delay < 0 ? 0 : delay > git::LONGEST_CONFIRMATION_DELAY
                                             ? git::LONGEST_CONFIRMATION_DELAY
                                             : delay;
}
int GIT_ask_confirmation_delay() { return s.confirmation_delay; }
void GIT_set_use_quick_pick(bool on) { s.use_quick_pick = on; }
bool GIT_ask_use_quick_pick() { return s.use_quick_pick; }
void GIT_set_mb2_hold(int milliseconds) {
  // Only a lower bound applies; long holds are kept as given.
  s.mb2_hold = milliseconds < git::SHORTEST_MB2_HOLD ? git::SHORTEST_MB2_HOLD : milliseconds;
}
int GIT_ask_mb2_hold() { return s.mb2_hold; }
int GIT_ask_mouse_wheel_mode() { return s.mouse_wheel; }
bool GIT_ask_fkey_dynamics() { return s.fkey_dynamics; }
int GIT_ask_deselect_gmod() { return s.deselect_gmod; }
int GIT_ask_reselect_gmod() { return s.reselect_gmod; }
int GIT_ask_chain_gmod() { return s.chain_gmod; }
int GIT_ask_neutral_gmod() { return s.neutral_gmod; }
char *GIT__ask_event_text_buffer() { return s.event_text; }
bool GIT_ask_cached_event_saved() { return s.cached_event_saved; }
void GIT_set_cached_event_saved(bool saved) { s.cached_event_saved = saved; }

bool GIT_is_qp_active() {
  // The switch decides which dialog counts as the quick pick: the quick-pick UI or the
  // confirmation dialog.
  return s.use_quick_pick ? UI_QP_is_active() : MT_CONF_is_dialog_up();
}

bool GIT_allow_menubar_activation() { return s.menubar_activation; }
void GIT_set_menubar_activation(bool allowed) { s.menubar_activation = allowed; }

bool GIT_is_alt_grabbed(bool reset) {
  // Returns the flag as it was. With reset true, the flag is cleared afterward, so a second call
  // returns false.
  const bool grabbed = s.alt_grabbed;
  if (reset)
    s.alt_grabbed = false;
  return grabbed;
}
void GIT_set_alt_grabbed(bool grabbed) { s.alt_grabbed = grabbed; }
bool GIT_ask_dm_drag() { return s.dm_drag; }
void GIT_set_dm_drag(bool on) { s.dm_drag = on; }
