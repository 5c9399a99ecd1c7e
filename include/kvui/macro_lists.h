// The values of list items in macros: the entries a POSITION line names.
//
//      POSITION = <list index> "<entry text>" ! <comment>
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>

// Entries read for a list item (persistent memory, which the macro engine
// frees).
struct MACRO_list_data_s {
  std::int32_t count;
  std::int32_t *positions;
  char **texts;         // one per position; null where its line gave none
  char *selection_text; // the selection box's text, null when none
};

