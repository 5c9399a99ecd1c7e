// Persistent dialogs: built once, then shown, hidden, moved, run modally
// and deleted by their owner. Also the toggle that hides and shows the
// current dialog and the input fields, and the main-window title.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/mt.h>

inline constexpr std::int32_t MT_PERSISTENT_INIT_CHECK = -576;
inline constexpr std::int32_t MT_PERSISTENT_PARTIAL_MODAL = 2;

struct MT_persistent_attributes_s {
  std::int32_t position_kind; // 0 and 2 to 6 place the dialog through its tile
  std::int16_t x;
  std::int16_t y;
  std::int32_t modality;
  std::int32_t init_check;
  std::int32_t placement_value;
  bool do_not_manage;
  bool placement_flag;
};

KVUI_EXPORT void MT_init_persistent_attr(MT_persistent_attributes_s *attr);
// Builds the dialog (class -4); answers its handle, null when nothing was
// built.
KVUI_EXPORT void *MT_create_persistent_dialog(const char *cue, const char *title, int count,
                                              MT_item_s *items, MT_attributes_s *attributes,
                                              bool manage);
// Answers the tile's placement for kinds 0 and 2 to 6, else the kind.
KVUI_EXPORT int MT_show_persistent_dialog(void *dialog_data, const MT_persistent_attributes_s *attr);
KVUI_EXPORT void MT_manage_persistent_dialog(void *dialog_data);
KVUI_EXPORT void MT_unmanage_persistent_dialog(void *dialog_data);
KVUI_EXPORT void MT_manage_partial_modal_pers_dlg(void *dialog_data);
KVUI_EXPORT void MT_unmanage_partial_modal_pers_dlg(void *dialog_data);
KVUI_EXPORT bool MT_is_managed_persistent_dialog(void *dialog_data);
KVUI_EXPORT void MT_position_persistent_dialog(void *dialog_data, int x, int y);
// The dialog's screen position (0, 0 for a dialog without a tile).
KVUI_EXPORT void MT_ask_dialog_coords(void *dialog_data, std::int16_t *x, std::int16_t *y);
// Deactivated at the next pass of the event loop.
KVUI_EXPORT void MT_delete_persistent_dialog(void *dialog_data);
// Runs the dialog modally (event-loop context 10) until
// MT_end_doModal_persistent.
KVUI_EXPORT void MT_doModal_persistent(void *dialog_data);
KVUI_EXPORT void MT_end_doModal_persistent(void *dialog_data);

// ---- The dialog-visibility toggle (not in the earlier release) -------------------
#if KVUI_CURRENT_API()
// One step: 0 input fields hidden, 1 the current dialog hidden too, 2 all
// shown.
KVUI_ENTRY void MT_handle_F3_dialog_visibility();
#endif

#if KVUI_EARLIER_API()
// The earlier release's toggle: alternately hides and shows the current
// dialog and the toggle list of input fields; the main menubar's toggle
// button 6206 is kept in step at idle time.
inline constexpr int MT_DIALOG_VISIBILITY_BUTTON = 6206;
KVUI_EXPORT void MT_toggle_dialog_visibility();
#endif

// ---- The main window's title --------------------------------------------------------
// The product part (the main menubar's title, else the version text; the
// long version text with display debugging on), " - " and `text` (null: the
// base application's label), cut at a first "..."; appended parts are
// cleared. After two failures in a row every title function does nothing.
KVUI_EXPORT void MT_set_kv_title(const char *text);
// The window's title as given, and a copy of it (freed with SM_free).
KVUI_EXPORT void MT_set_full_kv_title(const char *text);
KVUI_EXPORT char *MT_ask_full_kv_title();
// Appends "->" and `text` to the title (translated when asked).
KVUI_EXPORT void MT_append_kv_title(const char *text, bool translate);
// Takes the last appended part off; false when nothing is appended.
KVUI_EXPORT bool MT_unappend_kv_title();
// Takes every appended part off.
KVUI_EXPORT void MT_clear_kv_title();
// A copy of the appended parts (freed with SM_free), null when there are none.
KVUI_EXPORT char *MT_ask_appended_kv_title();
