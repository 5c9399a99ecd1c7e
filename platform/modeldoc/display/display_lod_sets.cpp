// The regeneration that draws objects again at full detail.
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/model/model.h"
#include "winlayer/cgpx.h"

struct DSS_REGEN_context_s {
  DISPLAY_lod_tag_t view = 0;
  int view_sequence = 0;
  int code = 0;
  bool plotting = MDPCOM_is_MDPPLT();
  bool lod_allowed = DSS_REGEN_ask_global_lod_allowed();
};

namespace {

constexpr std::uint32_t REDRAWN_BITS = 0x1000 | 0x2000 | 0x4000 | DSS_IIF_LEVEL_MASK;

struct state_s {
  int redrawn = 0;
  int render_asks = 0;
  bool plotting = false;
  bool lod_allowed = true;
};
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

} // namespace

DSS_REGEN_context_s *DSS_REGEN_begin(DISPLAY_lod_tag_t view, int view_sequence, int code) {
  auto *context = new DSS_REGEN_context_s;
  context->view = view;
  context->view_sequence = view_sequence;
  context->code = code;
  return context;
}

void DSS_REGEN_begin_in_view(DSS_REGEN_context_s *context) {
  if (context != nullptr)
    DSS_PRIM__begin_view(context->view_sequence);
}
void DSS_REGEN_end_in_view(DSS_REGEN_context_s *) { DSS_PRIM__begin_view(0); }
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

DSS_REGEN_context_s *DSS_REGEN_initialize_context() { return DSS_REGEN_begin(0, 0, 0); }

void DSS_REGEN_begin_in_view(int view, DSS_REGEN_context_s *context) {
  if (context == nullptr)
    return;
  context->view = static_cast<DISPLAY_lod_tag_t>(view);
  context->view_sequence = DSS_VIEW_is_active(view) ? view : 0;
  DSS_PRIM__begin_view(context->view_sequence);
}

void DSS_REGEN_delete_context(DSS_REGEN_context_s *context) { delete context; }

int DSS_REGEN_ask_view_sequence(const DSS_REGEN_context_s *context) {
  return context != nullptr ? context->view_sequence : 0;
}
DISPLAY_lod_tag_t DSS_REGEN_ask_view(const DSS_REGEN_context_s *context) {
  return context != nullptr ? context->view : 0;
}
bool DSS_REGEN_is_plotting(const DSS_REGEN_context_s *context) { return context != nullptr && context->plotting; }
bool DSS_REGEN_allows_lod(const DSS_REGEN_context_s *context) { return context != nullptr && context->lod_allowed; }
void DSS_REGEN_set_plotting(DSS_REGEN_context_s *context, bool plotting, bool lod_allowed) {
  if (context == nullptr)
    return;
  context->plotting = plotting;
  context->lod_allowed = lod_allowed;
}

bool MDPCOM_is_MDPPLT() { return st().plotting; }
bool DSS_REGEN_ask_global_lod_allowed() { return st().lod_allowed; }
void DSS_REGEN__set_global_for_tests(bool plotting, bool lod_allowed) {
  st().plotting = plotting;
  st().lod_allowed = lod_allowed;
}

int DSS_REGEN__ask_redrawn_count() { return st().redrawn; }
int DSS_REGEN__ask_render_asks() { return st().render_asks; }

void DISPLAY__reset_lod_sets_for_tests() { st() = state_s{}; }
