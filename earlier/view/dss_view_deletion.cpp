// Deleting a view from its layout and removing a view: the two entries the
// earlier release gives the display library's view-operations table.
#include <kvui/dss_view_earlier.h>
#include <kvui/sel_pickmap.h>

#include "earlier/view/view_internal.h"
#include "modelcore/views.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "kvui/graphics/display/view_removal.h"
#include "rendersvc/dss.h"

namespace {

constexpr int ACTIVE_VIEWS = 1, DRAWING_VIEWS = 2;
constexpr int DRAWING_VIEW_TYPE = 10;
constexpr int LOW_BYTE = 0xff;

struct reset_s {
  int kind;
  int member_flag;
  int deleted; // the view sequence number being deleted
};

// The member-view reset of one view of the list visited: an active member
// view, or a drawing view that holds the view being deleted.
void reset_member_view(DSS_VIEW_tag_t view, void *data) {
  const auto *r = static_cast<const reset_s *>(data);
  const int vsn = DSS_VIEW_ask_active_vseq_of_tag(view);
  if (r->kind == ACTIVE_VIEWS && DSS_VIEW_is_active_member_view(view)) {
    gt673f(vsn);
  } else if (r->kind == DRAWING_VIEWS && VIEW_ask_type(view) == DRAWING_VIEW_TYPE &&
             es6232_(&vsn, &r->deleted) == 1) {
    gt673f(vsn);
  }
}

} // namespace

void DSS_VIEW_delete_view_from_layout(int vsn, bool flag, int value) {
  const int passed = value;
  const int member_flag = value & LOW_BYTE;
  value = dsp801();
  if (vsn == value) {
    reset_s active{ACTIVE_VIEWS, member_flag, vsn};
    DSS_VIEW_for_all_views(ACTIVE_VIEWS, reset_member_view, &active);
    if (!flag) {
      DSS_update_ws_immediate();
      return;
    }
  }
  const DSS_VIEW_tag_t drawing = DSS_VIEW_ask_drawing_of_view(static_cast<DSS_VIEW_tag_t>(vsn));
  if (drawing != 0) {
    reset_s drawings{DRAWING_VIEWS, member_flag, vsn};
    DSS_VIEW_for_all_views(DRAWING_VIEWS, reset_member_view, &drawings);
  }
  DSS_VIEW__remove_view(vsn, passed != 0);
  DSS_update_ws_immediate();
}

void DSS_VIEW__remove_view(int vsn, bool keep_pick_data) {
  const DSS_VIEW_tag_t view = static_cast<DSS_VIEW_tag_t>(vsn);
  DSS_LYT_remove_view(vsn);
  VLL_delete(vsn);
  if (!keep_pick_data) {
    SEL_delete_map_of_view(vsn);
    DSS_IIF_delete_iif(vsn);
  }
  HRT_set_mod_status(vsn, 0);
  const DSS_UNDO_entry_s entry{DSS_UNDO_VSEQ_REMOVED, {view, static_cast<std::uint32_t>(vsn), 0, 0}, false};
  DSS_UNDO_add_entry(&entry);
}

namespace {

// The earlier release's view layer renders the frame a change leaves
// pending (the display forces one by marking it); it deletes a view from
// its layout and removes a view itself.
void fill_view_slots(DSS_VIEW__registrations_s *table) {
  table->force_change = [](DSS_VIEW_tag_t) { DSSV2_set_frame_pending(); };
  table->remove_sequence_and_members = [](int vsn, int drawing_flag, int keep_flag, int, int) {
    DSS_VIEW_delete_view_from_layout(vsn, drawing_flag != 0, keep_flag);
  };
  table->remove_sequence_display = [](int vsn, int keep_flag) { DSS_VIEW__remove_view(vsn, keep_flag != 0); };
}

const bool registered = [] {
  dss_view::earlier_hooks.fill_view_slots = fill_view_slots;
  return true;
}();

} // namespace
