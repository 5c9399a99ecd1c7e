// What the dialog manager and the items ask of the input fields: managing
// and unmanaging them, and their position callback.
#pragma once
#include <cstdint>

#include <kvui/dlg_gwif.h>

// Shows (manage) or hides (unmanage) one field for the bits given.
void DLG__manage_gwif(DLG_gwif_list_s *entry, std::int32_t bits);
void DLG__unmanage_gwif(DLG_gwif_list_s *entry, std::int32_t bits);
// The position of a model point's field: placed at that device point; a
// hidden field that now has every bit it needs is shown.
void DLG__gwif_position_cb(unsigned dialog_id, int x, int y, int device);
