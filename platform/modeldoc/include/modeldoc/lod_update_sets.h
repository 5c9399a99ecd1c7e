// What the display keeps for the idle regeneration of boxed objects: per
// view and view sequence, the objects waiting to come back to full detail;
// the objects of full-detail priority; and a regeneration of a view that
// draws objects again at full detail.
#pragma once
#include <cstdint>
#include <vector>

using DISPLAY_lod_tag_t = std::uint32_t;

// True when the object was not yet a member.
bool DISPLAY_add_to_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence, DISPLAY_lod_tag_t object);
bool DISPLAY_is_member_of_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence, DISPLAY_lod_tag_t object);
void DISPLAY_remove_from_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence, DISPLAY_lod_tag_t object);
void DISPLAY_remove_all_from_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence);
int DISPLAY_sizeof_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence);
// The members, in the order they were added.
std::vector<DISPLAY_lod_tag_t> DISPLAY_flatten_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence);

// Objects drawn at full detail whatever their level ("fullpriority"), in
// tag order.
std::vector<DISPLAY_lod_tag_t> DISPLAY_ask_full_detail_priority_list();

// One regeneration of a view: begun, objects drawn again, ended.
struct DSS_REGEN_context_s;
DSS_REGEN_context_s *DSS_REGEN_begin(DISPLAY_lod_tag_t view, int view_sequence, int code);
void DSS_REGEN_begin_in_view(DSS_REGEN_context_s *context);
void DSS_REGEN_end_in_view(DSS_REGEN_context_s *context);
// Ends and frees the regeneration.
void DSS_REGEN_end(DSS_REGEN_context_s *context);
// A faceted body drawn again from its facets.
void DSS_REGEN_process_facet_topo(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object);
// An object drawn again at full detail in the regeneration's view: its
// record loses its box, small and level bits (what an application's
// regeneration of a solid body does through the display).
void DSS_REGEN_draw_full_detail(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object);
// Updates the workstation when an update was asked for.
void DSS_update_ws_if_needed();
// Objects drawn again by regenerations since the session began.
int DSS_REGEN__ask_redrawn_count();
void DISPLAY__reset_lod_sets_for_tests();
