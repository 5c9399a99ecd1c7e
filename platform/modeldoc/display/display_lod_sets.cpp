// The regeneration that draws objects again at full detail.
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/model/model.h"
#include "winlayer/cgpx.h"

struct DSS_REGEN_context_s {
  DISPLAY_lod_tag_t view;
  int view_sequence;
  int code;
};

namespace {

constexpr std::uint32_t REDRAWN_BITS = 0x1000 | 0x2000 | 0x4000 | DSS_IIF_LEVEL_MASK;

struct state_s {
  int redrawn = 0;
  int render_asks = 0;
};
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

} // namespace

DSS_REGEN_context_s *DSS_REGEN_begin(DISPLAY_lod_tag_t view, int view_sequence, int code) {
  return new DSS_REGEN_context_s{view, view_sequence, code};
}

void DSS_REGEN_begin_in_view(DSS_REGEN_context_s *) {}
void DSS_REGEN_end_in_view(DSS_REGEN_context_s *) {}
void DSS_REGEN_end(DSS_REGEN_context_s *context) { delete context; }

void DSS_REGEN_draw_full_detail(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  if (context == nullptr)
    return;
  // Level of detail draws the object itself when it chooses to (its
  // render operation answers true); the display draws it in full otherwise.
  ++st().render_asks;
  const DSS_LOD__register_fn_s *lod = DSS_LOD__ask_registered_functions();
  if (lod != nullptr && lod->render != nullptr && lod->render(context, object, nullptr))
    return;
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(context->view_sequence, object, &r))
    return;
  r.flags &= ~REDRAWN_BITS;
  DSS_IIF_update_record(context->view_sequence, &r);
  ++st().redrawn;
  DSS_set_update_ws_needed();
}

void DSS_REGEN_process_facet_topo(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  DSS_REGEN_draw_full_detail(context, object);
}

void DSS_update_ws_if_needed() { CGPX_request_update(); }

int DSS_REGEN__ask_redrawn_count() { return st().redrawn; }
int DSS_REGEN__ask_render_asks() { return st().render_asks; }

void DISPLAY__reset_lod_sets_for_tests() { st() = state_s{}; }
