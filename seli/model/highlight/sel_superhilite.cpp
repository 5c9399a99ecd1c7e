// The preselection highlight: superhighlighting the object under the
// cursor, telling listeners of each change, and clearing every kind of
// preselection feedback when a gesture ends.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "seli/pick/sel_pick_internal.h"
#include "winlayer/graphics/ogp.h"
#include "basesvc/session/callback.h"
#include "basesvc/errors/debug.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

constexpr int MAX_PRESELECTION_SCALE = 100;
constexpr int TEMP_LABEL_PRESELECTION = 2;
constexpr const char *REASON_NAME = "SEL_superhilite_cb";
constexpr const char *TRACE_TOKEN = "GIT prehilite";

// Shared by every function in this file; reg puts it back to these defaults at session reset and
// supplies a digest of it.
struct state_s {
  // Set only around highlight calls, so apply() in the highlighting file picks the superhighlight
  // actions; read through SEL_ask_superhiliting().
  bool superhiliting = false;
  bool refresh_needed = false;
  bool preselection_mode = true;
  int preselection_scale = 1;
  bool feedback_locked = false;
  SEL_wcs_prehilite_cb_t prehilite_cb = nullptr;
  // Kept only while traced, for the diagnostic listing.
  std::vector<tag_t> traced;
};
state_s s;
const kvui::session_registration reg{"selection highlighting", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// kvui::checking() and the trace flag must both hold; otherwise traced stays untouched.
bool tracing() { return kvui::checking() && RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }

void trace(tag_t tag, bool on) {
  if (!tracing())
    return;
  // Switching off removes every entry equal to the tag, so a tag traced twice goes at once.
  if (on)
    s.traced.push_back(tag);
  else
    std::erase(s.traced, tag);
}

void tell_listeners(SEL_selected_object_s *object, bool on) {
  SEL_superhilite_cb_data_s data{on, object};
  CALLBACK_call_list(SEL_ask_superhilite_cb_reason(), &data);
}

void call_prehilite_cb() {
  if (s.prehilite_cb != nullptr)
    s.prehilite_cb(false);
}

// A record for an object the display lists, with its type and subtype.
SEL_selected_object_s record_of(tag_t tag) {
  SEL_selected_object_s object{};
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  SEL_initialize_selected_object(&object, tag, type, subtype);
  return object;
}

// The display's list, freed on every way out.
struct display_list {
  // Copying is deleted so the tags array is freed exactly once, by the destructor.
  display_list() : count(DISPLAY_ask_superhilite_list(&tags)) {}
  display_list(const display_list &) = delete;
  display_list &operator=(const display_list &) = delete;
  ~display_list() { SM_free(tags); }
  tag_t *tags = nullptr;
  int count;
};

} // namespace

int SEL_ask_superhilite_cb_reason() { return CALLBACK_add_reason(REASON_NAME); }

bool SEL_ask_superhiliting() { return s.superhiliting; }

void SEL_set_superhilite(SEL_selected_object_s *object, bool on) {
  if (object == nullptr || object->eid == NULL_TAG)
    return;
  // Listeners, erasing and highlighting run only when the display's state differs from `on`; the
  // workstation update is requested either way.
  if (DISPLAY_is_superhilite(object->eid) != on) {
    tell_listeners(object, on);
    OGP_erase_prims();
    // Forces the superhighlight actions for the calls below and puts the old value back on leaving
    // the block, also by exception.
    kvui::restore_on_exit<bool> flag(s.superhiliting, true);
    if (on) {
      call_prehilite_cb();
      SEL_highlight_single(object);
    } else {
      SEL_unhighlight_single(object);
    }
    trace(object->eid, on);
  }
  DSS_set_update_ws_needed();
}

// With no objects, everything is cleared. Otherwise shown objects that are not wanted are
// unhighlighted first, then wanted ones not yet shown are superhighlighted. Example: shown {A, B},
// wanted {B, C}: A is removed, C added and B left as it is, with listeners told only of A and C.
void SEL_set_only_superhilite(int count, SEL_selected_object_s *objects) {
  if (count <= 0 || objects == nullptr) {
    SEL_clear_superhilite();
    return;
  }
  std::unordered_set<tag_t> wanted;
  wanted.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (objects[i].eid != NULL_TAG)
      wanted.insert(objects[i].eid);
  kvui::restore_on_exit<bool> flag(s.superhiliting, true);
  display_list shown;
  for (int i = 0; i < shown.count; ++i) {
    if (wanted.count(shown.tags[i]) != 0)
      continue;
    SEL_selected_object_s object = record_of(shown.tags[i]);
    tell_listeners(&object, false);
    SEL_unhighlight_single(&object);
    trace(object.eid, false);
  }
  for (int i = 0; i < count; ++i) {
    SEL_selected_object_s *object = &objects[i];
    if (object->eid == NULL_TAG || DISPLAY_is_superhilite(object->eid))
      continue;
    tell_listeners(object, true);
    SEL_highlight_single(object);
    trace(object->eid, true);
  }
}

// Does nothing while no display is open. Unlike SEL_set_superhilite, each object is unhighlighted
// before its listeners are told.
void SEL_clear_superhilite() {
  if (!DSS_is_display_open())
    return;
  {
    display_list shown;
    if (shown.count > 0) {
      OGP_erase_prims();
      // Runs when the block is left, even by exception: the flag drops, the display's whole list
      // is removed, and the trace and the refresh request are reset.
      kvui::on_exit drop([] {
        s.superhiliting = false;
        DISPLAY_remove_all_superhilite();
        s.traced.clear();
        s.refresh_needed = false;
      });
      s.superhiliting = true;
      for (int i = 0; i < shown.count; ++i) {
        SEL_selected_object_s object = record_of(shown.tags[i]);
        SEL_unhighlight_single(&object);
        tell_listeners(&object, false);
      }
    }
  }
  // Reached also when nothing was shown, so the prehilite callback and the update request happen
  // on every call with an open display.
  call_prehilite_cb();
  DSS_set_update_ws_needed();
}

void SEL_refresh_superhilite() {
  // Clears the refresh request on every way out, including the empty-list return.
  kvui::on_exit done([] { s.refresh_needed = false; });
  display_list shown;
  if (shown.count == 0)
    return;
  // Erases the primitives, redraws each shown object with the superhighlight actions, then renders
  // them again.
  OGP_erase_prims();
  {
    kvui::restore_on_exit<bool> flag(s.superhiliting, true);
    for (int i = 0; i < shown.count; ++i) {
      SEL_selected_object_s object = record_of(shown.tags[i]);
      SEL_highlight_single(&object);
    }
  }
  OGP_render_prims();
}

void SEL_refresh_superhilite_if_needed() {
  if (s.refresh_needed)
    SEL_refresh_superhilite();
}

void SEL_set_refresh_superhilite(bool needed) { s.refresh_needed = needed; }

// Unlike SEL_clear_superhilite, removes the display's list at once, without unhighlighting each
// object or telling listeners.
void SEL_reset_superhilite() {
  if (!DSS_is_display_open())
    return;
  DISPLAY_remove_all_superhilite();
  s.traced.clear();
  CGP_clear_highlighting_attr(1);
  DSS_set_update_ws_needed();
  s.refresh_needed = false;
}

// Prints only while tracing: the traced tags with whether each is still alive, then the display's
// count and first tag.
void SEL_check_superhilite_list() {
  if (!tracing())
    return;
  ERROR_lprintf("\n[%u] SEL_check_superhilite_list(): %d objects:::\n", 0u,
                static_cast<int>(s.traced.size()));
  for (tag_t tag : s.traced)
    ERROR_lprintf("\nFor tag = %u::: object = %p: %s", tag, static_cast<const void *>(nullptr),
                  OM_is_object_alive(tag) ? "OK" : "INVALID TAG!!!");
  display_list shown;
  if (shown.count > 0)
    ERROR_lprintf("\nDISPLAY_ask_superhilite_list(): %d objects; tag[0]=%u\n", shown.count,
                  shown.tags[0]);
  ERROR_lprintf("\n###END### SEL_check_superhilite_list(): %d objects:::\n",
                static_cast<int>(s.traced.size()));
}

void SEL_lock_presel_feedback(bool locked) { s.feedback_locked = locked; }
bool SEL_ask_presel_feedback_locked() { return s.feedback_locked; }

void SEL_clear_presel_feedback(SEL_clear_presel_feedback_t kind) {
  // A lock or a closed display makes the call do nothing, not even an update request.
  if (s.feedback_locked || !DSS_is_display_open())
    return;
  // SEL_CLEAR_PRESEL_ALL takes both branches: the immediate feedback here and the final one below.
  if (kind == SEL_CLEAR_PRESEL_IMMEDIATE || kind == SEL_CLEAR_PRESEL_ALL) {
    const int every_view[2] = {0, -1};
    DSS_TEMP_delete_by_label(TEMP_LABEL_PRESELECTION, every_view);
    SEL_clear_superhilite();
    KVUI_selection_s *current = SEL_ask_current_selection_context();
    if (GIT_unprehighlight_cb_t unpreselect = GIT_ask_unprehighlight_cb(current))
      unpreselect(current, NULL_TAG);
    // Each context that may show cursor feedback loses it, once.
    KVUI_selection_s *contexts[] = {SEL_ask_current_selection_context(),
                                    SEL_ask_persistent_context(), SEL_ask_git_context(0)};
    // The same context may be returned by more than one query; an earlier equal entry makes a
    // later one skip, so each context is reset once.
    for (std::size_t i = 0; i < std::size(contexts); ++i) {
      KVUI_selection_s *c = contexts[i];
      if (c == nullptr || std::find(contexts, contexts + i, c) != contexts + i)
        continue;
      c->presel.eid = NULL_TAG;
      GIT_set_cursor_tip(c, 0);
    }
  }
  if (kind == SEL_CLEAR_PRESEL_FINAL || kind == SEL_CLEAR_PRESEL_ALL) {
    SEL__erase_arc_centers();
    SEL__remove_edge_cntrs_from_map();
  }
  DSS_set_update_ws_needed();
}

void SEL_set_preselection_mode(bool on) { s.preselection_mode = on; }
bool SEL_ask_preselection_mode() { return s.preselection_mode; }
void SEL_set_preselection_scale(int scale) {
  // Keeps the scale within 0..MAX_PRESELECTION_SCALE: 150 becomes 100, -5 becomes 0.
  s.preselection_scale = std::clamp(scale, 0, MAX_PRESELECTION_SCALE);
}
int SEL_ask_preselection_scale() { return s.preselection_scale; }
void SEL_register_wcs_set_prehilite_cb(SEL_wcs_prehilite_cb_t cb) { s.prehilite_cb = cb; }
