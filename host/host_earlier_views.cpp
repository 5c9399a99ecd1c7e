// The earlier release's view lines, blanking and erasure repair:
//   view <vsn> zoom <x1> <y1> <x2> <y2> [animated]
//                       the rectangle of two screen points fills the view
//   view <vsn> scale relative|absolute <value>
//                       relative multiplies the scale, absolute sets it to the
//                       view's full scale times the value
//   view <vsn> rotate-axis <x> <y> <z> <dx> <dy> <dz> <degrees>
//                       turns the view about the axis through a model point
//   view <vsn> translate <dx> <dy> <dz>
//                       the view point that far from the centre comes to it
//   view <vsn> remember | restore [animated]
//   view <vsn> show     scale, orientation, translation and frames drawn
//   unblank <tag>... | all
//                       unblanks the objects in every view (all: the data
//                       manager's whole list)
//   overlay             also the wireframe primitives erased and repaired
// A line the earlier release does not take here goes to the line before it.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <kvui/kvui_export.h>

#include "headless/headless.h"
#include "host_commands.h"

#if KVUI_EARLIER_API()
#include <kvui/dss_attr.h>
#include <kvui/dss_view_earlier.h>

#include "datakeep/view_stubs.h"
#include "modelcore/views.h"
#include "modeldoc/display/view_motion.h"
#include "winlayer/graphics/cgp_erasures.h"

namespace {

// Turns the degrees of rotate-axis into the radians the call takes: 90 / 57.2958 gives about
// 1.5708.
constexpr double DEGREES_PER_RADIAN = 180.0 / M_PI;
// The mode passed for "absolute"; "relative" passes DSSV2_SCALE_RELATIVE instead.
constexpr int ABSOLUTE_SCALE = 0;

std::vector<std::string> words_of(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// The whole word must be used by strtod and the value must be finite, so "1.5x" and "nan" are
// refused. On failure out is left unchanged.
bool real_number(const std::string &word, double *out) {
  if (word.empty())
    return false;
  char *end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(value))
    return false;
  *out = value;
  return true;
}

// Reads count numbers starting at word from. Words after them are not checked here, so each caller
// tests the exact word count itself.
bool real_numbers(const std::vector<std::string> &w, std::size_t from, std::size_t count, double *out) {
  if (w.size() < from + count)
    return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!real_number(w[from + i], &out[i]))
      return false;
  return true;
}

std::string number_text(double x) {
  char text[32];
  // Adding 0.0 turns -0.0 into 0.0, so the text reads "0" and not "-0".
  std::snprintf(text, sizeof text, "%g", x + 0.0);
  return text;
}

void show_view(int vsn) {
  MC_VIEW_frame_s f{};
  if (!MC_VIEW_ask_frame(vsn, &f)) {
    HL_print("host: no view " + std::to_string(vsn));
    return;
  }
  std::string line = "host: view " + std::to_string(vsn) + " scale " + number_text(f.scale) + " orientation";
  // Entries smaller than 1e-12, and translations below 1e-9, are printed as 0 so that rounding
  // noise does not show in the line.
  for (double x : f.orientation)
    line += " " + number_text(std::fabs(x) < 1e-12 ? 0 : x);
  line += " translation";
  for (double x : f.translation)
    line += " " + number_text(std::fabs(x) < 1e-9 ? 0 : x);
  line += " frames " + std::to_string(MC_VIEW_ask_frames_drawn(vsn));
  HL_print(line);
}

void restore(int vsn, bool animated) {
  const STUB_DSS_restore_view_fn_t fn = STUB_ask_DSS_restore_view_fp();
  // A missing restore function and a return of 1 are both reported as nothing to restore.
  const bool nothing = fn == nullptr || fn(vsn, animated) == 1;
  HL_print("host: view " + std::to_string(vsn) + (nothing ? ": nothing to restore" : " restored"));
}

// The earlier release's view lines; false when the line is not one of them.
bool earlier_view_line(const std::vector<std::string> &w, HL_action_s *action, std::string *error) {
  int vsn = 0;
  // Returning false with no error means the line is not one of these, and wrap hands it on to the
  // earlier handler. A known verb with bad words returns true with the error set instead, so the
  // line is refused here and not passed on.
  if (w.size() < 2 || !host_whole_number(w[0], &vsn))
    return false;
  const std::string &verb = w[1];
  if (verb == "show" && w.size() == 2) {
    *action = HL_action_s{"view show", [vsn] { show_view(vsn); }};
    return true;
  }
  if (verb == "zoom") {
    double p[4];
    // Six words zoom at once. Seven words zoom animated only when the seventh is "animated"; any
    // other seventh word is refused.
    const bool animated = w.size() == 7 && w[6] == "animated";
    if ((w.size() != 6 && !animated) || !real_numbers(w, 2, 4, p)) {
      *error = "view <vsn> zoom needs <x1> <y1> <x2> <y2> [animated]";
      return true;
    }
    *action = HL_action_s{"view zoom", [vsn, p, animated] {
                            const double a[2] = {p[0], p[1]}, b[2] = {p[2], p[3]};
                            if (animated) {
                              DSS_zoom_view_animated(vsn, a, b);
                            } else {
                              // The direct zoom sits between the view setup and the apply, in that
                              // order.
                              dss_view_setup(vsn);
                              DSSV2_zoom_to_box(vsn, a, b);
                              dss_view_apply(0);
                            }
                          }};
    return true;
  }
  if (verb == "scale") {
    double value = 0;
    if (w.size() != 4 || (w[2] != "relative" && w[2] != "absolute") || !real_number(w[3], &value)) {
      *error = "view <vsn> scale needs relative|absolute <value>";
      return true;
    }
    const int mode = w[2] == "relative" ? DSSV2_SCALE_RELATIVE : ABSOLUTE_SCALE;
    *action = HL_action_s{"view scale", [vsn, mode, value] {
                            if (STUB_DSS_scale_view_fn_t fn = STUB_ask_DSS_scale_view_fp())
                              fn(vsn, mode, value);
                          }};
    return true;
  }
  if (verb == "rotate-axis") {
    double v[7];
    if (w.size() != 9 || !real_numbers(w, 2, 7, v)) {
      *error = "view <vsn> rotate-axis needs <x> <y> <z> <dx> <dy> <dz> <degrees>";
      return true;
    }
    *action = HL_action_s{"view rotate-axis", [vsn, v] {
                            int failed = 0;
                            DSS_rotate_view_axis(vsn, v, v + 3, v[6] / DEGREES_PER_RADIAN, &failed);
                            if (failed != 0)
                              HL_print("host: view " + std::to_string(vsn) + ": the view was not turned");
                          }};
    return true;
  }
  if (verb == "translate") {
    double d[3];
    if (w.size() != 5 || !real_numbers(w, 2, 3, d)) {
      *error = "view <vsn> translate needs <dx> <dy> <dz>";
      return true;
    }
    *action = HL_action_s{"view translate", [vsn, d] {
                            double c[3];
                            const STUB_DSS_translate_view_fn_t fn = STUB_ask_DSS_translate_view_fp();
                            // The centre is the middle of the view's bounds in view coordinates,
                            // and a missing translate function counts as no view.
                            if (fn == nullptr || !dssSpace_Bounds_Center(vsn, DSS_SPACE_VIEW_COORDS, c)) {
                              HL_print("host: no view " + std::to_string(vsn));
                              return;
                            }
                            // Only x and y are offset from the centre; z is dz alone. With centre
                            // (10,20,5) and d (1,2,3) the point is (11,22,3).
                            const double point[3] = {c[0] + d[0], c[1] + d[1], d[2]};
                            fn(vsn, point);
                          }};
    return true;
  }
  if (verb == "remember" && w.size() == 2) {
    *action = HL_action_s{"view remember", [vsn] {
                            if (STUB_DSS_reset_view_fn_t fn = STUB_ask_DSS_reset_view_fp())
                              fn(vsn);
                          }};
    return true;
  }
  if (verb == "restore" && (w.size() == 2 || (w.size() == 3 && w[2] == "animated"))) {
    const bool animated = w.size() == 3;
    *action = HL_action_s{"view restore", [vsn, animated] { restore(vsn, animated); }};
    return true;
  }
  return false;
}

bool unblank_line(const std::vector<std::string> &w, HL_action_s *action, std::string *error) {
  // "all" is taken only as the single word. Mixed with tags it fails the number check below.
  if (w.size() == 1 && w[0] == "all") {
    *action = HL_action_s{"unblank all", [] {
                            int done = 0;
                            DSS_ATTR__unblank_all_stub(&done);
                            HL_print("unblanked: all (" + std::to_string(done) + ")");
                          }};
    return true;
  }
  std::vector<std::uint32_t> tags;
  for (const std::string &word : w) {
    int tag = 0;
    // Every word must be a whole number above zero; one bad word refuses the whole line.
    if (!host_whole_number(word, &tag) || tag <= 0) {
      *error = "unblank needs object tags or \"all\"";
      return true;
    }
    tags.push_back(static_cast<std::uint32_t>(tag));
  }
  if (tags.empty()) {
    *error = "unblank needs object tags or \"all\"";
    return true;
  }
  *action = HL_action_s{"unblank", [tags] {
                          // The tags are unblanked first, and then each one is echoed in the order
                          // it was given.
                          DSS_ATTR_unblank_objects(static_cast<int>(tags.size()), tags.data());
                          std::string text = "unblanked:";
                          for (std::uint32_t t : tags)
                            text += " " + std::to_string(t);
                          HL_print(text);
                        }};
  return true;
}

void print_erasures() {
  // Each pending erasure is printed as its from and to points, then the counts of primitives
  // repaired and of repair runs.
  const std::vector<CGP_erasure_s> erased = CGP_ask_pending_erasures();
  std::string line = "  wireframe erased: " + std::to_string(erased.size());
  for (const CGP_erasure_s &e : erased)
    line += " (" + number_text(e.from[0]) + "," + number_text(e.from[1]) + ")-(" + number_text(e.to[0]) + "," +
            number_text(e.to[1]) + ")";
  HL_print(line);
  HL_print("  wireframe repaired: " + std::to_string(CGP_ask_repaired_count()) + " in " +
           std::to_string(CGP_ask_repair_runs()) + " repairs");
}

// Hands a line to `earlier` first, then to the command registered before.
void wrap(const char *name,
          bool (*earlier)(const std::vector<std::string> &, HL_action_s *, std::string *)) {
  // The handler is captured at wrap time, so the command registered before under this name must
  // already exist by then. If there is none, a line earlier does not take is refused with no error
  // text.
  HL_script_command_fn_t before = HL_ask_script_command(name);
  HL_register_script_command(name, [before, earlier](const std::string &arguments, HL_action_s *action,
                                                     std::string *error) {
    // earlier returning true with an error set yields false, which reports the error.
    if (earlier(words_of(arguments), action, error))
      return error->empty();
    return before ? before(arguments, action, error) : false;
  });
}

} // namespace

void host_register_earlier_view_commands() {
  wrap("view", earlier_view_line);
  wrap("unblank", unblank_line);
  // The existing "overlay" handler parses the line. Only a line with no arguments gets the erasure
  // report added after its action. With no earlier handler, every overlay line is refused.
  HL_script_command_fn_t overlay = HL_ask_script_command("overlay");
  HL_register_script_command("overlay", [overlay](const std::string &arguments, HL_action_s *action,
                                                  std::string *error) {
    if (!overlay || !overlay(arguments, action, error))
      return false;
    if (arguments.empty())
      action->run = [run = action->run] {
        run();
        print_erasures();
      };
    return true;
  });
}
#else
// Without the earlier API nothing is wrapped, and "view", "unblank" and "overlay" keep the
// handlers they already had.
void host_register_earlier_view_commands() {}
#endif
