// The polygon selection tool: the user indicates up to 79 positions in one
// view; the outline is drawn as they come and the polygon, closed, selects
// for the context that started the tool.
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

inline constexpr int GIT_POLYGON_MAX_POINTS = 79;
inline constexpr const char *GIT_POLYGON_CUE = "Indicate positions for polygon selection";

using GIT_polygon_done_cb_t = void (*)(void *data);

struct GIT_polygon_point_s {
  double position[3];       // absolute model coordinates
  double device[3];         // where the user indicated it (view device coordinates)
  std::uint32_t segment;    // temporary-display label of the segment ending here
};

struct GIT_polygon_info_s {
  KVUI_selection_s *client_ctx;
  KVUI_selection_s *polygon_ctx;
  GIT_polygon_done_cb_t done_cb;
  void *done_data;
  int count;
  int growth;
  int allocated;
  GIT_polygon_point_s *points;
  int view;
  std::uint32_t view_tag;
  std::uint32_t group_label;
};

// Starts a polygon for `client`; null (nothing pushed) when no record can
// be made.
KVUI_EXPORT GIT_polygon_info_s *GIT_activate_polygon(KVUI_selection_s *client, GIT_polygon_done_cb_t done_cb,
                                                     void *done_data);
// Ends a polygon: with `keep` one of three points or more selects as on a
// normal end, without it the polygon is abandoned. The record is freed.
KVUI_EXPORT void GIT_cancel_polygon(GIT_polygon_info_s *polygon, bool keep);
// The group labels of the outlines still shown (tests and the host).
KVUI_EXPORT int GIT_ask_kept_polygon_outlines(const std::uint32_t **labels);
