// File and directory boxes. The boxes are the windowing layer's
// ("MTFileBox", "MTDirectoryDialog"); the system prepares what they show
// (title, cue, starting directory, file-type filters with their labels, up
// to five extra toolkit items), runs them and hands back the user's choice.
// Responses: MT_RESPONSE_OK (-2) and MT_RESPONSE_CANCEL (-3).
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct MT_item_s;
struct KVUI_value_cb_s;
struct DLG_cb_data_s;
using KVUI_cb_fn_t = int (*)(DLG_cb_data_s *cb_data, void *client_data, void *call_data);

// Sizes of the texts the boxes fill: a file name or directory holds at most
// MT_FILE_NAME_SIZE - 1 characters, a filter MT_FILTER_SIZE - 1.
inline constexpr int MT_FILE_NAME_SIZE = 257;
inline constexpr int MT_FILTER_SIZE = 260;
inline constexpr int MT_MAX_FILE_TYPES = 32;
inline constexpr int MT_FILE_PATTERN_SIZE = 257;
// More extra items than this are refused.
inline constexpr int MT_FILE_MAX_ITEMS = 5;
// File types of the file-type registry with a meaning of their own.
inline constexpr int MT_FILE_TYPE_PATTERN = 0;
inline constexpr int MT_FILE_TYPE_ALL = 80;

struct MT_directory_dialog_s {
  char *title;
  char *cue;
  char *directory; // the starting directory, null for the box's own
  char *fourth;
  char result[MT_FILE_NAME_SIZE]; // the chosen directory
};

struct MT_file_dialog_s {
  const char *title;
  const char *cue;
  const char *directory;    // starting directory, null for the box's own
  const char *default_name; // null for none
  char *file_name;          // the caller's buffer of MT_FILE_NAME_SIZE characters
  char filter[MT_FILTER_SIZE];
  int num_items;
  MT_item_s *items;
  int num_types;    // 1 after initialisation
  int current_type; // index of the current type
  std::int32_t types[MT_MAX_FILE_TYPES];
  char patterns[MT_MAX_FILE_TYPES][MT_FILE_PATTERN_SIZE]; // for types 0
  int flag1;
  int flag2;
};

// What a file box's tools are told of: the index of the filter the user
// has chosen.
struct MT_fsb_tools_call_data_s {
  std::int32_t current_data;
  std::int32_t reserved; // always 0
};

struct DYN_POP_manager_list_s;
// A file box's tools pull-down: when it is opened the application builds
// its list for the current filter. The list answered (DYN_POP_init_list)
// passes to the caller, who frees it; null shows nothing.
using MT_fsb_pulldown_cb_t = DYN_POP_manager_list_s *(*)(MT_fsb_tools_call_data_s *call_data,
                                                           void *client_data);

struct MT_fsb_tools_registration_data_s {
  MT_fsb_pulldown_cb_t pulldown;
  void *client_data;
};

// ---- Directory box ----
// Texts are copied when non-empty; a directory that does not exist is
// noted in the system log and not used.
KVUI_EXPORT void MT_init_directory_attributes(MT_directory_dialog_s *attr, const char *title,
                                              const char *cue, const char *directory,
                                              const char *fourth);
KVUI_EXPORT void MT_free_directory_attributes(MT_directory_dialog_s *attr);
KVUI_EXPORT int MT_create_directory_dialog(MT_directory_dialog_s *attr);

// ---- File box ----
KVUI_EXPORT void MT_init_file_data(MT_file_dialog_s *dialog);
KVUI_EXPORT int MT_create_file_dialog(MT_file_dialog_s *dialog);
KVUI_EXPORT int MT_create_file_dialog(MT_file_dialog_s *dialog,
                                      MT_fsb_tools_registration_data_s *registration);
// `filter` (MT_FILTER_SIZE characters) is read and written back; the chosen
// name goes to `file_name` (MT_FILE_NAME_SIZE characters).
KVUI_EXPORT int MT_create_filebox(const char *cue, const char *title, char *filter,
                                  const char *default_name, char *file_name, int count,
                                  MT_item_s *items);
KVUI_EXPORT int MT_create_filebox(const char *cue, const char *title, char *filter,
                                  const char *default_name, char *file_name, int count,
                                  MT_item_s *items,
                                  MT_fsb_tools_registration_data_s *registration);
KVUI_EXPORT int mtFilename(const char *cue, const char *title, const char *filter,
                           const char *default_name, char *file_name);

// One label per file type of the dialog, in order; free with MT__free_filter_array.
KVUI_ENTRY char **MT__build_filter_array(const MT_file_dialog_s *dialog);
KVUI_ENTRY void MT__free_filter_array(char **labels, int count);
// The first filter whose type equals `type`; 0 when none does.
KVUI_EXPORT int MT_fsb_get_selected_index(const std::int32_t *types,
                                          const char (*patterns)[MT_FILE_PATTERN_SIZE], int count,
                                          int type);

// Makes sure `name` (a buffer of MT_FILE_NAME_SIZE characters) ends in "."
// and `label`; answers whether it does. Too long a name is refused with an
// error box.
KVUI_EXPORT bool mtFileAppendLabel(char *name, const char *label);
// Replaces the part of `path` after its last directory mark by `pattern`;
// `path` holds MT_FILTER_SIZE characters. False when the result would not fit.
KVUI_EXPORT bool mtFileMakeFilter(char *path, const char *pattern);

// The box's position.
KVUI_EXPORT void MT_get_fsb_geometry(std::int16_t *x, std::int16_t *y);
KVUI_EXPORT void MT_set_fsb_geometry(std::int16_t x, std::int16_t y);
KVUI_EXPORT void *MT_fsb_get_handle();

// ---- While a box is up: its extra items ----
// A box is extended (its extra items' callbacks reach the application
// while it is up) when one of its extra items is an action button.
KVUI_EXPORT bool MT_fsb_check_action_button(const MT_item_s *items, int count);
KVUI_EXPORT MT_item_s *MT_fsb_get_mt_item(int index);
// The callback and client data of the last extra item of toolkit type
// `type` that has a callback; false when none has.
KVUI_EXPORT bool MT_fsb_get_dialog_level_cb_parms(int type, KVUI_cb_fn_t *callback, void **data);
// An index outside the box's extra items is ignored.
KVUI_EXPORT void MT_set_fsb_item_sensitivity(int index, bool sensitive);
KVUI_EXPORT void MT_set_fsb_item_value(int index, const void *value);
KVUI_EXPORT void MT_ask_fsb_item_value(int index, KVUI_value_cb_s *value);
KVUI_ENTRY void MT_fsb_dispatch_mt_item_callback(int index, int key);
KVUI_EXPORT int MT_fsb_get_current_data();
KVUI_EXPORT void MT_fsb_get_current_data(MT_fsb_tools_call_data_s *call_data);
KVUI_EXPORT void MT_fsb_set_current_data(int data);
// The tools registration the box that is up was given; null when it was
// given none (or none with a pull-down callback) or no box is up.
KVUI_EXPORT const MT_fsb_tools_registration_data_s *MT_fsb_ask_tools_registration();
// The windowing layer's report of a new current filter: an extended box
// records it in the macro and keeps it.
KVUI_ENTRY void MT_file_dialog_record_update(int data);
// A dialog opened over the box: begun and ended once (a second begin
// before the end does nothing).
KVUI_EXPORT void MT_fsb_begin_sub_dialog();
KVUI_EXPORT void MT_fsb_end_sub_dialog();
// Frees a pull-down's pop-up manager list with its nodes.
KVUI_EXPORT void MT_file_dialog_free_manager_list(DYN_POP_manager_list_s *list);
// Keys the windowing layer passes on from an extended box.
inline constexpr int MT_FSB_KEY_RETURN = 13;
inline constexpr int MT_FSB_KEY_FILTER = 47;

#if KVUI_CURRENT_API()
// ---- The "MT_FILENAME" component ----
// A file name in a text field with a "Browse..." button that opens a bitmap
// file box. The toolkit's start-up registers the type.
struct MT_component_s;
#endif
