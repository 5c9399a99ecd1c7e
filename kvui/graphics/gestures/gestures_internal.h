// What the context side of the interaction engine shares between its files:
// the module's state record and its settings' bounds, over the event side's
// engine header and trace line.
#pragma once
#include <array>
#include <cstdint>

#include <kvui/git_context.h>

#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_trace.h"

namespace git {

inline constexpr int PICK_SIZES = 3;
inline constexpr int DEFAULT_PICK_SIZE = 2;
inline constexpr int DEFAULT_CONFIRMATION_DELAY = 2;
inline constexpr int LONGEST_CONFIRMATION_DELAY = 100;
inline constexpr int DEFAULT_MB2_HOLD = 400;
inline constexpr int SHORTEST_MB2_HOLD = 10;
inline constexpr std::size_t EVENT_TEXT_SIZE = 128;

struct drag_path_plane_s {
  int kind = 0;
  int space = 0;
  double matrix[9] = {};
  double origin[3] = {};
};

struct module_s {
  int pick_size = DEFAULT_PICK_SIZE;
  std::array<double, PICK_SIZES> pick_radii{}; // inches, by size 1..3
  bool radii_computed = false;
  bool crosshairs = false;
  int confirmation_delay = DEFAULT_CONFIRMATION_DELAY;
  bool use_quick_pick = false;
  bool fkey_dynamics = false;
  int mouse_wheel = GIT_WHEEL_NORMAL;
  int mb2_hold = DEFAULT_MB2_HOLD;
  int deselect_gmod = 0, reselect_gmod = 0, chain_gmod = 0, neutral_gmod = 0;
  int gesture_cb_reason = 0;
  char *event_text = nullptr; // persistent, made at the module start
  bool cached_event_saved = false;
  bool menubar_activation = true;
  bool alt_grabbed = false;
  bool dm_drag = false;
  GIT_wcs_callbacks_s wcs{};
  int wcs_pick_state = GIT_WCS_PICK_NONE; // what the selection step found of the WCS
  bool wcs_test_suppressed = false;       // for the current gesture
  drag_path_plane_s drag_path;
  int drag_path_view = 0;
  int crayon_segments = 0;
  double crayon_start[3] = {};
  void *erase_timeout = nullptr;
  KVUI_selection_s *erase_context = nullptr;
  SEL_selected_object_s programmatic_object{};
  // A whole list selected by one programmatic gesture, kept only while its
  // gesture runs (null: the programmatic object alone).
  SEL_list_s *programmatic_list = nullptr;
  // What a programmatic name selection or select-all asks for, kept only
  // while its gesture runs.
  const char *name_to_select = nullptr;
  int name_find_all = 0;
  int select_all_view = 0;
};
module_s &module();

// Selects every object of `list` in one programmatic gesture, as
// GIT_select_single selects one: each is added to the selected list (and
// its clients told) and the client hears one report, a single selection
// for one object and a rectangle selection for more. True when the client
// asked to finish.
bool select_list(KVUI_selection_s *c, int view, SEL_list_s *list);

// A rubber-band level as a fresh context or a push gives it.
GIT_rub_level_s rub_start_values();
// The pending rubber band goes into a context becoming active, once.
void apply_pending_rub(KVUI_selection_s *context);
// Setters of the rubber band and tracking no longer describe a pending one.
void forget_pending_rub();

} // namespace git
