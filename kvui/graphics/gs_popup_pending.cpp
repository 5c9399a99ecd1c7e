// Stands for the object pop-up's build until the dynamic pop-up lists take
// entry kinds, radial spots and default entries: the pop-up offers, group
// by group, an entry per main-menubar button valid for every tracked object
// (or every object of a given list), with separators between the groups.
#include <cstdint>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "popups/gs_internal.h"
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>

namespace {

DYN_POP_item_s *entry_for(const gs::record_s &operation) {
  bool sensitive = false, shown = false;
  if (operation.button_id == 0 ||
      !MB_is_button_currently_defined(operation.button_id, &sensitive, &shown) || !sensitive)
    return nullptr;
  const char *label = operation.has_name ? operation.op_name.c_str()
                                         : MB_ask_label(MB_ask_main_menubar(), operation.button_id);
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->id = operation.button_id;
  item->label = SM_string_copy(label != nullptr ? label : "");
  return item;
}

void add_separator(DYN_POP_manager_list_s *list) {
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->type = DYN_POP_SEPARATOR;
  DYN_POP_add_item(item, -1, list);
}

DYN_POP_manager_list_s *build(const gs::set_t &valid) {
  std::vector<std::vector<const gs::record_s *>> groups(GS_OPERATION_TYPES);
  for (const gs::record_s *head : gs::registry().operations)
    if (gs::has_bit(valid, head->index))
      groups[static_cast<std::size_t>(head->registration->type)].push_back(head);
  DYN_POP_manager_list_s *made = nullptr;
  DYN_POP_init_list(&made);
  bool group_pending = false;
  for (const auto &group : groups) {
    bool added = false;
    for (const gs::record_s *operation : group) {
      DYN_POP_item_s *item = entry_for(*operation);
      if (item == nullptr)
        continue;
      if (group_pending && !added)
        add_separator(made);
      DYN_POP_add_item(item, -1, made);
      added = true;
    }
    group_pending = group_pending || added;
  }
  if (made->count == 0) {
    DYN_POP_free_list(made);
    return nullptr;
  }
  return made;
}

} // namespace

int GS_build_popup(SEL_list_s *list, DYN_POP_manager_list_s **popup, bool use_given_list, int) {
  if (popup == nullptr)
    return 1;
  *popup = nullptr;
  if (use_given_list) {
    gs::put_tracking_aside();
    SEL_selected_object_s *cursor = nullptr;
    for (bool more = list != nullptr && SEL_find_head_of_list(list, &cursor); more;
         more = SEL_find_next_in_list(list, &cursor))
      GS_process_selection(1, cursor);
  }
  if (gs::tracking())
    *popup = build(gs::combined_set());
  if (use_given_list) {
    GS_cleanup();
    gs::restore_tracking();
  }
  if (*popup == nullptr) {
    kvui::note_checking("No items are added to the dynamic popup");
    return 1;
  }
  return 0;
}
