// The stack of selection toolbar levels: level 0 is the standard toolbar
// with its buttons; an application pushes a level showing the standard
// buttons it wants (and its own mode buttons) and pops it afterwards.
#include <algorithm>
#include <cstring>
#include <source_location>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "seli/ui/toolbar/toolbar_internal.h"
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_fp.h>

namespace {

// mode_count is the number of mode slots in use: the standard modes plus any application modes
// registered at this level.
struct level_s {
  char file[SEL_TOOLBAR_FILE_SIZE + 1] = {};
  std::vector<int> standard;            // at most SEL_LEVEL_MAX_BUTTONS
  std::array<int, SEL_MODE_SLOTS> modes{}; // slot = mode; 0 where no button
  int mode_count = SEL_STD_MODE_BUTTON_COUNT;
};

struct state_s {
  std::array<level_s, SEL_TOOLBAR_LEVELS> levels{};
  // -1 until the first level is pushed; levels are indexed from 0 to SEL_TOOLBAR_LEVELS - 1.
  int current = -1;
};
state_s s;
const kvui::session_registration reg{"selection toolbar levels", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s.current); }};

// Handed out, with a count of 0, when there is no level to report.
constexpr int NO_IDS[SEL_MODE_SLOTS] = {};

// A null list names nothing, so every button it is asked about is hidden.
bool names(const int *ids, int count, int id) {
  return ids != nullptr && std::find(ids, ids + count, id) != ids + count;
}
bool has(const std::vector<int> &ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Id 0 marks an empty slot and is never shown or hidden.
void show(int id) {
  if (id != 0)
    MB_show_and_set_available(seltb::main_menubar(), id);
}
void hide(int id) {
  if (id != 0)
    MB_hide_and_set_unavailable(seltb::main_menubar(), id);
}

// Shows or hides a level-0 button at a new level; true when shown.
bool offer(const int *ids, int count, int id) {
  const bool shown = names(ids, count, id);
  if (shown)
    show(id);
  else
    hide(id);
  return shown;
}

} // namespace

// Records the level-0 buttons without showing any. A wrong mode count or null mode ids is reported
// and leaves level 0 unchanged. Standard buttons are clamped to SEL_LEVEL_MAX_BUTTONS, and a null
// list gives none.
void SEL_define_sel_buttons(const int *mode_button_ids, int mode_count, const int *standard_button_ids,
                            int standard_count) {
  if (mode_count != SEL_STD_MODE_BUTTON_COUNT || mode_button_ids == nullptr) {
    kvui::report(std::source_location::current(), "Standard mode count with button is %d, should be %d\n",
                 mode_count, SEL_STD_MODE_BUTTON_COUNT);
    return;
  }
  level_s &level = s.levels[0];
  const int kept = standard_button_ids == nullptr ? 0 : std::clamp(standard_count, 0, SEL_LEVEL_MAX_BUTTONS);
  level.standard.assign(standard_button_ids, standard_button_ids + kept);
  level.modes = {};
  std::copy(mode_button_ids, mode_button_ids + SEL_STD_MODE_BUTTON_COUNT, level.modes.begin());
  level.mode_count = SEL_STD_MODE_BUTTON_COUNT;
}

void SEL_show_selection_toolbar(const char *toolbar_file, const int *button_ids, int count, bool load) {
  // A fifth level is refused before anything changes: its record does not exist.
  if (s.current + 1 >= SEL_TOOLBAR_LEVELS) {
    kvui::report(std::source_location::current(), "Too many toolbar level: %d \n", s.current + 1);
    return;
  }
  // Only one level's toolbar is available at a time.
  if (s.current >= 0)
    MT_set_toolbar_available_by_name(s.levels[static_cast<std::size_t>(s.current)].file, false);
  ++s.current;
  level_s &level = s.levels[static_cast<std::size_t>(s.current)];
  // A null file name is treated as empty.
  const char *file = toolbar_file != nullptr ? toolbar_file : "";
  if (load)
    MT_show_toolbar(file, true);
  else
    MT_set_toolbar_available_by_name(file, true);
  // A longer name is cut explicitly at the record's size.
  std::strncpy(level.file, file, SEL_TOOLBAR_FILE_SIZE);
  level.file[SEL_TOOLBAR_FILE_SIZE] = '\0';
  const level_s &base = s.levels[0];
  // Above level 0, each level-0 button is shown if named and hidden if not, and only the shown
  // ones are recorded. For example, standard {10, 11, 12} with ids {11} shows 11, hides 10 and 12,
  // and records {11}. At level 0 the standard buttons are all shown, and the modes are left as
  // they are.
  if (s.current > 0) {
    level.standard.clear();
    level.modes = {};
    level.mode_count = SEL_STD_MODE_BUTTON_COUNT;
    const int named = std::max(count, 0);
    for (int id : base.standard)
      if (offer(button_ids, named, id))
        level.standard.push_back(id);
    for (int slot = 0; slot < SEL_STD_MODE_BUTTON_COUNT; ++slot) {
      const int id = base.modes[static_cast<std::size_t>(slot)];
      if (id != 0 && offer(button_ids, named, id))
        level.modes[static_cast<std::size_t>(slot)] = id;
    }
  } else {
    for (int id : base.standard)
      show(id);
  }
  SEL_update_fp_ui();
}

void SEL_show_std_selection_toolbar() {
  const level_s &base = s.levels[0];
  std::vector<int> ids = base.standard;
  // Naming every level-0 button means a push above level 0 shows them all.
  ids.insert(ids.end(), base.modes.begin(), base.modes.begin() + SEL_STD_MODE_BUTTON_COUNT);
  SEL_show_selection_toolbar(SEL_STD_TOOLBAR_FILE, ids.data(), static_cast<int>(ids.size()), true);
}

// Pops one level and refuses at level 0. Standard buttons only in the popped level are hidden, and
// those only in the restored level are shown.
void SEL_restore_selection_toolbar() {
  if (s.current - 1 < 0) {
    kvui::report(std::source_location::current(), "Too many restores, current level: %d \n", s.current);
    return;
  }
  level_s &popped = s.levels[static_cast<std::size_t>(s.current)];
  --s.current;
  const level_s &restored = s.levels[static_cast<std::size_t>(s.current)];
  MT_set_toolbar_available_by_name(popped.file, false);
  for (int id : popped.standard)
    if (!has(restored.standard, id))
      hide(id);
  for (int id : restored.standard)
    if (!has(popped.standard, id))
      show(id);
  for (std::size_t slot = 0; slot < SEL_STD_MODE_BUTTON_COUNT; ++slot) {
    const int was = popped.modes[slot];
    const int back = restored.modes[slot];
    // Back at level 0 each popped mode is hidden and the restored one shown, so a shared id ends
    // shown. Higher up, a slot changes only when it goes from empty to filled or the reverse.
    if (s.current == 0) {
      hide(was);
      show(back);
    } else {
      if (back == 0 && was != 0)
        hide(was);
      if (back != 0 && was == 0)
        show(back);
    }
  }
  // The popped level's application modes are hidden before the restored level's are shown, so a
  // button in both ends shown.
  for (int slot = SEL_FIRST_APP_MODE; slot < popped.mode_count; ++slot)
    hide(popped.modes[static_cast<std::size_t>(slot)]);
  for (int slot = SEL_FIRST_APP_MODE; slot < restored.mode_count; ++slot)
    show(restored.modes[static_cast<std::size_t>(slot)]);
  MT_set_toolbar_available_by_name(restored.file, true);
  // Cleared so the next push at this index starts from defaults.
  popped = level_s{};
}

int SEL_ask_toolbar_level() { return s.current; }

// Fills the application slots of the current level, showing each button; this does nothing when no
// level exists. A negative count means none, and null procedure arrays give null procedures.
void SEL_register_app_mode_buttons(const int *button_ids, const SEL_app_mode_setup_fn_t *setup,
                                   const SEL_mode_populate_fn_t *populate,
                                   const SEL_mode_selected_fn_t *selected,
                                   const SEL_mode_filter_fn_t *filter, int count) {
  // A fifth application mode would write past the level's slots: refused
  // before anything is written.
  if (count > SEL_EXTENDED_MODE_COUNT) {
    kvui::report(std::source_location::current(), "Mode count of %d exceeds maximum number\n", count);
    return;
  }
  if (s.current < 0)
    return;
  count = std::max(count, 0);
  level_s &level = s.levels[static_cast<std::size_t>(s.current)];
  for (int i = 0; i < count; ++i) {
    const int id = button_ids != nullptr ? button_ids[i] : 0;
    level.modes[static_cast<std::size_t>(SEL_FIRST_APP_MODE + i)] = id;
    show(id);
    seltb::set_extended_mode_procs(i, populate != nullptr ? populate[i] : nullptr,
                                   selected != nullptr ? selected[i] : nullptr,
                                   filter != nullptr ? filter[i] : nullptr);
  }
  level.mode_count = SEL_FIRST_APP_MODE + count;
  SEL_set_app_mode_procs(setup, count);
}

// The pointer refers to the current level's slots and reflects later changes to that level.
int SEL_ask_mode_button_ids(const int **ids) {
  if (s.current < 0) {
    if (ids != nullptr)
      *ids = NO_IDS;
    return 0;
  }
  const level_s &level = s.levels[static_cast<std::size_t>(s.current)];
  if (ids != nullptr)
    *ids = level.modes.data();
  return level.mode_count;
}

// Reports the level below the current one, so it needs a current level of at least 1.
int SEL_ask_last_mode_button_ids(const int **ids) {
  if (s.current < 1) {
    if (ids != nullptr)
      *ids = NO_IDS;
    return 0;
  }
  const level_s &level = s.levels[static_cast<std::size_t>(s.current - 1)];
  if (ids != nullptr)
    *ids = level.modes.data();
  return level.mode_count;
}
