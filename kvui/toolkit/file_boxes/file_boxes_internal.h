// What the file-box family shares between its files.
#pragma once
#include <string>

#include <kvui/mt_file.h>
#include "winlayer/dialogs/mt_file_tables.h"
#include <kvui/bui.h>

MOUSE_ROTATE_t *BUI_DISPROT__ask_rotate_data();
// The open rotate dialog (null when none).
void *BUI_DISPROT__ask_rotateDlgID();
void BUI_DISPROT__set_rotateDlgID(void *dialog);
// The record while a rotate dialog is open, else null.
MOUSE_ROTATE_t *BUI_DISPROT__ask_active_rotate_data();

void MT__register_filename_component();

namespace kvui::file_boxes {

MT_file_box_table_s *file_table();
MT_directory_box_table_s *directory_table();

// Bounded copy into a text of `size` characters; false (and `to` left
// alone) when `text` does not fit.
bool copy_text(char *to, std::size_t size, const std::string &text);
// Whether `path` names an existing directory.
bool is_directory(const char *path);
// The directory part of a path (without its final mark), "" for none, and
// the part after it.
std::string directory_part(const std::string &path);
std::string name_part(const std::string &path);
// The lower-case text after the last dot of `name`, or all of it without a dot.
std::string extension_or_whole(const std::string &name);

// Shows an error box.
void error_box(const char *title, const char *const *lines, int count);

} // namespace kvui::file_boxes
