// A pop-up entry standing for a main-menubar button takes the popup label
// its menu file gave the button.
#include <kvui/dyn_pop.h>

#include "basesvc/memory/sm.h"
#include <kvui/mb.h>

void DYN_POP_copy_popup_label(DYN_POP_item_s *item) {
  if (item == nullptr || item->kind != DYN_POP_KIND_MENUBAR)
    return;
  const char *label = MB_ask_popup_label(MB_ask_main_menubar(), item->id);
  if (label == nullptr || *label == '\0')
    return;
  char *copy = SM_string_copy(label);
  SM_free(item->label);
  item->label = copy;
}
