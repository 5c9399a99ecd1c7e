// Positions picked in the graphics window: written in the view's own
// coordinates (with the view's list index for CPOS_WV), so that they land
// on the same model point when the window has another size, and read back
// to the window's device coordinates in playback.
#include <optional>
#include <string>
#include <string_view>

#include "basesvc/sm.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/uipos.h>
#include "kvui/base/reports.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/macro_internal.h"
#include "rendersvc/vll.h"

namespace {

namespace ml = kvui::macro::lines;

namespace text {
constexpr const char *CPOS = "CPOS";
constexpr const char *CPOS_WV = "CPOS_WV";
constexpr const char *NO_VIEW_INDEX = "Internal Error : Unable record view and coordinate details";
constexpr const char *RECORDING_STOPS = "Macro Recording will stop.";
constexpr const char *CANNOT_CONTINUE = "Unable to continue macro playback";
constexpr const char *BAD_COORDINATES = "Incorrect coordinate details";
} // namespace text

// Fifteen significant digits with no trailing zeros: 2.5 prints as "2.5" and 1e-20 as "1e-20".
std::string number(double value) { return kvui::format("%.15g", value); }

// The point in the view's coordinates, as "x,y,z".
std::string in_view(int view, const double point[3]) {
  // Only x and y go into the conversion; the point's z is not used.
  const double position[2] = {point[0], point[1]};
  double view_point[3] = {0, 0, 0};
  UIPOS_in_view(position, view, view_point);
  return number(view_point[0]) + "," + number(view_point[1]) + "," + number(view_point[2]);
}

// Every playback failure here gives the same report, whichever part of the line failed to read.
bool out_of_step() {
  MACRO_sync_error(text::CANNOT_CONTINUE, nullptr, nullptr, text::BAD_COORDINATES);
  return false;
}

// "x,y,z" (with the view's list index in front when `with_view`).
bool read_numbers(std::string_view rest, bool with_view, int *index, double values[3]) {
  if (with_view) {
    const std::optional<int> read = ml::take_int(rest);
    // The index must be followed by a comma: "2,1.5,0,0" gives index 2 and the point (1.5, 0, 0).
    if (!read || !ml::take(rest, ","))
      return false;
    *index = *read;
  }
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> value = ml::take_double(rest);
    // Commas are required between the three numbers but not after the last, and text after the
    // third number is ignored.
    if (!value || (i < 2 && !ml::take(rest, ",")))
      return false;
    values[i] = *value;
  }
  return true;
}

// The recorded position: from the text given, else from the next line.
bool read_position(const char *given, bool with_view, int *index, double values[3]) {
  // A given text holds only the numbers, with no keyword. A null text means the position is on its
  // own CPOS or CPOS_WV line.
  if (given != nullptr)
    return read_numbers(given, with_view, index, values);
  std::string line;
  // The line is taken before its keyword is checked, so a line that does not match is consumed as
  // well.
  if (!ml::read(&line))
    return false;
  std::string_view rest = line;
  const std::string_view keyword = ml::take_word(rest);
  // The keyword must match exactly, so a CPOS_WV line is refused where CPOS is expected, and the
  // other way round.
  if (keyword != (with_view ? text::CPOS_WV : text::CPOS))
    return false;
  return read_numbers(rest, with_view, index, values);
}

// View coordinates back to the window's device coordinates.
void to_window(int view, const double values[3], double point[3]) {
  double position[2] = {0, 0};
  UIPOS_view_to_vdc(values, view, position);
  point[0] = position[0];
  point[1] = position[1];
  // The window position is two-dimensional, so z is always set to zero.
  point[2] = 0;
}

} // namespace

bool MACRO_record_cpos(int view, const double point[3], char **text) {
  if (point == nullptr)
    return false;
  const std::string numbers = in_view(view, point);
  // With `text` given, the caller receives a copy of the numbers without the keyword, and nothing
  // is written to the recording.
  if (text != nullptr)
    *text = SM_string_copy(numbers.c_str());
  else
    MACRO_log_printf("%s %s", text::CPOS, numbers.c_str());
  return true;
}

bool MACRO_record_cpos_wv(int view, const double point[3], char **text) {
  if (point == nullptr)
    return false;
  // The view is kept by its list index, which VLL_ask_vsn turns back into a view in playback.
  const int index = VLL_ask_vli(view);
  // A view without a list index cannot be recorded. While recording, this stops the whole
  // recording rather than leave a position that cannot be played.
  if (index < 0) {
    if (MACRO_isRecord()) {
      ml::record_error(text::NO_VIEW_INDEX, text::RECORDING_STOPS);
      ml::abort_recording();
    }
    return false;
  }
  const std::string numbers = std::to_string(index) + "," + in_view(view, point);
  if (text != nullptr)
    *text = SM_string_copy(numbers.c_str());
  else
    MACRO_log_printf("%s %s", text::CPOS_WV, numbers.c_str());
  return true;
}

bool MACRO_pb_cpos(int view, double point[3], const char *text) {
  if (!MACRO_isPlayback())
    return true;
  double values[3] = {0, 0, 0};
  // A null point, an unreadable position or a negative view all count as out of step.
  if (point == nullptr || !read_position(text, false, nullptr, values) || view < 0)
    return out_of_step();
  // The played point is shown in view coordinates before it is turned into window coordinates.
  kvui::macro::show_played_point(view, values);
  to_window(view, values, point);
  return true;
}

bool MACRO_pb_cpos_wv(int *view, double point[3], const char *text) {
  if (!MACRO_isPlayback())
    return true;
  double values[3] = {0, 0, 0};
  int index = -1;
  if (view == nullptr || point == nullptr || !read_position(text, true, &index, values))
    return out_of_step();
  // The recorded list index is mapped to the view it names now; a negative answer means no view
  // has that index.
  const int played = VLL_ask_vsn(index);
  if (played < 0)
    return out_of_step();
  *view = played;
  kvui::macro::show_played_point(played, values);
  to_window(played, values, point);
  return true;
}

void MACRO_cpos(int view, double point[3]) {
  // A successful playback read falls through to recording, so the played position is written
  // again. A failed read writes nothing.
  if (MACRO_isPlayback() && !MACRO_pb_cpos(view, point, nullptr))
    return;
  MACRO_record_cpos(view, point, nullptr);
}

void MACRO_cpos_wv(int *view, double point[3]) {
  if (view == nullptr)
    return;
  if (MACRO_isPlayback() && !MACRO_pb_cpos_wv(view, point, nullptr))
    return;
  // After playback, *view is the played view; in recording, it is the caller's view.
  MACRO_record_cpos_wv(*view, point, nullptr);
}
