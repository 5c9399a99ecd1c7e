// Services of other parts of the system that the run-time operations rely
// on. Still waiting for:
//   - the dialog bars (no focus-out verification to switch);
//   - the graphics-window interaction (no pop-up menu, no cursor);
//   - the graphics-window input fields (no handle belongs to one);
//   - the macro playback engine (a sync error is only logged);
//   - the menubar's menu files (until applications have configurations read
//     from them, their buttons are the main menubar's);
//   - the text service (a TEXT_s holds a locale string).
#include <cstring>

#include "basesvc/sm.h"
#include <kvui/mb.h>
#include "kvui/toolkit/access/mt_item_access_internal.h"

namespace kvui::mtrt {

// ---- Components ----------------------------------------------------------------------
// A component item whose object is gone, or whose type lacks the method,
// answers the neutral result; checking runs say so.
void component_unavailable(const KVUI_descriptor_s *desc, int method) {
  kvui::note_checking("Component item #%d cannot answer method %d",
                      desc == nullptr ? -1 : DESC_ask_cb_item_index(desc), method);
}

#if defined(KVUI_EARLIER_RELEASE)
int component_mt_type(const KVUI_descriptor_s *desc) { return DESC_ask_mt_type(desc->type); }
int component_base_mt_type(const KVUI_descriptor_s *desc) { return DESC_ask_mt_type(desc->type); }
#else
int component_mt_type(const KVUI_descriptor_s *desc) {
  return desc->data != nullptr
             ? DESC_ask_component_mt_type(const_cast<KVUI_descriptor_s *>(desc))
             : DESC_ask_mt_type(desc->type);
}

int component_base_mt_type(const KVUI_descriptor_s *desc) {
  return DESC_ask_component_base_mt_type(desc);
}
#endif

// ---- Dialog bars ---------------------------------------------------------------------
// No dialog bar exists yet: there is no focus-out verification to switch.
void dbar_set_verify_focus_out_enabled(bool) {}
void dbar_init_verify_focus_out_cb() {}

// ---- Graphics-window interaction -------------------------------------------------------
// Pop-up menus of graphics items come with the graphics-window interaction.
bool dyn_pop_show_menu(void *, int, int, DYN_POP_manager_list_s *, bool) { return false; }
// No graphics window shows a cursor yet.
void git_csr_update_cursor(bool) {}

// ---- Graphics-window input fields ----------------------------------------------------
// No input field can be created yet: no handle belongs to one.
bool gwif_of_dialog_data(const void *, unsigned char *) { return false; }
bool gwif_is_visible(const void *, bool *) { return false; }
void gwif_manage(void *, bool) {}

// ---- Macro playback ------------------------------------------------------------------
void macro_sync_error(const char *what, const char *hint, const char *expected,
                      const char *found) {
  ERROR_lprintf("Macro playback out of step: %s%s%s%s%s%s%s\n", what, hint ? " " : "",
                hint ? hint : "", expected ? " " : "", expected ? expected : "",
                found ? " " : "", found ? found : "");
}

// ---- Applications and menubar --------------------------------------------------------
// The session has one application; its buttons are the main menubar's.
void app_configure_buttons(const int *ids, int count, bool configure) {
  constexpr int kSessionApplication = 0;
  if (configure)
    MB_configure_buttons(kSessionApplication, ids, count, nullptr);
  else
    MB_unconfigure_buttons(kSessionApplication, ids, count, nullptr);
}

bool menubar_set_sensitivity(int button_id, bool sensitive) {
  return MB_set_sensitivity(MB_ask_main_menubar(), button_id, sensitive) == MB_RESULT_OK;
}

// ---- International texts -------------------------------------------------------------
std::string text_to_locale(const TEXT_s *text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char *>(text));
}

TEXT_s *text_from_locale(const char *line) {
  return reinterpret_cast<TEXT_s *>(SM_string_copy(line == nullptr ? "" : line));
}

void text_free(TEXT_s *text) { SM_free(text); }

} // namespace kvui::mtrt
