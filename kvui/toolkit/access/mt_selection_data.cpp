// The selection context of a live dialog, handed out and taken back by the
// application. Copies in either direction own their lists: the dialog's
// context never shares list storage with a record of the application, so
// each side frees only what it holds.
#include <kvui/git.h>
#include "basesvc/errors/debug.h"
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel.h>

using namespace kvui::mtrt;

namespace {

constexpr const char *kBadList = "mtSetSelectionData: Bad selectionList (numObjects = %d); "
                                 "initializing list!";

bool tracing() { return checking() && RDEBUG_ask_flag(MT_SEL_DATA_DEBUG_TOKEN, RDEBUG_FLAG_ON); }

KVUI_selection_s *dialog_selection(void *dialog_data) {
  const int dialog = dialog_of(dialog_data);
  return dialog == DLG_NULL_DIALOG ? nullptr : DLG_ask_selection_data(dialog);
}

void trace_first_object(SEL_list_s &list) {
  SEL_selected_object_s *first = nullptr;
  if (!tracing() || list.num_objs <= 0 || !SEL_find_head_of_list(&list, &first))
    return;
  ERROR_trace("   first object of %d: tag %u type %d subtype %d\n", list.num_objs, first->eid,
              first->type, first->subtype);
}

// The list's own counts must fit its storage before anything is read.
bool fits(const SEL_list_s &list) {
  return list.num_objs >= 0 && list.next_slot >= 0 && list.numalloc >= 0 &&
         list.num_objs <= list.next_slot && list.next_slot <= list.numalloc &&
         (list.numalloc == 0 || list.objs != nullptr);
}

// Appends to `copy` every live record of `source`, whose counts fit its
// storage, without the tool data the source owns. Read by slot: the source
// is not changed, not even by the index or the counts that a walk of a long
// list keeps on it.
void append_live_records(const SEL_list_s &source, SEL_list_s *copy) {
  for (int i = 0; i < source.next_slot; ++i)
    if (source.objs[i].eid != NULL_TAG) {
      SEL_selected_object_s record = source.objs[i];
      record.tool_data = nullptr;
      SEL_dup_to_list(copy, &record);
    }
}

// A list with its own storage holding the objects of `source`; a list whose
// counts do not fit its storage is noted and yields an empty list.
SEL_list_s copy_selected_list(const SEL_list_s &source) {
  SEL_list_s copy;
  SEL_initialize_selection_list(&copy);
  if (!fits(source)) {
    ERROR_note(kBadList, source.num_objs);
    return copy;
  }
  try {
    append_live_records(source, &copy);
  } catch (const ERROR_exception_s &error) {
    ERROR_lprintf("%s\n", error.what());
    ERROR_note(kBadList, source.num_objs);
    SEL__free_list_items(&copy);
  }
  return copy;
}

// The candidates are copied as they stand; a list that does not hold what
// it counts is not copied.
SEL_list_s copy_candidates(const SEL_list_s &source) {
  SEL_list_s copy;
  SEL_initialize_selection_list(&copy);
  if (source.num_objs > 0 && fits(source))
    append_live_records(source, &copy);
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
  copy.selected_list = copy_selected_list(original->selected_list);
  // The copy shares no list storage with the dialog's context.
  SEL_initialize_selection_list(&copy.deselected_list);
  SEL_initialize_selection_list(&copy.q_cand_list);
  copy.test_data = nullptr;
  *sel = copy;
  trace_first_object(sel->selected_list);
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
  copy.selected_list = copy_selected_list(sel->selected_list);
  copy.q_cand_list = copy_candidates(sel->q_cand_list);
  SEL_initialize_selection_list(&copy.deselected_list);
  copy.test_data = original != sel ? original->test_data : sel->test_data;
  SEL__free_list_items(&original->selected_list);
  SEL__free_list_items(&original->q_cand_list);
  SEL__free_list_items(&original->deselected_list);
  *original = copy;
  trace_first_object(original->selected_list);
  GIT_CSR_update_cursor(true);
}
