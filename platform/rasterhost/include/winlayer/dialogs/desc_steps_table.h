// The windowing layer's "DESCSteps" table: the native side of selection-steps
// items (the active step, each step's filter, visibility and sensitivity,
// and the filter menu). Member N is slot N.
//
// The headless layer's module keeps these per item so that tests and the
// host can see and change them as the user would.
#pragma once
#include <map>

#include <kvui/desc.h>

inline constexpr const char *DESC_STEPS_TABLE = "DESCSteps";

struct DESC_steps_table_s {
  int (*set_active_step)(KVUI_descriptor_s *desc, int step);                    // 0
  int (*ask_active_step)(KVUI_descriptor_s *desc);                              // 1
  int (*set_step_filter)(KVUI_descriptor_s *desc, int step, int filter);        // 2
  int (*ask_index_filter)(KVUI_descriptor_s *desc, int index);                  // 3
  bool (*set_step_visibility)(KVUI_descriptor_s *desc, int step, bool flag);    // 4
  bool (*ask_step_visibility)(KVUI_descriptor_s *desc, int step);               // 5
  bool (*set_step_sensitivity)(KVUI_descriptor_s *desc, int step, bool flag);   // 6
  bool (*ask_step_sensitivity)(KVUI_descriptor_s *desc, int step);              // 7
  void (*change_filter_sens)(KVUI_descriptor_s *desc, bool sens);               // 8
  void (*change_within_filter_vis)(KVUI_descriptor_s *desc, int index, bool vis); // 9
};

// Registers the headless "DESCSteps" table.
void HL_install_desc_steps();
// Forgets every item's step state.
void HL_reset_desc_steps();

// What the user sees of one selection-steps item. Steps are visible and
// sensitive until told otherwise; no step is active at first.
struct HL_steps_item_s {
  int active_step = -1;
  std::map<int, int> filters;  // step -> filter
  std::map<int, bool> hidden;  // step -> true when hidden
  std::map<int, bool> insensitive;
  bool filter_menu_sensitive = true;
  std::map<int, bool> filter_hidden; // filter entry -> true when hidden
  int set_active_calls = 0;
};
// The state of an item (made on first use).
HL_steps_item_s &HL_ask_steps_item(const KVUI_descriptor_s *desc);
