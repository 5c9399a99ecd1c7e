// What the customization dialogs build alike: their items, a text field
// that takes no more than its buffer holds, and the Browse button that
// fills a field from a file box.
#pragma once
#include <span>

#include <kvui/mt.h>
#include <kvui/mt_file.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

struct DLG_cb_data_s;

namespace kvui::amx {

// A dialog item of a kind with its label and value.
using mt::build::item;
// A text field over the caller's buffer of longest + 1 characters: the
// toolkit takes no more than `longest` characters into it (a width of 0
// leaves the toolkit's own).
MT_item_s text_field(char *buffer, int longest, int width = 0);
// Runs the prepared file box (its file name is this helper's); on OK the
// chosen path goes into the field. A path longer than the field holds is
// refused and the field left as it was: a cut path would name another file.
bool browse_into_field(MT_file_dialog_s &box, std::span<char> field);

// The bitmap chooser over the caller's buffer, which holds its first
// value: the toolkit's chooser component where the release has components,
// else a text field.
MT_item_s bitmap_chooser(std::span<char> text);
// The chooser's value as the user left it, into the buffer; a value longer
// than the buffer holds is refused (false, the buffer as it was).
bool read_bitmap_chooser(DLG_cb_data_s *dialog, int item, std::span<char> text);

} // namespace kvui::amx
