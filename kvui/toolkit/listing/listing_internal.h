// What the listing window's files share.
#pragma once
#include "winlayer/dialogs/listui_tables.h"
#include <kvui/listui.h>

// The text after the last "." of a file name (not of a directory above
// it); null when there is no "." or nothing follows it.
const char *LISTUI__ask_file_extension(const char *file);
// Whether a file's extension is "txt" or "TXT".
bool LISTUI__is_txt_file(const char *file);

namespace kvui::listing {

// The "LISTUI" table, looked up at first use and kept; null (reported)
// when the windowing layer has none.
LISTUI_table_s *table();
// Notes of the output devices, in checking runs only.
void note(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kvui::listing
