// The host's snap points: the snap methods set by their trace words, as the
// snap-point toolbar's buttons set them, and the snap points of a report:
//   snap-methods <word>...   switches on exactly the methods named (ENDP,
//                            MIDP, CTRL, INTX, ACTR, QUAD, EXPT, CURV, SURF,
//                            TANG, INTX2) and prints the toggles
//   model-point              makes a point of the work part from the last
//                            snap point reported and prints its tag and
//                            coordinates, or "no point"
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include "host_release.h"
#include "modeldoc/model/point_collection.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/sel.h>

namespace {

struct method_word_s {
  const char *word;
  std::int32_t bit;
};
constexpr method_word_s METHOD_WORDS[] = {
    {"ENDP", INFER_PT_METHOD_ENDP}, {"MIDP", INFER_PT_METHOD_MIDP}, {"CTRL", INFER_PT_METHOD_CTRL},
    {"INTX", INFER_PT_METHOD_INTX}, {"ACTR", INFER_PT_METHOD_ACTR}, {"QUAD", INFER_PT_METHOD_QUAD},
    {"EXPT", INFER_PT_METHOD_EXPT}, {"CURV", INFER_PT_METHOD_CURV}, {"SURF", INFER_PT_METHOD_SURF},
    {"TANG", INFER_PT_METHOD_TANG}, {"INTX2", INFER_PT_METHOD_INTX2},
};

// A snap point the search offered, as the report prints it.
struct offered_s {
  std::string line;
  bool exact;
};

// The last snap point reported, the host's own copy, and the points the
// last snap search offered.
struct state_s {
  INFER_PT_data_s *last = nullptr;
  std::vector<offered_s> offered;
};
state_s s;

void say(const std::string &line) { HL_print("host: " + line); }

void make_model_point() {
#if KVUI_CURRENT_API()
  tag_t point = NULL_TAG;
  if (s.last != nullptr)
    INFER_PT_modl_create_point(s.last, s.last->object1.eid, &point);
  double at[3] = {0, 0, 0};
  if (point == NULL_TAG || !JA_POINT_ask_coordinates(point, at)) {
    say("no point");
    return;
  }
  char text[128];
  std::snprintf(text, sizeof text, "point %u at (%g, %g, %g)", point, at[0], at[1], at[2]);
  say(text);
#elif KVUI_EARLIER_API()
  host_say_not_in_release("model-point");
#endif
}

bool model_point_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "model-point takes no arguments";
    return false;
  }
  *action = HL_action_s{"model-point", make_model_point};
  return true;
}

std::string methods_text(std::int32_t word) {
  std::string text;
  for (const method_word_s &m : METHOD_WORDS)
    if ((word & m.bit) != 0)
      text += std::string(text.empty() ? "" : " ") + m.word;
  return text.empty() ? "none" : text;
}

void set_methods(std::int32_t word) {
  INFER_PT_set_tb_toggles(word);
  say("snap methods " + methods_text(INFER_PT_ask_tb_toggles()));
}

bool snap_methods_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream words(arguments);
  std::int32_t word = 0;
  for (std::string w; words >> w;) {
    bool known = false;
    for (const method_word_s &m : METHOD_WORDS)
      if (w == m.word) {
        word |= m.bit;
        known = true;
      }
    if (!known) {
      *error = "snap-methods takes method words (ENDP MIDP CTRL INTX ACTR QUAD EXPT CURV SURF TANG INTX2), not " + w;
      return false;
    }
  }
  *action = HL_action_s{"snap-methods " + arguments, [word] { set_methods(word); }};
  return true;
}

std::string tag_text(tag_t tag) { return tag != NULL_TAG ? std::to_string(tag) : "-"; }

std::string snap_line(const INFER_PT_data_s *point) {
  char at[96];
  std::snprintf(at, sizeof at, "(%g, %g, %g)", point->snap_point[0], point->snap_point[1], point->snap_point[2]);
  return std::string("snap ") + INFER_PT_ask_cue_for_type(point->snap_type) + " type " +
         std::to_string(point->snap_type) + " at " + at + " objects " + tag_text(point->object1.eid) + " " +
         tag_text(point->object2.eid) + (point->exact_snap ? " exact" : " inexact");
}

} // namespace

void host_print_snaps(const KVUI_selection_s *context) {
  const INFER_PT_data_s *point = GIT_ask_snap_data(context);
  if (point == nullptr) {
    say("no snap point");
    return;
  }
  INFER_PT_free_data(s.last);
  s.last = GIT_copy_snap_data(context);
  // The engine keeps only the exact points when it found several and some
  // exact; what it kept is what the report shows.
  const bool all_kept = static_cast<int>(s.offered.size()) == context->snap_cand_count;
  if (s.offered.empty()) {
    say(snap_line(point));
    return;
  }
  for (const offered_s &o : s.offered)
    if (all_kept || o.exact)
      say(o.line);
}

void host_listen_to_snaps(KVUI_selection_s *context) {
  GIT_register_snap_params_cb(context, [](KVUI_selection_s *, INFER_PT_data_s *) { s.offered.clear(); });
  GIT_register_snap_candidate_cb(context, [](KVUI_selection_s *, INFER_PT_data_s *point) {
    s.offered.push_back({snap_line(point), point->exact_snap});
    return true;
  });
}

void host_register_snap_commands() {
  HL_register_script_command("snap-methods", snap_methods_command);
  HL_register_script_command("model-point", model_point_command);
}
