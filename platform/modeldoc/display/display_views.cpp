// The display's side of the view operations: device capabilities, the
// pipeline's viewports and views, regeneration requests and the clean-up
// entries an abort runs. What it is asked is kept in order for tests.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/sleep_state.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "winlayer/graphics/cgpx.h"

namespace {

struct state_s {
  // Device capabilities by number; a capability that was never set reads as 0.
  std::map<int, int> caps;
  bool cgpv2 = true;
  int current_device = 1; // the first graphics device
  int current_device_field = 0;
  double parallax = 0;
  std::map<int, int> visibility; // view sequence -> viewport visibility
  std::set<int> defined;         // sequences whose view the pipeline has
  bool ws_updates_allowed = true;
  // A text log of every noted call in order, with its arguments in decimal, read through
  // DSS__ask_view_calls.
  std::vector<std::string> calls;
  std::set<DSS_VIEW_tag_t> active_members;
  std::map<DSS_VIEW_tag_t, int> member_states;
  DSS_VIEW_tag_t drawing = 0;
  int drawing_sequence = 0;
  std::set<int> deleted_viewports;
  std::map<std::pair<int, DSS_VIEW_tag_t>, int> entity_display; // (sequence, object) -> shown as
  int true_suppress = 0;
  // -1 until the matching MDPCOM setter is first called.
  int plotting = -1, records = -1, drawing_on = -1;
};
state_s s;

void note(const std::string &call) { s.calls.push_back(call); }

// Passes the view sequence as the callback data for the list that belongs to this reason.
void tell(int reason, int view) {
  int data = view;
  CALLBACK_call_list(KV_REASON_ask_reason_number(reason), &data);
}

} // namespace

void DSS_DVC_set_integer_cap(int cap, int value) { s.caps[cap] = value; }
int DSS_DVC_ask_integer_cap(int cap) {
  const auto found = s.caps.find(cap);
  return found == s.caps.end() ? 0 : found->second;
}
bool DSS_DVC_is_cgpv2() { return s.cgpv2; }
void DSS_DVC__set_cgpv2(bool on) { s.cgpv2 = on; }
void DSS_DVC_set_current_device(int device) {
  s.current_device = device;
  // Switching device resets the device field to 0.
  s.current_device_field = 0;
  note("DSS_DVC_set_current_device " + std::to_string(device));
}
int DSS_DVC_ask_current_device() { return s.current_device; }
int DSS_DVC_ask_current_device_field() { return s.current_device_field; }
void DSS_DVC__set_current_device_field(int field) { s.current_device_field = field; }

int DISPLAY_ask_max_vseq() {
  // The largest entry of list 1, or 0 when that list is empty.
  int max = 0;
  for (int view : DSS_VIEW_ask_list_of_views(1))
    max = std::max(max, view);
  return max;
}
// The argument is ignored; list 1 is always returned.
std::vector<int> DSS_VIEW_ask_list_of_any_vsn(int) { return DSS_VIEW_ask_list_of_views(1); }
DSS_VIEW_tag_t DSS_VIEW_ask_drawing_of_view(DSS_VIEW_tag_t view) {
  // There is only one current drawing. It is returned for the drawing itself or for any of its
  // drafting members, and 0 is returned otherwise.
  if (s.drawing == 0 || view == 0)
    return 0;
  return view == s.drawing || VIEW_is_drafting_member(view) ? s.drawing : 0;
}
// Unlike DSS_VPORT_define_view, this does not add to the defined set. The registered definer runs
// before the VIEW_SHOWN notification.
void DSS_VIEW_define_view(DSS_VIEW_tag_t view, int view_sequence) {
  note("DSS_VIEW_define_view " + std::to_string(view) + " " + std::to_string(view_sequence));
  const DSS_VIEW__registrations_s *fns = DSS_VIEW__ask_registered_functions();
  if (fns != nullptr && fns->define_viewport_and_view != nullptr)
    fns->define_viewport_and_view(view, view_sequence);
  tell(DSS_REASON_VIEW_SHOWN, view_sequence);
}
int DSS_ask_true_suppress() { return s.true_suppress; }
void DSS__set_true_suppress(int mode) { s.true_suppress = mode; }
void MDPCOM_set_MDPPLT(int plotting) { s.plotting = plotting; }
void MDPCOM_set_MDPIIF(int records) { s.records = records; }
void MDPCOM_set_MDPDRW(int drawing) { s.drawing_on = drawing; }
void DSS__ask_drawing_state(int *plotting, int *records, int *drawing) {
  // Each out pointer may be null. A value of -1 means the matching setter has not been called
  // since the last reset.
  if (plotting != nullptr)
    *plotting = s.plotting;
  if (records != nullptr)
    *records = s.records;
  if (drawing != nullptr)
    *drawing = s.drawing_on;
}
// Both index checks only ask whether the view is active.
bool CGP_validate_viewport_index(int index) { return DSS_VIEW_is_active(index); }
bool CGP_validate_view_index(int index) { return DSS_VIEW_is_active(index); }
void CGP_set_parallax_factor(double factor) { s.parallax = factor; }
double CGP_ask_parallax_factor() { return s.parallax; }
void CGP_begin_display_in_view(int index) { note("CGP_begin_display_in_view " + std::to_string(index)); }
void DISPLAY_set_view_rotation_flag(DSS_VIEW_tag_t view, int flag) {
  // Zero clears the rotation flag; any other value sets it.
  if (flag == 0)
    DSS_VIEW_clear_rotation_flag(static_cast<int>(view));
  else
    DSS_VIEW_set_rotation_flag(static_cast<int>(view));
}

void DSS_VPORT_define_viewport(DSS_VIEW_tag_t view, int view_sequence) {
  // Defining a viewport makes it visible and undoes an earlier DSS_delete_view_and_viewport, so
  // DSS_VIEW_is_valid_viewport holds again for an active sequence.
  s.visibility[view_sequence] = 1;
  s.deleted_viewports.erase(view_sequence);
  note("DSS_VPORT_define_viewport " + std::to_string(view) + " " + std::to_string(view_sequence));
}
void DSS_VPORT_redefine_viewport(DSS_VIEW_tag_t view, int view_sequence) {
  note("DSS_VPORT_redefine_viewport " + std::to_string(view) + " " + std::to_string(view_sequence));
}
void DSS_VPORT_define_view(DSS_VIEW_tag_t view, int view_sequence) {
  s.defined.insert(view_sequence);
  note("DSS_VPORT_define_view " + std::to_string(view) + " " + std::to_string(view_sequence));
}
bool DSS_VIEW_is_active_member_view(DSS_VIEW_tag_t view) { return s.active_members.count(view) != 0; }
void DSS_change_viewport_visib(int view_sequence, int visibility) { s.visibility[view_sequence] = visibility; }
// An unknown sequence reads as 0.
int DSS_VPORT_ask_viewport_visib(int view_sequence) {
  const auto found = s.visibility.find(view_sequence);
  return found == s.visibility.end() ? 0 : found->second;
}
// Only the view is removed; the viewport stays valid, unlike in DSS_delete_view_and_viewport.
void DSS_delete_view(int view_sequence) {
  s.defined.erase(view_sequence);
  note("DSS_delete_view " + std::to_string(view_sequence));
}
void DSS_IIF_create_iif(int view_sequence) { note("DSS_IIF_create_iif " + std::to_string(view_sequence)); }
void DSS_IIF_clear_iif(int view_sequence) { note("DSS_IIF_clear_iif " + std::to_string(view_sequence)); }

void DSS_REGEN_regen_single_view(DSS_VIEW_tag_t view, int view_sequence) {
  note("DSS_REGEN_regen_single_view " + std::to_string(view) + " " + std::to_string(view_sequence));
  // The update is requested before listeners are told the view was regenerated.
  CGPX_request_update();
  tell(DSS_REASON_VIEW_REGENERATED, view_sequence);
}
// Null arrays add no numbers to the log. For example, objects {4,9} and sequences {1} log
// "DSS_REGEN_regen_objs_in_views 4 9 in 1".
void DSS_REGEN_regen_objs_in_views(int count, const std::uint32_t *objects, int view_count, const int *sequences) {
  std::string line = "DSS_REGEN_regen_objs_in_views";
  for (int i = 0; i < count && objects != nullptr; ++i)
    line += " " + std::to_string(objects[i]);
  line += " in";
  for (int i = 0; i < view_count && sequences != nullptr; ++i)
    line += " " + std::to_string(sequences[i]);
  note(line);
  DSS__redraw_erased(count, objects);
  CGPX_request_update();
}
void DSS_REGEN_regenerate_display(int code, DSS_VIEW_tag_t view) {
  note("DSS_REGEN_regenerate_display " + std::to_string(code) + " " + std::to_string(view));
  // Codes other than the all-views code are only logged; the all-views list is called with null
  // data.
  if (code != DSS_REGEN_ALL_VIEWS)
    return;
  CGPX_request_update();
  CALLBACK_call_list(KV_REASON_ask_reason_number(DSS_REASON_ALL_VIEWS), nullptr);
}
// The last argument is ignored. The object is also deleted from the sequence's IIF.
void DSS_DEL_remove_from_view(std::uint32_t object, int type, int subtype, int view_sequence, int) {
  note("DSS_DEL_remove_from_view " + std::to_string(object) + " " + std::to_string(type) + " " +
       std::to_string(subtype) + " " + std::to_string(view_sequence));
  DSS_IIF_delete_from_iif(view_sequence, object);
}
void DSS_VIEW__do_change_work_callbacks() { note("DSS_VIEW__do_change_work_callbacks"); }
void DSS_RC_init_random_color() { note("DSS_RC_init_random_color"); }

void cg899() { note("cg899"); }
void DSS_PRIM_end_attrib_opt() { note("DSS_PRIM_end_attrib_opt"); }
void DSS_UPDATE_init_saved_flags() { note("DSS_UPDATE_init_saved_flags"); }
void DSSV2_remember_view(int view) { note("DSSV2_remember_view " + std::to_string(view)); }
void dsp092() { note("dsp092"); }
void gt092() { note("gt092"); }
void DSS_allow_ws_updates() {
  s.ws_updates_allowed = true;
  note("DSS_allow_ws_updates");
}
void DSS_hold_ws_updates() { s.ws_updates_allowed = false; }
bool DSS_ask_ws_updates_allowed() { return s.ws_updates_allowed; }
int DSS_ask_current_view() { return DSS_VIEW_ask_work_view(); }

void DSS_LYT_remove_view(int view_sequence) { note("DSS_LYT_remove_view " + std::to_string(view_sequence)); }
void DSS_LYT_change_view_state(DSS_VIEW_tag_t view, int view_sequence, int state) {
  note("DSS_LYT_change_view_state " + std::to_string(view) + " " + std::to_string(view_sequence) + " " +
       std::to_string(state));
}
void VLL_delete(int view_sequence) { note("VLL_delete " + std::to_string(view_sequence)); }
void VLL_update(int view_sequence) { note("VLL_update " + std::to_string(view_sequence)); }
void DSS_IIF_delete_iif(int view_sequence) { note("DSS_IIF_delete_iif " + std::to_string(view_sequence)); }
void HRT_set_mod_status(int view_sequence, int status) {
  note("HRT_set_mod_status " + std::to_string(view_sequence) + " " + std::to_string(status));
}
void DSS_VIEW_for_all_views(int which, DSS_VIEW_visitor_fn_t fn, void *data) {
  // A null visitor does nothing; otherwise every view in the chosen list is visited in list order.
  if (fn == nullptr)
    return;
  for (int view : DSS_VIEW_ask_list_of_views(which))
    fn(static_cast<DSS_VIEW_tag_t>(view), data);
}
void gt673(int view_sequence, int flag) {
  note("gt673 " + std::to_string(view_sequence) + " " + std::to_string(flag));
  const DSS_VIEW__registrations_s *fns = DSS_VIEW__ask_registered_functions();
  // Sequences at or below 0 are logged but never forwarded to the registered removal function.
  if (view_sequence > 0 && fns != nullptr && fns->remove_sequence != nullptr)
    fns->remove_sequence(view_sequence, flag);
}
void gt673d(int view_sequence, int drawing_flag, int keep_flag) {
  note("gt673d " + std::to_string(view_sequence) + " " + std::to_string(drawing_flag) + " " +
       std::to_string(keep_flag));
  const DSS_VIEW__registrations_s *fns = DSS_VIEW__ask_registered_functions();
  // The last two arguments are always passed as 0.
  if (view_sequence > 0 && fns != nullptr && fns->remove_sequence_and_members != nullptr)
    fns->remove_sequence_and_members(view_sequence, drawing_flag, keep_flag, 0, 0);
}
void gt673f(int view_sequence) {
  note("gt673f " + std::to_string(view_sequence));
  const DSS_VIEW__registrations_s *fns = DSS_VIEW__ask_registered_functions();
  if (view_sequence > 0 && fns != nullptr && fns->remove_sequence_display != nullptr)
    fns->remove_sequence_display(view_sequence, 0);
}
void dsp694(DSS_VIEW_tag_t view) { note("dsp694 " + std::to_string(view)); }
void gt0003(DSS_VIEW_tag_t view) { note("gt0003 " + std::to_string(view)); }
// dsp800 and dsp801 report the current drawing and its sequence as set by
// DISPLAY__set_current_drawing.
DSS_VIEW_tag_t dsp800() { return s.drawing; }
int dsp801() { return s.drawing_sequence; }
void DISPLAY__set_current_drawing(DSS_VIEW_tag_t drawing, int view_sequence) {
  s.drawing = drawing;
  s.drawing_sequence = view_sequence;
}
void DSS_VIEW__set_active_member_view(DSS_VIEW_tag_t view, bool active) {
  if (active)
    s.active_members.insert(view);
  else
    s.active_members.erase(view);
}
int VIEW_ask_member_view_state(DSS_VIEW_tag_t view) {
  const auto found = s.member_states.find(view);
  return found == s.member_states.end() ? 0 : found->second;
}
void VIEW__set_member_view_state(DSS_VIEW_tag_t view, int state) { s.member_states[view] = state; }
// A member view that is a view of the model has its own number as its sequence.
int DSS_VIEW_ask_vseq_of_dmv(DSS_VIEW_tag_t member_view) {
  // Returns 0 for a non-positive number or an inactive view.
  const int own = static_cast<int>(member_view);
  return own > 0 && DSS_VIEW_is_active(own) ? own : 0;
}
void DSS_set_entity_visibility_on(DSS_VIEW_tag_t object, int view_sequence) {
  // Removing the entry makes the object read as shown again.
  s.entity_display.erase({view_sequence, object});
}
void DSS_set_entity_visibility_off(DSS_VIEW_tag_t object, int view_sequence) {
  s.entity_display[{view_sequence, object}] = DSS_ENTITY_HIDDEN;
  note("DSS_set_entity_visibility_off " + std::to_string(object) + " " + std::to_string(view_sequence));
}
void DSS_set_entity_box_display(DSS_VIEW_tag_t object, int view_sequence) {
  s.entity_display[{view_sequence, object}] = DSS_ENTITY_BOX;
}
void DSS_FRAG_change_fragment_attr(DSS_VIEW_tag_t object, int view_sequence, int attribute) {
  note("DSS_FRAG_change_fragment_attr " + std::to_string(object) + " " + std::to_string(view_sequence) + " " +
       std::to_string(attribute));
}
void *const *DSS_ask_display_routines() {
  // Function addresses kept as untyped words: the request record carries
  // the table so; each caller converts an entry back to its own type.
  static void *const routines[DSS_DISPLAY_ROUTINE_COUNT] = {
      reinterpret_cast<void *>(DSS_set_entity_visibility_on), reinterpret_cast<void *>(DSS_set_entity_visibility_off),
      reinterpret_cast<void *>(DSS_set_entity_box_display),   reinterpret_cast<void *>(DSS_blank_partition),
      reinterpret_cast<void *>(DSS_unblank_partition),        reinterpret_cast<void *>(DSS_FRAG_change_fragment_attr)};
  return routines;
}
int DSS_ask_entity_display(int view_sequence, DSS_VIEW_tag_t object) {
  const auto found = s.entity_display.find({view_sequence, object});
  // An object with no entry reads as shown.
  return found == s.entity_display.end() ? DSS_ENTITY_SHOWN : found->second;
}
int DSS_ask_entity_display_count(int view_sequence, int display) {
  // Shown objects have no entry, so they are not counted here.
  int count = 0;
  for (const auto &[key, value] : s.entity_display)
    count += key.first == view_sequence && value == display ? 1 : 0;
  return count;
}
void DSS_SEL_delete_from_map_of_view(int view_sequence, DSS_VIEW_tag_t object) {
  note("DSS_SEL_delete_from_map_of_view " + std::to_string(view_sequence) + " " + std::to_string(object));
}
bool DSS_VIEW_is_detached(DSS_VIEW_tag_t view) { return DISPLAY_ask_view_state(view) == 1; }
bool DSS_VIEW_is_valid_viewport(int view_sequence) {
  // Needs an active view whose viewport was not removed by DSS_delete_view_and_viewport.
  return DSS_VIEW_is_active(view_sequence) && s.deleted_viewports.count(view_sequence) == 0;
}
void DSS_delete_view_and_viewport(int view_sequence) {
  s.defined.erase(view_sequence);
  s.deleted_viewports.insert(view_sequence);
  note("DSS_delete_view_and_viewport " + std::to_string(view_sequence));
}
void DSS_request_ws_update() {
  note("DSS_request_ws_update");
  CGPX_request_update();
}

void DISPLAY__views_going(const std::vector<int> &views) {
  // Undo entries are held so the removals below record none; the hold is released at the end.
  DSS_UNDO__hold_entries(true);
  for (int view : views) {
    // The current drawing goes whole: its member views and its own display.
    if (view == s.drawing_sequence)
      gt673d(view, 1, 0);
    else
      gt673(view, 0);
    // Each view's listeners are told it is gone after its removal call.
    tell(DSS_REASON_VIEW_GONE, view);
  }
  if (std::find(views.begin(), views.end(), s.drawing_sequence) != views.end())
    DISPLAY__set_current_drawing(0, 0);
  DSS_UNDO__hold_entries(false);
}

void DISPLAY__views_defined(const std::vector<int> &views) {
  for (int view : views)
    DSS_VIEW_define_view(static_cast<DSS_VIEW_tag_t>(view), view);
}

// A reference to the live log; later calls change it and DSS__clear_view_calls empties it.
const std::vector<std::string> &DSS__ask_view_calls() { return s.calls; }
void DSS__clear_view_calls() { s.calls.clear(); }
// Restores every default, including current device 1 and cgpv2 on.
void DSS__reset_views_for_tests() { s = state_s{}; }
