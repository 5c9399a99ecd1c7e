// The idle regeneration of boxed objects and its progress dialog: what the
// schedule hands the dialog and what the dialog's playback asks of the
// schedule.
#pragma once
#include <kvui/mt.h>

struct AW2D__context_s;

namespace dss_lod {

struct idle_dialog_s;
using idle_action_fn_t = void (*)(idle_dialog_s *dialog, void *data);
struct idle_action_s {
  idle_action_fn_t fn;
  void *data;
};
enum idle_action_index_e : int { ACTION_FINISH = 0, ACTION_CANCEL = 1, ACTION_PAUSE_RESUME = 2 };
inline constexpr int IDLE_ACTION_COUNT = 3;
inline constexpr int IDLE_DIALOG_ITEMS = 6;
inline constexpr int PERCENT_TEXT_SIZE = 5;

// The progress dialog: kept in persistent memory from its creation to its
// destruction.
struct idle_dialog_s {
  MT_attributes_s attributes;
  MT_item_s items[IDLE_DIALOG_ITEMS];
  void *dialog;
  char percent_text[PERCENT_TEXT_SIZE];
  AW2D__context_s *context;
  int percent;
  idle_action_s actions[IDLE_ACTION_COUNT];
  const char *pause_text;
  const char *resume_text;
  bool running;
  double x_units;
  double y_units;
};

// Playback indexes of the recorded action words.
enum idle_playback_e : int {
  PLAY_UPDATE = 0,
  PLAY_PAUSE = 1,
  PLAY_RESUME = 2,
  PLAY_CREATE = 3,
  PLAY_DESTROY = 4,
  PLAY_FINISH = 5,
  PLAY_CANCEL = 6,
};

inline constexpr const char *IDLE_TITLE = "Idle Time Regeneration";

// The dialog (lod_idle_dialog.cpp).
void idle_dialog_create(const char *title, int percent, idle_dialog_s **where,
                        const idle_action_s actions[IDLE_ACTION_COUNT]);
void idle_dialog_update(idle_dialog_s *dialog, int percent);
bool idle_dialog_paused(const idle_dialog_s *dialog);
// What a press of Finish, Cancel or Pause/Resume does (playback presses them).
void idle_dialog_press(idle_dialog_s *dialog, idle_action_index_e button);
void idle_dialog_destroy(idle_dialog_s **where);

// The schedule's playback of a recorded action (lod_idle.cpp).
bool idle_play_back(int index);
// The dialog now up, null when none (hosts and tests read it).
idle_dialog_s *idle_dialog();

} // namespace dss_lod
