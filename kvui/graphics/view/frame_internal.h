// What the frame timing and the reduction and culling share: one state
// record for the motion under way, the settings, and the steps each calls
// of the other.
#pragma once
#include <kvui/dss_frame_rate.h>
#include <kvui/evt.h>

#include <cstdint>

namespace dss_frame {

inline constexpr const char *TOKEN_FRAME_RATE = "DSS_VIEW - frame rate";

// Bits of an object's display record that reduction and culling use.
inline constexpr std::uint32_t REC_EXCLUDED = 0x40;
inline constexpr std::uint32_t REC_REDUCED = 0x400;
inline constexpr std::uint32_t REC_CULLED = 0x800;
inline constexpr std::uint32_t REC_HIDDEN = 0x8000;
inline constexpr int LEVEL_SHIFT = 16;
inline constexpr std::uint32_t LEVEL_MASK = 0x7u << LEVEL_SHIFT;
inline constexpr int LEVEL_FULL = 0;
inline constexpr int LEVEL_BOX = 1;
inline constexpr int LEVEL_HIDDEN = 2;

inline constexpr float LEAST_FACTOR = 0.05f;
inline constexpr float MOST_FACTOR = 1.0f;
inline constexpr float NOTHING_MEASURED = 1e-10f;

struct settings_s {
  int target = 3;
  bool show_boxes = true;
  bool show_rate = false;
  DSS_render_priority_e priority = DSS_rp_nearest_observer;
  bool culling = true;
  bool full_detail_link = false;
  int big_part_count = 500;
  int big_wireframe_part_count = 20000;
};

struct pending_s {
  int target = 3;
  bool show_boxes = true;
  DSS_render_priority_e priority = DSS_rp_nearest_observer;
  bool culling = true;
  bool any = false;
};

struct state_s {
  settings_s settings;
  pending_s pending;
  std::int16_t frame_clock = -1;
  float last_rate = 0;
  float last_net_rate = 0;
  float before_drawing = 0;
  float factor = 1.0f;
  tag_t motion_view = 0;
  bool multi_view = false;
  int big_part_limit = 0;
  int reduced = 0;
  int adjust_skip = 0;
  int cull_skip = 0;
  bool first_frame = true;
  bool limit_increase = false;
  bool limit_decrease = false;
  bool resumed = false;
  int multiplier = 1;
  unsigned rate_frames = 0;
  tag_t last_reference = 0;
  bool second_half_pending = false;
  bool fast = false;
  EVT_registered_workproc_s *workproc = nullptr;
  EVT_registered_timeout_s *timeout = nullptr;
  DSS_VIEW_lmp_ui_cb_t begin_cb = nullptr;
  DSS_VIEW_lmp_ui_cb_t end_cb = nullptr;
  void *cb_data1 = nullptr;
  void *cb_data2 = nullptr;
  bool end_cb_pending = false;
};
state_s &state();

// Settings: read from the registry at start-up; the big-part counts are
// stored back only within their bounds.
void read_settings();
void store_big_part_count(bool wireframe, int count);

// Frame timing and the end of motion.
void arm_end_of_motion();
void end_of_motion_restore();
// Applies the settings that waited for the end of a motion.
void apply_pending_settings();
// The start-up of frame-rate control (reasons 10 and 16, settings, the
// debug token); part of the view table's start-up.
void init_frame_rate();

// Reduction and culling, per frame and at the end of the motion.
// Whole-view reduction on the first frame of a big view; true when it ran.
bool whole_view_reduction_check(tag_t view);
// Everything reducible at once when the first frame is too slow.
bool first_slow_frame(tag_t view);
void culling_pass(tag_t view, bool forced);
void adaptive_reduction(tag_t view, float rate);
// A waiting adjustment is dropped when the net rate is far off the target.
void adjust_skip_for_rate(float net_rate);
// Restores reduced objects of a view (0: every view); `limited` stops
// after multiplier x "Fixed Frame Big Part Count" per view.
void restore_reduced(tag_t view, bool limited);
// Brings back culled objects: of every view, or of one view (visible only).
void uncull_all();
void uncull_view(tag_t view);

} // namespace dss_frame
