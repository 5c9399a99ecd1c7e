// What holders of edit records outside the menubar layer need when a
// menubar is freed: their records point at the menubar's instances, so
// they drop those records before the instances go.
#pragma once
#include <kvui/mb_edits.h>

namespace kvui::menus {

using menubar_freed_fn_t = void (*)(const MB_menubar_data_s *menubar);

// Registers, from a static registrar object, a function called for every
// menubar about to be freed (its instances still stand). It lasts for the
// process: it is wiring, not session state.
struct menubar_freed_listener {
  explicit menubar_freed_listener(menubar_freed_fn_t function);
};

// Removes from the list the records whose instance lies in the menubar.
void forget_menubar_edits(MB_button_edit_list_s &list, const MB_menubar_data_s *menubar);

} // namespace kvui::menus
