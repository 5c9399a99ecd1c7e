// The two dumps of a context's interaction state: GIT_debug as trace lines
// of "GIT_main", GIT_debug_sel whatever the tokens.
#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/debug/git_debug_text.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_trace.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/sel.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>

namespace {

// Every git::trace line of GIT_debug goes out under this token; GIT_debug_sel writes through
// print_sel instead.
constexpr const char *TOKEN = "GIT_main";
constexpr std::uint32_t SELECT_EXISTING_BIT = SEL_OPT_HILITED_OK;
// priority_text tests PRIORITY_VIEW_CENTRE before PRIORITY_PICKED_CENTRE, so a word with both bits
// set reads "VC".
constexpr std::uint16_t PRIORITY_VIEW_CENTRE = 0x1000;
constexpr std::uint16_t PRIORITY_PICKED_CENTRE = 0x2000;

// Call counters that number each GIT_debug and GIT_debug_sel dump; they start at zero, so the
// first dump of each reads [1].
struct state_s {
  int debug_count = 0;
  int debug_sel_count = 0;
};
state_s s;
// A session reset puts both counters back to zero in the normal phase, and the digest covers the
// whole state.
const kvui::session_registration reg{"graphics interaction dumps", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

const char *text_or_empty(const char *text) { return text != nullptr ? text : ""; }
const char *yes_no(bool on) { return on ? "yes" : "no"; }
const char *true_false(bool on) { return on ? "TRUE" : "FALSE"; }

// Casts a callback pointer to const void * so it can be printed with %p.
template <class F> const void *address(F fn) { return reinterpret_cast<const void *>(fn); }

const char *object_selection_text(int mode) {
  switch (mode) {
  // Any mode other than 0 or 1, negative ones included, reads "BOTH".
  case 0: return "REG_ONLY";
  case 1: return "DISP_OBJS_ONLY";
  default: return "BOTH";
  }
}

const char *three_way_text(GIT_3way value) {
  switch (value) {
  // Any value other than GIT_3WAY_OFF and GIT_3WAY_ON reads "Default".
  case GIT_3WAY_OFF: return "Off";
  case GIT_3WAY_ON: return "On";
  default: return "Default";
  }
}

bool has_second_point(int action) {
  // Only two-point and drag actions carry a second point, so trace_context prints point2 just for
  // these.
  return action == GIT_A_two_pt || action == GIT_A_drag || action == GIT_A_drag_pb;
}

std::string gesture_name(int g) {
  char text[GIT_GESTURE_TEXT_SIZE];
  GIT_ask_gesture_str(g, text, sizeof text);
  return text;
}

std::string gesture_mask_text(std::uint32_t mask) {
  char text[GIT_GESTURE_MASK_TEXT_SIZE] = "";
  GIT_ask_gesture_mask_str(mask, text, sizeof text);
  return text;
}

// The texts of the macro-record mask's five bits, each in its place (empty
// when its bit is clear), or "0" first for an empty mask.
std::string recording_mask_text(std::uint32_t mask) {
  static constexpr struct {
    std::uint32_t bit;
    const char *text;
  } BITS[] = {{0x1, "SP"}, {0x2, "BD"}, {0x4, "ED"}, {0x8, "DC"}, {0x10, "ALL_DP"}};
  std::string text;
  // Each bit after the first adds one separating space even when its text is empty. For mask 0x5
  // the loop gives "SP", then " ", then " ED", then " ", then " ", which is "SP  ED  ". For mask 0
  // it gives "0" followed by four spaces.
  for (const auto &b : BITS) {
    if (&b != &BITS[0])
      text += ' ';
    if (&b == &BITS[0] && mask == 0)
      text += "0";
    else if ((mask & b.bit) != 0)
      text += b.text;
  }
  return text;
}

std::string presel_message(const SEL_selected_object_s &object) {
  char *message = SEL_create_presel_msg(&object, 0, false, nullptr);
  // The created message is copied into the string and then freed with SM_free; a null message
  // yields "".
  std::string text = text_or_empty(message);
  if (message != nullptr)
    SM_free(message);
  return text;
}

const char *priority_text(std::uint32_t fp_word) {
  if ((fp_word & PRIORITY_VIEW_CENTRE) != 0)
    return "VC";
  if ((fp_word & PRIORITY_PICKED_CENTRE) != 0)
    return "PCD";
  return "Far";
}

// The first object of a list, null when it holds none; read within the
// list's own bounds.
const SEL_selected_object_s *first_object(const SEL_list_s &list) {
  if (list.objs == nullptr)
    return nullptr;
  // The walk stops at whichever of next_slot and numalloc is smaller, and it passes over NULL_TAG
  // slots.
  for (int i = 0; i < list.next_slot && i < list.numalloc; ++i)
    if (list.objs[i].eid != NULL_TAG)
      return &list.objs[i];
  return nullptr;
}

void trace_rubber_band(const KVUI_selection_s *c) {
  const int level = c->rub_level;
  // A rub_level outside 0..GIT_RUB_LEVELS-1 is never used as an index. The line is still written,
  // with a null callback, "Default" and "F", so the dump keeps the same shape.
  if (level < 0 || level >= GIT_RUB_LEVELS) {
    git::trace(TOKEN, "\nRUB info (level %d):  cb=%p;  dg_rct=%s, bgn_gs=%s", level, static_cast<const void *>(nullptr),
               three_way_text(GIT_3WAY_DEFAULT), "F");
    return;
  }
  const GIT_rub_level_s &rub = c->rub[level];
  git::trace(TOKEN, "\nRUB info (level %d):  cb=%p;  dg_rct=%s, bgn_gs=%s", level, address(rub.cb),
             three_way_text(rub.dg_rct), rub.bgn_gs ? "T" : "F");
}

void trace_first_selected(const KVUI_selection_s *c) {
  const SEL_selected_object_s *first = first_object(c->selected_list);
  if (first == nullptr)
    return;
  // While checking, only eid, type and subtype are traced. Otherwise the full object print runs
  // only while the trace budget lasts.
  if (kvui::checking())
    git::trace(TOKEN, "\n1st obj in selList: eid=%d; type=%d; subtype=%d", static_cast<int>(first->eid),
               first->type, first->subtype);
  else if (GIT_trace_budget_left())
    SEL__print_sel_obj(first, "1st obj in selList");
}

void trace_snap(const KVUI_selection_s *c) {
  const INFER_PT_data_s *snap = c->snap_data_ptr;
  if (snap == nullptr) {
    git::trace(TOKEN, "\nSNAP: snap_data_ptr == NULL.");
    return;
  }
  const char *cue = INFER_PT_ask_cue(snap);
  // A null or empty cue prints as "none".
  git::trace(TOKEN, "\nSNAP: type = %d=%s; obj1 = %d; snap_vdc = (%f,%f,%f)", snap->snap_type,
             cue != nullptr && *cue != '\0' ? cue : "none", static_cast<int>(snap->object1.eid),
             snap->snap_vdc[0], snap->snap_vdc[1], snap->snap_vdc[2]);
}

void trace_context(KVUI_selection_s *c) {
  const std::string name = git::debug_name_text(c);
  git::trace(TOKEN, "\nsel=%p (%s) (%s); Scope: %s;\n== %s sel cb ==", static_cast<void *>(c),
             name.c_str(), SEL_PSCM_pers_is_active() ? "PERS" : "TRANS",
             git::scope_name(SEL_ask_default_scope()), c->gesture_in_progress ? "INSIDE" : "OUTSIDE");
  git::trace(TOKEN, "\nsel types: %s", gesture_mask_text(c->type).c_str());
  git::trace(TOKEN, "\nfilterProc = %p", address(c->filter.filterProc));
  git::trace(TOKEN, "\ndrag_filter_cb=%p", address(c->drag_filter_cb));
  git::trace(TOKEN, "\npopup_cb=%p", address(c->popup_cb));
  git::trace(TOKEN, "\nsel->point=(%f,%f,%f)", c->point[0], c->point[1], c->point[2]);
  // point2 is printed only for two-point and drag actions, where has_second_point is true.
  if (has_second_point(c->action))
    git::trace(TOKEN, "\nsel->point2=(%f,%f,%f)", c->point2[0], c->point2[1], c->point2[2]);
  git::trace(TOKEN, "\nobj_sel=%s;  SEL_EXISTING=%s", object_selection_text(c->object_selection),
             yes_no((c->options_mask & SELECT_EXISTING_BIT) != 0));
  git::trace(TOKEN, "\nview = %d;  objView = %d", c->view, c->objView);
  trace_rubber_band(c);
  // The three modifier words are passed in Pos, Sel, Drag order, matching the label, together with
  // their count of 3.
  const std::uint32_t gmods[] = {c->pos_gmods, c->sel_gmods, c->drag_gmods};
  git::trace(TOKEN, "\nGMODS::: Pos / Sel / Drag::: %s",
             GIT_ask_gmods_str(gmods, static_cast<int>(std::size(gmods))));
  const std::string event = GIT_ask_event_str(c->device, c->action, c->modifiers, c->user_gesture);
  git::trace(TOKEN, "\n%s; sel->g=%s, %s", event.c_str(), gesture_name(c->g).c_str(),
             GIT_ask_gmod_class_str(c->gesture_modifier));
  git::trace(TOKEN, ";\n presel.eid = %d; presel.type = %d, subtype = %d", static_cast<int>(c->presel.eid),
             c->presel.type, c->presel.subtype);
  // The double-click tag is dumped only when the context's gesture is KVUI_DBCLICK.
  if (c->g == KVUI_DBCLICK)
    git::trace(TOKEN, "\nDouble-Click tag = %d\n", static_cast<int>(c->dbclick_tag));
  trace_first_selected(c);
  trace_snap(c);
  git::trace(TOKEN, "\ngit__dm_drag = %s.", true_false(GIT_ask_dm_drag()));
  git::trace(TOKEN, "\nTCB cb count = %d; TCB state = %s", c->tcb_count, c->tcb_state ? "ON" : "OFF");
  git::trace(TOKEN, "\nMacro-record mask: %s", recording_mask_text(c->recording_mask).c_str());
}

// The format attribute has the compiler check each print_sel call's arguments against its format
// string.
void print_sel(const char *format, ...) __attribute__((format(printf, 1, 2)));
void print_sel(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string line = kvui::vformat(format, args);
  va_end(args);
  // The formatted line is passed through "%s", so a '%' inside the text is not read again as a
  // conversion.
  ERROR_trace("%s", line.c_str());
}

void print_presel(const SEL_selected_object_s &presel) {
  // With no preselected object, a single line is printed and the flags are not queried.
  if (presel.eid == NULL_TAG) {
    print_sel("ctx->presel.eid == NULL_TAG\n");
    return;
  }
  // A flag that is not set prints as an empty string, so the line keeps its two spaces.
  print_sel("ctx->presel.eid = %u; [%d/%d] %s; %s %s.\n", presel.eid, presel.type, presel.subtype,
            presel_message(presel).c_str(), SEL_is_drag_only_object(&presel) ? "DRAG_ONLY" : "",
            SEL_is_dbclick_only_object(&presel) ? "DBCLICK_ONLY" : "");
}

void print_selected(const SEL_list_s &list) {
  // The count comes from SEL_ask_num_objects_in_list. The numbered lines count only non-null slots
  // from 1, so holes in the list do not leave gaps in the numbering.
  print_sel("Count of objects in sel list: %d\n", SEL_ask_num_objects_in_list(&list));
  if (list.objs == nullptr)
    return;
  int number = 0;
  for (int i = 0; i < list.next_slot && i < list.numalloc; ++i) {
    const SEL_selected_object_s &o = list.objs[i];
    if (o.eid == NULL_TAG)
      continue;
    print_sel("...%d: tag=%u [%d/%d]: %s (d**2=%f) [%s]\n", ++number, o.eid, o.type, o.subtype,
              presel_message(o).c_str(), o.distanceSquared, priority_text(o.fp_word));
  }
}

} // namespace

void GIT_debug(KVUI_selection_s *context, const char *message) {
  // The counter is raised before the header, and a null message prints as empty.
  git::trace(TOKEN, "\n[%d] ========== GIT_debug: %s", ++s.debug_count, text_or_empty(message));
  // A null context falls back to the current window's context. When that is null as well, only
  // "sel = NULL." appears between the header and the END line.
  KVUI_selection_s *c = context != nullptr ? context : git::current_context();
  if (c == nullptr)
    git::trace(TOKEN, "\nsel = NULL.");
  else
    trace_context(c);
  git::trace(TOKEN, "\n=========== END\n");
}

void GIT_debug_sel(const char *message) {
  // The counter is raised even when there is no context, so every call gets its own number.
  ++s.debug_sel_count;
  // Unlike GIT_debug, this takes no context argument and always dumps the current window's
  // context.
  KVUI_selection_s *c = git::current_context();
  if (c == nullptr) {
    print_sel("\n\n[%d]GIT_DEBUG_SEL ( ( ( ( ( ( ctx == NULL ) ) ) ) ) ) ) )\n", s.debug_sel_count);
    return;
  }
  const std::string name = git::debug_name_text(c);
  print_sel("\n[%d]GIT_DEBUG_SEL [%s]\n  ctx=%p [%s]\n", s.debug_sel_count, text_or_empty(message),
            static_cast<void *>(c), name.c_str());
  print_sel(":::::::GESTURE::: %s\n", gesture_name(c->g).c_str());
  print_sel(":::::::Gesture mask::: %s\n", gesture_mask_text(c->type).c_str());
  print_presel(c->presel);
  print_selected(c->selected_list);
  print_sel("==============================================\n\n");
}
