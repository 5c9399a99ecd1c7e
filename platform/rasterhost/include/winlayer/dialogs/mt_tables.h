// The windowing layer's tables behind the toolkit's boxes, status line and
// progress meter. Member N is slot N; unused slots stay as reserved members
// so that numbers never shift.
#pragma once
#include <kvui/mt_boxes.h>

struct MT_init_table_s {
  void (*init_module)();                        // 0
  void (*set_title)(const char *title);         // 1
  char *(*ask_title)();                         // 2: a copy the caller frees
  void (*set_graphics_title)(const char *title); // 3
  int (*set_working_indicator)(bool on);        // 4
  void (*init_windowing_system)();              // 5
};

struct MT_message_table_s {
  // A prompt dialog (kind 5): shows record->lines as labels over fields
  // that start from `defaults` (null, or one text or null per line). After
  // OK, answers[i] is a new text (freed with SM_free) or null; the library
  // cuts each to `max_length` characters.
  int (*prompt_dialog)(MT__message_s *record, const char *const *defaults, int max_length,
                       char **answers);                                      // 0
  int (*message_list)(MT__message_s *record, int height);                   // 1
  // A box that waits for an answer in a nested loop of context 3; the
  // user's choice of the toggle (when given) is left in toggle->state.
  int (*message_box)(MT__message_s *record, MT__message_toggle_s *toggle);   // 2
  // A modeless message; answers its native handle.
  void *(*create_nonmodal)(MT__message_s *record);                          // 3
  void (*delete_nonmodal)(void *handle);                                    // 4
  void (*set_obey_manage)(bool flag, int table_size, void *const *table);   // 5
};

struct MT_wip_table_s {
  void (*create)(MT__message_s *record, int kind);                          // 0
  void (*close)();                                                          // 1
  MT_wip_resp_e_t (*ask_response)();                                        // 2
};

struct MT_conf_table_s {
  // Runs the confirmation in a nested loop of context 3; answers the chosen
  // index or MT_RESPONSE_CANCEL, and may raise the system's error.
  int (*confirm)(int count, const void *candidates, int value1, int value2, int value3,
                 MT_CONF_highlight_fn_t highlight, void *data);              // 0
  void (*handle_event)(const void *event);                                  // 1
};

struct MT_status_bar_table_s {
  void (*set_message)(int area, const char *text, bool translate, bool immediate); // 0
  // The line's text ("" when clear); valid until the line changes.
  const char *(*ask_message)(int area);                                     // 1
  void (*show_progress)(bool show);                                         // 2
  void (*delete_progress)();                                                // 3
  void (*set_progress_range)(int minimum, int maximum);                     // 4
  void (*set_progress_pos)(int position);                                   // 5
  void (*set_progress_text)(const char *text, bool translate);              // 6
};

inline constexpr const char *MT_INIT_TABLE = "MTInit";
inline constexpr const char *MT_MESSAGE_TABLE = "MTMessage";
inline constexpr const char *MT_WIP_TABLE = "MTwip";
inline constexpr const char *MT_CONF_TABLE = "MTConf";
inline constexpr const char *MT_STATUS_BAR_TABLE = "MTStatusBar";
