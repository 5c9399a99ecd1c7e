// Host lines for the display while a view moves:
//   dynamics <view> rotate|pan|zoom <frames> <step>   the user moves a view:
//                        each frame turns it by <step> degrees, pans it by
//                        <step> percent of its width or zooms it by the
//                        factor <step>, and the display renders it
//   levels <view>        prints how the view's objects are drawn (full
//                        detail, boxes, hidden, culled, reduced), the last
//                        frame rate, and the idle regeneration's dialog
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_table.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_lod.h>

namespace {

// Upper bounds used by whole() when parsing the frame count and view number.
constexpr long MOST_FRAMES = 100000;
constexpr long MOST_VIEW = 1000000;
constexpr double PERCENT = 100;
// Each block in the idle progress bar stands for 5 percent, so 20 blocks fill the bar at 100
// percent.
constexpr int PERCENT_PER_BLOCK = 5;
constexpr int MOST_BLOCKS = 20;
// These bits are tested on each record's flags separately from its drawn level, so one object can
// be counted in a level and also as culled or reduced.
constexpr std::uint32_t CULLED = 0x800;
constexpr std::uint32_t REDUCED = 0x400;

void say(const std::string &line) { HL_print("host: " + line); }

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The whole text must parse as one long within [least, most]. "12x" fails because parsing stops at
// the x, and a leading "+" or a space fails as well.
bool whole(const std::string &text, long least, long most, long *out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return !text.empty() && ec == std::errc{} && end == text.data() + text.size() && *out >= least &&
         *out <= most;
}

enum class move_e { rotate, pan, zoom };

// Returns false when the view cannot be moved this way. For a pan, that includes the case where
// its bounds cannot be read.
bool move_view(int view, move_e move, double step) {
  double bounds[4];
  switch (move) {
  case move_e::rotate:
    return DSS_VIEW__turn(view, step);
  case move_e::pan:
    if (!DSS_VIEW_ask_bounds(view, bounds))
      return false;
    // The pan is horizontal only. For example, a width of 200 with a step of 5 pans the view by
    // 10.
    return DSS_VIEW__pan(view, (bounds[2] - bounds[0]) * step / PERCENT, 0);
  case move_e::zoom:
    return DSS_VIEW__zoom(view, step);
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

void run_dynamics(int view, move_e move, long frames, double step) {
  if (!DSS_VIEW_is_active(view)) {
    say("dynamics: there is no view " + std::to_string(view));
    return;
  }
  // Each render overwrites this, so the summary reports the counts of the final frame only.
  DSS_VIEW_frame_s last{};
  for (long i = 0; i < frames; ++i) {
    // Stops at the first move that fails and prints no summary. Frames already rendered stay as
    // they are.
    if (!move_view(view, move, step)) {
      say("dynamics: view " + std::to_string(view) + " cannot move so");
      return;
    }
    DSS_VIEW_render_frame(view, &last);
  }
  DSS_VIEW_frame_rate_state_s s{};
  // Read once after the loop, so the rate is the one left by the last frame.
  DSS_VIEW_ask_frame_rate_state(&s);
  say("dynamics view " + std::to_string(view) + ": " + std::to_string(frames) + " frames, last " +
      std::to_string(last.full_detail) + " at full detail, " + std::to_string(last.boxes) + " boxes, " +
      std::to_string(last.hidden) + " not drawn, " + number(s.last_frame_rate) + " f.p.s.");
}

bool dynamics_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  char view_text[32] = {}, how[16] = {}, frames_text[32] = {}, step_text[64] = {};
  // The field widths keep each word within its buffer. Any words after the fourth are ignored
  // rather than rejected.
  const int got = std::sscanf(arguments.c_str(), "%31s %15s %31s %63s", view_text, how, frames_text, step_text);
  long view = 0, frames = 0;
  double step = 0;
  const std::string s = step_text;
  // The step is parsed here but only checked after the view, kind and frame count have been
  // validated.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), step);
  const std::string kind = how;
  if (got != 4 || !whole(view_text, 1, MOST_VIEW, &view) || (kind != "rotate" && kind != "pan" && kind != "zoom")) {
    *error = "dynamics takes a view, rotate, pan or zoom, a number of frames and a step";
    return false;
  }
  if (!whole(frames_text, 1, MOST_FRAMES, &frames)) {
    *error = "dynamics runs 1 to 100000 frames";
    return false;
  }
  // Rotate and pan accept zero or negative steps, but a zoom factor must be strictly above 0.
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(step) ||
      (kind == "zoom" && !(step > 0))) {
    *error = "dynamics needs a finite step (a zoom factor above 0)";
    return false;
  }
  const move_e move = kind == "rotate" ? move_e::rotate : kind == "pan" ? move_e::pan : move_e::zoom;
  // The cast cannot overflow, because whole() has already limited the view to at most 1000000.
  const int v = static_cast<int>(view);
  *action = HL_action_s{"dynamics " + arguments, [v, move, frames, step] { run_dynamics(v, move, frames, step); }};
  return true;
}

void print_levels(int view) {
  if (!DSS_VIEW_is_active(view)) {
    say("levels: there is no view " + std::to_string(view));
    return;
  }
  // The view travels inside the counts because the callback gets its state only through the data
  // pointer.
  struct counts_s {
    int view;
    int full = 0, boxes = 0, hidden = 0, culled = 0, reduced = 0;
  } c{view};
  DSS_IIF_for_all_in_iif(
      view,
      [](const DSS_IIF_record_s *r, void *data) {
        auto *c = static_cast<counts_s *>(data);
        // Any level other than full detail or box is counted as hidden.
        switch (DSS_VIEW_ask_drawn_level(c->view, r->tag)) {
        case DSS_LEVEL_FULL_DETAIL:
          ++c->full;
          break;
        case DSS_LEVEL_BOX:
          ++c->boxes;
          break;
        default:
          ++c->hidden;
        }
        c->culled += (r->flags & CULLED) != 0 ? 1 : 0;
        c->reduced += (r->flags & REDUCED) != 0 ? 1 : 0;
        return false;
      },
      &c);
  DSS_VIEW_frame_rate_state_s s{};
  DSS_VIEW_ask_frame_rate_state(&s);
  say("levels view " + std::to_string(view) + ": " + std::to_string(c.full) + " full detail, " +
      std::to_string(c.boxes) + " boxes, " + std::to_string(c.hidden) + " hidden, " + std::to_string(c.culled) +
      " culled, " + std::to_string(c.reduced) + " reduced, last rate " + number(s.last_frame_rate) + " f.p.s." +
      (s.end_of_motion_pending ? ", restore pending" : ""));
  int percent = 0;
  bool paused = false;
  // If no idle progress is reported, the command ends after the levels line.
  if (!DSS_LOD_ask_idle_progress(&percent, &paused))
    return;
  // For example, 37 percent gives 7 blocks and 13 dots. Anything at 100 percent or above is capped
  // at 20 blocks.
  const int blocks = std::min(percent / PERCENT_PER_BLOCK, MOST_BLOCKS);
  say("Idle Time Regeneration: " + std::to_string(percent) + "% [" + std::string(blocks, '#') +
      std::string(MOST_BLOCKS - blocks, '.') + "]" + (paused ? " paused" : ""));
}

// Takes exactly one view number from 1 to 1000000, with nothing else on the line.
bool levels_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  long view = 0;
  if (!whole(arguments, 1, MOST_VIEW, &view)) {
    *error = "levels takes a view number";
    return false;
  }
  const int v = static_cast<int>(view);
  *action = HL_action_s{"levels " + arguments, [v] { print_levels(v); }};
  return true;
}

} // namespace

void host_register_frame_rate_commands() {
  HL_register_script_command("dynamics", dynamics_command);
  HL_register_script_command("levels", levels_command);
}
