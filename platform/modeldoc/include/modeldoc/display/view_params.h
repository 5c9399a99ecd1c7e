// The parameters of a view that the display keeps beside its orientation
// and clipping, their setters, and the views and parts an undo of the
// display looks at: whether the display has a root part, detached views,
// the parts a transient change is in progress for, and the suppression of
// transform invalidation.
#pragma once
#include <cstdint>
#include <vector>

// Display type and view history (of shaded views, type 7), fog, solid
// display parameters (parametric views), perspective and edge styles.
inline constexpr int VIEW_SOLID_DISPLAY_PARAMS = 7;
struct VIEW_fog_s {
  int mode;
  double start;
  double end;
};
int DSS_VIEW_ask_display_type(std::uint32_t view);
void DSS_VIEW_set_display_type(std::uint32_t view, int type);
void DSS_VIEW_set_display_mode(std::uint32_t view, int mode);
int DSS_HIST_ask_view_history(std::uint32_t view);
void DSS_HIST_set_view_history(std::uint32_t view, int history);
void VIEW_ask_fog(std::uint32_t view, VIEW_fog_s *fog);
void VIEW_set_fog(std::uint32_t view, const VIEW_fog_s *fog);
void VIEW_ask_solid_display_params(std::uint32_t view, double params[VIEW_SOLID_DISPLAY_PARAMS]);
void VIEW_set_solid_display_params(std::uint32_t view, const double params[VIEW_SOLID_DISPLAY_PARAMS]);
bool DSS_VIEW_ask_perspective(std::uint32_t view);
void DSS_VIEW_set_perspective(std::uint32_t view, bool on);
struct VIEW_edge_styles_s {
  int shaded_edge_style;
  int shaded_edge_colour;
  int hidden_edge_style;
};
void VIEW_ask_edge_styles(std::uint32_t view, VIEW_edge_styles_s *styles);
void VIEW_set_edge_styles(std::uint32_t view, const VIEW_edge_styles_s *styles);

// Orientation (rows X, Y, Z), translation, x/y clipping (x min, x max,
// y min, y max), scale, clip statuses and distances.
void DSS_VIEW_set_3x3(std::uint32_t view, const double matrix[9]);
void DSS_VIEW_set_translation(std::uint32_t view, const double translation[3]);
void DSS_VIEW_set_xy_clipping(std::uint32_t view, const double clipping[4]);
void DSS_VIEW_set_scale(std::uint32_t view, double scale);
void DSS_VIEW_set_front_clip_stat(std::uint32_t view, int status);
void DSS_VIEW_set_back_clip_stat(std::uint32_t view, int status);
void DSS_VIEW_set_front_clip(std::uint32_t view, double distance);
void DSS_VIEW_set_back_clip(std::uint32_t view, double distance);

// Whether the display has no root part (no model loaded).
bool DISPLAY_is_root_null();
// Detached views: their view sequence, and their removal. A view becomes
// detached when a test or host says so.
int DISPLAY_ask_vseq_of_detached(std::uint32_t view);
void DISPLAY_remove_detached_view(std::uint32_t view);
void DISPLAY__set_detached(std::uint32_t view, int view_sequence);
std::vector<std::uint32_t> DISPLAY_ask_detached_views();
// A view's state: 1 detached, 0 otherwise.
int DISPLAY_ask_view_state(std::uint32_t view);

// A part marked as having a transient change in progress.
void PART_set_transient_retainable_mod_in_progress(std::uint32_t part, int on);
bool PART_ask_transient_retainable_mod_in_progress(std::uint32_t part);
// Transform invalidation suppressed (1) or not (0): the setting before.
int DSS_suppress_xform_invalidation(int suppress);
int DSS_ask_xform_invalidation_suppressed();

void VIEW_PARAMS__reset_for_tests();
