// The view operations table the display keeps, and the frames it renders.
#include "modeldoc/display/view_table.h"

#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "winlayer/graphics/cgpx.h"

namespace {

// registered tells "no table" apart from a table whose entries are all null. fns holds a copy of
// the caller's table.
struct state_s {
  bool registered = false;
  DSS_VIEW__registrations_s fns{};
  int frames = 0;
};
state_s s;

// The checks run in a fixed order: a blanked attribute or blanked partition first, then the hidden
// flags, then the level bits, then the box level or box flags. Only after that is a small object
// hidden. A small object with a box flag is therefore drawn as a box, not hidden.
int level_of(int view, const DSS_IIF_record_s &r) {
  MODEL_display_attributes_s attrs{};
  if ((ES_ask_display_attributes(r.tag, &attrs) && attrs.blanked) || DSS_ask_partition_blanked(view, r.tag))
    return DSS_LEVEL_HIDDEN;
  if ((r.flags & (DSS_IIF_KEEP_HIDDEN | DSS_IIF_HIDDEN | DSS_IIF_HIDDEN_TOO)) != 0)
    return DSS_LEVEL_HIDDEN;
  const int level = DSS_IIF_ask_level(r.flags);
  if (level >= DSS_LEVEL_HIDDEN)
    return DSS_LEVEL_HIDDEN;
  if (level == DSS_LEVEL_BOX || (r.flags & (DSS_IIF_BOX | DSS_IIF_BOX_SELECT)) != 0)
    return DSS_LEVEL_BOX;
  // Small and without a box: drawn as nothing.
  return (r.flags & DSS_IIF_SMALL) != 0 ? DSS_LEVEL_HIDDEN : DSS_LEVEL_FULL_DETAIL;
}

} // namespace

// A null table clears the copy, and DSS_VIEW__ask_registered_functions then answers null.
void DSS_VIEW__register_functions(const DSS_VIEW__registrations_s *fns) {
  s.registered = fns != nullptr;
  s.fns = fns != nullptr ? *fns : DSS_VIEW__registrations_s{};
}

const DSS_VIEW__registrations_s *DSS_VIEW__ask_registered_functions() { return s.registered ? &s.fns : nullptr; }

void DSSV2_view_force_change(DSS_VIEW_tag_t) { CGPX_request_update(); }

// An object with no record in the view's index counts as hidden.
int DSS_VIEW_ask_drawn_level(int view, DSS_VIEW_tag_t object) {
  DSS_IIF_record_s r{};
  return DSS_IIF_lookup_in_iif(view, object, &r) ? level_of(view, r) : DSS_LEVEL_HIDDEN;
}

// An inactive view returns false without calling any hook or counting a frame. The pre-render hook
// runs before the records are walked, and the post-render hook runs after the drawing time is
// spent.
bool DSS_VIEW_render_frame(int view, DSS_VIEW_frame_s *frame) {
  if (!DSS_VIEW_is_active(view))
    return false;
  if (s.registered && s.fns.pre_render_frame != nullptr)
    s.fns.pre_render_frame(static_cast<DSS_VIEW_tag_t>(view));
  // The callback captures nothing and gets the view and frame through this struct, passed as the
  // void pointer.
  struct frame_of_view_s {
    int view;
    DSS_VIEW_frame_s frame;
  } drawn{view, {}};
  DSS_IIF_cycle_records(
      view,
      [](const DSS_IIF_record_s *r, void *data) {
        auto *d = static_cast<frame_of_view_s *>(data);
        DSS_VIEW_frame_s *f = &d->frame;
        switch (level_of(d->view, *r)) {
        case DSS_LEVEL_FULL_DETAIL:
          ++f->full_detail;
          // A full-detail object costs DSS_FRAME_FACE_US per face. An object with 10 faces adds 10
          // x DSS_FRAME_FACE_US, while a box adds a flat DSS_FRAME_BOX_US.
          f->cost_us += DSS_FRAME_FACE_US * static_cast<std::uint64_t>(MODEL_ask_face_count(r->tag));
          break;
        case DSS_LEVEL_BOX:
          ++f->boxes;
          f->cost_us += DSS_FRAME_BOX_US;
          break;
        default:
          ++f->hidden;
          break;
        }
        return false;
      },
      &drawn);
  CGPX_spend_drawing_time(drawn.frame.cost_us);
  ++s.frames;
  if (s.registered && s.fns.post_render_frame != nullptr)
    s.fns.post_render_frame();
  // The frame is optional. The totals are still spent and counted when frame is null.
  if (frame != nullptr)
    *frame = drawn.frame;
  return true;
}

int DSS_VIEW__ask_frame_count() { return s.frames; }
void DSS_VIEW__reset_frames_for_tests() { s = state_s{}; }
