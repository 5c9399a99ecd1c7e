// The headless windowing layer's boxes, status bar and progress meter
// ("MTInit" working indicator, "MTMessage", "MTwip", "MTConf",
// "MTStatusBar"). A box that waits runs a nested loop of context 3 until
// the user answers it; the user's hands are the script commands
//   answer <button label>   presses a button of the box on screen (the
//                           newest box that has it; "&" marks are ignored)
//   enter <text>            types the next answer of the prompt on screen
//   tick <toggle label>     ticks a box's toggle ("untick" clears it)
// or the queue functions below.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Registers the tables (replacing any others under those names) and the
// script commands.
void HL_install_boxes();
// Closes every box and forgets the status bar, the meter and the history.
void HL_reset_boxes();

// ---- The user's hands (queued like every user action) ----
void HL_queue_answer(const std::string &button_label);
void HL_queue_enter(const std::string &text);
void HL_queue_tick(const std::string &toggle_label, bool on);

// The buttons of the headless confirmation dialog.
inline constexpr const char *HL_CONF_NEXT = "Next";
inline constexpr const char *HL_CONF_ACCEPT = "Accept";
inline constexpr const char *HL_CONF_CANCEL = "Cancel";

// ---- What the user sees ----
struct HL_box_button_s {
  std::string label;
  int response = 0;
};

enum HL_box_role_t : int {
  HL_BOX_WAITING = 0,   // "MTMessage" slot 2
  HL_BOX_LIST = 1,      // slot 1
  HL_BOX_PROMPT = 2,    // slot 0
  HL_BOX_NONMODAL = 3,  // slot 3
  HL_BOX_WORKING = 4,   // "MTwip" slot 0
  HL_BOX_CONFIRM = 5,   // "MTConf" slot 0
};

struct HL_box_state_s {
  HL_box_role_t role = HL_BOX_WAITING;
  void *handle = nullptr;
  int kind = 0;
  int box_class = 0;
  std::string title;
  std::vector<std::string> lines;  // the labels of a prompt
  std::vector<HL_box_button_s> buttons;
  int position = 0;
  int x = 0;
  int y = 0;
  bool flag = false;
  bool waits = false;
  bool pause = false;
  int list_height = 0;
  bool has_toggle = false;
  std::string toggle_label;
  bool toggle_on = false;
  std::vector<std::string> fields; // prompt answers as typed
  int max_length = 0;
  int confirm_count = 0;           // confirmation: candidates and the one shown
  int confirm_current = 0;
  int confirm_values[3] = {0, 0, 0};
  int confirm_events = 0;          // graphics events passed on
  bool open = true;
  bool answered = false;
  int response = 0;                // the answer, once answered
};

// Boxes on screen, oldest first.
std::vector<HL_box_state_s> HL_ask_open_boxes();
// Every box shown since the last reset, oldest first, as it ended (or is).
std::vector<HL_box_state_s> HL_ask_shown_boxes();

struct HL_status_bar_state_s {
  std::string prompt;
  std::string status;
  int set_calls[2] = {0, 0};         // "MTStatusBar" slot 0 calls per line
  bool last_translate[2] = {false, false};
  bool last_immediate[2] = {false, false};
  bool progress_exists = false;      // from the first range/pos/text to delete
  bool progress_shown = false;
  int progress_min = 0;
  int progress_max = 0;
  int progress_pos = 0;
  std::string progress_text;
  bool progress_text_translate = false;
  int progress_deletes = 0;
};
HL_status_bar_state_s HL_ask_status_bar();

struct HL_mt_init_state_s {
  bool working_indicator = false;
  int working_indicator_calls = 0;
  bool obey_manage = false;
  int obey_manage_calls = 0;
  int obey_manage_table_size = 0;
};
HL_mt_init_state_s HL_ask_mt_init();
