// Inferred (snap) points: one snap attempt and its result, and the
// snap-point toolbar's method buttons.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// One snap attempt: the allowed snap methods, the candidate object and a
// second object for intersections, the cursor's screen position and view,
// and after rectification the snap kind, the snapped model point, its
// screen position, its squared screen distance to the cursor, whether it
// lies within the snap tolerance, and further snap points of the candidate.
struct INFER_PT_data_s {
  std::uint32_t methods;
  std::uint32_t options;
  std::uint32_t object;
  std::uint32_t second_object;
  double cursor[3];
  int view;
  int kind;
  double point[3];
  double screen_point[3];
  double distance_squared;
  bool within_tolerance;
  INFER_PT_data_s *next;
  // What the user sees of the point: the cursor tip and the marker kind
  // (-1: the snap kind's own tip, the standard marker; marker 0: none).
  int cursor_tip = -1;
  int marker_type = -1;
};

// A new record, all clear; freed with INFER_PT_free_data (with the chain
// of further points).
KVUI_EXPORT INFER_PT_data_s *INFER_PT_create_data();
KVUI_EXPORT void INFER_PT_free_data(INFER_PT_data_s *data);

// The snap-point toolbar: which method buttons are visible and sensitive,
// and whether the toolbar is shown.
KVUI_EXPORT void INFER_PT_set_tb_methods_vis(std::uint32_t mask);
KVUI_EXPORT void INFER_PT_set_tb_methods_sens(std::uint32_t mask);
KVUI_EXPORT void INFER_PT_update_tb_display(bool show);
struct INFER_PT_tb_state_s {
  std::uint32_t visible;
  std::uint32_t sensitive;
  bool shown;
};
KVUI_EXPORT INFER_PT_tb_state_s INFER_PT_ask_tb_state();
