// Graphics-window input fields: small persistent dialogs that the toolkit
// places in or beside the graphics window so that the user can type a value
// where he works. The dialog manager keeps their list, decides when each is
// shown and moves the input focus from one to the next.
#pragma once
#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct KVUI_dialog_header_s;
struct UICOM_accelerator_data_s;
struct DLG_gwif_list_s;

// The entry of an input-field dialog, or null when the dialog is none.
KVUI_EXPORT DLG_gwif_list_s *DLG_list_ask_gwif_data_by_dialog_data(const DLG_cb_data_s *dialog_data);
// Whether events may reach the items of the dialog: false until the toolkit
// has finished creating the field, and for a dialog that is no input field.
KVUI_EXPORT bool DLG_is_gwif_event_safe(int dialog);
// Whether the dialog is an input field; `shown` then tells whether it is
// shown.
KVUI_EXPORT bool DLG_is_gwif_visible(const DLG_cb_data_s *dialog_data, bool *shown);
// Hides every input field for the application and forgets the marked field
// and item (the dialog stack's reset).
KVUI_EXPORT void DLG_gwif_reset();
// The header of the first shown input field that has the accelerator among
// its dialog's or its items' accelerators, which flag is set and the id
// found; null, both flags false and id -1 when none has it.
KVUI_EXPORT KVUI_dialog_header_s *DLG_input_field_is_item_accelerator(
    UICOM_accelerator_data_s *accelerator, bool *dialog_accelerator, bool *item_accelerator,
    int *id, DLG_cb_data_s **item_data);
