// The toolbar module: the area every toolbar record lives in, its start and
// end, the idle work after each event, the toolbar lines of macros, the
// command that loads a toolbar file the user chooses, and the saving of an
// application's layout.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/sys.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include "kvui/menus/toolbars/tbr_internal.h"
#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_init.h>
#include <kvui/tbr.h>

namespace {

// One kind of macro line: its item type, its first word, and the function that plays back the
// rest.
struct macro_row_s {
  int item_type;
  const char *keyword;
  bool (*playback)(void *control_data, const char *arguments);
};
// Used both ways: TBR__ask_macro_keyword maps an item type to its keyword, and
// TBR_playback_macro_line maps a keyword to its playback.
constexpr macro_row_s MACRO_LINES[] = {
    {TBR__COMBOBOX_ITEM, "COMBO", TBR__playback_combobox},
    {TBR__OPTIONMENU_ITEM, "OPTIONMENU", TBR__playback_optionmenu},
};

constexpr const char *CHOOSE_CUE = "Choose Toolbar file to load";
constexpr const char *CHOOSE_TITLE = "Load Toolbar File";
constexpr const char *BAD_FILE = "Bad File, Try again";
constexpr const char *LOAD_ERROR_STATUS = "ERROR while loading toolbar";
constexpr const char *TOOLBAR_FILTER = "*.tbr";

// pending_work is the queued idle work proc, or null when none is queued.
struct state_s {
  bool initialized = false;
  EVT_registered_workproc_s *pending_work = nullptr;
};
state_s s;
// The area outlives sessions: made once per process.
SM_area_id_t g_area = SM_null_area_id;
const kvui::session_registration reg{"toolbar module", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Clears the marker so the next event can queue work again.
bool idle_work(void *) {
  s.pending_work = nullptr;
  return true;
}

// Queues at most one idle work proc at a time; events that arrive while one is pending add
// nothing.
bool toolbar_event_cb(void *) {
  if (s.pending_work == nullptr)
    s.pending_work = EVT_add_workproc(idle_work, nullptr);
  return false;
}

// Every toolbar is unloaded at process end.
void toolbar_termination() { TBR__unload_all_toolbars(); }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v'; }

// A name the command loads: it ends in ".tbr" or ".TBR".
bool toolbar_file_name(std::string_view name) {
  // The extension is whatever follows the last dot, provided no slash comes after it. "dir.v2/bar"
  // has none and is refused; "bars/main.tbr" passes; ".Tbr" is refused.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
    return false;
  const std::string_view extension = name.substr(dot);
  return extension == ".tbr" || extension == ".TBR";
}

// The user is told both in a message box and in the status area.
void bad_file() {
  const char *lines[] = {BAD_FILE};
  mtMessage(INFORMATION_MB, lines, 1);
  kvUIupdateMessage(UI_STATUS_AREA, BAD_FILE);
}

} // namespace

// The area is made on first use and made again whenever it is no longer valid.
int TBR__ask_area() {
  if (g_area == SM_null_area_id || !SM_is_valid_area(g_area))
    g_area = SM_create_area(TBR_AREA_NAME, TBR_AREA_GRANULE);
  return g_area;
}

// Repeated calls return early. Option-menu registrations are cleared at each start, but the menu
// records stay.
void TBR_init_module() {
  if (s.initialized)
    return;
  TBR__ask_area();
  TBR__register_error_decoder();
  TBR__clear_optionmenu_registrations();
  TBR__init_edit_items();
  EVT_attribute_t attr;
  EVT_init_attributes(toolbar_event_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  SYS_register_termination_fn(toolbar_termination);
  if constexpr (kvui::earlier_release)
    kvui::toolbars::earlier_hooks.store_started();
  s.initialized = true;
}

bool TBR_is_initialized() { return s.initialized; }

const char *TBR__ask_macro_keyword(int item_type) {
  for (const macro_row_s &row : MACRO_LINES)
    if (row.item_type == item_type)
      return row.keyword;
  return nullptr;
}

// Splits off the keyword, then checks that another word follows. arguments was taken before that
// check, so it keeps the rest with its leading blanks. For example, "OPTIONMENU zoom 0 3" passes "
// zoom 0 3" on, while "OPTIONMENU" alone returns false.
bool TBR_playback_macro_line(void *control_data, const char *line) {
  if (line == nullptr)
    return false;
  std::string_view rest(line);
  const auto next_word = [&rest] {
    while (!rest.empty() && is_blank(rest.front()))
      rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end]))
      ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
  };
  const std::string_view keyword = next_word();
  const std::string_view arguments = rest;
  if (keyword.empty() || next_word().empty())
    return false;
  for (const macro_row_s &row : MACRO_LINES) {
    if (keyword == row.keyword) {
      // Copied into a string so the playback function gets terminated text.
      const std::string text(arguments);
      return row.playback(control_data, text.c_str());
    }
  }
  return false;
}

// Loops until the user cancels or a load attempt ends. A bad choice or a name without .tbr shows
// the message and asks again. A file that is already loaded is reloaded instead, and a failed
// reload or load asks again. An error thrown while loading goes to the status area and ends the
// loop with false.
bool TBR_load_toolbar_file_dialog() {
  kvUIupdateMessage(UI_STATUS_AREA, "");
  bool loaded = false;
  for (;;) {
    char filter[MT_FILTER_SIZE];
    std::snprintf(filter, sizeof filter, "%s", TOOLBAR_FILTER);
    char chosen[MT_FILE_NAME_SIZE] = "";
    const int response = MT_create_filebox(CHOOSE_CUE, CHOOSE_TITLE, filter, "", chosen, 0, nullptr);
    if (response == MT_RESPONSE_CANCEL)
      break;
    if (response != MT_RESPONSE_OK || !toolbar_file_name(chosen)) {
      bad_file();
      continue;
    }
    try {
      if (TBR__toolbar_s *toolbar = TBR__find_toolbar_by_file(chosen)) {
        if (!TBR__reload_toolbar(toolbar))
          continue;
        loaded = true;
        break;
      }
      ERROR_lprintf("$$TBR::FSB:Load new File =%s \n", chosen);
      if (TBR__load_toolbar_from_path(chosen, true, TBR__LOAD_MANUAL) == nullptr) {
        ERROR_lprintf("$$TBR::FSB:Could not load new File =%s \n", chosen);
        continue;
      }
      loaded = true;
    } catch (const ERROR_exception_s &) {
      ERROR_lprintf("$$TBR::FSB: ERROR trying to load toolbar from FSB \n");
      kvUIupdateMessage(UI_STATUS_AREA, LOAD_ERROR_STATUS);
    }
    break;
  }
  // The prompt area is cleared on every way out of the loop.
  mtClearPromptArea();
  return loaded;
}

// The result is discarded.
void TBR_save_application_layout(const char *file_name) { TBR__save_application_layout(file_name); }

// Stores the top application's profile, then writes it to the file; returns false when there is no
// application or no file name.
bool TBR__save_application_layout(const char *file_name) {
  const char *application = AMX_ask_top_application();
  if (application == nullptr || file_name == nullptr)
    return false;
  AMX_store_profile(application);
  return AMX_write_profile_to_file(application, file_name);
}
