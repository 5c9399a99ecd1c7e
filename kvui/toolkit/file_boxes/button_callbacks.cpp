// The standard callbacks of menu buttons: the Edit commands through the
// persistent selection, the selection and gateway preferences, and image
// export.
#include <cstring>

#include "basesvc/registry/velkg_pref.h"
#include "kvui/base/session_state.h"
#include <kvui/bui.h>
#include <kvui/dlg_run.h>
#include <kvui/image.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/sel_pscm.h>
#include <kvui/ui_states.h>

namespace {

namespace text {
constexpr const char *XWD_CUE = "Enter image filename ";
constexpr const char *XWD_TITLE = "Export XWD File";
constexpr const char *XWD_FILTER = "*";
constexpr const char *WHITE_BACKGROUND = "Use White Background";
} // namespace text

// The dialog-menu operations the Edit commands announce.
constexpr int OP_DELETE = 2050;
// Operation codes given to kvUIdialogMenuOpNotify around each Edit command.
constexpr int OP_COPY = 2079;
constexpr int OP_CUT = 2080;
constexpr int OP_PASTE = 2081;

struct state_s {
  int white_background = 0; // the XWD box's toggle, kept for the session
};
state_s s;
// The session reset puts the white-background toggle back to 0.
const kvui::session_registration reg{"standard button callbacks", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// The user event is sent to the persistent selection between a start and an end notice of the
// dialog-menu operation, after the working indicator goes on and the status area is cleared.
MB_cb_status_t edit_command(int operation, PSCM_notify_reason_e event) {
  kvUIdialogMenuOpNotify(operation, true);
  MT_set_working_indicator(true);
  KVUI_set_message(UI_STATUS_AREA, "", false, false);
  PSCM_notify_user_event(event, -1);
  kvUIdialogMenuOpNotify(operation, false);
  return MB_CB_CONTINUE;
}

// Each export runs between kvUIbeginException and kvUIendException.
void export_image(int format) {
  kvUIbeginException();
  IMAGE_export_operation(format);
  kvUIendException();
}

} // namespace

MB_cb_status_t BCB_edit_cut(int, void *, MB_callback_info_t *) {
  return edit_command(OP_CUT, PSCM_CUT);
}
MB_cb_status_t BCB_edit_copy(int, void *, MB_callback_info_t *) {
  return edit_command(OP_COPY, PSCM_COPY);
}
MB_cb_status_t BCB_edit_delete_selected(int, void *, MB_callback_info_t *) {
  return edit_command(OP_DELETE, PSCM_DELETE);
}
MB_cb_status_t BCB_edit_paste(int, void *, MB_callback_info_t *) {
  return edit_command(OP_PASTE, PSCM_PASTE);
}
MB_cb_status_t BCB_edit_paste_special(int, void *, MB_callback_info_t *) {
  // Paste Special announces the same operation as Paste; only the selection event differs.
  return edit_command(OP_PASTE, PSCM_PASTE_SPECIAL);
}

MB_cb_status_t bcb_Prefs_Selection(int, void *, MB_callback_info_t *) {
  kvUIbeginSpecial();
  SEL_run_selection_preferences();
  kvUIendSpecial();
  return MB_CB_CONTINUE;
}

MB_cb_status_t bcb_Prefs_velk_gateway(int, void *, MB_callback_info_t *) {
  // The gateway preferences are initialized first, and the dialog runs only when the table gives a
  // run_dialog.
  UI_VELKG_PREF_init();
  kvUIbeginSpecial();
  if (const UI_VELKG_PREF_table_s *table = UI_VELKG_PREF_ask_pvtbl();
      table != nullptr && table->run_dialog != nullptr)
    table->run_dialog();
  kvUIendSpecial();
  return MB_CB_CONTINUE;
}

MB_cb_status_t bcb_Web_GIF(int, void *, MB_callback_info_t *) {
  export_image(IMAGE_FORMAT_GIF);
  return MB_CB_CONTINUE;
}
MB_cb_status_t bcb_Web_JPG(int, void *, MB_callback_info_t *) {
  export_image(IMAGE_FORMAT_JPEG);
  return MB_CB_CONTINUE;
}
MB_cb_status_t bcb_Web_TIF(int, void *, MB_callback_info_t *) {
  export_image(IMAGE_FORMAT_TIFF);
  return MB_CB_CONTINUE;
}

// Asks for a file with a white-background toggle bound to the session state, so the choice carries
// over to the next export.
void bui_Export_XWD() {
  MT_item_s toggle;
  MT_initialize_item(&toggle);
  toggle.type = MT_TOGGLE_BUTTON;
  toggle.label = text::WHITE_BACKGROUND;
  toggle.data = &s.white_background;
  char filter[MT_FILTER_SIZE];
  // The file box takes its filter in a writable buffer of MT_FILTER_SIZE.
  std::strcpy(filter, text::XWD_FILTER);
  char chosen[MT_FILE_NAME_SIZE] = "";
  // Any answer but OK exports nothing.
  if (MT_create_filebox(text::XWD_CUE, text::XWD_TITLE, filter, "", chosen, 1, &toggle) !=
      MT_RESPONSE_OK)
    return;
  IMAGE_data_s request{};
  // The request is zeroed and at most size - 1 bytes are copied, so the name stays terminated.
  std::strncpy(request.file_name, chosen, sizeof request.file_name - 1);
  request.format = IMAGE_FORMAT_XWD;
  request.white_background = s.white_background != 0;
  IMAGE_create_image(&request);
}
