// Taking view sequences off the display: a plain view's sequence, a
// drawing's sequence with its member views, a member view leaving its
// drawing, detached views; and the undo of a view's creation. Each keeps
// the pick map, the display records, the view list and the layout in step
// and leaves an undo entry where the removal can be undone.
#include <cstdarg>
#include <string>

#include "basesvc/session/callback.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/kv_reason.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/display/view_removal.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "rendersvc/dss.h"
#include <kvui/dss_view.h>
#include <kvui/sel_pickmap.h>

namespace {

constexpr const char *TRACE_TOKEN = "DSS_LYT";
constexpr int TRACE_INDENT_STEP = 2;
constexpr int TAKE_MEMBER_VIEWS_OFF = 1;
constexpr int DRAWING_VIEW_TYPE = 10;
constexpr int VIEW_OBJECT_TYPE = 60;
constexpr int MEMBER_VIEW_STATE_ON = 1;
constexpr int DETACHED_STATE = 1;
constexpr int VIEW_REMOVED_REASON = 27;
constexpr int NOTE_CHECKING_LEVEL = 1;

int g_indent = 0;

bool tracing() { return kvui::checking() && RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }

void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  ERROR_trace("%s", text.c_str());
}

// Entry and exit lines of a traced routine, indented by depth.
class traced_s {
public:
  traced_s(const char *name, const std::string &what) : name_(name), on_(tracing()) {
    if (on_) {
      trace("%*sEntering %s: %s\n", g_indent, "", name_, what.c_str());
      g_indent += TRACE_INDENT_STEP;
    }
  }
  ~traced_s() {
    if (on_) {
      g_indent -= TRACE_INDENT_STEP;
      trace("%*sLeaving  %s: default exit\n", g_indent, "", name_);
    }
  }
  void line(const char *text) const {
    if (on_)
      trace("%*s%s\n", g_indent, "", text);
  }
  traced_s(const traced_s &) = delete;
  traced_s &operator=(const traced_s &) = delete;

private:
  const char *name_;
  bool on_;
};

std::string vseq_text(int sequence) { return "vseq " + std::to_string(sequence); }
std::string view_text(DSS_VIEW_tag_t view) { return "view " + std::to_string(view); }

int sequence_of(DSS_VIEW_tag_t view) { return DSS_VIEW_ask_active_vseq_of_tag(view); }

struct visitor_s {
  int sequence;
  int mode;
};

void remove_vp_fn(DSS_VIEW_tag_t view, void *data) {
  const traced_s traced("DSS_VIEW__remove_vp_fn", view_text(view));
  const auto *visitor = static_cast<const visitor_s *>(data);
  if (DSS_VIEW_is_active_member_view(view) && visitor->mode == TAKE_MEMBER_VIEWS_OFF)
    gt673f(visitor->sequence);
}

// Slot 7: a detached view's display goes with its pick map, records,
// layout state and modification status; any other view is the display
// library's.
void remove_detached_view(DSS_VIEW_tag_t view) {
  if (!DSS_VIEW_is_detached(view)) {
    gt0003(view);
    return;
  }
  const int sequence = DISPLAY_ask_vseq_of_detached(view);
  DSS_delete_view(sequence);
  SEL_delete_map_of_view(sequence);
  DSS_IIF_delete_iif(sequence);
  DSS_LYT_change_view_state(view, sequence, 0);
  HRT_set_mod_status(sequence, 0);
  DSS_request_ws_update();
}

// Slot 8: a drafting member view turned on takes itself off every drawing
// view's sequence.
void member_view_changed_state(DSS_VIEW_tag_t view) {
  const bool mode = VIEW_is_drafting_member(view) && VIEW_ask_member_view_state(view) == MEMBER_VIEW_STATE_ON;
  for (int other : DSS_VIEW_ask_list_of_views(1)) {
    const auto tag = static_cast<DSS_VIEW_tag_t>(other);
    if (tag == view)
      gt673d(sequence_of(view), 1, 0);
    else if (mode && VIEW_ask_type(tag) == DRAWING_VIEW_TYPE)
      DSS_DEL_remove_from_view(view, VIEW_OBJECT_TYPE, 0, sequence_of(tag), 0);
  }
}

// Slot 9: a member view leaves its drawing.
void remove_member_view(DSS_VIEW_tag_t drawing_view, DSS_VIEW_tag_t member_view, int drawing_sequence, bool remove) {
  if (drawing_sequence == 0) {
    if (ERROR_ask_checking_level() > NOTE_CHECKING_LEVEL)
      ERROR_lprintf("Given 0 drawing_vseq - %u %u\n", drawing_view, member_view);
    return;
  }
  const int own = DSS_VIEW_ask_vseq_of_dmv(member_view);
  if (drawing_sequence == dsp801() && own != 0) {
    gt673d(own, 1, remove ? 0 : 1);
    return;
  }
  if (remove)
    DSS_DEL_remove_from_view(member_view, VIEW_OBJECT_TYPE, 0, drawing_sequence, 0);
  else
    DSS_set_entity_visibility_off(member_view, drawing_sequence);
  DSS_SEL_delete_from_map_of_view(drawing_sequence, member_view);
  DSS_request_ws_update();
}

void remove_sequence(int sequence, int flag) { stub_gt673d(sequence, flag, 0, 0, 0); }

// Slot 13: every active member view off the display.
void remove_active_member_views() {
  DSS_VIEW_for_all_views(
      1,
      [](DSS_VIEW_tag_t view, void *) {
        if (!DSS_VIEW_is_active_member_view(view))
          return;
        gt673f(sequence_of(view));
        dsp694(view);
      },
      nullptr);
  DSS_request_ws_update();
}

// The view a sequence still has: a detached view of it, else the view of
// the model of that number.
DSS_VIEW_tag_t view_of_sequence(int sequence) {
  for (int view : DSS_VIEW_ask_list_of_views(2))
    if (DISPLAY_ask_vseq_of_detached(static_cast<DSS_VIEW_tag_t>(view)) == sequence)
      return static_cast<DSS_VIEW_tag_t>(view);
  return DISPLAY_ask_tag_of_vseq(sequence);
}

} // namespace

void stub_gt673f(int sequence, int keep_flag) {
  const traced_s traced("stub_gt673f", vseq_text(sequence));
  const DSS_VIEW_tag_t view = DISPLAY_ask_tag_of_vseq(sequence);
  DSS_LYT_remove_view(sequence);
  VLL_delete(sequence);
  if (keep_flag == 0) {
    traced.line("Removing the pick map and IIF");
    SEL_delete_map_of_view(sequence);
    DSS_IIF_delete_iif(sequence);
  }
  {
    // Invalidation stays suppressed only while the status changes, also
    // when the change raises.
    struct suppression_s {
      int before = DSS_suppress_xform_invalidation(1);
      ~suppression_s() { DSS_suppress_xform_invalidation(before); }
    } suppression;
    HRT_set_mod_status(sequence, 0);
  }
  const DSS_UNDO_entry_s entry{DSS_UNDO_VSEQ_REMOVED, {view, static_cast<std::uint32_t>(sequence), 0, 0}, false};
  DSS_UNDO_add_entry(&entry);
}

void stub_gt673d(int sequence, int drawing_flag, int keep_flag, int visitor_sequence, int visitor_mode) {
  const traced_s traced("stub_gt673d", vseq_text(sequence));
  if (sequence != 0 && sequence == dsp801()) {
    traced.line("Remove all active member views from display");
    visitor_s visitor{visitor_sequence, visitor_mode};
    DSS_VIEW_for_all_views(1, remove_vp_fn, &visitor);
    if (drawing_flag != 0) {
      traced.line("Calling stub_gt673f for a drawing view");
      stub_gt673f(sequence, keep_flag);
    }
  } else {
    traced.line("Calling stub_gt673f for a normal view");
    stub_gt673f(sequence, keep_flag);
  }
  DSS_update_ws_immediate();
}

void stub_gt673(int sequence, int flag) {
  const traced_s traced("stub_gt673", vseq_text(sequence));
  remove_sequence(sequence, flag);
}

void dss_view::fill_removal_slots(DSS_VIEW__registrations_s *table) {
  RDEBUG_register_token(TRACE_TOKEN);
  table->remove_detached_view = remove_detached_view;
  table->member_view_changed_state = member_view_changed_state;
  table->remove_member_view = remove_member_view;
  table->remove_sequence = stub_gt673;
  table->remove_sequence_and_members = stub_gt673d;
  table->remove_sequence_display = stub_gt673f;
  table->remove_active_member_views = remove_active_member_views;
}

void DSS_VIEW_undo_create(int sequence) {
  if (DSS_VIEW_is_valid_viewport(sequence))
    DSS_delete_view_and_viewport(sequence);
  else if (kvui::checking())
    ERROR_lprintf("\ndss undo: asked to remove vseq %d that doesn't exist\n\n", sequence);
  VLL_delete(sequence);
  SEL_delete_map_of_view(sequence);
  DSS_IIF_delete_iif(sequence);
  HRT_set_mod_status(sequence, 0);
  CALLBACK_call_list(KV_REASON_ask_reason_number(VIEW_REMOVED_REASON), nullptr);
  const DSS_VIEW_tag_t view = view_of_sequence(sequence);
  if (view == 0)
    return;
  const int state = DISPLAY_ask_view_state(view);
  if (state == DETACHED_STATE)
    DISPLAY_remove_detached_view(view);
  else if (kvui::checking())
    ERROR_lprintf("Unexpected case %d found for view %u, vseq %d. Please report.\n", state, view, sequence);
}
