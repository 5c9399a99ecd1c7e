// The edit lists as the menu-file reader and the configuration passes
// share them.
#pragma once
#include <unordered_map>

#include <kvui/mb_edits.h>
#include "kvui/menus/menus_internal.h"

// What an application's reads keep between them: the top level that a read
// collecting only the application's edits made (its first button, or
// null), which the application shows instead of the menubar's own.
struct MB__menubar_build_data_s {
  int menubar_id;      // MB_OTHER_MENUBAR (3) for none
  int based_on;        // MB_OTHER_MENUBAR (3) for none
  MB_button_instance_s *root;
};
// The record of a button id, or null.
MB_button_edit_s *MB__find_button_edit(MB_button_edit_list_s *list, int button_id);
// The application's record on the menubar; null when it has none and
// `create` is false (a made record goes first in the menubar's list).
MB_root_button_s *MB__find_root_button(MB_menubar_data_s *menubar, int application,
                                       bool create);
// Swaps the menubar's top level with the record's; the top level that
// leaves loses its items on the screen.
void MB__exchange_root_button(MB_menubar_data_s *menubar, MB_root_button_s *record);
// The menubar's top level (its first button), or null.
MB_button_instance_s *MB__ask_root_button(const MB_menubar_data_s *menubar);
// Shows or hides `count` instances of one menu together (shown ones are
// made available). False, and nothing changed, when they are not all of
// one menu.
bool MB__show_button_instances(MB_button_instance_s *const *instances, int count);
bool MB__hide_button_instances(MB_button_instance_s *const *instances, int count);

namespace kvui::menus {

// Lists grow in these steps: the reader's list, and the lists the
// configuration makes.
inline constexpr int READER_EDIT_STEP = 50;
inline constexpr int CONFIG_EDIT_STEP = 30;

// The number of parent menus of an instance.
int depth_of(const MB_button_instance_s *instance);
MB_button_edit_s &append_edit(MB_button_edit_list_s &list, const MB_button_edit_s &record, int step);
// Replaces `into` (its records freed) by a copy of `from`.
void MB__copy_edit_list(const MB_button_edit_list_s &from, MB_button_edit_list_s &into);
void sort_edits(MB_button_edit_list_s &list, int order);
// The reader's recording: one record per button id (the index maps an id
// to its record's position plus one); a later edit of the id changes the
// operation of the first record. The index holds only the ids a read
// edits: user buttons' ids lie above every standard one, so an index laid
// out by id would be tens of thousands of entries for every read.
using edit_index_t = std::unordered_map<int, int>;
void MB__record_button_edit(MB_button_edit_list_s &list, edit_index_t &index, MB_operator_e_t operation,
                 MB_button_instance_s *instance);

// The list one read records into; freed with the read unless handed on.
struct reader_edits_s {
  MB_button_edit_list_s list{};
  edit_index_t index;
  reader_edits_s() = default;
  reader_edits_s(const reader_edits_s &) = delete;
  reader_edits_s &operator=(const reader_edits_s &) = delete;
  ~reader_edits_s() { MB_free_button_edit_list(&list); }
  void record(MB_operator_e_t operation, MB_button_instance_s *instance) {
    MB__record_button_edit(list, index, operation, instance);
  }
};

// Withdraws the edits of the given buttons only (their native items stay).
void unconfigure_edit_buttons(int application, const int *ids, int count, MB_menubar_edit_s *edit);

} // namespace kvui::menus
