// The earlier release has no components: its bitmap chooser is a text
// field, whose value the dialog's data update has already written.
#include "kvui/customize/dialogs/amx_dialog_fields.h"

namespace kvui::amx {

MT_item_s bitmap_chooser(std::span<char> text) {
  return text_field(text.data(), static_cast<int>(text.size()) - 1);
}

bool read_bitmap_chooser(DLG_cb_data_s *dialog, int, std::span<char> text) {
  return dialog != nullptr && !text.empty();
}

} // namespace kvui::amx
