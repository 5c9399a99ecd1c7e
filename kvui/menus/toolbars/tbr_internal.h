// What only the toolbar store's files share: blocks and strings in the
// toolbar area, and the reader's hooks into the manager list.
#pragma once
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "basesvc/memory/sm.h"
#include <kvui/tbr_records.h>

namespace kvui::toolbars {

// A record made in the toolbar area (freed with destroy()).
template <class T> T *make() {
  void *block = SM_calloc_in_area(TBR__ask_area(), 1, sizeof(T));
  return new (block) T{};
}
template <class T> void destroy(T *record) {
  if (record == nullptr)
    return;
  record->~T();
  SM_free(record);
}
// A copy of a text in the toolbar area (null stays null).
char *copy(std::string_view text);
char *copy(const char *text);
inline void free_text(char *&text) {
  SM_free(text);
  text = nullptr;
}

// The file-name part of a path ("a.tbr" of "/x/a.tbr").
std::string_view file_part(std::string_view path);
// Whether a name names this file by its whole file-name part: "a.tbr", or
// "a" for "a.tbr"; a name with a directory part must match the path's end
// at a directory boundary.
bool names_file(std::string_view name, std::string_view path);

// Enters a read definition and its dropdowns' sub-toolbars (first) in the
// list and makes their bars.
void enter_read_toolbar(TBR__toolbar_s *toolbar);
// Takes the sub-toolbars of a definition's dropdowns out of the list
// (recursively), unloading them.
void unload_sub_toolbars(TBR__toolbar_s *toolbar);
// The index of names is told when a definition's file name changes.
void forget_file_name(TBR__toolbar_s *toolbar);
void note_file_name(TBR__toolbar_s *toolbar);

// Whether an item's file hid it (HIDE).
inline bool item_hidden(const TBR__item_s *item) { return (item->flags & TBR__ITEM_HIDDEN) != 0; }

} // namespace kvui::toolbars
