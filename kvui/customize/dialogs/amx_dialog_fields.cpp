/*
 * Builds a text field item whose toolkit length cap is `longest`, and runs a file dialog whose
 * chosen path is copied into a fixed field only if it fits with its terminator. The dialog writes
 * into a local buffer that is detached from the box again before returning.
 */
#include "kvui/customize/dialogs/amx_dialog_fields.h"

#include <algorithm>
#include <cstring>


namespace kvui::amx {

MT_item_s text_field(char *buffer, int longest, int width) {
  MT_item_s item = mt::build::item(MT_STRING, "", buffer);
  if (width > 0)
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &item, MT_KEY_WIDTH, width, MT_KEY_MAX_STRING_LENGTH, longest,
                              MT_KEY_END, 0);
  else
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &item, MT_KEY_MAX_STRING_LENGTH, longest, MT_KEY_END, 0);
  return item;
}

bool browse_into_field(MT_file_dialog_s &box, std::span<char> field) {
  if (field.empty())
    return false;
  char chosen[MT_FILE_NAME_SIZE] = {};
  box.file_name = chosen;
  const bool ok = MT_create_file_dialog(&box) == MT_RESPONSE_OK;
  box.file_name = nullptr;
  if (!ok)
    return false;
  const std::size_t length = std::strlen(chosen);
  // The field is non-empty here, so size() - 1 cannot wrap; a 16-character field takes at most 15
  // characters plus the terminator, and a longer path leaves the field untouched.
  if (length > field.size() - 1)
    return false;
  std::fill(field.begin(), field.end(), '\0');
  std::memcpy(field.data(), chosen, length);
  return true;
}

} // namespace kvui::amx
