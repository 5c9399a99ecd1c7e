// What the macro asks of an item beyond its value: the current choice of
// an option item and whether the item, or one option of it, is sensitive.
// While the macro itself plays a recorded choice, that choice is the
// current one.
#include <cstring>

#include <kvui/desc.h>
#include <kvui/desc_steps.h>
#include <kvui/macro_boxes.h>
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "winlayer/macro/macro_misc_table.h"

namespace {

constexpr const char *STEP_FILTER = "STEP_FILTER";
constexpr int NO_CHOICE = -1;

struct queries_s {
  MACRO_misc_table_s *table = nullptr;
  const KVUI_descriptor_s *played_item = nullptr;
  int played_option = NO_CHOICE;
};
queries_s q;
const kvui::session_registration registration{"macro item queries", [] { q = queries_s{}; }};

MACRO_misc_table_s *table() { return kvui::window_table(q.table, MACRO_MISC_TABLE); }

int widget_choice(const KVUI_descriptor_s *item) {
  int value = NO_CHOICE;
  kvui::call_slot_void(table(), &MACRO_misc_table_s::ask_choice, item->widget, &value);
  return value;
}

} // namespace

bool MACRO_is_item_sensitive(KVUI_descriptor_s *item, int option) {
  return item != nullptr &&
         kvui::call_slot(table(), &MACRO_misc_table_s::is_sensitive, false, item->widget, option);
}

bool MACRO_ask_item_choice(KVUI_descriptor_s *item, const char *text, int *value) {
  if (item == nullptr || value == nullptr)
    return false;
  switch (item->type) {
  case KVUI_OPTION_MENU:
  case KVUI_RADIO:
  case KVUI_TOOL_PALETTE:
  case KVUI_OPTION_TOGGLE:
    *value = item == q.played_item && q.played_option != NO_CHOICE ? q.played_option
                                                                   : widget_choice(item);
    return true;
  case KVUI_BUTTON_LAYOUT:
    *value = widget_choice(item);
    return true;
  case KVUI_SELECTION_STEPS:
    if (text != nullptr) {
      const int step = DESC__steps_ask_native_step(item);
      *value = std::strcmp(text, STEP_FILTER) == 0 ? DESC__steps_ask_index_filter(item, step)
                                                   : step;
      return true;
    }
    break;
  default:
    break;
  }
  *value = 0;
  return false;
}

void MACRO_set_played_choice(KVUI_descriptor_s *item, int option) {
  q.played_item = option == NO_CHOICE ? nullptr : item;
  q.played_option = option;
}
