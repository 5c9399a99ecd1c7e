// The toolkit's graphics-window input fields: small persistent dialogs in
// or beside the graphics window, built from items, shown while every
// reason that can hide them wants them shown, kept in place when the view
// is redrawn, and traversed with Tab.
#pragma once
#include <cstdint>

#include <kvui/dlg_gwif.h>
#include <kvui/kvui_export.h>
#include <kvui/mt.h>

// Gives the defaults (dialog id required).
KVUI_EXPORT void MT_gwif_init_attributes(GWIF_attributes_s *attributes, unsigned dialog_id);
KVUI_EXPORT void MT_gwif_clear_position_struct(MT_gwif_position_s *position);
KVUI_EXPORT void MT_gwif_init_pos_for_cursor(MT_gwif_position_s *position, const int offset[2]);
KVUI_EXPORT void MT_gwif_init_pos_for_absolute(MT_gwif_position_s *position, const double point[3],
                                               std::uint32_t view, const int offset[2]);
// Builds the field; answers its dialog handle, null when nothing was built.
// A field whose identifier is in use replaces the old one, which is
// deleted.
KVUI_EXPORT void *MT_gwif_create(int count, MT_item_s *items, const GWIF_attributes_s *attributes,
                                 const MT_gwif_position_s *position, bool manage,
                                 void *client_data);
KVUI_EXPORT void MT_gwif_delete(void *dialog_data);
// Shows (true) or hides the input field of the dialog handle for the
// application.
KVUI_EXPORT void MT_gwif_manage(void *dialog_data, bool manage);
KVUI_EXPORT void MT_gwif_set_position(void *dialog_data, const MT_gwif_position_s *position);
KVUI_EXPORT void MT_gwif_set_focus(void *dialog_data);
KVUI_EXPORT void MT_gwif_set_focus_to_item(void *dialog_data, int item);
KVUI_EXPORT void MT_gwif_set_mark(void *dialog_data, int item);
KVUI_EXPORT void MT_gwif_clear_mark();
KVUI_EXPORT void MT_gwif_unmanage_all_gwifs();
KVUI_EXPORT void MT_gwif_manage_all_gwifs();
KVUI_EXPORT void MT_gwif_set_real_in_string(void *dialog_data, int item, double value, int decimals);
KVUI_EXPORT void MT_gwif_set_color(int kind, const int rgb[3]);
KVUI_EXPORT void MT_gwif_ask_color(int kind, int rgb[3]);
KVUI_EXPORT void MT_gwif_show_value_changed(void *dialog_data, int item, bool changed);
KVUI_EXPORT bool MT_gwif_is_static(void *dialog_data);
KVUI_EXPORT void *MT_gwif_ask_client_data(void *dialog_data);
KVUI_EXPORT void *MT_gwif_ask_dialog_data(unsigned dialog_id);
KVUI_EXPORT int MT_gwif_ask_dialog_id(void *dialog_data);
// The field's screen rectangle (from its tile dialog).
KVUI_EXPORT void MT_gwif_ask_geometry(void *dialog_data, int *x, int *y, int *width, int *height);

#if KVUI_EARLIER_API()
// The locked style of an input field's item (the earlier release's own).
KVUI_EXPORT void MT_gwif_set_locked_style(DLG_cb_data_s *dialog_data, int item, bool locked);
#endif
