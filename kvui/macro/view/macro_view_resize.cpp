// Resizing the graphics window to the size a macro was recorded in, fitted
// to the screen and shrunk with the recorded proportions when it does not
// fit; and the WINDOW RESIZE lines that record and replay a resize.
#include <algorithm>
#include <cmath>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "winlayer/macro/macro_tables.h"
#include "winlayer/window_sys.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/view/macro_view_internal.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_settings.h>
#include <kvui/macro_view.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_view.h>

using namespace kvui::macro::view;

namespace {

namespace text {
constexpr const char *CANNOT_FIT = "Unable to correctly resize window for playback!";
constexpr const char *WARNING_TITLE = "Window Resize Warning!";
constexpr const char *WARNING[] = {"A window resize was performed at this point",
                                   "in the macro during the recording process.", "",
                                   "Hit ok to resume the playback", "Hit stop to cancel the playback"};
constexpr const char *UNKNOWN_ANSWER = "Unknown responses from mtQuestion Dialog";
constexpr const char *RESIZE_LINE = "WINDOW RESIZE %f %f %f %f %f %f %f";
} // namespace text

// A WINDOW RESIZE line holds a fit, the window width and height, and four window corners.
constexpr int DISPLAY_VALUES = 7;
// The results of DSS_MACRO_play_window_resize: go on with the playback or stop it.
constexpr int GO_ON = 0;
constexpr int STOP = 1;

struct state_s {
  // The window table that is passed to kvui::window_table on each lookup.
  MACRO_table_s *native = nullptr;
};
state_s s;
const kvui::session_registration registration{"macro window resize", [] { s = state_s{}; }};

// The screen and the main window's frame, in pixels.
struct frame_s {
  double screen_width = 0;
  double screen_height = 0;
  double per_inch_x = 0; // pixels per inch
  double per_inch_y = 0;
  double border = 0;     // one side's frame border
  double title = 0;
};

// Fails when the screen cannot be asked or its size in inches is not positive.
bool ask_frame(frame_s *frame) {
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) || !(screen.width_inches > 0) ||
      !(screen.height_inches > 0))
    return false;
  frame->screen_width = screen.width_pixels;
  frame->screen_height = screen.height_pixels;
  // Pixels per inch along each axis, the factor resize_to_recorded uses to turn recorded inches
  // into pixels.
  frame->per_inch_x = screen.width_pixels / screen.width_inches;
  frame->per_inch_y = screen.height_pixels / screen.height_inches;
  MACRO_table_s *table = kvui::window_table(s.native, MACRO_TABLE);
  frame->border = kvui::call_slot(table, &MACRO_table_s::ask_frame_border_width, 0);
  frame->title = kvui::call_slot(table, &MACRO_table_s::ask_title_height, 0);
  return true;
}

struct box_s {
  double x, y, width, height;
};

box_s fit_to_screen(box_s box, const frame_s &f, bool shrink, const DSS_MACRO_pback_data_s &data);

// Keeps the recorded height-to-width ratio and makes the window as large
// as the screen takes.
box_s shrink(box_s box, const frame_s &f, const DSS_MACRO_pback_data_s &data) {
  // The recorded height over width; frame_width and frame_height are what the window adds around
  // its drawing area at the start.
  const double ratio = data.display[2] / data.display[1];
  const double frame_width = data.start_width - data.current.device_width;
  const double frame_height = data.start_height - data.current.device_height;
  double width = f.screen_width - 2 * f.border;
  // The drawing height for a window as wide as the screen: with 1900 pixels, a 100-pixel frame,
  // 100 pixels per inch and a ratio of 0.5, 18 inches wide gives 9 inches, that is 900 pixels.
  const double drawing = f.per_inch_y * ((width - frame_width) / f.per_inch_x) * ratio;
  double height = 0;
  // When that height does not fit, the full screen height is taken and the width is derived from
  // it with the same ratio.
  if (drawing + data.start_height - data.current.device_height + f.title + 2 * f.border > f.screen_height) {
    height = f.screen_height - 2 * f.border - f.title;
    width = f.per_inch_x * ((height - frame_height) / f.per_inch_y) / ratio + frame_width;
    if (width > f.screen_width && kvui::checking())
      ERROR_internal(text::CANNOT_FIT);
  } else {
    height = data.start_height + drawing - data.current.device_height;
  }
  box.width = width;
  box.height = height;
  // Shrinking is not allowed again, so the shrunk box is only placed, never shrunk twice.
  return fit_to_screen(box, f, false, data);
}

box_s fit_to_screen(box_s box, const frame_s &f, bool may_shrink, const DSS_MACRO_pback_data_s &data) {
  // The origin is first kept on the screen, then moved left or up so the framed window ends on the
  // screen.
  box.x = std::max(box.x, 0.0);
  box.y = std::max(box.y, 0.0);
  double x = box.x;
  double y = box.y;
  if (x + box.width + 2 * f.border > f.screen_width)
    x = f.screen_width - box.width - 2 * f.border;
  if (y + box.height + f.title + 2 * f.border > f.screen_height)
    y = f.screen_height - box.height - 2 * f.border - f.title;
  // A box that still starts off the screen after being moved is too large, and is shrunk when
  // shrinking is allowed.
  if (may_shrink && (x < 0 || y < 0))
    return shrink(box, f, data);
  box.x = x;
  box.y = y;
  return box;
}

std::int16_t to_short(double value) {
  // Rounded and clamped into the range of a 16-bit coordinate; to_size clamps into 0 to 65535.
  return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}
std::uint16_t to_size(double value) {
  return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

} // namespace

void kvui::macro::view::resize_to_recorded(DSS_MACRO_pback_data_s *data) {
  // Nothing is done while the resize setting is off or when the recorded width or height is not
  // positive.
  if (data == nullptr || !DSS_MACRO_ask_resize_cls() || !(data->display[1] > 0) || !(data->display[2] > 0))
    return;
  frame_s f;
  if (!ask_frame(&f))
    return;
  DSS_MACRO_settings_s now{};
  take_display_settings(&now);
  // A window that already has the recorded size, within DSS_MACRO_SIZE_TOLERANCE in each
  // direction, is only placed and never shrunk.
  const bool may_shrink = !(std::fabs(now.window_width - data->display[1]) <= DSS_MACRO_SIZE_TOLERANCE &&
                            std::fabs(now.window_height - data->display[2]) <= DSS_MACRO_SIZE_TOLERANCE);
  // The outer size is the recorded inches in pixels plus the borders on both sides and the title.
  box_s box{static_cast<double>(data->start_x), static_cast<double>(data->start_y),
            f.per_inch_x * data->display[1] + 2 * f.border,
            f.per_inch_y * data->display[2] + f.title + 2 * f.border};
  box = fit_to_screen(box, f, may_shrink, *data);
  const WSU_geom_t geometry{to_short(box.x), to_short(box.y), to_size(box.width), to_size(box.height),
                            DSS_MACRO_RESIZE_FLAGS};
  KVUI_load_graphics_geometry(&geometry);
  // Tells the end of playback to restore the start geometry.
  data->window_resized = true;
}

// Records the window's current settings as a WINDOW RESIZE line; the result is always
// DSS_MACRO_RESIZE_DONE.
DSS_MACRO_window_resize_t DSS_MACRO_handle_resize() {
  DSS_MACRO_settings_s now{};
  take_display_settings(&now);
  MACRO__record_line(kvui::format(text::RESIZE_LINE, now.fit, now.window_width, now.window_height,
                                  now.device_window[0], now.device_window[1], now.device_window[2],
                                  now.device_window[3])
                         .c_str());
  return DSS_MACRO_RESIZE_DONE;
}

int DSS_MACRO_play_window_resize(const char *values) {
  // With values, the played line's settings replace the record's display values and the window is
  // resized to them; without values, the user is warned.
  if (values != nullptr) {
    const kvui::macro::events::scanned_s read =
        kvui::macro::events::scan(values, "%lf %lf %lf %lf %lf %lf %lf");
    DSS_MACRO_pback_data_s *data = top_record();
    // Fewer than seven numbers or no played record stops the playback.
    if (read.count() < DISPLAY_VALUES || data == nullptr)
      return STOP;
    // The fit is kept with the sizes but the view keeps its own.
    for (int i = 0; i < DISPLAY_VALUES; ++i)
      data->display[i] = read.real(i);
    resize_to_recorded(data);
    return GO_ON;
  }
  // Without the resize setting the warning is not shown and the playback goes on.
  if (!DSS_MACRO_ask_resize_cls())
    return GO_ON;
  // Nobody answers the warning in an unattended run: it is logged.
  if (kvui::macro::is_unattended()) {
    ERROR_lprintf("%s %s\n", text::WARNING_TITLE, text::WARNING[0]);
    return GO_ON;
  }
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = 1;
  buttons.label[0] = "OK";
  buttons.label[1] = "Stop";
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = MT_RESPONSE_CANCEL;
  int answer = 0;
  {
    // The user answers it, not the macro.
    MACRO_pause_guard_s paused;
    answer = kvui::macro::show_box(text::WARNING_TITLE, text::WARNING,
                                   static_cast<int>(std::size(text::WARNING)), WARNING_MB, &buttons);
  }
  if (answer == MT_RESPONSE_OK)
    return GO_ON;
  // Any answer other than OK stops the playback; an answer that is neither OK nor Stop is also
  // noted.
  if (answer != MT_RESPONSE_CANCEL)
    ERROR_note("%s", text::UNKNOWN_ANSWER);
  return STOP;
}
