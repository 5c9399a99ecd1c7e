// A regeneration of a view that draws objects again at full detail (the
// idle regeneration of boxed objects).
#pragma once
#include <cstdint>
#include <vector>

using DISPLAY_lod_tag_t = std::uint32_t;

// One regeneration of a view: begun, objects drawn again, ended.
struct DSS_REGEN_context_s;
DSS_REGEN_context_s *DSS_REGEN_begin(DISPLAY_lod_tag_t view, int view_sequence, int code);
void DSS_REGEN_begin_in_view(DSS_REGEN_context_s *context);
void DSS_REGEN_end_in_view(DSS_REGEN_context_s *context);
// Ends and frees the regeneration.
void DSS_REGEN_end(DSS_REGEN_context_s *context);
// A faceted body drawn again from its facets.
void DSS_REGEN_process_facet_topo(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object);
// An object drawn again at full detail in the regeneration's view, unless
// level of detail's render operation (operation 2) draws it: its record
// loses its box, small and level bits (what an application's regeneration
// of a solid body does through the display). A solid body with loops is
// drawn again in the view's mode: its edges in a wireframe view, else its
// facets (made from its loops, kept afterwards when the faceting
// parameters keep facets); the body's primitives of that mode are replaced.
void DSS_REGEN_draw_full_detail(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object);
// The application's regeneration of objects within a regeneration: each
// drawn again at full detail as above.
void DSS_REGEN_regenerate_objects(DSS_REGEN_context_s *context, int count, const DISPLAY_lod_tag_t *objects);
// Updates the workstation when an update was asked for.
void DSS_update_ws_if_needed();
// Objects drawn again by regenerations since the session began.
int DSS_REGEN__ask_redrawn_count();
// How often a regeneration asked level of detail to render an object.
int DSS_REGEN__ask_render_asks();
void DISPLAY__reset_lod_sets_for_tests();
