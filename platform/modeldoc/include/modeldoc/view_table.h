// The view operations the display library is handed at start-up (eighteen
// slots, called as it regenerates, validates, defines and removes views
// and around each frame it renders), and the frames it renders: each
// object drawn takes time on the session's clock by the level it is drawn
// at.
#pragma once
#include <cstdint>

using DSS_VIEW_tag_t = std::uint32_t;

// Slot N is member N.
struct DSS_VIEW__registrations_s {
  void (*regenerate_view)(DSS_VIEW_tag_t view, int view_sequence, int code);        // 0
  void (*nothing)();                                                                // 1
  bool (*validate_viewport_index)(int index);                                       // 2
  bool (*validate_view_index)(int index);                                           // 3
  void (*set_parallax_factor)(double factor);                                       // 4
  void (*view_changed)(DSS_VIEW_tag_t view);                                        // 5
  void (*force_change)(DSS_VIEW_tag_t view);                                        // 6
  void (*remove_detached_view)(DSS_VIEW_tag_t view);                                // 7
  void (*member_view_changed_state)(DSS_VIEW_tag_t view);                           // 8
  void (*remove_member_view)(DSS_VIEW_tag_t drawing_view, DSS_VIEW_tag_t member_view, int drawing_sequence,
                             bool remove);                                          // 9
  void (*remove_sequence)(int view_sequence, int flag);                             // 10
  // The per-view visitor's sequence and mode are passed on (0 and 0 from slot 10).
  void (*remove_sequence_and_members)(int view_sequence, int drawing_flag, int keep_flag, int visitor_sequence,
                                      int visitor_mode);                            // 11
  void (*remove_sequence_display)(int view_sequence, int keep_flag);                // 12
  void (*remove_active_member_views)();                                             // 13
  void (*begin_display_in_view)(int index);                                         // 14
  void (*define_viewport_and_view)(DSS_VIEW_tag_t view, int view_sequence);         // 15
  void (*pre_render_frame)(DSS_VIEW_tag_t view);                                    // 16
  void (*post_render_frame)();                                                      // 17
};
// Keeps a copy (null forgets it); the table kept, null before.
void DSS_VIEW__register_functions(const DSS_VIEW__registrations_s *fns);
const DSS_VIEW__registrations_s *DSS_VIEW__ask_registered_functions();
// The display's own forced view change (handed back as slot 6).
void DSSV2_view_force_change(DSS_VIEW_tag_t view);

// What drawing costs: an object at full detail by its faces, one drawn as
// a box a small fixed cost, one hidden or culled nothing.
inline constexpr std::uint64_t DSS_FRAME_FACE_US = 20;
inline constexpr std::uint64_t DSS_FRAME_BOX_US = 5;

struct DSS_VIEW_frame_s {
  std::uint64_t cost_us; // time the frame took
  int full_detail;       // objects drawn at full detail
  int boxes;             // drawn as boxes
  int hidden;            // not drawn (hidden, culled, blanked, invisible small)
};
// Renders one frame of a view: slot 16, every object of the view drawn at
// its level (the time spent on the session's clock), slot 17. False (and
// nothing done) for a view the display does not have.
bool DSS_VIEW_render_frame(int view, DSS_VIEW_frame_s *frame);
// How an object's display record draws it: 0 full detail, 1 box, 2 not at all.
int DSS_VIEW_ask_drawn_level(int view, DSS_VIEW_tag_t object);
// Frames rendered since the session began (test support).
int DSS_VIEW__ask_frame_count();
void DSS_VIEW__reset_frames_for_tests();
