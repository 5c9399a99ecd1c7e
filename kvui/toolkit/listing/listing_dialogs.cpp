// The listing window's menu actions and dialogs: "Save As", "Find
// String" and the messages of a search.
#include <cstdio>
#include <cstring>
#include <string>

#include <kvui/desc.h>
#include <kvui/listui.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "basesvc/files/uistubs.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/listing/listing_internal.h"

namespace {

namespace text {
constexpr const char *SAVE_AS_TITLE = "Save As";
constexpr const char *SAVE_AS_CUE = "Enter file name for the information you are saving";
constexpr const char *EXISTS = "The file %s already exists.";
constexpr const char *REPLACE = "Do you want to replace it?";
constexpr const char *EXISTED = "! %s existed %s\n";
constexpr const char *NOT_OVERWRITTEN = "and it is not overwritten!";
constexpr const char *FIND_TITLE = "Find String";
constexpr const char *FIND_LABEL = "Search String";
constexpr const char *NOT_FOUND = "The string '%s' was not found.";
constexpr const char *WRAP = "End of data reached.\nDo you want to continue searching from the top?";
constexpr const char *YES = "&Yes";
constexpr const char *NO = "&No";
constexpr const char *SAVE_FAILED = "The listing could not be saved (error %d).";
} // namespace text

// File types of the "Save As" box: the listing text type, and all files by pattern.
constexpr std::int32_t SAVE_TYPES[] = {CFI_LISTING_FILE_TYPE, CFI_PATTERN_FILE_TYPE};
// Appended to a name that lacks it when the listing text type is chosen.
constexpr const char *TEXT_EXTENSION = "txt";

struct state_s {
  std::string search;
  // Indexes SAVE_TYPES and is remembered, so the next "Save As" opens on the filter last used.
  int last_type = 0; // 0 the text type, 1 the other
};
state_s s;

const kvui::session_registration reg{"listing dialogs", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

using T = LISTUI_table_s;

bool is_text_extension(const char *extension) {
  // Only the exact spellings match: "txt" and "TXT", not "Txt".
  return extension != nullptr && (std::strcmp(extension, "txt") == 0 || std::strcmp(extension, "TXT") == 0);
}

std::string filter_extension(const MT_file_dialog_s &dialog) {
  const int type = dialog.types[dialog.current_type];
  // A type of 0 means the filter is a pattern: its extension is the text after the last dot, so
  // "*.log" gives "log", and a pattern with no dot gives an empty one.
  if (type == 0) {
    const char *dot = std::strrchr(dialog.patterns[dialog.current_type], '.');
    return dot != nullptr ? dot + 1 : "";
  }
  const char *extension = FTR_ask_type_extension(type);
  return extension != nullptr ? extension : "";
}

int yes_no(const char *title, const char *const *lines, int count, KVUI_MESSAGE_BOX_TYPE type) {
  // Yes answers MT_RESPONSE_OK and No MT_RESPONSE_CANCEL, which callers compare against.
  MT_BUTTONS_t buttons{{1, 1, 0}, {text::YES, text::NO, nullptr}, {MT_RESPONSE_OK, MT_RESPONSE_CANCEL, 0}};
  MT_MESSAGE_BOX_OPTIONS_t options{};
  mtMsgBoxDefaultOptions(&options);
  options.buttons = &buttons;
  return type == WARNING_MB ? mtWarningBox(title, lines, count, &options)
                            : mtInformationBox(title, lines, count, &options);
}

// Whether the user lets an existing file be replaced; never during playback.
bool may_replace(const char *file) {
  if (MACRO_isPlayback()) {
    MACRO_log_printf(text::EXISTED, file, text::NOT_OVERWRITTEN);
    return false;
  }
  // Only the name after the last slash is shown: "/tmp/out/list.txt" shows "list.txt".
  const char *slash = std::strrchr(file, '/');
  char line[400];
  std::snprintf(line, sizeof line, DESC_translate_string(text::EXISTS), slash != nullptr ? slash + 1 : file);
  const char *lines[] = {line, text::REPLACE};
  return yes_no(text::SAVE_AS_TITLE, lines, 2, WARNING_MB) == MT_RESPONSE_OK;
}

// The file manager's own words say what was wrong with the file.
void show_save_error(int status) {
  char line[200];
  std::snprintf(line, sizeof line, text::SAVE_FAILED, status);
  const char *why = FM_ask_last_failure();
  const char *lines[] = {line, why};
  // The failure text is shown as a second line only when the file manager has one.
  mtMessage(ERROR_MB, lines, *why != '\0' ? 2 : 1);
}

enum class save_step { again, done };

// Decides whether the "Save As" dialog opens again: again when the name cannot take the text
// extension, the user refuses a replace interactively, or the save fails.
save_step save_chosen(MT_file_dialog_s &dialog, char *name) {
  if (is_text_extension(filter_extension(dialog).c_str())) {
    s.last_type = 0;
    if (!is_text_extension(LISTUI__ask_file_extension(name)) && !mtFileAppendLabel(name, TEXT_EXTENSION))
      return save_step::again;
  } else {
    s.last_type = 1;
  }
  // A file for which fm1500 answers 0 is offered for replacing; during playback a refusal ends the
  // save with nothing written, while interactively the dialog returns so another name can be
  // chosen.
  if (fm1500(name) == 0 && !may_replace(name))
    return MACRO_isPlayback() ? save_step::done : save_step::again;
  const int status = listUIsaveListing(name);
  if (status == 0)
    return save_step::done;
  show_save_error(status);
  return save_step::again;
}

} // namespace

void LISTUI_dialog_saveas() {
  // Kept across rounds, so a dialog reopened after a failure offers the last name as its default.
  char name[MT_FILE_NAME_SIZE] = "";
  for (;;) {
    MT_file_dialog_s dialog;
    MT_init_file_data(&dialog);
    dialog.title = text::SAVE_AS_TITLE;
    dialog.cue = text::SAVE_AS_CUE;
    dialog.num_types = 2;
    dialog.types[0] = SAVE_TYPES[0];
    dialog.types[1] = SAVE_TYPES[1];
    dialog.current_type = s.last_type;
    dialog.file_name = name;
    dialog.default_name = name[0] != '\0' ? name : nullptr;
    dialog.flag2 = 1;
    const int response = MT_create_file_dialog(&dialog);
    if (response == MT_RESPONSE_CANCEL)
      return;
    // A response other than OK or cancel opens the dialog again.
    if (response != MT_RESPONSE_OK)
      continue;
    if (save_chosen(dialog, name) == save_step::done)
      return;
  }
}

void LISTUI_find_string() {
  const char *labels[] = {text::FIND_LABEL};
  // The prompt starts from the previous search text.
  const char *defaults[] = {s.search.c_str()};
  char **answers = nullptr;
  const int response =
      MT_create_prompt_dialog(text::FIND_TITLE, labels, 1, defaults, LISTUI_FIND_MAX, &answers);
  if (response != MT_RESPONSE_OK || answers == nullptr) {
    // Answers are released on a cancelled prompt too.
    MT_delete_prompt_string(1, answers);
    return;
  }
  // Kept for the next prompt before the table searches for it.
  s.search = answers[0] != nullptr ? answers[0] : "";
  MT_delete_prompt_string(1, answers);
  kvui::call_slot_void(kvui::listing::table(), &T::find, s.search.c_str());
}

void LISTUI_show_not_found_message(const char *searched) {
  char line[400];
  std::snprintf(line, sizeof line, DESC_translate_string(text::NOT_FOUND), searched != nullptr ? searched : "");
  const char *lines[] = {line};
  mtInformationBox(text::FIND_TITLE, lines, 1, nullptr);
}

int LISTUI_show_wrap_message() {
  const char *lines[] = {text::WRAP};
  return yes_no(text::FIND_TITLE, lines, 1, INFORMATION_MB);
}

int LISTUI_menu_action(int button) {
  LISTUI_table_s *table = kvui::listing::table();
  switch (button) {
  case LISTUI_FILE_PRINT:
    // Printing, and pasting below, are skipped while a macro plays back.
    if (!MACRO_isPlayback())
      kvui::call_slot_void(table, &T::print);
    break;
  case LISTUI_FILE_CLEAR: kvui::call_slot_void(table, &T::clear); break;
  case LISTUI_FILE_SAVEAS: LISTUI_dialog_saveas(); break;
  case LISTUI_FILE_CLOSE: kvui::call_slot_void(table, &T::close); break;
  case LISTUI_FILE_EXIT:
    // The listing window's toggle is turned off before the table's exit slot runs.
    LISTUI_set_lw_toggle_state(false);
    kvui::call_slot_void(table, &T::exit);
    break;
  case LISTUI_EDIT_CUT: kvui::call_slot_void(table, &T::cut); break;
  case LISTUI_EDIT_COPY: kvui::call_slot_void(table, &T::copy); break;
  case LISTUI_EDIT_PASTE:
    if (!MACRO_isPlayback())
      kvui::call_slot_void(table, &T::paste);
    break;
  case LISTUI_EDIT_FIND: LISTUI_find_string(); break;
  case LISTUI_EDIT_FIND_NEXT:
    // Find next runs only when the table's is_managed slot answers true.
    if (kvui::call_slot(table, &T::is_managed, false))
      kvui::call_slot_void(table, &T::find_next);
    break;
  default: break;
  }
  // Every button, known or not, answers 0.
  return 0;
}
