// The selection context of a live dialog, handed out and taken back by the
// application. Copies in either direction own their lists: the dialog's
// context never shares list storage with a record of the application, so
// each side frees only what it holds.
#include <kvui/git.h>
#include "basesvc/debug.h"
#include "basesvc/sm.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"
#include <kvui/sel.h>

using namespace kvui::mtrt;

namespace {

constexpr const char *kBadList = "mtSetSelectionData: Bad selectionList (numObjects = %d); "
                                 "initializing list!";

bool tracing() { return checking() && DEBUG_is_set(MT_SEL_DATA_DEBUG_TOKEN); }

KVUI_selection_s *dialog_selection(void *dialog_data) {
  const int dialog = dialog_of(dialog_data);
  return dialog == DLG_NULL_DIALOG ? nullptr : DLG_ask_selection_data(dialog);
}

void trace_first_object(const SEL_list_s &list) {
  if (!tracing() || list.num_objects <= 0 || list.objects == nullptr)
    return;
  const SEL_selected_object_s &first = list.objects[0];
  ERROR_trace("   first object of %d: tag %u type %d subtype %d\n", list.num_objects, first.tag,
              first.type, first.subtype);
}

// A list with its own storage holding the objects of `source`; a list that
// cannot be walked is noted and yields an empty list.
SEL_list_s copy_selected_list(const SEL_list_s &source) {
  SEL_list_s copy;
  SEL_initialize_selection_list(&copy);
  if (source.num_objects < 0) {
    ERROR_note(kBadList, source.num_objects);
    return copy;
  }
  try {
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(&source, &cursor))
      SEL_add_to_list(&copy, cursor);
  } catch (const ERROR_exception_s &error) {
    ERROR_lprintf("%s\n", error.what());
    ERROR_note(kBadList, source.num_objects);
    SEL_free_list(&copy, false);
  }
  return copy;
}

// The candidates are copied as they stand; a list that does not hold what
// it counts is not copied.
SEL_candidate_list_s copy_candidates(const SEL_candidate_list_s &source) {
  SEL_candidate_list_s copy{{nullptr, 0, 0}, source.word};
  const SEL_list_s &list = source.list;
  if (list.num_objects <= 0 || list.objects == nullptr || list.num_objects > list.size)
    return copy;
  for (int i = 0; i < list.num_objects; ++i)
    SEL_add_to_list(&copy.list, &list.objects[i]);
  return copy;
}

} // namespace

void MT_ask_selection_ptr(void *dialog_data, KVUI_selection_s **sel) {
  ERROR_check(sel != nullptr, "sel");
  if (sel == nullptr)
    return;
  *sel = dialog_selection(dialog_data);
  if (tracing())
    ERROR_trace("MT_ask_selection_PTR: original sel is %p\n", static_cast<void *>(*sel));
}

void mtAskSelectionData(void *dialog_data, KVUI_selection_s *sel) {
  assert_dialog_handle(dialog_data);
  ERROR_check(sel != nullptr, "sel");
  if (sel == nullptr)
    return;
  KVUI_selection_s *original = dialog_selection(dialog_data);
  if (tracing())
    ERROR_trace("mtAskSelectionData: original sel is %p input sel arg is %p.\n",
                static_cast<void *>(original), static_cast<void *>(sel));
  if (original == nullptr) {
    ERROR_internal("mtAskSelectionData cannot return valid structure, selection is null");
    return;
  }
  KVUI_selection_s copy = *original;
  copy.selected = copy_selected_list(original->selected);
  // The copy shares no candidate storage with the dialog's context.
  copy.candidates = SEL_candidate_list_s{{nullptr, 0, 0}, 0};
  *sel = copy;
  trace_first_object(sel->selected);
}

void mtSetSelectionData(void *dialog_data, const KVUI_selection_s *sel) {
  assert_dialog_handle(dialog_data);
  KVUI_selection_s *original = dialog_selection(dialog_data);
  if (tracing())
    ERROR_trace("mtSetSelectionData: app's sel is %p  original is %p\n",
                static_cast<const void *>(sel), static_cast<void *>(original));
  if (original == nullptr) {
    if (tracing())
      ERROR_trace("                  NO Original Selection structure, no operation took place!!\n");
    return;
  }
  if (sel == nullptr)
    return;
  if (tracing())
    ERROR_trace("Structure assigment!\n");
  // The copies are made before the old lists go, so that a record that is
  // the context itself (or shares its storage) is read whole.
  KVUI_selection_s copy = *sel;
  copy.selected = copy_selected_list(sel->selected);
  copy.candidates = copy_candidates(sel->candidates);
  SEL_free_list(&original->selected, false);
  SEL_free_list(&original->candidates.list, false);
  *original = copy;
  trace_first_object(original->selected);
  GIT_CSR_update_cursor(true);
}
