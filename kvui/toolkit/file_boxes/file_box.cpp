// Running the windowing layer's file box: the record the box reads, the
// session state the box runs in, and the extra toolkit items that stay
// reachable while it is up.
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include <kvui/desc.h>
#include <kvui/dlg_stack.h>
#include <kvui/dyn_pop.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_user_entry.h>
#include <kvui/mt_file.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *BUILDING_TEXT = "Building File Selection Dialog";
// Played macros of this version or older know no extended boxes.
constexpr double LAST_PLAIN_VERSION = 7.3;
// The rewind end state of a file box.
constexpr int REWIND_END_STATE = 29;

// The box that is up: its extra items, the filter the user has chosen and
// the application's tools registration (a copy: the macro asks for it
// while the box runs).
struct extended_s {
  MT_item_s *items = nullptr;
  int count = 0;
  bool extended = false; // one of the items is an action button
  bool sub_dialog = false;
  int current_data = 0;
  MT_fsb_tools_registration_data_s tools{}; // no pull-down callback: none
};

struct state_s {
  MT_file_box_table_s *file_table = nullptr;
  MT_directory_box_table_s *directory_table = nullptr;
  extended_s up;
};
state_s s;

const kvui::session_registration reg{"file boxes", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

using T = MT_file_box_table_s;

// The earlier release has no filter-change item.
bool is_filter_changed_item(const MT_item_s &item) {
  return !kvui::earlier_release && item.type == kvui::mt::added_type::FILE_FILTER_CHANGED_CB;
}

// The record's counts are bounded in every run: a box with more extra
// items or file types than it can hold is refused, a current type outside
// the types falls back to the first.
bool acceptable(MT_file_dialog_s *dialog) {
  const bool items_ok = dialog->num_items >= 0 && dialog->num_items <= MT_FILE_MAX_ITEMS &&
                        (dialog->num_items == 0 || dialog->items != nullptr);
  if (!ERROR_check(items_ok, "numItems < 6") || !items_ok)
    return false;
  const bool types_ok = dialog->num_types >= 1 && dialog->num_types <= MT_MAX_FILE_TYPES;
  if (!ERROR_check(types_ok, "file_data->num_types <= MAX_FILTERS") || !types_ok)
    return false;
  if (!ERROR_check(dialog->current_type >= 0 && dialog->current_type < dialog->num_types,
                   "file_data->current_type < file_data->num_types"))
    dialog->current_type = 0;
  if (dialog->current_type < 0 || dialog->current_type >= dialog->num_types)
    dialog->current_type = 0;
  return true;
}

// How the macro takes part in a box: whether the user answers it in
// playback, and whether an extended box's recorded end is still to come.
struct macro_answer_s {
  bool user_entry = false;
  bool end_pending = false; // an extended box whose FILE_DIALOG_END is unread
};

// An extended box's own macro lines; the earlier release writes none.
void record_activation(int index) {
  if constexpr (!kvui::earlier_release)
    MACRO_record_file_dialog_buttons(index);
}

void record_update(int data) {
  if constexpr (!kvui::earlier_release)
    MACRO_record_file_dialog_update(data);
}

// Plays the box's answer from the macro (true: *response is it), or says
// how the user's answer is to be recorded.
bool answered_by_macro(MT_file_dialog_s *dialog, macro_answer_s *macro, int *response) {
  int user_entry = 0;
  if constexpr (!kvui::earlier_release) {
    if (s.up.extended) {
      if (!MACRO_file_dialog_begin(&user_entry)) {
        macro->end_pending = true; // recording, or playback over: the end is written
        return false;
      }
      if (user_entry != 0) {
        *macro = macro_answer_s{true, true};
        return false;
      }
      if (MACRO_file_dialog_end(response, dialog->file_name, dialog->filter, dialog->num_items,
                                dialog->items, &user_entry, dialog->title) &&
          user_entry == 0)
        return true;
      macro->user_entry = user_entry != 0;
      return false;
    }
  }
  if (MACRO_pb_file_box(response, dialog->file_name, dialog->filter, dialog->num_items,
                        dialog->items, &user_entry, dialog->title) &&
      user_entry == 0)
    return true;
  macro->user_entry = user_entry != 0;
  return false;
}

void record_answer(MT_file_dialog_s *dialog, const macro_answer_s &macro, int *response) {
  char *const file = *response == MT_RESPONSE_OK ? dialog->file_name : nullptr;
  if constexpr (!kvui::earlier_release) {
    if (macro.end_pending) {
      int user_entry = macro.user_entry ? 1 : 0;
      MACRO_file_dialog_end(response, file, dialog->filter, dialog->num_items, dialog->items,
                            &user_entry, dialog->title);
      return;
    }
  }
  MACRO_record_file_box(*response, file, dialog->filter, dialog->num_items, dialog->items,
                        dialog->title);
}

} // namespace

namespace kvui::file_boxes {

MT_file_box_table_s *file_table() { return window_table(s.file_table, MT_FILE_BOX_TABLE); }

MT_directory_box_table_s *directory_table() {
  return window_table(s.directory_table, MT_DIRECTORY_BOX_TABLE);
}

bool copy_text(char *to, std::size_t size, const std::string &text) {
  if (to == nullptr || text.size() >= size)
    return false;
  std::memcpy(to, text.c_str(), text.size() + 1);
  return true;
}

bool is_directory(const char *path) {
  std::error_code error;
  return path != nullptr && *path != '\0' && fs::is_directory(path, error);
}

std::string directory_part(const std::string &path) {
  const std::size_t mark = path.find_last_of('/');
  return mark == std::string::npos ? std::string() : path.substr(0, mark == 0 ? 1 : mark);
}

std::string name_part(const std::string &path) {
  const std::size_t mark = path.find_last_of('/');
  return mark == std::string::npos ? path : path.substr(mark + 1);
}

std::string extension_or_whole(const std::string &name) {
  const std::size_t dot = name.find_last_of('.');
  std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
  for (char &c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

void error_box(const char *title, const char *const *lines, int count) {
  MT_message_attr_s attr{};
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, lines, count, false, ERROR_MB, nullptr, &attr);
}

} // namespace kvui::file_boxes

void MT_init_file_data(MT_file_dialog_s *dialog) {
  if (dialog == nullptr)
    return;
  std::memset(dialog, 0, sizeof *dialog);
  dialog->num_types = 1;
}

int MT_create_file_dialog(MT_file_dialog_s *dialog) { return MT_create_file_dialog(dialog, nullptr); }

// The box is extended only through an action button among its items; a
// tools registration is kept while the box is up and handed to the
// windowing layer.
int MT_create_file_dialog(MT_file_dialog_s *dialog, MT_fsb_tools_registration_data_s *registration) {
  if (dialog == nullptr || !acceptable(dialog))
    return MT_RESPONSE_CANCEL;
  s.up = extended_s{dialog->items, dialog->num_items,
                    MT_fsb_check_action_button(dialog->items, dialog->num_items)};
  if (registration != nullptr)
    s.up.tools = *registration;
  // Macros of older versions recorded every box as a plain one.
  double version = 0.0;
  if (s.up.extended && MACRO_isPlayback() && MACRO__ask_file_version(&version) &&
      version <= LAST_PLAIN_VERSION)
    s.up.extended = false;
  if (!kvui::file_boxes::is_directory(dialog->directory))
    dialog->directory = nullptr;
  if (KVUI_is_any_rewind_in_progress())
    KVUI_rewind_finish(REWIND_END_STATE);
  smUIenterState(nullptr, KVSTATE_IN_FILEBOX);
  // Every way out leaves the box's state and hands the working indicator back.
  // The extra items' attributes were taken by this box, also when the macro
  // answered it and no dialog was built that would have let them go.
  const bool extra_items = dialog->num_items > 0;
  kvui::on_exit leave([extra_items] {
    if (extra_items)
      kvui::mt::reset_static_callback_position();
    smUIexitState(nullptr, KVSTATE_IN_FILEBOX);
    s.up = extended_s{};
    mtClearPromptArea();
    MT_set_working_indicator(true);
  });
  if (s.up.extended)
    s.up.current_data = dialog->current_type;
  // A macro being played back answers the box itself unless it leaves the
  // answer to the user, who then works the box with playback paused.
  macro_answer_s macro;
  int played = MT_RESPONSE_CANCEL;
  if (answered_by_macro(dialog, &macro, &played))
    return played;
  // The user works the box with playback paused and the macro-entry
  // indicator up.
  if (macro.user_entry)
    MACRO_show_user_entry_bar(true);
  // The user's answer is recorded with playback running again, so that an
  // extended box's end can pass over the recorded answer.
  bool paused = macro.user_entry;
  const auto resume = [&paused] {
    if (paused)
      MACRO_show_user_entry_bar(false);
    paused = false;
  };
  kvui::on_exit resume_on_error(resume);
  if (dialog->cue != nullptr && *dialog->cue != '\0')
    mtPromptArea(dialog->cue);
  KVUI_set_message(UI_STATUS_AREA, BUILDING_TEXT, true, true);
  DESC_set_translate_text(true);
  int response = kvui::call_slot(kvui::file_boxes::file_table(), &T::run,
                                 int{MT_RESPONSE_CANCEL}, dialog, registration);
  resume();
  record_answer(dialog, macro, &response);
  return response;
}

namespace {

// Steps 2 to 4 of a file box made from a filter text: the starting
// directory, the default name and the first file type.
void fill_from_filter(MT_file_dialog_s *dialog, const std::string &filter, std::string *directory,
                      std::string *default_name) {
  namespace fb = kvui::file_boxes;
  const std::string filter_directory = fb::directory_part(filter);
  const bool exists = fb::is_directory(filter_directory.c_str());
  if (exists)
    *directory = filter_directory;
  if (!default_name->empty() && fb::directory_part(*default_name).empty()) {
    if (exists) {
      *default_name = filter_directory + "/" + *default_name;
    } else {
      char here[4096];
      if (::getcwd(here, sizeof here) != nullptr)
        *default_name = std::string(here) + "/" + *default_name;
    }
  }
  const std::string pattern = fb::name_part(filter);
  fb::copy_text(dialog->patterns[0], MT_FILE_PATTERN_SIZE, pattern);
  dialog->types[0] = FTR_ask_type_of_extension(fb::extension_or_whole(pattern).c_str());
}

} // namespace

int MT_create_filebox(const char *cue, const char *title, char *filter, const char *default_name,
                      char *file_name, int count, MT_item_s *items) {
  return MT_create_filebox(cue, title, filter, default_name, file_name, count, items, nullptr);
}

int MT_create_filebox(const char *cue, const char *title, char *filter, const char *default_name,
                      char *file_name, int count, MT_item_s *items,
                      MT_fsb_tools_registration_data_s *registration) {
  const bool given = filter != nullptr && file_name != nullptr;
  if (!ERROR_check(given, "filterString != NULL && filename != NULL") || !given)
    return MT_RESPONSE_CANCEL;
  if (!ERROR_check(count < MT_FILE_MAX_ITEMS + 1, "numItems < 6") || count > MT_FILE_MAX_ITEMS)
    return MT_RESPONSE_CANCEL;
  std::string name = default_name != nullptr ? default_name : "";
  std::string directory;
  MT_file_dialog_s dialog;
  MT_init_file_data(&dialog);
  fill_from_filter(&dialog, filter, &directory, &name);
  dialog.title = title;
  dialog.cue = cue;
  dialog.num_items = count;
  dialog.items = items;
  dialog.directory = directory.empty() ? nullptr : directory.c_str();
  dialog.file_name = file_name;
  dialog.default_name = name.empty() ? nullptr : name.c_str();
  kvui::file_boxes::copy_text(dialog.filter, sizeof dialog.filter, filter);
  const int response = MT_create_file_dialog(&dialog, registration);
  // The caller's filter holds MT_FILTER_SIZE characters, as the record's does.
  std::memcpy(filter, dialog.filter, std::strlen(dialog.filter) + 1);
  return response;
}

int mtFilename(const char *cue, const char *title, const char *filter, const char *default_name,
               char *file_name) {
  char copy[MT_FILTER_SIZE] = "";
  kvui::file_boxes::copy_text(copy, 257, filter != nullptr ? filter : "");
  return MT_create_filebox(cue, title, copy, default_name, file_name, 0, nullptr);
}

void MT_get_fsb_geometry(std::int16_t *x, std::int16_t *y) {
  kvui::call_slot_void(kvui::file_boxes::file_table(), &T::ask_geometry, x, y);
}

void MT_set_fsb_geometry(std::int16_t x, std::int16_t y) {
  kvui::call_slot_void(kvui::file_boxes::file_table(), &T::set_geometry, x, y);
}

void *MT_fsb_get_handle() {
  return kvui::call_slot(kvui::file_boxes::file_table(), &T::handle, static_cast<void *>(nullptr));
}

bool MT_fsb_check_action_button(const MT_item_s *items, int count) {
  for (int i = 0; items != nullptr && i < count; ++i)
    if (items[i].type == MT_ACTION_BUTTON)
      return true;
  return false;
}

MT_item_s *MT_fsb_get_mt_item(int index) {
  if (index < 0 || index >= s.up.count)
    return nullptr;
  return &s.up.items[index];
}

bool MT_fsb_get_dialog_level_cb_parms(int type, KVUI_cb_fn_t *callback, void **data) {
  for (int i = s.up.count - 1; i >= 0; --i) {
    const MT_item_s &item = s.up.items[i];
    if (static_cast<int>(item.type) != type || item.proc1 == nullptr)
      continue;
    if (callback != nullptr)
      *callback = item.proc1;
    if (data != nullptr)
      *data = item.data1;
    return true;
  }
  return false;
}

namespace {

// Whether `index` names one of the extra items of the box that is up (the
// assertion in checking runs).
bool extra_item(int index) {
  const bool inside = index >= 0 && index < s.up.count;
  ERROR_check(inside, "item_index >= 0 && item_index < fsb_extended_data.fsb_number_mt_items");
  return inside;
}

} // namespace

void MT_set_fsb_item_sensitivity(int index, bool sensitive) {
  if (extra_item(index))
    kvui::call_slot_void(kvui::file_boxes::file_table(), &T::set_item_sensitivity, index, sensitive);
}

void MT_set_fsb_item_value(int index, const void *value) {
  if (extra_item(index))
    kvui::call_slot_void(kvui::file_boxes::file_table(), &T::set_item_value, index, value);
}

void MT_ask_fsb_item_value(int index, KVUI_value_cb_s *value) {
  if (extra_item(index) && value != nullptr)
    kvui::call_slot_void(kvui::file_boxes::file_table(), &T::ask_item_value, index, value);
}

// Only an extended box passes keys on: Return activates an action button
// through the activate callback of its callback list, "/" tells the
// filter-change callback among the items.
void MT_fsb_dispatch_mt_item_callback(int index, int key) {
  if (!s.up.extended)
    return;
  if (key == MT_FSB_KEY_RETURN) {
    const MT_item_s *item = MT_fsb_get_mt_item(index);
    if (item == nullptr || item->type != MT_ACTION_BUTTON || item->attribs == nullptr)
      return;
    KVUI_cb_fn_t callback = nullptr;
    void *client_data = nullptr;
    if (!DESC_get_callback_parms(item->attribs->callbacks, KVUI_ACTIVATE_REASON, &callback,
                                 &client_data) ||
        callback == nullptr)
      return;
    record_activation(index);
    callback(nullptr, client_data, nullptr);
  } else if (key == MT_FSB_KEY_FILTER) {
    for (int i = s.up.count - 1; i >= 0; --i) {
      const MT_item_s &item = s.up.items[i];
      if (is_filter_changed_item(item) && item.proc1 != nullptr) {
        item.proc1(nullptr, item.data1, nullptr);
        return;
      }
    }
  }
}

int MT_fsb_get_current_data() { return s.up.current_data; }

void MT_fsb_get_current_data(MT_fsb_tools_call_data_s *call_data) {
  if (call_data != nullptr)
    *call_data = MT_fsb_tools_call_data_s{s.up.current_data, 0};
}

void MT_fsb_set_current_data(int data) { s.up.current_data = data; }

const MT_fsb_tools_registration_data_s *MT_fsb_ask_tools_registration() {
  return s.up.tools.pulldown != nullptr ? &s.up.tools : nullptr;
}

void MT_file_dialog_record_update(int data) {
  if (!s.up.extended)
    return;
  record_update(data);
  s.up.current_data = data;
}

void MT_fsb_begin_sub_dialog() {
  if (s.up.sub_dialog)
    return;
  s.up.sub_dialog = true;
  if (s.up.extended)
    DLG_begin_special();
  kvui::call_slot_void(kvui::file_boxes::file_table(), &T::begin_sub_dialog);
}

void MT_fsb_end_sub_dialog() {
  if (!s.up.sub_dialog)
    return;
  kvui::call_slot_void(kvui::file_boxes::file_table(), &T::end_sub_dialog);
  if (s.up.extended)
    DLG_end_special();
  s.up.sub_dialog = false;
}

// A list the pull-down built without entries is freed too: nothing else
// holds it.
void MT_file_dialog_free_manager_list(DYN_POP_manager_list_s *list) {
  if (list == nullptr)
    return;
  if (list->first != nullptr)
    DYN_POP_free_nodes(list->first);
  SM_free(list);
}
