// The view operations table handed to the display library, and the view
// regeneration, index checks and viewport definition it calls.
#include "kvui/base/release.h"
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/graphics/display/view_removal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "quiln/quiln.h"
#include "rendersvc/dss.h"
#include "kvui/graphics/view/frame_internal.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_view.h>
#include <kvui/sel_pickmap.h>

namespace {

// Supplies the routines that DSS_VIEW_init_interactive places in the view operations table and
// registers with the display library. Most wrappers skip the CGP call in batch mode.
// regenerate_view records its code as a device capability, then collects the sequences to redo;
// for a whole-view or new-view code it adds drafting member views when the sequence belongs to the
// current drawing. It then deletes and redefines each viewport (whole view) or creates each index
// and view with an undo entry (new view). DSS_abort_cleanup reads that capability back to decide
// what to reset, and clears it to 0.
constexpr int VALID_CODES[] = {1, 2, 3, 4, 6, 11, 12, 13};
// Code 2 and REGEN_ALL_OF_VIEW both reset random colours at the end of regenerate_view.
constexpr int REGEN_ALL_OF_VIEW = 3, REGEN_NEW_VIEW = 12, REGEN_RANDOM_COLOURS_FROM = 2;
// The only codes for which is_drawings_own can return true.
constexpr int REGEN_DRAWING_CODES[] = {3, 11, 12};
constexpr int ANY_VIEW = -1;
constexpr int SUPPRESS_MISSING_VIEWS = 2;
constexpr int OFF_SCREEN_VISIBILITY = 2;

bool checking() { return ERROR_ask_checking_level() > 0; }

// Fills the table's nothing slot and does no work.
void nothing() {}

// In batch these return false without asking CGP.
bool validate_viewport_index(int index) { return !QUILN_in_batch() && CGP_validate_viewport_index(index); }
bool validate_view_index(int index) { return !QUILN_in_batch() && CGP_validate_view_index(index); }

void set_parallax_factor(double factor) {
  if (!QUILN_in_batch())
    CGP_set_parallax_factor(factor);
}

void begin_display_in_view(int index) {
  if (!QUILN_in_batch())
    CGP_begin_display_in_view(index);
}

// The pick map is set up first and the rotation flag cleared. The viewport must exist before its
// visibility can be set and before the view is defined in it.
void define_viewport_and_view(DSS_VIEW_tag_t view, int sequence) {
  if (checking())
    ERROR_check(DSS_DVC_is_cgpv2(), "DSS_DVC_is_cgpv2()");
  SEL_init_map_for_view(sequence);
  DISPLAY_set_view_rotation_flag(view, 0);
  DSS_VPORT_define_viewport(view, sequence);
  // An active member view that is not on screen gets a viewport, but with visibility
  // OFF_SCREEN_VISIBILITY.
  if (DSS_VIEW_is_active_member_view(view) && !DSS_VIEW_is_on_screen(view))
    DSS_change_viewport_visib(sequence, OFF_SCREEN_VISIBILITY);
  DSS_VPORT_define_view(view, sequence);
}

// Whether a regeneration's sequence is the current drawing's own.
bool is_drawings_own(int sequence, int code) {
  // Codes outside 3, 11 and 12 return false without any lookup.
  if (std::find(std::begin(REGEN_DRAWING_CODES), std::end(REGEN_DRAWING_CODES), code) == std::end(REGEN_DRAWING_CODES))
    return false;
  // The current drawing is the view of its sequence.
  const int drawing_sequence = dsp801();
  const auto drawing = static_cast<DSS_VIEW_tag_t>(DISPLAY_ask_tag_of_active_vseq(drawing_sequence));
  const auto view = static_cast<DSS_VIEW_tag_t>(DISPLAY_ask_tag_of_active_vseq(sequence));
  return drawing != 0 && sequence == drawing_sequence && DSS_VIEW_ask_drawing_of_view(view) == drawing;
}

// The drafting member views go with their drawing: a new drawing defines
// theirs, a whole regeneration takes them along.
void add_member_views(int code, std::vector<int> *sequences) {
  // ANY_VIEW lists the sequences of every kind of view.
  for (int any : DSS_VIEW_ask_list_of_any_vsn(ANY_VIEW)) {
    const auto view = static_cast<DSS_VIEW_tag_t>(DISPLAY_ask_tag_of_active_vseq(any));
    // front() is the drawing's own sequence and is skipped. The caller always pushes it first, so
    // the list is never empty here.
    if (any == sequences->front() || !VIEW_is_drafting_member(view))
      continue;
    // For a new drawing, member views are defined at once and not appended. For a whole
    // regeneration they are appended and their list entry updated.
    if (code == REGEN_NEW_VIEW) {
      DSS_IIF_create_iif(any);
      DSS_VIEW_define_view(view, any);
    } else {
      sequences->push_back(any);
      VLL_update(any);
    }
  }
}

void regenerate_view(DSS_VIEW_tag_t view, int sequence, int code) {
  if (checking()) {
    // These checks run only at a checking level above 0.
    if (!DSS_VIEW_is_valid_regen_code(code))
      ERROR_internal(("Invalid operation " + std::to_string(code) + " passed!").c_str());
    if (!DSS_DVC_is_cgpv2())
      ERROR_internal("Invalid CGPV2 flag!!");
    if (code == REGEN_ALL_OF_VIEW && view != 0)
      ERROR_internal(("Invalid operation " + std::to_string(code) + " if view is not NULL!").c_str());
  }
  // The code is recorded first, so DSS_abort_cleanup can tell which regeneration was in flight.
  DSS_DVC_set_integer_cap(DSS_VIEW_REGEN_CAP, code);
  const int max_sequence = DISPLAY_ask_max_vseq();
  const bool drawings_own = is_drawings_own(sequence, code);
  std::vector<int> sequences;
  // Only codes 3 and 12 collect sequences. For the others both loops below do nothing, and only
  // the callbacks and the colour reset can run.
  if (code == REGEN_ALL_OF_VIEW || code == REGEN_NEW_VIEW) {
    if (checking())
      ERROR_check(sequence <= max_sequence, "vseq <= maxvp");
    sequences.push_back(sequence);
    if (drawings_own)
      add_member_views(code, &sequences);
  }
  MDPCOM_set_MDPPLT(0);
  MDPCOM_set_MDPIIF(1);
  MDPCOM_set_MDPDRW(0);
  // The list is cut to max_sequence entries, with a negative maximum taken as 0. For example, max
  // 2 with four sequences keeps the first two, and max -1 empties the list.
  if (sequences.size() > static_cast<std::size_t>(std::max(max_sequence, 0)))
    sequences.resize(static_cast<std::size_t>(std::max(max_sequence, 0)));
  if (code == REGEN_ALL_OF_VIEW)
    for (int s : sequences) {
      const auto tag = static_cast<DSS_VIEW_tag_t>(DISPLAY_ask_tag_of_active_vseq(s));
      // Outside batch, with suppression at SUPPRESS_MISSING_VIEWS, a viewport that CGP does not
      // know is created first so the delete below has something to remove.
      if (!QUILN_in_batch() && DSS_ask_true_suppress() == SUPPRESS_MISSING_VIEWS && !CGP_validate_viewport_index(s)) {
        if (checking())
          ERROR_lprintf("View(%u)/vseq(%d) unexpectedly missing during view regen... adding.\n", tag, s);
        DSS_IIF_create_iif(s);
        DSS_VIEW_define_view(tag, s);
      }
      // The order matters: delete, flush the workstation, redefine the viewport and view, then
      // clear the index of the old contents.
      DSS_delete_view(s);
      DSS_update_ws_immediate();
      DSS_VPORT_redefine_viewport(tag, s);
      DSS_VPORT_define_view(tag, s);
      DSS_IIF_clear_iif(s);
    }
  if (code == REGEN_NEW_VIEW) {
    // Exactly one sequence is expected here, because add_member_views defines member views itself
    // instead of appending them for this code.
    if (checking())
      ERROR_check(sequences.size() == 1, "szlist == 1");
    for (int s : sequences) {
      const auto tag = static_cast<DSS_VIEW_tag_t>(DISPLAY_ask_tag_of_active_vseq(s));
      DSS_IIF_create_iif(s);
      DSS_VPORT_define_view(tag, s);
      // One undo entry per defined view, holding its tag and sequence.
      const DSS_UNDO_entry_s entry{DSS_UNDO_VIEW_DEFINED, {tag, static_cast<std::uint32_t>(s), 0, 0}, false};
      DSS_UNDO_add_entry(&entry);
    }
  }
  // The change-work callbacks run for every code, even when no sequence was collected.
  DSS_VIEW__do_change_work_callbacks();
  if (code == REGEN_RANDOM_COLOURS_FROM || code == REGEN_ALL_OF_VIEW)
    DSS_RC_init_random_color();
}

} // namespace

bool DSS_VIEW_is_valid_regen_code(int code) {
  // Membership in VALID_CODES; for example, 5 and 7 are rejected.
  return std::find(std::begin(VALID_CODES), std::end(VALID_CODES), code) != std::end(VALID_CODES);
}

namespace {
void pre_render_frame(DSS_VIEW_tag_t view) { DSS_VIEW_pre_render_frame(view); }
} // namespace

void DSS_VIEW_init_interactive() {
  // Value-initialised, so any slot not filled below stays null.
  DSS_VIEW__registrations_s table{};
  table.regenerate_view = regenerate_view;
  table.nothing = nothing;
  table.validate_viewport_index = validate_viewport_index;
  table.validate_view_index = validate_view_index;
  table.set_parallax_factor = set_parallax_factor;
  table.force_change = DSSV2_view_force_change;
  table.begin_display_in_view = begin_display_in_view;
  table.define_viewport_and_view = define_viewport_and_view;
  table.pre_render_frame = pre_render_frame;
  table.post_render_frame = DSS_VIEW_post_render_frame;
  dss_view::fill_removal_slots(&table);
  // The earlier-release slots are filled only in builds where kvui::earlier_release is set,
  // decided at compile time.
  if constexpr (kvui::earlier_release)
    dss_view::earlier_hooks.fill_view_slots(&table);
  // Slot 5 belongs to frame-rate control, which fills it as it starts.
  DSS_VIEW__register_functions(&table);
  dss_frame::init_frame_rate();
  // Registers the save and restore filter pair around a user's undo, together with the undo of
  // view creation.
  dss_view::register_undo_filter();
}

void DSS_VIEW_update_shown_in_view(std::uint32_t view, std::uint32_t object, bool whole_view, bool regenerate) {
  const int sequence = DSS_VIEW_ask_active_vseq_of_tag(view);
  // A sequence of 0 means the view is not active in this display, so nothing is done.
  if (!DSS_is_display_okay() || sequence == 0)
    return;
  // whole_view takes precedence over regenerate. When neither is set, the object is only removed
  // from the view.
  if (whole_view) {
    DSS_REGEN_regen_single_view(0, sequence);
    return;
  }
  if (regenerate) {
    DSS_REGEN_regen_objs_in_views(1, &object, 1, &sequence);
    return;
  }
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  DSS_DEL_remove_from_view(object, type, subtype, sequence, 0);
}

// Word n/32, bit n%32: n = 37 tests bit 5 of words[1]. The caller must supply at least n/32 + 1
// words.
bool DSS_test_mask_bit(const std::uint32_t *words, int n) {
  constexpr int BITS = 32;
  if (words == nullptr || n < 0)
    return false;
  return ((words[n / BITS] >> (n % BITS)) & 1u) != 0;
}

void DSS_abort_cleanup() {
  // The regeneration codes after which the display's saved update flags
  // and remembered view must be reset.
  constexpr int SAVED_STATE_CODES[] = {2, 3, 11, 12};
  constexpr int CURRENT_DEVICE_AGAIN = 1;
  cg899();
  DSS_PRIM_end_attrib_opt();
  // The code stored by regenerate_view, or 0 if no regeneration has set it since the last cleanup.
  const int code = DSS_DVC_ask_integer_cap(DSS_VIEW_REGEN_CAP);
  if (std::find(std::begin(SAVED_STATE_CODES), std::end(SAVED_STATE_CODES), code) != std::end(SAVED_STATE_CODES)) {
    DSS_UPDATE_init_saved_flags();
    DSSV2_remember_view(DSS_ask_current_view());
  }
  // When the device field reads CURRENT_DEVICE_AGAIN, that device is made current again.
  if (DSS_DVC_ask_current_device_field() == CURRENT_DEVICE_AGAIN)
    DSS_DVC_set_current_device(CURRENT_DEVICE_AGAIN);
  // Cleared so a later abort does not repeat the saved-state reset.
  DSS_DVC_set_integer_cap(DSS_VIEW_REGEN_CAP, 0);
  dsp092();
  gt092();
  DSS_allow_ws_updates();
}
