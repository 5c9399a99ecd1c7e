// The values of list items in macros: the entries a POSITION line names.
//
//      POSITION = <list index> "<entry text>" ! <comment>
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>

// Entries read for a list item (persistent memory; freed with
// MACRO__free_list_data).
struct MACRO_list_data_s {
  std::int32_t count;
  std::int32_t *positions;
  char **texts;         // one per position; null where its line gave none
  char *selection_text; // the selection box's text, null when none
};

// Reads `count` lines into new arrays of positions and texts; a line that
// is not a POSITION line, or is missing, leaves its entry without text
// and at position -1.
KVUI_EXPORT void MACRO__read_list_values(MACRO_list_data_s *list);
KVUI_EXPORT void MACRO__free_list_data(MACRO_list_data_s *list);
