// The bitmap chooser of this release: the toolkit's file-name component (a
// text field and a "Browse..." button over bitmap files), read back through
// the dialog's item value as any other item.
#include "kvui/customize/dialogs/amx_dialog_fields.h"

#include <algorithm>
#include <cstring>

#include <kvui/component.h>
#include <kvui/desc.h>
#include <kvui/mt_init.h>
#include <kvui/mt_runtime.h>

namespace kvui::amx {

MT_item_s bitmap_chooser(std::span<char> text) {
  return item(static_cast<MT_TYPE>(MT_ask_component_type(MT_FILENAME_GUID)), "", text.data());
}

bool read_bitmap_chooser(DLG_cb_data_s *dialog, int item, std::span<char> text) {
  if (dialog == nullptr || text.empty())
    return false;
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, item, &value);
  const std::size_t length = strnlen(value.string_value, sizeof value.string_value);
  if (length > text.size() - 1)
    return false;
  std::fill(text.begin(), text.end(), '\0');
  std::memcpy(text.data(), value.string_value, length);
  return true;
}

} // namespace kvui::amx
