// Mouse view dynamics: an MB2 drag rotates, pans or zooms the view under
// the pointer through the host's view services, chosen from the buttons
// held and the modifier keys; the host moves the view, this module only
// starts and ends its service and remembers what runs.
#include <kvui/bui.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel.h>
#include <kvui/uipos.h>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/dynamics/dynamics_internal.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_xcb.h"

namespace {

constexpr const char *SWAP_TOKEN = "GIT PAN-1-2";
constexpr const char *INVALID_TYPE = "GIT_MDYN__type != GIT_MDYN_INVALID";
// Flag word of a rotation whose type was just asked for the pick point.
constexpr int ROTATE_TYPE_ASKED = 32;
constexpr int ROTATE_DIALOG_TYPE_BITS = 7;
constexpr int LAST_PLAIN_ROTATE_TYPE = 2;
constexpr int BUTTONS_MB2 = GIT_MASK_MB2;
constexpr int BUTTONS_MB1_MB2 = GIT_MASK_MB1 | GIT_MASK_MB2;
constexpr int BUTTONS_MB2_MB3 = GIT_MASK_MB2 | GIT_MASK_MB3;

struct state_s {
  int type = GIT_MDYN_NONE;
  KVUI_selection_s *context = nullptr;
  int view = 0;
  bool view_valid = false;
  int rotate_type = GIT_MDYN_ROTATE_TYPE_UNSET;
};
state_s s;
const kvui::session_registration reg{"mouse view dynamics", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool swapped() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(SWAP_TOKEN, RDEBUG_FLAG_ON); }

// A drag that moves nothing: the state machine treats the rest of it as bogus.
int not_applicable() {
  GIT_STATE_set_bogus_drag(true);
  return GIT_MDYN_NOT_APPLICABLE;
}

// The kind a rotation turns into for the view it would turn.
int rotation_for_view(int *view) {
  std::uint32_t tag = DISPLAY_ask_tag_of_active_vseq(*view);
  if (tag == 0)
    tag = DISPLAY_ask_tag_of_active_vseq(DSS_VIEW_ask_work_vseq());
  int drawing = 0;
  if (mdyn::is_unexpanded_drawing(tag, &drawing)) {
    *view = drawing;
    return GIT_MDYN_PAN;
  }
  if (mdyn::can_be_rotated(tag))
    return GIT_MDYN_ROTATE;
  if (mdyn::can_apply_dynamics(tag))
    return GIT_MDYN_PAN;
  return not_applicable();
}

void start_rotation(const double point[3]) {
  KVUI_REG_rotate_spec_s spec{};
  if (const MOUSE_ROTATE_t *dialog = BUI_DISPROT__ask_active_rotate_data()) {
    const int bits = dialog->mode & ROTATE_DIALOG_TYPE_BITS;
    spec.rotate_type = bits <= LAST_PLAIN_ROTATE_TYPE ? bits : GIT_MDYN_COR_ROTATE_TYPE;
  } else {
    if (s.rotate_type == GIT_MDYN_ROTATE_TYPE_UNSET) {
      double at[3] = {point[0], point[1], 0};
      s.rotate_type = KVUI_REG_ask_default_rotate_type(at);
      spec.flags = ROTATE_TYPE_ASKED;
    }
    spec.rotate_type = s.rotate_type;
  }
  KVUI_REG_rotate_view(&spec, 1);
  s.rotate_type = spec.rotate_type;
}

void end_service(int type) {
  switch (type) {
  case GIT_MDYN_ROTATE: KVUI_REG_rotate_view(nullptr, 0); break;
  case GIT_MDYN_PAN: KVUI_REG_pan_view(0, 0); break;
  case GIT_MDYN_ZOOM: KVUI_REG_zoom_view(0, 0); break;
  default: break;
  }
}

} // namespace

int GIT_MDYN__type_of(int modifiers, int mask) {
  switch (mask) {
  case BUTTONS_MB2:
    switch (modifiers) {
    case 0: return GIT_MDYN_ROTATE;
    case GIT_MOD_SHIFT: return GIT_MDYN_PAN;
    case GIT_MOD_CTRL: return GIT_MDYN_ZOOM;
    default: return GIT_MDYN_INVALID;
    }
  case BUTTONS_MB1_MB2: return swapped() ? GIT_MDYN_PAN : GIT_MDYN_ZOOM;
  case BUTTONS_MB2_MB3: return swapped() ? GIT_MDYN_ZOOM : GIT_MDYN_PAN;
  default: return GIT_MDYN_INVALID;
  }
}

bool GIT_MDYN__is_applicable(int modifiers, int mask) {
  return GIT_MDYN__type_of(modifiers, mask) != GIT_MDYN_INVALID;
}

KVUI_selection_s *GIT_MDYN__begin(int window, int modifiers, int mask, const double point[3]) {
  // A move still running (a press came without its release) ends before
  // the next begins: the host never sees two begun moves.
  if (const int running = s.type; running != GIT_MDYN_NONE) {
    s.type = GIT_MDYN_NONE;
    end_service(running);
  }
  int type = GIT_MDYN__type_of(modifiers, mask);
  if (type == GIT_MDYN_INVALID && ERROR_ask_checking_level() > 0)
    ERROR_assertion_failed(__FILE__, __LINE__, INVALID_TYPE);
  GIT_CSR_set_override_cursor(-1);
  mdyn::remove_cor_marker();
  if (point == nullptr)
    type = GIT_MDYN_INVALID;
  if (!(s.view_valid && s.view != 0)) {
    const double at[2] = {point != nullptr ? point[0] : 0, point != nullptr ? point[1] : 0};
    s.view = point != nullptr ? UIPOS_ask_view(at) : 0;
    if (s.view == 0)
      s.view = DSS_VIEW_ask_work_vseq();
  }
  if (type == GIT_MDYN_INVALID)
    // A begin with no kind is a drag that does nothing, never a stored -1.
    type = not_applicable();
  else if (mdyn::no_part())
    type = not_applicable();
  else if (type == GIT_MDYN_ROTATE)
    type = rotation_for_view(&s.view);
  s.type = type;
  switch (type) {
  case GIT_MDYN_ROTATE: start_rotation(point); break;
  case GIT_MDYN_PAN: KVUI_REG_pan_view(0, 1); break;
  case GIT_MDYN_ZOOM: KVUI_REG_zoom_view(0, 1); break;
  default: break;
  }
  s.context = SEL_ask_git_context(window);
  s.view_valid = true;
  return type == GIT_MDYN_NOT_APPLICABLE ? nullptr : s.context;
}

void GIT_MDYN__process_end_drag() {
  const int type = s.type;
  s.context = nullptr;
  s.type = GIT_MDYN_NONE;
  end_service(type);
  DSS_XCB_start_timer();
}

bool GIT_MDYN_ask_dragging() { return s.type != GIT_MDYN_NONE; }
bool GIT_MDYN__is_not_applicable() { return s.type == GIT_MDYN_NOT_APPLICABLE; }

void GIT_MDYN_set_rotate_type(int rotate_type) {
  if (s.type == GIT_MDYN_ROTATE)
    s.rotate_type = rotate_type;
}

void GIT_MDYN__reset() {
  s.view_valid = false;
  mdyn::clear_temp_cor();
  s.rotate_type = GIT_MDYN_ROTATE_TYPE_UNSET;
  mdyn::stop_cor_marker_timer();
}

void GIT_MDYN__kill() {
  const int type = s.type;
  GIT_MDYN__reset();
  s.type = GIT_MDYN_NONE;
  s.context = nullptr;
  // A host told that a rotation, pan or zoom began is told it ended, else
  // it would stay inside the move (the loop ended or an error came while
  // the button was down).
  end_service(type);
}
