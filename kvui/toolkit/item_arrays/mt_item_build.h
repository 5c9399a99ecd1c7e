// Building an item array in code: an item of a type with its label, data
// and options, and one callback on it. The dialogs the library builds for
// itself (reports, settings, legacy entry points) start from these.
#pragma once
#include <kvui/mt.h>

namespace kvui::mt::build {

MT_item_s item(MT_TYPE type, const char *label = nullptr, void *data = nullptr, void *options = nullptr);
// Sets the item's callbacks to this one alone.
void on(MT_item_s *item, int reason, KVUI_cb_fn_t fn, void *data = nullptr);
// Gives back what setting the item's callbacks or attachments took in the
// item attributes area (the record and its callback list) and leaves the
// item without attributes. For an item array that is built again each time
// its dialog opens: the dialog's own descriptors hold copies, so the items
// may be released once the dialog is deleted.
void release(MT_item_s *item);

} // namespace kvui::mt::build
