// Selections that do not come from the mouse: select by name, select all,
// up one level, an inherited list and a persistent-selection client's
// action. Each stores what its gesture needs and sends one user gesture
// down the same road as a click, so the selection work and the report to
// the context's gesture callback are the ones a click gets.
#include <cstdio>

#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_polygon.h>
#include <kvui/sel.h>

namespace {

constexpr double ZERO_POINT[3] = {0, 0, 0};
constexpr const char *PSC_TOKEN = "GIT_main";
constexpr const char *BAD_VIEW_TAG = "Bad view tag passed in: %d!  Using Work View instead.";
constexpr const char *BAD_MAGIC = "GIT__VALIDATE_CTX( ctx=%p ) failed: Bad Magic Number!!!!!";
constexpr const char *INHERIT_GESTURES =
    "g == KVUI_SELECT_SINGLE || g == KVUI_SELECT_RECTANGLE || g == KVUI_INHERIT_SELECTION";

// The stored name, mode and select-all view are forgotten and the overlay
// drawn again however the gesture ends.
class programmatic_scope {
public:
  programmatic_scope() { OGP_erase_prims(); }
  programmatic_scope(const programmatic_scope &) = delete;
  programmatic_scope &operator=(const programmatic_scope &) = delete;
  ~programmatic_scope() {
    git::module_s &m = git::module();
    m.name_to_select = nullptr;
    m.name_find_all = 0;
    m.select_all_view = 0;
    OGP_render_prims();
  }
};

// One programmatic gesture in a window with two zero points: true when the
// client's callback asked to finish (or no usable context was found).
bool finished(KVUI_selection_s *c, int window, int view, int user_gesture) {
  return !GIT_process_user_gesture(c, window, view, GIT_A_prog, 0, user_gesture, ZERO_POINT,
                                   ZERO_POINT);
}

const char *psc_action_name(int action) {
  switch (action) {
  case GIT_PSC_SELECT: return "select";
  case GIT_PSC_DESELECT: return "deselect";
  case GIT_PSC_INHERIT: return "inherit";
  default: return "unknown";
  }
}

} // namespace

bool GIT_select_by_name(KVUI_selection_s *c, const char *name, bool find_all) {
  if (c == nullptr)
    return false;
  programmatic_scope scope;
  git::module_s &m = git::module();
  m.name_to_select = name;
  m.name_find_all = find_all ? 1 : 0;
  return finished(c, DSS_DVC_ask_current_window(), 0, GIT_U_NAME_SEL);
}

bool GIT_select_all(KVUI_selection_s *c, std::uint32_t view_tag) {
  if (c == nullptr)
    return false;
  GIT__erase_polygon_feedback();
  int view = DSS_VIEW_ask_work_vseq();
  int window = DSS_DVC_ask_current_window();
  if (view_tag != 0) {
    const int active = DSS_VIEW_ask_active_vseq_of_tag(view_tag);
    if (active > 0) {
      view = active;
      window = DSS_VIEW_ask_window_for_view(view_tag);
    } else {
      ERROR_note(BAD_VIEW_TAG, static_cast<int>(view_tag));
    }
  }
  programmatic_scope scope;
  git::module().select_all_view = view;
  return finished(c, window, 0, GIT_U_SEL_ALL);
}

bool GIT_process_up_one_level(KVUI_selection_s *c) {
  if (c == nullptr)
    return false;
  GIT__erase_polygon_feedback();
  programmatic_scope scope;
  return finished(c, DSS_DVC_ask_current_window(), 0, GIT_U_UP_ONE_LEVEL);
}

bool GIT_process_inherit_gesture(KVUI_selection_s *c, int g) {
  if (c == nullptr)
    return false;
  if (kvui::checking() && g != KVUI_SELECT_SINGLE && g != KVUI_SELECT_RECTANGLE &&
      g != KVUI_INHERIT_SELECTION)
    ERROR_assertion_failed(__FILE__, __LINE__, INHERIT_GESTURES);
  c->g = g;
  const double point[3] = {c->point[0], c->point[1], c->point[2]};
  const double point2[3] = {c->point2[0], c->point2[1], c->point2[2]};
  return !GIT_process_user_gesture(c, DSS_DVC_ask_current_window(), 0, GIT_A_prog, 0,
                                   GIT_U_INHERIT, point, point2);
}

bool GIT_process_psc_action(int action, const SEL_selected_object_s *object) {
  const char *name = psc_action_name(action);
  if (!GIT_ask_psc_actions_enabled()) {
    git::trace(PSC_TOKEN, "\n[%d]GIT_process_psc_action( action=%s ) NOT PROCESSED!\n", 0, name);
    return false;
  }
  // With no part shown there is nothing to select; the client is not told
  // of a failure it could do nothing about.
  if (DISPLAY_is_root_null() || object == nullptr)
    return true;
  const int window = DSS_DVC_ask_current_window();
  KVUI_selection_s *c = SEL_ask_git_context(window);
  if (c == nullptr)
    c = SEL_ask_persistent_context();
  if (c == nullptr)
    return true;
  if (c->magic != SEL_CONTEXT_MAGIC) {
    char message[128];
    std::snprintf(message, sizeof message, BAD_MAGIC, static_cast<void *>(c));
    ERROR_internal(message);
    return false;
  }
  const int user_gesture = action == GIT_PSC_SELECT || action == GIT_PSC_INHERIT
                               ? GIT_U_PSC_SEL
                               : GIT_U_PSC_DESEL;
  c->candidate = *object;
  c->candidate.tool_data = nullptr;
  git::trace(PSC_TOKEN, "\n[%d]GIT_process_psc_action( action=%s, object=%p )[cur sel=%p%s]\n", 0,
             name, static_cast<const void *>(object), static_cast<void *>(c),
             c == SEL_ask_persistent_context() ? "(Pers)" : "(NOT Pers)");
  git::trace(PSC_TOKEN, "  object %u, type %d, subtype %d\n", object->eid, object->type,
             object->subtype);
  const bool went_on = GIT_process_user_gesture(c, window, 0, GIT_A_none, 0, user_gesture,
                                                ZERO_POINT, ZERO_POINT);
  git::set_psc_actions_enabled(went_on);
  git::trace(PSC_TOKEN, "\nEND of GIT_process_psc_action: evt loop %s\n",
             went_on ? "still active." : "TERMINATED!");
  return true;
}
