// Frame rate while a view moves: the user's "Visualization" settings of
// fixed-frame-rate control and culling, the steps the display library calls
// around every frame, the objects whose detail is kept, and the
// application's callbacks around a reduced display.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

#include <cstdint>

enum DSS_render_priority_e : std::int32_t {
  DSS_rp_nearest_observer = 0, // objects nearest the eye keep full detail longest
  DSS_rp_work_part = 1,        // occurrences in the work part are never reduced
  DSS_rp_view_center = 2,      // detail is kept around the centre of the view
  DSS_rp_max_value = 3,
};

// ---- Settings (kept in the user's registry) ----
// The target frames per second; 0 switches fixed-frame-rate control off.
KVUI_EXPORT int DSS_VIEW_ask_target_frame_rate();
KVUI_EXPORT void DSS_VIEW_set_target_frame_rate(int rate);
// Reduced objects are drawn as boxes (true) or hidden (false).
KVUI_EXPORT bool DSS_VIEW_ask_show_ff_boxes();
KVUI_EXPORT void DSS_VIEW_set_show_ff_boxes(bool show);
KVUI_EXPORT bool DSS_VIEW_ask_show_frame_rate();
KVUI_EXPORT void DSS_VIEW_set_show_frame_rate(bool show);
KVUI_EXPORT DSS_render_priority_e DSS_VIEW_ask_render_priority();
// A value outside the enumeration is refused: the setting keeps its value.
KVUI_EXPORT void DSS_VIEW_set_render_priority(DSS_render_priority_e rp);
KVUI_EXPORT bool DSS_VIEW_ask_frustum_culling();
KVUI_EXPORT void DSS_VIEW_set_frustum_culling(bool on);
// The display's full-detail objects count as frame-rate priority objects.
KVUI_EXPORT bool DSS_VIEW_ask_full_detail_link();
KVUI_EXPORT void DSS_VIEW_set_full_detail_link(bool on);

// Objects that are never reduced while the view moves.
KVUI_EXPORT void DSS_VIEW_set_frame_rate_priority(tag_t object);
KVUI_EXPORT void DSS_VIEW_unset_frame_rate_priority(tag_t object);

// The application's callbacks around a reduced display, each called as
// callback(data1, data2). Registering answers whether a chunked restore is
// under way.
using DSS_VIEW_lmp_ui_cb_t = void (*)(void *data1, void *data2);
KVUI_EXPORT bool DSS_VIEW_register_lmp_ui_cbs(DSS_VIEW_lmp_ui_cb_t begin, DSS_VIEW_lmp_ui_cb_t end,
                                              void *data1, void *data2);
KVUI_EXPORT void DSS_VIEW_unregister_lmp_ui_cbs();

// The display library's steps around every frame of a moving view.
KVUI_EXPORT void DSS_VIEW_pre_render_frame(tag_t view);
KVUI_EXPORT void DSS_VIEW_post_render_frame();

// What the frame-rate control holds now (hosts print it).
struct DSS_VIEW_frame_rate_state_s {
  float last_frame_rate;
  float last_net_rate;
  float reduction_factor;
  int reduced;
  bool end_of_motion_pending; // a work procedure or a time-out
  bool restore_resumed;
};
KVUI_EXPORT void DSS_VIEW_ask_frame_rate_state(DSS_VIEW_frame_rate_state_s *out);

// The request handed to an object's class to change its display level.
struct DSS_VIEW_ff_level_request_s {
  tag_t object;
  tag_t view;
  int view_sequence;
  std::uint32_t primitive_address;
  std::uint32_t reserved;
  void *const *display_routines; // the six display routines
  int current_level;             // 0 full detail, 1 box, 2 hidden
  int requested_level;
  int resulting_level; // -1 when the class changed nothing
  bool changed;
};
