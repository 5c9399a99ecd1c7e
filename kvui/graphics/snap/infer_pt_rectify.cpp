// Position rectification: one snap candidate turned into its snap points by
// the test of its object kind, each point given its screen position and
// distance to the cursor, and the chain cut to the nearest point unless
// exact points were found. The part and its navigator do not see the
// temporary objects the tests make.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "seli/pick/pick_earlier_hooks.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/part_update.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/entity_types.h"
#include "mxkernel/kernel.h"
#include "rendersvc/dss.h"
#include <kvui/infer_pt_pick.h>
#include <kvui/sel_ball.h>
#include <kvui/uipos.h>

namespace {

constexpr double HALF = 0.5;
constexpr double ORDER_MARGIN = 1e-10;
constexpr int CLOSED = 2;
constexpr int INDENT_STEP = 2;
constexpr int INDENT_MAX = 100;
constexpr const char *RECTIFY = "rectify_pos";

// Object types and the curve types of a solid's edges.
constexpr int POINT = 2, LINE = 3, ARC = 5, CONIC = 6, SPLINE = 9, PATTERN = 10, ANNOTATION = 25,
              SIMULATION = 31, CSYS = 45, JOINT = 86, MARKER = 97, FACETED = 139,
              ROUTING_POINT = 220, ROUTING_CONTROL = 221, ROUTING_PORT = 225, TOLERANCE_FEATURE = 248;
constexpr int SOLID_EDGE = 3, ELLIPSE_SUBTYPE = 2;
constexpr int KERNEL_LINE = 3001, KERNEL_CIRCLE = 3002, KERNEL_ELLIPSE = 3003;

// The display library's current view: the tests measure in it.
struct current_view_s {
  int saved;
  explicit current_view_s(int vseq) : saved(ACOM_ask_record()->current_view) {
    ACOM_ask_record()->current_view = vseq;
  }
  ~current_view_s() { ACOM_ask_record()->current_view = saved; }
  current_view_s(const current_view_s &) = delete;
  current_view_s &operator=(const current_view_s &) = delete;
};

int g_indent = 0;

// The trace's indentation while a call is inside rectification.
struct trace_scope_s {
  bool on = infer_pt::tracing();
  trace_scope_s() {
    if (!on)
      return;
    g_indent = std::min(g_indent + INDENT_STEP, INDENT_MAX);
    infer_pt::trace("%*sEntering %s: ", g_indent, "", RECTIFY);
  }
  ~trace_scope_s() {
    if (on)
      g_indent = std::max(g_indent - INDENT_STEP, 0);
  }
  trace_scope_s(const trace_scope_s &) = delete;
  trace_scope_s &operator=(const trace_scope_s &) = delete;
};

void line(int number, const char *format, ...) __attribute__((format(printf, 2, 3)));
void line(int number, const char *format, ...) {
  if (!infer_pt::tracing())
    return;
  std::va_list args;
  va_start(args, format);
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  infer_pt::trace("%*sLine %d in %s: %s", g_indent, "", number, __FILE__, text.c_str());
}

// The view sequence a view's identifier stands for: the display's active
// one, else the model view of that number.
int vseq_of_view(std::uint32_t view) {
  const int vseq = DSS_VIEW_ask_active_vseq_of_tag(view);
  if (vseq != 0)
    return vseq;
  const int own = static_cast<int>(view);
  return own > 0 && DISPLAY_ask_tag_of_vseq(own) == view ? own : 0;
}

tag_t shape_of(tag_t object) {
  if (object == NULL_TAG)
    return NULL_TAG;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == infer_pt::TRACE_LINE_TYPE ? infer_pt::ask_traceline_shape(object) : object;
}

// A solid's edge is tested as the curve it lies on.
void classify_solid_edge(infer_pt::snap_inputs_s *in) {
  if (in->type != RM_SOLID_TYPE || in->subtype != SOLID_EDGE)
    return;
  line(__LINE__, "This is a solid edge");
  switch (PX_curve_ask_type(pxtag(in->object))) {
  case KERNEL_LINE: in->type = LINE; break;
  case KERNEL_CIRCLE:
    in->type = ARC;
    in->solid_edge = true;
    break;
  case KERNEL_ELLIPSE:
    in->type = CONIC;
    in->subtype = ELLIPSE_SUBTYPE;
    in->solid_edge = true;
    break;
  default: break;
  }
}

bool dispatch(const infer_pt::snap_inputs_s &in) {
  switch (in.type) {
  case POINT:
  case PATTERN:
  case CSYS:
  case JOINT:
  case MARKER:
  case ROUTING_POINT:
  case ROUTING_PORT: return infer_pt::snap_point_like(in);
  case LINE: return infer_pt::snap_line(in);
  case ARC:
  case CONIC: return infer_pt::snap_arc_or_conic(in);
  case SPLINE: return infer_pt::snap_spline(in);
  case RM_SOLID_TYPE: return infer_pt::snap_solid(in);
  case FACETED: return infer_pt::snap_faceted(in);
  case ROUTING_CONTROL: return infer_pt::snap_routing_control(in);
  case TOLERANCE_FEATURE: return infer_pt::snap_tolerance_feature(in);
  case ANNOTATION: return infer_pt::snap_annotation(in);
  case SIMULATION: return infer_pt::snap_simulation(in);
  default: return false;
  }
}

// Screen position of each point of the chain and its squared distance to
// the cursor.
void complete_screen_data(INFER_PT_data_s *head, int vseq, bool transformed) {
  for (INFER_PT_data_s *p = head; p != nullptr; p = p->next) {
    if (!transformed)
      std::copy_n(p->snap_point, 3, p->anim_xformed_pos);
    double in_view[3] = {0, 0, 0};
    MAP_model_to_view(vseq_of_view(p->view), p->anim_xformed_pos, in_view);
    line(__LINE__, "view_pos from MAP_model_to_view: [%g, %g, %g]", in_view[0], in_view[1], in_view[2]);
    double screen[2] = {0, 0};
    UIPOS_view_to_vdc(in_view, vseq, screen);
    p->snap_vdc[0] = screen[0];
    p->snap_vdc[1] = screen[1];
    p->snap_vdc[2] = 0;
    line(__LINE__, "snap_vdc from UIPOS_view_to_vdc: [%g, %g, %g]", p->snap_vdc[0], p->snap_vdc[1],
         p->snap_vdc[2]);
    const double dx = p->snap_vdc[0] - p->vdc_pos[0];
    const double dy = p->snap_vdc[1] - p->vdc_pos[1];
    p->vdc_dist_sqd = dx * dx + dy * dy;
    line(__LINE__, "vdc_dist_sqd: %g", p->vdc_dist_sqd);
  }
}

// Keeps the nearest point of an inexact chain (the earlier of two within
// the margin) and frees the others.
INFER_PT_data_s *keep_nearest(INFER_PT_data_s *head) {
  INFER_PT_data_s *best = head;
  for (INFER_PT_data_s *p = head->next; p != nullptr; p = p->next)
    if (best->vdc_dist_sqd > p->vdc_dist_sqd + ORDER_MARGIN)
      best = p;
  std::vector<INFER_PT_data_s *> others;
  for (INFER_PT_data_s *p = head; p != nullptr; p = p->next)
    if (p != best)
      others.push_back(p);
  for (INFER_PT_data_s *p : others) {
    p->next = nullptr;
    INFER_PT_free_data(p);
  }
  best->next = nullptr;
  return best;
}

void clear_snap(INFER_PT_data_s *head) {
  std::fill_n(head->snap_vdc, 3, 0.0);
  std::fill_n(head->snap_point, 3, 0.0);
  head->snap_type = INFER_PT_no_snap;
  head->snap_data_int = 0;
  head->snap_data[0] = head->snap_data[1] = 0;
}

// The temporary objects the tests logged go, whatever happens; a failure
// there is noted and goes no further.
void delete_temporaries() {
  if constexpr (kvui::earlier_release) {
    kvui::earlier_pick::hooks.delete_no_update();
    return;
  }
  try {
    UPDATE_do_delete_no_update();
  } catch (const ERROR_exception_s &error) {
    ERROR_note("rectify_pos: the temporary objects could not be deleted: %s", error.what());
  }
}

void trace_result(const INFER_PT_data_s *head, bool found) {
  if (!infer_pt::tracing())
    return;
  if (!found)
    line(__LINE__, "snap_type = INFER_PT_no_snap");
  else
    line(__LINE__, "rectify_pos: snap_type %d=%s:\n   snap_vdc=(%f,%f,%f)\n   snap_point=(%f,%f,%f)",
         head->snap_type, INFER_PT_ask_cue_for_type(head->snap_type), head->snap_vdc[0], head->snap_vdc[1],
         head->snap_vdc[2], head->snap_point[0], head->snap_point[1], head->snap_point[2]);
  infer_pt::trace("%*sLeaving  %s: ", g_indent, "", RECTIFY);
  line(__LINE__, "found_point: %s", found ? "YES" : "NO");
}

bool rectify_pos(INFER_PT_data_s **data_ptr_io) {
  trace_scope_s scope;
  INFER_PT_data_s *head = *data_ptr_io;
  const int vseq = vseq_of_view(head->view);
  current_view_s current(vseq);
  kvui::on_exit temporaries([] { delete_temporaries(); });
  clear_snap(head);
  line(__LINE__, "vsn = %d; cursor_vdc=(%f %f %f)", vseq, head->vdc_pos[0], head->vdc_pos[1], head->vdc_pos[2]);
  if (vseq > 0)
    SEL_set_ball_view(vseq);

  infer_pt::snap_inputs_s in{};
  in.record = head;
  in.tolerance = SEL_ask_ball_in_work_part() * HALF;
  in.object = shape_of(head->object1.eid);
  in.second = shape_of(head->object2.eid);
  in.vseq = vseq;
  in.transform = DISP_OBJ_is_transformed_in_view(in.object, static_cast<std::uint32_t>(vseq));
  RM_ask_entity_type_and_subtype(in.object, &in.type, &in.subtype);
  in.second_curve_class = in.second != NULL_TAG ? infer_pt::ask_curve_class(in.second) : 0;
  UIPOS_in_view(head->vdc_pos, vseq, in.cursor_view);
  line(__LINE__, "view_point %f %f %f\n", in.cursor_view[0], in.cursor_view[1], in.cursor_view[2]);
  classify_solid_edge(&in);
  in.ends_allowed = true;
  if (in.type == ARC || in.type == CONIC || in.type == SPLINE) {
    line(__LINE__, "This is a circle, conic or spline");
    if (infer_pt::ask_closure(in.object) == CLOSED)
      in.ends_allowed = (head->options & INFER_PT_OPT_CLOSED_ENDS) != 0;
  }

  const bool found = dispatch(in);
  if (found) {
    complete_screen_data(head, vseq, in.transform != nullptr);
    if (head->next != nullptr && !head->exact_snap)
      *data_ptr_io = head = keep_nearest(head);
  }
  trace_result(head, found);
  return found;
}

} // namespace

bool INFER_PT_rectify_pos(INFER_PT_data_s **data_ptr_io) {
  if (data_ptr_io == nullptr || *data_ptr_io == nullptr)
    return false;
  ERROR_check((*data_ptr_io)->object1.eid != NULL_TAG, "(*data_ptr_io)->object1.eid != NULL_TAG");
  const MODEL_tag_t part = PART_ask_part_of_object((*data_ptr_io)->object1.eid);
  // The part leaves transient modification and the navigator thaws only
  // when this call put them there, on every path out.
  const bool set_transient = part != 0 && !PART_ask_transient_mod(part) && PART_set_transient_mod(part, true);
  const bool froze = !PN_is_update_frozen();
  if (froze)
    PN_freeze_update();
  kvui::on_exit bracket([&] {
    if (froze)
      PN_unfreeze_update();
    if (set_transient)
      PART_set_transient_mod(part, false);
  });
  try {
    return rectify_pos(data_ptr_io);
  } catch (const ERROR_exception_s &error) {
    ERROR_note("INFER_PT_rectify_pos: %s", error.what());
    throw;
  }
}
